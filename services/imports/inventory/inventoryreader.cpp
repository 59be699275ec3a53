// The inventory-list reader (see inventoryreader.h).
#include "inventoryreader.h"

#include "errorlog.h"

namespace qm::inventory {

namespace {

// Turns raw lines of a comma-separated list into items and passes each one to a callback. Lines
// come from a source read one at a time; the list overload wraps its lines into such a source, so
// both share one loop. That loop refuses overlong lines, skips empty ones, drops a leading title
// line and sends the rest through the line cutter, which cleans each field and parses the value.
// No state is kept between calls.
QString cleanField(const QString& field)
{
    QString f = field.trimmed();
    f.remove(QLatin1Char('"'));
    f.remove(QLatin1Char(','));
    f.remove(QLatin1Char('`'));
    return f;
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isGap(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

} // namespace

double leadingNumber(const QString& text)
{
    QString n;
    int i = 0;
    const int size = text.size();
    auto skipGaps = [&] {
        while (i < size && isGap(text.at(i)))
            ++i;
    };
    skipGaps();
    if (i < size && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        n += text.at(i++);
    bool digits = false;
    bool point = false;
    for (; i < size; ++i) {
        const QChar c = text.at(i);
        if (isGap(c))
            continue;
        if (isDigit(c)) {
            n += c;
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            n += c;
            point = true;
        } else {
            break;
        }
    }
    // A sign or a point alone is no number: "-" and "." give 0 here before any conversion is
    // tried.
    if (!digits)
        return 0;
    // An exponent ("1.5E3") belongs to the number as well.
    if (i < size && (text.at(i) == QLatin1Char('E') || text.at(i) == QLatin1Char('e'))) {
        QString e = QStringLiteral("e");
        int j = i + 1;
        if (j < size && (text.at(j) == QLatin1Char('-') || text.at(j) == QLatin1Char('+')))
            e += text.at(j++);
        bool expDigits = false;
        while (j < size && isDigit(text.at(j))) {
            e += text.at(j++);
            expDigits = true;
        }
        // The exponent counts only once it has a digit, so "5 each" stays 5 instead of failing on
        // a bare "e".
        if (expDigits)
            n += e;
    }
    bool ok = false;
    const double v = n.toDouble(&ok);
    return ok ? v : 0;
}

InventoryItem itemFromLine(const QString& line, int number)
{
    InventoryItem item;
    item.line = number;
    // Empty parts are kept, so "Lamp,,hall" still has its notes at index 2 and a value of 0.
    const QStringList fields = line.split(QLatin1Char(','));
    item.description = cleanField(fields.value(0));
    if (fields.size() > 1)
        item.value = leadingNumber(cleanField(fields.at(1)));
    if (fields.size() > 2)
        item.notes = cleanField(fields.at(2));
    if (fields.size() > 3) {
        item.propertyName = cleanField(fields.at(3));
        item.hasPropertyField = true;
    }
    return item;
}

bool isHeaderLine(const QString& line)
{
    // A spreadsheet's column titles ("Item,Value,Notes"): the value column holds text without a digit.
    const QStringList fields = line.split(QLatin1Char(','));
    if (fields.size() < 2)
        return false;
    const QString value = cleanField(fields.at(1));
    // A first line with an empty value field, such as "Lamp,,hall", is kept as an item.
    if (value.isEmpty())
        return false;
    for (QChar c : value)
        if (isDigit(c))
            return false;
    return true;
}

void readItems(const QStringList& lines, const std::function<void(const InventoryItem&)>& onItem)
{
    readItems(qm::linesOf(lines), onItem);
}

void readItems(const qm::LineSource& nextLine, const std::function<void(const InventoryItem&)>& onItem)
{
    bool first = true;
    QString line;
    // The index also counts skipped lines, so reported numbers match the file.
    for (int i = 0; nextLine(line); ++i) {
        if (line.size() > kMaxInventoryLineLength)
            RaiseError(7,
                       QStringLiteral("Line %1 of the file is %2 characters long; this is not an inventory list.")
                           .arg(i + 1)
                           .arg(line.size()),
                       QStringLiteral("clsImpInv"));
        if (line.isEmpty())
            continue;
        // The first non-empty line uses up the title check, so blank lines may precede the titles.
        if (first) {
            first = false;
            if (isHeaderLine(line))
                continue;
        }
        onItem(itemFromLine(line, i + 1));
    }
}

} // namespace qm::inventory
