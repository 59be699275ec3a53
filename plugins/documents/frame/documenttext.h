// What the tenancy documents do to their text: the ordinal day ("1st", "22nd"), placeholders replaced by the
// user's inputs or by formatted fragments, a whole document copied, and a list set apart as bullets.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

class QTextDocument;

namespace qm::documents {

// A day number written as text with its English ordinal suffix: "1st", "2nd", "3rd", "4th", "11th"..."13th",
// "21st", "111th"; an empty text gives "th". The text is not checked.
QString DateExtension(const QString& DateNum);

// One placeholder of a template ("<LANDLORD>") and the text that replaces it.
struct Placeholder {
    QString name;
    QString text;
};

// Where an inserted text lies in the document (character positions, end exclusive).
struct TextRange {
    int start = 0;
    int end = 0;
};

// Replaces every occurrence of `placeholder` in the document's visible text (letter case ignored, also inside
// words) by `text`, inserted as plain text in the formatting of the placeholder's first character; a line
// break in the text starts a new paragraph. The search goes on after each inserted text, so a text that holds
// its own placeholder is inserted once. An empty text removes the placeholder. The inserted ranges, in order.
QList<TextRange> ReplacePlaceholder(QTextDocument& document, const QString& placeholder, const QString& text);
// Applies the placeholders one after the other, in order.
void ReplacePlaceholders(QTextDocument& document, const QList<Placeholder>& placeholders);
// As ReplacePlaceholder, with a rich-text fragment ("{\rtf ...}") inserted with its own formatting. False
// when the fragment is not well-formed rich text: nothing is replaced and `error` says why.
bool ReplacePlaceholderRich(QTextDocument& document, const QString& placeholder, const QByteArray& rtf,
                            QString* error = nullptr);

// Makes `to` a copy of `from`: its text and all the formatting a rich-text document keeps.
void CopyDocument(const QTextDocument& from, QTextDocument& to);

// Makes the paragraphs that hold text of the range one bulleted list, indented by `indentTwips`.
void MakeBulletedList(QTextDocument& document, const TextRange& range, double indentTwips);

} // namespace qm::documents
