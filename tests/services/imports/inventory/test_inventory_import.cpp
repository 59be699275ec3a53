// The inventory import: the line rules, property lookup, the real-world item lists (whose header lines and
// other columns go through the same rules), broken files and the one-transaction rule.
#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>

#include "clsadoaccess.h"
#include "clsimpinv.h"
#include "factory.h"
#include "inventoryreader.h"
#include "qmglobal.h"
#include "qmdatatest.h"

using qm::inventory::leadingNumber;

namespace {

// The defaults are what an item gets for fields its line does not have. A propertyId of 0 means
// that the item belongs to no property.
struct Item {
    QString description;
    double value = 0;
    QString notes;
    int propertyId = 0;
};

// Unlike the contact tests, these keep no starting count: items() reads the whole table, so they
// rely on an inventory that is empty at the start.
class InventoryImport : public qm::test::QmDataTest {
protected:
    void SetUp() override
    {
        QmDataTest::SetUp();
    }

    QString write(const QByteArray& bytes)
    {
        QFile f(path(QStringLiteral("items.txt")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    // Resets the out values so that a test sees only what this call set. The 826 is passed on as
    // the currency, and items() expects the same number in each row, so the two must be changed
    // together.
    int run(const QString& file)
    {
        imported = -1;
        description.clear();
        return imp.importFile(&db, file, 826, imported, description);
    }

    // Returns the rows in InventoryID order, which is the order of the lines in the file, and
    // checks on the way the three columns that do not come from the file: Currency, Condition and
    // DepreciationType. A NULL value reads as 0, the same as a line without a number.
    QList<Item> items()
    {
        QList<Item> out;
        EXPECT_EQ(db.RunCommand(QStringLiteral("SELECT Description, Value, Notes, PropertyID, Currency, Condition, "
                                               "DepreciationType FROM tblInventory ORDER BY InventoryID")),
                  0);
        for (clsRecordset* rs = db.RecordSet(); rs && !rs->Eof(); rs->MoveNext()) {
            out << Item{rs->Fields(0).toString(), rs->Fields(1).toDouble(), rs->Fields(2).toString(), rs->Fields(3).toInt()};
            EXPECT_EQ(rs->Fields(4).toInt(), 826);
            EXPECT_EQ(rs->Fields(5).toInt(), 1);
            EXPECT_EQ(rs->Fields(6).toInt(), 1);
        }
        return out;
    }

    // The new property's id is returned and serves as the expected propertyId. Call it before the
    // import, which looks the name up while it runs.
    int addProperty(const QString& name)
    {
        return db.AddRecord({QStringLiteral("PropertyName")}, {name}, QStringLiteral("tblProperties"), QStringLiteral("PropertyID"));
    }

    clsImpInv imp;
    int imported = 0;
    QString description;
};

QString realWorld(const char* name) { return qm::test::testDataDir() + QStringLiteral("/realworld/csv/") + QLatin1String(name); }

} // namespace

TEST(InventoryValues, LeadingNumber)
{
    // Blanks and tabs are dropped even between digits, so "1 000" is 1000 and "\t7\t5" is 75.
    // Reading stops at the first character that cannot continue the number: "2011-01-03" gives
    // 2011 and "3.4.5" gives 3.4. Text without a number at its start gives 0, as does an empty
    // string.
    const std::pair<const char*, double> cases[] = {
        {"25", 25}, {"12.50 each", 12.5}, {"1 000", 1000}, {"\t7\t5", 75}, {"abc", 0}, {"", 0}, {"-2", -2},
        {"2011-01-03", 2011}, {"1.5E3", 1500}, {".5", 0.5}, {"3.4.5", 3.4},
    };
    for (const auto& [text, want] : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromLatin1(text)), want) << text;
}

TEST_F(InventoryImport, IsCreatedByItsClassIdentifier)
{
    std::unique_ptr<QObject> o(qm::ComponentFactory::create(QStringLiteral("QMImpInv.clsImpInv")));
    EXPECT_NE(qobject_cast<clsImpInv*>(o.get()), nullptr);
}

TEST_F(InventoryImport, TheLineRules)
{
    const int flat = addProperty(QStringLiteral("Flat 1"));
    ASSERT_GT(flat, 0);
    // The seven lines mix CR, LF and CRLF ends, and the last has none. Only the empty line is
    // passed over, which leaves six items.
    const QByteArray text = "Chair, 25, Blue, flat 1\r"       // CR only; the property name without regard to case
                            "Table\n"                          // no property of the line before
                            "\r\n"
                            "\"Lamp\",12.50 each,`old`,   \r\n" // a blank fourth field: no property
                            "\"Sofa, large\",300\n"            // cut at the comma: "large" is the value
                            "   \n"                            // a line of blanks is an item
                            "Rug,1 000,,Nowhere,extra,fields";
    ASSERT_EQ(run(write(text)), 0) << description.toStdString();
    EXPECT_EQ(imported, 6);
    const QList<Item> got = items();
    // The sofa line splits at each comma into "Sofa, large" and 300 with the quotes removed, so
    // the value is 0 and 300 lands in the notes. For the rug, Nowhere matches no property and
    // gives 0, and the fields after the fourth are ignored.
    const QList<Item> want = {
        {QStringLiteral("Chair"), 25, QStringLiteral("Blue"), flat},
        {QStringLiteral("Table"), 0, QString(), 0},
        {QStringLiteral("Lamp"), 12.5, QStringLiteral("old"), 0},
        {QStringLiteral("Sofa"), 0, QStringLiteral("300"), 0},
        {QString(), 0, QString(), 0},
        {QStringLiteral("Rug"), 1000, QString(), 0},
    };
    // Must end the test on a difference, because the loop reads want[i] for each row that was
    // found.
    ASSERT_EQ(got.size(), want.size());
    for (int i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].description, want[i].description) << i;
        EXPECT_DOUBLE_EQ(got[i].value, want[i].value) << i;
        EXPECT_EQ(got[i].notes, want[i].notes) << i;
        EXPECT_EQ(got[i].propertyId, want[i].propertyId) << i;
    }
}

// Spreadsheet exports begin with their column titles: that line is no item.
TEST_F(InventoryImport, HomeboxSheet)
{
    QM_REQUIRE_TEST_DATA("realworld/csv");
    ASSERT_EQ(run(realWorld("homebox-import-items.csv")), 0) << description.toStdString();
    EXPECT_EQ(imported, 6);
    const QList<Item> got = items();
    ASSERT_EQ(got.size(), 6);
    EXPECT_EQ(got[0].description, QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(got[0].value, 0); // "Garage" is no number
    // Semicolons do not separate fields, so the whole text stays together as the third field.
    EXPECT_EQ(got[0].notes, QStringLiteral("IOT;Home Assistant; Z-Wave"));
    EXPECT_EQ(got[5].description, QStringLiteral("F"));
    EXPECT_EQ(got[5].notes, QStringLiteral("IOT;Home Assistant; Z-Wave"));
    for (const Item& i : got)
        EXPECT_EQ(i.propertyId, 0);
}

TEST_F(InventoryImport, SnipeItConsumables)
{
    QM_REQUIRE_TEST_DATA("realworld/csv");
    // Added before the import so that the fourth field of the third item finds it; the other rows
    // name properties that this test does not add.
    const int ornare = addProperty(QStringLiteral("ornare"));
    ASSERT_EQ(run(realWorld("snipeit-mock-consumables.csv")), 0) << description.toStdString();
    EXPECT_EQ(imported, 100);
    const QList<Item> got = items();
    ASSERT_EQ(got.size(), 100);
    EXPECT_EQ(got[0].description, QStringLiteral("eget"));
    EXPECT_DOUBLE_EQ(got[0].value, 2011); // the number at the start of "2011-01-03"
    EXPECT_EQ(got[0].notes, QStringLiteral("85.91"));
    EXPECT_EQ(got[2].description, QStringLiteral("arcu."));
    EXPECT_EQ(got[2].propertyId, ornare);
    EXPECT_EQ(got[11].description, QStringLiteral("Phasellus")); // line 13: "quis, tristique ac," is cut at its commas
    EXPECT_EQ(got[11].notes, QStringLiteral("70.67"));
    EXPECT_EQ(got[99].description, QStringLiteral("ante")); // the last line, without a line end
    EXPECT_DOUBLE_EQ(got[99].value, 0);
    EXPECT_EQ(got[99].notes, QStringLiteral("2013-12-20"));
}

TEST_F(InventoryImport, AHeaderLineIsSkippedOnlyWhenFirst)
{
    ASSERT_EQ(run(QStringLiteral(QM_TEST_FIXTURES "/inventory-csv-with-header-line.csv")), 0) << description.toStdString();
    const QList<Item> got = items();
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0].description, QStringLiteral("Oak wardrobe"));
    EXPECT_DOUBLE_EQ(got[0].value, 450);
    EXPECT_EQ(got[2].description, QStringLiteral("Spare keys")); // a later text value is an item
    // An empty or missing second field does not make a header. If it did, a list that begins with
    // an item without a value would lose that item.
    EXPECT_FALSE(qm::inventory::isHeaderLine(QStringLiteral("Lamp,,old")));
    EXPECT_FALSE(qm::inventory::isHeaderLine(QStringLiteral("Chair")));
}

TEST_F(InventoryImport, BrokenFilesWriteNothing)
{
    // The length keeps the two zero bytes in the array: 8 for the first line, 2 zeros and 7 for
    // the rest. Both files begin with a good line, so an empty table shows that it was not kept.
    QByteArray binary("Chair,1\n\0\0garbage", 17);
    const QByteArray files[] = {binary, QByteArray("Chair,1\n") + QByteArray(10 * 1024 * 1024, 'x') + "\n"};
    for (const QByteArray& bytes : files) {
        EXPECT_NE(run(write(bytes)), 0);
        EXPECT_EQ(imported, 0);
        EXPECT_FALSE(description.isEmpty());
        EXPECT_TRUE(items().isEmpty());
    }
    EXPECT_NE(run(path(QStringLiteral("missing.txt"))), 0);
    // An empty file is a success here, while the contact import refuses one.
    EXPECT_EQ(run(write(QByteArray())), 0); // an empty list holds no items
    EXPECT_EQ(imported, 0);
}

TEST_F(InventoryImport, ALatin1FileIsRead)
{
    ASSERT_EQ(run(write("Caf\xE9 table,10,\xA3 ten\r\n")), 0);
    const QList<Item> got = items();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].description, QStringLiteral("Caf\u00e9 table"));
    EXPECT_EQ(got[0].notes, QStringLiteral("\u00a3 ten"));
}

TEST_F(InventoryImport, TheFileDialog)
{
    // Marker values: after a cancelled dialog both must be unchanged although the call returns 0.
    int num = 42;
    QString desc = QStringLiteral("untouched");
    dialogs->pushCancel();
    EXPECT_EQ(imp.StartImport(&db, 826, num, desc), 0);
    EXPECT_EQ(num, 42);
    EXPECT_EQ(desc, QStringLiteral("untouched"));
    ASSERT_GE(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Locate inventory text file"));
    EXPECT_TRUE(dialogs->last().filter.contains(QStringLiteral("Quillmoor Files (*.txt *.csv)")));
    EXPECT_TRUE(items().isEmpty());

    // "Chair,25" has a number as its second field, so the first line is an item and not a header,
    // and two items are counted.
    dialogs->push(write("Chair,25\nTable\n"));
    EXPECT_EQ(imp.StartImport(&db, 826, num, desc), 0);
    EXPECT_EQ(num, 2);
}

TEST_F(InventoryImport, ARefusedRowEndsTheImportAndKeepsNothing)
{
    // Four rows are written before the fifth is refused. The trigger's ABORT undoes only its own
    // INSERT, so the table is empty again only if the import rolls back the rest.
    ASSERT_EQ(db.RunCommand(QStringLiteral("CREATE TRIGGER refuseBad BEFORE INSERT ON tblInventory WHEN NEW.Description = 'bad' "
                                           "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")),
              0);
    EXPECT_NE(run(write("one\ntwo\nthree\nfour\nbad\nsix\n")), 0);
    EXPECT_EQ(imported, 0);
    EXPECT_FALSE(description.isEmpty());
    EXPECT_TRUE(items().isEmpty());
}

// Items are handed on line by line as the file is read, never after reading it whole.
TEST(InventoryReader, ItemsArriveWhileTheFileIsStillBeingRead)
{
    const QStringList lines = {QStringLiteral("Description,Value"), QStringLiteral("Sofa,250"), QStringLiteral(""),
                               QStringLiteral("Table,80")};
    int taken = 0;
    QList<int> takenAtItem;
    qm::inventory::readItems(
        [&](QString& line) {
            if (taken >= lines.size())
                return false;
            line = lines.at(taken++);
            return true;
        },
        [&](const qm::inventory::InventoryItem&) { takenAtItem << taken; });
    // The header is the first line taken and gives no item; Sofa arrives when two lines were
    // taken. The empty third line is skipped and Table arrives at four. Unlike the card reader,
    // this one needs no line of look-ahead.
    EXPECT_EQ(takenAtItem, (QList<int>{2, 4}));
}

// The progress follows the file to 100; a Cancel half-way keeps none of the items written so far.
TEST_F(InventoryImport, ProgressRisesAndCancelKeepsNothing)
{
    QByteArray lines;
    for (int i = 0; i < 500; ++i)
        lines += "Chair " + QByteArray::number(i) + ",25\n";
    const QString file = write(lines);

    QList<int> seen;
    imported = -1;
    ASSERT_EQ(imp.importFile(&db, file, 826, [&](int p) { seen << p; return true; }, imported, description), 0);
    EXPECT_EQ(imported, 500);
    EXPECT_FALSE(imp.Cancelled());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.last(), 100);
    ASSERT_EQ(items().size(), 500);

    // Clears the 500 rows of the completed run, so that any row found after the Cancel would come
    // from the cancelled one.
    ASSERT_EQ(db.RunCommand(QStringLiteral("DELETE FROM tblInventory")), 0);
    imported = 42;
    description = QStringLiteral("untouched");
    int calls = 0;
    // Cancels at the first percentage of 50 or more. Below that there are only the values 0 to 49,
    // so more than 100 calls mean that the callback is also called when the percentage has not
    // changed.
    EXPECT_EQ(imp.importFile(&db, file, 826, [&](int p) { ++calls; return p < 50; }, imported, description), 0);
    EXPECT_TRUE(imp.Cancelled());
    EXPECT_GT(calls, 100); // items were written before the Cancel
    EXPECT_EQ(imported, 42);
    EXPECT_EQ(description, QStringLiteral("untouched"));
    EXPECT_TRUE(items().isEmpty());
}
