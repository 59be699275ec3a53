// Money texts (see moneyformat.h).
#include "moneyformat.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The magnitude rounded to `decimals` places as decimal digits: the whole part and the fraction. The
// double is first written with 15 significant digits (the precision an amount is typed and stored with),
// then rounded half away from zero on those digits, so 1.005 gives 1.01 and not 1.00.
void roundedDigits(double magnitude, int decimals, QString& whole, QString& fraction)
{
    // "%.14e" needs about 22 characters even with a three-digit exponent, so the buffer cannot be
    // cut short.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", magnitude);
    // buf: d.dddddddddddddde[+-]xx
    QString mantissa;
    for (const char* p = buf; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            mantissa.append(QLatin1Char(*p));
    }
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    // Digits before the decimal point: exponent + 1 (may be <= 0 for amounts below 1).
    int pointAt = exponent + 1;
    QString digits = mantissa;
    // For amounts below 0.1 the zeros after the point are put back: 0.05 prints as 5.00...e-02, so
    // pointAt is -1 and one zero goes in front, giving "0500..." with the point at 0.
    if (pointAt <= 0) {
        digits = QString(-pointAt, QLatin1Char('0')) + digits;
        pointAt = 0;
    }
    const int keep = pointAt + decimals;
    if (digits.size() < keep)
        digits = digits.leftJustified(keep, QLatin1Char('0'));
    const bool roundUp = keep < digits.size() && digits.at(keep) >= QLatin1Char('5');
    digits.truncate(keep);
    // The carry runs left through the nines. 9.995 to 2 decimals keeps "999", which becomes "000".
    if (roundUp) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (digits.at(i) == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
            } else {
                digits[i] = QChar(digits.at(i).unicode() + 1);
                break;
            }
        }
        // The carry ran off the front, so the number gains a digit and the point moves: "000"
        // becomes "1000", read as 10.00. With 0.5 and no decimals nothing is kept, and this step
        // alone makes the 1.
        if (i < 0) {
            digits.prepend(QLatin1Char('1'));
            ++pointAt;
        }
    }
    whole = digits.left(pointAt);
    fraction = digits.mid(pointAt);
    static const QRegularExpression leadingZeros(QStringLiteral("^0+(?=\\d)"));
    whole.remove(leadingZeros);
    // Amounts below 1 have no digits before the point.
    if (whole.isEmpty())
        whole = QStringLiteral("0");
}

} // namespace

// Returns the magnitude only; the sign is left to the caller, as FormatMoneyWithSymbol does.
QString FormatMoneyNumber(double amount, int numDecimals)
{
    const QLocale loc;
    const int decimals = std::max(0, numDecimals);
    double magnitude = std::fabs(amount);
    // Infinity and NaN print without an exponent, which roundedDigits relies on finding, so they
    // are shown as zero.
    if (!std::isfinite(magnitude))
        magnitude = 0.0;
    QString whole;
    QString fraction;
    roundedDigits(magnitude, decimals, whole, fraction);
    const QString group = loc.groupSeparator();
    QString grouped;
    const int n = static_cast<int>(whole.size());
    for (int i = 0; i < n; ++i) {
        // A separator goes in wherever a multiple of three digits remains: 1234567 is split before
        // i = 1 and i = 4.
        if (i > 0 && (n - i) % 3 == 0)
            grouped += group;
        grouped += whole.at(i);
    }
    if (decimals == 0)
        return grouped;
    return grouped + loc.decimalPoint() + fraction;
}

QString FormatMoneyWithSymbol(double amount, const QString& symbol, int numDecimals, bool prepForFormatString)
{
    QString sym;
    if (prepForFormatString) {
        // Each character gets its own backslash, so "kr" becomes "\k\r" and a format string takes
        // it literally.
        for (QChar c : symbol) {
            sym += QLatin1Char('\\');
            sym += c;
        }
    } else {
        sym = symbol;
    }
    const QString number = FormatMoneyNumber(amount, numDecimals);
    return amount < 0 ? QLatin1Char('-') + sym + number : sym + number;
}

// Qt does the rounding and places the sign and symbol by the locale, without roundedDigits.
QString FormatRegionalCurrency(double amount, int numDecimals)
{
    const QLocale loc;
    return loc.toCurrencyString(amount, loc.currencySymbol(QLocale::CurrencySymbol), std::max(0, numDecimals));
}

// Drops only what precedes the first digit, a minus sign included: "$1,234.50" gives "1,234.50",
// "-5 kr" gives "5 kr". Text without a digit gives "0".
QString StripNonNumber(const QString& data)
{
    for (qsizetype i = 0; i < data.size(); ++i) {
        const char16_t c = data.at(i).unicode();
        if (c >= u'0' && c <= u'9')
            return data.mid(i);
    }
    return QStringLiteral("0");
}
