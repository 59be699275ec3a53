// The deposit calculator's arithmetic (see depositcalculator.h).
#include "depositcalculator.h"

#include "modmaths.h"

#include <QLocale>

namespace qm::analysis {

// Works out loan and deposit figures from plain numbers, with no stored state; incomes of 30,000
// and 20,000, for instance, support from 130,000 (3 and 2 times) to 145,000 (3.5 and 2 times).
Affordability DepositCalculator::afford(double firstIncome, double secondIncome, bool hasSecond)
{
    Affordability a;
    if (!hasSecond) {
        a.firstLow = QStringLiteral("3.25");
        a.firstHigh = QStringLiteral("4");
        a.low = firstIncome * 3.25;
        a.high = firstIncome * 4;
    } else {
        a.firstLow = QStringLiteral("3");
        a.firstHigh = QStringLiteral("3.5");
        a.secondLow = QStringLiteral("2");
        a.secondHigh = QStringLiteral("2");
        a.low = firstIncome * 3 + secondIncome * 2;
        a.high = firstIncome * 3.5 + secondIncome * 2;
    }
    return a;
}

double DepositCalculator::depositForPayment(double propertyValue, double payment, double ratePercent)
{
    // Dividing by 1200 turns a yearly percentage into a monthly fraction, 6 into 0.005. The result
    // is negative when the payment supports a loan above the property's value.
    return propertyValue - CalcLoanFromPayment(payment, 300, ratePercent / 1200.0);
}

QString DepositCalculator::percentText(double fraction)
{
    return QLocale().toString(fraction * 100.0, 'f', 0) + QLatin1Char('%');
}

} // namespace qm::analysis
