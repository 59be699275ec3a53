// Conversions of typed amounts, numbers and dates, frequency steps and e-mail checks (see conversions.h).
#include "conversions.h"

#include "clock.h"
#include "dateorder.h"
#include "errorlog.h"
#include "oledate.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

// Error numbers and texts the converters log, as the rest of the program knows them.
constexpr long kErrOverflow = 6;
constexpr long kErrTypeMismatch = 13;
const QString kSource = QStringLiteral("qmcommon");

// Largest magnitude of a Currency amount (64-bit integer of ten-thousandths).
constexpr double kMaxCurrency = 922337203685477.5807;

// Only the first character of the region's decimal point counts, because the parsing below
// compares one character at a time; an empty setting falls back to a full stop.
QChar decimalChar(const QLocale& loc)
{
    const QString s = loc.decimalPoint();
    return s.isEmpty() ? QLatin1Char('.') : s.at(0);
}

QChar groupChar(const QLocale& loc)
{
    const QString s = loc.groupSeparator();
    return s.isEmpty() ? QLatin1Char(',') : s.at(0);
}

// Plain space, no-break space and narrow no-break space count as one, since a region may group
// digits with a no-break space while people type a plain one.
bool isSpaceLike(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F);
}

// With U+202F as the region's separator, a typed "1 234" still groups. With a comma as the
// separator, a space does not match and stays in the text.
bool isGroupChar(QChar c, QChar group)
{
    return c == group || (isSpaceLike(group) && isSpaceLike(c));
}

bool isSuffix(QChar c)
{
    const char16_t u = c.toLower().unicode();
    return u == u'k' || u == u'm' || u == u'b';
}

// Callers test isSuffix first, so the default branch stands for "b" (nine places).
int suffixPower(QChar c)
{
    switch (c.toLower().unicode()) {
    case u'k': return 3;
    case u'm': return 6;
    default: return 9;
    }
}

// Moves the decimal point of a plain number (digits, at most one decimal separator, group separators
// allowed) `places` to the right. Empty when `number` is not such a number.
QString scaleNumberText(const QString& number, int places, QChar dec, QChar group)
{
    QString digits;
    digits.reserve(number.size());
    // -1 means no decimal separator seen yet; from 0 on it counts the digits after it. "1.5"
    // leaves digits "15" and decimals 1, which is enough to split the number again below.
    int decimals = -1;
    for (QChar c : number) {
        if (c.isDigit()) {
            digits.append(c);
            if (decimals >= 0)
                ++decimals;
        } else if (c == dec) {
            // A second decimal separator makes the text no number, so "1.2.3k" keeps its suffix
            // and fails later when it is read.
            if (decimals >= 0)
                return QString();
            decimals = 0;
        } else if (!isGroupChar(c, group)) {
            return QString();
        }
    }
    if (digits.isEmpty())
        return QString();
    // Works on text, not on a double, so no digit is lost. "1.5" by 3 places: whole "1", fraction
    // "5" padded to "500", result "1500". "1.23456" by 3: "234" moves over and "1234.56" comes
    // out.
    QString whole = digits.left(digits.size() - std::max(decimals, 0));
    QString fraction = digits.right(std::max(decimals, 0));
    if (fraction.size() < places)
        fraction = fraction.leftJustified(places, QLatin1Char('0'));
    whole += fraction.left(places);
    fraction = fraction.mid(places);
    // "0.5k" gives "0500" at this point and must become "500". The lookahead keeps the last digit,
    // so "0k" ends as "0" and not as an empty text.
    static const QRegularExpression leadingZeros(QStringLiteral("^0+(?=\\d)"));
    whole.remove(leadingZeros);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    return fraction.isEmpty() ? whole : whole + dec + fraction;
}

// Reads a regional number: trims, accepts the regional currency symbol, group separators and "(n)" for
// a negative amount. `overflow` tells a number too large for a double from a text that is no number.
double parseRegionalNumber(const QString& text, bool& ok, bool& overflow)
{
    // Both flags start false, so a text with nothing left after cleaning is reported as no number,
    // not as an overflow.
    ok = false;
    overflow = false;
    const QLocale loc;
    QString t = text.trimmed();
    bool negative = false;
    // The brackets come off before the currency symbol is removed, so a symbol inside or next to
    // the amount within them is handled as well; the sign is applied at the very end.
    if (t.size() >= 2 && t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    const QString symbol = loc.currencySymbol(QLocale::CurrencySymbol);
    if (!symbol.isEmpty())
        t.remove(symbol);
    t = t.trimmed();
    const QChar group = groupChar(loc);
    QString cleaned;
    cleaned.reserve(t.size());
    // Group separators are dropped wherever they stand, so their positions are not checked: with a
    // comma as separator, "1,2,34" reads as 1234.
    for (QChar c : t) {
        if (!isGroupChar(c, group))
            cleaned.append(c);
    }
    if (cleaned.isEmpty())
        return 0.0;
    // Read with the region's decimal point. A failure here can mean either nonsense or a number
    // beyond the range of a double, which the block below sorts out.
    double value = loc.toDouble(cleaned, &ok);
    if (!ok || !std::isfinite(value)) {
        // Tell "too large" from "not a number": the C reading of the same digits.
        QString plain = cleaned;
        plain.replace(decimalChar(loc), QLatin1Char('.'));
        // "1e999" has the shape of a number and sets overflow; "abc" does not match and stays a
        // type mismatch.
        static const QRegularExpression numeric(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
        overflow = numeric.match(plain).hasMatch();
        ok = false;
        return 0.0;
    }
    return negative ? -value : value;
}


// The error is made current before it is logged. A bad amount gives "Error 13 (Type mismatch) in
// procedure StrToCur of Module modUtility. Data was: abc". The typed data is appended after the
// placeholders are filled, so a "%1" in it stays as typed.
void logConversionFailure(long number, const QString& description, const QString& routine,
                          const QString& data, bool withData)
{
    SetCurrentError(number, description, kSource, 0);
    QString text = QStringLiteral("Error %1 (%2) in procedure %3 of Module modUtility")
                       .arg(number)
                       .arg(description, routine);
    if (withData)
        text += QStringLiteral(". Data was: ") + data;
    LogCurrentError(text, -2);
}

void logFailure(bool overflow, const QString& routine, const QString& data, bool withData)
{
    if (overflow)
        logConversionFailure(kErrOverflow, QStringLiteral("Overflow"), routine, data, withData);
    else
        logConversionFailure(kErrTypeMismatch, QStringLiteral("Type mismatch"), routine, data, withData);
}

// ---- date texts ----

QChar separatorIn(const QString& format, QChar fallback)
{
    // Finds the first character outside quotes that is neither a letter nor a space: "dd.MM.yyyy"
    // gives a full stop. Quoted words in a format are skipped, so their punctuation is not taken
    // for the separator.
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && !c.isLetter() && !c.isSpace())
            return c;
    }
    return fallback;
}

// `digits` is the length as typed, not the size of the value: "29" becomes 2029 and "30" becomes
// 1930, while "0029" stays the year 29.
int twoDigitYear(int year, int digits)
{
    if (digits > 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

// Returns 1 to 12, or 0 for no month. The user's language is tried first, then English, so English
// names work in every region. The start of a long name is enough from three letters on ("sept"
// gives 9); where several months share it, the earliest wins.
int monthFromName(const QString& word, const QLocale& loc)
{
    const QString w = word.toLower();
    if (w.size() < 3)
        return 0;
    for (const QLocale& l : {loc, QLocale::c()}) {
        for (int m = 1; m <= 12; ++m) {
            const QString longName = l.monthName(m, QLocale::LongFormat).toLower();
            const QString shortName = l.monthName(m, QLocale::ShortFormat).toLower();
            if (w == longName || w == shortName || (longName.startsWith(w)))
                return m;
        }
    }
    return 0;
}

// Day names must match in full, long or short. They are only tolerated in a date text; whether the
// day fits the date is not checked.
bool isDayName(const QString& word, const QLocale& loc)
{
    const QString w = word.toLower();
    for (const QLocale& l : {loc, QLocale::c()}) {
        for (int d = 1; d <= 7; ++d) {
            if (w == l.dayName(d, QLocale::LongFormat).toLower() || w == l.dayName(d, QLocale::ShortFormat).toLower())
                return true;
        }
    }
    return false;
}

// Reads the time of day out of `text` (removing it); false when a time is there but invalid. Only a colon
// or an AM/PM marker makes a time, so "15.03.2024" stays a date.
bool takeTime(QString& text, QTime& time, bool& hasTime)
{
    // Three outcomes: true with hasTime false (no time, text untouched), true with hasTime true
    // (time cut out of the text), and false (a time that cannot be, which makes the whole text no
    // date).
    hasTime = false;
    static const QRegularExpression re(
        QStringLiteral("(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp]\\.?[Mm]\\.?)?(?=$|\\s)"));
    static const QRegularExpression reHourOnly(QStringLiteral("(\\d{1,2})\\s*([AaPp]\\.?[Mm]\\.?)(?=$|\\s)"));
    int hour = 0;
    int minute = 0;
    int second = 0;
    QString ampm;
    QRegularExpressionMatch m = re.match(text);
    if (m.hasMatch()) {
        // A missing seconds group is an empty capture, which toInt turns into 0.
        hour = m.captured(1).toInt();
        minute = m.captured(2).toInt();
        second = m.captured(3).toInt();
        ampm = m.captured(4);
    } else {
        m = reHourOnly.match(text);
        if (!m.hasMatch())
            return true;
        hour = m.captured(1).toInt();
        ampm = m.captured(2);
    }
    if (!ampm.isEmpty()) {
        // With a marker the hour must be 1 to 12. The remainder by 12 makes "12 am" hour 0 and "12
        // pm" hour 12; "3 pm" gives 3 + 12 = 15.
        if (hour < 1 || hour > 12)
            return false;
        hour = (hour % 12) + (ampm.at(0).toLower() == QLatin1Char('p') ? 12 : 0);
    }
    // QTime does the range check: "25:00" or "10:75" is invalid and refuses the text.
    time = QTime(hour, minute, second);
    if (!time.isValid())
        return false;
    // The time must leave the text, because what remains is split into date parts and a part such
    // as "10:30" would be refused there.
    text.remove(m.capturedStart(0), m.capturedLength(0));
    hasTime = true;
    return true;
}

// The regional reading of a date text; false when the text is no date.
bool parseDateText(const QString& input, QDateTime& result, bool& hasDate)
{
    hasDate = true;
    const QLocale loc;
    QString text = input.trimmed();
    if (text.isEmpty())
        return false;
    // A text in year-month-day form with hyphens is taken before any regional reading, so it means
    // the same in every region. The length is tested before the fifth character is looked at.
    const QDateTime iso = QDateTime::fromString(text, Qt::ISODate);
    if (iso.isValid() && text.size() >= 10 && text.at(4) == QLatin1Char('-')) {
        result = iso;
        return true;
    }
    QTime time(0, 0);
    bool hasTime = false;
    if (!takeTime(text, time, hasTime))
        return false;

    static const QRegularExpression splitter(QStringLiteral("[\\s/\\.\\-,]+"));
    const QStringList parts = text.split(splitter, Qt::SkipEmptyParts);
    // The numbers stay texts because their typed length matters later: more than two digits marks
    // a year.
    QList<QString> numbers;
    int month = 0;
    for (const QString& p : parts) {
        bool isNum = false;
        p.toInt(&isNum);
        if (isNum) {
            numbers.append(p);
        } else if (const int m = monthFromName(p, loc); m && !month) {
            month = m;
        } else if (!isDayName(p, loc)) {
            return false;
        }
    }
    // No number and no month: the text is a time alone, or a day name with a time. It gets 30
    // December 1899, day zero of OLE dates, and hasDate tells the caller that the date part was
    // not typed. Without a time the text is refused.
    if (numbers.isEmpty() && !month) {
        if (!hasTime)
            return false;
        hasDate = false;
        result = QDateTime(QDate(1899, 12, 30), time);
        return true;
    }
    int day = 0;
    int year = 0;
    if (month) {
        if (numbers.size() == 1) {
            const int n = numbers.at(0).toInt();
            // One number beside a month name is a year if it has more than two digits or exceeds
            // 31: "March 2024" is 1 March 2024 and "March 45" is 1 March 1945. Otherwise it is the
            // day in the current year.
            if (numbers.at(0).size() > 2 || n > 31) {
                year = twoDigitYear(n, static_cast<int>(numbers.at(0).size()));
                day = 1;
            } else {
                day = n;
                year = qm::Clock::today().year();
            }
        } else if (numbers.size() == 2) {
            // "15 March 2024", "March 15, 2024", "2024 March 15"
            if (numbers.at(0).size() > 2) {
                year = numbers.at(0).toInt();
                day = numbers.at(1).toInt();
            } else {
                day = numbers.at(0).toInt();
                year = twoDigitYear(numbers.at(1).toInt(), static_cast<int>(numbers.at(1).size()));
            }
        } else {
            return false;
        }
    } else {
        // The order is three letters, one each of d, m and y, and the loops below index it by
        // position.
        QString order = regionalDateOrder(loc);
        if (numbers.size() == 3) {
            // A first number of three or more digits can only be the year, so "2024/3/15" is read
            // year first whatever the region's order.
            if (numbers.at(0).size() > 2)
                order = QStringLiteral("ymd");
            int yearDigits = 0;
            for (int i = 0; i < 3; ++i) {
                const int v = numbers.at(i).toInt();
                switch (order.at(i).unicode()) {
                case u'd': day = v; break;
                case u'm': month = v; break;
                default:
                    year = v;
                    yearDigits = static_cast<int>(numbers.at(i).size());
                }
            }
            year = twoDigitYear(year, yearDigits);
        } else if (numbers.size() == 2) {
            // Without a year the region's order keeps only day and month: "dmy" becomes "dm" and
            // "15/3" is 15 March of the current year.
            order.remove(QLatin1Char('y'));
            for (int i = 0; i < 2; ++i) {
                if (order.at(i) == QLatin1Char('d'))
                    day = numbers.at(i).toInt();
                else
                    month = numbers.at(i).toInt();
            }
            year = qm::Clock::today().year();
        } else {
            return false;
        }
    }
    // An impossible date such as 31/2 is refused here; day and month are not swapped to make it
    // fit.
    const QDate date(year, month, day);
    if (!date.isValid())
        return false;
    result = QDateTime(date, time);
    return true;
}

// Month and year steps clip to the end of a shorter month: 31 January 2024 plus one month is 29
// February, while two steps in one call give 31 March. An unknown code gives an invalid date,
// which callers test for. The 64-bit factors keep large day counts from overflowing.
QDate addDateStep(const QDate& d, int frequency, int steps = 1)
{
    switch (frequency) {
    case FreqYearly: return d.addYears(steps);
    case FreqHalfYearly: return d.addMonths(6 * steps);
    case FreqTwoMonthly: return d.addMonths(2 * steps);
    case FreqFortnightly: return d.addDays(14LL * steps);
    case FreqMonthly: return d.addMonths(steps);
    case FreqFourWeekly: return d.addDays(28LL * steps);
    case FreqWeekly: return d.addDays(7LL * steps);
    case FreqDaily: return d.addDays(steps);
    default: return QDate();
    }
}

// Moves the date and keeps the time of day; a code without a step gives an invalid result.
QDateTime addStep(const QDateTime& start, int frequency, int steps = 1)
{
    const QDate next = addDateStep(start.date(), frequency, steps);
    return next.isValid() ? QDateTime(next, start.time()) : QDateTime();
}

} // namespace

// Judged by where the letters first appear in the short date format: "yyyy-MM-dd" gives "ymd",
// "M/d/yy" gives "mdy", and everything else counts as "dmy".
QString regionalDateOrder(const QLocale& loc)
{
    const QString f = loc.dateFormat(QLocale::ShortFormat);
    const qsizetype d = f.indexOf(QLatin1Char('d'));
    const qsizetype m = f.indexOf(QLatin1Char('M'));
    const qsizetype y = f.indexOf(QLatin1Char('y'));
    if (y >= 0 && y < d && y < m)
        return QStringLiteral("ymd");
    if (m >= 0 && m < d)
        return QStringLiteral("mdy");
    return QStringLiteral("dmy");
}

double qm::roundHalfEven(double value, int places)
{
    const double factor = std::pow(10.0, places);
    const double scaled = value * factor;
    const double floor = std::floor(scaled);
    const double diff = scaled - floor;
    // Decimal fractions are rarely exact in binary, so a value this close to a half counts as one;
    // the tolerance grows with the scaled value. 1.015 to two places scales to about 101.5; its
    // floor 101 is odd, so the result is 1.02.
    const double eps = 1e-12 * std::max(1.0, std::fabs(scaled));
    double rounded;
    if (std::fabs(diff - 0.5) <= eps)
        rounded = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
    else
        rounded = std::round(scaled);
    return rounded / factor;
}

// ---- Amounts and numbers ----

QString ExpandNumberSuffixes(QString& text)
{
    if (text.isEmpty())
        return text;
    const QLocale loc;
    const QChar dec = decimalChar(loc);
    const QChar group = groupChar(loc);
    QString out;
    out.reserve(text.size() + 9);
    for (QChar c : text) {
        // A letter counts as a suffix only straight after a digit, so other words keep their
        // letters. `out` already holds earlier expansions, so "2kk" becomes 2000 and then 2000000.
        if (isSuffix(c) && !out.isEmpty() && out.back().isDigit()) {
            // The number this suffix belongs to: the digits, separators and decimal point before it.
            qsizetype start = out.size();
            while (start > 0) {
                const QChar p = out.at(start - 1);
                // The walk back stops at a space even where spaces group digits, since a space may
                // also part two numbers. "1 234k" still works there: it becomes "1 234000", and
                // the reader drops the space.
                if (p.isDigit() || p == dec || (p == group && !isSpaceLike(p)))
                    --start;
                else
                    break;
            }
            // Drops separators picked up in front of the number, but keeps a leading decimal point
            // so that ".5k" gives 500.
            while (start < out.size() && !out.at(start).isDigit() && out.at(start) != dec)
                ++start;
            const QString scaled = scaleNumberText(out.mid(start), suffixPower(c), dec, group);
            // When the piece is no plain number the suffix stays in the text, so the later reading
            // fails instead of giving a wrong amount.
            if (!scaled.isEmpty()) {
                out.truncate(start);
                out += scaled;
                continue;
            }
        }
        out.append(c);
    }
    text = out;
    return out;
}

QString ExpandNumberSuffixes(const QString& text)
{
    // The copy must not be const: it selects the overload that changes its argument, while a const
    // one would call this function again without end. The same holds for the other pairs below.
    QString copy = text;
    return ExpandNumberSuffixes(copy);
}

// Reads the expanded text; logs and answers false when it is no number or outside [low, high] (after
// rounding to `round` places, when that is 0 or more).
static bool readNumber(const QString& text, const QString& routine, bool withData, double low, double high, int round,
                       double& value)
{
    bool ok = false;
    bool overflow = false;
    value = parseRegionalNumber(text, ok, overflow);
    if (ok && round >= 0)
        value = qm::roundHalfEven(value, round);
    // The limits apply after rounding. For StrToLng, 2147483647.4 rounds to 2147483647 and passes,
    // while 2147483647.5 goes to the even 2147483648 and is logged as an overflow.
    if (ok && (value < low || value > high)) {
        ok = false;
        overflow = true;
    }
    if (!ok)
        logFailure(overflow, routine, text, withData);
    return ok;
}

// The caller's text comes back with its suffixes written out. An empty text is 0 without a log
// entry; a text of spaces only is logged as a type mismatch. Failures also answer 0, so the result
// alone does not tell them from a real zero.
double StrToCur(QString& text)
{
    ExpandNumberSuffixes(text);
    if (text.isEmpty())
        return 0.0;
    // Currency keeps four decimal places; halves go to the even neighbour, as the Currency type rounds.
    double value = 0.0;
    if (!readNumber(text, QStringLiteral("StrToCur"), true, -kMaxCurrency, kMaxCurrency, 4, value))
        return 0.0;
    // A tiny negative amount such as -0.00001 rounds to minus zero; this returns a plain zero
    // instead.
    return value == 0.0 ? 0.0 : value;
}

double StrToCur(const QString& text)
{
    QString copy = text;
    return StrToCur(copy);
}

double StrToDbl(QString& text)
{
    ExpandNumberSuffixes(text);
    // A lone minus sign is 0 without a log entry, unlike in StrToCur and StrToLng, where it is
    // logged as a type mismatch.
    if (text.isEmpty() || text == QLatin1String("-"))
        return 0.0;
    double value = 0.0;
    return readNumber(text, QStringLiteral("StrToDbl"), false, std::numeric_limits<double>::lowest(),
                      std::numeric_limits<double>::max(), -1, value) ? value : 0.0;
}

double StrToDbl(const QString& text)
{
    QString copy = text;
    return StrToDbl(copy);
}

int StrToLng(QString& text)
{
    ExpandNumberSuffixes(text);
    if (text.isEmpty())
        return 0;
    double value = 0.0;
    // Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4); the limit is the 32-bit range.
    if (!readNumber(text, QStringLiteral("StrToLng"), false, std::numeric_limits<int>::min(),
                    std::numeric_limits<int>::max(), 0, value))
        return 0;
    // The cast loses nothing, as the value is already whole and inside the 32-bit range.
    return static_cast<int>(value);
}

int StrToLng(const QString& text)
{
    QString copy = text;
    return StrToLng(copy);
}

// ---- Dates ----

QString FormatSqlDate(const QDateTime& dateValue, bool delimit)
{
    // An invalid date stands for the current moment, so the result is never empty.
    const QDateTime when = dateValue.isValid() ? dateValue : qm::Clock::now();
    const QLocale loc;
    const QChar dateSep = separatorIn(loc.dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
    const QChar timeSep = separatorIn(loc.timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
    const QDate d = when.date();
    const QTime t = when.time();
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    // The order is month, day, year in every region; only the separators are regional. 5 March
    // 2024, 14:07:09, gives "03.05.2024 14:07:09" where dates use full stops and times use colons.
    QString s = two(d.month()) + dateSep + two(d.day()) + dateSep + QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'))
        + QLatin1Char(' ') + two(t.hour()) + timeSep + two(t.minute()) + timeSep + two(t.second());
    if (delimit)
        s = QLatin1Char('#') + s + QLatin1Char('#');
    return s;
}

QString DateToStr(const QDateTime& dateValue)
{
    if (!dateValue.isValid())
        return QString();
    const QLocale loc;
    QString s = loc.toString(dateValue.date(), QLocale::ShortFormat);
    const QTime t = dateValue.time();
    // Midnight counts as no time, so such a value shows as its date alone.
    if (t.msecsSinceStartOfDay() != 0) {
        // The long time form without its time-zone name.
        QString fmt = loc.timeFormat(QLocale::LongFormat);
        fmt.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
        s += QLatin1Char(' ') + loc.toString(t, fmt.trimmed());
    }
    return s;
}

QDateTime StrToDate(const QString& text, bool useCDate)
{
    QDateTime result;
    bool hasDate = false;
    if (!parseDateText(text, result, hasDate))
        return QDateTime();
    // Without useCDate the time is cut to midnight and a time alone gives an invalid result. With
    // it the full reading is returned, a time alone standing on 30 December 1899.
    if (!useCDate)
        return hasDate ? QDateTime(result.date(), QTime(0, 0)) : QDateTime(); // a time alone has no date part
    return result;
}

// Rests on PaymentsPerYear answering 0 for the codes that addDateStep does not know; a new
// frequency needs a case in both.
bool FrequencyHasStep(int frequency)
{
    return PaymentsPerYear(frequency) != 0;
}

QDateTime GetNextDate(const QVariant& startDate, int frequency, int steps)
{
    QDateTime start;
    if (!startDate.isValid() || startDate.isNull())
        return QDateTime();
    switch (startDate.typeId()) {
    case QMetaType::QDateTime: start = startDate.toDateTime(); break;
    case QMetaType::QDate: start = QDateTime(startDate.toDate(), QTime(0, 0)); break;
    case QMetaType::QString: start = StrToDate(startDate.toString(), true); break;
    // Other types are read as a number and taken as an OLE date. Zero counts as no date, like a
    // value that is no number, and leaves `start` invalid.
    default: {
        bool ok = false;
        const double ole = startDate.toDouble(&ok);
        if (ok && ole != 0.0)
            start = qm::fromOleDate(ole);
    }
    }
    if (!start.isValid())
        return QDateTime();
    return addStep(start, frequency, steps);
}

// Counts the start date and each later instance before today: weekly from 1 March with today 15
// March gives 2 (the 1st and the 8th). The start counts even when it lies in the future, so the
// result is at least 1. A maxCount of -2 is replaced by 999 in the caller's variable.
int CountInstancesDue(const QDateTime& startDate, int frequency, int& maxCount)
{
    if (maxCount == -2)
        maxCount = 999;
    // A code without a step never reaches today: the start date is the one instance.
    if (!FrequencyHasStep(frequency) || !startDate.isValid())
        return 1;
    int count = 0;
    if (startDate.timeSpec() == Qt::LocalTime) {
        // In local time an instance is on or after today's midnight exactly when its date is today or later:
        // the walk needs only dates (a time zone look-up for every step made the start-up's pass slow).
        const QDate today = qm::Clock::today();
        QDate date = startDate.date();
        for (;;) {
            ++count;
            date = addDateStep(date, frequency);
            // The limit is tested after counting, so the result can be one above maxCount: with a
            // limit of 3 the walk ends at 4 at the latest.
            if (!date.isValid() || date >= today || count > maxCount)
                break;
        }
        return count;
    }
    // A start in another time specification is compared as a moment against local midnight,
    // because its date alone does not settle which side of it the instance falls on.
    const QDateTime today(qm::Clock::today(), QTime(0, 0));
    QDateTime date = startDate;
    for (;;) {
        ++count;
        date = addStep(date, frequency);
        if (!date.isValid() || date >= today || count > maxCount)
            break;
    }
    return count;
}

QVariant GetPeriodStart(const QDateTime& endDate, int period)
{
    const QTime t = endDate.time();
    const QDate d = endDate.date();
    switch (period) {
    case PeriodEndDate: return endDate;
    case PeriodOneWeek: return QDateTime(d.addDays(-7), t);
    case PeriodOneMonth: return QDateTime(d.addMonths(-1), t);
    case PeriodSixMonths: return QDateTime(d.addMonths(-6), t);
    case PeriodOneYear: return QDateTime(d.addYears(-1), t);
    // A valid variant holding null means the period has no start; an unknown period gives an
    // invalid variant instead. Code that tells the two apart must test isValid, since isNull is
    // true for both.
    case PeriodNoStart: return QVariant::fromValue(nullptr);
    default: return QVariant();
    }
}

int PaymentsPerYear(int frequency)
{
    switch (frequency) {
    case FreqYearly: return 1;
    case FreqHalfYearly: return 2;
    case FreqTwoMonthly: return 6;
    case FreqFortnightly: return 26;
    case FreqMonthly: return 12;
    case FreqFourWeekly: return 13;
    case FreqWeekly: return 52;
    case FreqDaily: return 365;
    default: return 0;
    }
}

// ---- Checks and small text chores ----

bool ValidateEmail(const QString& address, clsError* errObj)
{
    // Takes the message when the caller passes no error object, so the code below can write to
    // `err` either way.
    clsError own;
    clsError& err = errObj ? *errObj : own;
    QString message;
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (address.isEmpty())
        message = QStringLiteral("No email address was entered");
    else if (at < 0)
        message = QStringLiteral("The email address does not contain an @ sign");
    else if (at == 0)
        message = QStringLiteral("The @ sign cannot be the first character in the email address");
    else if (at == address.size() - 1)
        message = QStringLiteral("The @ sign cannot be the last character in the email address");
    else if (address.size() < 6)
        message = QStringLiteral("The email address is too short to be valid (less than 6 characters)");
    // Stands outside the chain so that it overrides an earlier message: "@a@" reports more than
    // one @ sign, not a misplaced one.
    if (address.count(QLatin1Char('@')) > 1)
        message = QStringLiteral("There is more than one @ sign in the email address");
    if (message.isEmpty())
        return true;
    err.setDescription(message);
    err.setSource(QStringLiteral("ValidateEmail"));
    return false;
}

bool ValidateEmail(const QString& address, clsError& errObj)
{
    return ValidateEmail(address, &errObj);
}

// Red for a negative value, black for zero or more. Unreadable text counts as 0, so it is black
// too, and StrToCur logs it.
int PercentTextColour(QString& text)
{
    text.remove(QLatin1Char('%'));
    // StrToCur expands suffixes in the text it is given. Working on a copy means the caller's text
    // loses its percent signs and nothing else.
    QString copy = text;
    return StrToCur(copy) < 0 ? 0xFF : 0;
}

int PercentTextColour(const QString& text)
{
    QString copy = text;
    return PercentTextColour(copy);
}

// Removes every double quote, also those inside the text, not just an enclosing pair.
QString StripQuotes(const QString& text)
{
    QString s = text;
    s.remove(QLatin1Char('"'));
    return s;
}

// Only the plain space goes; tabs and no-break spaces stay.
QString RemoveSpaces(const QString& text)
{
    QString s = text;
    s.remove(QLatin1Char(' '));
    return s;
}
