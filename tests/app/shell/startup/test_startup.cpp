// The start-up sequence and the shut-down: the file choice, the version rule, one running program, compaction
// and the program started on a copy of the template.
#include "childkill.h"
#include "startedprogram.h"

#include "files/datafiles.h"
#include "home/dataenvironment.h"
#include "home/datareports.h"
#include "home/frmuserreports.h"
#include "settings/appstate.h"
#include "settings/commandline.h"
#include "settings/encryption.h"
#include "passwordhash.h"
#include "settings/registrydefaults.h"
#include "settings/settings.h"
#include "startup.h"

#include "clsadoaccess.h"
#include "dbconnection.h"
#include "mainwindow/frmmain.h"
#include "factory.h"
#include "qmglobal.h"
#include "oledate.h"
#include "registry.h"
#include "singleinstance.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <QAction>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QProcess>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

#include <sqlite3.h>
#include <functional>
#include <unistd.h>

namespace {

using qm::shell::ChooseDataFile;
using qm::shell::DataFileChoice;

// One row of the table below: the arguments and the stored folder and name go into ChooseDataFile,
// and the last three fields are what must come out. Empty defaults mean that the store holds
// nothing yet. Folders are compared as plain strings, so their closing slash counts.
struct ChoiceCase {
    QStringList args;
    QString defaultPath;
    QString defaultName;
    QString name;
    QString path; // "<prog>" stands for the program folder
    bool noSplash;
};

// The test creates none of these files, so the choice is checked on the strings alone. An empty
// argument is neither a file nor a switch. When the stored file is /opt/qm/sample.mdb, the folder
// falls back together with the name: the result is /opt/qm/Data/qm.mdb, not /opt/qm/qm.mdb.
TEST(DataFileChoice, FollowsTheCommandLineTheStoreAndTheDefaults)
{
    const QString prog = QStringLiteral("/opt/qm");
    const QString data = QStringLiteral("/opt/qm/Data/");
    const ChoiceCase cases[] = {
        {{QString()}, {}, {}, QStringLiteral("qm.mdb"), data, false},
        {{QStringLiteral("-ns")}, {}, {}, QStringLiteral("qm.mdb"), data, true},
        {{QString()}, QStringLiteral("/books/"), QStringLiteral("mine.mdb"), QStringLiteral("mine.mdb"), QStringLiteral("/books/"), false},
        // The sample file is never opened at start-up, from the store or the command line.
        {{QString()}, QStringLiteral("/opt/qm/"), QStringLiteral("sample.mdb"), QStringLiteral("qm.mdb"), data, false},
        {{QStringLiteral("/opt/qm/sample.mdb")}, {}, {}, QStringLiteral("qm.mdb"), data, false},
        // A full path opens that file; a bare name opens it in the Data folder, whatever the store says.
        {{QStringLiteral("/home/ann/My Books/rent.mdb"), QStringLiteral("-ns")}, QStringLiteral("/books/"), QStringLiteral("mine.mdb"),
         QStringLiteral("rent.mdb"), QStringLiteral("/home/ann/My Books/"), true},
        {{QStringLiteral("-ns"), QStringLiteral("rent.mdb")}, QStringLiteral("/books/"), QStringLiteral("mine.mdb"),
         QStringLiteral("rent.mdb"), data, true},
        // Switches compare with case: "-NS" names a file.
        {{QStringLiteral("-d"), QStringLiteral("Open"), QStringLiteral("-NS")}, {}, {}, QStringLiteral("-NS"), data, false},
        // A later file overrides an earlier one; a bare later name keeps the earlier folder.
        {{QStringLiteral("/a/one.mdb"), QStringLiteral("two.mdb")}, {}, {}, QStringLiteral("two.mdb"), QStringLiteral("/a/"), false},
    };
    // The rows differ mostly in their arguments, so a failure prints these to show which row it
    // was.
    for (const ChoiceCase& c : cases) {
        const DataFileChoice got = ChooseDataFile(c.args, c.defaultPath, c.defaultName, prog);
        EXPECT_EQ(got.name, c.name) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(got.path, c.path) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(got.noSplash, c.noSplash) << c.args.join(QLatin1Char(' ')).toStdString();
    }
}

// The rule reads one character and not a number: "10" is refused because it begins with 1,
// although ten is more than two, and " 2" is refused for its leading space.
TEST(DataFileVersion, OnlyTheFirstCharacterCounts)
{
    for (const char* ok : {"2.1", "9", "2"})
        EXPECT_TRUE(qm::shell::DataFileVersionAccepted(QString::fromLatin1(ok))) << ok;
    for (const char* refused : {"1.5", "", "A1", "10", " 2"})
        EXPECT_FALSE(qm::shell::DataFileVersionAccepted(QString::fromLatin1(refused))) << refused;
    // A null value, as an empty column gives it, is refused like the empty string.
    EXPECT_FALSE(qm::shell::DataFileVersionAccepted(QVariant()));
}

// The arguments are: forced, interval in days, switched on, last compaction, now. Midnights are
// counted, not hours, and the count has to exceed the interval.
TEST(Compaction, DueAfterMoreDayBoundariesThanTheInterval)
{
    const QDateTime now(QDate(2024, 3, 9), QTime(8, 0));
    const QDateTime eightDaysAgo(QDate(2024, 3, 1), QTime(23, 59));
    const QDateTime sevenDaysAgo(QDate(2024, 3, 2), QTime(0, 1));
    // From 1 March 23:59 to 9 March 08:00 eight midnights pass, and 8 > 7 is due. Starting two
    // minutes later, at 00:01 on 2 March, leaves seven, and 7 > 7 is not. Both spans last a little
    // over seven days and differ only in the dates.
    EXPECT_TRUE(qm::shell::CompactionDue(false, 7, true, eightDaysAgo, now));
    EXPECT_FALSE(qm::shell::CompactionDue(false, 7, true, sevenDaysAgo, now));
    // The switch wins over an overdue date.
    EXPECT_FALSE(qm::shell::CompactionDue(false, 7, false, eightDaysAgo, now));
    // An interval of 0 means not at all; a bare comparison of 8 > 0 would compact here.
    EXPECT_FALSE(qm::shell::CompactionDue(false, 0, true, eightDaysAgo, now));
    EXPECT_TRUE(qm::shell::CompactionDue(false, 1, true, QDateTime(), now)) << "never compacted";
    // Forcing overrides all three reasons against it at once: interval 0, switched off and
    // compacted just now.
    EXPECT_TRUE(qm::shell::CompactionDue(true, 0, false, now, now)) << "forced";
}

// Offers its members through the meta-object, so that they are reached by name, as the tests do
// with property("HomeCurrency"). Q_OBJECT in a source file needs the moc output included further
// down. The connection is only pointed to, not owned.
class StandInRates : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* wrkConn MEMBER m_conn)
    Q_PROPERTY(int HomeCurrency MEMBER m_home)
public:
    // Must stay invokable by name; it loads nothing, so the tests need no rates.
    Q_INVOKABLE void LoadExchangeRates() {}

private:
    QObject* m_conn = nullptr;
    int m_home = 0;
};

// Gives each test a program folder of its own with a data file in the default place, and runs the
// start-up inside the test process. The running program therefore lives in globals such as
// gDBAccess and gExRate, which TearDown has to clear before the next test. A test prepares the
// file through open and run, starts the program, then looks at the globals, the recorded dialogs
// and the file.
class StartupTest : public qm::test::QmTest {
protected:
    void SetUp() override
    {
        QmTest::SetUp();
        // Until the currency library is part of the build, a stand-in with the members the start-up uses.
        if (!qm::ComponentFactory::isRegistered(QStringLiteral("VellQMServices.clsExchangeRates")))
            qm::ComponentFactory::registerClass(QStringLiteral("VellQMServices.clsExchangeRates"),
                                                []() -> QObject* { return new StandInRates; });
        QDir(folder()).mkpath(QStringLiteral("Data"));
        // With no arguments and an empty store the choice falls on qm.mdb in the Data folder, so
        // this copy is the file that a plain StartApplication opens.
        dataFile = qm::test::copyTemplate(folder() + QStringLiteral("/Data"), QStringLiteral("qm.mdb"));
        ASSERT_FALSE(dataFile.isEmpty());
        ASSERT_TRUE(QFile::copy(qm::test::templateFile(), path(QStringLiteral("ndb.mdb"))));
        qm::test::copyStagedPictures(folder());
        qm::shell::setCommandLineArguments({});
        // No test should sit out the splash time; the one that measures it sets its own. This and
        // the next setting are process-wide, so TearDown sets them again for whatever test runs
        // next.
        qm::shell::setSplashMinimumMs(0);
        qm::setFilePasswordIterations(2000);
    }
    // Ends the program before the base fixture is taken down. Several tests have called
    // EndApplication already and some never got a program running, so the call has to be harmless
    // in both cases.
    void TearDown() override
    {
        qm::shell::EndApplication();
        qm::shell::setSplashMinimumMs(4000);
        qm::setFilePasswordIterations(0);
        qm::shell::setCommandLineArguments({});
        QmTest::TearDown();
    }
    // Gives the test a connection of its own, apart from the program's gDBAccess. The folder, with
    // its closing slash, and the file name are set separately, as the class takes them. Nothing is
    // checked here: a file that cannot be used shows in run or field. The caller owns the result,
    // and the tests keep it in a short block so that it is gone before the program starts.
    std::unique_ptr<clsADOAccess> open(const QString& full)
    {
        auto d = std::make_unique<clsADOAccess>();
        d->setFilePath(QFileInfo(full).absolutePath() + QLatin1Char('/'));
        d->setFileName(QFileInfo(full).fileName());
        d->setPassword(qm::dataFilePassword());
        return d;
    }
    // The values fill the question marks in order. The assertion is fatal only to this helper:
    // after a failure the calling test goes on.
    void run(clsADOAccess& d, const QString& sql, const QVariantList& params = {})
    {
        ASSERT_EQ(d.RunCommand(sql, params), 0) << sql.toStdString();
    }
    // Names no row, which suits a table such as tblSettings that is read here as one set of
    // values. A failed read is recorded but does not stop the test.
    QVariant field(clsADOAccess& d, const QString& table, const QString& column)
    {
        QVariant v;
        EXPECT_EQ(d.GetField(column, v, table), 0);
        return v;
    }
    // Dialogs that were asked, as "kind|title|text".
    QStringList asked() const
    {
        // The bars let one search string cover the end of one part and the start of the next:
        // "frmTip|" finds the dialog kind and not a text that merely mentions it.
        QStringList k;
        for (const auto& r : dialogs->requests())
            k.append(r.kind + QLatin1Char('|') + r.title + QLatin1Char('|') + r.text);
        return k;
    }
    // Dialogs are joined by line breaks, so a piece without one has to match inside a single
    // dialog.
    bool askedContains(const QString& piece) const { return asked().join(QLatin1Char('\n')).contains(piece); }
    // Closes the main window as the user does: the shut-down runs.
    void exitProgram()
    {
        qm::shell::frmMain* main = qm::shell::StartedMainWindow();
        ASSERT_TRUE(main);
        // The tests look at the globals and the file straight after this, so the whole shut-down
        // has to be finished when close() returns.
        main->close();
    }

    QString dataFile;
};

// Follows one full run from an empty store: the start, the first page, the exit with its
// compaction, and what is left in the store and in the file.
TEST_F(StartupTest, StartsOnTheDefaultFileAndExitsCleanly)
{
    ASSERT_EQ(qm::shell::StartApplication(), qm::shell::StartResult::Running);
    qm::shell::frmMain* main = qm::shell::StartedMainWindow();
    ASSERT_TRUE(main);
    EXPECT_EQ(gDataFileName, QStringLiteral("qm.mdb"));
    EXPECT_EQ(gDataFilePath, folder() + QStringLiteral("/Data/"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Quillmoor 2.0 (qm.mdb)"));
    ASSERT_TRUE(gExRate);
    EXPECT_EQ(gExRate->property("HomeCurrency").toInt(), 68) << "no localisation: not UK";
    EXPECT_TRUE(gDefaultShowTips);
    EXPECT_TRUE(askedContains(QStringLiteral("frmTip|")));
    // The welcome page has no section key, so it shows as an empty key together with a dynamic
    // form that is present.
    EXPECT_TRUE(main->GetActiveUserForm().isEmpty()) << "the welcome page";
    EXPECT_TRUE(main->GetActiveDynamicForm());
    EXPECT_TRUE(qm::RegistryStore::instance().keyExists(HKEY_LOCAL_MACHINE, qm::kProgramRegistryKey + QStringLiteral("\\Hotfix")));

    // The template was never compacted and compacts weekly: the first exit compacts it.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-5);
    exitProgram();
    // The shut-down must leave both globals null; the program's connection is gone and the file is
    // read below through a new one.
    EXPECT_FALSE(gDBAccess);
    EXPECT_FALSE(gExRate);
    // The exit remembers the file, which is where the next start takes its default name and folder
    // from.
    EXPECT_EQ(GetRegString(HKEY_LOCAL_MACHINE, qm::kProgramRegistryKey, QStringLiteral("DefaultDBName")), QStringLiteral("qm.mdb"));
    EXPECT_EQ(GetRegString(HKEY_LOCAL_MACHINE, qm::kProgramRegistryKey, QStringLiteral("DefaultDBPath")), folder() + QStringLiteral("/Data/"));
    auto d = open(dataFile);
    // The column holds an OLE date, a count of days as a double, and has to be converted before
    // comparing. The start of the allowed span was set five seconds early, so a small loss of
    // precision in the stored time does no harm.
    const QDateTime compacted = qm::fromOleDate(field(*d, QStringLiteral("tblSettings"), QStringLiteral("DefaultLastCompressed")).toDouble());
    EXPECT_GE(compacted, before);
    // Holds on every screen: either the warning came or the screen is at least 768 high.
    EXPECT_TRUE(askedContains(QStringLiteral("below the recommended")) || QGuiApplication::primaryScreen()->size().height() >= 768);
    EXPECT_TRUE(errorLogLines().isEmpty()) << errorLogLines().join(QLatin1Char('\n')).toStdString();
}

// The test itself holds the program's lock and so plays the first instance.
TEST_F(StartupTest, ASecondInstanceIsRefusedAndTheFirstKeepsRunning)
{
    qm::SingleInstance first(qm::kProgramLockName);
    ASSERT_TRUE(first.acquire());
    EXPECT_EQ(qm::shell::StartApplication(), qm::shell::StartResult::Ended);
    // Compares the whole list, so the refused start may show this one message and nothing else,
    // neither a tip nor a file question.
    EXPECT_EQ(asked(), QStringList{QStringLiteral("message|Quillmoor 2.0|Quillmoor 2.0 is already running! You can only run one "
                                                  "instance of this application at once.")});
    // The refused start must not release or take over a lock that it did not get.
    EXPECT_TRUE(first.held());
    first.release();
    // With the lock free the same process can start, which shows that the refusal left nothing
    // behind.
    EXPECT_EQ(qm::shell::StartApplication(), qm::shell::StartResult::Running);
}

// Two starts without the default file: the first user cancels the file chooser, the second picks a
// file elsewhere.
TEST_F(StartupTest, AMissingFileIsLocatedOrTheStartEnds)
{
    ASSERT_TRUE(QFile::remove(dataFile));
    // Cancels the file chooser alone; other dialogs get the plain answer 0, so the "File not
    // found" message is simply acknowledged.
    dialogs->setHandler([](const qm::DialogRequest& r) {
        qm::DialogAnswer a;
        a.cancelled = r.kind == QLatin1String("open-file");
        a.value = 0;
        return a;
    });
    EXPECT_EQ(qm::shell::StartApplication(), qm::shell::StartResult::Ended);
    EXPECT_TRUE(askedContains(QStringLiteral("frmMessageOK|File not found|The datafile containing your information could not be "
                                             "found! Locate the file (extension of .mdb)")));
    EXPECT_TRUE(askedContains(QStringLiteral("|Open Existing Quillmoor File|")));
    // A cancelled start must not change what the next one takes as its default file.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("user-registry.json")))) << "nothing written to the store";

    // Both starts share this process, so the first is cleared away before the second.
    qm::shell::EndApplication();
    const QString elsewhere = qm::test::copyTemplate(folder(), QStringLiteral("found.mdb"));
    dialogs->setHandler([elsewhere](const qm::DialogRequest& r) {
        qm::DialogAnswer a;
        // The chosen file lies beside the Data folder and not in it, so the start has to take over
        // the folder as well as the name.
        a.value = r.kind == QLatin1String("open-file") ? QVariant(elsewhere) : QVariant(0);
        return a;
    });
    EXPECT_EQ(qm::shell::StartApplication(), qm::shell::StartResult::Running);
    EXPECT_EQ(gDataFileName, QStringLiteral("found.mdb"));
}

// The test's user owns the file and may change its mode, so the start can lift the read-only flag
// by itself. The tests below cover files where that is not possible.
TEST_F(StartupTest, AReadOnlyFileIsMadeWritable)
{
    ASSERT_TRUE(QFile::setPermissions(dataFile, QFile::ReadOwner | QFile::ReadGroup));
    EXPECT_EQ(qm::shell::StartApplication(), qm::shell::StartResult::Running);
    EXPECT_TRUE(QFile::permissions(dataFile) & QFile::WriteOwner);
}

// Another owner's read-only file, as a plain user meets it (a child of the test checks permissions as the user
// "nobody", so that the file is read-only to it even when the test runs as root): the program starts on it and
// says at once, naming the file, that it is read, not changed; at exit it does not try to compact it, so no
// "routine maintenance" error comes, and the compaction schedule stays as the user set it.
TEST_F(StartupTest, AFileTheUserMayNotWriteIsSaidReadOnlyReadAndNotCompacted)
{
    {
        auto d = open(dataFile);
        // Makes compaction clearly due: switched on, every 7 days, last done 30 days ago. Without
        // this, a quiet exit would prove nothing about read-only files.
        run(*d, QStringLiteral("UPDATE tblSettings SET DefaultCompressionActive=?, DefaultCompressionDays=?, DefaultLastCompressed=?"),
            {1, 7, QDateTime::currentDateTime().addDays(-30)});
    }
    auto bytesOf = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Taken after the block above has closed its connection, as its update changed the file.
    const QByteArray before = bytesOf(dataFile);
    ASSERT_FALSE(before.isEmpty());
    // The program folder (logs, the store, the lock) is the plain user's to write; the data file is not.
    const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // The child runs as another user and needs write access to the folder for its own files and
    // for the report.
    ASSERT_TRUE(QFile::setPermissions(folder(), everyone));
    ASSERT_TRUE(QFile::setPermissions(folder() + QStringLiteral("/Data"), everyone));
    ASSERT_TRUE(QFile::setPermissions(dataFile, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // The child records its dialogs in its own memory, which this process cannot see, so it hands
    // them over in a file.
    const QString report = path(QStringLiteral("asked-by-the-child.txt"));
    const qm::test::ChildEnd end = qm::test::RunInChildKilledWhileWriting(
        0,
        [&] {
            ::alarm(120);
            // The alarm set above ends the child after two minutes, should the start hang on
            // something.
            const qm::shell::StartResult started = qm::shell::StartApplication();
            // The dialogs of the start go first, then a marker line, then the dialogs of the
            // shut-down.
            QStringList lines = asked();
            if (started == qm::shell::StartResult::Running) {
                lines << QStringLiteral("-- running: %1").arg(gDataFileName);
                if (qm::shell::frmMain* main = qm::shell::StartedMainWindow())
                    main->close();
                // Appends only what was asked since the start. With 2 dialogs at the start the
                // marker makes 3 lines, and mid(3 - 1) skips those 2.
                lines << asked().mid(lines.size() - 1);
            }
            QFile out(report);
            // Exit code 3 tells a report that could not be written from code 1, a program that did
            // not run.
            if (!out.open(QIODevice::WriteOnly))
                return 3;
            out.write(lines.join(QLatin1Char('\n')).toUtf8());
            return started == qm::shell::StartResult::Running ? 0 : 1;
        },
        true);
    // Made writable again before any check, because a failed assertion leaves the test at once and
    // would leave the file read-only.
    QFile::setPermissions(dataFile, QFile::ReadOwner | QFile::WriteOwner);
    // The exit code means something only when the child ended by itself.
    ASSERT_FALSE(end.killed);
    const QString shown = QString::fromUtf8(bytesOf(report));
    EXPECT_EQ(end.exitCode, 0) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("frmMessageOK|Read-only data file|The data file \"%1\" is read-only for you (Permission "
                                              "denied). Quillmoor will read it but not change it")
                                   .arg(dataFile)))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("-- running: qm.mdb"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("prevents Quillmoor from starting"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("routine maintenance"))) << shown.toStdString();
    // Comparing all bytes also catches a change that raised no error and no dialog.
    EXPECT_EQ(bytesOf(dataFile), before) << "the file was read, not changed";
    // Opened only after the comparison, so that this connection cannot be what alters the file.
    auto d = open(dataFile);
    EXPECT_EQ(field(*d, QStringLiteral("tblSettings"), QStringLiteral("DefaultCompressionActive")).toInt(), 1);
}

// Another owner's file the user may not even read: the start ends with a message that names the file.
TEST_F(StartupTest, AFileTheUserMayNotReadIsNamedInTheMessage)
{
    const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder(), everyone));
    ASSERT_TRUE(QFile::setPermissions(folder() + QStringLiteral("/Data"), everyone));
    // No permission for anybody, so the child cannot even look whether this is a data file.
    ASSERT_TRUE(QFile::setPermissions(dataFile, QFile::Permissions()));
    const QString report = path(QStringLiteral("asked-by-the-child.txt"));
    const qm::test::ChildEnd end = qm::test::RunInChildKilledWhileWriting(
        0,
        [&] {
            ::alarm(120);
            const qm::shell::StartResult started = qm::shell::StartApplication();
            QFile out(report);
            if (!out.open(QIODevice::WriteOnly))
                return 3;
            out.write(asked().join(QLatin1Char('\n')).toUtf8());
            // The child turns the expected refusal into exit code 0: Failed is right here, and
            // both a running program and Ended give 1.
            return started == qm::shell::StartResult::Failed ? 0 : 1;
        },
        true);
    // Access comes back before the checks, whatever their result.
    QFile::setPermissions(dataFile, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_FALSE(end.killed);
    QFile in(report);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(in.readAll());
    EXPECT_EQ(end.exitCode, 0) << lines.toStdString();
    // The match stops before the error text itself, which comes from the system or the database
    // library.
    EXPECT_TRUE(lines.contains(QStringLiteral("frmMessageOK|Invalid datafile - unable to continue|The datafile \"%1\" could not be opened. "
                                              "The error returned was: ")
                                   .arg(dataFile)))
        << lines.toStdString();
}

// The same file opened from the running program (File > Open): said read-only by name, and opened to be read.
TEST_F(StartupTest, AFileOpenedFromTheProgramThatTheUserMayNotWriteIsSaidReadOnly)
{
    const QString other = qm::test::copyTemplate(folder() + QStringLiteral("/Data"), QStringLiteral("theirs.mdb"));
    ASSERT_FALSE(other.isEmpty());
    const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder(), everyone));
    ASSERT_TRUE(QFile::setPermissions(folder() + QStringLiteral("/Data"), everyone));
    // The program's own file is the plain user's; the other is not theirs to write.
    ASSERT_EQ(::chown(QFile::encodeName(dataFile).constData(), 65534, 65534), 0);
    // The chown above succeeds only with root's rights, so this test needs them. The second file
    // keeps the test's own user as its owner, which leaves the child nothing but the read
    // permission for others.
    ASSERT_TRUE(QFile::setPermissions(other, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QString report = path(QStringLiteral("asked-by-the-child.txt"));
    const qm::test::ChildEnd end = qm::test::RunInChildKilledWhileWriting(
        0,
        [&] {
            ::alarm(120);
            if (qm::shell::StartApplication() != qm::shell::StartResult::Running)
                return 1;
            // Counts the dialogs of the start, so that mid(seen) below reports only those that
            // opening the second file brings up.
            const qsizetype seen = asked().size();
            qm::shell::frmMain* main = qm::shell::StartedMainWindow();
            qm::shell::OpenExisting(*main, other);
            QStringList lines = asked().mid(seen);
            // The name shows which file is open afterwards: theirs.mdb if the switch took place,
            // still qm.mdb if it was refused.
            lines << QStringLiteral("-- open: %1").arg(gDataFileName);
            QFile out(report);
            if (!out.open(QIODevice::WriteOnly))
                return 3;
            out.write(lines.join(QLatin1Char('\n')).toUtf8());
            return 0;
        },
        true);
    ASSERT_FALSE(end.killed);
    QFile in(report);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(in.readAll());
    EXPECT_EQ(end.exitCode, 0) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("frmMessageOK|Read-only data file|The data file \"%1\" is read-only for you").arg(other)))
        << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("-- open: theirs.mdb"))) << lines.toStdString();
    // Being read-only calls for a notice and not for the error that ends an opening.
    EXPECT_FALSE(lines.contains(QStringLiteral("There was a problem opening the file"))) << lines.toStdString();
}

// The version is written in a block of its own, so that the test's connection is closed before the
// program opens the file.
TEST_F(StartupTest, AnOldVersionIsRefused)
{
    {
        auto d = open(dataFile);
        run(*d, QStringLiteral("UPDATE System SET Version=?"), {QStringLiteral("1.5")});
    }
    // Failed stands for a file that cannot be used; a second instance or a user's cancel gives
    // Ended instead.
    EXPECT_EQ(qm::shell::StartApplication(), qm::shell::StartResult::Failed);
    EXPECT_TRUE(askedContains(QStringLiteral("frmMessageOK|Invalid datafile - unable to continue|The datafile you are attempting")));
    EXPECT_FALSE(askedContains(QStringLiteral(".exe")));
    // The refusal must come before a main window is left standing.
    EXPECT_FALSE(qm::shell::StartedMainWindow());
}

TEST_F(StartupTest, AFileThatIsNotADataFileOrNotOpenedByTheKeySaysSo)
{
    // Writes an SQLite file at `file` keyed with `key` (empty: not encrypted) holding one table.
    auto writeDatabase = [](const QString& file, const QByteArray& key, const char* sql) {
        // Without this SQLite would open the encrypted template copy that is already there instead
        // of starting a new file.
        QFile::remove(file);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
        if (!key.isEmpty()) {
            // The key has to be set right after opening, before the first statement touches the
            // file; the pages written after that are encrypted with it.
            ASSERT_EQ(sqlite3_key(db, key.constData(), int(key.size())), SQLITE_OK);
        }
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    // Four ways to be the wrong file, each made by its own function. The second and third hold
    // version 2.0, which the version rule would accept, so it is the key and not the version that
    // gets them refused.
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"bytes that are no database",
         [&] {
             QFile f(dataFile);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("this is not a data file at all");
         }},
        {"a data file made with another key",
         [&] { writeDatabase(dataFile, "another key", "CREATE TABLE System (Version TEXT); INSERT INTO System VALUES ('2.0')"); }},
        {"a plain SQLite file",
         [&] { writeDatabase(dataFile, QByteArray(), "CREATE TABLE System (Version TEXT); INSERT INTO System VALUES ('2.0')"); }},
        {"a database of ours without the System table",
         [&] { writeDatabase(dataFile, qm::dataFilePassword().toUtf8(), "CREATE TABLE Other (x INTEGER)"); }},
    };
    for (const auto& c : cases) {
        // Otherwise a message left from the case before could satisfy the check for this one.
        qm::DialogSeam::clearHistory();
        c.make();
        EXPECT_EQ(qm::shell::StartApplication(), qm::shell::StartResult::Failed) << c.what;
        EXPECT_TRUE(askedContains(QStringLiteral("Invalid datafile - unable to continue|The file you are attempting to open is "
                                                 "not a Quillmoor datafile, or it was made with a different datafile key")))
            << c.what;
        // A file that cannot be read has no known version, so the user must not be told that it is
        // old.
        EXPECT_FALSE(askedContains(QStringLiteral("old version"))) << c.what;
        // Each case starts the program anew in the same process and needs the last attempt cleared
        // away.
        qm::shell::EndApplication();
    }
}

TEST_F(StartupTest, AFilePasswordIsAskedForAndCancelEndsTheStart)
{
    {
        auto d = open(dataFile);
        // The column holds the hash of the password, not its text, so the test makes it with the
        // program's own function.
        run(*d, QStringLiteral("UPDATE System SET UIP=?"), {qm::hashFilePassword(QStringLiteral("Secret9"))});
    }
    // Cancels only the password question; the other dialogs are answered with 0.
    dialogs->setHandler([](const qm::DialogRequest& r) {
        qm::DialogAnswer a;
        a.cancelled = r.kind == QLatin1String("frmLogin");
        a.value = 0;
        return a;
    });
    EXPECT_EQ(qm::shell::StartApplication(), qm::shell::StartResult::Ended);
    qm::shell::EndApplication();
    dialogs->setHandler([](const qm::DialogRequest& r) {
        qm::DialogAnswer a;
        // The answer's value is the typed text, which has to match the stored hash.
        a.value = r.kind == QLatin1String("frmLogin") ? QVariant(QStringLiteral("Secret9")) : QVariant(0);
        return a;
    });
    EXPECT_EQ(qm::shell::StartApplication(), qm::shell::StartResult::Running);
}

// Starts twice on the same file, first with a real section as the start page and then with a key
// that belongs to none.
TEST_F(StartupTest, TheStartupSectionOpensAndAKeyThatNamesNoSectionGivesTheWelcomePage)
{
    {
        auto d = open(dataFile);
        // Tips are switched off in the file as well, so the check below shows that the file's
        // setting decides and not the global of an earlier run.
        run(*d, QStringLiteral("UPDATE tblSettings SET DefaultStartupForm=?, DefaultShowTips=0"), {QStringLiteral("Transactions")});
    }
    ASSERT_EQ(qm::shell::StartApplication(), qm::shell::StartResult::Running);
    EXPECT_EQ(qm::shell::StartedMainWindow()->GetActiveUserForm(), QStringLiteral("Transactions"));
    EXPECT_FALSE(askedContains(QStringLiteral("frmTip|")));
    // The first run has to be over before the file is edited, so that the second start reads the
    // new key.
    qm::shell::EndApplication();
    {
        auto d = open(dataFile);
        run(*d, QStringLiteral("UPDATE tblSettings SET DefaultStartupForm=?"), {QStringLiteral("Welcome")});
    }
    ASSERT_EQ(qm::shell::StartApplication(), qm::shell::StartResult::Running);
    qm::shell::frmMain* main = qm::shell::StartedMainWindow();
    EXPECT_TRUE(main->GetActiveUserForm().isEmpty());
    EXPECT_TRUE(main->GetActiveDynamicForm());
    // An unknown start key must not leave the window stuck: page and navigation bar can still be
    // changed to a real section.
    main->SetUserForm(QStringLiteral("Loans"));
    main->SetNavBarForm(QStringLiteral("Loans"));
    EXPECT_EQ(main->GetActiveUserForm(), QStringLiteral("Loans")) << "navigation keeps working";
}

// The setting goes into the store before the start, which reads it while choosing the home
// currency. The result is 24 here and 68 in the plain start above.
TEST_F(StartupTest, TheUkLocalisationMakesThePoundTheHomeCurrency)
{
    CreateRegKey(qm::kProgramRegistryKey);
    SaveRegValue(qm::kProgramRegistryKey, QStringLiteral("DefaultLocalisation"), QStringLiteral("UK"), REG_SZ);
    ASSERT_EQ(qm::shell::StartApplication(), qm::shell::StartResult::Running);
    EXPECT_EQ(gExRate->property("HomeCurrency").toInt(), 24);
}

// Keeps the start quick: one opening of the file, and pages built on demand. The loan is written
// beforehand so that a page built late has something to show.
TEST_F(StartupTest, OpensTheFileOnceAndBuildsASectionWhenItIsFirstShown)
{
    {
        auto d = open(dataFile);
        run(*d, QStringLiteral("INSERT INTO tblLoans (DisplayName, AmountOutstanding, Currency) VALUES (?, 1000, 24)"),
            {QStringLiteral("Harbour Street mortgage")});
    }
    // The change stamp of a table nobody writes counts the connections opened: each open derives the key again.
    const auto opens = [] { return qm::dcu::tableChangeStamp(QStringLiteral("no table of the file")); };
    // Taken after the test's own connection has done its work, so the difference counts the
    // program's openings alone.
    const quint64 before = opens();
    ASSERT_EQ(qm::shell::StartApplication(), qm::shell::StartResult::Running);
    EXPECT_EQ(opens() - before, 1u) << "the data file is opened once at start-up";
    qm::shell::frmMain* main = qm::shell::StartedMainWindow();
    ASSERT_TRUE(main);
    main->show();

    // The scheduled payments, whose timers run from start-up, are there at once; the others wait until they
    // are needed. The task reminders' minute timer runs already and its first tick builds the task list.
    EXPECT_TRUE(main->findChild<QWidget*>(QStringLiteral("frmUserSchedule")));
    // A page that is not built yet is missing from the window's children; being merely hidden
    // would not satisfy this.
    EXPECT_FALSE(main->findChild<QWidget*>(QStringLiteral("frmUserLoans")));
    EXPECT_FALSE(main->findChild<QWidget*>(QStringLiteral("frmUserTasks")));
    QTimer* reminders = main->findChild<QTimer*>(QStringLiteral("tmrReminder"));
    ASSERT_TRUE(reminders);
    EXPECT_TRUE(reminders->isActive());
    EXPECT_EQ(reminders->interval(), 60000);
    // Fires the signal now instead of waiting 60 seconds. The task list must exist by the time the
    // call returns.
    QMetaObject::invokeMethod(reminders, "timeout", Qt::DirectConnection);
    QWidget* tasks = main->findChild<QWidget*>(QStringLiteral("frmUserTasks"));
    ASSERT_TRUE(tasks) << "the first tick builds the task list";
    // The tick works in the background, so the new page must not cover the one the user is looking
    // at.
    EXPECT_TRUE(tasks->isHidden());
    // The page built by the tick must not bring a second reminder timer, or tasks would be looked
    // at twice a minute.
    EXPECT_EQ(main->findChildren<QTimer*>(QStringLiteral("tmrReminder")).size(), 1) << "one minute timer";

    // The loans page by its toolbar button after another section: built then, showing the file's loans.
    for (const char* button : {"tbrNav_Contacts", "tbrNav_Loans"}) {
        // A toolbar makes its own button for an action; clicking that takes the same way as the
        // user. Contacts comes first, so the loans page is reached from another section.
        QWidget* w = main->Toolbar()->widgetForAction(main->findChild<QAction*>(QString::fromLatin1(button)));
        ASSERT_TRUE(w) << button;
        QTest::mouseClick(w, Qt::LeftButton);
    }
    ASSERT_EQ(main->GetActiveUserForm(), QStringLiteral("Loans"));
    QWidget* loans = main->findChild<QWidget*>(QStringLiteral("frmUserLoans"));
    ASSERT_TRUE(loans);
    EXPECT_TRUE(loans->isVisible());
    // Asking for the page again must return the same object and not build another.
    EXPECT_EQ(main->UserForm(QStringLiteral("Loans")), loans) << "one page, built once";
    // Looks through every cell of every list on the page, so the test does not depend on which
    // list or column shows the name.
    bool listed = false;
    for (QTreeView* list : loans->findChildren<QTreeView*>())
        for (int r = 0; list->model() && r < list->model()->rowCount(); ++r)
            for (int c = 0; c < list->model()->columnCount(); ++c)
                listed = listed || list->model()->index(r, c).data().toString() == QStringLiteral("Harbour Street mortgage");
    EXPECT_TRUE(listed) << "the page built late still loads the file's loans";
    // The count has not moved since the start: the pages share the program's connection.
    EXPECT_EQ(opens() - before, 1u) << "building a page opens nothing";
    EXPECT_TRUE(errorLogLines().isEmpty()) << errorLogLines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(StartupTest, TheBrowserEngineIsNotLoadedUntilTheMemberAreaIsShown)
{
    // The home page's web view loads its engine (a large library) when it first shows a page; a run that
    // only looks at the dashboard never maps it.
    ASSERT_EQ(qm::shell::StartApplication(), qm::shell::StartResult::Running);
    qm::shell::frmMain* main = qm::shell::StartedMainWindow();
    ASSERT_TRUE(main);
    main->show();
    QWidget* home = main->Toolbar()->widgetForAction(main->findChild<QAction*>(QStringLiteral("tbrNav_Home")));
    ASSERT_TRUE(home);
    // Home is shown on purpose: even there, with the browser widget in place, the engine has to
    // stay out.
    QTest::mouseClick(home, Qt::LeftButton);
    ASSERT_EQ(main->GetActiveUserForm(), QStringLiteral("Home"));
    ASSERT_TRUE(main->findChild<QWidget*>(QStringLiteral("WebBrowser")));
    // Linux lists here the files mapped into this process. The check covers the process and not
    // just this test, so a test that loads the engine earlier in the same run would make it fail.
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_FALSE(mapped.contains("libQt6WebEngineCore"));
    EXPECT_FALSE(mapped.contains("qmwebengine.so"));
}

// A shut-down that cannot compact still has to finish, tell the user and record the outcome in the
// file.
TEST_F(StartupTest, AFailedCompactionAtExitIsReportedAndSwitchesCompactionOff)
{
    ASSERT_EQ(qm::shell::StartApplication(), qm::shell::StartResult::Running);
    // Another program holds the file: the compaction cannot have it to itself.
    auto other = open(dataFile);
    // The connection lives until the end of the test, so it is still there when exitProgram tries
    // to compact.
    run(*other, QStringLiteral("SELECT * FROM System"));
    exitProgram();
    EXPECT_TRUE(askedContains(QStringLiteral("frmMessageOK|Error|There was a problem during routine maintenance of the database. "
                                             "The error returned was: ")));
    // Switched off after the failure, so the next exits do not run into the same error again.
    EXPECT_EQ(field(*other, QStringLiteral("tblSettings"), QStringLiteral("DefaultCompressionActive")).toInt(), 0);
}

// Showing a report opens a further connection to the file, and that one has to be closed too
// before the compaction can succeed.
TEST_F(StartupTest, AfterOpeningReportsFileExitCompactsTheFile)
{
    ASSERT_EQ(qm::shell::StartApplication(), qm::shell::StartResult::Running);
    qm::shell::frmMain* main = qm::shell::StartedMainWindow();
    ASSERT_TRUE(main);
    main->show();
    // The report gallery by its toolbar button, then a built-in report from its browser.
    QWidget* button = main->Toolbar()->widgetForAction(main->findChild<QAction*>(QStringLiteral("tbrNav_Reports")));
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(main->GetActiveUserForm(), QStringLiteral("Reports"));
    auto* tree = main->NavBar(QStringLiteral("Reports"))->findChild<QTreeView*>(QStringLiteral("tvwReportBrowser"));
    ASSERT_TRUE(tree);
    // The tree has two levels, groups and their reports; the search goes through both by the
    // displayed name and stops at the group where it is found.
    QModelIndex summary;
    auto* model = tree->model();
    for (int g = 0; g < model->rowCount() && !summary.isValid(); ++g)
        for (int r = 0; r < model->rowCount(model->index(g, 0)); ++r)
            if (model->index(r, 0, model->index(g, 0)).data().toString() == QStringLiteral("Projects summary"))
                summary = model->index(r, 0, model->index(g, 0));
    ASSERT_TRUE(summary.isValid());
    // The row has to be inside the visible part before its rectangle can be clicked.
    tree->scrollTo(summary);
    // Item views take their mouse events on the viewport, and visualRect gives coordinates in it.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(summary).center());
    auto* page = qobject_cast<frmUserReports*>(main->UserForm(QStringLiteral("Reports")));
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->InternalReport()) << "the report is shown";
    // Makes sure that the report's connection is really open; without it the exit below would test
    // nothing new.
    ASSERT_TRUE(qm::home::DataEnvironment1::instance().IsOpen());

    // File > Exit: the compaction finds the file free.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-5);
    // Leaves by the menu, where the other tests close the window; both ways must end in the same
    // shut-down.
    main->findChild<QAction*>(QStringLiteral("mnuFileExit"))->trigger();
    EXPECT_FALSE(askedContains(QStringLiteral("routine maintenance"))) << asked().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(errorLogLines().join(QLatin1Char('\n')).contains(QStringLiteral("3045")))
        << errorLogLines().join(QLatin1Char('\n')).toStdString();
    auto d = open(dataFile);
    const QDateTime compacted = qm::fromOleDate(field(*d, QStringLiteral("tblSettings"), QStringLiteral("DefaultLastCompressed")).toDouble());
    EXPECT_GE(compacted, before);
    // Still switched on, whereas a failed compaction would have set it to 0.
    EXPECT_EQ(field(*d, QStringLiteral("tblSettings"), QStringLiteral("DefaultCompressionActive")).toInt(), 1);
}

// Sits exactly on the limit: seven days back gives seven midnights, which is not more than the
// weekly interval.
TEST_F(StartupTest, CompactionIsNotDueWithinTheInterval)
{
    {
        auto d = open(dataFile);
        run(*d, QStringLiteral("UPDATE tblSettings SET DefaultLastCompressed=?"), {QDateTime::currentDateTime().addDays(-7)});
    }
    ASSERT_EQ(qm::shell::StartApplication(), qm::shell::StartResult::Running);
    // Not being due counts as success, so the result is 0 as after a compaction.
    EXPECT_EQ(qm::shell::CompactDataFile(false), 0);
    const QDateTime last = gDefaultLastCompressed;
    // A compaction would have moved the date to now; the bound of six days leaves room around the
    // seven that were written.
    EXPECT_LT(last, QDateTime::currentDateTime().addDays(-6)) << "not compacted";
}

// Starts the program on qm.mdb and lays a second file beside the Data folder, for the tests that
// change files while the program runs.
class OpenFileTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        // A skip in the base SetUp returns from that function only, so this one has to stop by
        // itself.
        if (IsSkipped())
            return;
        ASSERT_EQ(qm::shell::StartApplication(), qm::shell::StartResult::Running);
        main = qm::shell::StartedMainWindow();
        other = qm::test::copyTemplate(folder(), QStringLiteral("other.mdb"));
    }
    // Owned by the running program and valid until it ends in TearDown.
    qm::shell::frmMain* main = nullptr;
    QString other;
};

// The password is asked before the open file is given up, so a cancel leaves everything as it was.
TEST_F(OpenFileTest, CancellingThePasswordOfAnotherFileKeepsTheOpenOne)
{
    {
        auto d = open(other);
        run(*d, QStringLiteral("UPDATE System SET UIP=?"), {qm::hashFilePassword(QStringLiteral("pw"))});
    }
    // Kept to compare pointers: the old connection itself has to stay, not a new one to the same
    // file.
    clsADOAccess* before = gDBAccess;
    const QString caption = main->windowTitle();
    dialogs->setHandler([](const qm::DialogRequest& r) {
        qm::DialogAnswer a;
        a.cancelled = r.kind == QLatin1String("frmLogin");
        a.value = 0;
        return a;
    });
    main->OpenExisting(other);
    EXPECT_EQ(main->windowTitle(), caption);
    EXPECT_EQ(gDBAccess, before);
    EXPECT_EQ(gDataFileName, QStringLiteral("qm.mdb"));
}

TEST_F(OpenFileTest, AnOldFileShowsTheVersionMessageAndChangesNothing)
{
    {
        auto d = open(other);
        run(*d, QStringLiteral("UPDATE System SET Version=?"), {QStringLiteral("1")});
    }
    // Changed in memory only. If the program saved its settings before checking the new file, this
    // value would turn up in qm.mdb.
    gDefaultInvoicePrefix = QStringLiteral("UNSAVED");
    main->OpenExisting(other);
    EXPECT_TRUE(askedContains(QStringLiteral("Invalid datafile - unable to continue")));
    EXPECT_EQ(gDataFileName, QStringLiteral("qm.mdb"));
    auto d = open(dataFile);
    EXPECT_NE(field(*d, QStringLiteral("tblSettings"), QStringLiteral("DefaultInvoicePrefix")).toString(), QStringLiteral("UNSAVED"))
        << "the open file's settings are not saved for a refused file";
}

// The order matters: the settings in memory belong to the old file and have to be written there
// before those of the new file replace them.
TEST_F(OpenFileTest, OpeningAnotherFileSavesTheOldSettingsAndSwitches)
{
    gDefaultInvoicePrefix = QStringLiteral("OLD-");
    main->OpenExisting(other);
    EXPECT_EQ(gDataFileName, QStringLiteral("other.mdb"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Quillmoor 2.0 (other.mdb)"));
    // The rates object holds a plain pointer to the connection, so the switch has to hand it the
    // new one.
    EXPECT_EQ(gExRate->property("wrkConn").value<QObject*>(), gDBAccess);
    EXPECT_EQ(main->GetActiveUserForm(), QStringLiteral("Home"));
    EXPECT_EQ(GetRegString(HKEY_LOCAL_MACHINE, qm::kProgramRegistryKey, QStringLiteral("DefaultDBName")), QStringLiteral("other.mdb"));
    auto d = open(dataFile);
    EXPECT_EQ(field(*d, QStringLiteral("tblSettings"), QStringLiteral("DefaultInvoicePrefix")).toString(), QStringLiteral("OLD-"));
    // The template's own value shows that the settings were read again and "OLD-" did not leak
    // into the second file.
    EXPECT_EQ(gDefaultInvoicePrefix, QStringLiteral("INV")) << "the new file's own settings";
    EXPECT_TRUE(main->MenuAction(QStringLiteral("mnuFileSetPassword"))->isEnabled());
}

TEST_F(OpenFileTest, TheSampleFileIsNotRememberedAndCannotTakeAPassword)
{
    // This is an ordinary template copy, so the file name alone makes it the sample.
    const QString sample = qm::test::copyTemplate(folder(), QStringLiteral("sample.mdb"));
    main->OpenExisting(sample);
    EXPECT_TRUE(gSampleFile);
    EXPECT_FALSE(main->MenuAction(QStringLiteral("mnuFileSetPassword"))->isEnabled());
    // Ordinary files are remembered as the next default on opening, as the test above shows; the
    // sample must be left out.
    EXPECT_NE(GetRegString(HKEY_LOCAL_MACHINE, qm::kProgramRegistryKey, QStringLiteral("DefaultDBName")), QStringLiteral("sample.mdb"));
}

TEST_F(OpenFileTest, AMissingFileIsReportedAndTheOpenOneStays)
{
    main->OpenExisting(path(QStringLiteral("nothing-here.mdb")));
    EXPECT_TRUE(askedContains(QStringLiteral("frmMessageOK|Error|There was a problem opening the file. The error returned was: ")));
    // The failure has to show before the open file is let go.
    EXPECT_EQ(gDataFileName, QStringLiteral("qm.mdb"));
}

TEST_F(OpenFileTest, NewFileCopiesTheTemplateMakesItsFoldersAndOpensIt)
{
    // One of the four folders exists already, so making them must accept what is there.
    QDir(folder()).mkpath(QStringLiteral("books/Documents"));
    // The name has no extension; the program adds ".mdb" before it writes.
    const QString target = folder() + QStringLiteral("/books/fresh");
    dialogs->setHandler([target](const qm::DialogRequest& r) {
        qm::DialogAnswer a;
        a.value = r.kind == QLatin1String("save-file") ? QVariant(target) : QVariant(0);
        return a;
    });
    main->MenuAction(QStringLiteral("mnuFileNew"))->trigger();
    EXPECT_TRUE(QFile::exists(target + QStringLiteral(".mdb")));
    for (const char* sub : {"Documents", "Images", "Templates", "Backups"})
        EXPECT_TRUE(QFileInfo(folder() + QStringLiteral("/books/") + QString::fromLatin1(sub)).isDir()) << sub;
    EXPECT_EQ(gDataFileName, QStringLiteral("fresh.mdb"));
    // No temporary file may be left in the folder once the new file has its final name.
    EXPECT_TRUE(QDir(folder() + QStringLiteral("/books")).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty());
}

// Even a user who agrees to replace the file must not overwrite the one the program is working on.
TEST_F(OpenFileTest, NewFileRefusesTheOpenFile)
{
    dialogs->setHandler([this](const qm::DialogRequest& r) {
        qm::DialogAnswer a;
        a.value = r.kind == QLatin1String("save-file") ? QVariant(dataFile) : QVariant(6); // Yes, replace it
        return a;
    });
    const qint64 size = QFileInfo(dataFile).size();
    auto d = open(dataFile);
    // The row marks the content: a file replaced by the template would not hold it, even if its
    // size were the same.
    run(*d, QStringLiteral("INSERT INTO tblContacts (DisplayName) VALUES (?)"), {QStringLiteral("Keep me")});
    main->MenuAction(QStringLiteral("mnuFileNew"))->trigger();
    EXPECT_TRUE(askedContains(QStringLiteral("frmMessageOK|Error|There was a problem creating the new file. The error returned was: ")));
    EXPECT_GE(QFileInfo(dataFile).size(), size);
    QVariant name;
    // Read over the connection opened before the attempt.
    EXPECT_EQ(d->GetField(QStringLiteral("DisplayName"), name, QStringLiteral("tblContacts")), 0);
    EXPECT_EQ(name.toString(), QStringLiteral("Keep me"));
}

// A name typed without ".mdb" is asked about as it will be written: No (the default) keeps the existing
// file, Yes replaces it; the template copy alone never replaces a file.
TEST_F(OpenFileTest, NewFileAsksBeforeReplacingTheNameAsWritten)
{
    const QString existing = qm::test::copyTemplate(folder(), QStringLiteral("books.mdb"));
    {
        auto d = open(existing);
        run(*d, QStringLiteral("INSERT INTO tblContacts (DisplayName) VALUES (?)"), {QStringLiteral("Keep me")});
    }
    // Yes has to come last, as it replaces the file whose contact the other two answers are
    // checked against.
    for (const int answer : {0, 7, 6}) { // the default, No, Yes
        SCOPED_TRACE(answer);
        QStringList asked;
        dialogs->setHandler([&](const qm::DialogRequest& r) {
            asked << r.kind;
            qm::DialogAnswer a;
            if (r.kind == QLatin1String("save-file")) {
                // The chooser would look for "books", which does not exist, and so could not warn
                // about books.mdb; the program has to ask itself. The fallback true makes the
                // check fail when the entry is absent.
                EXPECT_EQ(r.extra.value(QStringLiteral("confirmOverwrite"), true).toBool(), false);
                a.value = folder() + QStringLiteral("/books");
            } else if (r.kind == QLatin1String("frmMessageYesNo")) {
                EXPECT_TRUE(r.text.contains(QStringLiteral("books.mdb")));
                a.value = answer;
            } else {
                a.value = 0;
            }
            return a;
        });
        main->MenuAction(QStringLiteral("mnuFileNew"))->trigger();
        EXPECT_TRUE(asked.contains(QStringLiteral("frmMessageYesNo")));
        auto d = open(existing);
        QVariant name;
        d->GetField(QStringLiteral("DisplayName"), name, QStringLiteral("tblContacts"));
        if (answer == 6) {
            // The template has no contacts, so the mark is gone and the read gives null or an
            // empty text.
            EXPECT_TRUE(name.isNull() || name.toString().isEmpty());
            EXPECT_EQ(gDataFileName, QStringLiteral("books.mdb"));
        } else {
            // For the default and for No the old content stays and the program keeps its own file
            // open.
            EXPECT_EQ(name.toString(), QStringLiteral("Keep me"));
            EXPECT_EQ(gDataFileName, QStringLiteral("qm.mdb"));
        }
    }
    QString problem;
    const QString closed = qm::test::copyTemplate(folder(), QStringLiteral("closed.mdb"));
    // Calls the copy directly, with no question before it: an existing file is refused even when
    // no program has it open.
    EXPECT_FALSE(qm::shell::CreateDataFileFromTemplate(closed, &problem));
    EXPECT_EQ(problem, QStringLiteral("File already exists"));
    EXPECT_TRUE(QDir(folder()).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty());
}

} // namespace

#include "test_startup.moc"

// The splash stands in front of the loaded main window and stays its minimum time.
TEST_F(StartupTest, TheSplashStaysAboveTheMainWindowForItsTime)
{
    // Replaces the 0 from SetUp, so that there is a splash time to measure.
    qm::shell::setSplashMinimumMs(1500);
    CreateRegKey(qm::kProgramRegistryKey);
    SaveRegValue(qm::kProgramRegistryKey, QStringLiteral("DefaultShowSplash"), -1, REG_DWORD);
    bool sampled = false;
    bool splashShown = false;
    bool aboveMain = false;
    // StartApplication does not return while the splash is up, so the look at the windows is set
    // to happen inside it: at 900 of the 1500 milliseconds. It fires only if the wait keeps
    // handling events, which `sampled` proves.
    QTimer::singleShot(900, [&] {
        sampled = true;
        qm::shell::frmMain* main = qm::shell::StartedMainWindow();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String("frmSplash") || !w->isVisible())
                continue;
            splashShown = true;
            // Stacking cannot be asked for directly. A window whose transient parent is the main
            // window is kept in front of it by the window system, so that link is checked instead.
            aboveMain = main && main->isVisible() && w->windowHandle() &&
                        w->windowHandle()->transientParent() == main->windowHandle();
        }
    });
    QElapsedTimer took;
    took.start();
    ASSERT_EQ(qm::shell::StartApplication(), qm::shell::StartResult::Running);
    EXPECT_GE(took.elapsed(), 1500);
    EXPECT_TRUE(sampled);
    EXPECT_TRUE(splashShown) << "the splash was up while the main window loaded";
    EXPECT_TRUE(aboveMain);
    // Passes both for a splash that is hidden and for one that has been deleted.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QLatin1String("frmSplash") && w->isVisible()) << "gone after its time";
}
