// The style's standard pictures as the main window and its side bars show them.
#pragma once
#include <QPixmap>
#include <QStyle>

class QWidget;

namespace qm::shell {

// The style's picture `which` at `size` pixels square, as `widget`'s style draws it. The style reads its pictures
// from files each time it is asked, so each one is read once and shared (start-up shows a dozen of them).
QPixmap StylePicture(const QWidget* widget, QStyle::StandardPixmap which, int size);

} // namespace qm::shell
