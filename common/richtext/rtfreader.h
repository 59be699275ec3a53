// Reading rich-text (RTF) documents into a QTextDocument: the templates of the tenancy documents, the
// fragments the document plug-ins insert and the documents users save and open again.
//
// What is read: the font and colour tables; character formatting (font, size, bold, italic, underline,
// strike-through, super- and subscript, text and background colour); paragraph formatting (alignment,
// left, right and first-line indents, space before and after, line spacing, page break before, keep with
// next); bulleted and numbered paragraphs (the \pn form and Word's \ls lists, which read as bullets); tabs,
// line breaks, page breaks, the named special characters, \'hh in the document's code page and \uN with its
// \ucN fallback. Other control words are skipped, as are the destinations that hold no body text (style
// sheet, document information, pictures, headers and footers, and every "\*" destination not read here).
// Tables: rows (\trowd ... \cellx, \intbl paragraphs, \cell, \row) read as a QTextTable whose column
// widths come from the cell edges, with each cell's single-line borders (\clbrdrt/l/b/r, \brdrw) and
// horizontally merged cells (\clmgf, \clmrg); consecutive rows with as many cells form one table.
//
// Bad input is refused, never half-read: a text that does not begin with "{\rtf", braces that do not pair,
// groups nested deeper than the reader's limit, a broken "\'" escape or "\bin" run. The target document is
// then left as it was and errorString() says what was wrong.
#pragma once
#include <QByteArray>
#include <QString>
#include <QTextFormat>

#include <vector>

class QTextCursor;
class QTextDocument;

namespace qm {

// Block-format property for RTF's "keep with next paragraph" (\keepn), which QTextDocument has no property
// of its own for; the writer writes it back.
inline constexpr int kRtfKeepWithNext = QTextFormat::UserProperty + 0x5254;

// The largest magnitude of a control word's number: the reader keeps every parameter within it (a longer or
// larger number is cut to it, on either side of zero, so negating one never overflows), and the writer writes
// no measure beyond it, so that what it writes reads back the same.
inline constexpr int kRtfParameterLimit = 2147483647;

class RtfReader {
public:
    // Group nesting beyond this many levels is refused (Word's own documents stay well below 30).
    static constexpr int kDefaultMaxDepth = 100;

    void setMaxDepth(int depth) { m_maxDepth = depth; }
    int maxDepth() const { return m_maxDepth; }

    // Replaces the content of `document` by the rich text. False on malformed input (document unchanged).
    bool read(const QByteArray& rtf, QTextDocument& document);
    // Reads a file; false when it cannot be read or is not well-formed rich text (errorString says which).
    bool readFile(const QString& path, QTextDocument& document);
    // Inserts the rich text at the cursor (replacing its selection), its formatting kept; the cursor ends
    // after the inserted text. False on malformed input (nothing inserted).
    bool insert(const QByteArray& rtf, QTextCursor& cursor);

    // Why the last call failed; empty after a success.
    QString errorString() const { return m_error; }

    // True when the data begins (after blanks) with "{\rtf", as every rich-text document does.
    static bool isRtf(const QByteArray& data);
    static bool isRtf(const QString& text);

private:
    // The first pass over the text: checks it and counts the rows of each of its tables, in order, touching
    // no document. False on malformed input.
    bool measure(const QByteArray& rtf, std::vector<int>& tableRows);
    // The second pass: reads the text checked by measure() into `target`, each table made at once with the
    // rows counted.
    void fill(const QByteArray& rtf, QTextDocument& target, const std::vector<int>& tableRows);

    int m_maxDepth = kDefaultMaxDepth;
    QString m_error;
};

} // namespace qm
