// The financial formulas (see modmaths.h).
#include "modmaths.h"

#include "clock.h"
#include "errorlog.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

const QString kModule = QStringLiteral("modMaths");

// A failed argument check: logged here, never passed to the caller.
double failCheck(const QString& routine, const QString& parameter, const QVariant& value)
{
    // The 0.0 handed back looks the same as a true zero result; only the error recorded here tells
    // the two apart.
    const QString text = InvalidParameterText(parameter, value);
    SetCurrentError(kInvalidParameterError, text, routine);
    LogError(kInvalidParameterError, text);
    return 0.0;
}

// A run-time failure of a routine (a result with no value): one log line, the result 0.
double failRoutine(const QString& routine, long number, const QString& description)
{
    SetCurrentError(number, description, routine);
    // The last three texts go in through one arg call, so a percent sign and digit inside the
    // description or routine name is not taken for a further placeholder.
    LogCurrentError(QStringLiteral("Error %1 (%2) in procedure %3 of Module %4")
                        .arg(number)
                        .arg(description, routine, kModule),
                    -2);
    return 0.0;
}

// A result without a value (inf or NaN, from a zero divisor or an overflow) becomes a logged failure.
double checked(const QString& routine, double value)
{
    if (std::isfinite(value))
        return value;
    return failRoutine(routine, std::isnan(value) ? 11 : 6,
                       std::isnan(value) ? QStringLiteral("Division by zero") : QStringLiteral("Overflow"));
}

int upperBound(const std::vector<double>& v)
{
    // An empty vector gives -1, so the loops that run up to this bound do nothing. The cast comes
    // before the subtraction because an unsigned size of 0 minus 1 would wrap round.
    return int(v.size()) - 1;
}

// The payment of period i as the APR and the real cost count it.
double periodPayment(double principal, int term, double rate, bool interestOnly)
{
    // A repayment loan is priced as if its whole principal ran the whole term at this period's
    // rate; the balance already paid off plays no part.
    return interestOnly ? rate * principal : CalcLoanPayment(principal, term, rate, false, nullptr, 0);
}

} // namespace

QString InvalidParameterText(const QString& ParameterName, const QVariant& Value)
{
    QString value;
    // Floating-point values get up to 15 significant digits and the default locale's decimal sign,
    // without group separators; other types use QVariant's own text.
    if (Value.typeId() == QMetaType::Double || Value.typeId() == QMetaType::Float) {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        value = locale.toString(Value.toDouble(), 'g', 15);
    }
    else
        value = Value.toString();
    return QStringLiteral("Value: ") + value + QStringLiteral(" for parameter: ") + ParameterName +
           QStringLiteral(" was invalid");
}

double CalcPresentValue(double Amount, int PeriodsInFuture, double InterestRate, clsError*)
{
    const QString routine = QStringLiteral("CalcPresentValue");
    if (PeriodsInFuture < 0)
        return failCheck(routine, QStringLiteral("dblPeriodsInFuture"), PeriodsInFuture);
    if (InterestRate < -99.99 || InterestRate > 99.99)
        return failCheck(routine, QStringLiteral("dblInterestRate"), InterestRate);
    double rate = InterestRate;
    int periods = PeriodsInFuture;
    // Beyond 100 periods the exponent stays at 100 and the rate is stretched to keep rate times
    // periods the same. 360 periods at 0.005 become 100 at 0.018, a factor of about 5.95 where
    // full compounding gives about 6.02.
    if (periods > 100) {
        rate = rate * periods / 100.0;
        periods = 100;
    }
    return checked(routine, Amount / std::pow(1.0 + rate, periods));
}

// Compounds one amount over the periods. A negative count is accepted and discounts instead: 121
// over -2 periods at 0.1 gives 100.
double CalcFutureValue(double Amount, int Periods, double InterestRateAboveInflation, clsError*)
{
    const QString routine = QStringLiteral("CalcFutureValue");
    if (InterestRateAboveInflation <= -99999.0 || InterestRateAboveInflation > 99999.0)
        return failCheck(routine, QStringLiteral("dblInterestRateAboveInflation"), InterestRateAboveInflation);
    if (Periods == 0)
        return Amount;
    return checked(routine, Amount * std::pow(1.0 + InterestRateAboveInflation, Periods));
}

double CalcFutureValueSeries(double Amount, int NumPeriods, double InterestRate, clsError*)
{
    const QString routine = QStringLiteral("CalcFutureValueSeries");
    if (NumPeriods < 0)
        return failCheck(routine, QStringLiteral("lngNumPeriods"), NumPeriods);
    // A falling value (a rate between -1 and 0) is a series too; -1 or below has no meaning.
    if (InterestRate <= -1.0 || InterestRate > 99.99)
        return failCheck(routine, QStringLiteral("dblInterestRate"), InterestRate);
    // The sum starts at period 1, so the amount of today is not in it: 100 over 2 periods at 0.1
    // gives 110 + 121 = 231. No periods give 0.
    double sum = 0.0;
    for (int i = 1; i <= NumPeriods; ++i)
        sum += CalcFutureValue(Amount, i, InterestRate);
    return checked(routine, sum);
}

double CalcLoanPayment(double Principal, int Term, double Rate, bool InterestOnly, clsError*, int PaymentNumber)
{
    if (Principal == 0.0)
        return 0.0;
    double payment = 0.0;
    if (InterestOnly) {
        // Callers that want the regular interest payment pass payment number 0, which a positive
        // term never equals.
        payment = PaymentNumber == Term ? Principal : Principal * Rate;
    } else if (Rate == 0.0) {
        // Interest-free: the principal in equal parts.
        payment = Term > 0 ? Principal / Term : 0.0;
    } else {
        // The term as a double: a damaged stored term of the lowest int has no int negation.
        payment = Principal * Rate / (1.0 - std::pow(1.0 + Rate, -double(Term)));
    }
    // A calculation without a value gives 0 silently.
    return std::isfinite(payment) ? payment : 0.0;
}

// The reverse of the repayment formula in CalcLoanPayment: about 88.85 a period over 12 periods at
// 0.01 gives back about 1000. A zero rate has its own branch because the formula would divide 0 by
// 0.
double CalcLoanFromPayment(double Payment, int Term, double Rate, clsError*)
{
    const QString routine = QStringLiteral("CalcLoanFromPayment");
    if (Rate == 0.0)
        return Payment * Term;
    return checked(routine, Payment * (1.0 - std::pow(1.0 + Rate, -double(Term))) / Rate);
}

double CalcLoanRepaymentInterestPart(double Balance, double Rate, clsError*)
{
    return checked(QStringLiteral("CalcLoanRepaymentInterestPart"), Balance * Rate);
}

double CalcLoanRepaymentCapitalPart(double Principal, double Balance, double Rate, int Term, clsError*)
{
    const double payment = CalcLoanPayment(Principal, Term, Rate, false, nullptr, 0);
    // What the level payment leaves after interest on the balance goes to capital. For 1000 over
    // 12 periods at 0.01 the payment is about 88.85, the first interest 10 and the capital about
    // 78.85.
    const double capital = payment - Balance * Rate;
    // The cap keeps a repayment from pushing the balance below zero, for example when an earlier
    // discount has paid the loan down faster than the full-rate payment assumes.
    return checked(QStringLiteral("CalcLoanRepaymentCapitalPart"), std::min(capital, Balance));
}

// Fills the caller's vectors by period, with the opening state at index 0. TotalInterest is added
// to and not reset, so the caller sets its start value. The return value is 0 on failure as well
// as success.
long AmortiseLoan(std::vector<double>& Balance, std::vector<double>& Capital, std::vector<double>& Interest,
                  double& TotalInterest, double Principal, int Term, double Rate, clsError*, bool InterestOnly,
                  int DiscountPeriods, double Discount)
{
    const QString routine = QStringLiteral("AmortiseLoan");
    if (Balance.empty() || Capital.empty() || Interest.empty()) {
        failRoutine(routine, 9, QStringLiteral("Subscript out of range"));
        return 0;
    }
    Balance[0] = Principal;
    Capital[0] = 0.0;
    Interest[0] = 0.0;
    // The shortest vector limits the schedule, so nothing is written out of range. Elements after
    // the last period keep their old content.
    const int last = std::min({Term, upperBound(Balance), upperBound(Capital), upperBound(Interest)});
    double running = Principal;
    for (int i = 1; i <= last; ++i) {
        // The discount covers the periods typed: 1 to DiscountPeriods.
        const double rate = i <= DiscountPeriods ? Rate - Discount : Rate;
        double capital = 0.0;
        double interest = 0.0;
        if (InterestOnly) {
            capital = i == Term ? Principal : 0.0;
            interest = i == Term ? 0.0 : CalcLoanRepaymentInterestPart(running, rate);
        } else {
            // Capital and interest both use the balance before this period's repayment; running
            // must change only after both are known.
            capital = CalcLoanRepaymentCapitalPart(Principal, running, rate, Term);
            interest = CalcLoanRepaymentInterestPart(running, rate);
        }
        Capital[i] = capital;
        Interest[i] = interest;
        TotalInterest += interest;
        running = (InterestOnly && i == Term) ? 0.0 : running - capital;
        Balance[i] = running;
    }
    return 0;
}

double CalcLoanRemainingPrincipalBalance(double Principal, double Rate, int Term, int PaymentNumber, clsError*,
                                         double ReplacementPrincipal)
{
    const double base = ReplacementPrincipal > 0.0 ? ReplacementPrincipal : Principal;
    // These two exits leave 0 < PaymentNumber < Term, so the divisions by Term below cannot meet a
    // zero.
    if (PaymentNumber >= Term)
        return 0.0;
    if (PaymentNumber <= 0)
        return base;
    if (Rate > 0.0) {
        // Closed form, without walking the schedule: 1000 over 12 periods at 0.01 after 6 payments
        // gives 1000 * (1.1268 - 1.0615) / 0.1268, about 515.
        const double grownTerm = std::pow(1.0 + Rate, Term);
        const double grownPaid = std::pow(1.0 + Rate, PaymentNumber);
        return checked(QStringLiteral("CalcLoanRemainingPrincipalBalance"),
                       base * (grownTerm - grownPaid) / (grownTerm - 1.0));
    }
    if (Rate == 0.0)
        return base * double(Term - PaymentNumber) / double(Term);
    return base;
}

double CalcAPR(int Term, int, double Principal, double, const std::vector<double>& CostArray,
               const std::vector<double>& RateArray, bool InterestOnly, double Tolerance, clsError*)
{
    const QString routine = QStringLiteral("CalcAPR");
    // Written as a negation so that a NaN tolerance is refused too.
    if (!(Tolerance > 0.0))
        return failRoutine(routine, 5, QStringLiteral("Invalid procedure call or argument"));
    // The payments do not depend on the trial rate: work them out once.
    std::vector<double> payments(RateArray.size(), 0.0);
    for (int i = 1; i <= upperBound(RateArray); ++i)
        payments[size_t(i)] = periodPayment(Principal, Term, RateArray[size_t(i)], InterestOnly);

    // The yearly rate is sought between 0 and 1 as a fraction. A tolerance of 0.001 takes ten
    // halvings, since 1/1024 is the first width below it.
    double low = 0.0;
    double high = 1.0;
    double mid = 0.0;
    // Bisection halves the interval each step; the step limit only guards a tolerance below double precision.
    for (int step = 0; step < 200 && high - low >= Tolerance; ++step) {
        mid = low + (high - low) / 2.0;
        const double monthly = mid / 12.0;
        double sum = 0.0;
        for (int i = 1; i <= upperBound(RateArray); ++i)
            sum += CalcPresentValue(payments[size_t(i)], i, monthly);
        // The principal of an interest-only loan is repaid at the term: discounted like every other outgoing.
        if (InterestOnly)
            sum += CalcPresentValue(Principal, Term, monthly);
        // Costs count from index 0, which is today and undiscounted, while payments start at index
        // 1.
        for (int j = 0; j <= upperBound(CostArray); ++j)
            sum += CalcPresentValue(CostArray[size_t(j)], j, monthly);
        // A higher rate shrinks the discounted outgoings. A sum still at or above the principal
        // means the trial rate is too low, so the search moves up.
        if (sum >= Principal)
            low = mid;
        else
            high = mid;
    }
    return checked(routine, mid);
}

double CalcLoanTrueCost(int Term, int Horizon, double Principal, const std::vector<double>& CostArray,
                        const std::vector<double>& RateArray, bool InterestOnly, double YearlyInflation, double,
                        clsError*)
{
    // The same discounting as in CalcAPR, but in one pass at a known rate: inflation turns each
    // outgoing into today's money.
    const double monthly = YearlyInflation / 12.0;
    double sum = 0.0;
    for (int i = 1; i <= upperBound(RateArray); ++i)
        sum += CalcPresentValue(periodPayment(Principal, Term, RateArray[size_t(i)], InterestOnly), i, monthly);
    if (InterestOnly && Horizon >= Term)
        sum += CalcPresentValue(Principal, Horizon, monthly);
    for (int j = 0; j <= upperBound(CostArray); ++j)
        sum += CalcPresentValue(CostArray[size_t(j)], j, monthly);
    return checked(QStringLiteral("CalcLoanTrueCost"), sum);
}

double CalcAmountRepaidToLoanProvider(double Principal, int FirstPeriod, int LastPeriod, double Rate, int Term,
                                      bool InterestOnly, clsError*)
{
    if (FirstPeriod > LastPeriod || LastPeriod > Term)
        return 0.0;
    // Payment number 0 asks for the regular payment, so the principal of an interest-only loan is
    // not counted here.
    return checked(QStringLiteral("CalcAmountRepaidToLoanProvider"),
                   (LastPeriod - FirstPeriod) * CalcLoanPayment(Principal, Term, Rate, InterestOnly, nullptr, 0));
}

namespace qm::analysis {
// Counts calendar months and ignores the day: 31 January to 1 February is 1. The result is
// negative when the second date lies in an earlier month.
int monthsBetween(const QDate& from, const QDate& to)
{
    return (to.year() * 12 + to.month()) - (from.year() * 12 + from.month());
}
} // namespace qm::analysis

int CalcMonthsElapsed(const QDate& StartDate, int Term)
{
    if (!StartDate.isValid())
        qm::RaiseError(13, QStringLiteral("Type mismatch"), QStringLiteral("CalcMonthsElapsed"));
    const int months = qm::analysis::monthsBetween(StartDate, qm::Clock::today());
    // Reaching the term exactly still returns the count; -3 stands for a term already passed. A
    // term of 0 or less switches this test off.
    if (Term > 0 && months > Term)
        return -3;
    return months;
}

int CalcDrawdownLength(double Pot, double YearlyIncome, double YearlyGrowth)
{
    int years = 0;
    double pot = Pot;
    // Each year's income is taken before growth is added, and a rest too small for a full year is
    // not counted. A pot of 100 with income 40 and growth 0.1 goes to 66, then 28.6, and lasts 2
    // years.
    while (pot >= YearlyIncome) {
        pot -= YearlyIncome;
        pot += pot * YearlyGrowth;
        ++years;
        // Growth that covers the income would keep the loop going for ever. The 50th year ends it
        // with -4, so 49 is the highest count returned.
        if (years == 50)
            return -4;
    }
    return years;
}
