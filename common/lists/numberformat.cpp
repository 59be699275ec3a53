// Number-format patterns (see numberformat.h).
#include "numberformat.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace qm {

namespace {

// Turns a number into text by a pattern. FormatNumberPattern resolves the named formats first,
// some by calling itself with a literal pattern, then splits other patterns with sections and
// picks one piece by the value's sign. formatSection gets that piece with the magnitude only, so
// the sign is settled by the caller. Separators come from the default QLocale, so the same pattern
// can read differently per region.
QString generalNumber(double value)
{
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    if (value == 0.0)
        value = 0.0; // never "-0"
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as 0.3.
    return loc.toString(value, 'g', 15);
}

// Splits a pattern at ";" outside quotes.
QStringList sections(const QString& pattern)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        // The backslash stays with its character, so an escaped quote or semicolon neither toggles
        // quoting nor splits here, and formatSection can still tell it is a literal.
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            cur += c;
            cur += pattern.at(++i);
            continue;
        }
        if (c == QLatin1Char(';') && !quoted) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    // The last piece is added even when empty, so the result has at least one section and
    // parts.at(0) is valid.
    out << cur;
    return out;
}

// Works in two passes: the first counts placeholders, the second puts the finished digits among
// the literals. With "#,##0.00", 1234.5 becomes "1234.50", then "1,234.50" where the separators
// are comma and point.
QString formatSection(double magnitude, const QString& section)
{
    // Read the digit placeholders.
    int intZeros = 0;
    int decZeros = 0;
    int decHashes = 0;
    bool grouping = false;
    bool inDecimals = false;
    bool percent = false;
    bool quoted = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('0'))
            (inDecimals ? decZeros : intZeros)++;
        else if (c == QLatin1Char('#') && inDecimals)
            ++decHashes;
        else if (c == QLatin1Char('.'))
            inDecimals = true;
        else if (c == QLatin1Char(',') && !inDecimals)
            grouping = true;
        else if (c == QLatin1Char('%'))
            percent = true;
    }
    // Scaled before rounding, so 0.1234 in "0.00%" keeps both decimals and gives 12.34%. The sign
    // itself is copied as a literal in the second pass.
    if (percent)
        magnitude *= 100.0;
    const QLocale loc;
    const int decimals = decZeros + decHashes;
    // QString::number writes a point in every locale, so the split below can rely on it; the
    // regional one goes in afterwards.
    QString number = QString::number(magnitude, 'f', decimals);
    QString whole = number.section(QLatin1Char('.'), 0, 0);
    QString fraction = decimals > 0 ? number.section(QLatin1Char('.'), 1, 1) : QString();
    // Zeros that only "#" asked for are dropped: 2.5 in "0.0#" is first "2.50", then "2.5".
    while (fraction.size() > decZeros && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // Without a "0" before the point a zero whole part vanishes: 0.5 in "#.00" gives ".50".
    if (whole == QLatin1String("0") && intZeros == 0)
        whole.clear();
    while (whole.size() < intZeros)
        whole.prepend(QLatin1Char('0'));
    if (grouping && whole.size() > 3) {
        QString grouped;
        for (qsizetype i = 0; i < whole.size(); ++i) {
            // A separator goes where the digits left are a multiple of three: for 1234567 before
            // the 2 and the 5.
            if (i > 0 && (whole.size() - i) % 3 == 0)
                grouped += loc.groupSeparator();
            grouped += whole.at(i);
        }
        whole = grouped;
    }
    const QString digits = fraction.isEmpty() ? whole : whole + loc.decimalPoint() + fraction;

    // Lay the digits into the pattern: the first placeholder run takes them all, literals stay.
    QString out;
    bool placed = false;
    quoted = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (quoted) {
            out += c;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            if (i + 1 < section.size())
                out += section.at(++i);
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',')) {
            // Later placeholders add nothing, so text between them ends up behind the number: 12
            // in "0-0" gives "12-".
            if (!placed) {
                out += digits;
                placed = true;
            }
            continue;
        }
        out += c;
    }
    if (!placed)
        out += digits;
    return out;
}

} // namespace

QString FormatNumberPattern(double value, const QString& pattern)
{
    const QString named = pattern.trimmed().toLower();
    if (named.isEmpty() || named == QLatin1String("general number"))
        return generalNumber(value);
    if (named == QLatin1String("currency")) {
        const QLocale loc;
        return loc.toCurrencyString(value, loc.currencySymbol(), 2);
    }
    if (named == QLatin1String("fixed"))
        return FormatNumberPattern(value, QStringLiteral("0.00"));
    if (named == QLatin1String("standard"))
        return FormatNumberPattern(value, QStringLiteral("#,##0.00"));
    if (named == QLatin1String("percent"))
        return FormatNumberPattern(value, QStringLiteral("0.00%"));
    const QStringList parts = sections(pattern);
    // The negative section brings its own sign marks, so no minus is added: -2.5 in "0.00;(0.00)"
    // gives "(2.50)". An empty second section falls back to the first, with a minus.
    if (value < 0 && parts.size() > 1 && !parts.at(1).isEmpty())
        return formatSection(std::fabs(value), parts.at(1));
    QString text = formatSection(std::fabs(value), parts.at(0));
    if (value < 0) {
        // No minus sign for a value that the pattern rounds to zero.
        bool anyDigit = false;
        // Judged on the finished text, after rounding: -0.004 in "0.00" stays "0.00".
        for (QChar c : text)
            anyDigit = anyDigit || (c.isDigit() && c != QLatin1Char('0'));
        if (anyDigit)
            text.prepend(QLatin1Char('-'));
    }
    return text;
}

} // namespace qm
