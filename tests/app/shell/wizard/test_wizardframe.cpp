// The wizard frame and the main window's named forms: one window per name, presets, wizards standing on
// their own while the main window and the reminder timer are off, every way of closing, chained wizards.
#include "mainwindowfixture.h"

#include "controls/vbuflattextbutton.h"
#include "wizard/wizardframe.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace qm::shell;
using namespace qm::shell::test;

namespace {

// The task page as the wizards see it: it records its reminder timer's switches.
class TasksStandIn : public RecordingPage {
    Q_OBJECT
public:
    TasksStandIn() : RecordingPage(QStringLiteral("Tasks")) {}
    // The log keeps the switch as 1 or 0, so turning the timer off reads "Tasks:TimerEnabled(0)";
    // the tests compare these strings exactly.
    Q_INVOKABLE void TimerEnabled(bool on) { calls() << QStringLiteral("Tasks:TimerEnabled(%1)").arg(on ? 1 : 0); }
};

// Three steps; the second holds a required name.
class ThreeStepWizard : public WizardFrame {
    Q_OBJECT
    Q_PROPERTY(int PropertyID MEMBER m_propertyId)
public:
    // Steps count from 0 in the order they are added, so AddRow(1, ...) puts the name field on
    // "Second". ShowStep(0) comes last, when all three steps exist.
    ThreeStepWizard() : WizardFrame(QStringLiteral("frmWizardThree"), QStringLiteral("Three"))
    {
        AddStep(QStringLiteral("First"), QStringLiteral("One?"));
        AddStep(QStringLiteral("Second"), QStringLiteral("Two?"));
        auto* name = new QLineEdit;
        name->setObjectName(QStringLiteral("txtInputName"));
        AddRow(1, QStringLiteral("Name:"), name, QStringLiteral("#TEXTINPUT"), 50);
        AddStep(QStringLiteral("Third"), QStringLiteral("Three?"));
        ShowStep(0);
    }
    int m_propertyId = 0;
    // Starts at -1 so that "Form_Load never ran" differs from 0, "it ran without a preset".
    int m_idAtLoad = -1;
    QString m_chain; // a form to chain on "Next >" from the first step

protected:
    // Copies the property at the moment of loading; 42 here proves the presets were written before
    // Form_Load ran, not after.
    void Form_Load() override { m_idAtLoad = m_propertyId; }
    // With a chain set, "Next >" on step 0 runs the other form and returns without calling the
    // base, so this wizard is still on step 0 when the chained one is gone. On later steps, or
    // without a chain, the base does its usual checks and moves on.
    void OnNext() override
    {
        if (CurrentStep() == 0 && !m_chain.isEmpty()) {
            calls() << QStringLiteral("chained:%1").arg(RunChained(m_chain, {{QStringLiteral("PropertyID"), 7}}) ? 1 : 0);
            return;
        }
        WizardFrame::OnNext();
    }
};

class PlainForm : public QWidget {
    Q_OBJECT
};

class WizardFrameTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // Must be set before the base SetUp, which loads the main window and asks for its pages.
        pageMaker = [](const QString& key) -> SectionPage* {
            return key == QLatin1String("Tasks") ? new TasksStandIn : nullptr;
        };
        MainWindowTest::SetUp();
        SectionFactory::registerForm(QStringLiteral("frmWizardThree"), [] { return new ThreeStepWizard; });
        SectionFactory::registerForm(QStringLiteral("frmPlain"), [] { return new PlainForm; });
        // Drops what the pages logged while the window loaded, so a test sees just its own calls.
        calls().clear();
    }
    ThreeStepWizard* open(const QVariantMap& presets = {})
    {
        // The cast gives null when no form came back or it is of another class, hence the
        // ASSERT_TRUE after each first open.
        return qobject_cast<ThreeStepWizard*>(window->ShowNamedForm(QStringLiteral("frmWizardThree"), presets));
    }
    // Button indexes, as for cmdNav_Click: 0 Help, 1 Cancel, 2 Back, 3 Next, 4 Finish.
    static vbuFlatTextButton* nav(WizardFrame* w, int i) { return w->NavButtonAt(i); }
};

} // namespace

TEST_F(WizardFrameTest, NamedFormsAreOneWindowEachWizardsStandAloneAndPresetsComeFirst)
{
    // A QPointer turns null when the window is deleted, which is how the test sees below that
    // closing destroyed it.
    QPointer<ThreeStepWizard> w = open({{QStringLiteral("PropertyID"), 42}});
    ASSERT_TRUE(w);
    // Disabling a widget disables its children too, so a wizard with the main window as parent
    // would be switched off along with it.
    EXPECT_EQ(w->parent(), nullptr);
    EXPECT_EQ(w->m_idAtLoad, 42);
    EXPECT_EQ(open(), w.data());
    EXPECT_EQ(w->m_propertyId, 42) << "a raised window takes no presets";

    QWidget* plain = window->ShowNamedForm(QStringLiteral("frmPlain"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->parent(), window.get());
    // PlainForm gives itself no object name, so this one comes from ShowNamedForm.
    EXPECT_EQ(plain->objectName(), QStringLiteral("frmPlain"));
    EXPECT_EQ(window->ShowNamedForm(QStringLiteral("frmPlain")), plain);

    EXPECT_EQ(window->ShowNamedForm(QStringLiteral("frmNoSuchForm")), nullptr);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("This command is not available in this version."));

    // A closed window goes; the next call makes a new one.
    w->close();
    // Closing only posts the deletion, and no event loop runs here; without this line the pointer
    // would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_FALSE(window->NamedForm(QStringLiteral("frmWizardThree")));
    ThreeStepWizard* again = open();
    ASSERT_TRUE(again);
    // The value 0, not 42, shows a new object whose load ran with no preset left over from the
    // closed window.
    EXPECT_EQ(again->m_idAtLoad, 0);
}

TEST_F(WizardFrameTest, StepsTakeTheirCaptionsButtonsAndChecks)
{
    ThreeStepWizard* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("First"));
    EXPECT_TRUE(w->StepFrame(0)->isEnabled());
    EXPECT_FALSE(w->StepFrame(1)->isEnabled());
    EXPECT_EQ(w->StepFrame(2)->objectName(), QStringLiteral("fraStep"));
    EXPECT_EQ(w->StepFrame(2)->property("Index").toInt(), 2);
    QStringList captions;
    for (int i = 0; i < 5; ++i)
        captions << nav(w, i)->ButtonText();
    EXPECT_EQ(captions, (QStringList{"Help", "Cancel", "< Back", "Next >", "Finish"}));
    EXPECT_FALSE(nav(w, 2)->isEnabled());
    EXPECT_FALSE(nav(w, 4)->isEnabled());

    w->cmdNav_Click(3);
    EXPECT_EQ(w->CurrentStep(), 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Second"));
    EXPECT_FALSE(w->StepFrame(0)->isEnabled());
    EXPECT_TRUE(nav(w, 2)->isEnabled());

    // The required name stops "Next >" with the check's own message.
    const int asked = dialogs->count();
    // The name is still empty: the click must leave step 1 showing and add at least one dialog.
    w->cmdNav_Click(3);
    EXPECT_EQ(w->CurrentStep(), 1);
    EXPECT_GT(dialogs->count(), asked);
    w->findChild<QLineEdit*>(QStringLiteral("txtInputName"))->setText(QStringLiteral("Oak Barn"));
    w->cmdNav_Click(3);
    EXPECT_EQ(w->CurrentStep(), 2);
    EXPECT_FALSE(nav(w, 3)->isEnabled());
    EXPECT_TRUE(nav(w, 4)->isEnabled());
    // "Finish" stays allowed once the last step was shown; a disabled button does nothing.
    w->cmdNav_Click(2);
    EXPECT_EQ(w->CurrentStep(), 1);
    EXPECT_TRUE(nav(w, 4)->isEnabled());
    w->cmdNav_Click(2);
    // Step 1 went to 0 with the click before; "Back" is now disabled, so this second click must
    // change nothing.
    w->cmdNav_Click(2);
    EXPECT_EQ(w->CurrentStep(), 0);
    // F1, like "Help", opens the wizard's help page (the contents when it has none) and the wizard stays.
    QDir().mkpath(path(QStringLiteral("help/QM_Vell/Topics")));
    // An empty file is enough, as only the path handed to the desktop is compared.
    QFile page(path(QStringLiteral("help/QM_Vell/Topics/welcome.htm")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    const int before = dialogs->count();
    QTest::keyClick(w, Qt::Key_F1);
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(dialogs->count(), before + 1);
    EXPECT_TRUE(dialogs->last().text.endsWith(QStringLiteral("/help/QM_Vell/Topics/welcome.htm"))) << dialogs->last().text.toStdString();
}

TEST_F(WizardFrameTest, TheMainWindowAndReminderTimerComeBackHoweverTheWizardCloses)
{
    // Each entry closes the wizard by another route. The last deletes it outright, with no close()
    // call, so the restoring must not depend on one.
    const std::vector<std::pair<const char*, std::function<void(ThreeStepWizard*)>>> ways{
        {"Cancel", [](ThreeStepWizard* w) { w->cmdNav_Click(1); }},
        {"Esc", [](ThreeStepWizard* w) { QTest::keyClick(w, Qt::Key_Escape); }},
        {"Esc in a field", [](ThreeStepWizard* w) {
             // The name field sits on step 1, whose frame is disabled while step 0 shows, so the
             // wizard moves there before the key is sent.
             w->cmdNav_Click(3);
             QTest::keyClick(w->findChild<QLineEdit*>(QStringLiteral("txtInputName")), Qt::Key_Escape);
         }},
        {"close box", [](ThreeStepWizard* w) { w->close(); }},
        {"Finish", [](ThreeStepWizard* w) {
             // Filled in first, or the required-name check would hold the wizard on step 1. The
             // clicks then go 0 to 1, 1 to 2, and "Finish" is enabled.
             w->findChild<QLineEdit*>(QStringLiteral("txtInputName"))->setText(QStringLiteral("x"));
             w->cmdNav_Click(3);
             w->cmdNav_Click(3);
             w->cmdNav_Click(4);
         }},
        {"deleted", [](ThreeStepWizard* w) { delete w; }},
    };
    for (const auto& [name, closeIt] : ways) {
        SCOPED_TRACE(name);
        calls().clear();
        QPointer<ThreeStepWizard> w = open();
        ASSERT_TRUE(w);
        EXPECT_FALSE(window->isEnabled());
        EXPECT_TRUE(w->isEnabled());
        EXPECT_TRUE(w->StepFrame(0)->isEnabled());
        EXPECT_EQ(WizardFrame::OpenWizards(), 1);
        EXPECT_EQ(calls(), QStringList{"Tasks:TimerEnabled(0)"});
        closeIt(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w);
        EXPECT_TRUE(window->isEnabled());
        EXPECT_EQ(WizardFrame::OpenWizards(), 0);
        // One switch off and one switch on, in that order; a second "on" from a route that
        // restores twice would fail here.
        EXPECT_EQ(calls(), (QStringList{"Tasks:TimerEnabled(0)", "Tasks:TimerEnabled(1)"}));
    }
}

TEST_F(WizardFrameTest, AChainedWizardRunsWhileTheFirstWaitsHidden)
{
    // A second form name is needed because there is one window per name; asking for
    // "frmWizardThree" again would just raise the first wizard.
    SectionFactory::registerForm(QStringLiteral("frmWizardChained"), [] {
        auto* w = new ThreeStepWizard;
        w->setObjectName(QStringLiteral("frmWizardChained"));
        return w;
    });
    ThreeStepWizard* first = open();
    ASSERT_TRUE(first);
    first->m_chain = QStringLiteral("frmWizardChained");
    bool seen = false;
    // Queued before the click, because the click does not return until the chained wizard closes;
    // the timer fires in between. A failed ASSERT_TRUE in the lambda leaves only the lambda, so
    // `seen` tells whether it got past that point.
    QTimer::singleShot(0, [&] {
        auto* chained = qobject_cast<ThreeStepWizard*>(window->NamedForm(QStringLiteral("frmWizardChained")));
        ASSERT_TRUE(chained);
        seen = true;
        EXPECT_EQ(chained->m_idAtLoad, 7);
        EXPECT_FALSE(first->isVisible());
        EXPECT_EQ(WizardFrame::OpenWizards(), 2);
        // "Cancel" ends the chained wizard and lets the waiting RunChained return.
        chained->cmdNav_Click(1);
        EXPECT_FALSE(window->isEnabled()) << "the first wizard is still open";
    });
    first->cmdNav_Click(3);
    EXPECT_TRUE(seen);
    // The result is 1 although the chained wizard was cancelled: it says that the form ran, not
    // that it was finished.
    EXPECT_TRUE(calls().contains(QStringLiteral("chained:1")));
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(WizardFrame::OpenWizards(), 1);
    EXPECT_FALSE(window->isEnabled());
    first->cmdNav_Click(1);
    EXPECT_TRUE(window->isEnabled());
    // The filter leaves out "chained:1". The open wizards went 1, 2, 1, 0, yet the timer is
    // switched just twice: off with the first opened, on with the last closed.
    EXPECT_EQ(calls().filter(QStringLiteral("TimerEnabled")), (QStringList{"Tasks:TimerEnabled(0)", "Tasks:TimerEnabled(1)"}));
}

#include "test_wizardframe.moc"
