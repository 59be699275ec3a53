// The getting-started wizard's window (see frmwizardgettingstarted.h).
#include "frmwizardgettingstarted.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "convert/conversions.h"
#include "errorlog.h"
#include "lists/listroutines.h"
#include "lookups.h"
#include "mainwindow/frmmain.h"
#include "options/ratelist.h"
#include "qmglobal.h"
#include "sections/sectionfactory.h"
#include "sections/sectionpage.h"
#include "support/modqmspecific.h"
#include "settings/appstate.h"
#include "settings/registrydefaults.h"
#include "settings/retirementincome.h"
#include "settings/settings.h"
#include "validation/validateform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

// Walks a new user through eight steps and turns the answers into program-wide defaults, a contact
// and a stored dollar rate. The constructor builds the pages and fills the currency lists; OnNext
// then drives the rest: it validates the page shown, runs that step's action and moves on by one.
// The currency page is only checked when it is left; its choices are applied together with the
// retirement goals one step later, by applySettings. The three steps after that hand over to other
// wizards unless their skip box is ticked. The default owner is written as soon as its own page is
// left.
QM_REGISTER_FORM("frmWizardGettingStarted", frmWizardGettingStarted)

namespace {

constexpr int kUKPoundId = 24;
const QString kRateNotStored = QStringLiteral("The exchange rate could not be stored. The previous rate is kept.");

QLineEdit* lineEdit(const char* name)
{
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QComboBox* combo(const char* name)
{
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// The skip boxes share one object name, so the Index property tells them apart and SkipBox
// searches by both. For the loan and portfolio steps the index is not the step number.
QCheckBox* skipBox(int index)
{
    auto* box = new QCheckBox(QStringLiteral("Skip this step"));
    box->setObjectName(QStringLiteral("chkSkip"));
    box->setProperty("Index", index);
    return box;
}

QString rateText(double rate)
{
    return QString::number(rate, 'g', 15);
}

} // namespace

frmWizardGettingStarted::frmWizardGettingStarted(QWidget* parent)
    : WizardFrame(QStringLiteral("frmWizardGettingStarted"), QStringLiteral("Getting Started"), parent)
{
    // The order of these AddStep calls has to match the Step enum, because the rows, OnNext and
    // SkipBox address the pages through it. A step added or moved here needs the same change
    // there, or rows land on the wrong page and the wrong action runs.
    AddStep(QStringLiteral("Welcome"), QStringLiteral("Welcome to ") + qm::kProductTitle + QStringLiteral("!"),
            {QStringLiteral("The next few screens will walk you through the process of setting up all the basic details that you'll "
                            "need to get you up and running!"),
             QStringLiteral("All the information you enter here can be modified at a later date, so if you're not sure of "
                            "something, just enter your best estimate."),
             QStringLiteral("Click the 'Next' button below to continue  >>")});

    AddStep(QStringLiteral("About you"), QStringLiteral("About you"),
            {QStringLiteral("Before we go on, we need to get some information about you. This information will be used to set "
                            "sensible defaults for later sections."),
             QStringLiteral("The person you enter below will be used as the default 'owner' for any new assets you enter (you can "
                            "override this if you want).")});
    txtInputFirstName = lineEdit("txtInputFirstName");
    txtInputLastName = lineEdit("txtInputLastName");
    txtInputAge = lineEdit("txtInputAge");
    AddRow(StepAboutYou, QStringLiteral("First Name:"), txtInputFirstName, QStringLiteral("TEXTINPUT"), 25);
    AddRow(StepAboutYou, QStringLiteral("Last Name:"), txtInputLastName, QStringLiteral("TEXTINPUT"), 25);
    AddRow(StepAboutYou, QStringLiteral("Age:"), txtInputAge, QStringLiteral("INTEGERINPUT"), 25);
    // Only digits and "." can be typed into the age (editing keys work as usual).
    txtInputAge->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), txtInputAge));
    AddRow(StepAboutYou, QString(), skipBox(StepAboutYou));

    AddStep(QStringLiteral("Setting up Currencies"), QStringLiteral("Currency"),
            {QStringLiteral("You can add and manage assets in any currency you like, but in order to compare them in the same 'home' "
                            "currency, Quillmoor needs to know a few details."),
             QStringLiteral("Asset values will be converted and shown in your home (or 'base') currency in all reports. Set your home "
                            "currency to the currency you feel comfortable with - you can change this at any time from the Options "
                            "window."),
             QStringLiteral("When you enter a new asset, the default currency will be used to set the 'currency' field "
                            "automatically.")});
    cmbInputDefaultCurrency = combo("cmbInputDefaultCurrency");
    cmbInputHomeCurrency = combo("cmbInputHomeCurrency");
    txtInputExRate = lineEdit("txtInputExRate");
    txtInputExRate->setText(QStringLiteral("1"));
    AddRow(StepCurrencies, QStringLiteral("Default currency:"), cmbInputDefaultCurrency);
    AddRow(StepCurrencies, QStringLiteral("Home currency:"), cmbInputHomeCurrency);
    AddRow(StepCurrencies, QStringLiteral("One US$ buys:"), txtInputExRate, QStringLiteral("#VALUEINPUT"), 25,
           QStringLiteral("Enter the exchange rate in terms of how many you can buy for one US dollar"));

    AddStep(QStringLiteral("Your Retirement Goals"), QStringLiteral("Your Retirement Goals"),
            {QStringLiteral("Setting goals for your retirement will enable Quillmoor to monitor your progress. If you are already "
                            "retired, just enter your current income below.")});
    txtDesiredRetirementAge = lineEdit("txtDesiredRetirementAge");
    txtDesiredRetirementIncome = lineEdit("txtDesiredRetirementIncome");
    AddRow(StepRetirement, QStringLiteral("Desired retirement age:"), txtDesiredRetirementAge, QStringLiteral("INTEGERINPUT"), 25);
    AddRow(StepRetirement, QStringLiteral("Desired annual income after retirement (before tax):"), txtDesiredRetirementIncome,
           QStringLiteral("CURRENCYINPUT"), 25);
    AddRow(StepRetirement, QString(), skipBox(StepRetirement));

    AddStep(QStringLiteral("Add Properties and Assets"), QStringLiteral("Add some properties & assets"),
            {QStringLiteral("Your property and asset records form the heart of the database. Other items such as loans, agreements "
                            "and transactions are all related to these items."),
             QStringLiteral("Click on the 'Next' button and you'll be taken to the 'Add Asset' wizard. Once complete you will return "
                            "here to complete the other steps in turn.")});
    AddRow(StepProperties, QString(), skipBox(4));

    AddStep(QStringLiteral("Loan Information"), QStringLiteral("Any loans or mortgages?"),
            {QStringLiteral("If you have any loans that have been used for your investments, enter them now. You can associate a loan "
                            "against a single property, asset or portfolio (if you already have any set up)."),
             QStringLiteral("Tip: You can also enter non-mortgage loans if you want them considered later.")});
    // Box 6 belongs to step 5 (StepLoans) and box 5 to step 6 (StepPortfolios). SkipBox holds the
    // same crossing, so the numbers must change in both places or in neither.
    AddRow(StepLoans, QString(), skipBox(6));

    AddStep(QStringLiteral("Organise into Portfolios"), QStringLiteral("Organise your properties"),
            {QStringLiteral("Now that you've entered some properties, you can organise these into administrative groups by creating "
                            "portfolios."),
             QStringLiteral("Portfolios are optional, but are a great way of managing and evaluating properties together as a "
                            "group.")});
    AddRow(StepPortfolios, QString(), skipBox(5));

    AddStep(QStringLiteral("Finished"), QStringLiteral("You've finished the startup wizard!"),
            {QStringLiteral("We're all done collecting information and the wizard is ready to make the changes requested."),
             QStringLiteral("There are a number of ways to work with your data from now on:"),
             QStringLiteral("\u2022 Use the individual wizards to add and amend information"),
             QStringLiteral("\u2022 Work directly on the data by viewing and updating the property sheets"),
             QStringLiteral("\u2022 Move between the main sections using the toolbar at the top of the screen, and change views using "
                            "the links on the left of the page.")});

    // The currency's Value has to become the item data, since the later lookups go by it. With no
    // data file open both lists stay empty and applySettings leaves the currency settings alone.
    if (gDBAccess)
        FillComboFromLUT(gDBAccess, cmbInputDefaultCurrency, QStringLiteral("SELECT Value, Description FROM lutISOCurrency ORDER BY Description"),
                         QStringLiteral("Description"), QStringLiteral("Value"));
    CopyComboItems(cmbInputDefaultCurrency, cmbInputHomeCurrency);
    // The activated signal comes only when the user picks an entry, not from setCurrentIndex, so
    // SetDefaults has to call the same rule itself.
    connect(cmbInputHomeCurrency, &QComboBox::activated, this, [this] { cmbInputHomeCurrency_Click(); });
    SetDefaults();
    ShowStep(StepWelcome);
}

// Translates the step into the box's Index and searches the window's children for it: StepLoans
// (5) looks for 6, StepPortfolios (6) for 5, and StepRetirement (3) for 3. A box is found only
// once it is in this window's object tree. A step without a matching box gives null.
QCheckBox* frmWizardGettingStarted::SkipBox(int step) const
{
    const int index = step == StepProperties ? 4 : step == StepLoans ? 6 : step == StepPortfolios ? 5 : step;
    for (QCheckBox* box : findChildren<QCheckBox*>(QStringLiteral("chkSkip")))
        if (box->property("Index").toInt() == index)
            return box;
    return nullptr;
}

int frmWizardGettingStarted::comboId(const QComboBox* combo) const
{
    return GetComboItemData(combo);
}

void frmWizardGettingStarted::SetDefaults()
{
    // The data file's own currencies; the localisation's only where the file names none the list holds, so
    // that passing through never switches a file to another currency.
    const int localised = gDefaultLocalisation == QLatin1String("UK") ? kUKPoundId : qm::options::kUSDollarId;
    // A setting of 0 or below counts as not set and is not searched for. With the UK localisation,
    // a setting of 68 that the list holds selects 68, while a setting of 0, or an id the list
    // lacks, selects 24.
    auto select = [localised](QComboBox* list, int setting) {
        const int index = setting > 0 ? FindComboItemData(list, setting) : -1;
        list->setCurrentIndex(index >= 0 ? index : FindComboItemData(list, localised));
    };
    select(cmbInputDefaultCurrency, gDefaultCurrency);
    select(cmbInputHomeCurrency, gDefaultHomeCurrency);
    cmbInputHomeCurrency_Click();
}

void frmWizardGettingStarted::cmbInputHomeCurrency_Click()
{
    const int id = comboId(cmbInputHomeCurrency);
    if (id == qm::options::kUSDollarId) {
        // One US dollar buys one US dollar, so the rate is fixed at 1 and locked. checkRate still
        // accepts this text, and applySettings does not store a rate for the dollar.
        txtInputExRate->setText(QStringLiteral("1"));
        txtInputExRate->setStyleSheet(QString());
        txtInputExRate->setEnabled(false);
        return;
    }
    txtInputExRate->setEnabled(true);
    txtInputExRate->setStyleSheet(QStringLiteral("background-color: white;"));
    // The stored rate, so that passing through does not overwrite a known rate.
    if (auto* rates = qobject_cast<clsExchangeRates*>(gExRate); rates && id > 0) {
        // With no stored rate above 0 the box keeps the text it already shows and stays editable.
        const double rate = rates->GetDollarRate(id);
        if (rate > 0)
            txtInputExRate->setText(rateText(rate));
    }
}

// Leaving a step takes three stages: the field check of the page, the step's own action, then the
// move to the next page. Of the actions only checkRate can hold the user on the page; a default
// owner or dollar rate that cannot be written is reported or logged, and the wizard still moves
// on.
void frmWizardGettingStarted::OnNext()
{
    const int step = CurrentStep();
    if (step >= StepFinished)
        return;
    if (!ValidateCurrentStep())
        return;
    switch (step) {
    case StepAboutYou:
        addDefaultOwner();
        break;
    case StepCurrencies:
        // Only a check: nothing is stored until the retirement step is left, so a user who stops
        // here has changed no currency setting.
        if (!checkRate())
            return;
        break;
    case StepRetirement:
        applySettings();
        break;
    case StepProperties:
        // SkipBox can return null and these three calls do not test for it. They rely on the
        // constructor giving each chaining step its box, which a new chaining step needs too.
        if (!SkipBox(StepProperties)->isChecked())
            runChained(QStringLiteral("frmWizardAddProperty"));
        break;
    case StepLoans:
        if (!SkipBox(StepLoans)->isChecked())
            runChained(QStringLiteral("frmWizardAddLoan"));
        break;
    case StepPortfolios:
        if (!SkipBox(StepPortfolios)->isChecked())
            runChained(QStringLiteral("frmWizardAddPortfolio"));
        break;
    default:
        break;
    }
    // While a chained wizard runs, this window can be closed as well, and ShowStep must not then
    // bring up a page of a wizard that has gone. Both tests are needed: chaining hides the window,
    // so being hidden alone does not mean that it was closed.
    if (!IsOpen() && !isVisible())
        return;
    ShowStep(step + 1);
}

// Adds the user as a contact through the Contacts page and makes that contact the default owner.
// The page's method is reached through Qt's meta-object, by its exact signature, so a changed name
// or parameter type there shows up here as a command that is not available, not as a build error.
void frmWizardGettingStarted::addDefaultOwner()
{
    const QString name = txtInputFirstName->text() + QLatin1Char(' ') + txtInputLastName->text();
    // Two empty boxes still give a single space, hence the trim before the test. Without a name
    // the present default owner stays.
    if (name.trimmed().isEmpty())
        return;
    auto* main = qm::shell::frmMain::instance();
    QObject* contacts = main ? main->UserForm(QStringLiteral("Contacts")) : nullptr;
    if (!contacts || contacts->metaObject()->indexOfMethod("AddCheckContact(QString,bool)") < 0) {
        qm::shell::CommandNotAvailable(QStringLiteral("AddCheckContact"), this);
        return;
    }
    int id = 0;
    try {
        // The direct connection runs the method before this statement ends, so id is filled in
        // when it is tested below. If it stays 0, the default owner is left unchanged.
        QMetaObject::invokeMethod(contacts, "AddCheckContact", Qt::DirectConnection, Q_RETURN_ARG(int, id), Q_ARG(QString, name),
                                  Q_ARG(bool, false));
    } catch (const qm::QmError& e) {
        LogError(e.number(), QStringLiteral("frmWizardGettingStarted: the default owner could not be added: ") + e.description());
        TellOK(qm::kProductTitle, e.description());
        return;
    }
    if (id <= 0)
        return;
    // Set before the name parts are written: if that update fails it is only logged, and the new
    // default owner stands.
    gDefaultOwnerID = id;
    // The owner's contact keeps the name's two parts, for letters and the contact's own record; a contact
    // that has them already keeps its own.
    if (gDBAccess
        && gDBAccess->RunCommand(QStringLiteral("UPDATE tblContacts SET FirstName=?, LastName=? WHERE ContactID=? AND "
                                                "IFNULL(FirstName,'')='' AND IFNULL(LastName,'')=''"),
                                 {txtInputFirstName->text().trimmed(), txtInputLastName->text().trimmed(), id})
               != 0)
        LogError(0, QStringLiteral("frmWizardGettingStarted: the default owner's first and last name could not be stored"));
}

bool frmWizardGettingStarted::checkRate()
{
    // ">" of the field check lets 0 through; a rate of 0 or below would break every conversion.
    const QString text = txtInputExRate->text();
    if (!qm::IsRegionalNumber(text) || StrToDbl(text) <= 0) {
        TellOK(qm::options::kInvalidRateTitle, qm::options::kInvalidRateMessage);
        txtInputExRate->setFocus();
        txtInputExRate->selectAll();
        return false;
    }
    return true;
}

// Each value is applied on its own and only when it is above 0, so a box that yields no number
// leaves its setting as it was. The age comes from the About you page, the currencies and the rate
// from the page before this one.
void frmWizardGettingStarted::applySettings()
{
    // The leading whole numbers of the two boxes ("40 years" reads as 40, "abc" as 0).
    const int retirementAge = int(qm::LeadingNumber(txtDesiredRetirementAge->text()));
    const int age = int(qm::LeadingNumber(txtInputAge->text()));
    // The year needs both ages: in 2030, an age of 40 and a goal of 65 give 2030 + 25 = 2055. With
    // only one of them given the year stays as it was, while that one age is still taken over
    // below.
    if (retirementAge > 0 && age > 0)
        gDefaultRetirementYear = qm::Clock::today().year() + (retirementAge - age);
    if (age > 0)
        gDefaultRetirementCurrentAge = qint16(age);
    if (retirementAge > 0)
        gDefaultRetirementAge = retirementAge;
    // The income goes where the retirement planner and the home page read the goal.
    const double income = StrToDbl(txtDesiredRetirementIncome->text());
    if (income > 0) {
        gRetirementIncomeRequirement = income;
        gDefaultDesiredRetirementIncome = income;
    }
    // A list with nothing chosen (no currency table) leaves its setting as it was.
    const int home = comboId(cmbInputHomeCurrency);
    const int currency = comboId(cmbInputDefaultCurrency);
    if (home > 0)
        gDefaultHomeCurrency = home;
    if (currency > 0)
        gDefaultCurrency = currency;
    // The dollar is left out because the rates are counted per dollar, which makes its own rate 1
    // by definition.
    if (home > 0 && home != qm::options::kUSDollarId)
        storeDollarRate(home, StrToDbl(txtInputExRate->text()));
    // The home page's retirement goal and its figures in the home currency follow the new settings.
    if (auto* main = qm::shell::frmMain::instance())
        main->NotifyOfUpdate(QStringLiteral("DEFA"));
}

void frmWizardGettingStarted::storeDollarRate(int currency, double rate)
{
    if (rate <= 0)
        return;
    bool stored = false;
    if (gDBAccess) {
        try {
            // UpdateField gives 0 on success. A nonzero result and a raised QmError both end with
            // stored false, so the single block at the end reports either.
            stored = gDBAccess->UpdateField({QStringLiteral("DollarRate")}, {rate}, QStringLiteral("lutISOCurrency"),
                                            QStringLiteral("SELECT * FROM lutISOCurrency WHERE Value=?"), {currency})
                     == 0;
        } catch (const qm::QmError&) {
            stored = false;
        }
    }
    // The currency object takes the rate only once the data file holds it, so the two never disagree.
    if (stored) {
        auto* rates = qobject_cast<clsExchangeRates*>(gExRate);
        stored = rates && rates->SetDollarRate(currency, rate) == 0;
    }
    if (!stored) {
        LogError(0, QStringLiteral("frmWizardGettingStarted: the dollar rate of currency %1 could not be stored").arg(currency));
        TellOK(qm::kProductTitle, kRateNotStored);
    }
}

void frmWizardGettingStarted::runChained(const QString& formName)
{
    // RunChained hides this window and waits in a local event loop until the other wizard has gone; a
    // missing wizard has been reported by the main window already.
    RunChained(formName);
}
