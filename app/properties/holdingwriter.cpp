// Adding and updating a holding: the record writer that copies the input tabs into the property (with its
// current agreement) or asset row, the add and update commands around it (transaction account, opening
// valuation, capital cost, cash balance) and the reminder tasks of a property's dates.
//
// Each command is one transaction of the data file: a failure on the way undoes every row it wrote (the
// account number taken, contacts added from the combos, tasks), reports the failure and leaves the inputs
// as they were, so the user can put the fault right and try again.
#include "frmuserassets.h"

#include "accounts.h"
#include "clock.h"
#include "clsadoaccess.h"
#include "convert/conversions.h"
#include "dialogs/messagedialogs.h"
#include "errorlog.h"
#include "lists/controlroutines.h"
#include "lists/listroutines.h"
#include "oledate.h"
#include "mainwindow/frmmain.h"
#include "analysis/modanalysis.h"
#include "settings/appstate.h"
#include "settings/registrydefaults.h"
#include "settings/settings.h"
#include "support/modqmspecific.h"
#include "support/sidebarlinks.h"
#include "transactionguard.h"
#include "transactions/frmusertransactions.h"
#include "validation/validateform.h"
#include "controls/vbuflattextbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <cmath>
#include <optional>

using qm::shell::frmMain;

namespace {

// Carries the inputs of the asset form into the data file when a holding is added or updated.
// addHolding creates the account and rows, updateHolding finds the existing ones; both pass a
// SELECT to WriteInputFields, which fills the opened record without saving it, and then call
// Update on it themselves. Valuation, costs, cash balance and reminder tasks follow before the
// commit. The steps share the database's current record set slot, so a helper that switches it
// must switch it back. Failures travel as QmError to the command's handler, which restores the
// contact combos and reports; notifying and refreshing wait until after the commit.
const QString kForm = QStringLiteral("frmUserAssets");
// The asset type text, compared exactly, that marks a holding whose value is worked out from its
// account instead of typed in.
const QString kCashAccount = QStringLiteral("Cash or Bank Account");

// The six dates that can carry a reminder task, by reminder box index.
struct ReminderDate {
    // Name of the date picker control; it is looked up on the form when needed.
    const char* picker;
    // Column of tblProperties that holds the id of the linked task; UpdateTask writes 0 there when
    // the date is taken away.
    const char* idColumn;
    const char* addText;    // the task text when a property is added
    const char* updateText; // the task text when it is updated
};
// The position in this table is also the index of the chkSetReminder box, so entries cannot be
// reordered without renumbering the boxes.
const ReminderDate kReminders[6] = {
    {"txtInputFireCompliantDate", "FireCompliantReminderID", "Check fire compliance", "Check fire compliance"},
    {"txtInputGasCompliantDate", "GasCompliantReminderID", "Check gas compliance", "Check gas compliance"},
    {"txtInputElectricalCompliantDate", "ElectricalCompliantReminderID", "Check electrical compliance", "Check electrical compliance"},
    {"txtInputAvailableToRentFrom", "AvailableToRentFromReminderID", "Available to rent", "Available to rent"},
    {"txtInputContentsExpiryDate", "ContentsExpiryReminderID", "Contents insurance needs to be renewed",
     "Contents insurance needs to be renewed"},
    {"txtInputBuildingExpiryDate", "BuildingExpiryReminderID", "Buildings insurance needs to be renewed",
     "Building insurance needs to be renewed"},
};

// The contact combos whose typed names become contacts, in the order they are added.
const char* const kContactCombos[8] = {"cmbInputOwnerID",    "cmbInputProviderID", "cmbInputSignatory1ContactID",
                                       "cmbInputSignatory2ContactID", "cmbReferee1", "cmbReferee2",
                                       "cmbBuildingInsuranceContactID", "cmbContentsInsuranceContactID"};

// A date picker cannot be blank, so its minimum value stands for "no date". A control that was not
// found counts as having no date too.
bool pickerHasDate(const QDateTimeEdit* d)
{
    return d && d->dateTime() != d->minimumDateTime();
}

// A null for the database, used where a missing date must differ from a stored 0.
QVariant nullValue()
{
    return QVariant::fromValue(nullptr);
}

// Clears RefreshInhibit however a write ends.
class InhibitGuard {
public:
    explicit InhibitGuard(qm::shell::SectionPage* page) : m_page(page) { m_page->SetRefreshInhibit(true); }
    ~InhibitGuard() { m_page->SetRefreshInhibit(false); }
    // Copying is ruled out because every copy would switch the inhibition off again when it is
    // destroyed.
    InhibitGuard(const InhibitGuard&) = delete;
    InhibitGuard& operator=(const InhibitGuard&) = delete;

private:
    // Not owned; the page must outlive the guard.
    qm::shell::SectionPage* m_page;
};

// The contact combos as they were before a write: a rollback takes out the entries the write added and puts
// the typed texts back, so that a retry adds those contacts anew.
class ComboSnapshot {
public:
    // Has to be built before WriteInputFields runs, because that is where typed names are turned
    // into contacts. Combos that were not found are skipped.
    explicit ComboSnapshot(const QList<QComboBox*>& combos)
    {
        for (QComboBox* c : combos)
            if (c)
                m_state.append({c, c->count(), c->currentIndex(), c->currentText()});
    }
    void restore() const
    {
        for (const State& s : m_state) {
            // Takes entries off the end until the old count is reached: with 12 before and 14 now,
            // positions 13 and 12 go. This relies on new entries being appended.
            while (s.combo->count() > s.count)
                s.combo->removeItem(s.combo->count() - 1);
            // The index goes first because setting it replaces the edit text; in the other order
            // the typed name would be lost.
            s.combo->setCurrentIndex(s.index);
            if (s.combo->isEditable())
                s.combo->setEditText(s.text);
        }
    }

private:
    struct State {
        // Not owned; the combo must still exist when restore runs.
        QComboBox* combo;
        int count;
        int index;
        QString text;
    };
    QList<State> m_state;
};

// Ends the current step by throwing: the number comes from the current error, or is 102 when that
// has none, while the text is the caller's. Being noreturn, it needs no return after it.
[[noreturn]] void raiseFailure(const QString& text, const QString& source)
{
    qm::RaiseError(CurrentError().number ? CurrentError().number : 102, text, source);
}

// A cash account's value is its balance: stored with the time it was worked out.
void storeCashBalance(clsADOAccess* db, int account, int assetId)
{
    // Replaces whatever value the form had written to the asset, so it must run after the record's
    // Update.
    const double balance = CalcAccountBalance(*db, account, assetId, 0);
    // Value and date go in one update, so the date cannot belong to an older balance.
    if (db->UpdateField({QStringLiteral("CurrentValue"), QStringLiteral("CurrentValueDate")}, {balance, qm::Clock::now()},
                        QStringLiteral("tblAssets"), QStringLiteral("SELECT * FROM tblAssets WHERE AssetID=?"), {assetId})
        != 0)
        raiseFailure(QStringLiteral("The account's balance could not be stored."), kForm);
}

// Raises instead of returning null, so addHolding can use the result unchecked; the error ends
// that command and its transaction.
qm::transactions::frmUserTransactions* transactionsPage()
{
    frmMain* main = frmMain::instance();
    // A page of another class under that name casts to null and is treated like a missing one.
    auto* page = main ? qobject_cast<qm::transactions::frmUserTransactions*>(main->UserForm(QStringLiteral("Transactions"))) : nullptr;
    if (!page) {
        qm::shell::CommandNotAvailable(QStringLiteral("the transaction register's account services"));
        qm::RaiseError(438, QStringLiteral("The transaction register is not available."), kForm);
    }
    return page;
}

// May return null when there is no main window or task page; callTasks turns that into an error.
QWidget* tasksPage()
{
    frmMain* main = frmMain::instance();
    return main ? main->UserForm(QStringLiteral("Tasks")) : nullptr;
}

// A call by name on the task page that must succeed.
template <typename... Args> void callTasks(const char* member, Args... args)
{
    // The member is found by name at run time, so its name and argument types must match exactly
    // or invokeMethod returns false. The direct connection runs it before returning, which is why
    // callers can read their Q_RETURN_ARG variable at once. Success here means that the call was
    // made, not that the member's own result was good.
    QWidget* page = tasksPage();
    if (!page || !QMetaObject::invokeMethod(page, member, Qt::DirectConnection, args...)) {
        qm::shell::CommandNotAvailable(QStringLiteral("the task list's ") + QLatin1String(member));
        qm::RaiseError(438, QStringLiteral("The task list cannot ") + QLatin1String(member), kForm);
    }
}

} // namespace

// ---- Wiring ----

void frmUserAssets::connectCommands()
{
    // The index is captured by value, so each box keeps its own number after the loop has ended.
    // Boxes not on the form are skipped.
    for (int i = 0; i < 6; ++i)
        if (auto* box = ctl<QCheckBox>("chkSetReminder", i))
            connect(box, &QCheckBox::clicked, this, [this, i]() { chkSetReminder_Click(i); });
    const std::pair<const char*, void (frmUserAssets::*)()> buttons[] = {
        {"cmdExpireTenancy", &frmUserAssets::cmdExpireTenancy_Click},
        {"cmdRenewTenancy", &frmUserAssets::cmdRenewTenancy_Click},
        {"cmdDeleteHistoryItem", &frmUserAssets::cmdDeleteHistoryItem_Click},
    };
    // Buttons not found on the form are passed over without an error.
    for (const auto& [name, handler] : buttons)
        if (auto* b = ctl<vbuFlatTextButton>(name))
            connect(b, &vbuFlatTextButton::Click, this, handler);
    if (auto* b = ctl<vbuFlatTextButton>("cmdPrintHistory"))
        connect(b, &vbuFlatTextButton::Click, this, [this]() { cmdPrintHistory_Click(); });
}

void frmUserAssets::notify(const QString& code)
{
    // When a notifier is set it takes the message instead of the main window; the two are never
    // both told.
    if (m_notifier) {
        m_notifier(code);
        return;
    }
    if (frmMain* main = frmMain::instance())
        main->NotifyOfUpdate(code);
}

void frmUserAssets::disableSelectionLinks()
{
    // The links are addressed by position, so each is checked against the number present: a bar
    // with eight links has 1 and 6 disabled and 9 skipped.
    if (qm::shell::NavBarForm* bar = navBar())
        for (int link : {1, 6, 9})
            if (link < bar->lblSideBarActions().size())
                qm::shell::SetLinkEnabled(bar->lblSideBarActions()[link], 0);
}

// ---- The record writer ----

void frmUserAssets::WriteInputFields(const QString& SQL, const QVariantList& Params)
{
    // Fills the record but does not save it: the caller must call Update on the record set
    // afterwards, and must hold the transaction that undoes the contacts added here if a later
    // field fails.
    clsADOAccess* db = gDBAccess;
    if (!db)
        qm::RaiseError(91, QStringLiteral("There is no open data file."), QStringLiteral("WriteInputFields"));
    InhibitGuard inhibit(this);
    const QString source = QStringLiteral("WriteInputFields");

    // Names typed into the contact combos become contacts first (in a slot of their own).
    for (const char* name : kContactCombos) {
        // A fresh error object for each combo, so an error from one name is not mistaken for the
        // next one's. A result of 0 alone is no failure; it becomes one when an error number comes
        // with it.
        clsError error;
        if (qm::shell::AddContactFromCombo(*db, ctl<QComboBox>(name), QString(), &error) == 0 && error.Number() != 0)
            qm::RaiseError(error.Number(), error.Description(), error.Source().isEmpty() ? source : error.Source());
    }
    // With an empty statement the record already open in the current slot is filled. Otherwise the
    // statement must find a row; an empty result is raised as an error, as there would be nothing
    // to write to.
    if (!SQL.isEmpty()) {
        if (db->RunCommand(SQL, Params) != 0 || !db->RecordSet()->isOpen() || db->RecordSet()->Eof())
            raiseFailure(QStringLiteral("The holding's record could not be opened."), source);
    }

    // The type combo decides which columns are written, so the statement passed in must open the
    // same kind of holding.
    const bool property = ctl<QComboBox>("cmbInputAssetType")->currentText() == QLatin1String("Property");
    // Stops at the first column that refuses its value and names it in the message, so the user
    // can tell which input to correct.
    auto set = [&](const char* column, const QVariant& value) {
        if (db->SetField(QString::fromLatin1(column), value) != 0)
            raiseFailure(QStringLiteral("The value of %1 could not be stored: %2").arg(QLatin1String(column), CurrentError().description),
                         source);
    };
    // Reads a line edit, a multi-line box or a combo alike; a missing control or one of another
    // kind gives an empty text.
    auto text = [&](const char* name, int index = -1) -> QString {
        QWidget* w = FindControl(QString::fromLatin1(name), this, index);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text();
        if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            return m->toPlainText();
        if (auto* c = qobject_cast<QComboBox*>(w))
            return c->currentText();
        return QString();
    };
    auto number = [&](const char* name, int index = -1) { return StrToDbl(text(name, index)); };
    // Percentages are typed as whole figures and stored as fractions: 2.5 becomes 0.025.
    auto percent = [&](const char* name) { return StrToDbl(text(name)) / 100.0; };
    auto code = [&](const char* name) { return GetComboItemData(ctl<QComboBox>(name)); };
    // A contact or property chosen in a combo; none is stored as 0.
    auto record = [&](const char* name) { return std::max(0, GetComboItemData(ctl<QComboBox>(name))); };
    auto tick = [&](const char* name) { return ctl<QCheckBox>(name)->isChecked() ? 1 : 0; };
    // Keeps the time of day; a picker without a date stores null.
    auto picker = [&](const char* name) -> QVariant {
        auto* d = ctl<QDateTimeEdit>(name);
        return pickerHasDate(d) ? QVariant(d->dateTime()) : nullValue();
    };
    // Stores midnight of the chosen day. With emptyAsZero a missing date becomes 0 instead of
    // null, as used for the four reference dates.
    auto dateOnly = [&](const char* name, bool emptyAsZero = false) -> QVariant {
        auto* d = ctl<QDateTimeEdit>(name);
        if (!pickerHasDate(d))
            return emptyAsZero ? QVariant(0.0) : nullValue();
        return QVariant(d->date().startOfDay());
    };

    set("CurrentValue", number("txtInputCurrentValue"));
    set("CurrentValueDate", qm::Clock::now());
    set("PurchaseCost", number("txtInputPurchaseCost"));
    // Columns particular to one kind of holding; the shared ones stand before and after. The same
    // name box feeds AssetName or PropertyName, and the county comes from the box that fits the
    // localisation, cut to 25 characters.
    if (!property) {
        set("AssetName", text("txtInputName"));
        set("AssetType", code("cmbInputAssetType"));
        set("MaturityDate", picker("txtInputMaturityDate"));
        set("OpeningBalance", number("txtInputOpeningBalance"));
    } else {
        set("Address1", text("txtInputAddress1"));
        set("Address2", text("txtInputAddress2"));
        set("City", text("txtInputCity"));
        set("County", text(gDefaultLocalisation == QLatin1String("UK") ? "txtInputCountyUK" : "txtInputCountyUS").left(25));
        set("Country", code("cmbInputCountry"));
        set("Postcode", text("txtInputPostcode"));
        set("AvailableToRentFrom", picker("txtInputAvailableToRentFrom"));
        set("FireCompliantDate", picker("txtInputFireCompliantDate"));
        set("PropertyName", text("txtInputName"));
        set("GasCompliantDate", picker("txtInputGasCompliantDate"));
        set("ElectricalCompliantDate", picker("txtInputElectricalCompliantDate"));
        set("BuildingInsurance", text("txtInputBuildingInsurance"));
        set("ContentsInsurance", text("txtInputContentsInsurance"));
        set("BuildingExpiryDate", picker("txtInputBuildingExpiryDate"));
        set("ContentsExpiryDate", picker("txtInputContentsExpiryDate"));
        set("LeaseExpiryDate", picker("txtInputLeaseExpiryDate"));
        // The leading number, to the nearest whole; a byte column refuses anything outside 0 to 255.
        set("Bedrooms", qlonglong(std::llround(qm::LeadingNumber(text("txtInputRooms")))));
        set("BuildingInsuranceAmount", number("txtInputBuildingInsuranceAmt"));
        set("ContentsInsuranceAmount", number("txtInputContentsInsuranceAmt"));
        set("ContentsInsuranceCertRec", tick("chkInputContentsCertReceived"));
        set("BuildingInsuranceCertRec", tick("chkInputBuildingCertReceived"));
        set("BuildingInsuranceContactID", record("cmbBuildingInsuranceContactID"));
        set("ContentsInsuranceContactID", record("cmbContentsInsuranceContactID"));
        set("DesiredRentFreq", code("cmbDesiredRentFreq"));
    }
    set("Notes", text("txtInputNotes"));
    set("AgencySaleFee", percent("txtInputSaleFee"));
    set("AquisitionDate", dateOnly("txtInputAquisitionDate"));
    set("EstimatedCosts", number("txtInputEstimatedCosts"));
    set("EstimatedIncome", number("txtInputEstimatedIncome"));
    set("CapitalAppreciation", percent("txtInputCapitalAppreciation"));
    set("IncomeAppreciation", percent("txtInputIncomeAppreciation"));
    set("AccountNumber", text("txtInputAccountNumber"));
    set("SortCode", text("txtInputSortCode"));
    set("OwnerID", record("cmbInputOwnerID"));
    set("ProviderID", record("cmbInputProviderID"));
    set("TaxDeductable", tick("chkInputTaxDeductable"));
    set("Currency", code("cmbInputCurrency"));
    set("ManagedByID", record("cmbManagedBy"));
    // Some of these columns, such as EndDate and AgreementActive, belong to tblAgreements. They
    // can be set here because the callers' statement for a property joins that table, so one
    // record covers both.
    if (property) {
        set("IsContainer", tick("chkInputContainerProperty"));
        set("SubUnitOfPropertyID", record("cmbInputSubUnitOfPropertyID"));
        set("PropertyType", code("cmbInputPropertyType"));
        set("HeatingType", code("cmbInputHeatingType"));
        set("Condition", code("cmbInputCondition"));
        set("LeaseType", code("cmbInputLeaseType"));
        set("Garden", tick("chkInputGarden"));
        set("DesiredRent", number("txtInputDesiredRent"));
        set("StartDate", dateOnly("txtInputStartDate"));
        set("EndDate", dateOnly("txtInputEndDate"));
        set("RentalAmount", number("txtInputRentalAmount"));
        set("AgreementNotes", text("txtAgreementNotes"));
        set("StartGasReading", number("txtInputStartGasReading"));
        set("StartElectricityReading", number("txtInputStartElectricityReading"));
        set("OtherReading", number("txtInputOtherReading"));
        set("EndGasReading", number("txtInputEndGasReading"));
        set("EndElectricityReading", number("txtInputEndElectricityReading"));
        set("EndOtherReading", number("txtInputEndOtherReading"));
        set("Notice", double(StrToLng(text("txtInputNotice"))));
        set("AgreementType", code("cmbInputAgreementType"));
        set("PaymentsPerYear", code("cmbInputPaymentsPerYear"));
        set("Signatory1ContactID", record("cmbInputSignatory1ContactID"));
        set("Signatory2ContactID", record("cmbInputSignatory2ContactID"));
        set("Referee1ContactID", record("cmbReferee1"));
        set("Referee2ContactID", record("cmbReferee2"));
        set("Reference1TakenUp", dateOnly("txtInputRefTakenUp1", true));
        set("Reference2TakenUp", dateOnly("txtInputRefTakenUp2", true));
        set("Reference1Accepted", dateOnly("txtInputRefAccepted1", true));
        set("Reference2Accepted", dateOnly("txtInputRefAccepted2", true));
        set("AgreementActive", tick("chkInputAgreementActive"));
        set("BreakClause", tick("chkInputBreakClause"));
    }
    // The position in each list is the control's index: income box 2 goes to InterestIncome, cost
    // box 2 to LegalAdminExpense.
    const char* incomes[4] = {"RentalIncome", "DividendIncome", "InterestIncome", "OtherIncome"};
    const char* costs[4] = {"ServiceExpense", "RepairExpense", "LegalAdminExpense", "OtherExpense"};
    for (int i = 0; i < 4; ++i)
        set(incomes[i], number("txtIncome", i));
    for (int i = 0; i < 4; ++i)
        set(costs[i], number("txtCost", i));

    // Updating a holding moves its scheduled items to its currency (adding one has none to move).
    if (m_writingUpdate && m_activeSelectionID > 0) {
        // The filled record is still unsaved in the current slot, so the account lookup and the
        // update run in slot 3. Running them in the same slot would replace that record before the
        // caller's Update.
        const int slot = db->CurrentRecordset();
        db->setCurrentRecordset(3);
        const int account = GetHostTransactionAccount(*db, property ? kHostProperty : kHostAsset, m_activeSelectionID);
        // A holding without a transaction account has no items to move; status 0 lets it pass as a
        // success.
        const int status = account > 0 ? db->RunCommand(QStringLiteral("UPDATE tblScheduledItems SET Currency=? WHERE AccountID=?"),
                                                        {code("cmbInputCurrency"), account})
                                       : 0;
        // Put back before the status is looked at, so the caller's slot is current again whether
        // or not the update worked.
        db->setCurrentRecordset(slot);
        if (status != 0)
            raiseFailure(QStringLiteral("The scheduled items could not be moved to the holding's currency."), source);
    }
}

// ---- Adding ----

void frmUserAssets::cmdEnter_Click(int)
{
    addHolding();
}

// Adds a holding in three stages: check the inputs, write everything in one transaction, then
// notify and clear the form. A failure in the second stage returns before the third, so the user's
// inputs stay.
void frmUserAssets::addHolding()
{
    // Cleared first, so an early return or a failure leaves 0 here and not the id of an earlier
    // holding.
    m_lastItemIDAdded = 0;
    const QString assetType = ctl<QComboBox>("cmbInputAssetType")->currentText();
    const bool property = assetType == QLatin1String("Property");
    if (ValidateForm(this, false) != 0)
        return;
    clsADOAccess* db = gDBAccess;
    if (!db)
        return;
    auto* currentValueBox = ctl<QLineEdit>("txtInputCurrentValue");
    // A current value of zero takes over the purchase cost: with 1000 typed as cost and no value,
    // the holding is stored at 1000 and gets an opening valuation of 1000. The box itself is
    // changed, because WriteInputFields reads it again.
    if (StrToDbl(currentValueBox->text()) == 0)
        currentValueBox->setText(ctl<QLineEdit>("txtInputPurchaseCost")->text());
    const double currentValue = StrToDbl(currentValueBox->text());
    const double cashCost = StrToDbl(ctl<QLineEdit>("txtInputCashCost")->text());
    const QString name = ctl<QLineEdit>("txtInputName")->text();
    auto* acquired = ctl<QDateTimeEdit>("txtInputAquisitionDate");
    // Without a chosen date this stays invalid and is passed on like that with the capital cost.
    const QDateTime acquisitionDate = pickerHasDate(acquired) ? acquired->date().startOfDay() : QDateTime();

    QList<QComboBox*> contactCombos;
    for (const char* c : kContactCombos)
        contactCombos << ctl<QComboBox>(c);
    const ComboSnapshot combos(contactCombos);
    // Declared outside the try block because the id is needed after the commit.
    int newId = 0;
    {
    // The extra braces end this guard before the page is refreshed below; otherwise refreshing
    // would still be inhibited at that point.
    InhibitGuard inhibit(this);
    try {
        // Leaving the block by an exception destroys this guard uncommitted, so the rows are
        // already rolled back when the handler starts.
        qm::TransactionGuard transaction(db, kForm);
        qm::transactions::frmUserTransactions* transactions = transactionsPage();
        // The account comes first because the new property or asset row is created with its
        // number.
        const int account = transactions->CreateTransAccount();
        QString select;
        if (property) {
            newId = db->AddRecord({QStringLiteral("TransactionAccountID")}, {account}, QStringLiteral("tblProperties"),
                                  QStringLiteral("PropertyID"));
            const int agreementId = db->AddRecord({QStringLiteral("PropertyID")}, {newId}, QStringLiteral("tblAgreements"),
                                                  QStringLiteral("AgreementID"));
            // Both ids are checked together, before either is used in a further update or in the
            // SELECT.
            if (newId <= 0 || agreementId <= 0)
                raiseFailure(QStringLiteral("The new property's rows could not be added."), kForm);
            // The two rows point at each other: the agreement got the property's id when it was
            // added, but the property can get the agreement's id only now that both exist.
            if (db->UpdateField({QStringLiteral("AgreementID")}, {agreementId}, QStringLiteral("tblProperties"),
                                QStringLiteral("SELECT * FROM tblProperties WHERE PropertyID=?"), {newId})
                != 0)
                raiseFailure(QStringLiteral("The new property could not be linked to its agreement."), kForm);
            select = QStringLiteral("SELECT tblAgreements.*, tblProperties.* FROM tblProperties LEFT JOIN tblAgreements ON "
                                    "tblProperties.PropertyID = tblAgreements.PropertyID WHERE tblProperties.PropertyID=? AND "
                                    "tblAgreements.AgreementID=?");
            WriteInputFields(select, {newId, agreementId});
        } else {
            newId = db->AddRecord({QStringLiteral("TransactionAccountID")}, {account}, QStringLiteral("tblAssets"), QStringLiteral("AssetID"));
            if (newId <= 0)
                raiseFailure(QStringLiteral("The new asset's row could not be added."), kForm);
            WriteInputFields(QStringLiteral("SELECT * FROM tblAssets WHERE AssetID=?"), {newId});
        }
        // Saves the fields WriteInputFields has set. It comes before storeCashBalance, whose value
        // would otherwise be overwritten by the typed one.
        db->RecordSet()->Update();

        // The opening valuation is dated today at midnight, not on the acquisition date; a value
        // of zero adds none.
        if (currentValue != 0)
            transactions->AddValuationTransaction(account, currentValue, QString(), QDateTime(qm::Clock::today(), QTime(0, 0)), false);
        if (cashCost != 0)
            transactions->AddTransaction(account, cashCost, acquisitionDate, QString(), -1, qm::transactions::kCategoryAcquisitionCost, -1,
                                         qm::transactions::kTypeCapitalCost, QStringLiteral("Cash spent to acquire asset"), false, true,
                                         QString(), 0, true);
        // Comes after the valuation and cost transactions, so the balance is worked out with them
        // already on the account.
        if (!property && assetType == kCashAccount)
            storeCashBalance(db, account, newId);
        if (property) {
            callTasks("RefreshDropdowns");
            for (int i = 0; i < 6; ++i) {
                auto* date = ctl<QDateTimeEdit>(kReminders[i].picker);
                // A task needs both the tick and a date; a tick alone is passed over.
                if (!ctl<QCheckBox>("chkSetReminder", i)->isChecked() || !pickerHasDate(date))
                    continue;
                const QDateTime due = date->date().startOfDay();
                // The interval is added as it stands, so a reminder ahead of the due date needs a
                // negative one: -7 turns 15 March into 8 March.
                const QDateTime reminder = due.addDays(gDefaultAutoRemindInterval);
                int taskId = 0;
                callTasks("AddNewTask", Q_RETURN_ARG(int, taskId), Q_ARG(QString, name + QStringLiteral(": ") + QLatin1String(kReminders[i].addText)),
                          Q_ARG(double, 0.0), Q_ARG(QDateTime, due), Q_ARG(int, newId), Q_ARG(QDateTime, reminder));
                // The task's id is kept with the property, which lets UpdateTask move or delete
                // that task later.
                if (db->UpdateField({QString::fromLatin1(kReminders[i].idColumn)}, {taskId}, QStringLiteral("tblProperties"),
                                    QStringLiteral("SELECT * FROM tblProperties WHERE PropertyID=?"), {newId})
                    != 0)
                    raiseFailure(QStringLiteral("The reminder task could not be linked to the property."), kForm);
            }
        }
        // Must stay the last step of the block: whatever fails before it is undone, and nothing
        // after it can be.
        transaction.commit(QStringLiteral("The new holding could not be saved."));
    } catch (const qm::QmError& e) {
        // The transaction undoes the database rows but not the screen, so the combos have to be
        // put back here. Left alone, they would offer contacts that no longer exist.
        combos.restore();
        m_lastItemIDAdded = 0;
        LogError(e.number(), e.description() + QStringLiteral(" (") + e.source() + QLatin1Char(')'));
        qm::shell::ReportError(QStringLiteral("Failed in Enter function in form ") + kForm, -1, true);
        return;
    }
    }
    // Sent after the commit, so whoever is told can already read the new rows.
    notify(property ? QStringLiteral("PROP") : QStringLiteral("ASSE"));
    m_lastItemIDAdded = newId;

    // The flag is cleared after the notification, so the test below responds to staleness set
    // while the inputs were being cleared. In that case the page is activated again; otherwise
    // refreshing the data is enough.
    setStale(false);
    InputFrameClear(false);
    if (IsStale())
        Form_Activate();
    else
        RefreshData();
}

// ---- Updating ----

void frmUserAssets::cmdUpdate_Click(int)
{
    updateHolding();
}

// Writes the inputs over the selected holding, then asks about old acquisition costs if the
// acquisition date has changed. The question comes after the commit, so answering no leaves the
// update in place.
void frmUserAssets::updateHolding()
{
    // Copied because the selection is reset once the holding has been saved.
    const int id = m_activeSelectionID;
    if (id == 0) {
        qm::MessageOK(QStringLiteral("The request could not be completed"), QStringLiteral("Select the asset to update!"));
        return;
    }
    const QString key = SelectedKey();
    // The key's first letter tells the kind: "P12" is a property, "A12" an asset. With no key, the
    // kind remembered with the selection is used.
    const bool property = key.isEmpty() ? m_activeSelectionIsProperty : key.startsWith(QLatin1Char('P'));
    if (ValidateForm(this, false) != 0)
        return;
    clsADOAccess* db = gDBAccess;
    if (!db)
        return;
    const bool cashAccount = ctl<QComboBox>("cmbInputAssetType")->currentText() == kCashAccount;
    const QString name = ctl<QLineEdit>("txtInputName")->text();

    QList<QComboBox*> contactCombos;
    for (const char* c : kContactCombos)
        contactCombos << ctl<QComboBox>(c);
    const ComboSnapshot combos(contactCombos);
    // The account and the earlier date outlive the transaction block because the question at the
    // end needs both.
    int account = 0;
    QDateTime storedAcquisition;
    {
        InhibitGuard inhibit(this);
        try {
            qm::TransactionGuard transaction(db, kForm);
            QString select;
            if (property) {
                // A property without a current agreement gets one, so the tenancy fields have a row to go to.
                QVariant current;
                // Any result other than 0 is taken to mean that the property has no unfiled
                // agreement.
                if (db->GetField(QStringLiteral("AgreementID"), current, QStringLiteral("tblAgreements"),
                                 QStringLiteral("SELECT AgreementID FROM tblAgreements WHERE PropertyID=? AND Filed=0"), {id})
                    != 0) {
                    const int agreementId = db->AddRecord({QStringLiteral("PropertyID")}, {id}, QStringLiteral("tblAgreements"),
                                                          QStringLiteral("AgreementID"));
                    // The new agreement is also linked from the property's side, as in addHolding;
                    // if either step fails, the whole update is undone.
                    if (agreementId <= 0
                        || db->UpdateField({QStringLiteral("AgreementID")}, {agreementId}, QStringLiteral("tblProperties"),
                                           QStringLiteral("SELECT * FROM tblProperties WHERE PropertyID=?"), {id})
                            != 0)
                        raiseFailure(QStringLiteral("The property's current agreement could not be added."), kForm);
                }
                // Finds the agreement by its not being filed, where addHolding uses the id it has
                // just received.
                select = QStringLiteral("SELECT tblAgreements.*, tblProperties.* FROM tblProperties LEFT JOIN tblAgreements ON "
                                        "tblProperties.PropertyID = tblAgreements.PropertyID WHERE tblProperties.PropertyID=? AND "
                                        "tblAgreements.Filed=0");
            } else {
                select = QStringLiteral("SELECT * FROM tblAssets WHERE AssetID=?");
            }
            QVariant stored;
            // Read before WriteInputFields runs, since afterwards the record holds the new date
            // and no change could be detected. A null or 0 counts as no earlier date.
            db->GetField(QStringLiteral("AquisitionDate"), stored, QString(),
                         property ? QStringLiteral("SELECT AquisitionDate FROM tblProperties WHERE PropertyID=?")
                                  : QStringLiteral("SELECT AquisitionDate FROM tblAssets WHERE AssetID=?"),
                         {id});
            if (!stored.isNull() && stored.toDouble() != 0)
                storedAcquisition = qm::fromOleDate(stored.toDouble());
            // Tells WriteInputFields to move the scheduled items to the holding's currency. It is
            // a member, so it must be reset on both ways out; left set, a later add with a holding
            // still selected would change that holding's items.
            m_writingUpdate = true;
            try {
                WriteInputFields(select, {id});
            } catch (...) {
                m_writingUpdate = false;
                throw;
            }
            m_writingUpdate = false;
            clsRecordset* rs = db->RecordSet();
            // The property statement joins two tables, so the column is named with its table; the
            // asset statement reads one and uses the plain name.
            account = rs->Fields(property ? QStringLiteral("tblProperties.TransactionAccountID") : QStringLiteral("TransactionAccountID")).toInt();
            rs->Update();
            // After the Update, so the worked-out balance replaces the typed value.
            if (!property && cashAccount)
                storeCashBalance(db, account, id);
            if (property) {
                // Three cases for each date: without a date the linked task is removed, with a
                // date and a tick it is moved or added, and with a date but no tick the existing
                // task is left as it is.
                for (int i = 0; i < 6; ++i) {
                    auto* date = ctl<QDateTimeEdit>(kReminders[i].picker);
                    const QString column = QString::fromLatin1(kReminders[i].idColumn);
                    if (!pickerHasDate(date)) {
                        // The invalid due date is what tells UpdateTask to unlink and delete.
                        UpdateTask(id, column, QString(), QDateTime(), QDateTime(), false);
                    } else if (ctl<QCheckBox>("chkSetReminder", i)->isChecked()) {
                        const QDateTime due = date->dateTime();
                        UpdateTask(id, column, name + QStringLiteral(": ") + QLatin1String(kReminders[i].updateText),
                                   due.addDays(gDefaultAutoRemindInterval), due, true);
                    }
                }
            }
            transaction.commit(QStringLiteral("The holding could not be saved."));
        } catch (const qm::QmError& e) {
            // As in addHolding, the rows are already rolled back here; the selection is kept, so
            // the user can correct the input and update again.
            combos.restore();
            LogError(e.number(), e.description() + QStringLiteral(" (") + e.source() + QLatin1Char(')'));
            qm::shell::ReportError(QStringLiteral("Failed in Update function in form ") + kForm, -1, true);
            return;
        }
    }
    notify(property ? QStringLiteral("PROP") : QStringLiteral("ASSE"));
    // Set before Form_Activate, so the page is already marked stale when it is activated.
    setStale(true);
    // With the selection gone, the links that act on it are disabled as well, and another update
    // stops at the check for id 0 until a holding is chosen.
    m_activeSelectionID = 0;
    m_activeSelectionTransactionAccount = 0;
    disableSelectionLinks();
    Form_Activate();

    auto* acquired = ctl<QDateTimeEdit>("txtInputAquisitionDate");
    const QDate written = pickerHasDate(acquired) ? acquired->date() : QDate();
    // Days are compared without their times. Two missing dates are equal, so no question is asked;
    // a date added or taken away counts as a change.
    if (written == (storedAcquisition.isValid() ? storedAcquisition.date() : QDate()))
        return;
    const QString question = QStringLiteral("You have changed the acquisition date of this item. You should check that any acquisition costs associated")
        + QStringLiteral(" with this item are still correct.") + QStringLiteral("\r\n\r\n") + QStringLiteral("Do you want to do this now?");
    // Any answer but 6 ends the command here, with the holding already saved.
    if (qm::MessageYesNo(question, QStringLiteral("Update historical data?"), 0, 0) != 6)
        return;
    frmMain* main = frmMain::instance();
    auto* transactions = main ? qobject_cast<qm::transactions::frmUserTransactions*>(main->UserForm(QStringLiteral("Transactions"))) : nullptr;
    // The holding is committed by now, so a missing register is reported and not raised as an
    // error, unlike in transactionsPage.
    if (!transactions) {
        qm::shell::CommandNotAvailable(QStringLiteral("the transaction register"));
        return;
    }
    transactions->SetDisplayedAccount(account);
    // Ticked before the search at the end, which looks for an entry marked as special.
    if (auto* special = transactions->findChild<QCheckBox*>(QStringLiteral("chkIncludeSpecial")))
        special->setChecked(true);
    main->SetNavBarForm(QStringLiteral("Transactions"));
    main->SetUserForm(QStringLiteral("Transactions"), false);
    transactions->FindItem(QStringLiteral("Acquisition cost[special]"), true);
}

// ---- Reminders ----

void frmUserAssets::chkSetReminder_Click(int Index)
{
    // Keeps the index within the six entries of kReminders.
    if (Index < 0 || Index > 5)
        return;
    auto* box = ctl<QCheckBox>("chkSetReminder", Index);
    auto* date = ctl<QDateTimeEdit>(kReminders[Index].picker);
    // Ticking a reminder without a date proposes today's date a year on; a date already chosen is
    // kept, and unticking changes nothing. From 29 February the proposal falls on 28 February.
    if (box && box->isChecked() && !pickerHasDate(date))
        date->setDateTime(qm::Clock::today().addYears(1).startOfDay());
}

// Keeps the task behind one reminder column in step with its date. A valid due date moves the
// linked task or adds a new one; an invalid one clears the link and deletes the task. It returns 0
// on every path, so callers learn of a failed write through the exception, which undoes the whole
// update.
int frmUserAssets::UpdateTask(int PropertyID, const QString& ReminderColumn, const QString& TaskText, const QDateTime& ReminderDate,
                              const QDateTime& DueDate, bool)
{
    clsADOAccess* db = gDBAccess;
    QVariant stored;
    // A column that cannot be read is reported and this reminder is skipped; nothing is raised, so
    // the rest of the update goes on.
    if (!db || db->GetField(ReminderColumn, stored, QStringLiteral("tblProperties"),
                            QStringLiteral("SELECT * FROM tblProperties WHERE PropertyID=?"), {PropertyID})
                   != 0) {
        qm::shell::ReportError(QStringLiteral("Error %1 (%2) in procedure UpdateTask of Form frmUserAssets")
                                   .arg(CurrentError().number)
                                   .arg(CurrentError().description),
                               -1, true);
        return 0;
    }
    // Tells a null column, which never had a task, from one holding a number. For null no move is
    // tried and a task is added directly.
    const bool isStored = !stored.isNull() && stored.isValid();
    const int storedId = isStored ? stored.toInt() : 0;
    // Raises when the link cannot be written, so a task is not left without its property pointing
    // to it.
    auto storeId = [&](int taskId) {
        if (db->UpdateField({ReminderColumn}, {taskId}, QStringLiteral("tblProperties"),
                            QStringLiteral("SELECT * FROM tblProperties WHERE PropertyID=?"), {PropertyID})
            != 0)
            raiseFailure(QStringLiteral("The reminder task could not be linked to the property."), kForm);
    };
    if (DueDate.isValid()) {
        if (isStored) {
            // Starts at 1, so only an explicit 0 from the task page counts as moved. With any
            // other result the code goes on to add a new task, whose id then replaces the stored
            // one.
            int moved = 1;
            callTasks("UpdateSpecifiedDueAndReminder", Q_RETURN_ARG(int, moved), Q_ARG(int, storedId), Q_ARG(QDateTime, ReminderDate),
                      Q_ARG(QDateTime, DueDate), Q_ARG(bool, true), Q_ARG(bool, true));
            if (moved == 0)
                return 0;
        }
        int taskId = 0;
        callTasks("AddNewTask", Q_RETURN_ARG(int, taskId), Q_ARG(QString, TaskText), Q_ARG(double, 0.0),
                  Q_ARG(QDateTime, DueDate.date().startOfDay()), Q_ARG(int, PropertyID), Q_ARG(QDateTime, ReminderDate));
        // Runs after the call has returned, since the new id is not known before.
        storeId(taskId);
        return 0;
    }
    // The link is cleared before the task is deleted. Should the delete call fail, its exception
    // undoes this change too, so the property does not lose its link.
    storeId(0);
    // A stored 0 or a null has no task behind it, so there is nothing to delete.
    if (storedId > 0) {
        int result = 0;
        callTasks("DeleteTask", Q_RETURN_ARG(int, result), Q_ARG(int, storedId), Q_ARG(bool, true));
    }
    return 0;
}
