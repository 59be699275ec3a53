// Printing what a window shows: a chart, a summary panel or a whole report control is printed as a picture of
// the widget, which the widget renders itself (never the clipboard, never a capture of the screen, so a
// covered, scrolled or hidden widget prints whole).
#pragma once
#include <QSizeF>

class QWidget;

namespace qm {

class PrintCanvas;

// Prints `widget` (with its children) as a picture whose top left corner stands at (x, y) twips on the
// canvas's current page, at the widget's own size on screen. The picture is drawn at twice the screen's
// resolution, so text stays sharp on paper. Returns the printed size in twips (empty for a widget without
// an area); the print position is left alone.
QSizeF PrintWidgetPicture(PrintCanvas& canvas, QWidget* widget, double x, double y);
// The same, scaled down (keeping its proportions) where it is larger than `fitTwips`, so that a tall control
// still prints whole on the page.
QSizeF PrintWidgetPicture(PrintCanvas& canvas, QWidget* widget, double x, double y, const QSizeF& fitTwips);

} // namespace qm
