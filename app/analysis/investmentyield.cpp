// The investment worksheet's arithmetic (see investmentyield.h).
#include "investmentyield.h"

#include "convert/conversions.h"
#include "modmaths.h"

#include <QLocale>
#include <cmath>

namespace qm::analysis {

namespace {
// Money arithmetic works to four decimals.
double money(double v)
{
    return qm::roundHalfEven(v, 4);
}

// Besides a zero divisor, a quotient that overflows or is not a number also gives no value, so
// callers never get an infinite yield.
std::optional<double> ratio(double numerator, double divisor)
{
    if (divisor == 0.0)
        return std::nullopt;
    const double r = numerator / divisor;
    return std::isfinite(r) ? std::optional<double>(r) : std::nullopt;
}
} // namespace

// With 75 percent of a total cost of 200000 this gives 150000.
double InvestmentYield::borrowed(bool percentOfCost, double borrowedField, double totalCost)
{
    return percentOfCost ? borrowedField / 100.0 * totalCost : borrowedField;
}

InvestmentResult InvestmentYield::calculate(const InvestmentInput& in)
{
    InvestmentResult r;
    const int months = int(qm::roundHalfEven(in.years * 12.0, 0));
    // Percent per year to fraction per month in one step: 6 / 1200 = 0.005.
    const double monthlyRate = in.ratePercent / 1200.0;
    r.payment = CalcLoanPayment(in.borrowed, months, monthlyRate, false, nullptr, 0);
    r.interest = CalcLoanRepaymentInterestPart(in.borrowed, monthlyRate);
    const double growth = money(in.value * in.growthPercent / 100.0);
    r.returnGrowth = ratio(growth, in.cashRequired);
    r.monthlyIncome = in.income / 12.0;
    r.monthlyExpenses = in.expenses / 12.0;
    r.cashflowNormalMonthly = r.monthlyIncome - r.payment - r.monthlyExpenses;
    r.cashflowInterestMonthly = r.monthlyIncome - r.interest - r.monthlyExpenses;
    // The yearly payment is rounded before the subtraction, so this can differ slightly from
    // twelve times the monthly cash flow.
    r.cashflowNormalAnnual = money(in.income - money(r.payment * 12) - in.expenses);
    r.cashflowInterestAnnual = money(in.income - money(r.interest * 12) - in.expenses);
    // The income return rests on the interest-only cash flow, not the repayment one.
    r.returnIncome = ratio(r.cashflowInterestAnnual, in.cashRequired);
    r.grossYield = ratio(in.income, in.totalCost);
    // A total needs both parts. With no cash required neither exists, though the gross yield still
    // can.
    if (r.returnIncome && r.returnGrowth)
        r.returnTotal = *r.returnIncome + *r.returnGrowth;
    return r;
}

QString InvestmentYield::percentText(const std::optional<double>& fraction)
{
    if (!fraction)
        return QString();
    return QLocale().toString(*fraction * 100.0, 'f', 1) + QLatin1Char('%');
}

} // namespace qm::analysis
