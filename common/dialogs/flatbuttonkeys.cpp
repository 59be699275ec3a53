// The keys of a dialog with two flat buttons (see flatbuttonkeys.h).
#include "flatbuttonkeys.h"

#include "entrykeys.h"

#include <QKeyEvent>
#include <QWidget>

namespace qm {

namespace {

// A button that does not cancel finishes the focused box's check before it acts.
void press(const FocusMarks& marks, FocusMarks::Button button, const std::function<void()>& action, QObject* watched)
{
    if (button != marks.escapeButton() && !FinishFocusedCheck(qobject_cast<QWidget*>(watched)))
        return;
    action();
}

} // namespace

std::optional<bool> RouteFlatButtonKey(QEvent* event, FocusMarks& marks, const FlatButtonKeys& keys, QObject* watched)
{
    if (KeyForOpenList(watched))
        return std::nullopt;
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
        press(marks, FocusMarks::LeftButton, keys.pressLeft, watched);
        return true;
    case FocusMarks::PressRight:
        press(marks, FocusMarks::RightButton, keys.pressRight, watched);
        return true;
    case FocusMarks::Ignore:
        break;
    }
    return std::nullopt;
}

} // namespace qm
