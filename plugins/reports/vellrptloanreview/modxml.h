// The loan review's XML summary: element lines, text escaping, the fixed "0.00" amounts and "0.0000" rates,
// the holdings fragment the report writes while it fills its list, and the Windows-1252 bytes the saved file
// is made of.
//
// Lines end with CR LF; indents are blanks. An element with text is one line "<Name>text</Name>", one with no
// text "<Name/>"; elements with children open and close on lines of their own.
#pragma once
#include <QByteArray>
#include <QString>

namespace qm::reports::loanreview {

inline const QString kXmlLineEnd = QStringLiteral("\r\n");

// "<Name>Value</Name>", or "<Name/>" when Value is empty, after Indent blanks. With TrimValue the value (and
// the caller's variable) loses its leading and trailing blanks first. No line end.
QString FormatXmlElement(const QString& Name, QString& Value, bool TrimValue, int Indent);
QString FormatXmlElement(const QString& Name, const QString& Value, bool TrimValue, int Indent);

// Leaves out the characters XML 1.0 cannot carry (control characters but tab and line ends), so no name makes
// the file unreadable, and replaces & < > ' " by their entities ("&" first, so the later entities stay whole);
// the argument is changed too and the new text returned.
QString EscapeXmlText(QString& Text);
QString EscapeXmlText(const QString& Text);

// An amount as the file's readers expect it: "0.00", half away from zero, "." whatever the locale.
QString XmlNumber(double value);
// A rate (a fraction: 0.042 for 4.20 %) with four decimals, "0.0420", the same way.
QString XmlRate(double value);

// The text in Windows-1252, as the document's declaration says; a character the code page lacks becomes a
// numeric character reference ("&#322;"), so nothing is lost.
QByteArray ToWindows1252(const QString& text);

// The holdings fragment of the report: every line indented by the current depth (5 at the start).
class XmlFragmentWriter {
public:
    static constexpr int kStartIndent = 5;

    void Clear()
    {
        m_text.clear();
        m_indent = kStartIndent;
    }
    const QString& Text() const { return m_text; }
    int Indent() const { return m_indent; }

    void AppendXml(const QString& Text) { m_text += Text; }
    // The indent, the element with its escaped, trimmed value, a line end.
    void WriteXmlElement(const QString& Name, const QString& Value);
    // The indent, "<Name>", a line end; children go 5 deeper.
    void OpenXmlElement(const QString& Name);
    // Back 5, then the indent, "</Name>", a line end.
    void CloseXmlElement(const QString& Name);

private:
    QString m_text;
    int m_indent = kStartIndent;
};

} // namespace qm::reports::loanreview
