// The keyboard of the two password dialogs (the login and the new password): Enter presses Cancel when Cancel has the focus, else OK;
// Escape presses Cancel. Tab and the arrow keys keep their usual work (moving between the boxes, moving the
// caret). The dialog sees Enter and Escape before its controls do: it installs this filter on each control.
#pragma once
#include <QObject>
#include <functional>

class QPushButton;

namespace qm {

class OkCancelKeys : public QObject {
public:
    OkCancelKeys(QPushButton* ok, QPushButton* cancel, std::function<void()> pressOK, std::function<void()> pressCancel,
                 QObject* parent);
    // Sends the keys of `control` through this filter first.
    void watch(QObject* control) { control->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* m_ok;
    QPushButton* m_cancel;
    std::function<void()> m_pressOK;
    std::function<void()> m_pressCancel;
};

} // namespace qm
