// The performance summary "VellRptPerformance.Performance", opened from the report browser in the loaded main
// window: the three ratios of a holding and of the totals, holdings without a valuation or in a currency the
// currency object lacks, the portfolio loans, the date presets, the double-click that shows a holding or loan,
// and its print in the main window at 1024x700.
#include "reportpagefixture.h"

#include "home/reportpluginloader.h"

#include "clock.h"
#include "controls/datepicker.h"
#include "oledate.h"
#include "reportrowmodel.h"
#include "visual.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLocale>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTreeView>

#include <cmath>
#include <memory>

namespace qm::reports::test {
namespace {

// cells() joins a row in this order, so "|Elm Cottage|5.0%|6.7%|-16.7%" is an empty TITLE, the
// name in ITEM, then gross yield, basic cash return and total return.
const QStringList kColumns = {"TITLE", "ITEM", "GYIELD", "BASICCASHRETURN", "TRETURN"};

// The helpers write holdings, loans and transactions straight into the database and read the built
// rows back by key. A holding is tied to its transactions by the account number given to both
// helpers; two holdings on one number would share the same transactions, so the tests give them
// different ones.
class PerformanceTest : public ReportPageTest {
protected:
    void SetUp() override
    {
        ReportPageTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone; without this check
        // the set-up would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        // The default range counts back from this moment, 1 March 2003 to 1 March 2004, so the
        // expected dates and ratios depend on it and it is set before a report opens.
        setNow(QDateTime(QDate(2004, 3, 1), QTime(10, 0)));
    }
    int addProperty(const QString& name, double value, int account, int currency = kPounds)
    {
        return db.AddRecord({"PropertyName", "CurrentValue", "Currency", "Active", "TransactionAccountID"},
                            {name, value, currency, -1, account}, "tblProperties", "PropertyID");
    }
    // The type ids start at 1 while the heading keys start at 0: an asset of type 3 stands under
    // ASSTITLE2.
    int addAsset(const QString& name, int type, double value, int account)
    {
        return db.AddRecord({"AssetName", "AssetType", "CurrentValue", "Currency", "Active", "TransactionAccountID"},
                            {name, type, value, kPounds, -1, account}, "tblAssets", "AssetID");
    }
    // With propertyId 0 the loan hangs on no holding, since AssetID is 0 as well; the portfolio
    // tests list such a loan by itself. The account matters just for a loan with interest
    // transactions.
    int addLoan(const QString& name, double outstanding, int propertyId, int account = 0)
    {
        return db.AddRecord({"DisplayName", "AmountOutstanding", "PropertyID", "AssetID", "Currency", "Active", "TransactionAccountID"},
                            {name, outstanding, propertyId, 0, kPounds, -1, account}, "tblLoans", "LoanID");
    }
    // Type 2 is income, 3 an expense and 4 a capital cost. The function is void because ASSERT_GT
    // leaves with a plain return; the date is stored as the OLE number of midnight.
    void addTransaction(int account, int type, double amount, const QDate& when, int subcategory = 0)
    {
        ASSERT_GT(db.AddRecord({"AccountID", "Type", "Amount", "TransactionDate", "SpID", "InformationOnly", "SubcategoryID"},
                               {account, type, amount, qm::toOleDate(when.startOfDay()), 0, 0, subcategory}, "tblTransactions",
                               "TransactionID"),
                  0);
    }
    // The property of the worked example: value 200,000, income 10,000 within the last twelve months and
    // 20,000 before, capital costs 150,000, expenses 5,000, a loan of 100,000.
    int workedExample()
    {
        // Gross yield is 10,000 / 200,000 = 5.0% and basic cash return 10,000 / 150,000 = 6.7%.
        // Total return takes in the income of all dates: (200,000 + 30,000 - 5,000 - 100,000 -
        // 150,000) / 150,000 = -16.7%.
        const int id = addProperty("Elm Cottage", 200000, 11);
        addTransaction(11, 4, 150000, QDate(1999, 5, 1));
        addTransaction(11, 2, 20000, QDate(2001, 6, 1));
        addTransaction(11, 2, 10000, QDate(2003, 9, 1));
        addTransaction(11, 3, 5000, QDate(2002, 1, 1));
        addLoan("Elm mortgage", 100000, id);
        return id;
    }

    QWidget* open() { return clickBrowserNode(QStringLiteral("VellRptPerformance")); }
    QWidget* reopen()
    {
        show(QStringLiteral("Properties and Assets"));
        return open();
    }
    QString cells(const QString& key) const
    {
        // A missing row gives a marker text instead of empty cells, so a failed comparison names
        // the key that was not found.
        const int row = reportRows()->Find(key);
        if (row < 0)
            return QStringLiteral("<no row ") + key + QLatin1Char('>');
        QStringList out;
        for (const QString& column : kColumns)
            out << reportRows()->Text(row, column);
        return out.join(QLatin1Char('|'));
    }
    QColor colour(const QString& key, const char* column) const
    {
        // An absent key would pass -1 on to the model, so the tests confirm the row through
        // cells() before they ask for its colour.
        return reportRows()->Colour(reportRows()->Find(key), QString::fromLatin1(column));
    }
    bool bold(const QString& key, const char* column) const
    {
        return reportRows()->Bold(reportRows()->Find(key), QString::fromLatin1(column));
    }
};

TEST_F(PerformanceTest, TheBrowserShowsTheRatiosOfAHoldingAndOfTheTotals)
{
    const int elm = workedExample();
    show(QStringLiteral("Reports"));
    QStandardItem* node = reportBrowser()->Node(QStringLiteral("VellRptPerformance"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(), "Performance Summary");
    EXPECT_EQ(node->parent()->text(), "Financial reports");

    QWidget* report = open();
    ASSERT_NE(report, nullptr);
    EXPECT_STREQ(report->metaObject()->className(), "Performance");
    for (const char* name : {"lblTitle", "cmbAssets", "cmbDateRange", "dtFrom", "dtTo", "cmdRefresh", "cmdPrint", "lblTotalReturn",
                             "lvwReport", "lblWorking"})
        EXPECT_NE(reportChild<QWidget>(name), nullptr) << name;
    EXPECT_EQ(reportChild<QLabel>("lblTitle")->text(), "Performance Summary");
    EXPECT_EQ(reportChild<QComboBox>("cmbDateRange")->currentText(), "Last twelve months");
    EXPECT_EQ(reportChild<QDateTimeEdit>("dtFrom")->date(), QDate(2003, 3, 1));
    EXPECT_EQ(reportChild<QDateTimeEdit>("dtTo")->date(), QDate(2004, 3, 1));
    EXPECT_EQ(reportChild<QComboBox>("cmbAssets")->currentText(), "[All assets & properties]");

    const QString key = QStringLiteral("PROP%1").arg(elm);
    // A type heading holds a single space under GYIELD, not an empty text, hence the gap between
    // the bars.
    EXPECT_EQ(cells("ASSTITLE0"), "Property|| ||");
    EXPECT_EQ(cells(key), "|Elm Cottage|5.0%|6.7%|-16.7%");
    // The negative ratio is the one with a colour; an invalid colour for the other two means that
    // the model holds none for them.
    EXPECT_EQ(colour(key, "TRETURN"), qm::colorFromVb(0x80));
    EXPECT_FALSE(colour(key, "GYIELD").isValid());
    EXPECT_FALSE(colour(key, "BASICCASHRETURN").isValid());
    EXPECT_EQ(cells("TOTTITLE"), "Overall||5.0%|6.7%|-16.7%");
    for (const char* column : {"GYIELD", "BASICCASHRETURN", "TRETURN"})
        EXPECT_TRUE(bold("TOTTITLE", column)) << column;
    EXPECT_EQ(colour("TOTTITLE", "TRETURN"), qm::colorFromVb(0x80));
    EXPECT_EQ(reportRows()->Find("PLOANTITLE"), -1);

    // The period counts for the gross yield and the basic return only; Refresh reads the file again.
    addTransaction(11, 2, 2000, QDate(2004, 2, 1));
    // Income in the period rises to 12,000: 12,000 / 200,000 = 6.0%, 12,000 / 150,000 = 8.0%, and
    // the total return becomes -23,000 / 150,000 = -15.3%.
    clickWidget(reportChild<QWidget>("cmdRefresh"));
    EXPECT_EQ(cells(key), "|Elm Cottage|6.0%|8.0%|-15.3%");
}

TEST_F(PerformanceTest, WithoutHoldingsEveryTypeHasItsHeadingAndOverallIsZero)
{
    ASSERT_NE(open(), nullptr);
    QStringList expected;
    const QStringList types = {"Property", "Shares", "Bonds and gilts", "Cash or Bank Account", "Cash or Savings",
                               "Unit trusts and funds", "Pension", "Other asset"};
    // Blank rows are numbered through the whole report, which keeps their keys unique: BLANK1,
    // ASSTITLE0, BLANK2, BLANK3, ASSTITLE1 and so on. The eight types use 16, so the overall row
    // stands between BLANK17 and BLANK18.
    int blank = 0;
    for (int k = 0; k < types.size(); ++k) {
        expected << QStringLiteral("BLANK%1").arg(blank + 1) << QStringLiteral("ASSTITLE%1").arg(k)
                 << QStringLiteral("BLANK%1").arg(blank + 2);
        blank += 2;
        EXPECT_EQ(cells(QStringLiteral("ASSTITLE%1").arg(k)), types.at(k) + QStringLiteral("|| ||"));
    }
    expected << QStringLiteral("BLANK%1").arg(blank + 1) << "TOTTITLE" << QStringLiteral("BLANK%1").arg(blank + 2);
    EXPECT_EQ(reportRows()->Keys(), expected);
    // Value and capital costs are both zero here, and the ratios that divide by them come out as
    // 0.0%.
    EXPECT_EQ(cells("TOTTITLE"), "Overall||0.0%|0.0%|0.0%");
}

TEST_F(PerformanceTest, UnvaluedAndUnconvertibleHoldingsAndAssetsByType)
{
    const int unvalued = addProperty("Plot", 0, 21);
    addTransaction(21, 2, 1000, QDate(2003, 6, 1));
    addTransaction(21, 4, 10000, QDate(2000, 1, 1));
    const int foreign = addProperty("Chalet", 50000, 22, 999); // a currency the currency object lacks
    addTransaction(22, 2, 4000, QDate(2003, 6, 1));
    const int bond = addAsset("Gilt", 3, 100000, 23);
    addTransaction(23, 2, 5000, QDate(2003, 6, 1));
    addTransaction(23, 4, 50000, QDate(2000, 1, 1));
    const int stray = addAsset("Stray", 9, 1000, 24); // no lookup row for its type
    const int shares = addAsset("Shares", 2, 1000, 25); // no capital costs
    addTransaction(25, 2, 20, QDate(2003, 6, 1));

    ASSERT_NE(open(), nullptr);
    const QString plot = QStringLiteral("PROP%1").arg(unvalued);
    // A value of zero puts the text in place of the gross yield and leaves the other two ratios
    // blank, although this holding has income and capital costs.
    EXPECT_EQ(cells(plot), "|Plot|<no valuation>||");
    EXPECT_EQ(colour(plot, "ITEM"), qm::colorFromVb(0x8000000F));
    EXPECT_EQ(colour(plot, "GYIELD"), qm::colorFromVb(0x8000000F));
    // The failed conversion goes to the error log and does not stop the build: the row keeps its
    // name, with its ratios empty.
    EXPECT_EQ(cells(QStringLiteral("PROP%1").arg(foreign)), "|Chalet|||");
    const QStringList log = errorLogLines();
    EXPECT_TRUE(log.join('\n').contains("Chalet could not be converted")) << log.join('\n').toStdString();
    // 5,000 / 100,000 = 5.0%, 5,000 / 50,000 = 10.0% and (100,000 + 5,000 - 50,000) / 50,000 =
    // 110.0%.
    EXPECT_EQ(cells(QStringLiteral("ASSE%1").arg(bond)), "|Gilt|5.0%|10.0%|110.0%");
    // 20 / 1,000 = 2.0%; the two ratios that divide by capital costs show 0.0% when there are
    // none.
    EXPECT_EQ(cells(QStringLiteral("ASSE%1").arg(shares)), "|Shares|2.0%|0.0%|0.0%");
    // An asset without a type heading gets no row, and its 1,000 is missing from the totals too: V
    // is 100,000 + 1,000 from the gilt and the shares. The overall total return is then (101,000 +
    // 6,020 - 60,000) / 60,000 = 78.4%.
    EXPECT_EQ(reportRows()->Find(QStringLiteral("ASSE%1").arg(stray)), -1);
    // Under the heading of its type: "Bonds and gilts" comes third, "Shares" second.
    EXPECT_LT(reportRows()->Find("ASSTITLE2"), reportRows()->Find(QStringLiteral("ASSE%1").arg(bond)));
    EXPECT_GT(reportRows()->Find("ASSTITLE3"), reportRows()->Find(QStringLiteral("ASSE%1").arg(bond)));
    EXPECT_LT(reportRows()->Find(QStringLiteral("ASSE%1").arg(shares)), reportRows()->Find("ASSTITLE2"));

    // Totals: the plot and the shares count, the chalet does not. I 6,020, V 101,000, C 60,000.
    EXPECT_EQ(cells("TOTTITLE"), "Overall||6.0%|10.0%|78.4%");
}

TEST_F(PerformanceTest, AChosenPortfolioListsItsLoansWithTheInterestPaid)
{
    const int elm = workedExample();
    const int loan = addLoan("Portfolio facility", 40000, 0, 31);
    // Both interest payments fall before the twelve months of the report and still count, so the
    // loan shows 500 + 250.3 = 750.3: the date range does not limit loan interest.
    addTransaction(31, 3, 500, QDate(2002, 1, 1), 291);
    addTransaction(31, 3, 250.3, QDate(2003, 1, 1), 291);
    addTransaction(31, 3, 9000, QDate(2003, 1, 1), 292); // capital repaid, not interest
    addPortfolio("Buy to let", {{"PROP", elm}, {"LOAN", loan}});
    addPortfolio("Unfinanced", {{"PROP", elm}});
    ASSERT_NE(open(), nullptr);

    chooseInReportCombo("cmbAssets", "Buy to let");
    EXPECT_EQ(cells("PLOANTITLE"), "Portfolio loans|| ||");
    // The interest stands in the GYIELD column as money, and the two columns after it stay empty.
    EXPECT_EQ(cells(QStringLiteral("LOAN%1").arg(loan)), "|Portfolio facility|£750.3||");
    // Portfolio loans stay out of the totals.
    EXPECT_EQ(cells("TOTTITLE"), "Overall||5.0%|6.7%|-16.7%");
    EXPECT_LT(reportRows()->Find("PLOANTITLE"), reportRows()->Find("TOTTITLE"));

    chooseInReportCombo("cmbAssets", "Unfinanced");
    // The heading depends on a portfolio being chosen, not on its having loans.
    EXPECT_NE(reportRows()->Find("PLOANTITLE"), -1);
    EXPECT_EQ(reportRows()->Find(QStringLiteral("LOAN%1").arg(loan)), -1);
    EXPECT_NE(reportRows()->Find(QStringLiteral("PROP%1").arg(elm)), -1);

    chooseInReportCombo("cmbAssets", "[All assets & properties]");
    EXPECT_EQ(reportRows()->Find("PLOANTITLE"), -1);
}

TEST_F(PerformanceTest, PresetsSetTheDatesWithTheTaxYearFromSixthApril)
{
    const int elm = workedExample();
    // The host's tax year starts in January; the report's own starts on 6 April all the same.
    const QDate hostStart = gDefaultTaxYearStart;
    gDefaultTaxYearStart = QDate(2000, 1, 1);
    // The tax year start is a global that later tests would see, and the guard puts it back even
    // when an ASSERT below returns early.
    const auto restore = qScopeGuard([hostStart] { gDefaultTaxYearStart = hostStart; });
    ASSERT_NE(open(), nullptr);
    // The string form of SIGNAL finds the signal by name at run time, which is needed because the
    // control is known here as a plain QWidget.
    QSignalSpy built(report(), SIGNAL(TaskComplete()));
    auto* from = reportChild<QDateTimeEdit>("dtFrom");
    auto* to = reportChild<QDateTimeEdit>("dtTo");

    chooseInReportCombo("cmbDateRange", "Current tax year");
    EXPECT_EQ(from->date(), QDate(2003, 4, 6));
    EXPECT_EQ(to->date(), QDate(2004, 4, 5));
    EXPECT_GT(built.count(), 0);
    EXPECT_EQ(cells(QStringLiteral("PROP%1").arg(elm)), "|Elm Cottage|5.0%|6.7%|-16.7%");

    // "Custom..." (the last entry, reached with End): From today, To kept, no rebuild, the focus in From.
    const int before = built.count();
    QTest::keyClick(reportChild<QComboBox>("cmbDateRange"), Qt::Key_End);
    EXPECT_EQ(reportChild<QComboBox>("cmbDateRange")->currentText(), "Custom...");
    EXPECT_EQ(from->date(), QDate(2004, 3, 1));
    EXPECT_EQ(to->date(), QDate(2004, 4, 5));
    EXPECT_EQ(built.count(), before);
    EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), "dtFrom");

    chooseInReportCombo("cmbDateRange", "Last week");
    // The week before 1 March 2004 has no income, so the first two ratios fall to zero; the total
    // return does not depend on the dates.
    EXPECT_EQ(cells(QStringLiteral("PROP%1").arg(elm)), "|Elm Cottage|0.0%|0.0%|-16.7%");
    chooseInReportCombo("cmbDateRange", "No date restriction");
    EXPECT_EQ(qm::PickerDate(from), QDate());
    // Without a start date all 30,000 of income counts: 30,000 / 200,000 = 15.0% and 30,000 /
    // 150,000 = 20.0%.
    EXPECT_EQ(cells(QStringLiteral("PROP%1").arg(elm)), "|Elm Cottage|15.0%|20.0%|-16.7%");
}

TEST_F(PerformanceTest, AFailedBuildNamesItsStepAndLeavesTheListHidden)
{
    workedExample();
    ASSERT_NE(open(), nullptr);
    QWidget* shown = report();
    // The table goes after a first good build, so the refresh below fails with a list already on
    // show, which must then be hidden.
    ASSERT_EQ(db.RunCommand("DROP TABLE tblLoans"), 0);
    QSignalSpy complete(shown, SIGNAL(TaskComplete()));
    QSignalSpy error(shown, SIGNAL(PluginError(int, QString, QString, bool)));
    clickWidget(reportChild<QWidget>("cmdRefresh"));
    EXPECT_EQ(complete.count(), 0);
    ASSERT_EQ(error.count(), 1);
    // The step number is part of the expected text here and in the dialog below, so a renumbering
    // of the steps in Display has to be followed in both places.
    EXPECT_EQ(error.first().at(2).toString(), "Sub: Display line 8");
    EXPECT_TRUE(error.first().at(3).toBool());
    EXPECT_FALSE(reportChild<QWidget>("lvwReport")->isVisible());
    EXPECT_TRUE(reportChild<QWidget>("lblWorking")->isVisible());
    ASSERT_FALSE(dialogs->requests().isEmpty());
    EXPECT_TRUE(dialogs->requests().last().text.contains("Otherdata: Sub: Display line 8"))
        << dialogs->requests().last().text.toStdString();
}

TEST_F(PerformanceTest, ADoubleClickShowsTheHoldingOrLoanAndNothingForHeadings)
{
    const int elm = workedExample();
    const int gilt = addAsset("Gilt", 3, 1000, 41);
    const int loan = addLoan("Portfolio facility", 40000, 0, 31);
    addPortfolio("Buy to let", {{"PROP", elm}, {"ASSE", gilt}, {"LOAN", loan}});
    window->resize(1024, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    // Each entry gives the row's key, the form expected to be active afterwards and the selection
    // call expected, null for none. Properties and assets share a form and their ids come from
    // separate tables, so the call passes the kind as well.
    expectRowNavigation(
        {
            {"ASSTITLE0", "Reports", QString()},
            {"TOTTITLE", "Reports", QString()},
            {"BLANK", "Reports", QString()},
            {QStringLiteral("PROP%1").arg(elm), "Properties and Assets", QStringLiteral("Properties and Assets:SetSelectedItem(%1,PROP)").arg(elm)},
            {QStringLiteral("ASSE%1").arg(gilt), "Properties and Assets", QStringLiteral("Properties and Assets:SetSelectedItem(%1,ASSE)").arg(gilt)},
            {QStringLiteral("LOAN%1").arg(loan), "Loans", QStringLiteral("Loans:SetSelectedItem(%1,)").arg(loan)},
        },
        [this] {
            // A double-click may have left the Reports form, so the report is opened again, and
            // the portfolio chosen again because the loan row is not listed without it.
            ASSERT_NE(reopen(), nullptr);
            chooseInReportCombo("cmbAssets", "Buy to let");
        });
}

// Showing the control tells the host nothing; Display tells it the list's height, so the page's scroll range
// follows the list, not the control.
TEST_F(PerformanceTest, ResizeComesFromDisplayWithTheListsHeight)
{
    workedExample();
    QWidget parent;
    parent.resize(800, 900);
    // The pointer is declared after the parent, so the control is destroyed first and takes itself
    // off the parent's child list; the other order would delete it twice.
    std::unique_ptr<QWidget> fresh(qm::home::CreateReportControl(QStringLiteral("VellRptPerformance.Performance"), &parent));
    ASSERT_NE(fresh, nullptr);
    fresh->setProperty("db", QVariant::fromValue<QObject*>(&db));
    QSignalSpy resized(fresh.get(), SIGNAL(Resize(int, QString)));
    parent.show();
    fresh->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(resized.count(), 0) << "showing raises nothing";
    ASSERT_TRUE(QMetaObject::invokeMethod(fresh.get(), "Display"));
    // ASSERT, because first() below needs a recorded signal.
    ASSERT_EQ(resized.count(), 1);
    const auto* list = fresh->findChild<QTreeView*>(QStringLiteral("lvwReport"));
    ASSERT_NE(list, nullptr);
    // The height arrives as text in twips; 15 twips are one pixel at 96 dpi, so a rounding
    // difference of a pixel passes.
    EXPECT_NEAR(resized.first().at(1).toString().toDouble(), qm::pixelsToTwipsY(list->height()), 15);
    EXPECT_LT(list->height(), fresh->height());
    fresh->hide();
    fresh->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(resized.count(), 1);
}

TEST_F(PerformanceTest, InTheMainWindowAt1024x700ItShowsWholeAndPrintsItsRows)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    workedExample();
    // A fatal failure inside the helper ends just the helper; the macro makes it end this test
    // too.
    ASSERT_NO_FATAL_FAILURE(openReportsByToolbar());
    QWidget* report = open();
    ASSERT_NE(report, nullptr);
    QCoreApplication::processEvents();

    expectShownWhole({"lblTitle", "cmbAssets", "cmbDateRange", "dtFrom", "dtTo", "cmdRefresh", "cmdPrint", "lblTotalReturn", "lvwReport"});

    const QStringList pages = printReportToPdf();
    ASSERT_GE(pages.size(), 1);
    // Joining the pages and collapsing white space lets a title match even where the PDF text
    // breaks it over lines.
    const QString text = pages.join(' ').simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Performance Summary as at ") + QLocale().toString(qm::Clock::today(), QLocale::LongFormat) +
                              QStringLiteral(": [All assets & properties]")))
        << text.toStdString();
    for (const char* expected : {"Elm Cottage", "5.0%", "6.7%", "-16.7%", "Overall", "Property", "Other asset"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
}

} // namespace
} // namespace qm::reports::test
