// Printing a rich-text document on the canvas (see printtextdocument.h).
//
// The copy is laid out against the printer itself, so lines break where the printed glyphs need them.
// Lengths in the document are in screen pixels: the layout scales list indents and tables to the printer's
// resolution itself, but takes a paragraph's side margins and first-line indent as the printer's dots, so the copy's
// paragraphs get theirs in dots first (else an indent all but vanishes and a list's bullet, which hangs in the
// left margin, falls outside the page). Each page is a drawing on the canvas that shows its slice of the
// laid-out copy.
#include "printing/printtextdocument.h"

#include "errorlog.h"
#include "printing/printcanvas.h"
#include "visual.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace qm {

namespace {
// Every paragraph's side margins and first-line indent times `dotsPerPixel` (the room above and below a
// paragraph the layout scales itself).
void paragraphLengthsToDots(QTextDocument& document, double dotsPerPixel)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (format.leftMargin() == 0 && format.rightMargin() == 0 && format.textIndent() == 0)
            continue;
        format.setLeftMargin(format.leftMargin() * dotsPerPixel);
        format.setRightMargin(format.rightMargin() * dotsPerPixel);
        format.setTextIndent(format.textIndent() * dotsPerPixel);
        QTextCursor(block).setBlockFormat(format);
    }
}
} // namespace

void PrintTextDocument(PrintCanvas& canvas, const QTextDocument& document, double marginTwips)
{
    QPrinter& printer = canvas.printer();
    const QPageLayout layout = printer.pageLayout();
    const QRectF paper = layout.fullRect(QPageLayout::Point);
    const QRectF printable = layout.paintRect(QPageLayout::Point);
    constexpr double kTwipsPerPoint = 20.0;
    // The canvas draws from the printable area's corner; the margins are measured from the paper's edges.
    const double offsetX = printable.left() * kTwipsPerPoint;
    const double offsetY = printable.top() * kTwipsPerPoint;
    const double left = marginTwips - offsetX;
    const double top = marginTwips - offsetY;
    const double width = paper.width() * kTwipsPerPoint - 2 * marginTwips;
    const double height = paper.height() * kTwipsPerPoint - 2 * marginTwips;
    if (width <= 0 || height <= 0)
        RaiseError(5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("PrintTextDocument"));

    const double resolution = printer.resolution();
    const double twipsPerDot = 1440.0 / resolution;
    std::shared_ptr<QTextDocument> copy(document.clone());
    paragraphLengthsToDots(*copy, pixelsToTwipsX(1) / twipsPerDot);
    copy->documentLayout()->setPaintDevice(&printer);
    copy->setDocumentMargin(0);
    const QSizeF page(width / twipsPerDot, height / twipsPerDot);
    copy->setPageSize(page);
    const int pages = std::max(1, copy->pageCount());

    for (int i = 0; i < pages; ++i) {
        if (i > 0 || canvas.pageCount() > 0)
            canvas.NewPage();
        canvas.Draw([copy, i, left, top, twipsPerDot, page](QPainter& painter) {
            painter.translate(left, top);
            painter.scale(twipsPerDot, twipsPerDot);
            painter.translate(0, -i * page.height());
            // One dot short of the page's end, so that the first line of the next page (which starts exactly
            // there) is not drawn, clipped, into this one.
            const QRectF slice(0, i * page.height(), page.width(), page.height() - 1);
            painter.setClipRect(slice);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = slice;
            context.palette.setColor(QPalette::Text, Qt::black);
            copy->documentLayout()->draw(&painter, context);
        });
    }
}

} // namespace qm
