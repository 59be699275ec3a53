// The "Inventory" section page (see frmuserinventory.h).
#include "frmuserinventory.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "clsrecordset.h"
#include "controls/vbuflattextbutton.h"
#include "controls/vbutranstextbox.h"
#include "controls/datepicker.h"
#include "convert/conversions.h"
#include "db/lookups.h"
#include "dialogs/messagedialogs.h"
#include "errorlog.h"
#include "factory.h"
#include "lists/controlroutines.h"
#include "lists/currentrow.h"
#include "lists/listroutines.h"
#include "lists/typedentry.h"
#include "mainwindow/frmmain.h"
#include "printing/cprintlistview.h"
#include "printing/printfunctions.h"
#include "sections/sectionfactory.h"
#include "settings/appstate.h"
#include "settings/settings.h"
#include "support/modqmspecific.h"
#include "validation/validateform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>
#include <functional>

namespace qm::inventory {

using qm::shell::frmMain;
using qm::shell::MakeInputCombo;

namespace {

// Runs the inventory page: a property filter and an item list above a tabbed input panel. The
// current id ties them together: choosing a row sets it and loads that record into the panel, and
// 0 means that no stored item is loaded. Saving reads the panel into name and value lists, writes
// tblInventory, reloads the list, tells the other sections and clears the panel. A stale flag puts
// off reloading until the page is activated. Database failures arrive as QmError and are mostly
// caught in the handler the user started.
const QString kPageName = QStringLiteral("frmUserInventory");
const QString kShowAll = QStringLiteral("[Show all items]");
const QString kTitle = QStringLiteral("Inventory Items");
const QString kPictureLink = QStringLiteral("INVE");
// QTextEdit has no length limit of its own, so the text change handler of the notes box enforces
// this one.
constexpr int kNotesLimit = 150;
const QList<double> kColumnFractions = {0, 0.43, 0.2, 0.13, 0.11, 0.1};

clsADOAccess* db()
{
    return gDBAccess;
}

clsExchangeRates* rates()
{
    // The cast gives null when there is no rates object or it is of another class. RefreshData
    // then shows no amounts but still lists the items.
    return qobject_cast<clsExchangeRates*>(gExRate);
}

// Item data of the chosen entry, 0 when none: ids the user leaves empty are stored as 0.
int recordId(const QComboBox* c)
{
    // GetComboItemData is negative without a chosen entry; for example, an item with no warranty
    // provider is saved with provider 0, not -1.
    const int id = GetComboItemData(c);
    return id < 0 ? 0 : id;
}

QLineEdit* textBox(QWidget* parent, const QString& name, const QString& tag, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setProperty("Tag", tag);
    // QLineEdit holds text to this length whether it is typed or set by code, so it applies to
    // loaded records too.
    e->setMaxLength(maxLength);
    return e;
}

// Pickers that may be empty show nothing at their minimum.
QDateTimeEdit* optionalPicker(QWidget* parent, const QString& name)
{
    QDateTimeEdit* e = qm::NewDatePicker(parent);
    e->setObjectName(name);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return e;
}

QDateTime pickerValue(const QDateTimeEdit* e)
{
    // An empty picker yields an invalid QDateTime, which collectFields takes as a sign to leave
    // the column out. A filled one yields midnight of its date.
    return qm::PickerHasDate(e) ? QDateTime(e->date(), QTime(0, 0)) : QDateTime();
}

// The picture browser's class, made through the component factory (the same window serves the assets page).
const QString kBrowserClass = QStringLiteral("qm_ibr.clsibr");

} // namespace

frmUserInventory::frmUserInventory(QWidget* parent)
    : SectionPage(QStringLiteral("Inventory"), parent)
{
    setObjectName(kPageName);
    // The controls must exist before FillDropdowns, which looks most of its lists up by object
    // name.
    buildPage();
    try {
        FillDropdowns();
    } catch (const qm::QmError&) {
        qm::shell::ReportError(QStringLiteral("A problem occurred in load function in form ") + kPageName, -1, true);
    }
    // The rows are not loaded here. The flag makes the first Form_Activate fill the lists and load
    // them.
    setStale(true);
    setEditing(false, false);
    m_holder->setEnabled(false);
    // This comes after buildPage so that it finds all the controls built there. A control added
    // later would need the filter installed separately, or the panel's keys would not work in it.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}



// ---------------------------------------------------------------------------------------------------------
// Building

void frmUserInventory::buildPage()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);

    auto* top = qm::shell::MakePageHeading(this, kTitle,
                                           QStringLiteral("Enter inventory items for all your properties together with an "
                                                          "estimated value. Total inventory value for each property is "
                                                          "automatically calculated."),
                                           QString());

    auto* filters = new QFrame(this);
    filters->setObjectName(QStringLiteral("fraFilter"));
    auto* fg = new QGridLayout(filters);
    fg->setContentsMargins(2, 2, 2, 2);
    m_filterProperty = MakeInputCombo(filters, QStringLiteral("cmbFilterProperty"), true);
    m_filterProperty->setMinimumWidth(160);
    m_autoUpdate = new QCheckBox(QStringLiteral("(Auto)"), filters);
    m_autoUpdate->setObjectName(QStringLiteral("chkAutoUpdate"));
    m_autoUpdate->setChecked(true);
    m_autoUpdate->setToolTip(QStringLiteral("Check to automatically refresh the grid when you make filter changes"));
    auto* refresh = new vbuTransTextBox(filters);
    refresh->setObjectName(QStringLiteral("cmdRefresh"));
    refresh->setCaption(QStringLiteral("Refresh"));
    auto* browser = new vbuFlatTextButton(filters);
    browser->setObjectName(QStringLiteral("cmdLaunchImageBrowser"));
    browser->setButtonText(QStringLiteral("Picture Browser..."));
    browser->setToolTipText(QStringLiteral("Browse inventory images"));
    browser->setFixedHeight(24);
    browser->setFocusPolicy(Qt::TabFocus);
    fg->addWidget(new QLabel(QStringLiteral("Property"), filters), 0, 0);
    fg->addWidget(m_filterProperty, 0, 1);
    fg->addWidget(m_autoUpdate, 0, 2);
    fg->addWidget(refresh, 1, 2);
    fg->addWidget(browser, 1, 1);
    top->addWidget(filters);
    root->addLayout(top);

    // Two signals are needed: choosing an entry changes the index, while typing may change only
    // the text. textEdited is sent for the user's typing and not for setEditText, so resetting the
    // text in code does not call the handler again through it.
    connect(m_filterProperty, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { cmbFilterProperty_Click(); });
    connect(m_filterProperty->lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) { cmbFilterProperty_Click(); });
    // Ticking the box catches up with filter changes made while it was off. clicked, unlike
    // toggled, is not sent when code sets the box.
    connect(m_autoUpdate, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            RefreshData();
    });
    connect(refresh, &vbuTransTextBox::Click, this, [this] { RefreshData(); });
    connect(browser, &vbuFlatTextButton::Click, this, [this] { cmdSetPicture_Click(); });

    m_model = new InventoryListModel(this);
    m_list = qm::shell::MakePageList(this, QStringLiteral("lstInventory"), m_model, QStringLiteral("mnuInventoryGrid"));
    // The column is hidden, not removed, so the section numbers sent by the header still match the
    // positions in ColumnKeys.
    m_list->setColumnHidden(0, true);
    // The row chosen by a click or by keys is the item shown.
    LoadCurrentRow(m_list, [this](const QModelIndex& index) { lstInventory_ItemClick(index.row()); });
    connect(m_list->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { SortInventory(InventoryListModel::ColumnKeys().value(section)); });
    root->addWidget(m_list, 1);

    auto* totals = new QFrame(this);
    totals->setObjectName(QStringLiteral("frmTotalsHolder"));
    auto* tl = new QHBoxLayout(totals);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->addStretch(1);
    tl->addWidget(new QLabel(QStringLiteral("Total:"), totals));
    m_total = new QLabel(QStringLiteral("0"), totals);
    m_total->setObjectName(QStringLiteral("lblTotalAmount"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setMinimumWidth(100);
    tl->addWidget(m_total);
    root->addWidget(totals);

    m_panelArea = new QWidget(this);
    m_panelArea->setMinimumHeight(190);
    m_panelArea->setProperty("qmContainer", true);
    m_holder = AddInputHolder(m_panelArea);
    auto* hv = new QVBoxLayout(m_holder);
    hv->setContentsMargins(2, 2, 2, 2);
    auto* required = new QLabel(QStringLiteral(" * Required"), m_holder);
    required->setObjectName(QStringLiteral("lblRequiredField"));
    required->setAlignment(Qt::AlignRight);
    hv->addWidget(required);
    m_tabs = new QTabWidget(m_holder);
    m_tabs->setObjectName(QStringLiteral("tabInputSelection"));
    // The basics come first because StartNewItem and the location check select tab 0 before they
    // put the focus on a control there.
    m_tabs->addTab(buildBasicsTab(), QStringLiteral("Basics"));
    m_tabs->addTab(buildDetailsTab(), QStringLiteral("Further Details"));
    m_tabs->addTab(buildDepreciationTab(), QStringLiteral("Depreciation"));
    m_tabs->addTab(buildWarrantyTab(), QStringLiteral("Warranty"));
    m_tabs->addTab(buildNotesTab(), QStringLiteral("Notes"));
    hv->addWidget(m_tabs, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The three buttons run the same handlers as the panel's keys in eventFilter, so a change to a
    // handler covers both ways of saving or cancelling.
    AddInputButtons(m_holder, buttons, -1, [this] { cmdEnter_Click(); }, [this] { cmdUpdate_Click(); }, [this] { cmdCancel_Click(); });
    hv->addLayout(buttons);
    AddInputCover(m_holder);
    root->addWidget(m_panelArea);
    qm::shell::HoldToNeededHeight(m_panelArea);
}

QWidget* frmUserInventory::buildBasicsTab()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->addWidget(new QLabel(QStringLiteral("Description: *"), w), 0, 0);
    g->addWidget(textBox(w, QStringLiteral("txtInputDescription"), QStringLiteral("#TEXTINPUT"), 100), 0, 1, 1, 3);
    QComboBox* location = MakeInputCombo(w, QStringLiteral("cmbInputLocation"), true);
    location->setToolTip(QStringLiteral("If this item is located within a property, select it here"));
    g->addWidget(new QLabel(QStringLiteral("Location:"), w), 1, 0);
    g->addWidget(location, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Room:"), w), 1, 2);
    g->addWidget(MakeInputCombo(w, QStringLiteral("cmbInputRoom"), true), 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Condition:"), w), 2, 0);
    g->addWidget(MakeInputCombo(w, QStringLiteral("cmbInputCondition"), false), 2, 1);
    QLineEdit* value = textBox(w, QStringLiteral("txtInputValue"), QStringLiteral("CURRENCYINPUT"), 20);
    value->setToolTip(QStringLiteral("The current market value (in local currency), given the items age and condition"));
    g->addWidget(new QLabel(QStringLiteral("Current value:"), w), 3, 0);
    g->addWidget(value, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Currency:"), w), 3, 2);
    g->addWidget(MakeInputCombo(w, QStringLiteral("cmbInputCurrency"), false), 3, 3);
    auto* picture = new vbuFlatTextButton(w);
    picture->setObjectName(QStringLiteral("cmdSetPicture"));
    picture->setButtonText(QStringLiteral("Pictures of this item..."));
    picture->setToolTipText(QStringLiteral("Add a picture of this property or asset"));
    picture->setFixedHeight(24);
    g->addWidget(picture, 2, 3);
    connect(picture, &vbuFlatTextButton::Click, this, [this] { cmdSetPicture_Click(); });
    for (QComboBox* c : {location, findChild<QComboBox*>(QStringLiteral("cmbInputRoom"))})
        AttachAutoComplete(c);
    return w;
}

QWidget* frmUserInventory::buildDetailsTab()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->addWidget(new QLabel(QStringLiteral("Make:"), w), 0, 0);
    g->addWidget(textBox(w, QStringLiteral("txtInputMake"), QStringLiteral("TEXTINPUT"), 20), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Model:"), w), 1, 0);
    g->addWidget(textBox(w, QStringLiteral("txtInputModel"), QStringLiteral("TEXTINPUT"), 20), 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Serial Number:"), w), 2, 0);
    g->addWidget(textBox(w, QStringLiteral("txtInputSerialNumber"), QStringLiteral("TEXTINPUT"), 20), 2, 1);
    m_compliant = new QCheckBox(QStringLiteral("Meets landlord safety regulations"), w);
    m_compliant->setObjectName(QStringLiteral("chkInputRegulationsCompliant"));
    m_compliant->setChecked(true);
    g->addWidget(m_compliant, 3, 0, 1, 2);
    g->setColumnStretch(2, 1);
    return w;
}

QWidget* frmUserInventory::buildDepreciationTab()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    QComboBox* type = MakeInputCombo(w, QStringLiteral("cmbInputDepreciationType"), false);
    g->addWidget(new QLabel(QStringLiteral("Depreciation type:"), w), 0, 0);
    g->addWidget(type, 0, 1, 1, 2);
    auto* rateLabel = new QLabel(QStringLiteral("Depreciation %:"), w);
    QLineEdit* rate = textBox(w, QStringLiteral("txtInputDepreciator"), QStringLiteral("PERCENTINPUT"), 10);
    auto* rateUnit = new QLabel(QStringLiteral("(per year)"), w);
    auto* lifeLabel = new QLabel(QStringLiteral("Useful life:"), w);
    QLineEdit* life = textBox(w, QStringLiteral("txtInputUsefulLife"), QStringLiteral("INTEGERINPUT"), 3);
    auto* lifeUnit = new QLabel(QStringLiteral("(years)"), w);
    // The two inputs share one place; the type shows one of them.
    g->addWidget(rateLabel, 1, 0);
    g->addWidget(rate, 1, 1);
    g->addWidget(rateUnit, 1, 2);
    g->addWidget(lifeLabel, 1, 0);
    g->addWidget(life, 1, 1);
    g->addWidget(lifeUnit, 1, 2);
    g->setColumnStretch(3, 1);
    g->setRowStretch(2, 1);
    m_rateInputs = {rateLabel, rate, rateUnit};
    m_lifeInputs = {lifeLabel, life, lifeUnit};
    // The signal is sent only when the index really changes. Code that may set the same index
    // again therefore calls the handler itself, as FillDropdowns and InputFrameClear do.
    connect(type, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { cmbInputDepreciationType_Click(); });
    return w;
}

QWidget* frmUserInventory::buildWarrantyTab()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    auto heading = [w](const QString& text) {
        auto* l = new QLabel(text, w);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    g->addWidget(heading(QStringLiteral("Purchase Details")), 0, 0, 1, 2);
    m_purchaseDate = optionalPicker(w, QStringLiteral("txtInputPurchaseDate"));
    g->addWidget(new QLabel(QStringLiteral("Purchase date:"), w), 1, 0);
    g->addWidget(m_purchaseDate, 1, 1);
    QLineEdit* cost = textBox(w, QStringLiteral("txtInputPurchaseCost"), QStringLiteral("CURRENCYINPUT"), 20);
    cost->setToolTip(QStringLiteral("The current market value (in local currency), given the items age and condition"));
    g->addWidget(new QLabel(QStringLiteral("Cost:"), w), 2, 0);
    g->addWidget(cost, 2, 1);
    QComboBox* from = MakeInputCombo(w, QStringLiteral("cmbPurchasedFrom"), true);
    g->addWidget(new QLabel(QStringLiteral("Purchased from:"), w), 3, 0);
    g->addWidget(from, 3, 1);
    g->addWidget(heading(QStringLiteral("Warranty Details")), 0, 2, 1, 2);
    QComboBox* provider = MakeInputCombo(w, QStringLiteral("cmbWarrantyProviderID"), true);
    g->addWidget(new QLabel(QStringLiteral("Provider:"), w), 1, 2);
    g->addWidget(provider, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Contract #:"), w), 2, 2);
    g->addWidget(textBox(w, QStringLiteral("txtInputWarrantyNumber"), QStringLiteral("TEXTINPUT"), 20), 2, 3);
    m_warrantyExpires = optionalPicker(w, QStringLiteral("datWarrantyExpires"));
    g->addWidget(new QLabel(QStringLiteral("Expires:"), w), 3, 2);
    g->addWidget(m_warrantyExpires, 3, 3);
    for (QComboBox* c : {from, provider})
        AttachAutoComplete(c);
    return w;
}

QWidget* frmUserInventory::buildNotesTab()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    m_notes = new QTextEdit(w);
    m_notes->setObjectName(QStringLiteral("txtInputNotes"));
    m_notes->setProperty("Tag", QStringLiteral("TEXTINPUT"));
    // collectFields saves the notes with toPlainText, so formatting would be lost; pasted text is
    // reduced to plain text at once.
    m_notes->setAcceptRichText(false);
    m_notes->setTabChangesFocus(true);
    connect(m_notes, &QTextEdit::textChanged, this, [this] {
        const QString t = m_notes->toPlainText();
        // Pasting 200 characters keeps the first 150. setPlainText sends textChanged again, but
        // that inner call finds the text within the limit and stops. Setting the text also puts
        // the cursor at the start, hence the move to the end.
        if (t.size() > kNotesLimit) {
            m_notes->setPlainText(t.left(kNotesLimit));
            m_notes->moveCursor(QTextCursor::End);
        }
    });
    g->addWidget(new QLabel(QStringLiteral("Notes:"), w), 0, 0, Qt::AlignTop);
    g->addWidget(m_notes, 0, 1);
    return w;
}

// ---------------------------------------------------------------------------------------------------------
// Looks

void frmUserInventory::setEditing(bool enabled, bool update)
{
    if (enabled)
        m_holder->setEnabled(true); // once enabled the panel stays so; clearing only covers it
    SetInputCovered(!enabled, false);
    // True while a stored item is loaded; false for a new item and for a cleared panel.
    ShowUpdateButtons(update);
}

QString frmUserInventory::TotalText() const
{
    // This is the label as last written by RefreshData, already formatted in the home currency,
    // and not a fresh sum.
    return m_total->text();
}

void frmUserInventory::notifyChanged()
{
    NotifyOfUpdate(QStringLiteral("INVE"));
}

// ---------------------------------------------------------------------------------------------------------
// Lists

void frmUserInventory::Form_Activate()
{
    // Coming back to an unchanged page costs no queries and keeps the selection and anything
    // typed.
    if (!IsStale())
        return;
    FillDropdowns();
    RefreshData();
    // Cleared last: if an exception leaves either call above, the page stays stale and the next
    // activation tries again.
    setStale(false);
}

void frmUserInventory::FillDropdowns()
{
    clsADOAccess* d = db();
    if (!d)
        return;
    // Each list on its own: one that cannot be filled leaves the others.
    auto step = [](const std::function<void()>& fill) {
        try {
            fill();
        } catch (const qm::QmError&) {
        }
    };
    step([&] {
        FillComboFromLUT(d, box("cmbInputCondition"), QStringLiteral("SELECT * from lutSelectionLookup WHERE Type=5 ORDER BY Value"),
                         QStringLiteral("Display"), QStringLiteral("Value"));
        // An empty list gets -1, as there is no first entry to choose.
        box("cmbInputCondition")->setCurrentIndex(box("cmbInputCondition")->count() > 0 ? 0 : -1);
    });
    step([&] {
        FillComboFromLUT(d, box("cmbInputRoom"), QStringLiteral("SELECT * from lutSelectionLookup WHERE Type=19 ORDER BY Value"),
                         QStringLiteral("Display"), QStringLiteral("Value"));
        box("cmbInputRoom")->setCurrentIndex(-1);
        box("cmbInputRoom")->setEditText(QString());
    });
    step([&] {
        FillComboFromLUT(d, box("cmbInputCurrency"), QStringLiteral("SELECT * from lutISOCurrency ORDER BY Description"),
                         QStringLiteral("Description"), QStringLiteral("Value"));
        box("cmbInputCurrency")->setCurrentIndex(FindComboItemData(box("cmbInputCurrency"), gDefaultCurrency));
    });
    step([&] {
        FillComboFromLUT(d, box("cmbInputDepreciationType"), QStringLiteral("SELECT * from lutSelectionLookup WHERE Type=15 ORDER BY Value"),
                         QStringLiteral("Display"), QStringLiteral("Value"));
        box("cmbInputDepreciationType")->setCurrentIndex(box("cmbInputDepreciationType")->count() > 0 ? 0 : -1);
        // Called directly because refilling may leave the index where it was, and then no signal
        // comes to show the matching inputs.
        cmbInputDepreciationType_Click();
    });
    step([&] {
        QComboBox* location = box("cmbInputLocation");
        FillComboFromLUT(d, location, QStringLiteral("SELECT PropertyName,PropertyID from tblProperties ORDER BY PropertyName"),
                         QStringLiteral("PropertyName"), QStringLiteral("PropertyID"));
        location->model()->sort(0);
        location->setCurrentIndex(location->count() > 1 ? 1 : -1);
    });
    // afterSave sets this flag while it notifies the other sections, so that a refill during that
    // time does not throw away the filter the user has chosen.
    if (!m_keepFilter) {
        step([&] {
            // Filling the list and moving its index send change signals. The flag makes
            // cmbFilterProperty_Click ignore them; otherwise each could start a reload with a
            // half-filled filter.
            m_inFilter = true;
            FillComboFromLUT(d, m_filterProperty, QStringLiteral("SELECT  PropertyID,PropertyName FROM tblProperties"),
                             QStringLiteral("PropertyName"), QStringLiteral("PropertyID"));
            // This entry is told apart by its text, not by its data: chosenFilter compares with
            // kShowAll before it reads any id.
            m_filterProperty->addItem(kShowAll, 0);
            m_filterProperty->model()->sort(0);
            m_filterProperty->setCurrentIndex(-1);
            // The text is shown with no entry selected, the same state to which
            // cmbFilterProperty_Click returns the box.
            m_filterProperty->setEditText(kShowAll);
            m_inFilter = false;
        });
        // Repeated outside the step: when the fill throws, the line that clears the flag is
        // skipped and the step swallows the error. A flag left set would make the filter ignore
        // the user from then on.
        m_inFilter = false;
    }
    step([&] {
        FillComboFromLUT(d, box("cmbPurchasedFrom"), QStringLiteral("SELECT * from tblContacts ORDER BY DisplayName"),
                         QStringLiteral("DisplayName"), QStringLiteral("ContactID"));
        box("cmbPurchasedFrom")->setCurrentIndex(-1);
    });
    step([&] {
        // Copies the contacts already read instead of running the query a second time, so the step
        // above has to come first.
        CopyComboItems(box("cmbPurchasedFrom"), box("cmbWarrantyProviderID"));
        box("cmbWarrantyProviderID")->setCurrentIndex(-1);
    });
}

QHash<int, QString> frmUserInventory::namesOf(const QComboBox* c) const
{
    // Turns a filled combo box into an id to name table, with which the list model can show names
    // for the ids in its rows. If an id occurred twice, the later entry would replace the earlier
    // one.
    QHash<int, QString> names;
    for (int i = 0; i < c->count(); ++i)
        names.insert(c->itemData(i).toInt(), c->itemText(i));
    return names;
}

int frmUserInventory::chosenFilter() const
{
    // The index of an editable combo box can stay on an entry while its text is being changed, so
    // both are checked. With "Flat 1" chosen and "Flat 12" typed, the texts differ and the result
    // is -1, no filter.
    const int i = m_filterProperty->currentIndex();
    // Typed text that chose no entry filters nothing; nor does "[Show all items]".
    if (i < 0 || m_filterProperty->currentText() != m_filterProperty->itemText(i) || m_filterProperty->currentText() == kShowAll)
        return -1;
    return m_filterProperty->itemData(i).toInt();
}

void frmUserInventory::RefreshData()
{
    // A plain refresh drops a search in force, because it passes an empty one. The property filter
    // stays, as it is read from its box each time.
    RefreshData(QString(), false, QString());
}

void frmUserInventory::RefreshData(const QString& OrderBy, bool Ascending, const QString& srchString)
{
    // Repainting is held back until the new rows are in the model. It must be switched on again
    // before any return, or the list would stop being drawn.
    m_list->setUpdatesEnabled(false);
    InventoryFilter filter;
    filter.search = srchString;
    filter.propertyId = chosenFilter();
    filter.orderBy = OrderBy;
    filter.ascending = Ascending;
    std::vector<InventoryRow> rows;
    clsADOAccess* d = db();
    // Having no database counts as success with no rows: the list is emptied and no error is
    // reported.
    const bool ok = !d || LoadInventory(*d, filter, rows);
    // The total of exactly the rows listed, each converted into the home currency; a row whose currency the
    // rates lack adds nothing.
    clsExchangeRates* fx = rates();
    double total = 0;
    for (const InventoryRow& r : rows) {
        // Without rates every row is skipped and the sum stays 0; a row without a value is skipped
        // in either case.
        if (!fx || !r.hasValue)
            continue;
        try {
            total += fx->ConvertToCurrency(r.value, r.currency, gDefaultHomeCurrency);
        } catch (const qm::QmError&) {
        }
    }
    // Holds only a copy of the rates pointer and no reference to a local variable, so the function
    // can be kept by the model after this call. Amounts that cannot be formatted become empty
    // text.
    const auto money = [fx](double amount, int currency) -> QString {
        if (!fx)
            return QString();
        try {
            return fx->FormatInCurrency(amount, currency);
        } catch (const qm::QmError&) {
            return QString();
        }
    };
    // The rows are moved into the model and must not be read afterwards, which is why the total is
    // summed before this.
    m_model->setRows(std::move(rows), namesOf(box("cmbInputLocation")), namesOf(box("cmbInputCondition")), money);
    m_list->setUpdatesEnabled(true);
    // After a failed load the total, the current id and the panel are left as they were; only the
    // list has been given what was read.
    if (!ok) {
        qm::shell::ReportError(QStringLiteral("A problem occurred in refresh function in form ") + kPageName, -1, true);
        return;
    }
    m_total->setText(money(total, gDefaultHomeCurrency));
    // The id, the selection and the panel are reset together, so that no item counts as loaded
    // while no row is marked. An index that is not valid has row -1, which lstInventory_ItemClick
    // turns away.
    m_currentId = 0;
    m_list->clearSelection();
    m_list->setCurrentIndex(QModelIndex());
    setEditing(false, false);
}

void frmUserInventory::SortInventory(const QString& ColumnKey)
{
    // An empty key ends sorting by column: the model is given column -1 and the rows are read
    // again.
    if (ColumnKey.isEmpty()) {
        m_model->setOwnSort(-1, true);
        RefreshData();
        return;
    }
    const int column = InventoryListModel::ColumnOfKey(ColumnKey);
    if (column < 0)
        return;
    // The direction turns round at each call, whichever column is named: if one column was just
    // sorted descending, the next call sorts ascending even for another column. Unknown keys
    // return before this and leave the direction alone.
    m_sortAscending = !m_sortAscending;
    m_model->setOwnSort(column, m_sortAscending);
}

int frmUserInventory::Search(const QString& strSearchText)
{
    // The property filter is read in RefreshData as well, so the search text is passed on together
    // with the chosen property. The result is 0 whatever is found.
    RefreshData(QString(), true, strSearchText);
    return 0;
}

void frmUserInventory::cmbFilterProperty_Click()
{
    if (m_inFilter)
        return;
    // Resetting the box below sends its own change signals; the flag keeps them from entering this
    // method again.
    m_inFilter = true;
    // An emptied box and a chosen "[Show all items]" entry both end with index -1 and the same
    // text, so "no filter" has one form.
    if (m_filterProperty->currentText().isEmpty()) {
        m_filterProperty->setCurrentIndex(-1);
        m_filterProperty->setEditText(kShowAll);
    } else if (m_filterProperty->currentText() == kShowAll && m_filterProperty->currentIndex() >= 0) {
        m_filterProperty->setCurrentIndex(-1);
        m_filterProperty->setEditText(kShowAll);
    }
    m_inFilter = false;
    // With the box off, the new filter waits until the user presses Refresh or ticks the box
    // again.
    if (m_autoUpdate->isChecked())
        RefreshData();
}

int frmUserInventory::PrintUserForm()
{
    CPrintListView printer;
    qm::ItemViewList list(m_list);
    const int result = modFormUtility::PrintListView(qm::shell::MainPrintHost(), kTitle, list, nullptr, printer, true, false, true, false, false);
    if (result != 0)
        return 0; // cancelled or failed: nothing more is printed
    const int left = printer.Page().LeftMargin() * 567;
    const int right = printer.Page().RightMargin() * 567;
    CText line;
    line.setFont(printer.FontItem());
    // A line holding one blank separates the list from the total.
    line.setText(QStringLiteral(" "));
    modPrintFunctions::PrintText(line, left, right);
    // Uses the label's text, so the printed total is the figure on the page and is not worked out
    // again.
    line.setText(QStringLiteral("Total value of all items:  ") + m_total->text());
    modPrintFunctions::PrintText(line, left, right);
    // The document is ended only after the total, so the total belongs to the same print job as
    // the list.
    qm::Printer().EndDoc();
    return 0;
}

// ---------------------------------------------------------------------------------------------------------
// The input panel

void frmUserInventory::cmbInputDepreciationType_Click()
{
    const int type = GetComboItemData(box("cmbInputDepreciationType"));
    // Without a known type, for example when nothing is chosen, the inputs stay as they are. Type
    // 1 shows neither group, type 2 the rate and type 3 the useful life.
    if (type < 1 || type > 3)
        return;
    for (QWidget* w : m_rateInputs)
        w->setVisible(type == 2);
    for (QWidget* w : m_lifeInputs)
        w->setVisible(type == 3);
}

void frmUserInventory::lstInventory_ItemClick(int row)
{
    // Clearing the current index arrives here as row -1, and without this test the model would be
    // asked for a row it does not have.
    if (row < 0 || row >= m_model->rowCount())
        return;
    clsADOAccess* d = db();
    if (!d)
        return;
    // Set before the record is read. If reading fails, the refresh in the handler below puts it
    // back to 0.
    m_currentId = m_model->row(row).id;
    setEditing(true, true);
    try {
        // A failed command, a missing record set and an empty result are treated alike. The last
        // leaves no error number when another user has deleted the item, so 3021 and a text of our
        // own are used then.
        if (d->RunCommand(QStringLiteral("SELECT * FROM tblInventory WHERE InventoryID=?"), {m_currentId}) != 0 || !d->RecordSet() ||
            d->RecordSet()->Eof())
            qm::RaiseError(CurrentError().number ? CurrentError().number : 3021,
                           CurrentError().description.isEmpty() ? QStringLiteral("The item is no longer in the data file") : CurrentError().description);
        SetControlFromField(d, QStringLiteral("Description"), text("txtInputDescription"), CtlText);
        SetControlFromField(d, QStringLiteral("UsefulLife"), text("txtInputUsefulLife"), CtlText, true);
        SetControlFromField(d, QStringLiteral("PurchaseDate"), m_purchaseDate, CtlOptionalDate);
        SetControlFromField(d, QStringLiteral("Value"), text("txtInputValue"), CtlText, true);
        SetControlFromField(d, QStringLiteral("Room"), box("cmbInputRoom"), CtlText);
        SetControlFromField(d, QStringLiteral("Condition"), box("cmbInputCondition"), CtlCombo);
        SetControlFromField(d, QStringLiteral("DepreciationType"), box("cmbInputDepreciationType"), CtlCombo);
        // The type is loaded before the rate because the next test reads the type's box. The
        // direct call covers two items of the same type in a row, for which no change signal is
        // sent.
        cmbInputDepreciationType_Click();
        // The rate shows as a percentage; a fixed-amount item's rate box stays empty (its yearly amount is
        // worked out again at every save).
        if (GetComboItemData(box("cmbInputDepreciationType")) == 3)
            text("txtInputDepreciator")->clear();
        else
            SetControlFromField(d, QStringLiteral("Depreciator"), text("txtInputDepreciator"), CtlText, false, 100);
        SetControlFromField(d, QStringLiteral("PropertyID"), box("cmbInputLocation"), CtlCombo);
        SetControlFromField(d, QStringLiteral("Currency"), box("cmbInputCurrency"), CtlCombo);
        SetControlFromField(d, QStringLiteral("RegulationsCompliant"), m_compliant, CtlCheck);
        SetControlFromField(d, QStringLiteral("PurchaseCost"), text("txtInputPurchaseCost"), CtlText, true);
        SetControlFromField(d, QStringLiteral("PurchasedFromID"), box("cmbPurchasedFrom"), CtlCombo);
        SetControlFromField(d, QStringLiteral("WarrantyProviderID"), box("cmbWarrantyProviderID"), CtlCombo);
        SetControlFromField(d, QStringLiteral("WarrantyContract"), text("txtInputWarrantyNumber"), CtlText);
        SetControlFromField(d, QStringLiteral("WarrantyExpires"), m_warrantyExpires, CtlOptionalDate);
        SetControlFromField(d, QStringLiteral("SerialNumber"), text("txtInputSerialNumber"), CtlText);
        SetControlFromField(d, QStringLiteral("Make"), text("txtInputMake"), CtlText);
        SetControlFromField(d, QStringLiteral("Model"), text("txtInputModel"), CtlText);
        SetControlFromField(d, QStringLiteral("Notes"), m_notes, CtlText);
    } catch (const qm::QmError&) {
        qm::shell::ReportError(QStringLiteral("A problem occurred loading an item in form ") + kPageName, -1, true);
        // The panel may be half filled at this point. Reloading resets the current id and covers
        // the panel, so the mixture cannot be saved over the record.
        RefreshData();
        return;
    }
    // Reached only after all the fields have been loaded, so a failed load does not enable the
    // link.
    SetDeleteLinkEnabled(true);
}

void frmUserInventory::InputFrameClear()
{
    // The controls are emptied first and the defaults are set after that; in the other order the
    // clearing would wipe them out.
    ClearNonFilterControls(this);
    m_currentId = 0;
    setEditing(false, false);
    SetDeleteLinkEnabled(false);
    QComboBox* condition = box("cmbInputCondition");
    condition->setCurrentIndex(condition->count() > 0 ? 0 : -1);
    QComboBox* type = box("cmbInputDepreciationType");
    type->setCurrentIndex(type->count() > 0 ? 0 : -1);
    cmbInputDepreciationType_Click();
    QComboBox* location = box("cmbInputLocation");
    const int property = chosenFilter();
    // While the list is filtered to one property, a new item starts in that property. Without a
    // filter the location starts empty.
    location->setCurrentIndex(property >= 0 ? FindComboItemData(location, property) : -1);
    if (property < 0)
        location->setEditText(QString());
    m_warrantyExpires->setDateTime(qm::Clock::today().startOfDay());
    // The focus leaves the covered panel for the side bar, which has key actions of its own. Both
    // pointers are tested, as there may be no main window or no active bar.
    if (frmMain* main = frmMain::instance())
        if (QWidget* bar = main->NavBar(main->GetActiveNavBarForm()))
            bar->setFocus();
}

void frmUserInventory::StartNewItem()
{
    // This has to come first: it sets the current id to 0 and covers the panel, which the next
    // line opens again with the buttons for a new item.
    InputFrameClear();
    setEditing(true, false);
    m_purchaseDate->setDateTime(qm::Clock::today().startOfDay());
    box("cmbInputCurrency")->setCurrentIndex(FindComboItemData(box("cmbInputCurrency"), gDefaultCurrency));
    // The first tab must be in front before its description box is given the focus.
    m_tabs->setCurrentIndex(0);
    // Last, because InputFrameClear has just handed the focus to the side bar.
    text("txtInputDescription")->setFocus();
}

// Reads the panel into two parallel lists, where values[i] belongs to names[i]. Adding a new item
// and updating one both use them, so a column added here reaches both. Names and values have to be
// appended in pairs, which the small helper sees to. The method assumes that inputAccepted has
// passed and that typed contacts have been stored, since it reads ids from the chosen entries.
void frmUserInventory::collectFields(QStringList& names, QVariantList& values)
{
    auto set = [&](const QString& field, const QVariant& value) {
        names << field;
        values << value;
    };
    QLineEdit* rate = text("txtInputDepreciator");
    // The column holds two kinds of number. For type 3 it is a yearly amount, stored as it stands.
    // For the other types it is a fraction: 15 in the box is stored as 0.15, and loading
    // multiplies by 100 to show 15 again.
    if (GetComboItemData(box("cmbInputDepreciationType")) == 3) {
        // A fixed yearly amount: the value spread over the useful life, worked out at every save.
        rate->setText(FixedDepreciation(text("txtInputValue")->text(), text("txtInputUsefulLife")->text()));
        set(QStringLiteral("Depreciator"), StrToDbl(rate->text()));
    } else {
        set(QStringLiteral("Depreciator"), StrToDbl(rate->text()) / 100.0);
    }
    set(QStringLiteral("Description"), text("txtInputDescription")->text());
    set(QStringLiteral("Value"), StrToDbl(text("txtInputValue")->text()));
    set(QStringLiteral("UsefulLife"), LeadingNumber(text("txtInputUsefulLife")->text()));
    // A picker without a date leaves its column as it is.
    if (const QDateTime when = pickerValue(m_purchaseDate); when.isValid())
        set(QStringLiteral("PurchaseDate"), when);
    set(QStringLiteral("Condition"), GetComboItemData(box("cmbInputCondition")));
    set(QStringLiteral("DepreciationType"), GetComboItemData(box("cmbInputDepreciationType")));
    set(QStringLiteral("PropertyID"), recordId(box("cmbInputLocation")));
    set(QStringLiteral("Room"), box("cmbInputRoom")->currentText());
    set(QStringLiteral("Currency"), GetComboItemData(box("cmbInputCurrency")));
    set(QStringLiteral("RegulationsCompliant"), m_compliant->isChecked() ? 1 : 0);
    set(QStringLiteral("PurchaseCost"), StrToDbl(text("txtInputPurchaseCost")->text()));
    set(QStringLiteral("PurchasedFromID"), recordId(box("cmbPurchasedFrom")));
    set(QStringLiteral("WarrantyProviderID"), recordId(box("cmbWarrantyProviderID")));
    set(QStringLiteral("WarrantyContract"), text("txtInputWarrantyNumber")->text());
    // As with the purchase date, emptying the picker does not erase a stored date; the column is
    // just not named.
    if (const QDateTime when = pickerValue(m_warrantyExpires); when.isValid())
        set(QStringLiteral("WarrantyExpires"), when);
    set(QStringLiteral("SerialNumber"), text("txtInputSerialNumber")->text());
    set(QStringLiteral("Make"), text("txtInputMake")->text());
    set(QStringLiteral("Model"), text("txtInputModel")->text());
    set(QStringLiteral("Notes"), m_notes->toPlainText());
}

// Runs the checks that both saving paths need and stops at the first that fails, so the user sees
// one message at a time. It also changes the panel: a location that was typed becomes the chosen
// entry, from which collectFields then takes the property's id.
bool frmUserInventory::inputAccepted()
{
    QString failed;
    if (ValidateForm(this, false, failed) != 0)
        return false;
    // A location typed into its box is the property of that name; a name that is no property is refused,
    // never stored as no location.
    QComboBox* location = box("cmbInputLocation");
    if (!ChooseTypedEntry(location)) {
        qm::MessageOK(QStringLiteral("Invalid value entered"),
                      QStringLiteral("There is no property named \"%1\". Choose a location from the list, or leave the box empty "
                                     "for an item that is in no property.")
                          .arg(location->currentText().trimmed()));
        // The box lies on the first tab, so that tab is brought forward before the box gets the
        // focus.
        m_tabs->setCurrentIndex(0);
        location->setFocus();
        return false;
    }
    if (text("txtInputDescription")->text().isEmpty()) {
        qm::MessageOK(QStringLiteral("Invalid value entered"), QStringLiteral("The Inventory name cannot be blank!"));
        text("txtInputDescription")->setFocus();
        return false;
    }
    return true;
}

void frmUserInventory::addTypedContacts(clsADOAccess* d)
{
    // Raising here lets both callers use the pointer without a test of their own after this call,
    // as their handlers catch the error.
    if (!d)
        qm::RaiseError(91, QStringLiteral("No data file is open"));
    // Both boxes accept typed names. They are dealt with before collectFields runs, because that
    // reads only the ids of chosen entries and would store 0 for a name without one.
    for (const char* name : {"cmbPurchasedFrom", "cmbWarrantyProviderID"})
        qm::shell::AddContactFromCombo(*d, box(name), QString());
}

// The steps after a successful save, in an order that matters. The list is read again first. The
// filter is then protected while other sections are told, since that may lead back to this page.
// The stale flag is cleared after the notification because this page is already up to date. The
// panel is cleared last and takes its default location from the filter that was kept.
void frmUserInventory::afterSave()
{
    RefreshData();
    m_keepFilter = true;
    notifyChanged();
    setStale(false);
    m_keepFilter = false;
    InputFrameClear();
}

void frmUserInventory::cmdEnter_Click()
{
    if (!inputAccepted())
        return;
    clsADOAccess* d = db();
    try {
        // Comes before collectFields, so that a contact typed for this item can be saved with it.
        addTypedContacts(d);
        // One INSERT: the table is not read to add a row.
        QStringList names;
        QVariantList values;
        collectFields(names, values);
        d->AddRecord(names, values, QStringLiteral("tblInventory"), QStringLiteral("InventoryID"));
    } catch (const qm::QmError&) {
        qm::shell::ReportError(QStringLiteral("Failed in enter function in form ") + kPageName, -1, true);
        // Returning before afterSave leaves the panel as the user filled it, so the save can be
        // tried again.
        return;
    }
    afterSave();
}

void frmUserInventory::cmdUpdate_Click()
{
    // The Update key can arrive with no item loaded; without an id there would be no row to write
    // to.
    if (m_currentId == 0) {
        qm::MessageOK(QStringLiteral("The request could not be completed"), QStringLiteral("Select the inventory item to update."));
        return;
    }
    if (!inputAccepted())
        return;
    clsADOAccess* d = db();
    try {
        addTypedContacts(d);
        // The row is selected again just before writing. The record set belongs to the shared
        // database object and may hold another result since the item was loaded, and the contact
        // step above uses the same object. This also notices an item deleted in the meantime.
        if (d->RunCommand(QStringLiteral("SELECT * FROM tblInventory WHERE tblInventory.InventoryID=?"), {m_currentId}) != 0 || !d->RecordSet() ||
            d->RecordSet()->Eof())
            qm::RaiseError(CurrentError().number ? CurrentError().number : 3021,
                           CurrentError().description.isEmpty() ? QStringLiteral("The item is no longer in the data file") : CurrentError().description);
        QStringList names;
        QVariantList values;
        collectFields(names, values);
        // Each column on its own: one that cannot be written leaves the others.
        for (int i = 0; i < names.size(); ++i) {
            try {
                d->SetField(names[i], values[i]);
            } catch (const qm::QmError&) {
            }
        }
        // The fields set above are written to the table by this one call.
        d->RecordSet()->Update();
    } catch (const qm::QmError&) {
        // The database pointer can be null here, because addTypedContacts raises its error for
        // exactly that case. Cancelling drops fields already set but not yet written.
        if (d && d->RecordSet())
            d->RecordSet()->CancelUpdate();
        qm::shell::ReportError(QStringLiteral("Failed in update function in form ") + kPageName, -1, true);
        return;
    }
    afterSave();
}

void frmUserInventory::cmdCancel_Click()
{
    InputFrameClear();
}

// ---------------------------------------------------------------------------------------------------------
// Operations other sections call

int frmUserInventory::DeleteInventory(int InventoryID, bool Silent)
{
    // An id of 0 means the item loaded in the panel; other sections pass the id they want removed.
    // The result is 0 when the row was deleted, 2 when there was no item or the delete failed, and
    // 4 when the user declined.
    const int id = InventoryID != 0 ? InventoryID : m_currentId;
    if (id == 0) {
        qm::MessageOK(QStringLiteral("The request could not be completed"), QStringLiteral("Please select the inventory item to delete first!"));
        return 2;
    }
    // Only the answer 6 goes on to delete. Silent callers are not asked, so they must have settled
    // the question themselves.
    if (!Silent && qm::MessageYesNo(QStringLiteral("Are you sure you want to delete this inventory item?"), QString(), 7, 0) != 6)
        return 4;
    clsADOAccess* d = db();
    // A delete that did not happen keeps the pictures and announces nothing.
    if (!d || !DeleteInventoryRow(*d, id)) {
        qm::shell::ReportError(QStringLiteral("A problem occurred in delete function in form ") + kPageName, -1, true);
        return 2;
    }
    try {
        notifyChanged();
        // Saves a reload for each item: when 20 items are deleted in a row, the hidden page is
        // marked 20 times and read once. A visible page is refreshed at once even for a silent
        // delete.
        if (Silent && isHidden()) {
            // The asset register's walk: a hidden page only notes that it must reload when shown.
            setStale(true);
            return 0;
        }
        InputFrameClear();
        RefreshData();
    } catch (const qm::QmError&) {
        // The row is already gone, so trouble in updating the page is reported but the result is
        // still 0.
        qm::shell::ReportError(QStringLiteral("A problem occurred in delete function in form ") + kPageName, -1, true);
    }
    return 0;
}

// Adds an item that has only a description and returns its id, or 0 when no row was added.
// Problems are put into ErrorObj if the caller gave one, and no message is shown. ErrorObj can
// also be filled when an id is returned, because the page is refreshed after the row exists;
// callers should judge success by the id.
int frmUserInventory::AddInventoryRecord(const QString& strDescription, clsError* ErrorObj)
{
    auto fail = [ErrorObj] {
        if (ErrorObj) {
            ErrorObj->setSource(QStringLiteral("AddInventoryRecord"));
            ErrorObj->setNumber(CurrentError().number ? CurrentError().number : 3021);
            ErrorObj->setDescription(CurrentError().description);
        }
    };
    clsADOAccess* d = db();
    int id = 0;
    try {
        if (!d)
            qm::RaiseError(91, QStringLiteral("No data file is open"));
        id = d->AddRecord({QStringLiteral("Description")}, {strDescription}, QStringLiteral("tblInventory"), QStringLiteral("InventoryID"));
        // An id that is not positive counts as a failure even when AddRecord threw nothing, so the
        // caller does not get a number that names no row.
        if (id <= 0)
            qm::RaiseError(CurrentError().number ? CurrentError().number : 3021, CurrentError().description);
    } catch (const qm::QmError&) {
        fail();
        return 0;
    }
    // A second try block keeps a refresh that fails from turning an added row into a result of 0.
    try {
        RefreshData();
        notifyChanged();
        InputFrameClear();
    } catch (const qm::QmError&) {
        fail();
    }
    return id;
}

void frmUserInventory::cmdSetPicture_Click()
{
    try {
        // An open browser window is asked to show this item; otherwise a new browser opens on it.
        bool open = false;
        // The answer stays false when there is no browser or it lacks the method, and both cases
        // lead on to making a new one. A direct connection runs the call at once, so the answer is
        // ready on the next line.
        if (gImageBrowser)
            QMetaObject::invokeMethod(gImageBrowser, "IsWindowOpen", Qt::DirectConnection, Q_RETURN_ARG(bool, open));
        if (open) {
            // The browser restores and raises its own window; an item it cannot show leaves the window as it is.
            try {
                if (!QMetaObject::invokeMethod(gImageBrowser, "SelectContainer", Qt::DirectConnection, Q_ARG(int, m_currentId),
                                               Q_ARG(QString, kPictureLink)))
                    qm::RaiseError(438, QStringLiteral("The picture browser cannot select an item"));
            } catch (const qm::QmError& e) {
                // Only logged: the browser is already open and usable, so the user is not
                // interrupted.
                LogError(e.number(), QStringLiteral("The picture browser could not show inventory item %1: %2").arg(m_currentId).arg(e.description()));
            }
            return;
        }
        QObject* browser = qm::ComponentFactory::create(kBrowserClass);
        if (!browser) {
            qm::shell::CommandNotAvailable(kBrowserClass, this);
            return;
        }
        // The old browser is released only if the factory made a different object; otherwise the
        // one about to be used would be destroyed. deleteLater waits until control is back in the
        // event loop.
        if (gImageBrowser && gImageBrowser != browser)
            gImageBrowser->deleteLater();
        gImageBrowser = browser;
        // Display needs the database to find the item's pictures, so the property is set before
        // the call.
        browser->setProperty("DBAccess", QVariant::fromValue<QObject*>(gDBAccess));
        // Keeps the page from being used, for example by a second click on the button, while
        // Display runs. Whatever is switched here must be undone on both ways out: after the call
        // and in the handler below.
        setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        int result = 0;
        const bool called = QMetaObject::invokeMethod(browser, "Display", Qt::DirectConnection, Q_RETURN_ARG(int, result), Q_ARG(int, m_currentId),
                                                      Q_ARG(QString, kPictureLink));
        QApplication::restoreOverrideCursor();
        setEnabled(true);
        // Covers a browser without a fitting Display method as well as one that reports a problem.
        if (!called || result != 0)
            qm::MessageOK(QStringLiteral("Error"), QStringLiteral("There was a problem completing this operation. The error was : \r\n\r\n") +
                                                       CurrentError().description);
    } catch (const qm::QmError&) {
        // An exception from Display skips the two restoring lines above; without these the page
        // would stay disabled under a wait cursor.
        QApplication::restoreOverrideCursor();
        setEnabled(true);
        qm::shell::ReportError(QStringLiteral("A problem occurred opening the pictures in form ") + kPageName, -1, true);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Keys

bool frmUserInventory::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Delete in the list removes the loaded item after the usual question. The key is used up
        // even when nothing is loaded, so the list does not act on it as well.
        if (watched == m_list && key->key() == Qt::Key_Delete) {
            if (m_currentId > 0)
                DeleteInventory(0, false);
            return true;
        }
        // Enter in the notes keeps its line break.
        PanelKeys keys;
        // While the panel is covered its values must not be saved, so the key handler is told
        // whether the panel is open.
        keys.panelReady = m_holder->isEnabled() && !InputCovered();
        // Tells the handler whether a stored item is loaded, so that it can choose between adding
        // and updating.
        keys.loaded = m_currentId != 0;
        keys.enter = [this] { cmdEnter_Click(); };
        keys.update = [this] { cmdUpdate_Click(); };
        keys.cancel = [this] { cmdCancel_Click(); };
        keys.startNew = [this] { StartNewItem(); };
        if (HandlePanelKey(watched, key->key(), keys))
            return true;
    }
    // Keys that were not used, and events of other kinds, go on to the base class, so ordinary
    // typing in the controls is not affected.
    return SectionPage::eventFilter(watched, event);
}

} // namespace qm::inventory

// Stands outside the namespace, so the class is given by its full name. The section name is the
// one the constructor passes to SectionPage.
QM_REGISTER_SECTION_PAGE("Inventory", qm::inventory::frmUserInventory)
