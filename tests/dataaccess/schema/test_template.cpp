// The empty template "ndb.mdb": encrypted, one System and one settings row, the lookup, currency, country and
// text-message rows and the reserved categories; column defaults; text compared without case.
#include "qmtest.h"
#include "rawdb.h"

#include "clsadoaccess.h"
#include "qmglobal.h"

#include <QFile>

using qm::test::RawDb;

namespace {

// Several tests insert, change or delete rows and leave them so, while others expect empty tables
// and single rows, so each test has to start on the file that its own call of freshDataFile()
// returns. The checks read the tables with plain SQL through RawDb; only the last test goes
// through the program's own data-access class.
class TemplateTest : public qm::test::QmTest {
protected:
    void SetUp() override
    {
        QmTest::SetUp();
        m_file = freshDataFile();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use db
        // without checking it again.
        ASSERT_FALSE(m_file.isEmpty()) << "the build did not stage ndb.mdb";
        db = std::make_unique<RawDb>(m_file, qm::dataFilePassword());
        ASSERT_TRUE(db->isOpen()) << db->error().toStdString();
    }
    // The table name is joined into the text because SQL can't bind a name as a parameter. Callers
    // must therefore pass fixed table names, as the tests here do.
    qint64 count(const QString& table) { return db->value(QStringLiteral("SELECT count(*) FROM ") + table).toLongLong(); }

    QString m_file;
    std::unique_ptr<RawDb> db;
};

TEST_F(TemplateTest, IsEncryptedAndNeedsThePassword)
{
    // An unencrypted SQLite 3 file starts with this readable text in its 16-byte header. Its
    // absence shows that even the first page is encrypted.
    QFile f(m_file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.read(16).startsWith("SQLite format 3"));
    // SetUp has already opened the same file with the right password, so a refusal here comes from
    // the password and not from a missing or damaged file.
    RawDb wrong(m_file, QStringLiteral("not the password"));
    EXPECT_FALSE(wrong.isOpen());
}

TEST_F(TemplateTest, SystemAndSettingsHoldOneRowEach)
{
    const auto system = db->rows(QStringLiteral("SELECT Version, UIP FROM System"));
    ASSERT_EQ(system.size(), 1);
    EXPECT_TRUE(system[0][0].toString().startsWith(QLatin1Char('2')));
    EXPECT_TRUE(system[0][1].toString().isEmpty());

    const auto settings = db->rows(QStringLiteral(
        "SELECT DefaultCurrency, DefaultCountry, DefaultOwnerID, DefaultAutoRemindInterval, DefaultTaxYearStart, "
        "DefaultInflation, DefaultAnnuityRate, NextTranAcc FROM tblSettings"));
    ASSERT_EQ(settings.size(), 1);
    // The currency and country are stored as lookup codes, not as texts.
    // CurrenciesCountriesAndTextMessageCodes checks that currency 24 is GBP and country 36 is the
    // United Kingdom, so these defaults and those rows have to change together.
    EXPECT_EQ(settings[0][0].toInt(), 24);
    EXPECT_EQ(settings[0][1].toInt(), 36);
    EXPECT_EQ(settings[0][2].toInt(), -1);
    EXPECT_EQ(settings[0][3].toInt(), -30);
    // Dates are day counts from 30 December 1899. 1 January 2000 is 36526; 31 + 29 + 31 days lead
    // to 1 April at 36617, and 5 more to 6 April at 36622.
    EXPECT_DOUBLE_EQ(settings[0][4].toDouble(), 36622.0); // 6 April 2000
    EXPECT_DOUBLE_EQ(settings[0][5].toDouble(), 0.025);
    EXPECT_DOUBLE_EQ(settings[0][6].toDouble(), 0.05);
    EXPECT_GE(settings[0][7].toInt(), 1);
}

TEST_F(TemplateTest, DataTablesAreEmpty)
{
    for (const char* table : {"tblProperties", "tblAssets", "tblAgreements", "tblPortfolioList",
                              "tblPortfolioContents", "tblLoans", "tblInventory", "tblKeys", "tblImages",
                              "tblTransactions", "tblScheduledItems", "tblAutoTasks", "tblContacts", "tblTasks",
                              "tblProjects", "tblJournal", "tblInvoices"})
        EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
}

TEST_F(TemplateTest, LookupRowsOthersRelyOn)
{
    // The codes are fixed, while most texts may be reworded. A display text is given just where
    // the wording itself must stay as it is.
    struct Case { int type; int value; const char* display; }; // display nullptr: any text
    const Case cases[] = {
        {1, 2, nullptr},  {3, 1, nullptr},  {3, 2, nullptr}, {3, 3, nullptr},  {3, 7, nullptr},
        {3, 12, nullptr}, {3, 13, nullptr}, {3, 52, nullptr}, {3, 365, nullptr}, {4, 1, nullptr},
        {6, 1, "Not started"}, {6, 3, nullptr}, {6, 5, nullptr}, {6, 6, "Completed"}, {7, 1, nullptr},
        {7, 2, nullptr}, {7, 3, nullptr}, {14, 1, nullptr}, {14, 3, nullptr}, {15, 1, nullptr},
        {15, 2, nullptr}, {15, 3, nullptr}, {17, 1, "Property"}, {17, 4, "Cash or Bank Account"},
        {18, 2, nullptr}, {18, 3, nullptr}, {18, 4, nullptr}, {18, 6, nullptr}, {7, 1, "Low"}, {7, 3, "High"},
    };
    for (const Case& c : cases) {
        const auto r = db->rows(QStringLiteral("SELECT Display FROM lutSelectionLookup WHERE Type=? AND Value=?"),
                                {c.type, c.value});
        // Exactly one row means that the code is present and also that it isn't stored twice under
        // the same list.
        ASSERT_EQ(r.size(), 1) << "list " << c.type << " code " << c.value;
        EXPECT_FALSE(r[0][0].toString().isEmpty());
        if (c.display) {
            EXPECT_EQ(r[0][0].toString(), QString::fromUtf8(c.display)) << "list " << c.type << " code " << c.value;
        }
    }
    // This entry is looked up by its text, so its code is left open and the wording is what must
    // not change.
    EXPECT_EQ(db->value(QStringLiteral("SELECT count(*) FROM lutSelectionLookup WHERE Type=17 AND Display=?"),
                        {QStringLiteral("Cash or Savings")}).toInt(), 1);
    // Every list the program reads has rows; no row belongs to a list nobody reads.
    for (int type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 15, 17, 18, 19})
        EXPECT_GT(db->value(QStringLiteral("SELECT count(*) FROM lutSelectionLookup WHERE Type=?"), {type}).toInt(), 0)
            << "list " << type;
    // These are the numbers left out of the loop above between 1 and 19. A new list that takes one
    // of them has to be moved from here into the loop.
    EXPECT_EQ(db->value(QStringLiteral("SELECT count(*) FROM lutSelectionLookup WHERE Type IN (11,12,13,16)")).toInt(), 0);
    // The asset-type report reads list 17 in stored order and takes row k as code k + 1.
    const auto assetTypes = db->rows(QStringLiteral("SELECT Value FROM lutSelectionLookup WHERE Type=17"));
    // The query has no ORDER BY because the stored order is what is being tested; sorting would
    // hide a misplaced row. For k = 3 the code must be 4, which the cases above name "Cash or Bank
    // Account".
    for (int k = 0; k < assetTypes.size(); ++k)
        EXPECT_EQ(assetTypes[k][0].toInt(), k + 1);
    // The frequency list offers the one-off code and only codes whose next date can be computed.
    EXPECT_EQ(db->value(QStringLiteral("SELECT count(*) FROM lutSelectionLookup WHERE Type=3 AND Value=-1")).toInt(), 1);
    // The cases above require each of the codes 1, 2, 3, 7, 12, 13, 52 and 365 once, and the line
    // before requires -1 once. With this check the list holds exactly those nine codes, so a new
    // frequency must be added in both places.
    EXPECT_EQ(db->value(QStringLiteral(
        "SELECT count(*) FROM lutSelectionLookup WHERE Type=3 AND Value NOT IN (-1,1,2,3,7,12,13,52,365)")).toInt(), 0);
}

TEST_F(TemplateTest, CurrenciesCountriesAndTextMessageCodes)
{
    const auto pound = db->rows(QStringLiteral("SELECT Display, Description, Symbol, DollarRate FROM lutISOCurrency WHERE Value=24"));
    ASSERT_EQ(pound.size(), 1);
    EXPECT_EQ(pound[0][0].toString(), QStringLiteral("GBP"));
    EXPECT_EQ(pound[0][2].toString(), QStringLiteral("£"));
    EXPECT_GT(pound[0][3].toDouble(), 0.0);
    const auto dollar = db->rows(QStringLiteral("SELECT Display, DollarRate FROM lutISOCurrency WHERE Value=68"));
    ASSERT_EQ(dollar.size(), 1);
    EXPECT_EQ(dollar[0][0].toString(), QStringLiteral("USD"));
    // The dollar is the unit in which DollarRate is expressed, so its own rate has to be exactly
    // 1.
    EXPECT_DOUBLE_EQ(dollar[0][1].toDouble(), 1.0);
    // NULL needs its own test: in SQL the comparison NULL<=0 is not true, so a currency without a
    // rate would otherwise go uncounted.
    EXPECT_EQ(db->value(QStringLiteral("SELECT count(*) FROM lutISOCurrency WHERE DollarRate IS NULL OR DollarRate<=0")).toInt(), 0);
    // The inner query yields one row for each currency text that occurs more than once, and the
    // outer one counts those rows. Zero therefore means that no text is repeated.
    EXPECT_EQ(db->value(QStringLiteral("SELECT count(*) FROM (SELECT Display FROM lutISOCurrency GROUP BY Display HAVING count(*)>1)")).toInt(), 0);

    EXPECT_EQ(db->value(QStringLiteral("SELECT Display FROM lutISOCountry WHERE Value=36")).toString(),
              QStringLiteral("United Kingdom"));
    EXPECT_GT(count(QStringLiteral("tblSMSCodes")), 0);
    EXPECT_FALSE(db->value(QStringLiteral("SELECT ResponseMeaning FROM tblSMSCodes WHERE ResponseCode=-1")).toString().isEmpty());
}

TEST_F(TemplateTest, ReservedAndPresetCategories)
{
    // Type 6 is "special": rows the program writes itself, which no category report lists. The taxable income
    // is tax-related, the deposit and sale proceeds are not; the capital spend is "Improvements", never the
    // purchase price itself.
    struct Case { int id; const char* display; int type; bool reserved; bool tax; bool capital; };
    const Case cases[] = {
        {414, "Acquisition cost[special]", 6, true, false, false},
        {430, "Loan payment[special]", 3, true, true, false},
        {435, "Valuation change[special]", 6, true, false, false},
        {436, "Account Adjustment", 6, true, false, false},
        {2, nullptr, 3, false, true, false},   // maintenance
        {21, "Improvements", 3, false, false, true},
        {12, "Rent", 2, false, true, false},
        {13, nullptr, 2, false, true, false},  // service charges received
        {14, nullptr, 2, false, true, false},  // interest received
        {18, nullptr, 2, false, true, false},  // other income
        {17, "Sale proceeds", 2, false, false, false},
        {315, nullptr, 2, false, false, false}, // refundable deposit
        {29, "Tenant", 7, false, false, false},
        {33, "Letting Agent", 7, false, false, false},
        {48, "Builder", 7, false, false, false},
        {53, "Handyman", 7, false, false, false},
    };
    for (const Case& c : cases) {
        const auto r = db->rows(QStringLiteral("SELECT Display, CategoryType, Reserved, TaxDeductable, PurchaseCostAdj FROM tblCategory "
                                               "WHERE CategoryID=?"),
                                {c.id});
        ASSERT_EQ(r.size(), 1) << c.id;
        if (c.display) {
            EXPECT_EQ(r[0][0].toString(), QString::fromUtf8(c.display));
        }
        EXPECT_EQ(r[0][1].toInt(), c.type) << c.id;
        // Flags are compared as zero or non-zero, so a row that stores true as -1 passes just like
        // one that stores 1.
        EXPECT_EQ(r[0][2].toInt() != 0, c.reserved) << c.id;
        EXPECT_EQ(r[0][3].toInt() != 0, c.tax) << c.id;
        EXPECT_EQ(r[0][4].toInt() != 0, c.capital) << c.id;
    }
    // The loop has shown that category 21 carries this flag, so a total of one means that no other
    // category does.
    EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM tblCategory WHERE PurchaseCostAdj<>0")).toInt(), 1) << "only Improvements";
    EXPECT_NE(db->value(QStringLiteral("SELECT TaxDeductable FROM tblSubcategory WHERE SubcategoryID=28")).toInt(), 0) << "rent arrears paid";
    EXPECT_NE(db->value(QStringLiteral("SELECT TaxDeductable FROM tblSubcategory WHERE SubcategoryID=291")).toInt(), 0) << "loan interest";
    // Category 430, the parent of both loan subcategories, is itself marked as tax-related. Loan
    // capital is not, so a reader has to take the subcategory's own flag and can't infer it from
    // the parent.
    EXPECT_EQ(db->value(QStringLiteral("SELECT TaxDeductable FROM tblSubcategory WHERE SubcategoryID=292")).toInt(), 0) << "loan capital";
    for (int id : {430, 435})
        EXPECT_NE(db->value(QStringLiteral("SELECT Reserved FROM tblCategory WHERE CategoryID=?"), {id}).toInt(), 0) << id;
    for (int id : {291, 292}) {
        const auto r = db->rows(QStringLiteral("SELECT CategoryID, Reserved FROM tblSubcategory WHERE SubcategoryID=?"), {id});
        ASSERT_EQ(r.size(), 1) << id;
        EXPECT_EQ(r[0][0].toInt(), 430);
        EXPECT_NE(r[0][1].toInt(), 0);
    }
    // Found by name: each exactly once, reserved, of the type its readers ask for.
    struct Named { const char* display; int type; };
    for (const Named& n : {Named{"Account Adjustment", 6}, Named{"Lender", 7}, Named{"SMS text sent", 1}}) {
        const auto r = db->rows(QStringLiteral("SELECT CategoryType, Reserved FROM tblCategory WHERE Display=?"),
                                {QString::fromUtf8(n.display)});
        ASSERT_EQ(r.size(), 1) << n.display;
        EXPECT_EQ(r[0][0].toInt(), n.type) << n.display;
        EXPECT_NE(r[0][1].toInt(), 0) << n.display;
    }
    // Names are unique without regard to case.
    EXPECT_EQ(db->value(QStringLiteral("SELECT count(*) FROM (SELECT Display FROM tblCategory GROUP BY Display COLLATE NOCASE HAVING count(*)>1)")).toInt(), 0);
}

TEST_F(TemplateTest, ColumnDefaultsHoldForPartialRows)
{
    // Just the name is given, so every other value read below comes from the table definition and
    // not from the statement.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO tblProperties (PropertyName) VALUES ('12 Mill Lane')")));
    const auto p = db->rows(QStringLiteral(
        "SELECT Active, AgreementID, FireCompliantReminderID, GasCompliantReminderID, ElectricalCompliantReminderID, "
        "AvailableToRentFromReminderID, ContentsExpiryReminderID, BuildingExpiryReminderID, Garden, CurrentValue, "
        "Address1, AquisitionDate FROM tblProperties"));
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0][0].toInt(), 1);
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(p[0][i].toInt(), 0) << i;
    // A column with REAL affinity turns even a whole-number default into a floating-point value,
    // so a zero amount must come back as a double and not as an integer.
    EXPECT_EQ(p[0][9].typeId(), QMetaType::Double) << "money columns keep REAL values";
    EXPECT_FALSE(p[0][10].isValid()) << "texts have no default";
    EXPECT_FALSE(p[0][11].isValid()) << "dates have no default";

    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO tblAssets (AssetName) VALUES ('Savings')")));
    // No WHERE is needed: the template has no assets, so the row just added is the only one.
    EXPECT_EQ(db->value(QStringLiteral("SELECT Active FROM tblAssets")).toInt(), 1);

    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO tblContacts (DisplayName) VALUES ('Ann Lee')")));
    const auto c = db->rows(QStringLiteral(
        "SELECT ContractorFlag, VATRegistered, SmokerFlag, PetsFlag, ChildrenFlag, PropertyID, Quality FROM tblContacts"));
    ASSERT_EQ(c.size(), 1);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(c[0][i].toInt(), 0) << i;

    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO tblPortfolioContents (PortfolioID, PropertyID) VALUES (1, 1)")));
    EXPECT_EQ(db->value(QStringLiteral("SELECT AssetID + LoanID FROM tblPortfolioContents")).toInt(), 0);

    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO tblLoans (DisplayName) VALUES ('Mortgage')")));
    // A comparison with NULL is never true in SQL, so this row is counted only if all four links
    // hold a real 0. Queries that filter on =0 would miss a loan whose link was NULL.
    EXPECT_EQ(db->value(QStringLiteral(
        "SELECT count(*) FROM tblLoans WHERE PropertyID=0 AND AssetID=0 AND PortfolioID=0 AND OwnerID=0")).toInt(), 1);

    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO tblTransactions (AccountID, Amount) VALUES (1, 10)")));
    // Zero and negative numbers both pass here, but NULL does not, since NULL<=0 is not true.
    EXPECT_EQ(db->value(QStringLiteral("SELECT count(*) FROM tblTransactions WHERE SpID<=0")).toInt(), 1);
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO tblTasks (Description) VALUES ('Gas check')")));
    // Here NULL and 0 are both accepted as "no reminder", because NULL<>0 is not true either.
    EXPECT_EQ(db->value(QStringLiteral("SELECT count(*) FROM tblTasks WHERE ReminderDateTime<>0")).toInt(), 0);
}

TEST_F(TemplateTest, TextComparisonIgnoresCase)
{
    // SQLite's = respects case by default. The lower-case text finds the row only because the
    // column is declared with a collation that ignores case.
    EXPECT_EQ(db->value(QStringLiteral("SELECT Value FROM lutISOCurrency WHERE Display='gbp'")).toInt(), 24);
    EXPECT_EQ(db->value(QStringLiteral("SELECT count(*) FROM tblCategory WHERE Display='lender'")).toInt(), 1);
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO tblContacts (DisplayName) VALUES ('O''Brien')")));
    // The doubled quote in the INSERT is SQL's way to write one apostrophe, so O'Brien is stored.
    // The bound parameter needs no doubling.
    EXPECT_EQ(db->value(QStringLiteral("SELECT count(*) FROM tblContacts WHERE DisplayName=?"), {QStringLiteral("o'brien")}).toInt(), 1);
}

TEST_F(TemplateTest, KeysAreNeverReused)
{
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO tblCategory (Display, CategoryType) VALUES ('Garden', 3)")));
    // An ordinary SQLite integer key takes the highest existing id plus one, so deleting the
    // newest row would free its number for the next. If the first insert gets 439, the one after
    // the delete must get 440 or more; otherwise old references to 439 would point to the new
    // category.
    const qint64 first = db->lastInsertId();
    EXPECT_GT(first, 438) << "new categories follow the preset ids";
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM tblCategory WHERE CategoryID=?"), {first}));
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO tblCategory (Display, CategoryType) VALUES ('Garden', 3)")));
    EXPECT_GT(db->lastInsertId(), first);
}

TEST_F(TemplateTest, OpensThroughTheDataAccessObject)
{
    // The direct connection is closed first, so that the data-access object is the only one that
    // has the file open.
    db.reset();
    clsADOAccess access;
    // The name and the folder are separate arguments, and the separator is added to the folder
    // here. Connect, GetField, RunCommand, SetField and Disconnect report success as 0.
    ASSERT_EQ(access.Connect(QStringLiteral("qm.mdb"), folder() + QLatin1Char('/'), false, QString(),
                             qm::dataFilePassword()), 0);
    QVariant version;
    ASSERT_EQ(access.GetField(QStringLiteral("Version"), version, QStringLiteral("System")), 0);
    EXPECT_TRUE(version.toString().startsWith(QLatin1Char('2')));
    ASSERT_EQ(access.RunCommand(QStringLiteral("SELECT * FROM tblSettings")), 0);
    EXPECT_EQ(access.RecordSet()->RecordCount(), 1);
    EXPECT_EQ(access.RecordSet()->Fields(QStringLiteral("DefaultCurrency")).toInt(), 24);

    // A property added with only its name takes the defaults the readers rely on.
    const int id = access.AddRecord({QStringLiteral("PropertyName")}, {QStringLiteral("3 Mill Lane")},
                                    QStringLiteral("tblProperties"), QStringLiteral("PropertyID"));
    ASSERT_GT(id, 0);
    ASSERT_EQ(access.RunCommand(QStringLiteral("SELECT * FROM tblProperties WHERE PropertyID=?"), {id}), 0);
    clsRecordset* rs = access.RecordSet();
    EXPECT_TRUE(rs->Fields(QStringLiteral("Active")).toBool());
    EXPECT_EQ(rs->Fields(QStringLiteral("AgreementID")).toInt(), 0);
    EXPECT_EQ(rs->Fields(QStringLiteral("GasCompliantReminderID")).toInt(), 0);
    EXPECT_FALSE(rs->Fields(QStringLiteral("Garden")).toBool());

    // Texts are cut to the column's size when written through the data-access object.
    ASSERT_EQ(access.RunCommand(QStringLiteral("SELECT * FROM tblCategory WHERE CategoryID=2")), 0);
    // SetField changes the current record of the recordset that the SELECT above opened; Update()
    // then saves it. Without that SELECT there would be no category record to change.
    ASSERT_EQ(access.SetField(QStringLiteral("Display"), QStringLiteral("Maintenance and repairs to the fabric")), 0);
    access.RecordSet()->Update();
    QVariant name;
    // The name is read back with a query of its own, so the length checked is that of the stored
    // text and not of a value still held in the recordset.
    ASSERT_EQ(access.GetField(QStringLiteral("Display"), name, QString(),
                              QStringLiteral("SELECT Display FROM tblCategory WHERE CategoryID=2")), 0);
    // The text written has 37 characters; cut to 25 it becomes "Maintenance and repairs t".
    EXPECT_EQ(name.toString().size(), 25);
    EXPECT_EQ(access.Disconnect(), 0);
}

} // namespace
