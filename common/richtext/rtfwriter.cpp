// The rich-text writer (see rtfwriter.h).
//
// The body is written first, gathering the fonts and colours it uses; the header with their tables goes in
// front of it. Each paragraph starts from \pard\plain and states its own formatting, and each run of text is
// a group of its own, so nothing leaks from one paragraph or run into the next. Paragraphs are separated by
// \par (the last one is ended by the document's closing brace), which RtfReader reads back as the same
// paragraphs. A table ends the paragraph before it and each of its rows ends with \row, so the paragraph after
// it needs no \par of its own.
#include "richtext/rtfwriter.h"

#include "richtext/rtfreader.h"
#include "richtext/textunits.h"

#include <QColor>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

// A whole number as a control word takes it: rounded, and kept within what the reader reads back.
qint64 whole(double value)
{
    constexpr double limit = kRtfParameterLimit;
    return std::isnan(value) ? 0 : std::llround(std::clamp(value, -limit, limit));
}

QByteArray number(double value)
{
    return QByteArray::number(whole(value));
}

bool isSymbolFont(const QString& family)
{
    return family.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0 ||
           family.compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) == 0;
}

class Writer {
public:
    explicit Writer(const QTextDocument& document) : m_document(document)
    {
        m_defaultFamily = document.defaultFont().family();
        m_defaultSize = document.defaultFont().pointSizeF() > 0 ? document.defaultFont().pointSizeF() : 12.0;
        fontNumber(m_defaultFamily);
    }

    QByteArray run()
    {
        writeFrame(m_document.rootFrame());
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + (isSymbolFont(m_fonts.at(i)) ? "\\fnil\\fcharset2 " : "\\fnil\\fcharset0 ") +
                   escaped(m_fonts.at(i)) + ";}";
        out += "}\n{\\colortbl;";
        for (const QColor& c : m_colours)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
                   QByteArray::number(c.blue()) + ';';
        out += "}\n";
        out += m_body;
        out += "}\n";
        return out;
    }

private:
    int fontNumber(const QString& family)
    {
        const QString name = family.isEmpty() ? m_defaultFamily : family;
        qsizetype i = m_fonts.indexOf(name);
        if (i < 0) {
            m_fonts.append(name);
            i = m_fonts.size() - 1;
        }
        return static_cast<int>(i);
    }

    int colourNumber(const QColor& colour)
    {
        const QColor c = colour.toRgb();
        for (qsizetype i = 0; i < m_colours.size(); ++i)
            if (m_colours.at(i).rgb() == c.rgb())
                return static_cast<int>(i) + 1;
        m_colours.append(c);
        return static_cast<int>(m_colours.size());
    }

    // Text as 7-bit rich text: the three special characters escaped, tabs, line breaks and the hyphen and
    // space characters by their control words, everything beyond ASCII as \uN with "?" for older readers.
    static QByteArray escaped(const QString& text)
    {
        QByteArray out;
        out.reserve(text.size());
        for (QChar ch : text) {
            const char16_t u = ch.unicode();
            switch (u) {
            case u'\\':
                out += "\\\\";
                continue;
            case u'{':
                out += "\\{";
                continue;
            case u'}':
                out += "\\}";
                continue;
            case u'\t':
                out += "\\tab ";
                continue;
            case 0x2028:
                out += "\\line ";
                continue;
            case 0x00A0:
                out += "\\~";
                continue;
            case 0x00AD:
                out += "\\-";
                continue;
            case 0x2011:
                out += "\\_";
                continue;
            case 0xFFFC: // an object's place holder: objects are not written
                continue;
            default:
                break;
            }
            if (u >= 0x20 && u < 0x80)
                out += static_cast<char>(u);
            else if (u >= 0x80)
                out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
        }
        return out;
    }

    QByteArray characterWords(const QTextCharFormat& f)
    {
        QByteArray out;
        const QStringList families = f.fontFamilies().toStringList();
        const QString family = !families.isEmpty() ? families.first() : f.property(QTextFormat::FontFamily).toString();
        out += "\\f" + QByteArray::number(fontNumber(family));
        const double size = f.fontPointSize() > 0 ? f.fontPointSize() : m_defaultSize;
        out += "\\fs" + number(size * 2);
        if (f.fontWeight() >= QFont::DemiBold)
            out += "\\b";
        if (f.fontItalic())
            out += "\\i";
        if (f.fontUnderline())
            out += "\\ul";
        if (f.fontStrikeOut())
            out += "\\strike";
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            out += "\\super";
        else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
            out += "\\sub";
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            out += "\\cf" + QByteArray::number(colourNumber(f.foreground().color()));
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush) {
            const QByteArray n = QByteArray::number(colourNumber(f.background().color()));
            out += "\\chcbpat" + n + "\\cb" + n;
        }
        return out;
    }

    QByteArray paragraphWords(const QTextBlock& block, bool inTable)
    {
        const QTextBlockFormat f = block.blockFormat();
        QByteArray out = inTable ? "\\pard\\plain\\intbl" : "\\pard\\plain";
        switch (f.alignment() & Qt::AlignHorizontal_Mask) {
        case Qt::AlignHCenter:
            out += "\\qc";
            break;
        case Qt::AlignRight:
            out += "\\qr";
            break;
        case Qt::AlignJustify:
            out += "\\qj";
            break;
        default:
            out += "\\ql";
            break;
        }
        const QTextList* list = block.textList();
        double left = f.leftMargin() + f.indent() * m_document.indentWidth();
        if (list)
            left += list->format().indent() * m_document.indentWidth();
        const qint64 leftTwips = whole(DocumentXToTwips(left));
        if (leftTwips != 0)
            out += "\\li" + QByteArray::number(leftTwips);
        if (f.rightMargin() != 0)
            out += "\\ri" + number(DocumentXToTwips(f.rightMargin()));
        if (list && leftTwips > 0)
            out += "\\fi-" + QByteArray::number(leftTwips);
        else if (!list && f.textIndent() != 0)
            out += "\\fi" + number(DocumentXToTwips(f.textIndent()));
        if (f.topMargin() != 0)
            out += "\\sb" + number(DocumentYToTwips(f.topMargin()));
        if (f.bottomMargin() != 0)
            out += "\\sa" + number(DocumentYToTwips(f.bottomMargin()));
        switch (f.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            if (f.lineHeight() > 0 && f.lineHeight() != 100)
                out += "\\sl" + number(f.lineHeight() * 240.0 / 100.0) + "\\slmult1";
            break;
        // An exact height is written as a negative number, an at-least height as a positive one: neither is
        // written unless it is above nothing, so the sign always says which it is.
        case QTextBlockFormat::FixedHeight:
            if (whole(DocumentYToTwips(f.lineHeight())) > 0)
                out += "\\sl-" + number(DocumentYToTwips(f.lineHeight())) + "\\slmult0";
            break;
        case QTextBlockFormat::MinimumHeight:
            if (whole(DocumentYToTwips(f.lineHeight())) > 0)
                out += "\\sl" + number(DocumentYToTwips(f.lineHeight())) + "\\slmult0";
            break;
        default:
            break;
        }
        if ((f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) || m_breakBeforeNext)
            out += "\\pagebb";
        m_breakBeforeNext = (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter) != 0;
        if (f.property(kRtfKeepWithNext).toBool())
            out += "\\keepn";
        if (list)
            out += listWords(block, *list, leftTwips);
        // Last, so that the blank after them is the control word's delimiter, not text.
        out += characterWords(block.charFormat());
        return out;
    }

    // The \pn form: the marker as text for readers without lists, then what kind of list it is.
    QByteArray listWords(const QTextBlock& block, const QTextList& list, qint64 leftTwips)
    {
        const QByteArray indent = "\\pnindent" + QByteArray::number(leftTwips);
        const QTextListFormat::Style style = list.format().style();
        if (style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle || style == QTextListFormat::ListSquare) {
            const QByteArray symbol = QByteArray::number(fontNumber(QStringLiteral("Symbol")));
            return "{\\pntext\\f" + symbol + "\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + symbol + indent + "{\\pntxtb\\'B7}}";
        }
        QByteArray kind = "\\pndec";
        switch (style) {
        case QTextListFormat::ListLowerAlpha:
            kind = "\\pnlcltr";
            break;
        case QTextListFormat::ListUpperAlpha:
            kind = "\\pnucltr";
            break;
        case QTextListFormat::ListLowerRoman:
            kind = "\\pnlcrm";
            break;
        case QTextListFormat::ListUpperRoman:
            kind = "\\pnucrm";
            break;
        default:
            break;
        }
        return "{\\pntext " + escaped(list.itemText(block)) + "\\tab}{\\*\\pn\\pnlvlbody" + kind + "\\pnstart1" + indent +
               "{\\pntxta .}}";
    }

    void writeBlock(const QTextBlock& block, bool inTable = false)
    {
        if (m_needPar)
            m_body += "\\par\n";
        m_needPar = true;
        m_body += paragraphWords(block, inTable);
        m_body += ' ';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            // \plain first: a run owes nothing to the formatting of the paragraph mark.
            m_body += "{\\plain" + characterWords(fragment.charFormat()) + ' ' + escaped(fragment.text()) + '}';
        }
    }

    // The paragraphs of a frame in order; a table inside it is written where it stands.
    void writeFrame(const QTextFrame* frame)
    {
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (const QTextFrame* child = it.currentFrame()) {
                if (const auto* table = qobject_cast<const QTextTable*>(child))
                    writeTable(*table);
                else
                    writeFrame(child);
            } else {
                writeBlock(it.currentBlock());
            }
        }
    }

    // The right edges of the columns in twips: fixed widths as they are, shares of 9,360 twips (a page less
    // its margins) otherwise.
    static std::vector<qint64> columnEdges(const QTextTable& table, double leftTwips)
    {
        const int columns = table.columns();
        const QList<QTextLength> widths = table.format().columnWidthConstraints();
        constexpr double kTextWidth = 9360.0;
        std::vector<qint64> edges;
        double edge = leftTwips;
        for (int c = 0; c < columns; ++c) {
            double w = kTextWidth / columns;
            if (c < widths.size()) {
                const QTextLength& l = widths.at(c);
                if (l.type() == QTextLength::FixedLength)
                    w = DocumentXToTwips(l.rawValue());
                else if (l.type() == QTextLength::PercentageLength)
                    w = kTextWidth * l.rawValue() / 100.0;
            }
            edge += w;
            edges.push_back(whole(edge));
        }
        return edges;
    }

    static QByteArray borderWords(const char* side, double width, QTextFrameFormat::BorderStyle style, bool vertical)
    {
        if (width <= 0 || style == QTextFrameFormat::BorderStyle_None)
            return {};
        const double twips = vertical ? DocumentYToTwips(width) : DocumentXToTwips(width);
        return QByteArray("\\clbrdr") + side + "\\brdrs\\brdrw" + QByteArray::number(std::max<qint64>(1, whole(twips)));
    }

    void writeTable(const QTextTable& table)
    {
        if (m_needPar)
            m_body += "\\par\n";
        const QTextTableFormat tf = table.format();
        const double leftTwips = DocumentXToTwips(tf.leftMargin());
        const std::vector<qint64> edges = columnEdges(table, leftTwips);
        for (int r = 0; r < table.rows(); ++r) {
            const QTextTableCellFormat first = table.cellAt(r, 0).format().toTableCellFormat();
            const double gap = first.hasProperty(QTextFormat::TableCellLeftPadding) ? first.leftPadding() : tf.cellPadding();
            m_body += "\\trowd\\trgaph" + number(DocumentXToTwips(gap));
            if (whole(leftTwips) != 0)
                m_body += "\\trleft" + number(leftTwips);
            for (int c = 0; c < table.columns(); ++c) {
                const QTextTableCell cell = table.cellAt(r, c);
                const QTextTableCellFormat cf = cell.format().toTableCellFormat();
                if (cell.row() == r && cell.column() != c)
                    m_body += "\\clmrg";
                else if (cell.row() == r && cell.columnSpan() > 1)
                    m_body += "\\clmgf";
                m_body += borderWords("t", cf.topBorder(), cf.topBorderStyle(), true);
                m_body += borderWords("l", cf.leftBorder(), cf.leftBorderStyle(), false);
                m_body += borderWords("b", cf.bottomBorder(), cf.bottomBorderStyle(), true);
                m_body += borderWords("r", cf.rightBorder(), cf.rightBorderStyle(), false);
                m_body += "\\cellx" + QByteArray::number(edges[static_cast<size_t>(c)]);
            }
            m_body += '\n';
            for (int c = 0; c < table.columns(); ++c) {
                const QTextTableCell cell = table.cellAt(r, c);
                m_needPar = false;
                if (cell.row() == r && cell.column() == c) {
                    for (auto it = cell.begin(); !it.atEnd(); ++it) {
                        if (it.currentFrame())
                            continue; // tables inside cells are not written
                        writeBlock(it.currentBlock(), true);
                    }
                } else {
                    m_body += "\\pard\\plain\\intbl ";
                }
                m_body += "\\cell ";
            }
            m_body += "\\row\n";
        }
        m_needPar = false;
    }

    const QTextDocument& m_document;
    QString m_defaultFamily;
    double m_defaultSize = 12.0;
    QStringList m_fonts;
    QList<QColor> m_colours;
    QByteArray m_body;
    bool m_needPar = false; // a paragraph has been written that the next one must end with \\par
    bool m_breakBeforeNext = false;
};

} // namespace

QByteArray RtfWriter::write(const QTextDocument& document) const
{
    return Writer(document).run();
}

bool RtfWriter::writeFile(const QTextDocument& document, const QString& path)
{
    m_error.clear();
    if (QFileInfo(path).isDir()) {
        m_error = QStringLiteral("\"%1\" is a folder, not a file").arg(path);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    const QByteArray data = write(document);
    if (file.write(data) != data.size() || !file.commit()) {
        m_error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace qm
