// The recordset: moving through a static snapshot, and edits, new rows and deletions written back to the
// base table by rowid, in single-table and joined results.
#include "dcutest.h"

using DcuRecordset = DcuTest;

// Positions count from 1, while value() takes a row index from 0. Stepping past either end with
// Move parks the cursor at BOF or EOF, but a further step back from BOF throws.
TEST_F(DcuRecordset, Navigation)
{
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM tblContacts ORDER BY ContactID")), 0);
    clsRecordset* rs = db.RecordSet();
    EXPECT_FALSE(rs->Bof());
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    rs->MoveLast();
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    EXPECT_EQ(rs->Fields(QStringLiteral("DisplayName")).toString(), QStringLiteral("Carol"));
    rs->Move(-2);
    EXPECT_EQ(rs->Fields(QStringLiteral("DisplayName")).toString(), QStringLiteral("Alice"));
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    EXPECT_EQ(rs->AbsolutePosition(), clsRecordset::adPosBOF);
    EXPECT_THROW(rs->MovePrevious(), qm::QmError);
    // From BOF, a move of 10 over three rows overshoots and stops at EOF without throwing.
    // setAbsolutePosition is stricter: 4 is one past the last row and throws.
    rs->Move(10);
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(rs->AbsolutePosition(), clsRecordset::adPosEOF);
    rs->setAbsolutePosition(2);
    EXPECT_EQ(rs->Fields(QStringLiteral("DisplayName")).toString(), QStringLiteral("Bob"));
    EXPECT_THROW(rs->setAbsolutePosition(4), qm::QmError);
    // Row index 2 is the third row, Carol with age 50, read while the cursor stands on Bob at
    // position 2.
    EXPECT_EQ(rs->value(2, rs->FieldIndex(QStringLiteral("Age"))).toInt(), 50);
    EXPECT_EQ(rs->FieldName(0), QStringLiteral("ContactID")); // the layer's own rowid stays hidden
    EXPECT_EQ(rs->FieldCount(), 9);

    // The pointer taken from the first query is used again without another RecordSet() call, so
    // running a command must refill the current recordset in place and not replace the object.
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM tblContacts WHERE 0")), 0);
    EXPECT_TRUE(rs->Eof());
    EXPECT_TRUE(rs->Bof());
    EXPECT_EQ(rs->RecordCount(), 0);
    // Moving in an empty result must be harmless. With BOF and EOF both true, the position is
    // neither of their two constants but adPosUnknown.
    rs->MoveFirst();
    rs->MoveLast();
    EXPECT_EQ(rs->AbsolutePosition(), clsRecordset::adPosUnknown);

    // A closed recordset is told apart from an empty one: even asking for Eof throws.
    rs->Close();
    EXPECT_THROW(rs->Eof(), qm::QmError);
}

// ContactID is left out of the SELECT, so the changes can reach the right contacts only through
// the rowid the layer carries along. The result holds Bob (40) and then Carol (50).
TEST_F(DcuRecordset, EditWritesBackByRowid)
{
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT DisplayName, Age FROM tblContacts WHERE Age >= ? ORDER BY Age"), {40}), 0);
    clsRecordset* rs = db.RecordSet();
    rs->setFields(QStringLiteral("Age"), 41);
    EXPECT_EQ(rs->EditMode(), clsRecordset::adEditInProgress);
    EXPECT_EQ(rs->Fields(QStringLiteral("Age")).toInt(), 41);
    rs->MoveNext(); // moving off the row saves it
    EXPECT_EQ(rs->EditMode(), clsRecordset::adEditNone);
    // The cursor is now on Carol. Cancelling drops the pending name and brings back the value read
    // from the table, so the later Update writes only the age.
    rs->setFields(QStringLiteral("DisplayName"), QStringLiteral("Caroline"));
    rs->CancelUpdate();
    EXPECT_EQ(rs->Fields(QStringLiteral("DisplayName")).toString(), QStringLiteral("Carol"));
    rs->setFields(QStringLiteral("Age"), 51);
    rs->Update();
    // Checked in the table and not in the snapshot: Bob went from 40 to 41 through MoveNext, Carol
    // from 50 to 51 through Update. The next check shows that Alice, outside the result, kept her
    // 30.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblContacts WHERE (ContactID=2 AND Age=41) OR (ContactID=3 AND Age=51)")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblContacts WHERE ContactID=1 AND Age=30")), 1);
    // A value the column refuses leaves the field as it was.
    EXPECT_THROW(rs->setFields(QStringLiteral("DisplayName"), QString(51, QLatin1Char('x'))), qm::QmError);
    // The refusal comes from setFields itself, before any Update, so the 51 saved earlier is still
    // what the field reads.
    EXPECT_THROW(rs->setFields(QStringLiteral("Age"), QStringLiteral("old")), qm::QmError);
    EXPECT_EQ(rs->Fields(QStringLiteral("Age")).toInt(), 51);
}

// Only DisplayName is given. After Update the same recordset must show what the database filled
// in, without running the query again: key 4 after the existing 1 to 3, and 0 for Age. The new row
// also becomes the current one, at position 4.
TEST_F(DcuRecordset, AddNewShowsTheKeyAndDefaults)
{
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM tblContacts")), 0);
    clsRecordset* rs = db.RecordSet();
    rs->AddNew();
    EXPECT_EQ(rs->EditMode(), clsRecordset::adEditAdd);
    rs->setFields(QStringLiteral("DisplayName"), QStringLiteral("Dan"));
    rs->Update();
    EXPECT_EQ(rs->Fields(QStringLiteral("ContactID")).toInt(), 4);
    EXPECT_EQ(rs->Fields(QStringLiteral("Age")).toInt(), 0);
    EXPECT_EQ(rs->RecordCount(), 4);
    EXPECT_EQ(rs->AbsolutePosition(), 4);
    // Cancelling a new row returns to the row that was current before AddNew, here Dan, and leaves
    // nothing in the table, so the count stays at 4.
    rs->AddNew();
    rs->setFields(QStringLiteral("DisplayName"), QStringLiteral("Never"));
    rs->CancelUpdate();
    EXPECT_EQ(rs->Fields(QStringLiteral("DisplayName")).toString(), QStringLiteral("Dan"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblContacts")), 4);

    // A keyless table is written by rowid as well.
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM System")), 0);
    // Setting a field starts an edit on the current row with no separate call, so this needs
    // System to hold a row already.
    rs->setFields(QStringLiteral("UIP"), QStringLiteral("hash"));
    rs->Update();
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM System WHERE UIP='hash'")), 1);
}

// Delete leaves the cursor on the deleted row, where reading a field throws until the next move.
// MoveNext must therefore follow each Delete. If Delete itself advanced, this loop would skip
// every second row and count 2, not 3.
TEST_F(DcuRecordset, DeleteInALoopDeletesEveryRow)
{
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM tblContacts WHERE Age > ?"), {0}), 0);
    clsRecordset* rs = db.RecordSet();
    int deleted = 0;
    while (!rs->Eof()) {
        rs->Delete();
        EXPECT_THROW(rs->Fields(QStringLiteral("Age")), qm::QmError);
        ++deleted;
        rs->MoveNext();
    }
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblContacts")), 0);
}

// With Bob deleted from Alice, Bob, Carol, the numbering closes up: Carol moves from position 3 to
// 2 and from row index 2 to 1. Moves in both directions step over the gap, and the same snapshot
// is used throughout.
TEST_F(DcuRecordset, PositionsSkipDeletedRows)
{
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM tblContacts ORDER BY ContactID")), 0);
    clsRecordset* rs = db.RecordSet();
    rs->MoveNext();
    rs->Delete(); // Bob
    rs->MoveFirst();
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    rs->MoveNext();
    EXPECT_EQ(rs->Fields(QStringLiteral("DisplayName")).toString(), QStringLiteral("Carol"));
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->value(1, rs->FieldIndex(QStringLiteral("DisplayName"))).toString(), QStringLiteral("Carol"));
    rs->MovePrevious();
    EXPECT_EQ(rs->Fields(QStringLiteral("DisplayName")).toString(), QStringLiteral("Alice"));
}

TEST_F(DcuRecordset, JoinedResultIsWrittenTableByTableWhereTheKeyIsThere)
{
    // Both ProjectID and ContactID are selected, which is what lets columns of both tables be
    // edited. The first row joins project 1 to contact 1.
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT p.ProjectID, p.Title, c.DisplayName, c.ContactID FROM tblProjects p "
                                           "JOIN tblContacts c ON c.ContactID = p.ContactID ORDER BY p.ProjectID")),
              0);
    clsRecordset* rs = db.RecordSet();
    ASSERT_EQ(rs->RecordCount(), 2);
    EXPECT_TRUE(rs->isFieldUpdatable(rs->FieldIndex(QStringLiteral("Title"))));
    EXPECT_TRUE(rs->isFieldUpdatable(rs->FieldIndex(QStringLiteral("DisplayName"))));
    rs->setFields(QStringLiteral("Title"), QStringLiteral("New roof"));
    rs->setFields(QStringLiteral("DisplayName"), QStringLiteral("Alicia"));
    // One Update has to write two tables: the title goes to tblProjects and the name to
    // tblContacts, each to its own row.
    rs->Update();
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblProjects WHERE ProjectID=1 AND Title='New roof'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblContacts WHERE ContactID=1 AND DisplayName='Alicia'")), 1);
    // A joined row has no single table to insert into or delete from, so both calls are refused
    // although its fields can be edited.
    EXPECT_THROW(rs->AddNew(), qm::QmError);
    EXPECT_THROW(rs->Delete(), qm::QmError);

    // Without the contact's key its columns are read-only; computed columns always are.
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT p.ProjectID, p.Title, c.DisplayName, upper(p.Title) AS T FROM "
                                           "tblProjects p JOIN tblContacts c ON c.ContactID = p.ContactID")),
              0);
    EXPECT_TRUE(rs->isFieldUpdatable(rs->FieldIndex(QStringLiteral("Title"))));
    EXPECT_FALSE(rs->isFieldUpdatable(rs->FieldIndex(QStringLiteral("DisplayName"))));
    EXPECT_FALSE(rs->isFieldUpdatable(rs->FieldIndex(QStringLiteral("T"))));
    EXPECT_THROW(rs->setFields(QStringLiteral("DisplayName"), QStringLiteral("x")), qm::QmError);
    // A field can be asked for by the table's real name although the query calls the table p. The
    // value is the one saved through the earlier result.
    EXPECT_EQ(rs->Fields(QStringLiteral("tblProjects.Title")).toString(), QStringLiteral("New roof"));
}

// A row of these results need not stand for one row of a base table, so there is no rowid to write
// back to. The four texts cover DISTINCT, GROUP BY, an aggregate without GROUP BY, and UNION.
TEST_F(DcuRecordset, GroupedAndDistinctResultsAreReadOnly)
{
    const QString texts[] = {QStringLiteral("SELECT DISTINCT Age FROM tblContacts"),
                             QStringLiteral("SELECT Code, count(*) AS N FROM tblContacts GROUP BY Code"),
                             QStringLiteral("SELECT max(Age) AS M, DisplayName FROM tblContacts"),
                             QStringLiteral("SELECT Title FROM tblProjects UNION SELECT DisplayName FROM tblContacts")};
    for (const QString& sql : texts) {
        ASSERT_EQ(db.RunCommand(sql), 0) << sql.toStdString();
        clsRecordset* rs = db.RecordSet();
        EXPECT_GT(rs->RecordCount(), 0);
        // Every field is checked, since plain columns must be refused too: DisplayName beside
        // max(Age) looks like an ordinary column but belongs to an aggregated row.
        for (int i = 0; i < rs->FieldCount(); ++i)
            EXPECT_FALSE(rs->isFieldUpdatable(i)) << sql.toStdString();
    }
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT DISTINCT Age FROM tblContacts")), 0);
    EXPECT_EQ(db.RecordSet()->RecordCount(), 3);
    // Sorting by a column's place still sorts by that column.
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT DisplayName, Age FROM tblContacts ORDER BY 2 DESC")), 0);
    // Column 2 is Age, so descending order puts the age of 50, Carol, first.
    EXPECT_EQ(db.RecordSet()->Fields(QStringLiteral("DisplayName")).toString(), QStringLiteral("Carol"));
}

// After Update the fields read back in their stored form and not as the QDate and bool that were
// set: true becomes 1, and a date becomes its count of days from 30 December 1899.
TEST_F(DcuRecordset, TypedValuesAreStoredAsTheDataFileHoldsThem)
{
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM tblContacts WHERE ContactID=1")), 0);
    clsRecordset* rs = db.RecordSet();
    rs->setFields(QStringLiteral("Born"), QDate(1990, 5, 17));
    rs->setFields(QStringLiteral("Active"), true);
    rs->Update();
    EXPECT_EQ(rs->Fields(QStringLiteral("Active")).toInt(), 1);
    EXPECT_DOUBLE_EQ(rs->Fields(QStringLiteral("Born")).toDouble(), 33010.0); // OLE date of 17 May 1990
    // A date bound as a parameter must be converted the same way as one set through a field. If it
    // were not, the comparison with the stored 33010 would find no row.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblContacts WHERE Born = ?"), {QDate(1990, 5, 17)}), 1);
}

// The shared pointer keeps the first recordset alive past Disconnect, so the test can ask it
// directly whether it was closed.
TEST_F(DcuRecordset, ClosingTheConnectionClosesItsRecordsets)
{
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM tblContacts")), 0);
    std::shared_ptr<clsRecordset> held = db.RecordSetShared();
    // Switching to another slot keeps the second query from refilling the held recordset, so two
    // are open when the connection goes. Disconnect must close both, not just the current one.
    db.setCurrentRecordset(2);
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM tblProjects")), 0);
    db.Disconnect();
    EXPECT_FALSE(held->isOpen());
    EXPECT_FALSE(db.RecordSet()->isOpen());
}

// A large result holds every value as stored: texts repeated down a column and texts that differ (more than
// the reader keeps at hand, long ones, accented ones, empty ones and NULLs), across many rows, and a row
// added after them.
TEST_F(DcuRecordset, LargeResultKeepsEveryValue)
{
    const int rows = 5000;
    // The text depends only on i, so the reading loop can work out the expected value again
    // without storing it. Case 1 gives 60 different texts (i % 300 runs 1, 6, ... 296), while case
    // 2 gives a different long text for each row. Case 3 is a valid QVariant holding an empty
    // text, and the default is an invalid one standing for NULL.
    auto memo = [](int i) -> QVariant {
        switch (i % 5) {
        case 0: return QStringLiteral("Rent");
        case 1: return QStringLiteral("Réparation n°%1").arg(i % 300);
        case 2: return QString(70 + i % 7, QLatin1Char('m')) + QString::number(i);
        case 3: return QString();
        default: return QVariant();
        }
    };
    // One transaction spans all the inserts; without it each of the 5000 would be committed on its
    // own.
    ASSERT_EQ(db.RunCommand(QStringLiteral("BEGIN")), 0);
    for (int i = 0; i < rows; ++i) {
        const QVariant m = memo(i);
        // An invalid QVariant is passed on as a nullptr variant to store NULL, which keeps it
        // apart from the empty text of case 3.
        ASSERT_EQ(db.RunCommand(QStringLiteral("INSERT INTO tblContacts (DisplayName, Memo, Age, Amount) "
                                               "VALUES (?, ?, ?, ?)"),
                                {QStringLiteral("P%1").arg(i), m.isValid() ? m : QVariant::fromValue(nullptr),
                                 i, i * 0.25}),
                  0);
    }
    ASSERT_EQ(db.RunCommand(QStringLiteral("COMMIT")), 0);

    // Keys above 3 leave out the three contacts that were there before, and sorting by key makes
    // row index i the i-th insert.
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM tblContacts WHERE ContactID > 3 ORDER BY ContactID")), 0);
    clsRecordset* rs = db.RecordSet();
    ASSERT_EQ(rs->RecordCount(), rows);
    const int name = rs->FieldIndex(QStringLiteral("DisplayName"));
    const int memoField = rs->FieldIndex(QStringLiteral("Memo"));
    const int age = rs->FieldIndex(QStringLiteral("Age"));
    const int amount = rs->FieldIndex(QStringLiteral("Amount"));
    for (int i = 0; i < rows; ++i) {
        ASSERT_EQ(rs->value(i, name).toString(), QStringLiteral("P%1").arg(i)) << i;
        const QVariant expected = memo(i);
        const QVariant got = rs->value(i, memoField);
        if (!expected.isValid()) {
            ASSERT_TRUE(got.isNull()) << i;
        } else {
            // The type is checked before the text because a NULL also turns into an empty string.
            // Without this check, an empty text that came back as NULL would pass.
            ASSERT_EQ(got.typeId(), QMetaType::QString) << i;
            ASSERT_EQ(got.toString(), expected.toString()) << i;
        }
        ASSERT_EQ(rs->value(i, age).toInt(), i);
        // Multiples of 0.25 in this range are exact in binary, so storing them brings in no
        // rounding.
        ASSERT_DOUBLE_EQ(rs->value(i, amount).toDouble(), i * 0.25);
    }
    rs->AddNew();
    rs->setFields(QStringLiteral("DisplayName"), QStringLiteral("Last"));
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), rows + 1);
    EXPECT_EQ(rs->Fields(QStringLiteral("DisplayName")).toString(), QStringLiteral("Last"));
    // The added row must come after the others without disturbing them: index 4999 still reads
    // P4999.
    EXPECT_EQ(rs->value(rows - 1, name).toString(), QStringLiteral("P%1").arg(rows - 1));
}
