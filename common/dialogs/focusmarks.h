// The keyboard of the program's own message dialogs: which of the two buttons shows the focus mark, which
// keys move it, and which button a key presses. Headless, so the rules are tested without widgets.
#pragma once

namespace qm {

class FocusMarks {
public:
    // The two buttons, left and right as the dialog shows them.
    enum Button { NoButton = -1, LeftButton = 0, RightButton = 1 };
    // What a key does.
    enum Action { Ignore, MoveMark, PressLeft, PressRight };

    struct Keys {
        Button escape = NoButton;      // the button Esc presses
        Button enterFallback = LeftButton; // the button Enter presses when neither shows the mark
        int leftLetter = 0;            // a letter key (Qt::Key_Y) that presses the left button, 0 for none
        int rightLetter = 0;
    };

    explicit FocusMarks(Keys keys) : m_keys(keys) {}

    void setMarked(Button b) { m_marked = b; }
    Button marked() const { return m_marked; }
    bool hasMark(Button b) const { return m_marked == b && b != NoButton; }

    // Tab, Left and Right: to the left button when the right one has the mark, otherwise to the right one.
    void move() { m_marked = (m_marked == RightButton) ? LeftButton : RightButton; }
    // The button Esc presses (the one that cancels), NoButton when none.
    Button escapeButton() const { return m_keys.escape; }
    // Enter presses the button with the mark, else the fallback.
    Button enterPresses() const { return m_marked == NoButton ? m_keys.enterFallback : m_marked; }

    // Maps a Qt key code to its action (moving the mark is done here, pressing is left to the dialog).
    Action key(int qtKey);

private:
    Keys m_keys;
    Button m_marked = NoButton;
};

} // namespace qm
