// The overview page (see frmuserpropertyviewer.h).
#include "frmuserpropertyviewer.h"
#include "visual.h"

#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "errorlog.h"
#include "mainwindow/frmmain.h"
#include "portfoliowizard.h"
#include "propertyviewer.h"
#include "sections/sectionfactory.h"
#include "settings/appstate.h"
#include "settings/settings.h"
#include "support/frmpopups.h"
#include "support/modqmspecific.h"
#include "support/sidebarlinks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QDropEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTreeView>

#include <utility>

// Shows the holdings in two trees stacked in one place, index 0 by property and 1 by portfolio,
// with m_view naming the one shown. Each node carries a key under KeyRole; clicks, menu entries
// and drops read the item's type and id back out of that key. Changes are written to the data file
// and the trees are then filled from it again, never edited row by row. A stale flag links the two
// halves: SignalRefreshRequired sets it, Form_Activate acts on it and PopulateTreeView clears it.
// View and icon size also live in shared defaults, which Form_Activate compares with the page's
// own state before filling.
QM_REGISTER_SECTION_PAGE("Property Overview", frmUserPropertyViewer)

using namespace qm::properties;

namespace {

const QString kSubtitlePortfolios = QStringLiteral(
    "Manage existing portfolios by dragging assets from one portfolio to another. Remove items from a portfolio by dragging onto "
    "the 'unassociated' link.");
const QString kSubtitleProperties = QStringLiteral(
    "View your holdings arranged by property. To view & manage your portfolios, switch to the Portfolio view by using the links to the left.");

// A drawn icon per icon key: a coloured tile with the key's first letter; the orphan kinds are hollow.
QIcon viewerIcon(const QString& key, int size)
{
    // Keys are matched exactly, and one that is not listed is drawn grey. Each orphan kind has the
    // colour of its plain kind, so the two differ only in being hollow or filled.
    static const QHash<QString, QColor> colours{
        {QStringLiteral("JOURNAL"), QColor(120, 90, 40)},   {QStringLiteral("TICK"), QColor(30, 150, 60)},
        {QStringLiteral("ASSET"), QColor(200, 150, 20)},    {QStringLiteral("TASK_HIGH"), QColor(200, 30, 30)},
        {QStringLiteral("PROPERTY"), QColor(30, 90, 170)},  {QStringLiteral("AGREEMENT"), QColor(90, 60, 150)},
        {QStringLiteral("EMPTYPROPERTY"), QColor(150, 150, 150)}, {QStringLiteral("CONTACT"), QColor(20, 130, 130)},
        {QStringLiteral("TASK"), QColor(60, 110, 200)},     {QStringLiteral("PORTFOLIO"), QColor(0, 0, 128)},
        {QStringLiteral("ORPHANPORTFOLIO"), QColor(0, 0, 128)}, {QStringLiteral("LOAN"), QColor(170, 60, 60)},
        {QStringLiteral("ORPHANCONTACT"), QColor(20, 130, 130)}, {QStringLiteral("ORPHANLOAN"), QColor(170, 60, 60)},
        {QStringLiteral("ORPHANTASK"), QColor(60, 110, 200)}, {QStringLiteral("ORPHANASSET"), QColor(200, 150, 20)}};
    // Holds one icon per key and size for the life of the program, for example under "LOAN16" and
    // "LOAN32", so a refill of the trees draws nothing twice.
    static QHash<QString, QIcon> cache;
    const QString cacheKey = key + QString::number(size);
    if (auto it = cache.constFind(cacheKey); it != cache.constEnd())
        return *it;
    QPixmap p(size, size);
    // A new pixmap starts with undefined contents; clearing it keeps the area outside the rounded
    // corners see-through.
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = colours.value(key, Qt::gray);
    const bool orphan = key.startsWith(QLatin1String("ORPHAN"));
    // The outline grows with the tile: 1.5 wide at 16 pixels, 2.5 at 32.
    painter.setPen(QPen(colour, size / 16.0 + 0.5));
    painter.setBrush(orphan ? QBrush(Qt::white) : QBrush(colour));
    painter.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 5.0, size / 5.0);
    QFont font = painter.font();
    // Whole-number division: 10 pixels of letter height on a 16 pixel tile, 21 on a 32 pixel one.
    font.setPixelSize(size * 2 / 3);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(orphan ? colour : Qt::white);
    // Six characters are cut off an orphan key before the letter is taken: "ORPHANLOAN" gives L,
    // as "LOAN" does, and not O.
    const QString letter = (orphan ? key.mid(6) : key).left(1);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, letter);
    // The painter would otherwise still be active on the pixmap while the icon copies it.
    painter.end();
    return *cache.insert(cacheKey, QIcon(p));
}

// The pointer of a move or copy over a place that takes the drop ("imgOLEAdd"): an arrow with a plus.
QPixmap dropPointer()
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPolygon arrow({QPoint(1, 1), QPoint(1, 17), QPoint(5, 13), QPoint(9, 21), QPoint(12, 20), QPoint(8, 12), QPoint(14, 12)});
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPolygon(arrow);
    painter.setBrush(QColor(0, 128, 0));
    painter.drawRect(QRect(16, 16, 14, 14));
    painter.setPen(QPen(Qt::white, 2));
    // The two bars cross at (23, 23), the middle of the green box, which starts at 16 and is 14
    // wide.
    painter.drawLine(QPoint(23, 19), QPoint(23, 27));
    painter.drawLine(QPoint(19, 23), QPoint(27, 23));
    return p;
}

// A tree whose drags carry the dragged rows' data; with a drop pointer set, a move or copy over a place that
// takes the drop shows that pointer, and places that take none show the no-drop pointer. The rows stay where
// they are when the drag ends: the page refills both trees from the data file after a drop.
class ViewerTree : public QTreeView {
public:
    using QTreeView::QTreeView;
    // Left null, the tree keeps the system's own drag pointers.
    QPixmap dropPointer;

protected:
    // Stands in for the item view's own startDrag, which removes the dragged rows from the model
    // after a completed move. Here the result of the drag is not looked at and no row is touched.
    void startDrag(Qt::DropActions supportedActions) override
    {
        const QModelIndexList indexes = selectedIndexes();
        if (indexes.isEmpty() || !model())
            return;
        // The model hands over a new object; setMimeData below passes its ownership to the drag.
        QMimeData* data = model()->mimeData(indexes);
        if (!data)
            return;
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        if (!dropPointer.isNull()) {
            drag->setDragCursor(dropPointer, Qt::MoveAction);
            drag->setDragCursor(dropPointer, Qt::CopyAction);
        }
        // exec returns only once the drag is over, and a drop may have refilled the models by
        // then. The indexes taken above must therefore not be used after this call.
        drag->exec(supportedActions, Qt::MoveAction);
    }
};

// Callers test the result for null and go on without the status bar or the notifications when
// there is no main window.
qm::shell::frmMain* mainWindow()
{
    return qm::shell::frmMain::instance();
}

} // namespace

// Builds the widgets and empty models without filling them from the data file; PopulateTreeView
// does that later. The models and trees must both exist before SetLargeIcons, and the title, tabs
// and trees before Form_Resize, so those two calls come last.
frmUserPropertyViewer::frmUserPropertyViewer(QWidget* parent) : SectionPage(QStringLiteral("Property Overview"), parent)
{
    setObjectName(QStringLiteral("frmUserPropertyViewer"));
    setWindowTitle(QStringLiteral("Properties and Assets"));
    // A child widget does not paint its own background by default, so the palette colour set below
    // needs this to show.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xE7));
    setPalette(pal);

    m_title = new QLabel(QStringLiteral("Properties & Portfolios"), this);
    m_title->setObjectName(QStringLiteral("Label12"));
    QFont titleFont = qm::formFont(14.25, true);
    m_title->setFont(titleFont);
    m_title->setStyleSheet(QStringLiteral("color: #000080;"));
    m_subtitle = new QLabel(
        QStringLiteral("View, manage and build your portfolios. View as a list of assets or arranged into portfolios."), this);
    m_subtitle->setObjectName(QStringLiteral("lblSubtitle"));
    m_subtitle->setWordWrap(true);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tabViewSelector"));
    m_tabs->addTab(QStringLiteral("Landlord Overview of Properties"));
    m_tabs->addTab(QStringLiteral("View && Manage Portfolios")); // a tab doubles an ampersand to show one
    m_tabs->setTabData(0, QStringLiteral("PROPERTY"));
    m_tabs->setTabData(1, QStringLiteral("PORTFOLIO"));
    m_tabs->setTabToolTip(0, QStringLiteral("An overview of all your properties in a single place"));
    m_tabs->setTabToolTip(1, QStringLiteral("View and mange your portfolios"));
    // Connected only after the tabs are added: the first addTab makes that tab current and emits
    // currentChanged, which would reach ChangeView while the trees are still null. The handler
    // counts tabs from 1, hence the + 1.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) { tabViewSelector_Click(tab + 1); });

    m_dropPicture = new QLabel(this);
    m_dropPicture->setObjectName(QStringLiteral("imgOLEAdd"));
    m_dropPicture->setPixmap(dropPointer());
    m_dropPicture->hide();
    for (int i = 0; i < 2; ++i) {
        m_models[i] = new ViewerModel(this);
        auto* tree = new ViewerTree(this);
        // Only the portfolio arrangement has the drop pointer; the property tree uses the system's own.
        if (i == 1)
            tree->dropPointer = m_dropPicture->pixmap();
        tree->setObjectName(QStringLiteral("tvwProperties"));
        tree->setProperty("Index", i);
        tree->setHeaderHidden(true);
        tree->setModel(m_models[i]);
        // Lets the tree measure one row and use that height for all, which holds because the rows
        // of a tree share one icon size.
        tree->setUniformRowHeights(true);
        tree->setSelectionMode(QAbstractItemView::SingleSelection);
        // An item view gets its mouse and drag events on the viewport, while key presses go to the
        // tree itself. That is why the portfolio tree is given a second filter below.
        tree->viewport()->installEventFilter(this);
        tree->setDragEnabled(true);
        tree->setDragDropMode(i == 1 ? QAbstractItemView::DragDrop : QAbstractItemView::DragOnly);
        tree->viewport()->setAcceptDrops(i == 1);
        if (i == 1)
            tree->installEventFilter(this); // Ctrl+X, Ctrl+V: the drag's move by keys
        connect(tree, &QTreeView::doubleClicked, this, [this] { tvwProperties_DblClick(); });
        m_trees[i] = tree;
    }
    // Matches the initial m_view of 0, so the property tree is the one showing until ChangeView is
    // called.
    m_trees[1]->hide();
    m_largeIcons = gDefaultViewerLargeIcons;
    SetLargeIcons(m_largeIcons);
    Form_Resize();
}

void frmUserPropertyViewer::SignalRefreshRequired(bool ForceImmediate)
{
    // Must come before Form_Activate, which returns at once for a page that is not stale.
    setStale(true);
    // Hidden, the page refills when it is next shown.
    const bool shown = window() == this ? isVisible() : isVisibleTo(window());
    if (ForceImmediate && shown && !RefreshInhibit())
        Form_Activate();
}

// Does nothing for a page that is up to date. For a stale one it first brings the icon size and
// the view in line with the shared defaults and fills last, so that the icons are made once in the
// right size.
void frmUserPropertyViewer::Form_Activate()
{
    if (!IsStale())
        return;
    if (qm::shell::NavBarForm* bar = SectionNavBar())
        if (auto* box = bar->findChild<QCheckBox*>(QStringLiteral("chkLargeIcons")))
            box->setChecked(gDefaultViewerLargeIcons);
    if (gDefaultViewerLargeIcons != m_largeIcons)
        SetLargeIcons(gDefaultViewerLargeIcons);
    // A default outside 0 and 1 does no harm: with 5, ChangeView shows the property tree and
    // writes 0 back to the default.
    if (gDefaultLastTreeView != m_view)
        ChangeView(gDefaultLastTreeView);
    PopulateTreeView();
}

void frmUserPropertyViewer::resizeEvent(QResizeEvent* event)
{
    SectionPage::resizeEvent(event);
    Form_Resize();
}

void frmUserPropertyViewer::Form_Resize()
{
    // Twips of the form's design, 15 to the pixel.
    m_title->setGeometry(8, 8, qMax(200, width() - 16), 26);
    m_subtitle->setGeometry(8, 36, qMax(200, width() - 16), 26);
    m_tabs->move(8, 64);
    const int top = 104;
    // Both trees get the same rectangle. A page of 800 by 600 gives 794 by 493, since 600 - 104 -
    // 3 = 493; the minimum of 100 means that on a page lower than 207 pixels the trees run past
    // its bottom edge.
    const QRect area(3, top, qMax(100, width() - 6), qMax(100, height() - top - 3));
    for (QTreeView* tree : m_trees)
        tree->setGeometry(area);
}

// Fills both trees whichever is shown, so ChangeView can swap them without reading the data file.
void frmUserPropertyViewer::PopulateTreeView()
{
    qm::shell::frmMain* main = mainWindow();
    if (main)
        main->SetStatusBar(QStringLiteral("Refreshing view..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Filling replaces the items, and with them the indexes, so the selection is remembered by key
    // and looked up again afterwards. A node that is gone is simply not chosen again.
    const QString selected[2] = {m_trees[0]->currentIndex().data(KeyRole).toString(),
                                 m_trees[1]->currentIndex().data(KeyRole).toString()};
    if (gDBAccess) {
        const MoneyFormat money = OwnCurrencyFormat();
        FillPropertyTree(*gDBAccess, *m_models[0], money);
        FillPortfolioTree(*gDBAccess, *m_models[1], money);
    } else {
        // With no data file open both trees are emptied, and the page still counts as up to date
        // below. It has to be marked stale again before Form_Activate will fill it.
        m_models[0]->clear();
        m_models[1]->clear();
    }
    for (int i = 0; i < 2; ++i) {
        // The filled models hold only icon keys; this turns them into pictures, and so has to
        // follow every fill.
        applyIcons(m_models[i]);
        if (QStandardItem* item = selected[i].isEmpty() ? nullptr : FindNode(*m_models[i], selected[i]))
            m_trees[i]->setCurrentIndex(item->index());
    }
    setStale(false);
    QApplication::restoreOverrideCursor();
    if (main)
        main->ResetStatusBar();
}

// Gives each node the picture for its icon key in the current size. It can be repeated on a filled
// model at any time, because the key stays in the item under its own role.
void frmUserPropertyViewer::applyIcons(QStandardItemModel* model)
{
    const int size = m_largeIcons ? 32 : 16;
    // A std::function, because the lambda has to call itself by name to go down into the children.
    std::function<void(QStandardItem*)> walk = [&](QStandardItem* parent) {
        for (int r = 0; r < parent->rowCount(); ++r) {
            QStandardItem* item = parent->child(r);
            const QString key = item->data(IconKeyRole).toString();
            // An invalid value takes away a picture left from before when the node has no icon
            // key.
            item->setData(key.isEmpty() ? QVariant() : QVariant(viewerIcon(key, size)), Qt::DecorationRole);
            walk(item);
        }
    };
    walk(model->invisibleRootItem());
}

// Changes the hidden tree as well, so a later switch of view needs no redrawing. The shared
// default is not written here: a size set only through this call gives way to
// gDefaultViewerLargeIcons the next time a stale page is activated.
void frmUserPropertyViewer::SetLargeIcons(bool large)
{
    m_largeIcons = large;
    const int size = large ? 32 : 16;
    for (int i = 0; i < 2; ++i) {
        m_trees[i]->setIconSize(QSize(size, size));
        applyIcons(m_models[i]);
    }
}

// Swaps the two trees and brings the popup menu, subtitle, tab and side bar into line with the one
// now shown. The data is not read again.
void frmUserPropertyViewer::ChangeView(int viewID)
{
    const int view = viewID == 1 ? 1 : 0;
    m_trees[view]->show();
    m_trees[view]->raise();
    m_trees[1 - view]->hide();
    // Setting the tab below emits currentChanged, which leads back through tabViewSelector_Click
    // into this method; the flag stops that second round.
    m_switching = true;
    m_view = view;
    QMenu* menu = qm::shell::frmPopups::instance()->Menu(QStringLiteral("mnuPropertyViewer"));
    // The popup menu belongs to the property arrangement. tvwProperties_MouseUp reads this state
    // to decide whether a right click opens it.
    if (menu)
        menu->setEnabled(view == 0);
    if (view == 1) {
        m_subtitle->setText(kSubtitlePortfolios);
        m_tabs->setCurrentIndex(1);
        if (qm::shell::NavBarForm* bar = SectionNavBar()) {
            auto& links = bar->lblSideBarActions();
            // These are the second and third links, counted from 0; the size test passes over
            // those a shorter side bar does not have.
            for (int i : {2, 1})
                if (i < links.size())
                    qm::shell::SetLinkEnabled(links.at(i), 0);
        }
        tellSideBar("PortfolioSelected", true);
    } else {
        m_subtitle->setText(kSubtitleProperties);
        m_tabs->setCurrentIndex(0);
        tellSideBar("PortfolioSelected", false);
    }
    // Keeps the default equal to m_view, so the next Form_Activate finds no difference and does
    // not switch back.
    gDefaultLastTreeView = static_cast<qint16>(view);
    m_switching = false;
}

// Takes tabs counted from 1, tab 1 being view 0 and tab 2 view 1. Other numbers are ignored, such
// as the 0 that results when the tab bar reports -1 for no current tab.
void frmUserPropertyViewer::tabViewSelector_Click(int tab)
{
    if (m_switching)
        return;
    if (tab == 1)
        ChangeView(0);
    else if (tab == 2)
        ChangeView(1);
}

// Calls the side bar's method by name, so member must be a slot or invokable method there taking
// one bool. A wrong name is not caught by the compiler, and the result of the call is not checked
// here.
void frmUserPropertyViewer::tellSideBar(const char* member, bool value)
{
    // The side bar takes what is selected when it offers it.
    if (qm::shell::NavBarForm* bar = SectionNavBar())
        QMetaObject::invokeMethod(bar, member, Q_ARG(bool, value));
}

QString frmUserPropertyViewer::SelectedKey() const
{
    const QModelIndex index = m_trees[m_view]->currentIndex();
    return index.isValid() ? index.data(KeyRole).toString() : QString();
}

int frmUserPropertyViewer::GetSelectedItem(const QString& ItemType) const
{
    const QString key = SelectedKey();
    if (key.isEmpty())
        return -1;
    if (KeyItemType(key, m_view).compare(ItemType, Qt::CaseInsensitive) != 0)
        return 0;
    return KeyItemId(key, m_view);
}

void frmUserPropertyViewer::SetSelectedItem(int ItemID, const QString& ItemType)
{
    // The search below looks in the model, so a stale one is filled first; otherwise a node just
    // added to the data file would not be found.
    if (IsStale())
        PopulateTreeView();
    // "PROP" and 12 give the key "PROP12".
    const QString key = ItemType + QString::number(ItemID);
    QStandardItem* item = FindNode(*m_models[m_view], key);
    // RaiseError leaves by exception, which keeps the null item from being used below.
    if (!item)
        qm::RaiseError(35601, QStringLiteral("Element not found"), QStringLiteral("frmUserPropertyViewer.SetSelectedItem"));
    m_trees[m_view]->setCurrentIndex(item->index());
}

// Closes the top-level rows and then opens only the chosen node, so the tree shows little besides
// it. With nothing chosen, everything is left closed.
void frmUserPropertyViewer::ExpandSelectedItem()
{
    QTreeView* tree = m_trees[m_view];
    QStandardItemModel* model = m_models[m_view];
    for (int r = 0; r < model->rowCount(); ++r)
        tree->collapse(model->index(r, 0));
    const QModelIndex index = tree->currentIndex();
    if (!index.isValid())
        return;
    tree->expand(index);
    // Needed for a nested node: its top row was closed above, and scrollTo opens the parents on
    // the way to bringing it into view.
    tree->scrollTo(index);
}

QString frmUserPropertyViewer::GetSelectedItemType() const
{
    const QString key = SelectedKey();
    return key.isEmpty() ? QString() : KeyItemType(key, m_view);
}

// Climbs from the chosen node, itself included, to the nearest one of type PROP. A loan below
// property 12 gives 12; with no selection or no property on the way up the result is 0.
int frmUserPropertyViewer::GetSelectedRootPropertyID() const
{
    QModelIndex index = m_trees[m_view]->currentIndex();
    for (; index.isValid(); index = index.parent()) {
        const QString key = index.data(KeyRole).toString();
        if (KeyItemType(key, m_view) == QLatin1String("PROP"))
            return qMax(0, KeyItemId(key, m_view));
    }
    return 0;
}

// Types are compared with letter case here, unlike in GetSelectedItem. An unknown type deletes
// nothing, but the side bar is still told that no portfolio is selected.
int frmUserPropertyViewer::Delete(const QString& ItemType, int ItemID)
{
    int result = 0;
    qm::shell::frmMain* main = mainWindow();
    if (ItemType == QLatin1String("PROP") || ItemType == QLatin1String("ASSE")) {
        // The register is reached by form name and method name, so neither its header nor its
        // class is needed here; when the form or the method cannot be found the user is told so.
        QObject* assets = main ? main->UserForm(QStringLiteral("Properties and Assets")) : nullptr;
        int status = 0;
        if (!assets
            || !QMetaObject::invokeMethod(assets, "DeleteProperty", Q_RETURN_ARG(int, status), Q_ARG(int, ItemID),
                                          Q_ARG(QString, ItemType)))
            CommandNotAvailable(QStringLiteral("Properties and Assets.DeleteProperty"), this);
        else if (main)
            main->NotifyOfUpdate(ItemType);
    } else if (ItemType == QLatin1String("PORT")) {
        try {
            // Raised inside the try so that a closed data file takes the same way as a failed
            // delete: logged, reported to the user and answered with 1.
            if (!gDBAccess)
                qm::RaiseError(91, QStringLiteral("No data file is open."), objectName());
            DeletePortfolio(*gDBAccess, ItemID);
        } catch (const qm::QmError& e) {
            LogError(e.number(), QStringLiteral("frmUserPropertyViewer.Delete: ") + e.description());
            qm::shell::ReportError(QStringLiteral("The portfolio could not be deleted: ") + e.description(), -1, true);
            result = 1;
        }
        // Announced after a failed delete as well. Without a main window to pass the news on, the
        // page refreshes itself.
        if (main)
            main->NotifyOfUpdate(QStringLiteral("PORT"));
        else
            SignalRefreshRequired(true);
    }
    tellSideBar("PortfolioSelected", false);
    return result;
}

void frmUserPropertyViewer::EnableViewerMenuItems()
{
    // The position in this list is the position in the digit strings below. A new entry needs one
    // more digit in each of those strings, as the loop reads a digit for every entry.
    static const QStringList entries{QStringLiteral("mnuPropertyViewerManageProperties"), QStringLiteral("mnuPropertyViewerManageAssets"),
                                     QStringLiteral("mnuPropertyViewerManageLoans"),      QStringLiteral("mnuPropertyViewerManageContacts"),
                                     QStringLiteral("mnuPropertyViewerManageTasks"),      QStringLiteral("mnuPropertyViewerManageJournal"),
                                     QStringLiteral("mnuPropertyViewerTransactions"),     QStringLiteral("mnuPropertyViewerDelete")};
    // The entries on for each kind, in the order above.
    static const QHash<QString, QString> onFor{
        {QStringLiteral("PROP"), QStringLiteral("10000010")}, {QStringLiteral("AGRE"), QStringLiteral("10000010")},
        {QStringLiteral("ASSE"), QStringLiteral("01000000")}, {QStringLiteral("LOAN"), QStringLiteral("00100000")},
        {QStringLiteral("PORT"), QStringLiteral("00000001")}, {QStringLiteral("JOUR"), QStringLiteral("00000100")},
        {QStringLiteral("CONT"), QStringLiteral("00010000")}, {QStringLiteral("TASK"), QStringLiteral("00001000")}};
    const auto it = onFor.constFind(GetSelectedItemType());
    // With nothing selected, or a kind not listed such as an unassociated group, the entries keep
    // the state they had.
    if (it == onFor.constEnd())
        return;
    auto* popups = qm::shell::frmPopups::instance();
    for (int i = 0; i < entries.size(); ++i)
        if (QAction* action = popups->Item(entries.at(i)))
            action->setEnabled(it->at(i) == QLatin1Char('1'));
}

// Also 0 when no data file is open or the read fails, so 0 alone does not prove that there are no
// portfolios.
int frmUserPropertyViewer::GetPortfolioCount() const
{
    QVariant count;
    if (!gDBAccess
        || gDBAccess->GetField(QStringLiteral("CountOfPortfolioID"), count, QString(),
                               QStringLiteral("SELECT Count(PortfolioID) AS CountOfPortfolioID FROM tblPortfolioList"))
               != 0)
        return 0;
    return count.toInt();
}

int frmUserPropertyViewer::RenamePortfolio(int PortID, const QString& NewName)
{
    if (!gDBAccess)
        return 1;
    const QString name = NewName.trimmed();
    // PortID is passed along so that the portfolio's own present name does not count as taken.
    if (name.isEmpty() || PortfolioNameTaken(*gDBAccess, name, PortID))
        return 2;
    // The name is bound to a placeholder and not joined into the statement, so an apostrophe in it
    // needs no special handling. The values must stay in the order of the question marks.
    const int status = gDBAccess->RunCommand(QStringLiteral("UPDATE tblPortfolioList SET PortfolioName = ? WHERE PortfolioID = ?"),
                                             {name, PortID}) == 0
        ? 0
        : 1;
    // Runs after a failed write too, so the trees go back to what the data file holds.
    SignalRefreshRequired(true);
    return status;
}

// Calls the menu's handlers directly and not through its actions, so it also works in the
// portfolio tree, where the menu is switched off. A portfolio or an unassociated group has no
// branch here and opens nothing.
void frmUserPropertyViewer::tvwProperties_DblClick()
{
    const QString type = GetSelectedItemType();
    if (type.isEmpty())
        return;
    EnableViewerMenuItems();
    auto* popups = qm::shell::frmPopups::instance();
    if (type == QLatin1String("PROP"))
        popups->mnuPropertyViewerManageProperties_Click();
    else if (type == QLatin1String("ASSE"))
        popups->mnuPropertyViewerManageAssets_Click();
    else if (type == QLatin1String("AGRE"))
        popups->mnuPropertyViewerTransactions_Click();
    else if (type == QLatin1String("LOAN"))
        popups->mnuPropertyViewerManageLoans_Click();
    else if (type == QLatin1String("TASK"))
        popups->mnuPropertyViewerManageTasks_Click();
    else if (type == QLatin1String("CONT"))
        popups->mnuPropertyViewerManageContacts_Click();
    else if (type == QLatin1String("JOUR"))
        popups->mnuPropertyViewerManageJournal_Click();
}

// Runs from the event filter, before the tree itself handles the press. A press on empty ground
// changes neither the selection nor the side bar.
void frmUserPropertyViewer::tvwProperties_MouseDown(int Index, const QPoint& pos)
{
    QTreeView* tree = m_trees[Index == 1 ? 1 : 0];
    const QModelIndex index = tree->indexAt(pos);
    if (!index.isValid())
        return;
    // Made current before the side bar is told, because the side bar works with whatever is
    // selected.
    tree->setCurrentIndex(index);
    const QString type = KeyItemType(index.data(KeyRole).toString(), Index);
    if (type == QLatin1String("PROP")) {
        tellSideBar("PropertySelected", true);
        tellSideBar("PortfolioSelected", false);
    } else if (type == QLatin1String("PORT")) {
        tellSideBar("PropertySelected", false);
        tellSideBar("PortfolioSelected", true);
    } else {
        tellSideBar("PortfolioSelected", false);
        tellSideBar("PropertySelected", false);
    }
}

// The release may fall on another node than the press did; the one under the pointer now becomes
// current.
void frmUserPropertyViewer::tvwProperties_MouseUp(int Index, const QPoint& pos, Qt::MouseButton button)
{
    QTreeView* tree = m_trees[Index == 1 ? 1 : 0];
    const QModelIndex index = tree->indexAt(pos);
    if (!index.isValid())
        return;
    tree->setCurrentIndex(index);
    if (button == Qt::RightButton) {
        // Reads the type of the current node, so it has to follow setCurrentIndex and come before
        // the menu opens.
        EnableViewerMenuItems();
        // The portfolio arrangement switches the menu off.
        QMenu* menu = qm::shell::frmPopups::instance()->Menu(QStringLiteral("mnuPropertyViewer"));
        if (menu && menu->isEnabled())
            qm::shell::frmPopups::instance()->Popup(QStringLiteral("mnuPropertyViewer"), tree->viewport()->mapToGlobal(pos));
    }
}

// Passes false so that the Loans page is not forced to refill at once. With no main window or no
// such form nothing happens.
void frmUserPropertyViewer::markLoansStale()
{
    if (qm::shell::frmMain* main = mainWindow())
        if (QObject* loans = main->UserForm(QStringLiteral("Loans")))
            QMetaObject::invokeMethod(loans, "SignalRefreshRequired", Q_ARG(bool, false));
}

bool frmUserPropertyViewer::DropOnPortfolioNode(const QMimeData* data, const QString& targetKey)
{
    if (!data || !data->hasText() || targetKey.isEmpty() || !gDBAccess)
        return false;
    const QString dragged = data->text();
    // The dragged text must be the key of a node in the portfolio tree, which turns away text
    // dragged in from elsewhere. Groups cannot be moved, nor can a node be dropped on itself.
    if (!FindNode(*m_models[1], dragged) || dragged.startsWith(QLatin1String("ORPHAN")) || dragged == targetKey)
        return false;
    const QString type = KeyItemType(dragged, 1);
    const bool removing = targetKey.startsWith(QLatin1String("ORPHAN"));
    try {
        if (removing) {
            // The six letters of "ORPHAN" are cut off to leave the group's kind, so "ORPHANLOAN"
            // passes "LOAN". The portfolio to take the item out of comes from the dragged key.
            if (RemoveAssociation(*gDBAccess, targetKey.mid(6), type, KeyItemId(dragged, 1), KeyPortfolioId(dragged, 1)) != 0)
                return false;
            if (type == QLatin1String("LOAN"))
                markLoansStale();
            PopulateTreeView();
            return true;
        }
        if (targetKey.startsWith(QLatin1String("PORT")) && !dragged.startsWith(QLatin1String("PORT"))) {
            markLoansStale();
            SetItemPortfolio(*gDBAccess, type, KeyItemId(dragged, 1), KeyItemId(targetKey, 1));
            qm::shell::frmMain* main = mainWindow();
            if (main)
                main->NotifyOfUpdate(QStringLiteral("PORT"));
            // The notification may already have refilled this page; it is filled here only if it
            // is still stale or nobody could be notified.
            if (!main || IsStale())
                PopulateTreeView();
            return true;
        }
    } catch (const qm::QmError& e) {
        // Nothing was kept; the node stays where it was.
        qm::shell::ReportError(QStringLiteral("Error %1 (%2) in procedure %3 of Form frmUserPropertyViewer")
                                   .arg(e.number())
                                   .arg(e.description())
                                   .arg(removing ? QStringLiteral("RemoveAssociation") : QStringLiteral("SetItemPortfolio")),
                               -1, true);
    }
    // Also reached without an error when a portfolio is dropped on a portfolio, or when the target
    // is itself a holding.
    return false;
}

// Always returns true, so the tree's built-in drop handling never sees these events and the model
// is not changed by them.
bool frmUserPropertyViewer::dragEvent(int Index, QEvent* event)
{
    // Enter and move events derive from QDropEvent, so one cast serves all three kinds.
    auto* drag = static_cast<QDropEvent*>(event);
    const QModelIndex target = m_trees[Index]->indexAt(drag->position().toPoint());
    // Over empty ground the index is invalid and the key comes out empty, which
    // DropOnPortfolioNode refuses.
    const QString targetKey = target.data(KeyRole).toString();
    if (Index != 1) {
        drag->ignore();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        DropOnPortfolioNode(drag->mimeData(), targetKey);
        m_trees[1]->viewport()->update();
        drag->acceptProposedAction();
        return true;
    }
    const QString dragged = drag->mimeData() ? drag->mimeData()->text() : QString();
    if (MoveAllowed(dragged, targetKey)) {
        drag->setDropAction(Qt::MoveAction);
        drag->accept();
    } else if (event->type() == QEvent::DragEnter) {
        drag->accept(); // keeps the moves over the tree coming
        drag->setDropAction(Qt::IgnoreAction);
    } else {
        drag->ignore();
    }
    return true;
}

// For an unassociated group the four letters after "ORPHAN" are compared: a key starting
// "ORPHANLOAN" takes only items of type LOAN. Over a portfolio the dragged key is not looked at;
// DropOnPortfolioNode makes its own checks.
bool frmUserPropertyViewer::MoveAllowed(const QString& draggedKey, const QString& targetKey)
{
    // A move is offered over a portfolio and over the unassociated group of the dragged item's own kind.
    return KeyItemType(targetKey, 1) == QLatin1String("PORT")
        || (KeyItemType(targetKey, 1) == QLatin1String("ORPH") && targetKey.mid(6, 4) == KeyItemType(draggedKey, 1));
}

// Nothing is written on Ctrl+X; the key is only remembered until Ctrl+V goes through the same
// DropOnPortfolioNode as a mouse drop.
bool frmUserPropertyViewer::MoveByKeys(QKeyEvent* event)
{
    const QString current = m_trees[1]->currentIndex().data(KeyRole).toString();
    if (event->matches(QKeySequence::Cut)) {
        // Only a holding moves: neither a portfolio nor an unassociated group.
        const bool holding = !current.isEmpty() && !current.startsWith(QLatin1String("ORPHAN"))
            && KeyItemType(current, 1) != QLatin1String("PORT");
        // Cutting something that cannot move also forgets an earlier cut.
        m_keyMove = holding ? current : QString();
        if (!holding)
            QApplication::beep();
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        // A refused target keeps the remembered holding, so another one can be tried without
        // cutting again.
        if (m_keyMove.isEmpty() || !MoveAllowed(m_keyMove, current)) {
            QApplication::beep();
            return true;
        }
        QMimeData data;
        // Emptied before the drop is made, so a second Ctrl+V does not repeat the move, even when
        // the first one failed.
        data.setText(std::exchange(m_keyMove, QString()));
        DropOnPortfolioNode(&data, current);
        // The tree was filled again: the portfolio or group the holding went to stays chosen.
        if (QStandardItem* target = FindNode(*m_models[1], current))
            m_trees[1]->setCurrentIndex(target->index());
        return true;
    }
    // Escape is taken only while a cut is waiting; otherwise it goes on to its usual handling.
    if (event->key() == Qt::Key_Escape && !m_keyMove.isEmpty()) {
        m_keyMove.clear();
        return true;
    }
    return false;
}

bool frmUserPropertyViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_trees[1] && event->type() == QEvent::KeyPress && MoveByKeys(static_cast<QKeyEvent*>(event)))
        return true;
    for (int i = 0; i < 2; ++i) {
        // The constructor installs the filter before it stores the tree in m_trees, so an event
        // can arrive while the entry is still null.
        if (!m_trees[i] || watched != m_trees[i]->viewport())
            continue;
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop)
            return dragEvent(i, event);
        // Presses and releases are not swallowed here but go on to the base class, as the tree
        // needs them for its own selecting and for starting a drag.
        if (event->type() == QEvent::MouseButtonPress)
            tvwProperties_MouseDown(i, static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            tvwProperties_MouseUp(i, mouse->position().toPoint(), mouse->button());
        }
    }
    return SectionPage::eventFilter(watched, event);
}
