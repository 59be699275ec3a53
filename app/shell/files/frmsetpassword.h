// File > Set File Password: sets, changes or removes the file password of the open data file. The current
// password must be given when one is set; two equal new entries store it (two empty ones remove it).
#pragma once
#include "okcancelkeys.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class clsADOAccess;

namespace qm::shell {

// The rules of the dialog without its window.
class SetPasswordLogic {
public:
    enum class Outcome { Stored, WrongOldPassword, Mismatch, WriteFailed };
    // `stored`: the file password as read at load; `writer` stores a new one and answers 0 when stored.
    SetPasswordLogic(QString stored, std::function<long(const QString&)> writer);
    bool hasPassword() const { return !m_stored.isEmpty(); }
    Outcome pressOK(const QString& current, const QString& new1, const QString& new2);

    static QString messageFor(Outcome outcome);

private:
    QString m_stored;
    std::function<long(const QString&)> m_writer;
};

} // namespace qm::shell

class frmSetPassword : public QDialog {
    Q_OBJECT
public:
    // Reads the stored password of `db` (the program's open file when null) at load.
    explicit frmSetPassword(QWidget* parent = nullptr, clsADOAccess* db = nullptr);

    QLineEdit* txtPassword() const { return m_current; }
    QLineEdit* txtNewPassword(int index) const { return index == 0 ? m_new1 : m_new2; }
    QCheckBox* chkHideTyping() const { return m_hide; }

    // Shows the dialog modally until it is closed. Through the dialog seam (kind "frmSetPassword") a test
    // answers with a list [current, new, repeat]; a refused entry shows its message and asks again.
    void Display();
    // True when the dialog has stored a new password (or removed it).
    bool stored() const { return m_stored; }

    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void showEvent(class QShowEvent* event) override;
    void reject() override;

private:
    std::unique_ptr<qm::shell::SetPasswordLogic> m_logic;
    qm::OkCancelKeys* m_keys = nullptr;
    QLineEdit* m_current;
    QLineEdit* m_new1;
    QLineEdit* m_new2;
    QCheckBox* m_hide;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    bool m_stored = false;
    bool m_loadFailed = false;
    bool m_closed = false;
};

namespace qm::shell {
// File > Set File Password: the dialog owned by the main window, on the open data file.
void ShowSetFilePassword(QWidget* owner);
} // namespace qm::shell
