// The project overview: reload, layout of the rows and the ruler, views, scrolling, selection, rename and
// delete.
#include "ctlprojectoverview.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>

#include "clock.h"
#include "clsadoaccess.h"
#include "controls/propertybag.h"
#include "convert/conversions.h"
#include "datebar.h"
#include "dialogs/messagedialogs.h"
#include "errorlog.h"
#include "factory.h"
#include "projectline.h"
#include "qmflbutton.h"
#include "visual.h"

QM_REGISTER_COMPONENT("TaskLineViewer.ctlProjectOverview", ctlProjectOverview)

using namespace qm::planning;

namespace {

int px(double twips)
{
    return qm::twipsToPixelsX(twips);
}
int py(double twips)
{
    return qm::twipsToPixelsY(twips);
}
// Converts the two edges and takes the pixel size from their difference, so neighbours that share
// an edge in twips share it in pixels too, with no gap from rounding. At 15 twips per pixel, left
// 1440 and width 1335 give edges 96 and 185, so a width of 89. A negative width or height becomes
// 0.
void placeTwips(QWidget* w, double left, double top, double width, double height)
{
    const int l = px(left), t = py(top);
    w->setGeometry(l, t, std::max(0, px(left + width) - l), std::max(0, py(top + height) - t));
}

const QString kNoProjects = QStringLiteral(
    "There are no projects to display. You can create new projects by typing in a new project name into any task "
    "in the task section.");
// Rename and delete both reload the list right after showing this text, and its second sentence
// depends on that reload.
const QString kWriteFailed =
    QStringLiteral("The change could not be saved to the data file. The list shows what the data file holds.");

QMFlButton* flatButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QMFlButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setButtonText(caption);
    b->setFocusPolicy(Qt::TabFocus); // reached by Tab, pressed with Return or Space
    return b;
}

// The frame's height: its design height and a line for its caption, which stands above its controls (drawn
// over them it hid "Show archived").
double captionTwips(const QGroupBox* frame)
{
    return qm::pixelsToTwipsY(QFontMetrics(frame->font()).height());
}

} // namespace

// The child widgets are made first and the layout runs last, because ResizeSteps uses the filters,
// the template row, the scroll bar, the label and the ruler without null checks. Each child has a
// Qt parent, which deletes it.
ctlProjectOverview::ctlProjectOverview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctlProjectOverview"));
    QFont font = qm::formFont();
    setFont(font);
    setMinimumSize(px(kMinimumWidth), py(kMinimumHeight));

    m_rename = flatButton(this, "cmdRename", QStringLiteral("Rename"));
    m_delete = flatButton(this, "cmdDelete", QStringLiteral("Delete"));
    // These two buttons keep this place at the top left; ResizeSteps moves only the filters, the
    // scroll bar, the ruler, the label and the rows.
    placeTwips(m_rename, 0, 0, 1335, 375);
    placeTwips(m_delete, 1440, 0, 1335, 375);

    m_filters = new QGroupBox(QStringLiteral("Filters"), this);
    m_filters->setObjectName(QStringLiteral("fraDateFilter"));
    m_filters->setFlat(true);
    m_filters->setAutoFillBackground(true);
    QPalette fp = m_filters->palette();
    fp.setColor(QPalette::Window, qm::colorFromVb(qm::kFormBackColour));
    m_filters->setPalette(fp);
    m_showArchived = new QCheckBox(QStringLiteral("Show archived"), m_filters);
    m_showArchived->setObjectName(QStringLiteral("chkShowArchived"));
    m_showArchived->setToolTip(QStringLiteral("Show old, archived projects"));
    placeTwips(m_showArchived, 60, 120, 1500, 255);
    // This box stays hidden and only holds the view state: showTimeline sets it and TimelineView
    // reads it. It starts unchecked, so the control opens in the status view.
    m_showAsTimeline = new QCheckBox(m_filters);
    m_showAsTimeline->setObjectName(QStringLiteral("chkShowAsTimeline"));
    m_showAsTimeline->hide();
    m_timelineButton = flatButton(m_filters, "cmdShowAsTimeline", QStringLiteral("Timeline View"));
    m_statusButton = flatButton(m_filters, "cmdShowProjectStatus", QStringLiteral("Project Status View"));
    // Both view buttons share one rectangle and one of them is visible at a time, the one that
    // leads to the other view. ResizeSteps places them again below the frame's caption.
    placeTwips(m_timelineButton, 1620, 45, 1935, 330);
    placeTwips(m_statusButton, 1620, 45, 1935, 330);
    m_statusButton->hide();

    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setObjectName(QStringLiteral("scrBarVert"));
    m_scroll->setMinimum(0);
    m_scroll->setMaximum(0);

    // A row that is never shown and holds no project. The layout takes the row height and the
    // width of the name column from it, so it can measure while the list is empty.
    m_template = new usrProjectLine(this);
    m_template->setObjectName(QStringLiteral("usrProjectLine1"));
    m_template->hide();

    m_noTasks = new QLabel(kNoProjects, this);
    m_noTasks->setObjectName(QStringLiteral("lblNoTasks"));
    m_noTasks->setAlignment(Qt::AlignCenter);
    m_noTasks->setWordWrap(true);

    m_selectionTimer = new QTimer(this);
    m_selectionTimer->setObjectName(QStringLiteral("SelectionTimer"));
    // A click on a row starts one 50 ms shot, and the scan for the selected row runs when it ends.
    // Further clicks within that time do not restart it.
    m_selectionTimer->setInterval(50);
    m_selectionTimer->setSingleShot(true);
    connect(m_selectionTimer, &QTimer::timeout, this, &ctlProjectOverview::SelectionTimer_Timer);

    // The ruler stands over the rows' bar area; it opens on the current month.
    m_dateBar = new usrDateBar(this);
    const QDate today = qm::Clock::today();
    m_dateBar->setYearShown(today.year());
    m_dateBar->setMonthShown(today.month());
    m_dateBar->move(px(m_template->ProjectNameWidth()), py(kFilterHeight + captionTwips(m_filters) + 100));
    m_dateBar->LayoutPass();
    for (auto signal : {&usrDateBar::YearPlus, &usrDateBar::YearMinus, &usrDateBar::MonthPlus, &usrDateBar::MonthMinus})
        connect(m_dateBar, signal, this, &ctlProjectOverview::PositionProjectLines);

    connect(m_rename, &vbuFlatTextButton::Click, this, &ctlProjectOverview::renameClicked);
    connect(m_delete, &vbuFlatTextButton::Click, this, &ctlProjectOverview::deleteClicked);
    connect(m_timelineButton, &vbuFlatTextButton::Click, this, [this] { showTimeline(true); });
    connect(m_statusButton, &vbuFlatTextButton::Click, this, [this] { showTimeline(false); });
    // The clicked signal comes from the user and not from setChecked. Archived projects are
    // filtered in the SQL text, so a change needs a reload and not just a new layout.
    connect(m_showArchived, &QCheckBox::clicked, this, &ctlProjectOverview::refreshFromControl);
    // The scroll value is the index of the first row to show, so one step moves the list by one
    // project.
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) {
        m_firstVisible = value;
        ResizeSteps();
    });

    resize(px(9000), py(6000));
    // A widget that is not yet shown gets its resize event only when it is first shown, so the
    // first layout is run by hand.
    ResizeSteps();
}

// The rows are removed here, before QWidget would delete them as children, so that each one lets
// go of its data and currency objects first.
ctlProjectOverview::~ctlProjectOverview()
{
    clearProjectLines();
}

// ---- Properties ----

void ctlProjectOverview::setScaleWidth(double value)
{
    // The value is kept for the host and the property bag; the layout pass takes its measure from
    // the widget's real width.
    m_scaleWidth = value;
    emit PropertyChanged(QStringLiteral("ScaleWidth"));
    ResizeSteps();
}

void ctlProjectOverview::setScaleHeight(double value)
{
    m_scaleHeight = value;
    emit PropertyChanged(QStringLiteral("ScaleHeight"));
    ResizeSteps();
}

// An index without a row, such as -1, finds a null pointer, so the call then only un-marks the old
// row. The old row's Selected flag is cleared as well as its colour, because the timer scan reads
// that flag. The stored index decides which project Rename and Delete act on.
void ctlProjectOverview::setSelectedItem(int index)
{
    if (usrProjectLine* old = m_lines.value(m_selectedItem)) {
        old->setBackColor(qm::kFormBackColour);
        old->setSelected(false);
    }
    m_selectedItem = index;
    emit PropertyChanged(QStringLiteral("SelectedItem"));
    if (usrProjectLine* row = m_lines.value(index))
        row->setBackColor(0xC0E0FF);
}

// The last argument of each call is the default and must stay equal to the one in ReadProperties.
void ctlProjectOverview::WriteProperties(qm::PropertyBag& bag) const
{
    bag.WriteProperty(QStringLiteral("ScaleWidth"), m_scaleWidth, 1.0);
    bag.WriteProperty(QStringLiteral("ScaleHeight"), m_scaleHeight, 1.0);
    bag.WriteProperty(QStringLiteral("SelectedItem"), m_selectedItem, -1);
}

// Sets the members directly: no PropertyChanged, no layout and no row marked. A later reload with
// a data object sets the selection back to -1.
void ctlProjectOverview::ReadProperties(const qm::PropertyBag& bag)
{
    m_scaleWidth = bag.ReadProperty(QStringLiteral("ScaleWidth"), 1.0).toDouble();
    m_scaleHeight = bag.ReadProperty(QStringLiteral("ScaleHeight"), 1.0).toDouble();
    m_selectedItem = bag.ReadProperty(QStringLiteral("SelectedItem"), -1).toInt();
}

// The QPointer does not own the object and turns null when the object is destroyed. No query runs
// here; the type is checked when RefreshData casts it.
void ctlProjectOverview::SetDB(QObject* New_DB)
{
    m_db = New_DB;
}

void ctlProjectOverview::SetExRate(QObject* New_Exrate)
{
    m_exRate = New_Exrate;
}

bool ctlProjectOverview::TimelineView() const
{
    return m_showAsTimeline->isChecked();
}

// ---- Reload ----

void ctlProjectOverview::deleteProjectLine(usrProjectLine* row)
{
    row->setDb(nullptr);
    row->setExRate(nullptr);
    delete row;
}

// Deletes the row widgets and then empties the list, so no pointer to a deleted row is left for
// the layout or the timer scan.
void ctlProjectOverview::clearProjectLines()
{
    for (usrProjectLine* row : std::as_const(m_lines))
        deleteProjectLine(row);
    m_lines.clear();
}

// Reads the projects, loads the readers, fills one row per project and places the rows. If the
// query or the readers fail, the rows are cleared and the error goes on to the caller; an empty
// table is no error and shows the label instead.
void ctlProjectOverview::RefreshData()
{
    auto* access = qobject_cast<clsADOAccess*>(m_db.data());
    if (!access)
        return;
    // The rows are filled afresh: an index from before would name another project.
    m_selectedItem = -1;
    // The ruler is shown or hidden only here, which is why a change of view goes through a reload.
    m_dateBar->setVisible(TimelineView());

    QString sql = QStringLiteral("SELECT * FROM tblProjects");
    if (!m_showArchived->isChecked())
        sql += QStringLiteral(" WHERE Archived = 0");
    const int status = access->RunCommand(sql);
    if (status != 0) {
        clearProjectLines();
        const QString why = CurrentError().description;
        qm::RaiseError(status, why.isEmpty() ? QStringLiteral("The projects could not be read.") : why,
                       QStringLiteral("TaskLineViewer"));
    }
    clsRecordset* rs = access->RecordSet();
    const int count = rs->RecordCount();
    if (count == 0) {
        clearProjectLines();
        m_noTasks->show();
        m_noTasks->raise();
        // A maximum of 0 pulls the scroll value back to 0, and the valueChanged handler then
        // resets m_firstVisible, so the next filled list starts at its first row.
        m_scroll->setMaximum(0);
        m_scroll->setEnabled(false);
        return;
    }
    // If the count has fallen below the current scroll value, the bar lowers that value at once
    // and its handler lays out the old rows, which are still in the list at this point. They must
    // therefore stay valid until they are refilled below.
    m_scroll->setMaximum(std::min(count, 32767));
    m_scroll->setEnabled(true);
    m_noTasks->hide();

    // The project rows are copied out first: the readers use another slot but the same connection.
    struct Project {
        int id;
        QString name;
        bool archived;
        bool milestone;
        int currency;
    };
    QList<Project> projects;
    QHash<int, int> currencies;
    // A null field reads as 0, which means false for Archived and Milestone.
    auto id = [](const QVariant& v) { return v.isNull() ? 0 : v.toInt(); };
    while (!rs->Eof()) {
        Project p{id(rs->Fields(QStringLiteral("ProjectID"))), rs->Fields(QStringLiteral("ProjectName")).toString(),
                  id(rs->Fields(QStringLiteral("Archived"))) != 0, id(rs->Fields(QStringLiteral("Milestone"))) != 0,
                  id(rs->Fields(QStringLiteral("Currency")))};
        projects.append(p);
        currencies.insert(p.id, p.currency);
        rs->MoveNext();
    }
    // The readers are loaded before any row is changed. On failure the rows go too, so old rows
    // never stand beside half-loaded figures, and the same exception is passed on.
    try {
        m_readers.Load(*access, m_exRate.data(), currencies);
    } catch (...) {
        clearProjectLines();
        throw;
    }

    // The rows of the last reload are filled in place; only the difference is made or removed (deleting and
    // making a row per project on each reload is what a reload would otherwise spend its time on).
    while (m_lines.size() > projects.size())
        deleteProjectLine(m_lines.takeLast());
    // Row i shows project i. With 5 old rows and 3 projects, rows 4 and 3 are already gone and
    // rows 0 to 2 are refilled; with 3 old rows and 5 projects, value(i) is null for 3 and 4 and
    // those rows are made here.
    for (int i = 0; i < projects.size(); ++i) {
        const Project& p = projects[i];
        usrProjectLine* row = m_lines.value(i);
        if (row) {
            row->ResetForReuse();
        } else {
            row = new usrProjectLine(this);
            // An explicit hide keeps the row from appearing together with its parent;
            // PositionProjectLines decides whether it is shown.
            row->hide();
            row->setObjectName(QStringLiteral("usrProjectItem") + QString::number(i));
            m_lines.append(row);
            // Connected only when a row is made. A reused row keeps its connection, so a reload
            // does not add a second one. The handler needs no index because the scan finds the
            // row.
            connect(row, &usrProjectLine::Clicked, this, [this] {
                if (!m_selectionTimer->isActive())
                    m_selectionTimer->start();
            });
        }
        row->setDb(access);
        row->setExRate(m_exRate.data());
        // Stays on while the values are set one by one; the drawing comes from
        // PositionProjectLines, which redraws each row in the window.
        row->setInhibitEvents(true);
        row->setProjectID(p.id);
        row->setProjectName(p.name);
        row->setBarCompletePercent(m_readers.GetProjectCompletion(p.id));
        row->setArchived(p.archived);
        row->setMilestone(p.milestone);
        QDate start, end;
        m_readers.GetProjectDates(p.id, start, end);
        row->setTaskStartDate(start);
        row->setTaskEndDate(end);
        row->setBudgetCurrency(p.currency);
        row->setBudget(m_readers.GetProjectBudget(p.id));
        row->setActualSpend(m_readers.GetProjectSpend(p.id));
        row->setTotalTasks(m_readers.GetProjectTaskCount(p.id));
        row->setTasksComplete(m_readers.GetProjectTasksComplete(p.id));
        row->setInhibitEvents(false);
    }
    PositionProjectLines();
}

// For the control's own buttons only: a host that calls RefreshData itself receives the QmError.
// Other exception types are not caught here.
void ctlProjectOverview::refreshFromControl()
{
    // A reload started by the control's own buttons ends here: told to the user, never thrown into Qt.
    try {
        RefreshData();
    } catch (const qm::QmError& e) {
        LogError(e.number(), QStringLiteral("ctlProjectOverview: ") + e.description());
        qm::MessageOK(QStringLiteral("Error"), e.description());
    }
}

void ctlProjectOverview::showTimeline(bool timeline)
{
    m_timelineButton->setVisible(!timeline);
    m_statusButton->setVisible(timeline);
    // Must be set before the reload, since RefreshData and the row layout both ask TimelineView.
    m_showAsTimeline->setChecked(timeline);
    refreshFromControl();
}

// ---- Layout ----

double ctlProjectOverview::widthTwips() const
{
    return qm::pixelsToTwipsX(width());
}

double ctlProjectOverview::heightTwips() const
{
    return qm::pixelsToTwipsY(height());
}

void ctlProjectOverview::resizeEvent(QResizeEvent*)
{
    ResizeSteps();
}

void ctlProjectOverview::ResizeSteps()
{
    const double w = widthTwips(), h = heightTwips();
    if (w < kMinimumWidth) {
        // A new size on a shown widget sends a resize event that enters ResizeSteps again, so this
        // pass stops instead of laying out with the old width. The height is checked in the same
        // way.
        resize(px(kMinimumWidth), height());
        return;
    }
    if (h < kMinimumHeight) {
        resize(width(), py(kMinimumHeight));
        return;
    }
    const double caption = captionTwips(m_filters);
    // With a caption of 240 twips the frame is 405 + 240 = 645 high and the ruler starts at 745.
    const double filterHeight = kFilterHeight + caption;
    m_timelineTop = int(qm::roundHalfEven(filterHeight + 100 + kDateBarHeight + 200, 0));
    placeTwips(m_filters, w - kFilterWidth, 0, kFilterWidth, filterHeight);
    placeTwips(m_showArchived, 60, caption + 60, 1500, 255);
    placeTwips(m_timelineButton, 1620, caption + 15, 1935, 330);
    placeTwips(m_statusButton, 1620, caption + 15, 1935, 330);
    placeTwips(m_scroll, w - kScrollBarWidth, m_timelineTop, kScrollBarWidth, h - m_timelineTop);
    // Rounded to the nearest whole row, halves to even: 2700 twips with rows of 600 is 4.5 and
    // gives 4, while 3300 is 5.5 and gives 6. The space is measured from below the ruler in both
    // views.
    m_visibleCount = int(qm::roundHalfEven((h - m_timelineTop) / m_template->RequiredHeight(), 0));
    m_scroll->setPageStep(std::max(1, m_visibleCount));
    const double rulerLeft = m_template->ProjectNameWidth();
    // Starts where the rows' name column ends and has the same right edge as the rows, w - 455, so
    // the days stand over the bars.
    placeTwips(m_dateBar, rulerLeft, filterHeight + 100, w - rulerLeft - 200 - kScrollBarWidth, kDateBarHeight);
    // The ruler's day width follows its width at once, also while the ruler or the control is hidden.
    m_dateBar->LayoutPass();
    m_noTasks->setGeometry(0, py(m_timelineTop), width() - px(kScrollBarWidth), height() - py(m_timelineTop));
    // Comes after the ruler's LayoutPass because each row takes its day width from the ruler.
    PositionProjectLines();
}

void ctlProjectOverview::PositionProjectLines()
{
    // The last index is included, so one row more than the visible count is shown: first 3 and
    // count 4 give rows 3 to 7. The extra row fills the space left at the bottom.
    const int last = m_firstVisible + m_visibleCount;
    for (int i = 0; i < m_lines.size(); ++i)
        if (i < m_firstVisible || i > last)
            m_lines[i]->hide();
    const bool timeline = TimelineView();
    // The status view has no ruler, so its rows start right below the filter frame.
    const double base = timeline ? m_timelineTop : kFilterHeight + captionTwips(m_filters);
    const QDate windowStart(m_dateBar->YearShown(), m_dateBar->MonthShown(), 1);
    // The last day is the day before the first of the next month, which takes care of month
    // lengths and leap years: 1 February 2024 goes to 1 March and back to 29 February. An invalid
    // start gives an invalid end.
    const QDate windowEnd = windowStart.isValid() ? windowStart.addMonths(1).addDays(-1) : QDate();
    const double w = widthTwips();
    for (int i = m_firstVisible; i <= last && i < m_lines.size(); ++i) {
        usrProjectLine* row = m_lines[i];
        // The row is drawn once, after all its settings and its place are set.
        const bool inhibited = row->InhibitEvents();
        row->setInhibitEvents(true);
        row->setShowBudgetBar(!timeline);
        // Counted from the first visible row and not from row 0. With first 3, row height 600 and
        // base 645, row 5 stands at 600 * 2 + 645 + 200 = 2045.
        const int top = int(qm::roundHalfEven(double(row->RequiredHeight()) * (i - m_firstVisible) + base + 200, 0));
        row->setWindowStartDate(windowStart);
        row->setWindowEndDate(windowEnd);
        row->setDateWidth(m_dateBar->DateWidth());
        placeTwips(row, 0, top, w - 200 - kScrollBarWidth, row->RequiredHeight());
        row->show();
        // Puts back the setting found on entry, not simply false, and does so before the redraw.
        row->setInhibitEvents(inhibited);
        row->RedrawControl();
    }
}

// ---- Selection, rename and delete ----

void ctlProjectOverview::SelectionTimer_Timer()
{
    // setSelectedItem clears the flag of the row selected before, so an old selection does not win
    // over a click above it. With row 5 selected and row 2 clicked, step 2 clears row 5, and the
    // scan finds nothing more there.
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i]->Selected())
            setSelectedItem(i);
}

// Does nothing without a selected row or a data object. An empty answer writes nothing, but the
// selection is still dropped and the list reloaded.
void ctlProjectOverview::renameClicked()
{
    usrProjectLine* row = m_lines.value(m_selectedItem);
    auto* access = qobject_cast<clsADOAccess*>(m_db.data());
    if (!row || !access)
        return;
    const QString name = qm::MessageInput(QStringLiteral("Enter the new name for the project:"),
                                          QStringLiteral("Rename project"), 1, true, 50, QString());
    if (!name.isEmpty()) {
        // Starts as a failure, so an exception from UpdateField leads to the same message as a
        // non-zero result.
        int status = 1;
        try {
            status = access->UpdateField({QStringLiteral("ProjectName")}, {name}, QStringLiteral("tblProjects"),
                                         QStringLiteral("SELECT ProjectName,ProjectID FROM tblProjects WHERE ProjectID=?"),
                                         {row->ProjectID()});
        } catch (const qm::QmError& e) {
            LogError(e.number(), QStringLiteral("ctlProjectOverview: ") + e.description());
        }
        if (status != 0)
            qm::MessageOK(QStringLiteral("Error"), kWriteFailed);
    }
    // The index is dropped because the reload reuses the row widgets, and the same index may then
    // stand for another project.
    m_selectedItem = -1;
    refreshFromControl();
}

void ctlProjectOverview::deleteClicked()
{
    usrProjectLine* row = m_lines.value(m_selectedItem);
    auto* access = qobject_cast<clsADOAccess*>(m_db.data());
    if (!row || !access)
        return;
    const int answer = qm::MessageYesNo(
        QStringLiteral("Are you sure you want to delete this project? Only the project will be deleted - associated "
                       "tasks will not be removed."),
        QStringLiteral("Confirm delete"), 7, 0);
    // Any answer but 6 ends here with the selection kept and no reload, unlike an empty answer in
    // the rename.
    if (answer != 6)
        return;
    if (access->DeleteRecord(QStringLiteral("ProjectID"), row->ProjectID(), QStringLiteral("tblProjects")) != 0)
        qm::MessageOK(QStringLiteral("Error"), kWriteFailed);
    m_selectedItem = -1;
    refreshFromControl();
}
