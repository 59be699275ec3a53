// Money texts of the calculator pages: amounts in the home currency through the program's currency object.
#pragma once

#include <QString>

namespace qm::analysis {

// FormatInCurrency(amount, gDefaultHomeCurrency, decimals) of the currency object; the regional currency
// format while the program has no currency object loaded.
QString HomeMoney(double amount, int decimals);

// A number written as plain digits with the regional decimal separator and no group separators.
QString PlainNumber(double value);

} // namespace qm::analysis
