// The getting-started wizard from the Wizards menu of a loaded main window: its steps, the default owner,
// the currencies and the dollar rate, the retirement settings and the three wizards it chains.
#include "wizardfixture.h"

#include "lists/controlroutines.h"
#include "lists/listroutines.h"
#include "options/ratelist.h"
#include "properties/frmwizardgettingstarted.h"
#include "sections/sectionfactory.h"
#include "settings/retirementincome.h"
#include "settings/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

using namespace qm::properties::test;

namespace {

// Stands in for the add-loan wizard where this build has none yet.
class LoanWizardStandIn : public WizardFrame {
public:
    // One visible step is enough: the chain test needs a frame it can find by this name, see on
    // screen and close.
    LoanWizardStandIn() : WizardFrame(QStringLiteral("frmWizardAddLoan"), QStringLiteral("Add Loan"))
    {
        AddStep(QStringLiteral("Loan"), QStringLiteral("Loan"));
        ShowStep(0);
    }
};

// Opens the wizard from its menu item over a prepared file and settings. The wizard writes its
// results to global settings, so the fixture saves and restores them around each test.
class GettingStartedWizard : public WizardTest {
protected:
    void SetUp() override
    {
        if (QWidget* probe = SectionFactory::createForm(QStringLiteral("frmWizardAddLoan")))
            delete probe;
        else
            SectionFactory::registerForm(QStringLiteral("frmWizardAddLoan"), [] { return new LoanWizardStandIn; });
        WizardTest::SetUp();
        // Filled by position, so the order must match the fields of Saved. They are numbers
        // throughout, and two swapped entries would still compile. It follows the base SetUp so
        // that the values that one leaves are the ones saved.
        m_saved = {gDefaultOwnerID, gDefaultRetirementYear, gDefaultRetirementAge, gDefaultRetirementCurrentAge,
                   gDefaultHomeCurrency, gDefaultCurrency, gRetirementIncomeRequirement, gDefaultDesiredRetirementIncome};
        // Known starting values that differ from the results expected later, such as owner 41 or
        // the year 2049, so an untouched setting cannot pass for an applied one.
        gDefaultOwnerID = 0;
        gDefaultRetirementYear = 2030;
        gDefaultRetirementAge = 0;
        gDefaultRetirementCurrentAge = 0;
        run(QStringLiteral("UPDATE lutISOCurrency SET DollarRate=0.8 WHERE Value=24"));
        // The rate was changed directly in the table, so the rates object has to read it again
        // before the wizard opens and shows it.
        rates.LoadExchangeRates();
        open();
    }
    void TearDown() override
    {
        // Null when the test has already finished or cancelled the wizard.
        if (w)
            w->close();
        gDefaultOwnerID = m_saved.owner;
        gDefaultRetirementYear = m_saved.year;
        gDefaultRetirementAge = m_saved.age;
        // The global is narrower than the int it was saved in, hence the cast.
        gDefaultRetirementCurrentAge = qint16(m_saved.currentAge);
        gDefaultHomeCurrency = m_saved.home;
        gDefaultCurrency = m_saved.currency;
        gRetirementIncomeRequirement = m_saved.income;
        gDefaultDesiredRetirementIncome = m_saved.desiredIncome;
        WizardTest::TearDown();
    }
    // Also used by tests that need a second wizard. The assertion leaves just this helper, so
    // those tests check w again themselves.
    void open()
    {
        w = fromMenu<frmWizardGettingStarted>("mnuWizardGettingStarted", "frmWizardGettingStarted");
        ASSERT_TRUE(w);
    }
    // Null when no control has that name or it is not of type T.
    template <typename T = QWidget> T* ctl(const char* name) { return w->findChild<T*>(QString::fromLatin1(name)); }
    void type(const char* name, const QString& text) { ctl<QLineEdit>(name)->setText(text); }
    // Moves forward only, and does nothing if the wizard is already at or past the step. Each step
    // on the way is left through Next, so its checks and effects take place, including the chained
    // wizards whose skip box is not ticked.
    void goTo(int step)
    {
        while (w && w->CurrentStep() < step) {
            const int before = w->CurrentStep();
            next(w);
            // A step that refuses to be left would keep this loop running for ever; the assertion
            // ends it.
            ASSERT_NE(w->CurrentStep(), before);
        }
    }
    void skipChains(bool skip)
    {
        for (int step : {frmWizardGettingStarted::StepProperties, frmWizardGettingStarted::StepLoans, frmWizardGettingStarted::StepPortfolios})
            w->SkipBox(step)->setChecked(skip);
    }
    // Tells reuse from duplication: a name that was reused still counts 1.
    int contacts(const QString& name)
    {
        return value(QStringLiteral("SELECT COUNT(*) AS v FROM tblContacts WHERE DisplayName=?"), {name}).toInt();
    }

    // The declaration order is the order of the list in SetUp.
    struct Saved {
        int owner, year, age, currentAge, home, currency;
        double income, desiredIncome;
    } m_saved{};
    // Clears itself when the wizard is deleted, which is how the tests see that it has gone.
    QPointer<frmWizardGettingStarted> w;
};

} // namespace

TEST_F(GettingStartedWizard, EveryStepHasItsCaptionHeadlineAndControls)
{
    const QStringList captions{"Welcome", "About you", "Setting up Currencies", "Your Retirement Goals", "Add Properties and Assets",
                               "Loan Information", "Organise into Portfolios", "Finished"};
    // Fatal, since the loops below index lists of eight entries by step.
    ASSERT_EQ(w->StepCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(w->StepCaption(i), captions.at(i));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Welcome"));
    const QStringList headlines{"Welcome to Quillmoor 2.0!", "About you", "Currency", "Your Retirement Goals",
                                "Add some properties & assets", "Any loans or mortgages?", "Organise your properties",
                                "You've finished the startup wizard!"};
    for (int i = 0; i < 8; ++i) {
        bool found = false;
        // The headline is looked for among the labels of the step by its exact text, so its
        // position and object name are free to change.
        for (QLabel* l : w->StepFrame(i)->findChildren<QLabel*>())
            found = found || l->text() == headlines.at(i);
        EXPECT_TRUE(found) << i;
    }
    struct Row {
        // A negative index means "find the control by name"; otherwise the step's skip box is
        // taken and its Index compared. A maxLength of 0 leaves the length unchecked.
        int step;
        const char* name;
        int index;
        const char* tag;
        int maxLength;
    };
    // The skip box indexes do not follow the steps: step 5 has index 6 and step 6 has index 5. Do
    // not put them in step order.
    const Row rows[] = {
        {1, "txtInputFirstName", -1, "TEXTINPUT", 25}, {1, "txtInputLastName", -1, "TEXTINPUT", 25},
        {1, "txtInputAge", -1, "INTEGERINPUT", 25}, {2, "cmbInputDefaultCurrency", -1, "", 0},
        {2, "cmbInputHomeCurrency", -1, "", 0}, {2, "txtInputExRate", -1, "#VALUEINPUT", 25},
        {3, "txtDesiredRetirementAge", -1, "INTEGERINPUT", 25}, {3, "txtDesiredRetirementIncome", -1, "CURRENCYINPUT", 25},
        {4, "chkSkip", 4, "", 0}, {5, "chkSkip", 6, "", 0}, {6, "chkSkip", 5, "", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QWidget* c = r.index < 0 ? ctl(r.name) : w->SkipBox(r.step);
        ASSERT_TRUE(c);
        // Finding a control by name does not say where it is; this ties it to the right step.
        EXPECT_EQ(ControlContainer(c), w->StepFrame(r.step));
        EXPECT_EQ(c->property("Tag").toString(), QString::fromLatin1(r.tag));
        if (r.index >= 0) {
            EXPECT_EQ(c->property("Index").toInt(), r.index);
        }
        if (auto* e = qobject_cast<QLineEdit*>(c); e && r.maxLength) {
            EXPECT_EQ(e->maxLength(), r.maxLength);
        }
    }
    EXPECT_EQ(ctl("txtInputExRate")->toolTip(), QStringLiteral("Enter the exchange rate in terms of how many you can buy for one US dollar"));
}

TEST_F(GettingStartedWizard, CurrenciesStartFromTheFilesSettingsAndTheRateBoxShowsTheStoredRate)
{
    auto* home = ctl<QComboBox>("cmbInputHomeCurrency");
    auto* rate = ctl<QLineEdit>("txtInputExRate");
    EXPECT_EQ(GetComboItemData(ctl<QComboBox>("cmbInputDefaultCurrency")), 24);
    EXPECT_EQ(GetComboItemData(home), 24);
    // Asks up to the step's frame and no further, because step 2 is not the current one and the
    // state of what lies above it should not count.
    EXPECT_TRUE(rate->isEnabledTo(w->StepFrame(2)));
    EXPECT_EQ(rate->text(), QStringLiteral("0.8"));

    home->setCurrentIndex(FindComboItemData(home, qm::options::kUSDollarId));
    // The rate says how much one US dollar buys, so with the dollar as home currency it can only
    // be 1 and the box is locked.
    w->cmbInputHomeCurrency_Click();
    EXPECT_FALSE(rate->isEnabledTo(w->StepFrame(2)));
    EXPECT_EQ(rate->text(), QStringLiteral("1"));
    home->setCurrentIndex(FindComboItemData(home, 24));
    w->cmbInputHomeCurrency_Click();
    EXPECT_TRUE(rate->isEnabledTo(w->StepFrame(2)));
    // Switching back fetches the stored 0.8 again instead of keeping the 1 that the dollar put
    // there.
    EXPECT_EQ(rate->text(), QStringLiteral("0.8"));

    // A file that names no currency the list holds starts from the localisation.
    w->close();
    // No event loop runs here to carry out a deferred deletion, so it is forced before another
    // wizard is opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gDefaultLocalisation = QStringLiteral("US");
    // Two ways of having no usable currency, none set and an unknown ID. Both end at 68, the US
    // dollar.
    gDefaultHomeCurrency = 0;
    gDefaultCurrency = 999;
    open();
    ASSERT_TRUE(w);
    EXPECT_EQ(GetComboItemData(ctl<QComboBox>("cmbInputDefaultCurrency")), 68);
    EXPECT_EQ(GetComboItemData(ctl<QComboBox>("cmbInputHomeCurrency")), 68);
    EXPECT_FALSE(ctl("txtInputExRate")->isEnabledTo(w->StepFrame(2)));
    EXPECT_EQ(ctl<QLineEdit>("txtInputExRate")->text(), QStringLiteral("1"));
}

// Goes through three cases on one wizard, stepping back between them: no name, the name of an
// existing contact, and a new name.
TEST_F(GettingStartedWizard, AboutYouSetsTheDefaultOwnerReusingAContactOfThatName)
{
    run(QStringLiteral("INSERT INTO tblContacts (ContactID, DisplayName) VALUES (41, 'Ann Lee')"));
    goTo(1);
    next(w); // empty names: nothing changes
    EXPECT_EQ(gDefaultOwnerID, 0);
    w->cmdNav_Click(WizardFrame::NavBack);
    type("txtInputFirstName", QStringLiteral("Ann"));
    type("txtInputLastName", QStringLiteral("Lee"));
    next(w);
    EXPECT_EQ(gDefaultOwnerID, 41);
    // Still a single Ann Lee: the existing contact 41 became the owner and no second one was
    // added.
    EXPECT_EQ(contacts(QStringLiteral("Ann Lee")), 1);

    w->cmdNav_Click(WizardFrame::NavBack);
    type("txtInputFirstName", QStringLiteral("Bob"));
    type("txtInputLastName", QStringLiteral("Hart"));
    next(w);
    EXPECT_EQ(contacts(QStringLiteral("Bob Hart")), 1);
    // The new contact's ID is not known beforehand, so it is looked up by name.
    EXPECT_EQ(gDefaultOwnerID, value(QStringLiteral("SELECT ContactID AS v FROM tblContacts WHERE DisplayName='Bob Hart'")).toInt());
    EXPECT_EQ(w->CurrentStep(), 2);
}

TEST_F(GettingStartedWizard, RetirementGoalsAndTheRateAreAppliedOnLeavingEachTime)
{
    goTo(1);
    // The age is entered on step 1 but is needed for the sums made on leaving step 3, so the
    // wizard has to keep it over the steps in between.
    type("txtInputAge", QStringLiteral("40"));
    goTo(2);
    type("txtInputExRate", QStringLiteral("1.25"));
    goTo(3);
    type("txtDesiredRetirementAge", QStringLiteral("65"));
    type("txtDesiredRetirementIncome", QStringLiteral("30000"));
    next(w);
    ASSERT_EQ(w->CurrentStep(), 4);
    // 65 - 40 = 25 years, counted from 2024.
    EXPECT_EQ(gDefaultRetirementYear, 2049);
    EXPECT_EQ(gDefaultRetirementCurrentAge, 40);
    EXPECT_EQ(gDefaultRetirementAge, 65);
    EXPECT_EQ(gDefaultHomeCurrency, 24);
    EXPECT_EQ(gDefaultCurrency, 24);
    EXPECT_DOUBLE_EQ(gRetirementIncomeRequirement, 30000);
    EXPECT_DOUBLE_EQ(gDefaultDesiredRetirementIncome, 30000) << "the goal the planner and the home page read";
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT DollarRate AS v FROM lutISOCurrency WHERE Value=24")).toDouble(), 1.25);
    // At 1.25 to the dollar, 1.25 units make one dollar. This shows that the rates object in
    // memory has the new rate too, not just the table checked above.
    EXPECT_DOUBLE_EQ(rates.ConvertToCurrency(1.25, 24, 68), 1.0);

    // Back, a retirement age without an age: the age applies, the year stays; forward applies again.
    w->cmdNav_Click(WizardFrame::NavBack);
    w->cmdNav_Click(WizardFrame::NavBack);
    w->cmdNav_Click(WizardFrame::NavBack);
    // Without an age there is nothing to count the years from.
    type("txtInputAge", QString());
    goTo(3);
    type("txtDesiredRetirementAge", QStringLiteral("60"));
    next(w);
    EXPECT_EQ(gDefaultRetirementAge, 60);
    // Both figures from the first pass stay, so an empty age does not wipe them.
    EXPECT_EQ(gDefaultRetirementYear, 2049);
    EXPECT_EQ(gDefaultRetirementCurrentAge, 40);
}

TEST_F(GettingStartedWizard, ARateOfZeroOrAnEmptyRateIsRefusedAndNothingStored)
{
    goTo(2);
    const struct {
        const char* text;
        const char* message;
    } cases[] = {{"0", "The exchange rate you entered is not valid."}, {"-2", "The exchange rate you entered is not valid."},
                 {"", "The indicated field cannot be empty."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        type("txtInputExRate", QString::fromLatin1(c.text));
        // Counted afresh for each case, so that one refused step must bring exactly one message.
        const int before = dialogs->count();
        next(w);
        EXPECT_EQ(w->CurrentStep(), 2);
        ASSERT_EQ(dialogs->count(), before + 1);
        EXPECT_EQ(dialogs->last().text, QString::fromLatin1(c.message));
    }
    EXPECT_EQ(dialogs->last().text, QStringLiteral("The indicated field cannot be empty."));
    // The wizard refused to go on, and the rate from SetUp is still in the file.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT DollarRate AS v FROM lutISOCurrency WHERE Value=24")).toDouble(), 0.8);
}

TEST_F(GettingStartedWizard, SkippedChainsOpenNothingAndUntickedOnesRunInTurn)
{
    // The chained wizards open on leaving steps 4, 5 and 6, so the skip boxes must be ticked
    // before going beyond this point.
    goTo(4);
    skipChains(true);
    goTo(7);
    EXPECT_FALSE(window->NamedForm(QStringLiteral("frmWizardAddProperty")));
    // The whole list is compared: the task timer goes off once, and the home page is told once
    // when step 3 is left.
    EXPECT_EQ(calls(), (QStringList{"Tasks:TimerEnabled(0)", "Home:Signal(0)"})) << "the applied settings reach the home page";
    // Three steps back, from 7 to 4; the next check confirms that this leads back to the first
    // chained step.
    for (int i = 0; i < 3; ++i)
        w->cmdNav_Click(WizardFrame::NavBack);
    ASSERT_EQ(w->CurrentStep(), 4);
    skipChains(false);

    // Each chained wizard is closed as soon as it shows; the step it was opened from is still current then.
    QStringList seen;
    // The chained wizards appear while goTo is under way, so the test cannot close them from its
    // own sequence. A timer does it from the event loop.
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (const char* name : {"frmWizardAddProperty", "frmWizardAddLoan", "frmWizardAddPortfolio"})
            if (QWidget* other = window->NamedForm(QString::fromLatin1(name)); other && other->isVisible()) {
                // Noted as name@step:visible. "frmWizardAddLoan@5:0" means that the loan wizard
                // was open while this one stood at step 5 and was itself hidden.
                seen << QStringLiteral("%1@%2:%3").arg(QLatin1String(name)).arg(w->CurrentStep()).arg(w->isVisible() ? 1 : 0);
                other->close();
            }
    });
    closer.start();
    goTo(7);
    closer.stop();
    EXPECT_EQ(seen, (QStringList{"frmWizardAddProperty@4:0", "frmWizardAddLoan@5:0", "frmWizardAddPortfolio@6:0"}));
    // The main window must stay locked after the chained wizards have closed, because this wizard
    // is still open. The timer call checked below follows the same rule.
    EXPECT_FALSE(window->isEnabled());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_FALSE(calls().contains(QStringLiteral("Tasks:TimerEnabled(1)")));

    EXPECT_TRUE(w->FinishAllowed());
    w->cmdNav_Click(WizardFrame::NavFinish);
    // The wizard is deleted later and not at once, so w becomes null only after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(calls().last(), QStringLiteral("Tasks:TimerEnabled(1)"));
}

TEST_F(GettingStartedWizard, CancelAtAnyStepRestoresTheMainWindowAndKeepsWhatWasApplied)
{
    EXPECT_FALSE(window->isEnabled());
    EXPECT_TRUE(w->isEnabled());
    goTo(1);
    type("txtInputFirstName", QStringLiteral("Ann"));
    type("txtInputLastName", QStringLiteral("Lee"));
    next(w);
    const int owner = gDefaultOwnerID;
    EXPECT_GT(owner, 0);
    w->cmdNav_Click(WizardFrame::NavCancel);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(calls().last(), QStringLiteral("Tasks:TimerEnabled(1)"));
    // Cancel ends the wizard but does not undo steps already left: the owner set on step 1 stays.
    EXPECT_EQ(gDefaultOwnerID, owner);

    // Esc acts as Cancel on a later step.
    open();
    ASSERT_TRUE(w);
    goTo(3);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent straight to the wizard, so the outcome does not depend on which control has the focus.
    QCoreApplication::sendEvent(w, &esc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(GettingStartedWizard, ARateTheDataFileRefusesIsShownAndTheOldRateStays)
{
    // The trigger makes SQLite abort an update of this table, while reading it still works.
    run(QStringLiteral("CREATE TRIGGER refuseRate BEFORE UPDATE ON lutISOCurrency BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    goTo(2);
    type("txtInputExRate", QStringLiteral("1.5"));
    goTo(3);
    type("txtDesiredRetirementAge", QStringLiteral("67"));
    // Taken after step 2 has been left, so the one message counted below belongs to leaving step
    // 3, which is where the rate is stored.
    const int before = dialogs->count();
    next(w);
    // Unlike an invalid rate, a failed store does not hold the wizard back.
    EXPECT_EQ(w->CurrentStep(), 4);
    ASSERT_EQ(dialogs->count(), before + 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("The exchange rate could not be stored. The previous rate is kept."));
    EXPECT_DOUBLE_EQ(rates.GetDollarRate(24), 0.8) << "the currency object keeps the rate the file holds";
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT DollarRate AS v FROM lutISOCurrency WHERE Value=24")).toDouble(), 0.8);
    EXPECT_EQ(gDefaultRetirementAge, 67) << "the settings apply all the same";
    EXPECT_EQ(gDefaultHomeCurrency, 24);
}
