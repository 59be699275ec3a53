// Account lookups and the deletion of a record's pictures, on a small data file.
#include "qmdatatest.h"

#include "accounts.h"
#include "clsadoaccess.h"
#include "errorlog.h"
#include "qmglobal.h"
#include "safepath.h"

#include <QDir>
#include <QFile>

using qm::test::QmTest;

// Runs the account, category and picture routines against a small data file whose rows are chosen
// to collide: one account with two owners, owners without an account, names held twice. SetUp
// inserts the owners, and tests add rows of their own through run. The database object remembers
// its last command, which some tests use to see whether a routine ran a query at all. The picture
// tests pair rows in tblImages with files under Images, and follow a deletion through rollback and
// commit. The SafePath tests need no database and check the path rules alone.
class Accounts : public qm::test::QmDataTest {
protected:
    void SetUp() override
    {
        // The base goes first, because the inserts below already use db.
        QmDataTest::SetUp();
        // Account 10: a property and (wrongly) an asset; 11: an asset; 12: a loan; 13: nobody.
        // Property 2 and asset 3 have no account (0 and -1).
        run("INSERT INTO tblProperties (PropertyID, TransactionAccountID, Currency) VALUES (1, 10, 24)");
        run("INSERT INTO tblProperties (PropertyID, TransactionAccountID, Currency) VALUES (2, 0, 24)");
        run("INSERT INTO tblAssets (AssetID, AssetType, TransactionAccountID, Currency) VALUES (5, 4, 10, 5)");
        run("INSERT INTO tblAssets (AssetID, AssetType, TransactionAccountID, Currency) VALUES (6, 7, 11, 68)");
        run("INSERT INTO tblAssets (AssetID, AssetType, TransactionAccountID, Currency) VALUES (3, 2, -1, 68)");
        run("INSERT INTO tblLoans (LoanID, TransactionAccountID, Currency) VALUES (8, 12, 5)");
    }
    void run(const char* sql, const QVariantList& params = {})
    {
        // ASSERT_EQ needs a function that returns void, and a failure here ends run but not the
        // test that called it. The parameters fill the question marks of the statement in order.
        ASSERT_EQ(db.RunCommand(QString::fromUtf8(sql), params), 0) << sql;
    }
    struct Host {
        QString type;
        int id;
        int assetType;
    };
    Host host(int account)
    {
        // -7 and -9 occur in no row, so a result that still holds them shows that GetAccountHost
        // left that output alone.
        Host h{QString(), -7, -9};
        GetAccountHost(db, account, h.type, h.id, h.assetType);
        return h;
    }

};

TEST_F(Accounts, TheOwnerIsFoundPropertiesFirst)
{
    // Only an asset sets the asset type: account 11 gives 7, while a property or a loan leaves the
    // -9. The accounts 0 and -1 do stand in rows, of property 2 and asset 3, so a plain comparison
    // would find an owner for them.
    const struct {
        int account;
        const char* type;
        int id;
        int assetType;
    } cases[] = {
        {10, "PROP", 1, -9}, // a property wins over an asset with the same account
        {11, "ASSE", 6, 7},  {12, "LOAN", 8, -9}, {13, "", -7, -9},
        {0, "", -7, -9},     {-1, "", -7, -9}, // "no account" is nobody's account
    };
    for (const auto& c : cases) {
        const Host h = host(c.account);
        EXPECT_EQ(h.type, QString::fromUtf8(c.type)) << c.account;
        EXPECT_EQ(h.id, c.id) << c.account;
        EXPECT_EQ(h.assetType, c.assetType) << c.account;
    }
}

TEST_F(Accounts, CurrencyAndAssetTypeOfAnAccount)
{
    // 24 is the currency of property 1. Asset 5 has the same account with currency 5, so the
    // property wins here too.
    EXPECT_EQ(GetAccountCurrency(db, 10), 24);
    EXPECT_EQ(GetAccountCurrency(db, 11), 68);
    EXPECT_EQ(GetAccountCurrency(db, 12), 5);
    // An account without an owner has no currency to answer, and this routine throws where
    // GetAccountAssetType answers -1.
    EXPECT_THROW(GetAccountCurrency(db, 13), qm::QmError);
    EXPECT_EQ(GetAccountAssetType(db, 11), 7);
    // Asset 5 of type 4 shares this account, so -1 rather than 4 shows that the property hides it.
    EXPECT_EQ(GetAccountAssetType(db, 10), -1) << "a property's account";
    EXPECT_EQ(GetAccountAssetType(db, 12), -1);
    EXPECT_EQ(GetAccountAssetType(db, 13), -1);
}

TEST_F(Accounts, CurrencyOfAnOwnerInOneLookUp)
{
    // This loan exists but has a NULL currency, which must give the same -1 as a missing row.
    run("INSERT INTO tblLoans (LoanID, TransactionAccountID, Currency) VALUES (9, 14, NULL)");
    EXPECT_EQ(GetHostCurrency(db, QStringLiteral("PROP"), 1), 24);
    EXPECT_EQ(GetHostCurrency(db, QStringLiteral("ASSE"), 6), 68);
    EXPECT_EQ(GetHostCurrency(db, QStringLiteral("LOAN"), 8), 5);
    EXPECT_EQ(GetHostCurrency(db, QStringLiteral("PROP"), 99), -1) << "no row";
    EXPECT_EQ(GetHostCurrency(db, QStringLiteral("LOAN"), 9), -1) << "no currency";
    // Puts a known text in the command slot; if it is still there after the calls, they ran no
    // query.
    db.RunCommand(QStringLiteral("SELECT * FROM tblLoans"));
    // Property 1 exists, so "prop" would find a currency if the owner code were compared without
    // regard to case.
    for (const char* other : {"", "PORT", "prop"})
        EXPECT_EQ(GetHostCurrency(db, QString::fromLatin1(other), 1), -1) << other;
    EXPECT_EQ(db.CommandString(), QStringLiteral("SELECT * FROM tblLoans")) << "no query for another owner code";
}

TEST_F(Accounts, TransactionAccountOfAnOwner)
{
    EXPECT_EQ(GetHostTransactionAccount(db, QStringLiteral("PROP"), 1), 10);
    EXPECT_EQ(GetHostTransactionAccount(db, QStringLiteral("ASSE"), 6), 11);
    EXPECT_EQ(GetHostTransactionAccount(db, QStringLiteral("LOAN"), 8), 12);
    // A missing owner answers 0 here, the value that also stands for "no account", where
    // GetHostCurrency answers -1.
    EXPECT_EQ(GetHostTransactionAccount(db, QStringLiteral("PROP"), 99), 0);
    db.RunCommand(QStringLiteral("SELECT * FROM tblLoans"));
    EXPECT_EQ(GetHostTransactionAccount(db, QStringLiteral("PORT"), 1), 0);
    EXPECT_EQ(db.CommandString(), QStringLiteral("SELECT * FROM tblLoans")) << "no query for an unknown owner code";
}

TEST_F(Accounts, TheSlotHoldsTheRoutinesLastQuery)
{
    db.RunCommand(QStringLiteral("SELECT * FROM tblLoans"));
    // Account 12 belongs to a loan, so the last query is the one on tblLoans. The call replaces
    // whatever command the caller had in the slot, and a caller that needs the old text has to
    // keep it.
    GetAccountCurrency(db, 12);
    EXPECT_TRUE(db.CommandString().startsWith(QStringLiteral("SELECT Currency FROM tblLoans")));
}

TEST_F(Accounts, CategoriesByName)
{
    run("INSERT INTO tblCategory (Display) VALUES (?)", {QStringLiteral("Landlord's repairs")});
    run("INSERT INTO tblCategory (Display) VALUES (?)", {QStringLiteral("Say \"cheese\"")});
    QVariant id;
    // The expected id comes from plain SQL with the apostrophe doubled by hand, independently of
    // the routines being tested.
    ASSERT_EQ(db.GetField(QStringLiteral("CategoryID"), id, QString(),
                          QStringLiteral("SELECT CategoryID FROM tblCategory WHERE Display='Landlord''s repairs'")),
              0);
    EXPECT_EQ(GetCategoryID(db, QStringLiteral("Landlord's repairs")), id.toInt());
    EXPECT_EQ(FindCategoryID(db, QStringLiteral("landlord's REPAIRS")), id.toInt()) << "letter case does not count";
    EXPECT_GT(GetCategoryID(db, QStringLiteral("Say \"cheese\"")), 0);
    // An unknown name answers 0 from GetCategoryID, while FindCategoryID throws for it below.
    EXPECT_EQ(GetCategoryID(db, QStringLiteral("No such category")), 0);
    // Pasted into the SQL text, this name would make the condition true for every row and bring
    // back some id; 0 shows that it is compared as a plain name.
    EXPECT_EQ(GetCategoryID(db, QStringLiteral("x' OR '1'='1")), 0);
    EXPECT_THROW(FindCategoryID(db, QStringLiteral("No such category")), qm::QmError);
}

// A file written before typed names were checked may hold a second "Account Adjustment", an ordinary one the
// user made (here with a lower id than the reserved row 436): the name means the reserved one; of two ordinary
// rows of one name, the older (lower id) one, whichever was written first.
TEST_F(Accounts, ANameHeldTwiceMeansTheReservedRowThenTheOldest)
{
    run("INSERT INTO tblCategory (CategoryID, Display, CategoryType, Reserved) VALUES (300, 'Account Adjustment', 2, 0)");
    // The test does not insert row 436; the fixture's data file already holds it. The lowest id
    // alone would give 300, so the reserved mark has to count before the id.
    EXPECT_EQ(GetCategoryID(db, QStringLiteral("Account Adjustment")), 436);
    EXPECT_EQ(FindCategoryID(db, QStringLiteral("account adjustment")), 436);
    run("INSERT INTO tblCategory (CategoryID, Display, CategoryType, Reserved) VALUES (901, 'Garden', 3, 0), (900, 'Garden', 3, 0)");
    EXPECT_EQ(GetCategoryID(db, QStringLiteral("Garden")), 900);
}

TEST_F(Accounts, DeleteImagesRemovesFilesInsideTheImagesFolderAndTheRows)
{
    QDir(folder()).mkpath(QStringLiteral("Images/sub"));
    auto touch = [&](const QString& name) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    touch(QStringLiteral("Images/a.jpg"));
    touch(QStringLiteral("Images/sub/b.jpg"));
    touch(QStringLiteral("outside.jpg"));
    touch(QStringLiteral("Images/other.jpg"));
    const QString absolute = path(QStringLiteral("outside.jpg"));
    // Five rows for one record: a file directly in Images, one in a sub-folder written with a
    // backslash, one that does not exist, and two that point at outside.jpg, by a relative and by
    // an absolute path.
    for (const QString& name : {QStringLiteral("a.jpg"), QStringLiteral("sub\\b.jpg"), QStringLiteral("gone.jpg"),
                                QStringLiteral("../outside.jpg"), absolute}) {
        run("INSERT INTO tblImages (AssociationType, AssociationID, ImageItemPath) VALUES (1, 1, ?)", {name});
    }
    // The same record id under another association type: a row belongs to the record only if both
    // match.
    run("INSERT INTO tblImages (AssociationType, AssociationID, ImageItemPath) VALUES (3, 1, 'other.jpg')");

    // A missing file and names that lead outside the folder do not turn the answer into a failure.
    EXPECT_EQ(DeleteImages(db, 1, 1), 0);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Images/a.jpg"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Images/sub/b.jpg"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("outside.jpg")))) << "never outside the Images folder";
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Images/other.jpg")))) << "another record's picture";
    QVariant n;
    db.GetField(QStringLiteral("n"), n, QString(), QStringLiteral("SELECT COUNT(*) AS n FROM tblImages"));
    // Six rows were inserted and five belonged to the record, so one is left.
    EXPECT_EQ(n.toInt(), 1) << "the rows go even though one file was missing";
}

// The file named is the one deleted, blanks included: " a.jpg" is not "a.jpg".
TEST_F(Accounts, DeleteImagesKeepsTheBlanksOfANameAndSparesItsNeighbour)
{
    QDir(folder()).mkpath(QStringLiteral("Images"));
    for (const char* name : {"Images/ a.jpg", "Images/a.jpg"}) {
        QFile f(path(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Trimming the stored name would delete the neighbour a.jpg and leave the file that was meant.
    run("INSERT INTO tblImages (AssociationType, AssociationID, ImageItemPath) VALUES (1, 2, ' a.jpg')");
    run("INSERT INTO tblImages (AssociationType, AssociationID, ImageItemPath) VALUES (1, 2, '   ')");
    EXPECT_EQ(DeleteImages(db, 1, 2), 0);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Images/ a.jpg"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Images/a.jpg"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Images")))) << "a blank name never means the folder";
}

TEST_F(Accounts, DeleteImagesReadsOldFullPathsByNameAndWaitsForTheCommit)
{
    QDir(folder()).mkpath(QStringLiteral("Images"));
    for (const char* name : {"Images/~QM1A.TMP", "Images/~QM2B.TMP"}) {
        QFile f(path(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The stored folder does not exist here; only the last part, ~QM1A.TMP, is looked for in the
    // present Images folder.
    run("INSERT INTO tblImages (AssociationType, AssociationID, ImageItemPath) VALUES (1, 1, ?)",
        {QStringLiteral("C:\\Program Files\\QM\\images\\~QM1A.TMP")});
    run("INSERT INTO tblImages (AssociationType, AssociationID, ImageItemPath) VALUES (2, 5, '~QM2B.TMP')");

    // Inside a transaction that is rolled back, the rows come back and the files stay.
    ASSERT_EQ(db.BeginTrans(), 0);
    // A rollback can bring back rows but not a deleted file, so inside a transaction the files may
    // only be noted for deletion.
    DeleteImages(db, 1, 1);
    DeleteImages(db, 2, 5);
    ASSERT_EQ(db.RollbackTrans(), 0);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Images/~QM1A.TMP"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Images/~QM2B.TMP"))));

    // Committed: the old full path is read by its name inside "Images".
    ASSERT_EQ(db.BeginTrans(), 0);
    // The rollback restored the row, so this second call finds the picture again.
    DeleteImages(db, 1, 1);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Images/~QM1A.TMP")))) << "not before the commit";
    ASSERT_EQ(db.CommitTrans(), 0);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Images/~QM1A.TMP"))));
    // Its deletion was asked for only in the transaction that was rolled back. The request must be
    // forgotten there, or this later commit would delete a file whose row still exists.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Images/~QM2B.TMP"))));
}

TEST(SafePath, PicturePathsAreReadInsideTheImagesFolder)
{
    QTemporaryDir dir;
    const QString images = qm::imagesFolderOf(dir.path() + QLatin1Char('/'));
    EXPECT_EQ(images, dir.path() + QStringLiteral("/Images"));
    // The folder is the same with or without a slash at the end of the data folder's path.
    EXPECT_EQ(qm::imagesFolderOf(dir.path()), images);
    // A full path of either style counts by its last part, so /etc/passwd becomes passwd inside
    // Images. A relative path is followed instead: sub/../../x goes one folder down and two up,
    // ends outside and is refused. "C:\Data\.." is refused because its last part is no file name.
    struct Case {
        const char* stored;
        const char* expected; // inside the images folder; "" = refused
    } cases[] = {
        {"~QM1A.TMP", "~QM1A.TMP"},
        {"C:\\Data\\images\\~QM1A.TMP", "~QM1A.TMP"},
        {"/home/old/images/~QM1A.TMP", "~QM1A.TMP"},
        {"\\\\server\\share\\images\\p.jpg", "p.jpg"},
        {"/etc/passwd", "passwd"},
        {"../x", ""},
        {"sub/../../x", ""},
        {"C:\\Data\\..", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        // A refused path is expected as an empty string, not as the bare folder.
        const QString expected = *c.expected ? images + QLatin1Char('/') + QString::fromUtf8(c.expected) : QString();
        EXPECT_EQ(qm::picturePath(images, QString::fromUtf8(c.stored)), expected) << c.stored;
    }
}

TEST(SafePath, NamesStayInsideTheirFolder)
{
    QTemporaryDir dir;
    // The folder is never created: the answers here depend on the names alone.
    const QString base = dir.path() + QStringLiteral("/Images");
    EXPECT_EQ(qm::pathInsideFolder(base, QStringLiteral("a.jpg")), base + QStringLiteral("/a.jpg"));
    EXPECT_EQ(qm::pathInsideFolder(base, QStringLiteral("x\\y.jpg")), base + QStringLiteral("/x/y.jpg"));
    // Stricter than picturePath: a full path, a drive letter or a server name is refused outright
    // instead of being read by its last part.
    for (const char* bad : {"", "/etc/passwd", "../a.jpg", "x/../../a.jpg", "C:\\Images\\a.jpg", "\\\\server\\a.jpg"})
        EXPECT_TRUE(qm::pathInsideFolder(base, QString::fromUtf8(bad)).isEmpty()) << bad;
}
