// The scheduled-item dialog (see frmschedinput.h).
#include "frmschedinput.h"

#include "accounts.h"
#include "categoryboxes.h"
#include "clock.h"
#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "controls/datepicker.h"
#include "controls/vbuflattextbutton.h"
#include "convert/conversions.h"
#include "dialogs/messagedialogs.h"
#include "dialogseam.h"
#include "entryboxes.h"
#include "errorlog.h"
#include "lists/controlroutines.h"
#include "lists/listroutines.h"
#include "lookups.h"
#include "convert/numbertext.h"
#include "mainwindow/frmmain.h"
#include "oledate.h"
#include "settings/appstate.h"
#include "settings/settings.h"
#include "support/modqmspecific.h"
#include "transactionguard.h"
#include "transactionservices.h"
#include "validation/validateform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

namespace qm::transactions {

namespace {
// Runs the dialog in which a scheduled item is entered or edited, and stores it in
// tblScheduledItems. A caller begins with PrepForNewBill or PrepopulateForm; both reset the
// controls, refill the lists and set m_newItem, m_scheduleId and m_itemType, which the later steps
// read. Pressing OK reaches inputAccepted, which checks categories, date and the remaining input
// in turn and then has CommitChanges write the row in a transaction. In between, the handlers of
// the frequency list and the "No end date" box keep the repeat count box in step with them.
const QString kFormName = QStringLiteral("frmSchedInput");
// This and kMonthly are item data of the frequency list: choosing -1 fixes the repeat count at 1,
// and 12 is the entry selected whenever the lists are refilled.
constexpr int kOneOff = -1;
constexpr int kMonthly = 12;
// Stored in RemainingInstances when "No end date" is ticked. PrepopulateForm reads every value
// below 1 as no end, so a stored 0 loads the same way as -2.
constexpr int kNoEnd = -2;

// Reads the global on each call instead of keeping a copy. The result can be null, which
// RefreshDropdowns, PrepopulateForm and CommitChanges test for.
clsADOAccess* dataAccess()
{
    return gDBAccess;
}

// Labels that no code looks up pass an empty name and get no object name.
QLabel* caption(QWidget* parent, const QString& name, const QString& text, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QGroupBox* frame(QWidget* parent, const QString& title)
{
    auto* g = new QGroupBox(title, parent);
    g->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; color: #000080; }"));
    return g;
}

// Joins the pieces as they are, so the caller's text must end with a space: "... bill id " with 17
// gives "... bill id 17. The error reported was: " and then the description, which may be empty.
void problem(QWidget* parent, const QString& what, int id, const QString& description)
{
    qm::DialogSeam::message(parent, QStringLiteral("Problem"),
                            what + QString::number(id) + QStringLiteral(". The error reported was: ") + description,
                            {QStringLiteral("OK")}, 0, 3);
}

// Gives the due date a time of 00:00, so that the stored TransactionDate stands for a whole day.
QDateTime midnight(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}
} // namespace

frmSchedInput::frmSchedInput(QWidget* parent)
    : FlatButtonDialog(kFormName, QStringLiteral("Scheduled Transaction Details"), parent)
{
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* root = new QVBoxLayout(this);

    QGroupBox* details = frame(this, QStringLiteral("Details of the transaction"));
    auto* g = new QGridLayout(details);
    g->addWidget(caption(details, QString(), QStringLiteral("* Required Field")), 0, 3, Qt::AlignRight);
    // A leading # in the tag goes with input the dialog requires. PrepForNewBill, PrepopulateForm
    // and chkRunForever_Click rewrite the tags of the outstanding and repeat count boxes when the
    // need for them changes.
    cmbAccountName = MakeEntryCombo(details, QStringLiteral("cmbAccountName"), QStringLiteral("#TEXTINPUT"), false,
                                    QStringLiteral("Where this transaction will be stored"));
    cmbInputCounterparty = MakeEntryCombo(details, QStringLiteral("cmbInputCounterparty"), QStringLiteral("#TEXTINPUT"), true);
    txtInputAmount = MakeEntryLine(details, QStringLiteral("txtInputAmount"), QStringLiteral("#CURRENCYINPUT"), 15,
                                   QStringLiteral("The total gross value of the transaction, including any tax"));
    QFont bold = txtInputAmount->font();
    bold.setBold(true);
    txtInputAmount->setFont(bold);
    txtInputTax = MakeEntryLine(details, QStringLiteral("txtInputTax"), QStringLiteral("CURRENCYINPUT"), 15);
    lblTax = caption(details, QStringLiteral("lblTax"), QStringLiteral("VAT:"));
    lblTax->setToolTip(QStringLiteral("The amount of VAT on this transaction"));
    txtInputOutstanding = MakeEntryLine(details, QStringLiteral("txtInputOutstanding"), QStringLiteral("CURRENCYINPUT"), 15,
                                        QStringLiteral("The amount outstanding from this bill"));
    txtInputOutstanding->setFont(bold);
    lblOutstanding = caption(details, QStringLiteral("lblOutstanding"), QStringLiteral("Outstanding: *"), true);
    cmbInputCategory = MakeEntryCombo(details, QStringLiteral("cmbInputCategory"), QStringLiteral("TEXTINPUT"), true);
    cmbInputSubcategory = MakeEntryCombo(details, QStringLiteral("cmbInputSubcategory"), QStringLiteral("TEXTINPUT"), true);
    txtNotes = MakeEntryLine(details, QStringLiteral("txtNotes"), QStringLiteral("TEXTINPUT"), 50,
                             QStringLiteral("Free text field to put notes in about this transaction. They are for your information only."));
    QHBoxLayout* ticks = MakeEntryTicks(details, chkToBeConfirmed, chkFlagged, chkMonitoringOnly);
    g->addWidget(caption(details, QString(), QStringLiteral("Account: *")), 1, 0);
    g->addWidget(cmbAccountName, 1, 1);
    g->addWidget(caption(details, QString(), QStringLiteral("Payee: *")), 2, 0);
    g->addWidget(cmbInputCounterparty, 2, 1);
    g->addWidget(caption(details, QString(), QStringLiteral("Total Amount: *"), true), 3, 0);
    g->addWidget(txtInputAmount, 3, 1);
    g->addWidget(lblTax, 4, 0);
    g->addWidget(txtInputTax, 4, 1);
    g->addWidget(lblOutstanding, 5, 0);
    g->addWidget(txtInputOutstanding, 5, 1);
    g->addWidget(caption(details, QString(), QStringLiteral("Category:")), 1, 2);
    g->addWidget(cmbInputCategory, 1, 3);
    g->addWidget(caption(details, QString(), QStringLiteral("Subcategory:")), 2, 2);
    g->addWidget(cmbInputSubcategory, 2, 3);
    g->addWidget(caption(details, QString(), QStringLiteral("Notes:")), 3, 2);
    g->addWidget(txtNotes, 3, 3);
    g->addLayout(ticks, 4, 3);
    root->addWidget(details);

    QGroupBox* when = frame(this, QStringLiteral("When and how often will this transaction take place?"));
    auto* w = new QGridLayout(when);
    w->addWidget(caption(when, QString(), QStringLiteral("* Required Field")), 0, 5, Qt::AlignRight);
    dtFirstRun = new QDateEdit(when);
    dtFirstRun->setObjectName(QStringLiteral("dtFirstRun"));
    dtFirstRun->setCalendarPopup(true);
    dtFirstRun->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    qm::KeepTypedDateParts(dtFirstRun);
    dtFirstRun->setToolTip(QStringLiteral("The date of the first transaction"));
    cmbInputFrequency = MakeEntryCombo(when, QStringLiteral("cmbInputFrequency"), QString(), false);
    txtInputRemainingInstances = MakeEntryLine(when, QStringLiteral("txtInputRemainingInstances"), QStringLiteral("#INTEGERINPUT"), 15,
                                               QStringLiteral("The number of times this transaction will repeat"));
    chkRunForever = new QCheckBox(QStringLiteral("No end date"), when);
    chkRunForever->setObjectName(QStringLiteral("chkRunForever"));
    chkRunForever->setToolTip(QStringLiteral("Tick to have this transaction repeat forever"));
    w->addWidget(caption(when, QString(), QStringLiteral("First due: *")), 1, 0);
    w->addWidget(dtFirstRun, 1, 1);
    w->addWidget(caption(when, QString(), QStringLiteral("Repeat every: *")), 1, 2);
    w->addWidget(cmbInputFrequency, 1, 3);
    w->addWidget(caption(when, QString(), QStringLiteral("Do this")), 2, 0);
    w->addWidget(txtInputRemainingInstances, 2, 1);
    w->addWidget(caption(when, QString(), QStringLiteral("times")), 2, 2);
    w->addWidget(chkRunForever, 2, 3);
    root->addWidget(when);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    root->addWidget(line);
    auto* bottom = new QHBoxLayout;
    lblPaymentDirection = MakePaymentDirectionLabel(this);
    bottom->addWidget(lblPaymentDirection);
    bottom->addWidget(makeTabStopButtons(), 1);
    root->addLayout(bottom);

    // Data access and item type are passed as functions, not values, because m_itemType is not
    // known until the dialog is prepared and can differ the next time it is filled.
    AttachCategoryBoxes(cmbInputCounterparty, cmbInputCategory, cmbInputSubcategory, [] { return gDBAccess; },
                        [this] { return m_itemType; }, kFormName);
    // These two signals also fire when code changes the control, but only if the state or index
    // really changes. Code that needs a handler's effect regardless must call the handler itself,
    // as PrepopulateForm does.
    connect(chkRunForever, &QCheckBox::toggled, this, [this] { chkRunForever_Click(); });
    connect(cmbInputFrequency, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cmbInputFrequency_Click(); });

    // The tax box is hidden for the dialog's life when the setting says so.
    if (gDefaultHideTaxField) {
        txtInputTax->hide();
        lblTax->hide();
    }
    routeKeys();
}

// Only 2 counts as money received; every other type, including 9, is shown as paid out.
void frmSchedInput::setDirection(int type)
{
    lblPaymentDirection->setText(type == 2 ? QStringLiteral("Money received") : QStringLiteral("Money paid out"));
}

// Refills all the lists and so replaces their entries, which means that stored values must be
// selected after this call, not before. Subcategories come last because they depend on the
// category selected at that moment. Without data access the lists stay as they are.
void frmSchedInput::RefreshDropdowns(bool HideProperty, bool HideAssets, bool HideLoans)
{
    clsADOAccess* d = dataAccess();
    if (!d)
        return;
    FillComboFromLUT(d, cmbInputFrequency, QStringLiteral("SELECT * from lutSelectionLookup WHERE Type=3 ORDER BY Value"),
                     QStringLiteral("Display"), QStringLiteral("Value"));
    cmbInputFrequency->setCurrentIndex(FindComboItemData(cmbInputFrequency, kMonthly));
    FillScheduleDropdowns(d, cmbInputCategory, cmbInputCounterparty, cmbAccountName, HideProperty, HideAssets, HideLoans);
    LoadSubcategories(d, cmbInputCategory, cmbInputSubcategory);
}

// Removes what an earlier filling left behind before either kind of load. If "No end date" was
// ticked, unticking it also runs chkRunForever_Click, which enables the repeat count box and makes
// it required again.
void frmSchedInput::resetControls()
{
    ClearNonFilterControls(this);
    for (QCheckBox* c : {chkFlagged, chkMonitoringOnly, chkRunForever, chkToBeConfirmed})
        c->setChecked(false);
    setUserCancel(false);
}

// Prepares an empty dialog for a new item, with ItemType 2 for income. The outstanding box is
// hidden because CommitChanges takes the whole amount as outstanding for a new item.
void frmSchedInput::PrepForNewBill(int ItemType)
{
    resetControls();
    RefreshDropdowns(false, false, true);
    txtInputRemainingInstances->clear();
    dtFirstRun->setDate(qm::Clock::today());
    // An invalid date never equals the one in the picker, so inputAccepted checks the first due
    // date of every new item.
    m_loadedDate = QDate();
    m_newItem = true;
    m_scheduleId = 0;
    m_itemType = ItemType;
    txtInputOutstanding->hide();
    lblOutstanding->hide();
    // The box is hidden, so its required mark has to go too; otherwise validation could ask for a
    // value the user cannot enter.
    txtInputOutstanding->setProperty("Tag", QStringLiteral("CURRENCYINPUT"));
    // Undoes the disabling that PrepopulateForm applies to an item of type 9.
    for (QWidget* c : {static_cast<QWidget*>(cmbInputCounterparty), static_cast<QWidget*>(txtInputAmount), static_cast<QWidget*>(txtInputTax)})
        c->setEnabled(true);
    setDirection(ItemType);
}

// Fills the dialog from one stored item and returns 0, or shows a message and returns 6 when the
// item cannot be read. The columns are copied into locals first, then the lists are refilled, and
// only then are the stored entries selected in them.
int frmSchedInput::PrepopulateForm(int ScheduleID)
{
    resetControls();
    m_newItem = false;
    txtInputOutstanding->show();
    lblOutstanding->show();
    txtInputOutstanding->setProperty("Tag", QStringLiteral("#CURRENCYINPUT"));
    m_scheduleId = ScheduleID;
    clsADOAccess* d = dataAccess();
    // The caller's current recordset slot is remembered here and put back on both ways out,
    // because the reading below switches between slots 0 and 1.
    const int slot = d ? d->CurrentRecordset() : 0;
    // The order inside the condition matters: slot 0 is selected before the command runs, and Eof
    // is asked only when the command succeeded.
    if (!d || (d->setCurrentRecordset(0), d->RunCommand(QStringLiteral("SELECT * FROM tblScheduledItems WHERE ScheduleID=?"), {ScheduleID})) != 0
        || d->RecordSet()->Eof()) {
        // When the query worked but found no row there is no error to report, so the description
        // is left empty.
        problem(this, QStringLiteral("There was a problem retrieving the information for scheduled bill id "), ScheduleID,
                d && d->RecordSet() && d->RecordSet()->Eof() ? QString() : CurrentError().description);
        if (d)
            d->setCurrentRecordset(slot);
        return 6;
    }
    const clsRecordset* rs = d->RecordSet();
    auto number = [rs](const char* name) { return rs->Fields(QLatin1String(name)).toDouble(); };
    auto flag = [rs](const char* name) { return rs->Fields(QLatin1String(name)).toInt() != 0; };
    const double amount = number("Amount");
    const double outstanding = number("Outstanding");
    txtInputAmount->setText(PlainNumberText(amount));
    // A stored outstanding amount of 0 is shown as the full amount: with an amount of 120, a
    // stored 0 shows 120, while a stored 45 shows 45.
    txtInputOutstanding->setText(PlainNumberText(outstanding == 0 ? amount : outstanding));
    txtInputTax->setText(PlainNumberText(number("VAT")));
    const double due = number("TransactionDate");
    // A stored date of 0 means none: m_loadedDate stays invalid, the picker shows today, and
    // inputAccepted then checks the picker's date as it does for a new item.
    m_loadedDate = due == 0 ? QDate() : qm::oleDateToDate(due);
    dtFirstRun->setDate(m_loadedDate.isValid() ? m_loadedDate : qm::Clock::today());
    const QVariant notes = rs->Fields(QStringLiteral("Notes"));
    txtNotes->setText(notes.isNull() ? QString() : notes.toString());
    const int counterparty = int(number("CounterpartyID"));
    const int category = int(number("CategoryID"));
    const int subcategory = int(number("SubcategoryID"));
    const int account = int(number("AccountID"));
    const int type = int(number("Type"));
    const int frequency = int(number("Frequency"));
    const int remaining = int(number("RemainingInstances"));
    const bool info = flag("InformationOnly");
    const bool unconfirmed = flag("UnConfirmed");
    const bool flagged = flag("Flagged");
    m_itemType = type == 2 ? 2 : 3;
    setDirection(type);

    // The lists are read on another slot, so the item's rows stay where they are.
    d->setCurrentRecordset(1);
    const bool loan = type == 9;
    // For type 9 the flags are true, true, false, which hides property and asset accounts and
    // keeps the loan ones; other types pass the opposite, as PrepForNewBill does.
    RefreshDropdowns(loan, loan, !loan);
    d->setCurrentRecordset(0);

    chkMonitoringOnly->setChecked(info);
    chkToBeConfirmed->setChecked(unconfirmed);
    chkFlagged->setChecked(flagged);
    // Payee, amount and tax can be seen but not changed on an item of type 9; they are enabled for
    // the others because an earlier item may have disabled them.
    for (QWidget* c : {static_cast<QWidget*>(cmbInputCounterparty), static_cast<QWidget*>(txtInputAmount), static_cast<QWidget*>(txtInputTax)})
        c->setEnabled(!loan);
    cmbInputCounterparty->setCurrentIndex(FindComboItemData(cmbInputCounterparty, counterparty));
    // The category must be selected before the subcategories are loaded again, since
    // RefreshDropdowns loaded those of whatever category was selected then. Only after that can
    // the stored subcategory be found in its list.
    SelectStoredCategory(d, cmbInputCategory, category);
    LoadSubcategories(d, cmbInputCategory, cmbInputSubcategory);
    cmbInputSubcategory->setCurrentIndex(FindComboItemData(cmbInputSubcategory, subcategory));
    cmbAccountName->setCurrentIndex(FindComboItemData(cmbAccountName, account));
    // Selected before the repeat count is filled in, because its handler writes 1 into the count
    // box for a one-off item and the stored count must be written last.
    cmbInputFrequency->setCurrentIndex(FindComboItemData(cmbInputFrequency, frequency));
    if (remaining < 1) {
        txtInputRemainingInstances->clear();
        chkRunForever->setChecked(true);
        chkRunForever_Click();
    } else {
        chkRunForever->setChecked(false);
        // resetControls has already unticked the box, so setChecked(false) raises no signal and
        // the handler has to be called here. The count is written after it.
        chkRunForever_Click();
        txtInputRemainingInstances->setText(QString::number(remaining));
    }
    d->setCurrentRecordset(slot);
    return 0;
}

// Keeps the count box and its required mark in step with "No end date": when ticked, the box is
// disabled and loses its #, so an empty count is accepted.
void frmSchedInput::chkRunForever_Click()
{
    if (chkRunForever->isChecked()) {
        txtInputRemainingInstances->setEnabled(false);
        txtInputRemainingInstances->setProperty("Tag", QStringLiteral("INTEGERINPUT"));
    } else {
        txtInputRemainingInstances->setEnabled(true);
        txtInputRemainingInstances->setProperty("Tag", QStringLiteral("#INTEGERINPUT"));
        // The handler also runs while the dialog is being filled, before it is shown, when moving
        // the focus would be out of place.
        if (isVisible())
            txtInputRemainingInstances->setFocus();
    }
}

// Fixes the count at 1 for a one-off item and lets the user choose again for any other frequency.
void frmSchedInput::cmbInputFrequency_Click()
{
    // The index is below 0 while the list is empty or nothing is selected, and there is no item
    // data to read then.
    if (cmbInputFrequency->currentIndex() < 0)
        return;
    if (GetComboItemData(cmbInputFrequency) == kOneOff) {
        txtInputRemainingInstances->setText(QStringLiteral("1"));
        chkRunForever->setChecked(false);
        // This call enables the count box, so the box has to be disabled after it; in the other
        // order a one-off item's count could be edited.
        chkRunForever_Click();
        txtInputRemainingInstances->setEnabled(false);
        chkRunForever->setEnabled(false);
    } else {
        // Leaving the one-off choice must not open the count box of an item without an end, so the
        // tick decides.
        txtInputRemainingInstances->setEnabled(!chkRunForever->isChecked());
        chkRunForever->setEnabled(true);
    }
}

// Today itself passes and only earlier dates are refused: on 10 June, the 10th is accepted and the
// 9th brings the message and returns the focus to the picker.
bool frmSchedInput::dtFirstRun_Validate()
{
    if (dtFirstRun->date() >= qm::Clock::today())
        return true;
    qm::MessageOK(QStringLiteral("Date must be in the future"), QStringLiteral("The first payment") + QStringLiteral(" must be on a date in the future."));
    dtFirstRun->setFocus();
    return false;
}

bool frmSchedInput::eventFilter(QObject* watched, QEvent* event)
{
    // The visibility test keeps the message from appearing when the picker loses the focus because
    // the dialog is being hidden.
    if (watched == dtFirstRun && event->type() == QEvent::FocusOut && isVisible()) {
        if (!dtFirstRun_Validate())
            return true;
    }
    return FlatButtonDialog::eventFilter(watched, event);
}

// Stops at the first check that fails and returns false, so CommitChanges is reached only when all
// of them have passed. Both category boxes may stay empty; the category is checked first because
// the subcategory is checked against it.
bool frmSchedInput::inputAccepted()
{
    // A name typed into a category box and not yet checked is checked now (the flat OK takes no focus).
    clsADOAccess* d = dataAccess();
    if (!cmbInputCategory->currentText().isEmpty() && !ValidateCategoryBox(d, cmbInputCategory, m_itemType, kFormName))
        return false;
    if (!cmbInputSubcategory->currentText().isEmpty()
        && !ValidateSubcategoryBox(d, cmbInputCategory, cmbInputSubcategory, kFormName))
        return false;
    // A date the user moved before today is refused also when OK is pressed with the picker still focused;
    // an overdue item keeps its own date.
    if (dtFirstRun->date() != m_loadedDate && !dtFirstRun_Validate())
        return false;
    // ValidateForm returns 0 when it accepts the input, so any other value refuses the OK.
    if (ValidateForm(this, false) != 0)
        return false;
    setUserCancel(false);
    CommitChanges(m_scheduleId);
    return true;
}

// Writes the dialog's values to a new row or to the row BillID, as m_newItem decides, and returns
// 0, or 6 after a message. Every failure inside the try block is raised as a QmError, so it leaves
// the inner block before commit is reached.
int frmSchedInput::CommitChanges(int BillID)
{
    clsADOAccess* d = dataAccess();
    try {
        if (!d)
            qm::RaiseError(91, QStringLiteral("Object variable or With block variable not set"), kFormName);
        const int slot = d->CurrentRecordset();
        {
            // The braces around this part end the guard's life before the recordset slot is put
            // back and the invoice counter moves.
            qm::TransactionGuard transaction(d, kFormName);
            // A typed payee becomes a contact; the register only marks itself meanwhile.
            qm::shell::SectionPage* registerPage =
                qm::shell::frmMain::instance() ? qm::shell::frmMain::instance()->UserForm(QStringLiteral("Transactions")) : nullptr;
            // The register's previous setting is remembered and put back instead of simply being
            // cleared, so a register that was already inhibited stays so.
            const bool inhibit = registerPage && registerPage->RefreshInhibit();
            if (registerPage)
                registerPage->SetRefreshInhibit(true);
            // A failure is collected here and raised only after the register's setting has been
            // put back; raising it at once would leave the register inhibited.
            clsError payeeError;
            const bool typedPayee = !cmbInputCounterparty->currentText().trimmed().isEmpty();
            qm::shell::AddContactFromCombo(*d, cmbInputCounterparty, QString(), &payeeError);
            if (registerPage)
                registerPage->SetRefreshInhibit(inhibit);
            // A typed name that still has no list entry counts as a failure even when no error was
            // reported, and 3021 then serves as the number. An empty payee box does not fail here.
            if (payeeError.Number() != 0 || (typedPayee && cmbInputCounterparty->currentIndex() < 0))
                qm::RaiseError(payeeError.Number() ? payeeError.Number() : 3021, QStringLiteral("The payee could not be added as a contact."),
                               kFormName);

            const int account = GetComboItemData(cmbAccountName);
            // The currency is not entered in the dialog; it follows from the chosen account and is
            // stored with the item.
            const int currency = GetAccountCurrency(*d, account);
            if (m_newItem) {
                // New items have no id yet, and id 0 serves only to open the table's columns for
                // AddNew without reading the existing items.
                if (d->RunCommand(QStringLiteral("SELECT * FROM tblScheduledItems WHERE ScheduleID=0")) != 0)
                    qm::RaiseError(102, QStringLiteral("The scheduled items could not be opened."), kFormName);
                d->RecordSet()->AddNew();
            } else if (d->RunCommand(QStringLiteral("SELECT * FROM tblScheduledItems WHERE ScheduleID=?"), {BillID}) != 0
                       || d->RecordSet()->Eof()) {
                qm::RaiseError(3021, QStringLiteral("No current record."), kFormName);
            }
            // Turns a refused field into a raised error, so that one failed column stops the rest
            // and the commit; 102 is used when no error number was left behind.
            auto set = [d](const char* name, const QVariant& value) {
                if (d->SetField(QLatin1String(name), value) != 0)
                    qm::RaiseError(CurrentError().number ? CurrentError().number : 102,
                                   QStringLiteral("The field %1 could not be stored.").arg(QLatin1String(name)), kFormName);
            };
            // Kept because a new item stores it twice: 250 entered gives Amount 250 and
            // Outstanding 250. For an existing item the outstanding value comes from its own box.
            const double amount = StrToDbl(txtInputAmount->text());
            set("Amount", amount);
            set("Outstanding", m_newItem ? amount : StrToDbl(txtInputOutstanding->text()));
            set("VAT", StrToDbl(txtInputTax->text()));
            set("TransactionDate", midnight(dtFirstRun->date()));
            set("Notes", txtNotes->text());
            // The number the counter takes below.
            set("Invoice", QString::number(gDefaultLastInvoiceNumber + 1));
            // Kept because it is stored and also decides Type: the acquisition cost category gives
            // kTypeCapitalCost whatever m_itemType holds.
            const int category = GetComboItemData(cmbInputCategory);
            set("CounterpartyID", GetComboItemData(cmbInputCounterparty));
            set("CategoryID", category);
            set("SubcategoryID", GetComboItemData(cmbInputSubcategory));
            set("InformationOnly", chkMonitoringOnly->isChecked() ? 1 : 0);
            set("UnConfirmed", chkToBeConfirmed->isChecked() ? 1 : 0);
            set("Flagged", chkFlagged->isChecked() ? 1 : 0);
            set("Frequency", GetComboItemData(cmbInputFrequency));
            set("RemainingInstances", chkRunForever->isChecked() ? kNoEnd : StrToLng(txtInputRemainingInstances->text()));
            set("Type", category == kCategoryAcquisitionCost ? kTypeCapitalCost : m_itemType);
            set("AccountID", account);
            set("Currency", currency);
            d->RecordSet()->Update();
            transaction.commit(QStringLiteral("The scheduled item could not be stored."));
        }
        d->setCurrentRecordset(slot);
        // Runs only after the commit, so a refused save does not use up a number: with 41 as the
        // last number the row is stored with 42, and the counter follows here.
        TransactionServices(d).AllocateNextInvoiceNumber();
        return 0;
    } catch (const qm::QmError& e) {
        problem(this, QStringLiteral("There was a problem retrieving the information for scheduled task id "), BillID, e.description());
        return 6;
    }
}

} // namespace qm::transactions
