// The loan calculator's arithmetic (see loancalculator.h).
#include "loancalculator.h"

#include "convert/conversions.h"
#include "modmaths.h"

#include <QLocale>

namespace qm::analysis {

// Turns a loan's length into whole months, so 2.5 years become 30, and works out the payment, the
// schedule, the true cost and the APR over them. The schedule and the cost figures share one
// layout: entry h belongs to month h, and entry 0 to the start. Fees and discounted rates go only
// into the true cost and the APR.
int LoanCalculator::monthsOf(double years)
{
    return int(qm::roundHalfEven(12.0 * years, 0));
}

LoanCalculatorResult LoanCalculator::calculate(const LoanCalculatorInput& in)
{
    LoanCalculatorResult r;
    // A negative length counts as 0 months, so the lists below always have at least one entry.
    const int n = std::max(monthsOf(in.years), 0);
    r.months = n;
    const double monthly = in.ratePercent / 100.0 / 12.0;
    r.payment = CalcLoanPayment(in.amount, n, monthly, in.interestOnly, nullptr, 0);

    // The listing always shows the repayment schedule at the plain rate.
    r.balance.assign(size_t(n) + 1, 0.0);
    r.capital.assign(size_t(n) + 1, 0.0);
    r.interest.assign(size_t(n) + 1, 0.0);
    double totalInterest = 0;
    AmortiseLoan(r.balance, r.capital, r.interest, totalInterest, in.amount, n, monthly, nullptr, false, 0, 0.0);

    // The introductory discount lowers the months typed: 1 to D.
    std::vector<double> rates(size_t(n) + 1, 0.0);
    std::vector<double> costs(size_t(n) + 1, 0.0);
    for (int h = 1; h <= n; ++h)
        rates[size_t(h)] = (in.discountMonths > 0 && h <= in.discountMonths) ? (in.ratePercent - in.discountPercent) / 1200.0
                                                                              : in.ratePercent / 1200.0;
    costs[0] += in.setupFee;
    // With 0 months this is the same entry as the setup fee, hence the adding.
    costs[size_t(n)] += in.closureFee;

    r.trueCost = CalcLoanTrueCost(n, n, in.amount, costs, rates, in.interestOnly, in.inflation, 0.0001);
    r.apr = CalcAPR(n, 12, in.amount, monthly, costs, rates, in.interestOnly, 0.000001);
    if (in.interestOnly)
        r.realFinalPayment = CalcPresentValue(in.amount, n, in.inflation / 12.0);
    return r;
}

QString LoanCalculator::aprText(double apr)
{
    return QLocale().toString(apr * 100.0, 'f', 2) + QLatin1Char('%');
}

} // namespace qm::analysis
