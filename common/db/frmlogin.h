// The small login dialog: the file password of a data file being opened (mode 1) or the user's online account
// (mode 2). Callers set Pwd (mode 1) or the user name (mode 2), show it with Display, then read OK and the texts.
#pragma once
#include "okcancelkeys.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {

// The rules of the dialog without its window.
class LoginLogic {
public:
    enum class Outcome { Accepted, WrongPassword };
    int mode = 0;
    QString Pwd;      // the stored file password (mode 1)
    bool OK = false;
    // OK pressed with `typed` in the password box.
    Outcome pressOK(const QString& typed);
    void pressCancel() { OK = false; }
};

} // namespace qm

class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

    // 1: the file password; 2: an account (user name and password); any other mode is stored only.
    Q_INVOKABLE void SetMode(int mode);
    int Mode() const { return m_logic.mode; }
    QString Pwd() const { return m_logic.Pwd; }
    void setPwd(const QString& pwd) { m_logic.Pwd = pwd; }
    bool OK() const { return m_logic.OK; }

    QLineEdit* txtUsername() const { return m_username; }
    QLineEdit* txtPassword() const { return m_password; }
    QLabel* lblDialog() const { return m_dialogText; }

    // Shows the dialog modally until it is accepted or cancelled. Through the dialog seam (kind "frmLogin") a
    // test answers with the typed password (a text), or for mode 2 with a map {"username", "password"};
    // a wrong password shows its message and asks again, as the window does.
    void Display();

    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void showEvent(class QShowEvent* event) override;
    void reject() override;

private:
    qm::LoginLogic m_logic;
    qm::OkCancelKeys* m_keys = nullptr;
    QLabel* m_dialogText;
    QLabel* m_usernameLabel;
    QLineEdit* m_username;
    QLineEdit* m_password;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
