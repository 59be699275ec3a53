// The error log's line format, its failure box and the error carrier.
#include "qmtest.h"

#include "clock.h"
#include "errorlog.h"
#include "fatalsignal.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

using namespace qm::test;

// Checks the error log by writing to it and reading errorlog.txt back from the test's folder. The
// current error is shared state: SetCurrentError, ClearCurrentError or RaiseError changes it, and
// its fields become the last columns of a line, so the tests that compare a whole line first set
// both it and the clock. The failure paths are covered too: a log that cannot be written ends in a
// dialog, and a fatal signal is raised in a forked child so that the test process lives on to read
// the result.
class ErrorLogTest : public QmTest {};

TEST_F(ErrorLogTest, SeverityFollowsTheCode)
{
    const struct {
        long code;
        // 612 and 613 pin the boundary between the two severities; zero and a large negative code
        // fall on the Error side.
        const char* severity;
    } cases[] = {{612, "Error"}, {613, "Warning"}, {-2147220991, "Error"}, {0, "Error"}, {5000, "Warning"}};
    for (const auto& c : cases) {
        EXPECT_EQ(LogError(c.code, QStringLiteral("x")), 1);
        // Field 0 is the time stamp, so the severity is field 1 of the tab-separated line.
        EXPECT_EQ(errorLogLines().last().split(QLatin1Char('\t')).value(1), QLatin1String(c.severity)) << c.code;
    }
}

TEST_F(ErrorLogTest, LineWithoutCurrentErrorEndsWithZeroAndEmptyFields)
{
    // Day and month differ, so 04/03/2026 in the expected line proves that the day comes first.
    setNow(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    ClearCurrentError();
    CurrentError().lastSystemError = 17;
    LogError(0, QStringLiteral("hello"));
    EXPECT_EQ(errorLogLines().last(), QStringLiteral("04/03/2026 05:06:07\tError\thello\t0\t\t\t17"));
}

TEST_F(ErrorLogTest, LineCarriesTheCurrentErrorAndEndsWithCrLf)
{
    SetCurrentError(-2147467259, QStringLiteral("Unspecified"), QStringLiteral("qm_dcu"), 2);
    // The second argument, -1 here and -2 in the next call, must leave no trace: both lines are
    // compared below and have to agree after the time stamp.
    LogCurrentError(QStringLiteral("first"), -1);
    LogCurrentError(QStringLiteral("first"), -2);
    LogError(CurrentError().number, QString());
    QFile f(path(QStringLiteral("errorlog.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Splitting at LF alone leaves the CR at the end of each line, where the loop looks for it.
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 4); // three lines and the empty rest after the last CR LF
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(lines.at(i).endsWith('\r'));
    const QStringList log = errorLogLines();
    EXPECT_EQ(log.at(0).section(QLatin1Char('\t'), 1), QStringLiteral("Error\tfirst\t-2147467259\tUnspecified\tqm_dcu\t2"));
    EXPECT_EQ(log.at(0).section(QLatin1Char('\t'), 1), log.at(1).section(QLatin1Char('\t'), 1));
    EXPECT_TRUE(log.at(2).contains(QStringLiteral("\tError\t\t-2147467259\t")));
}

TEST_F(ErrorLogTest, OutsideTextStaysOnItsOwnLineWithItsControlCharactersShown)
{
    setNow(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    // A server's line that tries to end the line, forge another one and drive the reader's terminal.
    SetCurrentError(13, QStringLiteral("Type\tmismatch\n"), QStringLiteral("src\x1b"), 0);
    LogError(13, QStringLiteral("line 4: \x1b[31mred\r\n04/03/2026 05:06:07\tError\tforged\x07\x7f\u0085\u2028 caf\u00e9 \\ok"));
    QFile f(path(QStringLiteral("errorlog.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The one LF and one CR are the line's own ending, so those in the message and the description
    // were written as visible text.
    EXPECT_EQ(bytes.count('\n'), 1);
    EXPECT_EQ(bytes.count('\r'), 1);
    EXPECT_FALSE(bytes.contains('\x1b'));
    EXPECT_EQ(errorLogLines(), QStringList{QStringLiteral("04/03/2026 05:06:07\tError\tline 4: \\x1B[31mred\\r\\n04/03/2026 05:06:07\\tError"
                                                          "\\tforged\\x07\\x7F\\x85\\u2028 caf\u00e9 \\ok\t13\tType\\tmismatch\\n\tsrc\\x1B\t0")});
}

TEST_F(ErrorLogTest, UnwritableLogShowsTheFailureBoxAndReturnsNonZero)
{
    // A folder takes the log's name, so opening the log for writing fails whatever rights the user
    // running the test has.
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("errorlog.txt")));
    const long result = LogError(42, QStringLiteral("lost line"));
    EXPECT_NE(result, 0);
    // 1 is the answer for a line that was written, so a failure must differ from it as well as
    // from 0.
    EXPECT_NE(result, 1);
    ASSERT_EQ(dialogs->count(), 1);
    const qm::DialogRequest box = dialogs->last();
    EXPECT_EQ(box.title, QStringLiteral("Problem dealing with an error"));
    EXPECT_EQ(box.text, QStringLiteral("There was an error but Quillmoor could not write to the error log in the installation directory. "
                                       "Check you have sufficient write privileges.\r\nThe original error was: 42 lost line"));
    EXPECT_EQ(box.buttons, QStringList{QStringLiteral("OK")});
}

TEST(ErrorCarrier, ClearEmptiesEveryProperty)
{
    clsError e;
    e.setNumber(5);
    e.setSource(QStringLiteral("ValidateEmail"));
    e.setDescription(QStringLiteral("bad"));
    e.Clear();
    EXPECT_EQ(e.Number(), 0);
    EXPECT_TRUE(e.Source().isEmpty());
    EXPECT_TRUE(e.Description().isEmpty());
}

TEST_F(ErrorLogTest, RaiseErrorSetsTheCurrentErrorAndThrows)
{
    try {
        qm::RaiseError(-2147220991, QStringLiteral("Value: 0 for parameter: Rate was invalid"), QStringLiteral("Calc"));
        FAIL();
    } catch (const qm::QmError& e) {
        EXPECT_EQ(e.number(), -2147220991);
    }
    // The current error outlives the exception, so code after the handler can still read it.
    EXPECT_EQ(CurrentError().number, -2147220991);
    EXPECT_EQ(CurrentError().source, QStringLiteral("Calc"));
}

// A crash or an abort leaves one line in the log, and the process still ends on its signal.
TEST_F(ErrorLogTest, AFatalSignalWritesOneLineAndStillEndsTheProcess)
{
    for (const int sig : {SIGSEGV, SIGABRT}) {
        // A folder for each signal keeps the first child's line out of the second one's count.
        const QString logFolder = path(QStringLiteral("crash%1").arg(sig));
        QDir().mkpath(logFolder);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Installed after the fork, so the test process keeps its own signal handling.
            qm::InstallFatalSignalLog(logFolder);
            if (sig == SIGABRT)
                std::abort();
            ::raise(SIGSEGV);
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // True only for a death by signal: a handler that logged and then exited normally would
        // fail here, as would the child's _exit(3).
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), sig);
        QFile log(logFolder + QStringLiteral("/errorlog.txt"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = log.readAll().split('\n');
        ASSERT_EQ(lines.size(), 2); // one line and the empty rest after its end
        const QList<QByteArray> fields = lines[0].trimmed().split('\t');
        ASSERT_GE(fields.size(), 3);
        EXPECT_EQ(fields[1], "Error");
        EXPECT_TRUE(fields[2].contains(sig == SIGSEGV ? "SIGSEGV" : "SIGABRT")) << fields[2].constData();
        // The crash line writes its time as yyyy-MM-dd, unlike the day-first stamp of LogError.
        EXPECT_TRUE(QDateTime::fromString(QString::fromLatin1(fields[0]), QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid());
    }
}
