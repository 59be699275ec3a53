// The actions view of the schedule page: the list of automated actions, their commands, the runs through
// the valuation service and the 60-second timer (see frmuserschedule.h).
#include "frmuserschedule.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "controls/vbuflattextbutton.h"
#include "convert/conversions.h"
#include "dialogs/messagedialogs.h"
#include "errorlog.h"
#include "factory.h"
#include "lists/listroutines.h"
#include "mainwindow/frmmain.h"
#include "oledate.h"
#include "settings/appstate.h"
#include "support/frmpopups.h"
#include "support/modqmspecific.h"
#include "validation/validateform.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

namespace qm::transactions {

using qm::shell::frmMain;

namespace {
const QString kPageName = QStringLiteral("frmUserSchedule");
const QString kInvDep = QStringLiteral("qm_invdep.clsInvDep");
const QString kReval = QStringLiteral("qm_invdep.clsReval");

// The global is read on each call, so a data-access object set or replaced after the page was
// built is picked up at the next use. The result can be null while there is none; the timer, the
// runs and the list reload test for that before they go on.
clsADOAccess* db()
{
    return gDBAccess;
}

QString errorText(const QString& description)
{
    return QStringLiteral("There was a problem completing this operation. The error was : \r\n\r\n") + description;
}

// Runs are never started inside each other: a timer tick that finds a run (or its boxes) open does nothing.
struct BusyScope {
    // The old value is put back instead of plain false, so scopes can nest. The timer sets the
    // flag and then calls RunAutoTask, which opens a scope of its own: the inner one restores
    // true, and only the outer one, leaving last, restores false. Without this the flag would drop
    // after the first of several due runs.
    bool& flag;
    bool previous;
    explicit BusyScope(bool& f) : flag(f), previous(f) { flag = true; }
    ~BusyScope() { flag = previous; }
};

// An invalid date is written as a null, not as a zero date. RunAutoTask reads a null NextRunDate
// back as 0 and then treats the action as having no next date, so writing and reading agree.
QVariant dateValue(const QDateTime& when)
{
    return when.isValid() ? QVariant(when) : QVariant::fromValue(nullptr);
}

// A service of the valuation library, handed the data-access object.
std::unique_ptr<QObject> createService(const QString& classId)
{
    std::unique_ptr<QObject> service(qm::ComponentFactory::create(classId));
    // The error must leave this function, because the next line uses the pointer. RunAutoTask
    // catches qm::QmError around both kinds of run and treats it as a failed run.
    if (!service)
        qm::RaiseError(429, QStringLiteral("ActiveX component can't create object: ") + classId, kPageName);
    service->setProperty("DBAccess", QVariant::fromValue<QObject*>(db()));
    return service;
}

// After a service's Start: false when the run did not finish, after saying why (a run the user cancelled says
// nothing more).
bool startFinished(bool invoked, int status, const QString& errDesc)
{
    // This is tested before the status: when the call could not be made, the status still holds
    // the caller's starting value and says nothing about a run.
    if (!invoked)
        qm::RaiseError(438, QStringLiteral("Object doesn't support this property or method: Start"), kPageName);
    if (status != 0) {
        if (status != 4)
            qm::MessageOK(QStringLiteral("Error"), errorText(errDesc));
        return false;
    }
    return true;
}
} // namespace

// The service is called directly, so the page stays disabled until it returns, including the time
// its own boxes are open; the user can't start a second command here meanwhile. The hourglass goes
// on the main window, or on this page when there is no main window, and the same choice is made
// again to take it off.
bool frmUserSchedule::callService(const std::function<bool()>& call)
{
    QWidget* main = frmMain::instance();
    SetHourglass(main ? main : this, true, this);
    setEnabled(false);
    const bool invoked = call();
    setEnabled(true);
    SetHourglass(main ? main : this, false, this);
    return invoked;
}

// Builds the button row, the model and the list, and ties clicks, double clicks and ticks to the
// handlers below. It only creates the widgets; the rows arrive with RefreshDataAutomated.
QWidget* frmUserSchedule::buildActionsView()
{
    m_fraActions = new QFrame(this);
    m_fraActions->setObjectName(QStringLiteral("fraView"));
    m_fraActions->setProperty("Index", 2);
    auto* v = new QVBoxLayout(m_fraActions);
    v->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    auto button = [this](const QString& name, const QString& text) {
        auto* b = new vbuFlatTextButton(m_fraActions);
        b->setObjectName(name);
        b->setButtonText(text);
        b->setFixedSize(129, 25);
        return b;
    };
    m_cmdShowAction = button(QStringLiteral("cmdShowAction"), QStringLiteral("New action"));
    m_cmdShowAction->setShowDownArrow(true);
    m_cmdEditAutomated = button(QStringLiteral("cmdEditAutomated"), QStringLiteral("Edit item"));
    m_cmdDeleteAction = button(QStringLiteral("cmdDeleteAction"), QStringLiteral("Delete item"));
    m_cmdStart = button(QStringLiteral("cmdStart"), QStringLiteral("Run now"));
    m_cmdStart->setIsDefault(true);
    m_cmdStart->setToolTipText(QStringLiteral("Run the selected job immediately"));
    for (auto* b : {m_cmdShowAction, m_cmdEditAutomated, m_cmdDeleteAction, m_cmdStart})
        buttons->addWidget(b);
    buttons->addStretch(1);
    v->addLayout(buttons);
    connect(m_cmdShowAction, &vbuFlatTextButton::Click, this, [this] { cmdShowAction_Click(); });
    connect(m_cmdEditAutomated, &vbuFlatTextButton::Click, this, [this] { cmdEditAutomated_Click(); });
    connect(m_cmdDeleteAction, &vbuFlatTextButton::Click, this, [this] { cmdDeleteAction_Click(); });
    connect(m_cmdStart, &vbuFlatTextButton::Click, this, [this] { cmdStart_Click(); });

    m_actionModel = new AutoTaskListModel(this);
    // The name is looked up in the frequency box when the model asks for it, not now, so a later
    // refill of the box is reflected in the list. A code the box doesn't hold gives an empty text.
    m_actionModel->setFrequencyNames([this](int code) {
        const int i = FindComboItemData(m_cmbFrequency, code);
        return i < 0 ? QString() : m_cmbFrequency->itemText(i);
    });
    m_lstAutomated = new QTreeView(m_fraActions);
    m_lstAutomated->setObjectName(QStringLiteral("lstAutomated"));
    m_lstAutomated->setModel(m_actionModel);
    m_lstAutomated->setRootIsDecorated(false);
    m_lstAutomated->setUniformRowHeights(true);
    m_lstAutomated->setAllColumnsShowFocus(true);
    m_lstAutomated->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lstAutomated->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstAutomated->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FlattenListViewHeader(m_lstAutomated);
    m_lstAutomated->header()->setSectionHidden(5, true);
    connect(m_lstAutomated, &QTreeView::clicked, this, [this](const QModelIndex& i) { lstAutomated_ItemClick(i.row()); });
    // The index is ignored: the edit command works on the selected row, which the double click has
    // already chosen.
    connect(m_lstAutomated, &QTreeView::doubleClicked, this, [this](const QModelIndex&) { cmdEditAutomated_Click(); });
    connect(m_actionModel, &AutoTaskListModel::rowChecked, this, [this](int row, bool ticked) { lstAutomated_ItemCheck(row, ticked); });
    v->addWidget(m_lstAutomated, 1);
    setActionButtons(false);
    return m_fraActions;
}

// These three commands need a selected action, so they are switched together. The New action
// button is left out, as it works without a selection.
void frmUserSchedule::setActionButtons(bool enabled)
{
    for (auto* b : {m_cmdDeleteAction, m_cmdEditAutomated, m_cmdStart})
        b->SetDisabledColor(!enabled, !enabled);
}

// Empties the list and fills it from the data file. Without a data-access object it stays empty.
// The selection doesn't survive a reload and the row buttons go off with it, so a caller that
// wants an action selected must call SetSelectedAutoTaskItem afterwards.
void frmUserSchedule::RefreshDataAutomated(const QString& OrderBy, bool Ascending)
{
    m_lstAutomated->hide();
    m_actionModel->clear();
    std::vector<AutoTaskRow> rows;
    if (clsADOAccess* d = db()) {
        if (!ReadAutoTasks(d, OrderBy, Ascending, rows))
            qm::shell::ReportError(QStringLiteral("A problem occurred in refresh automated in form ") + kPageName, -1, true);
    }
    m_actionModel->setRows(std::move(rows));
    m_lstAutomated->setCurrentIndex(QModelIndex());
    m_lstAutomated->clearSelection();
    setActionButtons(false);
    m_lstAutomated->show();
}

// The list allows a single selected row, so the first one is the only one; -1 stands for no
// selection. GetSelectedAutoAction turns that into id 0, which its callers test for.
int frmUserSchedule::selectedActionRow() const
{
    const QModelIndexList rows = m_lstAutomated->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

int frmUserSchedule::GetSelectedAutoAction() const
{
    const int row = selectedActionRow();
    return row < 0 ? 0 : m_actionModel->row(row).id;
}

void frmUserSchedule::lstAutomated_ItemClick(int row)
{
    if (row >= 0 && row < m_actionModel->rowCount())
        setActionButtons(true);
}

void frmUserSchedule::SetSelectedAutoTaskItem(int AutoTaskID)
{
    // Rows are found by a key made of the letter A and the id, for example A12 for action 12. An
    // id that isn't listed leaves the selection as it is.
    const int row = m_actionModel->RowOfKey(QStringLiteral("A") + QString::number(AutoTaskID));
    if (row < 0)
        return;
    const QModelIndex index = m_actionModel->index(row, 0);
    m_lstAutomated->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_lstAutomated->setCurrentIndex(index);
    // Selecting from code doesn't send the view's clicked signal, so the click handler is called
    // by hand to enable the row buttons.
    lstAutomated_ItemClick(row);
}

void frmUserSchedule::lstAutomated_ItemCheck(int row, bool ticked)
{
    const int id = m_actionModel->row(row).id;
    // A missing data-access object counts as a failed update. The test has to come first, since
    // the second half of the condition uses the pointer.
    if (!db()
        || db()->UpdateField({QStringLiteral("Active")}, {ticked ? 1 : 0}, QStringLiteral("tblAutoTasks"),
                             QStringLiteral("SELECT Active FROM tblAutoTasks WHERE AutoTaskID=?"), {id})
               != 0) {
        // The list keeps showing what the data file holds.
        m_actionModel->setActive(row, !ticked);
        qm::shell::ReportError(QStringLiteral("A problem occurred in update active in form ") + kPageName, -1, true);
    }
}

void frmUserSchedule::cmdShowAction_Click()
{
    qm::shell::frmPopups::instance()->Popup(QStringLiteral("mnuAutoAction"), m_cmdShowAction->mapToGlobal(QPoint(0, m_cmdShowAction->height())));
}

void frmUserSchedule::cmdEditAutomated_Click()
{
    const int id = GetSelectedAutoAction();
    // The kind can be passed as 0 because OpenAutoItemEdit finds the kind of an existing action
    // itself.
    if (id > 0)
        OpenAutoItemEdit(id, 0);
}

void frmUserSchedule::cmdDeleteAction_Click()
{
    const int row = selectedActionRow();
    if (row < 0)
        return;
    const int id = m_actionModel->row(row).id;
    if (qm::MessageYesNo(QStringLiteral("This action will permanently remove the selected automated action.\r\n\r\nContinue?"),
                         QStringLiteral("Confirm delete"), 7, 0)
        != 6)
        return;
    if (db()->RunCommand(QStringLiteral("DELETE FROM tblAutoTasks WHERE AutoTaskID=?"), {id}) != 0) {
        qm::shell::ReportError(QStringLiteral("A problem occurred in delete action in form ") + kPageName, -1, true);
        return;
    }
    m_actionModel->removeRowAt(row);
    m_lstAutomated->clearSelection();
    setActionButtons(false);
}

void frmUserSchedule::cmdStart_Click()
{
    const int id = GetSelectedAutoAction();
    if (id <= 0)
        return;
    // The scope opens before the question, so a timer tick that arrives while the box is waiting
    // for an answer does not start the due actions behind it.
    BusyScope busy(m_timerBusy);
    if (qm::MessageYesNo(QStringLiteral("You will not be able to undo this action.\r\n\r\nAre you sure you want to run this task now?"),
                         QString(), 0, 0)
        == 6)
        RunAutoTask(id, false);
}

// Opens the input dialog of the service that belongs to the action's kind. For an existing action
// the kind comes from the listed row, or from the table when the row isn't listed; AutoItemType
// counts for a new action, where the id is 0. The timer is held off while the dialog is open.
void frmUserSchedule::OpenAutoItemEdit(int AutoItemID, int AutoItemType)
{
    BusyScope busy(m_timerBusy);
    int kind = AutoItemType;
    if (AutoItemID > 0) {
        const int row = m_actionModel->RowOfKey(QStringLiteral("A") + QString::number(AutoItemID));
        if (row >= 0)
            kind = m_actionModel->row(row).taskType;
        else if (db() && db()->RunCommand(QStringLiteral("SELECT TaskType FROM tblAutoTasks WHERE AutoTaskID=?"), {AutoItemID}) == 0
                 && !db()->RecordSet()->Eof())
            kind = db()->RecordSet()->Fields(0).toInt();
    }
    const QString classId = kind == kActionDepreciateInventory ? kInvDep : kind == kActionRevalueAssets ? kReval : QString();
    // A kind that belongs to neither service opens nothing and shows no message.
    if (classId.isEmpty())
        return;
    // The factory is used directly here and not through createService, because a missing component
    // is answered with a notice to the user, not with a raised error.
    std::unique_ptr<QObject> service(qm::ComponentFactory::create(classId));
    if (!service) {
        qm::shell::CommandNotAvailable(classId, this);
        return;
    }
    service->setProperty("DBAccess", QVariant::fromValue<QObject*>(db()));
    int result = 0;
    int errVal = 0;
    QString errSrc;
    QString errDesc;
    const bool invoked = callService([&] {
        // The direct connection is required: the result and the error texts come back through the
        // return value and references to locals, which a queued call could not fill.
        return QMetaObject::invokeMethod(service.get(), "DisplayInput", Qt::DirectConnection, Q_RETURN_ARG(int, result),
                                         Q_ARG(int, AutoItemID), Q_ARG(int&, errVal), Q_ARG(QString&, errSrc), Q_ARG(QString&, errDesc));
    });
    if (!invoked) {
        qm::shell::CommandNotAvailable(classId + QStringLiteral(".DisplayInput"), this);
        return;
    }
    if (result != 0)
        qm::MessageOK(QStringLiteral("Error"), errorText(errDesc));
    else
        RefreshDataAutomated();
}

void frmUserSchedule::tmrAutoAction_Timer()
{
    // A tick that finds a run or dialog open is dropped, not queued; the next tick asks again for
    // what is due.
    if (m_timerBusy || !db())
        return;
    BusyScope busy(m_timerBusy);
    // The ids are collected before the first run, since each run sends its own commands through
    // the same data-access object and may reload the list.
    std::vector<int> due;
    if (!DueAutoTasks(db(), qm::Clock::now(), due))
        return;
    for (int id : due)
        RunAutoTask(id, true);
    if (!due.empty())
        RefreshDataAutomated();
}

// Reads the action, works out its next date, runs the matching service and then stores the
// outcome: new dates after success, or an inactive mark after failure. Quiet suppresses the
// closing message of a successful run; the failure message appears either way.
void frmUserSchedule::RunAutoTask(int AutoTaskID, bool Quiet)
{
    if (AutoTaskID < 1 || !db())
        return;
    BusyScope busy(m_timerBusy);
    clsADOAccess* d = db();
    const QString select = QStringLiteral("SELECT * FROM tblAutoTasks WHERE AutoTaskID=?");
    if (d->RunCommand(select, {AutoTaskID}) != 0 || d->RecordSet()->Eof())
        return;
    const clsRecordset* rs = d->RecordSet();
    // Null columns read as 0. The values are all copied into locals before the run starts, because
    // the service and the later updates use the same data-access object as this record set.
    auto number = [rs](const char* name) {
        const QVariant v = rs->Fields(QLatin1String(name));
        return v.isNull() ? 0.0 : v.toDouble();
    };
    const int kind = int(number("TaskType"));
    const int frequency = int(number("Frequency"));
    const double stored = number("NextRunDate");
    // A stored 0 means no date; taken as an OLE date it would be 30 December 1899. The next date
    // is counted from the stored date and not from today, so an action due on the 1st but run on
    // the 3rd keeps its rhythm.
    const QDateTime storedNext = stored == 0 ? QDateTime() : qm::fromOleDate(stored);
    // A frequency without a step leaves the action without a next run date: it then runs only on demand.
    const QDateTime next = storedNext.isValid() ? GetNextDate(storedNext, frequency) : QDateTime();
    const double p1 = number("Param1");
    const double p2 = number("Param2");
    const int p3 = int(number("Param3"));
    const bool p4 = number("Param4") != 0;
    const int p5 = int(number("Param5"));

    int result = -1;
    QString section;
    QString failure;
    try {
        if (kind == kActionDepreciateInventory) {
            // Param3 chooses which parameter holds the amount. With Param1 = 10 and Param2 = 250,
            // a Param3 of 2 passes 10, a 3 passes 250, and other values pass 0.
            const double amount = p3 == 2 ? p1 : p3 == 3 ? p2 : 0;
            const int perYear = PaymentsPerYear(frequency);
            // The number of periods passed on is at least 1, so a frequency that gives no payments
            // per year is handled as one period a year.
            result = RunInventoryDepreciation(p5, p4, p3, amount, Quiet, perYear > 0 ? perYear : 1);
            section = QStringLiteral("Inventory");
        } else if (kind == kActionRevalueAssets) {
            // The order differs from the other kind: Param2 is the portfolio and Param1 the
            // change. The stored date is passed, not the next one.
            result = RunAssetRevaluation(p2, p1, storedNext, Quiet);
            section = QStringLiteral("Properties and Assets");
        } else {
            // An unknown kind leaves the row untouched: no dates are written and the action stays
            // active.
            return;
        }
    } catch (const qm::QmError& e) {
        result = -1;
        failure = e.description();
    }

    // Only a negative result is a failure. A depreciation run returns the number of items, so 0 is
    // a successful run that found nothing to depreciate.
    if (result < 0) {
        // The action is made inactive in the table and in the list, so that the timer doesn't try
        // it again and show the same message each minute.
        d->UpdateField({QStringLiteral("Active")}, {0}, QStringLiteral("tblAutoTasks"), select, {AutoTaskID});
        const int row = m_actionModel->RowOfKey(QStringLiteral("A") + QString::number(AutoTaskID));
        m_actionModel->setActive(row, false);
        qm::MessageOK(QStringLiteral("Could not run automated task"),
                      QStringLiteral("A scheduled task failed to run. The error returned was: ") + failure +
                          QStringLiteral("\r\n\r\nThe task has been deactivated and will no longer run until manually reinstated."));
        return;
    }
    if (d->UpdateField({QStringLiteral("LastRunDate"), QStringLiteral("NextRunDate")}, {QVariant(qm::Clock::now()), dateValue(next)},
                       QStringLiteral("tblAutoTasks"), select, {AutoTaskID})
        != 0)
        qm::shell::ReportError(QStringLiteral("A problem occurred in run automated in form ") + kPageName, -1, true);
    SignalRefreshRequired(true);
    // The section whose values were changed is told to reload as well, if the main window has a
    // page for it.
    if (frmMain* main = frmMain::instance())
        if (qm::shell::SectionPage* page = main->UserForm(section))
            page->SignalRefreshRequired(false);
    RefreshDataAutomated();
}

int frmUserSchedule::RunInventoryDepreciation(int PropertyID, bool OverrideSettings, int OvrDepType, double OvrDepAmt, bool Quiet,
                                              int PeriodsPerYear)
{
    std::unique_ptr<QObject> service = createService(kInvDep);
    // The status starts as a failure, so only a 0 set by the service counts as a finished run.
    int status = 1;
    int errVal = 0;
    QString errSrc;
    QString errDesc;
    const bool invoked = callService([&] {
        return QMetaObject::invokeMethod(service.get(), "Start", Qt::DirectConnection, Q_RETURN_ARG(int, status),
                                         Q_ARG(int, PropertyID), Q_ARG(bool, OverrideSettings), Q_ARG(int, OvrDepType),
                                         Q_ARG(double, OvrDepAmt), Q_ARG(bool, Quiet), Q_ARG(int&, errVal), Q_ARG(QString&, errSrc),
                                         Q_ARG(QString&, errDesc), Q_ARG(int, PeriodsPerYear));
    });
    if (!startFinished(invoked, status, errDesc))
        return -1;
    const int depreciated = service->property("ItemsDepreciated").toInt();
    const int zero = service->property("ItemsReducedToZeroValue").toInt();
    if (!Quiet)
        qm::MessageOK(QStringLiteral("Finished!"),
                      QStringLiteral("Processing complete. A total of ") + QString::number(depreciated) +
                          QStringLiteral(" items were depreciated") +
                          (zero > 0 ? QStringLiteral(" with ") + QString::number(zero) + QStringLiteral(" being reduced to zero value.")
                                    : QStringLiteral(".")));
    service->setProperty("DBAccess", QVariant::fromValue<QObject*>(nullptr));
    return depreciated;
}

// Returns 0 after a finished run and -1 otherwise; unlike the depreciation run it doesn't return a
// count. The number of items is read only for the message, so a quiet run leaves before it.
int frmUserSchedule::RunAssetRevaluation(int PortfolioID, double CngAmt, const QDateTime& SetRunTime, bool Quiet)
{
    std::unique_ptr<QObject> service = createService(kReval);
    int status = 1;
    int errVal = 0;
    QString errSrc;
    QString errDesc;
    const bool invoked = callService([&] {
        return QMetaObject::invokeMethod(service.get(), "Start", Qt::DirectConnection, Q_RETURN_ARG(int, status),
                                         Q_ARG(int, PortfolioID), Q_ARG(double, CngAmt), Q_ARG(QDateTime, SetRunTime),
                                         Q_ARG(bool, Quiet), Q_ARG(int&, errVal), Q_ARG(QString&, errSrc), Q_ARG(QString&, errDesc));
    });
    if (!startFinished(invoked, status, errDesc))
        return -1;
    if (Quiet)
        return 0;
    qm::MessageOK(QStringLiteral("Finished!"), QStringLiteral("Processing complete. A total of ") +
                                                   QString::number(service->property("ItemsRevalued").toInt()) +
                                                   QStringLiteral(" items were revalued."));
    return 0;
}

} // namespace qm::transactions
