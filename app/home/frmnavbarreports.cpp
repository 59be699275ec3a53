// The report browser (see frmnavbarreports.h).
#include "home/frmnavbarreports.h"

#include "errorlog.h"
#include "home/datareports.h"
#include "home/frmuserreports.h"
#include "lists/controlroutines.h"
#include "mainwindow/frmmain.h"
#include "sections/sectionfactory.h"
#include "settings/plugins.h"
#include "visual.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStandardItemModel>
#include <QTreeView>

// Fills a tree with the report plug-ins by group and a fixed list of built-in reports, and turns a
// choice in it into calls on the section's report page. Each node carries a key, and clicking and
// marking both find their node by it. The tree is filled once, at the first show or the first
// MarkReport, whichever comes sooner. Mouse and keyboard both lead to ClickNode, which unloads
// what the page shows and then opens the chosen report, calling the page by method names that are
// checked only at run time.
QM_REGISTER_NAVBAR("Reports", frmNavbarReports)

namespace {

// Both the key and the caption of the built-in group.
const QString kStatic = QStringLiteral("Static Reports");
// Marks the key of a built-in report. ClickNode tells the two kinds of report apart by it, so
// fill() lists no plug-in whose name starts this way.
const QString kInternalPrefix = QStringLiteral("DRREP:");
constexpr int kKeyRole = Qt::UserRole + 1;

} // namespace

frmNavbarReports::frmNavbarReports(QWidget* parent)
    : NavBarForm(QStringLiteral("Reports"), parent)
{
    setObjectName(QStringLiteral("frmNavbarReports"));
    // The side-bar column's width, as every side bar: the shell places the page beside it.
    setFixedWidth(qm::twipsToPixelsX(2205));
    AddBackdrop()->setScaledContents(true);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("Image1"));
    m_heading->setGeometry(4, 4, 160, 24);

    m_model = new QStandardItemModel(this);
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("tvwReportBrowser"));
    m_tree->setModel(m_model);
    m_tree->header()->hide();
    // Names are never cut short: the column is as wide as the longest name and the browser scrolls sideways
    // where the bar is narrower (the tool tip gives the whole name too).
    m_tree->setTextElideMode(Qt::ElideNone);
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A single click already opens or closes a group in ClickNode; the tree's own double click
    // would add another toggle to that.
    m_tree->setExpandsOnDoubleClick(false);
    QPalette pal = m_tree->palette();
    pal.setColor(QPalette::Base, qm::colorFromVb(0xE7EFEF));
    m_tree->setPalette(pal);
    m_tree->move(4, 32);
    // Stays hidden until fill() has put the nodes in.
    m_tree->hide();
    connect(m_tree, &QTreeView::clicked, this, &frmNavbarReports::nodeClicked);
    m_tree->installEventFilter(this);
}

bool frmNavbarReports::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool open = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        // The Enter key of the number pad carries KeypadModifier, so that one is masked out; with
        // Ctrl, Shift or Alt the key goes on to the tree.
        if (open && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && m_tree->currentIndex().isValid()) {
            // The report already on show is not opened afresh: that would throw away what was typed into it.
            // The keys go on into the report instead.
            auto* page = qobject_cast<frmUserReports*>(SectionUserForm());
            const QString key = m_tree->currentIndex().data(kKeyRole).toString();
            if (page && !key.isEmpty() && page->ShownReport().compare(key, Qt::CaseInsensitive) == 0) {
                FocusFirstInput(page->ctlDynamic());
                return true;
            }
            // On a group this opens or closes it, as the mouse does.
            nodeClicked(m_tree->currentIndex());
            return true;
        }
    }
    return NavBarForm::eventFilter(watched, event);
}

QStandardItem* frmNavbarReports::Node(const QString& key) const
{
    // MatchFixedString without the case-sensitive flag ignores case, and MatchRecursive reaches
    // the reports under their groups. The search stops at the first hit, which is enough because
    // fill() keeps keys apart. An empty model gives no hit and so nullptr.
    const QModelIndexList found =
        m_model->match(m_model->index(0, 0), kKeyRole, key, 1, Qt::MatchFixedString | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : m_model->itemFromIndex(found.first());
}

void frmNavbarReports::showEvent(QShowEvent* event)
{
    NavBarForm::showEvent(event);
    Form_Activate();
}

void frmNavbarReports::Form_Activate()
{
    // fill() only appends and never clears, so a second run would list each report twice.
    if (m_fillNeeded)
        fill();
}

void frmNavbarReports::fill()
{
    const QColor back = qm::colorFromVb(0xE7EFEF);
    auto makeNode = [&](const QString& key, const QString& text, bool bold) {
        auto* item = new QStandardItem(text);
        item->setData(key, kKeyRole);
        // The bar is narrow: a long report or group name runs past its edge, its tool tip gives it whole.
        item->setToolTip(text);
        item->setBackground(back);
        if (bold) {
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
        }
        return item;
    };
    // Keys that a plug-in may not use, since Node() would then find the wrong entry.
    auto reserved = [](const QString& key) {
        return key.compare(kStatic, Qt::CaseInsensitive) == 0 || key.startsWith(kInternalPrefix, Qt::CaseInsensitive);
    };

    // Keys are lower-cased here because Node() ignores case: "Rent" and "rent" would be the same
    // node.
    QHash<QString, QStandardItem*> groups; // by lower-case key
    QSet<QString> keys;
    for (const auto& plugin : gPlugins.items()) {
        // Plug-ins of other types are left out of the browser.
        if (plugin->PluginType != 1)
            continue;
        const QString groupKey = plugin->GroupName.toLower();
        const QString pluginKey = plugin->PluginName.toLower();
        // A group that is already in the tree is no clash, it simply takes another report. A new
        // group clashes when a listed plug-in has its name: once the plug-in "Rent" is in, a
        // plug-in of a new group "RENT" is left out. Whichever comes first in the list wins.
        const bool groupClash = !groups.contains(groupKey) && (keys.contains(groupKey) || reserved(plugin->GroupName));
        if (groupClash || keys.contains(pluginKey) || groups.contains(pluginKey) || reserved(plugin->PluginName)) {
            LogError(0, QStringLiteral("The report plug-in '") + plugin->PluginName +
                            QStringLiteral("' is not listed: its name or group clashes with another entry of the report browser"));
            continue;
        }
        // The group is made only after its plug-in has passed the checks, so no empty group
        // appears.
        QStandardItem* group = groups.value(groupKey);
        if (!group) {
            group = makeNode(plugin->GroupName, plugin->GroupName, true);
            m_model->appendRow(group);
            groups.insert(groupKey, group);
        }
        // The item belongs to the model once it is appended. The key is the plug-in's name, while
        // the user sees its Display text.
        group->appendRow(makeNode(plugin->PluginName, plugin->Display, false));
        keys.insert(pluginKey);
    }

    QStandardItem* statics = makeNode(kStatic, kStatic, true);
    m_model->appendRow(statics);
    const QList<std::pair<QString, QString>> reports = {
        {QStringLiteral("DR_UntenantedProperties"), QStringLiteral("Untenanted properties")},
        {QStringLiteral("DR_TenantedProperties"), QStringLiteral("Tenanted properties")},
        {QStringLiteral("DR_PropAvailSoon"), QStringLiteral("Property available soon")},
        {QStringLiteral("DR_AgreeExpire10Wk"), QStringLiteral("Contracts expiring soon")},
        {QStringLiteral("DR_OutstandingRefs"), QStringLiteral("Outstanding references")},
        {QStringLiteral("DR_ProjectSummary"), QStringLiteral("Projects summary")},
        {QStringLiteral("DR_InsuranceByProperty"), QStringLiteral("All insurance details")},
        {QStringLiteral("DR_WhoOwnsWhichProperty"), QStringLiteral("Property ownership")},
        {QStringLiteral("DR_WhoOwnsWhichAsset"), QStringLiteral("Asset ownership")},
        {QStringLiteral("DR_KeysByProperty"), QStringLiteral("Keys by property")},
    };
    // The full key is, for example, "DRREP:DR_KeysByProperty"; ClickNode cuts the prefix off
    // again.
    for (const auto& [name, text] : reports)
        statics->appendRow(makeNode(kInternalPrefix + name, text, false));

    // Expands the nodes that exist at this moment, so it must follow the last append.
    m_tree->expandAll();
    m_tree->scrollTo(m_model->index(0, 0));
    m_tree->show();
    m_fillNeeded = false;
}

void frmNavbarReports::nodeClicked(const QModelIndex& index)
{
    ClickNode(index.data(kKeyRole).toString());
}

void frmNavbarReports::ClickNode(const QString& key)
{
    // A key that the tree does not list is ignored.
    QStandardItem* item = Node(key);
    if (!item)
        return;
    // An item without a parent is a group, which has no report to open.
    if (!item->parent()) {
        m_tree->setExpanded(item->index(), !m_tree->isExpanded(item->index()));
        return;
    }
    QObject* page = SectionUserForm();
    if (!page)
        return;
    // Either kind of report may be on the page, so both are unloaded before the new one is asked
    // for.
    QMetaObject::invokeMethod(page, "UnloadInternalReport");
    QMetaObject::invokeMethod(page, "UnloadReport");
    if (auto* status = page->findChild<QLabel*>(QStringLiteral("lblCurrentStatus")))
        status->setText(QStringLiteral("Working..."));
    // The item's own key is used, not the argument: Node() ignores case, but the prefix test below
    // does not.
    const QString itemKey = item->data(kKeyRole).toString();
    if (itemKey.startsWith(kInternalPrefix))
        QMetaObject::invokeMethod(page, "ShowInternalReport", Q_ARG(QString, itemKey.mid(kInternalPrefix.size())));
    else
        LoadReport(itemKey);
}

void frmNavbarReports::LoadReport(const QString& ReportKey)
{
    // Also called directly by the home bar, without a click in the tree. The page is taken in two
    // steps, first load, then show.
    QObject* page = SectionUserForm();
    if (!page)
        return;
    QVariant result;
    QMetaObject::invokeMethod(page, "LoadReport", Q_RETURN_ARG(QVariant, result), Q_ARG(QString, ReportKey));
    QMetaObject::invokeMethod(page, "ShowReport");
}

void frmNavbarReports::MarkReport(const QString& key)
{
    // A report can be opened before this bar was ever shown, and its node must exist to be marked.
    if (m_fillNeeded)
        fill();
    QStandardItem* item = Node(key);
    if (!item || !item->parent()) {
        // Clearing the selection alone would leave the current index, and Return would still open
        // that node.
        m_tree->selectionModel()->clearSelection();
        m_tree->setCurrentIndex(QModelIndex());
        return;
    }
    // Setting the current index sends no clicked signal, so marking does not open the report
    // again.
    m_tree->setCurrentIndex(item->index());
    m_tree->scrollTo(item->index());
}

void frmNavbarReports::resizeEvent(QResizeEvent* event)
{
    NavBarForm::resizeEvent(event);
    // Leaves 1 pixel at the right and 4 below. A bar smaller than the tree's offset would give a
    // negative size, hence the lower bound of 0.
    m_tree->resize(std::max(0, width() - m_tree->x() - 1), std::max(0, height() - m_tree->y() - 4));
}
