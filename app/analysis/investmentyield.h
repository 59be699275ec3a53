// The investment worksheet's arithmetic: total cost, the amount borrowed and the cash required, then the
// monthly finance payments, the cash flows with a repayment and with an interest-only loan, the gross yield
// and the returns on the cash invested. A yield or return whose divisor is 0 has no value.
#pragma once

#include <QString>
#include <optional>

namespace qm::analysis {

struct InvestmentInput {
    double value = 0;          // investment value
    double purchaseCosts = 0;
    double growthPercent = 0;  // yearly value increase in percent
    double income = 0;         // yearly
    double expenses = 0;       // yearly
    double borrowed = 0;       // amount borrowed
    double cashRequired = 0;   // total cost less the amount borrowed
    double totalCost = 0;
    double years = 0;          // loan length
    double ratePercent = 0;    // yearly loan rate in percent
};

struct InvestmentResult {
    double monthlyIncome = 0, monthlyExpenses = 0;
    double payment = 0, interest = 0;
    double cashflowNormalMonthly = 0, cashflowInterestMonthly = 0;
    double cashflowNormalAnnual = 0, cashflowInterestAnnual = 0;
    std::optional<double> grossYield, returnIncome, returnGrowth, returnTotal;
};

class InvestmentYield {
public:
    // Borrowed: a percentage of the total cost, or a set amount.
    static double borrowed(bool percentOfCost, double borrowedField, double totalCost);
    static InvestmentResult calculate(const InvestmentInput& in);
    // A fraction as a percentage with one decimal ("11.4%"); empty without a value.
    static QString percentText(const std::optional<double>& fraction);
};

} // namespace qm::analysis
