// Scheduled items after they were entered (see scheduledpayments.h).
#include "scheduledpayments.h"

#include "analysis/modmaths.h"
#include "clock.h"
#include "clsadoaccess.h"
#include "convert/conversions.h"
#include "errorlog.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainwindowhooks.h"
#include "dialogs/messagedialogs.h"
#include "oledate.h"
#include "settings/appstate.h"
#include "transactionguard.h"
#include "transactionservices.h"

#include <algorithm>
#include <cmath>

namespace qm::transactions {

namespace {
const QString kSource = QStringLiteral("modScheduled");

// Null and 0 both mean no date and give an invalid QDateTime, which callers can test with isValid.
QDateTime dateOf(const QVariant& v)
{
    const double d = v.toDouble();
    return v.isNull() || d == 0 ? QDateTime() : qm::fromOleDate(d);
}

double whole(double v)
{
    return qm::roundHalfEven(v, 0);
}

double money(double v)
{
    return qm::roundHalfEven(v, 2);
}

// Raises the database's pending error number, or 102 when none is recorded. It does not return, so
// the code after a failed check can rely on the data being there.
[[noreturn]] void fail(const QString& text)
{
    qm::RaiseError(CurrentError().number ? CurrentError().number : 102, text, kSource);
}

// The day `day` of the month of `month`, or that month's last day when it is shorter.
QDate dayOfMonth(const QDate& month, int day)
{
    // The clamp covers both ends: day 31 in February 2025 gives the 28th, and day 0 gives the 1st.
    return QDate(month.year(), month.month(), std::clamp(day, 1, month.daysInMonth()));
}
} // namespace

// The service keeps the two pointers without taking ownership, so the database and the transaction
// services must outlive it. A hook may be left empty; each one is tested before it is called.
ScheduleService::ScheduleService(clsADOAccess* db, TransactionServices* transactions, Hooks hooks)
    : m_db(db)
    , m_transactions(transactions)
    , m_hooks(std::move(hooks))
{
}

// Books a payment of `TransAmount` on a scheduled item. `Outstanding` is what the caller regards
// as still owed and steers the choice of case, while the new debt is worked out from the stored
// column. The sums and counts are stored first; then the item is either left at its date, deleted
// or moved on. There are several writes and no transaction here, so a caller that needs them to
// succeed together has to open one, as ProcessDueLoanPayments does.
void ScheduleService::ResetScheduledItem(int ScheduledID, double Outstanding, double TransAmount)
{
    const QString select = QStringLiteral("SELECT * FROM tblScheduledItems WHERE ScheduleID=?");
    if (m_db->RunCommand(select, {ScheduledID}) != 0)
        fail(QStringLiteral("The scheduled item could not be read."));
    clsRecordset* rs = m_db->RecordSet();
    if (rs->Eof())
        return;

    const double amount = rs->Fields("Amount").toDouble();
    const double owed = rs->Fields("Outstanding").toDouble();
    int missed = rs->Fields("MissedInstances").toInt();
    int remaining = rs->Fields("RemainingInstances").toInt();
    const int frequency = rs->Fields("Frequency").toInt();
    const double wholeAmount = whole(amount);

    int steps = 0;
    double rest = 0;
    bool settled = false;
    double newOutstanding = 0;
    if (missed > 0 && Outstanding == 0) {
        // Everything owed was paid: every missed instance and the current one.
        steps = missed + 1;
        newOutstanding = amount;
        missed = 0;
        settled = true;
    } else {
        // An item whose whole amount is 0 (a loan at 0 %) is never paid in part.
        bool partPayment = false;
        // A part payment covers less than one instance and leaves a debt that is no multiple of
        // the amount. For an amount of 100, paying 40 with 160 still owed truncates 0.4 to 0 and
        // leaves a remainder of 60, so it counts as one. The test for 0 also keeps the division
        // and the remainder defined.
        if (wholeAmount != 0)
            partPayment = std::trunc(whole(TransAmount) / wholeAmount) <= 0
                && std::fmod(whole(Outstanding), wholeAmount) != 0;
        // The stored debt less the payment, held at 0 so that paying too much does not leave a
        // negative debt.
        rest = std::max(0.0, owed - TransAmount);
        newOutstanding = rest;
        // Settles as many missed instances as the payment covers. With an amount of 100, 300 owed,
        // 2 missed and 200 paid, the rest is 100, the steps are 2, and no instance stays missed.
        // An item with an amount of 0 takes one step, which avoids dividing by it.
        if (missed >= 1 && (rest == 0 || !partPayment)) {
            steps = amount != 0 ? int(whole(TransAmount / amount)) : 1;
            // The steps stay between 1 and the number of missed instances, so a large payment
            // cannot carry the date past them in this case.
            steps = std::min(steps, missed);
            if (steps == 0)
                steps = 1;
            missed = rest > 0 ? missed - steps : 0;
            settled = true;
        }
        // With nothing left to pay, the item owes the full amount of its next instance, whatever
        // the subtraction above gave.
        if (Outstanding == 0)
            newOutstanding = amount;
    }

    // Something is still owed and no instance was settled: the new debt is stored below, but the
    // due date and the remaining count stay as they are.
    const bool partOnly = rest > 0 && !settled;
    // An ordinary payment with nothing missed reaches this point with 0 steps and still moves the
    // date once.
    const int moves = partOnly ? 0 : std::max(steps, 1);
    // The remaining count follows the due date: one for every step it moves.
    if (remaining > 0)
        remaining = std::max(0, remaining - moves);

    if (m_db->UpdateField({QStringLiteral("Outstanding"), QStringLiteral("MissedInstances"), QStringLiteral("RemainingInstances")},
                          {newOutstanding, missed, remaining}, QStringLiteral("tblScheduledItems"), select, {ScheduledID})
        != 0)
        fail(QStringLiteral("The scheduled item could not be stored."));
    if (partOnly)
        return;

    // A count that is 0 here ends the item, as does a frequency of -1, which does not repeat. A
    // negative count passes the countdown above unchanged, so such an item runs on without an end.
    if (remaining == 0 || frequency == -1) {
        if (m_db->RunCommand(QStringLiteral("DELETE FROM tblScheduledItems WHERE ScheduleID=?"), {ScheduledID}) != 0)
            fail(QStringLiteral("The finished scheduled item could not be deleted."));
        return;
    }

    if (m_db->RunCommand(select, {ScheduledID}) != 0 || m_db->RecordSet()->Eof())
        fail(QStringLiteral("The scheduled item could not be read."));
    QDateTime due = dateOf(m_db->RecordSet()->Fields("TransactionDate"));
    // Each step starts from the date the previous one gave, so several settled instances follow
    // the item's own rhythm.
    for (int i = 0; i < moves; ++i)
        due = GetNextDate(QVariant(due), frequency);
    // An invalid due date is stored as 0, which dateOf reads back as no date.
    if (m_db->UpdateField({QStringLiteral("TransactionDate"), QStringLiteral("LastPaid")},
                          {due.isValid() ? QVariant(due) : QVariant(0.0), QDateTime(qm::Clock::today(), QTime(0, 0))},
                          QStringLiteral("tblScheduledItems"), select, {ScheduledID})
        != 0)
        fail(QStringLiteral("The scheduled item could not be stored."));
}

// Writes the scheduled payment that belongs to a loan, either as a new item or over the existing
// one. The existing item is found by its account and its type, not by a schedule ID, so the
// account is expected to carry one such payment.
void ScheduleService::SetupSchedLoan(int TransAccID, int LoanID, bool AddNewItem)
{
    if (m_db->RunCommand(QStringLiteral("SELECT * FROM tblLoans WHERE LoanID=?"), {LoanID}) != 0 || m_db->RecordSet()->Eof())
        fail(QStringLiteral("The loan could not be read."));
    clsRecordset* loan = m_db->RecordSet();
    const int paymentDay = loan->Fields("PaymentDayNumber").toInt();
    const double basis = loan->Fields("CurrentPaymentBasis").toDouble();
    const int term = int(loan->Fields("CurrentPaymentTerm").toDouble());
    // A twelfth of the stored rate, to go with one payment a month; ProcessLoanPayment divides it
    // in the same way.
    const double rate = loan->Fields("InterestRate").toDouble() / 12;
    const int style = loan->Fields("LoanStyle").toInt();
    const int lender = loan->Fields("LenderID").toInt();
    const int currency = loan->Fields("Currency").toInt();

    // The payment day of this month, else of next month when that day is not after today.
    const QDate today = qm::Clock::today();
    QDate due = dayOfMonth(today, paymentDay);
    // The next month is taken from its first day and the payment day applied again, so a shortened
    // day does not stick. With payment day 31 and today 31 January 2025, the due date becomes 28
    // February, and a loan set up in March would again get the 31st.
    if (due <= today)
        due = dayOfMonth(today.addMonths(1).addDays(1 - today.addMonths(1).day()), paymentDay);

    // Styles 1 and 3 pay interest only. ProcessLoanPayment makes the same test, and the two have
    // to agree or the scheduled amount would differ from the booked one.
    const bool interestOnly = style == 1 || style == 3;
    const double payment = money(CalcLoanPayment(basis, term, rate, interestOnly, nullptr, 0));

    const QStringList fields = {QStringLiteral("Amount"), QStringLiteral("Outstanding"), QStringLiteral("VAT"),
                                QStringLiteral("TransactionDate"), QStringLiteral("Notes"), QStringLiteral("Invoice"),
                                QStringLiteral("CounterpartyID"), QStringLiteral("CategoryID"), QStringLiteral("SubcategoryID"),
                                QStringLiteral("InformationOnly"), QStringLiteral("UnConfirmed"), QStringLiteral("Flagged"),
                                QStringLiteral("Frequency"), QStringLiteral("RemainingInstances"), QStringLiteral("Type"),
                                QStringLiteral("AccountID"), QStringLiteral("Currency")};
    // The values stand in the order of `fields`. The payment fills both Amount and Outstanding, so
    // the item starts out owing one instance. The loan's term becomes RemainingInstances, which
    // lets ResetScheduledItem count the payments down and delete the item after the last one.
    const QVariantList values = {payment, payment, 0.0, QDateTime(due, QTime(0, 0)), QString(), QString(), lender,
                                 kCategoryLoanPayment, -1, 0, 0, 0, 12, term, kScheduledLoanPayment, TransAccID, currency};
    if (AddNewItem) {
        m_db->AddRecord(fields, values, QStringLiteral("tblScheduledItems"), QStringLiteral("ScheduleID"));
    } else if (m_db->UpdateField(fields, values, QStringLiteral("tblScheduledItems"),
                                 QStringLiteral("SELECT * FROM tblScheduledItems WHERE AccountID=? AND Type=?"),
                                 {TransAccID, kScheduledLoanPayment})
               != 0) {
        fail(QStringLiteral("The loan has no scheduled payment to change."));
    }
    if (m_hooks.signalSchedule)
        m_hooks.signalSchedule(true);
}

// Books today's payment of one scheduled loan item and lowers the loan's balance. An ID below 1
// shows a message and returns 1, a failed read or write raises an error, and success returns 0.
// The schedule itself is not moved on here; ProcessDueLoanPayments does that afterwards with
// ResetScheduledItem.
int ScheduleService::ProcessLoanPayment(int ScheduleID)
{
    if (ScheduleID < 1) {
        frmMessageOK box;
        box.Display(QStringLiteral("An error has occurred"),
                    QStringLiteral("Attempted to process scheduled item, but the bill ID ") + QStringLiteral(" was invalid. The ID passed was: ")
                        + QString::number(ScheduleID) + QStringLiteral(". Try deleting and recreating this bill."));
        return 1;
    }
    if (m_db->RunCommand(QStringLiteral("SELECT * FROM tblScheduledItems WHERE ScheduleID=?"), {ScheduleID}) != 0
        || m_db->RecordSet()->Eof())
        fail(QStringLiteral("The scheduled loan payment could not be read."));
    clsRecordset* item = m_db->RecordSet();
    // The item's fields are copied out now because the next command replaces the current
    // recordset.
    const int account = item->Fields("AccountID").toInt();
    const int counterparty = item->Fields("CounterpartyID").toInt();
    const QString notes = item->Fields("Notes").toString();
    const bool infoOnly = item->Fields("InformationOnly").toInt() != 0;

    // The scheduled item holds no loan ID; the loan is found through the account they share.
    if (m_db->RunCommand(QStringLiteral("SELECT * FROM tblLoans WHERE TransactionAccountID=?"), {account}) != 0
        || m_db->RecordSet()->Eof())
        fail(QStringLiteral("The loan of the scheduled payment could not be read."));
    clsRecordset* loan = m_db->RecordSet();
    const int loanId = loan->Fields("LoanID").toInt();
    const double balance = loan->Fields("AmountOutstanding").toDouble();
    const int term = int(loan->Fields("CurrentPaymentTerm").toDouble());
    const double rate = loan->Fields("InterestRate").toDouble() / 12;
    const double basis = loan->Fields("CurrentPaymentBasis").toDouble();
    const int style = loan->Fields("LoanStyle").toInt();

    const bool interestOnly = style == 1 || style == 3;
    // The interest follows the balance still owed, while the regular payment follows the payment
    // basis and term. As the balance falls, a larger share of the same payment goes to the
    // capital.
    const double interest = money(CalcLoanRepaymentInterestPart(balance, rate));
    const QDateTime today(qm::Clock::today(), QTime(0, 0));

    // An interest-only payment is a single row, and since no capital is repaid, the balance and
    // the valuation stay as they are.
    if (interestOnly) {
        m_transactions->AddTransaction(account, interest, today, QString(), counterparty, kCategoryLoanPayment, kSubcategoryInterest,
                                       kTypePaid, notes, infoOnly, true, QString(), 0, true);
    } else {
        // The parts add up to the payment: the interest in pence, the capital whatever of the payment is left
        // (each part rounded alone could make the parts a penny more or less than the payment). The last
        // payment repays no more than the balance.
        const double regular = money(CalcLoanPayment(basis, term, rate, false, nullptr, 0));
        // With a regular payment of 500, interest of 120 and a balance of 10000, the capital is
        // 380. With a balance of 300 it is 300, so the last payment comes to 420 and the new
        // balance to 0.
        const double capital = money(std::min(regular - interest, balance));
        // The whole payment has to be added first, because its ID is passed to the two part rows
        // that follow.
        const int payment = m_transactions->AddTransaction(account, capital + interest, today, QString(), counterparty,
                                                           kCategoryLoanPayment, -1, kTypePaid, notes, infoOnly, true, QString(), 0, true);
        m_transactions->AddTransaction(account, capital, today, QString(), counterparty, kCategoryLoanPayment, kSubcategoryCapital,
                                       kTypePaid, notes, infoOnly, true, QString(), payment, true);
        m_transactions->AddTransaction(account, interest, today, QString(), counterparty, kCategoryLoanPayment, kSubcategoryInterest,
                                       kTypePaid, notes, infoOnly, true, QString(), payment, true);
        // The same rounded figure goes into the account's valuation and into tblLoans, so the
        // register and the loan show one balance. The next payment's interest is worked out from
        // it.
        const double newBalance = money(balance - capital);
        QDateTime valuationDate = today;
        m_transactions->AddValuationTransaction(account, newBalance, notes, valuationDate, true);
        if (m_db->UpdateField({QStringLiteral("AmountOutstanding")}, {newBalance}, QStringLiteral("tblLoans"),
                              QStringLiteral("SELECT AmountOutstanding FROM tblLoans WHERE LoanID=?"), {loanId})
            != 0)
            fail(QStringLiteral("The loan's balance could not be stored."));
    }
    if (m_hooks.signalRegisterAndLoans)
        m_hooks.signalRegisterAndLoans();
    return 0;
}

void ScheduleService::ProcessDueLoanPayments()
{
    // The caller's recordset slot is remembered and selected again at the end, as the work below
    // switches between slots 0 and 1.
    const int slot = m_db->CurrentRecordset();
    m_db->setCurrentRecordset(0);
    const QDateTime today(qm::Clock::today(), QTime(0, 0));
    // An item due today is included, unlike in UpdateMissedInstances, where an instance counts as
    // missed from the day after.
    if (m_db->RunCommand(QStringLiteral("SELECT ScheduleID, Amount FROM tblScheduledItems WHERE Type=? AND TransactionDate<=?"),
                         {kScheduledLoanPayment, qm::toOleDate(today)})
        != 0)
        fail(QStringLiteral("The scheduled loan payments could not be read."));
    // The list is a snapshot: each payment works in slot 1 while it is walked.
    std::shared_ptr<clsRecordset> due = m_db->RecordSetShared();
    // Detaching the list from its slot leaves `due` holding the rows, so a later command in slot 0
    // cannot replace them during the walk.
    m_db->setRecordSet(nullptr);
    const int count = due->RecordCount();
    for (int r = 0; r < count; ++r) {
        if (m_hooks.status)
            m_hooks.status(QStringLiteral("Processing loan payments... "));
        const int id = due->value(r, 0).toInt();
        const double amount = due->value(r, 1).toDouble();
        m_db->setCurrentRecordset(1);
        {
            // The payment rows, the loan's new balance and the schedule's move belong to one
            // database transaction. An error in either call leaves the block before the commit.
            // The block ends before the slot is switched back, so the guard finishes while slot 1
            // is still selected.
            qm::TransactionGuard transaction(m_db, kSource);
            ProcessLoanPayment(id);
            // Passing 0 as outstanding marks the payment as made in full, so an item with nothing
            // missed moves on by one instance.
            ResetScheduledItem(id, 0, amount);
            transaction.commit(QStringLiteral("The loan payment could not be stored."));
        }
        m_db->setCurrentRecordset(0);
    }
    m_db->setCurrentRecordset(slot);
    if (count > 0 && m_hooks.refreshSchedule)
        m_hooks.refreshSchedule();
}

// Brings the missed count and the debt of overdue items up to today. Loan payments are left out,
// since ProcessDueLoanPayments books those itself. The due date is not changed here; it moves when
// a payment reaches ResetScheduledItem. Slot 0 stays selected afterwards.
void ScheduleService::UpdateMissedInstances()
{
    m_db->setCurrentRecordset(0);
    const QDateTime today(qm::Clock::today(), QTime(0, 0));
    if (m_db->RunCommand(QStringLiteral("SELECT ScheduleID, TransactionDate, Frequency, RemainingInstances, MissedInstances, "
                                        "Amount, Outstanding FROM tblScheduledItems WHERE Type<>? AND TransactionDate<?"),
                         {kScheduledLoanPayment, qm::toOleDate(today)})
        != 0)
        fail(QStringLiteral("The scheduled items could not be read."));
    // The rows are taken out of the slot because the updates in the loop run commands on the same
    // database.
    std::shared_ptr<clsRecordset> items = m_db->RecordSetShared();
    m_db->setRecordSet(nullptr);
    const int count = items->RecordCount();
    if (count == 0)
        return;
    // One transaction covers the whole list, so an error part way through leaves before the
    // commit. With no overdue item the method has already returned, without a transaction or a
    // signal.
    qm::TransactionGuard transaction(m_db, kSource);
    for (int r = 0; r < count; ++r) {
        const int id = items->value(r, 0).toInt();
        const QDateTime due = dateOf(items->value(r, 1));
        const int frequency = items->value(r, 2).toInt();
        const int remaining = items->value(r, 3).toInt();
        const int missed = items->value(r, 4).toInt();
        const double amount = items->value(r, 5).toDouble();
        double outstanding = items->value(r, 6).toDouble();
        // The call gets its own variable, so `remaining` still holds the stored count for the cap
        // further down.
        int limit = remaining;
        int n = CountInstancesDue(due, frequency, limit);
        // The instances already recorded are part of the stored debt, so running this again on the
        // same day adds nothing.
        if (n <= missed)
            continue;
        // Only the newly missed instances are added. With an amount of 50, 1 recorded as missed,
        // 100 owed and 3 now due, the debt becomes 100 + 50 * 2 = 200. If the item has just 2
        // instances left, the cap brings that back to 2 missed and 100 owed.
        outstanding += amount * (n - missed);
        // An item with an end never owes more instances than it has left.
        if (remaining > 0) {
            n = std::min(n, remaining);
            outstanding = std::min(outstanding, remaining * amount);
        }
        // The cap can bring the count back to the recorded one, and then there is nothing to
        // store.
        if (n == missed)
            continue;
        if (m_db->RunCommand(QStringLiteral("UPDATE tblScheduledItems SET Outstanding=?, MissedInstances=? WHERE ScheduleID=?"),
                             {outstanding, n, id})
            != 0)
            fail(QStringLiteral("The scheduled item could not be stored."));
    }
    transaction.commit(QStringLiteral("The missed instances could not be stored."));
    if (m_hooks.signalSchedule)
        m_hooks.signalSchedule(false);
}

} // namespace qm::transactions

// ---- The program's run ---------------------------------------------------------------------------------

namespace modScheduled {

namespace {
using qm::shell::frmMain;

// Reaches a page in one of two ways. With `withArgument` it calls SignalRefreshRequired with
// `force` and ignores `member`; otherwise it calls the method named by `member` and ignores
// `force`. Without a main window nothing happens.
void onPage(const QString& key, const char* member, bool force, bool withArgument)
{
    frmMain* main = frmMain::instance();
    // A page not built yet loads fresh when it is built: it is left alone.
    qm::shell::SectionPage* page = main ? main->UserForms().FindBuilt(key) : nullptr;
    if (!page)
        return;
    // The lookup by name needs the full signature, hence the added brackets: only a method without
    // parameters that Qt's meta-object knows is found, and a page lacking it is passed over. The
    // direct connection runs the method before this function returns.
    if (withArgument)
        page->SignalRefreshRequired(force);
    else if (page->metaObject()->indexOfMethod(QByteArray(member).append("()").constData()) >= 0)
        QMetaObject::invokeMethod(page, member, Qt::DirectConnection);
}

} // namespace

// Builds a service whose hooks update the program's pages and status bar. It keeps the address of
// `transactions`, so the callers below hold that object in a local variable for as long as the
// service works. The hooks look the main window up when they run, so the service also works
// without one.
qm::transactions::ScheduleService ProgramService(clsADOAccess* db, qm::transactions::TransactionServices& transactions)
{
    qm::transactions::ScheduleService::Hooks hooks;
    hooks.signalSchedule = [](bool force) { onPage(QStringLiteral("Schedule"), "", force, true); };
    hooks.refreshSchedule = [] { onPage(QStringLiteral("Schedule"), "RefreshDataScheduled", false, false); };
    hooks.signalRegisterAndLoans = [] {
        onPage(QStringLiteral("Transactions"), "", false, true);
        onPage(QStringLiteral("Loans"), "", false, true);
    };
    hooks.status = [](const QString& text) {
        if (frmMain* main = frmMain::instance())
            main->SetStatusBar(text);
    };
    return qm::transactions::ScheduleService(db, &transactions, hooks);
}

void ProcessDueLoanPayments()
{
    if (!gDBAccess)
        return;
    qm::transactions::TransactionServices transactions(gDBAccess);
    ProgramService(gDBAccess, transactions).ProcessDueLoanPayments();
}

// Without an open database the result is 1, the same as for an invalid ID, but no message is
// shown.
int ProcessLoanPayment(int ScheduleID)
{
    if (!gDBAccess)
        return 1;
    qm::transactions::TransactionServices transactions(gDBAccess);
    return ProgramService(gDBAccess, transactions).ProcessLoanPayment(ScheduleID);
}

void UpdateMissedInstances(clsADOAccess* db)
{
    if (!db)
        return;
    qm::transactions::TransactionServices transactions(db);
    ProgramService(db, transactions).UpdateMissedInstances();
}

namespace {
// The main window brings the schedule up to date at start-up and after File > Open: loan payments first.
const bool kHooked = [] {
    // The hook is installed while the program's static objects are initialised; the constant
    // exists to make that assignment run. gDBAccess is read when the hook is called, so after File
    // > Open it refers to the database open at that time.
    qm::shell::mainWindowHooks().scheduledCatchUp = [](qm::shell::frmMain&) {
        ProcessDueLoanPayments();
        UpdateMissedInstances(gDBAccess);
    };
    return true;
}();
} // namespace

} // namespace modScheduled
