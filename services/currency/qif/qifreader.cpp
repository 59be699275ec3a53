// The QIF reader and the readers of its values (see qifreader.h).
#include "qifreader.h"

#include "errorlog.h"
#include "progress/importfile.h"
#include "textfile.h"

#include <QFile>
#include <QFileInfo>
#include <charconv>
#include <string>

namespace qm::qif {

namespace {

constexpr long kTypeMismatch = 13;
constexpr long kLineTooLong = 7; // "Out of memory" in the program's error numbering: the line cannot be held

enum class Section { None, Account, Transactions, Other };

enum class HeaderKind { NotAHeader, Account, Transactions, OtherSection, Option };

// "!type:bank " -> "!type:bank": case, surrounding blanks and blanks around the colon do not count.
QString normalisedHeader(const QString& line)
{
    QString s = line.trimmed().toLower();
    const int colon = s.indexOf(QLatin1Char(':'));
    if (colon > 0)
        s = s.left(colon).trimmed() + QLatin1Char(':') + s.mid(colon + 1).trimmed();
    return s.simplified();
}

// True for a line whose first character other than blanks is "!".
bool startsAHeader(const QString& line)
{
    for (const QChar c : line) {
        if (c == QLatin1Char('!'))
            return true;
        if (!c.isSpace())
            return false;
    }
    return false;
}

HeaderKind classify(const QString& line, DateOrder* option)
{
    if (!startsAHeader(line))
        return HeaderKind::NotAHeader;
    const QString h = normalisedHeader(line);
    if (h == QLatin1String("!account"))
        return HeaderKind::Account;
    static const char* const kTransactionTypes[] = {"!type:bank", "!type:cash", "!type:oth l", "!type:oth a",
                                                     "!type:ccard"};
    for (const char* t : kTransactionTypes)
        if (h == QLatin1String(t))
            return HeaderKind::Transactions;
    if (h.startsWith(QLatin1String("!type:")))
        return HeaderKind::OtherSection;
    if (h.startsWith(QLatin1String("!option:")) || h.startsWith(QLatin1String("!clear:"))) {
        if (h == QLatin1String("!option:mdy"))
            *option = DateOrder::MonthFirst;
        else if (h == QLatin1String("!option:dmy"))
            *option = DateOrder::DayFirst;
        return HeaderKind::Option;
    }
    return HeaderKind::NotAHeader; // an unknown "!" line inside a section is a line of an unknown code
}

bool isBlank(const QString& s)
{
    for (QChar c : s)
        if (!c.isSpace())
            return false;
    return true;
}

} // namespace

QifReader QifReader::forFile(const QString& path)
{
    QifReader r;
    r.m_path = path;
    return r;
}

QifReadSummary QifReader::read(const RecordHandler& onTransaction, const RecordHandler& onAccount,
                               const ProgressCallback& progress) const
{
    QifReadSummary summary;
    Section section = Section::None;
    DateOrder order = DateOrder::Locale;
    QifRecord record;
    bool hasContent = false;
    bool laterAccount = false; // past the first account whose transactions are imported

    // Hands the pending record to the handler of its section. A record that ends at "^" always counts (even
    // an empty one); one cut off by the end of the file or a new section only when it holds something.
    auto finish = [&](bool terminated) {
        if (terminated || hasContent) {
            record.terminated = terminated;
            if (section == Section::Transactions) {
                if (laterAccount) {
                    ++summary.otherAccountRecords;
                } else {
                    ++summary.transactionRecords;
                    if (onTransaction)
                        onTransaction(record);
                }
            } else if (section == Section::Account && onAccount && !laterAccount) {
                onAccount(record);
            }
        }
        // The next record reuses the line list's room: a long file has as many records as lines / 5.
        record.lines.clear();
        record.firstLine = 0;
        record.terminated = false;
        record.dateOrder = DateOrder::Locale;
        hasContent = false;
    };

    // One line of the file; false when the progress callback stops the reading.
    auto take = [&](int i, QString line, int percent) {
        if (line.size() > kMaxQifLineLength)
            RaiseError(kLineTooLong,
                       QStringLiteral("Line %1 of the file is %2 characters long; this is not a QIF file.")
                           .arg(i + 1)
                           .arg(line.size()),
                       QStringLiteral("clsImportQIF"));

        DateOrder newOrder = order;
        const HeaderKind kind = classify(line, &newOrder);
        if (kind != HeaderKind::NotAHeader) {
            if (section != Section::None)
                finish(false);
            order = newOrder;
            switch (kind) {
            case HeaderKind::Account:
                // The next account's block ends the account whose transactions are being imported; a block
                // before any transaction (a header, the account list, then the header again) does not.
                if (summary.transactionRecords > 0)
                    laterAccount = true;
                section = Section::Account;
                summary.headerFound = true;
                break;
            case HeaderKind::Transactions:
                section = Section::Transactions;
                summary.headerFound = true;
                summary.transactionSection = true;
                break;
            case HeaderKind::OtherSection:
                section = summary.headerFound ? Section::Other : Section::None;
                break;
            default:
                break;
            }
            return true;
        }
        if (section == Section::None)
            return true; // nothing before the first header is interpreted

        if (!hasContent && record.lines.isEmpty() && record.firstLine == 0) {
            if (progress && !laterAccount && !progress(percent)) {
                summary.cancelled = true;
                return false;
            }
            record.firstLine = i + 1;
            record.dateOrder = order;
        }
        if (!line.isEmpty() && line.at(0) == QLatin1Char('^')) {
            finish(true);
            return true;
        }
        if (isBlank(line))
            return true;
        hasContent = true;
        const QChar code = line.at(0);
        line.remove(0, 1); // in place: the line is the reader's own
        record.lines.append(QifLine{i + 1, code, std::move(line)});
        return true;
    };

    if (m_path.isEmpty()) {
        const int count = m_lines.size();
        for (int i = 0; i < count; ++i)
            if (!take(i, m_lines.at(i), count > 0 ? int((qint64(i) * 100) / count) : 100))
                return summary;
    } else {
        QString problem;
        if (const long number = importFileProblem(m_path, &problem))
            RaiseError(number, problem, QStringLiteral("clsImportQIF"));
        QFile file(m_path);
        const QString name = QFileInfo(m_path).fileName();
        if (!file.open(QIODevice::ReadOnly))
            RaiseError(75, QStringLiteral("The file \"%1\" cannot be opened: %2.").arg(visibleText(name), file.errorString()),
                       QStringLiteral("clsImportQIF"));
        if (file.size() == 0)
            RaiseError(62, QStringLiteral("The file \"%1\" is empty.").arg(visibleText(name)), QStringLiteral("clsImportQIF"));
        TextLineReader lines(file, 4 * kMaxQifLineLength);
        QByteArray raw;
        for (int i = 0; lines.nextRaw(raw); ++i) {
            if (raw.contains('\0'))
                RaiseError(321, binaryFileText(name), QStringLiteral("clsImportQIF"));
            if (!take(i, decodeLine(raw), lines.percent()))
                return summary;
        }
    }
    if (section != Section::None)
        finish(false);
    if (progress && !progress(100))
        summary.cancelled = true;
    return summary;
}

DateOrder localeDateOrder(const QLocale& locale)
{
    const QString f = locale.dateFormat(QLocale::ShortFormat);
    const int d = f.indexOf(QLatin1Char('d'));
    const int m = f.indexOf(QLatin1Char('M'));
    if (d >= 0 && m >= 0 && m < d)
        return DateOrder::MonthFirst;
    return DateOrder::DayFirst;
}

namespace {

bool allDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

int fullYear(const QString& y)
{
    const int v = y.toInt();
    if (y.size() <= 2)
        return v < 30 ? 2000 + v : 1900 + v;
    if (y.size() == 4)
        return v;
    return -1;
}

} // namespace

QDate parseQifDate(const QString& value, DateOrder order, const QLocale& locale)
{
    QString text = value;
    const int apostrophe = text.indexOf(QLatin1Char('\''));
    if (apostrophe >= 0)
        text[apostrophe] = QLatin1Char('/');
    QStringList parts;
    QString current;
    for (QChar c : text) {
        if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.')) {
            parts << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current.trimmed();
    if (parts.size() != 3)
        return {};
    for (const QString& p : parts)
        if (!allDigits(p))
            return {};

    // The data file's dates run from the year 100 to 9999.
    const auto inRange = [](const QDate& d) { return d.isValid() && d.year() >= 100 && d.year() <= 9999 ? d : QDate(); };
    if (parts[0].size() == 4) { // ISO: year, month, day
        const QDate d(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
        return inRange(d);
    }
    const int year = fullYear(parts[2]);
    if (year < 0 || parts[0].size() > 2 || parts[1].size() > 2)
        return {};
    const int a = parts[0].toInt();
    const int b = parts[1].toInt();
    const bool lenient = order == DateOrder::Locale;
    if (lenient)
        order = localeDateOrder(locale);
    QDate d = order == DateOrder::MonthFirst ? QDate(year, a, b) : QDate(year, b, a);
    if (!d.isValid() && lenient)
        d = order == DateOrder::MonthFirst ? QDate(year, b, a) : QDate(year, a, b);
    return inRange(d);
}

namespace {

// The common form of an amount, ASCII digits with at most one point and an optional sign ("-1234.56"),
// read without building texts: false when the value has another form (or could be grouping: one point
// before exactly three digits under a locale whose decimal separator is not the point), so that
// parseQifAmount reads it in full. What it reads is what parseQifAmount would.
bool plainAmount(const QString& value, const QLocale& locale, double& amount)
{
    const qsizetype n = value.size();
    if (n == 0 || n > 40)
        return false;
    char digits[48];
    int used = 0;
    qsizetype i = 0;
    bool negative = false;
    if (value.at(0) == QLatin1Char('-') || value.at(0) == QLatin1Char('+')) {
        negative = value.at(0) == QLatin1Char('-');
        ++i;
    }
    int point = -1;
    int digitCount = 0;
    for (; i < n; ++i) {
        const char16_t c = value.at(i).unicode();
        if (c >= u'0' && c <= u'9') {
            ++digitCount;
        } else if (c == u'.' && point < 0) {
            point = used;
        } else {
            return false;
        }
        digits[used++] = char(c);
    }
    if (digitCount == 0)
        return false;
    if (point >= 0 && used - point - 1 == 3) {
        const QString decimal = locale.decimalPoint();
        if (!decimal.startsWith(QLatin1Char('.')) && !decimal.isEmpty())
            return false;
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(digits, digits + used, v);
    if (ec != std::errc() || end != digits + used)
        return false;
    amount = negative ? -v : v;
    return true;
}

} // namespace

bool parseQifAmount(const QString& value, const QLocale& locale, double& amount)
{
    if (plainAmount(value, locale, amount))
        return true;
    QString s;
    s.reserve(value.size());
    for (QChar c : value)
        if (!c.isSpace())
            s += c;
    if (s.isEmpty())
        return false;
    bool negative = false;
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        negative = s.startsWith(QLatin1Char('-'));
        s.remove(0, 1);
    }
    const QChar localeDecimal = locale.decimalPoint().isEmpty() ? QLatin1Char('.') : locale.decimalPoint().at(0);
    const int lastComma = s.lastIndexOf(QLatin1Char(','));
    const int lastDot = s.lastIndexOf(QLatin1Char('.'));
    QChar decimal;
    if (lastComma >= 0 && lastDot >= 0) {
        decimal = lastComma > lastDot ? QLatin1Char(',') : QLatin1Char('.');
    } else if (lastComma >= 0 || lastDot >= 0) {
        const QChar sep = lastComma >= 0 ? QLatin1Char(',') : QLatin1Char('.');
        const int pos = qMax(lastComma, lastDot);
        if (s.count(sep) > 1)
            decimal = QChar(); // only grouping
        else if (sep == localeDecimal)
            decimal = sep;
        else if (s.size() - pos - 1 == 3)
            decimal = QChar(); // the locale's thousands separator before a group of three
        else
            decimal = sep;
    }
    // The whole part's groups: a separator that is not the decimal one must be followed by exactly three
    // digits ("1,000.00", a stray leading ",300.00"); "1.2.3" is no number.
    const int decimalAt = decimal.isNull() ? -1 : s.lastIndexOf(decimal);
    const QString whole = decimalAt < 0 ? s : s.left(decimalAt);
    const QString fraction = decimalAt < 0 ? QString() : s.mid(decimalAt + 1);
    QString plain;
    plain.reserve(s.size());
    int group = -1; // digits since the last grouping separator; -1 before the first
    for (int i = 0; i < whole.size(); ++i) {
        const QChar c = whole.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            plain += c;
            if (group >= 0)
                ++group;
        } else if (c == QLatin1Char(',') || c == QLatin1Char('.') || c == QLatin1Char('\'')) {
            if (group >= 0 && group != 3)
                return false;
            group = 0;
        } else {
            return false;
        }
    }
    if (group >= 0 && group != 3)
        return false;
    if (decimalAt >= 0) {
        plain += QLatin1Char('.');
        for (QChar c : fraction) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            plain += c;
        }
    }
    if (plain.isEmpty() || plain == QLatin1String("."))
        return false;
    // Only ASCII digits and at most one point are left: read them without the locale machinery.
    std::string digits(size_t(plain.size()), '0');
    for (int i = 0; i < plain.size(); ++i)
        digits[size_t(i)] = char(plain.at(i).unicode());
    double v = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (ec != std::errc() || end != digits.data() + digits.size())
        return false;
    amount = negative ? -v : v;
    return true;
}

void splitCategory(const QString& value, QString& category, QString& subcategory)
{
    QString v = value;
    v.replace(QLatin1Char(':'), QLatin1Char('/'));
    const int slash = v.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        category = v.trimmed();
        subcategory.clear();
    } else {
        category = v.left(slash).trimmed();
        subcategory = v.mid(slash + 1).trimmed();
    }
}

bool isTransfer(const QString& categoryValue)
{
    return categoryValue.startsWith(QLatin1Char('['));
}

QifTransaction readTransaction(const QifRecord& record, DateOrder fileOrder, const QLocale& locale,
                               QHash<QString, QDate>* dates)
{
    QifTransaction t;
    t.firstLine = record.firstLine;
    const DateOrder order = record.dateOrder == DateOrder::Locale ? fileOrder : record.dateOrder;
    // The cache holds dates of the file's own order only: an "!Option" line gives its records another one.
    if (record.dateOrder != DateOrder::Locale)
        dates = nullptr;
    for (const QifLine& line : record.lines) {
        switch (line.code.unicode()) {
        case 'D': {
            QDate d;
            if (const auto known = dates ? dates->constFind(line.value) : QHash<QString, QDate>::const_iterator();
                dates && known != dates->cend()) {
                d = *known;
            } else {
                d = parseQifDate(line.value, order, locale);
                if (dates && d.isValid())
                    dates->insert(line.value, d);
            }
            if (!d.isValid())
                RaiseError(kTypeMismatch,
                           QStringLiteral("Line %1: \"%2\" is not a date.").arg(line.number).arg(visibleText(line.value.left(80))),
                           QStringLiteral("clsImportQIF"));
            t.date = d;
            break;
        }
        case 'T': {
            double v = 0;
            if (!parseQifAmount(line.value, locale, v))
                RaiseError(kTypeMismatch,
                           QStringLiteral("Line %1: \"%2\" is not an amount.").arg(line.number).arg(visibleText(line.value.left(80))),
                           QStringLiteral("clsImportQIF"));
            t.hasAmount = true;
            t.type = v < 0 ? 3 : 2;
            t.amount = v < 0 ? -v : v;
            break;
        }
        case 'P':
            // " CB RETRAIT  " and "CB RETRAIT" are one payee.
            t.payee = line.value.trimmed();
            break;
        case 'L':
            t.category = line.value;
            break;
        case 'M':
            t.memo = line.value.left(25).trimmed();
            break;
        case 'C':
            if (line.value.isEmpty())
                t.unconfirmed = true;
            break;
        default:
            break; // N, A, U, S, E, $ and anything unknown
        }
    }
    return t;
}

} // namespace qm::qif
