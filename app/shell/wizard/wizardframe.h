// The one frame of every wizard: step frames of the control array `fraStep` lying in one place (only the
// current one shown and enabled, its caption the window's caption), the strip of flat buttons `cmdNav`
// 0 "Help", 1 "Cancel", 2 "< Back", 3 "Next >", 4 "Finish", F1 as Help and Esc as Cancel. By keys: Tab goes
// through the step's inputs and then the buttons (Space or Return presses the one with the focus); Return in
// an input is "Next >" ("Finish" on the last step); Alt+N, Alt+B and Alt+F press Next, Back and Finish.
//
// While any wizard is open the main window (found by its object name "frmMain") is disabled and the "Tasks"
// page's reminder timer is off (its TimerEnabled, called by name); both come back when the last wizard goes,
// whichever way it goes. A wizard keeps itself above other windows and drops that around its message boxes
// and while a wizard it chains is open (RunChained waits for that one in a local event loop).
#pragma once
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

class QFrame;
class QGridLayout;
class QLabel;
class QStackedWidget;
class vbuFlatTextButton;

namespace qm::shell {

class WizardFrame : public QWidget {
    Q_OBJECT
public:
    enum NavButton { NavHelp = 0, NavCancel = 1, NavBack = 2, NavNext = 3, NavFinish = 4 };

    // formName is the object name (what IsFormLoaded looks for); caption the window's caption until the
    // first step shows.
    WizardFrame(const QString& formName, const QString& caption, QWidget* parent = nullptr);
    ~WizardFrame() override;

    // The step frames and buttons.
    int StepCount() const { return int(m_steps.size()); }
    int CurrentStep() const { return m_current; }
    QFrame* StepFrame(int step) const;
    QString StepCaption(int step) const;
    vbuFlatTextButton* NavButtonAt(int index) const;
    bool FinishAllowed() const { return m_finishAllowed; }
    void SetFinishAllowed(bool allowed);

    // Presses a button of the strip as a click would; a disabled button does nothing.
    Q_INVOKABLE void cmdNav_Click(int Index);
    // Shows a step: disables the current frame, brings in and enables the new one, takes its caption and
    // updates the buttons. Reaching the last step allows "Finish".
    // The step's first input (in reading order) takes the focus; the step's own wizard may move it on.
    virtual void ShowStep(int NewStep);

    // True while this wizard holds the main window disabled (between its first showing and its closing).
    bool IsOpen() const { return m_open; }
    // The number of wizards open now.
    static int OpenWizards();
    // The main window, found by its object name; nullptr when none is loaded.
    static QWidget* MainWindow();

protected:
    // Adds the next step frame `fraStep`(n) with its headline and explanations; controls go into StepGrid.
    QFrame* AddStep(const QString& caption, const QString& headline, const QStringList& explanations = {});
    // The grid under a step's texts: column 0 labels, column 1 controls (more columns as a step needs).
    QGridLayout* StepGrid(int step) const;
    // Puts a label (when not empty) and a control on the next row of a step's grid and returns the control.
    // A tag becomes the control's "Tag", maxLength its typing limit (line edits), toolTip its tip.
    QWidget* AddRow(int step, const QString& label, QWidget* control, const QString& tag = QString(), int maxLength = 0,
                    const QString& toolTip = QString());
    // A text shown across a step's grid.
    QLabel* AddText(int step, const QString& text);
    // The label AddRow put before a control; nullptr when it has none.
    QLabel* RowLabel(const QWidget* control) const;

    // The button handlers; the frame's own: Help does nothing, Cancel closes, Back shows the step before,
    // Next checks the current step and shows the next one, Finish closes.
    // "Help" and F1: the help page named after the wizard, else the contents.
    virtual void OnHelp();
    virtual void OnCancel();
    virtual void OnBack();
    virtual void OnNext();
    virtual void OnFinish();
    // Enables "< Back", "Next >" and "Finish" for the current step (disabled ones also take the grey look).
    virtual void UpdateNavButtons();
    void SetNavEnabled(int index, bool enabled);
    // Gives the focus to the first input of step that takes Tab, else to "Next >" or "Finish".
    void FocusFirstInput(QWidget* step);

    // Checks the tagged inputs of the current step (ValidateForm, not silent) with the topmost state dropped;
    // on failure the window is made topmost again and false returned.
    bool ValidateCurrentStep();

    // Message boxes with the topmost state dropped around them. AskYesNo returns 6 (Yes) or 7 (No).
    int AskYesNo(const QString& title, const QString& text, int defaultButton = 0);
    void TellOK(const QString& title, const QString& text);
    void SetTopmostState(bool onTop);

    // Shows another wizard (through the main window's ShowNamedForm, presets as its properties), hides this
    // one and waits, processing events, until that one has gone; then shows this one again, topmost. False
    // when the other one could not be shown.
    bool RunChained(const QString& formName, const QVariantMap& presets = {});

    // Called once when the wizard opens (after the main window was disabled) and once when it goes.
    virtual void Form_Load() {}
    virtual void Form_Unload() {}

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void open();
    void finish(bool destroying);

    QString m_caption;
    QStackedWidget* m_stack = nullptr;
    QList<QFrame*> m_steps;
    QStringList m_captions;
    QList<QGridLayout*> m_grids;
    QList<vbuFlatTextButton*> m_nav;
    int m_current = -1;
    bool m_finishAllowed = false;
    bool m_open = false;
    bool m_closed = false;
};

} // namespace qm::shell
