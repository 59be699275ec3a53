// The tenancy agreement wizard's window (see frmwizardaddagreement.h); its rules and commit live in
// agreementwizard.h.
#include "frmwizardaddagreement.h"

#include "agreementwizard.h"
#include "clock.h"
#include "clsadoaccess.h"
#include "controls/datepicker.h"
#include "convert/conversions.h"
#include "errorlog.h"
#include "lists/controlroutines.h"
#include "lists/listroutines.h"
#include "lookups.h"
#include "mainwindow/frmmain.h"
#include "sections/sectionfactory.h"
#include "settings/appstate.h"
#include "support/modqmspecific.h"
#include "visual.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

using qm::shell::frmMain;

// Runs the seven-step tenancy agreement wizard: the constructor builds the steps and fields, fills
// the lists from the data file, sets the dates and shows step 0. "Next >" goes through OnNext,
// which checks the fields of the step being left, and then ShowStep, which fills defaults or asks
// a question on the way into the next. The controls themselves hold the answers until commitWizard
// copies them into one AgreementValues and hands it to CommitAgreement. A non-zero m_propertyId
// takes the place of the choice in the property list, and m_integrated makes the commit happen
// when step 5 is left, without the finishing step.
QM_REGISTER_FORM("frmWizardAddAgreement", frmWizardAddAgreement)

namespace {

const QString kErrorText = QStringLiteral("There was a problem completing your request, and the wizard will now")
                           + QStringLiteral(" close. Please contact support for further assistance.");
// Both colours read the same whichever way round the red and blue bytes are taken.
constexpr long kWhite = 0xFFFFFF;
constexpr long kBlack = 0x000000;

// The field is created without a parent; each caller hands it to AddRow, which puts it into a
// step.
QLineEdit* lineEdit(const char* name)
{
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QComboBox* combo(const char* name, bool editable)
{
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    // Without NoInsert, Qt would add typed text to the list as an item with no contact id when
    // Return is pressed. Typed names are left to addSignatoryContacts instead.
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// Gives null when there is no main window or it is not a frmMain, so callers test the result
// before they use it.
frmMain* mainWindow()
{
    return qobject_cast<frmMain*>(qm::shell::WizardFrame::MainWindow());
}

} // namespace

// buildSteps has to come first, because the two calls after it write to the controls it creates.
// ShowStep(0) takes the default branch of the override, so nothing is asked or filled in at this
// point.
frmWizardAddAgreement::frmWizardAddAgreement(QWidget* parent)
    : WizardFrame(QStringLiteral("frmWizardAddAgreement"), QStringLiteral("Add Agreement"), parent)
{
    buildSteps();
    loadLists();
    SetDefaults();
    ShowStep(0);
}

// The step numbers given to AddRow count from 0 in the order of the AddStep calls. Adding or
// moving a step therefore means renumbering the rows that follow, and also the step tests in
// ShowStep, OnNext and Form_Activate.
void frmWizardAddAgreement::buildSteps()
{
    AddStep(QStringLiteral("Agreement Applies To Which Property?"), QStringLiteral("Which property does it apply to?"));
    cmbInputPropertyID = combo("cmbInputPropertyID", false);
    AddRow(0, QStringLiteral("Agreement applies to:"), cmbInputPropertyID);

    AddStep(QStringLiteral("The Type of Agreement"), QStringLiteral("What type of agreement is it?"));
    cmbInputAgreementType = combo("cmbInputAgreementType", false);
    AddRow(1, QStringLiteral("Type:"), cmbInputAgreementType);

    AddStep(QStringLiteral("Basic Agreement Details"), QStringLiteral("What are the agreement details?"));
    txtInputStartDate = new QDateTimeEdit;
    txtInputStartDate->setObjectName(QStringLiteral("txtInputStartDate"));
    txtInputStartDate->setCalendarPopup(true);
    // Day and month order follow the application's default locale, not a fixed pattern.
    txtInputStartDate->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    qm::KeepTypedDateParts(txtInputStartDate);
    AddRow(2, QStringLiteral("Agreement start date:"), txtInputStartDate, QString(), 0,
           QStringLiteral("If not currently in force, enter a future date when it will be signed or take effect."));
    txtInputAgreementLength = lineEdit("txtInputAgreementLength");
    AddRow(2, QStringLiteral("Agreement length (months):"), txtInputAgreementLength, QStringLiteral("INTEGERINPUT"), 3,
           QStringLiteral("Assured Shorthold tenancy (AST) contracts must be at least 6 months."));
    chkInputNoEndDate = new QCheckBox(QStringLiteral("No end date"));
    chkInputNoEndDate->setObjectName(QStringLiteral("chkInputNoEndDate"));
    AddRow(2, QString(), chkInputNoEndDate, QString(), 0, QStringLiteral("If your contract does not specify an expiry date, check this box."));
    const char* const signatoryTips[] = {"Normally the name of the tenant",
                                         "If there are joint signatories, or a guarantor, enter them here. Leave blank if only one signatory."};
    // Slot 0 of the signatory array stays null so that the indexes match the numbers on the
    // labels; loops over it must start at 1. The tips array counts from 0, hence i - 1: signatory
    // 2 takes signatoryTips[1].
    for (int i = 1; i <= 2; ++i) {
        cmbInputSignatory[i] = combo("cmbInputSignatory", true);
        // Both boxes carry the same object name, so the Index property is what tells them apart.
        // The two repeat buttons on the last step work the same way.
        cmbInputSignatory[i]->setProperty("Index", i);
        AttachAutoComplete(cmbInputSignatory[i]);
        AddRow(2, QStringLiteral("Signatory %1:").arg(i), cmbInputSignatory[i], QString(), 0, QString::fromLatin1(signatoryTips[i - 1]));
    }

    AddStep(QStringLiteral("The Rental Amounts"), QStringLiteral("How much is being paid in rent?"));
    txtInputDeposit = lineEdit("txtInputDeposit");
    AddRow(3, QStringLiteral("Refundable deposit already taken:"), txtInputDeposit, QStringLiteral("CURRENCYINPUT"), 12);
    txtInputRentalAmount = lineEdit("txtInputRentalAmount");
    AddRow(3, QStringLiteral("Rental:"), txtInputRentalAmount, QStringLiteral("CURRENCYINPUT"), 12);
    cmbInputPaymentsPerYear = combo("cmbInputPaymentsPerYear", false);
    AddRow(3, QStringLiteral("Payments are made:"), cmbInputPaymentsPerYear, QString(), 0, QStringLiteral("The frequency of rental payments"));
    chkInputRentInAdvance = new QCheckBox(QStringLiteral("In advance"));
    chkInputRentInAdvance->setObjectName(QStringLiteral("chkInputRentInAdvance"));
    AddRow(3, QString(), chkInputRentInAdvance, QString(), 0,
           QStringLiteral("If the rent is paid in advance (usually the case), check this box"));
    txtInputNextPaymentDate = qm::NewDatePicker();
    txtInputNextPaymentDate->setObjectName(QStringLiteral("txtInputNextPaymentDate"));
    AddRow(3, QStringLiteral("Next payment date"), txtInputNextPaymentDate, QString(), 0,
           QStringLiteral("A default date is calculated automatically. You may change this if you wish."));

    AddStep(QStringLiteral("Services"), QStringLiteral("What are the meter readings?"));
    txtInputGasReading = lineEdit("txtInputGasReading");
    AddRow(4, QStringLiteral("Gas reading:"), txtInputGasReading, QStringLiteral("VALUEINPUT"), 12,
           QStringLiteral("Leave blank if not known or not relevant"));
    txtInputElectricityNormal = lineEdit("txtInputElectricityNormal");
    AddRow(4, QStringLiteral("Normal rate electricity reading:"), txtInputElectricityNormal, QStringLiteral("VALUEINPUT"), 12,
           QStringLiteral("Leave blank if not known or not relevant"));
    txtInputOtherMeter = lineEdit("txtInputOtherMeter");
    AddRow(4, QStringLiteral("Other meter reading:"), txtInputOtherMeter, QStringLiteral("VALUEINPUT"), 12,
           QStringLiteral("If the property has cheap overnight electricty, enter the meter reading here"));

    AddStep(QStringLiteral("Agreement Notes"), QStringLiteral("Any more notes?"));
    txtInputNotes = lineEdit("txtInputNotes");
    AddRow(5, QStringLiteral("Notes:"), txtInputNotes, QStringLiteral("TEXTINPUT"), 200);

    AddStep(QStringLiteral("Finished"), QStringLiteral("Do you want to repeat this wizard?"),
            {QStringLiteral("We're all done collecting information and the wizard is ready to make the changes requested."),
             QStringLiteral("If you want to repeat the steps you've just gone through to add another item, change the setting "
                            "below. Otherwise, you're all done!")});
    AddText(6, QStringLiteral("I want to:"));
    optInputRepeat[1] = new QRadioButton(QStringLiteral("Finish the wizard"));
    optInputRepeat[2] = new QRadioButton(QStringLiteral("Enter more records"));
    for (int i = 1; i <= 2; ++i) {
        optInputRepeat[i]->setObjectName(QStringLiteral("optInputRepeat"));
        optInputRepeat[i]->setProperty("Index", i);
        AddRow(6, QString(), optInputRepeat[i]);
    }
    // Finishing is the preselected choice, so OnFinish closes the wizard unless the user picks
    // button 2.
    optInputRepeat[1]->setChecked(true);

    // Qt emits clicked for a user's click but not for setChecked, so code that sets the box itself
    // has to call chkInputNoEndDate_Click to keep the length field in step with it.
    connect(chkInputNoEndDate, &QCheckBox::clicked, this, [this] { chkInputNoEndDate_Click(); });
    // These two fields are watched so that eventFilter can run their checks when the focus leaves
    // them.
    txtInputAgreementLength->installEventFilter(this);
    txtInputDeposit->installEventFilter(this);
}

// With no data file open the lists stay empty and no message appears here; commitWizard raises the
// error for that case. Each selection is made after its list is filled, since an entry can only be
// found once it exists.
void frmWizardAddAgreement::loadLists()
{
    clsADOAccess* db = gDBAccess;
    if (!db)
        return;
    FillComboFromLUT(db, cmbInputAgreementType, QStringLiteral("SELECT Value, Display FROM lutSelectionLookup WHERE Type=4 ORDER BY Value"),
                     QStringLiteral("Display"), QStringLiteral("Value"));
    // The default is looked up by its stored Value, not by its row, as is the 12 for the payments
    // list, which commitWizard later passes on as paymentsPerYear.
    cmbInputAgreementType->setCurrentIndex(FindComboItemData(cmbInputAgreementType, 1));
    FillComboFromLUT(db, cmbInputPaymentsPerYear,
                     QStringLiteral("SELECT Value, Display FROM lutSelectionLookup WHERE Type=3 ORDER BY Value"),
                     QStringLiteral("Display"), QStringLiteral("Value"));
    cmbInputPaymentsPerYear->setCurrentIndex(FindComboItemData(cmbInputPaymentsPerYear, 12));
    FillComboFromLUT(db, cmbInputPropertyID, QStringLiteral("SELECT PropertyID, PropertyName FROM tblProperties ORDER BY PropertyID"),
                     QStringLiteral("PropertyName"), QStringLiteral("PropertyID"));
    // The property with the lowest PropertyID is preselected; an empty list gets -1, which is no
    // selection.
    cmbInputPropertyID->setCurrentIndex(cmbInputPropertyID->count() > 0 ? 0 : -1);
    FillComboFromLUT(db, cmbInputSignatory[1], QStringLiteral("SELECT ContactID, DisplayName FROM tblContacts ORDER BY DisplayName"),
                     QStringLiteral("DisplayName"), QStringLiteral("ContactID"));
    // The entries are copied, not queried again, so both boxes offer the same contacts in the same
    // order.
    CopyComboItems(cmbInputSignatory[1], cmbInputSignatory[2]);
    for (int i = 1; i <= 2; ++i) {
        // The boxes must start blank. A contact left selected after the fill would be saved as a
        // signatory when the user passes over the field. The text is cleared as well because an
        // editable box keeps text apart from its selection.
        cmbInputSignatory[i]->setCurrentIndex(-1);
        cmbInputSignatory[i]->setEditText(QString());
    }
}

void frmWizardAddAgreement::SetDefaults()
{
    // The date is read once so that both fields get the same day even around midnight; ShowStep
    // compares the two at step 4.
    const QDate today = qm::Clock::today();
    txtInputStartDate->setDate(today);
    // The next payment starts as the start date, so that step 4 moves it one payment on.
    qm::SetPickerDate(txtInputNextPaymentDate, today);
}

void frmWizardAddAgreement::Form_Load()
{
    // The zero timer puts the activation off until control is back in the event loop, so its
    // question or change of step comes after loading has returned. Because the form is the timer's
    // context object, the call is dropped if the form is destroyed first.
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void frmWizardAddAgreement::Form_Activate()
{
    // The wizard may have been closed between the timer's start and its call, hence the IsOpen
    // test.
    if (!m_firstActivationPending || !IsOpen())
        return;
    try {
        // With no data file the count is 0, which leads to the same question as a file without
        // active properties. A preset property skips the question whatever the count.
        const int active = gDBAccess ? qm::properties::CountActiveProperties(*gDBAccess) : 0;
        if (m_propertyId == 0 && active == 0) {
            // Cleared before the question, so that an activation arriving while the box is open
            // returns at the first test and does not ask twice.
            m_firstActivationPending = false;
            const int answer = AskYesNo(QStringLiteral("Cannot start wizard"),
                                        QStringLiteral("There are no properties to assign an agreement to. You must create at least one "
                                                       "property first.\n\nDo you want to do this now?"),
                                        0);
            close();
            // Answer 6 is the one taken as agreement, here and in the wizard's other questions;
            // anything else counts as declining. The property wizard is opened after this one has
            // been closed.
            if (answer == 6)
                if (frmMain* main = mainWindow())
                    main->ShowNamedForm(QStringLiteral("frmWizardAddProperty"));
            return;
        }
        if (m_propertyId > 0) {
            cmbInputPropertyID->setCurrentIndex(FindComboItemData(cmbInputPropertyID, m_propertyId));
            // The list is locked because commitWizard takes m_propertyId over the list while it is
            // set, so a different choice here would have no effect.
            cmbInputPropertyID->setEnabled(false);
            m_firstActivationPending = false;
            ShowStep(1);
        }
    } catch (const qm::QmError& e) {
        LogError(e.number(), QStringLiteral("frmWizardAddAgreement.Form_Activate: ") + e.description());
    }
}

// Called on entering step 2 and on each "Next >" that passes its checks. The call that leaves step
// 2 is the one that matters for names just typed: it has to come before commitWizard reads the
// item data of the two boxes.
void frmWizardAddAgreement::addSignatoryContacts()
{
    if (!gDBAccess)
        return;
    for (int i = 1; i <= 2; ++i)
        qm::shell::AddContactFromCombo(*gDBAccess, cmbInputSignatory[i], QString());
}

// The cases run before the step is shown and may change NewStep, so the base call has to stay
// last: it receives the number of the step that is really to appear.
void frmWizardAddAgreement::ShowStep(int NewStep)
{
    switch (NewStep) {
    case 2:
        // The 6 is filled in only when the field is empty and the first type in the list is
        // chosen, so a length the user has typed is kept.
        if (txtInputAgreementLength->text().isEmpty() && cmbInputAgreementType->currentIndex() == 0)
            txtInputAgreementLength->setText(QStringLiteral("6"));
        addSignatoryContacts();
        break;
    case 3: {
        const int months = StrToLng(txtInputAgreementLength->text());
        if (qm::properties::AgreementHasExpired(txtInputStartDate->date(), months, qm::Clock::today())) {
            const int answer = AskYesNo(QString(),
                                        QStringLiteral("The start date and duration of the contract indicate that this it has already "
                                                       "expired.\n\nIs this correct?"),
                                        0);
            // An expired agreement is questioned, not refused, since it may be entered on purpose.
            // Any answer but 6 turns the target into step 2, so the base call shows the dates
            // again.
            if (answer != 6)
                NewStep = 2;
        }
        break;
    }
    case 4: {
        const int frequency = GetComboItemData(cmbInputPaymentsPerYear);
        // Equal dates are the sign that the payment date has no value of its own yet. Once it has
        // been moved on, the two differ and later visits leave it alone; without the test each
        // return to this step would set it again over the user's choice. The frequency is only
        // usable when a list entry is selected, hence the index test.
        if (cmbInputPaymentsPerYear->currentIndex() >= 0 && qm::PickerDate(txtInputNextPaymentDate) == txtInputStartDate->date())
            qm::SetPickerDate(txtInputNextPaymentDate, GetNextDate(QVariant(txtInputStartDate->date()), frequency).date());
        break;
    }
    default:
        break;
    }
    WizardFrame::ShowStep(NewStep);
}

// A length of 0 or less is refused unless "No end date" is checked, in which case the number is
// not looked at. Entering 0 without the box brings up the message, puts 1 in the field, selects it
// and returns false. As 1 passes this same test, the next attempt goes through even if the user
// changes nothing.
bool frmWizardAddAgreement::txtInputAgreementLength_Validate()
{
    if (StrToLng(txtInputAgreementLength->text()) >= 1 || chkInputNoEndDate->isChecked())
        return true;
    TellOK(QStringLiteral("Invalid value entered"),
           QStringLiteral("The length of the agreement must be at least 1 month. If this agreement has no specified end date, check "
                          "the box below this field."));
    txtInputAgreementLength->setText(QStringLiteral("1"));
    SelectAllText(txtInputAgreementLength);
    return false;
}

// Both ends of the range are accepted: 0 and kMaxDeposit pass, -1 does not. Unlike the length
// check, this one leaves the refused value in place and only selects it for correction.
bool frmWizardAddAgreement::txtInputDeposit_Validate()
{
    const double deposit = StrToDbl(txtInputDeposit->text());
    if (deposit >= 0 && deposit <= qm::properties::kMaxDeposit)
        return true;
    TellOK(QStringLiteral("Invalid value entered"),
           QStringLiteral("The value you entered is not valid. Enter a value between 0 and ") + QStringLiteral("9999999999"));
    SelectAllText(txtInputDeposit);
    return false;
}

void frmWizardAddAgreement::chkInputNoEndDate_Click()
{
    if (chkInputNoEndDate->isChecked()) {
        // The old length is removed so that it is not left standing beside "No end date".
        // Disabling the field is also what makes eventFilter and OnNext skip the length check.
        txtInputAgreementLength->clear();
        SetControlColours(txtInputAgreementLength, qm::kDisabledCaptionColour, qm::kFormBackColour);
        txtInputAgreementLength->setEnabled(false);
    } else {
        SetControlColours(txtInputAgreementLength, kBlack, kWhite);
        txtInputAgreementLength->setEnabled(true);
    }
}

// The focus event goes on to the base class in every case, so a refused value brings up a message
// but does not stop the focus change itself.
bool frmWizardAddAgreement::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && IsOpen() && isVisible()) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup menu also takes the focus away, but the
        // user has not left the field then, so no check is run. A disabled field is skipped as
        // well.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == txtInputAgreementLength && txtInputAgreementLength->isEnabled())
                txtInputAgreementLength_Validate();
            else if (watched == txtInputDeposit && txtInputDeposit->isEnabled())
                txtInputDeposit_Validate();
        }
    }
    return WizardFrame::eventFilter(watched, event);
}

void frmWizardAddAgreement::OnNext()
{
    // The field checks of the step come first, as leaving the field would run them.
    if (CurrentStep() == 2 && txtInputAgreementLength->isEnabled() && !txtInputAgreementLength_Validate())
        return;
    if (CurrentStep() == 3 && !txtInputDeposit_Validate())
        return;
    if (!ValidateCurrentStep())
        return;
    SetTopmostState(true);
    addSignatoryContacts();
    // An integrated run ends here and never shows the finishing step. commitWizard returns false
    // in two cases, told apart by visibility: after a declined question the window is still shown,
    // while after a failure it has already been closed and the code goes on to the clean-up.
    if (CurrentStep() == 5 && m_integrated) {
        // Declining to replace a let property's tenancy leaves the wizard where it is.
        if (!commitWizard() && isVisible())
            return;
        m_propertyId = 0;
        close();
        return;
    }
    ShowStep(CurrentStep() + 1);
}

void frmWizardAddAgreement::OnFinish()
{
    if (!commitWizard())
        return;
    // The preset is dropped once the commit has succeeded. If it stayed set, a repeated run would
    // write to the same property again, as a non-zero m_propertyId wins over the list. Clearing
    // the pending flag also turns a later Form_Activate into a no-op.
    m_propertyId = 0;
    m_firstActivationPending = false;
    if (optInputRepeat[2]->isChecked()) {
        SetFinishAllowed(false);
        // A run with a preset property had locked this list; a repeat needs it open for a new
        // choice.
        cmbInputPropertyID->setEnabled(true);
        ClearNonFilterControls(this);
        ShowStep(0);
        return;
    }
    close();
}

// Gathers the fields, asks about a sitting tenant and only then writes. True means CommitAgreement
// returned without raising an error. A declined question returns false with the window open and
// nothing written; a QmError is logged, reported and closes the window.
bool frmWizardAddAgreement::commitWizard()
{
    qm::properties::AgreementValues v;
    v.propertyId = m_propertyId != 0 ? m_propertyId : GetComboItemData(cmbInputPropertyID);
    v.agreementType = GetComboItemData(cmbInputAgreementType);
    v.startDate = txtInputStartDate->date();
    v.lengthMonths = StrToLng(txtInputAgreementLength->text());
    v.noEndDate = chkInputNoEndDate->isChecked();
    // Negative item data is raised to 0, so -1 and 0 both reach CommitAgreement as 0.
    v.signatory1 = std::max(0, GetComboItemData(cmbInputSignatory[1]));
    v.signatory2 = std::max(0, GetComboItemData(cmbInputSignatory[2]));
    v.rentInAdvance = chkInputRentInAdvance->isChecked();
    v.paymentsPerYear = GetComboItemData(cmbInputPaymentsPerYear);
    v.nextRentDue = qm::PickerDate(txtInputNextPaymentDate);
    v.gasReading = StrToDbl(txtInputGasReading->text());
    v.electricityReading = StrToDbl(txtInputElectricityNormal->text());
    v.otherReading = StrToDbl(txtInputOtherMeter->text());
    v.notes = txtInputNotes->text();
    v.rentalAmount = StrToDbl(txtInputRentalAmount->text());
    v.deposit = StrToDbl(txtInputDeposit->text());
    try {
        // Raised as an error so that a missing data file takes the same path as a failed write:
        // log entry, message, close.
        if (!gDBAccess)
            qm::RaiseError(91, QStringLiteral("No data file is open."), QStringLiteral("frmWizardAddAgreement"));
        // A let property's tenancy is never written over: with the user's word it goes into the history, as
        // expiring it does, and the new agreement becomes the current one; without it nothing changes.
        const QString tenant = qm::properties::CurrentTenantName(*gDBAccess, v.propertyId);
        if (!tenant.isEmpty()) {
            const int answer = AskYesNo(QStringLiteral("File tenant record"),
                                        QStringLiteral("This property is let to %1. The current tenancy will be filed into the "
                                                       "historical list and this agreement will become the current one.\r\n\r\nContinue?")
                                            .arg(tenant),
                                        0);
            if (answer != 6)
                return false;
            v.fileCurrentTenancy = true;
        }
        frmMain* main = mainWindow();
        // CommitAgreement is handed the callback and supplies the update codes. The main window
        // pointer is captured by value and may be null, in which case the announcements are
        // dropped and the commit still counts.
        qm::properties::CommitAgreement(*gDBAccess, v, [main](const QString& code) {
            if (main)
                main->NotifyOfUpdate(code);
        });
        return true;
    } catch (const qm::QmError& e) {
        LogError(e.number(), QStringLiteral("frmWizardAddAgreement.CommitWizard: ") + e.description());
    }
    TellOK(QStringLiteral("Error"), kErrorText);
    // OnNext relies on this close: the hidden window is how it knows a failure from a declined
    // question.
    close();
    return false;
}
