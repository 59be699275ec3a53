// The home page (see frmuserhome.h).
#include "home/frmuserhome.h"

#include "charts/qmchart.h"
#include "chartformat.h"
#include "clock.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "controls/vbutranstextbox.h"
#include "errorlog.h"
#include "lists/listroutines.h"
#include "mainwindow/frmmain.h"
#include "sections/sectionfactory.h"
#include "settings/appstate.h"
#include "settings/settings.h"
#include "support/modqmspecific.h"
#include "validation/validateform.h"
#include "visual.h"
#include "dialogs/messagedialogs.h"
#include "home/webbrowsercontrol.h"
#include "qmglobal.h"
#include "registry.h"
#include "settings/registrydefaults.h"
#include "web/shellcommands.h"
#include "web/webpages.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QToolBar>
#include <QFrame>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>

// Shows six panels of figures from the database and the exchange rates and, behind a view
// selector, a web view for the member area. A change signal marks the page stale, and
// Form_Activate reloads it, running the six steps in turn and once more if another signal came
// meanwhile. Functions in qm::home work out the figures; the code here puts them into lists whose
// rows keep a key, so that a click can open the item in its section. A tick in the task list is
// written to the data file, and m_checkChange stops the same click from opening the task as well.
// NavigateToWeb chooses between the built-in view and the user's own browser.
QM_REGISTER_SECTION_PAGE("Home", frmUserHome)

namespace {

using qm::twipsToPixelsX;
using qm::twipsToPixelsY;

const QString kFormName = QStringLiteral("frmUserHome");
// The name by which the shared list code recognises the one list with tick boxes.
const QString kTasksList = QStringLiteral("lvwForthcomingTasks");
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kPictureKeyRole = Qt::UserRole + 2;
// These measures are in twips, as are the numbers given to twipsRect.
constexpr int kPanelWidth = 4600;
constexpr int kPanelHeight = 2295;
// The least height kept for the heading; a heading that wraps pushes the panels further down.
constexpr int kPageTop = 960;
// Equal to the height of the view selector, so the web view starts right under it.
constexpr int kWebTop = 390;

// Converts each of the four measures on its own: at 15 twips to the pixel (120, 360, 4365, 1455)
// becomes (8, 24, 291, 97).
QRect twipsRect(int x, int y, int w, int h)
{
    return QRect(twipsToPixelsX(x), twipsToPixelsY(y), twipsToPixelsX(w), twipsToPixelsY(h));
}

qm::shell::frmMain* mainWindow()
{
    return qm::shell::frmMain::instance();
}

// Raises error 91 when the rates are not there, so the reload that asked ends in its own catch.
// The return relies on RaiseError leaving by an exception.
clsExchangeRates& rates()
{
    auto* r = qobject_cast<clsExchangeRates*>(gExRate);
    if (!r)
        qm::RaiseError(91, QStringLiteral("Object variable or With block variable not set"), QStringLiteral("gExRate"));
    return *r;
}

// Same rule as rates(): either a usable database or an exception, never null.
clsADOAccess& database()
{
    if (!gDBAccess)
        qm::RaiseError(91, QStringLiteral("Object variable or With block variable not set"), QStringLiteral("gDBAccess"));
    return *gDBAccess;
}

void report(const QString& text)
{
    qm::shell::ReportError(text, -1, true);
}

} // namespace

frmUserHome::frmUserHome(QWidget* parent)
    : SectionPage(QStringLiteral("Home"), parent)
{
    setObjectName(kFormName);
    setAutoFillBackground(true);
    // The page must be able to take the focus: focusOutEvent depends on it, and so does the return
    // from the options in ListRowClicked.
    setFocusPolicy(Qt::StrongFocus);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, qm::colorFromVb(0xE7EFEF));
    setPalette(pal);

    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("imgLogo"));
    m_logo->setGeometry(twipsRect(0, 0, 885, 900));
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblPageTitle"));
    QFont tf = qm::formFont(14.25, true);
    m_title->setFont(tf);
    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::WindowText, qm::colorFromVb(0x800000));
    m_title->setPalette(titlePalette);
    m_title->setGeometry(twipsRect(1005, 0, 7095, 375));
    m_subtitle = new QLabel(this);
    m_subtitle->setObjectName(QStringLiteral("lblSubtitle"));
    m_subtitle->setWordWrap(true);
    m_subtitle->setGeometry(twipsRect(960, 360, 7335, 495));

    // Three parts make the scrolling: the viewport clips, the inner frame holds the panels and is
    // moved up behind it, and the bar belongs to the viewport so that it stays in place.
    m_viewport = new QFrame(this);
    m_viewport->setObjectName(QStringLiteral("fraPageContainer"));
    m_viewport->setFrameShape(QFrame::NoFrame);
    m_inner = new QFrame(m_viewport);
    m_inner->setObjectName(QStringLiteral("fraFormContainer"));
    m_inner->setFrameShape(QFrame::NoFrame);
    m_scroll = new QScrollBar(Qt::Vertical, m_viewport);
    m_scroll->setObjectName(QStringLiteral("scrFormContainer"));
    m_scroll->setMinimum(0);
    // The bar counts in twips, not pixels: a value of 1500 moves the panels up by 100 pixels at 15
    // twips to the pixel.
    m_scroll->setSingleStep(500);
    m_scroll->setPageStep(2000);
    // Both the change and the scroll move the panels (the bar's valueChanged covers both).
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int v) { m_inner->move(0, -twipsToPixelsY(v)); });

    const QStringList titles = {QStringLiteral("Portfolio Valuations"), QStringLiteral("Property Valuations"),
                                QStringLiteral("Asset Valuations"),     QStringLiteral("Forthcoming Tasks"),
                                QStringLiteral("Net Worth Forecast"),   QStringLiteral("Today's Statistics Roundup")};
    // The panel's number is used throughout: 0 to 2 are the totals, 3 the tasks, 4 the chart and 5
    // the statistics.
    for (int i = 0; i < 6; ++i) {
        auto* panel = new QFrame(m_inner);
        panel->setObjectName(QStringLiteral("fraObjectContainer"));
        panel->setProperty("Index", i);
        panel->setAutoFillBackground(true);
        QPalette pp = panel->palette();
        pp.setColor(QPalette::Window, qm::colorFromVb(i == 4 ? 0xE7EFEF : 0xFFD3D3));
        panel->setPalette(pp);
        panel->resize(twipsToPixelsX(kPanelWidth), twipsToPixelsY(kPanelHeight));
        // Siblings are painted in the order they are made, so the band comes first, then the
        // shadow, then the title on top.
        auto* band = new QLabel(panel);
        band->setObjectName(QStringLiteral("imgBaubleTitleBand"));
        band->setProperty("Index", i);
        band->setGeometry(twipsRect(0, 0, 4710, 330));
        band->setAutoFillBackground(true);
        QPalette bp = band->palette();
        bp.setColor(QPalette::Window, qm::colorFromVb(0x804000));
        band->setPalette(bp);
        QFont f = qm::formFont(9.75, true);
        auto* shadow = new QLabel(titles[i], panel);
        shadow->setObjectName(QStringLiteral("txtObjectTitleShadow"));
        shadow->setProperty("Index", i);
        shadow->setFont(f);
        QPalette sp = shadow->palette();
        sp.setColor(QPalette::WindowText, Qt::black);
        shadow->setPalette(sp);
        // Set slightly lower than the white title, so that the black copy shows as its shadow.
        shadow->move(twipsToPixelsX(30), twipsToPixelsY(30));
        auto* title = new QLabel(titles[i], panel);
        title->setObjectName(QStringLiteral("txtObjectTitle"));
        title->setProperty("Index", i);
        title->setFont(f);
        QPalette tp = title->palette();
        tp.setColor(QPalette::WindowText, Qt::white);
        title->setPalette(tp);
        title->move(twipsToPixelsX(45), 0);
        m_panels << panel;
    }

    addList(0, QStringLiteral("lvwPortfolioTotals"), {QStringLiteral("Item"), QStringLiteral("Total")}, {2650, 1500});
    addList(1, QStringLiteral("lvwPropertyTotals"), {QStringLiteral("Item"), QStringLiteral("Total")}, {2350, 1500});
    addList(2, QStringLiteral("lvwAssetTotals"), {QStringLiteral("Item"), QStringLiteral("Total")}, {2550, 1500});
    addList(3, kTasksList, {QStringLiteral("Item")}, {4100});
    // itemChanged comes for each change of an item, its colour included, not only for a tick. Code
    // that changes task items itself must therefore block the model's signals, as fillList and
    // TaskChecked do.
    connect(ListModel(kTasksList), &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        if (item->isCheckable())
            TaskChecked(item->data(kKeyRole).toString(), item->checkState() == Qt::Checked);
    });
    QTreeView* stats = addList(5, QStringLiteral("lvwStats"), {QStringLiteral("Item"), QStringLiteral("Value")}, {2700, 1400});
    // Taller than the other lists: it ends at 360 + 1575 = 1935, just above the panel's link at
    // 1980.
    stats->setGeometry(twipsRect(120, 360, 4365, 1575));

    // Only the first four panels have this note; its index is the noItemsIndex that the reload
    // methods pass.
    for (int i = 0; i < 4; ++i) {
        auto* none = new QLineEdit(QStringLiteral("There are no items to show."), m_panels[i]);
        none->setObjectName(QStringLiteral("txtNoItems"));
        none->setProperty("Index", i);
        none->setFrame(false);
        none->setEnabled(false);
        none->setAlignment(Qt::AlignCenter);
        none->setGeometry(twipsRect(120, 360, 4335, 285));
        none->hide();
        m_noItems << none;
    }

    // Made before the chart and so beneath it: it can be seen whenever the chart is hidden.
    auto* calculating = new QLabel(QStringLiteral("Calculating..."), m_panels[4]);
    calculating->setObjectName(QStringLiteral("lblCalculating"));
    calculating->setAlignment(Qt::AlignCenter);
    calculating->setGeometry(twipsRect(1080, 1080, 2415, 255));

    m_chart = new qm::QmChart(m_panels[4]);
    m_chart->setObjectName(QStringLiteral("chtNetWorth"));
    // The panel's link sits below the chart's drawing area.
    m_chart->setGeometry(twipsRect(0, 330, kPanelWidth, 1620));
    // Looks the rates up itself instead of calling rates(), because a tip is asked for outside the
    // reloads, where nothing would catch the exception. Without rates the tip is empty.
    m_chart->SetPointTip([](int, int, double value) {
        auto* r = qobject_cast<clsExchangeRates*>(gExRate);
        return r ? r->FormatInCurrency(value, gDefaultHomeCurrency, 0) : QString();
    });
    m_chart->hide();

    const QList<std::tuple<int, QString, QString, QString>> links = {
        {0, QStringLiteral("cmdManagePortfolios"), QStringLiteral("Manage portfolios..."), QStringLiteral("Property Overview")},
        {4, QStringLiteral("cmdViewForecasts"), QStringLiteral("View other forecasts..."), QStringLiteral("Projections")},
        {5, QStringLiteral("cmdViewReports"), QStringLiteral("View other reports..."), QStringLiteral("Reports")},
    };
    for (const auto& [panel, name, caption, section] : links) {
        auto* link = new vbuTransTextBox(m_panels[panel]);
        link->setObjectName(name);
        link->setCaption(caption);
        link->setForeColor(0x400000);
        link->setGeometry(twipsRect(120, 1980, 2400, 255));
        // The lambda outlives the loop, so it holds a copy of its own.
        const QString target = section;
        connect(link, &vbuTransTextBox::Click, this, [this, target] {
            // The overview is switched to its view 1 before it comes forward. A click in the
            // portfolio list does the same.
            if (target == QLatin1String("Property Overview"))
                if (auto* main = mainWindow())
                    if (QObject* overview = main->UserForm(target))
                        QMetaObject::invokeMethod(overview, "ChangeView", Q_ARG(int, 1));
            goToSection(target);
        });
    }

    // The view selector: the dashboard and the member area (its caption, tool tip and tag from the store).
    m_selector = new QToolBar(this);
    m_selector->setObjectName(QStringLiteral("toolViewSelector"));
    m_selector->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_selector->resize(twipsToPixelsX(3285), twipsToPixelsY(390));
    QAction* homeButton = m_selector->addAction(QStringLiteral("My Homepage  "));
    homeButton->setToolTip(QStringLiteral("Click here to see a summary of your holdings"));
    // An installation without its own channel keeps the button's design caption and tool tip.
    auto channel = [](const char* value, const char* design) {
        const QString stored = GetRegString(HKEY_LOCAL_MACHINE, qm::kProgramRegistryKey, QString::fromLatin1(value));
        return stored.trimmed().isEmpty() ? QString::fromLatin1(design) : stored;
    };
    QAction* webButton = m_selector->addAction(channel("ChannelName", "Member Area"));
    webButton->setObjectName(QStringLiteral("WEBCHANNEL"));
    webButton->setToolTip(channel("ChannelDescription", "Click here to use the Internet member area"));
    webButton->setData(GetRegString(HKEY_LOCAL_MACHINE, qm::kProgramRegistryKey, QStringLiteral("ChannelAddress")));
    // Button numbers start at 1: the index is read after the button is added, which gives 1 for
    // the home page and 2 for the member area, as toolViewSelector_ButtonClick expects.
    for (QAction* button : {homeButton, webButton}) {
        button->setCheckable(true);
        button->setProperty("Index", int(m_selectorButtons.size()) + 1);
        m_selectorButtons << button;
        const int index = int(m_selectorButtons.size());
        connect(button, &QAction::triggered, this, [this, index] { toolViewSelector_ButtonClick(index); });
    }
    // setChecked does not send triggered, so the handler does not run while the page is still
    // being built.
    homeButton->setChecked(true);

    // The member-area view: its browser engine starts when it is first shown or asked for a page; its first
    // page is the program folder's "preload.htm".
    m_web = new qm::home::WebBrowserControl(this);
    m_web->setObjectName(QStringLiteral("WebBrowser"));
    m_web->SetFirstPage(QUrl::fromLocalFile(qm::programFolder() + QStringLiteral("/preload.htm")));
    // Navigation complete: the page keeps the document shown (its address); a failed navigation keeps the one
    // before, and the shown page's script errors come to objWind_onerror.
    connect(m_web, &qm::home::WebBrowserControl::NavigateComplete, this, [this](const QUrl& address) { m_webAddress = address.toString(); });
    connect(m_web, &qm::home::WebBrowserControl::ScriptError, this, &frmUserHome::objWind_onerror);
    m_web->hide();

    m_clickTimer = new QTimer(this);
    m_clickTimer->setObjectName(QStringLiteral("ClickTimer"));
    // The timer repeats, so while it runs a tick's mark lasts 200 ms at the longest. A tick whose
    // click never arrives cannot swallow a much later one.
    m_clickTimer->setInterval(200);
    connect(m_clickTimer, &QTimer::timeout, this, [this] { m_checkChange = false; });
    // Makes the first activation load the data.
    setStale(true);
}

namespace {

// Row heights for wrapped texts: a tree view measures a row without its column's width, so this delegate
// measures each cell at its column's present width.
class ColumnWidthDelegate : public QStyledItemDelegate {
public:
    // The view is also the parent, because setItemDelegate does not take ownership.
    explicit ColumnWidthDelegate(QTreeView* view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem measured = option;
        // The present width, so the result is only right until the column changes; addList has the
        // rows laid out again when that happens.
        int width = m_view->header()->sectionSize(index.column());
        // The style wraps within the cell less its margins, but not less a tick box: that is taken off here.
        if (index.data(Qt::CheckStateRole).isValid())
            width -= m_view->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_view) +
                     2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1);
        // Only the width counts for the wrapping, the height of 1 is a placeholder. The lower
        // bound keeps a very narrow column from giving an empty or negative width.
        measured.rect = QRect(0, 0, std::max(1, width), 1);
        return QStyledItemDelegate::sizeHint(measured, index);
    }

private:
    QTreeView* m_view;
};

} // namespace

// Makes one panel's list together with its model. The caller names it, and that name is how
// List(), reload() and ListRowClicked find it again, so names must differ. The number of headings
// sets the number of columns.
QTreeView* frmUserHome::addList(int panel, const QString& name, const QStringList& headings, const QList<int>& widths)
{
    auto* model = new QStandardItemModel(0, int(headings.size()), this);
    model->setObjectName(name + QStringLiteral("Model"));
    model->setHorizontalHeaderLabels(headings);
    auto* list = new QTreeView(m_panels[panel]);
    list->setObjectName(name);
    list->setModel(model);
    list->setRootIsDecorated(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setGeometry(twipsRect(120, 360, 4365, 1455));
    for (int c = 0; c < widths.size(); ++c)
        list->setColumnWidth(c, twipsToPixelsX(widths[c]));
    QPalette lp = list->palette();
    // The list takes its panel's colour and so blends into it; the panel's palette must be set
    // before.
    lp.setColor(QPalette::Base, m_panels[panel]->palette().color(QPalette::Window));
    lp.setColor(QPalette::Text, qm::colorFromVb(0x400000));
    list->setPalette(lp);
    FlattenListViewHeader(list);
    // The names take what the amounts (as wide as they are) leave, and wrap onto a second line where even
    // that is too little: no text of a panel is cut short.
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < headings.size(); ++c)
        header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    list->setWordWrap(true);
    list->setUniformRowHeights(false);
    list->setItemDelegate(new ColumnWidthDelegate(list));
    // A row's height follows its text's lines at the column's present width.
    connect(header, &QHeaderView::sectionResized, list, [list] {
        // Queued, so the rows are measured after the header has finished resizing and not in the
        // middle of it.
        QMetaObject::invokeMethod(list, "doItemsLayout", Qt::QueuedConnection);
    });
    // Mouse events of a tree view arrive at its viewport, not at the view itself.
    list->viewport()->installEventFilter(this);
    m_lists << list;
    return list;
}

bool frmUserHome::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        for (QTreeView* list : m_lists)
            if (watched == list->viewport()) {
                // Runs after the list has handled the release, so a check box's change comes first.
                const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
                // The event is gone by the time the timer fires, so position and name are copied.
                // The QPointer covers a list destroyed in between.
                const QString name = list->objectName();
                QPointer<QTreeView> guard(list);
                QTimer::singleShot(0, this, [this, guard, name, pos] {
                    if (!guard)
                        return;
                    const QModelIndex index = guard->indexAt(pos);
                    // The key sits in column 0, so a click on the amount opens the item as well. A
                    // click below the last row passes an empty key, which still lets
                    // ListRowClicked drop the tick's mark.
                    ListRowClicked(name, index.isValid() ? index.siblingAtColumn(0).data(kKeyRole).toString() : QString());
                });
                break;
            }
    // The release is only noted, not eaten: the list must handle it to tick the box.
    return SectionPage::eventFilter(watched, event);
}

QTreeView* frmUserHome::List(const QString& name) const
{
    for (QTreeView* l : m_lists)
        if (l->objectName() == name)
            return l;
    return nullptr;
}

QStandardItemModel* frmUserHome::ListModel(const QString& name) const
{
    QTreeView* l = List(name);
    // An unknown name gives nullptr; fillList and TaskChecked use the result unchecked and so need
    // a name made by addList.
    return l ? qobject_cast<QStandardItemModel*>(l->model()) : nullptr;
}

// Replaces all rows of a list. A noItemsIndex of 0 to 3 shows or hides that panel's note by
// whether there are rows; -1 leaves the notes as they are.
void frmUserHome::fillList(const QString& name, const QList<qm::home::HomeRow>& rows, int noItemsIndex)
{
    QStandardItemModel* model = ListModel(name);
    const bool tasks = name == kTasksList;
    // Without the block, changes to the items could reach TaskChecked and be written to the data
    // file as if the user had ticked them.
    QSignalBlocker block(model);
    model->removeRows(0, model->rowCount());
    for (const auto& row : rows) {
        auto* item = new QStandardItem(row.text);
        item->setData(row.key, kKeyRole);
        QList<QStandardItem*> cells{item};
        if (tasks) {
            // Boxes start unticked, whatever was ticked before the reload.
            item->setCheckable(true);
            item->setCheckState(Qt::Unchecked);
            if (row.high) {
                item->setData(QStringLiteral("HIGH"), kPictureKeyRole);
                item->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
            }
        } else {
            cells << new QStandardItem(row.value);
        }
        model->appendRow(cells);
    }
    // The view has heard nothing of the removed and added rows, so it is told once here. The
    // signals must be released first, or this one would be lost too.
    block.unblock();
    emit model->layoutChanged();
    if (noItemsIndex >= 0)
        m_noItems[noItemsIndex]->setVisible(rows.isEmpty());
}

void frmUserHome::reload(const QString& list, int noItemsIndex, const QString& failure,
                         const std::function<QList<qm::home::HomeRow>(qm::home::ReloadProgress&)>& body)
{
    // The list is cleared first; when a step fails, the rows made before it stay.
    qm::home::ReloadProgress progress;
    // The step shown when the failure comes before the body has set one of its own.
    progress.step = 30;
    // The -1 keeps the "no items" note from flashing up while the rows are still being fetched.
    fillList(list, {}, -1);
    try {
        const QList<qm::home::HomeRow> rows = body(progress);
        fillList(list, rows, noItemsIndex);
        // Kept in the same order as the model's rows, since TaskChecked looks a task up by its row
        // number. The catch below must do the same for the rows it shows.
        if (list == kTasksList)
            m_taskRows = rows;
    } catch (const std::exception&) {
        fillList(list, progress.rows, -1);
        if (list == kTasksList)
            m_taskRows = progress.rows;
        // The parts are joined without a blank, so a failure at the first step reads "... in form
        // frmUserHomeERL 30".
        report(failure + kFormName + QStringLiteral("ERL ") + QString::number(progress.step));
    }
}

void frmUserHome::ReloadPortfolioTotals()
{
    // The 0 is the panel's own number, which is also that of its "no items" note; the next three
    // methods pass 1, 2 and 3. The lambda asks for database() and rates() inside reload's try, so
    // a missing one is reported and not thrown at the caller.
    reload(QStringLiteral("lvwPortfolioTotals"), 0, QStringLiteral("A problem in reload portfolio totals occurred in form "),
           [](qm::home::ReloadProgress& p) { return qm::home::PortfolioTotals(database(), rates(), gDefaultHomeCurrency, &p); });
}

void frmUserHome::ReloadPropertyTotals()
{
    reload(QStringLiteral("lvwPropertyTotals"), 1, QStringLiteral("A problem occurred in reloadpropertytotals form "),
           [](qm::home::ReloadProgress& p) { return qm::home::PropertyTotals(database(), rates(), gDefaultHomeCurrency, &p); });
}

void frmUserHome::ReloadAssetTotals()
{
    reload(QStringLiteral("lvwAssetTotals"), 2, QStringLiteral("A problem occurred in reloadassettotals in form "),
           [](qm::home::ReloadProgress& p) { return qm::home::AssetTotals(database(), rates(), gDefaultHomeCurrency, &p); });
}

void frmUserHome::ReloadForthcomingTasks()
{
    // Needs no exchange rates, only the day from which the tasks count as forthcoming.
    reload(kTasksList, 3, QStringLiteral("A problem occurred in reloadforthcomingtasks in form "),
           [](qm::home::ReloadProgress& p) { return qm::home::ForthcomingTasks(database(), qm::Clock::today(), &p); });
}

void frmUserHome::ReloadStatisticSummary()
{
    // Nothing here is reported: a figure that cannot be had stays empty.
    try {
        // The user's defaults are copied at each reload, so changed options show at the next one.
        qm::home::StatisticSettings settings;
        settings.inflation = gDefaultInflation;
        settings.annuityRate = gDefaultAnnuityRate;
        settings.growthForUnspecified = gDefaultGrowthForUnspecified;
        settings.desiredIncome = gDefaultDesiredRetirementIncome;
        settings.currentAge = gDefaultRetirementCurrentAge;
        // The rows are worked out before fillList touches the list, so an error leaves the old
        // ones standing. This panel has no note, hence the -1.
        fillList(QStringLiteral("lvwStats"),
                 qm::home::StatisticRows(database(), rates(), gDefaultHomeCurrency, settings, qm::Clock::today()), -1);
    } catch (const qm::QmError& e) {
        LogError(e.number(), QStringLiteral("The statistics roundup could not be filled: ") + e.description());
    }
}

void frmUserHome::ReloadNetWorth()
{
    try {
        m_chart->SetRepaint(false);
        // Hiding the chart uncovers "Calculating...", and the events are run so that it is painted
        // before the slow work starts. User input is held back so that no click comes in half way.
        m_chart->hide();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        clsExchangeRates& r = rates();
        const qm::home::NetWorthForecast forecast =
            qm::home::NetWorth(database(), r, gDefaultHomeCurrency, qm::Clock::today());
        // One row for each value with a single cell, so the labels and rows must run in step.
        QList<QList<qm::QmChart::Cell>> rows;
        for (double v : forecast.values)
            rows.append(QList<qm::QmChart::Cell>{qm::QmChart::Cell(v)});
        SetChartCurrencyFormat(r, m_chart->chart(), 0, gDefaultHomeCurrency);
        m_chart->SetData(forecast.labels, rows);
        m_chart->show();
        m_chart->SetRepaint(true);
    } catch (const qm::QmError&) {
        report(QStringLiteral("A problem occurred in ReloadNetWorth in form ") + kFormName);
    }
}

// The order of the steps is that of the panels, except that the statistics come before the chart,
// which needs a longer calculation.
void frmUserHome::RefreshData()
{
    const QList<std::function<void()>> steps = {
        [this] { ReloadPortfolioTotals(); }, [this] { ReloadPropertyTotals(); }, [this] { ReloadAssetTotals(); },
        [this] { ReloadForthcomingTasks(); }, [this] { ReloadStatisticSummary(); }, [this] { ReloadNetWorth(); }};
    for (const auto& step : steps) {
        step();
        // Lets each panel appear as soon as it is filled. Other events than input can run here
        // too, a change signal among them, which is why Form_Activate and SignalRefreshRequired
        // look at m_reloading.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void frmUserHome::SignalRefreshRequired(bool ForceImmediate)
{
    // Set in each case, so that a signal that may not reload now is made good at the next
    // activation.
    setStale(true);
    if (m_reloading) {
        // The running reload reads this after its last step and starts over; a second reload
        // nested in the first would fill the same lists twice at once.
        m_reloadQueued = true;
        return;
    }
    // While refreshing is inhibited even a forced signal only leaves the page stale.
    if (ForceImmediate && !RefreshInhibit())
        Form_Activate();
}

void frmUserHome::Form_Activate()
{
    // The number of the last step reached, for the error text: an error that escapes RefreshData
    // is reported with 150.
    int erl = 20;
    try {
        // The heading is set at each activation, stale or not, since the date and the owner's name
        // can change without a data change.
        m_title->setText(qm::home::HomePageTitle(gDefaultOwnerName, qm::Clock::today(), gSampleFile));
        erl = 70;
        m_subtitle->setText(qm::home::HomePageSubtitle(gSampleFile));
        Form_Resize(); // the heading's lines follow its texts
        erl = 120;
        // Started again here because hideEvent stops it.
        m_clickTimer->start();
        erl = 130;
        // One reload at a time: a change signal that comes meanwhile runs one more after it.
        if (!IsStale() || m_reloading)
            return;
        m_reloading = true;
        // May be null; the page itself then stands in for the main window.
        QWidget* main = mainWindow();
        erl = 140;
        SetHourglass(main ? main : this, true, this);
        erl = 150;
        // Both flags are cleared before the work, not after it. If a signal comes during the
        // fourth step, m_reloadQueued is true at the end and all six steps run again; cleared
        // afterwards, that change would be missed.
        do {
            m_reloadQueued = false;
            setStale(false);
            RefreshData();
        } while (m_reloadQueued);
        m_reloading = false;
        erl = 270;
        SetHourglass(main ? main : this, false, this);
    } catch (const qm::QmError&) {
        // Without this the test above would turn away each later reload.
        m_reloading = false;
        report(QStringLiteral("A problem occurred in activate section in form ") + kFormName + QStringLiteral("ERL ") +
               QString::number(erl));
    }
}

void frmUserHome::hideEvent(QHideEvent* event)
{
    SectionPage::hideEvent(event);
    // No ticks can be made while the page is hidden; Form_Activate starts the timer again.
    m_clickTimer->stop();
}

void frmUserHome::focusOutEvent(QFocusEvent* event)
{
    SectionPage::focusOutEvent(event);
    // A tick's mark does not outlive the focus. Starting a running timer begins its 200 ms anew.
    m_checkChange = false;
    m_clickTimer->start();
}

void frmUserHome::resizeEvent(QResizeEvent* event)
{
    SectionPage::resizeEvent(event);
    Form_Resize();
}

void frmUserHome::Form_Resize()
{
    // Keeps to the right edge, but does not leave the left one when the window is narrower than
    // the selector.
    m_selector->move(std::max(0, width() - m_selector->width()), 0);
    // The title keeps left of the view selector, on a second line where one is too short for it (a long name,
    // a narrow window); the line under it follows, and the panels start below both.
    const int gap = twipsToPixelsX(120);
    // At 15 twips to the pixel and a page 700 wide, the selector (219) starts at 481 and the title
    // has 481 - 8 - 67 = 406 pixels. At 800 wide the room is 506 and the title stops at its full
    // 473.
    const int titleRoom = std::max(twipsToPixelsX(2000), m_selector->x() - gap - m_title->x());
    const int titleWidth = std::min(twipsToPixelsX(7095), titleRoom);
    // Must be set before the height is asked for: a label without word wrap has no height for a
    // width.
    m_title->setWordWrap(QFontMetrics(m_title->font()).horizontalAdvance(m_title->text()) > titleWidth);
    m_title->setGeometry(m_title->x(), 0, titleWidth,
                         std::max(twipsToPixelsY(375), m_title->wordWrap() ? m_title->heightForWidth(titleWidth) : 0));
    // Usually just under the one-line title; a title of two lines pushes it down.
    const int subtitleTop = std::max(twipsToPixelsY(360), m_title->geometry().bottom() + 1);
    // Below the selector the line may run almost to the page's edge; beside it, it must end a gap
    // before the selector.
    const int subtitleRight = subtitleTop > m_selector->geometry().bottom() ? width() - gap : m_selector->x() - gap;
    const int subtitleWidth = std::max(twipsToPixelsX(2000), std::min(twipsToPixelsX(7335), subtitleRight - m_subtitle->x()));
    m_subtitle->setGeometry(m_subtitle->x(), subtitleTop, subtitleWidth,
                            std::max(twipsToPixelsY(495), m_subtitle->heightForWidth(subtitleWidth)));
    // At 15 twips to the pixel a one-line title ends at 25 and the subtitle at 58; with the 4
    // pixels of space that makes 62, so the minimum of 64 applies.
    const int top = std::max(twipsToPixelsY(kPageTop), m_subtitle->geometry().bottom() + 1 + twipsToPixelsY(60));
    m_viewport->setGeometry(0, top, width(), std::max(0, height() - top));
    // Must come before the scroll range is worked out, because it sets the height of the inner
    // frame.
    LayoutPanels();
    const int sw = m_scroll->sizeHint().width();
    m_scroll->setGeometry(m_viewport->width() - sw, 0, sw, m_viewport->height());
    // The inner frame is the bar's sibling and could otherwise cover it.
    m_scroll->raise();
    // The range is the part that does not fit: panels of 7200 twips in a view of 6000 give a
    // maximum of 1200, and panels that fit give 0.
    const double innerTwips = qm::pixelsToTwipsY(m_inner->height());
    const double viewTwips = qm::pixelsToTwipsY(m_viewport->height());
    // The bar's range is 16-bit.
    m_scroll->setMaximum(innerTwips >= viewTwips ? std::min(32767, int(innerTwips - viewTwips)) : 0);
    // The web view ignores the heading and fills all the space under the selector.
    const int webTop = twipsToPixelsY(kWebTop);
    m_web->setGeometry(0, webTop, width(), std::max(0, height() - webTop));
}

void frmUserHome::LayoutPanels()
{
    // The bar's width is taken off even when there is nothing to scroll, so the panels do not
    // shift when scrolling becomes necessary.
    const int W = int(qm::pixelsToTwipsX(width() - m_scroll->sizeHint().width()));
    // Calls the free function in qm::home, not this method. It works in twips and returns a place
    // for each panel in the order of m_panels.
    const qm::home::PanelLayout layout = qm::home::LayoutPanels(W, kPanelWidth, kPanelHeight, int(m_panels.size()));
    for (int i = 0; i < m_panels.size(); ++i)
        m_panels[i]->move(twipsToPixelsX(layout.places[i].x()), twipsToPixelsY(layout.places[i].y()));
    m_inner->resize(twipsToPixelsX(layout.innerWidth), twipsToPixelsY(layout.innerHeight));
}

// Switches the side bar and the page together; one key names both.
void frmUserHome::goToSection(const QString& key)
{
    if (auto* main = mainWindow()) {
        main->SetNavBarForm(key);
        main->SetUserForm(key, false);
    }
}

void frmUserHome::ListRowClicked(const QString& listName, const QString& key)
{
    // A click on a tick box arrives here after TaskChecked has set the mark: it is used up and the
    // task is not opened. A click on the task's text finds no mark and goes on.
    if (listName == kTasksList && m_checkChange) {
        m_checkChange = false;
        return;
    }
    auto* main = mainWindow();
    // Rows without a key, and the empty space of a list, open nothing.
    if (key.isEmpty() || !main)
        return;
    const int id = qm::home::RowKeyId(key);
    try {
        // The order counts: the view is chosen first, then the section comes forward, then the
        // item is selected, and only then can the selected item be expanded.
        if (listName == QLatin1String("lvwPortfolioTotals")) {
            const QString overview = QStringLiteral("Property Overview");
            if (QObject* page = main->UserForm(overview))
                QMetaObject::invokeMethod(page, "ChangeView", Q_ARG(int, 1));
            goToSection(overview);
            main->SetSelectedItem(overview, id, QStringLiteral("PORT"));
            if (QObject* page = main->UserForm(overview))
                QMetaObject::invokeMethod(page, "ExpandSelectedItem");
        } else if (listName == QLatin1String("lvwPropertyTotals") || listName == QLatin1String("lvwAssetTotals")) {
            const QString assets = QStringLiteral("Properties and Assets");
            goToSection(assets);
            // The first four characters of the key tell the kind of item, so one branch serves
            // properties and assets alike.
            main->SetSelectedItem(assets, id, key.left(4));
        } else if (listName == QLatin1String("lvwStats")) {
            // Among the statistics only the retirement age leads anywhere, to the options.
            if (key != QLatin1String("STAT:RETIREMENTAGE"))
                return;
            // The focus leaves this page before the options open and is taken back afterwards.
            if (QWidget* bar = main->NavBar(main->GetActiveNavBarForm()))
                bar->setFocus();
            main->mnuViewOptions_Click();
            setFocus();
        } else if (listName == kTasksList) {
            const QString tasks = QStringLiteral("Tasks");
            goToSection(tasks);
            if (QObject* page = main->UserForm(tasks)) {
                QMetaObject::invokeMethod(page, "SetView", Q_ARG(QString, QStringLiteral("TASK")));
                // A task ticked here stays in the list until the next reload. The task page may be
                // leaving completed tasks out, so its box for including them is set before the
                // task is selected.
                bool ticked = false;
                if (QStandardItemModel* model = ListModel(listName))
                    for (int r = 0; r < model->rowCount(); ++r)
                        if (model->item(r)->data(kKeyRole).toString() == key)
                            ticked = model->item(r)->checkState() == Qt::Checked;
                if (ticked)
                    if (auto* include = page->findChild<QCheckBox*>(QStringLiteral("chkIncludeCompleted")))
                        include->setChecked(true);
                // The task page selects with its filter cleared; a page without that member selects plainly.
                if (page->metaObject()->indexOfMethod("SetSelectedItem(int,bool)") >= 0)
                    QMetaObject::invokeMethod(page, "SetSelectedItem", Q_ARG(int, id), Q_ARG(bool, true));
                else
                    main->SetSelectedItem(tasks, id, QString());
            }
            // Any mark left over is dropped, so that the next click counts.
            m_checkChange = false;
        }
    } catch (const qm::QmError& e) {
        report(QStringLiteral("A problem occurred opening the item in form ") + kFormName + QStringLiteral(": ") +
               e.description());
    }
}

// Writes one tick to the data file and makes the row show the outcome. Reached through
// itemChanged, so before the click itself gets to ListRowClicked.
void frmUserHome::TaskChecked(const QString& key, bool ticked)
{
    const int id = qm::home::RowKeyId(key);
    // A key without a usable number stands for no task.
    if (id == 0)
        return;
    QStandardItemModel* model = ListModel(kTasksList);
    QStandardItem* item = nullptr;
    qm::home::HomeRow row;
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->item(r)->data(kKeyRole).toString() == key) {
            item = model->item(r);
            // The task as it was when the list was filled. value() gives an empty row instead of
            // failing should the row number be out of range.
            row = m_taskRows.value(r);
        }
    if (!item)
        return;
    // Set before the write, so that the click is held back whether the write succeeds or not.
    m_checkChange = true;
    // Starts as a failure: an exception leaves it at 1 and is handled like a refusal by the data
    // file. Only 0 means done.
    int status = 1;
    try {
        status = qm::home::SetTaskCompleted(database(), id, ticked, row.status, row.completed);
    } catch (const qm::QmError&) {
    }
    // The changes below would send itemChanged and come back into this method: putting a failed
    // tick back would be taken for the user unticking the task.
    QSignalBlocker block(model);
    if (status != 0) {
        // The box keeps showing what the data file holds.
        item->setCheckState(ticked ? Qt::Unchecked : Qt::Checked);
        report(QStringLiteral("The task could not be updated in the data file."));
        return;
    }
    // A ticked task turns light grey; unticked it is dark blue, as VB numbers have blue in the
    // high byte.
    item->setForeground(qm::colorFromVb(ticked ? 0xE0E0E0 : 0x800000));
    // Only a successful write is announced to the rest of the program.
    if (auto* main = mainWindow())
        main->NotifyOfUpdate(QStringLiteral("HOME"));
}

void frmUserHome::toolViewSelector_ButtonClick(int Index)
{
    // A checkable button toggles itself when pressed, so pressing the active one would switch it
    // off. The loop leaves exactly the chosen one down.
    for (int i = 0; i < m_selectorButtons.size(); ++i)
        m_selectorButtons[i]->setChecked(i + 1 == Index);
    if (Index == 1) {
        // Going back needs no reload: the panels were only covered, and the web view keeps its
        // page.
        m_web->hide();
        m_logo->show();
        m_title->show();
        return;
    }
    m_web->show();
    m_logo->hide();
    m_title->hide();
    // The web view is raised over the panels and the subtitle, then the selector over the web
    // view, so that the user can always get back.
    m_web->raise();
    m_selector->raise();
    m_selector->setFocus();
    // A press by the user opens the welcome page. NavigateToWeb calls this method too, just to
    // bring the view forward, and sets the flag so that the two do not call each other endlessly.
    if (!m_internalNavigation)
        NavigateToWeb(gWelcomeTarget);
}

// Opens either a given page or, when TargetPage is empty, the member-area page of the tag. A given
// page needs no account. Each early return leaves the present view as it was.
void frmUserHome::NavigateToWeb(const QString& TargetTag, const QString& TargetPage)
{
    QString address;
    bool memberArea = false;
    if (!TargetPage.isEmpty()) {
        address = qm::shell::WebPageAddress(TargetPage);
        // An empty result means the text was refused as a web address; that is logged without a
        // message to the user.
        if (address.isEmpty()) {
            LogError(0, QStringLiteral("An address that is not a web address was not opened on the home page."));
            return;
        }
    } else {
        // Nothing is asked or sent while the member area has no address, or one that is not https.
        const QString problem = qm::shell::MemberAreaProblem();
        if (!problem.isEmpty()) {
            qm::MessageOK(QStringLiteral("Member Area"), problem);
            return;
        }
        if (gOnlineUsername.isEmpty()) {
            // The dialog works on copies, so cancelling it leaves the stored account untouched.
            QString username = gOnlineUsername;
            QString password;
            if (!qm::shell::AskForOnlineAccount(this, username, password))
                return;
            gOnlineUsername = username.isEmpty() ? QStringLiteral("<none>") : username;
            gOnlinePassword = password;
        }
        memberArea = true;
        // The user's own browser is another program: its address goes on a command line that other users of
        // the computer can read, so it goes without the password and the member area asks for it there.
        address = qm::shell::MemberAreaAddress(TargetTag, gOnlineUsername, gDefaultBrowserInNewWindow ? QString() : gOnlinePassword);
    }
    if (gDefaultBrowserInNewWindow) {
        qm::shell::OpenUrl(address);
    } else {
        // The view comes forward before the page is asked for, with the flag keeping the welcome
        // page from being loaded first.
        m_internalNavigation = true;
        toolViewSelector_ButtonClick(2);
        m_internalNavigation = false;
        showWebPage(address, memberArea);
    }
    // Done after both ways of opening, since the address has been made by then.
    if (gOnlineUsername == QLatin1String("<none>"))
        gOnlineUsername.clear();
}

// memberArea comes from NavigateToWeb: true for an address made from a tag, false for a page given
// as TargetPage.
void frmUserHome::showWebPage(const QString& address, bool memberArea)
{
    // A member-area page is shown over https only, whatever it redirects or links to.
    m_web->Navigate(QUrl(address), memberArea);
}
