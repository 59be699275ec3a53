// The keyboard of the shell's two password dialogs (see okcancelkeys.h).
#include "files/okcancelkeys.h"

#include <QKeyEvent>
#include <QPushButton>

namespace qm::shell {

// Gives a two-button dialog its keyboard by filtering the key presses of each watched control.
// FocusMarks classifies the key: a move updates the marks and the focus, a press runs the matching
// callback, and other keys travel on to the control. The buttons are watched from the start, other
// controls through watch().
OkCancelKeys::OkCancelKeys(QPushButton* ok, QPushButton* cancel, std::function<void()> pressOK,
                           std::function<void()> pressCancel, QObject* parent)
    : QObject(parent), m_marks(qm::FocusMarks::Keys{qm::FocusMarks::RightButton, qm::FocusMarks::LeftButton, 0, 0}),
      m_ok(ok), m_cancel(cancel), m_pressOK(std::move(pressOK)), m_pressCancel(std::move(pressCancel))
{
    watch(ok);
    watch(cancel);
}

void OkCancelKeys::showMarks()
{
    m_ok->setProperty("focusMark", m_marks.hasMark(qm::FocusMarks::LeftButton));
    m_cancel->setProperty("focusMark", m_marks.hasMark(qm::FocusMarks::RightButton));
    // The focus follows the mark; with neither button marked it stays where it is.
    if (m_marks.hasMark(qm::FocusMarks::RightButton))
        m_cancel->setFocus();
    else if (m_marks.hasMark(qm::FocusMarks::LeftButton))
        m_ok->setFocus();
}

bool OkCancelKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Only presses are handled; key releases and other events pass through untouched.
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    switch (m_marks.key(static_cast<QKeyEvent*>(event)->key())) {
    case qm::FocusMarks::MoveMark:
        showMarks();
        return true;
    case qm::FocusMarks::PressLeft:
        // Swallowed on the button itself as well, so that it does not act twice.
        m_pressOK();
        return true;
    case qm::FocusMarks::PressRight:
        m_pressCancel();
        return true;
    case qm::FocusMarks::Ignore:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qm::shell
