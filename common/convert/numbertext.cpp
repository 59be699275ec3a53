// Plain number texts (see numbertext.h).
#include "numbertext.h"

#include <QLocale>

#include <cstdio>

// Prints with %.15g, so 0.1 + 0.2 reads 0.3, then puts in the regional decimal separator.
QString qm::PlainNumberText(double value)
{
    char buffer[40];
    // Negative zero equals 0, so it is replaced and prints without a sign.
    std::snprintf(buffer, sizeof buffer, "%.15g", value == 0 ? 0.0 : value);
    return QString::fromLatin1(buffer).replace(QLatin1Char('.'), QLocale().decimalPoint());
}
