// The tenant-to-property search window (see frmtenantpropertysearch.h).
#include "frmtenantpropertysearch.h"

#include "controls/datepicker.h"
#include "controls/vbuflattextbutton.h"
#include "controls/windowsize.h"
#include "convert/conversions.h"
#include "db/lookups.h"
#include "dialogs/entrykeys.h"
#include "errorlog.h"
#include "lists/controlroutines.h"
#include "lists/listroutines.h"
#include "mainwindow/frmmain.h"
#include "sections/sectionfactory.h"
#include "settings/appstate.h"
#include "settings/settings.h"
#include "support/modqmspecific.h"
#include "toolwindowlook.h"
#include "visual.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

// Collects what a tenant is looking for and shows the matching entries in the asset register. The
// constructor builds the controls, fills the lists from the data file and then clears the form,
// which gives the fields their starting state. Criteria turns the controls into a PropertySearch,
// with a special value where a choice was left open. cmdSearch_Click brings the register to the
// front and passes it the criteria as a map. The window stays open afterwards, so the criteria can
// be changed and searched again.
QM_REGISTER_FORM("frmTenantPropertySearch", frmTenantPropertySearch)

using qm::properties::PropertySearch;
using qm::properties::AddToolWindowHeading;
using qm::properties::PaintToolWindow;

namespace {
// One key serves for the page, its side bar and the lookup of the page in cmdSearch_Click, so the
// three cannot drift apart.
const QString kRegister = QStringLiteral("Properties and Assets");
// Criteria passes on the region's text, not its number, so a changed spelling here changes the
// value the register is asked to find.
const char* const kRegions[10] = {"North",         "Yorkshire & Humberside", "North West", "East Midlands",   "West Midlands",
                                  "Wales",         "East Anglia",            "South East", "Greater London", "South West"};
} // namespace

frmTenantPropertySearch::frmTenantPropertySearch(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTenantPropertySearch"));
    setWindowTitle(QStringLiteral("Property Search"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    PaintToolWindow(this);

    QVBoxLayout* root =
        AddToolWindowHeading(this, QStringLiteral("Tenant Property Search"), QStringLiteral("Find a property based on a tenant's criteria."));

    auto* top = new QGridLayout;
    root->addLayout(top);
    // A picker at its minimum (the data file's date 0) holds no date and shows blank.
    dtAvailableFrom = new QDateTimeEdit(this);
    dtAvailableFrom->setObjectName(QStringLiteral("dtAvailableFrom"));
    dtAvailableFrom->setCalendarPopup(true);
    dtAvailableFrom->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    dtAvailableFrom->setMinimumDate(QDate(1899, 12, 30));
    // Qt shows this text in place of the date while the control stands at its minimum. It has to
    // be a space, because an empty string switches the feature off and the minimum date itself
    // would appear.
    dtAvailableFrom->setSpecialValueText(QStringLiteral(" "));
    qm::KeepTypedDateParts(dtAvailableFrom);
    top->addWidget(new QLabel(QStringLiteral("Available from:"), this), 0, 0);
    top->addWidget(dtAvailableFrom, 0, 1);
    txtDesiredRent = new QLineEdit(this);
    txtDesiredRent->setObjectName(QStringLiteral("txtDesiredRent"));
    txtDesiredRent->setProperty("Tag", QStringLiteral("CURRENCYINPUT"));
    txtDesiredRent->setMaxLength(50);
    top->addWidget(new QLabel(QStringLiteral("Max rent:"), this), 1, 0);
    top->addWidget(txtDesiredRent, 1, 1);

    auto* location = new QGroupBox(QStringLiteral("Location"), this);
    location->setObjectName(QStringLiteral("fraLocation"));
    auto* lg = new QGridLayout(location);
    txtInputCity = new QLineEdit(location);
    txtInputCity->setObjectName(QStringLiteral("txtInputCity"));
    txtInputCity->setProperty("Tag", QStringLiteral("TEXTINPUT"));
    txtInputCity->setMaxLength(15);
    lg->addWidget(new QLabel(QStringLiteral("City:"), location), 0, 0);
    lg->addWidget(txtInputCity, 0, 1);
    txtInputCountyUK = new QComboBox(location);
    txtInputCountyUK->setObjectName(QStringLiteral("txtInputCountyUK"));
    for (int i = 0; i < 10; ++i)
        txtInputCountyUK->addItem(QString::fromLatin1(kRegions[i]), i + 1);
    lg->addWidget(new QLabel(QStringLiteral("Region:"), location), 1, 0);
    lg->addWidget(txtInputCountyUK, 1, 1);
    txtInputPostcode = new QLineEdit(location);
    txtInputPostcode->setObjectName(QStringLiteral("txtInputPostcode"));
    txtInputPostcode->setProperty("Tag", QStringLiteral("TEXTINPUT"));
    txtInputPostcode->setMaxLength(10);
    lg->addWidget(new QLabel(QStringLiteral("Postcode:"), location), 2, 0);
    lg->addWidget(txtInputPostcode, 2, 1);
    cmbInputCountry = new QComboBox(location);
    cmbInputCountry->setObjectName(QStringLiteral("cmbInputCountry"));
    lg->addWidget(new QLabel(QStringLiteral("Country:"), location), 3, 0);
    lg->addWidget(cmbInputCountry, 3, 1);
    root->addWidget(location);

    auto* aspects = new QGroupBox(QStringLiteral("Property Aspects"), this);
    aspects->setObjectName(QStringLiteral("fraAspects"));
    auto* ag = new QGridLayout(aspects);
    cmbInputPropertyType = new QComboBox(aspects);
    cmbInputPropertyType->setObjectName(QStringLiteral("cmbInputPropertyType"));
    ag->addWidget(new QLabel(QStringLiteral("Property Type:"), aspects), 0, 0);
    ag->addWidget(cmbInputPropertyType, 0, 1);
    txtBedrooms = new QLineEdit(aspects);
    txtBedrooms->setObjectName(QStringLiteral("txtBedrooms"));
    txtBedrooms->setProperty("Tag", QStringLiteral("INTEGERINPUT"));
    txtBedrooms->setMaxLength(50);
    ag->addWidget(new QLabel(QStringLiteral("Bedrooms:"), aspects), 1, 0);
    ag->addWidget(txtBedrooms, 1, 1);
    ag->addWidget(new QLabel(QStringLiteral("Garden:"), aspects), 2, 0);
    auto* gardenRow = new QHBoxLayout;
    auto* garden = new QButtonGroup(this);
    const char* gardenCaptions[3] = {"Yes", "No", "Don't care"};
    for (int i = 0; i < 3; ++i) {
        optGarden[i] = new QRadioButton(QString::fromLatin1(gardenCaptions[i]), aspects);
        optGarden[i]->setObjectName(QStringLiteral("optGarden"));
        // The three buttons share one object name, so this index is what tells them apart: 0 yes,
        // 1 no, 2 don't care.
        optGarden[i]->setProperty("Index", i);
        garden->addButton(optGarden[i], i);
        gardenRow->addWidget(optGarden[i]);
    }
    qm::MakeOneTabStop({optGarden[0], optGarden[1], optGarden[2]});
    ag->addLayout(gardenRow, 2, 1);
    root->addWidget(aspects);

    auto* buttons = new QHBoxLayout;
    root->addLayout(buttons);
    // Gives the three buttons the same size and focus rules. They are parented to the window here
    // and placed in the row further down, where a stretch separates closing from the two search
    // buttons.
    auto button = [this](const char* name, const char* caption) {
        auto* b = new vbuFlatTextButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setButtonText(QString::fromLatin1(caption));
        b->setMinimumSize(qm::twipsToPixelsX(1300), qm::twipsToPixelsY(345));
        // Reachable by Tab, so that Enter on "Close Window" can close the window.
        b->setFocusPolicy(Qt::StrongFocus);
        return b;
    };
    cmdClose = button("cmdClose", "Close Window");
    cmdClear = button("cmdClear", "Clear");
    cmdSearch = button("cmdSearch", "Search");
    cmdSearch->setIsDefault(true);
    cmdSearch->setForeColor(0xC00000);
    buttons->addWidget(cmdClose);
    buttons->addStretch(1);
    buttons->addWidget(cmdClear);
    buttons->addWidget(cmdSearch);
    connect(cmdClose, &vbuFlatTextButton::Click, this, &frmTenantPropertySearch::cmdClose_Click);
    connect(cmdClear, &vbuFlatTextButton::Click, this, &frmTenantPropertySearch::cmdClear_Click);
    connect(cmdSearch, &vbuFlatTextButton::Click, this, &frmTenantPropertySearch::cmdSearch_Click);

    // Lists as wide as a usual entry; a long one shows whole in the open list.
    for (QComboBox* list : {txtInputCountyUK, cmbInputCountry, cmbInputPropertyType}) {
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(16);
    }
    // The lists are filled before the form is cleared, because clearing selects the default
    // country and needs its entry to be there. Clearing also removes a property type that filling
    // may have left selected.
    RefreshDropdowns();
    cmdClear_Click();
    // The design size, or more where the lists and captions need it.
    qm::SizeWindowToLayout(this, 4935, 4650);
}

// Does nothing without an open data file, so the window can still be built, with the country and
// type lists empty. In both lists Display is the text shown and Value the number kept behind it,
// which Criteria reads back. The property types are the rows with Type 9 of a lookup table that is
// filtered by kind.
void frmTenantPropertySearch::RefreshDropdowns()
{
    if (!gDBAccess)
        return;
    FillComboFromLUT(gDBAccess, cmbInputCountry, QStringLiteral("SELECT * FROM lutISOCountry ORDER BY Display"), QStringLiteral("Display"),
                     QStringLiteral("Value"));
    FillComboFromLUT(gDBAccess, cmbInputPropertyType, QStringLiteral("SELECT * FROM lutSelectionLookup WHERE Type=9 ORDER BY Display"),
                     QStringLiteral("Display"), QStringLiteral("Value"));
    cmbInputCountry->setCurrentIndex(FindComboItemData(cmbInputCountry, gDefaultCountry));
}

// The general clearing comes first, and the lines after it set the states that stand for no
// choice, so they have the last word. An index of -1 is an empty list choice, and the date goes to
// its minimum, which counts as no date.
void frmTenantPropertySearch::cmdClear_Click()
{
    ClearNonFilterControls(this);
    txtInputCountyUK->setCurrentIndex(-1);
    // The country returns to the default and not to blank, so a search straight after clearing is
    // still limited to that country if the list holds it.
    cmbInputCountry->setCurrentIndex(FindComboItemData(cmbInputCountry, gDefaultCountry));
    cmbInputPropertyType->setCurrentIndex(-1);
    optGarden[2]->setChecked(true);
    dtAvailableFrom->setDateTime(dtAvailableFrom->minimumDateTime());
}

PropertySearch frmTenantPropertySearch::Criteria() const
{
    PropertySearch s;
    s.active = true;
    // At the minimum the user has picked no date, so availableFrom keeps the initial value of
    // PropertySearch. Without this test the search would ask for 30 December 1899.
    if (dtAvailableFrom->dateTime() != dtAvailableFrom->minimumDateTime())
        s.availableFrom = dtAvailableFrom->date();
    s.maxRent = StrToDbl(txtDesiredRent->text());
    s.city = txtInputCity->text();
    // Without a selection the region is an empty string. Unlike country and property type, it is
    // passed as the text shown.
    s.region = txtInputCountyUK->currentIndex() >= 0 ? txtInputCountyUK->currentText() : QString();
    s.postcode = txtInputPostcode->text();
    // The selection is tested before its number is read, as there is no entry to read at index -1.
    // No country is passed as 0 but no property type as -1, so code that reads the criteria must
    // not use one test for both.
    s.country = cmbInputCountry->currentIndex() >= 0 ? GetComboItemData(cmbInputCountry) : 0;
    s.propertyType = cmbInputPropertyType->currentIndex() >= 0 ? GetComboItemData(cmbInputPropertyType) : -1;
    s.bedrooms = StrToLng(txtBedrooms->text());
    // Yes gives 1, No gives 0 and "Don't care" gives -1. The third value is needed because 0 is a
    // real wish for a property without a garden.
    s.garden = optGarden[0]->isChecked() ? 1 : optGarden[1]->isChecked() ? 0 : -1;
    return s;
}

// The criteria are read before the main window changes section. Without a main window there is
// nowhere to show a result, and the click has no effect.
void frmTenantPropertySearch::cmdSearch_Click()
{
    const PropertySearch search = Criteria();
    qm::shell::frmMain* main = qm::shell::frmMain::instance();
    if (!main)
        return;
    try {
        // The register is made the current section before its page is looked up, so the page that
        // is then called is the one on display.
        main->SetUserForm(kRegister, false);
        main->SetNavBarForm(kRegister);
        QWidget* page = main->UserForm(kRegister);
        // Qt finds RefreshData by its name and these four argument types at run time. If the
        // page's method changes either, the call returns false and the user gets the message below
        // instead of a result. The criteria travel as a QVariantMap, a type Qt already knows, so
        // PropertySearch needs no registration of its own.
        if (!page || !QMetaObject::invokeMethod(page, "RefreshData", Q_ARG(QString, QString()), Q_ARG(bool, false), Q_ARG(bool, false),
                                                Q_ARG(QVariantMap, search.toMap())))
            qm::shell::CommandNotAvailable(QStringLiteral("the asset register's search"), this);
    } catch (const qm::QmError& e) {
        qm::shell::ReportError(QStringLiteral("A problem occurred in search in form frmTenantPropertySearch ") + e.description(), -1, true);
    }
}

// Escape, Enter on this button and a click on it come through here, so anything to be done on
// closing from these belongs in this method. The title bar's button sends its own close event and
// does not pass here.
void frmTenantPropertySearch::cmdClose_Click()
{
    close();
}

// Receives the keys that the focused control has not used up. Escape and Enter return without
// reaching QDialog, whose own handling would reject the dialog or press a default QPushButton;
// other keys are passed on to it.
void frmTenantPropertySearch::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        cmdClose_Click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter searches from an input field, so the user need not leave it, but with the focus on
        // cmdClose it closes the window. That relies on the strong focus policy given to the
        // buttons in the constructor.
        if (focusWidget() == cmdClose)
            cmdClose_Click();
        else
            cmdSearch_Click();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
