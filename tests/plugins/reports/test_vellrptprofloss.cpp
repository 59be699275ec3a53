// The profit-and-loss report in the real main window at 1024x700, opened as a user opens it (the toolbar's
// Tasks and Reports buttons, then its node under "Financial reports" in the report browser): its controls and their
// defaults, the sections and totals with money converted from a dollar property, the scope and owner, the
// date presets, the CSV export, printing, and what a failure leaves usable.
#include "categoryreportpage.h"

#include "proflosscontrol.h"
#include "reportcontrol.h"
#include "reportrowmodel.h"

#include "clock.h"
#include "controls/datepicker.h"
#include "home/reportpluginloader.h"
#include "oledate.h"
#include "qmflbutton.h"
#include "qmhltxt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>

namespace qm::reports::test {
namespace {

// Accounts 100 and 200 belong to two properties, the second one in dollars at two to the pound;
// 110 counts with the first property as its loan. The expected sums in the tests rest on these
// fixture records.
class ProfLossTest : public CategoryReportTest {
protected:
    // The Tasks and Reports toolbar buttons, then the report's node in the browser.
    QWidget* openReport() { return CategoryReportTest::openReport(QStringLiteral("VellRptProfLoss")); }
};

TEST_F(ProfLossTest, OpensFromTheBrowserWithEveryControlShownWholeAndItsDefaults)
{
    ASSERT_NE(openReport(), nullptr);
    // The node is looked up after the report has opened, and the null check on the browser turns a
    // missing browser into a failed ASSERT instead of a crash.
    QStandardItem* node = reportBrowser() ? reportBrowser()->Node(QStringLiteral("VellRptProfLoss")) : nullptr;
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(), "Profit & Loss Sheet");
    ASSERT_NE(node->parent(), nullptr);
    EXPECT_EQ(node->parent()->text(), "Financial reports");
    EXPECT_EQ(window->GetActiveUserForm(), "Reports");
    EXPECT_EQ(reportChild<QLabel>("lblTitle")->text(), "Profit & Loss Sheet");
    for (const char* name : {"lblTitle", "cmdExport", "fraItems", "cmbProperties", "cmbPortfolio", "fraFilters", "Label3",
                             "cmbContacts", "chkIncome", "chkExpense", "chkExcludeNonTax", "chkHideUnused", "vbuRefresh", "Image1",
                             "cmdPrint", "Shape1", "Line1", "Label1", "Label5", "Label6", "lblTax", "lvwReport", "fraDateRange",
                             "Label4", "cmbDateRange", "Label30", "dtFrom", "Label2", "dtTo"}) {
        // ASSERT stops the loop at a missing control, before showsWhole is handed a null pointer.
        QWidget* w = reportChild<QWidget>(name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(showsWhole(w)) << name;
    }
    // Checked for existence alone: this label is not among the controls that must be visible once
    // the report is built.
    EXPECT_NE(reportChild<QLabel>("lblWorking"), nullptr);
    // The casts check the real widget classes, which a lookup as QWidget would not show.
    EXPECT_NE(qobject_cast<QMFlButton*>(reportChild<QWidget>("cmdExport")), nullptr);
    EXPECT_NE(qobject_cast<QMHLTxt*>(reportChild<QWidget>("vbuRefresh")), nullptr);
    EXPECT_NE(qobject_cast<QMHLTxt*>(reportChild<QWidget>("cmdPrint")), nullptr);
    EXPECT_EQ(reportChild<QMFlButton>("cmdExport")->ButtonText(), "Export to Excel...");
    EXPECT_EQ(reportChild<QGroupBox>("fraItems")->title(), "Items to include");
    EXPECT_EQ(reportChild<QGroupBox>("fraFilters")->title(), "Filters");

    // Scope: "Everything" chosen and bold; the lists hold the holdings and portfolios, disabled.
    for (int i = 0; i < 3; ++i) {
        // The scope options are numbered 0 for everything, 1 for a single holding and 2 for a
        // portfolio; bold marks the chosen one.
        ASSERT_NE(option(i), nullptr) << i;
        EXPECT_EQ(option(i)->font().bold(), i == 0);
    }
    EXPECT_TRUE(option(0)->isChecked());
    auto* holdings = reportChild<QComboBox>("cmbProperties");
    EXPECT_FALSE(holdings->isEnabled());
    EXPECT_EQ(holdings->count(), 2);
    EXPECT_EQ(holdings->itemData(1).toInt(), 200);
    EXPECT_EQ(reportChild<QComboBox>("cmbPortfolio")->currentText(), "Lettings");
    auto* owner = reportChild<QComboBox>("cmbContacts");
    EXPECT_EQ(owner->currentText(), "[Any]");
    // "[Any]" is the last entry, after the contacts, so Home in the popup reaches the first
    // contact and not "[Any]".
    EXPECT_EQ(owner->itemText(owner->count() - 1), "[Any]");
    EXPECT_EQ(owner->toolTip(), "Only show assets relating to this owner");

    EXPECT_TRUE(reportChild<QCheckBox>("chkIncome")->isChecked());
    EXPECT_TRUE(reportChild<QCheckBox>("chkExpense")->isChecked());
    EXPECT_FALSE(reportChild<QCheckBox>("chkExcludeNonTax")->isChecked());
    EXPECT_TRUE(reportChild<QCheckBox>("chkHideUnused")->isChecked());
    EXPECT_EQ(reportChild<QCheckBox>("chkExcludeNonTax")->toolTip(), "Check to include only those items related to your tax return");
    auto* presets = reportChild<QComboBox>("cmbDateRange");
    EXPECT_EQ(presets->count(), 15);
    // No preset is chosen at first and both pickers are without a date, so the first build covers
    // all dates.
    EXPECT_EQ(presets->currentIndex(), -1);
    EXPECT_EQ(presets->itemText(5), "Last tax year");
    EXPECT_FALSE(qm::PickerHasDate(reportChild<QDateTimeEdit>("dtFrom")));
    EXPECT_FALSE(qm::PickerHasDate(reportChild<QDateTimeEdit>("dtTo")));

    // No transactions: no account in the scope.
    EXPECT_EQ(lines(), QStringList({"BLANK", "VALUETOTALTITLE||No information to display.||", "BLANK"}));
    EXPECT_TRUE(control()->lvwReport()->isVisible());
}

TEST_F(ProfLossTest, NothingRebuildsBeforeTheListsAreFirstLoaded)
{
    expectNothingRebuildsBeforeTheListsAreLoaded(QStringLiteral("VellRptProfLoss.ProfLoss"), {"chkIncome"});
}

TEST_F(ProfLossTest, SectionsSubtotalsAndTheGrandTotalWithADollarPropertyConverted)
{
    add(100, kRent, 1000);
    // The last argument is the tax on the amount; it goes to the VAT column and is not added to
    // the 250.
    add(100, kRepairs, 250, QDate(2004, 5, 2), 43.75);
    ASSERT_NE(openReport(), nullptr);
    // A line is the key followed by TITLE, ITEM, VALUE and VAT. The grand total is income less
    // expenses in both money columns: 1,000 - 250 = 750 and 0 - 43.75 = -43.75. The underscores
    // are as many as the characters of the figure below them, nine for "£1,000.00" and five for
    // "£0.00", so a changed amount changes the separator rows too.
    EXPECT_EQ(lines(), QStringList({"TITLEINCOME|INCOME|||", "BLANK", "CATTITLE12|Rent||£1,000.00|£0.00",
                                    "SUBTOTALINCOMESEP|||_________|_____", "BLANK", "VALUESUBTOTALINCOME||Subtotal|£1,000.00|£0.00",
                                    "BLANK", "TITLEEXPENSES|EXPENSES|||", "BLANK", "CATTITLE900|Repairs||£250.00|£43.75",
                                    "SUBTOTALEXPENSESEP|||_______|______", "BLANK",
                                    "VALUESUBTOTALEXPENSE||Subtotal|£250.00|£43.75", "BLANK", "VALUETOTALSEP|||_______|_______",
                                    "BLANK", "VALUETOTALTITLE||GRAND TOTAL|£750.00|-£43.75", "BLANK"}))
        << lines().join('\n').toStdString();
    const int total = rows().Find(QStringLiteral("VALUETOTALTITLE"));
    for (const char* column : {"ITEM", "VALUE", "VAT"})
        EXPECT_TRUE(rows().Bold(total, QString::fromLatin1(column))) << column;
    EXPECT_EQ(rows().Colour(rows().Find(QStringLiteral("TITLEINCOME")), QStringLiteral("TITLE")), QColor(0, 0, 255));
    EXPECT_TRUE(rows().Bold(rows().Find(QStringLiteral("TITLEINCOME")), QStringLiteral("TITLE")));
    EXPECT_FALSE(rows().Bold(rows().Find(QStringLiteral("CATTITLE12")), QStringLiteral("TITLE")));

    // $200 of rent on the dollar property counts £100.
    add(200, kRent, 200);
    // Income becomes 1,000 + 200 / 2 = 1,100, and the grand total 1,100 - 250 = 850.
    click("vbuRefresh");
    EXPECT_EQ(valueOf(QStringLiteral("VALUESUBTOTALINCOME")), "£1,100.00");
    EXPECT_EQ(valueOf(QStringLiteral("VALUETOTALTITLE")), "£850.00");

    // Unused categories shown: every income and expense category, zero ones too.
    click("chkHideUnused");
    EXPECT_FALSE(reportChild<QCheckBox>("chkHideUnused")->isChecked());
    EXPECT_GE(rows().Find(QStringLiteral("CATTITLE18")), 0) << "Other income";
    // The added categories are all zero, so the grand total stays as it was.
    EXPECT_EQ(valueOf(QStringLiteral("VALUETOTALTITLE")), "£850.00");

    // Printed: the title with a single ampersand, " as at ", the long date and a colon.
    QStringList pages = printReportToPdf();
    // ASSERT, because first() below needs a page.
    ASSERT_FALSE(pages.isEmpty());
    // The PDF's text gives "fi" as its ligature.
    pages.replaceInStrings(QString(QChar(0xFB01)), QStringLiteral("fi"));
    const QString title = QStringLiteral("Profit & Loss Sheet as at ") + QLocale().toString(qm::Clock::today(), QLocale::LongFormat) + ':';
    EXPECT_TRUE(pages.first().contains(title)) << pages.first().toStdString();
    EXPECT_TRUE(pages.join('\n').contains("GRAND TOTAL"));
    EXPECT_TRUE(pages.join('\n').contains("£850.00"));
}

// A file of an earlier build that the program could not mend (its reserved categories still plain income and
// expense): the reports know the special categories by their ids too. Bought for 150,000 (with its
// valuation), an account adjustment of 75, and 1,000 of rent: income 1,000, no expense, profit 1,000.
TEST_F(ProfLossTest, AFileThatCouldNotBeMendedStillLeavesOutTheSpecialCategories)
{
    // The updates give the three reserved categories the plain types, 3 for expense and 2 for
    // income, so their type no longer tells them apart and the ids must do it.
    exec("UPDATE tblCategory SET CategoryType=3, PurchaseCostAdj=1 WHERE CategoryID=414");
    exec("UPDATE tblCategory SET CategoryType=3 WHERE CategoryID=435");
    exec("UPDATE tblCategory SET CategoryType=2 WHERE CategoryID=436");
    exec("INSERT INTO tblTransactions (AccountID, Type, Amount, TransactionDate, CategoryID, SubcategoryID, SpID) VALUES "
         "(100, 4, 150000, ?, 414, -1, 0), (100, 6, 150000, ?, 435, -1, 0), (100, 2, 75, ?, 436, -1, 0)",
         {qm::toOleDate(QDate(2004, 4, 1)), qm::toOleDate(QDate(2004, 4, 1)), qm::toOleDate(QDate(2004, 4, 2))});
    add(100, kRent, 1000);
    ASSERT_NE(openReport(), nullptr);
    // Counted by type, the adjustment of 75 would make the income 1,075, and the two amounts of
    // 150,000 would appear as expenses.
    EXPECT_EQ(valueOf(QStringLiteral("VALUESUBTOTALINCOME")), "£1,000.00");
    EXPECT_EQ(valueOf(QStringLiteral("VALUESUBTOTALEXPENSE")), "£0.00");
    EXPECT_EQ(valueOf(QStringLiteral("VALUETOTALTITLE")), "£1,000.00");
    // Not even among the unused categories.
    click("chkHideUnused");
    // With unused categories shown, a special category that was merely zeroed would still get a
    // row; the check is that it gets none.
    for (const char* key : {"CATTITLE414", "CATTITLE435", "CATTITLE436"})
        EXPECT_EQ(rows().Find(QString::fromLatin1(key)), -1) << key;
    EXPECT_GE(rows().Find(QStringLiteral("CATTITLE18")), 0) << "Other income";
}

TEST_F(ProfLossTest, NeitherTypeTickedAndTheExportOfWhatIsShown)
{
    add(100, kRent, 1000);
    add(100, kRepairs, 250);
    ASSERT_NE(openReport(), nullptr);

    // With data: the figures of the last build, categories of each section under its heading.
    expectExportFinished(QStringLiteral("pl.csv"));
    // The file holds plain numbers, "1000" and not "£1,000.00", without subtotals or a grand
    // total. The section headings stand unquoted between empty lines, and lines end in CR LF.
    EXPECT_EQ(fileBytes("pl.csv"), QByteArray("\"Category\",\"Subcategory\",\"Amount\",\"Tax\"\r\nINCOME\r\n\r\n\"Rent\",\"\",\"1000\",\"0\"\r\n"
                                              "\r\nEXPENSES\r\n\r\n\"Repairs\",\"\",\"250\",\"0\"\r\n"));

    click("chkIncome");
    click("chkExpense");
    EXPECT_EQ(lines(), QStringList({"BLANK", "VALUETOTALTITLE||No information to display.||", "BLANK"}));
    // Row 1 is the message, between the two blank rows.
    EXPECT_TRUE(rows().Bold(1, QStringLiteral("ITEM")));

    // The name is given without an extension, and the file is written as empty.csv.
    exportTo(QStringLiteral("empty"));
    EXPECT_EQ(dialogs->last().title, "Finished");
    // An export with nothing to show still succeeds, with the column line and both section
    // headings.
    EXPECT_EQ(fileBytes("empty.csv"), QByteArray("\"Category\",\"Subcategory\",\"Amount\",\"Tax\"\r\nINCOME\r\n\r\n\r\nEXPENSES\r\n\r\n"));

    // Cancelled: no file, no message.
    expectCancelledExportWritesNothing(2);

    expectUnwritableExportSaysError();
}

TEST_F(ProfLossTest, ScopeOptionsListsAndTheOwner)
{
    add(100, kRent, 1000);
    add(110, kRepairs, 30);
    add(200, kRent, 400); // $400: £200
    ASSERT_NE(openReport(), nullptr);
    // 1,000 from the first property and $400 / 2 = £200 from the dollar one.
    EXPECT_EQ(valueOf(QStringLiteral("VALUESUBTOTALINCOME")), "£1,200.00");

    // "Asset:" alone does not rebuild; choosing a holding does, with its loans.
    int before = rebuilds();
    // The option enables its own list and leaves the other disabled; the rebuild waits for a
    // choice in that list.
    clickWidget(option(1));
    EXPECT_TRUE(option(1)->isChecked());
    EXPECT_TRUE(option(1)->font().bold());
    EXPECT_TRUE(reportChild<QComboBox>("cmbProperties")->isEnabled());
    EXPECT_FALSE(reportChild<QComboBox>("cmbPortfolio")->isEnabled());
    EXPECT_EQ(rebuilds(), before);
    QTest::keyClick(reportChild<QComboBox>("cmbProperties"), Qt::Key_Down);
    EXPECT_EQ(reportChild<QComboBox>("cmbProperties")->currentText(), "Maple House");
    EXPECT_EQ(rebuilds(), before + 1);
    EXPECT_EQ(valueOf(QStringLiteral("VALUESUBTOTALINCOME")), "£200.00");
    QTest::keyClick(reportChild<QComboBox>("cmbProperties"), Qt::Key_Up);
    EXPECT_EQ(valueOf(QStringLiteral("VALUESUBTOTALINCOME")), "£1,000.00");
    // The 30 was booked on account 110, not on the property's own account 100.
    EXPECT_EQ(valueOf(QStringLiteral("VALUESUBTOTALEXPENSE")), "£30.00") << "the property's loan counts with it";
    QList<int> accounts;
    qobject_cast<CategoryReportControl*>(report())->GetTransAcc(&db, accounts, 1);
    // The list is by scope and not by use: 120 is in it although this test books nothing there.
    EXPECT_EQ(accounts, QList<int>({100, 110, 120}));

    // "Everything" rebuilds at once.
    before = rebuilds();
    clickWidget(option(0));
    EXPECT_EQ(rebuilds(), before + 1);
    EXPECT_FALSE(reportChild<QComboBox>("cmbProperties")->isEnabled());

    // An owner typed that is no contact: "Error in TGet 0", then nothing to show.
    auto* owner = reportChild<QComboBox>("cmbContacts");
    // The owner box can be typed in; Ctrl+A selects the old text so that the typed name replaces
    // it.
    owner->setFocus();
    QTest::keyClick(owner, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(owner, QStringLiteral("Nobody"));
    EXPECT_EQ(owner->currentText(), "Nobody");
    click("vbuRefresh");
    bool told = false;
    // The requests are searched as a whole, so the test does not depend on whether another dialog
    // follows this one.
    for (const qm::DialogRequest& r : dialogs->requests())
        told = told || r.text == QLatin1String("Error in TGet 0");
    EXPECT_TRUE(told);
    EXPECT_EQ(itemOf("VALUETOTALTITLE"), "No information to display.");

    // Emptied, the owner is "[Any]" again and the report rebuilt.
    before = rebuilds();
    QTest::keyClick(owner, Qt::Key_A, Qt::ControlModifier);
    // Deleting the text is enough: "[Any]" returns and the report is built once, without a click
    // on Refresh.
    QTest::keyClick(owner, Qt::Key_Delete);
    EXPECT_EQ(owner->currentText(), "[Any]");
    EXPECT_EQ(rebuilds(), before + 1);
    EXPECT_EQ(valueOf(QStringLiteral("VALUESUBTOTALINCOME")), "£1,200.00");

    // Bob's holdings only: his dollar property.
    owner->showPopup();
    // Home goes to the first contact, Alice, and Down to the second, Bob; Return takes the entry.
    QTest::keyClick(owner->view(), Qt::Key_Home);
    QTest::keyClick(owner->view(), Qt::Key_Down);
    QTest::keyClick(owner->view(), Qt::Key_Return);
    EXPECT_EQ(owner->currentText(), "Bob");
    EXPECT_EQ(valueOf(QStringLiteral("VALUESUBTOTALINCOME")), "£200.00");
}

TEST_F(ProfLossTest, DatePresetsSetThePickersAndCustomWaitsForTheUser)
{
    // Set before the report opens, because the presets and "Custom..." count from this day.
    setNow(QDateTime(QDate(2004, 7, 15), QTime(10, 0)));
    add(100, kRent, 1000, QDate(2003, 3, 1));
    add(100, kRent, 300, QDate(2004, 2, 1));
    // On the last day of the year, so it tests that the end date is included: "Last year" gives
    // 1,000 + 7 = 1,007.
    add(100, kRent, 7, QDate(2003, 12, 31));
    ASSERT_NE(openReport(), nullptr);
    EXPECT_EQ(valueOf(QStringLiteral("VALUESUBTOTALINCOME")), "£1,307.00");

    auto* presets = reportChild<QComboBox>("cmbDateRange");
    // No preset is chosen yet, so the first Down goes from index -1 to 0 and the fifth reaches
    // index 4.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(presets, Qt::Key_Down);
    EXPECT_EQ(presets->currentText(), "Last year");
    EXPECT_EQ(qm::PickerDate(reportChild<QDateTimeEdit>("dtFrom")), QDate(2003, 1, 1));
    EXPECT_EQ(qm::PickerDate(reportChild<QDateTimeEdit>("dtTo")), QDate(2003, 12, 31));
    EXPECT_EQ(valueOf(QStringLiteral("VALUESUBTOTALINCOME")), "£1,007.00");

    const int before = rebuilds();
    QTest::keyClick(presets, Qt::Key_End);
    EXPECT_EQ(presets->currentText(), "Custom...");
    EXPECT_EQ(qm::PickerDate(reportChild<QDateTimeEdit>("dtFrom")), QDate(2004, 7, 15));
    // The end date set by "Last year" is cleared, which leaves the range open after its start.
    EXPECT_FALSE(qm::PickerHasDate(reportChild<QDateTimeEdit>("dtTo")));
    EXPECT_EQ(rebuilds(), before) << "Custom... waits for the user's dates";
    EXPECT_TRUE(reportChild<QDateTimeEdit>("dtFrom")->hasFocus());

    // The user steps the start back a year with the keyboard: the report follows.
    auto* from = reportChild<QDateTimeEdit>("dtFrom");
    // End moves to the last section of the date, the year, Down lowers it by one and Return
    // completes the entry.
    QTest::keyClick(from, Qt::Key_End);
    QTest::keyClick(from, Qt::Key_Down);
    QTest::keyClick(from, Qt::Key_Return);
    EXPECT_EQ(qm::PickerDate(from), QDate(2003, 7, 15));
    EXPECT_EQ(rebuilds(), before + 1);
    // From 15 July 2003 with no end, 300 + 7 = 307 count; the 1,000 of March 2003 falls before the
    // start.
    EXPECT_EQ(valueOf(QStringLiteral("VALUESUBTOTALINCOME")), "£307.00");
}

TEST_F(ProfLossTest, AFailedBuildLeavesTheScopeAndDatesUsable)
{
    add(100, kRent, 1000);
    ASSERT_NE(openReport(), nullptr);
    // Renaming makes the build fail and keeps the data, so the same report can be shown to recover
    // once the name is back.
    exec("ALTER TABLE tblCategory RENAME TO tblCategoryAway");
    click("vbuRefresh");
    EXPECT_EQ(dialogs->last().title, "The request could not be completed");
    EXPECT_TRUE(dialogs->last().text.contains("Otherdata: Sub: Display")) << dialogs->last().text.toStdString();
    EXPECT_FALSE(control()->lvwReport()->isVisible());
    // A failed build must not leave the scope and dates disabled, or the user could not change
    // them and try again.
    EXPECT_TRUE(reportChild<QGroupBox>("fraItems")->isEnabled());
    EXPECT_TRUE(reportChild<QDateTimeEdit>("dtFrom")->isEnabled());
    EXPECT_TRUE(reportChild<QDateTimeEdit>("dtTo")->isEnabled());

    exec("ALTER TABLE tblCategoryAway RENAME TO tblCategory");
    // Refresh alone brings the hidden list back; the report is not opened again.
    click("vbuRefresh");
    EXPECT_TRUE(control()->lvwReport()->isVisible());
    EXPECT_EQ(valueOf(QStringLiteral("VALUETOTALTITLE")), "£1,000.00");
}

TEST_F(ProfLossTest, ListsThatFailToLoadAtShowingLeaveAWorkingReport)
{
    add(100, kRent, 1000);
    // Renamed before opening, so the failure falls in the loading of the lists when the control is
    // shown, not in a build.
    exec("ALTER TABLE tblPortfolioList RENAME TO tblPortfolioAway");
    ASSERT_NE(openReport(), nullptr);
    EXPECT_EQ(dialogs->last().title, "The request could not be completed");
    EXPECT_TRUE(dialogs->last().text.contains("Otherdata: Sub: Show")) << dialogs->last().text.toStdString();
    const int before = rebuilds();
    click("vbuRefresh");
    // The failed loading must not leave rebuilding blocked: one click gives one build.
    EXPECT_EQ(rebuilds(), before + 1);
    EXPECT_EQ(valueOf(QStringLiteral("VALUETOTALTITLE")), "£1,000.00");
    exec("ALTER TABLE tblPortfolioAway RENAME TO tblPortfolioList");
}

TEST_F(ProfLossTest, AControlShownAgainReloadsItsListsAndRebuildsOnce)
{
    add(100, kRent, 1000);
    add(200, kRent, 400);
    ASSERT_NE(openReport(), nullptr);
    auto* owner = reportChild<QComboBox>("cmbContacts");
    owner->showPopup();
    QTest::keyClick(owner->view(), Qt::Key_Home);
    QTest::keyClick(owner->view(), Qt::Key_Return);
    EXPECT_EQ(owner->currentText(), "Alice");
    EXPECT_EQ(valueOf(QStringLiteral("VALUESUBTOTALINCOME")), "£1,000.00");

    const int before = rebuilds();
    // Hiding and showing the same control makes it load its lists again, which puts the owner back
    // to "[Any]".
    report()->hide();
    report()->show();
    EXPECT_EQ(owner->currentText(), "[Any]");
    // Exactly one: refilling the lists and resetting the owner must not each start a build. The
    // income goes from Alice's 1,000 to 1,000 + 400 / 2 = 1,200.
    EXPECT_EQ(rebuilds(), before + 1);
    EXPECT_EQ(valueOf(QStringLiteral("VALUESUBTOTALINCOME")), "£1,200.00");
}

} // namespace
} // namespace qm::reports::test
