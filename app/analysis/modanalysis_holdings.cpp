// Holding sums, group worth and the retirement age (see modanalysis.h).
//
// Each sum reads its rows once into plain values and projects them in memory, so the retirement age can
// project the same holdings over fifty years from one read and give the figures the sums give.
#include "modanalysis.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "clsrecordset.h"
#include "convert/conversions.h"
#include "errorlog.h"
#include "modmaths.h"
#include "oledate.h"

#include <algorithm>
#include <vector>

namespace {

// Projects the worth of properties, assets and loans over a number of months or years, converted
// into one currency. The read functions copy database rows into Holding and Loan values, and the
// project functions work on those values alone, so a recordset slot is free again after each read.
// The public sums select a slot, read, project and turn an exception into a log line and 0. The
// group functions pick the sum that fits a kind of holding, and the retirement age repeats the
// projections year by year. Rates are stored as yearly fractions and mostly applied by the month.
const QString kModule = QStringLiteral("modAnalysis");

QString procedureText(const QString& routine, long number, const QString& description)
{
    // The texts go in through one arg call, so a percent sign and digit in the description are not
    // filled in again.
    return QStringLiteral("Error %1 (%2) in procedure %3 of Module %4").arg(number).arg(description, routine, kModule);
}

// A trapped failure: the carrier (when the routine fills one), one log line with `code`.
void reportFailure(const QString& routine, const qm::QmError& e, clsError* ErrObj, long code = -2)
{
    // The catching routine replaces the exception's own source, both in the current error and in
    // the carrier.
    SetCurrentError(e.number(), e.description(), routine);
    if (ErrObj) {
        ErrObj->setNumber(e.number());
        ErrObj->setDescription(e.description());
        ErrObj->setSource(routine);
    }
    LogCurrentError(procedureText(routine, e.number(), e.description()), code);
}

clsRecordset& runQuery(clsADOAccess& db, const QString& sql, const QVariantList& params = {})
{
    // Turns the data layer's return code into an exception, so the sums need a single catch for
    // queries, bad values and currency conversion.
    if (db.RunCommand(sql, params) != 0) {
        const CurrentErrorRecord e = CurrentError();
        qm::RaiseError(e.number != 0 ? e.number : 3704, e.description.isEmpty() ? QStringLiteral("The query failed.") : e.description,
                       e.source);
    }
    return *db.RecordSet();
}

// Reads the numbers of one row; a Null number counts as 0 and the row gets one log line naming the columns.
class RowReader {
public:
    // Keeps a reference to the recordset, so a reader may live only as long as that query's
    // result; it is made afresh for each row.
    RowReader(const clsRecordset& rs, int row, QString routine, QString what)
        : m_rs(rs), m_row(row), m_routine(std::move(routine)), m_what(std::move(what))
    {
    }
    // The line is written when the reader goes out of scope, which gathers the row's Nulls into
    // one message. It is also written when a later column of the row throws.
    ~RowReader()
    {
        if (!m_nulls.isEmpty()) {
            LogError(-2, QStringLiteral("Empty %1 of %2 counted as 0 in procedure %3 of Module %4")
                             .arg(m_nulls.join(QStringLiteral(", ")), m_what, m_routine, kModule));
        }
    }
    QVariant raw(const QString& column) const { return m_rs.value(m_row, m_rs.FieldIndex(column)); }
    double number(const QString& column)
    {
        // A column missing from the SELECT raises an error instead of passing for a Null, so a
        // mistake in a query cannot turn into a silent 0.
        const int index = m_rs.FieldIndex(column);
        if (index < 0)
            qm::RaiseError(3265, QStringLiteral("Item not found in this collection."), column);
        const QVariant v = m_rs.value(m_row, index);
        if (v.isNull()) {
            m_nulls << column;
            return 0.0;
        }
        // Only Null counts as 0. Text that is not a number, an empty text included, raises a type
        // mismatch.
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            qm::RaiseError(13, QStringLiteral("Type mismatch"), column);
        return d;
    }
    // The fraction is cut off, not rounded: 2.9 gives 2. A Null gives 0 and is logged as in
    // number().
    int whole(const QString& column) { return int(number(column)); }
    // A Null date gives an invalid QDate without a log line, since a holding or loan may well have
    // none; the callers test isValid().
    QDate date(const QString& column) const
    {
        const QVariant v = raw(column);
        return v.isNull() ? QDate() : qm::oleDateToDate(v.toDouble());
    }

private:
    const clsRecordset& m_rs;
    int m_row;
    QString m_routine;
    QString m_what;
    QStringList m_nulls;
};

// ---- Holdings ----

struct Holding {
    // In the row's own currency; conversion comes after the projection.
    double value = 0;
    // A yearly fraction: 0.05 means 5% a year.
    double growth = 0;
    // This and the two income and cost figures below are yearly and stay 0 for assets.
    double income = 0;
    double incomeGrowth = 0;
    double costs = 0;
    int currency = 0;
    QDate maturity; // assets only
};

// Copies each row into plain values, so the caller can run its next query in the same slot. One
// unreadable row ends the whole read with an exception.
std::vector<Holding> readHoldings(clsADOAccess& db, bool assets, bool includeInactive, const QString& routine)
{
    const QString table = assets ? QStringLiteral("tblAssets") : QStringLiteral("tblProperties");
    const QString key = assets ? QStringLiteral("AssetID") : QStringLiteral("PropertyID");
    QString sql = QStringLiteral("SELECT ") + key +
                  QStringLiteral(",CurrentValue,CapitalAppreciation,EstimatedIncome,IncomeAppreciation,EstimatedCosts,Currency");
    if (assets)
        sql += QStringLiteral(",MaturityDate");
    sql += QStringLiteral(" FROM ") + table;
    if (!includeInactive)
        sql += QStringLiteral(" WHERE Active<>0");
    clsRecordset& rs = runQuery(db, sql);
    std::vector<Holding> rows;
    rows.reserve(size_t(rs.RecordCount()));
    for (int row = 0; row < rs.RecordCount(); ++row) {
        // The id is the first column selected, which is why column 0 can name the row in the log.
        RowReader r(rs, row, routine, QStringLiteral("%1 %2").arg(key, rs.value(row, 0).toString()));
        Holding h;
        h.value = r.number(QStringLiteral("CurrentValue"));
        h.growth = r.number(QStringLiteral("CapitalAppreciation"));
        // Both tables are asked for the income and cost columns, but they are read for properties
        // only. A Null there in an asset row therefore brings no log line.
        if (!assets) {
            h.income = r.number(QStringLiteral("EstimatedIncome"));
            h.incomeGrowth = r.number(QStringLiteral("IncomeAppreciation"));
            h.costs = r.number(QStringLiteral("EstimatedCosts"));
        } else {
            h.maturity = r.date(QStringLiteral("MaturityDate"));
        }
        h.currency = r.whole(QStringLiteral("Currency"));
        rows.push_back(h);
    }
    return rows;
}

// Whole months from today to `day`; 0 when it has passed.
int wholeMonthsUntil(const QDate& day)
{
    const QDate today = qm::Clock::today();
    int months = qm::analysis::monthsBetween(today, day);
    // monthsBetween counts calendar months, so an unfinished last month is taken off: from 20
    // March to 10 June is 3 by the calendar and 2 here.
    if (day.day() < today.day())
        --months;
    // A day already past would give a negative count, which the projection could not use as a
    // growing time.
    return std::max(months, 0);
}

double projectProperties(const std::vector<Holding>& rows, clsExchangeRates& ExRate, int CurrencyID, int monthsAhead,
                         bool includeIncome, double inflation)
{
    double total = 0;
    // Income and costs run in whole years while the value runs in months: 18 months count as 2
    // years, 30 months also as 2, and 6 months as none.
    const int years = int(qm::roundHalfEven(monthsAhead / 12.0, 0));
    for (const Holding& h : rows) {
        // With 5% growth and 2% inflation the monthly rate is 0.03 / 12 = 0.0025.
        double v = CalcFutureValue(h.value, monthsAhead, (h.growth - inflation) / 12.0);
        if (includeIncome) {
            v += CalcFutureValueSeries(h.income, years, h.incomeGrowth - inflation);
            v -= CalcFutureValueSeries(h.costs, years, inflation);
        }
        // Each row is converted on its own, after its projection, because the rows may be in
        // different currencies.
        total += ExRate.ConvertToCurrency(v, h.currency, CurrencyID);
    }
    return total;
}

double projectAssets(const std::vector<Holding>& rows, clsExchangeRates& ExRate, int CurrencyID, int monthsAhead,
                     bool stopAtMaturity, double inflation)
{
    double total = 0;
    for (const Holding& h : rows) {
        int growing = monthsAhead;
        // With 120 months ahead and a maturity 36 months away, the asset grows for 36 months and
        // only loses inflation for the other 84. One that has already matured grows for 0 months;
        // one without a maturity date grows to the end.
        if (stopAtMaturity && monthsAhead > 0 && h.maturity.isValid())
            growing = std::min(monthsAhead, wholeMonthsUntil(h.maturity));
        double v = CalcFutureValue(h.value, growing, (h.growth - inflation) / 12.0);
        // Past its maturity the amount stands still, so in today's money it only loses the inflation.
        if (growing < monthsAhead)
            v = CalcFutureValue(v, monthsAhead - growing, -inflation / 12.0);
        total += ExRate.ConvertToCurrency(v, h.currency, CurrencyID);
    }
    return total;
}

// ---- Loans ----

struct Loan {
    // The payments and interest are worked out from this amount, while what is still owed starts
    // from the outstanding one.
    double initial = 0;     // InitialLoanAmount
    double outstanding = 0; // AmountOutstanding
    double monthlyRate = 0; // InterestRate / 12
    // In months, counted from the start date like the elapsed months below; 0 or less means that
    // the loan has no term.
    int term = 0;
    // Negative while the start date lies ahead, so each use below first limits it or tests its
    // sign.
    int elapsed = 0; // calendar months since StartDate
    bool interestOnly = false;
    int currency = 0;
};

// Takes the stored LoanStyle; the other styles are projected as repayment loans.
bool isInterestOnlyStyle(int style)
{
    return style == 1 || style == 3;
}

// Reads the loans; a loan whose row cannot be read is left out with one log line when `skipBadRows`,
// otherwise the failure ends the read.
std::vector<Loan> readLoans(clsADOAccess& db, const QString& sql, const QVariantList& params, const QString& routine,
                            bool skipBadRows)
{
    // The rows are read to the end before anything is projected, so callers may reuse the slot
    // once the list is back.
    clsRecordset& rs = runQuery(db, sql, params);
    std::vector<Loan> loans;
    const QDate today = qm::Clock::today();
    for (int row = 0; row < rs.RecordCount(); ++row) {
        // Built outside the try block so that the catch below can still name the loan.
        const QString loanText = QStringLiteral("LoanID %1").arg(rs.value(row, rs.FieldIndex(QStringLiteral("LoanID"))).toString());
        try {
            // Being inside the try block, the reader is destroyed before the catch runs, so its
            // line about Nulls precedes the one about the loan left out.
            RowReader r(rs, row, routine, loanText);
            Loan l;
            l.initial = r.number(QStringLiteral("InitialLoanAmount"));
            l.outstanding = r.number(QStringLiteral("AmountOutstanding"));
            // A yearly fraction to a monthly one: 0.06 becomes 0.005.
            l.monthlyRate = r.number(QStringLiteral("InterestRate")) / 12.0;
            l.term = r.whole(QStringLiteral("Term"));
            l.interestOnly = isInterestOnlyStyle(r.whole(QStringLiteral("LoanStyle")));
            l.currency = r.whole(QStringLiteral("Currency"));
            // A loan without a start date is taken as starting this month.
            const QDate start = r.date(QStringLiteral("StartDate"));
            l.elapsed = start.isValid() ? qm::analysis::monthsBetween(start, today) : 0;
            // The loan joins the list only after its last column has been read, so a failed row
            // leaves nothing half-filled behind.
            loans.push_back(l);
        } catch (const qm::QmError& e) {
            // The bare throw passes on the original exception, and the public sum then reports it
            // once.
            if (!skipBadRows)
                throw;
            SetCurrentError(e.number(), e.description(), routine);
            LogCurrentError(procedureText(routine, e.number(), e.description()) + QStringLiteral(": ") + loanText +
                                QStringLiteral(" left out"),
                            -2);
        }
    }
    return loans;
}

QString loanColumns()
{
    // Every query handed to readLoans uses this list. A column newly read there must be added
    // here, or each loan fails with error 3265.
    return QStringLiteral("LoanID,InitialLoanAmount,AmountOutstanding,InterestRate,Term,StartDate,LoanStyle,Currency");
}

// What the loans are owed MonthsAhead months from now (before the inflation discount); repayments over the
// horizon go into `repaid` when it is given.
double projectLoansOwed(const std::vector<Loan>& loans, clsExchangeRates& ExRate, int CurrencyID, int monthsAhead,
                        double* repaid)
{
    double total = 0;
    for (const Loan& l : loans) {
        const double r = l.monthlyRate;
        const int m = l.elapsed;
        // With no horizon the recorded balance is used as it is, and nothing is added to the
        // repayments.
        if (monthsAhead == 0) {
            total += ExRate.ConvertToCurrency(l.outstanding, l.currency, CurrencyID);
            continue;
        }
        // Nothing is paid off before the term ends. With a term of 300 and 280 months elapsed, a
        // horizon of 12 leaves the whole amount owed. A horizon of 60 passes the end, so nothing
        // is owed and 20 months of interest plus the principal count as repaid.
        if (l.interestOnly) {
            const double monthInterest = CalcLoanRepaymentInterestPart(l.initial, r);
            if (l.term > 0 && m > l.term) {
                // Past its term and still recorded: owed in full.
                total += ExRate.ConvertToCurrency(l.outstanding, l.currency, CurrencyID);
                if (repaid)
                    *repaid += ExRate.ConvertToCurrency(monthInterest, l.currency, CurrencyID);
            } else if (l.term <= 0) {
                // No term: nothing to project.
            } else if (m + monthsAhead < l.term) {
                total += ExRate.ConvertToCurrency(l.outstanding, l.currency, CurrencyID);
                if (repaid) {
                    // Only months after the start bear interest: 24 elapsed and 60 ahead give 84 -
                    // 24 = 60, while a loan starting in 6 months gives 54 - 0 = 54.
                    const int months = std::max(0, m + monthsAhead - std::max(m, 0));
                    *repaid += ExRate.ConvertToCurrency(months * monthInterest, l.currency, CurrencyID);
                }
            } else if (repaid) {
                // The term ends within the horizon: interest up to then, and the principal.
                const int months = std::max(0, l.term - std::max(m, 0));
                *repaid += ExRate.ConvertToCurrency(months * monthInterest + l.outstanding, l.currency, CurrencyID);
            }
            // The rest of the loop is for repayment loans only.
            continue;
        }
        // Stays the full recorded balance when the term is over, since there are no months left to
        // amortise it in.
        double owed = l.outstanding;
        if (m < l.term) {
            // Amortise what is owed over what is left of the term (a loan not started yet keeps its term).
            const int left = m >= 0 ? l.term - m : l.term;
            // The recorded balance is taken as a new loan over the remaining months: a term of 300
            // with 60 elapsed leaves 240.
            owed = CalcLoanRemainingPrincipalBalance(l.outstanding, r, left, monthsAhead);
        }
        total += ExRate.ConvertToCurrency(owed, l.currency, CurrencyID);
        if (repaid) {
            // Payments run from the present month to the horizon but not past the term: with 280
            // of 300 months elapsed and 60 ahead, the span is 280 to 300.
            const double paid = CalcAmountRepaidToLoanProvider(l.initial, std::max(m, 0), std::min(m + monthsAhead, l.term), r,
                                                               l.term, false);
            *repaid += ExRate.ConvertToCurrency(paid, l.currency, CurrencyID);
        }
    }
    return total;
}

// Only the balance owed is discounted. The repayments come back as projectLoansOwed added them up,
// without the inflation taken off.
double discountedLoans(const std::vector<Loan>& loans, clsExchangeRates& ExRate, int CurrencyID, int monthsAhead,
                       double inflation, double* repaid)
{
    const double total = projectLoansOwed(loans, ExRate, CurrencyID, monthsAhead, repaid);
    // One discount on the total is enough, as all the balances belong to the same future month.
    return CalcPresentValue(total, monthsAhead, inflation / 12.0);
}

std::vector<Loan> readAllLoans(clsADOAccess& db, bool includeInactive, const QString& routine)
{
    QString sql = QStringLiteral("SELECT ") + loanColumns() + QStringLiteral(" FROM tblLoans");
    if (!includeInactive)
        sql += QStringLiteral(" WHERE Active<>0");
    // Bad rows are not skipped here: one unreadable loan makes the caller's whole sum fail, so the
    // debt is not understated.
    return readLoans(db, sql, {}, routine, false);
}

} // namespace

double SumAllProperties(clsADOAccess& db, clsExchangeRates& ExRate, int CurrencyID, bool IncludeInactive, clsError* ErrObj,
                        int MonthsAhead, bool IncludeIncome, bool IgnoreInflation, double InflationRate, int CurrentRecordset)
{
    const QString routine = QStringLiteral("SumAllProperties");
    // The slot must be selected before the read, because the query runs in whichever slot is
    // current.
    db.setCurrentRecordset(CurrentRecordset);
    try {
        const std::vector<Holding> rows = readHoldings(db, false, IncludeInactive, routine);
        // The projection stays inside the try block because the currency conversion can throw as
        // well as the read.
        return projectProperties(rows, ExRate, CurrencyID, MonthsAhead, IncludeIncome, IgnoreInflation ? 0.0 : InflationRate);
    } catch (const qm::QmError& e) {
        reportFailure(routine, e, ErrObj);
        return 0.0;
    }
}

// The unnamed flag is IncludeIncome: it keeps the parameters in line with SumAllProperties, and
// asset income is not even read.
double SumAllAssets(clsADOAccess& db, clsExchangeRates& ExRate, int CurrencyID, bool IncludeInactive, clsError* ErrObj,
                    int MonthsAhead, bool, bool StopAtMaturity, bool IgnoreInflation, double InflationRate,
                    int CurrentRecordset)
{
    const QString routine = QStringLiteral("SumAllAssets");
    db.setCurrentRecordset(CurrentRecordset);
    try {
        const std::vector<Holding> rows = readHoldings(db, true, IncludeInactive, routine);
        return projectAssets(rows, ExRate, CurrencyID, MonthsAhead, StopAtMaturity, IgnoreInflation ? 0.0 : InflationRate);
    } catch (const qm::QmError& e) {
        reportFailure(routine, e, ErrObj);
        return 0.0;
    }
}

double SumAllLoans(clsADOAccess& db, clsExchangeRates& ExRate, int CurrencyID, bool IncludeInactive, clsError*,
                   int MonthsAhead, bool IgnoreInflation, double InflationRate, bool IncludeRepayments,
                   double& AmountRepaid, int CurrentRecordset)
{
    const QString routine = QStringLiteral("SumAllLoans");
    db.setCurrentRecordset(CurrentRecordset);
    try {
        const std::vector<Loan> loans = readAllLoans(db, IncludeInactive, routine);
        // Collected apart and added only at the end, so a failure halfway leaves the caller's
        // AmountRepaid as it was.
        double repaid = 0;
        // The null pointer tells the projection to skip the repayment figures altogether.
        const double owed = discountedLoans(loans, ExRate, CurrencyID, MonthsAhead, IgnoreInflation ? 0.0 : InflationRate,
                                            IncludeRepayments ? &repaid : nullptr);
        AmountRepaid += repaid;
        return owed;
    } catch (const qm::QmError& e) {
        reportFailure(routine, e, nullptr);
        return 0.0;
    }
}

double SumPortfolioPropertyAssets(clsADOAccess& db, clsExchangeRates& ExRate, int CurrencyID, int PortfolioID, clsError*,
                                  int MonthsAhead, bool IgnoreInflation, double InflationRate, int CurrentRecordset)
{
    const QString routine = QStringLiteral("SumPortfolioPropertyAssets");
    db.setCurrentRecordset(CurrentRecordset);
    // Inflation is turned into a monthly rate once, to be taken off each holding's monthly growth.
    const double monthlyInflation = (IgnoreInflation ? 0.0 : InflationRate) / 12.0;
    try {
        // A contents row points to a property or to an asset, so both tables are joined with LEFT
        // JOIN and the side that does not apply comes back Null. The condition on LoanID keeps the
        // portfolio's loans out; SumPortfolioLoans reads those.
        clsRecordset& rs = runQuery(
            db,
            QStringLiteral("SELECT tblPortfolioContents.PropertyID AS PropertyID, tblPortfolioContents.AssetID AS AssetID,"
                           " tblProperties.Currency AS PropertyCurrency, tblProperties.CurrentValue AS PropertyValue,"
                           " tblProperties.CapitalAppreciation AS PropertyGrowth, tblAssets.Currency AS AssetCurrency,"
                           " tblAssets.CurrentValue AS AssetValue, tblAssets.CapitalAppreciation AS AssetGrowth"
                           " FROM tblPortfolioContents"
                           " LEFT JOIN tblProperties ON tblProperties.PropertyID = tblPortfolioContents.PropertyID"
                           " LEFT JOIN tblAssets ON tblAssets.AssetID = tblPortfolioContents.AssetID"
                           " WHERE tblPortfolioContents.LoanID<=0 AND tblPortfolioContents.PortfolioID=?"),
            {PortfolioID});
        double total = 0;
        for (int row = 0; row < rs.RecordCount(); ++row) {
            // The value column tells which side the row is about. A holding whose CurrentValue is
            // itself Null looks like no match and is passed over without a log line.
            const bool isProperty = !rs.value(row, rs.FieldIndex(QStringLiteral("PropertyValue"))).isNull();
            const bool isAsset = !rs.value(row, rs.FieldIndex(QStringLiteral("AssetValue"))).isNull();
            if (!isProperty && !isAsset)
                continue;
            // The chosen word is the prefix of the column names given in the query, so the aliases
            // there must keep their "Property" and "Asset" beginnings. Should both sides have a
            // value, the property is taken.
            const QString side = isProperty ? QStringLiteral("Property") : QStringLiteral("Asset");
            RowReader r(rs, row, routine,
                        QStringLiteral("%1ID %2").arg(side, rs.value(row, rs.FieldIndex(side + QStringLiteral("ID"))).toString()));
            const double v = CalcFutureValue(r.number(side + QStringLiteral("Value")), MonthsAhead,
                                             r.number(side + QStringLiteral("Growth")) / 12.0 - monthlyInflation);
            total += ExRate.ConvertToCurrency(v, r.whole(side + QStringLiteral("Currency")), CurrencyID);
        }
        return total;
    } catch (const qm::QmError& e) {
        reportFailure(routine, e, nullptr);
        return 0.0;
    }
}

double SumPortfolioLoans(clsADOAccess& db, clsExchangeRates& ExRate, int CurrencyID, int PortfolioID, clsError* ErrObj,
                         int CurrentRecordset)
{
    const QString routine = QStringLiteral("SumPortfolioLoans");
    db.setCurrentRecordset(CurrentRecordset);
    try {
        // The inner join drops the contents rows that point to no loan. No horizon or inflation
        // enters, so the recorded balances are only converted and added.
        clsRecordset& rs = runQuery(db,
                                    QStringLiteral("SELECT tblLoans.LoanID AS LoanID, tblLoans.AmountOutstanding AS AmountOutstanding,"
                                                   " tblLoans.Currency AS Currency FROM tblPortfolioContents"
                                                   " INNER JOIN tblLoans ON tblPortfolioContents.LoanID = tblLoans.LoanID"
                                                   " WHERE tblLoans.Active<>0 AND tblPortfolioContents.PortfolioID=?"),
                                    {PortfolioID});
        double total = 0;
        for (int row = 0; row < rs.RecordCount(); ++row) {
            // LoanID is the first column of the query, hence column 0 for the log text.
            RowReader r(rs, row, routine, QStringLiteral("LoanID %1").arg(rs.value(row, 0).toString()));
            total += ExRate.ConvertToCurrency(r.number(QStringLiteral("AmountOutstanding")), r.whole(QStringLiteral("Currency")),
                                              CurrencyID);
        }
        return total;
    } catch (const qm::QmError& e) {
        reportFailure(routine, e, ErrObj);
        return 0.0;
    }
}

double SumPropertyAssetLoans(clsADOAccess& db, clsExchangeRates& ExRate, int CurrencyID, int HoldingID, bool AllHoldings,
                             int MonthsAhead, bool IgnoreInflation, clsError* ErrObj, double InflationRate,
                             int CurrentRecordset, bool IsAsset)
{
    const QString routine = QStringLiteral("SumPropertyAssetLoans");
    db.setCurrentRecordset(CurrentRecordset);
    const double monthlyInflation = (IgnoreInflation ? 0.0 : InflationRate) / 12.0;
    const QString owner = IsAsset ? QStringLiteral("AssetID") : QStringLiteral("PropertyID");
    // Ends with the bare column name; the comparison is added below, either any owner above 0 or
    // the one id given.
    QString sql = QStringLiteral("SELECT ") + loanColumns() + QStringLiteral(" FROM tblLoans WHERE Active<>0 AND ") + owner;
    QVariantList params;
    if (AllHoldings) {
        sql += QStringLiteral(">0");
    } else {
        sql += QStringLiteral("=?");
        params << HoldingID;
    }
    try {
        double total = 0;
        // Bad rows are skipped here: an unreadable loan is logged and left out, and the others
        // still count.
        for (const Loan& l : readLoans(db, sql, params, routine, true)) {
            // A loan with nothing outstanding is taken as paid off, so no future payments are
            // counted even when its term is still running.
            if (l.outstanding <= 0)
                continue;
            const int n = l.term;
            const int m = l.elapsed;
            double v = l.outstanding; // past its term: still owed, no payments counted
            if (!(n > 0 && m >= n)) {
                const int first = std::max(m, 0);
                // The payments stop with the term: with 280 of 300 months elapsed and a horizon of
                // 60, they run from month 280 to 300. A loan not started yet counts from month 0.
                const int last = std::min(first + MonthsAhead, n);
                const double payments = CalcAmountRepaidToLoanProvider(l.initial, first, last, l.monthlyRate, n, l.interestOnly);
                if (l.interestOnly) {
                    // Not amortised: the whole amount is owed, or repaid at the term's end.
                    v = payments + l.outstanding;
                } else {
                    // The months left from today, or the whole term when the loan has not started.
                    const int left = m >= 0 ? n - m : n;
                    // Works from the initial amount and also hands over the recorded balance,
                    // unlike projectLoansOwed, which amortises the recorded balance itself.
                    v = payments + CalcLoanRemainingPrincipalBalance(l.initial, l.monthlyRate, left, MonthsAhead, nullptr,
                                                                     l.outstanding);
                }
            }
            // Payments and remaining debt are deflated together over the full horizon, by growing
            // them at the negative inflation rate.
            v = CalcFutureValue(v, MonthsAhead, -monthlyInflation);
            total += ExRate.ConvertToCurrency(v, l.currency, CurrencyID);
        }
        return total;
    } catch (const qm::QmError& e) {
        reportFailure(routine, e, ErrObj);
        return 0.0;
    }
}

double SumEstimatedIncome(clsADOAccess& db, clsExchangeRates& ExRate, int CurrencyID, const QString& ItemType, bool ActiveOnly)
{
    // There is no check of the text: whatever is not "PROP" reads the assets.
    QString sql = ItemType == QLatin1String("PROP") ? QStringLiteral("SELECT EstimatedIncome,Currency FROM tblProperties")
                                                    : QStringLiteral("SELECT EstimatedIncome,Currency FROM tblAssets");
    if (ActiveOnly)
        sql += QStringLiteral(" WHERE Active<>0");
    clsRecordset& rs = runQuery(db, sql);
    double total = 0;
    for (int row = 0; row < rs.RecordCount(); ++row) {
        // Column 0 is the income and column 1 the currency, in the order selected. A Null income
        // counts as 0 without a log line, as no RowReader is used here.
        const QVariant income = rs.value(row, 0);
        total += ExRate.ConvertToCurrency(income.isNull() ? 0.0 : income.toDouble(), rs.value(row, 1).toInt(), CurrencyID);
    }
    return total;
}

double CalcGroupWorth(clsADOAccess& db, clsExchangeRates& ExRate, int CurrencyID, const QString& ItemType, int ItemID,
                      int YearsAhead, bool IgnoreInflation, double, double& InflationRate, clsError* ErrObj,
                      double& CurrentValue, int CurrentRecordset)
{
    const QString routine = QStringLiteral("CalcGroupWorth");
    db.setCurrentRecordset(CurrentRecordset);
    // InflationRate is a reference, so the caller's own variable becomes 0. The single-holding
    // branch needs this, because it subtracts the rate without looking at the flag.
    if (IgnoreInflation)
        InflationRate = 0;
    // Starts from the caller's figure, so the portfolio and all-holdings kinds, which never set
    // it, leave CurrentValue unchanged at the end.
    double cv = CurrentValue;
    double result = 0;
    try {
        if (ItemType == QLatin1String("PROP") || ItemType == QLatin1String("ASSE")) {
            const bool asset = ItemType == QLatin1String("ASSE");
            const QString sql = asset ? QStringLiteral("SELECT Currency,CurrentValue,CapitalAppreciation FROM tblAssets WHERE Active<>0 AND AssetID=?")
                                      : QStringLiteral("SELECT Currency,CurrentValue,CapitalAppreciation FROM tblProperties WHERE Active<>0 AND PropertyID=?");
            clsRecordset& rs = runQuery(db, sql, {ItemID});
            // The query asks for active rows only, so an inactive holding raises the same error as
            // a missing one.
            if (rs.RecordCount() == 0)
                qm::RaiseError(3021, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested "
                                                    "operation requires a current record."),
                               routine);
            RowReader r(rs, 0, routine, QStringLiteral("%1 %2").arg(asset ? "AssetID" : "PropertyID").arg(ItemID));
            cv = r.number(QStringLiteral("CurrentValue"));
            // A single holding grows in yearly steps, while the group sums use monthly ones. At 6%
            // above inflation, one year is one step of 0.06 here and twelve of 0.005 there, so the
            // two figures need not agree.
            const double v = CalcFutureValue(cv, YearsAhead, r.number(QStringLiteral("CapitalAppreciation")) - InflationRate);
            result = ExRate.ConvertToCurrency(v, r.whole(QStringLiteral("Currency")), CurrencyID);
        } else if (ItemType == QLatin1String("PORT")) {
            // The sum takes months, so 10 years become 120. It handles its own failures and
            // returns 0, so the catch below is not reached and ErrObj stays as it was.
            result = SumPortfolioPropertyAssets(db, ExRate, CurrencyID, ItemID, nullptr, YearsAhead * 12, IgnoreInflation,
                                                InflationRate, 0);
        } else if (ItemType == QLatin1String("ALLI")) {
            // Active holdings only, without income or costs, and with assets stopping at maturity.
            // CalcRetirementAge projects with the same choices; change both together.
            result = SumAllProperties(db, ExRate, CurrencyID, false, nullptr, YearsAhead * 12, false, IgnoreInflation,
                                      InflationRate, 0) +
                     SumAllAssets(db, ExRate, CurrencyID, false, nullptr, YearsAhead * 12, false, true, IgnoreInflation,
                                  InflationRate, 0);
        }
    } catch (const qm::QmError& e) {
        reportFailure(routine, e, ErrObj);
        return 0.0;
    }
    // Only a 0 is replaced, so a value the caller already holds is kept. The figure is in the
    // holding's own currency, unlike the converted result, and a failure returns before this
    // point.
    if (CurrentValue == 0)
        CurrentValue = cv;
    return result;
}

double CalcGroupLoanWorth(clsADOAccess& db, clsExchangeRates& ExRate, int CurrencyID, const QString& ItemType, int ItemID,
                          int YearsAhead, bool IgnoreInflation, double& InflationRate, clsError* ErrObj,
                          int CurrentRecordset, double& AmountRepaid)
{
    db.setCurrentRecordset(CurrentRecordset);
    // Changes the caller's variable, as CalcGroupWorth does.
    if (IgnoreInflation)
        InflationRate = 0;
    // Years become months for the loan sums: 10 gives 120. The last argument selects the owner
    // column, AssetID or PropertyID.
    if (ItemType == QLatin1String("PROP") || ItemType == QLatin1String("ASSE"))
        return SumPropertyAssetLoans(db, ExRate, CurrencyID, ItemID, false, YearsAhead * 12, IgnoreInflation, ErrObj,
                                     InflationRate, CurrentRecordset, ItemType == QLatin1String("ASSE"));
    if (ItemType == QLatin1String("PORT"))
        return SumPortfolioLoans(db, ExRate, CurrencyID, ItemID, ErrObj, CurrentRecordset);
    // The only kind that touches AmountRepaid; since the sum adds to it, the caller has to set its
    // starting value.
    if (ItemType == QLatin1String("ALLI"))
        return SumAllLoans(db, ExRate, CurrencyID, false, ErrObj, YearsAhead * 12, IgnoreInflation, InflationRate, true,
                           AmountRepaid, CurrentRecordset);
    return 0.0;
}

int CalcRetirementAge(clsADOAccess& db, clsExchangeRates& ExRate, int CurrencyID, double RequiredIncome, double AnnuityRate,
                      double GrowthForUnspecified, double InflationRate, int CurrentRecordset)
{
    const QString routine = QStringLiteral("CalcRetirementAge");
    db.setCurrentRecordset(CurrentRecordset);
    // Checked before any query, so these cases cost no read and leave no log line.
    // GrowthForUnspecified has no other use in this function.
    if (RequiredIncome == 0 || AnnuityRate == 0 || GrowthForUnspecified == 0)
        return 0;
    try {
        // The active holdings are read once (in slot 0, as the group sums read them) and projected year by year.
        db.setCurrentRecordset(0);
        // Three reads can share slot 0 because each returns plain copies before the next one
        // starts.
        const std::vector<Holding> properties = readHoldings(db, false, false, routine);
        const std::vector<Holding> assets = readHoldings(db, true, false, routine);
        const std::vector<Loan> loans = readAllLoans(db, false, routine);
        // The years are tried in rising order, so the first one that is enough is the answer.
        for (int year = 1; year <= 50; ++year) {
            const int months = year * 12;
            const double worth = projectProperties(properties, ExRate, CurrencyID, months, false, InflationRate) +
                                 projectAssets(assets, ExRate, CurrencyID, months, true, InflationRate);
            // Starts at 0 for each year because every projection runs from today to the full
            // horizon; carrying it over would count earlier years again.
            double repaid = 0;
            const double owed = discountedLoans(loans, ExRate, CurrencyID, months, InflationRate, &repaid);
            // With holdings of 500000, 80000 owed and 20000 repaid, 400000 is left; at an annuity
            // rate of 0.05 that pays 20000 a year, which just meets a required income of 20000.
            if ((worth - owed - repaid) * AnnuityRate >= RequiredIncome)
                return year;
        }
        // A value below 0 cannot be mistaken for a year, nor for the 0 that stands for missing
        // input or a failure.
        return -4;
    } catch (const qm::QmError& e) {
        reportFailure(routine, e, nullptr, -1);
        return 0;
    }
}
