// The printing library: texts, pages and the routines that print them on the twips canvas.
#include "printfunctions.h"

#include "errorlog.h"
#include "qmglobal.h"
#include "visual.h"

#include <QTextLayout>

#include <algorithm>
#include <cmath>

CText::CText()
{
    m_font = QFont(QStringLiteral("Arial"));
    m_font.setPointSizeF(10);
}

void CText::setFont(const QFont& font)
{
    QFont f;
    f.setFamily(font.family());
    if (font.pointSizeF() > 0)
        f.setPointSizeF(font.pointSizeF());
    f.setBold(font.bold());
    f.setItalic(font.italic());
    f.setStrikeOut(font.strikeOut());
    f.setUnderline(font.underline());
    m_font = f;
}

CPage::CPage(const qm::PrintCanvas& printer)
{
    m_paperSize = printer.PaperSize();
    m_orientation = printer.Orientation();
    m_header.setText(qm::kProductName);
    m_header.Font().setFamily(QStringLiteral("Tahoma"));
    m_header.Font().setPointSizeF(8);
    m_header.setAlignment(1);
}

namespace {
// The room a cell leaves free beside its text (two screen pixels), so that texts of neighbouring columns
// never touch.
constexpr double kCellGap = 30;

// Where a cell's text starts in a column from x of width `width`: left, right (1) or centred (2). A right-aligned
// text ends the gap short of its column's right edge, as a left-aligned one stops the gap short of it, so that
// it never runs into the text of the column after it.
double cellX(double x, double width, double textWidth, int alignment)
{
    switch (alignment) {
    case 1: return x + width - kCellGap - textWidth;
    case 2: return x + (width - textWidth) / 2;
    default: return x;
    }
}
} // namespace

namespace modPrintFunctions {

void ApplyPageSetup(const CPage& page, qm::PrintCanvas& printer)
{
    printer.setPaperSize(page.PaperSize());
    printer.setOrientation(page.Orientation());
}

void SetPrinterFont(const QFont& font, qm::PrintCanvas& printer)
{
    printer.setFontName(font.family());
    if (font.pointSizeF() > 0)
        printer.setFontSize(font.pointSizeF());
    printer.setFontBold(font.bold());
    printer.setFontItalic(font.italic());
    printer.setFontStrikethru(font.strikeOut());
    printer.setFontUnderline(font.underline());
}

void ReplacePageNumber(QString& text, const qm::PrintCanvas& printer)
{
    const qsizetype at = text.indexOf(QLatin1String("<pag>"));
    if (at < 0)
        return;
    text = text.left(at) + QString::number(printer.Page()) + text.mid(at + 5);
}

QString CaptionToText(const QString& caption)
{
    QString s = caption.trimmed();
    s.replace(QLatin1String("&&"), QLatin1String("&"));
    return s;
}

void PrintText(const CText& text, int leftMargin, int rightMargin, qm::PrintCanvas& printer)
{
    if (text.Text().isEmpty())
        return;
    SetPrinterFont(text.Font(), printer);
    // Placed by the width of the text as stored, before the page number goes in.
    const double w = printer.TextWidth(text.Text());
    switch (text.Alignment()) {
    case 0: printer.setCurrentX(leftMargin); break;
    case 1: printer.setCurrentX(printer.ScaleWidth() - rightMargin - w); break;
    case 2: printer.setCurrentX((printer.ScaleWidth() - w) / 2); break;
    default: break;
    }
    QString out = text.Text();
    ReplacePageNumber(out, printer);
    printer.Print(out);
}

namespace {
QStringList CellLines(const QString& text, double width, const qm::PrintCanvas& printer);
} // namespace

void PrintColumnHeaders(const qm::PrintableList& list, int leftMargin, int /*rightMargin*/, qm::PrintCanvas& printer)
{
    const double top = std::round(printer.CurrentY());
    const double h = printer.TextHeight(QStringLiteral("A"));
    // A caption wider than its column wraps inside it, as a cell does; the rules go under the tallest caption.
    std::vector<QStringList> captions;
    qsizetype lines = 1;
    for (int i = 0; i < list.columnCount(); ++i) {
        const qm::PrintColumn c = list.column(i);
        captions.push_back(c.width > 0 ? CellLines(c.caption, std::max(c.width - kCellGap, 1.0), printer) : QStringList());
        lines = std::max(lines, captions.back().size());
    }
    const double rule = top + h + (lines - 1) * std::round(h);
    double offset = 0;
    for (int i = 0; i < list.columnCount(); ++i) {
        const qm::PrintColumn c = list.column(i);
        if (!(c.width > 0))
            continue;
        printer.Line(leftMargin + offset, rule, leftMargin + offset + c.width, rule, 0);
        double y = top;
        for (const QString& line : captions[static_cast<size_t>(i)]) {
            printer.setCurrentX(cellX(leftMargin + offset, c.width, printer.TextWidth(line), c.alignment));
            printer.setCurrentY(y);
            printer.Print(line);
            y += std::round(h);
        }
        offset += c.width;
    }
    // Below the tallest caption (at the top when no column is shown).
    printer.setCurrentY(offset == 0 ? top : rule);
    printer.setCurrentY(printer.CurrentY() + 2 * qm::pixelsToTwipsY(1));
}

namespace {

// One printed cell of a row: where its column's text area starts, how wide it is, and its text in lines.
struct PrintedCell {
    double x = 0;
    double width = 0;
    int alignment = 0;
    QStringList lines;
};

// The text in lines no wider than `width` in the printer's current font: a text that fits stays one line;
// a longer one wraps at word boundaries (a word longer than the width breaks inside itself), so the whole
// text shows inside its column.
QStringList CellLines(const QString& text, double width, const qm::PrintCanvas& printer)
{
    if (!text.contains(QLatin1Char('\n')) && printer.TextWidth(text) <= width)
        return {text};
    QString flowing = text;
    flowing.remove(QLatin1Char('\r'));
    flowing.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(flowing, qm::PrintCanvas::twipsFont(printer.font()));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 1.0));
        QString part = flowing.mid(line.textStart(), line.textLength());
        part.remove(QChar::LineSeparator);
        while (!part.isEmpty() && part.back().isSpace())
            part.chop(1);
        lines << part;
    }
    layout.endLayout();
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

// The cells of a row as printed from `leftMargin` (the first column after its icon).
std::vector<PrintedCell> RowCells(int item, const qm::PrintableList& list, const qm::ImageList* imageList, int leftMargin,
                                  const qm::PrintCanvas& printer)
{
    std::vector<PrintedCell> cells;
    double offset = 0;
    for (int i = 0; i < list.columnCount(); ++i) {
        const qm::PrintColumn c = list.column(i);
        if (!(c.width > 0))
            continue;
        PrintedCell cell;
        cell.x = leftMargin + offset;
        cell.alignment = c.alignment;
        const double end = leftMargin + offset + c.width;
        QString text;
        if (c.index == 1) {
            if (!imageList)
                qm::RaiseError(91, QStringLiteral("Object variable or With block variable not set"),
                               QStringLiteral("PrintListItem"));
            cell.x = leftMargin + imageList->ImageWidth() * qm::pixelsToTwipsX(1) + qm::pixelsToTwipsX(1);
            text = list.itemText(item);
        } else {
            text = list.subItemText(item, c.index - 1);
        }
        cell.width = std::max(end - cell.x, 1.0);
        cell.lines = CellLines(text, std::max(cell.width - kCellGap, 1.0), printer);
        cells.push_back(cell);
        offset += c.width;
    }
    return cells;
}

// The row's printed height: the list's own, or taller where a cell's text wraps onto more lines.
double RowHeight(int item, const qm::PrintableList& list, const std::vector<PrintedCell>& cells, double lineHeight)
{
    const double listed = list.itemHeight(item);
    qsizetype lines = 1;
    for (const PrintedCell& cell : cells)
        lines = std::max(lines, cell.lines.size());
    if (lines == 1)
        return listed;
    // The room the list leaves around one line stays around the lines.
    return lines * lineHeight + std::max(listed - lineHeight, 0.0);
}

} // namespace

double PrintedRowHeight(int item, const qm::PrintableList& list, const qm::ImageList* imageList, int leftMargin,
                        const qm::PrintCanvas& printer)
{
    return RowHeight(item, list, RowCells(item, list, imageList, leftMargin, printer), std::round(printer.TextHeight(QString())));
}

void PrintListItem(int item, const qm::PrintableList& list, const qm::ImageList* imageList, int leftMargin,
                   int /*rightMargin*/, qm::PrintCanvas& printer)
{
    const double lineHeight = std::round(printer.TextHeight(list.itemText(item)));
    const double iconHeight = imageList ? imageList->ImageHeight() * qm::pixelsToTwipsY(1) : 0;
    const std::vector<PrintedCell> cells = RowCells(item, list, imageList, leftMargin, printer);
    const double rowHeight = RowHeight(item, list, cells, lineHeight);
    const double top = std::round(printer.CurrentY());
    for (int i = 0, shown = 0; i < list.columnCount(); ++i) {
        const qm::PrintColumn c = list.column(i);
        if (!(c.width > 0))
            continue;
        const PrintedCell& cell = cells[static_cast<size_t>(shown++)];
        if (c.index == 1) {
            const QVariant icon = list.itemSmallIcon(item);
            if (!icon.isNull() && icon.isValid()) {
                // An icon that cannot be drawn is left out; the row prints all the same.
                try {
                    const QPixmap pic = imageList->picture(icon);
                    if (!pic.isNull())
                        printer.PaintPicture(pic, leftMargin, top + (rowHeight - iconHeight) / 2);
                } catch (const qm::QmError&) {
                    ClearCurrentError();
                }
                printer.setCurrentY(top);
            }
        }
        // The cell's lines stand together, vertically centred in the row.
        double y = top + (rowHeight - cell.lines.size() * lineHeight) / 2;
        for (const QString& line : cell.lines) {
            printer.setCurrentX(cellX(cell.x, cell.width, printer.TextWidth(line), cell.alignment));
            printer.setCurrentY(y);
            printer.Print(line);
            y += lineHeight;
        }
        printer.setCurrentY(top + rowHeight);
    }
}

bool FitsOnPage(double height, int bottomMargin, const qm::PrintCanvas& printer)
{
    return printer.ScaleHeight() - bottomMargin > printer.CurrentY() + height;
}

} // namespace modPrintFunctions
