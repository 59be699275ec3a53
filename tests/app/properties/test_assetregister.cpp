// The asset register in a loaded main window: the holdings list with its cells, sorting, selection and
// search, the refresh cycle and the side bar, on a fresh data file.
#include "mainwindowfixture.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "datafilefixture.h"
#include "clsexchangerates.h"
#include "oledate.h"
#include "properties/frmnavbarassets.h"
#include "properties/frmuserassets.h"
#include "qmdatatest.h"
#include "controls/vbuflattextbutton.h"
#include "lists/controlroutines.h"
#include "lists/listroutines.h"
#include "settings/appstate.h"
#include "settings/registrydefaults.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QHeaderView>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

using namespace qm::shell;
using namespace qm::shell::test;

namespace {

// The transactions page as the register sees it: it records the account it is asked to show.
class TransactionsStandIn : public RecordingPage {
    Q_OBJECT
public:
    TransactionsStandIn() : RecordingPage(QStringLiteral("Transactions")) {}
    // Invokable, so it can be called by name through the meta object by code that holds only a
    // general page pointer. The call is recorded in the shared calls() list, so a test reads the
    // account back as text, for instance "Transactions:SetDisplayedAccount(41)".
    Q_INVOKABLE void SetDisplayedAccount(int AccountID) { calls() << QStringLiteral("Transactions:SetDisplayedAccount(%1)").arg(AccountID); }
};

// Runs the real register page in a main window against a data file of its own, with a recording
// page in place of the transactions. Tests fill the tables with addHoldings, make the page load,
// and read it back through its row keys: "A" or "P" followed by the ID.
class AssetRegister : public MainWindowTest {
protected:
    void SetUp() override
    {
        // Has to be assigned before MainWindowTest::SetUp runs, so that it is in place for the
        // pages the base fixture asks for. Keys other than these two get null.
        pageMaker = [](const QString& key) -> SectionPage* {
            if (key == QLatin1String("Properties and Assets"))
                return new frmUserAssets;
            if (key == QLatin1String("Transactions"))
                return new TransactionsStandIn;
            return nullptr;
        };
        MainWindowTest::SetUp();
        // A fatal failure here ends SetUp and GoogleTest skips the test body, but TearDown still
        // runs.
        ASSERT_FALSE(freshDataFile().isEmpty());
        qm::properties::test::UseDataFile(db, rates, folder());
        // The expired, matured and "today" cells depend on the current date, so the clock is
        // pinned. day() counts from the same date; change both together.
        setNow(QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
    }
    void TearDown() override
    {
        // These globals outlive the fixture while db and rates are members of it, so they are
        // cleared before the members are destroyed. The window is torn down next, and the data
        // file is disconnected last.
        gExRate = nullptr;
        gDBAccess = nullptr;
        MainWindowTest::TearDown();
        db.Disconnect();
    }
    void run(const QString& sql, const QVariantList& params = {})
    {
        // The assertion returns from this helper alone: after a refused statement the failure is
        // recorded with its SQL, but the calling test carries on.
        ASSERT_EQ(db.RunCommand(sql, params), 0) << qPrintable(sql);
    }
    // The cast gives null when the window has no such page or one of another class.
    frmUserAssets* page() const { return qobject_cast<frmUserAssets*>(window->UserForm(QStringLiteral("Properties and Assets"))); }
    // Days relative to the pinned clock in the number format the tables store: day(-1) is 9 June
    // 2024 and day(0) is the test's today.
    double day(int offset) const { return qm::toOleDate(QDate(2024, 6, 10).addDays(offset)); }
    // The cell of a row (by key) and a column (by key) as the list shows it.
    QString cell(const QString& rowKey, const char* column)
    {
        auto* m = page()->Holdings();
        // Both coordinates are looked up by key, so a test stays right when the list is sorted or
        // its columns change places.
        return m->index(m->rowOf(rowKey), int(qm::properties::HoldingColumnKeys().indexOf(QLatin1String(column)))).data().toString();
    }
    // Assets 1 "Fund" (type 99, matured yesterday, US dollars) and 2 "ISA" (matures today); property 5
    // "51 The Avenue" (agreement active, ended yesterday), 6 "Mill Cottage" (agreement not active),
    // 7 "Oak Barn" (no agreement).
    void addHoldings()
    {
        // The dates bind in row order, Fund first. Currency 68 shows with a dollar sign and 24
        // with a pound sign, and the two purchase costs, 1000 and 200, are picked so that sorting
        // as text and sorting as numbers differ.
        run(QStringLiteral("INSERT INTO tblAssets (AssetID, AssetName, AssetType, MaturityDate, Currency, CurrentValue, PurchaseCost, "
                           "TransactionAccountID) VALUES (1, 'Fund', 99, ?, 68, 1500, 1000, 31), (2, 'ISA', 5, ?, 24, 1600, 200, 32)"),
            {day(-1), day(0)});
        // AgreementID is what ties a property to its current agreement: 5 to 1, 6 to 2, and 0 for
        // property 7. The cities and garden flags serve the search test, the account numbers the
        // selection test.
        run(QStringLiteral("INSERT INTO tblProperties (PropertyID, PropertyName, Currency, CurrentValue, PurchaseCost, AgreementID, "
                           "TransactionAccountID, City, Garden) VALUES (5, '51 The Avenue', 24, 250000, 1000, 1, 41, 'York', 1), "
                           "(6, 'Mill Cottage', 24, 180000, 200, 2, 42, 'York', 0), (7, 'Oak Barn', 24, 300000, 5000, 0, 43, 'Leeds', 1)"));
        // Agreement 3 names property 7 and is active, but it is filed and the property does not
        // point back to it. It is there to show that such an agreement does not reach the expiry
        // column.
        run(QStringLiteral("INSERT INTO tblAgreements (AgreementID, PropertyID, Filed, AgreementActive, EndDate) VALUES "
                           "(1, 5, 0, 1, ?), (2, 6, 0, 0, ?), (3, 7, 1, 1, ?)"),
            {day(-1), day(30), day(30)});
    }

    clsADOAccess db;
    clsExchangeRates rates;
};

} // namespace

// Goes through the menu action instead of the show() helper, so the link from menu to page is
// covered as well.
TEST_F(AssetRegister, TheMenuShowsThePageAndItsSideBarAndAnEmptyFileListsNothing)
{
    QAction* menu = window->findChild<QAction*>(QStringLiteral("mnuViewAssets"));
    ASSERT_TRUE(menu);
    menu->trigger();
    EXPECT_EQ(window->GetActiveUserForm(), QStringLiteral("Properties and Assets"));
    EXPECT_TRUE(qobject_cast<frmNavbarAssets*>(window->NavBar(QStringLiteral("Properties and Assets"))));
    frmUserAssets* p = page();
    ASSERT_TRUE(p);
    // Showing the page has already loaded it, so the count of 0 below is a result read from the
    // empty file and not the state before a load.
    EXPECT_FALSE(p->IsStale());
    EXPECT_EQ(p->GetAssetCount(), 0);
    EXPECT_TRUE(p->CoversShown());
    // With no holding selected the input tabs are disabled as well as covered.
    EXPECT_FALSE(p->findChild<QTabWidget*>(QStringLiteral("tabInputSelection"))->isEnabled());

    // Enter, Delete and a double click with nothing selected change nothing.
    calls().clear();
    QTest::keyClick(p, Qt::Key_Return);
    QTest::keyClick(p->HoldingsView(), Qt::Key_Delete);
    // Emitting the signal with an invalid index stands for a click that hits no row. The handler
    // goes by the page's selection, as the selection test shows by opening an account with the
    // same invalid index.
    emit p->HoldingsView()->doubleClicked(QModelIndex());
    EXPECT_EQ(p->GetActiveSelection(), 0);
    // The list was cleared before the three actions, so a mention of the transactions page here
    // could come only from them.
    EXPECT_FALSE(calls().join(QLatin1Char(',')).contains(QStringLiteral("Transactions"))) << qPrintable(calls().join(QLatin1Char(',')));
}

// Compares the displayed text of the cells, so the currency sign, the thousands separator and the
// date format are part of what is checked.
TEST_F(AssetRegister, RowsShowAssetsFirstWithTheirCellsAndTheCurrentTenancy)
{
    addHoldings();
    show(QStringLiteral("Properties and Assets"));
    frmUserAssets* p = page();
    // The assets come ahead of the properties, and within each group the rows follow the order of
    // their IDs here.
    EXPECT_EQ(p->ShownKeys(), (QStringList{"A1", "A2", "P5", "P6", "P7"}));
    EXPECT_EQ(p->GetAssetCount(), 5);
    EXPECT_EQ(cell("A1", "ASSETNAME"), QStringLiteral("Fund"));
    EXPECT_EQ(cell("A1", "TYPE"), QString()) << "a type missing from the list";
    // Fund matured on 9 June, one day before the pinned date. ISA below matures on the day itself
    // and still shows its date, so the change to "Matured" comes the day after maturity.
    EXPECT_EQ(cell("A1", "AGREEMENTEXPIRES"), QStringLiteral("Matured"));
    EXPECT_EQ(cell("A1", "CURRENTVALUE"), QStringLiteral("$1,500.00"));
    EXPECT_EQ(cell("A2", "CURRENTVALUE"), QStringLiteral("£1,600.00"));
    EXPECT_EQ(cell("A2", "TYPE"), QStringLiteral("Cash or Savings"));
    EXPECT_EQ(cell("A2", "AGREEMENTEXPIRES"), QStringLiteral("10/06/2024")) << "maturing today";
    EXPECT_EQ(cell("A2", "PURCHASECOST"), QStringLiteral("£200.00"));
    EXPECT_EQ(cell("P5", "TYPE"), QStringLiteral("Property"));
    // Agreement 1 is active and ended yesterday: the property counterpart of a matured asset, with
    // its own word.
    EXPECT_EQ(cell("P5", "AGREEMENTEXPIRES"), QStringLiteral("Expired"));
    EXPECT_EQ(cell("P6", "AGREEMENTEXPIRES"), QString()) << "agreement not active";
    EXPECT_EQ(cell("P7", "AGREEMENTEXPIRES"), QString()) << "only a filed agreement";
}

// The sort direction is one state shared by the columns, so the order of the calls in this test
// matters: an added or removed SortProperties call reverses the expectations after it.
TEST_F(AssetRegister, HeaderSortingFlipsOnEveryCallAndArrangeByValueReloads)
{
    addHoldings();
    show(QStringLiteral("Properties and Assets"));
    frmUserAssets* p = page();
    // P6 is selected before the sorting starts so that the test can show the selection following
    // the holding and not the row number.
    p->SetSelectedItem(6, QStringLiteral("PROP"));
    ASSERT_EQ(p->SelectedKey(), QStringLiteral("P6"));

    p->SortProperties(QStringLiteral("ASSETNAME"));
    const QStringList first = p->ShownKeys();
    // Ascending by name, with the digit of "51 The Avenue" ahead of the letters: 51 The Avenue,
    // Fund, ISA, Mill Cottage, Oak Barn.
    EXPECT_EQ(first, (QStringList{"P5", "A1", "A2", "P6", "P7"}));
    p->SortProperties(QStringLiteral("ASSETNAME"));
    QStringList reversed = first;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(p->ShownKeys(), reversed);
    p->SortProperties(QStringLiteral("TYPE"));
    // The third call is ascending although it is the first on this column. The empty type of A1
    // sorts before "Cash or Savings" and that before "Property". The three properties tie, so just
    // the first two rows are compared.
    EXPECT_EQ(p->ShownKeys().mid(0, 2), (QStringList{"A1", "A2"})) << "flipped again: ascending by type";
    EXPECT_EQ(p->SelectedKey(), QStringLiteral("P6"));
    EXPECT_EQ(p->GetActiveSelection(), 6);

    // Money sorts by value, not by its text: ascending, £200.00 comes before £1,000.00.
    p->SortProperties(QStringLiteral("PURCHASECOST"));
    // The fourth call sorts descending and this fifth one ascending, which is the direction the
    // next check needs.
    p->SortProperties(QStringLiteral("PURCHASECOST"));
    const QStringList byCost = p->ShownKeys();
    // As text "£1,000.00" would come before "£200.00" and put P5 first. By value P6 at 200
    // precedes P5 at 1000. Positions are compared instead of the whole list because A2 and P6
    // share the cost 200.
    EXPECT_LT(byCost.indexOf(QStringLiteral("P6")), byCost.indexOf(QStringLiteral("P5"))) << qPrintable(byCost.join(QLatin1Char(',')));

    // "Arrange by value" twice: the same order, assets first, highest value first; no selection.
    window->NavBar(QStringLiteral("Properties and Assets"))->lblSideBarViewActions_Click(1);
    const QStringList byValue = p->ShownKeys();
    // The groups stay apart even though P6 at 180000 is worth far more than A2: assets run 1600,
    // 1500 and properties 300000, 250000, 180000.
    EXPECT_EQ(byValue, (QStringList{"A2", "A1", "P7", "P5", "P6"}));
    window->NavBar(QStringLiteral("Properties and Assets"))->lblSideBarViewActions_Click(1);
    // Unlike SortProperties, this action does not flip the direction when it is repeated.
    EXPECT_EQ(p->ShownKeys(), byValue);
    EXPECT_EQ(p->GetActiveSelection(), 0);
    // The reload drops the selection in both of its forms, the ID and the row key, where header
    // sorting kept them.
    EXPECT_TRUE(p->SelectedKey().isEmpty());
}

TEST_F(AssetRegister, SelectingAHoldingReloadsAStalePageAndRefusesOtherKinds)
{
    addHoldings();
    frmUserAssets* p = page();
    // The page exists but has not been shown, so it still has to load. The selection below must do
    // that itself, as row P5 is not in the list yet.
    ASSERT_TRUE(p->IsStale());
    p->SetSelectedItem(5, QStringLiteral("PROP"));
    EXPECT_FALSE(p->IsStale());
    EXPECT_EQ(p->SelectedKey(), QStringLiteral("P5"));
    EXPECT_EQ(p->GetActiveSelection(), 5);
    // 41 is the TransactionAccountID that addHoldings gave property 5. The double click further
    // down passes the same number on.
    EXPECT_EQ(p->GetActiveSelectionTransactionAccount(), 41);
    EXPECT_EQ(p->GetSelectedItemType(), QStringLiteral("PROP"));
    EXPECT_EQ(p->GetSelectedAssetDisplayName(), QStringLiteral("51 The Avenue"));
    // A selected holding lifts the covers from the input tabs.
    EXPECT_FALSE(p->CoversShown());

    // Two separate refusals: a kind the register does not hold, and a known kind with an ID that
    // no asset has. In addHoldings 99 is an asset type, not an asset.
    EXPECT_THROW(p->SetSelectedItem(5, QStringLiteral("LOAN")), qm::QmError);
    EXPECT_THROW(p->SetSelectedItem(99, QStringLiteral("ASSE")), qm::QmError);
    // A refused call leaves the earlier selection whole, so a caller that catches the error still
    // has a usable page.
    EXPECT_EQ(p->SelectedKey(), QStringLiteral("P5"));
    EXPECT_EQ(p->GetActiveSelection(), 5);

    // A double click opens the holding's account on the transactions page.
    calls().clear();
    // The invalid index is deliberate: the account comes from the current selection, P5, and not
    // from the index the signal carries.
    emit p->HoldingsView()->doubleClicked(QModelIndex());
    EXPECT_TRUE(calls().contains(QStringLiteral("Transactions:SetDisplayedAccount(41)"))) << qPrintable(calls().join(QLatin1Char(',')));
    EXPECT_EQ(window->GetActiveUserForm(), QStringLiteral("Transactions"));
}

// Each search travels as a map, and RefreshData builds the list anew from it, so consecutive
// searches replace one another and do not add up.
TEST_F(AssetRegister, ASearchListsOnlyTheMatchingPropertiesInTheFilteredMode)
{
    addHoldings();
    show(QStringLiteral("Properties and Assets"));
    frmUserAssets* p = page();
    qm::properties::PropertySearch search;
    search.active = true;
    search.city = QStringLiteral("york' OR 1=1 --"); // a typed value never becomes SQL
    // Called by name, which fails unless RefreshData is invokable with exactly these four argument
    // types. Callers that know the page only as an object rely on that signature.
    ASSERT_TRUE(QMetaObject::invokeMethod(p, "RefreshData", Q_ARG(QString, QString()), Q_ARG(bool, false), Q_ARG(bool, false),
                                          Q_ARG(QVariantMap, search.toMap())));
    // No city equals the typed text. Had its quote ended the SQL string, the condition 1=1 would
    // have matched and the count would not be 0.
    EXPECT_EQ(p->GetAssetCount(), 0);
    search.city = QStringLiteral("YORK");
    p->RefreshData(QString(), false, false, search.toMap());
    // "YORK" finds the stored "York", so the comparison ignores case. Oak Barn in Leeds drops out,
    // and so do both assets.
    EXPECT_EQ(p->ShownKeys(), (QStringList{"P5", "P6"}));
    EXPECT_EQ(p->PageTitle(), QStringLiteral("Properties & Assets [Filtered:2 items]"));
    // isVisibleTo asks whether the button would show if the page did, which keeps the check
    // independent of the window's own visibility.
    EXPECT_TRUE(p->findChild<QWidget*>(QStringLiteral("cmdRemoveFilter"))->isVisibleTo(p));
    // 0 asks for properties without a garden, which differs from leaving the field alone: the
    // search above left it alone and returned P5 with a garden and P6 without. Now P5 falls out.
    search.garden = 0;
    p->RefreshData(QString(), false, false, search.toMap());
    EXPECT_EQ(p->ShownKeys(), QStringList{"P6"});
}

// The page is shown on the empty file first and the rows are added behind its back, so a count of
// 0 means "not reloaded" and 5 means "reloaded".
TEST_F(AssetRegister, ASignalReloadsAtOnceOnlyWhenForcedAndNotInhibited)
{
    show(QStringLiteral("Properties and Assets"));
    frmUserAssets* p = page();
    addHoldings();
    // Without force the signal just marks the page stale and leaves the old list on screen.
    p->SignalRefreshRequired(false);
    EXPECT_EQ(p->GetAssetCount(), 0);
    EXPECT_TRUE(p->IsStale());
    p->SetRefreshInhibit(true);
    // The inhibit outranks force: the list stays as it was even though a reload is asked for.
    p->SignalRefreshRequired(true);
    EXPECT_EQ(p->GetAssetCount(), 0);
    p->SetRefreshInhibit(false);
    // The signal is sent again after the inhibit is lifted; the test does not establish that
    // lifting it alone would reload.
    p->SignalRefreshRequired(true);
    EXPECT_EQ(p->GetAssetCount(), 5);
    EXPECT_FALSE(p->IsStale());
}

// Covers the whole path from stored rows to the tabs for one property. The figures are chosen so
// that a field copied unchanged and a field worked out by the page give different texts.
TEST_F(AssetRegister, ShowingAPropertyFillsItsTabsHistoryAndCorrespondence)
{
    addHoldings();
    // The fee is a fraction in the file and a percentage on screen, so 0.025 shows as 2.5. The
    // stored estimate of 999 contradicts the income parts, 100 + 0 + 0 + 0, to prove that the
    // total shown is the sum.
    run(QStringLiteral("UPDATE tblProperties SET AgencySaleFee=0.025, CurrentValue=0, IsContainer=1, SubUnitOfPropertyID=6, "
                       "RentalIncome=100, DividendIncome=0, InterestIncome=0, OtherIncome=0, EstimatedIncome=999 WHERE PropertyID=5"));
    run(QStringLiteral("UPDATE tblAgreements SET RentalAmount=650, PaymentsPerYear=3 WHERE AgreementID=1"));
    run(QStringLiteral("INSERT INTO tblContacts (ContactID, DisplayName) VALUES (70, 'Ann Tenant')"));
    // Two filed agreements for the history, inserted with the later one first so that the list has
    // to sort them. Agreement 1 of the same property is not filed and must stay out of the
    // history.
    run(QStringLiteral("INSERT INTO tblAgreements (AgreementID, PropertyID, Filed, StartDate, EndDate, RentalAmount, PaymentsPerYear, "
                       "Signatory1ContactID) VALUES (10, 5, 1, ?, ?, 650, 12, 70), (11, 5, 1, ?, ?, 500, 12, 0)"),
        {qm::toOleDate(QDate(2020, 10, 1)), qm::toOleDate(QDate(2021, 9, 30)), qm::toOleDate(QDate(2019, 4, 1)),
         qm::toOleDate(QDate(2020, 3, 31))});
    // The two categories differ in CategoryType, which decides whether a journal entry counts as
    // correspondence: type 1 does, type 2 does not.
    run(QStringLiteral("INSERT INTO tblCategory (CategoryID, Display, CategoryType) VALUES (900, 'Letter', 1), (901, 'Other', 2)"));
    // Entries 3 and 4, one with a category of the wrong type and one with none, carry today's
    // date. If either slipped through it would head the list and upset the checks on row 0.
    run(QStringLiteral("INSERT INTO tblJournal (JournalID, PropertyID, CategoryID, Timestamp, Notes) VALUES "
                       "(1, 5, 900, ?, 'older'), (2, 5, 900, ?, 'newer'), (3, 5, 901, ?, 'not a letter'), (4, 5, 0, ?, 'none')"),
        {qm::toOleDate(QDate(2023, 1, 2)), qm::toOleDate(QDate(2024, 3, 5)), day(0), day(0)});
    show(QStringLiteral("Properties and Assets"));
    frmUserAssets* p = page();
    p->SetSelectedItem(5, QStringLiteral("PROP"));

    // Reads a control as text whatever its widget class. The index is for controls that share a
    // name, such as txtIncome; -1 stands for a control without one.
    auto text = [p](const char* name, int index = -1) {
        QString t;
        ControlText(FindControl(QString::fromLatin1(name), p, index), t);
        return t;
    };
    EXPECT_EQ(text("txtInputName"), QStringLiteral("51 The Avenue"));
    EXPECT_EQ(text("txtInputSaleFee"), QStringLiteral("2.5"));
    // A value of zero shows as "0" and not as an empty box.
    EXPECT_EQ(text("txtInputCurrentValue"), QStringLiteral("0"));
    EXPECT_EQ(text("txtInputEstimatedIncome"), QStringLiteral("100")) << "the sum of the parts";
    EXPECT_EQ(text("txtInputRentalAmount"), QStringLiteral("650"));
    // Property 5 stores 6 as the property it belongs to, yet the box is left without a choice.
    EXPECT_EQ(qobject_cast<QComboBox*>(FindControl(QStringLiteral("cmbInputSubUnitOfPropertyID"), p))->currentIndex(), -1);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(qobject_cast<QCheckBox*>(FindControl(QStringLiteral("chkSetReminder"), p, i))->isChecked()) << i;
    EXPECT_FALSE(FindControl(QStringLiteral("cmbInputAssetType"), p)->isEnabled());

    auto* history = qobject_cast<QTreeView*>(FindControl(QStringLiteral("lstTenantHistory"), p))->model();
    ASSERT_EQ(history->rowCount(), 2);
    EXPECT_EQ(history->index(0, 1).data().toString(), QStringLiteral("31 Mar 2020")) << "earliest end first";
    // The third column is rent times payments: agreement 11 gives 500 x 12 = 6000 and agreement
    // 10, in the next row, 650 x 12 = 7800.
    EXPECT_EQ(history->index(0, 3).data().toString(), QStringLiteral("6000"));
    // Agreement 11 has signatory 0, which matches no contact, so the name stays blank and the row
    // is still listed.
    EXPECT_EQ(history->index(0, 2).data().toString(), QString());
    EXPECT_EQ(history->index(1, 2).data().toString(), QStringLiteral("Ann Tenant"));
    EXPECT_EQ(history->index(1, 3).data().toString(), QStringLiteral("7800"));
    EXPECT_EQ(qobject_cast<QLabel*>(FindControl(QStringLiteral("lblHistoryLabel"), p))->text(),
              QStringLiteral("Tenant history for '51 The Avenue'"));
    auto* mail = qobject_cast<QTreeView*>(FindControl(QStringLiteral("lstCorrespondence"), p))->model();
    ASSERT_EQ(mail->rowCount(), 2) << "journal categories only";
    // Newest first, the reverse of the tenant history above.
    EXPECT_EQ(mail->index(0, 0).data().toString(), QStringLiteral("05 Mar 2024"));
    EXPECT_EQ(mail->index(0, 2).data().toString(), QStringLiteral("newer"));

    NavBarForm* bar = window->NavBar(QStringLiteral("Properties and Assets"));
    for (int link : {1, 3, 4, 6, 7, 9})
        EXPECT_TRUE(bar->lblSideBarActions()[link]->isEnabled()) << link;

    // Leaving the rent with no income puts rent x payments a year into the rental part (code 3: 6 a year).
    for (int i = 0; i < 4; ++i)
        SetControlText(FindControl(QStringLiteral("txtIncome"), p, i), QStringLiteral("0"));
    // The handler is called directly, so no real focus change is needed. The four zeros count as
    // "no income", and 650 x 6 = 3900 goes into part 0 and the total.
    p->txtInputRentalAmount_LostFocus();
    EXPECT_EQ(text("txtIncome", 0), QStringLiteral("3900"));
    EXPECT_EQ(text("txtInputEstimatedIncome"), QStringLiteral("3900"));
}

TEST_F(AssetRegister, TheAssetTypeSwitchesTheCashLayoutAndClearingKeepsTheCovers)
{
    show(QStringLiteral("Properties and Assets"));
    frmUserAssets* p = page();
    p->PrepareForAdd();
    auto* type = qobject_cast<QComboBox*>(FindControl(QStringLiteral("cmbInputAssetType"), p));
    auto text = [p](const char* name, int index = -1) {
        QString t;
        ControlText(FindControl(QString::fromLatin1(name), p, index), t);
        return t;
    };
    // isHidden is true just for a control that was itself hidden. isVisible would also be false
    // for controls on a tab that is not in front.
    auto shown = [p](const char* name) { return !FindControl(QString::fromLatin1(name), p)->isHidden(); };
    // A cost is entered beforehand so that the test can tell a field that was reset from one that
    // was merely hidden.
    SetControlText(FindControl(QStringLiteral("txtInputPurchaseCost"), p), QStringLiteral("900"));
    type->setCurrentIndex(type->findText(QStringLiteral("Cash or Bank Account")));
    // The choice is made from code, which does not make a combo box emit its activated signal, so
    // the handler is run by hand.
    p->cmbInputAssetType_Click();
    EXPECT_TRUE(shown("txtInputSortCode"));
    EXPECT_TRUE(shown("txtInputOpeningBalance"));
    for (const char* hidden : {"txtInputMaturityDate", "txtInputPurchaseCost", "txtInputCashCost", "txtInputDesiredRent", "txtInputCurrentValue"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    // Hiding also resets: the 900 is gone, so a value the user can no longer see is not kept in
    // the form.
    EXPECT_EQ(text("txtInputPurchaseCost"), QStringLiteral("0"));
    EXPECT_EQ(text("txtInputSaleFee"), QStringLiteral("0"));
    // The same rule in the other direction: the 50 typed here must be back to 0 once the type is a
    // property again.
    SetControlText(FindControl(QStringLiteral("txtInputOpeningBalance"), p), QStringLiteral("50"));
    type->setCurrentIndex(type->findText(QStringLiteral("Property")));
    p->cmbInputAssetType_Click();
    EXPECT_FALSE(shown("txtInputSortCode"));
    EXPECT_EQ(text("txtInputOpeningBalance"), QStringLiteral("0"));

    // Rent 500 at code 12 into an empty income gives 6000 in the rental part and the total; an income
    // already there stays.
    auto* frequency = qobject_cast<QComboBox*>(FindControl(QStringLiteral("cmbInputPaymentsPerYear"), p));
    // Selects by the code behind the entry, not by its text or position. Code 12 means twelve
    // payments a year here, since 500 becomes 6000.
    frequency->setCurrentIndex(FindComboItemData(frequency, 12));
    for (int i = 0; i < 4; ++i)
        SetControlText(FindControl(QStringLiteral("txtIncome"), p, i), QString());
    SetControlText(FindControl(QStringLiteral("txtInputRentalAmount"), p), QStringLiteral("500"));
    p->txtInputRentalAmount_LostFocus();
    EXPECT_EQ(text("txtIncome", 0), QStringLiteral("6000"));
    EXPECT_EQ(text("txtInputEstimatedIncome"), QStringLiteral("6000"));
    SetControlText(FindControl(QStringLiteral("txtInputRentalAmount"), p), QStringLiteral("700"));
    // Recalculating would give 700 x 12 = 8400. The rent fills an empty income but does not
    // overwrite one, so a figure the user entered survives.
    p->txtInputRentalAmount_LostFocus();
    EXPECT_EQ(text("txtIncome", 0), QStringLiteral("6000"));

    // Only the second lease type enables its expiry date.
    auto* lease = qobject_cast<QComboBox*>(FindControl(QStringLiteral("cmbInputLeaseType"), p));
    ASSERT_GE(lease->count(), 3);
    for (int i = 0; i < 3; ++i) {
        lease->setCurrentIndex(i);
        p->cmbInputLeaseType_Click();
        EXPECT_EQ(FindControl(QStringLiteral("txtInputLeaseExpiryDate"), p)->isEnabled(), i == 1) << i;
    }

    // Clearing only the texts leaves the covers down and the side bar as it was.
    NavBarForm* bar = window->NavBar(QStringLiteral("Properties and Assets"));
    // Remembered before the clearing, because the check is that the link does not change,
    // whichever state it is in.
    const bool link1 = bar->lblSideBarActions()[1]->isEnabled();
    p->InputFrameClear(true);
    EXPECT_FALSE(p->CoversShown());
    EXPECT_EQ(bar->lblSideBarActions()[1]->isEnabled(), link1);
    EXPECT_TRUE(text("txtInputName").isEmpty());
}

// Builds the page on its own, without the window's copy, because a fresh page has to be
// constructed for each setting.
TEST_F(AssetRegister, TheLocalisationChoosesTheRegionBox)
{
    // Lower case "uk" is a case of its own: the comparison is exact, so it gets the US county box
    // and the "ZIP code" label.
    for (const char* setting : {"uk", "UK"}) {
        gDefaultLocalisation = QString::fromLatin1(setting);
        frmUserAssets p;
        const bool uk = QLatin1String(setting) == QLatin1String("UK");
        EXPECT_EQ(!FindControl(QStringLiteral("txtInputCountyUK"), &p)->isHidden(), uk) << setting;
        EXPECT_EQ(!FindControl(QStringLiteral("txtInputCountyUS"), &p)->isHidden(), !uk) << setting;
        EXPECT_EQ(qobject_cast<QLabel*>(FindControl(QStringLiteral("lblPostcode"), &p))->text(),
                  uk ? QStringLiteral("Postcode:") : QStringLiteral("ZIP code"));
        if (uk) {
            EXPECT_EQ(qobject_cast<QComboBox*>(FindControl(QStringLiteral("txtInputCountyUK"), &p))->count(), 10);
        }
    }
    // The setting is a global and would carry over into later tests.
    gDefaultLocalisation = QStringLiteral("UK");
}

// Controls are looked up by name and index, and their tag and tip are texts too, so the compiler
// does not notice a renamed one. This table does.
TEST_F(AssetRegister, EveryControlIsFoundWithItsCaptionTagAndTip)
{
    frmUserAssets* p = page();
    // An index of -1 means a control without one. A null tag or tip means that it is not compared,
    // not that it must be empty.
    struct Case {
        const char* name;
        int index;
        const char* tag;
        const char* tip;
    } cases[] = {
        {"lstProperties", -1, nullptr, nullptr}, {"tabInputSelection", -1, nullptr, nullptr}, {"cmdRemoveFilter", -1, nullptr, nullptr},
        {"cmdLaunchImageBrowser", -1, nullptr, nullptr}, {"cmdKeys", 1, nullptr, nullptr}, {"cmdTenantMatcher", -1, nullptr, nullptr},
        {"txtInputName", -1, "#TEXTINPUT", "Give this asset a recognisable name"}, {"txtInputPurchaseCost", -1, "#CURRENCYINPUT", "The original price of this asset"},
        {"txtInputAquisitionDate", -1, "DATEFIELD", "The date that you bought or acquired control of this asset"},
        {"txtIncome", 3, "CURRENCYINPUT", nullptr}, {"txtCost", 1, "CURRENCYINPUT", "Estimate the average yearly costs of upkeep"},
        {"txtInputRooms", -1, "INTEGERINPUT", nullptr}, {"chkSetReminder", 5, "CHKINPUT", "Automatically set a reminder"},
        {"txtInputStartGasReading", -1, "VALUEINPUT", nullptr}, {"txtInputNotice", -1, "INTEGERINPUT", "The notice period for this tenancy"},
        {"txtInputNotes", -1, "TEXTINPUT", "Notes in about this asset (property description, product details, etc.)"},
        {"lstTenantHistory", -1, nullptr, nullptr}, {"lstCorrespondence", -1, nullptr, nullptr}, {"cmdSendStandingOrder", -1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        QWidget* w = FindControl(QString::fromLatin1(c.name), p, c.index);
        // Fatal, because the checks below use the pointer. The index is printed as well since
        // several controls can share a name.
        ASSERT_TRUE(w) << c.name << " " << c.index;
        if (c.tag) {
            EXPECT_EQ(w->property("Tag").toString(), QString::fromLatin1(c.tag)) << c.name;
        }
        if (c.tip) {
            EXPECT_EQ(w->toolTip(), QString::fromLatin1(c.tip)) << c.name;
        }
    }
    for (int i = 0; i < 6; ++i)
        for (const char* button : {"cmdEnter", "cmdUpdate", "cmdCancel"})
            EXPECT_TRUE(FindControl(QString::fromLatin1(button), p, i)) << button << i;
    auto* tabs = p->findChild<QTabWidget*>(QStringLiteral("tabInputSelection"));
    ASSERT_EQ(tabs->count(), 8);
    // The doubled ampersand is how Qt shows a single one; on its own it would mark a keyboard
    // shortcut.
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("Dates && Reminders"));

    // Each Cancel reaches its handler: the frame is cleared and covered again.
    addHoldings();
    p->SetSelectedItem(5, QStringLiteral("PROP"));
    // Emitting the button's signal tests the connection as well as the handler. Index 4 is the one
    // tried here.
    emit qobject_cast<vbuFlatTextButton*>(FindControl(QStringLiteral("cmdCancel"), p, 4))->Click();
    EXPECT_EQ(p->GetActiveSelection(), 0);
    EXPECT_TRUE(p->CoversShown());
}

#include "test_assetregister.moc"
