// The add-property wizard's window (see frmwizardaddproperty.h).
#include "frmwizardaddproperty.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "controls/datepicker.h"
#include "convert/conversions.h"
#include "errorlog.h"
#include "lists/controlroutines.h"
#include "lists/listroutines.h"
#include "lookups.h"
#include "mainwindow/frmmain.h"
#include "sections/sectionfactory.h"
#include "settings/appstate.h"
#include "settings/registrydefaults.h"
#include "settings/settings.h"
#include "support/modqmspecific.h"
#include "validation/validateform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextCursor>

using qm::shell::frmMain;

// Collects the details of a property or other asset over fourteen steps and has the register page
// of the main window store them. The constructor builds the steps and lists. OnNext validates a
// step, does that step's extra work and takes the next step number from AddPropertyNextStep, so
// properties and other assets follow different routes. Leaving step 11 runs commitWizard, which
// copies the tagged controls to the register by name and keeps the new record's number in m_newId.
// The tenancy step and OnFinish depend on that number, and startNewRecord clears it for another
// round.
QM_REGISTER_FORM("frmWizardAddProperty", frmWizardAddProperty)

namespace qm::properties {

// Steps are numbered in the order buildSteps adds them. A property goes 0, 2, 3 and on through 13,
// missing just the sub-type step; another asset goes 0, 1, 2, 3, 8, 9, 10, 11, 13, without
// address, property details, due dates, insurance and tenancy. A step inserted in buildSteps
// shifts these numbers, and the cases here, in AddPropertyPreviousStep, in OnNext and in
// UpdateNavButtons must shift with it.
int AddPropertyNextStep(int step, bool isProperty)
{
    switch (step) {
    case 0: return isProperty ? 2 : 1;
    case 3: return isProperty ? 4 : 8;
    case 11: return isProperty ? 12 : 13;
    default: return step + 1;
    }
}

// Undoes AddPropertyNextStep for steps 1 to 11, the range OnBack lets through: from 8 a property
// returns to 7, while another asset returns to 3, the step it came from. A branch changed in one
// function needs its counterpart here.
int AddPropertyPreviousStep(int step, bool isProperty)
{
    switch (step) {
    case 2: return isProperty ? 0 : 1;
    case 8: return isProperty ? 7 : 3;
    default: return step - 1;
    }
}

} // namespace qm::properties

namespace {

// The key of the register page, used both to find the page for the commit and to bring it to the
// front on finishing.
const QString kRegisterKey = QStringLiteral("Properties and Assets");
const QString kErrorText = QStringLiteral("There was a problem completing your request, and the wizard will now")
                           + QStringLiteral(" close. Please contact support for further assistance.");
constexpr long kWhite = 0xFFFFFF;
constexpr long kBlack = 0x000000;
constexpr long kGrey = 0xE0E0E0;

// Boxes of an array share one object name, as the four "txtIncome" boxes do, and the "Index"
// property tells them apart. Without an index the property stays unset, which commitWizard reads
// as -1 when it looks for the counterpart.
QLineEdit* lineEdit(const QString& name, int index = -1)
{
    auto* e = new QLineEdit;
    e->setObjectName(name);
    if (index >= 0)
        e->setProperty("Index", index);
    return e;
}

QComboBox* combo(const char* name, bool editable = false)
{
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    // Typed text stays in the edit line and is not added as an entry, so a new owner's name
    // remains distinguishable from the loaded contacts until OnNext deals with it.
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QDateTimeEdit* datePicker(const char* name)
{
    QDateTimeEdit* d = qm::NewDatePicker();
    d->setObjectName(QString::fromLatin1(name));
    return d;
}

QCheckBox* checkBox(const QString& name, const QString& caption, int index = -1)
{
    auto* c = new QCheckBox(caption);
    c->setObjectName(name);
    if (index >= 0)
        c->setProperty("Index", index);
    return c;
}

QRadioButton* option(const QString& name, int index, const QString& caption)
{
    auto* o = new QRadioButton(caption);
    o->setObjectName(name);
    o->setProperty("Index", index);
    return o;
}

// lutISOCountry's United States.
constexpr int kUnitedStatesId = 54;

// The cast gives null when there is no main window or it is of another type, so registerPage and
// OnFinish test the result before they use it.
frmMain* mainWindow()
{
    return qobject_cast<frmMain*>(qm::shell::WizardFrame::MainWindow());
}

// Writes a number independent of the user's locale, with a point for decimals, no group separators
// and up to 15 significant digits: 1234567.5 gives "1234567.5". The 15 digits also drop binary
// rounding tails, so 0.07 * 100 comes out as "7".
QString plainNumber(double v)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    return c.toString(v, 'g', 15);
}

} // namespace

// The order matters: loadDropdowns and countryChosen use widgets that buildSteps creates. The
// country signal is connected after the lists are filled, so loading them does not fire it, and
// the direct call sets the first captions instead.
frmWizardAddProperty::frmWizardAddProperty(QWidget* parent)
    : WizardFrame(QStringLiteral("frmWizardAddProperty"), QStringLiteral("Add Property"), parent)
{
    buildSteps();
    loadDropdowns();
    countryChosen();
    connect(cmbInputCountry, &QComboBox::currentIndexChanged, this, [this] { countryChosen(); });
    const QDate nextYear = qm::Clock::today().addYears(1);
    for (QDateTimeEdit* d : m_dueDates)
        qm::SetPickerDate(d, nextYear);
    ShowStep(0);
    SetEntryDefaults();
}

// Creates the controls step by step; the number given to AddRow is the step's position in the
// sequence of AddStep calls. Object names and tags are working data, not decoration: commitWizard
// copies controls that have a tag and finds the counterpart on the register by name and index, so
// renaming a control here cuts it off from its field there.
void frmWizardAddProperty::buildSteps()
{
    AddStep(QStringLiteral("Asset Type"), QStringLiteral("What type of asset do you want to add?"),
            {QStringLiteral("Assets are divided into two main categories - 'Property' and 'Assets'. "),
             QStringLiteral("Assets can be used to track just about any type of investment at a high level, whilst the Property type "
                            "allows more detailed management of Property investments.")});
    // The option arrays are used from element 1, matching the "Index" of the button. Element 1 is
    // the property choice that IsProperty reads, and it starts checked so there is a valid route
    // from the first step.
    optInputBasicType[1] = option(QStringLiteral("optInputBasicType"), 1, QStringLiteral("Property or land"));
    optInputBasicType[2] = option(QStringLiteral("optInputBasicType"), 2, QStringLiteral("Other asset type"));
    AddRow(0, QString(), optInputBasicType[1]);
    AddRow(0, QString(), optInputBasicType[2]);
    optInputBasicType[1]->setChecked(true);

    AddStep(QStringLiteral("Asset sub-type"), QStringLiteral("What basic category does the asset fall in to?"),
            {QStringLiteral("Further classify this asset by selecting the category that it falls in to.")});
    cmbInputAssetType = combo("cmbInputAssetType");
    AddRow(1, QStringLiteral("Type:"), cmbInputAssetType, QStringLiteral("DUMMY"));

    AddStep(QStringLiteral("Asset Name"), QStringLiteral("What do you want to call this asset?"),
            {QStringLiteral("Enter a meaningful name to represent this item, for example '51 The Avenue' or 'My Investment Fund'.")});
    txtInputName = lineEdit(QStringLiteral("txtInputName"));
    AddRow(2, QString(), txtInputName, QStringLiteral("#TEXTINPUT"), 50);

    AddStep(QStringLiteral("Acquisition"), QStringLiteral("About the purchase of this asset"),
            {QStringLiteral("The date of aquisition will be used to calculate return on this asset in reports and analysis "
                            "worksheets. If you don't have the exact date to hand, enter a 'best estimate' - you can change this "
                            "later in the Assets screen."),
             QStringLiteral("You should also assign this asset an owner so that you can organise reports more effectively.")});
    txtInputAquisitionDate = datePicker("txtInputAquisitionDate");
    AddRow(3, QStringLiteral("Acquisition date:"), txtInputAquisitionDate, QStringLiteral("DATEFIELD"));
    // Editable, so that a name outside the contact list can be typed. OnNext passes the list to
    // AddContactFromCombo when step 3 is left.
    cmbInputOwnerID = combo("cmbInputOwnerID", true);
    AttachAutoComplete(cmbInputOwnerID);
    AddRow(3, QStringLiteral("Owner:"), cmbInputOwnerID, QStringLiteral("DUMMY"));
    cmbInputCurrency = combo("cmbInputCurrency");
    AddRow(3, QStringLiteral("Currency for income and expenses:"), cmbInputCurrency, QStringLiteral("DUMMY"));
    RowLabel(cmbInputCurrency)->setObjectName(QStringLiteral("lblCurrency"));

    AddStep(QStringLiteral("Address details"), QStringLiteral("Enter the basic details"),
            {QStringLiteral("Enter the ownership and purchase details. Select from your current contact list or type a new name to "
                            "have a new contact created.")});
    AddRow(4, QStringLiteral("Address line 1:"), lineEdit(QStringLiteral("txtInputAddress1")), QStringLiteral("TEXTINPUT"), 50);
    AddRow(4, QStringLiteral("Address line 2:"), lineEdit(QStringLiteral("txtInputAddress2")), QStringLiteral("TEXTINPUT"), 50);
    AddRow(4, QStringLiteral("City"), lineEdit(QStringLiteral("txtInputCity")), QStringLiteral("TEXTINPUT"), 15);
    txtInputCounty = lineEdit(QStringLiteral("txtInputCounty"));
    AddRow(4, QStringLiteral("Area"), txtInputCounty, QStringLiteral("TEXTINPUT"), 15);
    // The captions of area and postcode are kept because countryChosen rewords them for the
    // country picked.
    lblCounty = RowLabel(txtInputCounty);
    lblCounty->setObjectName(QStringLiteral("lblCounty"));
    QWidget* postcode = AddRow(4, QStringLiteral("Postcode"), lineEdit(QStringLiteral("txtInputPostcode")), QStringLiteral("TEXTINPUT"), 10);
    lblPostcode = RowLabel(postcode);
    lblPostcode->setObjectName(QStringLiteral("lblPostcode"));
    cmbInputCountry = combo("cmbInputCountry");
    AddRow(4, QStringLiteral("Country:"), cmbInputCountry, QStringLiteral("DUMMY"));

    AddStep(QStringLiteral("Additional Property Details"), QStringLiteral("Additional property details"),
            {QStringLiteral("These details are not compulsory but further describe the property. They are useful for report and "
                            "summary purposes. You can add or amend these at a later date.")});
    cmbInputPropertyType = combo("cmbInputPropertyType");
    AddRow(5, QStringLiteral("Property Type"), cmbInputPropertyType, QStringLiteral("DUMMY"));
    cmbInputHeatingType = combo("cmbInputHeatingType");
    AddRow(5, QStringLiteral("Heating Type"), cmbInputHeatingType, QStringLiteral("DUMMY"));
    cmbInputCondition = combo("cmbInputCondition");
    AddRow(5, QStringLiteral("General Condition"), cmbInputCondition, QStringLiteral("DUMMY"));
    cmbInputLeaseType = combo("cmbInputLeaseType");
    AddRow(5, QStringLiteral("Lease type"), cmbInputLeaseType, QStringLiteral("DUMMY"));
    AddRow(5, QStringLiteral("Bedrooms"), lineEdit(QStringLiteral("txtInputRooms")), QStringLiteral("INTEGERINPUT"), 2);
    AddRow(5, QString(), checkBox(QStringLiteral("chkInputGarden"), QStringLiteral("This property has a garden")), QStringLiteral("CHKINPUT"));

    AddStep(QStringLiteral("Due Dates"), QStringLiteral("Any dates to remember?"),
            {QStringLiteral("This information is optional. Enter as many due dates as you can below, leaving the ones you don't know "
                            "blank. The wizard will automatically set up reminders for these dates.")});
    // The heading goes in a new grid row of its own, in the third column, so that it stands above
    // the reminder boxes placed in that column below.
    StepGrid(6)->addWidget(new QLabel(QStringLiteral("Reminder?"), StepFrame(6)), StepGrid(6)->rowCount(), 2);
    const char* const dueNames[] = {"txtInputFireCompliantDate", "txtInputGasCompliantDate", "txtInputElectricalCompliantDate",
                                    "txtInputAvailableToRentFrom"};
    const char* const dueLabels[] = {"Fire compliance check", "Gas compliance check", "Wiring compliance check", "Available to rent from"};
    // One index ties a date to its reminder box: m_dueDates[1], the gas check, belongs to
    // chkSetReminder[1]. OnNext and chkSkip_Click rely on that pairing.
    for (int i = 0; i < 4; ++i) {
        m_dueDates[i] = datePicker(dueNames[i]);
        AddRow(6, QString::fromLatin1(dueLabels[i]), m_dueDates[i], QStringLiteral("DATEFIELD"));
        chkSetReminder[i] = checkBox(QStringLiteral("chkSetReminder"), QString(), i);
        // These boxes share a row with their date and so do not go through AddRow; parent and tag
        // are set by hand. Without the tag commitWizard would pass over them.
        chkSetReminder[i]->setParent(StepFrame(6));
        chkSetReminder[i]->setProperty("Tag", QStringLiteral("CHKINPUT"));
        // AddRow has just appended the date's row, so rowCount() - 1 is that row.
        StepGrid(6)->addWidget(chkSetReminder[i], StepGrid(6)->rowCount() - 1, 2);
    }
    chkSkip = checkBox(QStringLiteral("chkSkip"), QStringLiteral("Skip this step"), 0);
    AddRow(6, QString(), chkSkip);

    AddStep(QStringLiteral("Insurance Details"), QStringLiteral("Insurance cover on this property"),
            {QStringLiteral("Enter insurer name and policy number in the spaces below. The wizard will set reminders for renewal if "
                            "requested.")});
    const QString policyTip = QStringLiteral("Enter company name and policy number");
    AddRow(7, QStringLiteral("Building Insurance"), lineEdit(QStringLiteral("txtInputBuildingInsurance")), QStringLiteral("TEXTINPUT"), 50,
           policyTip);
    txtInputBuildingExpiryDate = datePicker("txtInputBuildingExpiryDate");
    AddRow(7, QStringLiteral("Expires"), txtInputBuildingExpiryDate, QStringLiteral("DATEFIELD"));
    // The insurance reminders continue the numbering of the four due dates: 5 belongs to the
    // building cover and 4 to the contents cover, so the order on the page is not the order of the
    // indices.
    chkSetReminder[5] = checkBox(QStringLiteral("chkSetReminder"), QStringLiteral("Reminder?"), 5);
    AddRow(7, QString(), chkSetReminder[5], QStringLiteral("CHKINPUT"));
    AddRow(7, QStringLiteral("Contents Insurance"), lineEdit(QStringLiteral("txtInputContentsInsurance")), QStringLiteral("TEXTINPUT"), 50,
           policyTip);
    txtInputContentsExpiryDate = datePicker("txtInputContentsExpiryDate");
    AddRow(7, QStringLiteral("Expires"), txtInputContentsExpiryDate, QStringLiteral("DATEFIELD"));
    chkSetReminder[4] = checkBox(QStringLiteral("chkSetReminder"), QStringLiteral("Reminder?"), 4);
    AddRow(7, QString(), chkSetReminder[4], QStringLiteral("CHKINPUT"));

    AddStep(QStringLiteral("Value & Appreciation Estimates"), QStringLiteral("Value and appreciation estimates"),
            {QStringLiteral("In order to perform forecasting of future income, expenses and capital values, enter the values below.")});
    txtInputPurchaseCost = lineEdit(QStringLiteral("txtInputPurchaseCost"));
    AddRow(8, QStringLiteral("Total purchase cost (including legal, tax and all other costs):"), txtInputPurchaseCost,
           QStringLiteral("#CURRENCYINPUT"), 12);
    txtInputCurrentValue = lineEdit(QStringLiteral("txtInputCurrentValue"));
    AddRow(8, QStringLiteral("Current estimated value:"), txtInputCurrentValue, QStringLiteral("CURRENCYINPUT"), 12,
           QStringLiteral("If you leave this blank, the current value will be taken to be the purchase cost"));
    AddRow(8, QStringLiteral("The actual amount of cash that was spent to acquire this asset:"), lineEdit(QStringLiteral("txtInputCashCost")),
           QStringLiteral("CURRENCYINPUT"), 30);
    txtInputCapitalAppreciation = lineEdit(QStringLiteral("txtInputCapitalAppreciation"));
    AddRow(8, QStringLiteral("Expected asset value appreciation (per year):"), txtInputCapitalAppreciation, QStringLiteral("PERCENTINPUT"), 7);
    StepGrid(8)->addWidget(new QLabel(QStringLiteral("%"), StepFrame(8)), StepGrid(8)->rowCount() - 1, 2);
    txtInputIncomeAppreciation = lineEdit(QStringLiteral("txtInputIncomeAppreciation"));
    AddRow(8, QStringLiteral("Expected income appreciation (per year):"), txtInputIncomeAppreciation, QStringLiteral("PERCENTINPUT"), 7);
    StepGrid(8)->addWidget(new QLabel(QStringLiteral("%"), StepFrame(8)), StepGrid(8)->rowCount() - 1, 2);

    AddStep(QStringLiteral("Income and Expenses"), QStringLiteral("Income and Expenses"),
            {QStringLiteral("How much income and expenses does this asset generate per year? Fill in the boxes below (use 'other' for "
                            "items that don't fit in any of the categories).")});
    const char* const incomeLabels[] = {"Rental:", "Dividends:", "Interest:", "Other income:"};
    const char* const costLabels[] = {"Service charge:", "Repairs:", "Legal && admin:", "Other costs:"};
    for (int i = 0; i < 4; ++i) {
        txtIncome[i] = lineEdit(QStringLiteral("txtIncome"), i);
        // The text is set before the signal is connected. UpdateTotals reads all four boxes of
        // both groups and writes the totals, which do not all exist yet at this point; it is
        // called once at the end of buildSteps instead.
        txtIncome[i]->setText(QStringLiteral("0"));
        AddRow(9, QString::fromLatin1(incomeLabels[i]), txtIncome[i], QStringLiteral("CURRENCYINPUT"));
        m_incomeLabels[i] = RowLabel(txtIncome[i]);
        connect(txtIncome[i], &QLineEdit::textChanged, this, [this] { UpdateTotals(); });
    }
    txtTotIncome = lineEdit(QStringLiteral("txtTotIncome"));
    txtTotIncome->setReadOnly(true);
    AddRow(9, QStringLiteral("Total income:"), txtTotIncome, QString(), 12,
           QStringLiteral("Enter income in the fields above - this value is automatically calculated"));
    for (int i = 0; i < 4; ++i) {
        txtCost[i] = lineEdit(QStringLiteral("txtCost"), i);
        txtCost[i]->setText(QStringLiteral("0"));
        // A caption with a buddy shows "&&" as one "&" (a single "&" would mark the next letter).
        AddRow(9, QString::fromLatin1(costLabels[i]), txtCost[i], QStringLiteral("CURRENCYINPUT"));
        m_costLabels[i] = RowLabel(txtCost[i]);
        m_costLabels[i]->setTextFormat(Qt::PlainText);
        connect(txtCost[i], &QLineEdit::textChanged, this, [this] { UpdateTotals(); });
    }
    txtTotCost = lineEdit(QStringLiteral("txtTotCost"));
    txtTotCost->setReadOnly(true);
    AddRow(9, QStringLiteral("Total costs:"), txtTotCost, QString(), 12,
           QStringLiteral("Enter costs in the fields above - this value is automatically calculated"));
    // This hidden box and the one for costs carry the plain sums to the register. The visible
    // totals get no tag, because their text may be formatted as currency.
    txtInputEstimatedIncome = lineEdit(QStringLiteral("txtInputEstimatedIncome"));
    AddRow(9, QString(), txtInputEstimatedIncome, QStringLiteral("DUMMY"), 12);
    txtInputEstimatedIncome->hide();
    txtInputEstimatedCosts = lineEdit(QStringLiteral("txtInputEstimatedCosts"));
    AddRow(9, QString(), txtInputEstimatedCosts, QStringLiteral("DUMMY"), 12);
    txtInputEstimatedCosts->hide();

    AddStep(QStringLiteral("Property Notes"), QStringLiteral("Any more notes?"),
            {QStringLiteral("Add any further information that you feel is relevant in the text box below.")});
    auto* notes = new QPlainTextEdit;
    notes->setObjectName(QStringLiteral("txtInputNotes"));
    AddRow(10, QStringLiteral("Notes:"), notes, QStringLiteral("TEXTINPUT"));
    notes->setProperty("MaxLength", 255);
    connect(notes, &QPlainTextEdit::textChanged, notes, [notes] {
        // Typing stops at 255 characters.
        if (notes->toPlainText().size() > 255) {
            // Without the blocker, setPlainText would send textChanged again from inside its own
            // handler. Replacing the text also puts the cursor at the start, so it is moved back
            // to the end. A paste of 300 characters keeps the first 255.
            QSignalBlocker block(notes);
            notes->setPlainText(notes->toPlainText().left(255));
            notes->moveCursor(QTextCursor::End);
        }
    });

    // The last step from which the user can go back: "Next >" here writes the record.
    AddStep(QStringLiteral("Ready To Add Property"), QStringLiteral("About to create the asset..."));
    AddText(11, QStringLiteral("The wizard is about to create the property / asset record. Click on 'Next' to proceed, or 'Back' to "
                               "change your entries."));

    AddStep(QStringLiteral("Tenancy Agreements"), QStringLiteral("Is there a tenancy agreement?"),
            {QStringLiteral("If this property has (or will have) a tenant in it, you can enter the details of the agreement now, or "
                            "enter it manually at a later date.")});
    AddText(12, QStringLiteral("I want to:"));
    optInputAgreements[1] = option(QStringLiteral("optInputAgreements"), 1, QStringLiteral("Enter agreement details now"));
    optInputAgreements[2] = option(QStringLiteral("optInputAgreements"), 2, QStringLiteral("Leave this for later"));
    AddRow(12, QString(), optInputAgreements[1]);
    AddRow(12, QString(), optInputAgreements[2]);
    optInputAgreements[1]->setChecked(true);

    AddStep(QStringLiteral("Finished"), QStringLiteral("Do you want to repeat this wizard?"),
            {QStringLiteral("If you want to repeat the steps you've just gone through to add another item, change the setting below. "
                            "Otherwise, you're all done!")});
    AddText(13, QStringLiteral("The wizard has made the changes requested."));
    AddText(13, QStringLiteral("I want to:"));
    optInputRepeat[1] = option(QStringLiteral("optInputRepeat"), 1, QStringLiteral("Finish the wizard"));
    optInputRepeat[2] = option(QStringLiteral("optInputRepeat"), 2, QStringLiteral("Enter more records"));
    AddRow(13, QString(), optInputRepeat[1]);
    AddRow(13, QString(), optInputRepeat[2]);
    optInputRepeat[1]->setChecked(true);

    // The clicked signal comes from the user's clicks and not from setChecked, so code that
    // changes the box has to call chkSkip_Click itself, as startNewRecord does.
    connect(chkSkip, &QCheckBox::clicked, this, [this] { chkSkip_Click(); });
    UpdateTotals();
}

// One list to fill: its query, the column shown, the column kept as item data, and the entry to
// select at first. That last value is item data, not a position in the list.
struct frmWizardAddProperty::Lookup {
    QComboBox* combo;
    const char* sql;
    const char* text;
    const char* id;
    int selected;
};

// Fills the lists and selects their defaults. Without a database the lists stay empty, and
// countryChosen then goes by the localisation setting.
void frmWizardAddProperty::loadDropdowns()
{
    clsADOAccess* db = gDBAccess;
    if (!db)
        return;
    for (const Lookup& l : lookups()) {
        FillComboFromLUT(db, l.combo, QString::fromLatin1(l.sql), QString::fromLatin1(l.text), QString::fromLatin1(l.id));
        l.combo->setCurrentIndex(FindComboItemData(l.combo, l.selected));
    }
}

// Restores the default entries without running the queries again, for a further record in the same
// window.
void frmWizardAddProperty::selectListDefaults()
{
    for (const Lookup& l : lookups())
        l.combo->setCurrentIndex(FindComboItemData(l.combo, l.selected));
}

// Built anew on each call, so the default currency, owner and country are those in force at that
// moment. It copies the combo pointers, so buildSteps must have run first. The asset type query
// leaves out value 1, the code commitWizard gives to a property, and therefore starts at 2.
QList<frmWizardAddProperty::Lookup> frmWizardAddProperty::lookups() const
{
    return {
        {cmbInputPropertyType, "SELECT Value, Display FROM lutSelectionLookup WHERE Type=9 ORDER BY Display", "Display", "Value", 1},
        {cmbInputCurrency, "SELECT Value, Description FROM lutISOCurrency ORDER BY Description", "Description", "Value", gDefaultCurrency},
        {cmbInputCondition, "SELECT Value, Display FROM lutSelectionLookup WHERE Type=5 ORDER BY Value", "Display", "Value", 1},
        {cmbInputOwnerID, "SELECT ContactID, DisplayName FROM tblContacts ORDER BY DisplayName", "DisplayName", "ContactID", gDefaultOwnerID},
        {cmbInputHeatingType, "SELECT Value, Display FROM lutSelectionLookup WHERE Type=8 ORDER BY Value", "Display", "Value", 1},
        {cmbInputAssetType, "SELECT Value, Display FROM lutSelectionLookup WHERE Type=17 AND Value<>1 ORDER BY Value", "Display", "Value", 2},
        {cmbInputLeaseType, "SELECT Value, Display FROM lutSelectionLookup WHERE Type=10 ORDER BY Value", "Display", "Value", 1},
        {cmbInputCountry, "SELECT Value, Display FROM lutISOCountry ORDER BY Display", "Display", "Value", gDefaultCountry},
    };
}

// Changes captions alone. A selected country decides by its code: 54 gives "ZIP code" and "State",
// any other positive code "Postcode" and "Area". With nothing selected the code is 0 and the
// localisation decides, where every setting but "UK" gives the United States wording.
void frmWizardAddProperty::countryChosen()
{
    const int country = cmbInputCountry->currentIndex() >= 0 ? GetComboItemData(cmbInputCountry) : 0;
    const bool us = country > 0 ? country == kUnitedStatesId : gDefaultLocalisation != QLatin1String("UK");
    lblPostcode->setText(us ? QStringLiteral("ZIP code") : QStringLiteral("Postcode"));
    lblCounty->setText(us ? QStringLiteral("State") : QStringLiteral("Area"));
}

// Read from the button at each call, so going back and changing the type changes the route from
// then on.
bool frmWizardAddProperty::IsProperty() const
{
    return optInputBasicType[1]->isChecked();
}

// Sets the starting values that are not list defaults: acquisition today, the other dates a year
// ahead. It serves the first record and repeated ones, and in startNewRecord it must follow the
// clearing, which would otherwise wipe these values.
void frmWizardAddProperty::SetEntryDefaults()
{
    const QDate today = qm::Clock::today();
    qm::SetPickerDate(txtInputAquisitionDate, today);
    for (QDateTimeEdit* d : {m_dueDates[3], txtInputBuildingExpiryDate, txtInputContentsExpiryDate, m_dueDates[0], m_dueDates[1], m_dueDates[2]})
        qm::SetPickerDate(d, today.addYears(1));
    // The setting is a fraction while the boxes are labelled in percent: 0.07 is shown as "7".
    const QString growth = plainNumber(gDefaultGrowthForUnspecified * 100.0);
    txtInputCapitalAppreciation->setText(growth);
    txtInputIncomeAppreciation->setText(growth);
    // A negative number means no default owner, and the selection is left as it is.
    if (gDefaultOwnerID >= 0)
        cmbInputOwnerID->setCurrentIndex(FindComboItemData(cmbInputOwnerID, gDefaultOwnerID));
    optInputRepeat[2]->setChecked(false);
    optInputRepeat[1]->setChecked(true);
}

// Brings the four dates in line with the box. Skipping empties and greys them and unticks their
// reminders; taking the tick away enables them again but does not bring the earlier dates back.
void frmWizardAddProperty::chkSkip_Click()
{
    const bool skip = chkSkip->isChecked();
    for (int i = 0; i < 4; ++i) {
        if (skip) {
            qm::SetPickerDate(m_dueDates[i], QDate());
            SetControlColours(m_dueDates[i], kBlack, kGrey);
            m_dueDates[i]->setEnabled(false);
            chkSetReminder[i]->setChecked(false);
        } else {
            m_dueDates[i]->setEnabled(true);
            SetControlColours(m_dueDates[i], kBlack, kWhite);
        }
    }
}

// Adds up both groups of boxes. The visible total is shown in the chosen currency when exchange
// rates are present, while the hidden estimate gets the bare number: 1200, 0, 50 and 0 give the
// estimate "1250". The first call comes from buildSteps, before the currency list is filled, so it
// must cope with a list that has no selection.
void frmWizardAddProperty::UpdateTotals()
{
    auto* rates = qobject_cast<clsExchangeRates*>(gExRate);
    auto show = [rates, this](QLineEdit* const* boxes, QLineEdit* total, QLineEdit* estimate) {
        double sum = 0;
        for (int i = 0; i < 4; ++i)
            sum += StrToDbl(boxes[i]->text());
        QString shown = plainNumber(sum);
        if (rates) {
            try {
                shown = rates->FormatInCurrency(sum, GetComboItemData(cmbInputCurrency), 0);
            } catch (const qm::QmError&) {
                // A currency the table does not hold: the plain number.
            }
        }
        total->setText(shown);
        estimate->setText(plainNumber(sum));
    };
    show(txtIncome, txtTotIncome, txtInputEstimatedIncome);
    show(txtCost, txtTotCost, txtInputEstimatedCosts);
}

void frmWizardAddProperty::ShowStep(int NewStep)
{
    // Set before the base class shows the step, since UpdateNavButtons needs it to enable Finish
    // on step 13.
    if (NewStep == 13)
        m_finished = true;
    WizardFrame::ShowStep(NewStep);
}

// Back ends at step 11 because the record exists from then on; going back from 12 or 13 and
// forward again would add it a second time.
void frmWizardAddProperty::UpdateNavButtons()
{
    const int step = CurrentStep();
    SetNavEnabled(NavBack, step >= 1 && step <= 11);
    SetNavEnabled(NavNext, step <= 12);
    SetNavEnabled(NavFinish, step == 13 && m_finished);
}

// Tests the same range as UpdateNavButtons, so a call that does not come through the button cannot
// leave steps 12 or 13 backwards either. Entries are not validated on the way back.
void frmWizardAddProperty::OnBack()
{
    const int step = CurrentStep();
    if (step >= 1 && step <= 11)
        ShowStep(qm::properties::AddPropertyPreviousStep(step, IsProperty()));
}

// Validates first, then does the work tied to leaving the step, then moves on. A failed validation
// or commit returns early and no further step is shown.
void frmWizardAddProperty::OnNext()
{
    if (!ValidateCurrentStep())
        return;
    const int step = CurrentStep();
    const bool property = IsProperty();
    switch (step) {
    // Done here so that a newly typed owner is dealt with before commitWizard, which copies lists
    // by item data and not by their text.
    case 3:
        if (gDBAccess)
            qm::shell::AddContactFromCombo(*gDBAccess, cmbInputOwnerID, QString());
        break;
    case 6:
        // A reminder needs a date to refer to, so boxes beside an empty date are unticked.
        for (int i = 0; i < 4; ++i)
            if (!qm::PickerHasDate(m_dueDates[i]))
                chkSetReminder[i]->setChecked(false);
        break;
    case 8: {
        // Blank and zero are treated alike. With a purchase cost of 250000 and no current value,
        // agreeing puts 250000 in the value box.
        if (StrToDbl(txtInputCurrentValue->text()) == 0) {
            const int answer = AskYesNo(QStringLiteral("Question"),
                                        QStringLiteral("You have not entered a current valuation for this asset. The original cost will be used")
                                            + QStringLiteral(" as the current value.") + QStringLiteral("\n\n") + QStringLiteral("Is this OK?"),
                                        6);
            if (answer == 6)
                txtInputCurrentValue->setText(txtInputPurchaseCost->text());
        }
        // Service charge, repairs and rental apply to properties. Visibility is set in both
        // directions each time step 8 is left, because the type may have been changed since step 9
        // was last shown.
        QWidget* propertyOnly[] = {txtCost[0], txtCost[1], txtIncome[0], m_costLabels[0], m_costLabels[1], m_incomeLabels[0]};
        for (QWidget* w : propertyOnly)
            w->setVisible(property);
        break;
    }
    case 11:
        // On failure commitWizard has already told the user and closed the window, so there is no
        // step to move to.
        if (!commitWizard())
            return;
        break;
    case 12:
        // Other assets do not reach this step, so the number passed on is that of a property, set
        // by the commit on step 11.
        if (optInputAgreements[1]->isChecked())
            RunChained(QStringLiteral("frmWizardAddAgreement"),
                       {{QStringLiteral("Integrated"), true}, {QStringLiteral("PropertyID"), m_newId}});
        break;
    default:
        break;
    }
    SetTopmostState(true);
    ShowStep(qm::properties::AddPropertyNextStep(step, property));
}

QWidget* frmWizardAddProperty::registerPage() const
{
    frmMain* main = mainWindow();
    return main ? main->UserForm(kRegisterKey) : nullptr;
}

// Saves by operating the register page: put it in its add state, copy the values, run its
// cmdEnter_Click and read back the number of the new record. True means m_newId is set; false
// means the user has been told and the window closed.
bool frmWizardAddProperty::commitWizard()
{
    frmMain* main = mainWindow();
    QWidget* page = registerPage();
    const bool property = IsProperty();
    SetHourglass(main, true, this);
    // Zero is the sign of failure tested at the end, so a number from an earlier record must not
    // survive into this run.
    m_newId = 0;
    if (page) {
        // The register starts from its add state, so nothing of a holding it showed goes with the new one.
        QMetaObject::invokeMethod(page, "PrepareForAdd", Qt::DirectConnection);
        // The register's lists are refreshed before the copy because entries are matched by item
        // data; an owner added on step 3 has to be in them to be found.
        QMetaObject::invokeMethod(page, "RefreshDropdowns", Qt::DirectConnection);
        for (QWidget* mine : FormControls(this)) {
            const QString tag = mine->property("Tag").toString();
            if (tag.isEmpty())
                continue;
            const QString name = mine->objectName();
            const QVariant index = mine->property("Index");
            // Controls without a counterpart on the register are passed over silently, so a
            // misspelt name shows up as a value missing from the record and not as an error.
            QWidget* theirs = FindControl(name, page, index.isValid() ? index.toInt() : -1);
            if (!theirs)
                continue;
            if (tag == QLatin1String("DATEFIELD")) {
                auto* from = qobject_cast<QDateTimeEdit*>(mine);
                auto* to = qobject_cast<QDateTimeEdit*>(theirs);
                if (from && to)
                    to->setDateTime(qm::PickerHasDate(from) ? from->dateTime() : to->minimumDateTime());
            } else if (name.startsWith(QLatin1String("cmb"))) {
                // Lists go over by item data, so an entry means the same record on both sides.
                auto* from = qobject_cast<QComboBox*>(mine);
                auto* to = qobject_cast<QComboBox*>(theirs);
                if (!from || !to)
                    continue;
                int code = GetComboItemData(from);
                // The wizard's type list does not contain the property type, so code 1 is put in
                // for it.
                if (from == cmbInputAssetType && property)
                    code = 1;
                // A code of -1 by itself does not prove that nothing is selected, as an entry
                // could hold -1 as its data; the current index is checked too.
                to->setCurrentIndex(code == -1 && from->currentIndex() < 0 ? -1 : FindComboItemData(to, code));
                // An editable list that was already at -1 keeps its typed text when set to -1
                // again, so the text is cleared separately.
                if (to->isEditable() && to->currentIndex() < 0)
                    to->setEditText(QString());
            } else if (name.startsWith(QLatin1String("chk"))) {
                // Other assets skip the due date and insurance steps, so the reminder boxes there
                // were not offered to the user and are not copied.
                if (name == QLatin1String("chkSetReminder") && !property)
                    continue;
                auto* from = qobject_cast<QCheckBox*>(mine);
                auto* to = qobject_cast<QCheckBox*>(theirs);
                if (from && to)
                    to->setChecked(from->isChecked());
            } else {
                QString text;
                // The general case, copied as text; controls for which ControlText reports no text
                // are left out.
                if (ControlText(mine, text))
                    SetControlText(theirs, text);
            }
        }
        const bool uk = gDefaultLocalisation == QLatin1String("UK");
        // The area goes to one of two register controls, chosen by the localisation setting and
        // not by the country picked. In the fixed list "kent" finds "Kent", and an area that is
        // not listed selects nothing.
        if (QWidget* region = FindControl(uk ? QStringLiteral("txtInputCountyUK") : QStringLiteral("txtInputCountyUS"), page)) {
            // The United Kingdom's regions are a fixed list: a typed area picks its region whatever the case.
            if (auto* list = qobject_cast<QComboBox*>(region); list && !list->isEditable())
                list->setCurrentIndex(txtInputCounty->text().isEmpty() ? -1 : list->findText(txtInputCounty->text(), Qt::MatchFixedString));
            else
                SetControlText(region, txtInputCounty->text());
        }
        // Comes after the whole copy, so the type in force when the record is entered is 1 for a
        // property or the picked code otherwise, whatever the copying above did to the list.
        if (auto* type = qobject_cast<QComboBox*>(FindControl(QStringLiteral("cmbInputAssetType"), page)))
            type->setCurrentIndex(FindComboItemData(type, property ? 1 : GetComboItemData(cmbInputAssetType)));
        // The direct connection runs the entry before the call returns, so the new number can be
        // read straight afterwards.
        QMetaObject::invokeMethod(page, "cmdEnter_Click", Qt::DirectConnection, Q_ARG(int, -1));
        const QVariant added = page->property("LastItemIDAdded");
        // The page may offer LastItemIDAdded as a property or as a method that can be invoked. If
        // it has neither, m_newId stays 0 and the commit counts as failed.
        if (added.isValid())
            m_newId = added.toInt();
        else
            QMetaObject::invokeMethod(page, "LastItemIDAdded", Qt::DirectConnection, Q_RETURN_ARG(int, m_newId));
    }
    // The hourglass ends before the error message, which waits for the user.
    SetHourglass(main, false, this);
    if (m_newId == 0) {
        if (!page)
            LogError(0, QStringLiteral("frmWizardAddProperty.CommitWizard: the register page is not loaded"));
        TellOK(QStringLiteral("Error"), kErrorText);
        close();
        return false;
    }
    return true;
}

// Either starts another record in the same window or shows the new record in the register and
// closes.
void frmWizardAddProperty::OnFinish()
{
    if (optInputRepeat[2]->isChecked()) {
        startNewRecord();
        return;
    }
    if (m_newId > 0) {
        hide();
        if (frmMain* main = mainWindow()) {
            main->setEnabled(true);
            // The record is already stored here, so trouble in showing it is logged and the wizard
            // still closes normally.
            try {
                main->SetUserForm(kRegisterKey, false);
                main->SetNavBarForm(kRegisterKey);
                if (auto* page = main->UserForm(kRegisterKey))
                    page->SetSelectedItem(m_newId, IsProperty() ? QStringLiteral("PROP") : QStringLiteral("ASSE"));
            } catch (const qm::QmError& e) {
                LogError(e.number(), QStringLiteral("frmWizardAddProperty.Finish: ") + e.description());
            }
        }
        m_newId = 0;
    }
    close();
}

// Returns the window to the state of a fresh start. Clearing comes first, then the list defaults
// and the entry defaults, since each later step fills what an earlier one emptied.
void frmWizardAddProperty::startNewRecord()
{
    m_finished = false;
    ClearNonFilterControls(this);
    selectListDefaults();
    for (QCheckBox* box : findChildren<QCheckBox*>())
        box->setChecked(false);
    // Called with the box already unticked, so due dates greyed by a skip in the previous round
    // are enabled again before SetEntryDefaults fills them.
    chkSkip_Click();
    for (QLineEdit* box : txtIncome)
        box->setText(QStringLiteral("0"));
    for (QLineEdit* box : txtCost)
        box->setText(QStringLiteral("0"));
    optInputAgreements[1]->setChecked(true);
    // Called directly because a box that already held "0" sends no textChanged, while the totals
    // may have been cleared above.
    UpdateTotals();
    SetEntryDefaults();
    m_newId = 0;
    ShowStep(0);
}
