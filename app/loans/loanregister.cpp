// The loans register's data work (see loanregister.h).
#include "loanregister.h"

#include "loanrows.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "convert/conversions.h"
#include "errorlog.h"
#include "oledate.h"
#include "transactions/scheduledpayments.h"
#include "transactionguard.h"
#include "transactions/transactionservices.h"
#include "validation/validateform.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace qm::loans {

namespace {

// Stores, changes, deletes and reads the loans of tblLoans, and shows them through a table model.
// AddLoan and UpdateLoan both send the typed input through writeColumns, then settle what depends
// on it (payment term, scheduled payment, portfolio link) inside one transaction. The methods
// share the database object's current record set, so values needed later are copied out before the
// next command runs. Hooks are called once the transaction is over, so listeners hear of stored
// changes only. ReadLoans delivers the rows that LoanListModel turns into cell texts and sort
// values.
const QString kSource = QStringLiteral("frmUserLoans");

[[noreturn]] void fail(const QString& text)
{
    // The number of an error already recorded is kept, and 102 is used when there is none; the
    // text is the caller's either way. Control does not come back, so callers need no return after
    // it.
    qm::RaiseError(CurrentError().number ? CurrentError().number : 102, text, kSource);
}

double fraction(const QString& percentText)
{
    // Rates are typed as percentages and stored as fractions: "5.25" becomes 0.0525. PercentText
    // goes the other way.
    return qm::LeadingNumber(percentText) / 100.0;
}

// A whole number of months typed in a box; false when the box is empty or holds no number.
bool typedMonths(const QString& text, int& months)
{
    // The whole text must be a number, with an optional sign and decimals after a point or comma:
    // "6", "-3" and "6,5" pass, "6 months" and ".5" do not.
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?\\d+([.,]\\d*)?\\s*$"));
    if (!number.match(text).hasMatch())
        return false;
    months = StrToLng(text);
    return true;
}

int recordId(int id)
{
    // Ids below 1 are all stored as 0, the value for no record, so -1 becomes 0.
    return id > 0 ? id : 0;
}

// A stored date; Null and 0 alike are no date.
QDate storedDate(const QVariant& value)
{
    // Day 0 of an OLE date is 30 December 1899, which would otherwise pass for a real start date.
    return value.isNull() || value.toDouble() == 0 ? QDate() : qm::oleDateToDate(value.toDouble());
}

} // namespace

QString PercentText(const QVariant& fraction)
{
    // Null gives an empty box, so that a missing rate is not shown as 0.
    if (!fraction.isValid() || fraction.isNull())
        return QString();
    // Rounding to eight decimals drops the tail that binary fractions leave: 0.07 * 100 comes out
    // as 7.000000000000001 and is shown as "7".
    const double percent = std::round(fraction.toDouble() * 100 * 1e8) / 1e8;
    return QString::number(percent, 'g', 15);
}

int CalendarMonths(const QDate& from, const QDate& to)
{
    // Days are ignored: 31 January to 1 February counts as 1, 1 to 31 January as 0. November 2024
    // to February 2025 is 24302 - 24299 = 3. The result is negative when the second date lies in
    // an earlier month.
    return (to.year() * 12 + to.month()) - (from.year() * 12 + from.month());
}

int PaymentTermLeft(int term, const QDate& start, const QDate& today)
{
    const int months = start.isValid() ? CalendarMonths(start, today) : 0;
    // A loan that starts this month or later, or has no start date, keeps its whole term; a term
    // of 0 or less is handed back as it is.
    if (term <= 0 || months <= 0)
        return term;
    // A term of 120 begun 30 months ago leaves 90. Begun 150 months ago it would leave -30, and is
    // held at 1 so that one payment remains.
    return std::max(1, term - months);
}

bool LoanTermInRange(double months)
{
    if (!std::isfinite(months))
        return false;
    // The range is tested on the rounded number of months: 0.2 is refused as 0, while 0.8 passes
    // as 1.
    const double whole = roundHalfEven(months, 0);
    return whole >= 1 && whole <= kLongestLoanTermMonths;
}

QString LoanTermRangeMessage()
{
    // The limit is written out here as text, apart from the constant that LoanTermInRange tests,
    // so a new limit must be changed in both places.
    return QStringLiteral("A loan's term must be at least one month and at most 100 years (1200 months).");
}

LoanRegister::LoanRegister(clsADOAccess* db, Hooks hooks)
    : m_db(db)
    , m_hooks(std::move(hooks))
{
}

void LoanRegister::send(const QStringList& codes) const
{
    // The hook is optional; without it the codes are dropped.
    if (m_hooks.notify)
        for (const QString& code : codes)
            m_hooks.notify(code);
}

// Fills the current record of m_db's record set and stores nothing by itself. The caller must
// first have opened the row (AddNew, or a SELECT that found the loan) and must call Update
// afterwards.
void LoanRegister::writeColumns(const LoanInput& in, bool isNew)
{
    Q_UNUSED(isNew);
    // Each column on its own: a value the column refuses leaves that column alone.
    auto set = [this](const char* column, const QVariant& value) { m_db->SetField(QLatin1String(column), value); };
    set("DisplayName", in.displayName);
    set("LenderID", recordId(in.lenderId));
    set("InitialLoanAmount", StrToDbl(in.initialAmount));
    set("AmountOutstanding", StrToDbl(in.amountOutstanding));
    set("InterestRate", fraction(in.interestRate));
    set("Term", StrToLng(in.term));
    // A missing start date is stored as today, and the discount period below is counted from the
    // same day.
    const QDate start = in.startDate.isValid() ? in.startDate : qm::Clock::today();
    set("StartDate", QDateTime(start, QTime(0, 0)));
    set("LoanStyle", in.loanStyle);
    set("InterestNature", in.interestNature);
    set("InterestCalculationPeriod", in.interestCalculationPeriod);
    set("PaymentDayNumber", in.paymentDay);
    set("Currency", in.currency);
    set("CanOverpayFlag", in.canOverpay ? 1 : 0);
    set("CanUnderpayFlag", in.canUnderpay ? 1 : 0);
    set("AutoEnterPaymentsFlag", in.autoManage ? 1 : 0);
    set("Active", in.active ? 1 : 0);
    // The box holds a length in months but the column holds an end date: a start of 15 March with
    // 6 typed ends on 15 September. When the box holds no number the column is not written and
    // keeps what it had.
    int months = 0;
    if (typedMonths(in.discountPeriod, months))
        set("DiscountPeriodEnds", QDateTime(start.addMonths(months), QTime(0, 0)));
    set("DiscountRate", fraction(in.discountAmount));
    set("RedemptionPenaltyData", in.redemptionData);
    set("TotalStartupFees", StrToDbl(in.startupFees));
    set("TotalOtherCosts", StrToDbl(in.otherFees));
    set("BalloonAmount", StrToDbl(in.balloonAmount));
    set("CapRate", fraction(in.capRate));
    set("LowerLimitRate", fraction(in.lowerLimitRate));
    set("AccountNumber", in.accountNumber);
    set("Notes", in.notes);
    // At most one of the three columns gets the item and the others are set to 0, so a loan moved
    // from a property to an asset loses its old PropertyID.
    const int item = recordId(in.associationItem);
    set("PropertyID", in.association == PropertyAssociation ? item : 0);
    set("PortfolioID", in.association == PortfolioAssociation ? item : 0);
    set("AssetID", in.association == AssetAssociation ? item : 0);
}

// Returns the new loan's id and raises an error when anything fails. The account is made first
// because the loan's row stores its number; the valuation, the portfolio link and the schedule
// follow because they need the account or the loan's id. The account parameter is set only after
// the commit, so a failed add leaves the caller's value alone.
int LoanRegister::AddLoan(const LoanInput& input, int& account)
{
    if (!m_db)
        qm::RaiseError(91, QStringLiteral("No data file is open."), kSource);
    QStringList codes;
    bool scheduled = false;
    int loanId = 0;
    {
        qm::TransactionGuard transaction(m_db, kSource);
        // The change codes are gathered here, each once, and sent after the commit. A listener
        // that reloads on a code then finds the finished loan.
        qm::transactions::TransactionServices services(m_db, {[&codes](const QString& code) {
                                                                   if (!codes.contains(code))
                                                                       codes << code;
                                                               },
                                                               {}});
        const int newAccount = services.CreateTransAccount();
        // Stored loans have ids above 0, so this opens an empty record set that has the table's
        // columns, ready for AddNew.
        if (m_db->RunCommand(QStringLiteral("SELECT * FROM tblLoans WHERE LoanID=?"), {0}) != 0 || !m_db->RecordSet())
            fail(QStringLiteral("The loans could not be opened for writing."));
        clsRecordset* rs = m_db->RecordSet();
        rs->AddNew();
        writeColumns(input, true);
        m_db->SetField(QStringLiteral("TransactionAccountID"), newAccount);
        // The balance owed now is repaid over the months left of the term: a loan taken out years ago
        // pays what its lender asks, not its balance spread over the whole term again.
        m_db->SetField(QStringLiteral("CurrentPaymentBasis"), rs->Fields("AmountOutstanding"));
        // A term of 240 months begun 60 months ago gives 180 payments. Term and StartDate are read
        // back from the record, so writeColumns must have run before, with its default of today
        // for a missing start.
        m_db->SetField(QStringLiteral("CurrentPaymentTerm"),
                       PaymentTermLeft(rs->Fields("Term").toInt(), storedDate(rs->Fields("StartDate")), qm::Clock::today()));
        rs->Update();
        // The id is known only once Update has stored the row; 0 or less means that no row was
        // made.
        loanId = rs->Fields("LoanID").toInt();
        if (loanId <= 0)
            fail(QStringLiteral("The loan could not be stored."));

        QDateTime today(qm::Clock::today(), QTime(0, 0));
        // The account opens with the balance owed now, dated today and not on the loan's start
        // date.
        services.AddValuationTransaction(newAccount, StrToDbl(input.amountOutstanding), QString(), today, false);
        // A portfolio also lists its loans in a table of its own, so the PortfolioID column alone
        // is not enough.
        if (input.association == PortfolioAssociation)
            m_db->AddRecord({QStringLiteral("LoanID"), QStringLiteral("PortfolioID")}, {loanId, recordId(input.associationItem)},
                            QStringLiteral("tblPortfolioContents"), QStringLiteral("RecordID"));
        if (input.autoManage) {
            qm::transactions::ScheduleService schedule(m_db, &services);
            // This comes after Update, when the loan's row and id exist. The shared services
            // object puts any codes it reports into the same list.
            schedule.SetupSchedLoan(newAccount, loanId, true);
            scheduled = true;
        }
        transaction.commit(QStringLiteral("The new loan could not be stored."));
        account = newAccount;
    }
    // The guard's block has been left by now, so the hooks run outside the transaction.
    send(codes);
    if (scheduled && m_hooks.signalSchedule)
        m_hooks.signalSchedule(true);
    return loanId;
}

bool LoanRegister::StoredAutoManage(int loanId) const
{
    // A missing data file or a failed read answers false, the same as a loan whose flag is off.
    QVariant flag;
    if (!m_db || m_db->GetField(QStringLiteral("AutoEnterPaymentsFlag"), flag, QStringLiteral("tblLoans"),
                                QStringLiteral("SELECT AutoEnterPaymentsFlag FROM tblLoans WHERE LoanID=?"), {loanId})
                     != 0)
        return false;
    return flag.toInt() != 0;
}

// Rewrites the stored loan, then brings its scheduled payment and its portfolio link into line,
// all in one transaction. loadedAssociationItem is the item the loan had when it was loaded,
// needed to find the old link. stopManagement matters only when the input turns the automatic
// payments off for a loan that is stored with them on.
void LoanRegister::UpdateLoan(int loanId, int account, int loadedAssociationItem, const LoanInput& input, bool stopManagement)
{
    if (!m_db)
        qm::RaiseError(91, QStringLiteral("No data file is open."), kSource);
    bool scheduleChanged = false;
    {
        qm::TransactionGuard transaction(m_db, kSource);
        if (m_db->RunCommand(QStringLiteral("SELECT * FROM tblLoans WHERE LoanID=?"), {loanId}) != 0 || !m_db->RecordSet())
            fail(QStringLiteral("The loan could not be read."));
        clsRecordset* rs = m_db->RecordSet();
        // No row means that the loan has gone since the caller loaded it. This gets an error
        // number of its own, apart from a failed read.
        if (rs->Eof())
            qm::RaiseError(3021, QStringLiteral("The loan is no longer in the data file."), kSource);
        // The old flag and term must be read before writeColumns, which overwrites both in this
        // same record.
        const bool storedFlag = rs->Fields("AutoEnterPaymentsFlag").toInt() != 0;
        const int storedTerm = rs->Fields("Term").toInt();
        LoanInput in = input;
        // Declining to stop the management keeps the loan managed, its flag included.
        if (!in.autoManage && storedFlag && !stopManagement)
            in.autoManage = true;
        writeColumns(in, false);
        const int typedTerm = StrToLng(in.term);
        const bool termChanged = typedTerm != storedTerm;
        // With the term unchanged the stored payment term stays, so saving another field does not
        // alter the payments. The start date is read after writeColumns has set it, so a new start
        // typed together with a new term counts.
        if (termChanged)
            m_db->SetField(QStringLiteral("CurrentPaymentTerm"),
                           PaymentTermLeft(typedTerm, storedDate(rs->Fields("StartDate")), qm::Clock::today()));
        rs->Update();

        if (in.autoManage) {
            QVariant remaining;
            // GetField gives 0 when a loan payment is already scheduled for the account. Its count
            // is saved before SetupSchedLoan runs, so that it can be put back below.
            const bool hasItem =
                account > 0
                && m_db->GetField(QStringLiteral("RemainingInstances"), remaining, QStringLiteral("tblScheduledItems"),
                                  QStringLiteral("SELECT RemainingInstances FROM tblScheduledItems WHERE AccountID=? AND Type=? "
                                                 "ORDER BY ScheduleID"),
                                  {account, qm::transactions::kScheduledLoanPayment})
                       == 0;
            qm::transactions::TransactionServices services(m_db);
            qm::transactions::ScheduleService schedule(m_db, &services);
            // The last argument is true when there is no scheduled payment yet, as it is for a new
            // loan in AddLoan.
            schedule.SetupSchedLoan(account, loanId, !hasItem);
            // The count of payments left runs on unless the term itself was changed.
            if (hasItem && !termChanged
                && m_db->RunCommand(QStringLiteral("UPDATE tblScheduledItems SET RemainingInstances=? WHERE AccountID=? AND Type=?"),
                                    {remaining, account, qm::transactions::kScheduledLoanPayment})
                       != 0)
                fail(QStringLiteral("The loan's scheduled payment could not be stored."));
            scheduleChanged = true;
        } else if (storedFlag && account > 0) {
            // Reached when management was on and has been given up. It clears the account's
            // scheduled items of every type, where the statements above touch loan payments only.
            if (m_db->RunCommand(QStringLiteral("DELETE FROM tblScheduledItems WHERE AccountID=?"), {account}) != 0)
                fail(QStringLiteral("The loan's scheduled payments could not be removed."));
            scheduleChanged = true;
        }

        // The old link goes first, whatever the association is now; if the loan was in no such
        // portfolio, nothing matches and the command still succeeds.
        if (m_db->RunCommand(QStringLiteral("DELETE FROM tblPortfolioContents WHERE LoanID=? AND PortfolioID=?"),
                             {loanId, loadedAssociationItem})
            != 0)
            fail(QStringLiteral("The loan's portfolio could not be changed."));
        if (in.association == PortfolioAssociation) {
            QVariant existing;
            // The link is added only when none is found, so a portfolio does not list the same
            // loan twice.
            if (m_db->GetField(QStringLiteral("RecordID"), existing, QStringLiteral("tblPortfolioContents"),
                               QStringLiteral("SELECT RecordID FROM tblPortfolioContents WHERE LoanID=? AND PortfolioID=?"),
                               {loanId, recordId(in.associationItem)})
                != 0)
                m_db->AddRecord({QStringLiteral("LoanID"), QStringLiteral("PortfolioID")}, {loanId, recordId(in.associationItem)},
                                QStringLiteral("tblPortfolioContents"), QStringLiteral("RecordID"));
        }
        transaction.commit(QStringLiteral("The loan could not be stored."));
    }
    // Signalled after the commit, and only when scheduled items were set up or removed.
    if (scheduleChanged && m_hooks.signalSchedule)
        m_hooks.signalSchedule(true);
}

// Starts the payment calculation afresh from now: the balance owed becomes the basis, and the
// months left become the term. The rate comes in as a percentage. The balance itself is not
// changed, and the scheduled items are not touched here.
void LoanRegister::ChangeRate(int loanId, double percent, const QDate& today)
{
    if (!m_db)
        qm::RaiseError(91, QStringLiteral("No data file is open."), kSource);
    if (m_db->RunCommand(QStringLiteral("SELECT Term, StartDate, AmountOutstanding FROM tblLoans WHERE LoanID=?"), {loanId}) != 0
        || m_db->RecordSet()->Eof())
        fail(QStringLiteral("The loan could not be read."));
    // The three values are copied out before the UPDATE below runs on the same database object.
    clsRecordset* rs = m_db->RecordSet();
    const int term = rs->Fields("Term").toInt();
    const QDate start = qm::oleDateToDate(rs->Fields("StartDate").toDouble());
    const double owed = rs->Fields("AmountOutstanding").toDouble();
    // A term of 120 begun 30 months before today leaves 90 payments; begun 130 months before, it
    // is held at 1. Without a valid start date the whole term counts.
    const int months = start.isValid() ? CalendarMonths(start, today) : 0;
    // A loan past its term still pays once: a count of 0 would give no payment at all. Counted wide: a damaged
    // stored term near the ends of the int range must not wrap round.
    const int paymentTerm = static_cast<int>(std::clamp<qint64>(qint64(term) - months, 1, std::numeric_limits<int>::max()));
    // The three columns change in one statement, so a new rate is not left beside an old basis or
    // term. A percent of 5.25 is stored as 0.0525, the form writeColumns uses.
    if (m_db->RunCommand(QStringLiteral("UPDATE tblLoans SET CurrentPaymentTerm=?, CurrentPaymentBasis=?, InterestRate=? WHERE LoanID=?"),
                         {paymentTerm, owed, percent / 100.0, loanId})
        != 0)
        fail(QStringLiteral("The new rate could not be stored."));
}

void LoanRegister::SetPaymentBasis(int loanId, double amount)
{
    // Only the basis changes; the payment term and the rate keep their stored values. A missing
    // data file is reported with the same message as a failed write.
    if (!m_db || m_db->RunCommand(QStringLiteral("UPDATE tblLoans SET CurrentPaymentBasis=? WHERE LoanID=?"), {amount, loanId}) != 0)
        fail(QStringLiteral("The payment basis could not be stored."));
}

void LoanRegister::DeleteLoanRows(int loanId)
{
    if (!m_db)
        qm::RaiseError(91, QStringLiteral("No data file is open."), kSource);
    // The full name reaches the free function; the plain name would find this member first. No
    // transaction is opened here, which is why DeleteLoan wraps the call in one.
    qm::loans::DeleteLoanRows(*m_db, loanId);
}

bool LoanRegister::DeleteLoan(int loanId)
{
    // A QmError from the rows or from the commit becomes false, and the guard is then left without
    // a completed commit. Other exceptions pass through to the caller.
    try {
        qm::TransactionGuard transaction(m_db, kSource);
        DeleteLoanRows(loanId);
        transaction.commit(QStringLiteral("The loan could not be deleted."));
    } catch (const qm::QmError&) {
        return false;
    }
    // The codes go out after the commit, so a failed delete announces nothing.
    send({QStringLiteral("LOAN"), QStringLiteral("SCHE")});
    return true;
}

bool LoanRegister::ReadLoan(int loanId, LoanRecord& record) const
{
    if (!m_db || m_db->RunCommand(QStringLiteral("SELECT * FROM tblLoans WHERE LoanID=?"), {loanId}) != 0 || !m_db->RecordSet()
        || m_db->RecordSet()->Eof())
        return false;
    clsRecordset* rs = m_db->RecordSet();
    // The caller's record is replaced only once the loan is found; when the result is false it
    // stays as it was.
    record = LoanRecord();
    record.loanId = loanId;
    for (int i = 0; i < rs->FieldCount(); ++i) {
        const QVariant v = rs->Fields(i);
        // Null becomes an invalid QVariant, so readers need only test isValid to tell a missing
        // value from a 0.
        record.fields.insert(rs->FieldName(i), v.isNull() ? QVariant() : v);
    }
    record.transactionAccount = record.value(QStringLiteral("TransactionAccountID")).toInt();
    return true;
}

double LoanRegister::AmountOutstanding(int loanId) const
{
    QVariant v;
    // A failed read gives 0, which the caller cannot tell from a loan that is paid off.
    if (!m_db || m_db->GetField(QStringLiteral("AmountOutstanding"), v, QStringLiteral("tblLoans"),
                                QStringLiteral("SELECT AmountOutstanding FROM tblLoans WHERE LoanID=?"), {loanId})
                     != 0)
        return 0;
    return v.toDouble();
}

QList<LoanRow> LoanRegister::ReadLoans(int propertyFilter) const
{
    // The left joins keep loans that have no property or asset, with empty names. The loop below
    // reads the columns by position, 0 to 11, so this order must not change without it.
    QString sql = QStringLiteral(
        "SELECT tblLoans.LoanID, tblLoans.DisplayName, tblLoans.Currency, tblLoans.InitialLoanAmount, tblLoans.AmountOutstanding, "
        "tblLoans.LoanStyle, tblLoans.InterestNature, tblLoans.StartDate, tblLoans.Term, tblProperties.PropertyName, "
        "tblAssets.AssetName, tblLoans.Notes FROM (tblLoans LEFT JOIN tblProperties ON tblLoans.PropertyID = tblProperties.PropertyID) "
        "LEFT JOIN tblAssets ON tblLoans.AssetID = tblAssets.AssetID");
    QVariantList params;
    if (propertyFilter > 0) {
        // A filter on the joined table also drops the loans that have no property. A filter of 0
        // or less lists every loan.
        sql += QStringLiteral(" WHERE tblProperties.PropertyID=?");
        params << propertyFilter;
    }
    sql += QStringLiteral(" ORDER BY tblLoans.LoanID");
    if (!m_db || m_db->RunCommand(sql, params) != 0 || !m_db->RecordSet())
        fail(QStringLiteral("The loans could not be read."));
    const clsRecordset* rs = m_db->RecordSet();
    QList<LoanRow> rows;
    const int n = rs->RecordCount();
    rows.reserve(n);
    // Null comes back as an invalid QVariant, which the model shows as a blank cell and not as 0.
    auto val = [rs](int r, int c) {
        const QVariant v = rs->value(r, c);
        return v.isNull() ? QVariant() : v;
    };
    for (int r = 0; r < n; ++r) {
        LoanRow row;
        row.loanId = rs->value(r, 0).toInt();
        row.displayName = rs->value(r, 1).toString();
        row.currency = rs->value(r, 2).toInt();
        row.initialAmount = val(r, 3);
        row.amountOutstanding = val(r, 4);
        row.loanStyle = val(r, 5);
        row.interestNature = val(r, 6);
        const QDate start = qm::oleDateToDate(rs->value(r, 7).toDouble());
        // The end is the start plus the term: 15 March 2020 with 120 months gives 15 March 2030.
        // Without a valid start the end date stays unset, and the cell for the years left is
        // blank.
        if (start.isValid())
            row.endDate = start.addMonths(rs->value(r, 8).toInt());
        row.propertyName = rs->value(r, 9).toString();
        row.assetName = rs->value(r, 10).toString();
        row.notes = rs->value(r, 11).toString();
        rows << row;
    }
    return rows;
}

// ---- The list's model ----

LoanListModel::LoanListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

const QStringList& LoanListModel::ColumnKeys()
{
    // The position of a key is its column number. The captions, the cases in text and the sort
    // values in data use the same numbers, so a new column has to be put into all of them.
    static const QStringList keys = {QStringLiteral("LOANID"),         QStringLiteral("DISPLAYNAME"),
                                     QStringLiteral("INITIALAMOUNT"),  QStringLiteral("AMOUNTOUTSTANDING"),
                                     QStringLiteral("LOANSTYLE"),      QStringLiteral("REPAYMENTSTYLE"),
                                     QStringLiteral("LIFEREMAINING"),  QStringLiteral("PROPERTY"),
                                     QStringLiteral("ASSET"),          QStringLiteral("NOTES")};
    return keys;
}

const QStringList& LoanListModel::ColumnCaptions()
{
    static const QStringList captions = {QString(),
                                         QStringLiteral("Display Name"),
                                         QStringLiteral("Initial Amount"),
                                         QStringLiteral("Balance"),
                                         QStringLiteral("Loan Style"),
                                         QStringLiteral("Repayment Style"),
                                         QStringLiteral("Years remaining"),
                                         QStringLiteral("Property"),
                                         QStringLiteral("Asset"),
                                         QStringLiteral("Notes")};
    return captions;
}

int LoanListModel::ColumnOfKey(const QString& key)
{
    // Any letter case matches, so "notes" gives 9; an unknown key gives -1.
    return int(ColumnKeys().indexOf(key.toUpper()));
}

void LoanListModel::setLookups(QHash<int, QString> loanStyles, QHash<int, QString> interestStyles)
{
    // Views are not told of new lookups. Call this before setRows, whose reset makes them read the
    // cells again.
    m_loanStyles = std::move(loanStyles);
    m_interestStyles = std::move(interestStyles);
}

void LoanListModel::setRows(QList<LoanRow> rows)
{
    // The rows must change between the two reset calls, since a reset makes views drop the indexes
    // they hold into the old rows.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int LoanListModel::rowOfLoan(int loanId) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].loanId == loanId)
            return i;
    // -1 tells the caller that the loan is not in the list.
    return -1;
}

int LoanListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int LoanListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(ColumnKeys().size());
}

QString LoanListModel::text(const LoanRow& row, int column) const
{
    // A missing amount is blank, while a stored 0 is shown. Without a formatter the number gets
    // two decimals and no currency, so 1234.5 reads "1234.50".
    auto money = [this, &row](const QVariant& v) {
        if (!v.isValid())
            return QString();
        const double amount = v.toDouble();
        return m_format ? m_format(amount, row.currency) : QString::number(amount, 'f', 2);
    };
    // A code that the map does not know gives an empty text, like a missing one.
    auto lookup = [](const QHash<int, QString>& texts, const QVariant& code) {
        return code.isValid() ? texts.value(code.toInt()) : QString();
    };
    switch (column) {
    case 1:
        return row.displayName;
    case 2:
        return money(row.initialAmount);
    case 3:
        return money(row.amountOutstanding);
    case 4:
        return lookup(m_loanStyles, row.loanStyle);
    case 5:
        return lookup(m_interestStyles, row.interestNature);
    case 6: {
        if (!row.endDate.isValid())
            return QString();
        const QDate today = m_today.isValid() ? m_today : qm::Clock::today();
        // Only the calendar years are subtracted: an end in January 2030 seen from December 2025
        // shows 5. A loan past its end year shows a negative number.
        return QString::number(row.endDate.year() - today.year());
    }
    case 7:
        return row.propertyName;
    case 8:
        return row.assetName;
    case 9:
        return row.notes;
    default:
        return QString();
    }
}

QVariant LoanListModel::data(const QModelIndex& index, int role) const
{
    // Views may still ask with an index from before a reload, so the row is checked against the
    // present list.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const LoanRow& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return text(row, index.column());
    case KeyRole:
        // The key is made from the loan's id and not from its row, so it still names the same loan
        // after a sort: id 12 gives "L12".
        return QStringLiteral("L") + QString::number(row.loanId);
    case SortRole:
        switch (index.column()) {
        case 2:
            // Amounts sort as numbers, since as text "1000.00" would come before "900.00". A
            // missing amount gets a value far below real ones and so sorts before them when
            // ascending.
            return row.initialAmount.isValid() ? row.initialAmount.toDouble() : -1e300;
        case 3:
            return row.amountOutstanding.isValid() ? row.amountOutstanding.toDouble() : -1e300;
        case 6:
            // The year of the end date sorts like the years shown, because the same current year
            // is taken from every row.
            return row.endDate.isValid() ? QVariant(row.endDate.year()) : QVariant(-1000000);
        default:
            // Lower case keeps names that differ only in their capitals together.
            return text(row, index.column()).toLower();
        }
    default:
        return {};
    }
}

QVariant LoanListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // An index outside the list gives an empty text from value(), where at() would fail. Row
    // headers get no text.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return ColumnCaptions().value(section);
    return {};
}

} // namespace qm::loans
