// What the dialogs of the valuation service share: the flat OK and Cancel buttons with their marks and keys,
// the modal show behind the dialog seam and the data-access object they work on; the settings dialogs of the
// actions add their load and save steps and failure messages.
//
// Keys (the dialog sees them before its controls): Esc cancels; Tab, Left and Right move the mark to the
// other button and still reach the control; Enter presses the marked button, OK when none is marked. Closing
// the window cancels. The settings dialogs mark a button with its focus rectangle (none at first, so the first
// press marks Cancel); a dialog may mark the default button instead (markDefault). A form the user types a
// record into makes its buttons Tab stops instead (makeTabStopButtons): there Tab only moves the focus, Return
// is OK wherever the focus is, Space presses the focused button and Esc cancels.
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
class clsRecordset;
class vbuFlatTextButton;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QVBoxLayout;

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
    // Makes the two buttons as Tab stops of a form the user types into: Tab moves the focus, never a hidden
    // mark; Return is always OK, Space presses the focused button and Esc cancels.
    QWidget* makeTabStopButtons();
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
    // Return and Esc of a dialog whose buttons are Tab stops; true when the key was the dialog's.
    bool tabStopKey(QObject* watched, QEvent* event);
    void showMarks();

    QPointer<QObject> m_db;
    bool m_markDefault = false;
    bool m_tabStops = false;
    bool m_userCancel = false;
    bool m_closed = false;
    vbuFlatTextButton* m_ok = nullptr;
    vbuFlatTextButton* m_cancel = nullptr;
    qm::FocusMarks m_marks;
};

// The settings dialog of an automated action: its lists, the stored action and the save. Every action has
// the same "when" frame (repeat, first run), notes and active tick; a dialog adds the controls of what its
// action does and reads and writes their Param columns.
class AutoTaskDialog : public FlatButtonDialog {
    Q_OBJECT
public:
    // Loads the stored action into the controls; 6 (after saying why) when it cannot be read.
    Q_INVOKABLE int PrepopulateForm(int AutoTaskID);
    // Writes the controls to the stored action (a new one when AutoTaskID < 1); 6 after saying why on failure.
    Q_INVOKABLE int CommitChanges(int AutoTaskID);

protected:
    AutoTaskDialog(const QString& name, const QString& caption, int taskType, QWidget* parent)
        : FlatButtonDialog(name, caption, parent), m_taskType(taskType)
    {
    }
    // Adds the "when" frame, the notes row, the required-field line and the buttons below the dialog's own
    // controls, then routes the keys (call last in the constructor).
    void addScheduleControls(QVBoxLayout* outer);
    // Fills the repeat list (monthly chosen).
    void fillFrequencies(clsADOAccess* data);
    // The dialog's own Param columns.
    virtual void loadParams(clsRecordset* rs) = 0;
    virtual void writeParams(clsRecordset* rs) = 0;
    // "Problem" boxes of a failed load or save.
    void reportLoadFailure(int AutoTaskID, const QString& description);
    void reportSaveFailure(int AutoTaskID, const QString& description);

private:
    int m_taskType;
    QComboBox* m_frequency = nullptr;
    QDateTimeEdit* m_firstRun = nullptr;
    QLineEdit* m_notes = nullptr;
    QCheckBox* m_active = nullptr;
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
