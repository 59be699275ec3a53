// The "Tasks" section page (see frmusertasks.h).
#include "frmusertasks.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "controls/vbuflattextbutton.h"
#include "controls/vbutranstextbox.h"
#include "controls/datepicker.h"
#include "dialogs/entrykeys.h"
#include "convert/conversions.h"
#include "db/lookups.h"
#include "dialogs/colourdialog.h"
#include "dialogs/messagedialogs.h"
#include "errorlog.h"
#include "factory.h"
#include "lists/controlroutines.h"
#include "lists/currentrow.h"
#include "lists/listroutines.h"
#include "lists/typedentry.h"
#include "mainwindow/frmmain.h"
#include "oledate.h"
#include "singleinstance.h"
#include "printing/cprintlistview.h"
#include "sections/sectionfactory.h"
#include "settings/appstate.h"
#include "settings/settings.h"
#include "support/frmpopups.h"
#include "support/modqmspecific.h"
#include "taskreminders.h"
#include "validation/validateform.h"

#include <QAction>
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
#include <QMenu>
#include <QPainter>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QValidator>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace qm::tasks {

using qm::shell::frmMain;

namespace {

// Used both as the page's object name and as the tail of the messages passed to ReportError, so
// the two stay in step.
const QString kPageName = QStringLiteral("frmUserTasks");
// The filter box is tested against this text, not against its item data, in currentFilter,
// RefreshDropdowns and cmbFilterProject_Click. All three must go on using this one constant.
const QString kAnyProject = QStringLiteral("[Any project]");
const QString kTitle = QStringLiteral("Tasks, Works & Quotes");
// Shares of the list's width in column order. The second is 0 because column 1 holds the hidden
// priority value that SortTasks uses in place of the icon column.
const QList<double> kColumnFractions = {0.04, 0, 0.37, 0.2, 0.13, 0.1, 0.13};

// Reads the global on each call instead of keeping a copy, so a data file opened or closed later
// is noticed. The result can be null, and callers test for that before they read or write tasks.
clsADOAccess* db()
{
    return gDBAccess;
}

// A property typed into the task's box is the property of that name; a name that is no property is refused
// (the task is not stored), never replaced by the property chosen before.
bool acceptTypedProperty(QComboBox* property)
{
    if (ChooseTypedEntry(property))
        return true;
    qm::MessageOK(QStringLiteral("Invalid value entered"),
                  QStringLiteral("There is no property named \"%1\". Choose a property from the list, or leave the box empty "
                                 "for a task that belongs to no property.")
                      .arg(property->currentText().trimmed()));
    // Focus goes back to the box so the name can be corrected at once; the typed text is left as
    // it is.
    property->setFocus();
    return false;
}

// Turns a combo's choice into the id that writeFields stores. A negative value from
// GetComboItemData becomes 0, which is how a task without a property, project or contact is saved:
// -1 gives 0, while 7 stays 7.
int recordId(const QComboBox* c)
{
    const int id = GetComboItemData(c);
    return id < 0 ? 0 : id;
}

// Pickers that may be empty show nothing at their minimum.
QDateTimeEdit* optionalPicker(QWidget* parent, const QString& name, const QString& format)
{
    QDateTimeEdit* e = qm::NewDatePicker(parent);
    e->setObjectName(name);
    e->setDisplayFormat(format);
    return e;
}

// Turns the picker's empty state into an invalid QDateTime, so callers need a single isValid()
// test. It is the counterpart of setPicker, which writes the minimum for an invalid value; the two
// must agree on what empty means.
QDateTime pickerValue(const QDateTimeEdit* e)
{
    return qm::PickerHasDate(e) ? e->dateTime() : QDateTime();
}

// An invalid date empties the picker by setting it to its minimum, the value at which an optional
// picker shows nothing. Passing QDateTime() is therefore the way to clear one.
void setPicker(QDateTimeEdit* e, const QDateTime& when)
{
    e->setDateTime(when.isValid() ? when : e->minimumDateTime());
}

// An invalid date becomes a null variant, so a cleared picker is stored as no date instead of as
// the picker's minimum.
QVariant dateValue(const QDateTime& when)
{
    return when.isValid() ? QVariant(when) : QVariant::fromValue(nullptr);
}

// Limits what is typed, not what the program writes: the duration's up-down goes past the three digits
// that typing allows, which a line edit's own maximum length would cut.
class TypingLimit : public QValidator {
public:
    TypingLimit(int chars, QObject* parent)
        : QValidator(parent)
        , m_chars(chars)
    {
    }
    // With a limit of 3, "999" is accepted and a typed fourth character gives Invalid, which makes
    // the line edit refuse the keystroke. Text set with setText is not held back by a validator,
    // so DurationUpDown_Change can still write 1000.
    State validate(QString& input, int&) const override { return input.size() > m_chars ? Invalid : Acceptable; }

private:
    int m_chars;
};

QLineEdit* lineEdit(QWidget* parent, const QString& name, int maxLength, const QString& tag)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    if (!tag.isEmpty())
        e->setProperty("Tag", tag);
    return e;
}

// An index of 0 or more is stored as the "Index" property. The three quote rows use the same
// object names, and FindControl and the sort in RefreshDropdowns tell them apart by this number.
// With the default -1 the property is left unset.
QComboBox* combo(QWidget* parent, const QString& name, bool editable, int index = -1)
{
    QComboBox* c = qm::shell::MakeInputCombo(parent, name, editable);
    if (index >= 0)
        c->setProperty("Index", index);
    return c;
}

// Builds two small arrow buttons, one above the other, that call step(true) for up and step(false)
// for down. Each connection holds its own copy of the callback and has the container as its
// context, so it ends when the container is destroyed.
QWidget* upDown(QWidget* parent, const QString& name, std::function<void(bool)> step)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    for (bool up : {true, false}) {
        auto* b = new QToolButton(w);
        b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        b->setFixedSize(16, 10);
        QObject::connect(b, &QToolButton::clicked, w, [step, up] { step(up); });
        l->addWidget(b);
    }
    return w;
}

// Draws the icon in code, so no image resource is needed. As y grows downwards, the high triangle
// with its tip at y 2 and its base at y 12 points up in red, and the low one with its tip at y 14
// points down in blue.
QIcon priorityIcon(bool high)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(high ? QColor(200, 30, 30) : QColor(40, 90, 200));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(high ? QPolygon({QPoint(8, 2), QPoint(14, 12), QPoint(2, 12)})
                             : QPolygon({QPoint(2, 4), QPoint(14, 4), QPoint(8, 14)}));
    return QIcon(p);
}

// Maps a position in a date window box to a date counted from today, so the cases must keep the
// order of the entries added in buildFilters. If today is 15 March, position 2 gives 15 February
// backwards and 15 April forwards. A position outside 0 to 4 gives a null date, meaning no limit.
QDate periodFrom(int position, bool forwards)
{
    const QDate today = qm::Clock::today();
    const int sign = forwards ? 1 : -1;
    switch (position) {
    case 0: return today;
    case 1: return today.addDays(7 * sign);
    case 2: return today.addMonths(1 * sign);
    case 3: return today.addMonths(6 * sign);
    case 4: return today.addYears(1 * sign);
    default: return {};
    }
}

} // namespace

frmUserTasks::frmUserTasks(QWidget* parent)
    : SectionPage(QStringLiteral("Tasks"), parent)
{
    setObjectName(kPageName);
    const QIcon low = priorityIcon(false);
    const QIcon high = priorityIcon(true);
    m_imlTasks.add(QStringLiteral("LOW"), low.pixmap(16, 16));
    m_imlTasks.add(QStringLiteral("HIGH"), high.pixmap(16, 16));
    // buildPage creates m_model, so the icons can be handed to it only afterwards. The image list
    // filled above is a second holder of the same pictures, used when the list is printed.
    buildPage();
    m_model->setIcons(low, high);
    SetInputEditing(false, false);
    // Nothing is read from the data file for the rows here. The stale mark makes the first
    // Form_Activate fill the drop-downs and load the list.
    setStale(true);
    // Runs after buildPage so that the controls made there are all covered. A child widget created
    // later does not pass its keys and focus changes through eventFilter unless the filter is
    // installed on it as well.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // Under the main window the minute timer is the window's: it runs from start-up and builds this page
    // when a tick first needs it. A page on its own keeps a timer of its own.
    if (frmMain* main = frmMain::instance())
        m_tmrReminder = main->TaskReminderTimer();
    // Reached without a main window and also when the window hands back no timer. Only in this
    // branch does the page connect the timeout itself; the interval of 60000 ms is one minute.
    if (!m_tmrReminder) {
        m_tmrReminder = new QTimer(this);
        m_tmrReminder->setObjectName(QStringLiteral("tmrReminder"));
        m_tmrReminder->setInterval(60000);
        connect(m_tmrReminder, &QTimer::timeout, this, &frmUserTasks::tmrReminder_Timer);
        m_tmrReminder->start();
    }
}

// The calendar was given the database object by buildPage and loadRows. It is told to let go of it
// here, while it still exists, because the base class destroys the child widgets only after this
// body has run. The call goes by name since the page knows the control just as a QWidget.
frmUserTasks::~frmUserTasks()
{
    if (m_calendar)
        QMetaObject::invokeMethod(m_calendar, "ReleaseDB", Qt::DirectConnection);
}




// ---------------------------------------------------------------------------------------------------------
// Building

void frmUserTasks::buildPage()
{
    // Lays the page out from top to bottom: view buttons, title with filters, the list, the two
    // planning controls in the same space, and the input panel. SetView later shows one view at a
    // time by hiding the others, so all of them stay in this one layout.
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);

    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("toolViewSelector"));
    const QStringList captions = {QStringLiteral("Task List      "), QStringLiteral("Calendar      "), QStringLiteral("Projects    ")};
    const QStringList keys = {QStringLiteral("TASK"), QStringLiteral("CALENDAR"), QStringLiteral("PROJECTS")};
    const QStringList tips = {QStringLiteral("Show the task list for this project"), QStringLiteral("Show the calendar for this project"),
                              QString()};
    // The order of the three arrays is relied on elsewhere: SetView treats button 0 as the list, 1
    // as the calendar and 2 as the projects, and Search takes the first button to mean the list.
    // The key is copied into each lambda because i has moved on by the time a button is clicked.
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(toolbar);
        b->setObjectName(QStringLiteral("toolViewSelector_Button"));
        b->setProperty("Index", i + 1);
        b->setProperty("Key", keys[i]);
        b->setText(captions[i]);
        b->setToolTip(tips[i]);
        b->setCheckable(true);
        const QString key = keys[i];
        connect(b, &QToolButton::clicked, this, [this, key] { SetView(key); });
        toolbar->addWidget(b);
        m_viewButtons << b;
    }
    // setChecked does not send clicked, so this marks the button without running SetView, which
    // would use the list and the panel before they are built.
    m_viewButtons.first()->setChecked(true);
    root->addWidget(toolbar);

    auto* top = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    m_title = qm::shell::MakePageTitle(this, kTitle);
    titles->addWidget(m_title);
    auto* projectRow = new QHBoxLayout;
    m_projectLabel = new QLabel(QStringLiteral("Project:"), this);
    m_projectLabel->setObjectName(QStringLiteral("lblProject"));
    m_filterProject = combo(this, QStringLiteral("cmbFilterProject"), false);
    // currentIndexChanged also fires when code changes the box, which SetSelectedTask depends on
    // to reload the list after it clears the filter. Code that must not cause a reload has to
    // block the signal or set m_loading, as RefreshDropdowns does.
    connect(m_filterProject, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { cmbFilterProject_Click(); });
    projectRow->addWidget(m_projectLabel);
    projectRow->addWidget(m_filterProject, 1);
    titles->addLayout(projectRow);
    top->addLayout(titles, 1);
    buildFilters(this);
    // buildFilters returns nothing, so its frame is fetched by object name. The call above must
    // come first, and the name here must match the one set there.
    top->addWidget(findChild<QFrame*>(QStringLiteral("fraDateFilter")));
    root->addLayout(top);

    m_model = new TaskListModel(this);
    m_list = qm::shell::MakePageList(this, QStringLiteral("lstTasks"), m_model, QStringLiteral("mnuTaskGrid"));
    // The row chosen by a click or by keys is the task shown.
    LoadCurrentRow(m_list, [this](const QModelIndex& index) { lstTasks_ItemClick(index.row()); });
    connect(m_model, &TaskListModel::rowChecked, this, [this](int row, bool ticked) { lstTasks_ItemCheck(row, ticked); });
    // Translates the clicked section into a column key by its position. A section beyond the key
    // list gives an empty string, which SortTasks takes as a return to the standard order.
    connect(m_list->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { SortTasks(TaskListModel::ColumnKeys().value(section)); });
    root->addWidget(m_list, 1);

    // The planning controls: created by class identifier; a missing one leaves its view empty.
    auto makeControl = [this](const QString& classId, const QString& name) -> QWidget* {
        QObject* o = qm::ComponentFactory::create(classId);
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) {
            // Logged when the user asks for its view.
            delete o;
            return nullptr;
        }
        // The control becomes a child of the page and so is destroyed with it. Hiding it
        // explicitly matters as well: listShown() and loadRows() choose the view by isHidden(),
        // and the page starts with the list.
        w->setParent(this);
        w->setObjectName(name);
        w->hide();
        return w;
    };
    m_calendar = makeControl(QStringLiteral("TaskCalGrid.usrTaskCalGrid"), QStringLiteral("TaskCalGrid"));
    m_overview = makeControl(QStringLiteral("TaskLineViewer.ctlProjectOverview"), QStringLiteral("ctlProjectOverview"));
    // The control is configured through named properties and methods, as its class is not known
    // here. The query set now is just a starting value: loadRows replaces it with the filtered one
    // and passes the connection again before each refresh.
    if (m_calendar) {
        m_calendar->setProperty("SQLCall", QStringLiteral("SELECT * FROM tblTasks"));
        m_calendar->setProperty("SQLDisplayField", QStringLiteral("Description"));
        m_calendar->setProperty("SQLImportanceField", QStringLiteral("Priority"));
        m_calendar->setProperty("SQLDateField", QStringLiteral("DueDateTime"));
        m_calendar->setProperty("SQLCurrencyField", QString());
        QMetaObject::invokeMethod(m_calendar, "SetDBConnection", Qt::DirectConnection, Q_ARG(QObject*, db()));
        QMetaObject::invokeMethod(m_calendar, "SetExRateConnection", Qt::DirectConnection, Q_ARG(QObject*, gExRate));
        root->addWidget(m_calendar, 1);
    }
    if (m_overview) {
        QMetaObject::invokeMethod(m_overview, "SetDB", Qt::DirectConnection, Q_ARG(QObject*, db()));
        QMetaObject::invokeMethod(m_overview, "SetExRate", Qt::DirectConnection, Q_ARG(QObject*, gExRate));
        root->addWidget(m_overview, 1);
    }

    m_panelArea = new QWidget(this);
    m_panelArea->setMinimumHeight(190);
    m_panelArea->setProperty("qmContainer", true);
    // m_holder is the frame that carries the input controls. InputFrameClear limits its clearing
    // to it, and eventFilter uses it to decide whether the panel accepts keys and whether focus
    // has stayed inside the panel.
    m_holder = AddInputHolder(m_panelArea);
    auto* hl = new QVBoxLayout(m_holder);
    m_tabs = new QTabWidget(m_holder);
    m_tabs->setObjectName(QStringLiteral("tabInputSelection"));
    // The task tab has to stay at index 0, because StartNewTask turns to that index before it puts
    // the cursor in the description.
    m_tabs->addTab(buildTaskTab(), QStringLiteral("Task *"));
    m_tabs->addTab(buildMoreTab(), QStringLiteral("More Details"));
    m_tabs->addTab(buildQuotesTab(), QStringLiteral("Contractor Quotes"));
    m_tabs->addTab(buildWorkOrderTab(), QStringLiteral("Contractor Work Order"));
    m_tabs->addTab(buildNotesTab(), QStringLiteral("Notes"));
    hl->addWidget(m_tabs, 1);
    auto* buttons = new QHBoxLayout;
    auto* required = new QLabel(QStringLiteral("*Required"), m_holder);
    required->setObjectName(QStringLiteral("lblRequiredField"));
    buttons->addWidget(required);
    buttons->addStretch(1);
    // The three buttons call the same handlers that eventFilter gives to HandlePanelKey, so a save
    // by mouse and a save by key pass through the same checks.
    AddInputButtons(m_holder, buttons, -1, [this] { cmdEnter_Click(); }, [this] { cmdUpdate_Click(); }, [this] { cmdCancel_Click(); });
    hl->addLayout(buttons);
    AddInputCover(m_holder);
    root->addWidget(m_panelArea);
    qm::shell::HoldToNeededHeight(m_panelArea);
}

// Creates the filter controls, sets their defaults and connects the signals last. That order
// matters: the list and its model do not exist yet at this point, so a default that caused a
// reload would reach null pointers.
void frmUserTasks::buildFilters(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("fraDateFilter"));
    auto* g = new QGridLayout(frame);
    g->setContentsMargins(2, 2, 2, 2);
    m_autoUpdate = new QCheckBox(QStringLiteral("(Auto)"), frame);
    m_autoUpdate->setObjectName(QStringLiteral("chkAutoUpdate"));
    m_autoUpdate->setChecked(true);
    m_autoUpdate->setToolTip(QStringLiteral("Check to automatically refresh the grid when you make filter changes"));
    auto* refresh = new vbuTransTextBox(frame);
    refresh->setObjectName(QStringLiteral("cmdRefresh"));
    refresh->setCaption(QStringLiteral("Refresh"));
    m_includeCompleted = new QCheckBox(QStringLiteral("completed"), frame);
    m_includeCompleted->setObjectName(QStringLiteral("chkIncludeCompleted"));
    m_includeCompleted->setToolTip(QStringLiteral("Check to include completed tasks"));
    m_includeDeferred = new QCheckBox(QStringLiteral("deferred"), frame);
    m_includeDeferred->setObjectName(QStringLiteral("chkIncludeDeferred"));
    m_includeDeferred->setChecked(true);
    m_includeDeferred->setToolTip(QStringLiteral("Check if you want to include items with a 'deferred' status"));
    m_windowPast = combo(frame, QStringLiteral("cmbFilterDateWindowPast"), false);
    m_windowPast->addItems({QStringLiteral("Today"), QStringLiteral("Last week"), QStringLiteral("Last month"), QStringLiteral("Last 6 months"),
                            QStringLiteral("Last year"), QStringLiteral("[No limit]")});
    // Position 5 is "[No limit]" in both boxes. It lies outside the range that periodFrom knows,
    // and the handlers turn it into an empty picker.
    m_windowPast->setCurrentIndex(5);
    m_windowFuture = combo(frame, QStringLiteral("cmbFilterDateWindowFuture"), false);
    m_windowFuture->addItems({QStringLiteral("Today"), QStringLiteral("Next week"), QStringLiteral("Next month"),
                              QStringLiteral("Next 6 months"), QStringLiteral("Next year"), QStringLiteral("[No limit]")});
    m_windowFuture->setCurrentIndex(5);
    m_fromDate = optionalPicker(frame, QStringLiteral("txtFilterDateWindowPast"), QStringLiteral("dd/MM/yyyy"));
    m_toDate = optionalPicker(frame, QStringLiteral("txtFilterDateWindowFuture"), QStringLiteral("dd/MM/yyyy"));
    auto* fromLabel = new QLabel(QStringLiteral("From"), frame);
    fromLabel->setToolTip(QStringLiteral("Include items with a due date no earlier than the date in this field"));
    auto* toLabel = new QLabel(QStringLiteral("To"), frame);
    toLabel->setToolTip(QStringLiteral("Include items with a due date no further than the date in this field"));
    g->addWidget(new QLabel(QStringLiteral("Filters"), frame), 0, 0);
    g->addWidget(m_includeCompleted, 0, 1);
    g->addWidget(m_includeDeferred, 0, 2);
    g->addWidget(m_autoUpdate, 0, 3);
    g->addWidget(fromLabel, 1, 0);
    g->addWidget(m_windowPast, 1, 1);
    g->addWidget(m_fromDate, 1, 2);
    g->addWidget(refresh, 1, 3);
    g->addWidget(toLabel, 2, 0);
    g->addWidget(m_windowFuture, 2, 1);
    g->addWidget(m_toDate, 2, 2);
    // The tick boxes reload the list only while "(Auto)" is ticked. The Refresh button is
    // connected to RefreshData directly, so it works in either state.
    auto plain = [this] {
        if (m_autoUpdate->isChecked())
            RefreshData();
    };
    connect(m_includeCompleted, &QCheckBox::clicked, this, plain);
    connect(m_includeDeferred, &QCheckBox::clicked, this, plain);
    connect(refresh, &vbuTransTextBox::Click, this, [this] { RefreshData(); });
    // activated is sent for a choice made by the user, also when the same entry is picked again.
    // Choosing "Last week" once more on another day therefore works the date out afresh, and code
    // that sets the box does not trigger a reload.
    connect(m_windowPast, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbFilterDateWindowPast_Click(); });
    connect(m_windowFuture, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbFilterDateWindowFuture_Click(); });
    // A date entered by hand reloads the list at once while "(Auto)" is ticked. m_loading holds
    // this back when the window boxes write the picker, since those handlers reload once
    // themselves. A picker that has become empty does not trigger a reload from here.
    for (QDateTimeEdit* e : {m_fromDate, m_toDate})
        connect(e, &QDateTimeEdit::dateTimeChanged, this, [this, e](const QDateTime&) {
            if (!m_loading && m_autoUpdate->isChecked() && pickerValue(e).isValid())
                RefreshData();
        });
}

QWidget* frmUserTasks::buildTaskTab()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    auto* description = lineEdit(w, QStringLiteral("txtInputDescription"), 100, QStringLiteral("#TEXTINPUT"));
    auto* complete = lineEdit(w, QStringLiteral("txtInputComplete"), 3, QStringLiteral(">PERCENTINPUT"));
    // The percentage and the status drive each other. Typing 100 selects Completed, whose handler
    // writes "100" again; as the text is unchanged, no further signal is sent and the exchange
    // stops. The status box is looked up when the text changes, because it is created further
    // down.
    connect(complete, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Typing 100 marks the task completed.
        if (qm::LeadingNumber(t) == 100)
            box("cmbInputStatus")->setCurrentIndex(FindComboItemData(box("cmbInputStatus"), kStatusCompleted));
    });
    auto* due = optionalPicker(w, QStringLiteral("txtInputDueDate"), QStringLiteral("dd/MM/yyyy hh:mm"));
    auto* property = combo(w, QStringLiteral("cmbInputProperty"), true);
    property->setToolTip(QStringLiteral("If this task is associated with a property, select it here"));
    // Remembers the last property chosen so that InputFrameClear can offer it for the next task.
    // An index of -1 is ignored, so emptying the box does not lose it. A choice made by code
    // counts too, for example the one AddNewTask makes.
    connect(property, qOverload<int>(&QComboBox::currentIndexChanged), this, [this, property](int i) {
        if (i >= 0)
            m_lastProperty = property->itemData(i).toInt();
    });
    auto* status = combo(w, QStringLiteral("cmbInputStatus"), false);
    // Completed sets the percentage to 100 and Not started sets it to 0; with another status the
    // figure stays as it is. The two are recognised by their displayed text, which is read from
    // lutSelectionLookup, so the wording here has to match that table.
    connect(status, qOverload<int>(&QComboBox::currentIndexChanged), this, [this, status](int i) {
        if (i < 0)
            return;
        if (status->itemText(i) == QLatin1String("Completed"))
            text("txtInputComplete")->setText(QStringLiteral("100"));
        else if (status->itemText(i) == QLatin1String("Not started"))
            text("txtInputComplete")->setText(QStringLiteral("0"));
    });
    auto* project = combo(w, QStringLiteral("cmbProject"), true);
    auto* colour = new vbuFlatTextButton(w);
    colour->setObjectName(QStringLiteral("cmdColour"));
    colour->setButtonText(QStringLiteral("Task colour"));
    connect(colour, &vbuFlatTextButton::Click, this, [this] { cmdColour_Click(); });
    m_swatch = new QFrame(w);
    m_swatch->setObjectName(QStringLiteral("shpTaskColour"));
    m_swatch->setFixedSize(24, 16);
    // A frame does not paint its palette's Window colour by default. Without this, setSwatch would
    // change the palette and nothing would be seen.
    m_swatch->setAutoFillBackground(true);
    setSwatch(Qt::black);
    g->addWidget(new QLabel(QStringLiteral("Task: *"), w), 0, 0);
    g->addWidget(description, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("% complete"), w), 1, 0);
    g->addWidget(complete, 1, 1);
    g->addWidget(upDown(w, QStringLiteral("CompleteUpDown"), [this](bool up) { CompleteUpDown_Change(up); }), 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Due Date:"), w), 2, 0);
    g->addWidget(due, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Property:"), w), 0, 4);
    g->addWidget(property, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("Status:"), w), 1, 4);
    g->addWidget(status, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Project:"), w), 2, 4);
    g->addWidget(project, 2, 5);
    // The property, status and project show their names whole; the column takes what the page has over.
    for (auto [box, letters] : {std::pair{property, 24}, std::pair{status, 12}, std::pair{project, 30}}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(letters);
    }
    g->setColumnStretch(5, 1);
    g->addWidget(colour, 3, 4);
    g->addWidget(m_swatch, 3, 5);
    return w;
}

QWidget* frmUserTasks::buildMoreTab()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    auto* priority = combo(w, QStringLiteral("cmbInputPriority"), false);
    auto* reminder = optionalPicker(w, QStringLiteral("dtReminderPicker"), QStringLiteral("dd/MM/yyyy hh:mm"));
    auto* start = optionalPicker(w, QStringLiteral("txtInputStartDate"), QStringLiteral("dd/MM/yyyy hh:mm"));
    auto* duration = lineEdit(w, QStringLiteral("txtInputDuration"), 32767, QStringLiteral("INTEGERINPUT"));
    // The line edit's own maximum is set far higher so that values written by code are not cut;
    // typing is limited here instead. The validator is a child of the box and is destroyed with
    // it.
    duration->setValidator(new TypingLimit(3, duration));
    auto* unit = combo(w, QStringLiteral("cmbDurationQualifier"), false);
    const QStringList units = {QStringLiteral("Days"), QStringLiteral("Weeks"), QStringLiteral("Hours"), QStringLiteral("Minutes"),
                               QStringLiteral("Months"), QStringLiteral("Years")};
    // The item data, not the position, is what writeFields stores: Days is 1, Weeks 2, Hours 3 and
    // so on up to Years 6. Reordering the list would change the meaning of units already saved, so
    // a new one belongs at the end.
    for (int i = 0; i < units.size(); ++i)
        unit->addItem(units[i], i + 1);
    auto* estimated = lineEdit(w, QStringLiteral("txtInputEstmatedCost"), 40, QStringLiteral("CURRENCYINPUT"));
    auto* actual = lineEdit(w, QStringLiteral("txtInputActualCost"), 40, QStringLiteral("CURRENCYINPUT"));
    auto* currency = combo(w, QStringLiteral("cmbInputCurrency"), false);
    auto* milestone = new QCheckBox(QStringLiteral("Milestone"), w);
    milestone->setObjectName(QStringLiteral("chkMilestone"));
    milestone->setToolTip(QStringLiteral("This task represent a milestone in a project"));
    g->addWidget(new QLabel(QStringLiteral("Priority:"), w), 0, 0);
    g->addWidget(priority, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Reminder:"), w), 1, 0);
    g->addWidget(reminder, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Start Date:"), w), 2, 0);
    g->addWidget(start, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Duration:"), w), 3, 0);
    g->addWidget(duration, 3, 1);
    g->addWidget(upDown(w, QStringLiteral("DurationUpDown"), [this](bool up) { DurationUpDown_Change(up); }), 3, 2);
    g->addWidget(unit, 3, 3);
    g->addWidget(new QLabel(QStringLiteral("Estimated cost:"), w), 0, 4);
    g->addWidget(estimated, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("Actual cost:"), w), 1, 4);
    g->addWidget(actual, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Project currency:"), w), 2, 4);
    g->addWidget(currency, 2, 5);
    g->addWidget(milestone, 3, 5);
    return w;
}

QWidget* frmUserTasks::buildQuotesTab()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    // The three rows use the same object names and differ in their "Index" of 0 to 2. The table's
    // fields count from 1, so row 0 belongs to QuoteContactID1, EstimatedCost1 and QuoteComment1.
    for (int i = 0; i < 3; ++i) {
        auto* contact = combo(w, QStringLiteral("cmbQuoteID"), true, i);
        auto* value = lineEdit(w, QStringLiteral("txtInputQuoteValue"), 40, QStringLiteral("CURRENCYINPUT"));
        value->setProperty("Index", i);
        auto* comment = lineEdit(w, QStringLiteral("txtQuoteComment"), 40, QStringLiteral("TEXTINPUT"));
        comment->setProperty("Index", i);
        g->addWidget(new QLabel(QStringLiteral("Contractor %1 Quote:").arg(i + 1), w), i, 0);
        g->addWidget(contact, i, 1);
        g->addWidget(new QLabel(QStringLiteral("Quote:"), w), i, 2);
        g->addWidget(value, i, 3);
        g->addWidget(new QLabel(QStringLiteral("Comment:"), w), i, 4);
        g->addWidget(comment, i, 5);
    }
    return w;
}

QWidget* frmUserTasks::buildWorkOrderTab()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    auto* contractor = combo(w, QStringLiteral("cmbInputContactID"), true);
    auto* appointment = optionalPicker(w, QStringLiteral("dtContractorDateTime"), QStringLiteral("dd/MM/yyyy hh:mm"));
    auto* jobRef = lineEdit(w, QStringLiteral("txtInputTaskID"), 40, QStringLiteral("TEXTINPUT"));
    // This box shows the TaskID of the loaded task and writeFields does not store it. The
    // contractor's own reference is the separate txtInputJobRef box, saved as ContractorRef.
    jobRef->setReadOnly(true);
    jobRef->setToolTip(QStringLiteral("This is your job reference. IT is created automatically and cannot be edited."));
    g->addWidget(new QLabel(QStringLiteral("Contractor:"), w), 0, 0);
    g->addWidget(contractor, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Appointment:"), w), 1, 0);
    g->addWidget(appointment, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Contractor contact:"), w), 2, 0);
    g->addWidget(lineEdit(w, QStringLiteral("txtInputContractorContact"), 40, QStringLiteral("TEXTINPUT")), 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Contractor access:"), w), 0, 2);
    g->addWidget(lineEdit(w, QStringLiteral("txtInputContractorAccess"), 40, QStringLiteral("TEXTINPUT")), 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Contractor's job ref"), w), 1, 2);
    g->addWidget(lineEdit(w, QStringLiteral("txtInputJobRef"), 40, QStringLiteral("TEXTINPUT")), 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Your job ref"), w), 2, 2);
    g->addWidget(jobRef, 2, 3);
    return w;
}

QWidget* frmUserTasks::buildNotesTab()
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->addWidget(new QLabel(QStringLiteral("Notes:"), w));
    m_notes = new QTextEdit(w);
    m_notes->setObjectName(QStringLiteral("txtInputNotes"));
    m_notes->setProperty("Tag", QStringLiteral("TEXTINPUT"));
    m_notes->setAcceptRichText(false);
    m_notes->setTabChangesFocus(true);
    // A text edit has no maximum length, so text over 150 characters is cut here. setPlainText
    // sends textChanged again; that nested call finds exactly 150 characters and does nothing. It
    // also puts the cursor at the start, so the cursor is moved back to the end for further
    // typing.
    connect(m_notes, &QTextEdit::textChanged, this, [this] {
        const QString t = m_notes->toPlainText();
        if (t.size() > 150) {
            m_notes->setPlainText(t.left(150));
            m_notes->moveCursor(QTextCursor::End);
        }
    });
    l->addWidget(m_notes);
    return w;
}

// ---------------------------------------------------------------------------------------------------------
// Looks

void frmUserTasks::notifyChanged()
{
    NotifyOfUpdate(QStringLiteral("TASK"));
}

// Keeps the colour in two places: m_swatchColour is what writeFields saves, and the palette is
// what the user sees. Changing the colour through this method keeps them equal.
void frmUserTasks::setSwatch(const QColor& colour)
{
    m_swatchColour = colour;
    QPalette pal = m_swatch->palette();
    pal.setColor(QPalette::Window, colour);
    m_swatch->setPalette(pal);
}

// ---------------------------------------------------------------------------------------------------------
// Lists and views

void frmUserTasks::Form_Activate()
{
    // A page that is not stale shows again without touching the data file. The mark is taken away
    // last, after both the drop-downs and the rows have been refreshed.
    if (!IsStale())
        return;
    RefreshDropdowns();
    RefreshData();
    setStale(false);
}

// A table counts as stale when it has no stamp yet or when its change stamp differs from the one
// noted at the last fill. A table that never filled successfully therefore stays stale and is
// tried again on the next refresh.
bool frmUserTasks::dropdownStale(const char* table) const
{
    const auto it = m_dropdownStamps.constFind(QLatin1String(table));
    return it == m_dropdownStamps.cend() || *it != clsADOAccess::TableChangeStamp(QLatin1String(table));
}

// To be called only after a fill that succeeded, as RefreshDropdowns does. Noting the stamp after
// a failed fill would leave the box incomplete until the table next changed.
void frmUserTasks::markDropdownFilled(const char* table)
{
    m_dropdownStamps.insert(QLatin1String(table), clsADOAccess::TableChangeStamp(QLatin1String(table)));
}

void frmUserTasks::RefreshDropdowns()
{
    // The guard is set by SetView and cmbFilterProject_Click around their reload. In the second
    // case the project filter is in the middle of its own change signal, and a refill would
    // replace the items of the very box being handled.
    if (m_refillGuard)
        return;
    clsADOAccess* d = db();
    if (!d)
        return;
    // Stamps noted for one database object say nothing about another, so a change of object
    // forgets them all and every box is filled afresh.
    if (d != m_dropdownsFrom) {
        m_dropdownStamps.clear();
        m_dropdownsFrom = d;
    }
    // Each drop-down is filled again only when the table it comes from has changed since.
    m_loading = true;
    if (dropdownStale("lutSelectionLookup")) {
        // One table feeds both boxes, so it is marked as filled only when both fills succeed. If
        // the status fill fails, && skips the priority fill and both are tried again next time.
        const bool ok = FillComboFromLUT(d, box("cmbInputStatus"), QStringLiteral("SELECT * from lutSelectionLookup WHERE Type=6 ORDER BY Value"),
                                         QStringLiteral("Display"), QStringLiteral("Value")) == 0
                        && FillComboFromLUT(d, box("cmbInputPriority"), QStringLiteral("SELECT * from lutSelectionLookup WHERE Type=7 ORDER BY Value"),
                                            QStringLiteral("Display"), QStringLiteral("Value")) == 0;
        if (ok)
            markDropdownFilled("lutSelectionLookup");
    }
    if (dropdownStale("tblProperties")) {
        const bool ok = FillComboFromLUT(d, box("cmbInputProperty"), QStringLiteral("SELECT PropertyID,PropertyName from tblProperties"),
                                         QStringLiteral("PropertyName"), QStringLiteral("PropertyID")) == 0;
        // The query has no ORDER BY, so the names are put in order here, in the box's own model.
        box("cmbInputProperty")->model()->sort(0);
        if (ok)
            markDropdownFilled("tblProperties");
    }
    if (dropdownStale("tblProjects")) {
        const bool ok = FillComboFromLUT(d, box("cmbProject"), QStringLiteral("SELECT ProjectID,ProjectName FROM tblProjects"),
                                         QStringLiteral("ProjectName"), QStringLiteral("ProjectID")) == 0;
        // The project filter keeps its choice by ProjectID over the refill.
        const int chosenProject = m_filterProject->currentIndex() >= 0 && m_filterProject->currentText() != kAnyProject
                                      ? m_filterProject->currentData().toInt()
                                      : -1;
        {
            // Rebuilding the box moves its index several times, and none of these moves is a
            // choice by the user. With "[Any project]" chosen before, chosenProject is -1 and the
            // box ends with no entry selected; currentFilter treats both states as no project
            // filter.
            const QSignalBlocker block(m_filterProject);
            CopyComboItems(box("cmbProject"), m_filterProject);
            m_filterProject->addItem(kAnyProject, -1);
            m_filterProject->setCurrentIndex(chosenProject >= 0 ? FindComboItemData(m_filterProject, chosenProject) : -1);
        }
        if (ok)
            markDropdownFilled("tblProjects");
    }
    if (dropdownStale("lutISOCurrency")) {
        if (FillComboFromLUT(d, box("cmbInputCurrency"), QStringLiteral("SELECT * from lutISOCurrency ORDER BY Description"),
                             QStringLiteral("Description"), QStringLiteral("Value")) == 0)
            markDropdownFilled("lutISOCurrency");
    }
    // Sorting by "Index" makes contacts[0] the box of the first quote, whatever order the search
    // returned. That box is filled from the table, and its items are then copied to the other
    // quote boxes and the contractor box, so the contacts are read once for four boxes.
    QList<QComboBox*> contacts = findChildren<QComboBox*>(QStringLiteral("cmbQuoteID"));
    std::sort(contacts.begin(), contacts.end(), [](QComboBox* a, QComboBox* b) { return a->property("Index").toInt() < b->property("Index").toInt(); });
    if (!contacts.isEmpty() && dropdownStale("tblContacts")) {
        const bool ok = FillComboFromLUT(d, contacts[0], QStringLiteral("SELECT * from tblContacts ORDER BY DisplayName"),
                                         QStringLiteral("DisplayName"), QStringLiteral("ContactID")) == 0;
        for (int i = 1; i < contacts.size(); ++i)
            CopyComboItems(contacts[0], contacts[i]);
        CopyComboItems(contacts[0], box("cmbInputContactID"));
        // A Qt combo box selects its first item by itself when an empty box receives one. The
        // boxes are set back to no choice, or a save could store a contact nobody picked.
        for (QComboBox* c : contacts)
            c->setCurrentIndex(-1);
        box("cmbInputContactID")->setCurrentIndex(-1);
        if (ok)
            markDropdownFilled("tblContacts");
    }
    m_loading = false;
}

// Reads the filter controls into a TaskFilter and leaves the search text, reference number and
// order to the caller. showWrittenTask compares its result with the filter last loaded, so a new
// filter control has to be added both here and in that comparison.
TaskFilter frmUserTasks::currentFilter() const
{
    TaskFilter f;
    f.includeCompleted = m_includeCompleted->isChecked();
    f.includeDeferred = m_includeDeferred->isChecked();
    if (m_filterProject->currentIndex() >= 0 && m_filterProject->currentText() != kAnyProject)
        f.projectId = m_filterProject->currentData().toInt();
    f.from = pickerValue(m_fromDate);
    // The lower limit is moved to the start of its day, and the upper limit is kept as a plain
    // date. A From value of 10 March 14:30 becomes 10 March 00:00, so a task due at 09:00 that day
    // is not lost to the time part.
    if (f.from.isValid())
        f.from = f.from.date().startOfDay();
    const QDateTime to = pickerValue(m_toDate);
    if (to.isValid())
        f.to = to.date();
    return f;
}

// The plain reload drops an earlier search and an earlier chosen order and goes back to the
// standard order under the present filter boxes.
void frmUserTasks::RefreshData()
{
    RefreshData(QString(), false, QString(), 0);
}

void frmUserTasks::RefreshData(const QString& OrderBy, bool Ascending, const QString& srchString, int refNum)
{
    // Comes before the filter is read, because a refill can change which project the filter box
    // has selected.
    RefreshDropdowns();
    TaskFilter filter = currentFilter();
    filter.search = srchString;
    filter.refNum = refNum;
    filter.orderBy = OrderBy;
    filter.ascending = Ascending;
    // With a planning view showing, loadRows just passes the refresh on to that control. The list
    // has no new rows then, so its selection and the input panel are left alone.
    if (!listShown()) {
        loadRows(filter);
        return;
    }
    // After a reported failure the current task and the panel are not reset. Having no data file
    // does not count as a failure: loadRows returns true for it and the list is simply empty.
    if (!loadRows(filter)) {
        qm::shell::ReportError(QStringLiteral("A problem occurred in refresh function in form ") + kPageName, -1, true);
        return;
    }
    resetListState();
}

// Brings the page back to having no task chosen: no current id, no selected or current row, the
// panel covered and the delete link off. It belongs after the rows have been replaced, when the
// old position may point to a different task.
void frmUserTasks::resetListState()
{
    m_currentId = 0;
    m_list->clearSelection();
    m_list->setCurrentIndex(QModelIndex());
    SetInputEditing(false, false);
    SetDeleteLinkEnabled(false);
}

// Brings the list up to date after one task was written, reading just that task when possible.
// DeleteTask uses it too: the deleted task is not found, and updateRow is told so. It ends with no
// task chosen, so callers must not rely on m_currentId afterwards.
void frmUserTasks::showWrittenTask(int taskId)
{
    if (IsStale() && isHidden())
        return; // reloads in full when shown
    clsADOAccess* d = db();
    // A reload (RefreshData()) would read the list under the filter boxes, without a search and in due-date
    // order: the row alone will do when the rows shown were read so.
    const bool sameFilters = [&] {
        // Compares the filter boxes as they are now with the filter the rows were read under. If
        // "(Auto)" is off and the From date was changed without a refresh, now.from differs from
        // was.from, and a single updated row would sit among rows read under another filter.
        const TaskFilter now = currentFilter();
        const TaskFilter& was = m_loadedFilter;
        return now.includeCompleted == was.includeCompleted && now.includeDeferred == was.includeDeferred && now.projectId == was.projectId
               && now.from == was.from && now.to == was.to && was.search.isEmpty() && was.refNum == 0 && was.orderBy.isEmpty();
    }();
    // The single row is also not enough when the rows were not loaded, when a planning view is
    // showing, when the list is sorted by one of its own columns, or when the page is stale. The
    // full reload covers all of these, so the stale mark can be cleared after it.
    if (!d || !listShown() || !m_rowsLoaded || !sameFilters || m_model->SortColumn() >= 0 || IsStale()) {
        RefreshData();
        setStale(false);
        return;
    }
    // This path does not go through RefreshData, and the save may just have added a contact or a
    // project, so the drop-downs are checked here.
    RefreshDropdowns();
    TaskRow row;
    bool found = false;
    if (!LoadTaskRow(*d, m_loadedFilter, taskId, row, found)) {
        qm::shell::ReportError(QStringLiteral("A problem occurred in refresh function in form ") + kPageName, -1, true);
        return;
    }
    // The comparison gets the filter the rows were loaded with, so the changed row is placed by
    // the same order as the rows around it.
    const TaskFilter order = m_loadedFilter;
    m_model->updateRow(taskId, found, std::move(row), [&order](const TaskRow& a, const TaskRow& b) { return TaskListBefore(order, a, b); });
    resetListState();
}

// The list is the current view when neither planning control is showing; a control that could not
// be created counts as hidden. isHidden() is used because isVisible() is also false while the
// whole page is out of sight, which would say nothing about the chosen view.
bool frmUserTasks::listShown() const
{
    return !(m_calendar && !m_calendar->isHidden()) && !(m_overview && !m_overview->isHidden());
}

// Loads whichever view is showing. The calendar gets the filter as a query with parameters, the
// project overview refreshes without one, and the list gets its rows through the model.
bool frmUserTasks::loadRows(const TaskFilter& filter)
{
    clsADOAccess* d = db();
    // Cleared first and set again only on the list's path, so after a planning view was refreshed
    // or a read failed showWrittenTask falls back to a full reload.
    m_rowsLoaded = false;
    if (m_calendar && !m_calendar->isHidden()) {
        QVariantList params;
        const QString sql = TaskBaseQuery(filter, params);
        m_calendar->setProperty("SQLCall", sql);
        m_calendar->setProperty("SQLParams", params);
        QMetaObject::invokeMethod(m_calendar, "SetDBConnection", Qt::DirectConnection, Q_ARG(QObject*, d));
        QMetaObject::invokeMethod(m_calendar, "RefreshBlobData", Qt::DirectConnection);
        QMetaObject::invokeMethod(m_calendar, "Refresh", Qt::DirectConnection);
        return true;
    }
    if (m_overview && !m_overview->isHidden()) {
        QMetaObject::invokeMethod(m_overview, "RefreshData", Qt::DirectConnection);
        return true;
    }
    // Painting is held back while the rows are exchanged. There must be no return between here and
    // the matching setUpdatesEnabled(true), or the list would stay frozen.
    m_list->setUpdatesEnabled(false);
    std::vector<TaskRow> rows;
    // Without a data file the vector stays empty and the model is emptied with it, so no rows of a
    // closed file remain. The return value then still says success, while m_rowsLoaded is false.
    const bool ok = d && LoadTasks(*d, filter, rows);
    m_model->setRows(std::move(rows));
    m_list->setUpdatesEnabled(true);
    m_rowsLoaded = ok;
    m_loadedFilter = filter;
    return ok || !d;
}

// An empty key restores the standard order, and DUE reads the rows again in ascending due-date
// order. Both switch the model's own sorting off first. The remaining known columns are sorted
// inside the model, without another read.
void frmUserTasks::SortTasks(const QString& ColumnKey)
{
    if (ColumnKey.isEmpty()) {
        m_model->setOwnSort(-1, true);
        RefreshData();
        return;
    }
    if (ColumnKey.compare(QLatin1String("DUE"), Qt::CaseInsensitive) == 0) {
        m_model->setOwnSort(-1, true);
        RefreshData(QStringLiteral("DueDateTime"), true);
        return;
    }
    int column = TaskListModel::ColumnOfKey(ColumnKey);
    if (column == 0)
        column = 1; // the priority icon sorts by the hidden priority value
    if (column < 0)
        return;
    // One direction flag serves all columns sorted by the model: the first such click may sort Z
    // to A or A to Z depending on the click before it, whichever column that was on.
    m_sortAscending = !m_sortAscending;
    m_model->setOwnSort(column, m_sortAscending);
}

// Switches between list, calendar and projects. An unknown key changes nothing, while a control
// that could not be created is logged at this moment, when the user asks for it.
void frmUserTasks::SetView(const QString& ViewKey)
{
    const int index = ViewKey == QLatin1String("TASK") ? 0 : ViewKey == QLatin1String("CALENDAR") ? 1 : ViewKey == QLatin1String("PROJECTS") ? 2 : -1;
    if (index < 0)
        return;
    if ((index == 1 && !m_calendar) || (index == 2 && !m_overview))
        LogError(0, QStringLiteral("The control %1 is not available in this version")
                        .arg(index == 1 ? QStringLiteral("TaskCalGrid.usrTaskCalGrid") : QStringLiteral("TaskLineViewer.ctlProjectOverview")));
    // The buttons are checkable but not exclusive, and a click toggles the clicked one by itself.
    // Setting all of them here keeps the active one down even when it is clicked a second time.
    for (int i = 0; i < m_viewButtons.size(); ++i)
        m_viewButtons[i]->setChecked(i == index);
    if (m_calendar)
        m_calendar->setVisible(index == 1);
    if (m_overview)
        m_overview->setVisible(index == 2);
    m_list->setVisible(index == 0);
    m_panelArea->setVisible(index == 0);
    m_filterProject->setVisible(index == 0);
    m_projectLabel->setVisible(index == 0);
    // The visibility set above must be in place before this reload, since loadRows picks its view
    // from it. The guard keeps the drop-downs from being refilled just because the view changes.
    m_refillGuard = true;
    RefreshData();
    m_refillGuard = false;
}

// Search results are rows of the list, so a planning view is left first. Hiding both controls
// makes listShown() true, and RefreshData then reads the list instead of refreshing a control. The
// return value is 0 in every case.
int frmUserTasks::Search(const QString& strSearchText, int RefNumber)
{
    if (!m_viewButtons.first()->isChecked()) {
        for (int i = 0; i < m_viewButtons.size(); ++i)
            m_viewButtons[i]->setChecked(i == 0);
        if (m_calendar)
            m_calendar->hide();
        if (m_overview)
            m_overview->hide();
        m_list->show();
        m_panelArea->show();
        m_list->setFocus();
    }
    RefreshData(QString(), true, strSearchText, RefNumber);
    return 0;
}

// Runs for changes by the user and by code, so it stops while m_loading is set. The title it
// writes is also the heading of the printed list, see PrintUserForm.
void frmUserTasks::cmbFilterProject_Click()
{
    if (m_loading || !m_autoUpdate->isChecked())
        return;
    if (m_filterProject->currentIndex() < 0 || m_filterProject->currentText() == kAnyProject)
        m_title->setText(QStringLiteral("Tasks"));
    else
        m_title->setText(QStringLiteral("Tasks [") + m_filterProject->currentText() + QLatin1Char(']'));
    m_refillGuard = true;
    RefreshData();
    m_refillGuard = false;
}

// Turns the chosen window into the From date: on 15 March "Last month" gives 15 February at
// midnight. "[No limit]" or no choice empties the picker, which removes the lower limit. m_loading
// keeps the picker's own handler quiet, so there is one reload and not two.
void frmUserTasks::cmbFilterDateWindowPast_Click()
{
    m_loading = true;
    setPicker(m_fromDate, m_windowPast->currentIndex() >= 0 && m_windowPast->currentIndex() < 5
                              ? periodFrom(m_windowPast->currentIndex(), false).startOfDay()
                              : QDateTime());
    m_loading = false;
    RefreshData();
}

// The counterpart for the To date: on 15 March "Next week" gives 22 March. currentFilter keeps
// just the date of it, so the midnight time set here has no influence on the limit.
void frmUserTasks::cmbFilterDateWindowFuture_Click()
{
    m_loading = true;
    setPicker(m_toDate, m_windowFuture->currentIndex() >= 0 && m_windowFuture->currentIndex() < 5
                            ? periodFrom(m_windowFuture->currentIndex(), true).startOfDay()
                            : QDateTime());
    m_loading = false;
    RefreshData();
}

void frmUserTasks::SetSelectedItem(int ItemID, const QString&)
{
    SetSelectedTask(ItemID, false);
}

// The order matters. Clearing the filter box runs cmbFilterProject_Click, whose reload ends in
// resetListState and sets m_currentId to 0, so the id is stored after that. The row is looked up
// last, in the rows that are then loaded.
void frmUserTasks::SetSelectedTask(int TaskID, bool ClearFilter)
{
    if (ClearFilter)
        m_filterProject->setCurrentIndex(-1);
    m_currentId = TaskID;
    const int row = m_model->RowOfTask(TaskID);
    if (row < 0)
        return;
    // Column 1 is the hidden priority, so the index is taken from column 2; the Rows flag extends
    // the selection over the whole row.
    const QModelIndex index = m_model->index(row, 2);
    m_list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_list->setCurrentIndex(index);
    // If the row was already the current one, setCurrentIndex reports no change, so the record is
    // loaded by a direct call.
    lstTasks_ItemClick(row);
}

// Prints the rows as the list shows them, in their present order, under the page title with its
// project name. m_imlTasks supplies the LOW and HIGH icons.
int frmUserTasks::PrintUserForm()
{
    CPrintListView printer;
    qm::ItemViewList list(m_list);
    modFormUtility::PrintListView(qm::shell::MainPrintHost(), m_title->text(), list, &m_imlTasks, printer, true, true, true, false, false);
    return 0;
}

// ---------------------------------------------------------------------------------------------------------
// The record

void frmUserTasks::lstTasks_ItemClick(int row)
{
    // An invalid model index has row -1, so clearing the current row is harmless here.
    if (row < 0 || row >= m_model->rowCount())
        return;
    clsADOAccess* d = db();
    if (!d)
        return;
    // From here on, the update, delete and key handlers work on this task. The second true given
    // to SetInputEditing marks the panel as holding an existing record; StartNewTask passes false
    // there.
    m_currentId = m_model->row(row).id;
    SetInputEditing(true, true);
    // LEFT JOIN keeps the task in the result when it has no property or project. The currency
    // comes from the project's row, because it is stored there and not with the task.
    const QString sql = QStringLiteral(
        "SELECT tblProperties.PropertyName, tblTasks.*, tblProjects.Currency FROM tblTasks "
        "LEFT JOIN tblProperties ON tblProperties.PropertyID = tblTasks.PropertyID "
        "LEFT JOIN tblProjects ON tblTasks.ProjectID = tblProjects.ProjectID WHERE tblTasks.TaskID=?");
    // The task may have gone since the rows were read, or the read may fail. The reload then
    // refreshes the list and, through resetListState, also clears the id just set.
    if (d->RunCommand(sql, {m_currentId}) != 0 || !d->RecordSet() || d->RecordSet()->Eof()) {
        RefreshData();
        return;
    }
    m_loading = true;
    clsRecordset& rs = *d->RecordSet();
    // The colour is one number with red in the lowest byte, then green, then blue: 0xFF8000 gives
    // red 0, green 128 and blue 255. The value 0 stands for no colour and is shown as black.
    // writeFields packs it the same way round.
    const int colour = rs.Fields(QStringLiteral("TaskColour")).toInt();
    setSwatch(colour != 0 ? QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF) : QColor(Qt::black));
    // Puts one field of the open record into its control. An error raised for one field is
    // swallowed, so the remaining fields are still shown. Dates take their own path: null or 0
    // empties the picker, and another value is read as an OLE date, where 45000.5 is 15 March 2023
    // at noon.
    auto show = [&](const char* field, QWidget* w, int kind) {
        if (!w)
            return;
        try {
            if (auto* e = qobject_cast<QDateTimeEdit*>(w)) {
                const QVariant v = rs.Fields(QLatin1String(field));
                const double ole = v.isNull() ? 0 : v.toDouble();
                setPicker(e, ole == 0 ? QDateTime() : qm::fromOleDate(ole));
                return;
            }
            SetControlFromField(d, QLatin1String(field), w, kind, true);
        } catch (const qm::QmError&) {
        }
    };
    auto quoteBox = [&](int i) -> QWidget* { return FindControl(QStringLiteral("cmbQuoteID"), this, i); };
    auto valueBox = [&](int i) -> QWidget* { return FindControl(QStringLiteral("txtInputQuoteValue"), this, i); };
    auto commentBox = [&](int i) -> QWidget* { return FindControl(QStringLiteral("txtQuoteComment"), this, i); };
    show("ContractorRef", text("txtInputJobRef"), CtlText);
    show("TaskID", text("txtInputTaskID"), CtlText);
    show("PropertyID", box("cmbInputProperty"), CtlCombo);
    show("Description", text("txtInputDescription"), CtlText);
    show("DueDateTime", picker("txtInputDueDate"), CtlOptionalDate);
    show("Completed", text("txtInputComplete"), CtlText);
    show("ReminderDateTime", picker("dtReminderPicker"), CtlOptionalDate);
    show("Priority", box("cmbInputPriority"), CtlCombo);
    show("StartDateTime", picker("txtInputStartDate"), CtlOptionalDate);
    m_loading = false;
    // Shown after the percentage. When this changes the status box to Completed or Not started,
    // its handler overwrites the percentage with 100 or 0; with another status the stored figure
    // stays.
    show("Status", box("cmbInputStatus"), CtlCombo);
    m_loading = true;
    show("ProjectID", box("cmbProject"), CtlCombo);
    show("Currency", box("cmbInputCurrency"), CtlCombo);
    for (int i = 0; i < 3; ++i) {
        // The temporary byte array behind constData() lives until the end of the full statement,
        // so the pointer is good for the duration of the call. show must not keep it.
        show(QStringLiteral("QuoteContactID%1").arg(i + 1).toLatin1().constData(), quoteBox(i), CtlCombo);
        show(QStringLiteral("EstimatedCost%1").arg(i + 1).toLatin1().constData(), valueBox(i), CtlText);
        show(QStringLiteral("QuoteComment%1").arg(i + 1).toLatin1().constData(), commentBox(i), CtlText);
    }
    show("JobDateTime", picker("dtContractorDateTime"), CtlOptionalDate);
    show("AssignedTo", box("cmbInputContactID"), CtlCombo);
    show("JobContact", text("txtInputContractorContact"), CtlText);
    show("Notes", m_notes, CtlText);
    show("JobAccess", text("txtInputContractorAccess"), CtlText);
    show("Milestone", findChild<QCheckBox*>(QStringLiteral("chkMilestone")), CtlCheck);
    show("Duration", text("txtInputDuration"), CtlText);
    show("DurationQualifier", box("cmbDurationQualifier"), CtlCombo);
    show("EstimatedCost", text("txtInputEstmatedCost"), CtlText);
    show("ActualCost", text("txtInputActualCost"), CtlText);
    m_loading = false;
    SetDeleteLinkEnabled(true);
    // The list's menu offers to remove a reminder only when the loaded task has one, so this
    // follows after the reminder picker has been set.
    if (QAction* remove = qm::shell::frmPopups::instance()->Item(QStringLiteral("mnuTaskGridRemoveReminder")))
        remove->setEnabled(pickerValue(picker("dtReminderPicker")).isValid());
}

void frmUserTasks::lstTasks_ItemCheck(int row, bool ticked)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The id is taken before the task is selected. Selecting can reload the list if the record has
    // gone, and the row number might then belong to another task.
    const int id = m_model->row(row).id;
    SetSelectedTask(id, false);
    // The boxes are brought in line with the tick, but it is CompleteTask that writes to the data
    // file; the other edits in the panel are not saved on this path.
    text("txtInputComplete")->setText(ticked ? QStringLiteral("100") : QStringLiteral("0"));
    box("cmbInputStatus")->setCurrentIndex(FindComboItemData(box("cmbInputStatus"), ticked ? kStatusCompleted : kStatusNotStarted));
    if (clsADOAccess* d = db())
        if (CompleteTask(*d, id, ticked) != 0)
            qm::shell::ReportError(QStringLiteral("Failed in update section in form ") + kPageName, -1, true);
    notifyChanged();
    // Also runs after a failed write. The row is read again then, so the tick shows what is stored
    // and not what was clicked.
    showWrittenTask(id);
}

// Empties the text boxes and editable combos of the panel, then puts in the starting values for a
// new task: the last property used, due today at midnight, no reminder and the default currency.
// It also forgets the current task and covers the panel, so code that wants an open panel must
// open it afterwards.
void frmUserTasks::InputFrameClear()
{
    m_loading = true;
    // The non-editable boxes are passed over here because they are given a definite entry below.
    for (QWidget* w : FormControls(m_holder)) {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->clear();
        else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) {
            c->setCurrentIndex(-1);
            c->setEditText(QString());
        }
    }
    m_notes->clear();
    box("cmbInputPriority")->setCurrentIndex(box("cmbInputPriority")->count() > 0 ? 0 : -1);
    box("cmbInputStatus")->setCurrentIndex(box("cmbInputStatus")->count() > 0 ? 0 : -1);
    // m_lastProperty has survived the clearing above, since its handler ignores the index -1.
    // Several tasks for one property can thus be entered in a row.
    box("cmbInputProperty")->setCurrentIndex(FindComboItemData(box("cmbInputProperty"), m_lastProperty));
    setPicker(picker("txtInputDueDate"), qm::Clock::today().startOfDay());
    setPicker(picker("dtReminderPicker"), QDateTime());
    setPicker(picker("dtContractorDateTime"), QDateTime());
    findChild<QCheckBox*>(QStringLiteral("chkMilestone"))->setChecked(false);
    text("txtInputDuration")->setText(QStringLiteral("1"));
    // Position 1 is "Weeks", whose stored value is 2, so a new task starts with a duration of one
    // week.
    box("cmbDurationQualifier")->setCurrentIndex(1);
    box("cmbInputCurrency")->setCurrentIndex(FindComboItemData(box("cmbInputCurrency"), gDefaultCurrency));
    m_currentId = 0;
    SetInputEditing(false, false);
    SetDeleteLinkEnabled(false);
    m_loading = false;
    // Focus moves to the side bar when there is a main window, away from the covered panel. A
    // caller that wants the cursor in a box has to set the focus after this method.
    if (frmMain* main = frmMain::instance())
        if (QWidget* bar = main->NavBar(main->GetActiveNavBarForm()))
            bar->setFocus();
}

// InputFrameClear covers the panel and moves the focus away, so opening the panel and setting the
// focus come after it. The first tab is turned up before that, because a box on a hidden tab
// cannot take the focus.
void frmUserTasks::StartNewTask()
{
    InputFrameClear();
    SetInputEditing(true, false);
    m_tabs->setCurrentIndex(0);
    text("txtInputDescription")->setFocus();
}

// The gate before a save, used by cmdEnter_Click, cmdUpdate_Click and AddNewTask. It returns false
// when the form does not validate or the user refuses the new reminder time. It also changes the
// panel: an empty percentage becomes 0.
bool frmUserTasks::CheckReminderTime()
{
    QString failed;
    if (ValidateForm(this, false, failed) != 0)
        return false;
    if (text("txtInputComplete")->text().isEmpty())
        text("txtInputComplete")->setText(QStringLiteral("0"));
    QDateTimeEdit* reminder = picker("dtReminderPicker");
    const QDateTime when = pickerValue(reminder);
    // A reminder for this very moment counts as past. At 14:00 a reminder for 13:45 is moved to
    // 14:30 once the user agrees; otherwise the picker keeps its value and nothing is saved. The
    // clock is read again after the answer, so the half hour counts from then.
    if (when.isValid() && when <= qm::Clock::now()) {
        const int answer = qm::MessageYesNo(QStringLiteral("You cannot specify a reminder to occur in the past. The reminder will be "
                                                           "automatically adjusted to be in 30 minutes time.\r\nIs this OK?"),
                                            QStringLiteral("Cannot set specified reminder"), 6, 0);
        if (answer != 6)
            return false;
        setPicker(reminder, qm::Clock::now().addSecs(30 * 60));
    }
    return true;
}

// Turns names typed into the contact and project boxes into records before the task is written,
// because writeFields can only store their ids. The first error ends it, and the caller then gives
// up the save.
bool frmUserTasks::addContactsAndProject(clsADOAccess& d)
{
    QList<QComboBox*> boxes = {box("cmbInputContactID")};
    for (int i = 0; i < 3; ++i)
        boxes << qobject_cast<QComboBox*>(FindControl(QStringLiteral("cmbQuoteID"), this, i));
    for (QComboBox* c : boxes) {
        clsError err;
        qm::shell::AddContactFromCombo(d, c, QString(), &err);
        if (err.Number() != 0)
            return false;
    }
    clsError err;
    const int project = qm::shell::AddProjectFromCombo(d, box("cmbProject"), QString(), &err);
    if (err.Number() != 0)
        return false;
    if (project > 0) {
        // A project this save has just made takes the chosen currency.
        const int slot = d.CurrentRecordset();
        d.setCurrentRecordset(3);
        d.UpdateField({QStringLiteral("Currency")}, {GetComboItemData(box("cmbInputCurrency"))}, QStringLiteral("tblProjects"),
                      QStringLiteral("SELECT Currency FROM tblProjects WHERE ProjectID=?"), {project});
        d.setCurrentRecordset(slot);
    }
    return true;
}

// Copies the panel into the current recordset and does not save. The caller must have the right
// row open, by AddNew or by a query for the task, and must call Update afterwards. Both save paths
// share it, so a new field needs adding here and in lstTasks_ItemClick.
void frmUserTasks::writeFields(clsADOAccess& d)
{
    auto number = [this](const char* name) { QString t = text(name)->text(); return StrToDbl(t); };
    d.SetField(QStringLiteral("Description"), text("txtInputDescription")->text());
    d.SetField(QStringLiteral("Priority"), GetComboItemData(box("cmbInputPriority")));
    d.SetField(QStringLiteral("DueDateTime"), dateValue(pickerValue(picker("txtInputDueDate"))));
    d.SetField(QStringLiteral("StartDateTime"), dateValue(pickerValue(picker("txtInputStartDate"))));
    d.SetField(QStringLiteral("ReminderDateTime"), dateValue(pickerValue(picker("dtReminderPicker"))));
    {
        QString t = text("txtInputComplete")->text();
        d.SetField(QStringLiteral("Completed"), StrToLng(t));
    }
    d.SetField(QStringLiteral("Status"), GetComboItemData(box("cmbInputStatus")));
    d.SetField(QStringLiteral("PropertyID"), recordId(box("cmbInputProperty")));
    d.SetField(QStringLiteral("ProjectID"), recordId(box("cmbProject")));
    d.SetField(QStringLiteral("Milestone"), findChild<QCheckBox*>(QStringLiteral("chkMilestone"))->isChecked() ? 1 : 0);
    // Control index i goes to field number i + 1, the same pairing lstTasks_ItemClick uses for
    // reading.
    for (int i = 0; i < 3; ++i) {
        auto* contact = qobject_cast<QComboBox*>(FindControl(QStringLiteral("cmbQuoteID"), this, i));
        QString value;
        ControlText(FindControl(QStringLiteral("txtInputQuoteValue"), this, i), value);
        QString comment;
        ControlText(FindControl(QStringLiteral("txtQuoteComment"), this, i), comment);
        d.SetField(QStringLiteral("QuoteContactID%1").arg(i + 1), recordId(contact));
        d.SetField(QStringLiteral("EstimatedCost%1").arg(i + 1), StrToDbl(value));
        d.SetField(QStringLiteral("QuoteComment%1").arg(i + 1), comment);
    }
    d.SetField(QStringLiteral("AssignedTo"), recordId(box("cmbInputContactID")));
    d.SetField(QStringLiteral("JobDateTime"), dateValue(pickerValue(picker("dtContractorDateTime"))));
    d.SetField(QStringLiteral("JobContact"), text("txtInputContractorContact")->text());
    d.SetField(QStringLiteral("JobAccess"), text("txtInputContractorAccess")->text());
    d.SetField(QStringLiteral("ContractorRef"), text("txtInputJobRef")->text());
    d.SetField(QStringLiteral("Notes"), m_notes->toPlainText());
    // Packs red into the lowest byte, then green and blue. Red 200, green 30 and blue 30 give 200
    // + 7680 + 1966080 = 1973960. Black gives 0, which reads back as no colour.
    d.SetField(QStringLiteral("TaskColour"), static_cast<int>(m_swatchColour.red() | (m_swatchColour.green() << 8) | (m_swatchColour.blue() << 16)));
    {
        QString t = text("txtInputDuration")->text();
        d.SetField(QStringLiteral("Duration"), StrToLng(t));
    }
    d.SetField(QStringLiteral("DurationQualifier"), GetComboItemData(box("cmbDurationQualifier")));
    d.SetField(QStringLiteral("EstimatedCost"), number("txtInputEstmatedCost"));
    d.SetField(QStringLiteral("ActualCost"), number("txtInputActualCost"));
}

// Adds the panel's content as a new task and leaves its id in m_lastAdded. On an error the
// half-filled record is dropped, m_lastAdded is set to 0 and the exception goes on: cmdEnter_Click
// reports it, while AddNewTask lets its caller deal with it.
void frmUserTasks::saveNewTask()
{
    clsADOAccess* d = db();
    try {
        if (!d)
            qm::RaiseError(91, QStringLiteral("No data file is open"));
        // The query serves to open a recordset on the table for AddNew; 0 is the id the page uses
        // for no task. If the failure left no error number, 102 is raised in its place.
        if (d->RunCommand(QStringLiteral("SELECT * FROM tblTasks WHERE TaskID=?"), {0}) != 0 || !d->RecordSet())
            qm::RaiseError(CurrentError().number ? CurrentError().number : 102, CurrentError().description);
        d->RecordSet()->AddNew();
        writeFields(*d);
        d->RecordSet()->Update();
        // The id is read after Update, when the new record has been stored.
        m_lastAdded = d->RecordSet()->Fields(QStringLiteral("TaskID")).toInt();
    } catch (const qm::QmError&) {
        if (d && d->RecordSet())
            d->RecordSet()->CancelUpdate();
        m_lastAdded = 0;
        throw;
    }
    showWrittenTask(m_lastAdded);
    notifyChanged();
    InputFrameClear();
}

void frmUserTasks::cmdEnter_Click()
{
    // The checks run from the cheapest refusal to the first write: the property name, then
    // validation and reminder, then the adding of contacts and project. A refusal leaves the panel
    // as typed, so the user can correct it.
    if (!acceptTypedProperty(box("cmbInputProperty")) || !CheckReminderTime())
        return;
    clsADOAccess* d = db();
    // Without a data file this step is skipped, and saveNewTask raises the error that is then
    // reported.
    if (d && !addContactsAndProject(*d))
        return;
    try {
        saveNewTask();
    } catch (const qm::QmError&) {
        qm::shell::ReportError(QStringLiteral("Failed in enter function in form ") + kPageName, -1, true);
    }
}

void frmUserTasks::cmdUpdate_Click()
{
    if (m_currentId == 0) {
        qm::MessageOK(QStringLiteral("The request could not be completed"), QStringLiteral("Select the task to update."));
        return;
    }
    if (!acceptTypedProperty(box("cmbInputProperty")) || !CheckReminderTime())
        return;
    clsADOAccess* d = db();
    try {
        if (!d)
            qm::RaiseError(91, QStringLiteral("No data file is open"));
        // Comes before the task's row is opened. The contact and project routines work on the same
        // database object, and writeFields needs the task's recordset to be the one opened last.
        if (!addContactsAndProject(*d))
            return;
        // No row means the task has gone since it was loaded. That is raised as an error, since
        // writing the fields would have no record to go to.
        if (d->RunCommand(QStringLiteral("SELECT * FROM tblTasks WHERE TaskID=?"), {m_currentId}) != 0 || !d->RecordSet() ||
            d->RecordSet()->Eof())
            qm::RaiseError(CurrentError().number ? CurrentError().number : 3021, CurrentError().description);
        writeFields(*d);
        d->RecordSet()->Update();
    } catch (const qm::QmError&) {
        if (d && d->RecordSet())
            d->RecordSet()->CancelUpdate();
        qm::shell::ReportError(QStringLiteral("Failed in update section in form ") + kPageName, -1, true);
        return;
    }
    // The id is passed by value, which matters because showWrittenTask resets m_currentId to 0 on
    // its way.
    showWrittenTask(m_currentId);
    notifyChanged();
    InputFrameClear();
    m_currentId = 0;
    SetDeleteLinkEnabled(false);
}

void frmUserTasks::cmdCancel_Click()
{
    m_currentId = 0;
    InputFrameClear();
}

void frmUserTasks::cmdColour_Click()
{
    qm::ChooseColour(this, m_dialogColour);
    // Black cannot be chosen: the chooser's last colour counts when it is not black.
    if (m_dialogColour.rgb() != QColor(Qt::black).rgb())
        setSwatch(m_dialogColour);
}

void frmUserTasks::cmbInputCurrency_Validate()
{
    // The currency is stored with the project, so without a project there is nothing to ask or
    // write.
    if (box("cmbProject")->currentText().isEmpty())
        return;
    const int answer = qm::MessageYesNo(QStringLiteral("You are about to change the project currency, which will apply to all tasks within "
                                                       "the same project.\r\n\r\nAre you sure you want to do this?"),
                                        QStringLiteral("Change project currency?"), 0, 0);
    // Any answer but 6 puts the focus back in the currency box and writes nothing.
    if (answer != 6) {
        box("cmbInputCurrency")->setFocus();
        return;
    }
    clsADOAccess* d = db();
    if (!d)
        return;
    clsError err;
    // The project may be a name just typed. It has to become a record first, because the update
    // below finds its row by the id held in the project box.
    qm::shell::AddProjectFromCombo(*d, box("cmbProject"), QString(), &err);
    d->UpdateField({QStringLiteral("Currency")}, {GetComboItemData(box("cmbInputCurrency"))}, QStringLiteral("tblProjects"),
                   QStringLiteral("SELECT Currency FROM tblProjects WHERE ProjectID=?"), {GetComboItemData(box("cmbProject"))});
}

void frmUserTasks::CompleteUpDown_Change(bool up)
{
    QString t = text("txtInputComplete")->text();
    // Steps by 5 and stays within 0 to 100: 98 going up would be 103 and becomes 100, and 3 going
    // down would be -2 and becomes 0. Reaching 100 also selects the Completed status through the
    // box's textChanged handler.
    const int value = StrToLng(t) + (up ? 5 : -5);
    text("txtInputComplete")->setText(QString::number(std::clamp(value, 0, 100)));
}

// Steps by 1 between 1 and 9999. Text that is not a whole number, an empty box included, is left
// untouched.
void frmUserTasks::DurationUpDown_Change(bool up)
{
    QLineEdit* duration = text("txtInputDuration");
    bool ok = false;
    const int value = duration->text().toInt(&ok);
    if (!ok)
        return;
    if (up && value < 9999)
        duration->setText(QString::number(value + 1));
    else if (!up && value > 1)
        duration->setText(QString::number(value - 1));
}

// ---------------------------------------------------------------------------------------------------------
// Operations other sections call

int frmUserTasks::DeleteTask(int TaskID, bool)
{
    // Works in two ways. A positive TaskID deletes that task without a question; otherwise the
    // current task is meant and the user is asked first. The result is 0 when deleted, 4 when the
    // user declines, and 2 when no task is chosen or the deletion fails.
    if (TaskID <= 0 && m_currentId == 0) {
        qm::MessageOK(QStringLiteral("The request could not be completed"), QStringLiteral("Please select the task to delete first!"));
        return 2;
    }
    if (TaskID <= 0 && qm::MessageYesNo(QStringLiteral("Are you sure you want to delete this task?"), QString(), 7, 0) != 6)
        return 4;
    clsADOAccess* d = db();
    // The id is kept in a local variable because InputFrameClear sets m_currentId to 0 before the
    // list is brought up to date.
    const int deleted = TaskID > 0 ? TaskID : m_currentId;
    if (!d || !DeleteTaskRow(*d, deleted)) {
        qm::shell::ReportError(QStringLiteral("A problem occurred in delete function in form ") + kPageName, -1, true);
        return 2;
    }
    notifyChanged();
    InputFrameClear();
    m_currentId = 0;
    m_list->clearSelection();
    showWrittenTask(deleted);
    return 0;
}

// Saves a task for another section by filling the panel and taking the same route as a typed one,
// so it discards whatever the panel held. The reminder check can still ask the user a question. It
// returns the new id or 0 when refused, and lets a failed save's exception through.
int frmUserTasks::AddNewTask(const QString& TaskDesc, double PercComplete, const QDateTime& Due, int PropertyID, const QDateTime& Reminder,
                             int Priority, const QDateTime& start, int status)
{
    // The property may be one the caller has just added: the boxes of changed tables are filled again.
    RefreshDropdowns();
    InputFrameClear();
    if (Priority == 0)
        Priority = 2;
    box("cmbInputProperty")->setCurrentIndex(FindComboItemData(box("cmbInputProperty"), PropertyID));
    text("txtInputDescription")->setText(TaskDesc);
    setPicker(picker("txtInputDueDate"), Due);
    text("txtInputComplete")->setText(QString::number(PercComplete));
    setPicker(picker("dtReminderPicker"), Reminder);
    box("cmbInputPriority")->setCurrentIndex(FindComboItemData(box("cmbInputPriority"), Priority));
    setPicker(picker("txtInputStartDate"), start);
    QComboBox* statusBox = box("cmbInputStatus");
    // status is a position in the box here, with position 1 used when it is 0. Being set after the
    // percentage, it has the last word: if it changes the box to Completed or Not started,
    // PercComplete is replaced by 100 or 0.
    statusBox->setCurrentIndex(status != 0 ? status : (statusBox->count() > 1 ? 1 : -1));
    SetInputEditing(true, false);
    m_lastAdded = 0;
    // A refused gate gives 0; a failed save goes on to the caller, whose transaction rolls back.
    if (CheckReminderTime())
        saveNewTask();
    else if (listShown())
        resetListState();
    else
        RefreshData();
    return m_lastAdded;
}

// Writes the two dates straight to the data file without using the panel, so a task being edited
// is not saved along with them. Without a data file the result is 1. NoRefresh leaves the list as
// it is, for callers that bring it up to date themselves.
int frmUserTasks::UpdateSpecifiedDueAndReminder(int TaskID, const QDateTime& NewReminderValue, const QDateTime& NewDueValue,
                                                bool ResetCompleted, bool NoRefresh)
{
    clsADOAccess* d = db();
    const int result = d ? UpdateDueAndReminder(*d, TaskID, NewReminderValue, NewDueValue, ResetCompleted) : 1;
    if (!NoRefresh)
        showWrittenTask(TaskID);
    return result;
}

// Goes through the panel, so the task must be loaded and its other boxes are saved with the new
// reminder. An invalid date removes the reminder. The return value is 0 in every case; problems
// are shown to the user by cmdUpdate_Click.
int frmUserTasks::SetReminderDateTime(const QDateTime& newValue)
{
    setPicker(picker("dtReminderPicker"), newValue);
    cmdUpdate_Click();
    return 0;
}

// Saves through the panel like SetReminderDateTime. A value of 100 also turns the status to
// Completed, because writing the text runs the percentage box's handler.
int frmUserTasks::SetTaskCompleteValue(int newValue)
{
    text("txtInputComplete")->setText(QString::number(newValue));
    cmdUpdate_Click();
    return 0;
}

// newStatus is looked up as the stored status value, unlike the status argument of AddNewTask,
// which is a position in the box.
void frmUserTasks::SetTaskStatus(int newStatus)
{
    box("cmbInputStatus")->setCurrentIndex(FindComboItemData(box("cmbInputStatus"), newStatus));
    cmdUpdate_Click();
}

// ---------------------------------------------------------------------------------------------------------

void frmUserTasks::resizeEvent(QResizeEvent* event)
{
    SectionPage::resizeEvent(event);
    // Widths are worked out only for a visible page whose size has really changed. A list laid out
    // while the page is hidden is handled by eventFilter, which watches the list's own resizing.
    if (!isVisible() || size() == m_lastSize)
        return;
    m_lastSize = size();
    SetColumnWidths(m_list, kColumnFractions, true);
}

bool frmUserTasks::eventFilter(QObject* watched, QEvent* event)
{
    // The columns share the list's own width whenever it changes (also when the page was laid out hidden).
    if (watched == m_list && event->type() == QEvent::Resize)
        SetColumnWidths(m_list, kColumnFractions, true);
    // The currency question is asked when focus moves to another control of the panel. Leaving for
    // another window or another part of the program does not ask. Returning false lets the box
    // handle its own loss of focus.
    if (event->type() == QEvent::FocusOut && watched->objectName() == QLatin1String("cmbInputCurrency")) {
        QWidget* next = QApplication::focusWidget();
        if (next && next != watched && m_holder->isAncestorOf(next))
            cmbInputCurrency_Validate();
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only the list's Delete deletes a task: in a box of the panel the key edits the text.
        if (key->key() == Qt::Key_Delete && watched == m_list) {
            // Passing 0 makes DeleteTask take the current task and ask first. The key is consumed
            // even when no task is chosen.
            if (m_currentId > 0)
                DeleteTask(0, true);
            return true;
        }
        // Ctrl+Tab and Ctrl+Shift+Tab turn the panel's tabs from any box of the page.
        if (qm::TurnTabsByKey(m_tabs, watched, key))
            return true;
        // Tells the shared key handler how the panel stands: ready means enabled and not covered,
        // and loaded means that an existing task is in it as opposed to a new one.
        PanelKeys keys;
        keys.panelReady = m_holder->isEnabled() && !InputCovered();
        keys.loaded = m_currentId != 0;
        keys.enter = [this] { cmdEnter_Click(); };
        keys.update = [this] { cmdUpdate_Click(); };
        keys.cancel = [this] { cmdCancel_Click(); };
        keys.startNew = [this] { StartNewTask(); };
        if (HandlePanelKey(watched, key->key(), keys))
            return true;
    }
    return SectionPage::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------------
// Reminders

void frmUserTasks::TimerEnabled(bool status)
{
    // Under the main window this is the window's own timer, so stopping it here stops the ticks
    // for the whole window and not just for this page.
    if (status)
        m_tmrReminder->start();
    else
        m_tmrReminder->stop();
}

// Asks whether another process holds the notifier's lock. While one does, RunReminderPass leaves
// the reminders to it, so the user is not shown the same one twice.
bool frmUserTasks::IsNotifierRunning() const
{
    return qm::SingleInstance::isRunning(qm::kNotifierLockName);
}

// The isActive() test also holds back a tick that arrives after TimerEnabled(false) has stopped
// the timer.
void frmUserTasks::tmrReminder_Timer()
{
    // The reminder windows run their own event loops: a tick inside a pass waits for the next minute.
    if (m_inReminderPass || !m_tmrReminder->isActive())
        return;
    RunReminderPass();
}

// Shows the due reminders one after another and stores each answer before the next is shown. The
// flag must be reset on each way out once it is set, or no further pass would ever run; there is
// no return between the two assignments.
void frmUserTasks::RunReminderPass()
{
    if (m_inReminderPass || IsNotifierRunning())
        return;
    clsADOAccess* d = db();
    if (!d || !d->isConnected())
        return;
    m_inReminderPass = true;
    bool changed = false;
    std::vector<DueReminder> due;
    if (!LoadDueReminders(*d, qm::Clock::now(), due)) {
        LogError(CurrentError().number, QStringLiteral("Task reminders: the due reminders could not be read"));
    } else {
        for (const DueReminder& r : due) {
            // A positive answer is a number of days: 1 given on 3 May at 09:10 sets the reminder
            // to 4 May at 09:10. Otherwise an invalid date is passed on, and the task is left
            // without a reminder.
            const int days = qm::MessageReminder(qm::GeneralDateTime(r.when), r.description);
            // "Remind me tomorrow" counts from the answer, not from the old reminder.
            const QDateTime next = days > 0 ? qm::Clock::now().addDays(days) : QDateTime();
            if (!WriteReminder(*d, r.taskId, next)) {
                LogError(CurrentError().number, QStringLiteral("Task reminders: the reminder of task %1 could not be saved").arg(r.taskId));
                // The answers already stored remain, and changed makes the list reload for them.
                // The reminders not yet shown are still due and come up in a later pass.
                break;
            }
            changed = true;
        }
    }
    m_inReminderPass = false;
    if (changed)
        reloadAfterReminders();
}

// Runs without the user having asked for a reload, so it must not disturb work in the panel. A
// hidden page is only marked stale, and a covered panel means nothing is being edited, so the full
// reload can be used.
void frmUserTasks::reloadAfterReminders()
{
    setStale(true);
    if (isHidden())
        return; // the main window shows another section: reloads when next shown
    if (InputCovered()) {
        RefreshData();
        return;
    }
    // A task is being entered or edited: new rows, the panel and the current task as they are.
    TaskFilter filter = currentFilter();
    if (!loadRows(filter)) {
        LogError(CurrentError().number, QStringLiteral("Task reminders: the task list could not be reloaded"));
        return;
    }
    // The new rows have no selection, so the task being edited is found again by its id. Only the
    // selection is set and not the current index, since a change of current row would load the
    // record and overwrite what the user has typed.
    if (listShown() && m_currentId > 0) {
        const int row = m_model->RowOfTask(m_currentId);
        if (row >= 0)
            m_list->selectionModel()->select(m_model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

} // namespace qm::tasks

// The name must be the one the constructor gives to SectionPage, "Tasks".
QM_REGISTER_SECTION_PAGE("Tasks", qm::tasks::frmUserTasks)
