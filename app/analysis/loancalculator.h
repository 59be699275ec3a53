// The loan calculator's arithmetic, apart from its page: from the loan amount, yearly rate, length in years,
// fees, introductory discount and repayment style it gives the monthly payment, the repayment schedule,
// the real cost in today's money, the APR and, for an interest-only loan, today's value of the final payment.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace qm::analysis {

struct LoanCalculatorInput {
    double amount = 0;         // the loan
    double ratePercent = 0;    // yearly interest rate in percent
    double years = 0;          // length, fractions allowed
    double setupFee = 0;       // paid when the loan starts
    double closureFee = 0;     // paid at the end
    double discountPercent = 0; // percentage points off the rate ...
    double discountMonths = 0;  // ... for this many months
    bool interestOnly = false;
    double inflation = 0;      // yearly fraction
};

struct LoanCalculatorResult {
    int months = 0;
    double payment = 0;
    std::vector<double> balance, capital, interest; // the repayment schedule at the plain rate, 0..months
    double trueCost = 0;
    double apr = 0; // yearly fraction
    std::optional<double> realFinalPayment; // interest-only loans
};

class LoanCalculator {
public:
    // The number of months of a length in years (halves to the even neighbour).
    static int monthsOf(double years);
    // Refuses nothing: a negative number of months is the page's to refuse (see monthsOf).
    static LoanCalculatorResult calculate(const LoanCalculatorInput& in);
    // The APR as the page shows it: per cent with the regional decimals, "6.01%".
    static QString aprText(double apr);
};

} // namespace qm::analysis
