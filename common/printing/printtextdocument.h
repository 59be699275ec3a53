// Printing a rich-text document (a tenancy agreement, a notice, an inventory form) on the program's printer
// canvas, page after page, inside margins measured from the paper's edges.
#pragma once

class QTextDocument;

namespace qm {

class PrintCanvas;

// Lays `document` out on the canvas's paper with `marginTwips` on each of the four sides (from the edges of
// the paper, whatever the printer cannot print on) and adds its pages to the canvas's document: the first on
// the current page when nothing has been printed yet, else on a new page. The document is copied, so it may
// change or go before the canvas ends its document; it neither starts nor ends a document, so the printer
// dialog, preview and cancel work as for every other print. Margins that leave no room on the paper raise
// error 5 "Invalid procedure call or argument".
void PrintTextDocument(PrintCanvas& canvas, const QTextDocument& document, double marginTwips);

} // namespace qm
