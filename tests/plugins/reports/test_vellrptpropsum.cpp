// The property summary "VellRptPropSum.PropSum", opened from the report browser in the loaded main window: the
// two-stage Display and the control's growth, the five panels with what they show and what they clear, the
// failure rule, and the print of the title and the control's own picture.
#include "reportpagefixture.h"

#include "reportrowmodel.h"

#include "clock.h"
#include "oledate.h"
#include "visual.h"

#include "charts/qmchart.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace qm::reports::test {
namespace {

// Value of the Currency column that the expectations read as euros: an amount stored with it
// counts as 0.79 / 0.92 of itself in the pounds of the report.
constexpr int kEuros = 14;
// The Country value whose lookup text must come out as "United Kingdom" in the last of the six
// address labels.
constexpr int kUnitedKingdom = 36;

// Fixture of the summary tests. The add helpers write rows straight into the tables and return the
// new id; the reading helpers find widgets by object name and return what they show. Each test
// adds its properties before it opens the summary, then drives the drop-down list with choose()
// and compares texts.
class PropSumTest : public ReportPageTest {
protected:
    void SetUp() override
    {
        ReportPageTest::SetUp();
        // The fixed time decides which journal entries fall within the last year and which date
        // the print carries. It is set after the base SetUp.
        qm::Clock::setNow(QDateTime(QDate(2024, 6, 15), QTime(10, 30)));
    }
    void TearDown() override
    {
        // The clock is released here so that the fixed time does not leak into the tests that run
        // afterwards.
        qm::Clock::reset();
        ReportPageTest::TearDown();
    }

    // An empty phone is stored as NULL, not as an empty string; the tenant caption then has to
    // read "(no phone number)".
    int addContact(const QString& name, const QString& phone = QString())
    {
        return db.AddRecord({"DisplayName", "HomePhone"}, {name, phone.isEmpty() ? QVariant() : QVariant(phone)}, "tblContacts",
                            "ContactID");
    }
    // A property in pounds with its own transaction account (1000 + its number).
    int addProperty(const QString& name, double value = 100000, double purchase = 80000, int currency = kPounds)
    {
        // The counter is static, so it runs on across the tests of one process and is not tied to
        // the PropertyID. A test that needs the account has to ask accountOf() instead of working
        // it out.
        static int account = 1000;
        ++account;
        // The 0.05 and the date of 1 March 2003 feed the value chart: its projection grows by 5% a
        // year and starts on 1 March 2004.
        return db.AddRecord({"PropertyName", "TransactionAccountID", "CurrentValue", "PurchaseCost", "CapitalAppreciation", "Currency",
                             "CurrentValueDate", "Address1", "City", "Bedrooms"},
                            {name, account, value, purchase, 0.05, currency, qm::toOleDate(QDate(2003, 3, 1)),
                             QStringLiteral("1 Elm Lane"), QStringLiteral("Bath"), 3},
                            "tblProperties", "PropertyID");
    }
    // Uses EXPECT, not ASSERT, because ASSERT cannot be used in a function that returns a value. A
    // failed query is recorded as a failure and the function still goes on to read the record set.
    int accountOf(int property)
    {
        EXPECT_EQ(db.RunCommand("SELECT TransactionAccountID FROM tblProperties WHERE PropertyID=?", {property}), 0);
        return db.RecordSet()->value(0, 0).toInt();
    }
    // The three names go into the SQL text because identifiers cannot be bound; the value and the
    // id are bound. The placeholders are filled as table, column, key, which is not the order of
    // the parameters. A failing ASSERT leaves only this helper, so the calling test carries on.
    void setField(const char* table, const char* key, int id, const char* column, const QVariant& value)
    {
        ASSERT_EQ(db.RunCommand(QStringLiteral("UPDATE %1 SET %2=? WHERE %3=?").arg(table, column, key), {value, id}), 0);
    }
    // The tests use type 6 for a valuation and type 1 for spending. An spId of 0 is a plain
    // transaction, -1 the parent of a split, and another value a part of one.
    int addTransaction(int account, int type, double amount, const QDate& day, int category = 0, int spId = 0)
    {
        return db.AddRecord({"AccountID", "Type", "Amount", "TransactionDate", "CategoryID", "SpID"},
                            {account, type, amount, qm::toOleDate(day), category, spId}, "tblTransactions", "TransactionID");
    }
    // The frequency is a code, not always the number of payments: 12 and 52 stand for themselves,
    // but 3 means six payments a year. Active and filed are independent flags, so an agreement can
    // be neither.
    int addAgreement(int property, int tenant, double rent, int frequency, bool active, bool filed, const QDate& start,
                     const QDate& end, const QString& notes = QString())
    {
        return db.AddRecord({"PropertyID", "Signatory1ContactID", "RentalAmount", "PaymentsPerYear", "AgreementActive", "Filed",
                             "StartDate", "EndDate", "AgreementNotes"},
                            {property, tenant, rent, frequency, active ? 1 : 0, filed ? 1 : 0, qm::toOleDate(start),
                             qm::toOleDate(end), notes},
                            "tblAgreements", "AgreementID");
    }
    // A lender of 0 leaves the lender cell of the list blank. Styles 1 and 3 are expected as
    // interest only, style 2 is not.
    int addLoan(int property, const QString& name, int lender, int style, double initial, double outstanding, int currency = kPounds)
    {
        return db.AddRecord({"PropertyID", "DisplayName", "LenderID", "LoanStyle", "InitialLoanAmount", "AmountOutstanding", "Currency"},
                            {property, name, lender, style, initial, outstanding, currency}, "tblLoans", "LoanID");
    }
    // The stamp keeps its time of day, which matters at the edge of the journal's one-year window.
    int addJournal(int property, const QDateTime& stamp, const QString& notes, int category = 0)
    {
        return db.AddRecord({"PropertyID", "Timestamp", "Notes", "CategoryID"}, {property, qm::toOleDate(stamp), notes, category},
                            "tblJournal", "JournalID");
    }

    QWidget* openSummary() { return clickBrowserNode(QStringLiteral("VellRptPropSum")); }
    QComboBox* combo() const { return reportChild<QComboBox>("cmbProperty"); }
    // Chooses the entry with that text with the keyboard, as a user does: Home, then Down to it.
    void choose(const QString& name)
    {
        // Home selects the first entry, and each Down selects the next, so entries passed on the
        // way are chosen as well. With two entries, going from the first to the second changes the
        // selection just once, because Home then stays where it is. The tests that count signals
        // depend on this.
        QComboBox* c = combo();
        ASSERT_NE(c, nullptr);
        // findText matches the whole text and its case by default and gives -1 when there is no
        // such entry.
        const int target = c->findText(name);
        ASSERT_GE(target, 0) << name.toStdString();
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Home);
        for (int i = 0; i < target; ++i)
            QTest::keyClick(c, Qt::Key_Down);
        ASSERT_EQ(c->currentText(), name);
    }
    // A missing label gives a marker text instead of an empty one, so that an expectation of ""
    // cannot pass just because the label is not there.
    QString text(const char* name) const
    {
        auto* label = reportChild<QLabel>(name);
        return label ? label->text() : QStringLiteral("<no label ") + QLatin1String(name) + QLatin1Char('>');
    }
    // Searches only below the named panel, so a label that sits in the wrong panel counts as
    // missing.
    QString panelText(const char* panel, const char* name) const
    {
        QWidget* p = reportChild<QWidget>(panel);
        auto* label = p ? p->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
        return label ? label->text() : QStringLiteral("<no label>");
    }
    // Null when the view is missing or when its model is of another type; callers check it before
    // they use the rows directly.
    ReportRowModel* list(const char* name) const
    {
        auto* view = reportChild<QTreeView>(name);
        return view ? qobject_cast<ReportRowModel*>(view->model()) : nullptr;
    }
    // Finds the row by its key, not its position, so the check does not depend on the sort order.
    // The cells are joined with bars and an empty one still keeps its place, as in "15 Jun
    // 2023||Gutter".
    QString cells(const char* listName, const QString& key, const QStringList& columns) const
    {
        ReportRowModel* rows = list(listName);
        const int row = rows ? rows->Find(key) : -1;
        if (row < 0)
            return QStringLiteral("<no row ") + key + QLatin1Char('>');
        QStringList out;
        for (const QString& c : columns)
            out << rows->Text(row, c);
        return out.join(QLatin1Char('|'));
    }
    // Converts the pixel height back and rounds to whole twips, so that it can be compared with
    // 4005 before the growth and 14895 after it.
    long heightTwips() const { return std::lround(qm::pixelsToTwipsY(report()->height())); }
    // Builds an expected amount with the fixture's own currency object and no decimals, so that a
    // test need not spell out how a negative amount is written.
    QString pounds(double amount) const { return rates.FormatInCurrency(amount, kPounds, 0); }
};

// The five panels that are hidden until the first choice and appear together after it.
const char* const kPanels[] = {"usrPhysical", "usrHProj", "usrTen", "usrJour", "usrFinance"};

// Follows the control through both stages: first only the list with its prompt, then the panels
// after a choice. The growth must be announced by exactly one Resize, however often Display runs
// later.
TEST_F(PropSumTest, TheListComesFirstThenTheSummaryGrowsTheControlOnce)
{
    const int elm = addProperty("Elm Cottage");
    addProperty("Mill House");
    show("Reports");
    QStandardItem* node = reportBrowser()->Node("VellRptPropSum");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(), "Property Summary");
    EXPECT_EQ(node->parent()->text(), "Financial reports");

    QWidget* summary = openSummary();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->objectName(), "REPORT");
    ASSERT_EQ(combo()->count(), 2);
    // The list is filled, but nothing is selected until the user chooses.
    EXPECT_EQ(combo()->currentIndex(), -1);
    // Each entry carries its PropertyID as item data, so the name is only what the user sees.
    EXPECT_EQ(combo()->itemData(combo()->findText("Elm Cottage")).toInt(), elm);
    EXPECT_EQ(text("lblTitle"), "Property Summary");
    EXPECT_EQ(text("lblStart"), "Select a property to begin.");
    EXPECT_TRUE(reportChild<QLabel>("lblStart")->isVisible());
    EXPECT_EQ(heightTwips(), 4005);
    for (const char* panel : kPanels)
        EXPECT_FALSE(reportChild<QWidget>(panel)->isVisible()) << panel;

    // The host calling Display again before a choice: busy and complete, nothing else.
    QSignalSpy busy(summary, SIGNAL(PluginBusy()));
    // The spies are attached after the summary has been opened, so the counts below start from
    // zero and leave out anything that was raised while opening it.
    QSignalSpy complete(summary, SIGNAL(TaskComplete()));
    QSignalSpy resized(summary, SIGNAL(Resize(int, QString)));
    // Display is called by its name through the meta-object because the test holds only a QWidget.
    // In the same thread the call is direct, so the signals can be counted on the next line.
    ASSERT_TRUE(QMetaObject::invokeMethod(summary, "Display"));
    EXPECT_EQ(busy.count(), 1);
    EXPECT_EQ(complete.count(), 1);
    EXPECT_EQ(resized.count(), 0);
    EXPECT_EQ(text("lblTitle"), "Property Summary");

    choose("Elm Cottage");
    EXPECT_EQ(text("lblTitle"), "Property Summary for Elm Cottage");
    // One completion from the Display call above and one from the choice.
    EXPECT_EQ(complete.count(), 2);
    ASSERT_EQ(resized.count(), 1);
    // The second argument of Resize carries the new height in twips as text; the control must
    // really have that height, as the next check shows.
    EXPECT_EQ(resized.first().at(1).toString(), "14895");
    EXPECT_EQ(heightTwips(), 14895);
    for (const char* panel : kPanels)
        EXPECT_TRUE(reportChild<QWidget>(panel)->isVisible()) << panel;
    // The page's scroll bar reaches the bottom of the grown control.
    EXPECT_GT(reportPage()->scrFormContainer()->maximum(), 0);

    // Another property, then the host's Display with the same choice: no further Resize.
    choose("Mill House");
    EXPECT_EQ(text("lblTitle"), "Property Summary for Mill House");
    ASSERT_TRUE(QMetaObject::invokeMethod(summary, "Display"));
    EXPECT_EQ(resized.count(), 1);
    // Two from before, one for choosing Mill House and one for the repeated Display.
    EXPECT_EQ(complete.count(), 4);

    // Every named control of the summary and its panels.
    for (const char* name : {"lblTitle", "Label2", "cmbProperty", "Image1", "cmdPrint", "lblStart", "usrPhysical", "usrHProj",
                             "usrTen", "usrJour", "usrFinance", "lblOriginalPrice", "lblCostBaseSpend", "lblCurrentValue",
                             "lblCapitalGain", "chtPrice", "lblNoData", "lblCurrentTenant", "lblCurrentAgreementStart",
                             "lblCurrentAgreementExpires", "lblYearlyIncome", "lstTenantHistory", "lblOwner", "lblPropertyType",
                             "lblCondition", "lblHasGarden", "lblLease", "lblBeds", "imgPic", "lblNoPicture", "lstJournal",
                             "lblNumberofLoans", "lblEquity", "lstLoans", "lblObjectTitle", "Line1"})
        EXPECT_NE(summary->findChild<QWidget*>(name), nullptr) << name;
    // The six address labels share one object name and are told apart by their Index property.
    // Checking that the search returns them in index order lets other tests use address[i] as line
    // i.
    QList<QLabel*> address = reportChild<QWidget>("usrPhysical")->findChildren<QLabel*>("lblAddress");
    ASSERT_EQ(address.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(address[i]->property("Index").toInt(), i);
}

// With an empty list there is nothing to choose, so the control can never leave its first stage.
// Display must still answer with busy and complete, without an error and without growing.
TEST_F(PropSumTest, WithoutPropertiesEveryDisplayIsBusyAndCompleteOnly)
{
    QWidget* summary = openSummary();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(combo()->count(), 0);
    QSignalSpy busy(summary, SIGNAL(PluginBusy()));
    QSignalSpy complete(summary, SIGNAL(TaskComplete()));
    QSignalSpy resized(summary, SIGNAL(Resize(int, QString)));
    QSignalSpy error(summary, SIGNAL(PluginError(int, QString, QString, bool)));
    // Twice, to show that a repeated call behaves just as the first one did.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(QMetaObject::invokeMethod(summary, "Display"));
    EXPECT_EQ(busy.count(), 2);
    EXPECT_EQ(complete.count(), 2);
    EXPECT_EQ(resized.count(), 0);
    EXPECT_EQ(error.count(), 0);
    EXPECT_EQ(heightTwips(), 4005);
}

// The valuations are added newest first, so the order of the chart rows shows that they are sorted
// by date. After the two historic rows come the projected ones, in a series of their own.
TEST_F(PropSumTest, ValueHistoryChartsTheValuationsAndElevenProjectedYears)
{
    const int elm = addProperty("Elm Cottage");
    const int account = accountOf(elm);
    addTransaction(account, 6, 90000, QDate(2003, 3, 1));
    addTransaction(account, 6, 85000, QDate(2002, 3, 1));
    openSummary();
    choose("Elm Cottage");

    EXPECT_EQ(panelText("usrHProj", "lblOriginalPrice"), "Original Purchase Price: £80,000");
    EXPECT_EQ(panelText("usrHProj", "lblCostBaseSpend"), "Qualifying capital spend: £0");
    // 100,000 current value less 80,000 purchase cost and no capital spend leaves 20,000.
    EXPECT_EQ(panelText("usrHProj", "lblCapitalGain"), "Chargeable Capital Gain: £20,000");
    // The latest valuation comes from the property record itself: the transaction of the same day
    // says 90,000, yet 100,000 is expected.
    EXPECT_EQ(panelText("usrHProj", "lblCurrentValue"), "Latest valuation: £100,000 (01/03/2003)");
    EXPECT_FALSE(reportChild<QWidget>("lblNoData")->isVisible());
    auto* chart = reportChild<qm::QmChart>("chtPrice");
    ASSERT_NE(chart, nullptr);
    // Two valuations plus eleven projected years.
    ASSERT_EQ(chart->RowCount(), 13);
    EXPECT_EQ(chart->SeriesNames(), QStringList({"Historic growth", "Projected growth"}));
    EXPECT_EQ(chart->Value(0, 0), 85000.0);
    EXPECT_EQ(chart->Value(1, 0), 90000.0);
    // A cell without a value is an empty optional, not a zero, so neither series has points in the
    // rows of the other.
    EXPECT_FALSE(chart->Value(0, 1).has_value());
    EXPECT_EQ(chart->RowLabels().first(), "01 Mar 02");
    // Running product of the projection, compounded: 105,000 in row 2, 110,250 in row 3 and about
    // 171,034 in row 12.
    double expected = 100000;
    for (int row = 2; row < 13; ++row) {
        expected *= 1.05;
        EXPECT_FALSE(chart->Value(row, 0).has_value()) << row;
        ASSERT_TRUE(chart->Value(row, 1).has_value()) << row;
        // The tolerance of half a pound accepts values that were rounded to whole pounds.
        EXPECT_NEAR(*chart->Value(row, 1), expected, 0.5) << row;
        // Row 2 is the year 2004, so the two-digit year is the row plus 2, padded with a zero:
        // "04" in row 2, "14" in row 12.
        EXPECT_EQ(chart->RowLabels()[row], QStringLiteral("01 Mar %1").arg(row + 2, 2, 10, QLatin1Char('0'))) << row;
    }
    // Two values written out by hand, so that the check does not rest on the loop's own arithmetic
    // alone.
    EXPECT_NEAR(*chart->Value(2, 1), 105000, 0.01);
    EXPECT_NEAR(*chart->Value(3, 1), 110250, 0.01);

}

// The spend counts towards the cost base only through the PurchaseCostAdj mark of its category. A
// split is counted by its parts, since adding the parent as well would count the same money twice.
TEST_F(PropSumTest, CapitalSpendCountsMarkedCategoriesAndSplitPartsNeverTheirParents)
{
    const int repairs = db.AddRecord({"Display", "PurchaseCostAdj"}, {QStringLiteral("Major repairs"), 1}, "tblCategory", "CategoryID");
    const int garden = db.AddRecord({"Display", "PurchaseCostAdj"}, {QStringLiteral("Gardening"), 0}, "tblCategory", "CategoryID");
    const int elm = addProperty("Elm Cottage", 100000, 80000);
    const int account = accountOf(elm);
    // A single valuation, which the checks on the empty chart at the end of the test rely on.
    addTransaction(account, 6, 95000, QDate(2003, 3, 1));
    struct Case {
        double amount;
        int category;
        int spId;
    };
    // Counted: 3,000 and the split part of 1,500. Not: gardening, the split parent (-1) marked itself,
    // another account's repair.
    for (const Case& c : {Case{3000, repairs, 0}, Case{700, garden, 0}, Case{1500, repairs, 99}, Case{9999, repairs, -1}})
        addTransaction(account, 1, c.amount, QDate(2002, 5, 1), c.category, c.spId);
    // The same marked category under an account that belongs to no property here, so the 4,000
    // would show up if the sum were not limited to the property's account.
    addTransaction(account + 50, 1, 4000, QDate(2002, 5, 1), repairs);
    openSummary();
    choose("Elm Cottage");
    // 3,000 + 1,500 = 4,500. Letting in the split parent as well would give 14,499.
    EXPECT_EQ(panelText("usrHProj", "lblCostBaseSpend"), "Qualifying capital spend: £4,500");
    // 100,000 - 80,000 - 4,500 = 15,500.
    EXPECT_EQ(panelText("usrHProj", "lblCapitalGain"), "Chargeable Capital Gain: £15,500");
    // One valuation: no history, no rows.
    EXPECT_TRUE(reportChild<QWidget>("lblNoData")->isVisible());
    EXPECT_EQ(reportChild<QLabel>("lblNoData")->text(), "No historical valuation data");
    // The projection is left out too: without a history the chart stays empty and does not show
    // eleven projected rows alone.
    EXPECT_EQ(reportChild<qm::QmChart>("chtPrice")->RowCount(), 0);
}

// Four agreements on one property cover the active one, two filed ones and one that is neither. A
// second property without agreements then shows whether the panel is really cleared.
TEST_F(PropSumTest, TenancyShowsTheCurrentAgreementAndFiledOnesAndClearsForAVacantProperty)
{
    const int elm = addProperty("Elm Cottage");
    const int ann = addContact("Ann Lee");
    const int bob = addContact("Bob Ray", "01225 1234");
    addAgreement(elm, ann, 500, 12, true, false, QDate(2024, 1, 1), QDate(2024, 12, 31));
    // Starts first but ends last of the two filed agreements.
    const int later = addAgreement(elm, bob, 400, 12, false, true, QDate(2021, 1, 1), QDate(2022, 6, 30), "Left tidy");
    // Its end lies before its start on purpose: sorted by start it would come second, sorted by
    // end it comes first, so the two orders cannot be confused.
    const int earlier = addAgreement(elm, bob, 100, 52, false, true, QDate(2022, 1, 1), QDate(2021, 12, 31));
    addAgreement(elm, bob, 999, 12, false, false, QDate(2019, 1, 1), QDate(2019, 12, 31));
    const int vacant = addProperty("Mill House");
    openSummary();
    choose("Elm Cottage");

    EXPECT_EQ(panelText("usrTen", "lblCurrentTenant"), "Current Tenant: Ann Lee (no phone number)");
    EXPECT_EQ(panelText("usrTen", "lblCurrentAgreementStart"), "Current agreement start: 01/01/2024");
    EXPECT_EQ(panelText("usrTen", "lblCurrentAgreementExpires"), "Current agreement expires 31/12/2024");
    // 500 twelve times a year.
    EXPECT_EQ(panelText("usrTen", "lblYearlyIncome"), "Yearly income: £6,000 per annum");
    ReportRowModel* history = list("lstTenantHistory");
    ASSERT_NE(history, nullptr);
    // By ascending end date, whatever the start; neither active nor filed is left out.
    EXPECT_EQ(history->Keys(), QStringList({QStringLiteral("T%1").arg(earlier), QStringLiteral("T%1").arg(later)}));
    const QStringList columns = {"FROM", "TO", "TENANT", "RENT", "NOTES"};
    // The RENT column shows the yearly amount, not the single payment: 400 x 12 = 4,800 here and
    // 100 x 52 = 5,200 in the next row.
    EXPECT_EQ(cells("lstTenantHistory", QStringLiteral("T%1").arg(later), columns), "01 Jan 2021|30 Jun 2022|Bob Ray|£4,800|Left tidy");
    // The agreement has no notes, so the text ends with a bare bar.
    EXPECT_EQ(cells("lstTenantHistory", QStringLiteral("T%1").arg(earlier), columns), "01 Jan 2022|31 Dec 2021|Bob Ray|£5,200|");

    // The vacant property: its own tenant caption, and nothing left over from Elm Cottage.
    choose("Mill House");
    EXPECT_EQ(panelText("usrTen", "lblCurrentTenant"), "Current Tenant: <Vacant>");
    EXPECT_EQ(panelText("usrTen", "lblCurrentAgreementStart"), "");
    EXPECT_EQ(panelText("usrTen", "lblCurrentAgreementExpires"), "");
    EXPECT_EQ(panelText("usrTen", "lblYearlyIncome"), "");
    EXPECT_EQ(list("lstTenantHistory")->Count(), 0);
    (void)vacant;
}

// One property for each case, since the panel shows only the current agreement of the chosen
// property.
TEST_F(PropSumTest, YearlyIncomeUsesPaymentsAYearOfTheCodeInTheReportCurrency)
{
    struct Case {
        double rent;
        int code;
        int currency;
        QString income;
    };
    // Code 3 is six payments a year; a euro rent is shown in pounds (0.79 / 0.92 of it).
    const QList<Case> cases = {{500, 12, kPounds, "£6,000"}, {500, 3, kPounds, "£3,000"}, {100, 52, kPounds, "£5,200"},
                               {100, 12, kEuros, "£1,030"}, {500, 99, kPounds, "£0"}};
    // The currency is set on the property, as the agreement row has none. The euro case gives 100
    // x 12 x 0.79 / 0.92 = 1,030.43, shown as £1,030; the unknown code 99 gives no payments and so
    // £0.
    for (const Case& c : cases) {
        // Code and currency together make each name unique, which choose() needs because it looks
        // the entry up by its text.
        const int id = addProperty(QStringLiteral("Code %1 %2").arg(c.code).arg(c.currency), 100000, 80000, c.currency);
        addAgreement(id, addContact("Tenant"), c.rent, c.code, true, false, QDate(2024, 1, 1), QDate(2024, 12, 31));
    }
    openSummary();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.income.toStdString());
        choose(QStringLiteral("Code %1 %2").arg(c.code).arg(c.currency));
        EXPECT_EQ(panelText("usrTen", "lblYearlyIncome"), QStringLiteral("Yearly income: ") + c.income + QStringLiteral(" per annum"));
    }
}

// Fills every optional detail of one property and leaves the other bare, then offers the panel
// stored picture names that do not lead to a picture file inside "Images".
TEST_F(PropSumTest, PhysicalDetailsAndOnlyAPictureFileInsideImagesIsShown)
{
    const int owner = addContact("Jo Owner");
    const int elm = addProperty("Elm Cottage");
    setField("tblProperties", "PropertyID", elm, "OwnerID", owner);
    // Condition, property type and country are stored as numbers and must come out as their lookup
    // texts: 2 as "Good", 3 as "Detached house".
    setField("tblProperties", "PropertyID", elm, "Condition", 2);
    setField("tblProperties", "PropertyID", elm, "PropertyType", 3);
    setField("tblProperties", "PropertyID", elm, "Country", kUnitedKingdom);
    setField("tblProperties", "PropertyID", elm, "Garden", 1);
    setField("tblProperties", "PropertyID", elm, "LeaseExpiryDate", qm::toOleDate(QDate(2030, 4, 1)));
    // The second property's owner id names no contact.
    const int mill = addProperty("Mill House");
    setField("tblProperties", "PropertyID", mill, "OwnerID", 77);

    // A picture in "Images"; then names that must never be opened: outside the folder, a folder, none.
    ASSERT_TRUE(QDir().mkpath(path("Images/sub")));
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(path("Images/elm.png")));
    // The same readable picture outside the folder. If it does not appear, the reason is its place
    // and not a broken file.
    ASSERT_TRUE(red.save(path("outside.png")));
    // Association type 1 with the PropertyID ties the picture to the property; the stored name is
    // relative to "Images".
    db.AddRecord({"AssociationType", "AssociationID", "ImageItemPath"}, {1, elm, QStringLiteral("elm.png")}, "tblImages", "ImageID");

    openSummary();
    choose("Elm Cottage");
    EXPECT_EQ(panelText("usrPhysical", "lblBeds"), "Bedrooms: 3");
    EXPECT_EQ(panelText("usrPhysical", "lblHasGarden"), "This property has a garden");
    EXPECT_EQ(panelText("usrPhysical", "lblLease"), "This property is leased until 01/04/2030");
    EXPECT_EQ(panelText("usrPhysical", "lblOwner"), "Owner: Jo Owner");
    EXPECT_EQ(panelText("usrPhysical", "lblCondition"), "Condition: Good");
    EXPECT_EQ(panelText("usrPhysical", "lblPropertyType"), "Property Type: Detached house");
    QList<QLabel*> address = reportChild<QWidget>("usrPhysical")->findChildren<QLabel*>("lblAddress");
    ASSERT_EQ(address.size(), 6);
    EXPECT_EQ(address[0]->text(), "1 Elm Lane");
    // The property has no second address line. Its label stays empty and the city keeps its own
    // label instead of moving up.
    EXPECT_EQ(address[1]->text(), "");
    EXPECT_EQ(address[2]->text(), "Bath");
    EXPECT_EQ(address[5]->text(), "United Kingdom");
    auto* picture = reportChild<QLabel>("imgPic");
    EXPECT_FALSE(picture->pixmap().isNull());
    EXPECT_FALSE(reportChild<QWidget>("lblNoPicture")->isVisible());

    // Mill House: no owner, lookups or picture of its own; nothing of Elm Cottage stays.
    choose("Mill House");
    // An owner id without a contact clears the whole caption, not just the name after "Owner: ".
    EXPECT_EQ(panelText("usrPhysical", "lblOwner"), "");
    EXPECT_EQ(panelText("usrPhysical", "lblCondition"), "");
    EXPECT_EQ(panelText("usrPhysical", "lblHasGarden"), "");
    EXPECT_EQ(panelText("usrPhysical", "lblLease"), "");
    // The label found before the change is used again: the panel refills its labels in place, so a
    // text that was not cleared would show here.
    EXPECT_EQ(address[5]->text(), "");
    EXPECT_TRUE(picture->pixmap().isNull());
    EXPECT_TRUE(reportChild<QWidget>("lblNoPicture")->isVisible());
    EXPECT_EQ(panelText("usrPhysical", "lblNoPicture"), "No Picture Available");

    // An absolute path to a real picture, a relative path that climbs out of "Images", and a
    // folder. Each must end in the "no picture" state.
    for (const QString& stored : {path("outside.png"), QStringLiteral("../outside.png"), QStringLiteral("sub")}) {
        SCOPED_TRACE(stored.toStdString());
        // Removing all rows leaves the stored name below as the only picture that Mill House could
        // show.
        ASSERT_EQ(db.RunCommand("DELETE FROM tblImages"), 0);
        db.AddRecord({"AssociationType", "AssociationID", "ImageItemPath"}, {1, mill, stored}, "tblImages", "ImageID");
        // Leaving and coming back makes Mill House a new choice, so that the panel reads the row
        // just added.
        choose("Elm Cottage");
        choose("Mill House");
        EXPECT_TRUE(picture->pixmap().isNull());
        EXPECT_TRUE(reportChild<QWidget>("lblNoPicture")->isVisible());
    }
}

// The journal's window is tested at its very edge, with entries one minute apart. The finance
// panel is then tested without loans, with loans in two currencies and with debts above the value.
TEST_F(PropSumTest, JournalOfTheLastYearAndLoansWithTheEquity)
{
    const int cat = db.AddRecord({"Display"}, {QStringLiteral("Repairs")}, "tblCategory", "CategoryID");
    const int elm = addProperty("Elm Cottage");
    // Taken from the fixed clock, so the window begins on 15 June 2023 whenever the test is run.
    const QDate today = qm::Clock::today();
    const int now = addJournal(elm, QDateTime(today, QTime(9, 0)), "Boiler serviced", cat);
    // One minute after midnight is still inside the window; the entry at midnight itself, added
    // next, is not.
    const int dayAgo = addJournal(elm, QDateTime(today.addYears(-1), QTime(0, 1)), "Gutter");
    addJournal(elm, QDateTime(today.addYears(-1), QTime(0, 0)), "Midnight a year ago");
    addJournal(elm, QDateTime(today.addYears(-1).addDays(-1), QTime(12, 0)), "Too old");
    addJournal(elm + 100, QDateTime(today, QTime(9, 0)), "Another property");
    const int bare = addProperty("Mill House", 250000);
    openSummary();
    choose("Elm Cottage");

    ReportRowModel* journal = list("lstJournal");
    ASSERT_NE(journal, nullptr);
    // Oldest first, although the newer entry was added first and has the lower id. The other three
    // entries are left out.
    EXPECT_EQ(journal->Keys(), QStringList({QStringLiteral("J%1").arg(dayAgo), QStringLiteral("J%1").arg(now)}));
    EXPECT_EQ(cells("lstJournal", QStringLiteral("J%1").arg(now), {"TIME", "CATEGORY", "NOTES"}), "15 Jun 2024|Repairs|Boiler serviced");
    EXPECT_EQ(cells("lstJournal", QStringLiteral("J%1").arg(dayAgo), {"TIME", "CATEGORY", "NOTES"}), "15 Jun 2023||Gutter");

    // No loans: the count and the whole value as equity.
    EXPECT_EQ(panelText("usrFinance", "lblNumberofLoans"), "Number of loans against this property: 0");
    EXPECT_EQ(panelText("usrFinance", "lblEquity"), "Your total equity in this property is: £100,000");

    // Loans of the three styles, one in euros, one without a lender; the equity subtracts them converted.
    const int bank = addContact("Big Bank");
    const int a = addLoan(bare, "Main mortgage", bank, 2, 200000, 150000);
    const int b = addLoan(bare, "Interest only", bank, 1, 50000, 50000);
    // 9,200 euros were picked because they convert to exactly 7,900 pounds at 0.79 / 0.92.
    const int c = addLoan(bare, "Euro loan", 0, 3, 9200, 9200, kEuros);
    choose("Mill House");
    EXPECT_EQ(list("lstJournal")->Count(), 0);
    EXPECT_EQ(panelText("usrFinance", "lblNumberofLoans"), "Number of loans against this property: 3");
    const QStringList columns = {"NAME", "LENDER", "INTONLY", "INITIAL", "OUTSTANDING"};
    EXPECT_EQ(cells("lstLoans", QStringLiteral("L%1").arg(a), columns), "Main mortgage|Big Bank|No|£200,000|£150,000");
    EXPECT_EQ(cells("lstLoans", QStringLiteral("L%1").arg(b), columns), "Interest only|Big Bank|Yes|£50,000|£50,000");
    // The list keeps a loan in its own currency, while the equity below works with the converted
    // amount.
    EXPECT_EQ(cells("lstLoans", QStringLiteral("L%1").arg(c), columns),
              QStringLiteral("Euro loan||Yes|%1|%1").arg(rates.FormatInCurrency(9200, kEuros, 0)));
    // 250,000 - 150,000 - 50,000 - 7,900 (9,200 euros in pounds).
    EXPECT_EQ(panelText("usrFinance", "lblEquity"), "Your total equity in this property is: " + pounds(250000 - 150000 - 50000 - 9200 * 0.79 / 0.92));

    // Loans above the value: a negative equity as the currency object writes it.
    addLoan(bare, "Second charge", bank, 2, 100000, 100000);
    // The loan was added while Mill House was on show, so it has to be chosen afresh before the
    // panel reads it.
    choose("Elm Cottage");
    choose("Mill House");
    EXPECT_EQ(panelText("usrFinance", "lblEquity"), "Your total equity in this property is: " + pounds(250000 - 300000 - 9200 * 0.79 / 0.92));
}

// After a failure, no panel may go on showing the previous property under the new choice. The
// first choice fills all five panels with Elm Cottage; the second one fails partway through.
TEST_F(PropSumTest, AFailingPanelRaisesPluginErrorAndHidesThePanelsNotRefreshed)
{
    addProperty("Elm Cottage");
    addProperty("Mill House");
    QWidget* summary = openSummary();
    ASSERT_NE(summary, nullptr);
    choose("Elm Cottage");
    // Without its table the journal query has to fail, while the tables of the other panels stay
    // intact.
    ASSERT_EQ(db.RunCommand("DROP TABLE tblJournal"), 0);
    QSignalSpy complete(summary, SIGNAL(TaskComplete()));
    QSignalSpy error(summary, SIGNAL(PluginError(int, QString, QString, bool)));
    choose("Mill House");
    // A failed Display ends with PluginError in place of TaskComplete, so a host cannot wait for
    // both.
    EXPECT_EQ(complete.count(), 0);
    ASSERT_EQ(error.count(), 1);
    // The third argument names the routine that failed; the same text closes the message shown to
    // the user.
    EXPECT_EQ(error.first().at(2).toString(), "Sub: Display");
    EXPECT_TRUE(error.first().at(3).toBool());
    EXPECT_TRUE(dialogs->last().text.endsWith("\nOtherdata: Sub: Display")) << dialogs->last().text.toStdString();
    // The panels refreshed for Mill House show; the journal and the finance panel would show Elm Cottage.
    for (const char* panel : {"usrHProj", "usrPhysical", "usrTen"})
        EXPECT_TRUE(reportChild<QWidget>(panel)->isVisible()) << panel;
    // The journal panel fails itself. The finance panel is refreshed after it and so is never
    // reached, though its own data could be read.
    for (const char* panel : {"usrJour", "usrFinance"})
        EXPECT_FALSE(reportChild<QWidget>(panel)->isVisible()) << panel;
    // The window must have its normal pointer again even though no TaskComplete came.
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
}

// Prints once before and once after a choice. The text is read back from the PDF, and the size of
// the two files stands in for the picture, which has no text to read.
TEST_F(PropSumTest, PrintsTheTitleLineAndAPictureOfTheReportLeavingTheClipboardAlone)
{
    // The printed pages are read with this tool, so the test is skipped where it is not installed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    addProperty("Elm Cottage");
    ASSERT_NE(openSummary(), nullptr);
    // A known text on the clipboard reveals any printing that passes its picture through the
    // clipboard.
    QApplication::clipboard()->setText(QStringLiteral("the user's own text"));
    // The date of the fixed clock in the long form of the current locale, the same form as the
    // print's, so the test holds under other locales.
    const QString date = QLocale().toString(qm::Clock::today(), QLocale::LongFormat);

    // Before a choice: the design title.
    QStringList pages = printReportToPdf(QStringLiteral("first.pdf"));
    ASSERT_EQ(pages.size(), 1);
    // simplified() folds line breaks and runs of spaces, so the way the text was laid out on the
    // page does not matter.
    EXPECT_EQ(pages.first().simplified().toStdString(), (QStringLiteral("Property Summary as at ") + date).toStdString());

    choose("Elm Cottage");
    pages = printReportToPdf();
    ASSERT_EQ(pages.size(), 1);
    // The title is the page's only text: the report itself is a picture of the control.
    EXPECT_EQ(pages.first().simplified().toStdString(), (QStringLiteral("Property Summary for Elm Cottage as at ") + date).toStdString());
    // The second picture shows the grown control with its filled panels and so needs more data
    // than the prompt alone.
    EXPECT_GT(QFileInfo(path("report.pdf")).size(), QFileInfo(path("first.pdf")).size());
    EXPECT_EQ(QApplication::clipboard()->text(), "the user's own text");
}

// The real main window at 1024x700, every step a click or a key as the user makes it: the toolbar's "Reports"
// after another section, the browser's "Property Summary", a choice in the drop-down list, the print link.
TEST_F(PropSumTest, InTheMainWindowAt1024x700TheSummaryShowsWholeAnswersTheUserAndPrints)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    const int elm = addProperty("Elm Cottage");
    // Two valuations are enough to give the chart its history and projection; the pointer check
    // below needs the projected points.
    addTransaction(accountOf(elm), 6, 85000, QDate(2002, 3, 1));
    addTransaction(accountOf(elm), 6, 90000, QDate(2003, 3, 1));
    // A long type, before the bedrooms on the same line.
    ASSERT_EQ(db.RunCommand("UPDATE tblProperties SET PropertyType=(SELECT Value FROM lutSelectionLookup WHERE Type=9 AND "
                            "Display='Semi-detached house'), Bedrooms=3 WHERE PropertyID=?",
                            {elm}),
              0);
    addProperty("Mill House");
    // An ASSERT inside the helper would leave only the helper; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(openReportsByToolbar());
    QWidget* summary = clickBrowserNode(QStringLiteral("VellRptPropSum"));
    ASSERT_NE(summary, nullptr);
    QSignalSpy resized(summary, SIGNAL(Resize(int, QString)));

    // The property chosen with the keyboard in the drop-down list.
    QComboBox* c = combo();
    c->setFocus();
    // Nothing is selected yet, so a single Down lands on the first entry.
    QTest::keyClick(c, Qt::Key_Down);
    QCoreApplication::processEvents();
    ASSERT_EQ(c->currentText(), "Elm Cottage");
    const QString chosen = c->currentText();
    EXPECT_EQ(text("lblTitle"), "Property Summary for " + chosen);
    EXPECT_EQ(resized.count(), 1);

    // Whole: the summary across the page up to its scroll bar, the controls on the page with their text
    // uncut, and the rest within reach of the page's scroll bar.
    auto global = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    frmUserReports* page = reportPage();
    const QRect pageRect = global(page);
    EXPECT_TRUE(global(window.get()).contains(pageRect));
    EXPECT_FALSE(pageRect.intersects(global(reportBrowser())));
    const QRect summaryRect = global(summary);
    EXPECT_EQ(summaryRect.left(), pageRect.left());
    // QRect::right() is the last pixel inside the rectangle, so a summary that touches the scroll
    // bar ends one pixel before the bar's left edge.
    EXPECT_EQ(summaryRect.right(), global(page->scrFormContainer()).left() - 1);
    for (const char* name : {"lblTitle", "cmbProperty", "cmdPrint", "usrPhysical"}) {
        QWidget* w = summary->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(w->isVisible()) << name;
        EXPECT_TRUE(pageRect.contains(global(w))) << name << " " << global(w).x() << "," << global(w).y() << " " << global(w).width()
                                                  << "x" << global(w).height() << " in " << pageRect.width() << "x" << pageRect.height();
    }
    // A label whose size hint is wider than the label itself would have its text cut off. Labels
    // with scaled contents are skipped because a picture is fitted to their size.
    for (QLabel* label : summary->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty() && !label->hasScaledContents()) {
            EXPECT_LE(label->sizeHint().width(), label->width()) << label->objectName().toStdString();
        }
    }
    // No text of a panel runs into another.
    for (const char* panel : {"usrPhysical", "usrHProj", "usrTen", "usrJour", "usrFinance"}) {
        const QList<QLabel*> labels = summary->findChild<QWidget*>(QString::fromLatin1(panel))->findChildren<QLabel*>();
        // Comparing the pointers takes each pair once and never a label with itself. Hidden and
        // empty labels cannot collide visibly, and the panel titles are left out of the check.
        for (QLabel* a : labels)
            for (QLabel* b : labels)
                if (a < b && a->isVisible() && b->isVisible() && !a->text().isEmpty() && !b->text().isEmpty() &&
                    !a->hasScaledContents() && !b->hasScaledContents() && a->objectName() != QLatin1String("lblObjectTitle") &&
                    b->objectName() != QLatin1String("lblObjectTitle")) {
                    EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                        << panel << ": \"" << a->text().toStdString() << "\" and \"" << b->text().toStdString() << "\"";
                }
    }
    EXPECT_TRUE(text("lblPropertyType").contains("Semi-detached house")) << text("lblPropertyType").toStdString();
    // The pixels of the summary that lie below the page. The scroll bar counts in twips, so its
    // maximum is converted before it is compared with them.
    const int hidden = summary->height() - page->height();
    ASSERT_GT(hidden, 0);
    EXPECT_GE(qm::twipsToPixelsY(page->scrFormContainer()->maximum()), hidden);

    // The pointer over the first projected point: its label and value in the report currency.
    auto* chart = reportChild<qm::QmChart>("chtPrice");
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->RowCount(), 13);
    // The series comes first here and the row second, the reverse of Value(). Series 1, row 2 is
    // the first projected point, after the two historic rows.
    const QPoint at = chart->PointPosition(1, 2);
    ASSERT_FALSE(at.isNull());
    // A move without a pressed button, sent to the viewport because that is the widget of a scroll
    // area that receives the mouse.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(chart->viewport()->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(chart->viewport(), &move);
    // 100,000 grown once by 5%, one year after the valuation of 1 March 2003.
    EXPECT_EQ(chart->toolTip(), "01 Mar 04: £105,000");

    // Choosing the same entry again refreshes the panels without a Resize.
    db.AddRecord({"PropertyID", "Timestamp", "Notes"}, {c->currentData().toInt(), qm::toOleDate(qm::Clock::now()), "New note"},
                 "tblJournal", "JournalID");
    // The drop-down list opened with the mouse, the same entry clicked in it.
    clickWidget(c);
    QAbstractItemView* popup = c->view();
    ASSERT_TRUE(popup->isVisible());
    // The rectangle is in the coordinates of the popup's viewport, so the move and the click below
    // must go to the viewport too.
    const QRect item = popup->visualRect(popup->model()->index(c->findText("Elm Cottage"), 0));
    // A release right after the opening press counts as part of that press: the user's click comes later.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseMove(popup->viewport(), item.center());
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    QCoreApplication::processEvents();
    EXPECT_FALSE(popup->isVisible());
    // The entry was added while Elm Cottage was already on show, so it can appear only if choosing
    // the same property again reads the data anew.
    EXPECT_EQ(list("lstJournal")->Count(), 1);
    EXPECT_EQ(resized.count(), 1);

    const QStringList pages = printReportToPdf();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages.first().simplified().toStdString(),
              ("Property Summary for " + chosen + " as at " + QLocale().toString(qm::Clock::today(), QLocale::LongFormat)).toStdString());
}

} // namespace
} // namespace qm::reports::test
