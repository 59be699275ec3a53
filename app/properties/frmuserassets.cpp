// The asset register page (see frmuserassets.h).
#include "frmuserassets.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "controls/vbuflattextbutton.h"
#include "controls/vbutranstextbox.h"
#include "errorlog.h"
#include "lists/currentrow.h"
#include "lists/listroutines.h"
#include "mainwindow/frmmain.h"
#include "sections/sectionfactory.h"
#include "settings/appstate.h"
#include "support/frmpopups.h"
#include "support/modqmspecific.h"
#include "support/sidebarlinks.h"
#include "visual.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

// Registers the asset register page under its section name and runs its list, selection and input
// tabs. Rows are read into HoldingsModel and reach the tree through a sorting proxy, so code here
// finds a holding by its key ("P12" for property 12, "A7" for asset 7) and not by row number.
// Activating a stale page fills the dropdowns and then reads the rows. A chosen row goes through
// lstProperties_ItemClick to showHolding. m_activeSelectionID, 0 when no holding is shown, decides
// whether the keyboard adds or updates, and whether delete and the jump to Transactions do
// anything.
QM_REGISTER_SECTION_PAGE("Properties and Assets", frmUserAssets)

using namespace qm::properties;
using qm::shell::frmMain;
using qm::shell::ReportError;

namespace {

const QString kSection = QStringLiteral("Properties and Assets");
const QString kTitle = QStringLiteral("Properties & Assets");
// In twips, like the other sizes passed to tx and ty: 2895 is 193 pixels at 96 dpi (15 twips to
// the pixel).
constexpr int kTabHeight = 2895;
// Shares of the list's width in column order. The first column gets no width, and the rest add up
// to 0.99, so rounding has a little room before the columns outgrow the list.
const QList<double> kColumnWidths = {0, 0.2, 0.1, 0.14, 0.14, 0.14, 0.14, 0.13};

int tx(double t)
{
    return qm::twipsToPixelsX(t);
}
int ty(double t)
{
    return qm::twipsToPixelsY(t);
}

} // namespace

frmUserAssets::frmUserAssets(QWidget* parent) : SectionPage(kSection, parent)
{
    setObjectName(QStringLiteral("frmUserAssets"));
    buildControls();
    connectCommands();
    connectToolCommands();
    // The list itself is loaded by the first activation.
    setStale(true);
}

frmUserAssets::~frmUserAssets() = default;

void frmUserAssets::buildControls()
{
    // The page lays itself out: heading and tools over the list, the input tabs under it at the height their
    // inputs need, the list taking what is left. A window too small for the page (its tabs side by side, its
    // inputs at their height) scrolls it.
    auto* root = new QVBoxLayout(qm::shell::MakeScrollingBody(this));
    root->setContentsMargins(tx(40), ty(40), 0, ty(40));
    root->setSpacing(ty(60));
    auto* top = new QHBoxLayout;
    auto* heading = new QVBoxLayout;
    heading->setSpacing(2);
    top->addLayout(heading, 1);
    root->addLayout(top);

    // The controls are created with the page as parent, but the layout moves them to the scrolling
    // body when they are added. Look them up by object name through ctl, not as direct children of
    // the page.
    lblPageTitle = new QLabel(kTitle, this);
    lblPageTitle->setObjectName(QStringLiteral("lblPageTitle"));
    QFont titleFont = lblPageTitle->font();
    titleFont.setPointSizeF(14.25);
    titleFont.setBold(true);
    lblPageTitle->setFont(titleFont);
    heading->addWidget(lblPageTitle);
    lblExplanation = new QLabel(QStringLiteral("This list below shows all your current properties and financial assets such as "
                                               "pensions, investments and bank accounts."),
                                this);
    lblExplanation->setObjectName(QStringLiteral("lblExplanation"));
    lblExplanation->setWordWrap(true);
    heading->addWidget(lblExplanation);
    cmdRemoveFilter = new vbuTransTextBox(this);
    cmdRemoveFilter->setObjectName(QStringLiteral("cmdRemoveFilter"));
    cmdRemoveFilter->setCaption(QStringLiteral("[Clear Filter]"));
    // The twips size is a lower bound: expandedTo lets the control grow when the font makes the
    // caption need more room.
    cmdRemoveFilter->setFixedSize(QSize(tx(1400), ty(285)).expandedTo(cmdRemoveFilter->minimumSizeHint()));
    // Stays hidden until RefreshData runs with an active search.
    cmdRemoveFilter->hide();
    heading->addWidget(cmdRemoveFilter);

    frmPictureBrowser = new QFrame(this);
    frmPictureBrowser->setObjectName(QStringLiteral("frmPictureBrowser"));
    auto* tools = new QHBoxLayout(frmPictureBrowser);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(tx(60));
    const struct {
        const char* name;
        const char* caption;
        const char* tip;
    } toolButtons[] = {{"cmdLaunchImageBrowser", "Picture Browser...", "Browse images of this properties and assets"},
                       {"cmdKeys", "Key Manager", nullptr},
                       {"cmdTenantMatcher", "Tenant Matcher", nullptr}};
    for (const auto& t : toolButtons) {
        auto* b = new vbuFlatTextButton(frmPictureBrowser);
        b->setObjectName(QString::fromLatin1(t.name));
        // The Index property tells apart controls that share a name; ctl passes an index along
        // with the name when it looks one up.
        if (QLatin1String(t.name) == QLatin1String("cmdKeys"))
            b->setProperty("Index", 1);
        b->setButtonText(QString::fromLatin1(t.caption));
        if (t.tip)
            b->setToolTipText(QString::fromLatin1(t.tip));
        // 1500 by 345 twips is 100 by 23 pixels at 96 dpi; a longer caption or a larger font
        // widens the button.
        b->setFixedSize(QSize(tx(1500), ty(345)).expandedTo(b->minimumSizeHint()));
        b->setFocusPolicy(Qt::TabFocus); // the tools open by keys too
        tools->addWidget(b);
    }
    top->addWidget(frmPictureBrowser, 0, Qt::AlignTop);

    m_model = new HoldingsModel(this);
    // The rate table is looked up at each call, so the model can be built before gExRate is set.
    // Without a table the amount is shown as a plain number with two decimals in the default
    // locale, with no currency.
    m_model->setFormatter([](double amount, int currency) {
        if (auto* rates = qobject_cast<clsExchangeRates*>(gExRate)) {
            try {
                return rates->FormatInCurrency(amount, currency);
            } catch (const qm::QmError&) {
                return QString(); // a currency the table lacks leaves the cell empty
            }
        }
        return QLocale().toString(amount, 'f', 2);
    });
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(HoldingsModel::SortRole);
    // The proxy sorts only when sort() is called. New rows are therefore not put in order by
    // themselves, and RefreshData has to sort again after setRows.
    m_proxy->setDynamicSortFilter(false);
    m_list = new QTreeView(this);
    m_list->setObjectName(QStringLiteral("lstProperties"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setModel(m_proxy);
    FlattenListViewHeader(m_list);
    // The header is clickable without the view's own sorting, because SortProperties sends some
    // columns to the proxy and one to a fresh read. The view's sort indicator would not know of
    // the latter.
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setSortIndicatorShown(false);
    // Lets eventFilter see the list's resizes and its Delete key.
    m_list->installEventFilter(this);
    // A section beyond the known keys gives an empty key, which SortProperties takes as a return
    // to the default order.
    connect(m_list->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { SortProperties(HoldingColumnKeys().value(section)); });
    // The row chosen by a click or by keys is the holding shown.
    LoadCurrentRow(m_list, [this](const QModelIndex& index) { lstProperties_ItemClick(index.data(HoldingsModel::KeyRole).toString()); });
    // Takes no index: openTransactions works from the holding already shown, which the first click
    // of the double click has chosen.
    connect(m_list, &QTreeView::doubleClicked, this, [this]() { openTransactions(); });
    // The list gives way to the inputs in a small window.
    m_list->setMinimumHeight(ty(900));
    root->addWidget(m_list, 1);

    tabInputSelection = new QTabWidget(this);
    tabInputSelection->setObjectName(QStringLiteral("tabInputSelection"));
    tabInputSelection->setMinimumHeight(ty(kTabHeight));
    // Every tab shows whole: the page is never narrower than its tabs side by side (a smaller window scrolls it).
    tabInputSelection->setUsesScrollButtons(false);
    root->addWidget(tabInputSelection);
    qm::shell::HoldToNeededHeight(tabInputSelection);
    // The doubled ampersand shows as a single one; a lone one would turn the next character into a
    // shortcut.
    const char* captions[8] = {"Asset *", "Financial", "Physical", "Dates && Reminders", "Current Tenant", "Tenant History",
                               "Correspondence", "Notes"};
    // Tabs with an input holder, and the holder's index.
    const int holderOfTab[8] = {0, 1, 2, 3, 4, -1, -1, 5};
    // Indexed by tab, unlike m_holders. The entries of tabs without a holder stay null, so each
    // loop over the covers must check for that.
    m_covers.resize(8);
    for (int t = 0; t < 8; ++t) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("tabPage%1").arg(t));
        page->setProperty("qmContainer", true);
        // The page's width comes from the tabs side by side; the inputs share the width the tab set has, as they
        // always did (the first tab's need a little more than a 1024 window's page, which does not scroll sideways
        // for them).
        page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        tabInputSelection->addTab(page, QString::fromLatin1(captions[t]));
        const int h = holderOfTab[t];
        if (h < 0)
            continue;
        // Holder and cover share the tab page's one cell: both always fill the page, shown or not.
        auto* cell = new QGridLayout(page);
        cell->setContentsMargins(0, 0, 0, 0);
        auto* holder = new QFrame(page);
        holder->setObjectName(QStringLiteral("fraInputHolder"));
        holder->setProperty("Index", h);
        m_holders.push_back(holder);
        auto* holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(tx(60), ty(60), tx(60), ty(60));
        holderLayout->setSpacing(ty(60));
        auto* inputs = new QGridLayout;
        inputs->setHorizontalSpacing(tx(90));
        inputs->setVerticalSpacing(ty(45));
        holderLayout->addLayout(inputs);
        holderLayout->addStretch(1);
        auto* buttonRow = new QHBoxLayout;
        holderLayout->addLayout(buttonRow);
        m_holderInputs.push_back(inputs);
        m_holderButtons.push_back(buttonRow);
        if (t == 0) {
            auto* required = new QLabel(QStringLiteral("*Required"), holder);
            required->setObjectName(QStringLiteral("lblRequiredField"));
            required->setProperty("Index", 0);
            buttonRow->addWidget(required);
        }
        buttonRow->addStretch(1);
        const std::pair<QList<vbuFlatTextButton*>*, const char*> buttons[] = {
            {&m_enter, "Enter"}, {&m_update, "Update"}, {&m_cancel, "Cancel"}};
        // Appends one button to each of the three lists, so that back() below means this holder's
        // button, and list position equals holder number.
        for (const auto& [list, caption] : buttons) {
            auto* b = new vbuFlatTextButton(holder);
            b->setObjectName(QStringLiteral("cmd") + QString::fromLatin1(caption));
            b->setProperty("Index", h);
            b->setButtonText(QString::fromLatin1(caption));
            b->setFixedSize(QSize(tx(900), ty(345)).expandedTo(b->minimumSizeHint()));
            buttonRow->addWidget(b);
            list->push_back(b);
        }
        // h is captured by value, as each handler must keep the holder number of its own pass
        // through the loop.
        connect(m_enter.back(), &vbuFlatTextButton::Click, this, [this, h]() { cmdEnter_Click(h); });
        connect(m_update.back(), &vbuFlatTextButton::Click, this, [this, h]() { cmdUpdate_Click(h); });
        connect(m_cancel.back(), &vbuFlatTextButton::Click, this, [this, h]() { cmdCancel_Click(h); });
        // Each holder starts out offering Enter, for adding, with Update hidden.
        m_update.back()->hide();
        auto* cover = new QFrame(page);
        cover->setObjectName(QStringLiteral("fraInputObscurer"));
        // A cover carries its tab number and a holder its holder number: on the Notes tab that is
        // 7 for the cover and 5 for the holder.
        cover->setProperty("Index", t);
        // Without a filled background the inputs beneath would show through the cover.
        cover->setAutoFillBackground(true);
        m_covers[t] = cover;
        cell->addWidget(holder, 0, 0);
        cell->addWidget(cover, 0, 0);
    }
    buildInputControls();
    // The starting state is the one a full RefreshData also leaves: no holding chosen, inputs
    // covered and the tabs disabled.
    showCovers(true);
    tabInputSelection->setEnabled(false);
}

// ---- Layout ----

void frmUserAssets::resizeEvent(QResizeEvent* event)
{
    SectionPage::resizeEvent(event);
    Form_Resize();
}

// Called from the page's resizeEvent and from the list's own resize in eventFilter. The remembered
// width makes the second call for the same width do nothing, so widths are shared out again only
// after a real change.
void frmUserAssets::Form_Resize()
{
    // The layout places the controls (also while the page is hidden); the list's columns share its width less
    // its scroll bar's room, so they never switch a scroll bar on or off.
    const int w = ListShareWidth(m_list);
    if (w == m_lastWidth)
        return;
    SetColumnWidths(m_list, kColumnWidths, false);
    m_lastWidth = w;
}

// ---- Refresh ----

void frmUserAssets::SignalRefreshRequired(bool ForceImmediate)
{
    setStale(true);
    if (ForceImmediate && !RefreshInhibit())
        Form_Activate();
}

void frmUserAssets::Form_Activate()
{
    if (!IsStale())
        return;
    // The dropdowns come first because reading the rows needs the asset type texts in
    // m_assetTypes. The stale mark goes last, so an error that escapes either step leaves the page
    // due for another load.
    RefreshDropdowns();
    RefreshData();
    setStale(false);
}


void frmUserAssets::RefreshData()
{
    // Passes all four arguments to reach the other overload: default order, no search, and a full
    // reload that also drops the selection.
    RefreshData(QString(), false, false, QVariantMap());
}

// Reads into a local list and hands it to the model in one step. An error from the read is
// reported here and not passed on, so callers cannot tell from an exception that the reload
// failed.
void frmUserAssets::RefreshData(const QString& OrderBy, bool Ascending, bool RefreshGridOnly, const QVariantMap& SQLPropertySearch)
{
    const PropertySearch search = PropertySearch::fromMap(SQLPropertySearch);
    m_list->hide();
    QList<HoldingRow> rows;
    bool failed = false;
    try {
        ReadHoldings(gDBAccess, OrderBy, Ascending, search, m_assetTypes, qm::Clock::today(), rows);
    } catch (const qm::QmError& e) {
        failed = true;
        ReportError(QStringLiteral("A problem occurred in refreshdata in form frmUserAssets ") + e.description(), -1, true);
    }
    // A failed reload still shows the rows read before the failure.
    m_model->setRows(std::move(rows));
    // The new rows arrive in the order they were read, so a column sort chosen by the user is
    // applied again with its old column and direction.
    if (m_listSorted)
        m_proxy->sort(m_proxy->sortColumn(), m_sortOrder);
    if (search.active)
        cmdRemoveFilter->show();
    // A full reload forgets the shown holding and covers the inputs. A grid-only or failed one
    // leaves the ids and the input tabs alone, so what the user has typed there survives.
    if (!RefreshGridOnly && !failed) {
        m_activeSelectionID = 0;
        m_activeSelectionTransactionAccount = 0;
        m_list->selectionModel()->clearSelection();
        m_list->setCurrentIndex(QModelIndex());
        showCovers(true);
        tabInputSelection->setEnabled(false);
    }
    // Counts the rows after loading, so three matches give "Properties & Assets [Filtered:3
    // items]".
    if (search.active)
        lblPageTitle->setText(kTitle + QStringLiteral(" [Filtered:") + QString::number(m_model->rowCount()) + QStringLiteral(" items]"));
    m_list->show();
}

// Two ways to sort: the current value column and the empty key read the rows again in the wanted
// order, while other columns are sorted in the proxy without touching the database.
void frmUserAssets::SortProperties(const QString& ColumnKey)
{
    if (ColumnKey.isEmpty() || ColumnKey == QLatin1String("CURRENTVALUE")) {
        m_listSorted = false;
        // Column -1 puts the proxy back into the model's own order; otherwise the old column sort
        // would hide the order of the new read.
        m_proxy->sort(-1);
        if (ColumnKey.isEmpty())
            RefreshData();
        else
            RefreshData(QStringLiteral("CurrentValue"), false);
        return;
    }
    const int column = int(HoldingColumnKeys().indexOf(ColumnKey));
    if (column < 0)
        return;
    const QString selected = SelectedKey();
    // One direction serves all columns and flips at each sort. It starts as descending, so the
    // first click sorts ascending, and a click on a different column after that sorts descending.
    m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_listSorted = true;
    m_proxy->sort(column, m_sortOrder);
    // Selecting the row again scrolls it into view at its new place.
    if (!selected.isEmpty())
        selectRow(selected);
}

int frmUserAssets::GetAssetCount() const
{
    return m_model->rowCount();
}

// ---- Selection ----

QStringList frmUserAssets::ShownKeys() const
{
    // Goes through the proxy, not the model, so the keys follow the order on screen.
    QStringList keys;
    for (int r = 0; r < m_proxy->rowCount(); ++r)
        keys << m_proxy->index(r, 0).data(HoldingsModel::KeyRole).toString();
    return keys;
}

QString frmUserAssets::SelectedKey() const
{
    const QModelIndexList rows = m_list->selectionModel() ? m_list->selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? QString() : rows.first().data(HoldingsModel::KeyRole).toString();
}

// Translates the model's row into the proxy's row, which differs once the list is sorted. An
// unknown key leaves the selection as it is.
void frmUserAssets::selectRow(const QString& key)
{
    const int sourceRow = m_model->rowOf(key);
    if (sourceRow < 0)
        return;
    const QModelIndex index = m_proxy->mapFromSource(m_model->index(sourceRow, 1));
    // The whole row must be selected, since SelectedKey relies on selectedRows, which ignores rows
    // that are only partly selected.
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_list->scrollTo(index);
}

void frmUserAssets::SetSelectedItem(int ItemID, const QString& ItemType)
{
    if (IsStale())
        Form_Activate();
    // Builds the row key from type and id: "PROP" with 12 gives "P12". The omitted type, an empty
    // text, also ends in error 5.
    QString key;
    if (ItemType == QLatin1String("PROP"))
        key = QStringLiteral("P") + QString::number(ItemID);
    else if (ItemType == QLatin1String("ASSE"))
        key = QStringLiteral("A") + QString::number(ItemID);
    else
        qm::RaiseError(5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("SetSelectedItem"));
    // Checked before anything is selected, so a missing holding raises the error with the old
    // selection intact.
    if (m_model->rowOf(key) < 0)
        qm::RaiseError(35601, QStringLiteral("Element not found"), QStringLiteral("SetSelectedItem"));
    selectRow(key);
    // Called directly, because selecting a row that is already current signals no change and the
    // holding might not be shown.
    lstProperties_ItemClick(key);
}

void frmUserAssets::lstProperties_ItemClick(const QString& key)
{
    // Keys without a row are ignored, such as the empty key that an invalid index gives when the
    // list loses its current row.
    if (m_model->rowOf(key) < 0)
        return;
    showHolding(key);
}

// The kind comes from the first letter of the selected row's key, the id check only from
// m_activeSelectionID. Empty means no holding is shown; an id without a selected row raises error
// 91.
QString frmUserAssets::GetSelectedItemType() const
{
    if (m_activeSelectionID == 0)
        return QString();
    const QString key = SelectedKey();
    if (key.isEmpty())
        qm::RaiseError(91, QStringLiteral("Object variable or With block variable not set"), QStringLiteral("GetSelectedItemType"));
    if (key.startsWith(QLatin1Char('A')))
        return QStringLiteral("ASSE");
    if (key.startsWith(QLatin1Char('P')))
        return QStringLiteral("PROP");
    return QString();
}

QString frmUserAssets::GetSelectedAssetDisplayName()
{
    if (!gDBAccess)
        return QString();
    QVariant name;
    // Properties and assets are numbered in separate tables, so the id alone is ambiguous and the
    // kind picks the table. Error 91 from GetSelectedItemType passes through to the caller.
    const bool property = GetSelectedItemType() == QLatin1String("PROP");
    const int status = property
        ? gDBAccess->GetField(QStringLiteral("PropertyName"), name, QStringLiteral("tblProperties"),
                              QStringLiteral("SELECT * FROM tblProperties WHERE PropertyID=?"), {m_activeSelectionID})
        : gDBAccess->GetField(QStringLiteral("AssetName"), name, QStringLiteral("tblAssets"),
                              QStringLiteral("SELECT * FROM tblAssets WHERE AssetID=?"), {m_activeSelectionID});
    return status == 0 && !name.isNull() ? name.toString() : QString();
}

void frmUserAssets::openTransactions()
{
    if (m_activeSelectionID == 0)
        return;
    frmMain* main = frmMain::instance();
    if (!main)
        return;
    // The account is set before the page is brought up. The page is reached by method name only,
    // so a missing SetDisplayedAccount shows up at run time as a log entry, and the page still
    // opens.
    if (QWidget* page = main->UserForm(QStringLiteral("Transactions")))
        if (!QMetaObject::invokeMethod(page, "SetDisplayedAccount", Q_ARG(int, m_activeSelectionTransactionAccount)))
            LogError(0, QStringLiteral("The Transactions page offers no SetDisplayedAccount"));
    main->SetUserForm(QStringLiteral("Transactions"), false);
    main->SetNavBarForm(QStringLiteral("Transactions"));
}

// ---- Input area ----

bool frmUserAssets::CoversShown() const
{
    for (QFrame* cover : m_covers)
        if (cover && cover->isHidden())
            return false;
    return true;
}

QString frmUserAssets::PageTitle() const
{
    return lblPageTitle->text();
}

void frmUserAssets::showCovers(bool shown)
{
    for (QFrame* cover : m_covers) {
        if (!cover)
            continue;
        cover->setVisible(shown);
        // Holder and cover lie in the same cell, so the cover has to be on top to hide the inputs.
        if (shown)
            cover->raise();
    }
}



// The index is ignored: Cancel on one tab drops the whole entry, and the Escape key passes -1. The
// ids are zeroed before the inputs are cleared, so by then no holding counts as shown.
void frmUserAssets::cmdCancel_Click(int)
{
    m_activeSelectionID = 0;
    m_activeSelectionTransactionAccount = 0;
    InputFrameClear(false);
}

// ---- Keys and mouse ----

qm::shell::NavBarForm* frmUserAssets::navBar() const
{
    frmMain* main = frmMain::instance();
    // Null while there is no main window; callers must check.
    return main ? main->NavBar(kSection) : nullptr;
}

void frmUserAssets::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (tabInputSelection->isEnabled()) {
            // Turns the tab number into a holder number. Tabs 0 to 4 match their holders, and
            // Notes gives min(7, 5) = 5. The two tabs without a holder also give 5.
            const int holder = std::min(tabInputSelection->currentIndex(), int(m_holders.size()) - 1);
            // A shown holding is written back; with none shown, the inputs are added as a new one.
            if (m_activeSelectionID != 0)
                cmdUpdate_Click(holder);
            else
                cmdEnter_Click(holder);
        }
        break;
    case Qt::Key_Insert:
        if (qm::shell::NavBarForm* bar = navBar())
            bar->lblSideBarActions_Click(0);
        break;
    case Qt::Key_Escape:
        cmdCancel_Click(-1);
        break;
    default:
        break;
    }
    // The base class receives the key as well, including those acted on above.
    SectionPage::keyPressEvent(event);
}

bool frmUserAssets::eventFilter(QObject* watched, QEvent* event)
{
    // The list can change width apart from the page's own resize event, so its columns are checked
    // here too.
    if (watched == m_list && event->type() == QEvent::Resize)
        Form_Resize();
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Needs a shown holding, not just a highlighted row.
        if (key->key() == Qt::Key_Delete && m_activeSelectionID > 0)
            DeleteProperty(0, QString());
    }
    // Matched by object name, so any watched control called picPictures opens the image browser on
    // a left click.
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == QLatin1String("picPictures")
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        cmdLaunchImageBrowser_Click();
    // Mouse events of a tree view go to its viewport, not to the view itself, hence the different
    // object from the key check above.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton)
            qm::shell::frmPopups::instance()->Popup(QStringLiteral("mnuPropertyGrid"), mouse->globalPosition().toPoint());
    }
    // The handlers above do not consume the event; the base class decides whether it travels on to
    // the control.
    return SectionPage::eventFilter(watched, event);
}
