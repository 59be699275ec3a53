// The program's own message dialogs: an information message (frmMessageOK), a Yes / No question
// (frmMessageYesNo), a one-line answer (frmMessageInput) and a task reminder (frmMessageReminder). Each is
// opened through Display, which first asks qm::DialogSeam (kind = the form's name, defaultAnswer = what
// Enter gives), so tests and unattended runs answer without a window.
//
// Seam answers: frmMessageOK ignores the value; frmMessageYesNo takes 6 or 7 (cancelled = 7, anything else =
// what Enter gives); frmMessageInput takes the text (cancelled = empty); frmMessageReminder takes 0 or 1 as
// PostponeReminderDays (cancelled = 0).
#pragma once
#include "focusmarks.h"

#include <QDialog>
#include <QHash>

class QLabel;
class QLineEdit;
class vbuFlatTextButton;

namespace qm {

// What the four dialogs share: the flat look, a fixed size and the keyboard handler.
class MessageDialogBase : public QDialog {
    Q_OBJECT
public:
    // The focus marks and keys of a two-button dialog (frmMessageOK has none).
    FocusMarks& marks() { return m_marks; }

protected:
    MessageDialogBase(const QString& name, const QString& caption, int widthTwips, int heightTwips, FocusMarks::Keys keys,
                      QWidget* parent);
    // Routes keys to keyPressed from the dialog and, where keysFromControls, from every control on it.
    void routeKeys(bool keysFromControls);
    // Answers the key; true when it was used up.
    virtual bool keyPressed(int qtKey) = 0;
    // Places a widget at a position given in twips.
    void placeTwips(QWidget* w, int x, int y, int width, int height);
    vbuFlatTextButton* makeButton(const QString& name, const QString& caption, int x, int y, int width, int height);
    QLabel* makeMessageLabel(int x, int y, int width, int height);
    QLabel* makePicture(const QString& name, int standardIcon, int x, int y, int width, int height);
    // Shows the focus marks and default look of the two buttons as marks() says.
    void showMarks(vbuFlatTextButton* left, vbuFlatTextButton* right);
    void applyLook();
    void centreOverMainWindow();
    void stayAboveActiveWindow();
    // Moves the mark or presses the left or right button as the key says; returns what it did.
    FocusMarks::Action markKey(int qtKey);
    // A key press passed on to a flat button: it clicks when enabled.
    static void press(vbuFlatTextButton* button);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Keeps the designed width and grows the height (moving what lies below `message` down) so that the
    // whole text shows; a short text gives the designed size back.
    void fitToMessage(QLabel* message);

    FocusMarks m_marks;
    vbuFlatTextButton* m_left = nullptr;
    vbuFlatTextButton* m_right = nullptr;

private:
    QSize m_designedSize;
    QHash<QWidget*, QRect> m_designed;
};

} // namespace qm

class frmMessageOK : public qm::MessageDialogBase {
    Q_OBJECT
public:
    explicit frmMessageOK(QWidget* parent = nullptr);
    // Shows Msg under the caption Title (even an empty one) until OK, Enter or Esc.
    Q_INVOKABLE void Display(const QString& title, const QString& msg);
    // Fills the dialog as Display does, without showing it.
    void Prepare(const QString& title, const QString& msg);

protected:
    bool keyPressed(int qtKey) override;

private:
    QLabel* m_message;
    vbuFlatTextButton* m_ok;
};

class frmMessageYesNo : public qm::MessageDialogBase {
    Q_OBJECT
public:
    explicit frmMessageYesNo(QWidget* parent = nullptr);
    // Asks Msg; default 6 marks Yes, 7 marks No, anything else neither. iconStyle with the bits &H30 shows
    // the warning picture. Returns 6 for Yes, 7 for No.
    Q_INVOKABLE int Display(const QString& msg, const QString& title = QString(), int defaultButton = 0, int iconStyle = 0);
    void Prepare(const QString& msg, const QString& title, int defaultButton, int iconStyle);
    int Answer() const { return m_answer; }
    // The code Enter gives in the present state.
    int enterAnswer() const;
    // The one instance the program's callers share.
    static frmMessageYesNo* shared();

protected:
    bool keyPressed(int qtKey) override;
    void reject() override;

private:
    void answer(int code);

    QLabel* m_message;
    QLabel* m_information;
    QLabel* m_warning;
    int m_answer = 7;
};

class frmMessageInput : public qm::MessageDialogBase {
    Q_OBJECT
public:
    explicit frmMessageInput(QWidget* parent = nullptr);
    // Asks Msg for one line of text; default 1 marks OK, 2 marks Cancel. MaxChars 0 means no limit. Returns
    // the text typed, empty after Cancel; with Modal false it shows the dialog and returns an empty text.
    Q_INVOKABLE QString Display(const QString& msg, const QString& title = QString(), int defaultButton = 1, bool modal = true,
                                int maxChars = 0, const QString& defaultInput = QString());
    void Prepare(const QString& msg, const QString& title, int defaultButton, int maxChars, const QString& defaultInput);
    QString Answer() const { return m_answer; }
    QString enterAnswer() const;

protected:
    bool keyPressed(int qtKey) override;
    void reject() override;

private:
    void pressOK();
    void pressCancel();

    QLabel* m_message;
    QLineEdit* m_input;
    QString m_answer;
};

class frmMessageReminder : public qm::MessageDialogBase {
    Q_OBJECT
    Q_PROPERTY(int PostponeReminderDays MEMBER PostponeReminderDays)
public:
    explicit frmMessageReminder(QWidget* parent = nullptr);
    // Shows the task's description under "Reminder - " and the date; afterwards PostponeReminderDays is 0
    // (dismissed) or 1 (to come again tomorrow).
    Q_INVOKABLE void Display(const QString& titleDate, const QString& taskDesc);
    void Prepare(const QString& titleDate, const QString& taskDesc);
    static frmMessageReminder* shared();

    int PostponeReminderDays = 0;

protected:
    bool keyPressed(int qtKey) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void finish(int days);

    QLabel* m_message;
};

namespace qm {

// The callers' road to the dialogs: the information and input dialogs are made anew for each message, the
// question and reminder dialogs are shared and only hidden between calls. Without a running application
// (a console tool) each answers as Enter would.
void MessageOK(const QString& title, const QString& msg);
int MessageYesNo(const QString& msg, const QString& title = QString(), int defaultButton = 0, int iconStyle = 0);
QString MessageInput(const QString& msg, const QString& title = QString(), int defaultButton = 1, bool modal = true, int maxChars = 0,
                     const QString& defaultInput = QString());
// Returns PostponeReminderDays.
int MessageReminder(const QString& titleDate, const QString& taskDesc);

} // namespace qm
