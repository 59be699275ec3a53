// Money texts of the calculator pages: amounts in the home currency through the program's currency object.
#pragma once

#include <QString>

namespace qm {
class QmChart;
}

namespace qm::analysis {

// FormatInCurrency(amount, gDefaultHomeCurrency, decimals) of the currency object; the regional currency
// format while the program has no currency object loaded.
QString HomeMoney(double amount, int decimals);

// The chart's value axis in the home currency's format; plain numbers while the program has no currency object
// or the home currency is not loaded.
void HomeCurrencyAxis(qm::QmChart* chart);

// A number written as plain digits with the regional decimal separator and no group separators.
QString PlainNumber(double value);

} // namespace qm::analysis
