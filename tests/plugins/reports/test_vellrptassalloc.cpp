// The asset allocation "VellRptAssAlloc.AssAlloc", opened from the report browser in the loaded main window:
// the slices and their shares, the totals, the holdings to note and the valuation rule, the portfolio view, the
// double-click that shows a holding, the chart's double-click option, and its print.
#include "reportpagefixture.h"

#include "charts/qmchart.h"
#include "clock.h"
#include "oledate.h"
#include "reportrowmodel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace qm::reports::test {
namespace {

// Supplies holdings for the tests and reads the report back through its named widgets. The clock
// is fixed at 1 August 2004, so a valuation of June 2004 is recent and one of 2003 is old; a test
// may set another day before it opens the report.
class AssetAllocationTest : public ReportPageTest {
protected:
    void SetUp() override
    {
        ReportPageTest::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it has to be
        // asked for here before going on.
        if (HasFatalFailure())
            return;
        setNow(QDateTime(QDate(2004, 8, 1), QTime(10, 0)));
    }
    // Four asset-type slots: "Property", "Shares", "Bonds and gilts", "Cash or Bank Account".
    void fourTypes() { ASSERT_EQ(db.RunCommand(QStringLiteral("DELETE FROM lutSelectionLookup WHERE Type=17 AND Value>4")), 0); }
    // An invalid date is stored as Null, which gives a holding with no valuation date. The return
    // value is the new record's id, from which the expected row keys are made.
    int addAsset(const QString& name, int type, double value, const QDate& valued, double cost = 0, int currency = kPounds)
    {
        return db.AddRecord({"AssetName", "AssetType", "CurrentValue", "PurchaseCost", "Currency", "CurrentValueDate"},
                            {name, type, value, cost, currency, valued.isValid() ? QVariant(qm::toOleDate(valued)) : QVariant()},
                            "tblAssets", "AssetID");
    }
    // The date must be valid here, as there is no branch for Null as in addAsset. The active flag
    // is stored as -1 or 0.
    int addProperty(const QString& name, double value, const QDate& valued, bool active = true, double cost = 0)
    {
        return db.AddRecord({"PropertyName", "CurrentValue", "PurchaseCost", "Currency", "CurrentValueDate", "Active"},
                            {name, value, cost, kPounds, qm::toOleDate(valued), active ? -1 : 0}, "tblProperties", "PropertyID");
    }
    // Each entry fills one of the three id columns according to its kind and leaves the other two
    // at 0.
    int addPortfolio(const QString& name, const QList<std::pair<QString, int>>& contents)
    {
        const int id = db.AddRecord({"PortfolioName"}, {name}, "tblPortfolioList", "PortfolioID");
        for (const auto& [kind, item] : contents)
            db.AddRecord({"PortfolioID", "PropertyID", "AssetID", "LoanID"},
                         {id, kind == "PROP" ? item : 0, kind == "ASSE" ? item : 0, kind == "LOAN" ? item : 0},
                         "tblPortfolioContents", "RecordID");
        return id;
    }
    QWidget* open() { return clickBrowserNode(QStringLiteral("VellRptAssAlloc")); }
    // Opens the report afresh (leaving the Reports section unloads the one shown).
    QWidget* reopen()
    {
        // The report reads its data when it is built, so records or a clock changed after opening
        // show only after this round trip.
        show(QStringLiteral("Properties and Assets"));
        return open();
    }
    qm::QmChart* chart() const { return reportChild<qm::QmChart>("chtAllocations"); }
    // Needs an open report that has the label, since the pointer is used without a check.
    QString text(const char* label) const { return reportChild<QLabel>(label)->text(); }
    // The rows of the holdings to note, "key=text".
    QStringList noted() const
    {
        QStringList out;
        auto* list = reportChild<QTreeView>("lvwNoValuationData");
        // The cast holds only while the list shows the row model directly; a sorting proxy in
        // between would break it.
        auto* model = static_cast<ReportRowModel*>(list->model());
        for (int r = 0; r < model->Count(); ++r)
            out << model->Key(r) + QLatin1Char('=') + model->Text(r, QStringLiteral("ITEM"));
        return out;
    }
    // The report puts one special character and a space before each name, and the expected rows
    // are built in the same way.
    static QString item(const QString& name) { return QString(QChar(25)) + QLatin1Char(' ') + name; }
    // Steps through the combo with real key presses, so the report reacts as it would to a user.
    // It moves upwards only and stops at the first entry: the wanted name must stand above the
    // current one, and a name that is not found ends at the top without an error.
    void choosePortfolio(const QString& name)
    {
        QComboBox* combo = reportChild<QComboBox>("cmbAssets");
        combo->setFocus();
        while (combo->currentText() != name && combo->currentIndex() > 0)
            QTest::keyClick(combo, Qt::Key_Up);
    }
};

// The figures give round shares: property 100, shares 30 + 20 = 50 and bonds 50 out of 200, hence
// 50%, 25% and 25%. The costs 80 + 20 + 10 + 40 make 150. The type without a holding still has its
// label, at 0.0%.
TEST_F(AssetAllocationTest, TheBrowserShowsOneSlicePerTypeWithItsShareAndTheTotals)
{
    // Cuts the lookup to four types first, since the report has one slice per type and the labels
    // are compared as a full list.
    fourTypes();
    addProperty("Elm Cottage", 100, QDate(2004, 6, 1), true, 80);
    addAsset("Tesco shares", 2, 30, QDate(2004, 6, 1), 20);
    addAsset("Utility shares", 2, 20, QDate(2004, 6, 1), 10);
    const int gilt = addAsset("Gilt 2010", 3, 50, QDate(2004, 6, 1), 40);
    addPortfolio("Pension pot", {{"ASSE", gilt}});
    show("Reports");
    QStandardItem* node = reportBrowser()->Node("VellRptAssAlloc");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(), "Asset Allocation");
    EXPECT_EQ(node->parent()->text(), "Financial reports");

    ASSERT_NE(open(), nullptr);
    ASSERT_NE(chart(), nullptr);
    EXPECT_TRUE(chart()->isVisible());
    EXPECT_FALSE(reportChild<QLabel>("lblNoData")->isVisible());
    EXPECT_EQ(chart()->Type(), qm::QmChart::Pie);
    EXPECT_EQ(chart()->RowLabels(), QStringList({"Property (50.0%)", "Shares (25.0%)", "Bonds and gilts (25.0%)",
                                                 "Cash or Bank Account (0.0%)"}));
    EXPECT_EQ(chart()->Value(1), 50.0);
    EXPECT_EQ(text("lblTotalPurchaseCost"), QStringLiteral("Total purchase cost: £150"));
    EXPECT_EQ(text("lblTotalValue"), QStringLiteral("Total current value: £200"));
    EXPECT_EQ(text("lbTotalItems"), QStringLiteral("Number of items: 4"));
    // All holdings were valued two months before the fixed date, so none is noted and the "none"
    // label takes the place of the lists.
    EXPECT_TRUE(noted().isEmpty());
    EXPECT_TRUE(reportChild<QLabel>("lblNone")->isVisible());
    EXPECT_FALSE(reportChild<QWidget>("lvwNoValuationData")->isVisible());
    EXPECT_FALSE(reportChild<QWidget>("lvwNoPurchaseData")->isVisible());
    EXPECT_EQ(reportChild<QComboBox>("cmbAssets")->currentText(), "[All assets & properties]");

    // A double-click on the chart switches its legend; the next build switches it off again.
    EXPECT_FALSE(chart()->LegendShown());
    // Mouse events on a scrolling widget arrive at its viewport, so the click is aimed there.
    QTest::mouseDClick(chart()->viewport(), Qt::LeftButton, Qt::NoModifier, chart()->viewport()->rect().center());
    EXPECT_TRUE(chart()->LegendShown());
    // Choosing a portfolio builds the report again. The gilt is its only content, so bonds rise
    // from 25% to 100%.
    choosePortfolio("Pension pot");
    EXPECT_FALSE(chart()->LegendShown());
    EXPECT_EQ(chart()->RowLabels().at(2), "Bonds and gilts (100.0%)");
}

TEST_F(AssetAllocationTest, NothingValuedHidesTheChartAndListsEveryZeroHolding)
{
    // Opened first with no holdings at all. The second half adds two without a value, so that an
    // empty report and a worthless one can be told apart by the item count and the notes.
    ASSERT_NE(open(), nullptr);
    EXPECT_FALSE(chart()->isVisible());
    EXPECT_TRUE(reportChild<QLabel>("lblNoData")->isVisible());
    EXPECT_EQ(text("lblNoData"), "No items with any current valuations!");
    EXPECT_EQ(text("lblTotalPurchaseCost"), "Total purchase cost: £0");
    EXPECT_EQ(text("lblTotalValue"), "Total current value: £0");
    EXPECT_EQ(text("lbTotalItems"), "Number of items: 0");

    // Holdings whose values are all 0 (one Null): every one is noted, the chart stays hidden.
    const int car = addAsset("Car", 8, 0, QDate(2004, 7, 1));
    const int flat = addProperty("Flat 2", 0, QDate(2004, 7, 1));
    // The helper stores a 0, so Null is written afterwards; the report has to treat the two alike.
    ASSERT_EQ(db.RunCommand(QStringLiteral("UPDATE tblAssets SET CurrentValue=NULL WHERE AssetID=?"), {car}), 0);
    ASSERT_NE(reopen(), nullptr);
    EXPECT_FALSE(chart()->isVisible());
    EXPECT_TRUE(reportChild<QLabel>("lblNoData")->isVisible());
    // Assets come before properties in the list, and the comparison depends on that order.
    EXPECT_EQ(noted(), QStringList({QStringLiteral("ASSE%1=").arg(car) + item("Car"),
                                    QStringLiteral("PROP%1=").arg(flat) + item("Flat 2")}));
    EXPECT_TRUE(reportChild<QWidget>("lvwNoValuationData")->isVisible());
    EXPECT_TRUE(reportChild<QWidget>("lblNoValuation")->isVisible());
    EXPECT_FALSE(reportChild<QWidget>("lblNone")->isVisible());
    EXPECT_EQ(text("lbTotalItems"), "Number of items: 2");
}

// The rule counts calendar months and not days. From January to August is 7, so 31 January is
// noted on 1 August although it is only a day over six months. From January to July is 6, so 1
// January is not noted on 31 July although almost seven months have passed.
TEST_F(AssetAllocationTest, AValuationMoreThanSixCalendarMonthsOldIsNoted)
{
    struct Case {
        QDate today;
        QDate valued;
        bool noted;
    };
    const Case cases[] = {
        {QDate(2004, 8, 1), QDate(2004, 1, 31), true},
        {QDate(2004, 8, 1), QDate(2004, 2, 1), false},
        {QDate(2004, 7, 31), QDate(2004, 1, 1), false},
        {QDate(2004, 7, 31), QDate(2003, 12, 31), true},
        {QDate(2004, 7, 31), QDate(), true}, // no valuation date: no valuation
    };
    for (const Case& c : cases) {
        // Leaves one holding per case, so the expected list has one row or none.
        ASSERT_EQ(db.RunCommand(QStringLiteral("DELETE FROM tblAssets")), 0);
        const int id = addAsset("Shares", 2, 1000, c.valued);
        // The clock has to be set before the report is reopened, because the age is worked out
        // while it is built.
        setNow(QDateTime(c.today, QTime(9, 0)));
        ASSERT_NE(reopen(), nullptr);
        const QStringList expected = c.noted ? QStringList{QStringLiteral("ASSE%1=").arg(id) + item("Shares")} : QStringList{};
        EXPECT_EQ(noted(), expected) << c.today.toString(Qt::ISODate).toStdString() << " "
                                     << c.valued.toString(Qt::ISODate).toStdString();
    }
}

// Compares the view of all holdings, which leaves out the inactive property, with a portfolio that
// names it. The double-click at the end must lead to that same property by its id.
TEST_F(AssetAllocationTest, APortfolioShowsItsInactivePropertyAndADoubleClickShowsIt)
{
    fourTypes();
    addProperty("Elm Cottage", 100000, QDate(2004, 6, 1));
    // The valuation of January 2003 would be noted if this property were counted, so the empty
    // notes of the first view confirm that it is left out.
    const int old = addProperty("2024", 50000, QDate(2003, 1, 1), false); // inactive, named with digits only
    const int loanId = 7;
    addPortfolio("Buy to let", {{"PROP", old}, {"LOAN", loanId}});
    addPortfolio("Loans only", {{"LOAN", loanId}});
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(text("lbTotalItems"), "Number of items: 1");
    EXPECT_TRUE(noted().isEmpty());

    // A loan is not an allocation item, so this portfolio counts 0 and shows the label for no
    // data. It is chosen before "Buy to let" because choosePortfolio only moves upwards.
    choosePortfolio("Loans only");
    EXPECT_EQ(text("lbTotalItems"), "Number of items: 0");
    EXPECT_TRUE(reportChild<QLabel>("lblNoData")->isVisible());

    choosePortfolio("Buy to let");
    // The portfolio holds a property and a loan, and only the property counts, which also makes it
    // the whole of the chart.
    EXPECT_EQ(text("lbTotalItems"), "Number of items: 1");
    EXPECT_EQ(chart()->RowLabels().first(), "Property (100.0%)");
    EXPECT_EQ(noted(), QStringList({QStringLiteral("PROP%1=").arg(old) + item("2024")}));

    // A double-click on empty space with no row selected does nothing.
    auto* list = reportChild<QTreeView>("lvwNoValuationData");
    // Clears what opening the report recorded, so that a selection found later can only come from
    // the double-clicks.
    qm::shell::test::calls().clear();
    // Aims just above the bottom edge of the list, well below its single row.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, list->viewport()->height() - 3));
    EXPECT_EQ(window->GetActiveUserForm(), "Reports");
    EXPECT_FALSE(qm::shell::test::calls().join(' ').contains("SetSelectedItem"));

    const QRect row = list->visualRect(list->model()->index(0, 0));
    // The first click selects the row, and the double-click then acts on it. Navigating away
    // removes the report, so the list must not be used after that.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_EQ(window->GetActiveUserForm(), "Properties and Assets");
    EXPECT_EQ(window->GetActiveNavBarForm(), "Properties and Assets");
    EXPECT_TRUE(qm::shell::test::calls().contains(QStringLiteral("Properties and Assets:SetSelectedItem(%1,PROP)").arg(old)))
        << qm::shell::test::calls().join('\n').toStdString();
}

TEST_F(AssetAllocationTest, InTheMainWindowAt1024x700ItShowsWholeAndPrintsChartAndTotals)
{
    // Without the tool the printed text cannot be read; the whole test is skipped then, layout
    // checks included.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    fourTypes();
    addProperty("Elm Cottage", 100000, QDate(2004, 6, 1), true, 90000);
    addAsset("Old bond", 3, 5000, QDate(2003, 1, 1), 4000);
    // An assertion that fails inside the helper leaves only the helper, so this wrapper is needed
    // to end the test as well.
    ASSERT_NO_FATAL_FAILURE(openReportsByToolbar());
    QWidget* report = open();
    ASSERT_NE(report, nullptr);
    // Lets pending layout and paint events run, as the positions measured below are not final
    // before that.
    QCoreApplication::processEvents();

    // The widgets have different parents, so their rectangles can be compared only in screen
    // coordinates.
    auto global = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    const QRect pageRect = global(reportPage());
    EXPECT_FALSE(pageRect.intersects(global(reportBrowser())));
    for (const char* name : {"lblTitle", "cmbAssets", "cmdPrint", "chtAllocations", "fraTotals", "lblTotalPurchaseCost",
                             "lblTotalValue", "lbTotalItems", "lblPoints", "lblNoValuation", "lvwNoValuationData"}) {
        QWidget* w = report->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(w->isVisible()) << name;
        EXPECT_TRUE(pageRect.contains(global(w))) << name;
        // A label that does not wrap cuts off its text when it is narrower than its size hint.
        // Wrapping labels are left out because they can break the line instead.
        if (qobject_cast<QLabel*>(w) && !qobject_cast<QLabel*>(w)->wordWrap()) {
            EXPECT_LE(w->sizeHint().width(), w->width()) << name;
        }
    }
    // These need only exist: with the data of this test some of them are rightly hidden.
    for (const char* name : {"lblNoData", "lblNoPurchaseCost", "lvwNoPurchaseData", "lblNone", "shpSep1"})
        EXPECT_NE(report->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;

    // Puts a known text on the clipboard so that the last check can tell whether printing has
    // touched it.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    const QStringList pages = printReportToPdf();
    ASSERT_EQ(pages.size(), 1);
    // Joins line breaks and runs of spaces into single spaces, so a phrase is found even where the
    // page wraps it.
    const QString text = pages.first().simplified();
    // The heading takes its date from the program's clock and not from the system, and names the
    // chosen view after it.
    EXPECT_TRUE(text.contains(QStringLiteral("Asset Allocation as at ") +
                              QLocale().toString(qm::Clock::today(), QLocale::LongFormat) +
                              QStringLiteral(": [All assets & properties]")))
        << text.toStdString();
    // The sums are 90,000 + 4,000 and 100,000 + 5,000. The positions are kept because the cost has
    // to be printed before the value.
    const qsizetype cost = text.indexOf(QStringLiteral("Total purchase cost: £94,000"));
    const qsizetype value = text.indexOf(QStringLiteral("Total current value: £105,000"));
    EXPECT_GE(cost, 0) << text.toStdString();
    EXPECT_GT(value, cost);
    // The item count is on the screen but not on paper.
    EXPECT_FALSE(text.contains("Number of items"));
    EXPECT_TRUE(text.contains("These assets do not have a valuation"));
    EXPECT_TRUE(text.contains("Old bond"));
    EXPECT_TRUE(text.contains("Page 1"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

} // namespace
} // namespace qm::reports::test
