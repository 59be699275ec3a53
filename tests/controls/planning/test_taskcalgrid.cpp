// The month task calendar: made by class identifier in the program, its dates, steps and layout, the lines
// of the task and schedule pages' queries, selection and colours.
#include "qmdatatest.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "calgridlayout.h"
#include "controls/propertybag.h"
#include "clock.h"
#include "clsexchangerates.h"
#include "factory.h"
#include "oledate.h"
#include "usrtaskcalgrid.h"

namespace {

using qm::planning::blobColours;

// Checks the month task calendar: a grid of 42 day cells filled from a query that the host
// supplies as text, field names and bound values. Tests fix the clock, build the control through
// the factory, set the query parts, hand over the database and then call RefreshBlobData, which
// reads the lines. The order counts, since a new query alone leaves the displayed lines unchanged.
// Layout, colours and the joining of the day condition are also tested without a widget. Cells are
// addressed by position, so tests turn a date into an index from the date in cell 0.
const QString kTasksCall = QStringLiteral("SELECT * FROM tblTasks");
// This text has no WHERE of its own, so the calendar has to start one for the day range. The join
// brings in DisplayName, which the scheduled items themselves refer to by key.
const QString kScheduleCall = QStringLiteral(
    "SELECT tblScheduledItems.*, tblContacts.DisplayName FROM tblScheduledItems INNER JOIN tblContacts ON "
    "tblScheduledItems.CounterpartyID = tblContacts.ContactID");

// Fixture for calendars on the inherited test database. A fresh calendar has no connection yet,
// which lets a test look at the unconnected state before it calls useTasks.
class TaskCalGridTest : public qm::test::QmDataTest {
protected:
    // A calendar made as the program makes it, on the test clock's month.
    std::unique_ptr<usrTaskCalGrid> makeCalendar(const QDate& today)
    {
        // Has to come before the control is made, which opens on the clock's month.
        setNow(QDateTime(today, QTime(12, 0)));
        std::unique_ptr<QObject> o(qm::ComponentFactory::create(QStringLiteral("TaskCalGrid.usrTaskCalGrid")));
        auto* grid = qobject_cast<usrTaskCalGrid*>(o.get());
        if (!grid)
            return nullptr;
        // Released after the cast has succeeded; on the early return the first pointer still
        // deletes the object.
        o.release();
        grid->resize(700, 500);
        grid->show();
        grid->Refresh();
        return std::unique_ptr<usrTaskCalGrid>(grid);
    }
    // Sets the query for task lines and hands the database over last, when the query parts are
    // complete. Nothing is read until RefreshBlobData is called.
    void useTasks(usrTaskCalGrid& grid, const QString& call = kTasksCall)
    {
        grid.setSQLCall(call);
        grid.setSQLDisplayField(QStringLiteral("Description"));
        grid.setSQLImportanceField(QStringLiteral("Priority"));
        grid.setSQLDateField(QStringLiteral("DueDateTime"));
        grid.SetDBConnection(&db);
    }
    // The due time is stored as an OLE date, a number whose whole part is the day and whose
    // fraction is the time.
    void addTask(const QString& description, const QDateTime& due)
    {
        ASSERT_EQ(db.RunCommand(QStringLiteral("INSERT INTO tblTasks (Description, DueDateTime) VALUES (?, ?)"),
                                {description, qm::toOleDate(due)}),
                  0);
    }
    // The cell showing `day`.
    static int cellOf(const usrTaskCalGrid& grid, const QDate& day)
    {
        // Cells hold consecutive days, so the distance from cell 0 is the index. In September 2025
        // cell 0 is 25 August and the 15th gives 21. A day outside the grid gives an index outside
        // 0 to 41, unchecked.
        return int(grid.DayBlob(0).BlobDate.daysTo(day));
    }
};

// Works through property and method names, as a host does that does not know the class.
TEST_F(TaskCalGridTest, ProgramMakesTheCalendarAndItsMembersAnswerByName)
{
    ASSERT_TRUE(qm::ComponentFactory::isRegistered(QStringLiteral("TaskCalGrid.usrTaskCalGrid")));
    auto grid = makeCalendar(QDate(2025, 9, 15));
    ASSERT_TRUE(grid);
    addTask(QStringLiteral("Gas check"), QDateTime(QDate(2025, 9, 15), QTime(9, 0)));

    // indexOfProperty gives -1 for an unknown name, so a renamed property is caught here.
    for (const char* name : {"SQLCall", "SQLParams", "SQLDisplayField", "SQLImportanceField", "SQLDateField",
                             "SQLCurrencyField", "SelectedDate", "MonthShown", "YearShown", "WeekStart"})
        EXPECT_GE(grid->metaObject()->indexOfProperty(name), 0) << name;
    // setProperty returns true for a declared property. For an unknown name Qt would add a dynamic
    // one and return false.
    EXPECT_TRUE(grid->setProperty("SQLCall", kTasksCall));
    grid->setProperty("SQLDisplayField", QStringLiteral("Description"));
    grid->setProperty("SQLDateField", QStringLiteral("DueDateTime"));
    // Week start 2 is Monday, and the clock's day is the selected date before anything has been
    // clicked.
    EXPECT_EQ(grid->property("WeekStart").toInt(), 2);
    EXPECT_EQ(grid->property("SelectedDate").toDate(), QDate(2025, 9, 15));

    clsExchangeRates rates;
    EXPECT_TRUE(QMetaObject::invokeMethod(grid.get(), "SetDBConnection", Q_ARG(QObject*, &db)));
    EXPECT_TRUE(QMetaObject::invokeMethod(grid.get(), "SetExRateConnection", Q_ARG(QObject*, &rates)));
    EXPECT_TRUE(QMetaObject::invokeMethod(grid.get(), "RefreshBlobData"));
    EXPECT_TRUE(QMetaObject::invokeMethod(grid.get(), "Refresh"));
    // Each display field is followed by a space, hence the one at the end of the expected text.
    EXPECT_EQ(grid->Blob(cellOf(*grid, QDate(2025, 9, 15)))->Items(), QStringLiteral("Gas check "));
    EXPECT_TRUE(QMetaObject::invokeMethod(grid.get(), "ReleaseDB"));
    EXPECT_TRUE(QMetaObject::invokeMethod(grid.get(), "ReleaseExRate"));
    // The cells keep their own reference after the control has let go.
    grid->RefreshBlobData();
    EXPECT_EQ(grid->Blob(cellOf(*grid, QDate(2025, 9, 15)))->Items(), QStringLiteral("Gas check "));
}

TEST_F(TaskCalGridTest, NamedControlsArrowsAndClickSelection)
{
    // December lets the first step forward cross into a new year.
    auto grid = makeCalendar(QDate(2025, 12, 10));
    ASSERT_TRUE(grid);
    for (const char* name : {"lblYear", "lblMonth", "imgMonthLeft", "imgMonthRight", "imgYearBack", "imgYearAdvance"})
        EXPECT_NE(grid->findChild<QWidget*>(name), nullptr) << name;
    const auto headings = grid->findChildren<QLabel*>(QStringLiteral("lblDayofWeek"));
    ASSERT_EQ(headings.size(), 7);
    // A fixed locale keeps the expected names the same whatever language the machine uses.
    QLocale uk(QLocale::English, QLocale::UnitedKingdom);
    for (QLabel* heading : headings) {
        // Index counts from 0, while QLocale numbers Monday as 1.
        const int j = heading->property("Index").toInt();
        EXPECT_EQ(heading->text(), uk.dayName(j + 1)) << j; // Monday first
    }
    const auto cells = grid->findChildren<CalBlob*>(QStringLiteral("CalBlob"));
    // Six weeks of seven days, enough for a month at any position in the week.
    ASSERT_EQ(cells.size(), 42);
    for (CalBlob* cell : cells)
        EXPECT_EQ(cell->property("Index").toInt(), cell->BlobID());
    EXPECT_EQ(grid->findChild<QLabel*>("lblYear")->text(), QStringLiteral("2025"));
    EXPECT_EQ(grid->findChild<QLabel*>("lblMonth")->text(), QStringLiteral("December"));

    struct Step {
        const char* arrow;
        int month;
        int year;
    };
    // Forward from December is January of the next year; back from January is December before.
    const Step steps[] = {{"imgMonthRight", 1, 2026}, {"imgMonthLeft", 12, 2025}, {"imgMonthLeft", 11, 2025},
                          {"imgYearAdvance", 11, 2026}, {"imgYearBack", 11, 2025}};
    for (const Step& s : steps) {
        QTest::mouseClick(grid->findChild<QWidget*>(s.arrow), Qt::LeftButton);
        EXPECT_EQ(grid->MonthShown(), s.month) << s.arrow;
        EXPECT_EQ(grid->YearShown(), s.year) << s.arrow;
        EXPECT_EQ(grid->findChild<QLabel*>("lblYear")->text(), QString::number(s.year)) << s.arrow;
    }

    CalBlob* cell = grid->Blob(10);
    // Aims near the bottom of the cell, away from the day number, which has its own check below.
    QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(cell->width() / 2, cell->height() - 3));
    EXPECT_EQ(grid->SelectedIndex(), 10);
    // The selection is kept both as an index and as a date, and a click must set the two together.
    EXPECT_EQ(grid->SelectedDate(), cell->BlobDate());
    EXPECT_TRUE(cell->IsSelected());
    // A click on the day number selects too, and the former cell lets go.
    QTest::mouseClick(grid->Blob(11)->findChild<QLabel*>("lblDay"), Qt::LeftButton);
    EXPECT_EQ(grid->SelectedIndex(), 11);
    EXPECT_FALSE(cell->IsSelected());
}

// The first of the month is never in cell 0. If it falls on the week start itself, a whole week of
// the month before is shown ahead of it.
TEST_F(TaskCalGridTest, GridStartsOnTheWeekStartBeforeTheFirst)
{
    struct Case {
        QDate today;
        int weekStart;
        QDate cell0;
    };
    // 1 September 2025 is a Monday: a whole week of August comes first; 1 July 2025 is a Tuesday.
    const Case cases[] = {{QDate(2025, 9, 20), 2, QDate(2025, 8, 25)},
                          {QDate(2025, 7, 4), 2, QDate(2025, 6, 30)},
                          {QDate(2025, 9, 20), 1, QDate(2025, 8, 31)},
                          {QDate(2025, 6, 1), 1, QDate(2025, 5, 25)}};
    for (const Case& c : cases) {
        auto grid = makeCalendar(c.today);
        grid->setWeekStart(c.weekStart);
        // A step of 0 months rebuilds the grid with the new week start and stays in the same
        // month.
        grid->StepMonth(0);
        EXPECT_EQ(grid->DayBlob(0).BlobDate, c.cell0) << c.today.toString(Qt::ISODate).toStdString();
        // The last cell is 41 days after the first, whatever the week start.
        EXPECT_EQ(grid->DayBlob(41).BlobDate, c.cell0.addDays(41));
        EXPECT_EQ(grid->MonthShown(), c.today.month());
    }
    auto grid = makeCalendar(QDate(2025, 9, 20));
    EXPECT_EQ(grid->DayBlob(7).BlobDate, QDate(2025, 9, 1));
}

TEST_F(TaskCalGridTest, LayoutWorksInAtLeastFiveThousandUnits)
{
    using qm::planning::layoutCalendar;
    // Both sizes are below the minimum, so each is raised to 5000 and the cells are worked out
    // from that: 5000 / 7 = 714.3 becomes 714.
    const auto small = layoutCalendar(1200, 900);
    EXPECT_EQ(small.scaleWidth, 5000);
    EXPECT_EQ(small.scaleHeight, 5000);
    EXPECT_EQ(small.cellWidth, 714);
    EXPECT_EQ(small.cellHeight, 691); // (5000 - 855) / 6 = 690.8
    // Cell 8 is the second column of the second row. Its offsets are one unit less than the cell
    // size, 713 and 690, so neighbouring cells overlap by one unit.
    EXPECT_EQ(small.cells[8], (qm::planning::UnitRect{713, 855 + 690, 714, 691}));
    // The arrows are placed outwards from the centre: month arrows 500 units away, year arrows
    // another 1000 beyond them.
    EXPECT_EQ(small.monthLeft.left + small.monthLeft.width, small.centre - 500);
    EXPECT_EQ(small.yearAdvance.left, small.monthRight.left + 1000);
    EXPECT_EQ(small.yearBack.left + small.yearBack.width, small.monthLeft.left - 1000);
    // Halves go to the even neighbour.
    EXPECT_EQ(layoutCalendar(5001, 6000).centre, 2500);
    // 5003 / 2 = 2501.5 goes up to 2502, while 5001 / 2 = 2500.5 goes down to 2500. Ordinary
    // rounding would turn the latter into 2501.
    EXPECT_EQ(layoutCalendar(5003, 6000).centre, 2502);
    EXPECT_EQ(layoutCalendar(6000, 5058).cellHeight, 700); // (5058 - 855) / 6 = 700.5
    EXPECT_EQ(layoutCalendar(6000, 5064).cellHeight, 702); // 701.5

    // A small control still places its 42 cells over the whole control.
    auto grid = makeCalendar(QDate(2025, 9, 20));
    grid->resize(120, 90);
    grid->Refresh();
    EXPECT_EQ(grid->Layout().scaleWidth, 5000);
    // Widget geometry is in pixels, so the layout units must have been scaled down to the real
    // size.
    const QRect last = grid->Blob(41)->geometry();
    // QRect::right() is the last pixel inside, so 1 is added to get the edge. One pixel of
    // tolerance covers rounding.
    EXPECT_NEAR(last.right() + 1, grid->width(), 1);
    EXPECT_NEAR(last.bottom() + 1, grid->height(), 1);
}

TEST_F(TaskCalGridTest, TaskLinesFallOnTheirDayAndStayThere)
{
    auto grid = makeCalendar(QDate(2025, 9, 20));
    addTask(QStringLiteral("Gas check"), QDateTime(QDate(2025, 9, 15), QTime(9, 0)));
    // Half a second before midnight still belongs to the 15th, while the next task, at exactly
    // midnight, belongs to the 16th. The day range therefore includes its start and excludes the
    // start of the next day.
    addTask(QStringLiteral("Pay rent"), QDateTime(QDate(2025, 9, 15), QTime(23, 59, 59, 500)));
    addTask(QStringLiteral("Boiler service"), QDateTime(QDate(2025, 9, 16), QTime(0, 0)));
    useTasks(*grid);
    grid->RefreshBlobData();

    CalBlob* fifteenth = grid->Blob(cellOf(*grid, QDate(2025, 9, 15)));
    // Lines are joined by a line break and the tool tip repeats them in full, which helps when the
    // cell is too small.
    EXPECT_EQ(fifteenth->Items(), QStringLiteral("Gas check \r\nPay rent "));
    EXPECT_EQ(fifteenth->findChild<QLabel*>("lblItems")->toolTip(), QStringLiteral("Gas check \r\nPay rent "));
    EXPECT_EQ(grid->Blob(cellOf(*grid, QDate(2025, 9, 16)))->Items(), QStringLiteral("Boiler service "));
    // Counting the filled cells catches a task that shows up on a second day as well.
    int withLines = 0;
    for (int k = 0; k < 42; ++k)
        withLines += grid->Blob(k)->Items().isEmpty() ? 0 : 1;
    EXPECT_EQ(withLines, 2);

    // One cell's own read of its day gives the same lines as the shared read.
    clsDayBlob own = grid->DayBlob(cellOf(*grid, QDate(2025, 9, 15)));
    own.RefreshData();
    EXPECT_EQ(fifteenth->Items(), QStringLiteral("Gas check \r\nPay rent "));
}

TEST_F(TaskCalGridTest, ScheduleLinesShowNamesAndMoney)
{
    auto grid = makeCalendar(QDate(2025, 9, 20));
    ASSERT_EQ(db.RunCommand(QStringLiteral("INSERT INTO tblContacts (DisplayName) VALUES (?)"), {QStringLiteral("Smith")}), 0);
    QVariant contactId;
    // The contact's key is read back because the scheduled item must refer to it for the join to
    // find a row.
    ASSERT_EQ(db.GetField(QStringLiteral("ContactID"), contactId, QString(),
                          QStringLiteral("SELECT Max(ContactID) AS ContactID FROM tblContacts")),
              0);
    ASSERT_EQ(db.RunCommand(QStringLiteral("INSERT INTO tblScheduledItems (CounterpartyID, Amount, Currency, Notes, "
                                           "TransactionDate) VALUES (?, 100, 24, 'Rent', ?)"),
                            {contactId, qm::toOleDate(QDate(2025, 9, 3))}),
              0);
    // The money part of a line needs the rates object, loaded here before the calendar gets it.
    clsExchangeRates rates;
    rates.setWrkConn(&db);
    rates.LoadExchangeRates();

    struct Case {
        QString display;
        QString line;
    };
    // Display fields are separated by commas and appear in that order, each with a space after it.
    // The amount comes last, with currency sign and two decimals.
    const Case cases[] = {{QStringLiteral("DisplayName"), QStringLiteral("Smith £100.00")},
                          {QStringLiteral("DisplayName,Notes"), QStringLiteral("Smith Rent £100.00")}};
    for (const Case& c : cases) {
        grid->setSQLCall(kScheduleCall);
        grid->setSQLDisplayField(c.display);
        grid->setSQLDateField(QStringLiteral("TransactionDate"));
        grid->setSQLCurrencyField(QStringLiteral("Amount"));
        grid->SetExRateConnection(&rates);
        // Handed over again in each round, after the display field has changed, so that the reload
        // works with the new list.
        grid->SetDBConnection(&db);
        grid->RefreshBlobData();
        EXPECT_EQ(grid->Blob(cellOf(*grid, QDate(2025, 9, 3)))->Items(), c.line);
    }
}

TEST_F(TaskCalGridTest, HostTextDecidesTheJoiningWordAndHostValuesAreBound)
{
    // The query text can be built without a calendar or a database.
    qm::planning::DayQuery q;
    q.dateField = QStringLiteral("DueDateTime");
    struct Case {
        QString call;
        QString joined;
    };
    // A call without a condition gets WHERE, one that has a condition gets AND. The second case is
    // in lower case to show that the search for the word ignores case.
    const Case cases[] = {
        {QStringLiteral("SELECT * FROM tblTasks"), QStringLiteral("SELECT * FROM tblTasks WHERE DueDateTime >= ?")},
        {QStringLiteral("SELECT * FROM tblTasks where Status=1"),
         QStringLiteral("SELECT * FROM tblTasks where Status=1 AND DueDateTime >= ?")},
    };
    for (const Case& c : cases) {
        q.sqlCall = c.call;
        // Compares just the beginning, because more text follows the lower bound.
        EXPECT_TRUE(q.text().startsWith(c.joined)) << q.text().toStdString();
    }

    // A search text holding a quote and the word "where" goes in as a value: only its task shows.
    auto grid = makeCalendar(QDate(2025, 9, 20));
    addTask(QStringLiteral("Call O'Brien where the leak is"), QDateTime(QDate(2025, 9, 10), QTime(10, 0)));
    addTask(QStringLiteral("Other"), QDateTime(QDate(2025, 9, 10), QTime(11, 0)));
    useTasks(*grid, QStringLiteral("SELECT * FROM tblTasks WHERE Description LIKE ?"));
    // The host's placeholder comes before the date's in the finished text, so its value has to be
    // bound first.
    grid->setSQLParams({QStringLiteral("%O'Brien where%")});
    // useTasks handed the database over before the values were set, so it is handed over again.
    grid->SetDBConnection(&db);
    grid->RefreshBlobData();
    EXPECT_EQ(grid->Blob(cellOf(*grid, QDate(2025, 9, 10)))->Items(), QStringLiteral("Call O'Brien where the leak is "));
}

TEST_F(TaskCalGridTest, NullsMissingConnectionsAndStaleQueries)
{
    auto grid = makeCalendar(QDate(2025, 9, 20));
    addTask(QString(), QDateTime(QDate(2025, 9, 4), QTime(8, 0)));
    // Runs before the second task exists, so the UPDATE without WHERE touches just the first one.
    ASSERT_EQ(db.RunCommand(QStringLiteral("UPDATE tblTasks SET Description = NULL")), 0);
    addTask(QStringLiteral("Gutters"), QDateTime(QDate(2025, 9, 4), QTime(9, 0)));
    // Kept through the whole test: reloads change a cell's lines, not the cell object.
    CalBlob* fourth = grid->Blob(cellOf(*grid, QDate(2025, 9, 4)));

    // Without a data-access object: no lines and no query (a query would fail on the empty contract).
    EXPECT_NO_THROW(grid->RefreshBlobData());
    EXPECT_TRUE(fourth->Items().isEmpty());

    useTasks(*grid);
    grid->RefreshBlobData();
    // A NULL description still makes a line, made up of the separating space alone, so the task is
    // not lost from the count.
    EXPECT_EQ(fourth->Items(), QStringLiteral(" \r\nGutters "));

    // A new query handed without a refresh leaves the lines as they were.
    grid->setSQLCall(QStringLiteral("SELECT * FROM tblTasks WHERE Description = 'nothing'"));
    // Handing over the connection does not read anything either; the old lines stay until
    // RefreshBlobData.
    grid->SetDBConnection(&db);
    EXPECT_EQ(fourth->Items(), QStringLiteral(" \r\nGutters "));

    // A failing query reaches the caller and leaves the slot as it was.
    db.setCurrentRecordset(2);
    grid->setSQLCall(QStringLiteral("SELECT * FROM tblNoSuchTable"));
    grid->SetDBConnection(&db);
    // The error is thrown on to the caller instead of leaving an empty calendar, and the record
    // slot chosen before, 2, must be restored on this path too.
    EXPECT_THROW(grid->RefreshBlobData(), qm::QmError);
    EXPECT_EQ(db.CurrentRecordset(), 2);
    // A valid query works again after the failure, and a successful read leaves the slot alone as
    // well.
    useTasks(*grid);
    grid->RefreshBlobData();
    EXPECT_EQ(db.CurrentRecordset(), 2);
}

TEST_F(TaskCalGridTest, StateColoursAndSelectionKeptByPosition)
{
    struct Case {
        // The four states can overlap, so the table mixes them to fix which one wins.
        bool selected, today, weekend, other;
        long fill, border, day, items;
    };
    const Case cases[] = {
        {true, true, false, false, 0xC0E0FF, 0x0, 0x4000, 0x4000},       // selected beats today
        {false, true, true, false, 0xE7EFEF, 0xC0C0C0, 0x4000, 0x4000},  // today beats weekend
        {false, false, true, true, 0xE0F4ED, 0xC0C0C0, 0x4000, 0x0},     // weekend beats the other month
        {false, false, false, true, 0xFFFFFF, 0xC0C0C0, 0x8080, 0x8080},
        {false, false, false, false, 0xFFFFFF, 0xC0C0C0, 0x4000, 0x0},
    };
    for (const Case& c : cases) {
        const auto colours = blobColours(c.selected, c.today, c.weekend, c.other);
        EXPECT_EQ(colours.fill, c.fill);
        EXPECT_EQ(colours.border, c.border);
        EXPECT_EQ(colours.dayNumber, c.day);
        EXPECT_EQ(colours.items, c.items);
    }

    // September 2025 from Monday: cell 5 is Saturday 30 August, cell 21 today (15th), cell 37 1 October.
    auto grid = makeCalendar(QDate(2025, 9, 15));
    // This Saturday is also outside the month shown, so the weekend fill has to win here as in the
    // table.
    EXPECT_EQ(grid->Blob(5)->Colours().fill, 0xE0F4ED);
    // Today has its own fill and not the selected one: a fresh calendar reports today as its
    // selected date but marks no cell until a click.
    EXPECT_EQ(grid->Blob(21)->Colours().fill, 0xE7EFEF);
    EXPECT_EQ(grid->Blob(37)->Colours().dayNumber, 0x8080);
    EXPECT_EQ(grid->Blob(37)->findChild<QLabel*>("lblDay")->text(), QStringLiteral("1"));
    QTest::mouseClick(grid->Blob(21), Qt::LeftButton);
    EXPECT_EQ(grid->Blob(21)->Colours().fill, 0xC0E0FF);
    EXPECT_EQ(grid->Blob(21)->Colours().border, 0x0);
    EXPECT_TRUE(grid->Blob(21)->findChild<QWidget*>("shpSelected")->isVisibleTo(grid->Blob(21)));

    useTasks(*grid);
    // With a query in place the step to another month can read data, and the slot in use by others
    // must come through unchanged.
    db.setCurrentRecordset(1);
    grid->StepMonth(1);
    EXPECT_EQ(db.CurrentRecordset(), 1);
    // The mark stays on position 21 while the days move beneath it. October's grid starts on 29
    // September, so that cell now shows 20 October, yet SelectedDate is still the 15 September
    // that was clicked.
    EXPECT_EQ(grid->SelectedIndex(), 21);
    EXPECT_TRUE(grid->Blob(21)->IsSelected());
    EXPECT_EQ(grid->SelectedDate(), QDate(2025, 9, 15));
    EXPECT_EQ(grid->MonthShown(), 10);
}

TEST_F(TaskCalGridTest, SavesTheQueryContract)
{
    auto grid = makeCalendar(QDate(2025, 9, 20));
    useTasks(*grid);
    // Created after useTasks, so that the earlier setters are not counted.
    QSignalSpy changed(grid.get(), &usrTaskCalGrid::PropertyChanged);
    grid->setSQLCurrencyField(QStringLiteral("Amount"));
    EXPECT_EQ(changed.count(), 1);
    qm::PropertyBag bag;
    // Saved from one calendar and read into another, which shows that the values travel in the
    // bag.
    grid->WriteProperties(bag);
    auto other = makeCalendar(QDate(2025, 9, 20));
    other->ReadProperties(bag);
    EXPECT_EQ(other->SQLCall(), kTasksCall);
    EXPECT_EQ(other->SQLImportanceField(), QStringLiteral("Priority"));
    EXPECT_EQ(other->SQLCurrencyField(), QStringLiteral("Amount"));
    // The month is not part of what is saved; a calendar opens on the clock's month.
    EXPECT_FALSE(bag.contains(QStringLiteral("MonthShown")));
}

} // namespace
