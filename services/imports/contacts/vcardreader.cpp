// The contact-card reader and the mapping of a card onto a contact row (see vcardreader.h).
#include "vcardreader.h"

#include <QStringDecoder>

#include "errorlog.h"
#include "textfile.h"

namespace qm::vcard {

namespace {

constexpr long kBadFileFormat = 321; // "Invalid file format"
// Raised both for a single physical line over kMaxVCardLineLength and for an unfolded value that
// grows past it.
constexpr long kLineTooLong = 7;

const QString kSource = QStringLiteral("clsImpOutlook");

// The position of the colon that ends a property's name and parameters (colons inside quoted parameter values
// do not count), or -1.
int valueColon(const QString& line)
{
    // In TEL;X="a:b":12 the colon at index 8 is inside quotes and is passed over, so 11 is
    // returned. A quote that is never closed hides every colon after it.
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char(':') && !quoted)
            return i;
    }
    return -1;
}

bool isQuotedPrintableHead(const QString& line)
{
    // Only the text before the colon is searched, so a value that merely mentions the encoding
    // does not count. This runs on the raw line because unfolding needs the answer before the
    // property can be parsed.
    const int colon = valueColon(line);
    return colon > 0 && line.left(colon).contains(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive);
}

QStringList splitUnquoted(const QString& s, QChar sep)
{
    // The quotes stay in the pieces, for unquote to remove later. The result has at least one
    // element: empty input gives one empty string, and "a;;b" gives three pieces with an empty one
    // in the middle.
    QStringList out;
    QString cur;
    bool quoted = false;
    for (QChar c : s) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == sep && !quoted) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

QString unquote(QString s)
{
    s = s.trimmed();
    // Removes one enclosing pair only; the size test keeps a lone quote from being taken as both
    // ends.
    if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')))
        s = s.mid(1, s.size() - 2);
    return s;
}

// Splits an unfolded line into its parts without decoding the value:
// "item1.TEL;TYPE=work,cell:555" gives the name TEL, the types WORK and CELL and the value 555. A
// line without a colon is all name and parameters, with an empty value.
Property parseProperty(const QString& line, int number)
{
    Property p;
    p.line = number;
    const int colon = valueColon(line);
    const QString head = colon >= 0 ? line.left(colon) : line;
    p.value = colon >= 0 ? line.mid(colon + 1) : QString();
    const QStringList parts = splitUnquoted(head, QLatin1Char(';'));
    QString name = parts.value(0).trimmed();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name = name.mid(dot + 1);
    p.name = name.toUpper();
    for (int i = 1; i < parts.size(); ++i) {
        const QString param = parts.at(i).trimmed();
        const int eq = param.indexOf(QLatin1Char('='));
        if (eq < 0) {
            const QString bare = param.toUpper();
            // A parameter without "=" may be an encoding or a type, so the two encoding names are
            // picked out first and any other word becomes a type.
            if (bare == QLatin1String("QUOTED-PRINTABLE") || bare == QLatin1String("BASE64"))
                p.encoding = bare;
            else if (!bare.isEmpty())
                p.types << bare;
            continue;
        }
        const QString key = param.left(eq).trimmed().toUpper();
        const QString val = unquote(param.mid(eq + 1));
        if (key == QLatin1String("TYPE")) {
            // The outer quotes are already gone here, so TYPE="work,voice" also splits into WORK
            // and VOICE.
            for (const QString& t : val.split(QLatin1Char(','), Qt::SkipEmptyParts))
                p.types << unquote(t).toUpper();
        } else if (key == QLatin1String("ENCODING")) {
            p.encoding = val.toUpper();
        } else if (key == QLatin1String("CHARSET")) {
            p.charset = val;
        } else if (key == QLatin1String("PREF")) {
            // Only the fact of a preference is kept; the number in PREF=1 is dropped.
            p.types << QStringLiteral("PREF");
        }
    }
    return p;
}

// Produces bytes, not text: "=C3=A9" becomes two bytes that form one character only once
// decodeBytes applies the character set.
QByteArray decodeQuotedPrintable(const QString& value)
{
    const QByteArray in = value.toLatin1();
    QByteArray out;
    out.reserve(in.size());
    for (int i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        // An "=" that is not followed by two hexadecimal digits falls through and is kept as an
        // ordinary character, so "a=zz" comes out unchanged.
        if (c == '=' && i + 2 < in.size()) {
            bool ok = false;
            const int byte = in.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(byte));
                // Skips the two digits; the loop's own step moves past the "=".
                i += 2;
                continue;
            }
        }
        if (c == '=' && i == in.size() - 1)
            break; // a soft line break left at the very end
        out.append(c);
    }
    return out;
}

QString decodeBytes(const QByteArray& bytes, const QString& charset)
{
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.toLatin1().constData());
        // A character set name that Qt does not know is treated like a missing one and goes to
        // decodeText.
        if (decoder.isValid()) {
            QString text = decoder.decode(bytes);
            // A stray byte that is not part of the character set carries no text.
            text.remove(QChar(QChar::ReplacementCharacter));
            return text;
        }
    }
    return qm::decodeText(bytes);
}

// Works in one pass from left to right, taking each escape together with the character after it.
// With fullEscapes, two backslashes followed by "n" therefore give a backslash and an "n", not a
// line break. A backslash that starts no known escape is kept.
QString unescape(const QString& s, bool fullEscapes)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\\') && i + 1 < s.size()) {
            const QChar n = s.at(i + 1);
            if (n == QLatin1Char(';')) {
                out += n;
                ++i;
                continue;
            }
            // Without fullEscapes only an escaped semicolon is resolved, so a path such as C:\new
            // keeps its backslash and its "n".
            if (fullEscapes) {
                if (n == QLatin1Char('n') || n == QLatin1Char('N')) {
                    out += QLatin1Char('\n');
                    ++i;
                    continue;
                }
                if (n == QLatin1Char(',') || n == QLatin1Char('\\') || n == QLatin1Char(':') || n == QLatin1Char('"')) {
                    out += n;
                    ++i;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

} // namespace

bool Property::hasType(const char* type) const
{
    // The comparison is case-sensitive and parseProperty stores types in upper case, so callers
    // must pass upper case.
    return types.contains(QLatin1String(type));
}

namespace {

// The physical lines of a card file, one ahead: files joined end to end without a line break
// ("END:VCARDBEGIN:VCARD") are split where one card ends and the next begins.
class CardLines {
public:
    // Keeps a reference to the source, not a copy: the source must outlive this object.
    explicit CardLines(const qm::LineSource& source) : m_source(source) {}
    // The next line without taking it; nullptr at the end.
    const QString* peek()
    {
        // Fetches at most one line ahead, and repeated calls return the same line. The pointer
        // refers to m_ahead, so its text must be used before take() moves it out.
        if (!m_has)
            m_has = fetch(m_ahead);
        return m_has ? &m_ahead : nullptr;
    }
    bool take(QString& line)
    {
        if (!peek())
            return false;
        line = std::move(m_ahead);
        m_has = false;
        return true;
    }

private:
    bool fetch(QString& line)
    {
        // Pieces left from an earlier split are handed out before the source is asked again, which
        // keeps the lines in file order.
        if (m_pending.isEmpty()) {
            QString rest;
            if (!m_source(rest))
                return false;
            // "END:VCARD" is 9 characters long, so a line holding just that stays whole, as does
            // one followed by a blank. The loop repeats because several cards may be joined on one
            // line.
            while (rest.size() > 9 && rest.startsWith(QLatin1String("END:VCARD"), Qt::CaseInsensitive) &&
                   !rest.at(9).isSpace()) {
                m_pending << rest.left(9);
                rest = rest.mid(9);
            }
            m_pending << rest;
        }
        line = m_pending.takeFirst();
        return true;
    }

    const qm::LineSource& m_source;
    QStringList m_pending;
    QString m_ahead;
    bool m_has = false;
};

} // namespace

void readCards(const QStringList& fileLines, const std::function<void(const Card&)>& onCard)
{
    // Both overloads share one parser and so the same limits and errors.
    readCards(qm::linesOf(fileLines), onCard);
}

// Each turn of the loop takes a line, joins its continuations and then acts on the result. depth
// counts the open cards, and a card is handed over when it returns to 0. Cards ahead of a broken
// one have therefore already reached onCard when the error is raised, so a caller that wants all
// or nothing must hold back their effects.
void readCards(const qm::LineSource& nextLine, const std::function<void(const Card&)>& onCard)
{
    CardLines lines(nextLine);
    int depth = 0;
    bool anyCard = false;
    Card card;
    int i = -1; // index of the last line taken
    QString line;
    while (lines.take(line)) {
        ++i;
        // Checks the first line of a value; continuation lines are covered by the check on the
        // joined length below.
        if (line.size() > kMaxVCardLineLength)
            RaiseError(kLineTooLong,
                       QStringLiteral("Line %1 of the file is %2 characters long; this is not a contacts file.")
                           .arg(i + 1)
                           .arg(line.size()),
                       kSource);
        const int start = i;
        QString logical = std::move(line);
        // Unfold: quoted-printable soft breaks ("=" at the end) first, then lines that begin with a blank.
        const bool qp = isQuotedPrintableHead(logical);
        while (const QString* next = lines.peek()) {
            // A soft break joins the next line whole, leading blanks included, whereas a folded
            // line loses one blank. Hence this test comes first: the other branch would keep the
            // "=" and drop a blank that belongs to the value.
            if (qp && logical.endsWith(QLatin1Char('='))) {
                logical.chop(1);
                // Must be read before take(), which moves away the string that next points to.
                const bool emptyNext = next->isEmpty();
                logical += *next;
                lines.take(line);
                ++i;
                if (emptyNext)
                    break; // a soft break followed by an empty line ends the value
            } else if (!next->isEmpty() && (next->at(0) == QLatin1Char(' ') || next->at(0) == QLatin1Char('\t'))) {
                // Only the first blank marks the fold; any further ones are content. "NOTE:ab"
                // followed by a line of two blanks and "cd" gives "NOTE:ab cd".
                logical += next->mid(1);
                lines.take(line);
                ++i;
            } else {
                break;
            }
            // Bounds the joined value, since many short continuation lines could otherwise build a
            // text of unlimited size.
            if (logical.size() > kMaxVCardLineLength)
                RaiseError(kLineTooLong,
                           QStringLiteral("The value starting at line %1 is too long; this is not a contacts file.")
                               .arg(start + 1),
                           kSource);
        }
        // The trimmed copy serves only to recognise empty, BEGIN and END lines; parseProperty gets
        // the untrimmed text, so blanks at the end of a value survive.
        const QString trimmed = logical.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (trimmed.compare(QLatin1String("BEGIN:VCARD"), Qt::CaseInsensitive) == 0) {
            // Only the outermost BEGIN starts a new card. Resetting on a nested one would wipe the
            // properties already collected for the card around it.
            if (depth == 0) {
                card = Card();
                card.firstLine = start + 1;
            }
            ++depth;
            anyCard = true;
            continue;
        }
        if (trimmed.compare(QLatin1String("END:VCARD"), Qt::CaseInsensitive) == 0) {
            // Without this check depth would become negative, and the properties of the next card
            // would be skipped.
            if (depth == 0)
                RaiseError(kBadFileFormat, QStringLiteral("Line %1: a card ends that never began.").arg(start + 1), kSource);
            if (--depth == 0 && onCard)
                onCard(card);
            continue;
        }
        if (depth != 1)
            continue; // outside any card, or inside a nested one
        Property p = parseProperty(logical, start + 1);
        if (p.name == QLatin1String("VERSION"))
            card.version = p.value.trimmed();
        // The name was tested above because p is emptied by the move.
        card.properties.append(std::move(p));
    }
    // An unfinished card is an error rather than a shorter card, so a truncated file does not pass
    // as complete.
    if (depth > 0)
        RaiseError(kBadFileFormat,
                   QStringLiteral("The file ends inside the contact card that begins at line %1.").arg(card.firstLine),
                   kSource);
    if (!anyCard)
        RaiseError(kBadFileFormat, QStringLiteral("The file holds no contact cards (vCard)."), kSource);
}

// A transfer encoding is undone first, and its bytes are then read in the declared character set.
// Without one, the value is returned as read unless a set other than UTF-8 is declared.
QString decodedValue(const Property& property)
{
    if (property.encoding == QLatin1String("QUOTED-PRINTABLE"))
        return decodeBytes(decodeQuotedPrintable(property.value), property.charset);
    if (property.encoding == QLatin1String("BASE64") || property.encoding == QLatin1String("B"))
        return decodeBytes(QByteArray::fromBase64(property.value.toLatin1()), property.charset);
    if (!property.charset.isEmpty() && property.charset.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0) {
        // An 8-bit value in the declared character set: its line was read as UTF-8 where that was valid, else
        // as Latin-1; either way the bytes come back exactly.
        bool wide = false;
        // A character above 0xFF cannot have come from Latin-1 reading, so such a line was read as
        // UTF-8 and its bytes are rebuilt as UTF-8.
        for (QChar c : property.value)
            wide = wide || c.unicode() > 0xFF;
        QByteArray bytes = wide ? property.value.toUtf8() : property.value.toLatin1();
        if (!wide) {
            // When the Latin-1 bytes would themselves be valid UTF-8, the line would not have been
            // read as Latin-1, so its bytes are rebuilt as UTF-8 instead. For plain ASCII both
            // ways give the same bytes.
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString asUtf8 = utf8.decode(bytes); // the decoding runs only when its result is taken
            if (!utf8.hasError() && !asUtf8.isEmpty())
                bytes = property.value.toUtf8();
        }
        // The name is tested here because decodeBytes would fall back to decodeText on an unknown
        // one; in that case the value stays as it was read.
        QStringDecoder declared(property.charset.toLatin1().constData());
        if (declared.isValid())
            return decodeBytes(bytes, property.charset);
    }
    return property.value;
}

QStringList textComponents(const Property& property, const QString& version)
{
    // A card without a version has an empty string here and gets the full set of escapes.
    const bool full = !version.startsWith(QLatin1String("2."));
    const QString v = decodedValue(property);
    QStringList out;
    QString cur;
    for (int i = 0; i < v.size(); ++i) {
        const QChar c = v.at(i);
        // Copies the backslash and its partner together, so an escaped ";" does not split:
        // "a\;b;c" gives "a;b" and "c". Unescaping has to wait until after the split, or the two
        // kinds of semicolon could not be told apart.
        if (c == QLatin1Char('\\') && i + 1 < v.size()) {
            cur += c;
            cur += v.at(++i);
        } else if (c == QLatin1Char(';')) {
            out << unescape(cur, full);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last piece is added even when empty, so the list is never empty.
    out << unescape(cur, full);
    return out;
}

QString textValue(const Property& property, const QString& version)
{
    return unescape(decodedValue(property), !version.startsWith(QLatin1String("2.")));
}

namespace {

QString telephoneText(const Property& p, const QString& version)
{
    QString v = textValue(p, version).trimmed();
    // Only a value in URI form is cut at a semicolon; any other number keeps its whole text.
    if (v.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) {
        // "tel:+1-555-555-5555;ext=5555": the number without the URI's parameters.
        v = v.mid(4);
        v = v.left(v.indexOf(QLatin1Char(';')) < 0 ? v.size() : v.indexOf(QLatin1Char(';'))).trimmed();
    }
    return v;
}

} // namespace

// For most columns the first property with text wins, in card order. The address and the untyped
// telephone are only remembered in the loop and settled after it, because a later property may
// take precedence.
ContactRow contactFromCard(const Card& card)
{
    ContactRow row;
    const QString& ver = card.version;
    // These point into card.properties, which stays unchanged for the whole call.
    const Property* workAdr = nullptr;
    const Property* plainAdr = nullptr;
    QString untypedPhone;
    for (const Property& p : card.properties) {
        const QString& n = p.name;
        if (n == QLatin1String("N")) {
            if (row.LastName.isEmpty() && row.FirstName.isEmpty() && row.Title.isEmpty()) {
                const QStringList c = textComponents(p, ver);
                // The components of N come in the order family, given, additional, prefix, suffix;
                // the additional names and suffixes are not kept. value() gives an empty string
                // where a short N has no such component.
                row.LastName = c.value(0).trimmed();
                row.FirstName = c.value(1).trimmed();
                row.Title = c.value(3).trimmed();
            }
        } else if (n == QLatin1String("FN")) {
            if (row.DisplayName.isEmpty())
                row.DisplayName = textValue(p, ver).trimmed();
        } else if (n == QLatin1String("EMAIL")) {
            const QString mail = textValue(p, ver).trimmed();
            // An empty address must not use up one of the two columns. A third non-empty one is
            // dropped.
            if (mail.isEmpty())
                continue;
            if (row.Email1.isEmpty())
                row.Email1 = mail;
            else if (row.Email2.isEmpty())
                row.Email2 = mail;
        } else if (n == QLatin1String("ORG")) {
            if (row.CompanyName.isEmpty())
                row.CompanyName = textComponents(p, ver).value(0).trimmed();
        } else if (n == QLatin1String("ADR")) {
            if (p.hasType("WORK")) {
                if (!workAdr)
                    workAdr = &p;
            } else if (!plainAdr && !p.hasType("HOME") && !p.hasType("OTHER")) {
                // These five types say how an address is used, not whose it is, so an address
                // carrying only them still counts as untyped. Any other type rules it out.
                bool typed = false;
                for (const QString& t : p.types)
                    if (t != QLatin1String("PREF") && t != QLatin1String("POSTAL") && t != QLatin1String("PARCEL") &&
                        t != QLatin1String("INTL") && t != QLatin1String("DOM"))
                        typed = true;
                if (!typed)
                    plainAdr = &p;
            }
        } else if (n == QLatin1String("TEL")) {
            const QString tel = telephoneText(p, ver);
            if (tel.isEmpty())
                continue;
            QString* target = nullptr;
            // The order of these tests decides numbers with several types: WORK with FAX goes to
            // Fax, and WORK with CELL to MobilePhone.
            if (p.hasType("FAX")) {
                // A fax marked HOME but not WORK leaves target null and is dropped; one with
                // neither type is taken as the work fax.
                if (!p.hasType("HOME") || p.hasType("WORK"))
                    target = &row.Fax;
            } else if (p.hasType("CELL") || p.hasType("MOBILE")) {
                target = &row.MobilePhone;
            } else if (p.hasType("WORK")) {
                target = &row.BusinessPhone;
            } else if (p.hasType("HOME")) {
                target = &row.HomePhone;
            } else {
                // A type without a column of its own, such as PAGER, makes the number typed, which
                // keeps it from ending up as the home number.
                bool typed = false;
                for (const QString& t : p.types)
                    if (t != QLatin1String("PREF") && t != QLatin1String("VOICE"))
                        typed = true;
                if (!typed && untypedPhone.isEmpty())
                    untypedPhone = tel;
            }
            if (target && target->isEmpty())
                *target = tel;
        } else if (n == QLatin1String("URL")) {
            if (row.WebSite.isEmpty())
                row.WebSite = textValue(p, ver).trimmed();
        }
    }
    // A telephone number without any kind is the contact's own voice number: it stands in for a missing home one.
    if (row.HomePhone.isEmpty())
        row.HomePhone = untypedPhone;
    // A work address wins wherever it stands in the card. With neither kind, the address columns
    // stay empty.
    if (const Property* adr = workAdr ? workAdr : plainAdr) {
        // Each part in its own column: the whole address in Address1 (25 characters) lost its postcode.
        const QStringList c = textComponents(*adr, ver);
        const QString box = c.value(0).trimmed();
        const QString extended = c.value(1).trimmed();
        row.Address1 = c.value(2).trimmed();
        QStringList second;
        if (!extended.isEmpty())
            second << extended;
        if (!box.isEmpty())
            second << box;
        row.Address2 = second.join(QStringLiteral(", "));
        // Without a street the second line moves up: a lone "PO Box 9" lands in Address1 and
        // leaves Address2 empty.
        if (row.Address1.isEmpty() && !row.Address2.isEmpty()) {
            row.Address1 = row.Address2;
            row.Address2.clear();
        }
        row.City = c.value(3).trimmed();
        row.County = c.value(4).trimmed();
        row.Postcode = c.value(5).trimmed();
        row.Country = c.value(6).trimmed();
    }
    // A card without FN is named from its given and family names, else from its organisation.
    if (row.DisplayName.isEmpty()) {
        // trimmed() removes the joining blank when one of the names is missing, and leaves an
        // empty string when both are.
        row.DisplayName = QStringList({row.FirstName, row.LastName}).join(QLatin1Char(' ')).trimmed();
        if (row.DisplayName.isEmpty())
            row.DisplayName = row.CompanyName;
    }
    return row;
}

} // namespace qm::vcard
