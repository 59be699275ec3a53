// The tip of the day: one line of the tip file, with "Next Tip", "Previous Tip" and the switch that shows
// the tips at start-up (it sets the show-tips setting of the open data file).
#pragma once
#include "splash/tiplist.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class frmTip : public QDialog {
    Q_OBJECT
public:
    // Loads the tips of `tipFile` (the program's "TIPOFDAY.TXT" when empty) and ticks the start-up switch,
    // which switches the setting on.
    explicit frmTip(QWidget* parent = nullptr, const QString& tipFile = QString(), std::function<int(int)> random = {});

    // Shows the tip at the current index.
    Q_INVOKABLE void DisplayCurrentTip();
    // Shows the dialog modally (through the dialog seam).
    void Display();

    qm::shell::TipList& tips() { return m_tips; }
    void cmdNextTip_Click();
    void cmdPreviousTip_Click();

protected:
    void keyPressEvent(class QKeyEvent* event) override;

private:
    qm::shell::TipList m_tips;
    QLabel* m_tipText;
    QCheckBox* m_showAtStartup;
    QPushButton* m_ok;
    QPushButton* m_next;
    QPushButton* m_previous;
};

namespace qm::shell {
// Start-up and View > Tips: shows the tip dialog modally, then unloads it.
void ShowTipOfTheDay(QWidget* owner);
} // namespace qm::shell
