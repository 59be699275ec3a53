// The "Contacts" section page (see frmusercontacts.h).
#include "frmusercontacts.h"

#include "frmsendsms.h"
#include "options/internationalnumber.h"

#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "clock.h"
#include "controls/vbuflattextbutton.h"
#include "controls/vbutranstextbox.h"
#include "db/lookups.h"
#include "dialogs/entrykeys.h"
#include "dialogs/messagedialogs.h"
#include "dialogseam.h"
#include "documentservices.h"
#include "errorlog.h"
#include "factory.h"
#include "lists/controlroutines.h"
#include "lists/currentrow.h"
#include "lists/listroutines.h"
#include "mainwindow/frmmain.h"
#include "printing/cprintlistview.h"
#include "printing/printablelist.h"
#include "sections/sectionfactory.h"
#include "settings/appstate.h"
#include "settings/registrydefaults.h"
#include "settings/settings.h"
#include "settings/templatesfolder.h"
#include "support/addresscaptions.h"
#include "support/modqmspecific.h"
#include "validation/validateform.h"
#include "web/shellcommands.h"
#include "web/webpages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace qm::contacts {

using qm::shell::frmMain;
using qm::shell::MakeInputCombo;

namespace {

// Shows a filtered list of contacts above five tabs of inputs and keeps both in step with
// tblContacts. The filters end in RefreshData, which reloads the list and drops the loaded
// contact. Choosing a row runs lstContacts_ItemClick, which fills the boxes and sets m_currentId;
// 0 there means that no stored contact is loaded. Tables tie columns to boxes by object name, for
// loading and for WriteContactRecord alike. After a contact is added, changed or deleted the page
// calls notifyContactsChanged. Letters, invoices, web pages and text messages start from the
// loaded or selected contacts.
const QString kPageName = QStringLiteral("frmUserContacts");
// Recognised by its text in selectedTypeFilter and cmbFilterType_Click, so the filter entry has to
// be added with exactly this constant.
const QString kShowAll = QStringLiteral("[Show all]");
// Compared with the item data of the type filter, which holds CategoryID values. The quick-type
// button looks for the text "Tenant" instead, so the two depend on different columns of
// tblCategory.
constexpr int kTenantTypeId = 29;
constexpr int kInputTabs = 5;
// Shares of the list's width, one for each column in the model's order. The first column gets
// none, and the eight together make 0.97. A column added to the model needs its share here.
const double kColumnFractions[] = {0, 0.2, 0.1, 0.14, 0.14, 0.13, 0.13, 0.13};

clsADOAccess* db()
{
    return gDBAccess;
}

// The object name is how the field tables find the box again, and the Tag is stored as a dynamic
// property. Boxes here carry "TEXTINPUT" unless told otherwise; the display name has "#TEXTINPUT"
// and the email boxes "EMAILINPUT".
QLineEdit* lineEdit(QWidget* parent, const QString& name, int maxLength, const QString& tag = QStringLiteral("TEXTINPUT"))
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    e->setProperty("Tag", tag);
    return e;
}

QCheckBox* tick(QWidget* parent, const QString& name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

QLabel* caption(QWidget* parent, const QString& text, const QString& name = QString())
{
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

vbuFlatTextButton* flatButton(QWidget* parent, const QString& name, const QString& text, int index)
{
    auto* b = new vbuFlatTextButton(parent);
    b->setObjectName(name);
    b->setProperty("Index", index);
    b->setButtonText(text);
    return b;
}

// The columns of a contact and the boxes that show them, as the record is loaded and written.
const char* const kTextFields[][2] = {{"Address1", "txtInputAddress1"},   {"Address2", "txtInputAddress2"},
                                      {"BusinessPhone", "txtInputBusinessPhone"}, {"City", "txtInputCity"},
                                      {"County", "txtInputCounty"},       {"Email1", "txtInputEmail"},
                                      {"Fax", "txtInputFaxNumber"},       {"HomePhone", "txtInputHomePhone"},
                                      {"MobilePhone", "txtInputMobilePhone"}, {"DisplayName", "txtInputName"},
                                      {"Notes", "txtInputNotes"},         {"Postcode", "txtInputPostcode"},
                                      {"Title", "txtInputTitle"},         {"FirstName", "txtInputFirstName"},
                                      {"LastName", "txtInputLastName"},   {"CompanyName", "txtInputCompanyName"},
                                      {"WebSite", "txtInputWebSite"},     {"VATNumber", "txtInputVATNumber"}};
// Used as the holder's index in buildPage and as the tab to turn to in bankNameFits, so it must
// equal the place at which the Financial tab is added.
constexpr int kFinancialTab = 3;
constexpr int kBankNameTypingLimit = 100;

// Pairs of column and object name, used both for loading and for saving. A box renamed without its
// entry here is no longer found by findChild.
const char* const kBankFields[][2] = {{"BankName", "txtInputBankName"}, {"BankBranch", "txtInputBankBranch"},
                                      {"BankAccountNumber", "txtInputAccountNumber"}, {"BankSortCode", "txtInputSortCode"}};
const char* const kTickFields[][2] = {{"ChildrenFlag", "chkInputChildren"}, {"PetsFlag", "chkInputPets"}, {"SmokerFlag", "chkInputSmoker"},
                                      {"ContractorFlag", "chkInputContractor"}, {"VATRegistered", "chkInputVATRegistered"}};

// Item data of the selected entry, 0 when none: ids of records the user leaves empty are stored as 0.
int recordId(const QComboBox* c)
{
    const int id = GetComboItemData(c);
    return id < 0 ? 0 : id;
}

} // namespace

frmUserContacts::frmUserContacts(QWidget* parent)
    : SectionPage(QStringLiteral("Contacts"), parent)
{
    setObjectName(kPageName);
    m_letters.clear(); // "all"
    buildPage();

    // Page set-up: the address captions follow the contact's country (the localisation's while none is chosen).
    connect(m_country, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { showAddressCaptions(); });
    // Needed even though the country box is connected: without an open data file FillDropdowns
    // returns early, no country change comes, and the captions would keep their building texts.
    showAddressCaptions();
    m_tabs->setCurrentIndex(0);
    FillDropdowns();
    // Form_Activate reads the list only while the page is stale, so the first showing loads the
    // contacts. Until then the inputs are covered and the tabs disabled, as no contact is loaded.
    setStale(true);
    SetInputCovered(true);
    m_tabs->setEnabled(false);
    m_actionPanel->hide();
    ShowUpdateButtons(false);

    // The page sees keys before its controls; leaving two boxes runs their rules.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// ---------------------------------------------------------------------------------------------------------
// Building the page

void frmUserContacts::buildPage()
{
    // In a window too small for the page it scrolls; its inputs keep their height.
    auto* root = new QVBoxLayout(qm::shell::MakeScrollingBody(this));
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);

    auto* top = qm::shell::MakePageHeading(this, QStringLiteral("Contacts"),
                                           QStringLiteral("Enter and update contact information for people, groups and "
                                                          "companies. Contacts you enter here will be available throughout."));
    // Has to come before the tabs are built: it makes m_quickType, which buildDetailsTab places in
    // its grid.
    buildToolbars(this);
    top->addWidget(m_viewSelector);
    buildFilterFrame(this);
    top->addWidget(m_filterFrame);
    root->addLayout(top);

    m_model = new ContactListModel(this);
    m_list = qm::shell::MakePageList(this, QStringLiteral("lstContacts"), m_model, QStringLiteral("mnuContactGrid"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->header()->setStretchLastSection(false);
    // Eight rows at least (in a low window the page scrolls to the inputs below); the inputs keep their height,
    // the list takes what is left.
    m_list->setMinimumHeight(m_list->fontMetrics().height() * 10);
    // The row chosen by a click or by keys is the contact shown.
    LoadCurrentRow(m_list, [this](const QModelIndex& index) { lstContacts_ItemClick(index.row()); });
    // value() gives an empty key for a section outside the key list, and SortContacts takes an
    // empty key as a return to the unsorted list.
    connect(m_list->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { SortContacts(ContactListModel::ColumnKeys().value(section)); });
    root->addWidget(m_list, 1);

    m_letterTabs = new QTabBar(this);
    m_letterTabs->setObjectName(QStringLiteral("tabLetterFilter"));
    m_letterTabs->setToolTip(QStringLiteral("Click to show only the items starting with the selected letters"));
    for (const char* t : {"all", "123", "abc", "def", "ghi", "jkl", "mno", "pqr", "stu", "vwx", "yz"})
        m_letterTabs->addTab(QString::fromLatin1(t));
    // tabBarClicked comes only from the mouse, also on the tab that is already current, so
    // clicking the same letters again reloads. The index is -1 when the click hits no tab.
    // setCurrentIndex in the handler does not raise it, so there is no loop.
    connect(m_letterTabs, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0)
            tabLetterFilter_Click(index);
    });
    root->addWidget(m_letterTabs);

    auto* bottom = new QWidget(this);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->setSpacing(0);
    buildActionPanel(bottom);
    auto* actionRow = new QHBoxLayout;
    actionRow->addStretch(1);
    actionRow->addWidget(m_actionPanel);
    bottomLayout->addLayout(actionRow);

    m_tabs = new QTabWidget(bottom);
    m_tabs->setObjectName(QStringLiteral("tabInputSelection"));
    m_tabs->addTab(makeInputTab(0, buildDetailsTab()), QStringLiteral("Details *"));
    m_tabs->addTab(makeInputTab(1, buildAdditionalTab()), QStringLiteral("Additional"));
    m_tabs->addTab(makeInputTab(2, buildTenancyTab()), QStringLiteral("Tenancy"));
    m_tabs->addTab(makeInputTab(kFinancialTab, buildFinancialTab()), QStringLiteral("Financial"));
    m_tabs->addTab(makeInputTab(4, buildNotesTab()), QStringLiteral("Notes"));
    bottomLayout->addWidget(m_tabs);
    root->addWidget(bottom);
    qm::shell::HoldToNeededHeight(bottom);
}

// Wraps one tab's inputs in a holder with its own row of buttons and its own cover, all under the
// same index. The buttons of every tab call the same three handlers, so adding or updating takes
// the boxes of all tabs, not just the visible one.
QWidget* frmUserContacts::makeInputTab(int index, QWidget* inputs)
{
    auto* page = new QWidget;
    QFrame* holder = AddInputHolder(page, index);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(4, 4, 4, 4);
    inputs->setParent(holder);
    layout->addWidget(inputs, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    AddInputButtons(holder, buttons, index, [this] { cmdEnter_Click(); }, [this] { cmdUpdate_Click(); }, [this] { cmdCancel_Click(); });
    layout->addLayout(buttons);
    AddInputCover(holder, index);
    return page;
}

// Builds the names, address, phones and first email. Boxes kept only in local variables are
// reached later through their object names, so those names must agree with kTextFields.
QWidget* frmUserContacts::buildDetailsTab()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    // An editable list despite its txt name: kTextFields loads and writes it as text, so a title
    // outside the list can be kept.
    m_title = MakeInputCombo(w, QStringLiteral("txtInputTitle"), true);
    for (const char* t : {"Mr", "Ms", "Miss", "Mrs", "Sir", "Dr", "Prof", "Sir", "Lady"})
        m_title->addItem(QString::fromLatin1(t), 0);
    // Adding the first entry to an empty box selects it; -1 takes that back so a new contact has
    // no title.
    m_title->setCurrentIndex(-1);
    m_firstName = lineEdit(w, QStringLiteral("txtInputFirstName"), 30);
    m_lastName = lineEdit(w, QStringLiteral("txtInputLastName"), 30);
    m_lastName->setToolTip(QStringLiteral("Last name"));
    m_displayName = lineEdit(w, QStringLiteral("txtInputName"), 50, QStringLiteral("#TEXTINPUT"));
    auto* address1 = lineEdit(w, QStringLiteral("txtInputAddress1"), 25);
    auto* address2 = lineEdit(w, QStringLiteral("txtInputAddress2"), 25);
    auto* city = lineEdit(w, QStringLiteral("txtInputCity"), 15);
    auto* county = lineEdit(w, QStringLiteral("txtInputCounty"), 15);
    auto* postcode = lineEdit(w, QStringLiteral("txtInputPostcode"), 10);
    m_country = MakeInputCombo(w, QStringLiteral("cmbInputCountry"), false);
    auto* business = lineEdit(w, QStringLiteral("txtInputBusinessPhone"), 20);
    auto* mobile = lineEdit(w, QStringLiteral("txtInputMobilePhone"), 20);
    auto* fax = lineEdit(w, QStringLiteral("txtInputFaxNumber"), 20);
    auto* home = lineEdit(w, QStringLiteral("txtInputHomePhone"), 20);
    m_email = lineEdit(w, QStringLiteral("txtInputEmail"), 100, QStringLiteral("EMAILINPUT"));

    g->addWidget(caption(w, QStringLiteral("Title")), 0, 0);
    g->addWidget(m_title, 0, 1);
    g->addWidget(caption(w, QStringLiteral("First Name:")), 1, 0);
    g->addWidget(m_firstName, 1, 1);
    g->addWidget(m_lastName, 1, 2);
    g->addWidget(caption(w, QStringLiteral("Display: *")), 2, 0);
    g->addWidget(m_displayName, 2, 1, 1, 2);
    g->addWidget(caption(w, QStringLiteral("Address1:")), 3, 0);
    g->addWidget(address1, 3, 1, 1, 2);
    g->addWidget(caption(w, QStringLiteral("Address2:")), 4, 0);
    g->addWidget(address2, 4, 1, 1, 2);
    g->addWidget(caption(w, QStringLiteral("City:")), 5, 0);
    g->addWidget(city, 5, 1);
    g->addWidget(caption(w, QStringLiteral("Region:"), QStringLiteral("lblCounty")), 6, 0);
    g->addWidget(county, 6, 1);
    g->addWidget(caption(w, QStringLiteral("Postcode"), QStringLiteral("lblPostcode")), 7, 0);
    g->addWidget(postcode, 7, 1);
    g->addWidget(caption(w, QStringLiteral("Country:")), 0, 3);
    g->addWidget(m_country, 0, 4);
    g->addWidget(caption(w, QStringLiteral("Business")), 1, 3);
    g->addWidget(business, 1, 4);
    g->addWidget(caption(w, QStringLiteral("Mobile:")), 2, 3);
    g->addWidget(mobile, 2, 4);
    g->addWidget(caption(w, QStringLiteral("Fax")), 3, 3);
    g->addWidget(fax, 3, 4);
    g->addWidget(caption(w, QStringLiteral("Home:")), 4, 3);
    g->addWidget(home, 4, 4);
    g->addWidget(caption(w, QStringLiteral("Email:")), 5, 3);
    g->addWidget(m_email, 5, 4);
    g->addWidget(caption(w, QStringLiteral("Contact type selector:")), 6, 3);
    // The bar was made with the page as its parent and moves into this tab here.
    m_quickType->setParent(w);
    g->addWidget(m_quickType, 6, 4, 2, 1);
    return w;
}

QWidget* frmUserContacts::buildAdditionalTab()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    auto* company = lineEdit(w, QStringLiteral("txtInputCompanyName"), 50);
    m_webSite = lineEdit(w, QStringLiteral("txtInputWebSite"), 100);
    auto* goWeb = new QToolButton(w);
    goWeb->setObjectName(QStringLiteral("cmdGoWeb"));
    goWeb->setText(QStringLiteral("..."));
    goWeb->setToolTip(QStringLiteral("Jump to this website"));
    connect(goWeb, &QToolButton::clicked, this, [this] { GoWeb(); });
    auto* vatNumber = lineEdit(w, QStringLiteral("txtInputVATNumber"), 50);
    auto* email2 = lineEdit(w, QStringLiteral("txtInputEmail2"), 100, QStringLiteral("EMAILINPUT"));
    m_salutation = lineEdit(w, QStringLiteral("txtInputSalutation"), 50);
    m_contactType = MakeInputCombo(w, QStringLiteral("cmbContactType"), true);
    // lineEdit() exists only on an editable box, so this line depends on the box being made
    // editable above.
    m_contactType->lineEdit()->setMaxLength(25);
    AttachAutoComplete(m_contactType);
    // The callback returns true whatever the validation did with the typed text.
    qm::AddLeaveCheck(m_contactType, [this] {
        cmbContactType_Validate();
        return true;
    });
    m_quality = MakeInputCombo(w, QStringLiteral("cmbInputQuality"), false);
    // The item data equals the number shown, so the column receives 0 to 10. The box starts at -1,
    // with nothing chosen, which is not the same as the entry 0.
    for (int q = 0; q <= 10; ++q)
        m_quality->addItem(QString::number(q), q);
    m_quality->setCurrentIndex(-1);
    m_contractor = tick(w, QStringLiteral("chkInputContractor"), QStringLiteral("Contractor"));
    m_contractor->setToolTip(QStringLiteral("Tick if you use this contact as a contractor"));
    auto* vatRegistered = tick(w, QStringLiteral("chkInputVATRegistered"), QStringLiteral("VAT registered"));
    // InputFrameClear unticks whatever is in m_tenancyTicks. The VAT tick joins that list although
    // it is on this tab; the contractor tick is not in it and is reset there separately.
    m_tenancyTicks << vatRegistered;

    g->addWidget(caption(w, QStringLiteral("Company:")), 0, 0);
    g->addWidget(company, 0, 1);
    g->addWidget(caption(w, QStringLiteral("Website:")), 1, 0);
    g->addWidget(m_webSite, 1, 1);
    g->addWidget(goWeb, 1, 2);
    g->addWidget(caption(w, QStringLiteral("VAT #:")), 2, 0);
    g->addWidget(vatNumber, 2, 1);
    g->addWidget(caption(w, QStringLiteral("Email 2:")), 3, 0);
    g->addWidget(email2, 3, 1);
    g->addWidget(caption(w, QStringLiteral("Salutation:")), 4, 0);
    g->addWidget(m_salutation, 4, 1);
    g->addWidget(caption(w, QStringLiteral("Contact Type:")), 0, 3);
    g->addWidget(m_contactType, 0, 4);
    g->addWidget(caption(w, QStringLiteral("Quality 10=best,0=unrated")), 1, 3);
    g->addWidget(m_quality, 1, 4);
    g->addWidget(m_contractor, 2, 4);
    g->addWidget(vatRegistered, 3, 4);
    return w;
}

QWidget* frmUserContacts::buildTenancyTab()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    m_tenantStatus = MakeInputCombo(w, QStringLiteral("cmbInputTenantStatus"), false);
    m_propertyAssociation = tick(w, QStringLiteral("chkPropertyAssociation"), QStringLiteral("Associate with property?"));
    m_property = MakeInputCombo(w, QStringLiteral("cmbAssetAssociation"), true);
    // The property list opens only through the tick beside it or when a loaded contact has a
    // property.
    m_property->setEnabled(false);
    // clicked comes only from the user. Loading a contact sets the tick by setChecked, which must
    // not run the handler, since unticking there empties the property box.
    connect(m_propertyAssociation, &QCheckBox::clicked, this, [this] { chkPropertyAssociation_Click(); });
    auto* children = tick(w, QStringLiteral("chkInputChildren"), QStringLiteral("Children"));
    auto* pets = tick(w, QStringLiteral("chkInputPets"), QStringLiteral("Pets"));
    auto* smoker = tick(w, QStringLiteral("chkInputSmoker"), QStringLiteral("Smoker"));
    m_tenancyTicks << children << pets << smoker << m_propertyAssociation;
    g->addWidget(caption(w, QStringLiteral("Tenancy status:")), 0, 0);
    g->addWidget(m_tenantStatus, 0, 1);
    g->addWidget(m_propertyAssociation, 1, 0);
    g->addWidget(m_property, 1, 1);
    g->addWidget(children, 2, 0);
    g->addWidget(pets, 3, 0);
    g->addWidget(smoker, 4, 0);
    return w;
}

QWidget* frmUserContacts::buildFinancialTab()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    auto* heading = caption(w, QStringLiteral("Bank Details"));
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    g->addWidget(heading, 0, 0, 1, 2);
    g->addWidget(caption(w, QStringLiteral("Bank Name:")), 1, 0);
    // Typing is not stopped at the column's size: a longer name is refused whole when it is saved (bankNameFits).
    g->addWidget(lineEdit(w, QStringLiteral("txtInputBankName"), kBankNameTypingLimit), 1, 1);
    g->addWidget(caption(w, QStringLiteral("Branch address:")), 2, 0);
    auto* branch = new QTextEdit(w);
    branch->setObjectName(QStringLiteral("txtInputBankBranch"));
    branch->setProperty("Tag", QStringLiteral("TEXTINPUT"));
    // Pasted text loses its formatting, and Tab moves to the next box instead of being typed.
    branch->setAcceptRichText(false);
    branch->setTabChangesFocus(true);
    g->addWidget(branch, 2, 1);
    g->addWidget(caption(w, QStringLiteral("Account number:")), 3, 0);
    g->addWidget(lineEdit(w, QStringLiteral("txtInputAccountNumber"), 15), 3, 1);
    g->addWidget(caption(w, QStringLiteral("Sort code:")), 4, 0);
    g->addWidget(lineEdit(w, QStringLiteral("txtInputSortCode"), 12), 4, 1);
    return w;
}

QWidget* frmUserContacts::buildNotesTab()
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(caption(w, QStringLiteral("Notes")));
    auto* notes = new QTextEdit(w);
    notes->setObjectName(QStringLiteral("txtInputNotes"));
    notes->setProperty("Tag", QStringLiteral("TEXTINPUT"));
    notes->setAcceptRichText(false);
    notes->setTabChangesFocus(true);
    notes->setToolTip(QStringLiteral("Free text field to put notes in about this contact"));
    l->addWidget(notes);
    return w;
}

// Builds the type and contractor filters. With "(Auto)" ticked a change reloads the list at once;
// without it the change waits for the Refresh link, which reloads in either case.
void frmUserContacts::buildFilterFrame(QWidget* parent)
{
    m_filterFrame = new QFrame(parent);
    m_filterFrame->setObjectName(QStringLiteral("fraFilter"));
    auto* g = new QGridLayout(m_filterFrame);
    g->setContentsMargins(2, 2, 2, 2);
    m_filterType = MakeInputCombo(m_filterFrame, QStringLiteral("cmbFilterType"), false);
    m_contractorFilter = tick(m_filterFrame, QStringLiteral("chkContractorFilter"), QStringLiteral("Contractors only"));
    m_autoUpdate = tick(m_filterFrame, QStringLiteral("chkAutoUpdate"), QStringLiteral("(Auto)"));
    m_autoUpdate->setChecked(true);
    auto* refresh = new vbuTransTextBox(m_filterFrame);
    refresh->setObjectName(QStringLiteral("cmdRefresh"));
    refresh->setCaption(QStringLiteral("Refresh"));
    g->addWidget(caption(m_filterFrame, QStringLiteral("Type:")), 0, 0);
    g->addWidget(m_filterType, 0, 1);
    g->addWidget(m_contractorFilter, 1, 1);
    g->addWidget(m_autoUpdate, 0, 2);
    g->addWidget(refresh, 1, 2);
    // activated comes only when the user chooses an entry. FillDropdowns and the view buttons can
    // therefore set the index without a reload, and code that wants the reload calls
    // cmbFilterType_Click itself.
    connect(m_filterType, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbFilterType_Click(); });
    connect(m_contractorFilter, &QCheckBox::clicked, this, [this] { chkContractorFilter_Click(); });
    connect(refresh, &vbuTransTextBox::Click, this, [this] { RefreshData(QString(), false, QString()); });
}

void frmUserContacts::buildToolbars(QWidget* parent)
{
    // Makes a bar of three buttons numbered from 1, the third with a menu of trades. `buttons`
    // receives them in order, and pressButton and the Pressed... methods count on that order.
    auto makeBar = [this, parent](const QString& name, const QStringList& texts, const QStringList& tips,
                                  const QStringList& trades, const QString& menuName, QList<QAbstractButton*>& buttons,
                                  std::function<void(int)> click, std::function<void(const QString&)> menuClick) {
        auto* bar = new QToolBar(parent);
        bar->setObjectName(name);
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        for (int i = 0; i < 3; ++i) {
            auto* b = new QToolButton(bar);
            b->setObjectName(name + QStringLiteral("_Button"));
            b->setProperty("Index", i + 1);
            b->setText(texts.value(i));
            b->setToolTip(tips.value(i));
            // A click first toggles the button by itself; the handler then sets all three through
            // pressButton, so no button group is needed.
            b->setCheckable(true);
            // click and i are copied into the connection, because makeBar's parameters and the
            // loop variable are gone when the button is pressed.
            connect(b, &QToolButton::clicked, this, [click, i] { click(i + 1); });
            bar->addWidget(b);
            buttons << b;
        }
        auto* menu = new QMenu(bar);
        menu->setObjectName(menuName);
        for (const QString& trade : trades) {
            QAction* a = menu->addAction(trade);
            a->setObjectName(menuName + QLatin1Char('_') + trade);
            connect(a, &QAction::triggered, this, [menuClick, trade] { menuClick(trade); });
        }
        // last() is the third button of this bar because each bar fills a list of its own. The
        // cast holds because the loop above has just added a QToolButton.
        auto* third = static_cast<QToolButton*>(buttons.last());
        third->setMenu(menu);
        third->setPopupMode(QToolButton::MenuButtonPopup);
        // Every button shows: the bar never folds its buttons behind its extension arrow.
        bar->setMinimumWidth(bar->sizeHint().width());
        return bar;
    };
    m_quickType = makeBar(QStringLiteral("toolQuickTypeSel"), {QStringLiteral("General"), QStringLiteral("Tenant"), QStringLiteral("Contractor")},
                          {QStringLiteral("This is a general contact"), QStringLiteral("This contact is a tenant"),
                           QStringLiteral("This contact is a contractor")},
                          {QStringLiteral("Builder"), QStringLiteral("Letting Agent"), QStringLiteral("Surveyor"), QStringLiteral("Plumber"),
                           QStringLiteral("Electrician"), QStringLiteral("Gardener"), QStringLiteral("Other")},
                          QStringLiteral("mnuQuickTypeTrades"), m_quickButtons,
                          [this](int b) { toolQuickTypeSel_ButtonClick(b); },
                          [this](const QString& t) { toolQuickTypeSel_ButtonMenuClick(t); });
    // No tips are given for this bar: value(i) on the empty list gives an empty text, where at(i)
    // would be out of range. Its trades end in "Handyman" where the other bar has "Other".
    m_viewSelector = makeBar(QStringLiteral("toolViewSelector"),
                             {QStringLiteral("General Contacts  "), QStringLiteral("Tenant Contacts "), QStringLiteral("My Contractors ")},
                             {}, 
                             {QStringLiteral("Builder"), QStringLiteral("Letting Agent"), QStringLiteral("Surveyor"), QStringLiteral("Plumber"),
                              QStringLiteral("Electrician"), QStringLiteral("Gardener"), QStringLiteral("Handyman")},
                             QStringLiteral("mnuViewTrades"), m_viewButtons,
                             [this](int b) { toolViewSelector_ButtonClick(b); },
                             [this](const QString& t) { toolViewSelector_ButtonMenuClick(t); });
}

void frmUserContacts::buildActionPanel(QWidget* parent)
{
    m_actionPanel = new QFrame(parent);
    m_actionPanel->setObjectName(QStringLiteral("fraActionContainer"));
    auto* l = new QHBoxLayout(m_actionPanel);
    l->setContentsMargins(0, 0, 0, 0);
    const QStringList captions = {QStringLiteral("Email"), QStringLiteral("SMS text"), QStringLiteral("Letter"),
                                  QStringLiteral("Invoice"), QStringLiteral("Website")};
    // The button's place in the captions is the Index that cmdContactAction_Click switches on, so
    // the two must be changed together.
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = flatButton(m_actionPanel, QStringLiteral("cmdContactAction"), captions.at(i), i);
        b->setFixedSize(70, 22);
        connect(b, &vbuFlatTextButton::Click, this, [this, i] { cmdContactAction_Click(i); });
        l->addWidget(b);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Looks of the input tabs

void frmUserContacts::pressButton(const QList<QAbstractButton*>& buttons, int button)
{
    // Buttons count from 1, so 0 matches none and releases them all.
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setChecked(i + 1 == button);
}

int frmUserContacts::PressedViewButton() const
{
    // Gives the number of the first pressed button, counted from 1 as in pressButton, or 0 when
    // none is pressed.
    for (int i = 0; i < m_viewButtons.size(); ++i)
        if (m_viewButtons[i]->isChecked())
            return i + 1;
    return 0;
}

int frmUserContacts::PressedQuickTypeButton() const
{
    for (int i = 0; i < m_quickButtons.size(); ++i)
        if (m_quickButtons[i]->isChecked())
            return i + 1;
    return 0;
}

// ---------------------------------------------------------------------------------------------------------
// Activation, lookups, list

void frmUserContacts::Form_Activate()
{
    // A page that is not stale keeps its list, its loaded contact and what has been typed when the
    // user comes back to it.
    if (!IsStale())
        return;
    FillDropdowns();
    RefreshData(QString(), false, QString());
    setStale(false);
}

// Fills the lists from the data file and puts each on its starting entry. Without an open file
// they stay as they are. The type filter is a copy of the contact types, so the types must be read
// first.
void frmUserContacts::FillDropdowns()
{
    clsADOAccess* d = db();
    if (!d)
        return;
    // Each list on its own: one that fails leaves the others filled.
    FillComboFromLUT(d, m_contactType, QStringLiteral("SELECT * from tblCategory WHERE CategoryType=7 ORDER BY Display"),
                     QStringLiteral("Display"), QStringLiteral("CategoryID"));
    // Takes the second entry when there are two or more; with one entry or none nothing is
    // selected. The tenancy status and property lists follow the same rule.
    m_contactType->setCurrentIndex(m_contactType->count() > 1 ? 1 : -1);
    FillComboFromLUT(d, m_tenantStatus, QStringLiteral("SELECT * from lutSelectionLookup WHERE Type=2 ORDER BY Value"),
                     QStringLiteral("Display"), QStringLiteral("Value"));
    m_tenantStatus->setCurrentIndex(m_tenantStatus->count() > 1 ? 1 : -1);
    CopyComboItems(m_contactType, m_filterType);
    // Added after the copy, so it is the last entry and count() - 1 selects it. Its -1 is no
    // category id.
    m_filterType->addItem(kShowAll, -1);
    m_filterType->setCurrentIndex(m_filterType->count() - 1);
    FillComboFromLUT(d, m_country, QStringLiteral("SELECT * from lutISOCountry ORDER BY Display"), QStringLiteral("Display"),
                     QStringLiteral("Value"));
    // The item data of a country is its Value column, so gDefaultCountry is compared with that and
    // not with the country's name.
    m_country->setCurrentIndex(FindComboItemData(m_country, gDefaultCountry));
    FillComboFromLUT(d, m_property, QStringLiteral("SELECT * from tblProperties ORDER BY PropertyName"),
                     QStringLiteral("PropertyName"), QStringLiteral("PropertyID"));
    m_property->setCurrentIndex(m_property->count() > 1 ? 1 : -1);
    m_model->setTypeNames(typeNames());
}

// Taken from the contact type box rather than from the data file, so the list shows the names the
// box offers. If an id came twice, the later text would win.
QHash<int, QString> frmUserContacts::typeNames() const
{
    QHash<int, QString> names;
    for (int i = 0; i < m_contactType->count(); ++i)
        names.insert(m_contactType->itemData(i).toInt(), m_contactType->itemText(i));
    return names;
}

// Gives -1 for no restriction, both when nothing is selected and for "[Show all]"; otherwise the
// CategoryID stored with the entry.
int frmUserContacts::selectedTypeFilter() const
{
    const int i = m_filterType->currentIndex();
    if (i < 0 || m_filterType->itemText(i) == kShowAll)
        return -1;
    return m_filterType->itemData(i).toInt();
}

void frmUserContacts::RefreshData()
{
    RefreshData(QString(), false, QString());
}

// Reads the list anew with the filters as they stand and leaves no contact loaded. The letters
// stay in m_letters from one reload to the next, but srchString applies to this call alone: the
// next reload without it shows the contacts unsearched. A caller that wants a contact loaded must
// choose it afterwards.
void frmUserContacts::RefreshData(const QString& OrderBy, bool Ascending, const QString& srchString)
{
    m_list->setUpdatesEnabled(false);
    ContactFilter filter;
    filter.search = srchString;
    filter.typeId = selectedTypeFilter();
    filter.contractorsOnly = m_contractorFilter->isChecked();
    filter.letters = m_letters;
    // Without an open data file this stays empty and the list is cleared. A failed read is written
    // to the error log only, with no message to the user.
    std::vector<ContactRow> rows;
    if (clsADOAccess* d = db())
        if (!LoadContacts(*d, filter, rows))
            LogCurrentError(QStringLiteral("The contact list could not be read in form ") + kPageName);
    // Renewed at each reload, because the entries of the contact type box may have changed since
    // the last one.
    m_model->setTypeNames(typeNames());
    m_model->setRows(std::move(rows));
    // OrderBy only ever names a list column: the list orders by its text.
    const int orderColumn = OrderBy.isEmpty() ? -1 : ContactListModel::ColumnOfKey(OrderBy);
    // -1 stands for no order given, and column 0, which has no width, is not sorted by either.
    if (orderColumn > 0)
        m_model->setOwnSort(orderColumn, Ascending);
    // If dropping the current row calls lstContacts_ItemClick, its row is -1 and it returns at
    // once. m_currentId then goes to 0, so that Update cannot write to a contact no longer shown
    // as chosen.
    m_list->clearSelection();
    m_list->setCurrentIndex(QModelIndex());
    m_currentId = 0;
    SetInputCovered(true);
    m_tabs->setEnabled(false);
    // The panel of actions belongs to a loaded contact, which a reload drops.
    m_actionPanel->hide();
    m_list->setUpdatesEnabled(true);
    setStale(false);
}

// Sorts by the column with this key. An empty key removes the sorting and its arrow and reloads
// the list; an unknown key changes nothing. A sort by key works on the rows in the model and keeps
// the loaded contact.
void frmUserContacts::SortContacts(const QString& ColumnKey)
{
    if (ColumnKey.isEmpty()) {
        m_model->setOwnSort(-1, true);
        m_list->header()->setSortIndicatorShown(false);
        RefreshData(QString(), false, QString());
        return;
    }
    const int column = ContactListModel::ColumnOfKey(ColumnKey);
    if (column < 0)
        return;
    // One direction serves all columns and flips at each sort: after an ascending sort by one
    // column, a click on another sorts that one descending.
    m_sortAscending = !m_sortAscending;
    m_model->setOwnSort(column, m_sortAscending);
    m_list->header()->setSortIndicatorShown(true);
    m_list->header()->setSortIndicator(column, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// Adds the search text to the filters already set. The direction passed has no effect because no
// order column is named, and the result is 0 whether or not something was found.
int frmUserContacts::Search(const QString& strSearchText)
{
    RefreshData(QString(), true, strSearchText);
    return 0;
}

// Sets the tab itself too, so a call from code looks the same as a click. The tab's caption is
// what LettersForTab reads, so renaming a tab changes the filter.
void frmUserContacts::tabLetterFilter_Click(int index)
{
    m_letterTabs->setCurrentIndex(index);
    m_letters = LettersForTab(m_letterTabs->tabText(index));
    RefreshData(QString(), false, QString());
}

// ---------------------------------------------------------------------------------------------------------
// Loading, clearing and writing a contact

void frmUserContacts::lstContacts_ItemClick(int row)
{
    // Catches the -1 of an invalid index, which comes when the list loses its current row, and a
    // row beyond the end.
    if (row < 0 || row >= m_model->rowCount())
        return;
    clsADOAccess* d = db();
    if (!d)
        return;
    // The page is opened for editing before the record is read. If the record turns out to be
    // gone, RefreshData covers the inputs, disables the tabs and sets m_currentId back to 0.
    m_tabs->setEnabled(true);
    m_currentId = m_model->row(row).id;
    ShowUpdateButtons(true);
    SetInputCovered(false);
    if (d->RunCommand(QStringLiteral("SELECT * FROM tblContacts WHERE ContactID=?"), {m_currentId}) != 0 || !d->RecordSet() ||
        d->RecordSet()->Eof()) {
        // Deleted since the list was read: the list shows what the data file holds now.
        RefreshData(QString(), false, QString());
        return;
    }
    // Must come before the fields are shown: a column that fails to load then leaves an empty box
    // instead of the previous contact's value.
    ClearNonFilterControls(this);
    // Reads from the record that d currently holds, so no other query may run on d until the last
    // field is shown. An error in one field is swallowed so that the remaining ones still load.
    auto show = [&](const char* field, const char* control, int kind) {
        QWidget* w = findChild<QWidget*>(QLatin1String(control));
        try {
            SetControlFromField(d, QLatin1String(field), w, kind, true);
        } catch (const qm::QmError&) {
        }
    };
    for (const auto& t : kTextFields)
        show(t[0], t[1], CtlText);
    for (const auto& t : kBankFields)
        show(t[0], t[1], CtlText);
    for (const auto& t : kTickFields)
        show(t[0], t[1], CtlCheck);
    const char* lists[][2] = {{"Quality", "cmbInputQuality"}, {"TenantStatus", "cmbInputTenantStatus"},
                              {"ContactType", "cmbContactType"}, {"Country", "cmbInputCountry"}, {"PropertyID", "cmbAssetAssociation"}};
    for (const auto& t : lists)
        show(t[0], t[1], CtlCombo);
    show("Email2", "txtInputEmail2", CtlText);
    show("Salutation", "txtInputSalutation", CtlText);
    // The tick is not a stored column. It follows from whether the contact's PropertyID matched an
    // entry of the property list, and it opens that list in turn.
    m_propertyAssociation->setChecked(m_property->currentIndex() >= 0);
    m_property->setEnabled(m_propertyAssociation->isChecked());
    SetDeleteLinkEnabled(true);
    m_actionPanel->show();
    m_actionPanel->raise();
}

// Empties the inputs, forgets the loaded contact and covers the tabs. It does not touch the list
// or the filters. StartNewContact builds on it, as do the paths after saving, deleting and Cancel.
void frmUserContacts::InputFrameClear()
{
    ClearNonFilterControls(this);
    // A new contact starts without the last one's ticks, quality and status.
    for (QCheckBox* c : m_tenancyTicks)
        c->setChecked(false);
    m_property->setEnabled(false);
    m_quality->setCurrentIndex(-1);
    m_tenantStatus->setCurrentIndex(m_tenantStatus->count() > 1 ? 1 : -1);
    m_country->setCurrentIndex(FindComboItemData(m_country, gDefaultCountry));
    m_contractor->setChecked(false);
    // From here on the page counts as holding no stored contact: Update asks for a selection
    // first, and the Delete key in the list does nothing.
    m_currentId = 0;
    SetInputCovered(true);
    SetDeleteLinkEnabled(false);
    m_actionPanel->hide();
    // The focus goes to the active section's side bar, when there is one. A caller that wants it
    // elsewhere must set it after this method.
    if (frmMain* main = frmMain::instance())
        if (QWidget* bar = main->NavBar(main->GetActiveNavBarForm()))
            bar->setFocus();
}

// InputFrameClear comes first because it covers the inputs and moves the focus away; the lines
// after it undo both for the new contact. m_currentId stays 0 until the contact is stored and
// chosen in the list.
void frmUserContacts::StartNewContact()
{
    InputFrameClear();
    m_tabs->setEnabled(true);
    SetInputCovered(false);
    ShowUpdateButtons(false);
    m_tabs->setCurrentIndex(0);
    m_firstName->setFocus();
}

// Copies the inputs into the record that d currently holds, which the caller has opened by AddNew
// or by a query. Nothing is stored before the caller's Update, and the caller also cancels on an
// error.
bool frmUserContacts::WriteContactRecord(clsADOAccess& d)
{
    auto text = [this](const char* control) {
        QString t;
        ControlText(findChild<QWidget*>(QLatin1String(control)), t);
        return t;
    };
    auto flag = [this](const char* control) {
        auto* c = findChild<QCheckBox*>(QLatin1String(control));
        return c && c->isChecked() ? 1 : 0;
    };
    // A column that cannot be written is passed over; the others are still written.
    for (const auto& t : kTextFields)
        d.SetField(QLatin1String(t[0]), text(t[1]));
    d.SetField(QStringLiteral("Email2"), text("txtInputEmail2"));
    d.SetField(QStringLiteral("Salutation"), text("txtInputSalutation"));
    // Tenancy status, country and quality are written as GetComboItemData gives them; contact type
    // and property go through recordId, which turns a negative value into 0.
    d.SetField(QStringLiteral("TenantStatus"), GetComboItemData(m_tenantStatus));
    d.SetField(QStringLiteral("ContactType"), recordId(m_contactType));
    d.SetField(QStringLiteral("Country"), GetComboItemData(m_country));
    // The association tick is not asked: unticking it has already emptied the box, so 0 is
    // written.
    d.SetField(QStringLiteral("PropertyID"), recordId(m_property));
    d.SetField(QStringLiteral("Quality"), GetComboItemData(m_quality));
    for (const auto& t : kBankFields)
        d.SetField(QLatin1String(t[0]), text(t[1]));
    for (const auto& t : kTickFields)
        d.SetField(QLatin1String(t[0]), flag(t[1]));
    return true;
}

void frmUserContacts::notifyContactsChanged()
{
    NotifyOfUpdate(QStringLiteral("CONT"));
}

// Checks the bank name against the column size the data file reports. Without a file, box or known
// size it gives true; the missing file is then reported by the save itself. A name that is too
// long is selected on its tab, ready to be shortened.
bool frmUserContacts::bankNameFits()
{
    clsADOAccess* d = db();
    auto* box = findChild<QLineEdit*>(QStringLiteral("txtInputBankName"));
    if (!d || !box)
        return true;
    // Stays 0 when the catalogue has no BankName column, which the test below takes as no limit.
    int size = 0;
    for (const qm::dcu::ColumnInfo& column : d->ColumnCatalogue(QStringLiteral("tblContacts")))
        if (column.name.compare(QLatin1String("BankName"), Qt::CaseInsensitive) == 0)
            size = column.size;
    // Blanks at the ends are not counted. With a column of 30, thirty letters and a trailing blank
    // pass, while 31 letters are refused.
    if (size <= 0 || box->text().trimmed().size() <= size)
        return true;
    qm::MessageOK(QStringLiteral("The request could not be completed"),
                  QStringLiteral("The bank name is too long: the data file keeps at most %1 characters of it. Please shorten it.")
                      .arg(size));
    m_tabs->setCurrentIndex(kFinancialTab);
    box->setFocus();
    box->selectAll();
    return false;
}

// Stores the inputs as a new contact. The checks run first, and the bank name only when the form
// is otherwise valid, so that check adds no second message. On an error the inputs stay as typed
// for another try; after success they are cleared.
void frmUserContacts::cmdEnter_Click()
{
    QString failed;
    if (ValidateForm(this, false, failed) != 0 || !bankNameFits())
        return;
    try {
        clsADOAccess* d = db();
        if (!d)
            qm::RaiseError(91, QStringLiteral("No data file is open"));
        // Id 0 is the page's mark for no contact; the query is there to open a record set on
        // tblContacts, to which AddNew then adds the row.
        if (d->RunCommand(QStringLiteral("SELECT * FROM tblContacts WHERE ContactID=?"), {0}) != 0 || !d->RecordSet())
            qm::RaiseError(CurrentError().number ? CurrentError().number : 102, CurrentError().description);
        d->RecordSet()->AddNew();
        WriteContactRecord(*d);
        d->RecordSet()->Update();
    } catch (const qm::QmError&) {
        // Drops the half-filled row, which would otherwise stay pending in the record set that d
        // keeps for the next user.
        if (clsADOAccess* d = db())
            if (d->RecordSet())
                d->RecordSet()->CancelUpdate();
        qm::shell::ReportError(QStringLiteral("Failed enter function in form ") + kPageName, -1, true);
        return;
    }
    // Sets the type filter to all and the contractor filter off, as either could hide the new
    // contact. The reload that follows is needed because this call reloads only when "(Auto)" is
    // ticked or not at all.
    toolViewSelector_ButtonClick(1);
    RefreshData(QString(), false, QString());
    notifyContactsChanged();
    setStale(false);
    InputFrameClear();
}

// Writes the inputs over the loaded contact. The record is fetched again by its id, since the
// record set of d may have served other queries since the contact was loaded.
void frmUserContacts::cmdUpdate_Click()
{
    if (m_currentId == 0) {
        qm::MessageOK(QStringLiteral("The request could not be completed"), QStringLiteral("Select the contact to update."));
        return;
    }
    QString failed;
    if (ValidateForm(this, false, failed) != 0 || !bankNameFits())
        return;
    try {
        clsADOAccess* d = db();
        if (!d)
            qm::RaiseError(91, QStringLiteral("No data file is open"));
        if (d->RunCommand(QStringLiteral("SELECT * FROM tblContacts WHERE ContactID=?"), {m_currentId}) != 0 || !d->RecordSet())
            qm::RaiseError(CurrentError().number ? CurrentError().number : 102, CurrentError().description);
        // The contact may have been deleted after it was loaded; without this test the fields
        // would be written with no row to take them.
        if (d->RecordSet()->Eof())
            qm::RaiseError(3021, QStringLiteral("The contact is no longer in the data file"));
        WriteContactRecord(*d);
        d->RecordSet()->Update();
    } catch (const qm::QmError&) {
        if (clsADOAccess* d = db())
            if (d->RecordSet())
                d->RecordSet()->CancelUpdate();
        qm::shell::ReportError(QStringLiteral("Failed in update function in form ") + kPageName, -1, true);
        return;
    }
    RefreshData(QString(), false, QString());
    // Comes after the successful Update only; the error path returns before it, so other pages are
    // not told of a change that was not stored.
    notifyContactsChanged();
    setStale(false);
    InputFrameClear();
    m_currentId = 0;
    SetDeleteLinkEnabled(false);
}

void frmUserContacts::cmdCancel_Click()
{
    m_currentId = 0;
    InputFrameClear();
}

// Runs when the last name box loses the focus and fills only what is still empty. "Ann" and "Lee"
// with the title "Mrs" give the display name "Ann Lee" and the salutation "Dear Mrs Lee". Texts
// already there are kept, so a later change of the name does not reach them.
void frmUserContacts::txtInputLastName_Validate()
{
    if (m_displayName->text().isEmpty())
        m_displayName->setText(m_firstName->text() + QLatin1Char(' ') + m_lastName->text());
    if (m_salutation->text().isEmpty() && !m_title->currentText().isEmpty() && !m_lastName->text().isEmpty())
        m_salutation->setText(QStringLiteral("Dear ") + m_title->currentText() + QLatin1Char(' ') + m_lastName->text());
}

// Hands a typed contact type to the shared routine for lists that can grow. The function passed in
// stores the new type and gives its result back, or 0 when no data file is open.
void frmUserContacts::cmbContactType_Validate()
{
    qm::shell::AcceptTypedListEntry(
        m_contactType,
        QStringLiteral("You have used a previously unknown contact type.\r\n\r\n"
                       "Add this contact type to the database for future use (it will be available in dropdown list)?"),
        QStringLiteral("New contact type?"), [this](const QString& typed) { return db() ? AddContactType(*db(), typed) : 0; },
        QStringLiteral("A problem occurred in contact type validate in form ") + kPageName);
}

// Unticking empties both the chosen entry and the typed text, so that saving stores 0 as the
// property. Ticking only opens the list and leaves the choice to the user.
void frmUserContacts::chkPropertyAssociation_Click()
{
    if (m_propertyAssociation->isChecked()) {
        m_property->setEnabled(true);
    } else {
        m_property->setCurrentIndex(-1);
        m_property->setEditText(QString());
        m_property->setEnabled(false);
    }
}

// Called for a choice by the user and by the view buttons after they set the filter. An index of
// -1, left by a type that is not in the list, is turned into "[Show all]" first.
void frmUserContacts::cmbFilterType_Click()
{
    if (m_filterType->currentIndex() < 0)
        m_filterType->setCurrentIndex(m_filterType->findText(kShowAll));
    // Makes the nested toolViewSelector_ButtonClick press its button and return. Without the guard
    // button 1 would set the filter and call this method again, without end.
    m_viewSyncGuard = true;
    if (m_filterType->currentText() == kShowAll)
        toolViewSelector_ButtonClick(1);
    pressButton(m_viewButtons, 0);
    m_viewSyncGuard = false;
    if (m_autoUpdate->isChecked())
        RefreshData(QString(), false, QString());
}

void frmUserContacts::chkContractorFilter_Click()
{
    if (m_autoUpdate->isChecked())
        RefreshData(QString(), false, QString());
}

// ---------------------------------------------------------------------------------------------------------
// Toolbars

void frmUserContacts::toolQuickTypeSel_ButtonClick(int button)
{
    // The three buttons are shortcuts for the contact type and the contractor tick. They change
    // only the inputs; nothing is stored until the contact is saved.
    pressButton(m_quickButtons, button);
    switch (button) {
    case 1:
        m_contactType->setCurrentIndex(-1);
        m_contractor->setChecked(false);
        break;
    case 2: {
        QString tenant = QStringLiteral("Tenant");
        m_contactType->setCurrentIndex(FindComboText(m_contactType, tenant));
        m_contractor->setChecked(false);
        break;
    }
    case 3:
        // The contact type is left as it is, so a trade chosen before stays.
        m_contractor->setChecked(true);
        break;
    default:
        break;
    }
}

// Sets the trade as contact type and ticks the contractor box. A trade missing from the types
// leaves the type empty but the tick set, and the contractor button is then not pressed.
void frmUserContacts::toolQuickTypeSel_ButtonMenuClick(const QString& trade)
{
    QString text = trade;
    const int index = FindComboText(m_contactType, text);
    m_contactType->setCurrentIndex(index);
    m_contractor->setChecked(true);
    if (index >= 0)
        pressButton(m_quickButtons, 3);
}

// Turns a view button into settings of the type and contractor filters. The reload comes from the
// filters' own handlers, so with "(Auto)" off the list waits for Refresh. A number other than 1 to
// 3 changes no filter.
void frmUserContacts::toolViewSelector_ButtonClick(int button)
{
    pressButton(m_viewButtons, button);
    if (m_viewSyncGuard)
        return;
    // Remembered because setChecked does not emit clicked: the contractor handler has to be called
    // by hand at the end, and only if the tick really changed.
    const bool contractorsBefore = m_contractorFilter->isChecked();
    switch (button) {
    // Both buttons show all types and differ only in the contractor tick.
    case 1:
    case 3:
        m_filterType->setCurrentIndex(m_filterType->findText(kShowAll));
        cmbFilterType_Click();
        m_contractorFilter->setChecked(button == 3);
        break;
    case 2: {
        const int before = m_filterType->currentIndex();
        // If no entry has the tenant id and the index becomes -1, cmbFilterType_Click falls back
        // to "[Show all]".
        m_filterType->setCurrentIndex(FindComboItemData(m_filterType, kTenantTypeId));
        if (m_filterType->currentIndex() != before)
            cmbFilterType_Click();
        m_contractorFilter->setChecked(false);
        break;
    }
    default:
        return;
    }
    if (m_contractorFilter->isChecked() != contractorsBefore)
        chkContractorFilter_Click();
}

// Button 3 is applied first and sets "[Show all]" with contractors only; the trade then narrows
// the type. In the other order button 3 would overwrite the trade. A trade that is not in the list
// ends as all contractors.
void frmUserContacts::toolViewSelector_ButtonMenuClick(const QString& trade)
{
    toolViewSelector_ButtonClick(3);
    QString text = trade;
    const int before = m_filterType->currentIndex();
    m_filterType->setCurrentIndex(FindComboText(m_filterType, text));
    if (m_filterType->currentIndex() != before)
        cmbFilterType_Click();
}

// ---------------------------------------------------------------------------------------------------------
// Operations other sections call

int frmUserContacts::DeleteContact(int ContactID)
{
    // Gives 0 when the contact was deleted, 2 when none was chosen or the deletion failed, and 4
    // when the user declined. An id of 0 means the loaded contact.
    if (ContactID == 0 && m_currentId == 0) {
        qm::MessageOK(QStringLiteral("The request could not be completed"), QStringLiteral("Please select the contact to delete first!"));
        return 2;
    }
    // The question is put only for the loaded contact; a caller that passes an id deletes without
    // asking. A result of 6 is taken as yes.
    if (ContactID == 0 && qm::MessageYesNo(QStringLiteral("Are you sure you want to delete this contact?"), QString(), 7, 0) != 6)
        return 4;
    const int id = ContactID != 0 ? ContactID : m_currentId;
    clsADOAccess* d = db();
    if (!d || !DeleteContactRow(*d, id)) {
        // Nothing was deleted: the owner and the other pages stay as they were.
        qm::shell::ReportError(QStringLiteral("A problem occurred in delete function in form ") + kPageName, -1, true);
        return 2;
    }
    // The default owner must not point to a contact that is gone, so its id and name are cleared
    // and the Home page, if there is one, is told to refresh.
    if (gDefaultOwnerID > 0 && gDefaultOwnerID == id) {
        gDefaultOwnerID = 0;
        gDefaultOwnerName.clear();
        if (frmMain* main = frmMain::instance())
            if (qm::shell::SectionPage* home = main->UserForm(QStringLiteral("Home")))
                home->SignalRefreshRequired(false);
    }
    notifyContactsChanged();
    InputFrameClear();
    m_currentId = 0;
    SetDeleteLinkEnabled(false);
    RefreshData(QString(), false, QString());
    return 0;
}

// Adds a contact by name for another section and gives its id, or 0 on failure. ErrorObj may be
// null; without a data file it is filled with error 91 rather than the error being raised.
int frmUserContacts::AddContactRecord(const QString& strContactName, clsError* ErrorObj, const QString& ContactType)
{
    clsADOAccess* d = db();
    if (!d) {
        if (ErrorObj) {
            ErrorObj->setNumber(91);
            ErrorObj->setSource(QStringLiteral("AddContactRecord"));
            ErrorObj->setDescription(QStringLiteral("No data file is open"));
        }
        return 0;
    }
    // The qualified name is needed: inside this class a plain AddContactRecord means the method
    // itself, which would hide the function of the same name.
    const int id = qm::contacts::AddContactRecord(*d, strContactName, ErrorObj, ContactType);
    if (id <= 0)
        return 0;
    SignalRefreshRequired(false);
    notifyContactsChanged();
    // Adding through here also drops the contact loaded on the page and whatever was typed in the
    // inputs.
    InputFrameClear();
    m_currentId = 0;
    SetDeleteLinkEnabled(false);
    return id;
}

// Gives the id of the contact with this name, adding one where needed. Unlike AddContactRecord it
// raises error 91 when no data file is open, so the caller must be ready to catch it, and it
// leaves the page's inputs alone.
int frmUserContacts::AddCheckContact(const QString& Name, bool FuzzyMatching)
{
    clsADOAccess* d = db();
    if (!d)
        qm::RaiseError(91, QStringLiteral("No data file is open"), QStringLiteral("AddCheckContact"));
    bool added = false;
    const int id = qm::contacts::AddCheckContact(*d, Name, FuzzyMatching, &added);
    // A new contact reaches every list of contacts (the asset register's owners, the payees, ...).
    if (added) {
        SignalRefreshRequired(false);
        notifyContactsChanged();
    }
    return id;
}

// ---------------------------------------------------------------------------------------------------------
// Contact actions

void frmUserContacts::cmdContactAction_Click(int Index)
{
    // The numbers follow the captions in buildActionPanel. The panel is shown only while a contact
    // is loaded; the invoice starts for that contact with an amount of 0.
    switch (Index) {
    case 0: SendEmail(); break;
    case 1: callSendSms(); break;
    case 2: SendLetter(); break;
    case 3: SendInvoice(m_currentId, 0, QString(), 0); break;
    case 4: GoWeb(); break;
    default: break;
    }
}

void frmUserContacts::callSendSms()
{
    // The text-message form comes with its own part of the program.
    if (!QMetaObject::invokeMethod(this, "SendSMS", Qt::DirectConnection))
        qm::shell::CommandNotAvailable(QStringLiteral("SendSMS"), this);
}

void frmUserContacts::SendEmail()
{
    // The address is the path of the mailto address: a "?" or "&" typed in it cannot add headers or
    // attachments to the new message.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // DecodedMode takes the typed text literally, so a "?" becomes part of the path and comes out
    // as %3F in the encoded address.
    url.setPath(m_email->text(), QUrl::DecodedMode);
    qm::shell::OpenUrl(url.toString(QUrl::FullyEncoded));
}

// Works on the text in the website box, saved or not. A blank box does nothing, and an address
// that WebPageAddress turns down is logged and not opened. With a main window the page opens
// through ShowHomeWebPage, else through OpenUrl.
void frmUserContacts::GoWeb()
{
    if (m_webSite->text().trimmed().isEmpty())
        return;
    const QString address = qm::shell::WebPageAddress(m_webSite->text());
    if (address.isEmpty()) {
        LogError(0, QStringLiteral("Only web addresses (http, https) are opened: ") + m_webSite->text());
        return;
    }
    if (frmMain* main = frmMain::instance())
        qm::shell::ShowHomeWebPage(*main, QString(), address);
    else
        qm::shell::OpenUrl(address);
}

void frmUserContacts::SendLetter()
{
    if (GetActiveSelection() <= 0)
        return;
    // The service is owned here and destroyed when the method ends; merge is only another view of
    // the same object. qobject_cast gives null for a null pointer too, so a missing component and
    // one of the wrong type take the same way out.
    std::unique_ptr<QObject> service(qm::ComponentFactory::create(QStringLiteral("QMWordMerge.clsQMWordMerge")));
    auto* merge = qobject_cast<qm::LetterMergeService*>(service.get());
    if (!merge) {
        qm::shell::CommandNotAvailable(QStringLiteral("QMWordMerge.clsQMWordMerge"), this);
        return;
    }
    QString errDescription;
    merge->OpenWordDoc(db(), gExRate, m_currentId, gDataFilePath, qm::shell::TemplatesFolder(), errDescription);
}

// Opens the invoice component for a contact. The amount, type and currency are passed through
// unchanged, so other sections can start an invoice with their own values.
void frmUserContacts::SendInvoice(int ContactID, double Amount, const QString& InvType, int InvCurrency)
{
    std::unique_ptr<QObject> service(qm::ComponentFactory::create(QStringLiteral("invoice.clsInvoice")));
    auto* invoice = qobject_cast<qm::InvoiceService*>(service.get());
    if (!invoice) {
        qm::shell::CommandNotAvailable(QStringLiteral("invoice.clsInvoice"), this);
        return;
    }
    // The data file and the exchange rates are handed over as properties, and this has to happen
    // before Display is called.
    service->setProperty("DBAccess", QVariant::fromValue<QObject*>(db()));
    service->setProperty("ExRate", QVariant::fromValue<QObject*>(gExRate));
    int errRetVal = 0;
    QString errRetSrc;
    QString errRetDesc;
    invoice->Display(gDefaultHomeCurrency, ContactID, gDefaultInvoiceTemplate, gDefaultCopyLettersToDatastore,
                     qm::shell::TemplatesFolder(), gDefaultVATRate, gDefaultPaymentTerms, errRetVal, errRetSrc,
                     errRetDesc, Amount, InvType, InvCurrency, true);
}

// ---------------------------------------------------------------------------------------------------------
// Selection, printing, layout, keys

QString frmUserContacts::GetActiveContactIDs() const
{
    // Goes through the rows in list order, not in the order of clicking. GetActiveSMSNumber and
    // GetActiveContactName do the same for several contacts, so piece n of each result belongs to
    // the same contact, which is what the text-message form relies on.
    QStringList ids;
    const QItemSelectionModel* sel = m_list->selectionModel();
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (sel->isRowSelected(r, QModelIndex()))
            ids << QString::number(m_model->row(r).id);
    return ids.join(QLatin1Char(';'));
}

// For one contact the current row is preferred if it is selected, then the first selected row;
// with nothing selected the result is empty. For several, each selected row adds a piece, even one
// without a mobile number, so that the pieces still match the ids.
QString frmUserContacts::GetActiveSMSNumber(bool AllowMultiSelect) const
{
    auto international = [](QString number) {
        QString code;
        return FormatInternationalNumber(number, code);
    };
    const QItemSelectionModel* sel = m_list->selectionModel();
    if (!AllowMultiSelect) {
        const QModelIndex current = m_list->currentIndex();
        if (current.isValid() && sel->isRowSelected(current.row(), QModelIndex()))
            return international(m_model->row(current.row()).mobilePhone);
        for (int r = 0; r < m_model->rowCount(); ++r)
            if (sel->isRowSelected(r, QModelIndex()))
                return international(m_model->row(r).mobilePhone);
        return QString();
    }
    QStringList numbers;
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (sel->isRowSelected(r, QModelIndex()))
            numbers << international(m_model->row(r).mobilePhone);
    return numbers.join(QLatin1Char(';'));
}

// Opens the text-message form, filled from the selected contacts when the Contacts section is
// active and a contact is loaded. From another section it opens empty for typed numbers.
void frmUserContacts::SendSMS()
{
    // Nothing to write a message for while the service is not set up.
    if (!qm::contacts::SmsServiceSetUp())
        return;
    frmSendSMS* form = frmSendSMS::instance();
    frmMain* main = frmMain::instance();
    // A message that has not gone yet is kept as it was written, with the recipients it has not reached.
    if (form->HoldsUnsentMessage()) {
        form->ShowModal(main);
        return;
    }
    // The form is shared and may still hold an earlier message, so it is cleared before the new
    // recipients go in.
    form->Clear();
    if (main && main->GetActiveUserForm() == QLatin1String("Contacts") && m_currentId > 0) {
        form->SetContactIDs(GetActiveContactIDs());
        form->SetContactName(GetActiveContactName(true));
        // setText does not run the recipient box's own formatting, but these numbers have already
        // been put in international form. The box is found by its object name, which must stay as
        // frmSendSMS sets it.
        form->findChild<QLineEdit*>(QStringLiteral("txtRecipientNumber"))->setText(GetActiveSMSNumber(true));
    }
    form->ShowModal(main);
}

// For several contacts the names are joined by semicolons in list order. For one, the current row
// wins if it is selected; otherwise the single name gathered by the loop is used.
QString frmUserContacts::GetActiveContactName(bool AllowMultiSelect) const
{
    QStringList names;
    const QItemSelectionModel* sel = m_list->selectionModel();
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (sel->isRowSelected(r, QModelIndex())) {
            names << m_model->row(r).displayName;
            if (!AllowMultiSelect)
                break;
        }
    if (!AllowMultiSelect) {
        const QModelIndex current = m_list->currentIndex();
        if (current.isValid() && sel->isRowSelected(current.row(), QModelIndex()))
            return m_model->row(current.row()).displayName;
    }
    return names.join(QLatin1Char(';'));
}

void frmUserContacts::SetSelectedItem(int ItemID, const QString&)
{
    m_currentId = ItemID;
    const int row = m_model->RowOfContact(ItemID);
    if (row < 0)
        return;
    // Column 1 is the first column with a width; the Rows flag extends the selection to the whole
    // row.
    const QModelIndex index = m_model->index(row, 1);
    m_list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_list->setCurrentIndex(index);
    m_list->scrollTo(index);
    // Called outright so that the contact is loaded even when its row was the current one before.
    lstContacts_ItemClick(row);
}

// Prints the list as shown, under the text of the page heading, with "Contacts" standing in when
// that label is not found.
int frmUserContacts::PrintUserForm()
{
    CPrintListView printer;
    qm::ItemViewList list(m_list);
    auto* title = findChild<QLabel*>(QStringLiteral("lblPageTitle"));
    modFormUtility::PrintListView(qm::shell::MainPrintHost(), title ? title->text() : QStringLiteral("Contacts"), list, nullptr,
                                  printer, true, true, true, false, false);
    return 0;
}

// Sets the postcode and region captions for the chosen country, passing 0 when none is chosen. The
// two labels are found by name and a missing one is passed over; the colon is added to the region
// caption only.
void frmUserContacts::showAddressCaptions()
{
    const qm::shell::AddressCaptions captions = qm::shell::AddressCaptionsFor(m_country->currentIndex() >= 0 ? GetComboItemData(m_country) : 0);
    if (auto* l = findChild<QLabel*>(QStringLiteral("lblPostcode")))
        l->setText(captions.postcode);
    if (auto* l = findChild<QLabel*>(QStringLiteral("lblCounty")))
        l->setText(captions.county + QLatin1Char(':'));
}

// Skips a hidden page and a size already dealt with. m_lastSize is updated only for a visible
// page, so a size change made while hidden is not lost. The list's own changes of width are
// handled in eventFilter.
void frmUserContacts::Form_Resize()
{
    if (!isVisible() || size() == m_lastSize)
        return;
    m_lastSize = size();
    QList<double> fractions(std::begin(kColumnFractions), std::end(kColumnFractions));
    SetColumnWidths(m_list, fractions, true);
}

void frmUserContacts::resizeEvent(QResizeEvent* event)
{
    SectionPage::resizeEvent(event);
    Form_Resize();
}

void frmUserContacts::keyPressEvent(QKeyEvent* event)
{
    SectionPage::keyPressEvent(event);
}

bool frmUserContacts::eventFilter(QObject* watched, QEvent* event)
{
    // The columns share the list's own width whenever it changes (also when the page was laid out hidden).
    if (watched == m_list && event->type() == QEvent::Resize)
        SetColumnWidths(m_list, QList<double>(std::begin(kColumnFractions), std::end(kColumnFractions)), true);
    // Only watched here and then passed on: returning true would keep the box from handling its
    // loss of focus.
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_lastName)
            txtInputLastName_Validate();
        return false;
    }
    // Typing a contact type releases the quick-type buttons; the box then completes the text itself.
    if (event->type() == QEvent::KeyRelease && watched == m_contactType) {
        pressButton(m_quickButtons, 0);
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The key is consumed even when no contact is loaded. DeleteContact(0) stands for the
        // loaded contact and asks before deleting.
        if (watched == m_list && key->key() == Qt::Key_Delete) {
            if (m_currentId > 0)
                DeleteContact(0);
            return true;
        }
        // Ctrl+Tab and Ctrl+Shift+Tab turn the panel's tabs from any box of the page.
        if (qm::TurnTabsByKey(m_tabs, watched, key))
            return true;
        // Describes the page's state at the moment of the key press. The panel is ready only with
        // the tabs enabled and the cover off, and loaded tells a stored contact from a new one,
        // for which m_currentId is 0.
        PanelKeys keys;
        keys.panelReady = m_tabs->isEnabled() && !InputCovered();
        keys.loaded = m_currentId != 0;
        keys.enter = [this] { cmdEnter_Click(); };
        keys.update = [this] { cmdUpdate_Click(); };
        keys.cancel = [this] { cmdCancel_Click(); };
        keys.startNew = [this] { StartNewContact(); };
        if (HandlePanelKey(watched, key->key(), keys))
            return true;
    }
    return SectionPage::eventFilter(watched, event);
}

} // namespace qm::contacts

// The constructor passes the same name to SectionPage, and SendSMS compares the active section
// with it, so the three must stay alike.
QM_REGISTER_SECTION_PAGE("Contacts", qm::contacts::frmUserContacts)
