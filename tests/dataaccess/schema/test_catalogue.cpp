// The template's catalogue against the hand-written list of tables and columns: names, kinds, text sizes,
// defaults and the case-blind comparison of every text column.
#include "expected_catalogue.h"
#include "qmtest.h"
#include "rawdb.h"

#include "qmglobal.h"

#include <QMap>
#include <QRegularExpression>

using qm::test::RawDb;

namespace {

struct ExpectedColumn {
    QString name;
    QString kind; // AutoNumber, Long, Integer, Byte, Double, Single, Date, YesNo, Text, Memo
    // Stays 0 when the catalogue gives no size.
    int limit = 0;
};
using Catalogue = QMap<QString, QList<ExpectedColumn>>; // table -> columns in order

// Each line of the text is a table name, a colon and its columns as "name kind" pairs set apart by
// commas. The HOLDINGS entry is no table but a group of columns that other entries include by
// name. It is put in place in a second pass, so the group may be defined before or after the
// tables that use it.
Catalogue parseExpected()
{
    Catalogue out;
    QString text = QString::fromUtf8(qm::test::kExpectedCatalogue);
    // A line that starts with spaces continues the one before. Joining them first lets the split
    // below see one whole table per line.
    text.replace(QRegularExpression(QStringLiteral("\\n[ ]+")), QStringLiteral(" "));
    QMap<QString, QList<ExpectedColumn>> raw;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const int colon = line.indexOf(QLatin1Char(':'));
        const QString table = line.left(colon).trimmed();
        QList<ExpectedColumn> cols;
        for (QString item : line.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            item = item.trimmed();
            // The placeholder keeps its position in the list, because the columns are later
            // compared in order.
            if (item == QStringLiteral("HOLDINGS")) {
                cols.append({item, {}, 0});
                continue;
            }
            const QStringList parts = item.split(QLatin1Char(' '));
            ExpectedColumn c{parts.at(0), parts.value(1), 0};
            // For example, "Text(50)" becomes kind "Text" with limit 50. Other kinds stay as
            // written, with limit 0.
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^Text\\((\\d+)\\)$")).match(c.kind);
            if (m.hasMatch()) {
                c.kind = QStringLiteral("Text");
                c.limit = m.captured(1).toInt();
            }
            cols.append(c);
        }
        raw.insert(table, cols);
    }
    // take also removes the group from the map, so HOLDINGS is not expected as a table of its own.
    const QList<ExpectedColumn> holdings = raw.take(QStringLiteral("HOLDINGS"));
    for (auto it = raw.begin(); it != raw.end(); ++it) {
        QList<ExpectedColumn> cols;
        for (const ExpectedColumn& c : it.value()) {
            if (c.name == QStringLiteral("HOLDINGS"))
                cols.append(holdings);
            else
                cols.append(c);
        }
        out.insert(it.key(), cols);
    }
    return out;
}

// The kind of column a declared type stands for, and its size for texts.
QString kindOf(const QString& declared, bool primaryKey, int* size)
{
    *size = 0;
    // Upper case makes the match independent of how the type was written: "varchar(50)" gives
    // "Text" and a size of 50. For the other kinds the size stays 0.
    const QString t = declared.toUpper();
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^VARCHAR\\((\\d+)\\)$")).match(t);
    if (m.hasMatch()) {
        *size = m.captured(1).toInt();
        return QStringLiteral("Text");
    }
    // In SQLite an INTEGER primary key is the row number and fills itself in, so the same declared
    // type stands for two kinds and only the key flag tells them apart.
    if (t == QStringLiteral("INTEGER"))
        return primaryKey ? QStringLiteral("AutoNumber") : QStringLiteral("Long");
    static const QMap<QString, QString> kinds = {
        {QStringLiteral("SMALLINT"), QStringLiteral("Integer")}, {QStringLiteral("TINYINT"), QStringLiteral("Byte")},
        {QStringLiteral("DOUBLE"), QStringLiteral("Double")},    {QStringLiteral("FLOAT"), QStringLiteral("Single")},
        {QStringLiteral("DATETIME REAL"), QStringLiteral("Date")}, {QStringLiteral("BOOLEAN"), QStringLiteral("YesNo")},
        {QStringLiteral("TEXT"), QStringLiteral("Memo")},
    };
    // An unlisted type such as BLOB comes back as "?BLOB", which matches no kind of the catalogue
    // and names the culprit in the failure message.
    return kinds.value(t, QStringLiteral("?") + declared);
}

// Opens a new data file for each test. A failed ASSERT in SetUp keeps the test body from running,
// so the tests can use db without checking it.
class CatalogueTest : public qm::test::QmTest {
protected:
    void SetUp() override
    {
        QmTest::SetUp();
        const QString file = freshDataFile();
        ASSERT_FALSE(file.isEmpty());
        db = std::make_unique<RawDb>(file, qm::dataFilePassword());
        ASSERT_TRUE(db->isOpen()) << db->error().toStdString();
    }
    QStringList actualTables()
    {
        QStringList names;
        // The name filter leaves out SQLite's own tables, such as sqlite_sequence. The order
        // matters, since the list is compared as one joined string.
        for (const auto& r : db->rows(QStringLiteral(
                 "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%' ORDER BY name")))
            names << r[0].toString();
        return names;
    }
    // PRAGMA table_info rows: cid, name, type, notnull, dflt_value, pk (the data file speaks SQLite 3.15, which
    // has no table-valued pragma functions).
    QVector<QVector<QVariant>> tableInfo(const QString& table)
    {
        return db->rows(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    }
    std::unique_ptr<RawDb> db;
};

TEST_F(CatalogueTest, TablesAreExactlyTheListedOnes)
{
    QStringList expected = parseExpected().keys();
    expected.sort();
    EXPECT_EQ(actualTables().join(QLatin1Char(',')).toStdString(), expected.join(QLatin1Char(',')).toStdString());
}

TEST_F(CatalogueTest, ColumnsMatchNamesKindsAndSizes)
{
    const Catalogue expected = parseExpected();
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const QString table = it.key();
        SCOPED_TRACE(table.toStdString());
        const auto info = tableInfo(table);
        QStringList actualNames, expectedNames;
        for (const auto& r : info)
            actualNames << r[1].toString();
        for (const ExpectedColumn& c : it.value())
            expectedNames << c.name;
        // The first expected name is replaced by the actual one, so the comparison below cannot
        // fail on it but still checks the other columns.
        if (table == QStringLiteral("tblKeys") && !actualNames.isEmpty())
            expectedNames[0] = actualNames[0]; // its key column's name is free
        // Joined names check the order and the number of columns as well as the names.
        EXPECT_EQ(actualNames.join(QLatin1Char(',')).toStdString(), expectedNames.join(QLatin1Char(',')).toStdString());

        for (const auto& r : info) {
            const QString name = r[1].toString();
            const ExpectedColumn* want = nullptr;
            // KEY in the catalogue stands for whichever column is the primary key (r[5] is the pk
            // field of table_info), so it matches by role instead of by name.
            for (const ExpectedColumn& c : it.value())
                if (c.name == name || (c.name == QStringLiteral("KEY") && r[5].toInt() != 0))
                    want = &c;
            // A column that is not in the list has already failed the comparison of names above,
            // so it is passed over here.
            if (!want)
                continue;
            SCOPED_TRACE(name.toStdString());
            int size = 0;
            const QString kind = kindOf(r[2].toString(), r[5].toInt() != 0, &size);
            if (table == QStringLiteral("tblKeys") && want->name == QStringLiteral("KEY")) {
                EXPECT_EQ(kind, QStringLiteral("AutoNumber"));
                continue;
            }
            EXPECT_EQ(kind, want->kind);
            if (kind == QStringLiteral("Text")) {
                // The listed size is a lower bound: for Text(50) any size from 50 to 255 passes. A
                // listed text without a size needs at least 1.
                EXPECT_GE(size, std::max(want->limit, 1));
                EXPECT_LE(size, 255) << "a text column holds at most 255 characters";
            }
            // Number and Yes/No columns default to 0 (the Active flags of holdings to Yes); texts and dates
            // have no default.
            const QVariant dflt = r[4];
            if (kind == QStringLiteral("Text") || kind == QStringLiteral("Memo") || kind == QStringLiteral("Date")
                || kind == QStringLiteral("AutoNumber")) {
                // table_info gives NULL for a column without a default, which RawDb turns into an
                // invalid variant.
                EXPECT_FALSE(dflt.isValid()) << dflt.toString().toStdString();
            } else if (name == QStringLiteral("Active")
                       && (table == QStringLiteral("tblProperties") || table == QStringLiteral("tblAssets"))) {
                EXPECT_EQ(dflt.toString(), QStringLiteral("1"));
            } else {
                // table_info returns the default as its SQL text, so it is compared with the
                // string "0" and not with a number.
                EXPECT_EQ(dflt.toString(), QStringLiteral("0"));
            }
        }
    }
}

// table_info does not report collations, so the test searches the stored CREATE TABLE text for
// each text column.
TEST_F(CatalogueTest, EveryTextColumnComparesWithoutCase)
{
    for (const QString& table : actualTables()) {
        const QString sql = db->value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name=?"), {table}).toString();
        for (const auto& r : tableInfo(table)) {
            const QString type = r[2].toString().toUpper();
            if (!type.startsWith(QStringLiteral("VARCHAR")) && type != QStringLiteral("TEXT"))
                continue;
            // Name and type are escaped because the brackets in a type such as VARCHAR(50) would
            // otherwise form a group in the pattern and not match themselves.
            const QRegularExpression re(QStringLiteral("\"%1\" %2 COLLATE NOCASE")
                                            .arg(QRegularExpression::escape(r[1].toString()),
                                                 QRegularExpression::escape(r[2].toString())));
            EXPECT_TRUE(re.match(sql).hasMatch()) << table.toStdString() << "." << r[1].toString().toStdString();
        }
    }
}

TEST_F(CatalogueTest, TemplateTextsFitTheirColumns)
{
    for (const QString& table : actualTables()) {
        for (const auto& r : tableInfo(table)) {
            int size = 0;
            // The key flag only matters for INTEGER columns, so false will do here. Memo columns
            // have no size and are skipped.
            if (kindOf(r[2].toString(), false, &size) != QStringLiteral("Text"))
                continue;
            // SQLite does not enforce the size in VARCHAR(50) and would store 60 characters
            // without complaint, so the stored texts are measured. An empty table gives NULL,
            // which reads as 0 and passes.
            const int longest = db->value(QStringLiteral("SELECT max(length(\"%1\")) FROM \"%2\"")
                                              .arg(r[1].toString(), table)).toInt();
            EXPECT_LE(longest, size) << table.toStdString() << "." << r[1].toString().toStdString();
        }
    }
}

TEST_F(CatalogueTest, QueriedColumnsHaveIndexes)
{
    struct Case { const char* table; const char* column; };
    const Case cases[] = {
        {"tblTransactions", "AccountID"}, {"tblTransactions", "TransactionDate"}, {"tblTransactions", "SpID"},
        {"tblTransactions", "CategoryID"}, {"tblScheduledItems", "AccountID"}, {"tblAgreements", "PropertyID"},
        {"tblPortfolioContents", "PortfolioID"}, {"tblContacts", "DisplayName"}, {"tblTasks", "PropertyID"},
        {"tblJournal", "PropertyID"}, {"tblInventory", "PropertyID"}, {"tblProperties", "TransactionAccountID"},
        {"tblAssets", "TransactionAccountID"}, {"tblLoans", "TransactionAccountID"}, {"tblCategory", "Display"},
        {"tblSubcategory", "CategoryID"}, {"lutSelectionLookup", "Type"},
    };
    for (const Case& c : cases) {
        // The column leads some index of its table.
        bool found = false;
        for (const auto& index : db->rows(QStringLiteral("PRAGMA index_list(\"%1\")").arg(QString::fromLatin1(c.table)))) {
            // Field 1 of index_list is the index name, and field 2 in the first row of index_info
            // is its leading column. Only that one counts: an index on (A, B) serves a search by
            // A, but not a search by B alone.
            const auto first = db->rows(QStringLiteral("PRAGMA index_info(\"%1\")").arg(index[1].toString()));
            found = found || (!first.isEmpty() && first[0][2].toString() == QString::fromLatin1(c.column));
        }
        EXPECT_TRUE(found) << c.table << "." << c.column;
    }
}

} // namespace
