// The loan review's XML summary (see modxml.h).
#include "modxml.h"

#include "convert/xmltext.h"

#include <cmath>

namespace qm::reports::loanreview {

namespace {

// Leading and trailing blanks (spaces only: tabs and line breaks are text).
QString trimBlanks(const QString& text)
{
    // QString::trimmed would also remove tabs and line breaks, which count as text here. For a
    // text of blanks alone start reaches end, the second loop does nothing and the result is
    // empty.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

QString blanks(int count)
{
    // A count of zero or less gives an empty string, so an indent can never become a negative
    // length.
    return count > 0 ? QString(count, QLatin1Char(' ')) : QString();
}

// Windows-1252's characters at 0x80 to 0x9F (0 where the code page has none).
constexpr char16_t kHighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int windows1252Byte(char32_t c)
{
    // In these two ranges the code page and Unicode agree, so the code point is the byte itself.
    // Others are searched in the table: U+20AC stands at index 0 and gives 0x80. The result -1
    // tells the caller that no byte exists.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == c)
            return 0x80 + i;
    return -1;
}

} // namespace

QString FormatXmlElement(const QString& Name, QString& Value, bool TrimValue, int Indent)
{
    // Trimming comes before the test for emptiness, so a value of blanks alone becomes the short
    // form of the element. Nothing is escaped here; the value must arrive escaped.
    if (TrimValue)
        Value = trimBlanks(Value);
    const QString element = Value.isEmpty() ? QLatin1Char('<') + Name + QStringLiteral("/>")
                                            : QLatin1Char('<') + Name + QLatin1Char('>') + Value + QStringLiteral("</") + Name +
                                                  QLatin1Char('>');
    return blanks(Indent) + element;
}

QString FormatXmlElement(const QString& Name, const QString& Value, bool TrimValue, int Indent)
{
    // The copy is a non-const variable, which selects the overload that may change its argument.
    // Passing Value itself would call this same function without end.
    QString copy = Value;
    return FormatXmlElement(Name, copy, TrimValue, Indent);
}

QString EscapeXmlText(QString& Text)
{
    // Escape a text once only: a second pass would replace the ampersands of the entities that the
    // first one wrote.
    Text = qm::XmlCarriableText(Text);
    Text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    Text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    Text.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    Text.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
    Text.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return Text;
}

QString EscapeXmlText(const QString& Text)
{
    QString copy = Text;
    return EscapeXmlText(copy);
}

namespace {

// `value` with `decimals` places, halves away from zero, "." whatever the locale; 0 for a value that is not a
// number.
QString fixedNumber(double value, int decimals)
{
    // Infinity and NaN would print as words that no reader of amounts can parse.
    if (!std::isfinite(value))
        value = 0;
    const double scale = std::pow(10.0, decimals);
    // The tiny lift keeps a half that binary fractions store just below it (1.005) a half.
    double units = std::floor(std::fabs(value) * scale + 0.5 + 1e-7);
    // The sign is put back only when something is left after rounding. With two decimals -0.004
    // rounds to 0 units and prints "0.00", never "-0.00".
    if (value < 0 && units > 0)
        units = -units;
    return QString::number(units / scale, 'f', decimals);
}

} // namespace

QString XmlNumber(double value)
{
    return fixedNumber(value, 2);
}

QString XmlRate(double value)
{
    return fixedNumber(value, 4);
}

QByteArray ToWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    // The loop runs over whole code points, so a character stored as a surrogate pair becomes one
    // reference: U+1F600 gives the number 128512, not two halves.
    for (const char32_t c : text.toUcs4()) {
        const int b = windows1252Byte(c);
        if (b >= 0)
            out.append(static_cast<char>(b));
        else
            out.append("&#" + QByteArray::number(static_cast<uint>(c)) + ';');
    }
    return out;
}

void XmlFragmentWriter::WriteXmlElement(const QString& Name, const QString& Value)
{
    QString escaped = Value;
    EscapeXmlText(escaped);
    // The value is escaped before it is trimmed, which is harmless because the entities contain no
    // blanks. The indent passed on is 0, since the line's indent already stands in front.
    AppendXml(blanks(m_indent) + FormatXmlElement(Name, escaped, true, 0) + kXmlLineEnd);
}

void XmlFragmentWriter::OpenXmlElement(const QString& Name)
{
    AppendXml(blanks(m_indent) + QLatin1Char('<') + Name + QLatin1Char('>') + kXmlLineEnd);
    // The indent grows after the opening line is written and shrinks before the closing line, so
    // both tags stand in the same column. Each call needs a matching CloseXmlElement with the same
    // name.
    m_indent += 5;
}

void XmlFragmentWriter::CloseXmlElement(const QString& Name)
{
    m_indent -= 5;
    AppendXml(blanks(m_indent) + QStringLiteral("</") + Name + QLatin1Char('>') + kXmlLineEnd);
}

} // namespace qm::reports::loanreview
