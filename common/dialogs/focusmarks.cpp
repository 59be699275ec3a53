// Keyboard rules of the message dialogs (see focusmarks.h).
#include "focusmarks.h"

#include <Qt>

namespace qm {

// Turns a key code into an action: Esc and Enter go through the configured buttons, the navigation
// keys move the mark at once, and the letters are tried last.
FocusMarks::Action FocusMarks::key(int qtKey)
{
    auto press = [](Button b) { return b == LeftButton ? PressLeft : b == RightButton ? PressRight : Ignore; };
    switch (qtKey) {
    case Qt::Key_Escape:
        return press(m_keys.escape);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
        move();
        return MoveMark;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return press(enterPresses());
    default:
        break;
    }
    // The zero test keeps an unset letter from matching key code 0.
    if (m_keys.leftLetter && qtKey == m_keys.leftLetter)
        return PressLeft;
    if (m_keys.rightLetter && qtKey == m_keys.rightLetter)
        return PressRight;
    return Ignore;
}

} // namespace qm
