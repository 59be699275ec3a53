// The keyboard of the shell's two password dialogs: Tab, Left and Right move the focus mark between OK and
// Cancel, Enter presses the marked button (OK when none), Escape presses Cancel. The dialog sees the keys
// before its controls do: it installs this filter on each control.
#pragma once
#include "dialogs/focusmarks.h"

#include <QObject>
#include <functional>

class QPushButton;

namespace qm::shell {

class OkCancelKeys : public QObject {
public:
    OkCancelKeys(QPushButton* ok, QPushButton* cancel, std::function<void()> pressOK, std::function<void()> pressCancel,
                 QObject* parent);
    // Sends the keys of `control` through this filter first.
    void watch(QObject* control) { control->installEventFilter(this); }
    qm::FocusMarks& marks() { return m_marks; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMarks();

    qm::FocusMarks m_marks;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    std::function<void()> m_pressOK;
    std::function<void()> m_pressCancel;
};

} // namespace qm::shell
