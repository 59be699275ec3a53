// The transaction register through the real main window: its grid settles once the page is shown (no resize
// feeds another, whatever scroll bars a few or many rows bring), the delete question answers, and the grid
// takes the page's free height.
#include "realwindowfixture.h"

#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "qmdatatest.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace {

// Counts the resize events of a widget while it lives.
class ResizeCounter : public QObject {
public:
    explicit ResizeCounter(QWidget* watched)
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            ++count;
        return false;
    }
    int count = 0;
};

struct Account {
    const char* name;
    int rows; // the rows the grid shows (0: the sample's own, many)
};

// The sample's three lets: one keeps a single row, one two rows, the third all of its own.
const Account kAccounts[] = {{"one row", 1}, {"two rows", 2}, {"many rows", 0}};
const QSize kSizes[] = {{800, 600}, {1024, 700}, {1280, 1024}};

class RegisterLayout : public qm::test::RealWindowTest {
protected:
    // A copy of the sample where the first let keeps one income or expense row and the second two; returns
    // the file and the lets' names in that order.
    QString preparedSample(QStringList& lets)
    {
        const QString file = path(QStringLiteral("register.mdb"));
        EXPECT_TRUE(QFile::copy(qm::test::stageDir() + QStringLiteral("/sample.mdb"), file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        clsADOAccess db;
        qm::test::attachDataFile(db, folder(), QStringLiteral("register.mdb"));
        QList<int> accounts;
        if (db.RunCommand(QStringLiteral("SELECT PropertyName, TransactionAccountID FROM tblProperties ORDER BY PropertyID")) == 0) {
            clsRecordset* rs = db.RecordSet();
            for (; rs && !rs->Eof(); rs->MoveNext()) {
                lets << rs->Fields(QStringLiteral("PropertyName")).toString();
                accounts << rs->Fields(QStringLiteral("TransactionAccountID")).toInt();
            }
        }
        EXPECT_GE(accounts.size(), 3) << "the sample holds three lets";
        for (int i = 0; i < 2 && i < accounts.size(); ++i)
            EXPECT_EQ(db.RunCommand(QStringLiteral("DELETE FROM tblTransactions WHERE AccountID=? AND TransactionID NOT IN "
                                                   "(SELECT TransactionID FROM tblTransactions WHERE AccountID=? AND SpID<=0 "
                                                   "AND Type IN (2,3) ORDER BY TransactionID LIMIT ?)"),
                                    {accounts[i], accounts[i], i + 1}),
                      0);
        db.Disconnect();
        return file;
    }
    // The program started at `size` on the prepared sample, showing the register of let `let` (0 to 2).
    QTableView* startOnRegister(const QSize& size, int let)
    {
        QStringList lets;
        const QString file = preparedSample(lets);
        EXPECT_GE(lets.size(), 3);
        if (lets.size() <= let)
            return nullptr;
        startProgram(size, file);
        return openRegister(lets[let]);
    }

    // Lets the program run for `ms` as it would while the user looks at it (timers, posted events).
    static void idle(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            QCoreApplication::sendPostedEvents();
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
};

// At each size and on each account the grid, once shown, is resized no more over a second of processing,
// and its columns keep within the grid (no horizontal scroll bar of their making).
TEST_F(RegisterLayout, GridSettlesAtEverySize)
{
    QStringList lets;
    const QString file = preparedSample(lets);
    ASSERT_GE(lets.size(), 3);
    startProgram(kSizes[0], file);
    for (const QSize& size : kSizes) {
        resizeWindow(size);
        for (int a = 0; a < 3; ++a) {
            SCOPED_TRACE(QStringLiteral("%1x%2, %3").arg(size.width()).arg(size.height()).arg(QLatin1String(kAccounts[a].name)).toStdString());
            QTableView* grid = openRegister(lets[a]);
            ASSERT_NE(grid, nullptr);
            if (kAccounts[a].rows > 0)
                ASSERT_EQ(grid->model()->rowCount(), kAccounts[a].rows);
            else
                ASSERT_GT(grid->model()->rowCount(), 10);
            settle();
            ResizeCounter onGrid(grid);
            ResizeCounter onViewport(grid->viewport());
            idle(1000);
            EXPECT_EQ(onGrid.count, 0);
            EXPECT_EQ(onViewport.count, 0);
            int columns = 0;
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (!grid->isColumnHidden(c))
                    columns += grid->columnWidth(c);
            EXPECT_LE(columns, grid->viewport()->width());
            EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
        }
    }
}

// The delete question answers while the page is shown: asked about a chosen row, Yes deletes it.
TEST_F(RegisterLayout, DeleteQuestionAnswers)
{
    QTableView* grid = startOnRegister({800, 600}, 1);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), 2);
    clickOn(grid->viewport(), grid->visualRect(grid->model()->index(0, 5)).center());
    int resizesWhileAsked = -1;
    QString asked;
    dialogs->setHandler([&](const qm::DialogRequest& request) {
        // The question stays open a moment, as a user reads it; the page keeps still meanwhile.
        asked = request.text;
        ResizeCounter counter(grid->viewport());
        idle(300);
        resizesWhileAsked = counter.count;
        qm::DialogAnswer answer;
        answer.value = 6;
        return answer;
    });
    QElapsedTimer timer;
    timer.start();
    grid->setFocus();
    pressKey(Qt::Key_Delete);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(asked, QStringLiteral("Are you sure you want to delete this transaction?"));
    EXPECT_EQ(resizesWhileAsked, 0);
    EXPECT_EQ(grid->model()->rowCount(), 1);
}

// At 1024x700 the page fits the window (no band left empty, nothing to scroll) and its grid takes the height the
// filters, the entry frame and the chart leave; with the chart hidden the grid takes its room too.
TEST_F(RegisterLayout, GridShowsItsRowsAt1024x700)
{
    QTableView* grid = startOnRegister({1024, 700}, 2);
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->model()->rowCount(), 10);
    auto* body = page()->findChild<QScrollArea*>(QStringLiteral("scrPageBody"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->verticalScrollBar()->maximum(), 0) << "the page fits the window";
    const int rowHeight = grid->rowHeight(0);
    ASSERT_GT(rowHeight, 0);
    EXPECT_GE(grid->viewport()->height() / rowHeight, 4) << "grid " << grid->height() << " px high";
    // The chart hidden, the grid grows by its room.
    const int before = grid->height();
    clickOn(page()->findChild<QWidget*>(QStringLiteral("cmdShowChart")));
    EXPECT_GT(grid->height(), before + 60);
    EXPECT_SHOWS_WHOLE();
}

// With no entry open the entry frame is out of the page and the grid takes its room; a row clicked opens the frame
// whole under a grid that gives the room back; Esc in the frame closes it and the grid grows again.
TEST_F(RegisterLayout, GridTakesTheRoomOfTheClosedEntryFrame)
{
    const struct {
        QSize size;
        int rows;      // the rows the grid shows at least with no entry open
        int entryRows; // and with an entry open
    } sights[] = {{{800, 600}, 6, 2}, {{1024, 700}, 10, 4}};
    QStringList lets;
    const QString file = preparedSample(lets);
    ASSERT_GE(lets.size(), 3);
    startProgram(sights[0].size, file);
    for (const auto& sight : sights) {
        SCOPED_TRACE(std::to_string(sight.size.width()) + "x" + std::to_string(sight.size.height()));
        resizeWindow(sight.size);
        QTableView* grid = openRegister(lets[2]);
        ASSERT_NE(grid, nullptr);
        ASSERT_GT(grid->model()->rowCount(), 12);
        auto* holder = page()->findChild<QWidget*>(QStringLiteral("fraInputHolder"));
        ASSERT_NE(holder, nullptr);
        EXPECT_FALSE(holder->isVisible()) << "no entry open";
        const int closed = grid->height();
        const int rowHeight = grid->rowHeight(0);
        ASSERT_GT(rowHeight, 0);
        EXPECT_GE(grid->viewport()->height() / rowHeight, sight.rows) << "grid " << closed << " px high";
        EXPECT_SHOWS_WHOLE();

        clickOn(grid->viewport(), grid->visualRect(grid->model()->index(0, 5)).center());
        ASSERT_TRUE(holder->isVisible()) << "a loaded row opens the entry frame";
        EXPECT_LE(grid->height(), closed - holder->height() / 2) << "the grid gives the frame's room back";
        EXPECT_GE(grid->viewport()->height() / rowHeight, sight.entryRows) << "a few rows still show over the open entry";
        EXPECT_SHOWS_WHOLE();
        keepPicture(main(), QStringLiteral("register-entry-%1").arg(sight.size.width()));

        clickOn(page()->findChild<QWidget*>(QStringLiteral("txtInputAmount")));
        pressKey(Qt::Key_Escape);
        EXPECT_FALSE(holder->isVisible()) << "Esc closes the entry";
        EXPECT_EQ(grid->height(), closed) << "and the grid takes the room again";
        keepPicture(main(), QStringLiteral("register-closed-%1").arg(sight.size.width()));
    }
}

} // namespace
