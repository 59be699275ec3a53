// The deposit calculator's arithmetic: what a deposit percentage costs, how big a loan one or two incomes
// support, and what deposit a desired monthly payment needs (300 monthly payments, no fees).
#pragma once

#include <QString>

namespace qm::analysis {

struct Affordability {
    double low = 0;
    double high = 0;
    // The lending multiples used, as the hidden fields hold them.
    QString firstLow, firstHigh, secondLow, secondHigh;
};

class DepositCalculator {
public:
    static double depositCash(double propertyValue, double percent) { return propertyValue * (percent / 100.0); }
    // hasSecond: a second income that is neither empty nor 0.
    static Affordability afford(double firstIncome, double secondIncome, bool hasSecond);
    // The deposit that leaves a loan repaid by 300 payments of `payment` at the yearly percentage `ratePercent`.
    static double depositForPayment(double propertyValue, double payment, double ratePercent);
    // deposit / value as a whole percentage, "22%".
    static QString percentText(double fraction);
};

} // namespace qm::analysis
