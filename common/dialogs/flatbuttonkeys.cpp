// The keys of a dialog with two flat buttons (see flatbuttonkeys.h).
#include "flatbuttonkeys.h"

#include <QKeyEvent>

namespace qm {

std::optional<bool> RouteFlatButtonKey(QEvent* event, FocusMarks& marks, const FlatButtonKeys& keys)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            event->accept();
            return true;
        }
    }
    if (event->type() != QEvent::KeyPress)
        return std::nullopt;
    // The buttons' own marks are what the keys go by.
    marks.setMarked(keys.marked());
    switch (marks.key(static_cast<QKeyEvent*>(event)->key())) {
    case FocusMarks::MoveMark:
        keys.showMarks();
        return false;
    case FocusMarks::PressLeft:
        keys.pressLeft();
        return true;
    case FocusMarks::PressRight:
        keys.pressRight();
        return true;
    case FocusMarks::Ignore:
        break;
    }
    return std::nullopt;
}

} // namespace qm
