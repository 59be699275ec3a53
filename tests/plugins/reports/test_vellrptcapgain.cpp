// The capital gains report "VellRptCapGain.CapGain", opened from the report browser in the loaded main window:
// the holdings with their converted figures and the grand total, what counts as capital spend, the two orders,
// ReOrderPage, the failure rule and the print.
#include "reportpagefixture.h"

#include "home/reportpluginloader.h"
#include "lists/controlroutines.h"
#include "reportcontrol.h"
#include "reportrowmodel.h"

#include "clock.h"
#include "oledate.h"
#include "visual.h"

#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QLocale>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTreeView>

namespace qm::reports::test {
namespace {

// Checks the capital gains report, where a holding's gain is its current value less its purchase
// cost and its capital spend, all shown in pounds. A test adds a holding, posts transactions to
// the account that lastAccount() returns, and goes on to the next holding; it then opens the
// report, which builds its rows from the tables. Rows are read back by key, P or A followed by the
// holding's id. Clicking an order option builds the rows again, so changes made to the database in
// between show up at that point.
constexpr int kEuros = 14;

// Properties and assets draw their account numbers from one counter, so a transaction posted to an
// account counts for a single holding even when a property and an asset have the same id.
class CapGainTest : public ReportPageTest {
protected:
    // Moves the account counter on before using it, so a test must post this holding's
    // transactions before it adds another.
    int addProperty(const QString& name, double purchase, double value, int currency = kPounds)
    {
        ++m_account;
        return db.AddRecord({"PropertyName", "PurchaseCost", "CurrentValue", "Currency", "TransactionAccountID"},
                            {name, purchase, value, currency, m_account}, "tblProperties", "PropertyID");
    }
    int addAsset(const QString& name, double purchase, double value, int currency = kPounds)
    {
        ++m_account;
        return db.AddRecord({"AssetName", "PurchaseCost", "CurrentValue", "Currency", "TransactionAccountID", "AssetType"},
                            {name, purchase, value, currency, m_account, 2}, "tblAssets", "AssetID");
    }
    // The transaction account of the holding added last.
    int lastAccount() const { return m_account; }
    // The flag decides whether money booked under this category counts as capital spend; the name
    // plays no part.
    int addCategory(const QString& name, bool adjustsPurchaseCost)
    {
        return db.AddRecord({"Display", "CategoryType", "PurchaseCostAdj"}, {name, 2, adjustsPurchaseCost ? 1 : 0}, "tblCategory",
                            "CategoryID");
    }
    // spId tells how a transaction belongs to a split: 0 for an ordinary one, -1 for the parent of
    // a split, and the parent's TransactionID for each of its parts. The parent must therefore be
    // added before its parts.
    int addTransaction(int account, double amount, int category, int spId = 0)
    {
        return db.AddRecord({"AccountID", "Type", "Amount", "TransactionDate", "CategoryID", "SpID"},
                            {account, 3, amount, qm::toOleDate(QDate(2004, 5, 1)), category, spId}, "tblTransactions",
                            "TransactionID");
    }
    QWidget* openCapitalGains() { return clickBrowserNode(QStringLiteral("VellRptCapGain")); }
    QString cells(const QString& key) const { return reportRowCells(key, {"ITEM", "COST", "SPEND", "VALUE", "GAIN"}); }
    // The two order buttons share one name and are told apart by index: 0 orders by gain, 1 by
    // name. The result is null when there is no such button.
    QRadioButton* option(int index) const
    {
        return qobject_cast<QRadioButton*>(FindControl(QStringLiteral("optOrderBy"), report(), index));
    }
    // The keys of the holding rows, in list order.
    QStringList holdingKeys() const
    {
        QStringList keys;
        // The headings PROPERTYTITLE and ASSETTITLE also begin with P and A, so the second
        // character must be a digit for the key to be a holding's. The length is tested first, so
        // that character exists when it is read.
        for (const QString& key : reportRows()->Keys())
            if (key.size() > 1 && (key[0] == QLatin1Char('P') || key[0] == QLatin1Char('A')) && key[1].isDigit())
                keys << key;
        return keys;
    }

private:
    int m_account = 2000;
};

TEST_F(CapGainTest, EveryHoldingWithItsConvertedFiguresTheRedNegativeSpendAndTheGrandTotal)
{
    // Rates against the dollar: a euro is half a pound.
    ASSERT_EQ(rates.SetDollarRate(kPounds, 0.5), 0);
    ASSERT_EQ(rates.SetDollarRate(kEuros, 1.0), 0);
    const int repairs = addCategory("Major repairs", true);
    const int upkeep = addCategory("Upkeep", false);
    // Elm Cottage ends with a spend of 13,000: the 10,000 of repairs plus the 3,000 part of the
    // split. The upkeep of 700, the split's parent of 5,000 and its upkeep part of 2,000 do not
    // count, and the gain is 120,000 - 80,000 - 13,000 = 27,000.
    const int elm = addProperty("Elm Cottage", 80000, 120000);
    addTransaction(lastAccount(), 10000, repairs);
    addTransaction(lastAccount(), 700, upkeep);
    // A split: the parent never counts, even in a marked category; each part counts by its own category.
    const int parent = addTransaction(lastAccount(), 5000, repairs, -1);
    addTransaction(lastAccount(), 3000, repairs, parent);
    addTransaction(lastAccount(), 2000, upkeep, parent);
    const int mill = addProperty("Mill House", 50000, 45000);
    // A negative spend lowers the cost basis: 45,000 - 50,000 + 4,000 leaves a loss of 1,000 where
    // cost and value alone would give 5,000.
    addTransaction(lastAccount(), -4000, repairs);
    // All three euro figures are converted, the spend included: 100,000, 20,000 and 200,000 become
    // £50,000, £10,000 and £100,000, and the gain of £40,000 is what remains between the converted
    // figures.
    const int villa = addAsset("Villa shares", 100000, 200000, kEuros);
    addTransaction(lastAccount(), 20000, repairs);

    show("Reports");
    QStandardItem* node = reportBrowser()->Node("VellRptCapGain");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(), "Capital Gains");
    EXPECT_EQ(node->parent()->text(), "Valuation, loan and list reports");
    QWidget* gains = openCapitalGains();
    ASSERT_NE(gains, nullptr);

    EXPECT_EQ(cells(QStringLiteral("P%1").arg(elm)), "Elm Cottage|£80,000|£13,000|£120,000|£27,000");
    EXPECT_EQ(cells(QStringLiteral("P%1").arg(mill)), "Mill House|£50,000|-£4,000|£45,000|-£1,000");
    EXPECT_EQ(cells(QStringLiteral("A%1").arg(villa)), "Villa shares|£50,000|£10,000|£100,000|£40,000");
    ReportRowModel* rows = reportRows();
    const int millRow = rows->Find(QStringLiteral("P%1").arg(mill));
    // A negative spend is shown in red, 255 being pure red in this colour order.
    EXPECT_EQ(rows->Colour(millRow, "SPEND"), qm::colorFromVb(255));
    // A negative gain keeps the list's colour.
    EXPECT_FALSE(rows->Colour(millRow, "GAIN").isValid());
    EXPECT_FALSE(rows->Colour(rows->Find(QStringLiteral("P%1").arg(elm)), "SPEND").isValid());

    // Properties come as one section and assets as another. The villa's gain of 40,000 is the
    // largest of all, yet it stays below the properties because the order applies within a
    // section.
    EXPECT_EQ(rows->Keys(), QStringList({"BLANK1", "PROPERTYTITLE", "BLANK2", QStringLiteral("P%1").arg(elm),
                                         QStringLiteral("P%1").arg(mill), "BLANK3", "ASSETTITLE", "BLANK4",
                                         QStringLiteral("A%1").arg(villa), "VALUETOTALSEP", "BLANK5", "VALUETOTALTITLE",
                                         "BLANK6"}));
    EXPECT_EQ(cells("PROPERTYTITLE"), "PROPERTIES|| ||");
    // The rule and the grand total stand in the GAIN column, and the total's caption stands in
    // COST, which is why these two cells are checked for bold. The total covers both sections:
    // 27,000 - 1,000 + 40,000 = 66,000.
    EXPECT_EQ(cells("VALUETOTALSEP"), "|| ||_______");
    EXPECT_EQ(cells("VALUETOTALTITLE"), "|GRAND TOTAL| ||£66,000");
    const int total = rows->Find("VALUETOTALTITLE");
    EXPECT_TRUE(rows->Bold(total, "COST"));
    EXPECT_TRUE(rows->Bold(total, "GAIN"));

    // Every named control, the option array with its indexes.
    for (const char* name : {"lblTitle", "cmdPrint", "lvwReport", "lblDescription"})
        EXPECT_NE(reportChild<QWidget>(name), nullptr) << name;
    EXPECT_EQ(reportChild<QLabel>("lblTitle")->text(), "Capital Gains");
    ASSERT_NE(option(0), nullptr);
    ASSERT_NE(option(1), nullptr);
    EXPECT_EQ(option(0)->text(), "Capital gain");
    EXPECT_EQ(option(1)->text(), "Item name");
    EXPECT_TRUE(option(0)->isChecked());
    QStringList captions;
    // The labels above the list and the model's own headers are two separate sets of captions, and
    // their wording differs in the first and last columns. The print check in the last test looks
    // for the model's wording.
    for (int i = 0; i < 5; ++i)
        captions << qobject_cast<QLabel*>(FindControl(QStringLiteral("lblCaption"), gains, i))->text();
    EXPECT_EQ(captions, QStringList({"Property / Asset", "Purchase cost", "Capital Spend", "Current Value", "Chargeable Gain"}));
    QStringList headers;
    for (int i = 0; i < rows->ColumnCount(); ++i)
        headers << rows->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(headers, QStringList({"Item", "Purchase Cost", "Capital Spend", "Current Value", "Capital Gain"}));
}

TEST_F(CapGainTest, EachSectionComesLargestGainFirstOrByNameAfterAClick)
{
    // The properties are added in an order that matches neither sorting, so the sequence they were
    // stored in cannot pass for either. The lower-case "apple Barn" shows that names are compared
    // without regard to case, as capitals would otherwise come before it.
    const int low = addProperty("apple Barn", 100, 200);   // gain 100
    const int high = addProperty("Zeal House", 100, 900);  // gain 800
    const int mid = addProperty("Birch Lodge", 100, 500);  // gain 400
    const int shares = addAsset("Shares", 100, 150);       // gain 50
    const int bonds = addAsset("Bonds", 100, 1100);        // gain 1000
    ASSERT_NE(openCapitalGains(), nullptr);
    auto key = [](const char* kind, int id) { return QString::fromLatin1(kind) + QString::number(id); };
    EXPECT_EQ(holdingKeys(), QStringList({key("P", high), key("P", mid), key("P", low), key("A", bonds), key("A", shares)}));

    // Attached after the report has opened, so the first build is not counted. A click changes the
    // state of both buttons, the one switched on and the one switched off, and must still lead to
    // a single rebuild.
    QSignalSpy complete(report(), SIGNAL(TaskComplete()));
    clickWidget(option(1));
    EXPECT_TRUE(option(1)->isChecked());
    EXPECT_EQ(complete.count(), 1);
    // The assets keep their places because Bonds leads both by name and by gain. Reordering must
    // not change the total: 100 + 800 + 400 + 50 + 1,000 = 2,350.
    EXPECT_EQ(holdingKeys(), QStringList({key("P", low), key("P", mid), key("P", high), key("A", bonds), key("A", shares)}));
    EXPECT_EQ(cells("VALUETOTALTITLE"), "|GRAND TOTAL| ||£2,350");
    clickWidget(option(0));
    EXPECT_EQ(holdingKeys().first(), key("P", high));
}

TEST_F(CapGainTest, WithoutHoldingsBothHeadingsAndAZeroTotalAndReOrderPageOnAnEmptyList)
{
    QWidget* gains = openCapitalGains();
    ASSERT_NE(gains, nullptr);
    EXPECT_EQ(reportRows()->Keys(), QStringList({"BLANK1", "PROPERTYTITLE", "BLANK2", "BLANK3", "ASSETTITLE", "BLANK4",
                                                 "VALUETOTALSEP", "BLANK5", "VALUETOTALTITLE", "BLANK6"}));
    EXPECT_EQ(cells("VALUETOTALTITLE"), "|GRAND TOTAL| ||£0");
    // The rule is as long as the total's text: two underscores for "£0" here, seven for "£66,000"
    // in the first test.
    EXPECT_EQ(cells("VALUETOTALSEP"), "|| ||__");
    // The rows fit in the first steps of 500 twips from 0 (a step's height rounded to whole pixels).
    const int listPixels = reportChild<QTreeView>("lvwReport")->height();
    // A pixel height need not be an exact multiple of 500 twips, so the nearest number of steps is
    // worked out first and then turned back into pixels for the comparison.
    const long steps = std::lround(qm::pixelsToTwipsY(listPixels) / 500.0);
    EXPECT_EQ(listPixels, qm::twipsToPixelsY(steps * 500.0));
    EXPECT_GE(steps, 1);

    // A control that has not been displayed: its empty list goes to height 0, and the host still hears of it.
    QWidget parent;
    // The control has a parent widget and is also owned by the pointer. It is declared after the
    // parent and so destroyed before it, at which point it takes itself off the parent's list of
    // children and is not deleted twice.
    std::unique_ptr<QWidget> fresh(qm::home::CreateReportControl(QStringLiteral("VellRptCapGain.CapGain"), &parent));
    ASSERT_NE(fresh, nullptr);
    QSignalSpy resized(fresh.get(), SIGNAL(Resize(int, QString)));
    // The method is called by name because the control is known here as a QWidget; the call gives
    // false if no such method can be invoked.
    ASSERT_TRUE(QMetaObject::invokeMethod(fresh.get(), "ReOrderPage"));
    ASSERT_EQ(resized.count(), 1);
    EXPECT_EQ(resized.first().at(1).toString(), "0");
    EXPECT_EQ(fresh->findChild<QTreeView*>("lvwReport")->height(), 0);
}

TEST_F(CapGainTest, AFailedRebuildLeavesTheListHiddenAndTellsTheHost)
{
    addProperty("Elm Cottage", 80000, 120000);
    QWidget* gains = openCapitalGains();
    ASSERT_NE(gains, nullptr);
    // Dropping the table after the first build makes the rebuild started by the next click fail,
    // while the rows of the first build are still in the list.
    ASSERT_EQ(db.RunCommand("DROP TABLE tblAssets"), 0);
    QSignalSpy complete(gains, SIGNAL(TaskComplete()));
    QSignalSpy error(gains, SIGNAL(PluginError(int, QString, QString, bool)));
    clickWidget(option(1));
    EXPECT_EQ(complete.count(), 0);
    ASSERT_EQ(error.count(), 1);
    EXPECT_EQ(error.first().at(2).toString(), "Sub: Display");
    // The host answers the error with a dialog, so both the signal and what the user sees are
    // checked.
    EXPECT_TRUE(error.first().at(3).toBool());
    EXPECT_EQ(dialogs->last().title, "The request could not be completed");
    EXPECT_FALSE(reportChild<QWidget>("lvwReport")->isVisible());
}

// The real main window at 1024x700: "Reports" by the toolbar after another section, the browser's "Capital
// Gains", the order options by mouse, the print to PDF.
TEST_F(CapGainTest, InTheMainWindowAt1024x700TheReportShowsWholeAnswersTheUserAndPrints)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    const int repairs = addCategory("Major repairs", true);
    const int elm = addProperty("Elm Cottage", 80000, 120000);
    addTransaction(lastAccount(), 10000, repairs);
    addAsset("Bonds", 1000, 1500);
    ASSERT_NO_FATAL_FAILURE(openReportsByToolbar());
    QWidget* gains = clickBrowserNode(QStringLiteral("VellRptCapGain"));
    ASSERT_NE(gains, nullptr);
    QCoreApplication::processEvents();

    // The helper makes fatal assertions of its own, and the wrapper stops the test if one of them
    // fails.
    ASSERT_NO_FATAL_FAILURE(expectReportShownWhole({reportChild<QWidget>("lblTitle"), reportChild<QWidget>("cmdPrint"),
                                                    reportChild<QWidget>("lvwReport"), option(0), option(1)}));
    // Each column's caption shows once: the caption row above the list stands for the list's own header.
    auto* list = reportChild<QTreeView>("lvwReport");
    EXPECT_FALSE(list->header()->isVisible()) << "the columns' captions show twice";
    for (QLabel* caption : gains->findChildren<QLabel*>(QStringLiteral("lblCaption")))
        EXPECT_TRUE(caption->isVisible()) << caption->text().toStdString();
    // Every row shows in the list.
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(reportRows()->index(reportRows()->Count() - 1, 0))));
    EXPECT_EQ(cells(QStringLiteral("P%1").arg(elm)), "Elm Cottage|£80,000|£10,000|£120,000|£30,000");

    // Bonds gain 500, Elm Cottage 30,000: by name Bonds first, by gain Elm Cottage.
    EXPECT_EQ(holdingKeys().first(), QStringLiteral("P%1").arg(elm));
    clickWidget(option(1));
    EXPECT_TRUE(option(1)->isChecked());
    // Elm Cottage stays first in this order too: it is a property, and the property section comes
    // before the assets whichever option is chosen.
    EXPECT_EQ(holdingKeys().first(), QStringLiteral("P%1").arg(elm));
    // The keyboard takes the first option back.
    option(0)->setFocus();
    // The space bar checks the radio button that has the focus, so the focus is set first.
    QTest::keyClick(option(0), Qt::Key_Space);
    EXPECT_TRUE(option(0)->isChecked());

    const QStringList pages = printReportToPdf();
    ASSERT_EQ(pages.size(), 1);
    const QString text = pages.first().simplified();
    // The printed heading carries the date in the long form of the default locale, so the expected
    // text is built the same way instead of being spelled out.
    EXPECT_TRUE(text.contains(QStringLiteral("Capital Gains as at ") + QLocale().toString(qm::Clock::today(), QLocale::LongFormat)))
        << text.toStdString();
    // The grand total is Elm Cottage's 30,000 plus the 500 of Bonds.
    for (const char* shown : {"Item", "Purchase Cost", "Capital Spend", "Current Value", "Capital Gain", "PROPERTIES", "Elm Cottage",
                              "£120,000", "ASSETS", "Bonds", "GRAND TOTAL", "£30,500"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;
    // Whole words are counted, so "Capital Gains" in the heading does not count as "Capital Gain".
    // A second match would mean that the captions were printed both from the labels and from the
    // list's header.
    for (const char* caption : {"Purchase Cost", "Capital Spend", "Current Value", "Capital Gain"})
        EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QString::fromUtf8(caption)))), 1)
            << caption << " printed more than once";
}

} // namespace
} // namespace qm::reports::test
