// The size of a window laid out by its layout: the design size where that is room enough, more where the
// layout needs more with the desktop's fonts, so no window is ever smaller than its contents.
#pragma once

class QWidget;

namespace qm {

// Gives `window` (which has its layout) the design size in twips, grown to what its layout needs, and keeps
// its minimum size at the layout's minimum from then on (also when its texts change later).
void SizeWindowToLayout(QWidget* window, double designWidthTwips, double designHeightTwips);

} // namespace qm

namespace qm {

// Texts placed by hand (labels, tick boxes and options at twips positions under `root`) that need more room
// than their design size with the desktop's fonts take it where it is free: first to the right on their own
// line, then downwards for a wrapped text, inside `root` (which its holder scrolls, so the holder's own size is
// no limit). Controls that a layout places are left to it.
void FitPlacedTexts(QWidget* root);

} // namespace qm

namespace qm {

// Moves `window` (before it shows, or while it shows) so that it stands centred over the program's main window
// (the top-level window named "frmMain"), kept inside that window's screen and no larger than its free area;
// without a main window on show, centred on the screen.
void CentreOverMainWindow(QWidget* window);

} // namespace qm

class QMargins;
class QPoint;
class QRect;
class QSize;

namespace qm {

// Where a window goes back to: its frame's corner was saved at `corner` and `client` is its size inside the frame;
// `frame` is the window manager's frame round it (left, title bar, right, bottom). The client's rectangle (what
// setGeometry takes) that puts the frame's corner at `corner`, no larger than `room` (the screen's free area)
// leaves for the frame, though never below `least`, and moved inside `room`: the title bar is never off the
// screen, and the frame's corner read back from the placed window is `corner` again wherever it was in the room.
QRect PlacedClientRect(const QPoint& corner, const QSize& client, const QMargins& frame, const QRect& room, const QSize& least);

// A window's size inside its frame made no larger than `room` allows with its frame (never below its minimum
// size): a window designed larger than a small screen opens whole on it.
void FitInsideRoom(QWidget* window, const QRect& room);

} // namespace qm

class QScrollBar;
class QWheelEvent;

namespace qm {

// A page that moves its content with scroll bars of its own: a wheel turn that reached the page (no control under
// the pointer took it) goes to the bar of its direction, `sideways` for a sideways turn, when that bar shows and
// can move. True when a bar took the turn.
bool TurnScrollBars(QWheelEvent* event, QScrollBar* vertical, QScrollBar* sideways);

} // namespace qm
