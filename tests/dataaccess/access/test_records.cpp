// Record and field operations: SetField's fitting of texts and refusal of wrong types, GetField, UpdateField,
// AddRecord, DeleteRecord, GetFormattedField, WrapClause, the column catalogue and nested transactions.
#include "dcutest.h"

using DcuRecords = DcuTest;

namespace {
// Reads a contact's name through its own connection, so it sees just what has been committed.
// GetField leaves the variant alone when there is no such row, and the result is then an empty
// string.
QString nameOf(DcuTest& t, int id)
{
    clsADOAccess o;
    t.open(o);
    QVariant v;
    o.GetField(QStringLiteral("DisplayName"), v, QString(),
               QStringLiteral("SELECT DisplayName FROM tblContacts WHERE ContactID=?"), {id});
    return v.toString();
}
} // namespace

// All the cases write to contact 1 one after another, so their order matters: a refused value has
// to leave what the case before it stored. After 2.5 has been stored as 2, both "forty" and
// 5000000000 are refused and the 2 is still there.
TEST_F(DcuRecords, SetFieldFitsTextsToTheColumnSize)
{
    // An invalid stored value means that there is nothing to read back, as for the column that
    // does not exist. The first text has 7 characters with its blanks: too long for Code, so it is
    // trimmed and cut, but short enough for Notes, so its blanks stay. The longer one is trimmed
    // to 12 letters and then cut to 10.
    struct Case {
        const char* field;
        QVariant data;
        int status;
        QVariant stored;
    } cases[] = {
        {"Code", QStringLiteral("  abc  "), 0, QStringLiteral("abc")},                       // size 3: trimmed and cut
        {"Notes", QStringLiteral("  abc  "), 0, QStringLiteral("  abc  ")},                   // size 10: fits, kept
        {"Notes", QStringLiteral(" abcdefghijkl"), 0, QStringLiteral("abcdefghij")},          // 12 letters: first 10
        {"Memo", QString(5000, QLatin1Char('m')), 0, QString(5000, QLatin1Char('m'))},        // no size: whole
        {"Notes", 12345, 0, QStringLiteral("12345")},                                         // number into text
        {"Age", QStringLiteral("41"), 0, 41},                                                  // numeric text into Long
        {"Age", 2.5, 0, 2},                                                                    // rounded half to even
        {"Age", QStringLiteral("forty"), 102, 2},                                              // refused: kept
        {"Age", 5000000000LL, 102, 2},                                                         // Long overflows
        {"Amount", QStringLiteral("12.75"), 0, 12.75},
        {"Amount", QStringLiteral("lots"), 102, 12.75},
        {"NoSuchColumn", 1, 102, QVariant()},
    };
    for (const Case& c : cases) {
        const QString field = QString::fromUtf8(c.field);
        // Selects the row again for each case, so SetField has a current row that shows the stored
        // values.
        ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM tblContacts WHERE ContactID=1")), 0);
        EXPECT_EQ(db.SetField(field, c.data), c.status) << c.field << " " << c.data.toString().left(20).toStdString();
        // SetField changes just the recordset's copy of the row; Update writes it to the file. It
        // is called after a refusal too, to show that nothing of the refused value is saved.
        db.RecordSet()->Update();
        if (!c.stored.isValid())
            continue;
        // Reads the row anew, so the comparison is with what was stored and not with what SetField
        // left in the recordset.
        ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM tblContacts WHERE ContactID=1")), 0);
        EXPECT_EQ(db.RecordSet()->Fields(field), c.stored) << c.field;
    }
}

TEST_F(DcuRecords, SetFieldWithoutRowOrRecordsetFails)
{
    // The last statement of the fixture was an INSERT, which opens no recordset.
    EXPECT_EQ(db.SetField(QStringLiteral("Age"), 1), 102); // closed
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM tblContacts WHERE ContactID=99")), 0);
    EXPECT_EQ(db.SetField(QStringLiteral("Age"), 1), 102); // no row
    // The rows are there, but the column is an expression and has no table column to write to.
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT Age * 2 AS Twice FROM tblContacts")), 0);
    EXPECT_EQ(db.SetField(QStringLiteral("Twice"), 1), 102); // computed
    // SetField reports a refusal through its status alone. The SELECT statements were valid, so
    // they add no log line either.
    EXPECT_TRUE(errorLogLines().isEmpty());
}

TEST_F(DcuRecords, GetField)
{
    QVariant v = QStringLiteral("kept");
    // No row with key 99 exists: the status is 1 and the caller's variable keeps its earlier
    // value.
    EXPECT_EQ(db.GetField(QStringLiteral("DisplayName"), v, QString(),
                          QStringLiteral("SELECT DisplayName FROM tblContacts WHERE ContactID=?"), {99}),
              1);
    EXPECT_EQ(v.toString(), QStringLiteral("kept"));
    // SQLselect wins over TableName.
    EXPECT_EQ(db.GetField(QStringLiteral("Title"), v, QStringLiteral("tblContacts"),
                          QStringLiteral("SELECT Title FROM tblProjects WHERE ProjectID=2")),
              0);
    EXPECT_EQ(v.toString(), QStringLiteral("Kitchen"));
    // With just a table name the value comes from the first row, which suits a table of one row
    // such as System.
    EXPECT_EQ(db.GetField(QStringLiteral("Version"), v, QStringLiteral("System")), 0);
    EXPECT_EQ(v.toString(), QStringLiteral("2.0"));
    // A Null in an existing row counts as found: the status is 0 and the variable becomes null.
    // That tells it apart from a missing row, which gives 1 and leaves the variable alone.
    EXPECT_EQ(db.GetField(QStringLiteral("Born"), v, QStringLiteral("tblContacts")), 0);
    EXPECT_TRUE(v.isNull());
    EXPECT_EQ(db.GetField(QStringLiteral("Nope"), v, QStringLiteral("tblContacts")), 1); // logged by Execute
    // The missing column is the one failure that is logged; the query without a row added no line.
    EXPECT_EQ(errorLogLines().size(), 1);
}

TEST_F(DcuRecords, UpdateFieldSavesAllOrNothingOnTheFirstRow)
{
    // The first field could be set, but the second does not exist, so the call answers 1 and
    // neither is saved.
    EXPECT_EQ(db.UpdateField({QStringLiteral("DisplayName"), QStringLiteral("NoSuchField")}, {QStringLiteral("Zed"), 1},
                             QString(), QStringLiteral("SELECT * FROM tblContacts WHERE ContactID=?"), {1}),
              1);
    EXPECT_EQ(nameOf(*this, 1), QStringLiteral("Alice"));

    // The selection holds all three contacts, yet just the row it starts on is changed.
    EXPECT_EQ(db.UpdateField({QStringLiteral("Age")}, {77}, QString(),
                             QStringLiteral("SELECT * FROM tblContacts ORDER BY ContactID")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblContacts WHERE Age=77")), 1);
    // Together with the count above, this shows that the one changed row is the first of the
    // selection.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblContacts WHERE Age=77 AND ContactID=1")), 1);

    // Without a selection: the first row of the table (the one-row tables).
    EXPECT_EQ(db.UpdateField({QStringLiteral("Version"), QStringLiteral("UIP")}, {QStringLiteral("2.1"), QStringLiteral("x")},
                             QStringLiteral("System")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM System WHERE Version='2.1' AND UIP='x'")), 1);

    // Two names with one value are a mistake of the caller. It is raised as an error and not
    // returned as a status.
    EXPECT_THROW(db.UpdateField({QStringLiteral("Age"), QStringLiteral("Code")}, {1}, QStringLiteral("tblContacts")),
                 qm::QmError);
}

TEST_F(DcuRecords, AddRecordReturnsTheNewKey)
{
    // The fixture added three contacts, so the AutoNumber gives 4.
    const int id = db.AddRecord({QStringLiteral("DisplayName"), QStringLiteral("Age")}, {QStringLiteral("Dan"), 20},
                                QStringLiteral("tblContacts"), QStringLiteral("ContactID"));
    EXPECT_EQ(id, 4);
    EXPECT_EQ(nameOf(*this, 4), QStringLiteral("Dan"));
    // No key column asked for: 0, and the row is still added.
    EXPECT_EQ(db.AddRecord({QStringLiteral("Title")}, {QStringLiteral("Loft")}, QStringLiteral("tblProjects"), QString()), 0);
    // The 0 above means that no key was asked for, not that the insert failed.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblProjects WHERE Title='Loft'")), 1);
    // A column that does not exist, or a value its column refuses, is skipped.
    const int id2 = db.AddRecord({QStringLiteral("DisplayName"), QStringLiteral("Bogus"), QStringLiteral("Age"),
                                  QStringLiteral("Code")},
                                 {QStringLiteral("Eve"), 1, QStringLiteral("old"), QStringLiteral("  long code  ")},
                                 QStringLiteral("tblContacts"), QStringLiteral("ContactID"));
    // The project added in between has its own counter, so the contacts go on with 5.
    EXPECT_EQ(id2, 5);
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM tblContacts WHERE ContactID=?"), {id2}), 0);
    // "old" is not a number, so Age is left out of the insert and the column's default applies.
    EXPECT_EQ(db.RecordSet()->Fields(QStringLiteral("Age")).toInt(), 0); // the default
    // The text is trimmed to "long code" first and then cut to the 3 letters of the column, so the
    // leading blanks do not use up its size.
    EXPECT_EQ(db.RecordSet()->Fields(QStringLiteral("Code")).toString(), QStringLiteral("lon"));
    // Keys are never reused, even after the newest row is deleted.
    ASSERT_EQ(db.DeleteRecord(QStringLiteral("ContactID"), id2, QStringLiteral("tblContacts")), 0);
    // Row 5 was the highest and is gone, but the counter stays ahead of it, so the new key is 6.
    EXPECT_EQ(db.AddRecord({QStringLiteral("DisplayName")}, {QStringLiteral("Fay")}, QStringLiteral("tblContacts"),
                           QStringLiteral("ContactID")),
              6);
    // A key read from another column than the rowid.
    EXPECT_EQ(db.AddRecord({QStringLiteral("Title"), QStringLiteral("ContactID")}, {QStringLiteral("Shed"), 3},
                           QStringLiteral("tblProjects"), QStringLiteral("ContactID")),
              3);
}

TEST_F(DcuRecords, AddRecordIntoMissingTableRaisesAndLogsOnce)
{
    // AddRecord returns a key, and its 0 already means that none was asked for, so a failed insert
    // has to be raised as an error.
    EXPECT_THROW(db.AddRecord({QStringLiteral("A")}, {1}, QStringLiteral("tblNope"), QStringLiteral("ID")), qm::QmError);
    const QStringList texts = logTexts();
    // The error passes through more than one call on its way out, yet a single line may be
    // written.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("QM DB connector error: ")));
}

TEST_F(DcuRecords, DeleteRecord)
{
    EXPECT_EQ(db.DeleteRecord(QStringLiteral("ProjectID"), 2, QStringLiteral("tblProjects")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblProjects")), 1);
    // Shows that the right project is left, where the count above shows just that one is.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblProjects WHERE ProjectID=1")), 1);
    // A DELETE that fails answers 1 and is logged once.
    EXPECT_EQ(db.DeleteRecord(QStringLiteral("ProjectID"), 1, QStringLiteral("tblMissing")), 1);
    // The successful delete wrote nothing, so the single line comes from the missing table.
    EXPECT_EQ(errorLogLines().size(), 1);
}

TEST_F(DcuRecords, GetFormattedField)
{
    // Written by a plain SQL statement, since the padding has to be in the file before it is read.
    db.RunCommand(QStringLiteral("UPDATE tblContacts SET DisplayName='  padded  ' WHERE ContactID=1"));
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM tblContacts WHERE ContactID=1")), 0);
    QVariant v;
    // The blanks are taken off in the returned value alone; the row keeps them.
    EXPECT_EQ(db.GetFormattedField(QStringLiteral("DisplayName"), v), 0);
    EXPECT_EQ(v.toString(), QStringLiteral("padded"));
    // A Null stays null and does not become an empty text, and the status is still 0.
    EXPECT_EQ(db.GetFormattedField(QStringLiteral("Born"), v), 0);
    EXPECT_TRUE(v.isNull());
    // Numbers pass through without being turned into text.
    EXPECT_EQ(db.GetFormattedField(QStringLiteral("Age"), v), 0);
    EXPECT_EQ(v.toInt(), 30);
    // An unknown field raises an error here, where GetField answers 1.
    EXPECT_THROW(db.GetFormattedField(QStringLiteral("Nope"), v), qm::QmError);
}

TEST_F(DcuRecords, WrapClause)
{
    // One pair of quotes around the text, single or double, is replaced by double quotes, and
    // double quotes inside are doubled. A lone single quote is no pair and is kept as text, and an
    // empty text gives two single quotes.
    const std::pair<QString, QString> cases[] = {
        {QString(), QStringLiteral("''")},
        {QStringLiteral("O'Brien"), QStringLiteral("\"O'Brien\"")},
        {QStringLiteral("'quoted'"), QStringLiteral("\"quoted\"")},
        {QStringLiteral("\"dq\""), QStringLiteral("\"dq\"")},
        {QStringLiteral("'"), QStringLiteral("\"'\"")},
        {QStringLiteral("say \"hi\""), QStringLiteral("\"say \"\"hi\"\"\"")},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(clsADOAccess::WrapClause(in), out) << in.toStdString();
}

TEST_F(DcuRecords, ColumnCatalogueGivesSizesAndTypes)
{
    // The table is found whatever the case of its name.
    const QList<qm::dcu::ColumnInfo> cols = db.ColumnCatalogue(QStringLiteral("TBLCONTACTS"));
    // The columns come in the order of the CREATE statement, which the fixed indexes below rely
    // on.
    ASSERT_EQ(cols.size(), 9);
    EXPECT_EQ(cols[0].name, QStringLiteral("ContactID"));
    EXPECT_TRUE(cols[0].primaryKey);
    EXPECT_EQ(cols[2].name, QStringLiteral("Code"));
    EXPECT_EQ(cols[2].kind, qm::dcu::ColumnInfo::Kind::Text);
    // The size is the number in VARCHAR(3), the limit to which SetField and AddRecord fit a text.
    EXPECT_EQ(cols[2].size, 3);
    // TEXT without a size counts as a memo, which takes texts of any length uncut.
    EXPECT_EQ(cols[4].kind, qm::dcu::ColumnInfo::Kind::Memo);
    EXPECT_EQ(cols[5].kind, qm::dcu::ColumnInfo::Kind::Integer);
    EXPECT_EQ(cols[6].kind, qm::dcu::ColumnInfo::Kind::Real);
    // A missing table gives an empty list and not an error.
    EXPECT_TRUE(db.ColumnCatalogue(QStringLiteral("tblNope")).isEmpty());
    // The catalogue follows schema changes.
    ASSERT_EQ(db.AlterDBObject(QStringLiteral("tblContacts"), QStringLiteral("ADD COLUMN"),
                               QStringLiteral("Town VARCHAR(20) COLLATE NOCASE")),
              0);
    // The same table was looked up before the column was added, so a list kept from then would
    // still show 9.
    EXPECT_EQ(db.ColumnCatalogue(QStringLiteral("tblContacts")).size(), 10);
}

TEST_F(DcuRecords, SchemaStatements)
{
    // The name, the kind of object and the rest of the statement are passed separately. The new
    // table is then used with AddRecord to show that it works.
    EXPECT_EQ(db.CreateDBObject(QStringLiteral("tblKeys"), QStringLiteral("TABLE"),
                                QStringLiteral("(KeyID INTEGER PRIMARY KEY AUTOINCREMENT, Label VARCHAR(20))")),
              0);
    EXPECT_EQ(db.AddRecord({QStringLiteral("Label")}, {QStringLiteral("front")}, QStringLiteral("tblKeys"),
                           QStringLiteral("KeyID")),
              1);
    EXPECT_EQ(db.DeleteObject(QStringLiteral("tblKeys"), QStringLiteral("TABLE")), 0);
    // The failed SELECT proves that the table has really gone. The next call would not show it,
    // since DeleteObject answers 0 either way.
    EXPECT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM tblKeys")), 102);
    EXPECT_EQ(db.DeleteObject(QStringLiteral("tblKeys"), QStringLiteral("TABLE")), 0); // fails quietly
    clsADOAccess o;
    open(o);
    o.setFileName(QStringLiteral("missing.mdb"));
    // These calls connect on demand too, so a missing file gives the connection status 100.
    EXPECT_EQ(o.CreateDBObject(QStringLiteral("t"), QStringLiteral("TABLE"), QStringLiteral("(a)")), 100);
}

TEST_F(DcuRecords, NestedTransactions)
{
    // The outer rollback undoes the work of an inner level that committed.
    ASSERT_EQ(db.BeginTrans(), 0);
    db.AddRecord({QStringLiteral("Title")}, {QStringLiteral("Outer")}, QStringLiteral("tblProjects"), QString());
    ASSERT_EQ(db.BeginTrans(), 0);
    // Each BeginTrans adds a level, whether it starts the transaction or nests inside one.
    EXPECT_EQ(db.TransactionLevel(), 2);
    db.AddRecord({QStringLiteral("Title")}, {QStringLiteral("Inner")}, QStringLiteral("tblProjects"), QString());
    // Ending an inner level makes nothing permanent; its work now belongs to the outer one.
    ASSERT_EQ(db.CommitTrans(), 0);
    ASSERT_EQ(db.RollbackTrans(), 0);
    EXPECT_EQ(db.TransactionLevel(), 0);
    // Only the two projects of the fixture are left, read through another connection.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblProjects")), 2);

    // An inner rollback undoes only the inner work.
    ASSERT_EQ(db.BeginTrans(), 0);
    db.AddRecord({QStringLiteral("Title")}, {QStringLiteral("Kept")}, QStringLiteral("tblProjects"), QString());
    ASSERT_EQ(db.BeginTrans(), 0);
    db.AddRecord({QStringLiteral("Title")}, {QStringLiteral("Dropped")}, QStringLiteral("tblProjects"), QString());
    // Ends the inner level alone. The outer one stays open with "Kept" still in it.
    ASSERT_EQ(db.RollbackTrans(), 0);
    ASSERT_EQ(db.CommitTrans(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblProjects WHERE Title='Kept'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblProjects WHERE Title='Dropped'")), 0);

    // With no transaction open, both calls answer 102 and change nothing.
    EXPECT_EQ(db.CommitTrans(), 102);
    EXPECT_EQ(db.RollbackTrans(), 102);

    // Disconnecting with a transaction open loses its work, never half of it.
    ASSERT_EQ(db.BeginTrans(), 0);
    db.AddRecord({QStringLiteral("Title")}, {QStringLiteral("Lost")}, QStringLiteral("tblProjects"), QString());
    // Disconnect succeeds in spite of the open transaction and answers 0.
    EXPECT_EQ(db.Disconnect(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblProjects WHERE Title='Lost'")), 0);
    // The level has to fall back to 0 with the connection. Otherwise the next BeginTrans would
    // count as an inner one and its commit would save nothing.
    EXPECT_EQ(db.TransactionLevel(), 0);
}

// The shipped template through the object: a new contact gets its key, texts are fitted to the template's
// own column sizes, and rows are deleted by key.
TEST_F(DcuRecords, TemplateFileTakesContactsAndProjects)
{
    const QString fresh = freshDataFile(QStringLiteral("template.mdb"));
    ASSERT_FALSE(fresh.isEmpty());
    clsADOAccess t;
    open(t);
    // open() sets the name qm.mdb, so the template's name has to be set after it.
    t.setFileName(QStringLiteral("template.mdb"));
    const int id = t.AddRecord({QStringLiteral("DisplayName")}, {QStringLiteral("O'Brien")}, QStringLiteral("tblContacts"),
                               QStringLiteral("ContactID"));
    // The test does not rely on where the template's counter stands; any key above 0 will do.
    ASSERT_GT(id, 0);
    QVariant v;
    ASSERT_EQ(t.GetField(QStringLiteral("DisplayName"), v, QString(),
                         QStringLiteral("SELECT DisplayName FROM tblContacts WHERE ContactID=?"), {id}),
              0);
    EXPECT_EQ(v.toString(), QStringLiteral("O'Brien"));
    const QList<qm::dcu::ColumnInfo> cols = t.ColumnCatalogue(QStringLiteral("tblContacts"));
    // Looks the column up by name, so the order of the template's columns does not matter.
    const auto name = std::find_if(cols.begin(), cols.end(), [](const auto& c) { return c.name == QLatin1String("DisplayName"); });
    ASSERT_NE(name, cols.end());
    // Without a size there is no limit to test, and the cut is not checked.
    if (name->size > 0) {
        ASSERT_EQ(t.RunCommand(QStringLiteral("SELECT * FROM tblContacts WHERE ContactID=?"), {id}), 0);
        // The text is five letters too long and has no blanks to trim, so cutting it must give
        // exactly the column's size. SetField reports 0, since shortening is not a refusal.
        EXPECT_EQ(t.SetField(QStringLiteral("DisplayName"), QString(name->size + 5, QLatin1Char('z'))), 0);
        t.RecordSet()->Update();
        ASSERT_EQ(t.GetField(QStringLiteral("DisplayName"), v, QString(),
                             QStringLiteral("SELECT DisplayName FROM tblContacts WHERE ContactID=?"), {id}),
                  0);
        // Compares the stored length after Update has written the row.
        EXPECT_EQ(v.toString().size(), name->size);
    }
    EXPECT_EQ(t.DeleteRecord(QStringLiteral("ContactID"), id, QStringLiteral("tblContacts")), 0);
    // The status 1 means that no row has this key any more.
    EXPECT_EQ(t.GetField(QStringLiteral("DisplayName"), v, QString(),
                         QStringLiteral("SELECT DisplayName FROM tblContacts WHERE ContactID=?"), {id}),
              1);
}

TEST_F(DcuRecords, WorkAfterCommitWaitsForTheOutermostCommitAndGoesWithARollback)
{
    QStringList ran;
    // Builds a piece of work that adds its label to ran. The list is captured by reference, so it
    // must outlive the queued work; the labels are string literals and stay valid.
    auto note = [&ran](const char* what) { return [&ran, what]() { ran << QString::fromUtf8(what); }; };

    // With no transaction open there is no commit to wait for, so the work runs during the call.
    db.RunAfterCommit(note("no transaction"));
    EXPECT_EQ(ran, QStringList{QStringLiteral("no transaction")}) << "runs at once outside a transaction";
    ran.clear();

    // Inner levels: a committed inner level's work waits for the outer commit; a rolled-back one's is dropped.
    ASSERT_EQ(db.BeginTrans(), 0);
    // Queued at level 1. The next piece is queued at level 2 and kept by its commit; the third is
    // queued in a new level 2 and goes with that level's rollback.
    db.RunAfterCommit(note("outer"));
    ASSERT_EQ(db.BeginTrans(), 0);
    db.RunAfterCommit(note("inner kept"));
    ASSERT_EQ(db.CommitTrans(), 0);
    ASSERT_EQ(db.BeginTrans(), 0);
    db.RunAfterCommit(note("inner undone"));
    ASSERT_EQ(db.RollbackTrans(), 0);
    EXPECT_TRUE(ran.isEmpty()) << "nothing runs before the outermost commit";
    ASSERT_EQ(db.CommitTrans(), 0);
    // The work left runs in the order it was queued: first "outer", then "inner kept".
    EXPECT_EQ(ran, (QStringList{QStringLiteral("outer"), QStringLiteral("inner kept")}));
    ran.clear();

    // An outer rollback, and a disconnect with a transaction open, drop everything queued.
    ASSERT_EQ(db.BeginTrans(), 0);
    db.RunAfterCommit(note("rolled back"));
    ASSERT_EQ(db.RollbackTrans(), 0);
    ASSERT_EQ(db.BeginTrans(), 0);
    db.RunAfterCommit(note("disconnected"));
    EXPECT_EQ(db.Disconnect(), 0);
    // An empty transaction is committed on the new connection, so work that had outlived the
    // rollback or the disconnect would run now and show up in the list.
    ASSERT_EQ(db.BeginTrans(), 0);
    ASSERT_EQ(db.CommitTrans(), 0);
    EXPECT_TRUE(ran.isEmpty()) << qPrintable(ran.join(QLatin1Char(',')));

    // Work that throws is logged; the work after it still runs.
    ASSERT_EQ(db.BeginTrans(), 0);
    db.RunAfterCommit([]() { qm::RaiseError(53, QStringLiteral("File not found"), QStringLiteral("test")); });
    db.RunAfterCommit(note("after the failure"));
    // The data is already committed when the queued work runs, so a failure in that work does not
    // change the status.
    ASSERT_EQ(db.CommitTrans(), 0);
    // The failed piece adds nothing to the list, and the one queued behind it runs all the same.
    EXPECT_EQ(ran, QStringList{QStringLiteral("after the failure")});
}

// A run of rows with the same names: each row stores what assigning its values field by field would, whether
// a value goes in as it stands or is converted, trimmed or refused, and the run survives the statement cache
// being emptied between two rows.
TEST_F(DcuRecords, AddRecordRunsStoreEachRowAsItsValuesAsk)
{
    // Every row uses these names in this order. That makes it a run: the rows differ in their
    // values, not in the columns named.
    const QStringList names = {QStringLiteral("DisplayName"), QStringLiteral("Code"), QStringLiteral("Age"),
                               QStringLiteral("Amount"), QStringLiteral("Active"), QStringLiteral("Born")};
    const QString table = QStringLiteral("tblContacts");
    // The expected text names the storage class beside each value, because a plain comparison
    // would not tell 1 from 1.0 or an empty text from a Null. In Run 2, "  abcd " becomes abc, 2.5
    // becomes the integer 2, the text 3.25 a real, and the whole number 1 becomes 1.0 in Born. In
    // Run 3, a null string is stored as an empty text, "old" and the NaN are refused and leave the
    // defaults 0 and 0.0, and the empty variant becomes Null.
    struct Case {
        QVariantList values;
        const char* expected; // DisplayName|Code|Age|Amount|Active|Born with each value's storage class
    } cases[] = {
        {{QStringLiteral("Run 1"), QStringLiteral("ab"), 7, 12.5, true, 45000.25}, "Run 1:text|ab:text|7:integer|12.5:real|1:integer|45000.25:real"},
        {{QStringLiteral("Run 2"), QStringLiteral("  abcd "), 2.5, QStringLiteral("3.25"), false, 1},
         "Run 2:text|abc:text|2:integer|3.25:real|0:integer|1.0:real"},
        {{QStringLiteral("Run 3"), QString(), QStringLiteral("old"), qQNaN(), 1, QVariant()},
         "Run 3:text|:text|0:integer|0.0:real|1:integer|:null"},
        {{QStringLiteral("Run 4"), QStringLiteral("xyz"), -8, -0.125, true, 2.0}, "Run 4:text|xyz:text|-8:integer|-0.125:real|1:integer|2.0:real"},
    };
    // Counts the rows added, so that the cache is emptied once, between Run 2 and Run 3.
    int round = 0;
    for (const Case& c : cases) {
        const int id = db.AddRecord(names, c.values, table, QStringLiteral("ContactID"));
        ASSERT_GT(id, 0);
        // Joins the six columns and their storage classes into one text. In SQL, joining a Null
        // makes the whole text Null, so ifnull puts an empty text in its place; typeof still
        // reports null.
        ASSERT_EQ(db.RunCommand(QStringLiteral(
                      "SELECT DisplayName || ':' || typeof(DisplayName) || '|' || ifnull(Code, '') || ':' || typeof(Code) || '|' || "
                      "ifnull(Age, '') || ':' || typeof(Age) || '|' || ifnull(Amount, '') || ':' || typeof(Amount) || '|' || "
                      "ifnull(Active, '') || ':' || typeof(Active) || '|' || ifnull(Born, '') || ':' || typeof(Born) "
                      "FROM tblContacts WHERE ContactID=?"),
                  {id}),
                  0);
        EXPECT_EQ(db.RecordSet()->Fields(0).toString(), QString::fromLatin1(c.expected));
        // Empty the statement cache between rows: the next row prepares its insert again.
        if (++round == 2) {
            // Every text has another number in it and so counts as a new statement. 210 of them
            // push the earlier ones out, the insert of the run included. Run 3 and Run 4 then show
            // that the run goes on correctly.
            for (int i = 0; i < 210; ++i)
                ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT %1 AS n").arg(i)), 0);
        }
    }
}
