// The connection and the recordset slots: connecting on demand, statuses, the log line of a failed
// statement, slots that keep their positions, bound parameters and the encrypted file.
#include "dcutest.h"
#include "factory.h"

using DcuConnection = DcuTest;

// Follows one object from its settings to the end of its rows: open() fills in path, name and
// password, and the first statement makes the connection.
TEST_F(DcuConnection, FirstRunCommandConnectsAndReadsRows)
{
    clsADOAccess o;
    open(o);
    // Setting the properties does not connect yet; the RunCommand below does.
    EXPECT_FALSE(o.isConnected());
    ASSERT_EQ(o.RunCommand(QStringLiteral("SELECT * FROM tblContacts ORDER BY ContactID")), 0);
    clsRecordset* rs = o.RecordSet();
    ASSERT_TRUE(rs->isOpen());
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(rs->Fields(QStringLiteral("DisplayName")).toString(), QStringLiteral("Alice"));
    EXPECT_EQ(rs->Fields(QStringLiteral("displayname")).toString(), QStringLiteral("Alice")); // any case
    EXPECT_EQ(rs->Fields(QStringLiteral("Age")).toInt(), 30);
    EXPECT_TRUE(rs->Fields(QStringLiteral("Born")).isNull());
    // A Null from the database is a valid QVariant that is null. An invalid one would stand for
    // Empty, which callers can tell apart.
    EXPECT_TRUE(rs->Fields(QStringLiteral("Born")).isValid()); // Null, not Empty
    QStringList names;
    // RunCommand leaves the recordset on its first row, so the loop needs no MoveFirst and
    // collects the names in key order.
    while (!rs->Eof()) {
        names << rs->Fields(QStringLiteral("DisplayName")).toString();
        rs->MoveNext();
    }
    EXPECT_EQ(names, QStringList({QStringLiteral("Alice"), QStringLiteral("Bob"), QStringLiteral("Carol")}));
    // Stepping on from the end raises an error, and so does reading a field when no row is
    // current.
    EXPECT_THROW(rs->MoveNext(), qm::QmError);
    EXPECT_THROW(rs->Fields(QStringLiteral("DisplayName")), qm::QmError);
    EXPECT_THROW(rs->Fields(QStringLiteral("NoSuchField")), qm::QmError);
}

TEST_F(DcuConnection, DataFileIsEncrypted)
{
    // Closes the fixture's connection before the raw bytes are read.
    db.Disconnect();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(16);
    // Without this check an empty file would pass the next line, since an empty array does not
    // start with the text either.
    EXPECT_EQ(head.size(), 16);
    EXPECT_FALSE(head.startsWith("SQLite format 3"));
}

TEST_F(DcuConnection, WrongOrEmptyPasswordOrMissingFileGives100WithoutLogLine)
{
    // A null password stands for the right one, so in the third case the missing file is the sole
    // cause of the failure.
    struct Case {
        const char* password;
        const char* name;
    } cases[] = {{"", "qm.mdb"}, {"wrong-password", "qm.mdb"}, {nullptr, "missing.mdb"}};
    for (const Case& c : cases) {
        clsADOAccess o;
        open(o);
        o.setFileName(QString::fromUtf8(c.name));
        o.setPassword(c.password ? QString::fromUtf8(c.password) : qm::dataFilePassword());
        EXPECT_EQ(o.RunCommand(QStringLiteral("SELECT * FROM System")), 100) << c.name << c.password;
        // Asking to connect directly gives the same 100 as the statement that connects on demand.
        EXPECT_EQ(o.Connect(), 100);
        EXPECT_FALSE(o.RecordSet()->isOpen());
    }
    // A connection that cannot be made is told by the status alone. The log is kept for statements
    // that fail on an open connection, with status 102.
    EXPECT_TRUE(errorLogLines().isEmpty());
    // SQLite by default creates a database that is not there, so a mistyped name could leave an
    // empty file behind; here it must not.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing.mdb")))); // never created
}

TEST_F(DcuConnection, FailedStatementGives102AndOneLogLine)
{
    // The table name is misspelled on purpose, so the connection succeeds and the statement fails:
    // 102 and not 100.
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM tblContatcs")), 102);
    // A failed statement leaves the slot closed, so no rows can be read from it.
    EXPECT_FALSE(db.RecordSet()->isOpen());
    const QStringList texts = logTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("QM DB connector error: "))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("tblContatcs")));
    // The fields of a log line are separated by tabs. The second one is the kind of entry, and the
    // third is the text that logTexts() collects.
    EXPECT_TRUE(errorLogLines()[0].section(QLatin1Char('\t'), 1, 1) == QStringLiteral("Error"));
}

TEST_F(DcuConnection, SecondStatementInOneCommandIsRefused)
{
    EXPECT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM System; DROP TABLE tblProjects")), 102);
    // Both projects are still there, so the DROP after the semicolon was not run.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblProjects")), 2);
    // A closing semicolon with a comment behind it is not a second statement and is accepted.
    EXPECT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM System; -- a comment\n")), 0);
}

// An index outside the pool does not throw: the setter records an error and keeps the current
// slot. A size of 5 allows the indexes 0 to 5, so 6 is the first one refused.
TEST_F(DcuConnection, CurrentRecordsetAboveThePoolIsRefused)
{
    clsADOAccess o;
    EXPECT_EQ(o.GetRecordsetSize(), 5);
    EXPECT_EQ(o.CurrentRecordset(), 0);
    // Clears what earlier calls may have left, so that the error read below comes from this
    // setter.
    ClearCurrentError();
    o.setCurrentRecordset(6);
    EXPECT_EQ(o.CurrentRecordset(), 0);
    EXPECT_EQ(CurrentError().number, -1);
    EXPECT_EQ(CurrentError().source, QStringLiteral("Let CurrentRecordset"));
    EXPECT_EQ(CurrentError().description,
              QStringLiteral("Cannot set current recordset to index larger than recordset pool."));
    // The object keeps the error as well as the global error state.
    EXPECT_EQ(o.LastError().number, -1);
    // Negative indexes are refused in the same way, and slot 0 stays current.
    o.setCurrentRecordset(-1);
    EXPECT_EQ(o.CurrentRecordset(), 0);
    o.setCurrentRecordset(5);
    EXPECT_EQ(o.CurrentRecordset(), 5);
    // After this call the size is 2 and the current slot is 1, where slot 5 was current before.
    o.ResizeRecordsetArray(2, 1);
    EXPECT_EQ(o.GetRecordsetSize(), 2);
    EXPECT_EQ(o.CurrentRecordset(), 1);
}

TEST_F(DcuConnection, StatementWithoutRowsLeavesSlotClosed)
{
    ASSERT_EQ(db.RunCommand(QStringLiteral("UPDATE tblContacts SET Age = Age + 1 WHERE ContactID = ?"), {2}), 0);
    EXPECT_FALSE(db.RecordSet()->isOpen());
    // Bob was 40, so he alone is 41 now. count() reads through another connection, which shows
    // that the update is already committed.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblContacts WHERE Age = 41")), 1);
}

TEST_F(DcuConnection, SlotsKeepTheirOwnPositions)
{
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM tblContacts ORDER BY ContactID")), 0);
    // Moves slot 0 to Bob, the position that has to survive the work in slot 1.
    db.RecordSet()->MoveNext();
    const int saved = db.CurrentRecordset();
    db.setCurrentRecordset(1);
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM tblProjects ORDER BY ProjectID")), 0);
    // Runs slot 1 to its end, where a shared position would have lost Bob's row.
    while (!db.RecordSet()->Eof())
        db.RecordSet()->MoveNext();
    db.setCurrentRecordset(saved);
    ASSERT_TRUE(db.RecordSet()->isOpen());
    EXPECT_EQ(db.RecordSet()->Fields(QStringLiteral("DisplayName")).toString(), QStringLiteral("Bob"));
    // Positions count from 1, so the second row is 2.
    EXPECT_EQ(db.RecordSet()->AbsolutePosition(), 2);
}

TEST_F(DcuConnection, DisconnectThenRunCommandReconnects)
{
    clsADOAccess fresh;
    // Disconnecting an object that was never connected answers 100, as does a second Disconnect in
    // a row.
    EXPECT_EQ(fresh.Disconnect(), 100);

    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM System")), 0);
    EXPECT_EQ(db.Disconnect(), 0);
    // The recordsets go with the connection; none stays readable after Disconnect.
    EXPECT_FALSE(db.RecordSet()->isOpen());
    EXPECT_EQ(db.Disconnect(), 100);
    // Path, name and password outlive Disconnect, so the next statement can connect again without
    // new settings.
    EXPECT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM System")), 0);
    EXPECT_EQ(db.RecordSet()->Fields(QStringLiteral("Version")).toString(), QStringLiteral("2.0"));
}

TEST_F(DcuConnection, ExecuteWithNameChangesFileNameForGood)
{
    ASSERT_TRUE(QFile::copy(file, path(QStringLiteral("other.mdb"))));
    clsADOAccess o;
    open(o);
    // This file does not exist, so the calls below can succeed only if the name given to Execute
    // takes its place.
    o.setFileName(QStringLiteral("nothere.mdb"));
    o.setCommandString(QStringLiteral("SELECT * FROM System"));
    EXPECT_EQ(o.Execute(QStringLiteral("other.mdb")), 0);
    EXPECT_EQ(o.FileName(), QStringLiteral("other.mdb"));
    o.Disconnect();
    // Connects anew under the stored name. It would give 100 if Execute had put the old name back.
    EXPECT_EQ(o.RunCommand(QStringLiteral("SELECT * FROM System")), 0);
}

TEST_F(DcuConnection, CommandStringAndParametersRunThroughExecute)
{
    db.setCommandString(QStringLiteral("SELECT DisplayName FROM tblContacts WHERE Age > ? ORDER BY Age"));
    db.setCommandParameters({35});
    ASSERT_EQ(db.Execute(), 0);
    // Of the ages 30, 40 and 50, two are above 35.
    EXPECT_EQ(db.RecordSet()->RecordCount(), 2);
    // Setting a new text drops the old parameters: a missing parameter is a failed statement.
    db.setCommandString(QStringLiteral("SELECT * FROM tblContacts WHERE Age > ?"));
    EXPECT_EQ(db.Execute(), 102);
    // One value too many fails just like one too few: the number of values has to match the number
    // of question marks.
    EXPECT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM tblContacts"), {1}), 102);
}

TEST_F(DcuConnection, BareTableNameMeansSelectAll)
{
    // A text that is a bare table name is run as a query for all its rows and columns.
    ASSERT_EQ(db.RunCommand(QStringLiteral("tblProjects")), 0);
    EXPECT_EQ(db.RecordSet()->RecordCount(), 2);
    EXPECT_TRUE(db.RecordSet()->HasField(QStringLiteral("Title")));
}

TEST_F(DcuConnection, HostileTextsMatchOnlyTheirOwnRow)
{
    // Each text would end a quoted value, widen the condition, add a statement or act as a
    // wildcard if it were pasted into the SQL instead of being bound.
    const QStringList texts = {QStringLiteral("O'Brien"), QStringLiteral("x\" OR 1=1 --"),
                               QStringLiteral("'; DROP TABLE tblContacts; --"), QStringLiteral("[a]`b`%_\\")};
    for (const QString& t : texts) {
        const int id = db.AddRecord({QStringLiteral("DisplayName")}, {t}, QStringLiteral("tblContacts"),
                                    QStringLiteral("ContactID"));
        ASSERT_GT(id, 0);
        ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM tblContacts WHERE DisplayName = ?"), {t}), 0);
        // The second text would match further rows if it were read as SQL, so exactly one row is
        // the point of the check.
        ASSERT_EQ(db.RecordSet()->RecordCount(), 1) << t.toStdString();
        EXPECT_EQ(db.RecordSet()->Fields(QStringLiteral("ContactID")).toInt(), id);
        EXPECT_EQ(db.RecordSet()->Fields(QStringLiteral("DisplayName")).toString(), t);

        QVariant v;
        ASSERT_EQ(db.GetField(QStringLiteral("ContactID"), v, QString(),
                              QStringLiteral("SELECT ContactID FROM tblContacts WHERE DisplayName = ?"), {t}),
                  0);
        EXPECT_EQ(v.toInt(), id);

        const QString changed = t + QStringLiteral(" 2");
        // The selection looks for the old text while the new one is written, so both pass through
        // as data in a single call.
        ASSERT_EQ(db.UpdateField({QStringLiteral("DisplayName")}, {changed}, QString(),
                                 QStringLiteral("SELECT * FROM tblContacts WHERE DisplayName = ?"), {t}),
                  0);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblContacts WHERE DisplayName = ?"), {changed}), 1);
        // Ties the changed text to the key from AddRecord, so a change made to some other row
        // could not pass.
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblContacts WHERE ContactID = ? AND DisplayName = ?"),
                        {id, changed}),
                  1);

        ASSERT_EQ(db.DeleteRecord(QString(), 0, QString(),
                                  QStringLiteral("DELETE FROM tblContacts WHERE DisplayName = ?"), {changed}),
                  0);
        // The added row is gone and Alice, Bob and Carol remain, so every round starts from the
        // same three rows.
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblContacts")), 3);
    }
    EXPECT_TRUE(errorLogLines().isEmpty());
}

TEST_F(DcuConnection, CreatedByClassIdentifier)
{
    // The caller owns the created object, so it goes straight into a unique_ptr.
    std::unique_ptr<clsADOAccess> o(qm::ComponentFactory::createAs<clsADOAccess>(QStringLiteral("qm_dcu.clsADOAccess")));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->GetRecordsetSize(), 5);
    EXPECT_EQ(o->ODBCConnectString(), QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source="));
}

TEST_F(DcuConnection, ReadsWhileAnotherConnectionHoldsTheFile)
{
    clsADOAccess other;
    open(other);
    // Leaves an open recordset on the second connection while the fixture's connection writes.
    ASSERT_EQ(other.RunCommand(QStringLiteral("SELECT * FROM tblContacts")), 0);
    ASSERT_EQ(db.RunCommand(QStringLiteral("UPDATE tblContacts SET Age = 1")), 0);
    // The new statement sees the committed change on all three rows, without a reconnect.
    ASSERT_EQ(other.RunCommand(QStringLiteral("SELECT * FROM tblContacts WHERE Age = 1")), 0);
    EXPECT_EQ(other.RecordSet()->RecordCount(), 3);
}

// Every connection sets a page cache fit for its file: the file's size between SQLite's default 2 MB and 64 MB
// (with the default cache, date-ordered reads of a large file fetch the same pages over and over).
TEST(DcuPageCache, SizeFollowsTheFileBetweenTwoAnd64MB)
{
    // Small files are raised to 2048 KiB, and one byte above 2 MB rounds up to 2049. Between the
    // limits the size passes through, so 40 MB gives 40960, and 3 GB is held at 65536.
    const struct {
        qint64 fileSize;
        qint64 kib;
    } cases[] = {{0, 2048}, {100 * 1024, 2048}, {2048 * 1024 + 1, 2049}, {40LL << 20, 40 * 1024},
                 {64LL << 20, 64 * 1024}, {3LL << 30, 64 * 1024}};
    for (const auto& c : cases)
        EXPECT_EQ(qm::dcu::pageCacheKiB(c.fileSize), c.kib) << c.fileSize;
}

TEST_F(DcuConnection, ConnectionSetsThePageCache)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Has to happen before the other object connects, since the cache is sized while connecting.
    ASSERT_TRUE(f.resize(6LL << 20)); // the cache follows the size on disk (the pages are never read)
    f.close();
    clsADOAccess other;
    open(other);
    ASSERT_EQ(other.RunCommand(QStringLiteral("PRAGMA cache_size")), 0);
    // SQLite reads a negative cache_size as KiB and a positive one as pages. 6 MB is 6144 KiB,
    // hence -6144.
    EXPECT_EQ(other.RecordSet()->Fields(0).toLongLong(), -6 * 1024);
}
