// The record-payment dialog (see frmentertrans.h).
#include "frmentertrans.h"

#include "analysis/modmaths.h"
#include "categoryboxes.h"
#include "clock.h"
#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "controls/datepicker.h"
#include "controls/vbuflattextbutton.h"
#include "convert/conversions.h"
#include "dialogseam.h"
#include "entryboxes.h"
#include "errorlog.h"
#include "lists/controlroutines.h"
#include "lists/listroutines.h"
#include "convert/numbertext.h"
#include "oledate.h"
#include "settings/appstate.h"
#include "settings/settings.h"
#include "transactionguard.h"
#include "validation/validateform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QShowEvent>
#include <QVBoxLayout>

namespace qm::transactions {

namespace {
// Records the payment of one scheduled item as a new row of tblTransactions. PrepopulateForm reads
// the item, fills the boxes and keeps its type, account and amount due in members, so it must run
// before the user confirms. On confirmation inputAccepted settles the category boxes, validates
// the form and works out what remains owed. It then calls writePayment, which stores the row and
// runs the caller's m_apply before a single commit. The caller finds the outcome in m_outstanding
// and the user-cancel flag.
const QString kFormName = QStringLiteral("frmEnterTrans");

clsADOAccess* dataAccess()
{
    // Read afresh at each call and not kept in the dialog, so a change of gDBAccess takes effect
    // at once.
    return gDBAccess;
}

QLabel* caption(QWidget* parent, const QString& text, const QString& toolTip = QString(), bool bold = false)
{
    auto* l = new QLabel(text, parent);
    if (!toolTip.isEmpty())
        l->setToolTip(toolTip);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}
} // namespace

frmEnterTrans::frmEnterTrans(QWidget* parent)
    : FlatButtonDialog(kFormName, QStringLiteral("Record Payment"), parent)
{
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* root = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    cmbAccountName = MakeEntryCombo(this, QStringLiteral("cmbAccountName"), QStringLiteral("TEXTINPUT"), false,
                                    QStringLiteral("Where this transaction will be stored"));
    // The scheduled item decides the account, so the box only shows it. writePayment stores
    // m_itemAccount and does not read this box.
    cmbAccountName->setEnabled(false);
    cmbInputCounterparty = MakeEntryCombo(this, QStringLiteral("cmbInputCounterparty"), QStringLiteral("TEXTINPUT"), true);
    cmbInputCategory = MakeEntryCombo(this, QStringLiteral("cmbInputCategory"), QStringLiteral("TEXTINPUT"), true);
    cmbInputSubcategory = MakeEntryCombo(this, QStringLiteral("cmbInputSubcategory"), QStringLiteral("TEXTINPUT"), true);
    cmbInputPaymentType = MakeEntryCombo(this, QStringLiteral("cmbInputPaymentType"), QStringLiteral("TEXTINPUT"), true);
    // These are suggestions only: the box is editable, and writePayment stores its text as it
    // stands, so another way of paying may be typed.
    for (const char* way : {"Bank cheque", "Cash", "Cheque", "Credit card", "Debit card", "Direct deposit"})
        cmbInputPaymentType->addItem(QString::fromLatin1(way));
    // Takes back the selection Qt makes when the first item is added.
    cmbInputPaymentType->setCurrentIndex(-1);
    txtInputDate = new QDateEdit(this);
    txtInputDate->setObjectName(QStringLiteral("txtInputDate"));
    txtInputDate->setCalendarPopup(true);
    txtInputDate->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    qm::KeepTypedDateParts(txtInputDate);
    txtInputAmount = MakeEntryLine(this, QStringLiteral("txtInputAmount"), QStringLiteral("CURRENCYINPUT"), 15,
                                   QStringLiteral("The actual amount received (which may not be the full amount)"));
    QFont bold = txtInputAmount->font();
    bold.setBold(true);
    txtInputAmount->setFont(bold);
    txtInputTax = MakeEntryLine(this, QStringLiteral("txtInputTax"), QStringLiteral("CURRENCYINPUT"), 15);
    lblTax = caption(this, QStringLiteral("VAT:"), QStringLiteral("The amount of VAT on this transaction"));
    lblTax->setObjectName(QStringLiteral("lblTax"));
    txtInputInvoice = MakeEntryLine(this, QStringLiteral("txtInputInvoice"), QStringLiteral("TEXTINPUT"), 10,
                                    QStringLiteral("Indicate that this transaction belongs to a subaccount (informational only)"));
    txtNotes = MakeEntryLine(this, QStringLiteral("txtNotes"), QStringLiteral("TEXTINPUT"), 50,
                             QStringLiteral("Free text field to put notes in about this transaction. They are for your information only."));
    QHBoxLayout* ticks = MakeEntryTicks(this, chkToBeConfirmed, chkFlagged, chkMonitoringOnly);

    g->addWidget(caption(this, QStringLiteral("Account: *")), 0, 0);
    g->addWidget(cmbAccountName, 0, 1);
    g->addWidget(caption(this, QStringLiteral("Payee: *")), 1, 0);
    g->addWidget(cmbInputCounterparty, 1, 1);
    g->addWidget(caption(this, QStringLiteral("Category:")), 2, 0);
    g->addWidget(cmbInputCategory, 2, 1);
    g->addWidget(caption(this, QStringLiteral("Subcategory:")), 3, 0);
    g->addWidget(cmbInputSubcategory, 3, 1);
    g->addWidget(caption(this, QStringLiteral("Paid by:")), 4, 0);
    g->addWidget(cmbInputPaymentType, 4, 1);
    g->addWidget(caption(this, QStringLiteral("Date: *"), QStringLiteral("The actual date of the transaction")), 0, 2);
    g->addWidget(txtInputDate, 0, 3);
    g->addWidget(caption(this, QStringLiteral("Amount: *"), QStringLiteral("The total gross value of the transaction, including any tax"), true),
                 1, 2);
    g->addWidget(txtInputAmount, 1, 3);
    g->addWidget(lblTax, 2, 2);
    g->addWidget(txtInputTax, 2, 3);
    g->addWidget(caption(this, QStringLiteral("Invoice #:")), 3, 2);
    g->addWidget(txtInputInvoice, 3, 3);
    g->addWidget(caption(this, QStringLiteral("Notes:")), 4, 2);
    g->addWidget(txtNotes, 4, 3);
    g->addLayout(ticks, 5, 3);
    root->addLayout(g);

    auto* bottom = new QHBoxLayout;
    lblPaymentDirection = MakePaymentDirectionLabel(this);
    bottom->addWidget(lblPaymentDirection);
    bottom->addWidget(makeTabStopButtons(), 1);
    root->addLayout(bottom);
    cmdOK()->setObjectName(QStringLiteral("cmdRecordTrans"));
    cmdOK()->setButtonText(QStringLiteral("Record bill"));

    // Both lambdas are evaluated when a check runs, because the item type is known only after
    // PrepopulateForm. Type 2 gives a new category type 2, and other items, loans of type 9
    // included, give it type 3. inputAccepted repeats this rule, so the two must be changed
    // together.
    AttachCategoryBoxes(cmbInputCounterparty, cmbInputCategory, cmbInputSubcategory, [] { return gDBAccess; },
                        [this] { return m_itemType == 2 ? 2 : 3; }, kFormName);
    routeKeys();
}

void frmEnterTrans::RefreshDropdowns(bool HideProperty, bool HideAssets, bool HideLoans)
{
    if (clsADOAccess* d = dataAccess())
        FillScheduleDropdowns(d, cmbInputCategory, cmbInputCounterparty, cmbAccountName, HideProperty, HideAssets, HideLoans);
}

// Returns 0 when the form is filled and 6 after a failure has been shown to the user. Both ways
// out put back the recordset slot that was current on entry.
int frmEnterTrans::PrepopulateForm(int ScheduleID)
{
    ClearNonFilterControls(this);
    setUserCancel(false);
    clsADOAccess* d = dataAccess();
    const int slot = d ? d->CurrentRecordset() : 0;
    // The row's values are gathered here first and reach the boxes only after the whole read has
    // succeeded, so a failure does not leave half an item on show.
    int counterparty = -1, category = -1, subcategory = -1;
    double amount = 0, outstanding = 0, vat = 0, due = 0;
    QString notes;
    bool info = false, unconfirmed = false, flagged = false;
    try {
        // A missing data-access object is raised as an error too, so it ends in the same message
        // and the same return value as a failed query.
        if (!d)
            qm::RaiseError(91, QStringLiteral("Object variable or With block variable not set"), kFormName);
        d->setCurrentRecordset(0);
        // If the command failed without an error number, 102 is raised in its place, so that the
        // error does not carry 0.
        if (d->RunCommand(QStringLiteral("SELECT * FROM tblScheduledItems WHERE ScheduleID=?"), {ScheduleID}) != 0)
            qm::RaiseError(CurrentError().number ? CurrentError().number : 102, CurrentError().description, kFormName);
        const clsRecordset* rs = d->RecordSet();
        // The id has no row. The recorded error is cleared and an error with number 0 and no text
        // is raised, so an older error is not reported as the reason.
        if (rs->Eof()) {
            ClearCurrentError();
            qm::RaiseError(0, QString(), kFormName);
        }
        // A null field converts to 0: a null VAT becomes 0, and a null CategoryID becomes 0, which
        // SelectStoredCategory treats as no category.
        auto number = [rs](const char* name) { return rs->Fields(QLatin1String(name)).toDouble(); };
        amount = number("Amount");
        outstanding = number("Outstanding");
        vat = number("VAT");
        due = number("TransactionDate");
        const QVariant n = rs->Fields(QStringLiteral("Notes"));
        notes = n.isNull() ? QString() : n.toString();
        info = number("InformationOnly") != 0;
        unconfirmed = number("UnConfirmed") != 0;
        flagged = number("Flagged") != 0;
        counterparty = int(number("CounterpartyID"));
        category = int(number("CategoryID"));
        subcategory = int(number("SubcategoryID"));
        m_itemAccount = int(number("AccountID"));
        m_itemType = int(number("Type"));
    } catch (const qm::QmError& e) {
        qm::DialogSeam::message(this, QStringLiteral("Problem"),
                                QStringLiteral("There was a problem retrieving the information for scheduled bill id ") +
                                    QString::number(ScheduleID) + QStringLiteral(". The error reported was: ") + e.description(),
                                {QStringLiteral("OK")}, 0, 3);
        if (d)
            d->setCurrentRecordset(slot);
        return 6;
    }
    // For a loan item the account list holds only loans, for other items only properties and
    // assets. The lists are filled before the selections further down, which search them by id.
    const bool loan = m_itemType == 9;
    RefreshDropdowns(loan, loan, !loan);
    setWindowTitle(outstanding != 0 ? QStringLiteral("Record Payment (initial bill amount was ") + PlainNumberText(amount) + QLatin1Char(')')
                                    : QStringLiteral("Record Payment"));
    // Outstanding is 0 for an item without a part payment, so the full amount is due. With an
    // amount of 100, Outstanding 0 gives 100 and Outstanding 40 gives 40. inputAccepted later
    // measures the payment against this figure.
    m_amountDue = outstanding == 0 ? amount : outstanding;
    txtInputAmount->setText(PlainNumberText(m_amountDue));
    txtInputTax->setText(PlainNumberText(vat));
    // An item without a date is proposed for today.
    txtInputDate->setDate(due == 0 ? qm::Clock::today() : qm::oleDateToDate(due));
    txtNotes->setText(notes);
    chkMonitoringOnly->setChecked(info);
    chkToBeConfirmed->setChecked(unconfirmed);
    chkFlagged->setChecked(flagged);
    txtInputInvoice->clear();
    cmbInputPaymentType->setCurrentIndex(-1);
    cmbInputPaymentType->setEditText(QString());
    if (m_itemType == 2)
        lblPaymentDirection->setText(QStringLiteral("Money received"));
    else if (loan)
        lblPaymentDirection->setText(QStringLiteral("Loan payment"));
    else
        lblPaymentDirection->setText(QStringLiteral("Money paid out"));
    // For a loan the payee and VAT cannot be edited, but writePayment still reads both boxes, so
    // what is shown in them is stored.
    cmbInputCounterparty->setEnabled(!loan);
    txtInputTax->setEnabled(!loan);
    cmbInputCounterparty->setCurrentIndex(FindComboItemData(cmbInputCounterparty, counterparty));
    SelectStoredCategory(d, cmbInputCategory, category);
    // Selecting a category reloads this list only when the index changes. The explicit call fills
    // it in every case, and it must come before the next line, which looks for the sub-category in
    // it.
    LoadSubcategories(d, cmbInputCategory, cmbInputSubcategory);
    cmbInputSubcategory->setCurrentIndex(FindComboItemData(cmbInputSubcategory, subcategory));
    cmbAccountName->setCurrentIndex(FindComboItemData(cmbAccountName, m_itemAccount));
    // Comes last because the list loading above still uses the data-access object.
    d->setCurrentRecordset(slot);
    return 0;
}

// Resets the boxes and the outcome of the previous payment. The item's type, account and amount
// due are left as they were, so PrepopulateForm has to run before another payment is recorded.
void frmEnterTrans::ClearForm()
{
    m_outstanding = 0;
    setUserCancel(false);
    ClearNonFilterControls(this);
    for (QCheckBox* c : {chkToBeConfirmed, chkFlagged, chkMonitoringOnly})
        c->setChecked(false);
    for (QComboBox* c : {cmbAccountName, cmbInputCategory, cmbInputCounterparty, cmbInputPaymentType, cmbInputSubcategory})
        c->setCurrentIndex(-1);
    txtInputDate->setDate(qm::Clock::today());
    // The tax box is only hidden: PrepopulateForm still fills it and writePayment still stores its
    // value.
    txtInputTax->setVisible(!gDefaultHideTaxField);
    lblTax->setVisible(!gDefaultHideTaxField);
}

// Needs m_itemAccount from PrepopulateForm. Finds the loan by its transaction account and then
// reads its terms. Returns 0 when either query fails or finds nothing; LoanID keeps the caller's
// value if the first one does, but is already set if only the second one does.
double frmEnterTrans::GetLoanPayment(int& LoanID)
{
    clsADOAccess* d = dataAccess();
    if (!d || d->RunCommand(QStringLiteral("SELECT LoanID FROM tblLoans WHERE TransactionAccountID=?"), {m_itemAccount}) != 0
        || d->RecordSet()->Eof())
        return 0;
    LoanID = d->RecordSet()->Fields(0).toInt();
    if (d->RunCommand(QStringLiteral("SELECT * FROM tblLoans WHERE LoanID=?"), {LoanID}) != 0 || d->RecordSet()->Eof())
        return 0;
    const clsRecordset* rs = d->RecordSet();
    const int style = rs->Fields(QStringLiteral("LoanStyle")).toInt();
    // The rate is divided by 12 to go from a year to a month, so an InterestRate of 6 is passed as
    // 0.5.
    return CalcLoanPayment(rs->Fields(QStringLiteral("CurrentPaymentBasis")).toDouble(), rs->Fields(QStringLiteral("CurrentPaymentTerm")).toInt(),
                           rs->Fields(QStringLiteral("InterestRate")).toDouble() / 12, style == 1 || style == 3, nullptr, 0);
}

void frmEnterTrans::Display()
{
    txtInputAmount->setSelection(0, int(txtInputAmount->text().size()));
    FlatButtonDialog::Display();
}

// The dialog opens on the amount, selected, so the amount paid is typed over the amount due.
void frmEnterTrans::showEvent(QShowEvent* event)
{
    FlatButtonDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Selecting again then would let the next key overwrite an amount already typed.
    if (!event->spontaneous()) {
        txtInputAmount->setFocus(Qt::OtherFocusReason);
        txtInputAmount->selectAll();
    }
}

// False means a check was not met and nothing was written as a payment. True means a write was
// attempted, even if it failed, and the user-cancel flag then tells success from failure.
bool frmEnterTrans::inputAccepted()
{
    // The category is settled before the sub-category, because a new sub-category is stored under
    // the selected category's id. Both come before the write, which takes its ids from the
    // selected entries.
    if (!cmbInputCategory->currentText().isEmpty()
        && !ValidateCategoryBox(dataAccess(), cmbInputCategory, m_itemType == 2 ? 2 : 3, kFormName))
        return false;
    if (!cmbInputSubcategory->currentText().isEmpty()
        && !ValidateSubcategoryBox(dataAccess(), cmbInputCategory, cmbInputSubcategory, kFormName))
        return false;
    // Anything but 0 from ValidateForm stops the payment before the database is touched.
    if (ValidateForm(this, false) != 0)
        return false;
    const double paid = StrToDbl(txtInputAmount->text());
    // Both figures are compared at two decimals so that a fraction of a penny is not left owing:
    // 33.333 due and 33.33 paid gives 0. Otherwise the plain difference is kept: 100 due and 60
    // paid leaves 40, and 120 paid gives -20.
    const double outstanding = qm::roundHalfEven(m_amountDue, 2) == qm::roundHalfEven(paid, 2) ? 0 : m_amountDue - paid;
    // A refused row is reported and counts as no payment: nothing was stored and nothing moves on.
    if (!writePayment(paid, outstanding)) {
        setUserCancel(true);
        m_outstanding = 0;
        return true;
    }
    setUserCancel(false);
    m_outstanding = outstanding;
    return true;
}

// Returns true only after the commit. Each failure is raised as a QmError and caught at the end,
// where it is shown to the user and turned into false.
bool frmEnterTrans::writePayment(double paid, double outstanding)
{
    clsADOAccess* d = dataAccess();
    try {
        if (!d)
            qm::RaiseError(91, QStringLiteral("Object variable or With block variable not set"), kFormName);
        // Declared inside the try block, so the guard is already destroyed when the catch block
        // runs, and the message box does not wait for the user with the guard still alive.
        qm::TransactionGuard transaction(d, kFormName);
        // This opens tblTransactions to gain a recordset with its columns for AddNew; no stored
        // payment is changed through it.
        if (d->RunCommand(QStringLiteral("SELECT * FROM tblTransactions WHERE TransactionID=0")) != 0)
            qm::RaiseError(CurrentError().number ? CurrentError().number : 102, QStringLiteral("The transactions could not be opened."), kFormName);
        d->RecordSet()->AddNew();
        // The first field that cannot be set raises an error naming it, so Update is not reached
        // with values missing. The calls below must stay between AddNew and Update.
        auto set = [d](const char* name, const QVariant& value) {
            if (d->SetField(QLatin1String(name), value) != 0)
                qm::RaiseError(CurrentError().number ? CurrentError().number : 102,
                               QStringLiteral("The field %1 could not be stored.").arg(QLatin1String(name)), kFormName);
        };
        set("Amount", paid);
        set("VAT", StrToDbl(txtInputTax->text()));
        set("TransactionDate", QDateTime(txtInputDate->date(), QTime(0, 0)));
        set("Notes", txtNotes->text());
        set("Invoice", txtInputInvoice->text());
        // A typed name that is no entry stores no payee.
        const int index = cmbInputCounterparty->currentIndex();
        set("CounterpartyID", index >= 0 && cmbInputCounterparty->currentText() == cmbInputCounterparty->itemText(index)
                                  ? GetComboItemData(cmbInputCounterparty)
                                  : -1);
        set("CategoryID", GetComboItemData(cmbInputCategory));
        set("SubcategoryID", GetComboItemData(cmbInputSubcategory));
        set("PaymentType", cmbInputPaymentType->currentText());
        set("InformationOnly", chkMonitoringOnly->isChecked() ? 1 : 0);
        set("UnConfirmed", chkToBeConfirmed->isChecked() ? 1 : 0);
        set("Flagged", chkFlagged->isChecked() ? 1 : 0);
        set("Type", m_itemType);
        set("AccountID", m_itemAccount);
        d->RecordSet()->Update();
        // Runs after the new row is written and before the commit. If the callback throws a
        // QmError, the commit is skipped and the payment is reported as not recorded. It is
        // optional, so an empty one is passed over.
        if (m_apply)
            m_apply(paid, outstanding);
        transaction.commit(QStringLiteral("The payment could not be stored."));
        return true;
    } catch (const qm::QmError& e) {
        // Drops the new row that was begun but not finished, so that it is not left pending in the
        // recordset. The test is needed because the failure may be the missing data-access object
        // itself.
        if (d && d->RecordSet())
            d->RecordSet()->CancelUpdate();
        qm::DialogSeam::message(this, QStringLiteral("Problem"),
                                QStringLiteral("The payment could not be recorded. The error reported was: ") + e.description(),
                                {QStringLiteral("OK")}, 0, 3);
        return false;
    }
}

} // namespace qm::transactions
