// The keyboard of the two password dialogs (the login and the new password) (see okcancelkeys.h).
#include "okcancelkeys.h"

#include <QKeyEvent>
#include <QPushButton>

namespace qm {

OkCancelKeys::OkCancelKeys(QPushButton* ok, QPushButton* cancel, std::function<void()> pressOK,
                           std::function<void()> pressCancel, QObject* parent)
    : QObject(parent), m_ok(ok), m_cancel(cancel), m_pressOK(std::move(pressOK)), m_pressCancel(std::move(pressCancel))
{
    watch(ok);
    watch(cancel);
}

bool OkCancelKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return QObject::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Swallowed on the buttons as well, so that a button does not act twice.
        if (watched == m_cancel)
            m_pressCancel();
        else
            m_pressOK();
        return true;
    case Qt::Key_Escape:
        m_pressCancel();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace qm
