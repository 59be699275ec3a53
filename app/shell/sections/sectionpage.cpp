// Default behaviour of section pages and side bars, and the placeholder windows.
#include "sectionpage.h"

#include "controls/vbuflattextbutton.h"
#include "dialogs/entrykeys.h"
#include "errorlog.h"
#include "lists/listroutines.h"
#include "mainwindow/frmmain.h"
#include "support/frmpopups.h"
#include "support/sidebarlinks.h"
#include "support/stylepictures.h"
#include "visual.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStyle>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace qm::shell {

SectionPage::SectionPage(const QString& sectionKey, QWidget* parent)
    : QWidget(parent)
    , m_sectionKey(sectionKey)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, qm::colorFromVb(qm::kFormBackColour));
    setPalette(pal);
}

QLabel* MakePageTitle(QWidget* page, const QString& text)
{
    auto* title = new QLabel(text, page);
    title->setObjectName(QStringLiteral("lblPageTitle"));
    QFont font = qm::formFont(14.25, true);
    title->setFont(font);
    return title;
}

QLabel* MakePageSubtitle(QWidget* page, const QString& text, const QString& name)
{
    auto* subtitle = new QLabel(text, page);
    subtitle->setObjectName(name);
    subtitle->setWordWrap(true);
    return subtitle;
}

QHBoxLayout* MakePageHeading(QWidget* page, const QString& title, const QString& subtitle, const QString& subtitleName)
{
    auto* top = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->addWidget(MakePageTitle(page, title));
    titles->addWidget(MakePageSubtitle(page, subtitle, subtitleName));
    top->addLayout(titles, 1);
    return top;
}

QTreeView* MakePageList(QWidget* page, const QString& name, QAbstractItemModel* model, const QString& popupMenu)
{
    auto* list = new QTreeView(page);
    list->setObjectName(name);
    list->setModel(model);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FlattenListViewHeader(list);
    if (popupMenu.isEmpty())
        return list;
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list, &QWidget::customContextMenuRequested, page, [list, popupMenu](const QPoint& pos) {
        frmPopups::instance()->Popup(popupMenu, list->viewport()->mapToGlobal(pos));
    });
    return list;
}

namespace {

// A page body in a scroll area takes the height its layout needs at least for its width (not the height its
// parts would like), so it fills the page without scrolling wherever the page is tall enough.
class ScrollingBody : public QWidget {
public:
    using QWidget::QWidget;
    int heightForWidth(int width) const override
    {
        return layout() ? layout()->minimumHeightForWidth(width) : QWidget::heightForWidth(width);
    }
};

} // namespace

QWidget* MakeScrollingBody(QWidget* page)
{
    auto* around = new QVBoxLayout(page);
    around->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("scrPageBody"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The page's own background shows through; the scroll area is no stop of the Tab key.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    around->addWidget(scroll);
    auto* body = new ScrollingBody(scroll);
    body->setObjectName(QStringLiteral("fraPageBody"));
    body->setAutoFillBackground(false);
    scroll->setWidget(body);
    return body;
}

QComboBox* MakeInputCombo(QWidget* parent, const QString& name, bool editable)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

namespace {

// Keeps its widget's maximum height at the widget's needed height (see HoldToNeededHeight).
class NeededHeight : public QObject {
public:
    explicit NeededHeight(QWidget* panel)
        : QObject(panel)
        , m_panel(panel)
    {
        panel->installEventFilter(this);
        fit();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_panel &&
            (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show || event->type() == QEvent::Resize))
            fit();
        return false;
    }

private:
    void fit()
    {
        int need = std::max(m_panel->minimumSize().height(), m_panel->minimumSizeHint().height());
        if (m_panel->hasHeightForWidth() && m_panel->width() > 0)
            need = std::max(need, m_panel->heightForWidth(m_panel->width()));
        if (m_panel->maximumHeight() != need)
            m_panel->setMaximumHeight(need);
    }

    QWidget* m_panel;
};

} // namespace

void HoldToNeededHeight(QWidget* panel)
{
    new NeededHeight(panel);
}

QLineEdit* SectionPage::text(const char* name) const
{
    return findChild<QLineEdit*>(QLatin1String(name));
}

QComboBox* SectionPage::box(const char* name) const
{
    return findChild<QComboBox*>(QLatin1String(name));
}

QDateTimeEdit* SectionPage::picker(const char* name) const
{
    return findChild<QDateTimeEdit*>(QLatin1String(name));
}

NavBarForm* SectionPage::SectionNavBar() const
{
    frmMain* main = frmMain::instance();
    return main ? main->NavBar(m_sectionKey) : nullptr;
}

void SectionPage::SetDeleteLinkEnabled(bool enabled)
{
    SetActionLinkEnabled(SectionNavBar(), 1, enabled);
}

void SectionPage::NotifyOfUpdate(const QString& code)
{
    if (frmMain* main = frmMain::instance())
        main->NotifyOfUpdate(code);
}

bool SectionPage::HandlePanelKey(QObject* watched, int key, const PanelKeys& keys)
{
    // An open drop-down list takes its own keys: Return chooses the item there.
    if (qm::KeyForOpenList(watched))
        return false;
    // A button that has the focus (reached by Tab) presses itself on Return.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && qobject_cast<vbuFlatTextButton*>(watched))
        return false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!keys.panelReady || (!keys.enterInTextBoxes && qobject_cast<QTextEdit*>(watched)))
            return false;
        // The focused box finishes its own check first (a typed category is asked about, then stored).
        if (!qm::FinishFocusedCheck(qobject_cast<QWidget*>(watched)))
            return true;
        if (keys.loaded)
            keys.update();
        else
            keys.enter();
        return true;
    case Qt::Key_Escape:
        keys.cancel();
        return true;
    case Qt::Key_Insert:
        if (NavBarForm* bar = SectionNavBar())
            bar->lblSideBarActions_Click(0);
        else
            keys.startNew();
        return true;
    default:
        return false;
    }
}

namespace {
// The property of an area whose holder and cover fill it.
constexpr char kInputArea[] = "qmInputPage";
} // namespace

QFrame* SectionPage::AddInputHolder(QWidget* area, int index)
{
    auto* holder = new QFrame(area);
    holder->setObjectName(QStringLiteral("fraInputHolder"));
    if (index >= 0)
        holder->setProperty("Index", index);
    return holder;
}

QFrame* SectionPage::AddInputCover(QFrame* holder, int index)
{
    QWidget* area = holder->parentWidget();
    auto* cover = new QFrame(area);
    cover->setObjectName(QStringLiteral("fraInputObscurer"));
    if (index >= 0)
        cover->setProperty("Index", index);
    cover->setAutoFillBackground(true);
    m_inputHolders << holder;
    m_inputCovers << cover;
    if (auto* grid = qobject_cast<QGridLayout*>(area->layout()); grid || !area->layout()) {
        // Holder and cover share the area's one cell, so the area (a tab page, the panel under a list) asks
        // its parent for the room the holder's inputs need, and both follow its size.
        if (!grid) {
            grid = new QGridLayout(area);
            grid->setContentsMargins(0, 0, 0, 0);
        }
        grid->addWidget(holder, 0, 0);
        grid->addWidget(cover, 0, 0);
    } else {
        area->installEventFilter(this);
        area->setProperty(kInputArea, true);
    }
    cover->raise();
    return cover;
}

void SectionPage::AddInputButtons(QFrame* holder, QBoxLayout* row, int index, std::function<void()> enter, std::function<void()> update,
                                  std::function<void()> cancel)
{
    auto button = [&](const QString& name, const QString& text, std::function<void()> click) {
        auto* b = new vbuFlatTextButton(holder);
        b->setObjectName(name);
        if (index >= 0)
            b->setProperty("Index", index);
        b->setButtonText(text);
        b->setFixedSize(80, 24);
        row->addWidget(b);
        connect(b, &vbuFlatTextButton::Click, this, std::move(click));
        return b;
    };
    m_enterButtons << button(QStringLiteral("cmdEnter"), QStringLiteral("Enter"), std::move(enter));
    vbuFlatTextButton* updateButton = button(QStringLiteral("cmdUpdate"), QStringLiteral("Update"), std::move(update));
    updateButton->hide();
    m_updateButtons << updateButton;
    button(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), std::move(cancel))->setCausesValidation(false);
}

void SectionPage::SetInputCovered(bool covered, bool holdersFollow)
{
    for (int i = 0; i < m_inputCovers.size(); ++i) {
        m_inputCovers[i]->setVisible(covered);
        if (covered)
            m_inputCovers[i]->raise();
        if (holdersFollow)
            m_inputHolders[i]->setEnabled(!covered);
    }
}

void SectionPage::ShowUpdateButtons(bool update)
{
    for (int i = 0; i < m_enterButtons.size(); ++i) {
        m_enterButtons[i]->setVisible(!update);
        m_updateButtons[i]->setVisible(update);
    }
}

void SectionPage::SetInputEditing(bool enabled, bool update)
{
    SetInputCovered(!enabled);
    ShowUpdateButtons(update);
}

bool SectionPage::InputCovered() const
{
    return !m_inputCovers.isEmpty() && !m_inputCovers.first()->isHidden();
}

bool SectionPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched->property(kInputArea).toBool()) {
        auto* area = static_cast<QWidget*>(watched);
        for (QWidget* child : area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            child->setGeometry(area->rect());
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void SectionPage::SignalRefreshRequired(bool ForceImmediate)
{
    m_stale = true;
    if (ForceImmediate && !m_refreshInhibit)
        Form_Activate();
}

void SectionPage::Form_Activate()
{
    if (!m_stale)
        return;
    m_stale = false;
    RefreshData();
}

void SectionPage::SetSelectedItem(int, const QString&) {}

int SectionPage::PrintUserForm()
{
    return 0;
}

void SectionPage::RefreshData() {}

void SectionPage::InputFrameClear() {}

NavBarForm::NavBarForm(const QString& key, QWidget* parent)
    : QWidget(parent)
    , m_key(key)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    // Side bars are &H00B4A396&; the home side bar is darker.
    pal.setColor(QPalette::Window, qm::colorFromVb(key == QLatin1String("Home") ? 0x400000 : 0xB4A396));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    // Each time it shows, its Tab stops are put in reading order (OrderTabStopsAsRead, at its Show event).
    installEventFilter(this);
}

void NavBarForm::followLink(int action, int view)
{
    try {
        if (action >= 0)
            lblSideBarActions_Click(action);
        else
            lblSideBarViewActions_Click(view);
    } catch (const qm::QmError& e) {
        LogError(e.number(), objectName() + QStringLiteral(": side-bar link failed: ") + e.description());
    }
}

QLabel* NavBarForm::AddActionLink(const QString& caption)
{
    return addLink(m_actions, caption, "lblSideBarActions");
}

QLabel* NavBarForm::AddViewLink(const QString& caption)
{
    return addLink(m_viewActions, caption, "lblSideBarViewActions");
}

QLabel* NavBarForm::addLink(QList<QLabel*>& links, const QString& caption, const char* arrayName)
{
    auto* label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(arrayName)).arg(links.size()));
    label->setCursor(Qt::PointingHandCursor);
    label->setAttribute(Qt::WA_Hover);
    // A Tab stop once it shows (see eventFilter): it lights up while it has the focus, and Return or Space
    // follows it.
    label->installEventFilter(this);
    links.append(label);
    SetLinkEnabled(label, 1);
    return label;
}

QVBoxLayout* NavBarForm::AddArrangeColumn(const QStringList& arrangeCaptions)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(3);
    AddViewLink(QStringLiteral("Print"))->hide();
    for (const QString& caption : arrangeCaptions)
        layout->addWidget(AddViewLink(caption));
    layout->addWidget(AddPrintImage());
    return layout;
}

QLabel* NavBarForm::AddPrintImage()
{
    auto* print = new QLabel(this);
    print->setObjectName(QStringLiteral("imgPrint"));
    print->setPixmap(PrintPicture(24));
    print->setToolTip(QStringLiteral("Print"));
    print->setCursor(Qt::PointingHandCursor);
    print->installEventFilter(this);
    m_print = print;
    return print;
}

QPixmap NavBarForm::PrintPicture(int size) const
{
    return StylePicture(this, QStyle::SP_FileDialogDetailedView, size);
}

void NavBarForm::imgPrint_Click()
{
    if (auto* page = qobject_cast<SectionPage*>(SectionUserForm()))
        page->PrintUserForm();
}

QLabel* NavBarForm::AddHeading(const QString& text, long bandColour)
{
    auto* heading = new QLabel(text, this);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    if (bandColour != kNoBand) {
        heading->setAutoFillBackground(true);
        QPalette p = heading->palette();
        p.setColor(QPalette::Window, qm::colorFromVb(bandColour));
        p.setColor(QPalette::WindowText, Qt::white);
        heading->setPalette(p);
    }
    return heading;
}

QLabel* NavBarForm::AddLinkGroup(QBoxLayout* layout, const QString& heading, const QList<QLabel*>& links, long bandColour)
{
    layout->addSpacing(8);
    QLabel* label = AddHeading(heading, bandColour);
    layout->addWidget(label);
    for (QLabel* link : links)
        layout->addWidget(link);
    return label;
}

QLineEdit* NavBarForm::AddSearchBox(const QString& name)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setMaxLength(20);
    box->installEventFilter(this);
    m_searchBoxes.append(box);
    return box;
}

QLineEdit* NavBarForm::AddSearchGroup(QBoxLayout* layout, const QString& caption, QLabel* clearLink, QLabel* findLink,
                                      const QString& name)
{
    layout->addWidget(new QLabel(caption, this));
    QLineEdit* box = AddSearchBox(name);
    layout->addWidget(box);
    auto* links = new QHBoxLayout;
    links->addWidget(clearLink);
    links->addStretch(1);
    links->addWidget(findLink);
    layout->addLayout(links);
    return box;
}

void NavBarForm::SetKeyActions(int insertAction, int enterAction, const QList<int>& escapeActions)
{
    m_insertAction = insertAction;
    m_enterAction = enterAction;
    m_escapeActions = escapeActions;
}

void NavBarForm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_enterAction >= 0) {
            lblSideBarActions_Click(m_enterAction);
            return;
        }
        break;
    case Qt::Key_Escape:
        if (!m_escapeActions.isEmpty()) {
            for (int action : m_escapeActions)
                lblSideBarActions_Click(action);
            return;
        }
        break;
    case Qt::Key_Insert:
        if (m_insertAction >= 0) {
            lblSideBarActions_Click(m_insertAction);
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

QLabel* NavBarForm::AddBackdrop()
{
    m_backdrop = new QLabel(this);
    m_backdrop->setObjectName(QStringLiteral("imgBackDrop"));
    m_backdrop->lower();
    return m_backdrop;
}

void NavBarForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_backdrop) {
        m_backdrop->setGeometry(0, 0, width(), height());
        m_backdrop->lower();
    }
}

int NavBarForm::NeededWidth() const
{
    return layout() ? layout()->totalMinimumSize().width() : 0;
}

void NavBarForm::ShowSection(const QString& key)
{
    if (frmMain* main = frmMain::instance()) {
        main->SetUserForm(key, false);
        main->SetNavBarForm(key);
    }
}

QWidget* NavBarForm::SectionUserForm() const
{
    frmMain* main = frmMain::instance();
    return main ? main->UserForm(m_key) : nullptr;
}

namespace {

// The widgets of a layout and of the layouts inside it (and of the widgets' own layouts), in the order they are
// laid out: top to bottom in a column, left to right in a row, row by row in a grid.
void CollectLaidOut(const QLayout* layout, QList<QWidget*>& order)
{
    QList<std::pair<std::pair<int, int>, QLayoutItem*>> items;
    const auto* grid = qobject_cast<const QGridLayout*>(layout);
    for (int i = 0; i < layout->count(); ++i) {
        int row = i, column = 0, rowSpan = 0, columnSpan = 0;
        if (grid)
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        items.append({{row, column}, layout->itemAt(i)});
    }
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : items) {
        QLayoutItem* item = entry.second;
        if (QWidget* w = item->widget()) {
            order.append(w);
            if (w->layout())
                CollectLaidOut(w->layout(), order);
        } else if (QLayout* inner = item->layout()) {
            CollectLaidOut(inner, order);
        }
    }
}

// Links are made in the order of their arrays but laid out in groups: without this, Tab would jump about the side
// bar. The Tab stops follow their places in the side bar's layout (hidden ones too, so a link shown later has its
// place); a side bar that places its links itself orders them by where they stand, top to bottom, then left to right.
void OrderTabStopsAsRead(QWidget* bar)
{
    QList<QWidget*> stops;
    for (QWidget* w : bar->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && !w->isWindow())
            stops.append(w);
    if (stops.size() < 2)
        return;
    QList<QWidget*> laidOut;
    if (bar->layout())
        CollectLaidOut(bar->layout(), laidOut);
    // A stop's place: its own in the layout, or that of the nearest container the layout holds.
    auto place = [&](QWidget* w) -> qsizetype {
        for (QWidget* p = w; p && p != bar; p = p->parentWidget())
            if (const qsizetype i = laidOut.indexOf(p); i >= 0)
                return i;
        return -1;
    };
    const bool allLaidOut = std::all_of(stops.begin(), stops.end(), [&](QWidget* w) { return place(w) >= 0; });
    if (allLaidOut) {
        std::stable_sort(stops.begin(), stops.end(), [&](QWidget* a, QWidget* b) { return place(a) < place(b); });
    } else {
        std::stable_sort(stops.begin(), stops.end(), [bar](QWidget* a, QWidget* b) {
            const QPoint pa = a->mapTo(bar, QPoint()), pb = b->mapTo(bar, QPoint());
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
    }
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

} // namespace

bool NavBarForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::Show)
        OrderTabStopsAsRead(this);
    if (event->type() == QEvent::KeyPress && m_searchBoxes.contains(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Insert:
            keyPressEvent(key);
            return true;
        default:
            break;
        }
    }
    if (m_print && watched == m_print && event->type() == QEvent::MouseButtonRelease) {
        imgPrint_Click();
        return true;
    }
    auto* label = qobject_cast<QLabel*>(watched);
    const int action = m_actions.indexOf(label);
    const int view = m_viewActions.indexOf(label);
    if (!label || (action < 0 && view < 0))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Show:
        // A label that takes the focus lays its text out through a text document of its own, which costs many
        // times a plain label's: every side bar is made and measured at start-up, so a link becomes a Tab stop
        // only when its bar first shows (Tab reaches nothing hidden).
        if (label->focusPolicy() == Qt::NoFocus)
            label->setFocusPolicy(Qt::TabFocus);
        break;
    case QEvent::Enter:
    case QEvent::HoverEnter:
        // The pointer is on this link: it lights up, every other link goes back to normal.
        HoverSideBarLinks(this, label->geometry().center());
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        HoverSideBarLinks(this, QPoint(-1, -1));
        break;
    case QEvent::FocusIn:
        HoverSideBarLinks(this, label->geometry().center());
        break;
    case QEvent::FocusOut:
        HoverSideBarLinks(this);
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool follow = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        if (!follow || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            break;
        if (label->isEnabled())
            followLink(action, view);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && label->isEnabled()) {
            followLink(action, view);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

namespace {
QLabel* nameLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("lblPlaceholderName"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    label->setFont(f);
    return label;
}
} // namespace

PlaceholderPage::PlaceholderPage(const QString& sectionKey, QWidget* parent)
    : SectionPage(sectionKey, parent)
{
    setObjectName(QStringLiteral("placeholder:") + sectionKey);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameLabel(sectionKey, this));
}

PlaceholderNavBar::PlaceholderNavBar(const QString& key, QWidget* parent)
    : NavBarForm(key, parent)
{
    setObjectName(QStringLiteral("placeholder:") + key);
    resize(180, 400); // the side-bar column's width
    auto* layout = new QVBoxLayout(this);
    auto* label = nameLabel(key, this);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(label);
    layout->addStretch();
}

} // namespace qm::shell
