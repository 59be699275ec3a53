// The rich-text reader (see rtfreader.h).
//
// The parser walks the bytes once: braces push and pop a group state (character and paragraph formatting,
// destination, \uc count), control words go through one table of handlers, and text is gathered and
// inserted with the character format in force. A paragraph takes the paragraph formatting in force at its
// \par (or at the end of the document), as RTF says. New control words are added to the handler table.
//
// Tables: \trowd starts a row definition, each \cellx closes one cell's definition (its right edge in twips
// and the borders and merge marks given before it). The first \intbl text of a row makes the row: a new
// table (its column widths from the cell edges) or one more row of the table just read when the columns
// agree. \cell moves on to the next cell, \row merges the marked cells and leaves the cursor after the
// table, so that the next row joins it and any other paragraph closes it.
//
// The text is read twice. The first pass builds nothing: it checks the text (so malformed input leaves the
// document alone) and counts the rows of each table. The second makes each table with all of its rows at
// once, because a QTextTable indexes all of its cells again after every change to its rows: growing a table
// row by row, or in batches, makes reading a long table slow down with the square of its length.
#include "richtext/rtfreader.h"

#include "richtext/textunits.h"

#include <QColor>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <optional>
#include <vector>

namespace qm {

namespace {

// Characters 0x80 to 0x9F of Windows code page 1252; the rest of the page is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QChar cp1252(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kCp1252High[byte - 0x80]);
    return QChar(static_cast<char16_t>(byte));
}

enum class Destination {
    Body,        // text of the document
    FontTable,   // {\fonttbl ...}
    ColourTable, // {\colortbl ...}
    Numbering,   // {\*\pn ...}: what kind of list a paragraph belongs to
    Skip,        // everything else that holds no body text
};

struct CharState {
    int font = -1;       // font number of the font table; -1 the default font
    int halfPoints = 24; // \fs
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int vertical = 0; // 1 superscript, -1 subscript
    int fore = 0;     // colour-table index; 0 is "auto"
    int back = 0;
};

struct ParaState {
    Qt::Alignment alignment = Qt::AlignLeft;
    int left = 0, right = 0, first = 0, before = 0, after = 0; // twips, within +-kRtfParameterLimit
    int lineSpacing = 0;
    bool lineMultiple = false;
    bool pageBreakBefore = false;
    bool keepNext = false;
    bool inTable = false; // \intbl: the paragraph lies in a table cell
    QTextListFormat::Style list = QTextListFormat::ListStyleUndefined;
};

// One cell of a row definition: its right edge (twips from the left margin), its borders (top, left, bottom,
// right; width in twips, 0 for none) and whether it starts (\clmgf) or continues (\clmrg) a merged cell.
struct CellDef {
    int right = 0;
    int border[4] = {0, 0, 0, 0};
    bool mergeFirst = false;
    bool mergeNext = false;
};

struct GroupState {
    CharState chr;
    ParaState para;
    Destination destination = Destination::Body;
    int unicodeSkip = 1; // \uc: fallback characters after each \uN
};

// Destinations whose content is not body text, when they come without "\*".
const QSet<QByteArray>& skippedDestinations()
{
    static const QSet<QByteArray> words = {
        "stylesheet", "info",    "pict",    "header",   "headerl", "headerr",  "headerf",   "footer",
        "footerl",    "footerr", "footerf", "footnote", "object",  "objdata",  "fldinst",   "xe",
        "tc",         "listtext", "pntext", "pntxta",   "pntxtb",  "falt",     "nonshppict", "shp",
        "shpinst",    "themedata", "colorschememapping", "latentstyles", "datastore", "private",
    };
    return words;
}

class Parser {
public:
    // Reads into `document`, each table with the number of rows `tableRows` gives it in turn.
    Parser(QTextDocument& document, int maxDepth, const std::vector<int>& tableRows)
        : m_cursor(&document), m_maxDepth(maxDepth), m_plannedRows(&tableRows)
    {
    }
    // Only checks the text, counting the rows of each table into `tableRows`.
    Parser(int maxDepth, std::vector<int>& tableRows)
        : m_maxDepth(maxDepth), m_countedRows(&tableRows)
    {
    }

    // Parses the whole text; an error text when it is malformed.
    QString run(const QByteArray& data)
    {
        m_data = data;
        m_pos = 0;
        while (m_pos < m_data.size() && isBlank(m_data.at(m_pos)))
            ++m_pos;
        if (!m_data.mid(m_pos, 5).startsWith("{\\rtf"))
            return QStringLiteral("The file is not a rich text (RTF) document");
        while (m_pos < m_data.size()) {
            const char c = m_data.at(m_pos);
            if (c == '{') {
                ++m_pos;
                if (static_cast<int>(m_stack.size()) >= m_maxDepth)
                    return QStringLiteral("The rich text nests its groups more than %1 levels deep").arg(m_maxDepth);
                flush();
                m_stack.push_back(m_stack.empty() ? GroupState{} : m_stack.back());
                m_skipping = 0;
            } else if (c == '}') {
                ++m_pos;
                flush();
                closeGroup();
                m_skipping = 0;
                if (m_stack.empty()) {
                    m_rootClosed = true;
                    break;
                }
            } else if (c == '\\') {
                if (m_stack.empty())
                    break;
                if (QString problem = controlWord(); !problem.isEmpty())
                    return problem;
            } else {
                ++m_pos;
                if (m_stack.empty())
                    continue;
                if (c == '\r' || c == '\n' || c == '\0')
                    continue;
                if (c == '\t') {
                    flush();
                    special(QChar(u'\t'));
                    continue;
                }
                text(decodeByte(static_cast<unsigned char>(c)));
            }
        }
        if (!m_rootClosed)
            return QStringLiteral("The rich text ends before all of its groups are closed");
        while (m_pos < m_data.size() && isBlank(m_data.at(m_pos)))
            ++m_pos;
        if (m_pos < m_data.size())
            return QStringLiteral("The rich text goes on after the end of the document");
        finishDocument();
        return QString();
    }

private:
    using Handler = void (Parser::*)(int value, bool hasValue);

    static bool isBlank(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\0'; }
    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    GroupState& state() { return m_stack.back(); }

    // Control words that add characters (or set the \uN fallback count) and change no formatting.
    static bool givesCharactersOnly(const QByteArray& word)
    {
        static const QSet<QByteArray> words = {"u",       "uc",        "tab",       "emdash",    "endash", "emspace",
                                               "enspace", "qmspace",   "bullet",    "lquote",    "rquote", "ldblquote",
                                               "rdblquote", "zwj",     "zwnj",      "line"};
        return words.contains(word);
    }

    // One control word or control symbol at m_pos (which holds the backslash).
    QString controlWord()
    {
        ++m_pos;
        if (m_pos >= m_data.size())
            return QStringLiteral("The rich text ends inside a control word");
        const char c = m_data.at(m_pos);
        if (!isLetter(c)) {
            ++m_pos;
            return controlSymbol(c);
        }
        const qsizetype start = m_pos;
        while (m_pos < m_data.size() && isLetter(m_data.at(m_pos)))
            ++m_pos;
        const QByteArray word = m_data.mid(start, m_pos - start);
        bool hasValue = false;
        bool negative = false;
        qint64 value = 0;
        if (m_pos < m_data.size() && m_data.at(m_pos) == '-' && m_pos + 1 < m_data.size() && isDigit(m_data.at(m_pos + 1))) {
            negative = true;
            ++m_pos;
        }
        int digits = 0;
        while (m_pos < m_data.size() && isDigit(m_data.at(m_pos))) {
            // Parameters are 16 or 32-bit numbers; longer runs of digits are kept to the range.
            if (++digits <= 11)
                value = value * 10 + (m_data.at(m_pos) - '0');
            hasValue = true;
            ++m_pos;
        }
        if (m_pos < m_data.size() && m_data.at(m_pos) == ' ')
            ++m_pos;
        value = negative ? -value : value;
        const int param = static_cast<int>(std::clamp<qint64>(value, -kRtfParameterLimit, kRtfParameterLimit));

        if (word == "bin") {
            // Binary data of the given length follows at once; it is never text.
            if (!hasValue || param < 0 || m_pos + param > m_data.size())
                return QStringLiteral("The rich text holds a broken binary run");
            m_pos += param;
            return QString();
        }
        // Text gathers until the formatting may change, so a run of \uN characters, tabs or named characters
        // goes into the document in one piece.
        if (!givesCharactersOnly(word))
            flush();
        if (m_skipping > 0) {
            // A control word stands for one character of a \uN fallback.
            --m_skipping;
            return QString();
        }
        if (m_ignorable) {
            m_ignorable = false;
            if (word != "pn" && state().destination != Destination::Skip) {
                state().destination = Destination::Skip;
                return QString();
            }
        }
        if (skippedDestinations().contains(word)) {
            state().destination = Destination::Skip;
            return QString();
        }
        if (state().destination == Destination::Skip)
            return QString();
        const auto& table = handlers();
        if (auto it = table.constFind(word); it != table.constEnd())
            (this->*it.value())(param, hasValue);
        return QString();
    }

    QString controlSymbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            text(QChar::fromLatin1(c));
            return QString();
        case '\'': {
            if (m_pos + 2 > m_data.size())
                return QStringLiteral("The rich text ends inside a character code");
            bool ok = false;
            const int byte = m_data.mid(m_pos, 2).toInt(&ok, 16);
            if (!ok)
                return QStringLiteral("The rich text holds a bad character code (\\'%1)")
                    .arg(QString::fromLatin1(m_data.mid(m_pos, 2)));
            m_pos += 2;
            text(decodeByte(static_cast<unsigned char>(byte)));
            return QString();
        }
        case '*':
            m_ignorable = true;
            return QString();
        case '~':
            text(QChar(0x00A0));
            return QString();
        case '-':
            text(QChar(0x00AD));
            return QString();
        case '_':
            text(QChar(0x2011));
            return QString();
        case '\r':
        case '\n':
            flush();
            paragraph(0, false);
            return QString();
        case '\t':
            flush();
            special(QChar(u'\t'));
            return QString();
        default:
            return QString(); // \: \| and other symbols carry nothing here
        }
    }

    QChar decodeByte(unsigned char byte)
    {
        if (byte < 0x80 || m_codePage == 1252 || !m_decoder || !m_decoder->isValid())
            return cp1252(byte);
        const QString s = m_decoder->decode(QByteArray(1, static_cast<char>(byte)));
        return s.isEmpty() ? cp1252(byte) : s.at(0);
    }

    // A character of text (or of a table) in the current destination.
    void text(QChar ch)
    {
        if (m_stack.empty())
            return;
        if (m_skipping > 0) {
            --m_skipping;
            return;
        }
        switch (state().destination) {
        case Destination::Body:
            m_text.append(ch);
            break;
        case Destination::FontTable:
            if (ch == QLatin1Char(';')) {
                m_fonts.insert(m_fontNumber, m_fontName.trimmed());
                m_fontName.clear();
            } else {
                m_fontName.append(ch);
            }
            break;
        case Destination::ColourTable:
            if (ch == QLatin1Char(';')) {
                m_colours.append(m_colourSet ? QColor(m_red, m_green, m_blue) : QColor());
                m_red = m_green = m_blue = 0;
                m_colourSet = false;
            }
            break;
        case Destination::Numbering:
        case Destination::Skip:
            break;
        }
    }

    // Body text that is a character of its own (tab, line break, named characters).
    void special(QChar ch)
    {
        if (state().destination == Destination::Body)
            m_text.append(ch);
    }

    void closeGroup()
    {
        const GroupState closing = m_stack.back();
        m_stack.pop_back();
        if (m_stack.empty())
            m_lastState = closing; // the last paragraph takes the formatting in force as the document ends
        if (closing.destination == Destination::FontTable && !m_fontName.trimmed().isEmpty()) {
            m_fonts.insert(m_fontNumber, m_fontName.trimmed().remove(QLatin1Char(';')));
            m_fontName.clear();
        }
    }

    QTextCharFormat charFormat(const CharState& c) const
    {
        QTextCharFormat f;
        const int number = c.font >= 0 ? c.font : m_defaultFont;
        const QString family = m_fonts.value(number);
        if (!family.isEmpty())
            f.setFontFamilies(QStringList{family});
        f.setFontPointSize(c.halfPoints > 0 ? c.halfPoints / 2.0 : 12.0);
        f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(c.italic);
        f.setFontUnderline(c.underline);
        f.setFontStrikeOut(c.strike);
        if (c.vertical != 0)
            f.setVerticalAlignment(c.vertical > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
        if (c.fore > 0 && c.fore < m_colours.size() && m_colours.at(c.fore).isValid())
            f.setForeground(m_colours.at(c.fore));
        if (c.back > 0 && c.back < m_colours.size() && m_colours.at(c.back).isValid())
            f.setBackground(m_colours.at(c.back));
        return f;
    }

    QTextBlockFormat blockFormat(const ParaState& p) const
    {
        QTextBlockFormat f;
        f.setAlignment(p.alignment);
        f.setLeftMargin(TwipsToDocumentX(p.left));
        f.setRightMargin(TwipsToDocumentX(p.right));
        // A list item's bullet hangs in the left indent, where a negative first-line indent puts it in RTF.
        if (p.list == QTextListFormat::ListStyleUndefined)
            f.setTextIndent(TwipsToDocumentX(p.first));
        f.setTopMargin(TwipsToDocumentY(p.before));
        f.setBottomMargin(TwipsToDocumentY(p.after));
        if (p.lineSpacing > 0 && p.lineMultiple)
            f.setLineHeight(p.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (p.lineSpacing > 0)
            f.setLineHeight(TwipsToDocumentY(p.lineSpacing), QTextBlockFormat::MinimumHeight);
        else if (p.lineSpacing < 0)
            f.setLineHeight(TwipsToDocumentY(-p.lineSpacing), QTextBlockFormat::FixedHeight);
        if (p.pageBreakBefore || m_pageBreakPending)
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        if (p.keepNext)
            f.setProperty(kRtfKeepWithNext, true);
        return f;
    }

    bool measuring() const { return m_countedRows != nullptr; }

    void flush()
    {
        if (m_text.isEmpty())
            return;
        placeCursorForParagraph();
        if (!measuring())
            m_cursor.insertText(m_text, charFormat(state().chr));
        m_blockHasText = true;
        m_text.clear();
    }

    // The character format of a paragraph mark. The first paragraph of a table cell carries the cell's own
    // format (its borders and padding) in that place, so there the characters are merged into it. (The table
    // is the one the reader keeps: while the document's edit block is open, the document's own frame lookup
    // does not know the tables made in it yet.)
    void setBlockCharacters(const QTextBlock& block, const QTextCharFormat& format)
    {
        if (QTextTable* table = m_rowOpen ? m_table : nullptr) {
            QTextTableCell cell = table->cellAt(m_cursor);
            if (cell.isValid() && cell.firstCursorPosition().block() == block) {
                QTextCharFormat merged = cell.format();
                merged.merge(format);
                cell.setFormat(merged.toTableCellFormat());
                return;
            }
        }
        m_cursor.setBlockCharFormat(format);
    }

    // Gives the block under the cursor the paragraph formatting in force, and its list.
    void finishBlock()
    {
        if (measuring()) {
            m_pageBreakPending = false;
            return;
        }
        const ParaState& p = state().para;
        QTextBlock block = m_cursor.block();
        if (QTextList* list = block.textList())
            list->remove(block);
        m_cursor.setBlockFormat(blockFormat(p));
        setBlockCharacters(block, charFormat(state().chr));
        m_pageBreakPending = false;
        if (p.list == QTextListFormat::ListStyleUndefined) {
            m_list = nullptr;
            return;
        }
        const bool continues = m_list && m_listStyle == p.list && m_listLeft == p.left;
        if (continues) {
            m_list->add(block);
        } else {
            QTextListFormat lf;
            lf.setStyle(p.list);
            lf.setIndent(0);
            m_list = m_cursor.createList(lf);
            m_listStyle = p.list;
            m_listLeft = p.left;
        }
    }

    void finishDocument()
    {
        if (m_stack.empty())
            m_stack.push_back(m_lastState);
        if (m_rowOpen)
            endRow(0, false);
        closeTable();
        finishBlock();
    }

    // ---- tables ----

    // Text or a paragraph end in the body: inside a cell when the paragraph is in a table (the row made when
    // this is its first content), else after the table, which then ends.
    void placeCursorForParagraph()
    {
        if (state().para.inTable && !m_rowDef.empty()) {
            if (!m_rowOpen)
                startRow();
            return;
        }
        if (m_rowOpen)
            endRow(0, false);
        closeTable();
    }

    // The table just read ends: its rows are counted (first pass), or any rows made and not used are removed
    // (which happens only when the second pass finds a table longer than the first counted).
    void closeTable()
    {
        if (m_tableColumns > 0 && measuring())
            m_countedRows->push_back(m_usedRows);
        if (m_table && m_usedRows < m_madeRows)
            m_table->removeRows(m_usedRows, m_madeRows - m_usedRows);
        m_table = nullptr;
        m_tableColumns = 0;
        m_usedRows = 0;
        m_madeRows = 0;
    }

    QTextTableCellFormat cellFormat(const CellDef& def) const
    {
        QTextTableCellFormat f;
        const double gaph = TwipsToDocumentX(m_trGaph);
        f.setLeftPadding(gaph);
        f.setRightPadding(gaph);
        const QBrush black(Qt::black);
        const double widths[4] = {TwipsToDocumentY(def.border[0]), TwipsToDocumentX(def.border[1]),
                                  TwipsToDocumentY(def.border[2]), TwipsToDocumentX(def.border[3])};
        if (def.border[0] > 0) {
            f.setTopBorder(widths[0]);
            f.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            f.setTopBorderBrush(black);
        }
        if (def.border[1] > 0) {
            f.setLeftBorder(widths[1]);
            f.setLeftBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            f.setLeftBorderBrush(black);
        }
        if (def.border[2] > 0) {
            f.setBottomBorder(widths[2]);
            f.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            f.setBottomBorderBrush(black);
        }
        if (def.border[3] > 0) {
            f.setRightBorder(widths[3]);
            f.setRightBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            f.setRightBorderBrush(black);
        }
        return f;
    }

    // The row of the current definition: appended to the table just read when the columns agree, else the
    // first row of a new table at the cursor.
    void startRow()
    {
        const int columns = static_cast<int>(m_rowDef.size());
        if (m_tableColumns > 0 && m_tableColumns == columns) {
            // The table was made with the rows the first pass counted; should it be longer after all, rows are
            // made ahead in batches that grow with it.
            if (!measuring() && m_usedRows >= m_madeRows) {
                const int more = std::clamp(m_usedRows / 8, 1, 512);
                m_table->appendRows(more);
                m_madeRows += more;
            }
        } else if (measuring()) {
            closeTable();
            m_tableColumns = columns;
        } else {
            // Right after another table (its last cell is the block before), nothing is taken away.
            const bool afterTable = m_table != nullptr;
            closeTable();
            // The paragraph end before a table leaves an empty paragraph that the table takes the place of.
            const QTextBlock block = m_cursor.block();
            const QTextBlock before = block.previous();
            if (!afterTable && !m_blockHasText && block.length() == 1 && before.isValid() &&
                before.position() + before.length() == block.position()) {
                m_cursor.deletePreviousChar();
            }
            QTextTableFormat tf;
            tf.setBorder(0);
            tf.setBorderCollapse(true);
            tf.setCellSpacing(0);
            tf.setCellPadding(0);
            tf.setLeftMargin(TwipsToDocumentX(std::max(0, m_trLeft)));
            // A cell is as wide as from the edge before it (or the row's left edge) to its own. The table
            // cannot reach into the left margin, so the row starts at 0 at the least; and its right edge, as
            // the writer gives it back (the left margin and the widths added up), stays within the numbers a
            // control word takes.
            QList<QTextLength> widths;
            qint64 previous = m_trLeft;
            qint64 edge = std::max(0, m_trLeft);
            for (const CellDef& def : m_rowDef) {
                const qint64 width = std::clamp<qint64>(qint64(def.right) - previous, 0, kRtfParameterLimit - edge);
                widths << QTextLength(QTextLength::FixedLength, TwipsToDocumentX(double(width)));
                edge += width;
                previous = std::max<qint64>(previous, def.right);
            }
            tf.setColumnWidthConstraints(widths);
            tf.setAlignment(Qt::AlignLeft);
            const size_t index = m_tablesMade++;
            const int rows = index < m_plannedRows->size() ? std::max(1, (*m_plannedRows)[index]) : 1;
            m_table = m_cursor.insertTable(rows, columns, tf);
            m_tableColumns = columns;
            m_madeRows = rows;
        }
        m_row = m_usedRows++;
        m_rowOpen = true;
        m_cellIndex = 0;
        m_blockHasText = false;
        if (measuring())
            return;
        for (int c = 0; c < columns; ++c)
            m_table->cellAt(m_row, c).setFormat(cellFormat(m_rowDef[static_cast<size_t>(c)]));
        m_cursor = m_table->cellAt(m_row, 0).firstCursorPosition();
    }

    void rowDefault(int, bool)
    {
        if (m_rowOpen)
            endRow(0, false);
        m_rowDef.clear();
        m_pendingCell = CellDef{};
        m_borderSide = -1;
        m_trLeft = 0;
        m_trGaph = 108;
    }
    void rowGap(int value, bool) { m_trGaph = std::max(0, value); }
    void rowLeft(int value, bool) { m_trLeft = value; }
    void cellEdge(int value, bool)
    {
        m_pendingCell.right = value;
        m_rowDef.push_back(m_pendingCell);
        m_pendingCell = CellDef{};
        m_borderSide = -1;
    }
    void cellBorder(int side)
    {
        m_borderSide = side;
        m_pendingCell.border[side] = 10; // a single line of Word's default width until \brdrw says otherwise
    }
    void cellBorderTop(int, bool) { cellBorder(0); }
    void cellBorderLeft(int, bool) { cellBorder(1); }
    void cellBorderBottom(int, bool) { cellBorder(2); }
    void cellBorderRight(int, bool) { cellBorder(3); }
    void otherBorder(int, bool) { m_borderSide = -1; } // row and paragraph borders are not kept
    void borderWidth(int value, bool)
    {
        if (m_borderSide >= 0)
            m_pendingCell.border[m_borderSide] = std::max(1, value);
    }
    void borderNone(int, bool)
    {
        if (m_borderSide >= 0)
            m_pendingCell.border[m_borderSide] = 0;
    }
    void mergeFirst(int, bool) { m_pendingCell.mergeFirst = true; }
    void mergeNext(int, bool) { m_pendingCell.mergeNext = true; }
    void inTable(int value, bool hasValue) { state().para.inTable = !hasValue || value != 0; }

    // \cell: the cell's last paragraph ends; the text goes on in the next cell.
    void cell(int, bool)
    {
        if (m_rowDef.empty()) {
            special(QChar(u'\t')); // a cell without a row definition reads as a tab, as before tables were read
            return;
        }
        if (!m_rowOpen)
            startRow();
        finishBlock();
        if (m_cellIndex + 1 < m_tableColumns) {
            ++m_cellIndex;
            if (!measuring())
                m_cursor = m_table->cellAt(m_row, m_cellIndex).firstCursorPosition();
            m_blockHasText = false;
        }
    }

    // \row: the marked cells merged, the cursor after the table.
    void endRow(int, bool)
    {
        if (m_rowDef.empty()) {
            paragraph(0, false); // a row without a definition is a paragraph, as before tables were read
            return;
        }
        if (!m_rowOpen)
            startRow();
        m_rowOpen = false;
        m_blockHasText = false;
        if (measuring())
            return;
        const int columns = m_tableColumns;
        for (int c = 0; c < columns; ++c) {
            if (!m_rowDef[static_cast<size_t>(c)].mergeFirst)
                continue;
            int span = 1;
            while (c + span < columns && m_rowDef[static_cast<size_t>(c + span)].mergeNext)
                ++span;
            if (span > 1)
                m_table->mergeCells(m_row, c, 1, span);
            c += span - 1;
        }
        // After the table (past the rows still to come): the next row joins it, any other paragraph closes it.
        m_cursor = m_table->lastCursorPosition();
        m_cursor.movePosition(QTextCursor::NextBlock);
    }

    // ---- handlers ----

    void paragraph(int, bool)
    {
        placeCursorForParagraph();
        finishBlock();
        if (!measuring())
            m_cursor.insertBlock();
        m_blockHasText = false;
    }
    void pageBreak(int, bool)
    {
        // A page break inside a paragraph ends it; the next paragraph starts the new page.
        if (m_blockHasText)
            paragraph(0, false);
        m_pageBreakPending = true;
    }
    void tab(int, bool) { special(QChar(u'\t')); }
    void lineBreak(int, bool) { special(QChar(QChar::LineSeparator)); }
    void unicode(int value, bool hasValue)
    {
        if (!hasValue)
            return;
        const char16_t unit = static_cast<char16_t>(value < 0 ? value + 65536 : value);
        if (state().destination == Destination::Body)
            m_text.append(QChar(unit));
        else
            text(QChar(unit));
        m_skipping = state().unicodeSkip;
    }
    void unicodeSkip(int value, bool hasValue) { state().unicodeSkip = hasValue && value >= 0 ? value : 1; }
    void codePage(int value, bool)
    {
        m_codePage = value;
        m_decoder.reset();
        if (value != 1252) {
            const QByteArray name = "windows-" + QByteArray::number(value);
            m_decoder.emplace(name.constData());
        }
    }
    void defaultFont(int value, bool) { m_defaultFont = value; }

    void fontTable(int, bool) { state().destination = Destination::FontTable; }
    void colourTable(int, bool) { state().destination = Destination::ColourTable; }
    void numbering(int, bool) { state().destination = Destination::Numbering; }
    void red(int value, bool)
    {
        m_red = std::clamp(value, 0, 255);
        m_colourSet = true;
    }
    void green(int value, bool)
    {
        m_green = std::clamp(value, 0, 255);
        m_colourSet = true;
    }
    void blue(int value, bool)
    {
        m_blue = std::clamp(value, 0, 255);
        m_colourSet = true;
    }

    void font(int value, bool)
    {
        if (state().destination == Destination::FontTable) {
            if (!m_fontName.trimmed().isEmpty())
                m_fonts.insert(m_fontNumber, m_fontName.trimmed());
            m_fontNumber = value;
            m_fontName.clear();
        } else {
            state().chr.font = value;
        }
    }
    void fontSize(int value, bool hasValue) { state().chr.halfPoints = hasValue && value > 0 ? value : 24; }
    void plain(int, bool) { state().chr = CharState{}; }
    void bold(int value, bool hasValue) { state().chr.bold = !hasValue || value != 0; }
    void italic(int value, bool hasValue) { state().chr.italic = !hasValue || value != 0; }
    void underline(int value, bool hasValue) { state().chr.underline = !hasValue || value != 0; }
    void underlineNone(int, bool) { state().chr.underline = false; }
    void strike(int value, bool hasValue) { state().chr.strike = !hasValue || value != 0; }
    void superscript(int, bool) { state().chr.vertical = 1; }
    void subscript(int, bool) { state().chr.vertical = -1; }
    void noSuperSub(int, bool) { state().chr.vertical = 0; }
    void foreColour(int value, bool) { state().chr.fore = value; }
    void backColour(int value, bool) { state().chr.back = value; }

    void paragraphDefault(int, bool) { state().para = ParaState{}; }
    void alignLeft(int, bool) { state().para.alignment = Qt::AlignLeft; }
    void alignRight(int, bool) { state().para.alignment = Qt::AlignRight; }
    void alignCentre(int, bool) { state().para.alignment = Qt::AlignHCenter; }
    void justify(int, bool) { state().para.alignment = Qt::AlignJustify; }
    void leftIndent(int value, bool) { state().para.left = value; }
    void rightIndent(int value, bool) { state().para.right = value; }
    void firstIndent(int value, bool) { state().para.first = value; }
    void spaceBefore(int value, bool) { state().para.before = value; }
    void spaceAfter(int value, bool) { state().para.after = value; }
    void lineSpacing(int value, bool) { state().para.lineSpacing = value; }
    void lineMultiple(int value, bool hasValue) { state().para.lineMultiple = !hasValue || value != 0; }
    void pageBreakBefore(int value, bool hasValue) { state().para.pageBreakBefore = !hasValue || value != 0; }
    void keepNext(int value, bool hasValue) { state().para.keepNext = !hasValue || value != 0; }

    // The list a paragraph belongs to is named inside its {\*\pn ...} group: it belongs to the paragraph,
    // so it is set on every group state up to the body text.
    void setList(QTextListFormat::Style style)
    {
        for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
            it->para.list = style;
            if (it->destination == Destination::Body)
                break;
        }
    }
    void bulletLevel(int, bool) { setList(QTextListFormat::ListDisc); }
    void bodyLevel(int, bool)
    {
        if (state().para.list == QTextListFormat::ListStyleUndefined)
            setList(QTextListFormat::ListDecimal);
    }
    void decimal(int, bool) { setList(QTextListFormat::ListDecimal); }
    void upperLetters(int, bool) { setList(QTextListFormat::ListUpperAlpha); }
    void lowerLetters(int, bool) { setList(QTextListFormat::ListLowerAlpha); }
    void upperRoman(int, bool) { setList(QTextListFormat::ListUpperRoman); }
    void lowerRoman(int, bool) { setList(QTextListFormat::ListLowerRoman); }
    void wordList(int value, bool)
    {
        if (state().destination == Destination::Body)
            state().para.list = value > 0 ? QTextListFormat::ListDisc : QTextListFormat::ListStyleUndefined;
    }


    void character(char16_t ch) { special(QChar(ch)); }
    void emDash(int, bool) { character(0x2014); }
    void enDash(int, bool) { character(0x2013); }
    void emSpace(int, bool) { character(0x2003); }
    void enSpace(int, bool) { character(0x2002); }
    void quarterSpace(int, bool) { character(0x2005); }
    void bullet(int, bool) { character(0x2022); }
    void leftQuote(int, bool) { character(0x2018); }
    void rightQuote(int, bool) { character(0x2019); }
    void leftDoubleQuote(int, bool) { character(0x201C); }
    void rightDoubleQuote(int, bool) { character(0x201D); }
    void zeroWidthJoiner(int, bool) { character(0x200D); }
    void zeroWidthNonJoiner(int, bool) { character(0x200C); }

    static const QHash<QByteArray, Handler>& handlers()
    {
        static const QHash<QByteArray, Handler> table = {
            // document
            {"ansicpg", &Parser::codePage},
            {"deff", &Parser::defaultFont},
            {"uc", &Parser::unicodeSkip},
            {"u", &Parser::unicode},
            {"fonttbl", &Parser::fontTable},
            {"colortbl", &Parser::colourTable},
            {"red", &Parser::red},
            {"green", &Parser::green},
            {"blue", &Parser::blue},
            // characters
            {"plain", &Parser::plain},
            {"f", &Parser::font},
            {"fs", &Parser::fontSize},
            {"b", &Parser::bold},
            {"i", &Parser::italic},
            {"ul", &Parser::underline},
            {"uld", &Parser::underline},
            {"uldb", &Parser::underline},
            {"ulw", &Parser::underline},
            {"ulth", &Parser::underline},
            {"ulnone", &Parser::underlineNone},
            {"strike", &Parser::strike},
            {"striked", &Parser::strike},
            {"super", &Parser::superscript},
            {"sub", &Parser::subscript},
            {"nosupersub", &Parser::noSuperSub},
            {"cf", &Parser::foreColour},
            {"cb", &Parser::backColour},
            {"chcbpat", &Parser::backColour},
            {"highlight", &Parser::backColour},
            // paragraphs
            {"par", &Parser::paragraph},
            {"sect", &Parser::paragraph},
            // tables
            {"trowd", &Parser::rowDefault},
            {"trgaph", &Parser::rowGap},
            {"trleft", &Parser::rowLeft},
            {"cellx", &Parser::cellEdge},
            {"clbrdrt", &Parser::cellBorderTop},
            {"clbrdrl", &Parser::cellBorderLeft},
            {"clbrdrb", &Parser::cellBorderBottom},
            {"clbrdrr", &Parser::cellBorderRight},
            {"trbrdrt", &Parser::otherBorder},
            {"trbrdrl", &Parser::otherBorder},
            {"trbrdrb", &Parser::otherBorder},
            {"trbrdrr", &Parser::otherBorder},
            {"trbrdrh", &Parser::otherBorder},
            {"trbrdrv", &Parser::otherBorder},
            {"brdrt", &Parser::otherBorder},
            {"brdrl", &Parser::otherBorder},
            {"brdrb", &Parser::otherBorder},
            {"brdrr", &Parser::otherBorder},
            {"box", &Parser::otherBorder},
            {"brdrw", &Parser::borderWidth},
            {"brdrnone", &Parser::borderNone},
            {"clmgf", &Parser::mergeFirst},
            {"clmrg", &Parser::mergeNext},
            {"intbl", &Parser::inTable},
            {"cell", &Parser::cell},
            {"row", &Parser::endRow},
            {"pard", &Parser::paragraphDefault},
            {"ql", &Parser::alignLeft},
            {"qr", &Parser::alignRight},
            {"qc", &Parser::alignCentre},
            {"qj", &Parser::justify},
            {"li", &Parser::leftIndent},
            {"lin", &Parser::leftIndent},
            {"ri", &Parser::rightIndent},
            {"rin", &Parser::rightIndent},
            {"fi", &Parser::firstIndent},
            {"sb", &Parser::spaceBefore},
            {"sa", &Parser::spaceAfter},
            {"sl", &Parser::lineSpacing},
            {"slmult", &Parser::lineMultiple},
            {"pagebb", &Parser::pageBreakBefore},
            {"keepn", &Parser::keepNext},
            {"page", &Parser::pageBreak},
            // lists
            {"pn", &Parser::numbering},
            {"pnlvlblt", &Parser::bulletLevel},
            {"pnlvlbody", &Parser::bodyLevel},
            {"pndec", &Parser::decimal},
            {"pnucltr", &Parser::upperLetters},
            {"pnlcltr", &Parser::lowerLetters},
            {"pnucrm", &Parser::upperRoman},
            {"pnlcrm", &Parser::lowerRoman},
            {"ls", &Parser::wordList},
            // special characters
            {"tab", &Parser::tab},
            {"line", &Parser::lineBreak},
            {"emdash", &Parser::emDash},
            {"endash", &Parser::enDash},
            {"emspace", &Parser::emSpace},
            {"enspace", &Parser::enSpace},
            {"qmspace", &Parser::quarterSpace},
            {"bullet", &Parser::bullet},
            {"lquote", &Parser::leftQuote},
            {"rquote", &Parser::rightQuote},
            {"ldblquote", &Parser::leftDoubleQuote},
            {"rdblquote", &Parser::rightDoubleQuote},
            {"zwj", &Parser::zeroWidthJoiner},
            {"zwnj", &Parser::zeroWidthNonJoiner},
        };
        return table;
    }

    QTextCursor m_cursor;
    int m_maxDepth;
    QByteArray m_data;
    qsizetype m_pos = 0;
    std::vector<GroupState> m_stack;
    GroupState m_lastState;
    bool m_rootClosed = false;
    bool m_ignorable = false;
    int m_skipping = 0;
    QString m_text;
    bool m_blockHasText = false;
    bool m_pageBreakPending = false;

    int m_codePage = 1252;
    std::optional<QStringDecoder> m_decoder;

    QHash<int, QString> m_fonts;
    int m_defaultFont = 0;
    int m_fontNumber = 0;
    QString m_fontName;

    QList<QColor> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourSet = false;

    std::vector<CellDef> m_rowDef;
    CellDef m_pendingCell;
    int m_borderSide = -1;
    int m_trLeft = 0;
    int m_trGaph = 108;
    const std::vector<int>* m_plannedRows = nullptr; // the second pass: the rows of each table, in turn
    std::vector<int>* m_countedRows = nullptr;       // the first pass: where they are counted
    size_t m_tablesMade = 0;
    QTextTable* m_table = nullptr;
    int m_tableColumns = 0; // the columns of the table just read; 0 when there is none
    int m_usedRows = 0;     // rows of the table read so far
    int m_madeRows = 0;     // rows m_table holds
    bool m_rowOpen = false;
    int m_row = 0;
    int m_cellIndex = 0;

    QTextList* m_list = nullptr;
    QTextListFormat::Style m_listStyle = QTextListFormat::ListStyleUndefined;
    int m_listLeft = 0;
};

} // namespace

bool RtfReader::isRtf(const QByteArray& data)
{
    qsizetype i = 0;
    while (i < data.size() && (data.at(i) == ' ' || data.at(i) == '\r' || data.at(i) == '\n' || data.at(i) == '\t'))
        ++i;
    return data.mid(i, 5) == "{\\rtf";
}

bool RtfReader::isRtf(const QString& text)
{
    return text.trimmed().startsWith(QLatin1String("{\\rtf"));
}

bool RtfReader::measure(const QByteArray& rtf, std::vector<int>& tableRows)
{
    tableRows.clear();
    Parser parser(m_maxDepth, tableRows);
    m_error = parser.run(rtf);
    return m_error.isEmpty();
}

void RtfReader::fill(const QByteArray& rtf, QTextDocument& target, const std::vector<int>& tableRows)
{
    const bool undo = target.isUndoRedoEnabled();
    target.setUndoRedoEnabled(false);
    // One edit block: the document lays itself out once at the end, not after every piece of text (which
    // would make reading slow down with the square of a paragraph's length in a shown document).
    QTextCursor edit(&target);
    edit.beginEditBlock();
    {
        Parser parser(target, m_maxDepth, tableRows);
        m_error = parser.run(rtf);
    }
    edit.endEditBlock();
    target.setUndoRedoEnabled(undo);
}

bool RtfReader::read(const QByteArray& rtf, QTextDocument& document)
{
    // Checked first, so that malformed input leaves the document as it was; then read straight into it,
    // which keeps every paragraph's formatting exactly.
    std::vector<int> tableRows;
    if (!measure(rtf, tableRows))
        return false;
    const bool undo = document.isUndoRedoEnabled();
    document.clear();
    fill(rtf, document, tableRows);
    document.setUndoRedoEnabled(undo);
    document.setModified(false);
    return true;
}

bool RtfReader::readFile(const QString& path, QTextDocument& document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_error = file.errorString();
        return false;
    }
    return read(data, document);
}

bool RtfReader::insert(const QByteArray& rtf, QTextCursor& cursor)
{
    std::vector<int> tableRows;
    if (!measure(rtf, tableRows))
        return false;
    QTextDocument parsed;
    if (cursor.document())
        parsed.setDefaultFont(cursor.document()->defaultFont());
    fill(rtf, parsed, tableRows);
    cursor.insertFragment(QTextDocumentFragment(&parsed));
    return true;
}

} // namespace qm
