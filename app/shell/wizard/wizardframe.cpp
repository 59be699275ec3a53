// The wizard frame (see wizardframe.h).
#include "wizardframe.h"

#include "controls/vbuflattextbutton.h"
#include "web/contexthelp.h"
#include "dialogs/entrykeys.h"
#include "dialogs/formlook.h"
#include "dialogs/messagedialogs.h"
#include "errorlog.h"
#include "lists/controlroutines.h"
#include "mainwindow/frmmain.h"
#include "validation/validateform.h"
#include "visual.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace qm::shell {

namespace {

// Runs a wizard as a stack of step frames over a strip of five buttons. Clicks, Alt shortcuts, F1,
// Esc and Return all go through cmdNav_Click, which calls the virtual handlers; these check the
// step, move with ShowStep or close the window. The first showing leads to open() and the closing
// or destruction to finish(), each taking effect once per wizard. The two share this count: the
// step from 0 to 1 disables the main window and stops the reminder timer, and the step back to 0
// undoes both. Steps have to be added before they can be shown or filled with rows.
int g_openWizards = 0;

// The "Tasks" page's reminder timer, switched by name; a page without it is logged and left alone.
void setReminderTimer(QWidget* mainWindow, bool on)
{
    auto* main = qobject_cast<frmMain*>(mainWindow);
    if (!main)
        return;
    SectionPage* tasks = main->UserForm(QStringLiteral("Tasks"));
    if (!tasks)
        return;
    // The call goes by name, so TimerEnabled must stay a slot or Q_INVOKABLE with one bool
    // argument; otherwise invokeMethod returns false and only the log tells.
    if (!QMetaObject::invokeMethod(tasks, "TimerEnabled", Qt::DirectConnection, Q_ARG(bool, on)))
        LogError(0, QStringLiteral("WizardFrame: the Tasks page offers no TimerEnabled"));
}

// The option buttons of a step, grouped as they exclude each other (the same parent), become one Tab stop each
// group, on the chosen option, whose arrows choose: the step then opens with the focus on the chosen option.
// Done once, the first time the step shows (every option has been made by then).
void makeOptionGroupsOneTabStop(QWidget* step)
{
    // The mark sits on the step frame itself, so going back and forth between steps does not group
    // the options again.
    if (step->property("qmOptionGroups").toBool())
        return;
    step->setProperty("qmOptionGroups", true);
    QList<QWidget*> parents;
    QList<QList<QAbstractButton*>> groups;
    // The two lists run in parallel: groups[i] holds the options whose parent is parents[i].
    // Options A and B in one box and C in another give {A, B} and {C}; the search also reaches
    // options in nested containers.
    for (QRadioButton* option : step->findChildren<QRadioButton*>()) {
        if (!option->autoExclusive())
            continue;
        const qsizetype at = parents.indexOf(option->parentWidget());
        if (at >= 0) {
            groups[at] << option;
        } else {
            parents << option->parentWidget();
            groups << QList<QAbstractButton*>{option};
        }
    }
    // A lone option needs no arrow keys and keeps its ordinary Tab stop.
    for (const auto& group : std::as_const(groups))
        if (group.size() > 1)
            qm::MakeOneTabStop(group);
}

} // namespace

// Makes only the empty stack and the button strip. Steps come later through AddStep, and m_current
// stays -1 until the first ShowStep.
WizardFrame::WizardFrame(const QString& formName, const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint)
    , m_caption(caption)
{
    setObjectName(formName);
    setWindowTitle(caption);
    qm::applyFormLook(this);

    auto* outer = new QVBoxLayout(this);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack, 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);
    auto* strip = new QHBoxLayout;
    outer->addLayout(strip);
    // The order must match NavButton, because the position in this list is the button's index in
    // m_nav and the number passed to cmdNav_Click.
    const QStringList captions{QStringLiteral("Help"), QStringLiteral("Cancel"), QStringLiteral("< Back"), QStringLiteral("Next >"),
                               QStringLiteral("Finish")};
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new vbuFlatTextButton(this);
        button->setObjectName(QStringLiteral("cmdNav"));
        button->setProperty("Index", i);
        button->setButtonText(captions.at(i));
        button->setMinimumSize(qm::twipsToPixelsX(1095), qm::twipsToPixelsY(375));
        connect(button, &vbuFlatTextButton::Click, this, [this, i] { cmdNav_Click(i); });
        // Tab reaches the buttons after the step's inputs; Space or Return presses the one with the focus.
        button->setFocusPolicy(Qt::TabFocus);
        m_nav << button;
        strip->addWidget(button);
        // The stretch after "Help" keeps it at the left edge and pushes the other four buttons to
        // the right.
        if (i == NavHelp)
            strip->addStretch(1);
    }
    setMinimumSize(qm::twipsToPixelsX(7500), qm::twipsToPixelsY(5400));

    // Alt+N, Alt+B and Alt+F press "Next >", "< Back" and "Finish" from anywhere in the wizard.
    const std::pair<QKeySequence, int> keys[] = {{QKeySequence(Qt::ALT | Qt::Key_N), NavNext},
                                                 {QKeySequence(Qt::ALT | Qt::Key_B), NavBack},
                                                 {QKeySequence(Qt::ALT | Qt::Key_F), NavFinish}};
    for (const auto& [sequence, index] : keys) {
        auto* shortcut = new QShortcut(sequence, this);
        // A lambda cannot capture a structured binding in C++17, hence the plain copy.
        const int nav = index;
        connect(shortcut, &QShortcut::activated, this, [this, nav] { cmdNav_Click(nav); });
    }
}

// Covers a wizard destroyed without having been closed, which would otherwise leave the main
// window disabled. After a normal close m_closed is set and nothing is counted twice.
WizardFrame::~WizardFrame()
{
    finish(true);
}

int WizardFrame::OpenWizards()
{
    return g_openWizards;
}

QWidget* WizardFrame::MainWindow()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (w->objectName() == QLatin1String("frmMain"))
            return w;
    return nullptr;
}

// Appends to m_steps, m_captions and m_grids together, so one step number serves all three; keep
// them the same length. The frame starts disabled and ShowStep enables it.
QFrame* WizardFrame::AddStep(const QString& caption, const QString& headline, const QStringList& explanations)
{
    auto* frame = new QFrame(m_stack);
    frame->setObjectName(QStringLiteral("fraStep"));
    // The size is read before the frame is appended, so the first step gets 0.
    frame->setProperty("Index", int(m_steps.size()));
    frame->setProperty("Caption", caption);
    frame->setEnabled(false);
    auto* layout = new QVBoxLayout(frame);
    auto* head = new QLabel(headline, frame);
    QFont bold = head->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    head->setFont(bold);
    head->setWordWrap(true);
    layout->addWidget(head);
    for (const QString& text : explanations) {
        auto* label = new QLabel(text, frame);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    // The stretch at the bottom keeps the texts and rows at the top of a step that does not fill
    // the frame.
    layout->addStretch(1);
    m_stack->addWidget(frame);
    m_steps << frame;
    m_captions << caption;
    m_grids << grid;
    return frame;
}

QFrame* WizardFrame::StepFrame(int step) const
{
    return step >= 0 && step < m_steps.size() ? m_steps.at(step) : nullptr;
}

QString WizardFrame::StepCaption(int step) const
{
    return step >= 0 && step < m_captions.size() ? m_captions.at(step) : QString();
}

QGridLayout* WizardFrame::StepGrid(int step) const
{
    // value() gives nullptr for a step that does not exist, as the other lookups here do.
    return m_grids.value(step);
}

vbuFlatTextButton* WizardFrame::NavButtonAt(int index) const
{
    return m_nav.value(index);
}

// The step must already exist, since its grid is used without a check. The control is moved into
// the step's frame, which then owns it.
QWidget* WizardFrame::AddRow(int step, const QString& label, QWidget* control, const QString& tag, int maxLength, const QString& toolTip)
{
    QGridLayout* grid = StepGrid(step);
    // An empty QGridLayout already counts one row, so the first control lands in row 1; each
    // further one goes below the last.
    const int row = grid->rowCount();
    control->setParent(StepFrame(step));
    if (!label.isEmpty()) {
        auto* caption = new QLabel(label, StepFrame(step));
        // Besides giving the label's shortcut its target, the buddy link is what RowLabel searches
        // by.
        caption->setBuddy(control);
        grid->addWidget(caption, row, 0);
    }
    grid->addWidget(control, row, 1);
    if (!tag.isEmpty())
        control->setProperty("Tag", tag);
    // 0 means no limit, and controls other than line edits ignore the value.
    if (maxLength > 0)
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setMaxLength(maxLength);
    // A notes box is left with Tab, as every other input of a step.
    if (auto* notes = qobject_cast<QTextEdit*>(control))
        notes->setTabChangesFocus(true);
    if (auto* notes = qobject_cast<QPlainTextEdit*>(control))
        notes->setTabChangesFocus(true);
    if (!toolTip.isEmpty())
        control->setToolTip(toolTip);
    return control;
}

QLabel* WizardFrame::AddText(int step, const QString& text)
{
    QGridLayout* grid = StepGrid(step);
    auto* label = new QLabel(text, StepFrame(step));
    label->setWordWrap(true);
    grid->addWidget(label, grid->rowCount(), 0, 1, 2);
    return label;
}

QLabel* WizardFrame::RowLabel(const QWidget* control) const
{
    const auto labels = findChildren<QLabel*>();
    for (QLabel* label : labels)
        if (label->buddy() == control)
            return label;
    return nullptr;
}

void WizardFrame::SetFinishAllowed(bool allowed)
{
    m_finishAllowed = allowed;
    // Before the first step is shown there is nothing to update; the flag is kept and ShowStep
    // applies it.
    if (m_current >= 0)
        UpdateNavButtons();
}

void WizardFrame::SetNavEnabled(int index, bool enabled)
{
    vbuFlatTextButton* button = m_nav.value(index);
    if (!button)
        return;
    // The grey look and the refusal of clicks go together.
    button->SetDisabledColor(!enabled, !enabled);
}

// With three steps, step 0 has "Next >" but no "< Back", step 1 has both and step 2 only "< Back".
// "Finish" follows its flag, not the position.
void WizardFrame::UpdateNavButtons()
{
    SetNavEnabled(NavBack, m_current > 0);
    SetNavEnabled(NavNext, m_current < StepCount() - 1);
    SetNavEnabled(NavFinish, m_finishAllowed);
}

// A step number out of range changes nothing, not even the current step. Showing the current step
// again works too: its frame is disabled and then enabled once more.
void WizardFrame::ShowStep(int NewStep)
{
    QFrame* target = StepFrame(NewStep);
    if (!target)
        return;
    if (QFrame* current = StepFrame(m_current))
        current->setEnabled(false);
    m_stack->setCurrentWidget(target);
    target->setEnabled(true);
    setWindowTitle(StepCaption(NewStep));
    m_current = NewStep;
    // The flag is not cleared on the way back, so once the last step has been seen "Finish" stays
    // available on earlier steps until SetFinishAllowed(false). In a wizard of one step it is
    // allowed at once.
    if (NewStep == StepCount() - 1)
        m_finishAllowed = true;
    // Must follow the changes to m_current and m_finishAllowed, which it reads, and come before
    // FocusFirstInput, which picks a button by its enabled state.
    UpdateNavButtons();
    makeOptionGroupsOneTabStop(target);
    FocusFirstInput(target);
}

// The leading :: calls the free function of the same name; without it this method would call
// itself.
void WizardFrame::FocusFirstInput(QWidget* step)
{
    // The focus chain runs in the order the inputs were made, which is the step's reading order.
    if (::FocusFirstInput(step))
        return;
    // A step without inputs: the focus goes to "Next >" (or "Finish"), so that Tab and Return go on from there.
    for (int index : {NavNext, NavFinish}) {
        if (vbuFlatTextButton* button = m_nav.value(index); button && button->isEnabled()) {
            button->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// Shortcuts and keys do not pass through the button, so its enabled state is checked here for them
// as well. Exceptions from a handler are logged and stopped here, as they must not travel through
// Qt's event handling.
void WizardFrame::cmdNav_Click(int Index)
{
    vbuFlatTextButton* button = m_nav.value(Index);
    if (!button || !button->isEnabled())
        return;
    try {
        switch (Index) {
        case NavHelp: OnHelp(); break;
        case NavCancel: OnCancel(); break;
        case NavBack: OnBack(); break;
        case NavNext: OnNext(); break;
        case NavFinish: OnFinish(); break;
        default: break;
        }
    } catch (const qm::QmError& e) {
        LogError(e.number(), objectName() + QStringLiteral(".cmdNav_Click: ") + e.description());
    } catch (const std::exception& e) {
        LogError(0, objectName() + QStringLiteral(".cmdNav_Click: ") + QString::fromLocal8Bit(e.what()));
    }
}

void WizardFrame::OnCancel()
{
    close();
}

// Going back does not check the current step, so incomplete input never holds the user there.
void WizardFrame::OnBack()
{
    if (m_current > 0)
        ShowStep(m_current - 1);
}

void WizardFrame::OnNext()
{
    // The check runs before the position is looked at, so a failed step stays on screen with its
    // buttons unchanged.
    if (!ValidateCurrentStep())
        return;
    if (m_current < StepCount() - 1)
        ShowStep(m_current + 1);
}

void WizardFrame::OnFinish()
{
    close();
}

bool WizardFrame::ValidateCurrentStep()
{
    SetTopmostState(false);
    QString failed;
    if (ValidateForm(this, false, failed, StepFrame(m_current)) != ValidateOK) {
        SetTopmostState(true);
        return false;
    }
    return true;
}

void WizardFrame::SetTopmostState(bool onTop)
{
    // Dropping the state is always allowed, but only a visible wizard is raised; one that was
    // closed or hidden in the meantime is left alone.
    if (isVisible() || !onTop)
        SetTopmost(this, onTop);
}

int WizardFrame::AskYesNo(const QString& title, const QString& text, int defaultButton)
{
    SetTopmostState(false);
    frmMessageYesNo box;
    // The answer is held back until the topmost state has been restored.
    const int answer = box.Display(text, title, defaultButton);
    SetTopmostState(true);
    return answer;
}

void WizardFrame::TellOK(const QString& title, const QString& text)
{
    SetTopmostState(false);
    frmMessageOK box;
    box.Display(title, text);
    SetTopmostState(true);
}

bool WizardFrame::RunChained(const QString& formName, const QVariantMap& presets)
{
    auto* main = qobject_cast<frmMain*>(MainWindow());
    if (!main)
        return false;
    SetTopmostState(false);
    // Hiding is not closing: m_open stays true and this wizard still counts. The chained wizard
    // takes g_openWizards from 1 to 2 and back to 1, so the main window stays disabled throughout.
    hide();
    // The guarded pointer turns null if the other form is destroyed early, in which case there is
    // nothing to wait for and the loop must not start.
    QPointer<QWidget> other = main->ShowNamedForm(formName, presets);
    if (other) {
        QEventLoop loop;
        // The wait ends when the other form is destroyed, not when it is closed; a form that is
        // merely hidden keeps the loop running.
        connect(other.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
        if (other)
            loop.exec();
    }
    // This raises another show event, which open() ignores because m_open is still set.
    show();
    SetTopmostState(true);
    return true;
}

void WizardFrame::open()
{
    // Show events come again after RunChained, so only the first one may count. A wizard that has
    // been closed does not open a second time.
    if (m_open || m_closed)
        return;
    m_open = true;
    // The increment yields the old value, so only the first of several wizards disables the main
    // window.
    if (g_openWizards++ == 0) {
        QWidget* main = MainWindow();
        setReminderTimer(main, false);
        if (main)
            main->setEnabled(false);
    }
    Form_Load();
}

void WizardFrame::finish(bool destroying)
{
    // Both flags are set before Form_Unload runs, so a close() from within it returns here instead
    // of counting down again. A wizard that was never shown is only marked closed, as it never
    // raised the count.
    if (m_closed)
        return;
    m_closed = true;
    if (!m_open)
        return;
    m_open = false;
    try {
        Form_Unload();
    } catch (...) {
        // Closing goes on whatever a wizard's own unload does.
    }
    // Counting down after Form_Unload keeps the main window disabled while the wizard's own
    // closing work runs, even when that throws.
    if (--g_openWizards == 0) {
        QWidget* main = MainWindow();
        setReminderTimer(main, true);
        if (main)
            main->setEnabled(true);
    }
    // The window goes (or is hidden for good): its topmost state goes with it.
    (void)destroying;
}

void WizardFrame::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    open();
}

void WizardFrame::closeEvent(QCloseEvent* event)
{
    // Runs while the window is still on screen, so the main window is enabled again before the
    // wizard disappears.
    finish(false);
    event->accept();
}

// Gets only the keys that the focused input did not use itself, so Return in a notes box still
// starts a new line.
void WizardFrame::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        cmdNav_Click(NavHelp);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        cmdNav_Click(NavCancel);
        return;
    }
    // Return that no input used is "Next >", and "Finish" where there is no next step.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier)) {
        // On the last step "Next >" is disabled and Return goes to "Finish"; if that is disabled
        // too, cmdNav_Click drops the key. Enter on the number pad carries KeypadModifier, which
        // is why that modifier is let through above.
        vbuFlatTextButton* next = m_nav.value(NavNext);
        cmdNav_Click(next && next->isEnabled() ? NavNext : NavFinish);
        return;
    }
    QWidget::keyPressEvent(event);
}

void WizardFrame::OnHelp()
{
    // The object name is the formName given to the constructor, so renaming a wizard also changes
    // which help page is asked for.
    ShowContextHelp(objectName());
}

} // namespace qm::shell
