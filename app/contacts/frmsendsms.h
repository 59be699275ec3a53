// The text-message forms: frmSendSMS, in which the user writes a message of at most 160 characters and sends
// it to one or more mobile numbers (each accepted message logged in the journal under its reference), and
// frmSMSSetupHelper, the guide shown while the text-message account is not set up.
//
// Both show modally through the dialog seam (kinds "frmSendSMS" and "frmSMSSetupHelper"; the request's extra
// "form" is the real form, which a test's handler fills and presses).
#pragma once
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class vbuFlatTextButton;
class vbuTransTextBox;

namespace qm::contacts {

// True when the installation names the text-message service ("SMSProvider"); else says that text messages
// are not set up and which setting turns them on, and gives false (nothing is sent).
bool SmsServiceSetUp();
// True when the own number, the account user name and its password are all set.
bool SmsAccountComplete();
// Shows the guide modally over `owner` while the account is incomplete; true when it is complete afterwards.
bool EnsureSmsAccount(QWidget* owner);

class frmSMSSetupHelper : public QDialog {
    Q_OBJECT
public:
    explicit frmSMSSetupHelper(QWidget* parent = nullptr);
    // Loads the guide, shows it modally over `owner` and unloads it.
    static void ShowGuide(QWidget* owner);

    Q_INVOKABLE void cmdRegister_Click();
    Q_INVOKABLE void cmdCostInfo_Click();
    Q_INVOKABLE void cmdOK_Click();
    Q_INVOKABLE void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class frmSendSMS : public QDialog {
    Q_OBJECT
public:
    explicit frmSendSMS(QWidget* parent = nullptr);
    // The loaded form (loaded by its first use; a sending that failed somewhere leaves it loaded and hidden).
    static frmSendSMS* instance();
    // Unloads the form; the next use loads a fresh one.
    static void Unload();

    Q_INVOKABLE void Clear();
    Q_INVOKABLE void SetContactIDs(const QString& IDs);
    Q_INVOKABLE void SetContactName(const QString& Name);
    Q_INVOKABLE void Display();
    // Display, then the modal showing over `owner`.
    void ShowModal(QWidget* owner);

    Q_INVOKABLE void cmdOK_Click();
    Q_INVOKABLE void cmdCancel_Click();
    Q_INVOKABLE void cmdSetupSMS_Click();
    // Leaving the recipient box: each ";" piece in international form.
    Q_INVOKABLE void txtRecipientNumber_LostFocus();

    // Adds the journal entry of one accepted message.
    void LogMessageToJournal(int ContactID, const QString& MessageRef, bool AssociateWithProperty);
    QString ContactIDs() const { return m_contactIds; }
    // True while the form holds a message that has not reached all its recipients (a failed sending, or an
    // account that is not set up): it opens again as it was left, until the message is sent or cancelled.
    bool HoldsUnsentMessage() const { return m_unsent; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void txtMessage_Change();
    void closeAndUnload();
    void keepUnsent(const QStringList& recipients, const QStringList& contactIds, const QStringList& names);

    QString m_contactIds;
    bool m_unsent = false;
    QLabel* m_contactLabel = nullptr;
    QLineEdit* m_contactName = nullptr;
    QLineEdit* m_recipients = nullptr;
    QLabel* m_remaining = nullptr;
    QPlainTextEdit* m_message = nullptr;
    QCheckBox* m_addToJournal = nullptr;
    QCheckBox* m_fileUnderProperty = nullptr;
    vbuFlatTextButton* m_send = nullptr;
};

} // namespace qm::contacts
