// What a user does with the mouse and the keyboard, for widget tests: a window shown and active, clicks on
// controls, and keys sent where the keyboard sends them (whatever has the focus; for an editable combo box
// that is the box itself, never its inner edit field).
#pragma once
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

namespace qm::test {

// Shows the window and makes it the active one (so the focus and focus changes are real).
inline bool showActive(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    // A dialog shown while another window handles a click may leave that one active: make it so.
    if (!window->isActiveWindow())
        QApplication::setActiveWindow(window);
    return window->isActiveWindow();
}

// A left click in the middle of a control (or at pos).
inline void clickOn(QWidget* control, QPoint pos = QPoint())
{
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, pos.isNull() ? control->rect().center() : pos);
}

// A click into a combo box's text (where the pointer lands in an editable box), which gives it the focus
// without opening its list.
inline void clickInto(QComboBox* box)
{
    clickOn(box->isEditable() ? static_cast<QWidget*>(box->lineEdit()) : box, QPoint(4, box->height() / 2));
}

// A click on the toolbar button of that caption.
inline bool clickToolbarButton(QToolBar* toolbar, const QString& caption)
{
    for (QAction* action : toolbar->actions()) {
        if (action->text() == caption) {
            if (QWidget* button = toolbar->widgetForAction(action)) {
                clickOn(button);
                return true;
            }
        }
    }
    return false;
}

// Keys typed to whatever has the focus.
inline void typeKeys(const QString& text)
{
    QTest::keyClicks(QApplication::focusWidget(), text);
}
inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// In the open list of box, moves down to the entry `text` and chooses it with Return, as a user watching
// the highlight does. False when the list is not open or has no such entry.
inline bool chooseInOpenList(QComboBox* box, const QString& text)
{
    QAbstractItemView* view = box->view();
    if (!view->isVisible())
        return false;
    for (int i = 0; i <= box->count() && view->currentIndex().data().toString() != text; ++i)
        pressKey(Qt::Key_Down);
    if (view->currentIndex().data().toString() != text)
        return false;
    pressKey(Qt::Key_Return);
    return true;
}

// Opens the focused combo box's list from the keyboard (Alt+Down) and chooses `text` there.
inline bool openListAndChoose(QComboBox* box, const QString& text)
{
    pressKey(Qt::Key_Down, Qt::AltModifier);
    return chooseInOpenList(box, text);
}

} // namespace qm::test
