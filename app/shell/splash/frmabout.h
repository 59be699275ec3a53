// The about box of Help > About: the application title, the version and the online account's user name.
#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    // Shows the box modally (through the dialog seam, so tests and unattended runs do not block).
    void Display();

private:
    QLabel* m_title;
    QLabel* m_version;
    QLabel* m_username;
    QPushButton* m_ok;
};

namespace qm::shell {
// Help > About: the box owned by the main window.
void ShowAbout(QWidget* owner);
} // namespace qm::shell
