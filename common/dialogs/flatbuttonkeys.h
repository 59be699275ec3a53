// The keys of a dialog with two flat buttons (the left one OK, the right one Cancel) that filters its own and
// its controls' events, so it sees every key before its controls.
#pragma once
#include "dialogs/focusmarks.h"

#include <functional>
#include <optional>

class QEvent;
class QObject;

namespace qm {

struct FlatButtonKeys {
    std::function<FocusMarks::Button()> marked; // the button that shows the mark now
    std::function<void()> showMarks;            // shows the moved mark on the buttons
    std::function<void()> pressLeft;
    std::function<void()> pressRight;
};

// Enter and Esc belong to the dialog, also while a text box or a list has the focus (their shortcut is
// taken: true). A key press moves the mark (false: the control still sees Tab, Left and Right) or presses a
// button (true); a button other than the one Esc presses is pressed after the focused box's own check.
// Anything else (nullopt) is left to the dialog's own filter, and so is every key typed in an open drop-down
// list (watched, the event's receiver): Return there chooses the item.
std::optional<bool> RouteFlatButtonKey(QEvent* event, FocusMarks& marks, const FlatButtonKeys& keys, QObject* watched = nullptr);

} // namespace qm
