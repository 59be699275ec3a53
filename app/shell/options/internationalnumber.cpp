// Telephone numbers in the international form the text-message service expects.
#include "internationalnumber.h"

#include "settings/settings.h"

QString FormatInternationalNumber(QString& Number, QString& CountryCode)
{
    if (Number.isEmpty())
        return QString();
    if (CountryCode.isEmpty())
        CountryCode = gDefaultPhoneCountryCode.isEmpty() ? QStringLiteral("44") : gDefaultPhoneCountryCode;
    QString result = Number;
    // The first character decides before any blank goes: " 0..." keeps its 0 behind the country code.
    if (result.startsWith(QLatin1Char('0')))
        result.remove(0, 1);
    if (!result.startsWith(QLatin1Char('+')))
        result = QLatin1Char('+') + CountryCode + result;
    result.remove(QLatin1Char(' '));
    result.remove(QLatin1Char('-'));
    return result;
}
