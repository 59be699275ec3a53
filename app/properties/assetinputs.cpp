// The register's input area: its controls (names, captions, validation tags and tool tips), the lookup
// lists, the cleared / adding / showing modes and the behaviours of single fields, and the showing of a
// stored holding with its current agreement, tenancy history and correspondence.
#include "frmuserassets.h"
#include "controls/datepicker.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "controls/vbuflattextbutton.h"
#include "convert/conversions.h"
#include "errorlog.h"
#include "support/addresscaptions.h"
#include "lists/controlroutines.h"
#include "lists/listroutines.h"
#include "lookups.h"
#include "mainwindow/frmmain.h"
#include "oledate.h"
#include "settings/appstate.h"
#include "settings/registrydefaults.h"
#include "settings/settings.h"
#include "support/modqmspecific.h"
#include "support/sidebarlinks.h"
#include "visual.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

using qm::shell::frmMain;

namespace {

// The kind decides which widget buildInputControls creates, how wide it may be and which grid
// cells it takes. Combo accepts only items of its list, while EditCombo also takes typed text.
// Memo and Picture have placing rules of their own, so a new kind needs a case in the switch as
// well as a look at the sizing and placing branches below it.
enum class Kind { Text, Combo, EditCombo, Date, Check, Button, Picture, Memo };

// One row of kSpecs, read once by buildInputControls. The order of the rows matters as well as
// their contents: a control marked beside is joined to the row just before it, and the tenancy
// buttons enter their button row in table order.
struct Spec {
    // Indexes m_holders and m_holderInputs. It is not a tab number throughout: the notes use
    // holder 5 but stand on tab 7, because tabs 5 and 6 carry the history and correspondence lists
    // and take no inputs from this table.
    int holder;   // fraInputHolder index
    // Zero or more is valid only for holders 3 and 4, the two that get an inner tab set.
    int inner;    // page of the holder's inner tab set (-1: none)
    Kind kind;
    const char* name;
    // Stored as the widget's "Index" property. Controls that share a name, such as the four
    // txtIncome boxes, are told apart by it in ctl and FindControl, so the pair of name and index
    // has to stay unique.
    int index;    // control-array index (-1: none)
    const char* caption;
    // Needed only where other code must find the caption again, to change its text (lblPostcode,
    // lblCounty) or to show and hide it together with its field (lblMaturity). Null leaves the
    // label without a name.
    const char* labelName;
    // Becomes the "Tag" property of the control. Null leaves the property unset, as it is for the
    // list boxes, buttons and the picture here.
    const char* tag;
    const char* tip;
    // Counts pairs of grid columns, not single ones: column 2 puts the caption in grid column 4
    // and the control in grid column 5.
    int col;
    // Counted from 0 without regard to column headings; a page that has headings moves its inputs
    // down one row while they are placed.
    int row;
    bool beside = false; // shown right of the control before it, in its cell
};

const char* const kTipProvider = "The provider of the product or the person purchased from";
const char* const kTipCheckDate = "The date that this property will need to be checked";
const char* const kTipPolicy = "The date that this policy expires";

// Every input control, in the order the form makes them.
const Spec kSpecs[] = {
    // Tab 0 "Asset *"
    {0, -1, Kind::Text, "txtInputName", -1, "Asset Name: *", nullptr, "#TEXTINPUT", "Give this asset a recognisable name", 0, 0},
    {0, -1, Kind::Combo, "cmbInputAssetType", -1, "Type: *", nullptr, nullptr, nullptr, 0, 1},
    {0, -1, Kind::EditCombo, "cmbInputProviderID", -1, "Purchased From / Provider Name", nullptr, nullptr, kTipProvider, 0, 2},
    {0, -1, Kind::Text, "txtInputAccountNumber", -1, "Account No.:", nullptr, "TEXTINPUT", "Any account number associated with this asset", 0, 3},
    {0, -1, Kind::EditCombo, "cmbInputOwnerID", -1, "Owner:", nullptr, nullptr, "Normally yourself, but can be any other contact", 0, 4},
    {0, -1, Kind::Text, "txtInputPurchaseCost", -1, "Purchase Price: *", "lblPurchasePrice", "#CURRENCYINPUT", "The original price of this asset", 1, 0},
    {0, -1, Kind::Combo, "cmbInputCurrency", -1, "Currency: *", "lblCurrency", nullptr, nullptr, 1, 1},
    {0, -1, Kind::Text, "txtInputCashCost", -1, "Actual Cash Cost:", "lblCashCost", "CURRENCYINPUT",
     "The amount of money you actually paid out in cash when you acquired this asset.", 1, 2},
    {0, -1, Kind::Date, "txtInputAquisitionDate", -1, "Acquisition Date: *", nullptr, "DATEFIELD",
     "The date that you bought or acquired control of this asset", 1, 3},
    {0, -1, Kind::Date, "txtInputMaturityDate", -1, "Maturity Date:", "lblMaturity", "DATEFIELD", "If applicable, the date that this asset matures", 1, 4},
    {0, -1, Kind::Check, "chkInputTaxDeductable", -1, "Profits/gains taxable", nullptr, "CHKINPUT", nullptr, 2, 0},
    {0, -1, Kind::Text, "txtInputSortCode", -1, "Sort Code:", "lblSortCode", "TEXTINPUT", "The sort code of this account", 2, 1},
    {0, -1, Kind::Combo, "cmbManagedBy", -1, "Managed By:", nullptr, nullptr, "The person or agency that manages this asset", 2, 2},
    {0, -1, Kind::Text, "txtInputOpeningBalance", -1, "Opening Balance:", "lblOpeningBalance", "CURRENCYINPUT", "The opening balance of this account", 2, 3},
    {0, -1, Kind::Picture, "picPictures", -1, nullptr, nullptr, nullptr, nullptr, 3, 0},
    {0, -1, Kind::Button, "cmdSetPicture", -1, "Pictures...", nullptr, nullptr, "Add a picture of this property or asset", 3, 3},
    // Tab 1 "Financial"
    {1, -1, Kind::Text, "txtInputCurrentValue", -1, "Current value:", "lblCurrentValue", "CURRENCYINPUT", nullptr, 0, 0},
    {1, -1, Kind::Button, "cmdRevalue", -1, "Revalue...", nullptr, nullptr, nullptr, 0, 0, true},
    {1, -1, Kind::Text, "txtInputCapitalAppreciation", -1, "Estimated value growth:", nullptr, "PERCENTINPUT", nullptr, 0, 1},
    {1, -1, Kind::Text, "txtInputIncomeAppreciation", -1, "Estimated income growth:", nullptr, "PERCENTINPUT", nullptr, 0, 2},
    {1, -1, Kind::Text, "txtInputSaleFee", -1, "Sale Fee:", nullptr, "PERCENTINPUT", nullptr, 0, 3},
    {1, -1, Kind::Text, "txtInputDesiredRent", -1, "Desired rent:", "lblDesiredRent", "CURRENCYINPUT", "Your target rent for this property", 0, 4},
    {1, -1, Kind::Combo, "cmbDesiredRentFreq", -1, nullptr, nullptr, nullptr, nullptr, 0, 4, true},
    {1, -1, Kind::Text, "txtIncome", 0, "Rental:", "lblIncome", "CURRENCYINPUT", nullptr, 1, 0},
    {1, -1, Kind::Text, "txtIncome", 1, "Dividends:", "lblIncome", "CURRENCYINPUT", nullptr, 1, 1},
    {1, -1, Kind::Text, "txtIncome", 2, "Interest:", "lblIncome", "CURRENCYINPUT", nullptr, 1, 2},
    {1, -1, Kind::Text, "txtIncome", 3, "Other income:", "lblIncome", "CURRENCYINPUT", nullptr, 1, 3},
    {1, -1, Kind::Text, "txtInputEstimatedIncome", -1, "Income estimates (/yr)", nullptr, "CURRENCYINPUT",
     "Represents the total income generated by this asset", 1, 4},
    {1, -1, Kind::Text, "txtCost", 0, "Service charge:", "lblCost", "CURRENCYINPUT",
     "Any charges related to the upkeep of communal areas (common for flats)", 2, 0},
    {1, -1, Kind::Text, "txtCost", 1, "Repairs:", "lblCost", "CURRENCYINPUT", "Estimate the average yearly costs of upkeep", 2, 1},
    {1, -1, Kind::Text, "txtCost", 2, "Legal & admin:", "lblCost", "CURRENCYINPUT", nullptr, 2, 2},
    {1, -1, Kind::Text, "txtCost", 3, "Other costs:", "lblCost", "CURRENCYINPUT", nullptr, 2, 3},
    {1, -1, Kind::Text, "txtInputEstimatedCosts", -1, "Expense estimates (/yr)", nullptr, "CURRENCYINPUT", nullptr, 2, 4},
    // Tab 2 "Physical"
    {2, -1, Kind::Text, "txtInputAddress1", -1, "Address1:", nullptr, "TEXTINPUT", nullptr, 0, 0},
    {2, -1, Kind::Text, "txtInputAddress2", -1, "Address2:", nullptr, "TEXTINPUT", nullptr, 0, 1},
    {2, -1, Kind::Text, "txtInputCity", -1, "City:", nullptr, "TEXTINPUT", nullptr, 0, 2},
    {2, -1, Kind::Combo, "txtInputCountyUK", -1, "Region:", "lblCounty", nullptr, nullptr, 0, 3},
    {2, -1, Kind::Text, "txtInputCountyUS", -1, nullptr, nullptr, "TEXTINPUT", nullptr, 0, 3},
    {2, -1, Kind::Text, "txtInputPostcode", -1, "Postcode:", "lblPostcode", "TEXTINPUT", nullptr, 0, 4},
    {2, -1, Kind::Combo, "cmbInputCountry", -1, "Country:", nullptr, nullptr, nullptr, 1, 0},
    {2, -1, Kind::Combo, "cmbInputPropertyType", -1, "Property Type:", nullptr, nullptr, nullptr, 1, 1},
    {2, -1, Kind::EditCombo, "cmbInputCondition", -1, "Condition:", nullptr, nullptr, nullptr, 1, 2},
    {2, -1, Kind::EditCombo, "cmbInputHeatingType", -1, "Heating Type:", nullptr, nullptr, nullptr, 1, 3},
    {2, -1, Kind::Text, "txtInputRooms", -1, "Bedrooms", nullptr, "INTEGERINPUT", nullptr, 1, 4},
    {2, -1, Kind::Check, "chkInputGarden", -1, "Garden", nullptr, "CHKINPUT", "This property has a garden", 2, 0},
    {2, -1, Kind::Check, "chkInputContainerProperty", -1, "Property container/standalone", nullptr, "CHKINPUT",
     "If this property is just a container for another property (e.g. a block of flats), or is a standalone property", 2, 1},
    {2, -1, Kind::Combo, "cmbInputSubUnitOfPropertyID", -1, "Subunit of:", "lblSubunit", nullptr,
     "If this item is part of another building you own, select the container property here", 2, 2},
    {2, -1, Kind::Button, "cmdKeys", 0, "Keys...", nullptr, nullptr, nullptr, 2, 3},
    // Tab 3 "Dates & Reminders", inner tab set SSTab1
    {3, 0, Kind::Date, "txtInputFireCompliantDate", -1, "Fire Compliant:", nullptr, "DATEFIELD", kTipCheckDate, 0, 0},
    {3, 0, Kind::Check, "chkSetReminder", 0, nullptr, nullptr, "CHKINPUT", "Automatically set a reminder", 1, 0},
    {3, 0, Kind::Date, "txtInputGasCompliantDate", -1, "Gas Compliant:", nullptr, "DATEFIELD", kTipCheckDate, 0, 1},
    {3, 0, Kind::Check, "chkSetReminder", 1, nullptr, nullptr, "CHKINPUT", "Automatically set a reminder", 1, 1},
    {3, 0, Kind::Date, "txtInputElectricalCompliantDate", -1, "Elec. Compliant:", nullptr, "DATEFIELD", kTipCheckDate, 0, 2},
    {3, 0, Kind::Check, "chkSetReminder", 2, nullptr, nullptr, "CHKINPUT", "Automatically set a reminder", 1, 2},
    {3, 1, Kind::Date, "txtInputBuildingExpiryDate", -1, "Buildings Insurance:", nullptr, "DATEFIELD", kTipPolicy, 0, 0},
    {3, 1, Kind::Check, "chkSetReminder", 5, nullptr, nullptr, "CHKINPUT", "Automatically set a reminder", 1, 0},
    {3, 1, Kind::Text, "txtInputBuildingInsurance", -1, "Policy ref:", nullptr, "TEXTINPUT", nullptr, 2, 0},
    {3, 1, Kind::Combo, "cmbBuildingInsuranceContactID", -1, "Insurer:", nullptr, nullptr, kTipProvider, 3, 0},
    {3, 1, Kind::Text, "txtInputBuildingInsuranceAmt", -1, "Cover amt:", nullptr, "CURRENCYINPUT", nullptr, 2, 1},
    {3, 1, Kind::Check, "chkInputBuildingCertReceived", -1, "Certificate received", nullptr, "CHKINPUT", nullptr, 3, 1},
    {3, 1, Kind::Date, "txtInputContentsExpiryDate", -1, "Contents Insurance:", nullptr, "DATEFIELD", kTipPolicy, 0, 2},
    {3, 1, Kind::Check, "chkSetReminder", 4, nullptr, nullptr, "CHKINPUT", "Automatically set a reminder", 1, 2},
    {3, 1, Kind::Text, "txtInputContentsInsurance", -1, "Policy ref:", nullptr, "TEXTINPUT", nullptr, 2, 2},
    {3, 1, Kind::Combo, "cmbContentsInsuranceContactID", -1, "Insurer:", nullptr, nullptr, kTipProvider, 3, 2},
    {3, 1, Kind::Text, "txtInputContentsInsuranceAmt", -1, "Cover amt:", nullptr, "CURRENCYINPUT", nullptr, 2, 3},
    {3, 1, Kind::Check, "chkInputContentsCertReceived", -1, "Certificate received", nullptr, "CHKINPUT", nullptr, 3, 3},
    {3, 2, Kind::EditCombo, "cmbInputLeaseType", -1, "Lease Type:", nullptr, nullptr, nullptr, 0, 0},
    {3, 2, Kind::Date, "txtInputLeaseExpiryDate", -1, "Expires:", nullptr, "DATEFIELD", "The date that this lease expires", 0, 1},
    {3, 3, Kind::Date, "txtInputAvailableToRentFrom", -1, "Available From:", nullptr, "DATEFIELD",
     "The date that this property is available (e.g. works being undertaken)", 0, 0},
    {3, 3, Kind::Check, "chkSetReminder", 3, nullptr, nullptr, "CHKINPUT", "Automatically set a reminder", 1, 0},
    // Tab 4 "Current Tenant", inner tab set tabCurTenant
    {4, 0, Kind::Date, "txtInputStartDate", -1, "Agreement Start:", nullptr, "DATEFIELD", "The date that this agreement starts", 0, 0},
    {4, 0, Kind::Date, "txtInputEndDate", -1, "Agreement End:", nullptr, "DATEFIELD", "The date that this agreement ends", 0, 1},
    {4, 0, Kind::Text, "txtInputRentalAmount", -1, "Rental / period:", nullptr, "CURRENCYINPUT", nullptr, 0, 2},
    {4, 0, Kind::Combo, "cmbInputPaymentsPerYear", -1, "Rent Frequency:", nullptr, nullptr, nullptr, 0, 3},
    {4, 0, Kind::Combo, "cmbInputAgreementType", -1, "Agreement Type:", nullptr, nullptr, nullptr, 1, 0},
    {4, 0, Kind::Combo, "cmbInputSignatory1ContactID", -1, "Tenant 1:", nullptr, nullptr, nullptr, 1, 1},
    {4, 0, Kind::Combo, "cmbInputSignatory2ContactID", -1, "Tenant 2:", nullptr, nullptr, nullptr, 1, 2},
    {4, 0, Kind::Text, "txtInputNotice", -1, "Notice:", nullptr, "INTEGERINPUT", "The notice period for this tenancy", 1, 3},
    {4, 0, Kind::Check, "chkInputBreakClause", -1, "Break clause", nullptr, "CHKINPUT",
     "Tick this box to indicate that this agreement has a break clause", 2, 0},
    {4, 0, Kind::Check, "chkInputAgreementActive", -1, "Active", nullptr, "CHKINPUT",
     "Tick this box to indicate that the agreement is signed and active", 2, 1},
    {4, 1, Kind::Combo, "cmbReferee1", -1, "Reference for tenant 1", nullptr, nullptr, nullptr, 0, 0},
    {4, 1, Kind::Date, "txtInputRefTakenUp1", -1, nullptr, nullptr, "DATEFIELD", "When you requested the reference", 1, 0},
    {4, 1, Kind::Date, "txtInputRefAccepted1", -1, nullptr, nullptr, "DATEFIELD", "When you accepted the reference", 2, 0},
    {4, 1, Kind::Combo, "cmbReferee2", -1, "Reference for tenant 2", nullptr, nullptr, nullptr, 0, 1},
    {4, 1, Kind::Date, "txtInputRefTakenUp2", -1, nullptr, nullptr, "DATEFIELD", "When you requested the reference", 1, 1},
    {4, 1, Kind::Date, "txtInputRefAccepted2", -1, nullptr, nullptr, "DATEFIELD", "When you accepted the reference", 2, 1},
    {4, 2, Kind::Text, "txtInputStartGasReading", -1, "Gas/Oil:", nullptr, "VALUEINPUT", nullptr, 0, 0},
    {4, 2, Kind::Text, "txtInputEndGasReading", -1, nullptr, nullptr, "VALUEINPUT", nullptr, 1, 0},
    {4, 2, Kind::Text, "txtInputStartElectricityReading", -1, "Electricity:", nullptr, "VALUEINPUT", nullptr, 0, 1},
    {4, 2, Kind::Text, "txtInputEndElectricityReading", -1, nullptr, nullptr, "VALUEINPUT", nullptr, 1, 1},
    {4, 2, Kind::Text, "txtInputOtherReading", -1, "Other:", nullptr, "VALUEINPUT", nullptr, 0, 2},
    {4, 2, Kind::Text, "txtInputEndOtherReading", -1, nullptr, nullptr, "VALUEINPUT", nullptr, 1, 2},
    {4, 3, Kind::Button, "cmdSendStandingOrder", -1, "Generate Standing Order", nullptr, nullptr,
     "Create a new standing order for this tenant. You need to have entered their bank details in their contact record first.", 0, 0},
    {4, 4, Kind::Text, "txtAgreementNotes", -1, "Notes:", nullptr, "TEXTINPUT", nullptr, 0, 0},
    {4, -1, Kind::Button, "cmdExpireTenancy", -1, "Expire this tenancy", nullptr, nullptr, nullptr, 3, 0},
    {4, -1, Kind::Button, "cmdRenewTenancy", -1, "Renew this tenancy", nullptr, nullptr, nullptr, 3, 1},
    // Tab 7 "Notes"
    {5, -1, Kind::Memo, "txtInputNotes", -1, "Notes & property description:", nullptr, "TEXTINPUT",
     "Notes in about this asset (property description, product details, etc.)", 0, 0},
};

// The position of a caption is the inner page number used by the rows of kSpecs and
// kColumnHeadings for holder 3, so reordering these moves inputs under the wrong tab unless both
// tables change too. The length is passed by hand to innerTabs.
const char* const kInnerTabs3[] = {"Statutory Certificates", "Insurance", "Leasehold", "Other"};
// Headings over the input columns of an inner page: holder, inner page, spec column, text.
const struct {
    int holder;
    int inner;
    int col;
    // The text sits over the control of its column rather than over the caption. Listing a page
    // here also moves that page's inputs down one row, because headed() looks the page up in this
    // table.
    const char* text;
} kColumnHeadings[] = {{3, 0, 1, "Reminder"},
                       {3, 1, 0, "Expires:"},
                       {3, 1, 1, "Reminder"},
                       {3, 3, 1, "Reminder"},
                       {4, 1, 0, "Referees:"},
                       {4, 1, 1, "References taken up:"},
                       {4, 1, 2, "References accepted:"},
                       {4, 2, 0, "Starting service readings"},
                       {4, 2, 1, "Ending service readings"}};
// As with holder 3, the position here is the inner page number in the tables, for example 2 for
// the service readings. The count of five is given separately where the tab set is built.
const char* const kInnerTabs4[] = {"Contract Details", "References", "Services", "Actions", "Notes"};
// Each region gets its position plus one as item data, so "North" is 1 and "South West" is 10.
// showHolding picks a region by comparing this text with the stored county, so changing the
// spelling of an entry stops older records from matching it.
const char* const kRegions[] = {"North", "Yorkshire & Humberside", "North West", "East Midlands", "West Midlands", "Wales",
                                "East Anglia", "South East", "Greater London", "South West"};

// Background for a field open to input. The colour does not unlock anything by itself; callers
// pair it with setEnabled(true) or setReadOnly(false).
constexpr long kWhite = 0xFFFFFF;

// Layout sizes in this code are written in twips, 1440 to the inch, and converted here. At 96 dots
// per inch 15 twips make one pixel, so a margin of tx(60) comes to 4 pixels.
int tx(double t)
{
    return qm::twipsToPixelsX(t);
}
int ty(double t)
{
    return qm::twipsToPixelsY(t);
}
// Background for a field closed to input. It is only paint: the callers also disable the control
// or make it read-only, and the two have to be changed together or the field looks different from
// how it behaves.
constexpr long kLocked = 0xCDD9DD;

QDateTimeEdit* newDatePicker(QWidget* parent)
{
    return qm::NewDatePicker(parent);
}

// A date control cannot hold nothing, so its minimum date and time stands for "no date". setDate
// writes that same value for an invalid day, and the two functions must keep agreeing on it. A
// null control counts as having no date.
bool hasDate(const QDateTimeEdit* d)
{
    return d && d->dateTime() != d->minimumDateTime();
}

// Passing QDate() empties the control by moving it to its minimum, the value hasDate reads as
// empty. A null control is ignored. Setting a different value emits dateTimeChanged just as typing
// does, so filling txtInputStartDate through here also runs txtInputStartDate_Change.
void setDate(QDateTimeEdit* d, const QDate& day)
{
    if (d)
        d->setDateTime(day.isValid() ? day.startOfDay() : d->minimumDateTime());
}

// Gives text for an input box: a point as decimal sign, no thousands separators and at most 15
// significant digits. The limit hides binary rounding noise: a growth rate of 0.07 times 100 is
// 7.000000000000001 as a double, but is shown as 7.
QString plainNumber(double v)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    return c.toString(v, 'g', 15);
}

// Null and 0 both give an empty cell. Without the test for 0 an unset date would be listed as 30
// Dec 1899, which is day zero of OLE dates. The time of day is dropped and the month name follows
// the default locale.
QString listDate(const QVariant& v)
{
    if (v.isNull() || v.toDouble() == 0)
        return QString();
    return QLocale().toString(qm::fromOleDate(v.toDouble()).date(), QStringLiteral("dd MMM yyyy"));
}

} // namespace


// ---- Controls ----

void frmUserAssets::showAddressCaptions()
{
    // This runs once while the controls are built and again at each change of the country's index,
    // including changes made by code when lists are filled or a holding is shown. It relies on the
    // label names given in kSpecs.
    auto* country = ctl<QComboBox>("cmbInputCountry");
    // GetComboItemData is asked only when an item is chosen; with no choice, as while the list is
    // still empty, the code 0 is passed on instead.
    const qm::shell::AddressCaptions captions = qm::shell::AddressCaptionsFor(country->currentIndex() >= 0 ? GetComboItemData(country) : 0);
    // "ZIP code" stands without its colon, as it always has.
    ctl<QLabel>("lblPostcode")->setText(captions.postcode == QLatin1String("ZIP code") ? captions.postcode
                                                                                        : captions.postcode + QLatin1Char(':'));
    // The UK region list is a list of regions whatever the country.
    const bool regionList = gDefaultLocalisation == QLatin1String("UK");
    // The test here is the same as the one in buildInputControls that decides between the region
    // list and the free county box, so caption and visible control agree.
    ctl<QLabel>("lblCounty")->setText((regionList ? QStringLiteral("Region") : captions.county) + QLatin1Char(':'));
}

// Runs in stages that depend on each other: inner tab sets first, since headings and inputs need
// their pages as parents; then the controls of kSpecs; then first texts, which are set before the
// signals are connected; then the connections; and last the two list pages. The holders, their
// grids and button rows and tabInputSelection must exist beforehand. The lookup lists stay empty
// until RefreshDropdowns.
void frmUserAssets::buildInputControls()
{
    // Each holder (and each page of an inner tab set) lays its inputs out in a grid: the caption of spec column
    // c in grid column 2c, its control in 2c + 1; captions wrap rather than being cut.
    QTabWidget* inner[6] = {};
    // Finds the grid for a parent widget, whether that is a holder itself or a page of an inner
    // tab set. Every parent that pageOf can return has to be entered here before headings or
    // inputs are placed.
    QHash<QWidget*, QGridLayout*> grids;
    for (int h = 0; h < m_holders.size(); ++h)
        grids.insert(m_holders[h], m_holderInputs[h]);
    // Builds a tab set inside a holder, registers the grid of each page and records the tab set
    // for pageOf. count must equal the length of captions, as the array arrives as a bare pointer.
    // Pages are named after the set, for example SSTab1Page0.
    auto innerTabs = [&](int holder, const char* name, const char* const* captions, int count) {
        auto* t = new QTabWidget(m_holders[holder]);
        t->setObjectName(QString::fromLatin1(name));
        t->setUsesScrollButtons(false);
        for (int i = 0; i < count; ++i) {
            auto* page = new QWidget;
            page->setObjectName(QStringLiteral("%1Page%2").arg(QString::fromLatin1(name)).arg(i));
            t->addTab(page, QString::fromLatin1(captions[i]));
            auto* grid = new QGridLayout(page);
            grid->setContentsMargins(tx(60), ty(60), tx(60), ty(60));
            grid->setHorizontalSpacing(tx(90));
            grid->setVerticalSpacing(ty(45));
            grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            grids.insert(page, grid);
        }
        // The tab set takes cell 0,0 of the holder's own grid. Inputs of the same holder that have
        // no inner page therefore need another place, which for holder 4 is its button row.
        m_holderInputs[holder]->addWidget(t, 0, 0);
        inner[holder] = t;
    };
    innerTabs(3, "SSTab1", kInnerTabs3, 4);
    innerTabs(4, "tabCurTenant", kInnerTabs4, 5);
    // Keeps the inputs packed in the top left corner; otherwise the grid would spread spare space
    // between its rows and columns.
    for (QGridLayout* grid : std::as_const(m_holderInputs))
        grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // For an inner page the holder must have a tab set: entries of inner other than 3 and 4 stay
    // null. This is why it may be called only after both innerTabs calls.
    auto pageOf = [&](int holder, int innerPage) -> QWidget* {
        return innerPage >= 0 ? inner[holder]->widget(innerPage) : m_holders[holder];
    };
    // Tells whether a page gives up its first grid row to headings. It matches holder and inner
    // page together, so the Leasehold page (3, 2), which has no heading, keeps its inputs at row
    // 0.
    auto headed = [](int holder, int innerPage) {
        for (const auto& heading : kColumnHeadings)
            if (heading.holder == holder && heading.inner == innerPage)
                return true;
        return false;
    };
    for (const auto& heading : kColumnHeadings) {
        QWidget* page = pageOf(heading.holder, heading.inner);
        auto* label = new QLabel(QString::fromLatin1(heading.text), page);
        label->setObjectName(QStringLiteral("lblColumnHeading"));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        // Grid column 2 * col + 1 is the control's column. "Reminder" with column 1 lands in grid
        // column 3, right above the uncaptioned reminder boxes, which go to the same grid column.
        grids.value(page)->addWidget(label, 0, 2 * heading.col + 1);
    }

    // The control made in the last pass of the loop, needed when the next row is marked beside.
    QWidget* previous = nullptr;
    for (const Spec& s : kSpecs) {
        QWidget* parent = pageOf(s.holder, s.inner);
        QGridLayout* grid = grids.value(parent);
        // On a page with headings row 0 is taken, so an input of spec row 2 goes to grid row 3
        // there, and to grid row 2 elsewhere.
        const int row = s.row + (headed(s.holder, s.inner) ? 1 : 0);
        // Check boxes and buttons show their caption themselves. A null caption also means no
        // label, as for txtInputCountyUS, which shares the cell and the caption of the region
        // list.
        const bool labelled = s.caption && s.kind != Kind::Check && s.kind != Kind::Button;
        if (labelled && !s.beside) {
            auto* label = new QLabel(QString::fromLatin1(s.caption), parent);
            if (s.labelName) {
                label->setObjectName(QString::fromLatin1(s.labelName));
                // The four income captions are all named lblIncome and the four cost captions
                // lblCost, so the index of the control is repeated on its label to tell them
                // apart.
                if (s.index >= 0)
                    label->setProperty("Index", s.index);
            }
            // A short caption stays on one line; a long one wraps.
            label->setWordWrap(std::string_view(s.caption).size() > 20);
            // Half the text's width plus three average characters leaves slack for an uneven break
            // between words. A caption 200 pixels wide with characters of 7 gets at least 121
            // pixels. It applies only past 20 characters: "Estimated value growth:" has 23 and
            // wraps, "Acquisition Date: *" has 19 and does not.
            if (label->wordWrap()) // on two lines at most
                label->setMinimumWidth(label->fontMetrics().horizontalAdvance(label->text()) / 2 + 3 * label->fontMetrics().averageCharWidth());
            // The vertical policy keeps a row from being squeezed below the height that the
            // wrapped caption needs.
            label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
            // The caption fills its cell and centres itself in it: one wrapped onto two lines has the row's
            // whole height.
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            grid->addWidget(label, row, 2 * s.col);
        }
        QWidget* w = nullptr;
        switch (s.kind) {
        case Kind::Text:
            w = new QLineEdit(parent);
            break;
        case Kind::Memo:
            w = new QPlainTextEdit(parent);
            break;
        case Kind::Combo:
            w = new QComboBox(parent);
            break;
        case Kind::EditCombo: {
            auto* c = new QComboBox(parent);
            c->setEditable(true);
            // By default an editable combo box adds typed text to its list when Enter is pressed.
            // NoInsert prevents that, so the list keeps only what RefreshDropdowns put there, with
            // a code behind each item.
            c->setInsertPolicy(QComboBox::NoInsert);
            w = c;
            break;
        }
        case Kind::Date:
            w = newDatePicker(parent);
            break;
        case Kind::Check:
            w = new QCheckBox(s.caption ? QString::fromLatin1(s.caption) : QString(), parent);
            break;
        case Kind::Button: {
            auto* b = new vbuFlatTextButton(parent);
            b->setButtonText(QString::fromLatin1(s.caption));
            w = b;
            break;
        }
        case Kind::Picture: {
            auto* l = new QLabel(parent);
            // The box frame keeps the picture area visible while it holds no image.
            l->setFrameShape(QFrame::Box);
            w = l;
            break;
        }
        }
        // The object name is the only link between this table and the rest of the form: nothing
        // keeps a pointer to the control, and ctl and FindControl look it up by this name.
        // Renaming a row means changing each place that uses the name.
        w->setObjectName(QString::fromLatin1(s.name));
        if (s.index >= 0)
            w->setProperty("Index", s.index);
        if (s.tag)
            w->setProperty("Tag", QString::fromLatin1(s.tag));
        if (s.tip) {
            // The flat button takes its tip through a function of its own, so it has to be
            // recognised before the general setToolTip is used.
            if (auto* b = qobject_cast<vbuFlatTextButton*>(w))
                b->setToolTipText(QString::fromLatin1(s.tip));
            else
                w->setToolTip(QString::fromLatin1(s.tip));
        }
        // Inputs at their design width where the page has room, narrower (never below their text) where not.
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // As wide as its items where the page has room (up to its maximum), never narrower than its minimum.
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        }
        if (s.kind == Kind::Button) {
            // The design size is a lower limit for buttons: expandedTo takes the larger of the two
            // in each direction, so a long caption such as "Generate Standing Order" widens its
            // button instead of being cut.
            w->setFixedSize(QSize(tx(1400), ty(345)).expandedTo(w->minimumSizeHint()));
        } else if (s.kind == Kind::Memo) {
            w->setMinimumHeight(ty(900));
        } else if (s.kind == Kind::Picture) {
            // The fixed size belongs with the three grid rows the picture spans when it is placed;
            // the button for choosing pictures follows in row 3, directly under it.
            w->setFixedSize(tx(1300), ty(950));
        } else if (s.kind != Kind::Check) {
            // List boxes start from 1700 twips and the other inputs from 1200, or from the
            // widget's own minimum hint when that is larger. RefreshDropdowns later raises the
            // limits of two list boxes once their items are known.
            w->setMinimumWidth(std::max(qobject_cast<QComboBox*>(w) ? tx(1700) : tx(1200), w->minimumSizeHint().width()));
            // A list box may grow further where the page has room, for the longer names it shows.
            w->setMaximumWidth(qobject_cast<QComboBox*>(w) ? tx(3300) : tx(1900));
        }
        // indexOf finds only widgets that are direct items of this grid. The row before must
        // therefore be on the same page and placed in the grid itself; a second beside control in
        // succession would look for a widget that already moved into the pair's layout.
        if (s.beside && previous) {
            // Beside the control before it, in that control's cell.
            const int at = grid->indexOf(previous);
            int r = 0, c = 0, rs = 1, cs = 1;
            grid->getItemPosition(at, &r, &c, &rs, &cs);
            // The earlier control has to leave the grid before it joins the horizontal layout, as
            // a widget may be managed by one layout only. It keeps its parent, and the pair goes
            // back into the same cell with the same span.
            grid->removeWidget(previous);
            auto* pair = new QHBoxLayout;
            pair->setSpacing(tx(60));
            pair->addWidget(previous);
            pair->addWidget(w);
            grid->addLayout(pair, r, c, rs, cs);
        } else if (s.kind == Kind::Memo) {
            // The caption stays in the row above and the memo spans eight grid columns below it,
            // the width of four pairs of caption and control.
            grid->addWidget(w, row + 1, 0, 1, 8);
        } else if (s.kind == Kind::Picture) {
            grid->addWidget(w, row, 2 * s.col, 3, 2, Qt::AlignLeft | Qt::AlignTop);
        } else if (s.holder == 4 && s.inner < 0) {
            // The tenancy commands stand in the holder's button row, before Enter.
            m_holderButtons[4]->insertWidget(m_holderButtons[4]->count() - 3, w);
        } else if (s.kind == Kind::Button || (s.kind == Kind::Check && s.caption)) {
            // Having no label of their own, these take both grid columns of their pair and start
            // where a caption would. A check box without a caption falls through to the last
            // branch and stands in the control column, under its heading.
            grid->addWidget(w, row, 2 * s.col, 1, 2, Qt::AlignLeft);
        } else {
            // txtInputCountyUK and txtInputCountyUS are given the same cell on purpose; only one
            // of the two is made visible further down.
            grid->addWidget(w, row, 2 * s.col + 1);
        }
        previous = w;
    }

    // Fixed lists and first texts.
    auto* county = ctl<QComboBox>("txtInputCountyUK");
    // The limit of 10 is the length of kRegions and must change with it.
    for (int i = 0; i < 10; ++i)
        county->addItem(QString::fromLatin1(kRegions[i]), i + 1);
    // Adding the first item to an empty, non-editable combo box selects it, so the choice has to
    // be cleared after filling or every form would start with "North".
    county->setCurrentIndex(-1);
    for (const char* zero : {"txtInputOpeningBalance"})
        ctl<QLineEdit>(zero)->setText(QStringLiteral("0"));
    // Set before textChanged is connected below, so these first zeros do not start
    // RecalculateEstimates.
    for (int i = 0; i < 4; ++i) {
        ctl<QLineEdit>("txtIncome", i)->setText(QStringLiteral("0"));
        ctl<QLineEdit>("txtCost", i)->setText(QStringLiteral("0"));
    }

    // Locale: "UK" exactly gives the region list, anything else a free county. The captions follow the
    // holding's country (the localisation's while none is chosen).
    const bool uk = gDefaultLocalisation == QLatin1String("UK");
    county->setVisible(uk);
    // One of the two county controls is visible at a time. The same comparison in showHolding
    // decides which of them receives the stored county, so the two tests must stay alike.
    ctl<QLineEdit>("txtInputCountyUS")->setVisible(!uk);
    // currentIndexChanged also fires for changes made by code, which is wanted here: the captions
    // then follow when showHolding or RefreshDropdowns selects a country. The behaviours connected
    // below mostly react to the user alone.
    connect(ctl<QComboBox>("cmbInputCountry"), qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { showAddressCaptions(); });
    showAddressCaptions();

    // Field behaviours.
    connect(ctl<QComboBox>("cmbInputAssetType"), QOverload<int>::of(&QComboBox::activated), this, [this]() { cmbInputAssetType_Click(); });
    // clicked, like activated on the list boxes, comes from the user and not from setChecked or
    // setCurrentIndex. Code that changes these controls has to call the handler itself, as
    // PrepareForAdd and showHolding do.
    connect(ctl<QCheckBox>("chkInputContainerProperty"), &QCheckBox::clicked, this, [this]() { chkInputContainerProperty_Click(); });
    connect(ctl<QComboBox>("cmbInputLeaseType"), QOverload<int>::of(&QComboBox::activated), this, [this]() { cmbInputLeaseType_Click(); });
    // editingFinished comes when Enter is pressed or the box loses focus, so the yearly income is
    // not worked out from a half-typed amount.
    connect(ctl<QLineEdit>("txtInputRentalAmount"), &QLineEdit::editingFinished, this, [this]() { txtInputRentalAmount_LostFocus(); });
    connect(ctl<QDateTimeEdit>("txtInputRefAccepted1"), &QDateTimeEdit::editingFinished, this, [this]() { txtInputRefAccepted_Validate(1); });
    connect(ctl<QDateTimeEdit>("txtInputRefAccepted2"), &QDateTimeEdit::editingFinished, this, [this]() { txtInputRefAccepted_Validate(2); });
    // Unlike the reference dates, this reacts to every change of value, including those made by
    // setDate. Loading or preparing an agreement therefore passes through txtInputStartDate_Change
    // too.
    connect(ctl<QDateTimeEdit>("txtInputStartDate"), &QDateTimeEdit::dateTimeChanged, this, [this]() { txtInputStartDate_Change(); });
    for (int i = 0; i < 4; ++i) {
        // Each change to one of the eight parts renews both totals, whether typed or set by code.
        // The totals themselves are not connected, so writing them cannot start another round.
        connect(ctl<QLineEdit>("txtIncome", i), &QLineEdit::textChanged, this, [this]() { RecalculateEstimates(); });
        connect(ctl<QLineEdit>("txtCost", i), &QLineEdit::textChanged, this, [this]() { RecalculateEstimates(); });
    }
    // These five are the controls of kind EditCombo in kSpecs; a new editable list has to be named
    // here as well to get completion.
    for (const char* name : {"cmbInputProviderID", "cmbInputCondition", "cmbInputHeatingType", "cmbInputOwnerID", "cmbInputLeaseType"})
        AttachAutoComplete(ctl<QComboBox>(name));

    // Tenancy history and correspondence: a caption, the list, and the buttons under it.
    auto list = [this](int tab, const char* name, const char* label, const QStringList& columns) {
        // This is an index into tabInputSelection, not into the holders, and the page must not
        // have a layout yet.
        QWidget* page = tabInputSelection->widget(tab);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(tx(60), ty(60), tx(60), ty(60));
        auto* l = new QLabel(page);
        l->setObjectName(QString::fromLatin1(label));
        layout->addWidget(l);
        auto* view = new QTreeView(page);
        view->setObjectName(QString::fromLatin1(name));
        view->setRootIsDecorated(false);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The model is a child of its view and goes away with it. fillHistory gets it back by
        // casting view->model(), so it has to stay a QStandardItemModel.
        auto* model = new QStandardItemModel(0, int(columns.size()), view);
        model->setHorizontalHeaderLabels(columns);
        view->setModel(model);
        FlattenListViewHeader(view);
        layout->addWidget(view, 1);
        auto* row = new QHBoxLayout;
        // The stretch comes first so that the buttons added later line up at the right edge.
        row->addStretch(1);
        layout->addLayout(row);
        return row;
    };
    // fillHistory builds its rows by position, so the order of these columns and the order of the
    // items there must match.
    QHBoxLayout* history = list(5, "lstTenantHistory", "lblHistoryLabel",
                                {QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Tenant Name"), QStringLiteral("Annual Rent"),
                                 QStringLiteral("Notes")});
    QHBoxLayout* mail = list(6, "lstCorrespondence", "lblCorrespondenceLabel", {QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Notes")});
    const std::tuple<QHBoxLayout*, int, const char*, const char*> buttons[] = {
        {history, 5, "cmdDeleteHistoryItem", "Delete Item"}, {history, 5, "cmdPrintHistory", "Print history"},
        {mail, 6, "cmdPrintCorrespondence", "Print history"}};
    // Runs after both lists exist, since the entries hold the button rows that the list helper
    // returned. The tab number supplies the page that becomes the button's parent.
    for (const auto& [row, tab, name, caption] : buttons) {
        auto* b = new vbuFlatTextButton(tabInputSelection->widget(tab));
        b->setObjectName(QString::fromLatin1(name));
        b->setButtonText(QString::fromLatin1(caption));
        b->setFixedSize(QSize(tx(1400), ty(345)).expandedTo(b->minimumSizeHint()));
        row->addWidget(b);
    }
}

void frmUserAssets::setTabAvailable(int tab, bool available)
{
    // The tab is greyed out but stays in place, so the tab numbers used throughout do not shift.
    tabInputSelection->setTabEnabled(tab, available);
}

// ---- Lookup lists ----

void frmUserAssets::RefreshDropdowns()
{
    // All short lists share one table and are told apart by Type. lookup(9, "Display") gives
    // "SELECT * from lutSelectionLookup WHERE Type=9 ORDER BY Display". The order column is pasted
    // into the SQL as it is, so it must be a column name written in the code, never input.
    auto lookup = [](int type, const char* order) {
        return QStringLiteral("SELECT * from lutSelectionLookup WHERE Type=%1 ORDER BY %2").arg(type).arg(QString::fromLatin1(order));
    };
    const QString display = QStringLiteral("Display");
    const QString value = QStringLiteral("Value");
    // text and id name the columns for the shown text and for the code behind it. The combo box is
    // returned so that the caller can set the first choice in the same statement or copy its
    // items.
    auto fill = [this](const char* name, const QString& sql, const QString& text, const QString& id) {
        FillComboFromLUT(gDBAccess, ctl<QComboBox>(name), sql, text, id);
        return ctl<QComboBox>(name);
    };
    // Chooses by the code stored with the item, whereas setCurrentIndex in the lines below chooses
    // by position. The two differ as soon as codes do not run from 0 in list order.
    auto select = [](QComboBox* c, int code) { c->setCurrentIndex(FindComboItemData(c, code)); };
    // Without a database the lists and m_assetTypes keep what they had.
    if (!gDBAccess)
        return;
    // Position 1 is the second entry in the order of the query, here by display text, so which
    // type it is depends on the contents of the table.
    fill("cmbInputPropertyType", lookup(9, "Display"), display, value)->setCurrentIndex(1);
    select(fill("cmbInputCurrency", QStringLiteral("SELECT * from lutISOCurrency ORDER BY Description"), QStringLiteral("Description"), value),
           gDefaultCurrency);
    fill("cmbInputSubUnitOfPropertyID", QStringLiteral("SELECT * from tblProperties ORDER BY PropertyName"), QStringLiteral("PropertyName"),
         QStringLiteral("PropertyID"))
        ->setCurrentIndex(0);
    select(fill("cmbInputCountry", QStringLiteral("SELECT * from lutISOCountry ORDER BY Display"), display, value), gDefaultCountry);
    fill("cmbInputCondition", lookup(5, "Value"), display, value)->setCurrentIndex(1);
    QComboBox* owner = fill("cmbInputOwnerID", QStringLiteral("SELECT * from tblContacts ORDER BY DisplayName"), QStringLiteral("DisplayName"),
                            QStringLiteral("ContactID"));
    select(owner, gDefaultOwnerID);
    fill("cmbInputHeatingType", lookup(8, "Value"), display, value)->setCurrentIndex(1);
    // Kept in a variable because the filled list is read again at the end to build m_assetTypes.
    QComboBox* types = fill("cmbInputAssetType", lookup(17, "Value"), display, value);
    select(types, 1);
    fill("cmbInputLeaseType", lookup(10, "Value"), display, value)->setCurrentIndex(-1);
    fill("cmbInputAgreementType", lookup(4, "Value"), display, value)->setCurrentIndex(1);
    QComboBox* frequency = fill("cmbInputPaymentsPerYear", lookup(3, "Value"), display, value);
    select(frequency, 12);
    // The contacts are read from the database once, for the owner list, and copied to the eight
    // other lists of people. The owner list must be full by now. Each copy starts with nothing
    // chosen, where the owner list has its default.
    for (const char* copy : {"cmbInputSignatory1ContactID", "cmbInputSignatory2ContactID", "cmbReferee1", "cmbReferee2", "cmbManagedBy",
                             "cmbContentsInsuranceContactID", "cmbBuildingInsuranceContactID", "cmbInputProviderID"}) {
        CopyComboItems(owner, ctl<QComboBox>(copy));
        ctl<QComboBox>(copy)->setCurrentIndex(-1);
    }
    // Same codes as the rent frequency of the agreement, so the default of 12 can be selected by
    // code in either list.
    CopyComboItems(frequency, ctl<QComboBox>("cmbDesiredRentFreq"));
    ctl<QComboBox>("cmbDesiredRentFreq")->setCurrentIndex(-1);
    // Must follow the copying of the contacts. The entry has code 0 and position 0;
    // InputFrameClear relies on that position to make it the choice for a new holding.
    ctl<QComboBox>("cmbManagedBy")->insertItem(0, QStringLiteral("[I manage this asset]"), 0);
    ctl<QComboBox>("cmbManagedBy")->setCurrentIndex(-1);
    // The lists whose first choice is longer than a box of the register shows it whole: as wide as their longest
    // fixed item.
    for (const char* name : {"cmbInputAgreementType", "cmbManagedBy"}) {
        auto* c = ctl<QComboBox>(name);
        const QFontMetrics fm(c->font());
        int longest = 0;
        // For cmbManagedBy only items with a code of 0 or less are measured, which leaves the
        // inserted first entry to set the width and keeps a contact's long name from stretching
        // the box. For the agreement types every item counts.
        for (int i = 0; i < c->count(); ++i)
            if (c->itemData(i).toInt() <= 0 || std::string_view(name) != "cmbManagedBy")
                longest = std::max(longest, fm.horizontalAdvance(c->itemText(i)));
        QStyleOptionComboBox option;
        option.initFrom(c);
        option.editable = c->isEditable();
        // The style adds its frame and arrow to the text size, so the result fits the drawn box
        // and not just the words. The text part is capped at 3300 twips.
        const int need = c->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(std::min(longest, tx(3300)), fm.height()), c).width();
        // The limits are only ever raised, so running RefreshDropdowns again after the lists have
        // changed never makes a box narrower.
        c->setMinimumWidth(std::max(c->minimumWidth(), need));
        c->setMaximumWidth(std::max(c->maximumWidth(), need));
    }

    // The asset types also name the "Type" cells of assets.
    m_assetTypes.clear();
    // Maps a type's code to its text. It is rebuilt from empty each time, so types deleted from
    // the lookup table disappear here too.
    for (int i = 0; i < types->count(); ++i)
        m_assetTypes.insert(types->itemData(i).toInt(), types->itemText(i));
}

// ---- Modes ----

void frmUserAssets::InputFrameClear(bool ClearOnly)
{
    // Clearing comes before anything else in this method, because the defaults set below would be
    // lost otherwise. With ClearOnly true it stops after the clearing, which is what showHolding
    // needs before it loads stored values; with false it goes on to the defaults of a new holding
    // and locks the commands that need an existing one.
    ClearNonFilterControls(this);
    for (int i = 0; i < 6; ++i)
        if (auto* box = ctl<QCheckBox>("chkSetReminder", i))
            box->setChecked(false);
    tabInputSelection->setCurrentIndex(0);
    // Zero stands for no stored holding. showHolding sets the id again right after its call, so
    // the order there matters.
    m_activeSelectionID = 0;
    m_activeSelectionTransactionAccount = 0;
    if (ClearOnly)
        return;
    m_list->selectionModel()->clearSelection();
    // PrepareForAdd takes the covers away again after calling this; a plain full clear leaves them
    // up.
    showCovers(true);
    auto select = [this](const char* name, int code) {
        if (auto* c = ctl<QComboBox>(name))
            c->setCurrentIndex(FindComboItemData(c, code));
    };
    select("cmbInputOwnerID", gDefaultOwnerID);
    setDate(ctl<QDateTimeEdit>("txtInputAquisitionDate"), qm::Clock::today());
    // All five are selected by code 1. For the asset type that is the code showHolding uses for a
    // property, so a new holding starts as one.
    for (const char* name : {"cmbInputAssetType", "cmbInputCondition", "cmbInputHeatingType", "cmbInputPropertyType", "cmbInputAgreementType"})
        select(name, 1);
    select("cmbInputCurrency", gDefaultCurrency);
    select("cmbInputCountry", gDefaultCountry);
    select("cmbInputPaymentsPerYear", 12);
    ctl<QComboBox>("cmbManagedBy")->setCurrentIndex(ctl<QComboBox>("cmbManagedBy")->count() > 0 ? 0 : -1);
    select("cmbDesiredRentFreq", 12);
    // A later change of the start date ticks this box again through txtInputStartDate_Change.
    ctl<QCheckBox>("chkInputAgreementActive")->setChecked(false);
    ctl<QCheckBox>("chkInputTaxDeductable")->setChecked(true);
    // Selecting a type by code does not emit activated, so the tabs and fields that depend on the
    // type are brought into line by hand.
    cmbInputAssetType_Click();
    // These three act on an existing tenancy; showHolding enables them again when a property is
    // loaded.
    for (const char* name : {"cmdExpireTenancy", "cmdRenewTenancy", "cmdSendStandingOrder"}) {
        auto* b = ctl<vbuFlatTextButton>(name);
        b->SetDisabledColor(true, true);
        b->setEnabledState(false);
    }
    // The box holds a percentage. showHolding multiplies the stored fee by 100, so 2 here
    // corresponds to a stored 0.02. It comes after the type handler, which writes 0 into this box
    // for cash types.
    ctl<QLineEdit>("txtInputSaleFee")->setText(QStringLiteral("2"));
    ctl<QLineEdit>("txtInputCapitalAppreciation")->setText(plainNumber(gDefaultGrowthForUnspecified * 100));
    if (qm::shell::NavBarForm* bar = navBar())
        for (int link : {1, 6, 3, 7, 4, 9})
            if (link < bar->lblSideBarActions().size())
                qm::shell::SetLinkEnabled(bar->lblSideBarActions()[link], 0);
    ctl<QWidget>("cmdRevalue")->show();
    auto* value = ctl<QLineEdit>("txtInputCurrentValue");
    // In this state the value is not typed over; the Revalue button is shown beside it instead.
    // PrepareForAdd turns both round, because a new holding needs its first value entered
    // directly.
    value->setReadOnly(true);
    SetControlColours(value, 0, kLocked);
    auto* type = ctl<QComboBox>("cmbInputAssetType");
    // Undoes the lock that showHolding puts on the type once a holding is stored.
    type->setEnabled(true);
    SetControlColours(type, 0, kWhite);
}

void frmUserAssets::PrepareForAdd()
{
    // The full clear comes first because it raises the covers, shows Revalue and makes the current
    // value read-only, all of which the steps below reverse.
    InputFrameClear(false);
    tabInputSelection->setEnabled(true);
    tabInputSelection->setCurrentIndex(0);
    showCovers(false);
    // Each holder has an Enter and an Update button of which one is visible: Enter while adding,
    // Update while showing. m_enter and m_update are indexed alongside m_holders and need an entry
    // for each holder.
    for (int i = 0; i < m_holders.size(); ++i) {
        m_holders[i]->setEnabled(true);
        m_enter[i]->show();
        m_update[i]->hide();
    }
    ctl<QWidget>("txtInputCashCost")->show();
    ctl<QWidget>("lblCashCost")->show();
    const QDate today = qm::Clock::today();
    for (const char* name : {"txtInputFireCompliantDate", "txtInputGasCompliantDate", "txtInputElectricalCompliantDate", "txtInputAvailableToRentFrom"})
        setDate(ctl<QDateTimeEdit>(name), today.addYears(1));
    // QDate() empties these: insurance and reference dates have no sensible default, unlike the
    // certificates above, which are proposed for a year ahead.
    for (const char* name : {"txtInputContentsExpiryDate", "txtInputBuildingExpiryDate", "txtInputRefTakenUp1", "txtInputRefAccepted1",
                             "txtInputRefTakenUp2", "txtInputRefAccepted2"})
        setDate(ctl<QDateTimeEdit>(name), QDate());
    // When this changes the date in the control, the agreement is ticked as active by
    // txtInputStartDate_Change, after the full clear had unticked it.
    setDate(ctl<QDateTimeEdit>("txtInputStartDate"), today);
    // Six months including both the first and the last day: a start on 1 March gives 1 September,
    // less one day 31 August. When the target month is shorter addMonths stops at its last day, so
    // 31 August leads to 28 February and then 27 February in a common year.
    setDate(ctl<QDateTimeEdit>("txtInputEndDate"), today.addMonths(6).addDays(-1));
    setDate(ctl<QDateTimeEdit>("txtInputMaturityDate"), today.addYears(1));
    ctl<QComboBox>("cmbInputLeaseType")->setCurrentIndex(ctl<QComboBox>("cmbInputLeaseType")->count() > 0 ? 0 : -1);
    ctl<QComboBox>("cmbInputCurrency")->setCurrentIndex(FindComboItemData(ctl<QComboBox>("cmbInputCurrency"), gDefaultCurrency));
    ctl<QComboBox>("txtInputCountyUK")->setCurrentIndex(-1);
    ctl<QCheckBox>("chkInputContainerProperty")->setChecked(true);
    // setChecked does not emit clicked, so the handler is called to clear and lock the "Subunit
    // of" list to match the tick.
    chkInputContainerProperty_Click();
    // Comes after InputFrameClear, whose type handler enables tab 5 for a property. A holding that
    // is not stored yet has neither history nor correspondence.
    setTabAvailable(5, false);
    setTabAvailable(6, false);
    ctl<QWidget>("cmdRevalue")->hide();
    auto* value = ctl<QLineEdit>("txtInputCurrentValue");
    value->show();
    value->setReadOnly(false);
    SetControlColours(value, 0, kWhite);
    // Left to the end, when the tab set and its first holder are enabled, since a disabled control
    // cannot take the focus.
    ctl<QWidget>("txtInputName")->setFocus();
}

// ---- Field behaviours ----

void frmUserAssets::cmbInputAssetType_Click()
{
    // The type is recognised by its displayed text and not by its code. Renaming an entry in the
    // lookup table therefore changes which fields and tabs are offered.
    const QString type = ctl<QComboBox>("cmbInputAssetType")->currentText();
    const bool property = type == QLatin1String("Property");
    // The physical details, reminders, tenant and tenancy history only make sense for a property.
    // Callers that want tab 5 closed have to close it after this call.
    for (int tab : {2, 3, 4, 5})
        setTabAvailable(tab, property);
    auto* account = ctl<QLineEdit>("txtInputAccountNumber");
    account->setEnabled(!property);
    SetControlColours(account, 0, property ? kLocked : kWhite);
    auto* maturity = ctl<QDateTimeEdit>("txtInputMaturityDate");
    // Emptied before it is disabled, so that no old maturity date stays behind in a field the user
    // can no longer reach.
    if (property)
        setDate(maturity, QDate());
    maturity->setEnabled(!property);
    // First the state for ordinary holdings, then the cash case below switches it over. That way
    // changing from a cash type to another brings the hidden fields back.
    ShowCashAccountFields(false);
    if (property)
        ctl<QLineEdit>("txtInputOpeningBalance")->setText(QStringLiteral("0"));
    // Both wordings get the same treatment. The cost and fee boxes are written with 0, and because
    // showHolding calls this method after loading, the zeros also replace what it loaded for a
    // cash account.
    if (type == QLatin1String("Cash or Savings") || type == QLatin1String("Cash or Bank Account")) {
        setDate(maturity, QDate());
        maturity->setEnabled(false);
        for (const char* zero : {"txtInputCashCost", "txtInputPurchaseCost", "txtInputSaleFee"})
            ctl<QLineEdit>(zero)->setText(QStringLiteral("0"));
        ShowCashAccountFields(true);
    }
}

// Swaps two groups of fields: sort code and opening balance for cash accounts, and maturity,
// costs, desired rent and current value for the rest. Labels are listed with their fields, which
// is why these captions have names in kSpecs. Hidden fields keep their text.
void frmUserAssets::ShowCashAccountFields(bool Visible)
{
    for (const char* name : {"txtInputSortCode", "lblSortCode", "txtInputOpeningBalance", "lblOpeningBalance"})
        ctl<QWidget>(name)->setVisible(Visible);
    for (const char* name : {"txtInputMaturityDate", "lblMaturity", "txtInputPurchaseCost", "lblPurchasePrice", "txtInputCashCost", "lblCashCost",
                             "txtInputDesiredRent", "lblDesiredRent", "cmbDesiredRentFreq", "txtInputCurrentValue", "lblCurrentValue"})
        ctl<QWidget>(name)->setVisible(!Visible);
}

void frmUserAssets::chkInputContainerProperty_Click()
{
    auto* sub = ctl<QComboBox>("cmbInputSubUnitOfPropertyID");
    if (ctl<QCheckBox>("chkInputContainerProperty")->isChecked()) {
        // A container cannot be part of another property, so the choice is dropped and not just
        // disabled. For this reason showHolding loads the parent property first and calls this
        // handler afterwards.
        sub->setCurrentIndex(-1);
        SetControlColours(sub, 0, kLocked);
        sub->setEnabled(false);
    } else {
        sub->setEnabled(true);
        SetControlColours(sub, 0, kWhite);
    }
}

void frmUserAssets::cmbInputLeaseType_Click()
{
    auto* expiry = ctl<QDateTimeEdit>("txtInputLeaseExpiryDate");
    // The test is on the position in the list, which RefreshDropdowns orders by Value, and not on
    // the code. Only the second entry has an expiry date; for any other, or none, the date is
    // emptied and the field locked. showHolding loads the date before calling this, so it survives
    // only for that entry.
    if (ctl<QComboBox>("cmbInputLeaseType")->currentIndex() == 1) {
        expiry->setEnabled(true);
        SetControlColours(expiry, 0, kWhite);
    } else {
        setDate(expiry, QDate());
        SetControlColours(expiry, 0, kLocked);
        expiry->setEnabled(false);
    }
}

void frmUserAssets::txtInputRentalAmount_LostFocus()
{
    // The rent goes into the rental part of the income; the total follows from the parts.
    auto* total = ctl<QLineEdit>("txtInputEstimatedIncome");
    // A total other than 0 means income has already been entered, and the rent must not overwrite
    // it. It also means that correcting the rent later leaves the earlier yearly figure alone.
    if (StrToDbl(total->text()) != 0)
        return;
    const int frequency = GetComboItemData(ctl<QComboBox>("cmbInputPaymentsPerYear"));
    // A negative code means no usable frequency, and without one a yearly figure cannot be worked
    // out.
    if (frequency < 0)
        return;
    // A rent of 500 with a frequency that PaymentsPerYear turns into 12 gives 6000. Writing it to
    // the first income box fires textChanged, and RecalculateEstimates then puts the total in
    // place.
    const double yearly = StrToDbl(ctl<QLineEdit>("txtInputRentalAmount")->text()) * PaymentsPerYear(frequency);
    ctl<QLineEdit>("txtIncome", 0)->setText(plainNumber(yearly));
}

void frmUserAssets::txtInputRefAccepted_Validate(int which)
{
    auto* accepted = ctl<QDateTimeEdit>(which == 1 ? "txtInputRefAccepted1" : "txtInputRefAccepted2");
    auto* takenUp = ctl<QDateTimeEdit>(which == 1 ? "txtInputRefTakenUp1" : "txtInputRefTakenUp2");
    // An accepted reference must have been asked for, so an empty request date takes the
    // acceptance date. A request date already entered is left as it is.
    if (hasDate(accepted) && !hasDate(takenUp))
        takenUp->setDateTime(accepted->dateTime());
}

void frmUserAssets::txtInputStartDate_Change()
{
    // Only ever ticks the box; emptying the date does not untick it. As this also runs while a
    // stored agreement is loaded, the stored flag has to be written after the start date.
    if (hasDate(ctl<QDateTimeEdit>("txtInputStartDate")))
        ctl<QCheckBox>("chkInputAgreementActive")->setChecked(true);
}

void frmUserAssets::RecalculateEstimates()
{
    double income = 0;
    double costs = 0;
    for (int i = 0; i < 4; ++i) {
        income += StrToDbl(ctl<QLineEdit>("txtIncome", i)->text());
        costs += StrToDbl(ctl<QLineEdit>("txtCost", i)->text());
    }
    // Rounds to two places with ties going to the even digit, so 0.125 becomes 0.12 and 0.375
    // becomes 0.38. Both totals are overwritten each time, whatever was typed or loaded into them.
    ctl<QLineEdit>("txtInputEstimatedIncome")->setText(plainNumber(qm::roundHalfEven(income, 2)));
    ctl<QLineEdit>("txtInputEstimatedCosts")->setText(plainNumber(qm::roundHalfEven(costs, 2)));
}

// ---- Showing a holding ----

void frmUserAssets::showHolding(const QString& key)
{
    // Clears without setting defaults, so a column that is missing or cannot be shown does not
    // leave the previous holding's or a proposed value on screen. It also resets the active id,
    // which is why that is assigned afterwards.
    InputFrameClear(true);
    // A key is one letter and the id: "P12" is property 12 and "A7" is asset 7. The letter matters
    // as much as the number, since the two tables count separately and id 7 may exist in both.
    const int id = key.mid(1).toInt();
    m_activeSelectionID = id;
    m_activeSelectionIsProperty = key.startsWith(QLatin1Char('P'));
    tabInputSelection->raise();
    for (int i = 0; i < m_holders.size(); ++i) {
        m_holders[i]->setEnabled(true);
        m_enter[i]->hide();
        m_update[i]->show();
    }
    showCovers(false);
    tabInputSelection->setEnabled(true);
    setTabAvailable(5, true);
    setTabAvailable(6, true);
    ctl<QComboBox>("txtInputCountyUK")->setCurrentIndex(-1);
    const bool property = key.startsWith(QLatin1Char('P'));
    // An unknown letter is caught before any query is run; the form has by then been cleared and
    // switched to showing mode.
    if (!property && !key.startsWith(QLatin1Char('A'))) {
        qm::shell::ReportError(QStringLiteral("A problem occurred in item refresh in form frmUserAssets"), -1, true);
        return;
    }
    if (!gDBAccess)
        return;
    clsADOAccess* db = gDBAccess;
    if (!property) {
        if (tabInputSelection->currentIndex() > 1)
            tabInputSelection->setCurrentIndex(0);
        setTabAvailable(5, false);
    }
    // One row holds the holding, a contact's name and, for a property, the agreement it points to.
    // LEFT JOIN keeps the holding when there is no such contact or agreement. The id is bound to
    // the question mark rather than put into the text.
    const QString sql = property
        ? QStringLiteral("SELECT tblContacts.DisplayName, tblProperties.*, tblAgreements.* FROM (tblProperties LEFT JOIN tblContacts "
                         "ON tblProperties.OwnerID = tblContacts.ContactID) LEFT JOIN tblAgreements ON tblAgreements.AgreementID = "
                         "tblProperties.AgreementID WHERE tblProperties.PropertyID=?")
        : QStringLiteral("SELECT tblContacts.DisplayName, tblAssets.* FROM tblAssets LEFT JOIN tblContacts ON tblContacts.ContactID = "
                         "tblAssets.ProviderID WHERE AssetID=?");
    // RunCommand returns 0 on success here. An empty or closed result skips the loading but not
    // the steps after it, so the type is still locked and the lists are still refreshed.
    if (db->RunCommand(sql, {id}) == 0 && db->RecordSet()->isOpen() && !db->RecordSet()->Eof()) {
        clsRecordset* rs = db->RecordSet();
        const QString table = property ? QStringLiteral("tblProperties.") : QStringLiteral("tblAssets.");
        // A column of the holding itself (the joined tables share some names).
        auto field = [&](const char* column) {
            // Asks for the column with its table name first, for instance tblProperties.Notes, and
            // falls back to the bare name when the result has no such field. Without the prefix a
            // name that the joined tables share could give the value of the wrong one.
            const QString own = table + QString::fromLatin1(column);
            return rs->HasField(own) ? own : QString::fromLatin1(column);
        };
        // Copies one column into one control and does nothing when either is missing, which lets
        // the same list of calls serve properties and assets. A multiplier of 100 turns a stored
        // fraction into the percentage shown, so 0.025 appears as 2.5.
        auto show = [&](const char* control, int index, const char* column, int kind, bool showZero = true, int multiplier = 0) {
            QWidget* w = FindControl(QString::fromLatin1(control), this, index);
            if (!w || !rs->HasField(field(column)))
                return;
            try {
                SetControlFromField(db, field(column), w, kind, showZero, multiplier);
            } catch (const qm::QmError&) {
                // a value that cannot be shown leaves the control as it is
            }
        };
        const bool uk = gDefaultLocalisation == QLatin1String("UK");
        show("txtInputName", -1, property ? "PropertyName" : "AssetName", CtlText);
        if (property) {
            show("txtInputAddress1", -1, "Address1", CtlText);
            show("txtInputAddress2", -1, "Address2", CtlText);
            show("txtInputCity", -1, "City", CtlText);
            if (uk) {
                const QVariant county = rs->Fields(field("County"));
                auto* c = ctl<QComboBox>("txtInputCountyUK");
                // The county is stored as text, so it is matched against the region names,
                // ignoring case. A null or a name that is not in the list leaves no region chosen.
                c->setCurrentIndex(county.isNull() ? -1 : c->findText(county.toString(), Qt::MatchFixedString));
            } else {
                show("txtInputCountyUS", -1, "County", CtlText);
            }
            show("txtInputPostcode", -1, "Postcode", CtlText);
        }
        show("txtInputCurrentValue", -1, "CurrentValue", CtlText);
        show("txtInputPurchaseCost", -1, "PurchaseCost", CtlText);
        const std::pair<const char*, const char*> propertyDates[] = {
            {"txtInputAvailableToRentFrom", "AvailableToRentFrom"}, {"txtInputFireCompliantDate", "FireCompliantDate"}};
        if (property)
            for (const auto& [c, column] : propertyDates)
                show(c, -1, column, CtlOptionalDate);
        show("txtInputNotes", -1, "Notes", CtlText);
        if (property) {
            show("txtInputGasCompliantDate", -1, "GasCompliantDate", CtlOptionalDate);
            show("txtInputElectricalCompliantDate", -1, "ElectricalCompliantDate", CtlOptionalDate);
            show("txtInputBuildingInsurance", -1, "BuildingInsurance", CtlText);
            show("txtInputContentsInsurance", -1, "ContentsInsurance", CtlText);
            show("txtInputBuildingExpiryDate", -1, "BuildingExpiryDate", CtlOptionalDate);
            show("txtInputContentsExpiryDate", -1, "ContentsExpiryDate", CtlOptionalDate);
            show("chkInputBuildingCertReceived", -1, "BuildingInsuranceCertRec", CtlCheck);
            show("chkInputContentsCertReceived", -1, "ContentsInsuranceCertRec", CtlCheck);
            show("txtInputBuildingInsuranceAmt", -1, "BuildingInsuranceAmount", CtlText);
            show("txtInputContentsInsuranceAmt", -1, "ContentsInsuranceAmount", CtlText);
            show("txtInputDesiredRent", -1, "DesiredRent", CtlText);
        }
        show("cmbManagedBy", -1, "ManagedByID", CtlCombo);
        if (property)
            show("cmbDesiredRentFreq", -1, "DesiredRentFreq", CtlCombo);
        show("txtInputSaleFee", -1, "AgencySaleFee", CtlText, false, 100);
        if (property)
            show("txtInputLeaseExpiryDate", -1, "LeaseExpiryDate", CtlOptionalDate);
        show("txtInputAquisitionDate", -1, "AquisitionDate", CtlOptionalDate);
        // Both stored totals are only shown in passing: RecalculateEstimates replaces them at the
        // end with the sums of the four parts.
        show("txtInputEstimatedCosts", -1, "EstimatedCosts", CtlText);
        show("txtInputEstimatedIncome", -1, "EstimatedIncome", CtlText);
        show("txtInputCapitalAppreciation", -1, "CapitalAppreciation", CtlText, false, 100);
        show("txtInputIncomeAppreciation", -1, "IncomeAppreciation", CtlText, false, 100);
        if (property) {
            setDate(ctl<QDateTimeEdit>("txtInputMaturityDate"), QDate());
        } else {
            show("txtInputMaturityDate", -1, "MaturityDate", CtlOptionalDate);
            show("txtInputAccountNumber", -1, "AccountNumber", CtlText);
            show("txtInputSortCode", -1, "SortCode", CtlText);
            show("txtInputOpeningBalance", -1, "OpeningBalance", CtlText);
        }
        if (property) {
            show("txtInputRooms", -1, "Bedrooms", CtlText);
            show("cmbInputSubUnitOfPropertyID", -1, "SubUnitOfPropertyID", CtlCombo);
            show("cmbInputPropertyType", -1, "PropertyType", CtlCombo);
            show("cmbInputCountry", -1, "Country", CtlCombo);
        }
        show("cmbInputCurrency", -1, "Currency", CtlCombo);
        if (property) {
            show("cmbInputHeatingType", -1, "HeatingType", CtlCombo);
            show("cmbInputCondition", -1, "Condition", CtlCombo);
        }
        show("cmbInputOwnerID", -1, "OwnerID", CtlCombo);
        show("cmbInputProviderID", -1, "ProviderID", CtlCombo);
        auto* type = ctl<QComboBox>("cmbInputAssetType");
        if (property) {
            // A property gets code 1 directly; only the other assets have their type read from a
            // column.
            type->setCurrentIndex(FindComboItemData(type, 1));
            for (const char* name : {"cmdExpireTenancy", "cmdRenewTenancy", "cmdSendStandingOrder"}) {
                auto* b = ctl<vbuFlatTextButton>(name);
                b->setEnabledState(true);
                b->SetDisabledColor(false, false);
            }
        } else {
            show("cmbInputAssetType", -1, "AssetType", CtlCombo);
        }
        // Setting the type by code does not emit activated. The call waits until the fields are
        // loaded because it empties or zeroes some of them according to the type, such as the
        // maturity date of a property.
        cmbInputAssetType_Click();
        if (property) {
            show("cmbInputLeaseType", -1, "LeaseType", CtlCombo);
            cmbInputLeaseType_Click();
            show("cmbBuildingInsuranceContactID", -1, "BuildingInsuranceContactID", CtlCombo);
            show("cmbContentsInsuranceContactID", -1, "ContentsInsuranceContactID", CtlCombo);
            show("chkInputGarden", -1, "Garden", CtlCheck);
        }
        show("chkInputTaxDeductable", -1, "TaxDeductable", CtlCheck);
        if (property) {
            show("chkInputContainerProperty", -1, "IsContainer", CtlCheck);
            // Called after both the parent property and the container flag are loaded; run
            // earlier, it would decide on the old tick, and the parent loaded later would stay
            // selected in a locked list.
            chkInputContainerProperty_Click();
        }
        // A missing column gives 0, the same value InputFrameClear uses for no account.
        m_activeSelectionTransactionAccount = rs->HasField(field("TransactionAccountID")) ? rs->Fields(field("TransactionAccountID")).toInt() : 0;
        // The order follows the index of the txtIncome boxes in kSpecs: rental, dividends,
        // interest, other. The expense columns follow txtCost in the same way.
        const char* incomes[4] = {"RentalIncome", "DividendIncome", "InterestIncome", "OtherIncome"};
        const char* costs[4] = {"ServiceExpense", "RepairExpense", "LegalAdminExpense", "OtherExpense"};
        for (int i = 0; i < 4; ++i) {
            show("txtIncome", i, incomes[i], CtlText);
            show("txtCost", i, costs[i], CtlText);
        }
        // setText emits nothing when the text stays the same, so the totals cannot be left to the
        // signals of the part boxes alone.
        RecalculateEstimates();
    }

    // A new command on the same connection, so the record set used above must not be read from
    // here on. Filed=0 picks the agreement still in force; fillHistory lists the others. With no
    // such agreement the tenant fields stay cleared.
    if (property && db->RunCommand(QStringLiteral("SELECT * FROM tblAgreements WHERE Filed=0 AND PropertyID=?"), {id}) == 0
        && db->RecordSet()->isOpen() && !db->RecordSet()->Eof()) {
        // The rows are applied in order. StartDate comes first and AgreementActive last on
        // purpose: loading the start date ticks the active box, and the stored flag then has the
        // final word.
        const std::tuple<const char*, const char*, int> agreement[] = {
            {"txtInputStartDate", "StartDate", CtlOptionalDate},
            {"txtInputEndDate", "EndDate", CtlOptionalDate},
            {"txtInputRentalAmount", "RentalAmount", CtlText},
            {"txtAgreementNotes", "AgreementNotes", CtlText},
            {"txtInputStartGasReading", "StartGasReading", CtlText},
            {"txtInputStartElectricityReading", "StartElectricityReading", CtlText},
            {"txtInputOtherReading", "OtherReading", CtlText},
            {"txtInputNotice", "Notice", CtlText},
            {"txtInputEndGasReading", "EndGasReading", CtlText},
            {"txtInputEndElectricityReading", "EndElectricityReading", CtlText},
            {"txtInputEndOtherReading", "EndOtherReading", CtlText},
            {"cmbInputAgreementType", "AgreementType", CtlCombo},
            {"cmbInputPaymentsPerYear", "PaymentsPerYear", CtlCombo},
            {"cmbInputSignatory1ContactID", "Signatory1ContactID", CtlCombo},
            {"cmbInputSignatory2ContactID", "Signatory2ContactID", CtlCombo},
            {"cmbReferee1", "Referee1ContactID", CtlCombo},
            {"cmbReferee2", "Referee2ContactID", CtlCombo},
            {"txtInputRefTakenUp1", "Reference1TakenUp", CtlOptionalDate},
            {"txtInputRefTakenUp2", "Reference2TakenUp", CtlOptionalDate},
            {"txtInputRefAccepted1", "Reference1Accepted", CtlOptionalDate},
            {"txtInputRefAccepted2", "Reference2Accepted", CtlOptionalDate},
            {"chkInputBreakClause", "BreakClause", CtlCheck},
            {"chkInputAgreementActive", "AgreementActive", CtlCheck},
        };
        for (const auto& [control, column, kind] : agreement) {
            // The try is inside the loop, so one value that cannot be shown costs only its own
            // field and the rest of the agreement still loads.
            try {
                SetControlFromField(db, QString::fromLatin1(column), ctl<QWidget>(control), kind, true, 0);
            } catch (const qm::QmError&) {
            }
        }
    }

    if (qm::shell::NavBarForm* bar = navBar())
        for (int link : {1, 6, 3, 7, 4, 9})
            if (link < bar->lblSideBarActions().size())
                qm::shell::SetLinkEnabled(bar->lblSideBarActions()[link], 1);
    auto* type = ctl<QComboBox>("cmbInputAssetType");
    SetControlColours(type, 0, kLocked);
    // The type of a stored holding is fixed, since it decides which table the record lives in.
    // InputFrameClear(false) opens the list again.
    type->setEnabled(false);
    // Zero for other assets makes fillHistory empty the lists and set the captions without
    // querying. It runs last because it takes the holding's name from the name box.
    fillHistory(property ? id : 0);
}

void frmUserAssets::fillHistory(int propertyId)
{
    const QString name = ctl<QLineEdit>("txtInputName")->text();
    auto* history = qobject_cast<QStandardItemModel*>(ctl<QTreeView>("lstTenantHistory")->model());
    auto* mail = qobject_cast<QStandardItemModel*>(ctl<QTreeView>("lstCorrespondence")->model());
    // Rows are removed before the early return, so a previous property's history never remains
    // beside another holding's name. removeRows keeps the column headers, which clear() would
    // delete.
    history->removeRows(0, history->rowCount());
    mail->removeRows(0, mail->rowCount());
    ctl<QLabel>("lblHistoryLabel")->setText(QStringLiteral("Tenant history for '") + name + QLatin1Char('\''));
    ctl<QLabel>("lblCorrespondenceLabel")->setText(QStringLiteral("Correspondence history for '") + name + QLatin1Char('\''));
    if (propertyId <= 0 || !gDBAccess)
        return;
    clsADOAccess* db = gDBAccess;
    auto text = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
    // The loop below reads these columns by number, from 0 for AgreementID to 6 for the notes, so
    // a change to the SELECT list has to be carried through there. Only filed agreements appear,
    // oldest end date first.
    if (db->RunCommand(QStringLiteral("SELECT a.AgreementID, a.StartDate, a.EndDate, c.DisplayName, a.RentalAmount, a.PaymentsPerYear, "
                                      "a.AgreementNotes FROM tblAgreements a LEFT JOIN tblContacts c ON a.Signatory1ContactID = c.ContactID "
                                      "WHERE a.PropertyID=? AND a.Filed<>0 ORDER BY a.EndDate"),
                       {propertyId})
        == 0) {
        const auto rs = db->RecordSetShared();
        // When the command succeeds but leaves no open record set the loop simply does not run.
        for (int i = 0; rs->isOpen() && i < rs->RecordCount(); ++i) {
            QList<QStandardItem*> row;
            auto* first = new QStandardItem(listDate(rs->value(i, 1)));
            // The row's key, such as "T15" for agreement 15, is kept on the first cell only. Code
            // that needs the agreement of a selected row has to go to column 0 for it.
            first->setData(QStringLiteral("T") + QString::number(rs->value(i, 0).toInt()), Qt::UserRole);
            row << first << new QStandardItem(listDate(rs->value(i, 2))) << new QStandardItem(text(rs->value(i, 3)));
            const QVariant rent = rs->value(i, 4);
            // The amount is stored per period and listed per year: 750 with 4 payments a year
            // shows as 3000. A null rent leaves the cell empty instead of showing 0.
            row << new QStandardItem(rent.isNull() ? QString() : plainNumber(rent.toDouble() * PaymentsPerYear(rs->value(i, 5).toInt())));
            row << new QStandardItem(text(rs->value(i, 6)));
            history->appendRow(row);
        }
    }
    // The condition on cat.CategoryType also drops journal entries without a matching category, in
    // spite of the LEFT JOIN, as a null never equals 1. The newest entry comes first, the reverse
    // of the tenancy list.
    if (db->RunCommand(QStringLiteral("SELECT j.JournalID, j.Timestamp, cat.Display, j.Notes FROM tblJournal j LEFT JOIN tblCategory cat "
                                      "ON j.CategoryID = cat.CategoryID WHERE j.PropertyID = ? AND cat.CategoryType = 1 "
                                      "ORDER BY j.Timestamp DESC"),
                       {propertyId})
        == 0) {
        const auto rs = db->RecordSetShared();
        for (int i = 0; rs->isOpen() && i < rs->RecordCount(); ++i) {
            auto* first = new QStandardItem(listDate(rs->value(i, 1)));
            // Correspondence keys start with "C" and carry the journal id, so they cannot be
            // mistaken for the "T" keys of the tenancy list.
            first->setData(QStringLiteral("C") + QString::number(rs->value(i, 0).toInt()), Qt::UserRole);
            mail->appendRow({first, new QStandardItem(text(rs->value(i, 2))), new QStandardItem(text(rs->value(i, 3)))});
        }
    }
}
