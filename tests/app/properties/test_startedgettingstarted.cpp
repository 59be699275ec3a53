// The getting-started wizard in the started program: the contact it adds reaches every list of contacts, its
// currency steps start from the data file's own settings, its retirement income is the goal the home page
// and the retirement planner read; and the property wizard's address captions follow the chosen country.
#include "startedprogram.h"

#include "controls/vbuflattextbutton.h"
#include "home/frmuserhome.h"
#include "lists/controlroutines.h"
#include "lists/listroutines.h"
#include "settings/registrydefaults.h"
#include "settings/settings.h"
#include "wizard/wizardframe.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QStandardItemModel>

namespace {

using qm::shell::WizardFrame;

// Drives the running program the way a user would, through menus, toolbar pages, side bar links
// and wizard buttons, then checks both what the widgets show and what the tables hold. Data the
// program must find at startup goes in with prepare() before start(). After that, open() stores
// the wizard in the one shared pointer that in(), press() and next() work on, so it has to come
// before them. Pages are left and entered again with toolbar() where a test wants to see them
// after a change.
class StartedGettingStarted : public qm::test::StartedProgramTest {
protected:
    // Needs open() to have set the wizard. The result is null when no child has both this name and
    // type T, so name a concrete T only where its own members are read.
    template <typename T = QWidget> T* in(const char* name) const { return wizard->findChild<T*>(QLatin1String(name)); }
    // The wizard from the Wizards menu.
    void open(const char* item, const char* form)
    {
        menu(QLatin1String(item));
        wizard = qobject_cast<WizardFrame*>(main->NamedForm(QLatin1String(form)));
        ASSERT_TRUE(wizard);
    }
    void press(int button)
    {
        click(wizard->NavButtonAt(button));
        // Objects released with deleteLater() normally wait for the event loop; sending the
        // deferred deletes here destroys them before the test goes on. If the wizard itself is
        // among them, the guarded pointer turns null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void next()
    {
        // A step that refuses its input leaves the wizard where it was, so comparing the step
        // number before and after the click detects it. The text of the last dialog is then
        // printed, as it probably tells why.
        const int step = wizard->CurrentStep();
        press(WizardFrame::NavNext);
        ASSERT_NE(wizard->CurrentStep(), step) << "step " << step << " kept: " << dialogs->last().text.toStdString();
    }
    // Matches the exact display name, so 1 proves both that the contact was added and that it was
    // not added twice.
    int contacts(const QString& name) { return value(QStringLiteral("SELECT COUNT(*) FROM tblContacts WHERE DisplayName=?"), {name}).toInt(); }
    // The home page's statistics line of the retirement goal.
    QString retirementLine() const
    {
        auto* home = qobject_cast<frmUserHome*>(main->UserForm(QStringLiteral("Home")));
        QStandardItemModel* stats = home ? home->ListModel(QStringLiteral("lvwStats")) : nullptr;
        // Testing the model first makes a missing home page or list end the loop at once. The line
        // is found by the key in its item data, because its text changes with the goal.
        for (int r = 0; stats && r < stats->rowCount(); ++r)
            if (stats->item(r, 0)->data(Qt::UserRole + 1).toString() == QLatin1String("STAT:RETIREMENTAGE"))
                return stats->item(r, 0)->text();
        // Differs from the set-up prompt and from a projection, so an absent line is not taken for
        // either.
        return QStringLiteral("<no line>");
    }

    // Guarded because the program owns the wizard and may delete it, for instance after Cancel; a
    // plain pointer would be left dangling.
    QPointer<WizardFrame> wizard;
};

TEST_F(StartedGettingStarted, TheContactItAddsReachesTheAssetRegistersOwners)
{
    start();
    // The Assets page is opened before the contact exists, so a list of owners filled at that time
    // cannot contain the new name.
    toolbar(QStringLiteral("Assets"));
    open("mnuWizardGettingStarted", "frmWizardGettingStarted");
    next();
    type(in("txtInputFirstName"), QStringLiteral("Siobhan"));
    // The apostrophe would break any SQL that pasted the name in unescaped.
    type(in("txtInputLastName"), QStringLiteral("O'Neill"));
    next();
    // Cancelling after the name step must not undo the contact: the row is expected to be there
    // already.
    press(WizardFrame::NavCancel);
    ASSERT_EQ(contacts(QStringLiteral("Siobhan O'Neill")), 1);

    toolbar(QStringLiteral("Home"));
    toolbar(QStringLiteral("Assets"));
    auto* owners = main->UserForm(QStringLiteral("Properties and Assets"))->findChild<QComboBox*>(QStringLiteral("cmbInputOwnerID"));
    ASSERT_TRUE(owners);
    int listed = 0;
    // Each match adds 1, so the total tells a missing entry (0) from a repeated one (2).
    for (int i = 0; i < owners->count(); ++i)
        listed += owners->itemText(i) == QLatin1String("Siobhan O'Neill");
    EXPECT_EQ(listed, 1) << "the register's owner list has the new contact";

    // A holding entered with that owner typed takes that contact; no second one is made.
    QWidget* page = main->UserForm(QStringLiteral("Properties and Assets"));
    sideBarLink(0); // "Add new asset"
    type(FindControl(QStringLiteral("txtInputName"), page), QStringLiteral("Gull Cottage"));
    type(FindControl(QStringLiteral("txtInputPurchaseCost"), page), QStringLiteral("150000"));
    type(owners, QStringLiteral("Siobhan O'Neill"));
    click(FindControl(QStringLiteral("cmdEnter"), page, 0));
    const QVariant owner = value(QStringLiteral("SELECT OwnerID FROM tblProperties WHERE PropertyName='Gull Cottage'"));
    // An invalid value means no such property row was stored; the last dialog then usually holds
    // the reason.
    ASSERT_TRUE(owner.isValid()) << dialogs->last().text.toStdString();
    EXPECT_EQ(contacts(QStringLiteral("Siobhan O'Neill")), 1);
    // The property must hold the contact's ID, not the name that was typed.
    EXPECT_EQ(owner, value(QStringLiteral("SELECT ContactID FROM tblContacts WHERE DisplayName=?"), {QStringLiteral("Siobhan O'Neill")}));
}

TEST_F(StartedGettingStarted, CurrencyStepsStartFromTheFilesOwnSettings)
{
    // A file in pounds, on an installation whose localisation is not "UK".
    prepare(QStringLiteral("UPDATE tblSettings SET DefaultHomeCurrency=24, DefaultCurrency=14"));
    prepare(QStringLiteral("UPDATE lutISOCurrency SET DollarRate=0.8 WHERE Value=24"));
    start();
    // Guards the premise: with "UK" here, pounds could come from the installation's default
    // instead of the file.
    ASSERT_NE(gDefaultLocalisation, QStringLiteral("UK"));
    toolbar(QStringLiteral("Home"));
    open("mnuWizardGettingStarted", "frmWizardGettingStarted");
    next();
    next();
    ASSERT_EQ(wizard->CurrentStep(), 2);
    EXPECT_EQ(GetComboItemData(in<QComboBox>("cmbInputHomeCurrency")), 24);
    EXPECT_EQ(GetComboItemData(in<QComboBox>("cmbInputDefaultCurrency")), 14);
    EXPECT_EQ(in<QLineEdit>("txtInputExRate")->text(), QStringLiteral("0.8"));
    next();
    next(); // the settings are applied on leaving the retirement step
    EXPECT_EQ(gDefaultHomeCurrency, 24) << "passing through keeps the file in pounds";
    EXPECT_EQ(gDefaultCurrency, 14);
    // The rate shown as 0.8 must survive being applied, not just be displayed correctly.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT DollarRate FROM lutISOCurrency WHERE Value=24")).toDouble(), 0.8);
}

TEST_F(StartedGettingStarted, ThePropertyWizardsAddressCaptionsFollowTheChosenCountry)
{
    start();
    ASSERT_NE(gDefaultLocalisation, QStringLiteral("UK"));
    toolbar(QStringLiteral("Assets"));
    open("mnuWizardsAddProperty", "frmWizardAddProperty");
    next(); // a property
    type(in("txtInputName"), QStringLiteral("12 Harbour Row"));
    next();
    next();
    // The step number is not the count of presses: three presses give 4 here, while two give 2 in
    // the currency test.
    ASSERT_EQ(wizard->CurrentStep(), 4);
    auto* country = in<QComboBox>("cmbInputCountry");
    // The United Kingdom is preselected even though the installation's localisation is not "UK",
    // and the captions must agree with the country.
    EXPECT_EQ(country->currentText(), QStringLiteral("United Kingdom"));
    EXPECT_EQ(in<QLabel>("lblCounty")->text(), QStringLiteral("Area"));
    EXPECT_EQ(in<QLabel>("lblPostcode")->text(), QStringLiteral("Postcode"));
    // "United " begins both names; the S is what makes the entry settle on United States, and the
    // captions must change with it.
    type(country, QStringLiteral("United S"));
    ASSERT_EQ(country->currentText(), QStringLiteral("United States"));
    EXPECT_EQ(in<QLabel>("lblCounty")->text(), QStringLiteral("State"));
    EXPECT_EQ(in<QLabel>("lblPostcode")->text(), QStringLiteral("ZIP code"));
    press(WizardFrame::NavCancel);
}

TEST_F(StartedGettingStarted, TheRetirementIncomeIsTheGoalTheHomePageAndThePlannerRead)
{
    // Inserted before start() so that the property, with its value, growth and income, is already
    // in the file when the program loads it.
    prepare(QStringLiteral("INSERT INTO tblProperties (PropertyID, PropertyName, TransactionAccountID, Currency, CurrentValue, "
                           "CapitalAppreciation, EstimatedIncome, Active) VALUES (1, 'Mill House', 1, 24, 700000, 0.03, 18000, 1)"));
    start();
    toolbar(QStringLiteral("Home"));
    // Establishes the starting state, without which the later change of this line would prove
    // nothing.
    ASSERT_EQ(retirementLine(), QStringLiteral("<Click to set up retirement goals>"));

    open("mnuWizardGettingStarted", "frmWizardGettingStarted");
    next();
    type(in("txtInputAge"), QStringLiteral("40"));
    next();
    next();
    type(in("txtDesiredRetirementAge"), QStringLiteral("65"));
    type(in("txtDesiredRetirementIncome"), QStringLiteral("30000"));
    next();
    // The goal was applied by the preceding next(), so Cancel only ends the wizard and the entries
    // must persist.
    press(WizardFrame::NavCancel);

    // Going through another page makes Home be entered afresh before its line is read again.
    toolbar(QStringLiteral("Loans"));
    toolbar(QStringLiteral("Home"));
    EXPECT_NE(retirementLine(), QStringLiteral("<Click to set up retirement goals>"));
    // The inequality above would also hold for a missing line; this check demands a real
    // projection.
    EXPECT_TRUE(retirementLine().startsWith(QStringLiteral("Your projected retirement"))) << retirementLine().toStdString();

    sideBarLink(8); // "When can you retire?"
    QWidget* planner = main->GetActiveDynamicForm();
    ASSERT_TRUE(planner);
    auto* income = planner->findChild<QLineEdit*>(QStringLiteral("txtIncomeRequirement"));
    ASSERT_TRUE(income);
    // The planner must show the very figure typed into the wizard, which ties both to the same
    // stored goal.
    EXPECT_EQ(income->text(), QStringLiteral("30000"));
}

} // namespace
