// Writing a QTextDocument as a rich-text (RTF) document: what the tenancy-document plug-ins save, and what
// RtfReader reads back to the same text and formatting.
//
// Written: a font table and a colour table of what the text uses; per paragraph its alignment, indents,
// spacing, line spacing, page break before and keep with next, bullets and numbers in the \pn form that word
// processors read; per run of text its font, size, bold, italic, underline, strike-through, super- and
// subscript and colours. Text is 7-bit: other characters as \uN with "?" for readers without Unicode.
// Frames inside the document (tables) are written as their paragraphs, in order.
#pragma once
#include <QByteArray>
#include <QString>

class QTextDocument;

namespace qm {

class RtfWriter {
public:
    // The whole document as rich text.
    QByteArray write(const QTextDocument& document) const;
    // Writes the document to a file through a save file, so a failed write leaves any earlier file whole.
    // False when the file cannot be written (errorString says why).
    bool writeFile(const QTextDocument& document, const QString& path);

    QString errorString() const { return m_error; }

private:
    QString m_error;
};

} // namespace qm
