// Compaction and temporary names: the compacted file keeps every row, its AutoNumber counters and its
// password; another connection makes it fail with 102; killing the process at any step leaves a whole file.
#include "dcutest.h"

#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Gives the raw bytes for byte-level checks. A file that cannot be opened gives an empty array,
// the same as an empty file.
QByteArray contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lists every plain file whose name begins with ~QM, hidden ones too. The match is wider than the
// names RemoveCompactionLeftovers deletes, so a stray copy under an odd name is noticed as well.
QStringList leftovers(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("~QM*")}, QDir::Files | QDir::Hidden);
}

} // namespace

// Works on a file with real slack in it: 3000 projects are added to the two of DcuTest, then the
// keys above 2500 are deleted. That leaves 2500 rows while the counter stands at 3002, so a test
// can tell a kept counter from one rebuilt out of the highest key.
class DcuCompaction : public DcuTest {
protected:
    static constexpr int kRows = 3000;

    // DcuTest::SetUp has to run first, since it creates the file and the tables. The inserts share
    // one transaction, which spares a commit for each of the 3000 rows.
    void SetUp() override
    {
        DcuTest::SetUp();
        ASSERT_EQ(db.BeginTrans(), 0);
        // The titles are cut to 30 letters, the size of the Title column, and ContactID runs
        // through 0 to 6 over and over.
        for (int i = 0; i < kRows; ++i)
            db.AddRecord({QStringLiteral("Title"), QStringLiteral("ContactID")},
                         {QStringLiteral("Project number %1 with a longer title").arg(i).left(30), i % 7},
                         QStringLiteral("tblProjects"), QString());
        ASSERT_EQ(db.CommitTrans(), 0);
        // The user version lives in the database header and not in a table, so expectWholeFile can
        // tell whether compaction carries it over.
        ASSERT_EQ(db.RunCommand(QStringLiteral("PRAGMA user_version=7")), 0);
        // Deleted rows leave free pages behind for compaction to drop, and a counter above the highest key.
        ASSERT_EQ(db.RunCommand(QStringLiteral("DELETE FROM tblProjects WHERE ProjectID > ?"), {kRows - 500}), 0);
        // Compaction fails with 102 while another connection holds the file, so the fixture's own
        // connection has to let go before a test starts.
        ASSERT_EQ(db.Disconnect(), 0);
        // Keys 1 to 2500 remain, the two rows of DcuTest among them, which makes 2500 rows and not
        // 2502.
        rows = kRows - 500;
    }

    // The file opens with the data-file password and holds every row and the AutoNumber counter.
    void expectWholeFile()
    {
        // A connection of its own reads what is on disk. The ASSERT lines leave just this helper
        // when they fail; the calling test is marked failed but goes on.
        clsADOAccess o;
        open(o);
        ASSERT_EQ(o.RunCommand(QStringLiteral("SELECT count(*) AS N FROM tblProjects")), 0);
        EXPECT_EQ(o.RecordSet()->Fields(QStringLiteral("N")).toInt(), rows);
        ASSERT_EQ(o.RunCommand(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name='tblProjects'")), 0);
        // Two rows from DcuTest and 3000 from this fixture were numbered, so the counter is 3002
        // although the highest key left is 2500.
        EXPECT_EQ(o.RecordSet()->Fields(QStringLiteral("seq")).toInt(), kRows + 2);
        ASSERT_EQ(o.RunCommand(QStringLiteral("PRAGMA user_version")), 0);
        EXPECT_EQ(o.RecordSet()->Fields(0).toInt(), 7);
        // SQLite answers with a single row "ok" when the structure is sound; otherwise the first
        // row describes a problem.
        ASSERT_EQ(o.RunCommand(QStringLiteral("PRAGMA integrity_check")), 0);
        EXPECT_EQ(o.RecordSet()->Fields(0).toString(), QStringLiteral("ok"));
    }

    // Runs one compaction through an object that has just a password; the name and the folder go
    // in as arguments. Returns the status, 0 or 102 in these tests.
    int compress()
    {
        clsADOAccess c;
        c.setPassword(qm::dataFilePassword());
        return c.CompressDB(QStringLiteral("qm.mdb"), folder() + QLatin1Char('/'));
    }

    int rows = 0;
};

TEST_F(DcuCompaction, CompactsInPlaceKeepingRowsCountersAndPassword)
{
    ::chmod(QFile::encodeName(file).constData(), 0640);
    // QFileInfo caches what it reads, so the size after compaction is taken through a new object.
    const qint64 before = QFileInfo(file).size();
    ASSERT_EQ(compress(), 0);
    EXPECT_LT(QFileInfo(file).size(), before);
    // An unencrypted SQLite file begins with this text. Its absence shows that the compacted copy
    // was written with encryption too.
    EXPECT_FALSE(contents(file).startsWith("SQLite format 3"));
    EXPECT_TRUE(leftovers(folder()).isEmpty());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    // The mode was set to 0640 beforehand, so a replacement file created with other permissions
    // would show here.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Has to come before the AddRecord below, which changes both the row count and the counter.
    expectWholeFile();
    // Keys are not reused after compaction.
    EXPECT_EQ(db.AddRecord({QStringLiteral("Title")}, {QStringLiteral("Next")}, QStringLiteral("tblProjects"),
                           QStringLiteral("ProjectID")),
              kRows + 3);
    EXPECT_TRUE(errorLogLines().isEmpty());
}

TEST_F(DcuCompaction, FailsWith102WhenTheFileIsNotToBeHad)
{
    // The bytes are kept so that the failed calls can be shown to leave the file exactly as it
    // was.
    const QByteArray original = contents(file);
    {
        // Another connection holds the file.
        clsADOAccess holder;
        // The holder lives in its own block and is destroyed before the next one, so the wrong
        // password is then the cause of the failure and not the open connection.
        open(holder);
        ASSERT_EQ(holder.Connect(), 0);
        EXPECT_EQ(compress(), 102);
    }
    {
        clsADOAccess c;
        c.setPassword(QStringLiteral("not the password"));
        EXPECT_EQ(c.CompressDB(QStringLiteral("qm.mdb"), folder() + QLatin1Char('/')), 102);
        EXPECT_EQ(c.CompressDB(QStringLiteral("missing.mdb"), folder()), 102);
    }
    EXPECT_EQ(contents(file), original);
    EXPECT_TRUE(leftovers(folder()).isEmpty());
    const QStringList texts = logTexts();
    // One line for each of the three failed calls, in the order they were made.
    ASSERT_EQ(texts.size(), 3);
    for (const QString& t : texts) {
        EXPECT_TRUE(t.startsWith(QStringLiteral("Error "))) << t.toStdString();
        EXPECT_TRUE(t.endsWith(QStringLiteral(" in procedure CompressDB of Class Module clsADOAccess")));
    }
    // The first line belongs to the call made while the other connection held the file.
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Error 3045 (")));
}

TEST_F(DcuCompaction, NoConnectionOpensWhileCompacting)
{
    // Stays at -1 if the hook never reaches the Exported step, so the check for 100 also proves
    // that the hook ran.
    int status = -1;
    clsADOAccess::setCompactionHook([&](clsADOAccess::CompactionStep step) {
        if (step == clsADOAccess::CompactionStep::Exported) {
            clsADOAccess other;
            open(other);
            status = other.Connect();
        }
    });
    EXPECT_EQ(compress(), 0);
    // The hook is set for the class and captures locals of this test by reference, so it must be
    // cleared before they go out of scope.
    clsADOAccess::setCompactionHook(nullptr);
    EXPECT_EQ(status, 100);
}

TEST_F(DcuCompaction, KillingTheProcessAtAnyStepLeavesAWholeFile)
{
    using Step = clsADOAccess::CompactionStep;
    // A step may be reported several times during one run; tick says at which report the child
    // dies. Exporting is tried at its first and at its fourth report.
    struct Case {
        Step step;
        int tick; // for Exporting: which progress tick
    } cases[] = {{Step::Locked, 1},    {Step::TempCreated, 1}, {Step::Exporting, 1}, {Step::Exporting, 4},
                 {Step::Exported, 1},  {Step::Synced, 1},      {Step::Renamed, 1}};
    for (const Case& c : cases) {
        // The child gets a copy of the process, so its hook does not affect the parent, while both
        // work on the same file on disk.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int ticks = 0;
            // Counts reports of the wanted step alone. SIGKILL cannot be caught, so no destructor
            // or cleanup runs in the child.
            clsADOAccess::setCompactionHook([&](Step step) {
                if (step == c.step && ++ticks == c.tick)
                    ::raise(SIGKILL);
            });
            clsADOAccess child;
            child.setPassword(qm::dataFilePassword());
            child.CompressDB(QStringLiteral("qm.mdb"), folder() + QLatin1Char('/'));
            ::_exit(3); // the step was never reached
        }
        int wstatus = 0;
        ASSERT_EQ(::waitpid(pid, &wstatus, 0), pid);
        // A child that leaves through _exit(3) ended normally, so a step that was not reached
        // often enough fails here instead of passing unnoticed.
        ASSERT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == SIGKILL) << int(c.step) << "/" << c.tick;
        SCOPED_TRACE(int(c.step));
        // The same content is expected whether the process died before the rename or after it.
        expectWholeFile();
    }
    // Leftover temporary files of killed runs do not stop the next compaction, which removes them.
    const QStringList pattern = {QStringLiteral("~QM*.TMP*")};
    EXPECT_EQ(compress(), 0);
    expectWholeFile();
    // The closing star of the pattern also catches companions such as a name ending in
    // .TMP-journal.
    EXPECT_EQ(QDir(folder()).entryList(pattern, QDir::Files | QDir::Hidden), QStringList());
}

// Only our own pattern goes, and never a copy that a running compaction holds locked.
TEST_F(DcuCompaction, LeftoversGoUnlessHeldOrNotOurs)
{
    // The first three are expected to go. ~QM2B.TMP will be locked, XYZ is not hexadecimal, 12345
    // has five digits, and notes.TMP lacks the prefix.
    const QStringList names = {QStringLiteral("~QM1A.TMP"), QStringLiteral("~QM1A.TMP-journal"),
                               QStringLiteral("~QMBEEF.TMP"), QStringLiteral("~QM2B.TMP"),
                               QStringLiteral("~QMXYZ.TMP"),  QStringLiteral("~QM12345.TMP"), QStringLiteral("notes.TMP")};
    for (const QString& n : names) {
        QFile f(path(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // A flock belongs to the open file description, so this lock also stands against a second open
    // made by the same process.
    const int held = ::open(QFile::encodeName(path(QStringLiteral("~QM2B.TMP"))).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(clsADOAccess::RemoveCompactionLeftovers(folder()), 3);
    ::close(held);
    QStringList left = QDir(folder()).entryList({QStringLiteral("*.TMP*")}, QDir::Files | QDir::Hidden);
    // Sorted by character code, which puts the letter n before the tilde.
    left.sort();
    EXPECT_EQ(left, QStringList({QStringLiteral("notes.TMP"), QStringLiteral("~QM12345.TMP"), QStringLiteral("~QM2B.TMP"),
                                 QStringLiteral("~QMXYZ.TMP")}));
}

TEST(DcuTempName, MakesANewEmptyFileInTheFolder)
{
    QTemporaryDir dir;
    const QString name = clsADOAccess::GenTempName(dir.path());
    EXPECT_TRUE(name.startsWith(dir.path() + QStringLiteral("/~QM"))) << name.toStdString();
    EXPECT_TRUE(name.endsWith(QStringLiteral(".TMP")));
    EXPECT_TRUE(QFileInfo(name).isFile());
    EXPECT_EQ(QFileInfo(name).size(), 0);
    // The folder may be given with a closing slash or without. The first file still exists, so the
    // second name must differ.
    const QString second = clsADOAccess::GenTempName(dir.path() + QLatin1Char('/'));
    EXPECT_NE(second, name);

    // An empty folder means the system's temporary folder. That file lies outside dir, so the test
    // removes it itself.
    const QString inTemp = clsADOAccess::GenTempName(QString());
    EXPECT_EQ(QFileInfo(inTemp).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    QFile::remove(inTemp);
    // A folder that does not exist gives an empty name and no exception.
    EXPECT_TRUE(clsADOAccess::GenTempName(dir.path() + QStringLiteral("/no/such/folder")).isEmpty());
}
