// The loan comparison's arithmetic (see loancomparison.h).
#include "loancomparison.h"

#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "convert/conversions.h"
#include "errorlog.h"
#include "modmaths.h"
#include "oledate.h"

#include <QLocale>
#include <cmath>

namespace qm::analysis {

namespace {

// A number as a plain decimal text: no grouping, full precision.
QString plain(double value)
{
    // Fifteen significant digits hide binary rounding noise: a stored rate of 0.07 times 100 is
    // 7.000000000000001 in a double, and the field gets "7".
    return QString::number(value, 'g', 15);
}

// The payment and balance follow the loan's own term, while the lists run over the comparison's
// months. A 10-year loan compared over 25 years has a term of 120 and lists of 301 entries.
ComparedLoan compareOne(const ComparedLoanInput& in, int months, double inflation)
{
    ComparedLoan out;
    out.term = std::max(LoanComparison::monthsOf(in.years), 0);
    // Percent per year to fraction per month: 6 becomes 0.005.
    const double monthly = in.ratePercent / 100.0 / 12.0;
    out.payment = CalcLoanPayment(in.amount, out.term, monthly, in.interestOnly, nullptr, 0);

    const size_t size = size_t(months) + 1;
    out.balance.assign(size, 0.0);
    // AmortiseLoan wants these two lists and the interest total, but only the balance is kept in
    // the result.
    std::vector<double> capital(size, 0.0);
    std::vector<double> interest(size, 0.0);
    double totalInterest = 0;
    const int discountMonths = int(qm::roundHalfEven(in.discountMonths, 0));
    AmortiseLoan(out.balance, capital, interest, totalInterest, in.amount, out.term, monthly, nullptr, in.interestOnly,
                 std::max(discountMonths, 0), in.discountPercent / 1200.0);

    // The discount lowers the months typed, 1 to D.
    out.rates.assign(size, in.ratePercent / 1200.0);
    // Element 0 keeps the plain rate. At 6% with 1 point off for 3 months, elements 1 to 3 hold
    // 5/1200 and all others 6/1200.
    for (size_t i = 1; i < size; ++i)
        if (in.discountMonths > 0 && double(i) <= in.discountMonths)
            out.rates[i] = (in.ratePercent - in.discountPercent) / 1200.0;
    out.fees.assign(size, 0.0);
    out.fees[0] += in.setupFee;
    // The closure fee falls in the comparison's last month, whatever the loan's own length.
    out.fees[size - 1] += in.closureFee;

    out.trueCost = CalcLoanTrueCost(out.term, months, in.amount, out.fees, out.rates, in.interestOnly, inflation, 0.0001);
    out.apr = CalcAPR(months, 12, in.amount, monthly, out.fees, out.rates, in.interestOnly, 0.000001);
    return out;
}

} // namespace

int LoanComparison::monthsOf(double years)
{
    // A negative length stays negative here; check() answers NoMonths for it, and the comparison
    // itself raises a negative term to 0.
    return int(qm::roundHalfEven(12.0 * years, 0));
}

LoanComparison::Check LoanComparison::check(double length1, double length2, std::optional<double> term)
{
    if (term) {
        // Lengths are compared in years as typed, before rounding to months. With a term given the
        // two loans may differ in length, as long as neither ends before it.
        if (length1 < *term || length2 < *term)
            return Check::LengthBelowTerm;
    } else if (length1 != length2) {
        // The test is exact: 25 and 25.01 years are refused although both round to 300 months.
        return Check::DifferentLengths;
    }
    // Without a term the two lengths are equal here, so the first stands for both. A term of 0.04
    // years is 0.48 months, rounds to 0 and gives NoMonths.
    return monthsOf(term ? *term : length1) < 1 ? Check::NoMonths : Check::Ok;
}

LoanComparisonResult LoanComparison::compare(const ComparedLoanInput& loan1, const ComparedLoanInput& loan2, int months,
                                             double inflation, const QDate& today)
{
    LoanComparisonResult r;
    r.months = months;
    const std::array<const ComparedLoanInput*, 2> inputs{&loan1, &loan2};
    for (size_t k = 0; k < 2; ++k) {
        // The longer loan widens the year labels: one label every tenth of its months.
        const int term = std::max(monthsOf(inputs[k]->years), 0);
        // The spacing starts at 3 and only grows: 24 months give 2.4 and leave it, 300 months give
        // 30.
        if (term / 10.0 > r.labelSpacing)
            r.labelSpacing = int(qm::roundHalfEven(term / 10.0, 0));
        r.loans[k] = compareOne(*inputs[k], months, inflation);
    }
    // Half years go to the even year: row 6 (0.5) shows this year, row 7 next year and row 18
    // (1.5) the year after that.
    for (int i = 1; i <= months; ++i)
        r.rowLabels << QString::number(today.addYears(int(qm::roundHalfEven(i / 12.0, 0))).year());
    return r;
}

std::optional<LoanComparison::LoanFields> LoanComparison::existingLoan(clsADOAccess& db, int loanId, const QDate& today)
{
    // The order of the tests matters: the recordset is looked at only after the command has
    // succeeded.
    if (db.RunCommand(QStringLiteral("SELECT AmountOutstanding, InterestRate, Term, StartDate, TotalStartupFees, "
                                     "BalloonAmount, DiscountRate, DiscountPeriodEnds, LoanStyle FROM tblLoans WHERE LoanID=?"),
                      {loanId}) != 0 ||
        !db.RecordSet() || db.RecordSet()->RecordCount() == 0) {
        LogError(0, QStringLiteral("The loan %1 chosen for the comparison is not in the data file; the fields were left as they were.")
                        .arg(loanId));
        return std::nullopt;
    }
    clsRecordset* rs = db.RecordSet();
    auto number = [&](const char* field) { return rs->value(0, rs->FieldIndex(QLatin1String(field))).toDouble(); };
    LoanFields f;
    f.amount = plain(number("AmountOutstanding"));
    f.rate = plain(number("InterestRate") * 100.0);
    // The term still to run: whole months since the start come off the loan's term.
    const QDate start = qm::oleDateToDate(number("StartDate"));
    const int term = int(number("Term"));
    const int elapsed = start.isValid() ? qm::analysis::monthsBetween(start, today) : 0;
    // The term is in months and the field in years: 300 with 60 elapsed gives "20". A loan past
    // its term gives 0, and one not started yet keeps its whole term.
    f.length = plain(std::max(term - std::max(elapsed, 0), 0) / 12.0);
    f.setupFee = plain(number("TotalStartupFees"));
    f.closureFee = plain(number("BalloonAmount"));
    f.discount = plain(number("DiscountRate") * 100.0);
    const QDate ends = qm::oleDateToDate(number("DiscountPeriodEnds"));
    // Without a valid end date the text stays empty.
    if (ends.isValid())
        f.discountMonths = QString::number(qm::analysis::monthsBetween(today, ends));
    // The same styles count as interest-only in isInterestOnlyStyle of modanalysis_holdings.cpp;
    // keep the two in step.
    const int style = int(number("LoanStyle"));
    f.interestOnly = style == 1 || style == 3;
    return f;
}

QString LoanComparison::aprText(double apr)
{
    // The default QLocale chooses the decimal sign: 0.0617 shows as "6.2%" or "6,2%".
    return QLocale().toString(apr * 100.0, 'f', 1) + QLatin1Char('%');
}

} // namespace qm::analysis
