// A number as the transaction forms show it in a text box and write it into an export: at most 15
// significant digits, no grouping, the regional decimal separator.
#pragma once
#include <QLocale>
#include <QString>

#include <cstdio>

namespace qm::transactions {

inline QString PlainNumberText(double v)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", v);
    return QString::fromLatin1(buffer).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

} // namespace qm::transactions
