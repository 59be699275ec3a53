// The income-tax report in the real main window at 1024x700, opened from its node under "Financial reports"
// after the Tasks and Reports toolbar buttons, with the clock on 1 June 2004 and the tax year starting on
// 6 April: it opens on the last tax year with only tax-related categories, keeps the range the user chooses,
// ends in "TOTAL PROFIT/LOSS", matches the profit-and-loss report once "Only tax-related" is unticked, and
// prints and exports under its own title.
#include "categoryreportpage.h"

#include "clock.h"
#include "controls/datepicker.h"
#include "home/reportpluginloader.h"
#include "settings/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>

namespace qm::reports::test {
namespace {

constexpr int kRepairsTaxSub = 901; // "Plumbing work", tax-deductible
constexpr int kRepairsOtherSub = 902; // "Redecoration", not tax-deductible

class IncomeTaxTest : public CategoryReportTest {
protected:
    void SetUp() override
    {
        CategoryReportTest::SetUp();
        if (HasFatalFailure())
            return;
        m_taxYearStart = gDefaultTaxYearStart;
        gDefaultTaxYearStart = QDate(1999, 4, 6);
        setNow(QDateTime(QDate(2004, 6, 1), QTime(9, 30)));
        exec("INSERT INTO tblSubcategory (SubcategoryID, CategoryID, Display, TaxDeductable) VALUES "
             "(902, 900, 'Redecoration', 0), (901, 900, 'Plumbing work', -1)");
        // Rent comes tax-related; here the user has unticked it, so that the filter has an income to leave out.
        exec("UPDATE tblCategory SET TaxDeductable=0 WHERE CategoryID=?", {kRent});
        // The last tax year (6 Apr 2003 - 5 Apr 2004).
        add(100, kRent, 1000, QDate(2004, 1, 10));
        add(100, kRepairs, 250, QDate(2003, 4, 6), 43.75);
        add(110, kRepairs, 40, QDate(2004, 4, 5), 0, kRepairsTaxSub);
        add(100, kRepairs, 60, QDate(2003, 9, 1), 0, kRepairsOtherSub);
        // The current one (6 Apr 2004 - 5 Apr 2005), and one day before the last.
        add(100, kRent, 500, QDate(2004, 5, 1));
        add(100, kRepairs, 80, QDate(2004, 4, 6));
        add(100, kRepairs, 7, QDate(2003, 4, 5));
    }
    void TearDown() override
    {
        gDefaultTaxYearStart = m_taxYearStart;
        CategoryReportTest::TearDown();
    }
    QWidget* openReport() { return CategoryReportTest::openReport(QStringLiteral("VellRptIncomeTax")); }
    QDate from() const { return qm::PickerDate(reportChild<QDateTimeEdit>("dtFrom")); }
    QDate to() const { return qm::PickerDate(reportChild<QDateTimeEdit>("dtTo")); }

private:
    QDate m_taxYearStart;
};

TEST_F(IncomeTaxTest, OpensOnTheLastTaxYearWithOnlyTaxRelatedCategoriesAndItsOwnTotal)
{
    ASSERT_NE(openReport(), nullptr);
    QStandardItem* node = reportBrowser()->Node(QStringLiteral("VellRptIncomeTax"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(), "Income Tax Report");
    ASSERT_NE(node->parent(), nullptr);
    EXPECT_EQ(node->parent()->text(), "Financial reports");
    EXPECT_EQ(reportChild<QLabel>("lblTitle")->text(), "Income Tax Report");
    for (const QString& name : screenControls()) {
        QWidget* w = report()->findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        EXPECT_TRUE(showsWhole(w)) << name.toStdString();
    }
    auto* taxOnly = reportChild<QCheckBox>("chkExcludeNonTax");
    EXPECT_EQ(taxOnly->text(), "Only tax-related");
    EXPECT_EQ(taxOnly->toolTip(), "Check to include only those items related to your tax return");
    EXPECT_TRUE(taxOnly->isChecked());
    EXPECT_TRUE(reportChild<QCheckBox>("chkIncome")->isChecked());
    EXPECT_TRUE(reportChild<QCheckBox>("chkExpense")->isChecked());
    EXPECT_TRUE(reportChild<QCheckBox>("chkHideUnused")->isChecked());

    auto* presets = reportChild<QComboBox>("cmbDateRange");
    EXPECT_EQ(presets->currentIndex(), 5);
    EXPECT_EQ(presets->currentText(), "Last tax year");
    EXPECT_EQ(from(), QDate(2003, 4, 6));
    EXPECT_EQ(to(), QDate(2004, 4, 5));

    // Rent (unticked here) is not tax-related, nor is the redecoration; repairs on the loan count with the property.
    EXPECT_EQ(lines(), QStringList({"TITLEINCOME|INCOME|||", "SUBTOTALINCOMESEP|||_____|_____", "BLANK",
                                    "VALUESUBTOTALINCOME||Subtotal|£0.00|£0.00", "BLANK", "TITLEEXPENSES|EXPENSES|||", "BLANK",
                                    "CATTITLE900|Repairs||£250.00|£43.75", "CATESUB900_901||Plumbing work|£40.00|£0.00",
                                    "SUBTOTALEXPENSESEP|||_______|______", "BLANK",
                                    "VALUESUBTOTALEXPENSE||Subtotal|£290.00|£43.75", "BLANK",
                                    "VALUETOTALSEP|||________|_______", "BLANK",
                                    "VALUETOTALTITLE||TOTAL PROFIT/LOSS|-£290.00|-£43.75", "BLANK"}))
        << lines().join('\n').toStdString();
    EXPECT_EQ(dialogs->count(), 0) << dialogs->last().text.toStdString();
}

TEST_F(IncomeTaxTest, TheFirstDisplayTakesTheHostsTaxYearWithoutASecondRebuildAndLaterOnesKeepTheUsersRange)
{
    // Made and handed its context as the report page does: the tax-year start comes after creation.
    QWidget parent;
    std::unique_ptr<QWidget> made(qm::home::CreateReportControl(QStringLiteral("VellRptIncomeTax.IncomeTax"), &parent));
    ASSERT_NE(made, nullptr);
    auto* presets = made->findChild<QComboBox*>(QStringLiteral("cmbDateRange"));
    auto* dtFrom = made->findChild<QDateTimeEdit*>(QStringLiteral("dtFrom"));
    auto* dtTo = made->findChild<QDateTimeEdit*>(QStringLiteral("dtTo"));
    EXPECT_EQ(presets->currentText(), "Last tax year");
    made->setProperty("db", QVariant::fromValue<QObject*>(&db));
    made->setProperty("ExRate", QVariant::fromValue<QObject*>(&rates));
    made->setProperty("BaseCurrency", kPounds);
    made->setProperty("TaxYearStart", QDate(2001, 7, 1));
    QSignalSpy spy(made.get(), SIGNAL(PluginBusy()));
    QMetaObject::invokeMethod(made.get(), "Display");
    EXPECT_EQ(spy.count(), 1);
    // The tax year that began on 1 July 2003 is the current one on 1 June 2004.
    EXPECT_EQ(qm::PickerDate(dtFrom), QDate(2002, 7, 1));
    EXPECT_EQ(qm::PickerDate(dtTo), QDate(2003, 6, 30));

    // Before the lists are first loaded a preset sets the pickers and rebuilds nothing; the next Display keeps it.
    QTest::keyClick(presets, Qt::Key_Down);
    EXPECT_EQ(presets->currentText(), "Current tax year");
    EXPECT_EQ(qm::PickerDate(dtFrom), QDate(2003, 7, 1));
    EXPECT_EQ(spy.count(), 1);
    QMetaObject::invokeMethod(made.get(), "Display");
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(presets->currentText(), "Current tax year");
    EXPECT_EQ(qm::PickerDate(dtFrom), QDate(2003, 7, 1));
    EXPECT_EQ(qm::PickerDate(dtTo), QDate(2004, 6, 30));
}

TEST_F(IncomeTaxTest, ChoosingTheCurrentTaxYearRebuildsForItAndLaterDisplaysKeepIt)
{
    ASSERT_NE(openReport(), nullptr);
    const int before = rebuilds();
    chooseWithKeys(reportChild<QComboBox>("cmbDateRange"), QStringLiteral("Current tax year"));
    EXPECT_EQ(rebuilds(), before + 1);
    EXPECT_EQ(from(), QDate(2004, 4, 6));
    EXPECT_EQ(to(), QDate(2005, 4, 5));
    EXPECT_EQ(valueOf(QStringLiteral("VALUESUBTOTALEXPENSE")), "£80.00");
    EXPECT_EQ(valueOf(QStringLiteral("VALUETOTALTITLE")), "-£80.00");

    click("vbuRefresh");
    report()->hide();
    report()->show();
    EXPECT_EQ(rebuilds(), before + 3);
    EXPECT_EQ(reportChild<QComboBox>("cmbDateRange")->currentText(), "Current tax year");
    EXPECT_EQ(from(), QDate(2004, 4, 6));
    EXPECT_EQ(valueOf(QStringLiteral("VALUETOTALTITLE")), "-£80.00");

    // Nothing in the range while unused categories are hidden: no total row.
    chooseWithKeys(reportChild<QComboBox>("cmbDateRange"), QStringLiteral("Next week"));
    EXPECT_EQ(keys().last(), "VALUETOTALTITLE");
    EXPECT_EQ(itemOf(QStringLiteral("VALUETOTALTITLE")), "No information to display.");
}

TEST_F(IncomeTaxTest, UntickingOnlyTaxRelatedGivesTheProfitAndLossRowsUnderItsOwnTotalCaption)
{
    ASSERT_NE(openReport(), nullptr);
    const int before = rebuilds();
    click("chkExcludeNonTax");
    EXPECT_FALSE(reportChild<QCheckBox>("chkExcludeNonTax")->isChecked());
    EXPECT_EQ(rebuilds(), before + 1);
    const QStringList incomeTax = lines();
    EXPECT_EQ(valueOf(QStringLiteral("VALUESUBTOTALINCOME")), "£1,000.00");
    EXPECT_EQ(valueOf(QStringLiteral("VALUESUBTOTALEXPENSE")), "£350.00");
    EXPECT_EQ(itemOf(QStringLiteral("VALUETOTALTITLE")), "TOTAL PROFIT/LOSS");
    EXPECT_EQ(valueOf(QStringLiteral("VALUETOTALTITLE")), "£650.00");

    // The profit-and-loss report for the same scope and dates.
    QWidget* profLoss = clickBrowserNode(QStringLiteral("VellRptProfLoss"));
    ASSERT_NE(profLoss, nullptr);
    chooseWithKeys(reportChild<QComboBox>("cmbDateRange"), QStringLiteral("Last tax year"));
    ASSERT_EQ(from(), QDate(2003, 4, 6));
    QStringList expected = incomeTax;
    expected.replaceInStrings(QStringLiteral("TOTAL PROFIT/LOSS"), QStringLiteral("GRAND TOTAL"));
    EXPECT_EQ(lines(), expected) << lines().join('\n').toStdString();
}

TEST_F(IncomeTaxTest, PrintsAndExportsUnderItsOwnTitle)
{
    exec("UPDATE tblCategory SET Display='=Fix \"quick\"' WHERE CategoryID=900");
    ASSERT_NE(openReport(), nullptr);
    QStringList pages = printReportToPdf();
    ASSERT_FALSE(pages.isEmpty());
    const QString title = QStringLiteral("Income Tax Report as at ") + QLocale().toString(qm::Clock::today(), QLocale::LongFormat) + ':';
    EXPECT_TRUE(pages.first().contains(title)) << pages.first().toStdString();
    EXPECT_TRUE(pages.join('\n').contains("TOTAL PROFIT/LOSS"));
    EXPECT_TRUE(pages.join('\n').contains("-£290.00"));

    // A name that a spreadsheet would run as a formula gets an apostrophe; its quotes are doubled.
    exportTo(QStringLiteral("tax.csv"));
    EXPECT_EQ(dialogs->last().title, "Finished");
    EXPECT_EQ(fileBytes("tax.csv"), QByteArray("\"Category\",\"Subcategory\",\"Amount\",\"Tax\"\r\nINCOME\r\n\r\n\r\nEXPENSES\r\n\r\n"
                                               "\"'=Fix \"\"quick\"\"\",\"\",\"250\",\"43.75\"\r\n\"\",\"Plumbing work\",\"40\",\"0\"\r\n"));

    expectUnwritableExportSaysError();
}

} // namespace
} // namespace qm::reports::test
