// The project overview: made by class identifier in the program, its ruler, the figures of each project, the
// row drawing in both views, ticks, rename, delete, scrolling and the minimum size.
#include "qmdatatest.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "clsexchangerates.h"
#include "ctlprojectoverview.h"
#include "datebar.h"
#include "factory.h"
#include "oledate.h"
#include "projectline.h"
#include "qmflbutton.h"
#include "visual.h"

namespace {

using namespace qm::planning;

// Checks the project overview control against a test database, with the clock held at midday on 10
// May 2026. Helpers insert projects, tasks and payments, the factory builds the control, and the
// tests read results back from child widgets, row getters or fresh SQL. Data added after a load
// shows up once RefreshData has run, so inserts come before it. The sums behind the ruler, task
// lengths and row bars are plain functions, tested with tables of numbers and no widget. Row
// clicks become a selection when the selection timer next scans the rows.
constexpr int kGBP = 24;
constexpr int kUSD = 68;

// Fixture that shares one database, inherited from the base class, and one set of rates. Overviews
// get plain pointers to both; as locals of a test body they are destroyed before the fixture, so
// those pointers stay valid for their whole life.
class ProjectOverviewTest : public qm::test::QmDataTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first because the lines below use the inherited clock and database.
        QmDataTest::SetUp();
        // The months expected from the ruler and the time line, such as June 2026 after one step
        // forward, depend on this date.
        setNow(QDateTime(QDate(2026, 5, 10), QTime(12, 0)));
        // The connection has to be set before the load, which takes no argument telling it where
        // to read.
        rates.setWrkConn(&db);
        rates.LoadExchangeRates();
    }
    // Builds a shown and connected overview but loads nothing itself; tests call RefreshData once
    // their rows are in. Returns null when the factory gives no object or one of another class.
    std::unique_ptr<ctlProjectOverview> makeOverview()
    {
        std::unique_ptr<QObject> o(qm::ComponentFactory::create(QStringLiteral("TaskLineViewer.ctlProjectOverview")));
        auto* overview = qobject_cast<ctlProjectOverview*>(o.get());
        if (!overview)
            return nullptr;
        // Ownership is given up after the cast has succeeded. On the early return above, the first
        // pointer still owns the object and deletes it.
        o.release();
        // Sizes are given in twips. At 15 twips to the pixel this is 657 by 400 pixels.
        overview->resize(qm::twipsToPixelsX(9855), qm::twipsToPixelsY(6000));
        // Without this, isVisible would be false for all child widgets, because Qt also asks
        // whether the parents are shown.
        overview->show();
        overview->SetDB(&db);
        overview->SetExRate(&rates);
        return std::unique_ptr<ctlProjectOverview>(overview);
    }
    // Inserts a project and finds its key by reading the highest ProjectID, which works while new
    // keys ascend and nothing else inserts in between. The checks are EXPECT, since ASSERT cannot
    // be used in a function that returns a value; after a failed insert the helper therefore
    // carries on and may return an older project's key.
    int addProject(const QString& name, int currency = kGBP, int archived = 0)
    {
        EXPECT_EQ(db.RunCommand(QStringLiteral("INSERT INTO tblProjects (ProjectName, Currency, Archived, Milestone) "
                                               "VALUES (?, ?, ?, 0)"),
                                {name, currency, archived}),
                  0);
        QVariant id;
        db.GetField(QStringLiteral("ProjectID"), id, QString(),
                    QStringLiteral("SELECT Max(ProjectID) AS ProjectID FROM tblProjects"));
        return id.toInt();
    }
    // Inserts a task with just the columns named in the map. Completed and Status, for example,
    // give "INSERT INTO tblTasks (ProjectID,Completed,Status) VALUES (?,?,?)". A failing ASSERT
    // leaves this helper but not the calling test.
    void addTask(int project, const QVariantMap& values)
    {
        QStringList names{QStringLiteral("ProjectID")};
        QVariantList params{project};
        // Names and values are appended in the same pass, so the n-th placeholder always belongs
        // to the n-th column.
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            names << it.key();
            params << it.value();
        }
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        // Column names cannot be bound as parameters, so they go into the text and must be real
        // column names; the values are bound.
        ASSERT_EQ(db.RunCommand(QStringLiteral("INSERT INTO tblTasks (%1) VALUES (%2)")
                                    .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                                params),
                  0);
    }
    // Books a payment on a project. The account matters because the currency of the amount comes
    // from the property or asset that carries the same TransactionAccountID.
    void addSpend(int project, double amount, int account)
    {
        ASSERT_EQ(db.RunCommand(QStringLiteral("INSERT INTO tblTransactions (Type, Amount, ProjectID, AccountID) "
                                               "VALUES (3, ?, ?, ?)"),
                                {amount, project, account}),
                  0);
    }
    // The label must exist under this name, as the result of the search is used unchecked.
    QString text(QWidget* parent, const char* name) { return parent->findChild<QLabel*>(name)->text(); }
    // Reads one number straight from the file, past the control. The query must call its column v.
    // The variant starts out invalid and converts to 0, so an expected 0 is weaker proof than
    // another number.
    int scalar(const QString& sql)
    {
        QVariant v;
        db.GetField(QStringLiteral("v"), v, QString(), sql);
        return v.toInt();
    }

    clsExchangeRates rates;
};

// Uses the control in two ways: first by method and property name, as a host that knows nothing of
// its class, then through its real type.
TEST_F(ProjectOverviewTest, ProgramMakesTheOverviewAndItsControlsWork)
{
    ASSERT_TRUE(qm::ComponentFactory::isRegistered(QStringLiteral("TaskLineViewer.ctlProjectOverview")));
    std::unique_ptr<QObject> o(qm::ComponentFactory::create(QStringLiteral("TaskLineViewer.ctlProjectOverview")));
    ASSERT_NE(o, nullptr);
    addProject(QStringLiteral("Roof"));
    // invokeMethod returns false unless the method is known to the meta-object and accepts these
    // argument types, so a changed signature fails here.
    EXPECT_TRUE(QMetaObject::invokeMethod(o.get(), "SetDB", Q_ARG(QObject*, &db)));
    EXPECT_TRUE(QMetaObject::invokeMethod(o.get(), "SetExRate", Q_ARG(QObject*, &rates)));
    EXPECT_TRUE(QMetaObject::invokeMethod(o.get(), "RefreshData"));
    // Rows are named usrProjectItem plus their index, counted from 0.
    EXPECT_NE(o->findChild<usrProjectLine*>(QStringLiteral("usrProjectItem0")), nullptr);
    EXPECT_EQ(o->property("SelectedItem").toInt(), -1);

    // The second overview reads the same file, so the project "Roof" is its row 0 and the row
    // heights below can be asked for.
    auto overview = makeOverview();
    overview->RefreshData();
    // The search is for QObject and not QWidget because the list includes a timer.
    for (const char* name : {"cmdRename", "cmdDelete", "fraDateFilter", "chkShowArchived", "chkShowAsTimeline",
                             "cmdShowAsTimeline", "cmdShowProjectStatus", "scrBarVert", "usrProjectLine1",
                             "lblNoTasks", "SelectionTimer", "usrDateBar"})
        EXPECT_NE(overview->findChild<QObject*>(name), nullptr) << name;
    // The interval is in milliseconds: a click waits up to about this long before it counts as a
    // selection.
    EXPECT_EQ(overview->findChild<QTimer*>("SelectionTimer")->interval(), 50);
    auto* timelineButton = overview->findChild<QMFlButton*>("cmdShowAsTimeline");
    auto* statusButton = overview->findChild<QMFlButton*>("cmdShowProjectStatus");
    // The button on show is the one leading to the other view, so the two swap whenever the view
    // changes.
    EXPECT_TRUE(timelineButton->isVisible());
    EXPECT_FALSE(statusButton->isVisible());
    EXPECT_FALSE(overview->DateBar()->isVisible());

    // Emitting the signal runs the connected handler before the next line, without the button's
    // own mouse handling.
    emit timelineButton->Click();
    EXPECT_TRUE(overview->TimelineView());
    EXPECT_TRUE(statusButton->isVisible());
    EXPECT_TRUE(overview->DateBar()->isVisible());
    // Twips again: a time line row needs 495 and a status row 1125, so a switch of view also
    // changes how many rows fit.
    EXPECT_EQ(overview->ProjectLine(0)->RequiredHeight(), 495);
    emit statusButton->Click();
    EXPECT_FALSE(overview->TimelineView());
    EXPECT_EQ(overview->ProjectLine(0)->RequiredHeight(), 1125);

    // The ruler's arrows carry their tool tips and step the month.
    struct Arrow {
        const char* name;
        const char* tip;
        // Month and year expected after this click, on top of the clicks before it.
        int month;
        int year;
    };
    // The order matters, as the steps build on one another: May 2026, June 2026, May 2026, May
    // 2027 and back to May 2026.
    const Arrow arrows[] = {{"imgMonthRight", "Forward a month", 6, 2026}, {"imgMonthLeft", "Back a month", 5, 2026},
                            {"imgYearAdvance", "Forward a year", 5, 2027}, {"imgYearBack", "Back a year", 5, 2026}};
    usrDateBar* ruler = overview->DateBar();
    for (const Arrow& a : arrows) {
        auto* arrow = ruler->findChild<QLabel*>(a.name);
        ASSERT_NE(arrow, nullptr) << a.name;
        EXPECT_EQ(arrow->toolTip(), QLatin1String(a.tip));
        QTest::mouseClick(arrow, Qt::LeftButton);
        EXPECT_EQ(ruler->MonthShown(), a.month) << a.name;
        EXPECT_EQ(ruler->YearShown(), a.year) << a.name;
    }
}

// Tests the layout function by itself first, then a ruler without an overview around it.
TEST_F(ProjectOverviewTest, RulerDaysWidthsAndSteps)
{
    struct Case {
        int width, month, year, days, dateWidth;
    };
    // The width is shared among the days of the month: 6200 / 31 = 200, and 5835 / 30 = 194.5
    // counts as 194. February has 29 days in 2024 and 28 in 2023.
    const Case cases[] = {{6200, 1, 2025, 31, 200}, {5835, 9, 2025, 30, 194}, {5835, 4, 2025, 30, 194},
                          {5800, 2, 2024, 29, 200}, {5600, 2, 2023, 28, 200}};
    for (const Case& c : cases) {
        const auto l = layoutDateBar(c.width, c.month, c.year);
        EXPECT_EQ(l.days, c.days) << c.month << "/" << c.year;
        EXPECT_EQ(l.dateWidth, c.dateWidth) << c.width;
        // Left edges are multiples of the already rounded width, so rounding does not build up
        // unevenly between cells. Index 9 is the tenth day.
        EXPECT_EQ(l.cellLeft[9], 9 * c.dateWidth);
    }
    // 3 and 4 February 2024 are a Saturday and a Sunday.
    const auto feb = layoutDateBar(5800, 2, 2024);
    // The array counts from 0, so index 2 is the 3rd and index 4 is Monday the 5th.
    EXPECT_TRUE(feb.weekend[2] && feb.weekend[3]);
    EXPECT_FALSE(feb.weekend[4]);

    usrDateBar ruler;
    // December is chosen so that one step forward has to carry into the next year.
    ruler.setMonthShown(12);
    ruler.setYearShown(2025);
    // A spy counts signals from its creation on, so it has to exist before the step.
    QSignalSpy monthPlus(&ruler, &usrDateBar::MonthPlus);
    ruler.ForwardMonth();
    EXPECT_EQ(ruler.MonthShown(), 1);
    EXPECT_EQ(ruler.YearShown(), 2026);
    EXPECT_EQ(monthPlus.count(), 1);
    QSignalSpy monthMinus(&ruler, &usrDateBar::MonthMinus);
    ruler.BackMonth();
    EXPECT_EQ(ruler.MonthShown(), 12);
    EXPECT_EQ(monthMinus.count(), 1);

    ruler.setMonthShown(2);
    ruler.setYearShown(2024);
    // The ruler must be shown for isVisible to tell used cells from hidden ones, and the direct
    // layout call saves waiting for the event loop.
    ruler.show();
    ruler.LayoutPass();
    int shown = 0;
    // The day cells share one object name and are told apart by Index, read here as the day of the
    // month and not counted from 0 like the weekend array.
    for (QLabel* cell : ruler.findChildren<QLabel*>(QStringLiteral("lblDate"))) {
        shown += cell->isVisible() ? 1 : 0;
        const int d = cell->property("Index").toInt();
        if (d == 3) {
            EXPECT_TRUE(cell->autoFillBackground()); // shaded Saturday
        }
        if (d == 5) {
            EXPECT_FALSE(cell->autoFillBackground());
        }
    }
    // February 2024 has 29 days, so a cell for a later day must not be left showing.
    EXPECT_EQ(shown, 29);
    EXPECT_EQ(text(&ruler, "lblMonth"), QStringLiteral("February"));
}

TEST_F(ProjectOverviewTest, EmptyFileAndProjectWithoutTasks)
{
    auto overview = makeOverview();
    overview->RefreshData();
    // The label is looked up once and used across the reload, so it must be hidden and not
    // replaced when projects appear.
    auto* none = overview->findChild<QLabel*>("lblNoTasks");
    EXPECT_TRUE(none->isVisible());
    EXPECT_EQ(none->text(), QStringLiteral("There are no projects to display. You can create new projects by typing in "
                                           "a new project name into any task in the task section."));
    EXPECT_FALSE(overview->findChild<QScrollBar*>("scrBarVert")->isEnabled());

    const int id = addProject(QStringLiteral("Empty"));
    overview->RefreshData();
    EXPECT_FALSE(none->isVisible());
    usrProjectLine* row = overview->ProjectLine(0);
    EXPECT_EQ(row->ProjectID(), id);
    EXPECT_EQ(text(row, "lblProgressPercent"), QStringLiteral("0%"));
    EXPECT_EQ(text(row, "lblSummary"), QStringLiteral("(0/0)"));
    EXPECT_EQ(row->Budget(), 0);
    EXPECT_EQ(row->ActualSpend(), 0);
    // 30 December 1899 is day zero of OLE dates. A project with no dated task reports it for both
    // ends.
    EXPECT_EQ(row->TaskStartDate(), QDate(1899, 12, 30));
    EXPECT_EQ(row->TaskEndDate(), QDate(1899, 12, 30));
    // With budget and spend both 0 there is no ratio to draw, and the bar must come out with no
    // width.
    EXPECT_EQ(row->Drawing().budgetBarWidth, 0);
}

// Follows one project's figures from tasks and payments to labels, with spend above budget, equal
// to it, and in two currencies.
TEST_F(ProjectOverviewTest, FiguresOfAProjectAndItsBudgetBar)
{
    const int id = addProject(QStringLiteral("Kitchen"));
    // With the next task this gives (50 + 100) / 2 = 75% and a budget of 100 + 250 = 350.
    addTask(id, {{QStringLiteral("Completed"), 50}, {QStringLiteral("EstimatedCost"), 100}, {QStringLiteral("Status"), 2}});
    addTask(id, {{QStringLiteral("Completed"), 100}, {QStringLiteral("EstimatedCost"), 250}, {QStringLiteral("Status"), 6}});
    // Belongs to another project number. If it were counted, the progress would fall to 150 / 3 =
    // 50% and the summary would end in 3.
    addTask(999, {{QStringLiteral("Completed"), 0}, {QStringLiteral("Status"), 6}});
    // Account 1 gets its currency from a property and account 2, below, from an asset, so both
    // tables are covered.
    ASSERT_EQ(db.RunCommand(QStringLiteral("INSERT INTO tblProperties (TransactionAccountID, Currency) VALUES (1, ?)"), {kGBP}), 0);
    ASSERT_EQ(db.RunCommand(QStringLiteral("INSERT INTO tblAssets (TransactionAccountID, Currency) VALUES (2, ?)"), {kUSD}), 0);
    addSpend(id, 400, 1);
    auto overview = makeOverview();
    overview->RefreshData();
    usrProjectLine* row = overview->ProjectLine(0);
    EXPECT_EQ(text(row, "lblProgressPercent"), QStringLiteral("75%"));
    EXPECT_EQ(text(row, "lblSummary"), QStringLiteral("(1/2)"));
    EXPECT_EQ(text(row, "lblBudget"), QStringLiteral("Budget:£350"));
    EXPECT_EQ(text(row, "lblActualSpend"), QStringLiteral("Current spend:£400"));
    EXPECT_EQ(row->Drawing().budgetFill, 0x0000FF);
    // 400 of 350 is about 114%, and the bar has to run past the 100% mark instead of stopping
    // there.
    EXPECT_GT(row->Drawing().budgetBarWidth, 100 * row->Drawing().percentWidth);

    // Spend equal to the budget is the border case: it still takes the fill of a project within
    // budget.
    ASSERT_EQ(db.RunCommand(QStringLiteral("UPDATE tblTransactions SET Amount = 350")), 0);
    overview->RefreshData();
    // The row is asked for again because a reload may replace the row objects.
    EXPECT_EQ(overview->ProjectLine(0)->Drawing().budgetFill, 0xC0FFC0);

    // Each paid-out amount counts in the project's currency: 100 GBP and 100 USD at GBP 0.8 to the dollar.
    rates.SetDollarRate(kGBP, 0.8);
    rates.SetDollarRate(kUSD, 1.0);
    // There is still one payment here, so an UPDATE without WHERE is enough. The dollar payment is
    // added afterwards.
    ASSERT_EQ(db.RunCommand(QStringLiteral("UPDATE tblTransactions SET Amount = 100")), 0);
    // 100 dollars at 0.8 are 80 pounds, which with the 100 pounds of account 1 makes 180.
    addSpend(id, 100, 2);
    overview->RefreshData();
    EXPECT_EQ(text(overview->ProjectLine(0), "lblActualSpend"), QStringLiteral("Current spend:£180"));
    EXPECT_EQ(overview->Readers().GetProjectSpend(id), 180);
}

TEST_F(ProjectOverviewTest, ProjectDatesFromTaskStartsAndLengths)
{
    struct Length {
        // Held as a variant so that a missing duration can be tested as well as a number.
        QVariant duration;
        QVariant qualifier;
        double days;
    };
    // A missing duration or qualifier 0 gives one day, whatever the other value. Otherwise the
    // qualifier picks the factor: 30 with qualifier 3 is 30 / 24 = 1.25 days, and 2 with qualifier
    // 2 is 14. The factor 0.000694 is a rounded 1/1440, so 90 gives 0.06246 and not 0.0625; the
    // comparison is tight enough to notice.
    const Length lengths[] = {{QVariant(), 2, 1},   {2, 2, 14},      {30, 3, 1.25},       {90, 4, 90 * 0.000694},
                              {1, 5, 30.4166},      {1, 6, 365},     {3, 0, 1},           {3, 1, 3}};
    for (const Length& l : lengths)
        EXPECT_DOUBLE_EQ(taskLengthDays(l.duration, l.qualifier), l.days) << l.qualifier.toInt();

    const int id = addProject(QStringLiteral("Extension"));
    // Builds the stored form of a May 2026 date, nine o'clock unless told otherwise.
    const auto at = [](int day, int hour = 9) { return qm::toOleDate(QDateTime(QDate(2026, 5, day), QTime(hour, 0))); };
    // Entered out of order: the earliest start wins, not the first entered.
    addTask(id, {{QStringLiteral("StartDateTime"), at(3)}, {QStringLiteral("Duration"), 30}, {QStringLiteral("DurationQualifier"), 3}});
    // Two weeks from 1 May end on 15 May, while the 30 hours from 3 May at nine are over on 4 May
    // at 15:00.
    addTask(id, {{QStringLiteral("StartDateTime"), at(1)}, {QStringLiteral("Duration"), 2}, {QStringLiteral("DurationQualifier"), 2}});
    // Must be left out. Counted from day zero in 1899, it would pull the project's start back to
    // that date.
    addTask(id, {{QStringLiteral("Duration"), 60}, {QStringLiteral("DurationQualifier"), 6}}); // no start
    // A second project shows that dates are kept apart. The same two variables are reused, so the
    // second call must overwrite both.
    const int other = addProject(QStringLiteral("Gate"));
    addTask(other, {{QStringLiteral("StartDateTime"), at(20)}});
    auto overview = makeOverview();
    overview->RefreshData();
    QDate start, end;
    overview->Readers().GetProjectDates(id, start, end);
    EXPECT_EQ(start, QDate(2026, 5, 1));
    EXPECT_EQ(end, QDate(2026, 5, 15));
    overview->Readers().GetProjectDates(other, start, end);
    EXPECT_EQ(start, QDate(2026, 5, 20));
    EXPECT_EQ(end, QDate(2026, 5, 21)); // an empty Duration counts one day
}

TEST_F(ProjectOverviewTest, RowDrawingInBothViews)
{
    LineState s;
    // With 40 percent the bar is 40 x 65.75 = 2630 units, where 65.75 is the width of one percent.
    s.percent = 40;
    const auto status = drawProjectLine(s, 9255);
    EXPECT_EQ(status.outlineWidth, 6615);
    EXPECT_DOUBLE_EQ(status.percentWidth, 65.75);
    EXPECT_DOUBLE_EQ(status.barWidth, 2630);

    // From here the state describes the time line: no budget bar, a window of May 2026 and 200
    // units to a day.
    s.showBudgetBar = false;
    s.windowStart = QDate(2026, 5, 1);
    s.windowEnd = QDate(2026, 5, 31);
    s.dateWidth = 200;
    struct Case {
        QDate start, end;
        double left, width;
    };
    // Days are laid out from 2640, so 3 May starts at 2640 + 2 x 200 = 3040. The right end is
    // measured back from the row's edge: 30 May is one day short of the window's end, giving 9255
    // - 200 = 9055. Dates outside the window are cut to its edges.
    const Case cases[] = {
        {QDate(2026, 3, 1), QDate(2026, 4, 20), 2640, 0},         // ended before the month
        {QDate(2026, 4, 20), QDate(2026, 6, 20), 2640, 9255 - 2640}, // runs through the month
        {QDate(2026, 5, 3), QDate(2026, 5, 30), 3040, 9255 - 200 - 3040},
        {QDate(2026, 7, 1), QDate(2026, 7, 9), 9255, 0},             // after the month: at the right edge
    };
    for (const Case& c : cases) {
        s.taskStart = c.start;
        s.taskEnd = c.end;
        const auto d = drawProjectLine(s, 9255, status.percentWidth);
        EXPECT_DOUBLE_EQ(d.barLeft, c.left) << c.start.toString(Qt::ISODate).toStdString();
        EXPECT_DOUBLE_EQ(d.barWidth, c.width) << c.start.toString(Qt::ISODate).toStdString();
        EXPECT_FALSE(d.outlineVisible);
        EXPECT_FALSE(d.budgetVisible);
        // Also holds for the last case, where the bar starts at the right edge and a label placed
        // after it would leave the row.
        EXPECT_LE(d.percentLeft + d.percentLabelWidth, 9255);
    }

    // The time line opens on the clock's month; "Forward a month" hands every visible row the next.
    addProject(QStringLiteral("A"));
    addProject(QStringLiteral("B"));
    auto overview = makeOverview();
    emit overview->findChild<QMFlButton*>("cmdShowAsTimeline")->Click();
    EXPECT_EQ(overview->ProjectLine(0)->WindowStartDate(), QDate(2026, 5, 1));
    QTest::mouseClick(overview->DateBar()->findChild<QLabel*>("imgMonthRight"), Qt::LeftButton);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(overview->ProjectLine(i)->WindowStartDate(), QDate(2026, 6, 1));
        EXPECT_EQ(overview->ProjectLine(i)->WindowEndDate(), QDate(2026, 6, 30));
        // Rows must take over the ruler's day width, or their bars would not line up with its days
        // once the month length changes.
        EXPECT_EQ(overview->ProjectLine(i)->DateWidth(), overview->DateBar()->DateWidth());
    }
}

TEST_F(ProjectOverviewTest, ArchivedProjectsAndTheArchiveTick)
{
    const int archived = addProject(QStringLiteral("Old"), kGBP, -1); // files may hold -1 for True
    const int live = addProject(QStringLiteral("New"));
    auto overview = makeOverview();
    overview->RefreshData();
    // ASSERT stops the test here if the count is wrong, before a row that does not exist is used.
    ASSERT_EQ(overview->ProjectLineCount(), 1);
    EXPECT_EQ(overview->ProjectLine(0)->ProjectID(), live);

    // The tick reloads the list by itself; no RefreshData follows.
    QTest::mouseClick(overview->findChild<QCheckBox*>("chkShowArchived"), Qt::LeftButton);
    ASSERT_EQ(overview->ProjectLineCount(), 2);
    // Loading the archived row ticked its box without writing.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Archived AS v FROM tblProjects WHERE ProjectID=%1").arg(archived)), -1);
    // Finds the row by project key, so the test does not depend on the order in which the list
    // shows the two.
    usrProjectLine* oldRow = overview->ProjectLine(0)->ProjectID() == archived ? overview->ProjectLine(0)
                                                                               : overview->ProjectLine(1);
    EXPECT_TRUE(oldRow->findChild<QCheckBox*>("chkArchive")->isChecked());
    EXPECT_EQ(oldRow->Drawing().barFill, kButtonFace);

    usrProjectLine* newRow = oldRow == overview->ProjectLine(0) ? overview->ProjectLine(1) : overview->ProjectLine(0);
    // Writes 1, although the other project holds -1; both values count as archived. The row stays
    // in the list because archived projects are on show.
    QTest::mouseClick(newRow->findChild<QCheckBox*>("chkArchive"), Qt::LeftButton);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Archived AS v FROM tblProjects WHERE ProjectID=%1").arg(live)), 1);
    EXPECT_EQ(newRow->Drawing().barFill, kButtonFace);
    EXPECT_EQ(newRow->Drawing().percentColour, kButtonFace);

    // A tick whose write fails says so and shows what the file holds.
    ASSERT_EQ(db.RunCommand(QStringLiteral("DELETE FROM tblProjects WHERE ProjectID=?"), {live}), 0);
    // The record was removed behind the control's back while its row is still on screen, so the
    // update finds nothing to change.
    QTest::mouseClick(newRow->findChild<QCheckBox*>("chkMilestone"), Qt::LeftButton);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Error"));
    EXPECT_EQ(dialogs->last().text,
              QStringLiteral("The change could not be saved to the data file. The list shows what the data file holds."));
    // Both the row's value and its box must go back, or the screen would claim a milestone that
    // was not stored.
    EXPECT_FALSE(newRow->Milestone());
    EXPECT_FALSE(newRow->findChild<QCheckBox*>("chkMilestone")->isChecked());
}

TEST_F(ProjectOverviewTest, RenameAndDeleteTheSelectedProject)
{
    const int id = addProject(QStringLiteral("Bathroom"));
    // This task is here to be found again after its project is deleted.
    addTask(id, {{QStringLiteral("Description"), QStringLiteral("Tiles")}});
    auto overview = makeOverview();
    overview->RefreshData();
    auto* rename = overview->findChild<QMFlButton*>("cmdRename");
    auto* remove = overview->findChild<QMFlButton*>("cmdDelete");

    emit rename->Click(); // nothing selected: no question
    EXPECT_EQ(dialogs->count(), 0);

    // Selects row 0. The click just marks the row; the selection is made by the timer's handler,
    // called directly here to save the wait. A failing ASSERT leaves the lambda, not the test.
    auto select = [&] {
        QTest::mouseClick(overview->ProjectLine(0), Qt::LeftButton, {}, QPoint(2, 2));
        overview->SelectionTimer_Timer();
        ASSERT_EQ(overview->SelectedItem(), 0);
    };
    select();
    EXPECT_EQ(overview->ProjectLine(0)->BackColor(), 0xC0E0FF);
    // Answers are queued before the click, because the dialog asks for one while the handler is
    // running.
    dialogs->pushCancel();
    emit rename->Click();
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Rename project"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Enter the new name for the project:"));
    // Cancelling a rename clears the selection too, which is why select() is repeated before each
    // new attempt.
    EXPECT_EQ(overview->SelectedItem(), -1);
    select();
    // An answer without text must leave the name alone.
    dialogs->push(QString());
    emit rename->Click();
    EXPECT_EQ(overview->ProjectLine(0)->ProjectName(), QStringLiteral("Bathroom"));
    select();
    dialogs->push(QStringLiteral("Wet room"));
    emit rename->Click();
    EXPECT_EQ(overview->ProjectLine(0)->ProjectName(), QStringLiteral("Wet room"));

    select();
    // Answer 7 keeps the project and 6, further down, deletes it. The dialog's default is the one
    // that keeps it.
    dialogs->push(7);
    emit remove->Click();
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Confirm delete"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Are you sure you want to delete this project? Only the project will "
                                                   "be deleted - associated tasks will not be removed."));
    EXPECT_EQ(dialogs->last().defaultAnswer.toInt(), 7);
    EXPECT_EQ(overview->ProjectLineCount(), 1);
    dialogs->push(6);
    // There is no select() before this click: unlike a cancelled rename, a refused delete leaves
    // the project selected.
    emit remove->Click();
    EXPECT_EQ(overview->ProjectLineCount(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) AS v FROM tblTasks WHERE ProjectID=%1").arg(id)), 1);
}

TEST_F(ProjectOverviewTest, ScrollingSelectionAndMinimumSize)
{
    for (int i = 0; i < 8; ++i)
        addProject(QStringLiteral("P%1").arg(i));
    auto overview = makeOverview();
    // Leaves room for exactly three status rows of 1125 twips below and above the 1530 used by the
    // rest.
    overview->resize(qm::twipsToPixelsX(9855), qm::twipsToPixelsY(1530 + 3 * 1125));
    overview->RefreshData();
    ASSERT_EQ(overview->VisibleLineCount(), 3);
    // Collects the indexes of the rows on show, so that scrolling can be checked as a plain list.
    auto visibleRows = [&] {
        QList<int> rows;
        for (int i = 0; i < overview->ProjectLineCount(); ++i)
            if (overview->ProjectLine(i)->isVisible())
                rows << i;
        return rows;
    };
    // One row more than the count of whole rows is shown, so a partly fitting row is not left
    // blank.
    EXPECT_EQ(visibleRows(), (QList<int>{0, 1, 2, 3}));
    auto* scroll = overview->findChild<QScrollBar*>("scrBarVert");
    // The maximum is the number of projects, not the last full page. At 8 the first row would be
    // index 8, past the last index 7, so the list is empty.
    EXPECT_EQ(scroll->maximum(), 8);
    // A page is the three whole rows, which makes row 3 the first one shown.
    scroll->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(visibleRows(), (QList<int>{3, 4, 5, 6}));
    scroll->setValue(scroll->maximum());
    EXPECT_TRUE(visibleRows().isEmpty());

    // Two clicks within one scan: the higher index wins.
    scroll->setValue(0);
    // Row 2 is clicked first and row 1 second, so taking the latest click would give the wrong
    // answer here.
    QTest::mouseClick(overview->ProjectLine(2), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseClick(overview->ProjectLine(1), Qt::LeftButton, {}, QPoint(2, 2));
    // Waiting lets the real timer fire, unlike the direct call in the rename test.
    EXPECT_TRUE(qm::test::waitFor([&] { return overview->SelectedItem() >= 0; }));
    EXPECT_EQ(overview->SelectedItem(), 2);
    overview->RefreshData();
    EXPECT_EQ(overview->SelectedItem(), -1);
    // After the reload no row keeps the mark or the click of before: the next click alone decides.
    for (int i = 0; i < overview->ProjectLineCount(); ++i) {
        EXPECT_FALSE(overview->ProjectLine(i)->Selected()) << i;
        EXPECT_EQ(overview->ProjectLine(i)->BackColor(), 0xE7EFEF) << i;
    }
    // Row 0 has the lowest index, so a click left over from row 2 would win against it and show up
    // here.
    QTest::mouseClick(overview->ProjectLine(0), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(qm::test::waitFor([&] { return overview->SelectedItem() >= 0; }));
    EXPECT_EQ(overview->SelectedItem(), 0);

    // The request is below the minimum, and the control must enlarge itself again to 5632.5 by
    // 3132.5 twips.
    overview->resize(100, 100);
    EXPECT_EQ(overview->width(), qm::twipsToPixelsX(5632.5));
    EXPECT_EQ(overview->height(), qm::twipsToPixelsY(3132.5));
}

} // namespace
