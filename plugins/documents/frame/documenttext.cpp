// Placeholders, copies and lists of the tenancy documents (see documenttext.h).
#include "documenttext.h"

#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"
#include "richtext/textunits.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace qm::documents {

// Edits text documents through cursors: placeholders are searched from the top down and swapped
// for plain text or a formatted fragment, a whole document is copied by way of RTF, and a run of
// paragraphs is turned into bullets. ReplacePlaceholder returns the ranges it filled and
// MakeBulletedList accepts such a range, so the list has to be made before another edit shifts the
// positions.
QString DateExtension(const QString& DateNum)
{
    // The teens come before the last digit: "112" ends in "12" and gives "112th", where the 2
    // alone would give "112nd". "22" passes this test and becomes "22nd" below.
    if (DateNum.size() > 1) {
        const QString lastTwo = DateNum.right(2);
        if (lastTwo == QLatin1String("11") || lastTwo == QLatin1String("12") || lastTwo == QLatin1String("13"))
            return DateNum + QStringLiteral("th");
    }
    if (DateNum.endsWith(QLatin1Char('1')))
        return DateNum + QStringLiteral("st");
    if (DateNum.endsWith(QLatin1Char('2')))
        return DateNum + QStringLiteral("nd");
    if (DateNum.endsWith(QLatin1Char('3')))
        return DateNum + QStringLiteral("rd");
    return DateNum + QStringLiteral("th");
}

QList<TextRange> ReplacePlaceholder(QTextDocument& document, const QString& placeholder, const QString& text)
{
    QList<TextRange> inserted;
    if (placeholder.isEmpty())
        return inserted;
    QTextCursor from(&document);
    for (;;) {
        QTextCursor found = document.find(placeholder, from);
        if (found.isNull())
            break;
        const int start = found.selectionStart();
        // A cursor's charFormat() describes the character before it, so the format of the
        // placeholder's first character is read at start + 1.
        QTextCursor first(&document);
        first.setPosition(start + 1);
        // Typed text is never read as markup: it goes in as characters, in the placeholder's own look.
        found.insertText(text, first.charFormat());
        // The cursor now stands behind the new text, so its position is the exclusive end: "AB"
        // put in at 10 gives {10, 12}, an empty text {10, 10}.
        inserted.append({start, found.position()});
        from = found;
    }
    return inserted;
}

void ReplacePlaceholders(QTextDocument& document, const QList<Placeholder>& placeholders)
{
    for (const Placeholder& p : placeholders)
        ReplacePlaceholder(document, p.name, p.text);
}

bool ReplacePlaceholderRich(QTextDocument& document, const QString& placeholder, const QByteArray& rtf, QString* error)
{
    if (placeholder.isEmpty())
        return true;
    RtfReader reader;
    QTextCursor from(&document);
    for (;;) {
        QTextCursor found = document.find(placeholder, from);
        if (found.isNull())
            break;
        if (!reader.insert(rtf, found)) {
            if (error)
                *error = reader.errorString();
            return false;
        }
        from = found;
    }
    return true;
}

void CopyDocument(const QTextDocument& from, QTextDocument& to)
{
    to.setDefaultFont(from.defaultFont());
    // Only what the writer puts out and the reader takes in arrives in the copy; the default font
    // is handed over separately above.
    RtfReader().read(RtfWriter().write(from), to);
}

void MakeBulletedList(QTextDocument& document, const TextRange& range, double indentTwips)
{
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    // List indent 0 leaves the distance from the edge to the left margin set on each paragraph
    // below.
    bullets.setIndent(0);
    QTextList* list = nullptr;
    for (QTextBlock block = document.findBlock(range.start); block.isValid() && block.position() < range.end;
         block = block.next()) {
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        format.setLeftMargin(TwipsToDocumentX(indentTwips));
        format.setTextIndent(0);
        cursor.setBlockFormat(format);
        // A paragraph that already belongs to another list leaves it first; that list's other
        // items stay as they are.
        if (QTextList* old = block.textList(); old && old != list)
            old->remove(block);
        // The first paragraph creates the list and the later ones join that same object, which
        // makes them one list instead of several.
        if (!list)
            list = cursor.createList(bullets);
        else if (block.textList() != list)
            list->add(block);
    }
}

} // namespace qm::documents
