// What the dialogs of the valuation service share: the flat OK and Cancel buttons with their marks and keys,
// the modal show behind the dialog seam and the data-access object they work on; the settings dialogs of the
// actions add their load and save steps and failure messages.
//
// Keys (the dialog sees them before its controls): Esc cancels; Tab, Left and Right move the mark to the
// other button and still reach the control; Enter presses the marked button, OK when none is marked. Closing
// the window cancels. The settings dialogs mark a button with its focus rectangle (none at first, so the first
// press marks Cancel); a dialog may mark the default button instead (markDefault).
//
// Seam (kind: the form's object name): a cancelled answer cancels; otherwise an answer that is a map sets the
// named controls (a text box its text, a tick box its tick, a list the entry with that item data (an editable
// list its text when the value is a text), a date
// picker its date and time, an option of a control array by "name/index"), then OK is pressed, unless the
// answerer already closed the form itself. When OK refuses the input, the seam is asked again.
#pragma once
#include <QDialog>
#include <QPointer>
#include <QVariantMap>

#include "dialogs/focusmarks.h"

class clsADOAccess;
class vbuFlatTextButton;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;

namespace qm::valuation {

class FlatButtonDialog : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QObject* mvarDBAccess READ mvarDBAccess WRITE setMvarDBAccess)
    Q_PROPERTY(bool UserCancel READ UserCancel WRITE setUserCancel)

public:
    QObject* mvarDBAccess() const { return m_db; }
    void setMvarDBAccess(QObject* db) { m_db = db; }
    bool UserCancel() const { return m_userCancel; }
    void setUserCancel(bool v) { m_userCancel = v; }

    Q_INVOKABLE virtual void RefreshDropdowns() = 0;

    // Shows the dialog modally until OK or Cancel.
    void Display();
    // Sets the named controls from a seam answer.
    void applyAnswer(const QVariantMap& values);

    vbuFlatTextButton* cmdOK() const { return m_ok; }
    vbuFlatTextButton* cmdCancel() const { return m_cancel; }
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    FlatButtonDialog(const QString& name, const QString& caption, QWidget* parent);
    // Makes the two buttons (call once, where they go in the layout). With markDefault the keys move the
    // default look between the buttons (OK is the default at first) instead of the focus rectangle.
    QWidget* makeButtons(bool markDefault = false);
    // Whether OK may close the dialog (a dialog that checks its input says why not itself).
    virtual bool inputAccepted() { return true; }
    // Sends the keys of the dialog and every control to the dialog first (call after building the controls).
    void routeKeys();
    // The data-access object; raises 91 when none was set.
    clsADOAccess* db() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    qm::FocusMarks::Button markedButton() const;
    void showMarks();

    QPointer<QObject> m_db;
    bool m_markDefault = false;
    bool m_userCancel = false;
    bool m_closed = false;
    vbuFlatTextButton* m_ok = nullptr;
    vbuFlatTextButton* m_cancel = nullptr;
    qm::FocusMarks m_marks;
};

// The settings dialog of an automated action: its lists, the stored action and the save.
class AutoTaskDialog : public FlatButtonDialog {
    Q_OBJECT
public:
    Q_INVOKABLE virtual int PrepopulateForm(int AutoTaskID) = 0;
    Q_INVOKABLE virtual int CommitChanges(int AutoTaskID) = 0;

protected:
    AutoTaskDialog(const QString& name, const QString& caption, QWidget* parent) : FlatButtonDialog(name, caption, parent) {}
    // "Problem" boxes of a failed load or save.
    void reportLoadFailure(int AutoTaskID, const QString& description);
    void reportSaveFailure(int AutoTaskID, const QString& description);
};

// Runs a settings dialog as DisplayInput does: lists, the stored action (OK reads "Update" then), the modal
// show, then the save unless cancelled. 0 saved or cancelled, 6 when loading or saving failed.
int runAutoTaskDialog(AutoTaskDialog& form, QObject* dbAccess, int AutoTaskID);

// A stored fraction as the percentage the user typed (0.125 -> "12.5"); a number as plain text.
QString percentText(double fraction);
QString numberText(double value);
// Tomorrow at 00:00 by the program's clock.
QDateTime tomorrowMidnight();

} // namespace qm::valuation
