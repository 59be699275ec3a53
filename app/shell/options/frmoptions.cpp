// frmOptions: the options dialog's widgets, built in code; every named control carries its name as
// objectName and its validation rule as the "Tag" property.
#include "frmoptions.h"

#include "frmaddcategory.h"

#include "lists/controlroutines.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "lists/listroutines.h"
#include "lookups.h"
#include "dialogs/entrykeys.h"
#include "dialogs/messagedialogs.h"
#include "validation/validateform.h"
#include "controls/vbuflattextbutton.h"
#include "visual.h"
#include "web/contexthelp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace qm::options;

namespace {

// Builds the options pages in code and carries values between their controls and the stored
// settings. The object names are the link: the build methods give them, and showControls and
// controls find each box by name to fill or read it. The constructor builds the pages, wraps them
// for small screens, loads the values and only then installs the event filter that notes edits.
// Apply validates, checks and stores a snapshot of the controls; OK adds the closing. Categories
// and rates go through their own editor objects, whose rows are copied into the two lists after a
// change.
constexpr long kWhite = 0xFFFFFF;
// Both greys and the white have three equal bytes, so they read the same in red-green-blue and
// blue-green-red order.
constexpr long kGrey = 0xE0E0E0;
constexpr long kReservedGrey = 0x707070;
// The value is above the largest signed 32-bit number, hence the explicit cast: where long has 32
// bits it becomes -2147483633.
constexpr long kButtonFace = static_cast<long>(0x8000000Fu);


// The name is more than a label: controls, showControls and several handlers look the box up by
// it, so a changed name has to be changed there as well.
QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

vbuFlatTextButton* flatButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new vbuFlatTextButton(parent);
    b->setObjectName(name);
    b->setButtonText(caption);
    // A Tab stop: Return or Space press it, so the window works by keys alone.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QGroupBox* frame(const QString& caption, QWidget* parent)
{
    auto* g = new QGroupBox(caption, parent);
    return g;
}

// The holder has no parent yet. Its layout takes over the box and the label, and the form row it
// is added to takes over the holder, so nothing has to be deleted by hand.
QWidget* withUnit(QWidget* box, const QString& unit)
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(box);
    h->addWidget(new QLabel(unit));
    h->addStretch();
    return w;
}

} // namespace

// The order matters: the pages must exist before fitToScreen wraps them, the combo boxes must be
// filled before showControls looks for their entries, and the pending mark is cleared after
// loading because loading sets it.
frmOptions::frmOptions(OptionsEnvironment env, QWidget* parent) : QDialog(parent), m_env(std::move(env))
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);

    m_categories = std::make_unique<CategoryEditor>(m_env.db, this);
    // Without an add function from the environment, the real Add Category dialog is used. The
    // lambda holds the database pointer, so the database has to outlive this dialog.
    if (!m_env.addCategory) {
        clsADOAccess* db = m_env.db;
        m_env.addCategory = [db](QWidget* owner) {
            frmAddCategory dlg(db, owner);
            dlg.Display();
        };
    }
    m_categories->setAddDialog(m_env.addCategory);
    m_rates = std::make_unique<RateList>(m_env.db, m_env.rates, this);

    auto* outer = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabDefaults"));
    outer->addWidget(m_tabs);
    // The doubled ampersand shows as a single one; a lone ampersand would mark a shortcut letter
    // instead.
    const QStringList captions = {QStringLiteral("General Defaults"), QStringLiteral("Database Maintenance"),
                                  QStringLiteral("Categories"),       QStringLiteral("Transactions && Invoicing"),
                                  QStringLiteral("Exchange Rates"),   QStringLiteral("SMS Settings"),
                                  QStringLiteral("Charges && Fees")};
    QList<QWidget*> pages;
    for (const QString& caption : captions) {
        auto* page = new QWidget(m_tabs);
        pages.push_back(page);
        m_tabs->addTab(page, caption);
    }
    // The page numbers follow the order of the captions above; a caption moved there has to move
    // its build call too.
    buildGeneral(pages[0]);
    buildMaintenance(pages[1]);
    buildCategories(pages[2]);
    buildTransactions(pages[3]);
    buildRates(pages[4]);
    buildSms(pages[5]);
    buildCharges(pages[6]);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = flatButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    ok->setIsDefault(true);
    auto* cancel = flatButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    m_cmdApply = flatButton(this, QStringLiteral("cmdApply"), QStringLiteral("Apply"));
    for (auto* b : {ok, cancel, m_cmdApply}) {
        b->setMinimumSize(80, 24);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(ok, &vbuFlatTextButton::Click, this, &frmOptions::OK);
    connect(cancel, &vbuFlatTextButton::Click, this, &QDialog::reject);
    connect(m_cmdApply, &vbuFlatTextButton::Click, this, [this] { Apply(); });
    qm::shell::InstallContextHelpKey(this, [] { return QStringLiteral("Options"); });
    fitToScreen();

    // Load: each step on its own, a failing one leaves its controls as built.
    m_tabs->setCurrentIndex(0);
    FlattenListViewHeader(m_lstRates);
    FlattenListViewHeader(m_lstCategories);
    // Goes before showControls, which selects combo entries by their item data and finds nothing
    // in an empty box.
    fillLists();
    // Without a reader, or when reading throws, the controls stay as built and the dialog still
    // opens.
    try {
        if (m_env.readSettings)
            showControls(ShowSettings(m_env.readSettings()));
    } catch (const qm::QmError&) {
    }
    // showControls ends with the same two calls, but it may not have run; here they bring the
    // boxes into line with their ticks in that case too.
    compressionClicked();
    proxyClicked();
    // compressionClicked marks an edit pending even while loading, so the mark is taken back once
    // the values are in.
    setPending(false);
    // Categories and rates are loaded in separate steps, so a QmError in one list does not keep
    // the other from filling.
    try {
        m_categories->LoadCategoryList();
        showCategoryRows();
    } catch (const qm::QmError&) {
    }
    try {
        m_rates->LoadRateList();
        showRateRows();
    } catch (const qm::QmError&) {
    }

    // The dialog sees every key first: any key marks an edit pending.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // The window opens with the focus in the first page's first input.
    FocusFirstInput(m_tabs->widget(0));
}

// Defined here, where the editor classes are complete, as a unique_ptr needs the full type to
// delete its object.
frmOptions::~frmOptions() = default;

// Puts each page into a scroll area and sizes the window to the smaller of what the pages ask for
// and what the screen has free. The wish is measured before the wrapping, since a scroll area asks
// for less room than a large page inside it.
void frmOptions::fitToScreen()
{
    // The size the pages ask for; on a small screen they scroll, so the OK and Cancel row stays on screen.
    const QSize natural = sizeHint();
    for (int i = 0; i < m_tabs->count(); ++i) {
        QWidget* page = m_tabs->widget(i);
        // Read before removeTab: afterwards index i belongs to the next page. The raw text comes
        // back with its doubled ampersand, so it can be used for the new tab unchanged.
        const QString caption = m_tabs->tabText(i);
        // removeTab only takes the page out and does not delete it; setWidget then hands it to the
        // scroll area. One tab goes and one comes at the same index, so the count and the loop
        // stay right.
        m_tabs->removeTab(i);
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(page);
        m_tabs->insertTab(i, scroll, caption);
    }
    // Taking out the current tab moves the selection on, so the first page is chosen again.
    m_tabs->setCurrentIndex(0);
    // The layout asks its parts again: the pages now scroll.
    m_tabs->updateGeometry();
    if (layout()) {
        layout()->invalidate();
        layout()->activate();
    }
    // A window that has no screen of its own yet falls back to the primary one; with no screen at
    // all the wished size is used as it is.
    QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown) {
        resize(natural);
        return;
    }
    // Room for the window's title bar and frame.
    const QRect room = shown->availableGeometry().adjusted(0, 0, -16, -48);
    // Each direction is cut on its own: with 1366 x 728 free the room is 1350 x 680, so a wish of
    // 900 x 760 opens as 900 x 680.
    resize(natural.boundedTo(room.size()));
}

int frmOptions::Tab() const { return m_tabs->currentIndex(); }
void frmOptions::setTab(int tab) { m_tabs->setCurrentIndex(tab); }

// The limit is stored as a property for eventFilter, where 0 means no limit. An empty tag leaves
// the box without a validation rule.
QLineEdit* frmOptions::textBox(const QString& name, const QString& tag, int maxChars)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    if (!tag.isEmpty())
        box->setProperty("Tag", tag);
    box->setProperty("qmMaxChars", maxChars);
    return box;
}

// Each list has its own try block, so a failing lookup table leaves only its own box unfilled.
// Without a database all three stay empty.
void frmOptions::fillLists()
{
    if (!m_env.db)
        return;
    try {
        FillComboFromLUT(m_env.db, m_cmbDefaultOwner, QStringLiteral("SELECT * from tblContacts ORDER BY DisplayName"),
                         QStringLiteral("DisplayName"), QStringLiteral("ContactID"));
        // Filling may leave an entry chosen; no owner is chosen until showControls finds the
        // stored one.
        m_cmbDefaultOwner->setCurrentIndex(-1);
    } catch (const qm::QmError&) {
    }
    try {
        FillComboFromLUT(m_env.db, m_cmbDefaultCurrency, QStringLiteral("SELECT * from lutISOCurrency ORDER BY Description"),
                         QStringLiteral("Description"), QStringLiteral("Value"));
    } catch (const qm::QmError&) {
    }
    try {
        FillComboFromLUT(m_env.db, m_cmbCountry, QStringLiteral("SELECT * from lutISOCountry ORDER BY Display"),
                         QStringLiteral("Display"), QStringLiteral("Value"));
    } catch (const qm::QmError&) {
    }
}

// Text boxes need no connection for the pending mark, as eventFilter sees their keys. Lists and
// tick boxes also change by mouse, so the ones that mark an edit are connected at the end.
void frmOptions::buildGeneral(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    auto* forecasting = frame(QStringLiteral("Forecasting defaults"), page);
    auto* f = new QFormLayout(forecasting);
    f->addRow(QStringLiteral("Current age"), textBox(QStringLiteral("txtDefaultRetirementCurrentAge"), QStringLiteral("INTEGERINPUT"), 3));
    f->addRow(QStringLiteral("Retirement age"), textBox(QStringLiteral("txtDefaultRetirementAge"), QStringLiteral("INTEGERINPUT"), 3));
    f->addRow(QStringLiteral("Retirement income"),
              withUnit(textBox(QStringLiteral("txtDefaultRetirementIncome"), QStringLiteral("CURRENCYINPUT"), 15), QStringLiteral("/ year")));
    f->addRow(QStringLiteral("Inflation"),
              withUnit(textBox(QStringLiteral("txtDefaultInflation"), QStringLiteral("#PERCENTINPUT"), 10), QStringLiteral("%")));
    f->addRow(QStringLiteral("Annuity rate"),
              withUnit(textBox(QStringLiteral("txtDefaultAnnuityRate"), QStringLiteral("#PERCENTINPUT"), 10), QStringLiteral("%")));
    f->addRow(QStringLiteral("Default growth"),
              withUnit(textBox(QStringLiteral("txtDefaultGrowthForUnspecified"), QStringLiteral("#PERCENTINPUT"), 10), QStringLiteral("%")));
    v->addWidget(forecasting);

    auto* assets = frame(QStringLiteral("New asset defaults"), page);
    auto* a = new QFormLayout(assets);
    m_cmbDefaultCurrency = new QComboBox(assets);
    m_cmbDefaultCurrency->setObjectName(QStringLiteral("cmbDefaultCurrency"));
    a->addRow(QStringLiteral("New item currency"), m_cmbDefaultCurrency);
    m_cmbDefaultOwner = new QComboBox(assets);
    m_cmbDefaultOwner->setObjectName(QStringLiteral("cmbDefaultOwner"));
    a->addRow(QStringLiteral("Owner"), m_cmbDefaultOwner);
    a->addRow(QStringLiteral("AutoReminder"),
              withUnit(textBox(QStringLiteral("txtDefaultAutoReminder"), QStringLiteral("#INTEGERINPUT"), 3), QStringLiteral("days")));
    auto* taxYear = new QWidget;
    auto* t = new QHBoxLayout(taxYear);
    t->setContentsMargins(0, 0, 0, 0);
    t->addWidget(new QLabel(QStringLiteral("day")));
    t->addWidget(textBox(QStringLiteral("txtTaxYearDay"), QStringLiteral("#INTEGERINPUT"), 2));
    t->addWidget(new QLabel(QStringLiteral("month")));
    t->addWidget(textBox(QStringLiteral("txtTaxYearMonth"), QStringLiteral("#INTEGERINPUT"), 2));
    a->addRow(QStringLiteral("Tax year start"), taxYear);
    m_cmbCountry = new QComboBox(assets);
    m_cmbCountry->setObjectName(QStringLiteral("cmbCountry"));
    a->addRow(QStringLiteral("Country"), m_cmbCountry);
    auto* code = textBox(QStringLiteral("txtDefaultPhoneCountryCode"), QStringLiteral("INTEGERINPUT"), 4);
    code->setToolTip(QStringLiteral("This code will be used to create properly formatted internatioanl dialling codes required for text messaging"));
    a->addRow(QStringLiteral("phone country code"), code);
    v->addWidget(assets);

    auto* startup = frame(QStringLiteral("Startup"), page);
    auto* s = new QFormLayout(startup);
    m_lstStartupLocation = new QListWidget(startup);
    m_lstStartupLocation->setObjectName(QStringLiteral("lstStartupLocation"));
    m_lstStartupLocation->setToolTip(QStringLiteral("On startup, the page that is displayed"));
    m_lstStartupLocation->addItems(StartupLocations());
    s->addRow(QStringLiteral("Startup screen"), m_lstStartupLocation);
    s->addRow(checkBox(startup, QStringLiteral("chkShowSplash"), QStringLiteral("Show splash screen on startup")));
    s->addRow(checkBox(startup, QStringLiteral("chkShowTooltips"), QStringLiteral("Show Tooltips on startup")));
    s->addRow(checkBox(startup, QStringLiteral("chkBrowseInNewWindow"), QStringLiteral("Browse web in new browser window")));
    v->addWidget(startup);

    // activated comes only from the user, unlike currentIndexChanged, so the selection made by
    // showControls does not count as an edit.
    connect(m_cmbDefaultCurrency, QOverload<int>::of(&QComboBox::activated), this, [this] { setPending(true); });
    connect(m_cmbDefaultOwner, QOverload<int>::of(&QComboBox::activated), this, [this] { setPending(true); });
    connect(m_lstStartupLocation, &QListWidget::itemClicked, this, [this] { setPending(true); });
    // The tick boxes were made without a variable and are found again by name; this works because
    // their frame already belongs to the dialog through its page.
    for (const char* name : {"chkShowSplash", "chkShowTooltips"})
        connect(findChild<QCheckBox*>(QLatin1String(name)), &QCheckBox::clicked, this, [this] { setPending(true); });
}

void frmOptions::buildMaintenance(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    auto* g = frame(QStringLiteral("Database Maintenance"), page);
    auto* f = new QFormLayout(g);
    auto* enable = checkBox(g, QStringLiteral("chkEnableCompression"), QStringLiteral("Enable automatic database compression"));
    f->addRow(enable);
    f->addRow(QStringLiteral("Compress database every"),
              withUnit(textBox(QStringLiteral("txtCompressionDays"), QStringLiteral("INTEGERINPUT"), 3), QStringLiteral("days")));
    // Shows the stored text and cannot be typed in. It is still read by controls, so Apply passes
    // its content on with the other values.
    auto* last = textBox(QStringLiteral("txtLastCompressed"), QString(), 0);
    last->setReadOnly(true);
    f->addRow(QStringLiteral("Last compressed"), last);
    auto* compress = flatButton(g, QStringLiteral("cmdCompress"), QStringLiteral("Compress Now"));
    compress->setMinimumSize(110, 24);
    f->addRow(compress);
    v->addWidget(g);
    v->addStretch();
    // clicked is raised by the user and not by setChecked, which is why showControls calls
    // compressionClicked itself.
    connect(enable, &QCheckBox::clicked, this, &frmOptions::compressionClicked);
    connect(compress, &vbuFlatTextButton::Click, this, &frmOptions::compressNow);
}

// A flat tree serves as a two-column list whose row numbers equal those of the category editor.
// Each button calls the editor first and then copies its rows back, so the list follows whatever
// the editor did or refused.
void frmOptions::buildCategories(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    m_lstCategories = new QTreeWidget(page);
    m_lstCategories->setObjectName(QStringLiteral("lstCategories"));
    m_lstCategories->setRootIsDecorated(false);
    m_lstCategories->setHeaderLabels({QStringLiteral("Tax"), QStringLiteral("Category")});
    m_lstCategories->header()->setStretchLastSection(true);
    v->addWidget(m_lstCategories);
    v->addWidget(new QLabel(QStringLiteral("* Check categories that are used for tax purposes."), page));
    auto* h = new QHBoxLayout;
    auto* add = flatButton(page, QStringLiteral("cmdAddCategory"), QStringLiteral("Add"));
    auto* rename = flatButton(page, QStringLiteral("cmdRenameCategory"), QStringLiteral("Rename"));
    auto* del = flatButton(page, QStringLiteral("cmdDeleteCategoryItem"), QStringLiteral("Delete"));
    h->addStretch();
    for (auto* b : {add, rename, del}) {
        b->setMinimumSize(80, 24);
        h->addWidget(b);
    }
    v->addLayout(h);
    connect(m_lstCategories, &QTreeWidget::itemChanged, this, &frmOptions::onCategoryItemChanged);
    // Keeps the editor's selection equal to the one on screen. While the list is refilled the
    // signal is ignored, as clearing the items would otherwise wipe the selection that
    // showCategoryRows is about to restore.
    connect(m_lstCategories, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!m_filling)
            m_categories->setSelectedRow(item ? m_lstCategories->indexOfTopLevelItem(item) : -1);
    });
    connect(m_lstCategories, &QTreeWidget::itemDoubleClicked, this, [this] {
        m_categories->Rename();
        showCategoryRows();
    });
    connect(add, &vbuFlatTextButton::Click, this, [this] {
        m_categories->Add();
        showCategoryRows();
    });
    connect(rename, &vbuFlatTextButton::Click, this, [this] {
        m_categories->Rename();
        showCategoryRows();
    });
    connect(del, &vbuFlatTextButton::Click, this, [this] {
        m_categories->Delete();
        showCategoryRows();
    });
}

// Draws all rows afresh from the editor. The old items are deleted here, so no pointer to one may
// be kept across this call.
void frmOptions::showCategoryRows()
{
    // Setting ticks raises itemChanged just as a click does; the flag keeps onCategoryItemChanged
    // from writing every tick back to the data file.
    m_filling = true;
    m_lstCategories->clear();
    // Grey marks the rows that cannot be changed; the light grey of the disabled boxes was unreadable on white.
    const QColor reservedColour = qm::colorFromVb(kReservedGrey);
    for (const CategoryRow& r : m_categories->rows()) {
        auto* item = new QTreeWidgetItem(m_lstCategories);
        item->setData(0, Qt::UserRole, r.key);
        item->setText(1, r.name);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, r.tax ? Qt::Checked : Qt::Unchecked);
        // A header is never grey, even though it cannot be renamed; spacers fall through both
        // branches and stay plain.
        if (r.isHeader()) {
            QFont bold = item->font(1);
            bold.setBold(true);
            item->setFont(1, bold);
        } else if (r.reserved) {
            item->setForeground(1, reservedColour);
        }
    }
    // After a reload the editor has no selection and the list shows none; after a rename the same
    // row is chosen again.
    const int selected = m_categories->selectedRow();
    if (selected >= 0 && selected < m_lstCategories->topLevelItemCount())
        m_lstCategories->setCurrentItem(m_lstCategories->topLevelItem(selected));
    else
        m_lstCategories->setCurrentItem(nullptr);
    m_filling = false;
}

// Passes a click on a tick box to the editor and lets the editor's answer decide what the box
// shows in the end.
void frmOptions::onCategoryItemChanged(QTreeWidgetItem* item, int column)
{
    // Column 0 holds the tick; changes of text or font in the other column are not edits.
    if (m_filling || column != 0 || !item)
        return;
    const int row = m_lstCategories->indexOfTopLevelItem(item);
    const QString key = item->data(0, Qt::UserRole).toString();
    const bool ticked = item->checkState(0) == Qt::Checked;
    // True for "@INCOME" and its like. A spacer such as "@INCOME_SP" takes the direct way below,
    // where TaxTicked answers false and the tick is removed again.
    if (key.startsWith(QLatin1Char('@')) && !key.contains(QLatin1String("_SP"))) {
        // A block tick asks a question and rebuilds the list, which deletes the item whose click the view is
        // still handling: both wait until the click has been handled.
        QMetaObject::invokeMethod(
            this, [this, key, ticked] { blockTaxTicked(key, ticked); }, Qt::QueuedConnection);
        return;
    }
    const bool shown = m_categories->TaxTicked(row, ticked);
    // The box already shows the user's click, so it is touched only when the editor answers
    // otherwise. The flag stops this correction from coming back as another click.
    if (shown != ticked) {
        m_filling = true;
        item->setCheckState(0, shown ? Qt::Checked : Qt::Unchecked);
        m_filling = false;
    }
}

// Runs from the event queue after the click. It works with the key and not a row number or item,
// because the rows can have been rebuilt between the click and this call.
void frmOptions::blockTaxTicked(const QString& key, bool ticked)
{
    const int row = m_categories->rowOfKey(key);
    if (row < 0)
        return;
    // The answer is not needed: showCategoryRows redraws all ticks, including a header put back to
    // its old state.
    m_categories->TaxTicked(row, ticked);
    showCategoryRows();
    // The rebuild scrolls the list away from the header, so the header is looked up again and
    // brought into view.
    const int header = m_categories->rowOfKey(key);
    if (header >= 0)
        m_lstCategories->scrollToItem(m_lstCategories->topLevelItem(header));
}

void frmOptions::buildTransactions(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    auto* refs = frame(QStringLiteral("Transaction Entry && Receipt References"), page);
    auto* r = new QFormLayout(refs);
    r->addRow(checkBox(refs, QStringLiteral("chkDefaultAutoInvoiceNumber"),
                       QStringLiteral("Automatically create a unique reference number on transactions")));
    r->addRow(QStringLiteral("Start counting at:"), textBox(QStringLiteral("txtInputInvoiceCounter"), QStringLiteral("INTEGERINPUT"), 3));
    v->addWidget(refs);
    auto* tax = frame(QStringLiteral("Tax (VAT)"), page);
    auto* t = new QFormLayout(tax);
    t->addRow(QStringLiteral("My default tax rate:"),
              withUnit(textBox(QStringLiteral("txtInputDefaultTaxRate"), QStringLiteral("VALUEINPUT"), 10), QStringLiteral("%")));
    auto* hide = checkBox(tax, QStringLiteral("chkDefaultHideTaxField"), QStringLiteral("Hide tax entry field"));
    hide->setToolTip(QStringLiteral("If you do not need to record sales tax, you can hide the field"));
    t->addRow(hide);
    v->addWidget(tax);
    auto* invoicing = frame(QStringLiteral("Invoicing"), page);
    auto* i = new QFormLayout(invoicing);
    i->addRow(QStringLiteral("Prefix this text to invoice numbers:"), textBox(QStringLiteral("txtInputInvoicePrefix"), QStringLiteral("TEXTINPUT"), 3));
    i->addRow(QStringLiteral("Default payment terms:"),
              withUnit(textBox(QStringLiteral("txtInputDefaultPaymentTerms"), QStringLiteral("TEXTINPUT"), 3), QStringLiteral("days")));
    // Read-only for typing: the path is set by chooseInvoiceTemplate or by loading.
    auto* location = textBox(QStringLiteral("txtInvoiceLocation"), QStringLiteral("TEXTINPUT"), 255);
    location->setReadOnly(true);
    auto* select = flatButton(invoicing, QStringLiteral("cmdInvoiceSelect"), QStringLiteral("..."));
    select->setMinimumSize(30, 22);
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(location);
    h->addWidget(select);
    i->addRow(QStringLiteral("Default invoice template:"), row);
    v->addWidget(invoicing);
    auto* other = frame(QStringLiteral("Other"), page);
    auto* o = new QFormLayout(other);
    auto* copy = checkBox(other, QStringLiteral("chkDefaultCopyLettersToDatastore"), QStringLiteral("Copy referenced letters to datastore"));
    copy->setToolTip(QStringLiteral("Documents linked to an action are copied to your datastore"));
    o->addRow(copy);
    v->addWidget(other);
    v->addStretch();
    connect(select, &vbuFlatTextButton::Click, this, &frmOptions::chooseInvoiceTemplate);
}

// The list, the rate box and the currency label show the state of m_rates. Choosing a row fills
// the box, and the two buttons hand the work to m_rates and then refresh what they changed.
void frmOptions::buildRates(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    m_lstRates = new QTreeWidget(page);
    m_lstRates->setObjectName(QStringLiteral("lstRates"));
    m_lstRates->setRootIsDecorated(false);
    m_lstRates->setHeaderLabels({QStringLiteral("Currency"), QStringLiteral("Symbol"), QStringLiteral("US$ Rate")});
    v->addWidget(m_lstRates);
    v->addWidget(new QLabel(QStringLiteral("* Home (base) currency is highlighted in bold type"), page));
    auto* editor = new QHBoxLayout;
    editor->addWidget(new QLabel(QStringLiteral("One US Dollar buys"), page));
    m_txtInputExRate = textBox(QStringLiteral("txtInputExRate"), QStringLiteral("VALUEINPUT"), 15);
    editor->addWidget(m_txtInputExRate);
    m_lblCurrency = new QLabel(QStringLiteral("<select a currency>"), page);
    m_lblCurrency->setObjectName(QStringLiteral("lblCurrency"));
    // Plain text keeps the angle brackets of the placeholder, and any markup in a currency's
    // label, as literal characters.
    m_lblCurrency->setTextFormat(Qt::PlainText);
    editor->addWidget(m_lblCurrency);
    auto* change = flatButton(page, QStringLiteral("cmdChangeRate"), QStringLiteral("Update rate"));
    auto* base = flatButton(page, QStringLiteral("cmdSetAsBase"), QStringLiteral("Set as home"));
    for (auto* b : {change, base}) {
        b->setMinimumSize(90, 24);
        editor->addWidget(b);
    }
    v->addLayout(editor);
    auto* provider = new QHBoxLayout;
    provider->addWidget(new QLabel(QStringLiteral("Rates provided by"), page));
    m_lblRatesProvidedBy = new QLabel(QStringLiteral("<no downloaded rates>"), page);
    m_lblRatesProvidedBy->setObjectName(QStringLiteral("lblRatesProvidedBy"));
    m_lblRatesProvidedBy->setTextFormat(Qt::PlainText);
    provider->addWidget(m_lblRatesProvidedBy);
    provider->addStretch();
    auto* notes = new QLabel(QStringLiteral("currency rate notes"), page);
    notes->setObjectName(QStringLiteral("lblImportantNotes"));
    provider->addWidget(notes);
    v->addLayout(provider);
    connect(m_lstRates, &QTreeWidget::itemClicked, this, &frmOptions::rateRowClicked);
    connect(change, &vbuFlatTextButton::Click, this, [this] {
        // ChangeRate works on the text held by m_rates, so what the user typed is passed over
        // first.
        m_rates->setRateText(m_txtInputExRate->text());
        if (m_rates->ChangeRate()) {
            const int row = m_rates->selectedRow();
            // Only the rate cell is rewritten, so the list keeps its items and its selection.
            m_lstRates->topLevelItem(row)->setText(2, m_rates->rows()[row].rateText);
        }
    });
    connect(base, &vbuFlatTextButton::Click, this, [this] {
        // A new home currency moves the bold type to another row, so the whole list is drawn
        // again.
        m_rates->SetAsBase();
        showRateRows();
    });
}

// Clears the list and fills it from m_rates, then chooses the selected row again and scrolls to
// it, since clearing loses both. An invalid selection leaves no row chosen.
void frmOptions::showRateRows()
{
    m_lstRates->clear();
    for (const RateRow& r : m_rates->rows()) {
        auto* item = new QTreeWidgetItem(m_lstRates, {r.name, r.symbol, r.rateText});
        item->setData(0, Qt::UserRole, r.key);
        if (r.bold) {
            for (int c = 0; c < 3; ++c) {
                QFont f = item->font(c);
                f.setBold(true);
                item->setFont(c, f);
            }
        }
    }
    // Whole names: each column as wide as its longest text (bold rows included).
    for (int c = 0; c < 3; ++c)
        m_lstRates->resizeColumnToContents(c);
    m_lblRatesProvidedBy->setText(m_rates->providerText());
    const int selected = m_rates->selectedRow();
    if (selected >= 0 && selected < m_lstRates->topLevelItemCount()) {
        m_lstRates->setCurrentItem(m_lstRates->topLevelItem(selected));
        m_lstRates->scrollToItem(m_lstRates->topLevelItem(selected));
    }
}

// The row has to be selected in m_rates first, as the text, the label and the question whether the
// rate may be edited are all answered for its selected row.
void frmOptions::rateRowClicked()
{
    auto* item = m_lstRates->currentItem();
    if (!item)
        return;
    m_rates->selectRow(m_lstRates->indexOfTopLevelItem(item));
    m_txtInputExRate->setText(m_rates->rateText());
    m_lblCurrency->setText(m_rates->currencyLabel());
    m_txtInputExRate->setEnabled(m_rates->rateEditable());
    // The colour is set along with the enabled state, so a rate that cannot be edited also looks
    // grey.
    SetControlColours(m_txtInputExRate, 0, m_rates->rateEditable() ? kWhite : kGrey);
}

// The proxy boxes sit in one frame, so proxyClicked can switch them together with a single call.
void frmOptions::buildSms(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    auto* you = frame(QStringLiteral("Your details"), page);
    auto* y = new QFormLayout(you);
    auto* mobile = textBox(QStringLiteral("txtYourMobile"), QStringLiteral("TEXTINPUT"), 20);
    y->addRow(QStringLiteral("Your mobile number:"), mobile);
    v->addWidget(you);
    auto* service = frame(QStringLiteral("SMS text service details"), page);
    auto* s = new QFormLayout(service);
    s->addRow(QStringLiteral("Username:"), textBox(QStringLiteral("txtSMSGatewayUsername"), QStringLiteral("TEXTINPUT"), 255));
    auto* password = textBox(QStringLiteral("txtSMSGatewayPassword"), QStringLiteral("TEXTINPUT"), 255);
    password->setEchoMode(QLineEdit::Password);
    s->addRow(QStringLiteral("Password:"), password);
    v->addWidget(service);
    auto* useProxy = checkBox(page, QStringLiteral("chkUseProxy"), QStringLiteral("I connect via a proxy server"));
    v->addWidget(useProxy);
    m_proxyFrame = frame(QStringLiteral("Proxy Server Settings"), page);
    auto* p = new QFormLayout(m_proxyFrame);
    p->addRow(QStringLiteral("Server name or IP:"), textBox(QStringLiteral("txtProxyServerAddress"), QStringLiteral("TEXTINPUT"), 255));
    auto* proxyUser = textBox(QStringLiteral("txtProxyUsername"), QStringLiteral("TEXTINPUT"), 255);
    proxyUser->setEchoMode(QLineEdit::Password);
    p->addRow(QStringLiteral("Username:"), proxyUser);
    auto* proxyPassword = textBox(QStringLiteral("txtProxyPassword"), QStringLiteral("TEXTINPUT"), 255);
    proxyPassword->setEchoMode(QLineEdit::Password);
    p->addRow(QStringLiteral("Password:"), proxyPassword);
    // Agrees with the tick box, which starts clear; loading the settings may turn both on.
    m_proxyFrame->setEnabled(false);
    v->addWidget(m_proxyFrame);
    v->addStretch();
    connect(useProxy, &QCheckBox::clicked, this, &frmOptions::proxyClicked);
    // The number is rewritten when the user leaves the box or presses Return, so controls reads
    // the converted form and not the one typed.
    connect(mobile, &QLineEdit::editingFinished, this, [mobile] { mobile->setText(InternationalMobile(mobile->text())); });
}

// Two currency boxes that need no handlers: eventFilter notes their edits, and their values travel
// by name like the others.
void frmOptions::buildCharges(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    auto* g = frame(QStringLiteral("Tenant charges"), page);
    auto* f = new QFormLayout(g);
    f->addRow(QStringLiteral("Late rent reminder:"), textBox(QStringLiteral("txtLateRentReminder"), QStringLiteral("CURRENCYINPUT"), 20));
    f->addRow(QStringLiteral("Represented cheque:"), textBox(QStringLiteral("txtRepresentedCheque"), QStringLiteral("CURRENCYINPUT"), 20));
    v->addWidget(g);
    v->addStretch();
}

// Takes a snapshot of all pages, including those not in view. Text is copied as it stands, without
// parsing; CheckControls and StoreControls work on this copy and not on the widgets.
OptionsControls frmOptions::controls() const
{
    OptionsControls c;
    // A name that finds no box gives an empty text, and in the next helper a clear tick, so a
    // misspelt name fails silently.
    auto text = [this](const char* name) {
        auto* box = findChild<QLineEdit*>(QLatin1String(name));
        return box ? box->text() : QString();
    };
    auto ticked = [this](const char* name) {
        auto* box = findChild<QCheckBox*>(QLatin1String(name));
        return box && box->isChecked();
    };
    c.txtDefaultRetirementCurrentAge = text("txtDefaultRetirementCurrentAge");
    c.txtDefaultRetirementAge = text("txtDefaultRetirementAge");
    c.txtDefaultRetirementIncome = text("txtDefaultRetirementIncome");
    c.txtDefaultInflation = text("txtDefaultInflation");
    c.txtDefaultAnnuityRate = text("txtDefaultAnnuityRate");
    c.txtDefaultGrowthForUnspecified = text("txtDefaultGrowthForUnspecified");
    c.cmbDefaultCurrency = GetComboItemData(m_cmbDefaultCurrency);
    c.cmbDefaultOwner = GetComboItemData(m_cmbDefaultOwner);
    // With nothing chosen the index is -1 and the owner's text is empty, whatever the box
    // displays.
    c.cmbDefaultOwnerText = m_cmbDefaultOwner->currentIndex() >= 0 ? m_cmbDefaultOwner->currentText() : QString();
    c.txtDefaultAutoReminder = text("txtDefaultAutoReminder");
    c.txtTaxYearDay = text("txtTaxYearDay");
    c.txtTaxYearMonth = text("txtTaxYearMonth");
    c.cmbCountry = GetComboItemData(m_cmbCountry);
    c.txtDefaultPhoneCountryCode = text("txtDefaultPhoneCountryCode");
    // A list can have a current item that is not selected, so both are asked for; otherwise a row
    // the user has deselected would still be stored.
    auto* startup = m_lstStartupLocation->currentItem();
    c.lstStartupLocation = startup && startup->isSelected() ? startup->text() : QString();
    c.chkShowSplash = ticked("chkShowSplash");
    c.chkShowTooltips = ticked("chkShowTooltips");
    c.chkBrowseInNewWindow = ticked("chkBrowseInNewWindow");
    c.chkEnableCompression = ticked("chkEnableCompression");
    c.txtCompressionDays = text("txtCompressionDays");
    c.txtLastCompressed = text("txtLastCompressed");
    c.chkDefaultAutoInvoiceNumber = ticked("chkDefaultAutoInvoiceNumber");
    c.txtInputInvoiceCounter = text("txtInputInvoiceCounter");
    c.txtInputDefaultTaxRate = text("txtInputDefaultTaxRate");
    c.chkDefaultHideTaxField = ticked("chkDefaultHideTaxField");
    c.txtInputInvoicePrefix = text("txtInputInvoicePrefix");
    c.txtInputDefaultPaymentTerms = text("txtInputDefaultPaymentTerms");
    c.txtInvoiceLocation = text("txtInvoiceLocation");
    c.chkDefaultCopyLettersToDatastore = ticked("chkDefaultCopyLettersToDatastore");
    c.txtYourMobile = text("txtYourMobile");
    c.txtSMSGatewayUsername = text("txtSMSGatewayUsername");
    c.txtSMSGatewayPassword = text("txtSMSGatewayPassword");
    c.chkUseProxy = ticked("chkUseProxy");
    c.txtProxyServerAddress = text("txtProxyServerAddress");
    c.txtProxyUsername = text("txtProxyUsername");
    c.txtProxyPassword = text("txtProxyPassword");
    c.txtLateRentReminder = text("txtLateRentReminder");
    c.txtRepresentedCheque = text("txtRepresentedCheque");
    return c;
}

// The counterpart of controls. Setting values from code raises neither clicked nor activated, so
// the handlers behind those signals do not run by themselves.
void frmOptions::showControls(const OptionsControls& c)
{
    auto set = [this](const char* name, const QString& value) {
        if (auto* box = findChild<QLineEdit*>(QLatin1String(name)))
            box->setText(value); // no maxLength on the box: loaded values are never cut
    };
    auto tick = [this](const char* name, bool value) {
        if (auto* box = findChild<QCheckBox*>(QLatin1String(name)))
            box->setChecked(value);
    };
    tick("chkShowSplash", c.chkShowSplash);
    // The stored value is looked up in the item data, so the boxes must have been filled before.
    m_cmbDefaultCurrency->setCurrentIndex(FindComboItemData(m_cmbDefaultCurrency, c.cmbDefaultCurrency));
    m_cmbDefaultOwner->setCurrentIndex(FindComboItemData(m_cmbDefaultOwner, c.cmbDefaultOwner));
    set("txtDefaultAutoReminder", c.txtDefaultAutoReminder);
    set("txtTaxYearDay", c.txtTaxYearDay);
    set("txtTaxYearMonth", c.txtTaxYearMonth);
    set("txtDefaultInflation", c.txtDefaultInflation);
    set("txtDefaultAnnuityRate", c.txtDefaultAnnuityRate);
    set("txtDefaultRetirementAge", c.txtDefaultRetirementAge);
    set("txtDefaultRetirementIncome", c.txtDefaultRetirementIncome);
    set("txtDefaultRetirementCurrentAge", c.txtDefaultRetirementCurrentAge);
    tick("chkShowTooltips", c.chkShowTooltips);
    tick("chkBrowseInNewWindow", c.chkBrowseInNewWindow);
    tick("chkDefaultCopyLettersToDatastore", c.chkDefaultCopyLettersToDatastore);
    set("txtLateRentReminder", c.txtLateRentReminder);
    set("txtRepresentedCheque", c.txtRepresentedCheque);
    set("txtYourMobile", c.txtYourMobile);
    set("txtSMSGatewayUsername", c.txtSMSGatewayUsername);
    set("txtSMSGatewayPassword", c.txtSMSGatewayPassword);
    tick("chkUseProxy", c.chkUseProxy);
    set("txtProxyServerAddress", c.txtProxyServerAddress);
    set("txtProxyUsername", c.txtProxyUsername);
    set("txtProxyPassword", c.txtProxyPassword);
    set("txtDefaultPhoneCountryCode", c.txtDefaultPhoneCountryCode);
    set("txtDefaultGrowthForUnspecified", c.txtDefaultGrowthForUnspecified);
    // Both selection and current row are cleared first, so a stored page name that is not in the
    // list leaves no earlier choice standing.
    m_lstStartupLocation->clearSelection();
    m_lstStartupLocation->setCurrentRow(-1);
    const int startup = FindListText(m_lstStartupLocation, c.lstStartupLocation);
    // An empty name counts as no choice, whatever row the search answers for it.
    if (!c.lstStartupLocation.isEmpty() && startup >= 0)
        m_lstStartupLocation->setCurrentRow(startup);
    set("txtCompressionDays", c.txtCompressionDays);
    tick("chkEnableCompression", c.chkEnableCompression);
    set("txtLastCompressed", c.txtLastCompressed);
    tick("chkDefaultAutoInvoiceNumber", c.chkDefaultAutoInvoiceNumber);
    set("txtInputInvoiceCounter", c.txtInputInvoiceCounter);
    tick("chkDefaultHideTaxField", c.chkDefaultHideTaxField);
    set("txtInputDefaultTaxRate", c.txtInputDefaultTaxRate);
    set("txtInputInvoicePrefix", c.txtInputInvoicePrefix);
    set("txtInputDefaultPaymentTerms", c.txtInputDefaultPaymentTerms);
    set("txtInvoiceLocation", c.txtInvoiceLocation);
    m_cmbCountry->setCurrentIndex(FindComboItemData(m_cmbCountry, c.cmbCountry));
    // The enabled states and colours depend on ticks that were just set from code, so their
    // handlers are called by hand. The first one also marks an edit pending, which the constructor
    // takes back.
    compressionClicked();
    proxyClicked();
}

// Only the look of the Apply button follows the flag here; Apply itself does not ask for it.
void frmOptions::setPending(bool pending)
{
    m_pending = pending;
    m_cmdApply->SetDisabledColor(!pending);
}

// Serves both the click and the loading. The two boxes are found by name and used without a test,
// so buildMaintenance has to have run.
void frmOptions::compressionClicked()
{
    auto* days = findChild<QLineEdit*>(QStringLiteral("txtCompressionDays"));
    const bool on = findChild<QCheckBox*>(QStringLiteral("chkEnableCompression"))->isChecked();
    days->setEnabled(on);
    SetControlColours(days, 0, on ? kWhite : kButtonFace);
    setPending(true);
}

void frmOptions::proxyClicked()
{
    const bool on = findChild<QCheckBox*>(QStringLiteral("chkUseProxy"))->isChecked();
    // Disabling the frame disables the boxes inside it; their background does not follow by itself
    // and is set below.
    m_proxyFrame->setEnabled(on);
    for (const char* name : {"txtProxyServerAddress", "txtProxyUsername", "txtProxyPassword"})
        SetControlColours(findChild<QLineEdit*>(QLatin1String(name)), 0, on ? kWhite : kGrey);
}

// Runs the compaction at once and not with Apply; without a compaction function in the environment
// the button does nothing.
void frmOptions::compressNow()
{
    if (!m_env.compactDataFile)
        return;
    m_env.compactDataFile(true);
    // The box follows the stored date, so a later Apply keeps what the compaction wrote.
    if (m_env.readSettings)
        findChild<QLineEdit*>(QStringLiteral("txtLastCompressed"))
            ->setText(LastCompressedText(m_env.readSettings().DefaultLastCompressed));
}

void frmOptions::chooseInvoiceTemplate()
{
    try {
        auto* box = findChild<QLineEdit*>(QStringLiteral("txtInvoiceLocation"));
        // The file dialog starts in the folder of the present template; an empty box passes no
        // folder at all.
        const QString folder = box->text().isEmpty() ? QString() : QFileInfo(box->text()).absolutePath();
        const QString chosen = qm::DialogSeam::openFileName(this, QStringLiteral("Locate invoice template"), folder,
                                                            QStringLiteral("Word Template Files (*.dot *.dotx *.docx *.odt *.ott)"));
        // An empty answer means that no file was chosen, and the old path stays.
        if (!chosen.isEmpty())
            box->setText(chosen);
    } catch (const qm::QmError& e) {
        frmMessageOK msg(this);
        msg.Display(QStringLiteral("Error"),
                    QStringLiteral("There was a problem copying the file. The error returned was: ") + e.description());
    }
}

// Goes through four gates in order: the boxes' own rules, CheckControls, StoreControls and the
// write. A refusal in the first two writes nothing. Each failure sets m_applyFailed, which OK
// reads to keep the dialog open.
bool frmOptions::Apply()
{
    m_applyFailed = false;
    if (ValidateForm(this, false) != ValidateOK) {
        m_applyFailed = true;
        return false;
    }
    const OptionsControls c = controls();
    const OptionsRefusal refusal = CheckControls(c);
    // An empty message means that the values were accepted. Otherwise the refusal names the
    // control to go back to, which gets the focus or has its text selected.
    if (!refusal.message.isEmpty()) {
        frmMessageOK box(this);
        box.Display(refusal.title, refusal.message);
        if (auto* ctl = findChild<QWidget*>(refusal.control)) {
            if (refusal.selectAll)
                SelectAllText(ctl);
            else
                ctl->setFocus();
        }
        m_applyFailed = true;
        return false;
    }
    SetHourglass(this, true, parentWidget());
    // Starts from the stored settings, so a value that StoreControls does not touch is written
    // back as it was read. Without a reader it starts from default values.
    OptionsSettings s = m_env.readSettings ? m_env.readSettings() : OptionsSettings{};
    bool stored = true;
    try {
        // Changes s as it goes, so a throw part of the way leaves the values converted up to then
        // in s, and these are still written below.
        StoreControls(c, s);
    } catch (const qm::QmError&) {
        stored = false;
    }
    if (m_env.writeSettings)
        m_env.writeSettings(s); // on a failure the settings before it keep their new values
    if (!stored) {
        // The wait cursor is taken away before the message, so the user does not have to answer
        // the box under it.
        SetHourglass(this, false, parentWidget());
        frmMessageOK box(this);
        box.Display(kInvalidInputTitle, kSettingsNotValidMessage);
        m_applyFailed = true;
        return false;
    }
    // Reached only when all values were stored; after a failure the Apply button keeps showing
    // that edits are waiting.
    setPending(false);
    if (m_env.notifyOfUpdate)
        m_env.notifyOfUpdate(QStringLiteral("ALLI"));
    SetHourglass(this, false, parentWidget());
    return true;
}

// Applies even when nothing is marked as pending. After a success the rest of the program hears
// "ALLI" from Apply and then "DEFA" from here, before the dialog closes.
void frmOptions::OK()
{
    Apply();
    if (m_applyFailed) {
        // Reset so that the next press starts afresh; the dialog stays open for the user to
        // correct the value.
        m_applyFailed = false;
        return;
    }
    if (m_env.notifyOfUpdate)
        m_env.notifyOfUpdate(QStringLiteral("DEFA"));
    accept();
}

// accept and reject both end here, so Cancel and Esc report changed categories as well. They have
// to, since category edits are already in the data file by then.
void frmOptions::done(int r)
{
    if (m_categories && m_categories->categoriesChanged() && m_env.notifyOfUpdate)
        m_env.notifyOfUpdate(QStringLiteral("CATE"));
    QDialog::done(r);
}

void frmOptions::keyPressEvent(QKeyEvent* e)
{
    // Esc takes the same way out as the Cancel button: nothing is applied, and done still reports
    // changed categories.
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Return that no control takes (a box, a list, a tick box) is OK, the default button; the focused box's
    // own check runs first, as it does for a click on OK.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & ~Qt::KeypadModifier)) {
        // When the focused box fails its check, OK is not run, but the key is still used up. The
        // keypad's Enter is let in by masking out its modifier; Return with Ctrl, Alt or Shift
        // goes on to QDialog.
        if (qm::FinishFocusedCheck(this))
            OK();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Watches the children for three things: keys that count as an edit, typing beyond a box's limit,
// and clicks on certain boxes and labels. True swallows the event; the rest goes on to the
// control.
bool frmOptions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        setPending(true);
        auto* box = qobject_cast<QLineEdit*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        // The most characters a box takes limit typing only.
        if (box && !box->isReadOnly() && !key->text().isEmpty() && key->text().at(0).isPrint()) {
            const int max = box->property("qmMaxChars").toInt();
            // Selected text is taken off because the typed character replaces it. With a limit of
            // 3, "123" without a selection gives 3 and the key is swallowed; with "23" selected it
            // gives 1 and the key passes. Keys without a printable character, such as Backspace,
            // do not get this far.
            if (max > 0 && box->text().length() - box->selectedText().length() >= max)
                return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        const QString name = watched->objectName();
        static const QStringList marking = {QStringLiteral("txtDefaultAnnuityRate"), QStringLiteral("txtDefaultAutoReminder"),
                                            QStringLiteral("txtDefaultInflation"), QStringLiteral("txtDefaultRetirementIncome"),
                                            QStringLiteral("txtTaxYearDay"), QStringLiteral("txtTaxYearMonth")};
        // For these boxes a mouse press alone counts as an edit, before any key is typed.
        if (marking.contains(name))
            setPending(true);
        if (name == QLatin1String("lblImportantNotes")) {
            frmMessageOK box(this);
            box.Display(kRateNotesTitle, kRateNotesMessage);
            return true;
        }
        // The label acts as a link only while there is a provider's name; with the placeholder
        // text a click passes through as on an ordinary label.
        if (name == QLatin1String("lblRatesProvidedBy") && m_env.rates.providerName && !m_env.rates.providerName().isEmpty()) {
            if (m_env.openProvider)
                m_env.openProvider();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
