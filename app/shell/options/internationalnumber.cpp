// Telephone numbers in the international form the text-message service expects.
#include "internationalnumber.h"

QString FormatInternationalNumber(QString& Number, QString& CountryCode)
{
    if (CountryCode.isEmpty())
        CountryCode = QStringLiteral("44");
    QString result = Number;
    if (result.startsWith(QLatin1Char('0')))
        result.remove(0, 1);
    if (!result.startsWith(QLatin1Char('+')))
        result = QLatin1Char('+') + CountryCode + result;
    result.remove(QLatin1Char(' '));
    result.remove(QLatin1Char('-'));
    return result;
}
