// The "Schedule" section page: frame, scheduled-items list, calendar and printing (see frmuserschedule.h;
// the actions view is in frmuserschedule_actions.cpp).
#include "frmuserschedule.h"
#include "visual.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "clsrecordset.h"
#include "controls/vbuflattextbutton.h"
#include "convert/conversions.h"
#include "dialogs/messagedialogs.h"
#include "errorlog.h"
#include "factory.h"
#include "frmentertrans.h"
#include "frmschedinput.h"
#include "lists/listroutines.h"
#include "lookups.h"
#include "mainwindow/frmmain.h"
#include "printing/cprintlistview.h"
#include "scheduledpayments.h"
#include "sections/sectionfactory.h"
#include "settings/appstate.h"
#include "settings/dataaccesslink.h"
#include "support/frmpopups.h"
#include "support/modqmspecific.h"
#include "transactionservices.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

// The section name here is the same text the constructor hands to SectionPage, so a change to one
// needs the same change to the other.
QM_REGISTER_SECTION_PAGE("Schedule", qm::transactions::frmUserSchedule)

namespace qm::transactions {

using qm::shell::frmMain;

namespace {
const QString kPageName = QStringLiteral("frmUserSchedule");
// One share of the list's width per column, in column order. The nine shares add up to 1, so a
// changed share has to be balanced by another.
const QList<double> kScheduleShares = {0.03, 0.1, 0.22, 0.12, 0.13, 0.1, 0.1, 0.1, 0.1};
// The first five shares add up to 1. The sixth is 0 because layoutColumns hides that column.
const QList<double> kActionShares = {0.25, 0.2, 0.15, 0.15, 0.25, 0};
const QString kNotCompleted = QStringLiteral("The request could not be completed");

// The global is read again at each call, so a command started after a change of database works on
// the new connection. The result can be null, which the constructor, RefreshData and
// RefreshDataScheduled test for.
clsADOAccess* db()
{
    return gDBAccess;
}

// Draws a filled disc 10 pixels wide in a transparent 16 x 16 picture, then a white exclamation
// mark over it: a stroke from y 5 to 9 and a dot at y 11. The pen is off while the disc is drawn,
// so the disc gets no outline.
QIcon markIcon(const QColor& colour)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(3, 3, 10, 10));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(8, 5, 8, 9);
    painter.drawPoint(8, 11);
    return QIcon(p);
}

// The pixel size follows from 15 twips to the pixel: 1935 / 15 = 129 and 375 / 15 = 25. The size
// is fixed, so a longer caption does not widen the button.
vbuFlatTextButton* flatButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new vbuFlatTextButton(parent);
    b->setObjectName(name);
    b->setButtonText(text);
    // 1935 x 375 twips.
    b->setFixedSize(129, 25);
    return b;
}

void message(const QString& title, const QString& text)
{
    qm::MessageOK(title, text);
}

// Runs the body of a command and turns a QmError or a standard exception into an error report, so
// that neither escapes into Qt's event handling. A standard exception is first passed to
// ErrorFromException with the page name. The steps after the throw are skipped, such as the reload
// at the end of an edit.
template <typename Body> void reported(const QString& what, Body body)
{
    try {
        body();
    } catch (const qm::QmError&) {
        qm::shell::ReportError(QStringLiteral("A problem occurred in ") + what + QStringLiteral(" in form ") + kPageName, -1, true);
    } catch (const std::exception& e) {
        qm::ErrorFromException(e, kPageName);
        qm::shell::ReportError(QStringLiteral("A problem occurred in ") + what + QStringLiteral(" in form ") + kPageName, -1, true);
    }
}
} // namespace

frmUserSchedule::frmUserSchedule(QWidget* parent)
    : SectionPage(QStringLiteral("Schedule"), parent)
{
    setObjectName(kPageName);
    // The pictures have to be in m_imlListItems before buildPage runs, because buildListView reads
    // them from there when it hands the model its icons.
    m_imlListItems.add(QStringLiteral("OVERDUE"), markIcon(QColor(220, 30, 30)).pixmap(16, 16));
    m_imlListItems.add(QStringLiteral("DUE"), markIcon(QColor(230, 150, 20)).pixmap(16, 16));
    buildPage();
    // On a change of database an existing calendar gets the new connection first, and only then is
    // the page asked to refresh. A calendar that is not made yet picks up the current connection
    // in makeCalendar.
    qm::shell::WatchDataAccess(this, [this](clsADOAccess* newDb) {
        if (m_calendar)
            QMetaObject::invokeMethod(m_calendar, "SetDBConnection", Qt::DirectConnection, Q_ARG(QObject*, newDb));
        SignalRefreshRequired(false);
    });
    // buildListView installs the filter on the scheduled list itself; the automated list gets it
    // here. Through it eventFilter sees the list's own resizes and shares out the columns again.
    m_lstAutomated->installEventFilter(this);
    m_lstAutomated->header()->setStretchLastSection(false);
    // The page counts as stale until Form_Load gets through both lists. With no database open, or
    // after an exception during the load, the mark stays.
    setStale(true);
    if (db())
        Form_Load();
    m_tmrAutoAction->start();
}

// The calendar is told to let go of the database while it still exists; Qt destroys it later as a
// child of the views box. The input dialog has the top-level window as its parent, not this page,
// so the page deletes it itself. Deleting null does nothing when the dialog was never made.
frmUserSchedule::~frmUserSchedule()
{
    if (m_calendar)
        QMetaObject::invokeMethod(m_calendar, "ReleaseDB", Qt::DirectConnection);
    delete m_schedInput.data();
}

// ---------------------------------------------------------------------------------------------------------
// Building

void frmUserSchedule::buildPage()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);

    auto* top = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgPageIcon"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    top->addWidget(picture);
    auto* titles = new QVBoxLayout;
    // The replacement leaves a single ampersand, so the heading reads "Scheduled Payments &
    // Actions". A label without a buddy shows it as an ordinary character.
    auto* heading = new QLabel(QStringLiteral("Scheduled Payments && Actions").replace(QStringLiteral("&&"), QStringLiteral("&")), this);
    heading->setObjectName(QStringLiteral("Label12"));
    QFont hf = qm::formFont(14.25, true);
    heading->setFont(hf);
    heading->setStyleSheet(QStringLiteral("color: #000080;"));
    auto* sub = new QLabel(QStringLiteral("Set up regular deposits and payments such as rental income, insurance and mortgage payments."), this);
    sub->setObjectName(QStringLiteral("Label1"));
    sub->setWordWrap(true);
    titles->addWidget(heading);
    titles->addWidget(sub);
    top->addLayout(titles, 1);
    root->addLayout(top);

    m_tabViewSelector = new QToolBar(this);
    m_tabViewSelector->setObjectName(QStringLiteral("tabViewSelector"));
    // The captions, keys and tips run in parallel, and the button at position i stands for view i
    // in SetView. A new or moved view has to change in all three lists and in SetView's index.
    const QStringList captions = {QStringLiteral("Scheduled Deposits  "), QStringLiteral("Bill Calendar           "),
                                  QStringLiteral(" Automated Actions  ")};
    const QStringList keys = {QStringLiteral("SCHEDULED"), QStringLiteral("BILLCALENDAR"), QStringLiteral("ACTIONS")};
    const QStringList tips = {QStringLiteral("Show the list of scheduled income and expenses"), QStringLiteral("Shows bills in a month view calendar"),
                              QStringLiteral("Configure tasks that run automatically")};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(m_tabViewSelector);
        b->setObjectName(QStringLiteral("tabViewSelector_Button"));
        // The Index property counts from 1, while m_viewButtons and SetView count from 0.
        b->setProperty("Index", i + 1);
        b->setProperty("Key", keys[i]);
        b->setText(captions[i]);
        b->setToolTip(tips[i]);
        b->setCheckable(true);
        const QString key = keys[i];
        // Qt has already flipped the checkable button when this runs. A click on the view that is
        // showing would therefore untick its button; SetView and the line after it tick it again.
        connect(b, &QToolButton::clicked, this, [this, key, b] {
            if (m_viewGuard)
                return;
            SetView(key);
            b->setChecked(m_view == key);
        });
        m_tabViewSelector->addWidget(b);
        m_viewButtons << b;
    }
    // The button is ticked without a call to SetView because the page is built with the list
    // showing: the actions frame is hidden below and the calendar does not exist yet.
    m_viewButtons.first()->setChecked(true);
    root->addWidget(m_tabViewSelector);

    // The three views share one box.
    auto* views = new QWidget(this);
    views->setObjectName(QStringLiteral("picViews"));
    views->setProperty("qmContainer", true);
    auto* stack = new QGridLayout(views);
    stack->setContentsMargins(0, 0, 0, 0);
    // The views lie on top of each other in cell 0,0, so each fills the whole box and showing,
    // hiding or raising decides which one is seen. makeCalendar later puts the calendar in the
    // same cell.
    stack->addWidget(buildListView(), 0, 0);
    stack->addWidget(buildActionsView(), 0, 0);
    m_fraActions->hide();

    // The bill calendar is made when it is first shown: start-up makes this page for its timers, and the
    // calendar would cost it as much again.
    m_views = views;
    m_viewStack = stack;
    root->addWidget(views, 1);

    // The combo box is made hidden and put in no layout here. It serves as a holder for the lookup
    // rows of Type 3 that fillFrequencies loads.
    m_cmbFrequency = new QComboBox(this);
    m_cmbFrequency->setObjectName(QStringLiteral("cmbFrequency"));
    m_cmbFrequency->hide();

    // One tick a minute (60000 ms). The timer is only prepared here; the constructor starts it as
    // its last step, after the first load.
    m_tmrAutoAction = new QTimer(this);
    m_tmrAutoAction->setObjectName(QStringLiteral("tmrAutoAction"));
    m_tmrAutoAction->setInterval(60000);
    connect(m_tmrAutoAction, &QTimer::timeout, this, [this] { tmrAutoAction_Timer(); });
}

QWidget* frmUserSchedule::buildListView()
{
    m_fraList = new QFrame(this);
    m_fraList->setObjectName(QStringLiteral("fraView"));
    m_fraList->setProperty("Index", 1);
    auto* v = new QVBoxLayout(m_fraList);
    v->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    m_cmdShowScheduled = flatButton(m_fraList, QStringLiteral("cmdShowScheduled"), QStringLiteral("New scheduled"));
    m_cmdShowScheduled->setShowDownArrow(true);
    m_cmdEditScheduled = flatButton(m_fraList, QStringLiteral("cmdEditScheduled"), QStringLiteral("Edit item"));
    m_cmdDeleteScheduled = flatButton(m_fraList, QStringLiteral("cmdDeleteScheduled"), QStringLiteral("Delete item"));
    m_cmdEnterBill = flatButton(m_fraList, QStringLiteral("cmdEnterBill"), QStringLiteral("Enter bill/deposit"));
    m_cmdEnterBill->setIsDefault(true);
    for (auto* b : {m_cmdShowScheduled, m_cmdEditScheduled, m_cmdDeleteScheduled, m_cmdEnterBill})
        buttons->addWidget(b);
    buttons->addStretch(1);
    v->addLayout(buttons);
    connect(m_cmdShowScheduled, &vbuFlatTextButton::Click, this, [this] { cmdShowScheduled_Click(); });
    connect(m_cmdEditScheduled, &vbuFlatTextButton::Click, this, [this] { cmdEditScheduled_Click(); });
    connect(m_cmdDeleteScheduled, &vbuFlatTextButton::Click, this, [this] { cmdDeleteScheduled_Click(); });
    connect(m_cmdEnterBill, &vbuFlatTextButton::Click, this, [this] { cmdEnterBill_Click(); });
    // By keys: the buttons are Tab stops (Return or Space presses the focused one).
    for (auto* b : {m_cmdShowScheduled, m_cmdEditScheduled, m_cmdDeleteScheduled, m_cmdEnterBill})
        b->setFocusPolicy(Qt::TabFocus);

    m_scheduleModel = new ScheduleListModel(this);
    m_scheduleModel->setIcons(QIcon(m_imlListItems.picture(QStringLiteral("OVERDUE"))), QIcon(m_imlListItems.picture(QStringLiteral("DUE"))));
    // The model calls back for each amount it has to show as text. The third argument is ignored,
    // since formatMoney asks for two decimals itself.
    m_scheduleModel->setMoneyFormat([this](double amount, int currency, int) { return formatMoney(amount, currency); });
    // The model is attached here because the view's selection model, connected below for the arrow
    // keys, belongs to it. A later setModel on this list would create a new selection model and
    // leave that connection behind.
    m_lstSchedule = qm::shell::MakePageList(m_fraList, QStringLiteral("lstSchedule"), m_scheduleModel);
    m_lstSchedule->installEventFilter(this);
    // The column widths come from kScheduleShares. A stretched last section would override its
    // share.
    m_lstSchedule->header()->setStretchLastSection(false);
    connect(m_lstSchedule, &QTreeView::clicked, this, [this](const QModelIndex& i) { lstSchedule_ItemClick(i.row()); });
    // A double click sends a plain click first, so the row is already selected when
    // cmdEnterBill_Click asks for the selected item.
    connect(m_lstSchedule, &QTreeView::doubleClicked, this, [this](const QModelIndex&) { cmdEnterBill_Click(); });
    // A row reached with the arrow keys is chosen as a click chooses it.
    connect(m_lstSchedule->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { lstSchedule_ItemClick(current.row()); });
    // The section number is turned into a column key, and SortScheduled decides whether that
    // column can be sorted. value() gives an empty key for a number outside the list instead of
    // failing.
    connect(m_lstSchedule->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { SortScheduled(ScheduleListModel::ColumnKeys().value(section)); });
    v->addWidget(m_lstSchedule, 1);
    setScheduledButtons(false);
    return m_fraList;
}

void frmUserSchedule::fillFrequencies()
{
    FillComboFromLUT(db(), m_cmbFrequency, QStringLiteral("SELECT * from lutSelectionLookup WHERE Type=3 ORDER BY Value"),
                     QStringLiteral("Display"), QStringLiteral("Value"));
}

// The first load, run by the constructor when a database is open. The scheduled list comes last
// because its result says whether something is overdue; in that case the main window, if it
// exists, flashes its schedule mark.
void frmUserSchedule::Form_Load()
{
    reported(QStringLiteral("load"), [this] {
        fillFrequencies();
        if (m_calendar) {
            QMetaObject::invokeMethod(m_calendar, "SetDBConnection", Qt::DirectConnection, Q_ARG(QObject*, db()));
            QMetaObject::invokeMethod(m_calendar, "SetExRateConnection", Qt::DirectConnection, Q_ARG(QObject*, gExRate));
        }
        RefreshDataAutomated();
        const bool overdue = RefreshDataScheduled();
        // Reached only when both lists were read without an exception; otherwise the page keeps
        // its stale mark.
        setStale(false);
        if (overdue)
            if (frmMain* main = frmMain::instance())
                main->FlashSchedule();
    });
}

// Unlike Form_Load, this neither clears the stale mark nor flashes the main window. The scheduled
// list is read with the default order, so a sorting chosen by a header click is lost.
void frmUserSchedule::RefreshData()
{
    if (!db())
        return;
    reported(QStringLiteral("activate"), [this] {
        fillFrequencies();
        RefreshDataAutomated();
        RefreshDataScheduled();
    });
}

// Uses the exchange rate service so that the amount appears in the item's own currency. If the
// service is not there or raises a QmError, the amount is written in the currency of the user's
// locale, and the currency argument has no effect.
QString frmUserSchedule::formatMoney(double amount, int currency) const
{
    if (auto* rates = qobject_cast<clsExchangeRates*>(gExRate)) {
        try {
            return rates->FormatInCurrency(amount, currency, 2);
        } catch (const qm::QmError&) {
        }
    }
    return QLocale().toCurrencyString(amount);
}

QWidget* frmUserSchedule::makeCalendar()
{
    // The component is asked for once only. After a failure m_calendarMissing is set and
    // m_calendar is null, so later calls return null straight away.
    if (m_calendar || m_calendarMissing)
        return m_calendar;
    QObject* component = qm::ComponentFactory::create(QStringLiteral("TaskCalGrid.usrTaskCalGrid"));
    m_calendar = qobject_cast<QWidget*>(component);
    // This covers both a factory that returned nothing and a component that is not a widget. The
    // component is deleted in the second case, and deleting null is harmless in the first.
    if (!m_calendar) {
        delete component; // logged by the view that asked for it
        m_calendarMissing = true;
        return nullptr;
    }
    m_calendar->setParent(m_views);
    m_calendar->setObjectName(QStringLiteral("TaskCalGrid"));
    // Items without a payee show too, with an empty name.
    m_calendar->setProperty("SQLCall", QStringLiteral("SELECT tblScheduledItems.*, tblContacts.DisplayName FROM tblScheduledItems "
                                                      "LEFT JOIN tblContacts ON tblScheduledItems.CounterpartyID = tblContacts.ContactID"));
    m_calendar->setProperty("SQLDisplayField", QStringLiteral("DisplayName"));
    m_calendar->setProperty("SQLDateField", QStringLiteral("TransactionDate"));
    m_calendar->setProperty("SQLCurrencyField", QStringLiteral("Amount"));
    m_viewStack->addWidget(m_calendar, 0, 0);
    // The calendar starts hidden so that RefreshDataScheduled does not take it for the current
    // view; SetView shows it.
    m_calendar->hide();
    if (db()) {
        // The calendar's type is not known here, so its methods are called by name. The direct
        // connection makes them run before the next line, and a misspelt name would show up only
        // at run time.
        QMetaObject::invokeMethod(m_calendar, "SetDBConnection", Qt::DirectConnection, Q_ARG(QObject*, db()));
        QMetaObject::invokeMethod(m_calendar, "SetExRateConnection", Qt::DirectConnection, Q_ARG(QObject*, gExRate));
    }
    return m_calendar;
}

// ---------------------------------------------------------------------------------------------------------
// The scheduled list

bool frmUserSchedule::RefreshDataScheduled(const QString& OrderBy, bool Ascending)
{
    // The list stays hidden and empty while it is refilled. On the calendar path below it is left
    // that way.
    m_lstSchedule->hide();
    m_scheduleModel->clear();
    // isHidden is true only when the calendar itself was hidden, so a calendar chosen on a page
    // that is not on screen still counts as the current view. Then only the calendar is refreshed,
    // m_listStale makes SetView reload the list later, and false is returned without looking for
    // overdue items.
    if (m_calendar && !m_calendar->isHidden()) {
        QMetaObject::invokeMethod(m_calendar, "RefreshBlobData", Qt::DirectConnection);
        QMetaObject::invokeMethod(m_calendar, "Refresh", Qt::DirectConnection);
        m_listStale = true;
        return false;
    }
    clsADOAccess* d = db();
    std::vector<ScheduleRow> rows;
    if (d) {
        // The connection has numbered recordset slots. The read uses slot 0 and the earlier slot
        // is selected again afterwards, so a caller working in another slot finds its selection
        // unchanged.
        const int slot = d->CurrentRecordset();
        d->setCurrentRecordset(0);
        const bool ok = ReadScheduleRows(d, OrderBy, Ascending, rows);
        d->setCurrentRecordset(slot);
        // After a failed read the method still goes on with whatever rows it has, so the list is
        // shown again instead of staying hidden. With no database the rows are simply empty.
        if (!ok)
            qm::shell::ReportError(QStringLiteral("A problem occurred in refresh scheduled in form ") + kPageName, -1, true);
    }
    m_scheduleModel->setRows(std::move(rows), qm::Clock::today());
    // The current row is cleared as well as the selection, because Return in eventFilter looks at
    // the current row. A current-row signal from this carries row -1, which lstSchedule_ItemClick
    // ignores, and the buttons are switched off after it.
    m_lstSchedule->setCurrentIndex(QModelIndex());
    m_lstSchedule->clearSelection();
    setScheduledButtons(false);
    m_lstSchedule->show();
    m_listStale = false;
    return m_scheduleModel->AnyOverdue();
}

// One direction flag serves all columns and flips at each click on a sortable one. If it is true,
// a click on one column sorts descending and a next click on a different column sorts ascending. A
// column without a sort field leaves the flag alone.
void frmUserSchedule::SortScheduled(const QString& ColumnKey)
{
    const QString column = ScheduleListModel::SortColumnOfKey(ColumnKey);
    if (column.isEmpty())
        return;
    m_sortAscending = !m_sortAscending;
    RefreshDataScheduled(column, m_sortAscending);
}

// "New scheduled" is left out because it needs no selected row. The commands check the selection
// themselves, since the Delete and Return keys and a double click reach them without these
// buttons.
void frmUserSchedule::setScheduledButtons(bool enabled)
{
    for (auto* b : {m_cmdDeleteScheduled, m_cmdEditScheduled, m_cmdEnterBill})
        b->SetDisabledColor(!enabled, !enabled);
}

int frmUserSchedule::selectedScheduleRow() const
{
    const QModelIndexList rows = m_lstSchedule->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// A row key is one letter followed by the number of the item, so "S42" gives 42. With no selection
// the result is 0, and the commands treat 0 or less as nothing selected.
int frmUserSchedule::GetSelectedScheduleItem() const
{
    const int row = selectedScheduleRow();
    return row < 0 ? 0 : m_scheduleModel->row(row).key().mid(1).toInt();
}

// The first letter of the key decides: "L7" gives "9" and "S42" gives "2". The commands compare
// with "9" to turn away loan payments, which are not handled by hand here. With no selection the
// text is empty.
QString frmUserSchedule::GetSelectedScheduleItemType() const
{
    const int row = selectedScheduleRow();
    if (row < 0)
        return {};
    return m_scheduleModel->row(row).key().startsWith(QLatin1Char('L')) ? QStringLiteral("9") : QStringLiteral("2");
}

void frmUserSchedule::lstSchedule_ItemClick(int row)
{
    if (row < 0 || row >= m_scheduleModel->rowCount())
        return;
    setScheduledButtons(true);
}

// The key is built with "S", so rows whose key starts with "L" cannot be selected this way. An
// unknown number leaves the present selection as it is.
void frmUserSchedule::SetSelectedScheduledItem(int ScheduledID)
{
    const int row = m_scheduleModel->RowOfKey(QStringLiteral("S") + QString::number(ScheduledID));
    if (row < 0)
        return;
    const QModelIndex index = m_scheduleModel->index(row, 1);
    m_lstSchedule->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_lstSchedule->setCurrentIndex(index);
    // Called directly because setCurrentIndex sends no signal when the row was already current,
    // and the buttons would then stay off.
    lstSchedule_ItemClick(row);
}

// One input dialog is made at first need and used again for new and edited items, so each use has
// to prepare it with PrepForNewBill or PrepopulateForm before Display.
frmSchedInput* frmUserSchedule::SchedInput()
{
    if (!m_schedInput)
        m_schedInput = new frmSchedInput(window());
    return m_schedInput;
}

void frmUserSchedule::AddNewScheduledItem(int TypeID)
{
    reported(QStringLiteral("new scheduled item"), [&] {
        frmSchedInput* form = SchedInput();
        form->PrepForNewBill(TypeID);
        form->Display();
        // The list is read again whatever the user did in the dialog, since Display's outcome is
        // not looked at. The reload also clears the selection.
        RefreshDataScheduled();
    });
}

void frmUserSchedule::cmdShowScheduled_Click()
{
    // The menu opens at the lower left corner of the button: the point (0, height) in the button,
    // turned into screen coordinates.
    qm::shell::frmPopups::instance()->Popup(QStringLiteral("mnuScheduled"), m_cmdShowScheduled->mapToGlobal(QPoint(0, m_cmdShowScheduled->height())));
}

// With nothing selected this returns without a message, unlike delete and enter. Loan payments are
// turned away before the dialog is made.
void frmUserSchedule::cmdEditScheduled_Click()
{
    reported(QStringLiteral("edit"), [this] {
        const int id = GetSelectedScheduleItem();
        if (id <= 0)
            return;
        if (GetSelectedScheduleItemType() == QLatin1String("9")) {
            message(QStringLiteral("Cannot edit this item"),
                    QStringLiteral("This item is a loan payment that is managed by Quillmoor. You cannot manually edit loan payment items."));
            return;
        }
        frmSchedInput* form = SchedInput();
        form->PrepopulateForm(id);
        form->Display();
        RefreshDataScheduled();
    });
}

void frmUserSchedule::cmdDeleteScheduled_Click()
{
    reported(QStringLiteral("delete"), [this] {
        const int row = selectedScheduleRow();
        if (row < 0) {
            message(kNotCompleted, QStringLiteral("Please select the entry to delete first!"));
            return;
        }
        if (GetSelectedScheduleItemType() == QLatin1String("9")) {
            message(QStringLiteral("Cannot delete automated payments"),
                    QStringLiteral("This item is automatically managed and cannot be manually deleted.") +
                        QStringLiteral(" To remove it, uncheck the 'Manage loan payments' tickbox for this loan in the Loans section."));
            return;
        }
        const int id = GetSelectedScheduleItem();
        // Only the result 6 goes on to the deletion; every other answer leaves the item as it is.
        if (qm::MessageYesNo(QStringLiteral("This action will permanently remove this scheduled payment, but will not remove any previously "
                                            "entered receipts/deposits from the transaction accounts.\r\n\r\nContinue?"),
                             QStringLiteral("Confirm delete"), 7, 0)
            != 6)
            return;
        // RunCommand returns 0 on success. On failure the error raised carries the current error
        // number, or 102 if there is none, and reported shows it. The row then stays in the list,
        // because the lines below are not reached.
        if (db()->RunCommand(QStringLiteral("DELETE FROM tblScheduledItems WHERE ScheduleID=?"), {id}) != 0)
            qm::RaiseError(CurrentError().number ? CurrentError().number : 102, QStringLiteral("The scheduled item could not be deleted."),
                           kPageName);
        // The row is taken out of the model without reading the table again, so the other rows
        // keep the order the user sorted them in.
        m_scheduleModel->removeRowAt(row);
        m_lstSchedule->clearSelection();
        setScheduledButtons(false);
    });
}

void frmUserSchedule::cmdEnterBill_Click()
{
    reported(QStringLiteral("enter bill"), [this] {
        const int id = GetSelectedScheduleItem();
        if (id <= 0) {
            message(kNotCompleted, QStringLiteral("Please select an entry first!"));
            return;
        }
        if (GetSelectedScheduleItemType() == QLatin1String("9")) {
            message(QStringLiteral("Cannot manually enter automated payments"),
                    QStringLiteral("This item is automatically managed and cannot be manually entered.") +
                        QStringLiteral(" To stop it being automatically managed, uncheck the 'Manage loan payments' tickbox for this loan in "
                                       "the Loans section."));
            return;
        }
        // Each payment gets a new form, unlike the shared schedule dialog. The unique_ptr deletes
        // it when the body ends, also after an exception, so the callback that holds this page and
        // the id does not outlive the command.
        std::unique_ptr<frmEnterTrans> form(new frmEnterTrans(window()));
        form->PrepopulateForm(id);
        // The item moves on in the payment's own transaction: a payment is never stored while its item stays due.
        form->SetApplyPayment([this, id](double paid, double outstanding) { ResetScheduledItem(id, outstanding, paid); });
        form->Display();
        RefreshDataScheduled();
        if (frmMain* main = frmMain::instance())
            main->NotifyOfUpdate(QStringLiteral("TRAN"));
        TransactionServices(db()).AllocateNextInvoiceNumber();
    });
}

void frmUserSchedule::InvoiceSelectedForOverdue()
{
    reported(QStringLiteral("invoice"), [this] {
        const int id = GetSelectedScheduleItem();
        if (id <= 0) {
            message(QStringLiteral("Nothing selected!"), QStringLiteral("You need to select an item from the list first."));
            return;
        }
        if (GetSelectedScheduleItemType() == QLatin1String("9")) {
            message(QStringLiteral("Cannot invoice this item"),
                    QStringLiteral("You cannot invoice this person as the scheduled bill represents a loan payment."));
            return;
        }
        clsADOAccess* d = db();
        // The end of the recordset is tested only after the command succeeded. A failed command
        // and an item that no longer exists end in the same error.
        if (d->RunCommand(QStringLiteral("SELECT CounterpartyID, Currency, MissedInstances, Amount FROM tblScheduledItems WHERE ScheduleID=?"),
                          {id})
                != 0
            || d->RecordSet()->Eof())
            qm::RaiseError(3021, QStringLiteral("The scheduled item could not be read."), kPageName);
        // The fields are read by position, so the order of the columns in the SELECT above must
        // stay in step with the numbers 0 to 3.
        const clsRecordset* rs = d->RecordSet();
        const int contact = rs->Fields(0).toInt();
        const int currency = rs->Fields(1).toInt();
        const int missed = rs->Fields(2).toInt();
        const double amount = rs->Fields(3).toDouble();
        // Missed instances are invoiced together: 3 missed at 50 gives 150, while 0 or 1 missed
        // gives the single amount of 50.
        const double invoiced = missed > 1 ? missed * amount : amount;
        frmMain* main = frmMain::instance();
        QObject* contacts = main ? main->UserForm(QStringLiteral("Contacts")) : nullptr;
        // The Contacts page is called by name, so its method is looked up first with the exact
        // argument types. The text here and the Q_ARG types below have to change together, or the
        // command is reported as not available.
        if (!contacts || contacts->metaObject()->indexOfMethod("SendInvoice(int,double,QString,int)") < 0) {
            qm::shell::CommandNotAvailable(QStringLiteral("SendInvoice"), this);
            return;
        }
        QMetaObject::invokeMethod(contacts, "SendInvoice", Qt::DirectConnection, Q_ARG(int, contact), Q_ARG(double, invoiced),
                                  Q_ARG(QString, QString()), Q_ARG(int, currency));
    });
}

// ---------------------------------------------------------------------------------------------------------
// The schedule service

void frmUserSchedule::ResetScheduledItem(int ScheduledID, double Outstanding, double TransAmount)
{
    // Outstanding comes before TransAmount here, while the payment form's callback delivers the
    // paid amount first; the lambda in cmdEnterBill_Click swaps them. Both are doubles, so the
    // compiler would not notice a mix-up. Exceptions are not caught here and travel up to the
    // caller.
    TransactionServices transactions(db());
    modScheduled::ProgramService(db(), transactions).ResetScheduledItem(ScheduledID, Outstanding, TransAmount);
}

void frmUserSchedule::SetupSchedLoan(int TransAccID, int LoanID, bool AddNewItem)
{
    TransactionServices transactions(db());
    modScheduled::ProgramService(db(), transactions).SetupSchedLoan(TransAccID, LoanID, AddNewItem);
}

// ---------------------------------------------------------------------------------------------------------
// Views, layout, keys and printing

void frmUserSchedule::SetView(const QString& TabKey)
{
    // The index matches the order of the view buttons. An unknown key gives -1 and changes
    // nothing, neither the view nor the ticked button.
    const int index = TabKey == QLatin1String("SCHEDULED") ? 0 : TabKey == QLatin1String("BILLCALENDAR") ? 1 : TabKey == QLatin1String("ACTIONS") ? 2 : -1;
    if (index < 0)
        return;
    m_view = TabKey;
    if (index == 0) {
        m_fraActions->hide();
        m_fraList->show();
        if (m_calendar)
            m_calendar->hide();
        // A reload made under the calendar left the list empty.
        if (m_listStale)
            RefreshDataScheduled();
    } else if (index == 1) {
        // The calendar is made at this point if it is the first visit. The frame shown before is
        // not hidden but covered, which is why the calendar is raised; the other two branches hide
        // the calendar again.
        if (!makeCalendar()) {
            LogError(0, QStringLiteral("The control TaskCalGrid.usrTaskCalGrid is not available in this version"));
        } else {
            m_calendar->show();
            m_calendar->raise();
            // RefreshDataScheduled passes over a hidden calendar, so its data may be out of date
            // and is read again each time it is shown.
            QMetaObject::invokeMethod(m_calendar, "RefreshBlobData", Qt::DirectConnection);
            QMetaObject::invokeMethod(m_calendar, "Refresh", Qt::DirectConnection);
        }
    } else {
        m_fraActions->show();
        m_fraList->hide();
        if (m_calendar)
            m_calendar->hide();
    }
    // The buttons are set together so that only the chosen one is ticked, and the guard makes
    // their click handlers return at once in the meantime.
    m_viewGuard = true;
    for (int i = 0; i < m_viewButtons.size(); ++i)
        m_viewButtons[i]->setChecked(i == index);
    m_tabViewSelector->update();
    m_viewGuard = false;
}

void frmUserSchedule::layoutColumns()
{
    // Each list shares out its own width less its scroll bar's room (a hidden list again when it is shown and
    // laid out), so the widths never switch a scroll bar on or off.
    SetColumnWidths(m_lstSchedule, kScheduleShares, false);
    SetColumnWidths(m_lstAutomated, kActionShares, false);
    // The column has a share of 0 and is hidden again after each sharing out of the widths.
    m_lstAutomated->header()->setSectionHidden(5, true);
}

void frmUserSchedule::showEvent(QShowEvent* event)
{
    SectionPage::showEvent(event);
    layoutColumns();
}

void frmUserSchedule::resizeEvent(QResizeEvent* event)
{
    SectionPage::resizeEvent(event);
    // A resize event that brings no new size is skipped, so the columns are not laid out twice for
    // the same width.
    if (size() == m_lastSize)
        return;
    m_lastSize = size();
    layoutColumns();
}

bool frmUserSchedule::eventFilter(QObject* watched, QEvent* event)
{
    // A list can change size without the page doing so, for example when its view is first shown.
    // The event is not consumed, so the list still handles it itself.
    if (event->type() == QEvent::Resize && (watched == m_lstSchedule || watched == m_lstAutomated))
        layoutColumns();
    if (watched == m_lstSchedule && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        cmdDeleteScheduled_Click();
        return true;
    }
    // Return on a row is the default button, "Enter bill/deposit", as a double click.
    if (watched == m_lstSchedule && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // After a reload no row is current, and the key then goes on to the normal handling. With
        // a current row it is consumed, so the list does not act on it as well.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_lstSchedule->currentIndex().isValid()) {
            cmdEnterBill_Click();
            return true;
        }
    }
    // Insert in the list is the side bar's first "Add new ..." link, as in the other sections' lists.
    if (watched == m_lstSchedule && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert) {
        // The first link has index 0. The key is consumed even when there is no side bar.
        if (qm::shell::NavBarForm* bar = SectionNavBar())
            bar->lblSideBarActions_Click(0);
        return true;
    }
    return SectionPage::eventFilter(watched, event);
}

// Prints both lists one after the other on the same canvas. The result is 0 on every path; a
// problem with the second list is told to the user in a message instead.
int frmUserSchedule::PrintUserForm()
{
    layoutColumns();
    CPrintListView printer;
    const qm::ItemViewList scheduled(m_lstSchedule);
    if (modFormUtility::PrintListView(qm::shell::MainPrintHost(), QStringLiteral("Scheduled Income & Payments"), scheduled, nullptr, printer,
                                      true, false, true, false, false)
        == 4)
        return 0;
    // The first list's last page keeps its "Page n" footer, one row below its last row, as full pages do.
    constexpr int kMarginTwips = 2 * 567;
    // Positions are in twips. The margin of 1134 is 2 cm at 567 twips to the centimetre, and the
    // footer is set 255 twips further down. NewPage comes after the footer, so the second list
    // starts on a page of its own.
    qm::PrintCanvas& canvas = printer.printer();
    canvas.setCurrentY(canvas.CurrentY() + 255);
    modPrintFunctions::PrintText(printer.Page().Footer(), kMarginTwips, kMarginTwips, canvas);
    canvas.NewPage();
    // The second list printer is built on the canvas of the first, so the actions continue the
    // same printout.
    CPrintListView actionsPrinter(printer.printer());
    const qm::ItemViewList actions(m_lstAutomated);
    const int result = modFormUtility::PrintListView(qm::shell::MainPrintHost(), QStringLiteral("Automated Actions"), actions, nullptr,
                                                     actionsPrinter, true, true, false, false, true);
    if (result != 0)
        message(QStringLiteral("A problem has occurred"), QStringLiteral("A problem occurred in whilst try to print ") + kPageName +
                                                              QStringLiteral(". Error code was: ") + QString::number(result));
    return 0;
}

} // namespace qm::transactions
