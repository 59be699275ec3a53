// The printing library: texts, pages and the routines that print them on the twips canvas.
#include "printfunctions.h"

#include "errorlog.h"
#include "qmglobal.h"
#include "visual.h"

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
// Where a cell's text starts in a column from x of width `width`: left, right (1) or centred (2).
double cellX(double x, double width, double textWidth, int alignment)
{
    switch (alignment) {
    case 1: return x + width - textWidth;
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

void PrintColumnHeaders(const qm::PrintableList& list, int leftMargin, int /*rightMargin*/, qm::PrintCanvas& printer)
{
    const double top = std::round(printer.CurrentY());
    const double h = printer.TextHeight(QStringLiteral("A"));
    double offset = 0;
    for (int i = 0; i < list.columnCount(); ++i) {
        const qm::PrintColumn c = list.column(i);
        if (!(c.width > 0))
            continue;
        printer.Line(leftMargin + offset, top + h, leftMargin + offset + c.width, top + h, 0);
        printer.setCurrentX(cellX(leftMargin + offset, c.width, printer.TextWidth(c.caption), c.alignment));
        printer.setCurrentY(top);
        printer.Print(c.caption);
        offset += c.width;
    }
    if (offset == 0)
        printer.setCurrentY(top);
    printer.setCurrentY(printer.CurrentY() + 2 * qm::pixelsToTwipsY(1));
}

void PrintListItem(int item, const qm::PrintableList& list, const qm::ImageList* imageList, int leftMargin,
                   int /*rightMargin*/, qm::PrintCanvas& printer)
{
    const double textHeight = std::round(printer.TextHeight(list.itemText(item)));
    const double iconHeight = imageList ? imageList->ImageHeight() * qm::pixelsToTwipsY(1) : 0;
    const double rowHeight = list.itemHeight(item);
    const double top = std::round(printer.CurrentY());
    double offset = 0;
    for (int i = 0; i < list.columnCount(); ++i) {
        const qm::PrintColumn c = list.column(i);
        if (!(c.width > 0))
            continue;
        double x = leftMargin + offset;
        QString text;
        if (c.index == 1) {
            if (!imageList)
                qm::RaiseError(91, QStringLiteral("Object variable or With block variable not set"),
                               QStringLiteral("PrintListItem"));
            x = leftMargin + imageList->ImageWidth() * qm::pixelsToTwipsX(1) + qm::pixelsToTwipsX(1);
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
            text = list.itemText(item);
        } else {
            text = list.subItemText(item, c.index - 1);
        }
        printer.setCurrentX(cellX(x, c.width, printer.TextWidth(text), c.alignment));
        printer.setCurrentY(top + (rowHeight - textHeight) / 2);
        printer.Print(text);
        offset += c.width;
        printer.setCurrentY(top + rowHeight);
    }
}

bool FitsOnPage(double height, int bottomMargin, const qm::PrintCanvas& printer)
{
    return printer.ScaleHeight() - bottomMargin > printer.CurrentY() + height;
}

} // namespace modPrintFunctions
