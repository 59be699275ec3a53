// The add-loan wizard (see frmwizardaddloan.h).
#include "frmwizardaddloan.h"

#include "addloanwizardsteps.h"
#include "clock.h"
#include "clsadoaccess.h"
#include "controls/datepicker.h"
#include "db/lookups.h"
#include "errorlog.h"
#include "frmuserloans.h"
#include "lists/controlroutines.h"
#include "lists/listroutines.h"
#include "mainwindow/frmmain.h"
#include "sections/sectionfactory.h"
#include "settings/appstate.h"
#include "settings/settings.h"
#include "support/modqmspecific.h"
#include "validation/validateform.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>

#include <cmath>

namespace qm::loans {

namespace {

// Collects the details of one new loan step by step, then has the Loans page save it. The steps
// and their controls are built at construction, while Form_Load fills the lists, sets defaults and
// shows the first step. OnNext checks the current step before moving on, and the chosen
// association helps decide which step follows. OnFinish calls CommitWizard, which copies the
// answers into the Loans page's own inputs, runs that page's Enter command and reads back the new
// loan's ID. An ID of 0 counts as failure.
const QString kFormName = QStringLiteral("frmWizardAddLoan");

QComboBox* list(const QString& name, bool editable = false)
{
    auto* c = new QComboBox;
    c->setObjectName(name);
    c->setEditable(editable);
    // Without NoInsert, pressing Enter on a typed name would add a list item that carries no ID.
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QLineEdit* box(const QString& name, const QString& tag)
{
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setProperty("Tag", tag);
    return e;
}

// A box with its unit after it; the box keeps its own name and tag.
QWidget* withUnit(QWidget* control, const QString& unit)
{
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(control, 1);
    l->addWidget(new QLabel(unit));
    return w;
}

// Options of one group share an object name, so the Index property is what tells them apart.
QRadioButton* option(const QString& name, int index, const QString& caption, const QString& tip = QString())
{
    auto* o = new QRadioButton(caption);
    o->setObjectName(name);
    o->setProperty("Index", index);
    if (!tip.isEmpty())
        o->setToolTip(tip);
    return o;
}

// The term box holds years; the loan's term is that in whole months.
double termMonths(const QLineEdit* years)
{
    // Rounding keeps the term a whole number of months: 25 years gives 300, 2.5 gives 30, and 0.3
    // gives 3.6, which becomes 4.
    return std::round(qm::LeadingNumber(years->text()) * 12);
}

// Returns null when there is no main window or when the form found under that name is not a
// frmUserLoans, so callers must test the result.
frmUserLoans* loansPage()
{
    qm::shell::frmMain* main = qm::shell::frmMain::instance();
    return main ? qobject_cast<frmUserLoans*>(main->UserForm(QStringLiteral("Loans"))) : nullptr;
}

} // namespace

frmWizardAddLoan::frmWizardAddLoan(QWidget* parent)
    : WizardFrame(kFormName, QStringLiteral("Add Loan"), parent)
{
    buildSteps();
}

// The order of the AddStep calls fixes the step numbers, and each AddRow names its step by that
// number. Inserting or moving a step means renumbering the rows after it and keeping kLenderStep,
// kFinancialStep and the next and previous step functions in agreement.
void frmWizardAddLoan::buildSteps()
{
    AddStep(QStringLiteral("Name This Loan Account"), QStringLiteral("What do you want to call this loan account?"),
            {QStringLiteral("In order to distinguish this loan from any others, give it a unique but recognisable name.")});
    m_displayName = box(QStringLiteral("txtDisplayName"), QStringLiteral("#TEXTINPUT"));
    AddRow(0, QString(), m_displayName, QStringLiteral("#TEXTINPUT"), 50);

    AddStep(QStringLiteral("Loan Association Type"), QStringLiteral("Should this loan be associated with a property, asset or portfolio?"),
            {QStringLiteral("Most loans will be linked to a particular property or asset. However, if you will not be using the money "
                            "specifically for one property, the loan can be considered against a portfolio.")});
    const QStringList captions = {QStringLiteral("A property"), QStringLiteral("An asset"), QStringLiteral("A portfolio"),
                                  QStringLiteral("Nothing (no association)")};
    // Index runs from 1 while the list runs from 0, so the option at position i stands for
    // association i + 1. SelectedAssociation, Form_Load and CommitWizard all rely on this caption
    // order.
    for (int i = 0; i < captions.size(); ++i) {
        m_association << option(QStringLiteral("optInputAssociationWith"), i + 1, captions.at(i));
        AddRow(1, i == 0 ? QStringLiteral("Associate with:") : QString(), m_association.last());
    }
    m_association.first()->setChecked(true);

    const char* const itemSteps[][3] = {
        {"Loan Associated With Which Property?", "Which property is the loan associated with?",
         "If this loan is secured against an property, select it below."},
        {"Loan Associated With Which Asset?", "Which asset is the loan associated with?",
         "If this loan is secured against an asset, select the asset below."},
        {"Loan Associated With Which Portfolio?", "Which portfolio is the loan associated with?",
         "In addition to individual assets or properties, loans can be set against an entire portfolio. You could, for example "
         "have a portfolio containing nothing but loans which represent your credit card debt."}};
    // One step per kind of item, in the same order as the first three association options.
    // Position 0 is the property list on step 2, and position 2 is the portfolio list on step 4.
    // The three combos share one object name and differ by Index.
    for (int i = 0; i < 3; ++i) {
        AddStep(QLatin1String(itemSteps[i][0]), QLatin1String(itemSteps[i][1]), {QLatin1String(itemSteps[i][2])});
        auto* items = list(QStringLiteral("cmbInputLoanAssociationID"));
        items->setProperty("Index", i + 1);
        m_items << items;
        AddRow(2 + i, QStringLiteral("Loan associated with:"), items, QStringLiteral("#dummy"));
    }

    AddStep(QStringLiteral("About the Lender"), QStringLiteral("Who is the lender?"),
            {QStringLiteral("Select the lender from the contact list, or type a new name to automatically create the new contact.")});
    m_lender = list(QStringLiteral("cmbInputLender"), true);
    AddRow(5, QStringLiteral("Lender:"), m_lender, QStringLiteral("TEXTINPUT"));
    AttachAutoComplete(m_lender);

    AddStep(QStringLiteral("Type of Loan"), QStringLiteral("What type of loan is it?"),
            {QStringLiteral("There are numerous types and styles of lending. Enter the details that best match your loan.")});
    m_loanType = list(QStringLiteral("cmbInputLoanType"));
    m_interestType = list(QStringLiteral("cmbInputInterestType"));
    AddRow(6, QStringLiteral("Loan type:"), m_loanType, QStringLiteral("DUMMY"));
    AddRow(6, QStringLiteral("Interest style:"), m_interestType, QStringLiteral("DUMMY"));

    AddStep(QStringLiteral("Loan Financial Details"), QStringLiteral("The financial details"),
            {QStringLiteral("Enter the basic loan details below. You can record more details if you wish later in the 'Loans' section.")});
    m_initialAmount = box(QStringLiteral("txtInputInitialAmount"), QStringLiteral("CURRENCYINPUT"));
    m_outstanding = box(QStringLiteral("txtInputAmountOutstanding"), QStringLiteral("#CURRENCYINPUT"));
    m_outstanding->setToolTip(QStringLiteral("The amount you still owe the lender. You can find this on your latest mortgage statement."));
    m_interestRate = box(QStringLiteral("txtInputInterestRate"), QStringLiteral("#PERCENTINPUT"));
    m_term = box(QStringLiteral("txtInputTerm"), QStringLiteral("VALUEINPUT"));
    // The box holds years, so this default reaches the Loans page as 300 months.
    m_term->setText(QStringLiteral("25"));
    m_startDate = new QDateEdit;
    m_startDate->setObjectName(QStringLiteral("txtInputStartDate"));
    m_startDate->setProperty("Tag", QStringLiteral("DATEFIELD"));
    m_startDate->setCalendarPopup(true);
    qm::KeepTypedDateParts(m_startDate);
    m_calculationPeriod = list(QStringLiteral("cmbInputInterestCalculationPeriod"));
    m_currency = list(QStringLiteral("cmbInputCurrency"));
    AddRow(7, QStringLiteral("Initial Loan:"), m_initialAmount, QStringLiteral("CURRENCYINPUT"), 50);
    AddRow(7, QStringLiteral("Outstanding:"), m_outstanding, QStringLiteral("#CURRENCYINPUT"), 50, m_outstanding->toolTip());
    // The row receives the wrapper widget, so the tag is not passed here; it already sits on the
    // box inside.
    AddRow(7, QStringLiteral("Interest Rate:"), withUnit(m_interestRate, QStringLiteral("%")));
    AddRow(7, QStringLiteral("Term:"), withUnit(m_term, QStringLiteral("years")));
    AddRow(7, QStringLiteral("Loan start date:"), m_startDate, QStringLiteral("DATEFIELD"));
    AddRow(7, QStringLiteral("Payments made:"), m_calculationPeriod, QStringLiteral("DUMMY"));
    AddRow(7, QStringLiteral("Currency:"), m_currency, QStringLiteral("DUMMY"));

    AddStep(QStringLiteral("Loan Notes"), QStringLiteral("Any more notes?"),
            {QStringLiteral("Add any further information that you feel is relevant in the text box below.")});
    m_notes = new QTextEdit;
    m_notes->setObjectName(QStringLiteral("txtInputNotes"));
    // Only plain text is accepted because CommitWizard carries the notes over as plain text, and
    // any formatting would be lost there.
    m_notes->setAcceptRichText(false);
    // Tab moves on to the next control instead of being typed into the notes.
    m_notes->setTabChangesFocus(true);
    AddRow(8, QStringLiteral("Notes:"), m_notes);

    AddStep(QStringLiteral("Finished"), QStringLiteral("Do you want to repeat this wizard?"),
            {QStringLiteral("We're all done collecting information and the wizard is ready to make the changes requested."),
             QStringLiteral("If you want to repeat the steps you've just gone through to add another item, change the setting below. "
                            "Otherwise, you're all done!")});
    // Position 0 finishes and position 1 repeats; OnFinish tests position 1 directly, so the order
    // matters.
    m_repeat << option(QStringLiteral("optInputRepeat"), 1, QStringLiteral("Finish the wizard"),
                       QStringLiteral("If selected, clicking on the finish button will take you back to the main application."));
    m_repeat << option(QStringLiteral("optInputRepeat"), 2, QStringLiteral("Enter more records"), QStringLiteral("If you have more records to add"));
    AddRow(9, QStringLiteral("I want to:"), m_repeat[0]);
    AddRow(9, QString(), m_repeat[1]);
    m_repeat[0]->setChecked(true);
}

// Gives the association as a number from 1, matching the options' Index. With no option checked,
// the loan counts as unassociated.
int frmWizardAddLoan::SelectedAssociation() const
{
    for (int i = 0; i < m_association.size(); ++i)
        if (m_association[i]->isChecked())
            return i + 1;
    return WizardNothing;
}

// Fills every list from the data file. With no database open the lists stay as they are, so on
// first load the item lists are empty and Form_Load sees counts of zero.
void frmWizardAddLoan::FillWizardLists()
{
    clsADOAccess* d = gDBAccess;
    if (!d)
        return;
    FillComboFromLUT(d, m_lender, QStringLiteral("SELECT ContactID,DisplayName from tblContacts ORDER BY DisplayName"),
                     QStringLiteral("DisplayName"), QStringLiteral("ContactID"));
    // A combo selects its first item when filled from empty. Clearing that keeps the first contact
    // from becoming the lender by default.
    m_lender->setCurrentIndex(-1);
    FillComboFromLUT(d, m_interestType, QStringLiteral("SELECT * from lutSelectionLookup WHERE TYPE=1 ORDER BY Display"),
                     QStringLiteral("Display"), QStringLiteral("Value"));
    // Defaults are looked up by the stored value, not by row, because the rows are sorted by
    // display text and their positions can change.
    m_interestType->setCurrentIndex(FindComboItemData(m_interestType, 1));
    FillComboFromLUT(d, m_loanType, QStringLiteral("SELECT * from lutSelectionLookup WHERE TYPE=14 ORDER BY Display"),
                     QStringLiteral("Display"), QStringLiteral("Value"));
    m_loanType->setCurrentIndex(FindComboItemData(m_loanType, 2));
    FillComboFromLUT(d, m_currency, QStringLiteral("SELECT * from lutISOCurrency ORDER BY Description"), QStringLiteral("Description"),
                     QStringLiteral("Value"));
    FillComboFromLUT(d, m_calculationPeriod, QStringLiteral("SELECT * from lutSelectionLookup WHERE TYPE=3 ORDER BY Value"),
                     QStringLiteral("Display"), QStringLiteral("Value"));
    m_calculationPeriod->setCurrentIndex(FindComboItemData(m_calculationPeriod, 12));
    const char* const items[][3] = {{"SELECT  PropertyID,PropertyName FROM tblProperties", "PropertyName", "PropertyID"},
                                    {"SELECT  AssetID,AssetName FROM tblAssets", "AssetName", "AssetID"},
                                    {"SELECT  PortfolioID,PortfolioName FROM tblPortfolioList", "PortfolioName", "PortfolioID"}};
    for (int i = 0; i < 3; ++i) {
        FillComboFromLUT(d, m_items[i], QLatin1String(items[i][0]), QLatin1String(items[i][1]), QLatin1String(items[i][2]));
        // Left unselected so that the loan is not tied to the first property, asset or portfolio
        // merely because nobody chose one.
        m_items[i]->setCurrentIndex(-1);
    }
}

// Needs the lists filled first, since the period and currency are found by their item data.
void frmWizardAddLoan::SetDefaults()
{
    m_startDate->setDate(qm::Clock::today());
    m_calculationPeriod->setCurrentIndex(FindComboItemData(m_calculationPeriod, 12));
    m_currency->setCurrentIndex(FindComboItemData(m_currency, gDefaultCurrency));
}

void frmWizardAddLoan::Form_Load()
{
    // The order matters: the defaults search the filled lists, and the association options are
    // chosen from the item counts of those same lists.
    SetFinishAllowed(false);
    FillWizardLists();
    SetDefaults();
    // A positive m_singlePageOnly opens the wizard at that step; otherwise it starts at step 0.
    ShowStep(m_singlePageOnly > 0 ? m_singlePageOnly : 0);
    const AssociationOptions options = ChooseAssociationOptions(m_items[0]->count(), m_items[1]->count(), m_items[2]->count());
    // The association values run from 1, so each is lowered by one to reach its radio button. The
    // loop needs WizardProperty to WizardNothing to be consecutive and to match the four buttons.
    for (int o = WizardProperty; o <= WizardNothing; ++o) {
        m_association[o - 1]->setEnabled(options.enabled[o]);
        m_association[o - 1]->setChecked(o == options.selected);
    }
    if (options.nothingToAssociate)
        TellOK(QStringLiteral("Information"), QStringLiteral("There are no assets, properties or portfolios to associate a new loan with! "
                                                             "You can only create an unassociated loan."));
}

void frmWizardAddLoan::Form_Activate()
{
    // Focus is set only on the first step, so activating the window again on a later step does not
    // send focus to the name box.
    if (CurrentStep() == 0)
        m_displayName->setFocus();
}

// Returns true when the term was refused, after telling the user and selecting the text for
// retyping. The caller must then stay on the step. The range is checked in months, not in the
// years typed.
bool frmWizardAddLoan::refuseTermOutOfRange()
{
    if (LoanTermInRange(termMonths(m_term)))
        return false;
    TellOK(QStringLiteral("Invalid value entered"), LoanTermRangeMessage());
    SelectAllText(m_term);
    return true;
}

void frmWizardAddLoan::OnNext()
{
    if (!ValidateCurrentStep())
        return;
    const int step = CurrentStep();
    if (step == kFinancialStep && refuseTermOutOfRange())
        return;
    // Done on leaving the lender step, so that a newly typed name can have its contact ID before
    // CommitWizard reads the combo's item data.
    if (step == kLenderStep && gDBAccess)
        qm::shell::AddContactFromCombo(*gDBAccess, m_lender, QString());
    // The association is passed along because steps 2 to 4 each serve a single kind of item.
    ShowStep(NextWizardStep(step, SelectedAssociation()));
}

void frmWizardAddLoan::OnBack()
{
    // Going back does not validate, so a half-finished entry never traps the user on a step.
    ShowStep(PreviousWizardStep(CurrentStep()));
}

void frmWizardAddLoan::OnFinish()
{
    // Finish stays open once the last step was shown: a term changed on the way back is checked here too.
    if (!LoanTermInRange(termMonths(m_term))) {
        // The financial step is shown before the refusal so that the term box is visible when its
        // text is selected. The check above already failed, so the result of the second call is
        // not needed.
        ShowStep(kFinancialStep);
        refuseTermOutOfRange();
        return;
    }
    // On failure CommitWizard has already shown the message and closed the wizard, so nothing more
    // is done here.
    if (!CommitWizard())
        return;
    if (m_repeat[1]->isChecked()) {
        // A repeat starts again at step 0 with Finish shut, so the steps must be walked through
        // again before another loan is added.
        SetFinishAllowed(false);
        m_lastLoanID = 0;
        ShowStep(0);
        return;
    }
    close();
}

// Saves through the Loans page rather than writing a record itself, so a wizard loan takes the
// same route as one typed on the page. Returns true only when the page reports a non-zero loan ID;
// otherwise the wizard is closed before returning false.
bool frmWizardAddLoan::CommitWizard()
{
    frmUserLoans* loans = loansPage();
    if (loans) {
        // The page's lists are refreshed before anything is copied, because the lender and the
        // associated item are found in them by ID and may have been added since they were last
        // filled.
        loans->RefreshDropdowns();
        // A loan loaded on the page lends the new loan none of its fields.
        loans->InputFrameClear();
        // The term and the lender are named here because both are set separately below: the term
        // changes from years to months, and the lender may be absent from the page's list.
        CarryTaggedControls(this, loans, {QStringLiteral("txtInputTerm"), QStringLiteral("cmbInputLender")});
        if (auto* term = qobject_cast<QLineEdit*>(FindControl(QStringLiteral("txtInputTerm"), loans)))
            term->setText(QString::number(termMonths(m_term), 'f', 0));
        if (auto* notes = qobject_cast<QTextEdit*>(FindControl(QStringLiteral("txtInputNotes"), loans)))
            notes->setPlainText(m_notes->toPlainText());
        // The register lists only "Lender" contacts: the contact chosen here joins its list when missing.
        if (auto* lender = qobject_cast<QComboBox*>(FindControl(QStringLiteral("cmbInputLender"), loans))) {
            const int id = GetComboItemData(m_lender);
            // Only a positive ID counts as a chosen contact. A missing one is appended, so its
            // index is the last one: with 4 items before, the count becomes 5 and the index 4.
            int index = id > 0 ? FindComboItemData(lender, id) : -1;
            if (id > 0 && index < 0) {
                lender->addItem(m_lender->currentText(), id);
                index = lender->count() - 1;
            }
            lender->setCurrentIndex(index);
            // With no contact chosen, the visible text is emptied too, so that no name stays in
            // the box without an ID behind it.
            if (index < 0)
                lender->setEditText(QString());
        }
        const int association = SelectedAssociation();
        auto* type = qobject_cast<QComboBox*>(FindControl(QStringLiteral("cmbInputAssociationType"), loans));
        auto* item = qobject_cast<QComboBox*>(FindControl(QStringLiteral("cmbInputAssetAssociation"), loans));
        if (type && item) {
            // The page's type list is set by position: 0 for no association, then 1 to 3 for
            // property, asset and portfolio.
            type->setCurrentIndex(association == WizardNothing ? 0 : association);
            // The page's handler is called directly, and before the item is picked, so that the
            // search by ID runs on the item list as the handler leaves it.
            loans->cmbInputAssociationType_Click();
            if (association != WizardNothing)
                item->setCurrentIndex(FindComboItemData(item, GetComboItemData(m_items[association - 1])));
        }
        loans->cmdEnter_Click(-1);
        // The ID must be read after Enter has run, as it is the only result this method takes from
        // the page.
        m_lastLoanID = loans->LastItemIDAdded();
    } else {
        // The ID is set to 0 so that a missing page ends in the same error message and close as a
        // loan that could not be added.
        LogError(0, QStringLiteral("The add-loan wizard found no loans page to add the loan"));
        m_lastLoanID = 0;
    }
    if (m_lastLoanID != 0)
        return true;
    TellOK(QStringLiteral("Error"), QStringLiteral("There was a problem completing your request, and the wizard will now close. Please "
                                                   "contact support for further assistance."));
    close();
    return false;
}

} // namespace qm::loans

QM_REGISTER_FORM("frmWizardAddLoan", qm::loans::frmWizardAddLoan)
