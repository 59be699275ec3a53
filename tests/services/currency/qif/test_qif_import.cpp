// The QIF import into a data file: the cases of the import's rules, the real-world bank files (what must
// arrive was written by hand from each file), broken files, the one-transaction rule, cancel and the
// progress window.
#include <gtest/gtest.h>

#include <QFile>
#include <QDir>
#include <QRandomGenerator>
#include <sys/stat.h>

#include "clsadoaccess.h"
#include "qif/clsimportqif.h"
#include "errorlog.h"
#include "factory.h"
#include "oledate.h"
#include "qmglobal.h"
#include "qmdatatest.h"

namespace {

// One transaction as read back from the data file, with the joined names in place of ids. The
// defaults are also what a missing payee, category or subcategory reads as. Expected rows leave
// account at 0, because expectRows compares the stored account with 7 and never looks at this
// field of the expected row.
struct Row {
    QDate date;
    double amount = 0;
    int type = 0;
    QString payee;
    QString category;
    int categoryType = 0;
    QString subcategory;
    QString memo;
    bool unconfirmed = false;
    int account = 0;
};

// The macro must expand to a string literal, since it is joined to "/" at compile time.
QString fixture(const QString& name) { return QStringLiteral(QM_TEST_FIXTURES "/") + name; }

// Gives a test its own importer, error object and data file access. The contact and category
// tables may already hold rows, so tests compare them with the counts taken in SetUp instead of
// with fixed totals.
class QifImport : public qm::test::QmDataTest {
protected:
    void SetUp() override
    {
        QmDataTest::SetUp();
        // Without this call importFile fails with error 91, as the unset importer in
        // AFailureKeepsNothingAndSaysSo shows.
        imp.setDb(&db);
        // Taken before a test writes anything; a later reading would hide rows that a failed run
        // left behind.
        baseContacts = count("tblContacts");
        baseCategories = count("tblCategory");
        baseSubcategories = count("tblSubcategory");
    }

    // Returns the full path of the written file. With the default name a second call overwrites
    // the first file, so a test that needs two files at once must pass its own name. The QFile
    // destructor flushes and closes the file before the caller can import it.
    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("in.qif"))
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    // Runs one import into account 7 and returns its result: the tests expect 0 for a finished
    // run, 1 for a failed one and 4 for a cancelled one. The error is cleared first, so that a
    // description checked afterwards cannot come from an earlier run.
    int import(const QString& file, const qm::ProgressCallback& progress = {})
    {
        error.Clear();
        return imp.importFile(file, 7, progress, &error);
    }
    // The text ends at its first NUL byte; input that contains NULs has to go through write() with
    // an explicit length.
    int importText(const char* text) { return import(write(QByteArray(text))); }

    // The table name is pasted into the statement, so pass a plain table name. The field asked
    // for, "n", has to match the alias in the SELECT.
    int count(const char* table)
    {
        QVariant v;
        EXPECT_EQ(db.GetField(QStringLiteral("n"), v, QString(),
                              QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(QLatin1String(table))),
                  0);
        return v.toInt();
    }

    // Reads back all transactions in the order of their ids, which the tests rely on as the order
    // of import.
    QList<Row> rows()
    {
        QList<Row> out;
        // Left joins keep a transaction that has no payee, category or subcategory; an inner join
        // would drop it and make a correct import look short. The NULLs then read as empty strings
        // and 0. Fields are fetched by position below, so the column order here must match.
        EXPECT_EQ(db.RunCommand(QStringLiteral(
                      "SELECT t.TransactionDate, t.Amount, t.Type, c.DisplayName, g.Display, g.CategoryType, "
                      "s.Display, t.Notes, t.UnConfirmed, t.AccountID FROM tblTransactions t "
                      "LEFT JOIN tblContacts c ON c.ContactID = t.CounterpartyID "
                      "LEFT JOIN tblCategory g ON g.CategoryID = t.CategoryID "
                      "LEFT JOIN tblSubcategory s ON s.SubcategoryID = t.SubcategoryID ORDER BY t.TransactionID")),
                  0);
        clsRecordset* rs = db.RecordSet();
        while (rs && !rs->Eof()) {
            Row r;
            // The date is stored as an OLE day number, not as text.
            r.date = qm::oleDateToDate(rs->Fields(0).toDouble());
            r.amount = rs->Fields(1).toDouble();
            r.type = rs->Fields(2).toInt();
            r.payee = rs->Fields(3).toString();
            r.category = rs->Fields(4).toString();
            r.categoryType = rs->Fields(5).toInt();
            r.subcategory = rs->Fields(6).toString();
            r.memo = rs->Fields(7).toString();
            r.unconfirmed = rs->Fields(8).toInt() != 0;
            r.account = rs->Fields(9).toInt();
            out << r;
            rs->MoveNext();
        }
        return out;
    }

    // Compares the whole transaction table with the expected list, so after several imports in one
    // test the list must hold the rows of all of them.
    void expectRows(const QList<Row>& expected)
    {
        const QList<Row> got = rows();
        // Stops here on a wrong count, because the loop indexes both lists with the same i. It
        // leaves this helper, not the calling test.
        ASSERT_EQ(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("row %1").arg(i + 1).toStdString());
            const Row& g = got[i];
            const Row& e = expected[i];
            EXPECT_EQ(g.date, e.date);
            // Allows for the last bits of a double, which matter for amounts such as 109.59.
            EXPECT_DOUBLE_EQ(g.amount, e.amount);
            EXPECT_EQ(g.type, e.type);
            EXPECT_EQ(g.payee, e.payee);
            EXPECT_EQ(g.category, e.category);
            // A row without a category has no type worth comparing, so expected rows simply put 0
            // there.
            if (!e.category.isEmpty()) {
                EXPECT_EQ(g.categoryType, e.categoryType);
            }
            EXPECT_EQ(g.subcategory, e.subcategory);
            EXPECT_EQ(g.memo, e.memo);
            EXPECT_EQ(g.unconfirmed, e.unconfirmed);
            EXPECT_EQ(g.account, 7);
        }
    }

    // Imported rows were stored. Ignored ones were refused by the data file on insert. Corrupt
    // ones lacked a date or a non-zero amount and were passed over without failing the run.
    void expectCounters(int imported, int ignored, int corrupt)
    {
        EXPECT_EQ(imp.RecordsImported(), imported);
        EXPECT_EQ(imp.RecordsIgnored(), ignored);
        EXPECT_EQ(imp.RecordsCorrupt(), corrupt);
    }

    // Nothing of a run is left: no transaction and no contact, category or subcategory it added.
    void expectUntouched()
    {
        // Compared with 0 and not with a baseline, so this helper suits tests in which no earlier
        // run stored a transaction.
        EXPECT_EQ(count("tblTransactions"), 0);
        EXPECT_EQ(count("tblContacts"), baseContacts);
        EXPECT_EQ(count("tblCategory"), baseCategories);
        EXPECT_EQ(count("tblSubcategory"), baseSubcategories);
    }

    // GoogleTest builds a new fixture object for a test, so settings such as fuzzy matching do not
    // leak into the next one. Imports within one test share this object.
    clsImportQIF imp;
    clsError error;
    int baseContacts = 0;
    int baseCategories = 0;
    int baseSubcategories = 0;
};

// The category given to a record whose L line names an account in square brackets. For example,
// L[Savings] arrives as this category with type 8, and the account name is not stored as a
// category.
const QString kTransfer = QStringLiteral("Account Transfer");

} // namespace

TEST_F(QifImport, IsCreatedByItsClassIdentifier)
{
    std::unique_ptr<QObject> o(qm::ComponentFactory::create(QStringLiteral("VellQMServices.clsImportQIF")));
    EXPECT_NE(qobject_cast<clsImportQIF*>(o.get()), nullptr);
    std::unique_ptr<QObject> x(qm::ComponentFactory::create(QStringLiteral("VellQMServices.clsExportQIF")));
    // Asserted, since the pointer is dereferenced in the next statement.
    ASSERT_NE(qobject_cast<clsExportQIF*>(x.get()), nullptr);
    EXPECT_EQ(qobject_cast<clsExportQIF*>(x.get())->StartExport(1, path(QStringLiteral("out.qif"))), 0);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("out.qif"))));
}

TEST_F(QifImport, HeaderOnlyOrNoHeaderImportsNothing)
{
    EXPECT_EQ(importText("!Type:Bank\n"), 0);
    expectCounters(0, 0, 0);
    // Neither the record before the first header nor the one in the investment section is
    // imported, and neither counts as corrupt. The run still succeeds.
    EXPECT_EQ(importText("D1/2/2020\nT5\n^\n!Type:Invst\nD1/2/2020\nT5\n^\n"), 0);
    expectCounters(0, 0, 0);
    expectUntouched();
}

TEST_F(QifImport, AnAccountListWithoutTransactionsIsRefusedWithADescription)
{
    // A file with a bank header but no records gives 0; an account list alone gives 1 together
    // with an error text.
    EXPECT_EQ(import(fixture(QStringLiteral("qif-account-list-without-transactions.qif"))), 1);
    EXPECT_FALSE(error.Description().isEmpty());
    EXPECT_NE(error.Number(), 0);
    expectCounters(0, 0, 0);
    expectUntouched();
}

TEST_F(QifImport, TheRulesOfTheRecord)
{
    // Eight records, each aimed at one or two rules. Dates are day-first here: D1/2/2020 is 1
    // February. The last record has no caret, so the end of the file has to close it.
    const char* text = "!Type:Bank\n"
                       "D1/2/2020\nT-12.50\nLFood:Dining\nPGrocer\nC\n^\n"          // Food (3) / Dining, unconfirmed
                       "D2/2/2020\nT250\nL[Savings]\nPGrocer\nC*\n^\n"               // transfer, Type stays 2
                       "D3/2/2020\nT-1\nL[Savings]\nCX\nM123456789012345678901234567890\n^\n"
                       "D4/2/2020\nLRent\nT-700\nP\n^\n"                              // L before T: type 3
                       "D5/2/2020\nT0.00\nPNobody\nLNever\n^\n"                        // corrupt, names not added
                       "^\n"                                                           // empty record: corrupt
                       "T5\nPNo date\n^\n"                                             // corrupt
                       "D6/2/2020\nT1,000.00\nLRent\n";                                // no closing caret
    ASSERT_EQ(importText(text), 0) << error.Description().toStdString();
    // Five of the eight records are stored. The zero amount, the lone caret and the record without
    // a date make the three corrupt ones.
    expectCounters(5, 0, 3);
    // Amounts are stored without their sign, which moves to the type: T-12.50 becomes 12.5 with
    // type 3, T250 becomes 250 with type 2. An empty C line marks a row unconfirmed; "C*", "CX" or
    // no C line does not. The memo of 30 digits is cut to 25 characters. Rent is expected with
    // category type 3 for the 700 paid and type 2 for the 1000 received, so one name can stand for
    // two categories.
    expectRows({
        {QDate(2020, 2, 1), 12.5, 3, QStringLiteral("Grocer"), QStringLiteral("Food"), 3, QStringLiteral("Dining"), QString(), true},
        {QDate(2020, 2, 2), 250, 2, QStringLiteral("Grocer"), kTransfer, 8, QString(), QString(), false},
        {QDate(2020, 2, 3), 1, 3, QString(), kTransfer, 8, QString(), QStringLiteral("1234567890123456789012345"), false},
        {QDate(2020, 2, 4), 700, 3, QString(), QStringLiteral("Rent"), 3, QString(), QString(), false},
        {QDate(2020, 2, 6), 1000, 2, QString(), QStringLiteral("Rent"), 2, QString(), QString(), false},
    });
    // One contact for the payee of two records; none for the empty P line nor for the invalid record.
    EXPECT_EQ(count("tblContacts"), baseContacts + 1);
    // A corrupt record must be rejected before its names are looked up, or it would leave an
    // unused category behind.
    QVariant v;
    EXPECT_EQ(db.GetField(QStringLiteral("n"), v, QString(),
                          QStringLiteral("SELECT COUNT(*) AS n FROM tblCategory WHERE Display IN ('Never')")),
              0);
    EXPECT_EQ(v.toInt(), 0);
}

TEST_F(QifImport, NamesAreMatchedToWhatTheDataFileHolds)
{
    // A second run finds the payee, category and subcategory the first one added.
    const char* text = "!Type:Bank\nD1/2/2020\nT-5\nPGas Board\nLUtilities:Gas\n^\n";
    ASSERT_EQ(importText(text), 0);
    // Counted after the first run, which may add names; the second run must add none.
    const int contacts = count("tblContacts");
    const int categories = count("tblCategory");
    const int subcategories = count("tblSubcategory");
    ASSERT_EQ(importText(text), 0);
    EXPECT_EQ(count("tblContacts"), contacts);
    EXPECT_EQ(count("tblCategory"), categories);
    EXPECT_EQ(count("tblSubcategory"), subcategories);
    // Names are reused but transactions are not: importing the same file twice stores the same
    // record twice.
    EXPECT_EQ(count("tblTransactions"), 2);
}

TEST_F(QifImport, FuzzyMatchingTakesTheImportedTextLiterally)
{
    // These two contacts expose wildcards in a LIKE pattern. If "%" kept its special meaning,
    // "50%" would also fit "Acme 50 Lettings"; if "_" did, "me_5" would fit the "me 5" inside that
    // name.
    db.AddRecord({QStringLiteral("DisplayName")}, {QStringLiteral("Acme 50 Lettings")}, QStringLiteral("tblContacts"),
                 QStringLiteral("ContactID"));
    db.AddRecord({QStringLiteral("DisplayName")}, {QStringLiteral("The 50% Agency")}, QStringLiteral("tblContacts"),
                 QStringLiteral("ContactID"));
    // Counted after the two contacts are added, so the difference at the end is what the import
    // itself added.
    const int before = count("tblContacts");
    imp.setFuzzyContactMatching(true);
    // The last payee, "cme 5", is a plain fragment of "Acme 50 Lettings" and proves that fuzzy
    // matching still finds a contact by part of its name.
    ASSERT_EQ(importText("!Type:Bank\nD1/2/2020\nT-5\nP50%\n^\nD1/2/2020\nT-5\nPme_5\n^\nD1/2/2020\nT-5\nPcme 5\n^\n"), 0);
    const QList<Row> got = rows();
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0].payee, QStringLiteral("The 50% Agency")); // "%" is a percent sign, not "anything"
    EXPECT_EQ(got[1].payee, QStringLiteral("me_5"));           // "_" is not "any one character": added
    EXPECT_EQ(got[2].payee, QStringLiteral("Acme 50 Lettings"));
    EXPECT_EQ(count("tblContacts"), before + 1);
}

TEST_F(QifImport, AFailureKeepsNothingAndSaysSo)
{
    const char* text = "!Type:Bank\nD1/2/2020\nT-5\nPFirst payee\nLNew category:New sub\n^\n"
                       "D2/2/2020\nT-6\n^\nD3/2/20x\nT-7\n^\n";
    EXPECT_EQ(importText(text), 1);
    EXPECT_EQ(error.Number(), 13);
    EXPECT_TRUE(error.Description().contains(QStringLiteral("Line 10"))) << error.Description().toStdString();
    EXPECT_TRUE(error.Description().contains(QStringLiteral("No transactions were imported")));
    EXPECT_EQ(imp.RecordsImported(), 0);
    expectUntouched();

    EXPECT_EQ(importText("!Type:Bank\nD1/2/2020\nT\n^\n"), 1); // an empty T line is not a number
    expectUntouched();

    // An importer that was never given a data file reports an error instead of crashing, even
    // though the import file itself exists.
    clsImportQIF unset;
    EXPECT_EQ(unset.importFile(fixture(QStringLiteral("qif-category-before-amount.qif")), 1, {}, &error), 1);
    EXPECT_EQ(error.Number(), 91);
    EXPECT_EQ(import(path(QStringLiteral("missing.qif"))), 1);
    EXPECT_EQ(error.Number(), 53);
}

TEST_F(QifImport, CancelKeepsTheRowsBeforeIt)
{
    QByteArray text = "!Type:Bank\n";
    for (int i = 0; i < 20; ++i)
        text += "D1/2/2020\nT-5\nPSomeone\n^\n";
    // Counts the positive percentages alone. The file has to stay short for this: at 511 bytes the
    // header already makes up 2 per cent, while in a far longer file early records could report 0
    // and escape the count.
    int calls = 0;
    // The first pass over the file reports 0 per cent; the records report their own position.
    EXPECT_EQ(import(write(text), [&](int percent) { return percent == 0 || ++calls <= 3; }), 4);
    EXPECT_EQ(count("tblTransactions"), 3);
    EXPECT_EQ(imp.RecordsImported(), 3);
    EXPECT_EQ(import(write(text), [](int) { return false; }), 4); // cancelled before the first record
    // Still the three rows of the first run: the second run added nothing and took nothing back.
    EXPECT_EQ(count("tblTransactions"), 3);
}

TEST_F(QifImport, RegressionFixtures)
{
    // The three runs add to the same data file, so the expected list holds their rows in the order
    // of these calls.
    ASSERT_EQ(import(fixture(QStringLiteral("qif-header-with-trailing-blank.qif"))), 0);
    ASSERT_EQ(import(fixture(QStringLiteral("qif-category-before-amount.qif"))), 0);
    ASSERT_EQ(import(fixture(QStringLiteral("qif-last-record-without-caret.qif"))), 0);
    expectRows({
        {QDate(2021, 1, 2), 45, 3, QStringLiteral("Corner Shop"), QString(), 0, QString(), QString(), false},
        {QDate(2021, 1, 2), 120, 3, QStringLiteral("A. Plumber"), QStringLiteral("Repairs"), 3, QStringLiteral("Plumbing"), QString(), false},
        {QDate(2021, 1, 3), 600, 2, QStringLiteral("Tenant"), QString(), 0, QString(), QString(), false},
        {QDate(2021, 1, 4), 10, 3, QString(), QString(), 0, QString(), QStringLiteral("last record has no caret"), false},
    });
}

TEST_F(QifImport, BrokenFilesLeaveTheDataFileAsItWas)
{
    // The bytes differ from run to run, as the global generator is not given a fixed seed.
    QByteArray garbage(4096, '\0');
    for (char& c : garbage)
        c = char(QRandomGenerator::global()->bounded(256));
    // Makes sure of at least one NUL byte, whatever the generator produced.
    garbage[100] = '\0';
    // A memo of 10 MiB must fail the run. It is not cut to 25 characters as the 30-digit memo in
    // TheRulesOfTheRecord is.
    QByteArray longLine = "!Type:Bank\nD1/2/2020\nT-5\nM" + QByteArray(10 * 1024 * 1024, 'x') + "\n^\n";
    // A byte order mark followed by 27 UTF-16 code units of two bytes each. The length is explicit
    // because ASCII characters have a zero byte here, which would end a C string at once. Changing
    // the text means recounting the 27.
    QByteArray utf16 = QByteArray("\xFF\xFE") +
                       QByteArray(reinterpret_cast<const char*>(u"!Type:Bank\nD1/2/2020\nT-5\n^\n"), 27 * 2);
    // The last two cases are an empty file, which fails although a header without records does
    // not, and a file that breaks off inside its second date, where the complete first record must
    // be taken back too.
    const QByteArray files[] = {garbage, longLine, utf16, QByteArray(), QByteArray("!Type:Bank\nD1/2/2020\nT-5\n^\nD1/2/")};
    for (const QByteArray& bytes : files) {
        EXPECT_EQ(import(write(bytes)), 1);
        EXPECT_FALSE(error.Description().isEmpty());
        expectUntouched();
    }
}

TEST_F(QifImport, Latin1TextIsRead)
{
    // The literal is split after \xA3 because a hex escape takes in all hex digits that follow,
    // and the 5 would become part of it. The CRLF line ends must not leave a carriage return on
    // the payee or the memo.
    ASSERT_EQ(import(write(QByteArray("!Type:Bank\r\nD1/2/2020\r\nT-5\r\nPCaf\xE9 Royal\r\nM\xA3" "5 tip\r\n^\r\n"))), 0);
    const QList<Row> got = rows();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].payee, QStringLiteral("Caf\u00e9 Royal"));
    EXPECT_EQ(got[0].memo, QStringLiteral("\u00a35 tip"));
}

TEST_F(QifImport, StartImportShowsTheProgressWindowAndFillsTheErrorTrio)
{
    int number = 0;
    QString source, description;
    // This entry point reports through three output pointers instead of an error object. Success
    // leaves the number at 0 and the description empty.
    EXPECT_EQ(imp.StartImport(fixture(QStringLiteral("qif-category-before-amount.qif")), 7, &number, &source, &description), 0);
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(description.isEmpty());
    EXPECT_EQ(imp.RecordsImported(), 1);
    // The same three variables are passed again, so the failing call has to fill them over the
    // values of the successful one.
    EXPECT_EQ(imp.StartImport(path(QStringLiteral("missing.qif")), 7, &number, &source, &description), 1);
    EXPECT_EQ(number, 53);
    EXPECT_EQ(source, QStringLiteral("clsImportQIF"));
    EXPECT_FALSE(description.isEmpty());
}

// ---- Real-world files: what must arrive, written by hand from each file -------------------------------------

namespace {
// Builds a path in the separate test data folder. Tests that use it start with
// QM_REQUIRE_TEST_DATA for the same folder.
QString realWorld(const char* name) { return qm::test::testDataDir() + QStringLiteral("/realworld/qif/") + QLatin1String(name); }
} // namespace

TEST_F(QifImport, QuickenCanadaApostropheDates)
{
    QM_REQUIRE_TEST_DATA("realworld/qif");
    // The first account ("canadian bank") is imported; its opening balance of 0.00 is not a transaction.
    ASSERT_EQ(import(realWorld("quicken-canada-apostrophe-dates-autoswitch.qif")), 0) << error.Description().toStdString();
    expectCounters(1, 0, 1);
    expectRows({{QDate(2000, 8, 31), 1000, 3, QStringLiteral("Transfer Money"), kTransfer, 8, QString(), QString(), false}});
}

TEST_F(QifImport, QuickenAllAccountTypesDoubleCaret)
{
    QM_REQUIRE_TEST_DATA("realworld/qif");
    // "6/17/97" cannot be day-first, so the whole file is month-first under the UK locale.
    ASSERT_EQ(import(realWorld("quicken-all-account-types-double-caret.qif")), 0) << error.Description().toStdString();
    expectCounters(10, 0, 0);
    const QString gift = QStringLiteral("Gift Received");
    // The order found from one date must apply to all: 9/12 would also be valid day-first, as 9
    // December, but has to arrive as 12 September. Memos are cut to 25 characters, as in "this
    // came out of my pillo", while a payee of 36 characters arrives whole.
    expectRows({
        {QDate(1997, 6, 17), 2345, 2, QStringLiteral("from my pillow case"), QStringLiteral("Other Inc"), 2, QString(), QStringLiteral("my memo"), false},
        {QDate(1997, 7, 16), 2333, 2, QStringLiteral("more from my pillow"), gift, 2, QString(), QString(), false},
        {QDate(1997, 8, 1), 3300, 2, QStringLiteral("put in more money"), gift, 2, QString(), QStringLiteral("this came out of my pillo"), false},
        {QDate(1997, 8, 1), 543, 2, QStringLiteral("paycheck"), gift, 2, QString(), QStringLiteral("the boss paid me today!"), false},
        {QDate(1997, 9, 12), 5000, 3, QStringLiteral("move a pile of money to trading acct"), kTransfer, 8, QString(), QStringLiteral("another memo"), false},
        {QDate(1997, 11, 11), 12, 2, QStringLiteral("hal stock"), kTransfer, 8, QString(), QStringLiteral("income"), false},
        {QDate(1997, 11, 11), 11, 2, QStringLiteral("hal stock"), kTransfer, 8, QString(), QStringLiteral("income"), false},
        {QDate(1997, 11, 12), 500, 2, QStringLiteral("hal stock"), kTransfer, 8, QString(), QStringLiteral("sold some stock!"), false},
        {QDate(1997, 11, 28), 445, 3, QStringLiteral("pay the balance on the credit c"), kTransfer, 8, QString(), QStringLiteral("another memo"), false},
        {QDate(1997, 11, 28), 45, 3, QStringLiteral("cash in my pocket"), kTransfer, 8, QString(), QString(), false},
    });
}

TEST_F(QifImport, BankWebDownloadWithBrokenDatesIsRefused)
{
    QM_REQUIRE_TEST_DATA("realworld/qif");
    EXPECT_EQ(import(realWorld("bank-web-download-broken-y2k-dates.qif")), 1);
    // The message has to quote the refused value as it stands in the file, so that the user can
    // find it there.
    EXPECT_TRUE(error.Description().contains(QStringLiteral("03/25/099Share Withdrawal"))) << error.Description().toStdString();
    expectUntouched();
}

TEST_F(QifImport, FinanzmanagerDottedMonthFirstDates)
{
    QM_REQUIRE_TEST_DATA("realworld/qif");
    ASSERT_EQ(import(realWorld("finanzmanager-de-dotted-mdy-classes.qif")), 0) << error.Description().toStdString();
    expectCounters(1, 0, 1);
    // 18 cannot be a month, so the dotted date is month-first. The memo ends in the middle of a
    // word because of the 25-character limit.
    expectRows({{QDate(2023, 10, 18), 200, 2, QStringLiteral("Donor"), QStringLiteral("Donation"), 2, QStringLiteral("Spende"),
                 QStringLiteral("Donation for Welthungerhi"), false}});
}

TEST_F(QifImport, BnpLowerCaseHeaderAndBlankLines)
{
    QM_REQUIRE_TEST_DATA("realworld/qif");
    ASSERT_EQ(import(realWorld("bnp-money2000-lowercase-header-blank-lines.qif")), 0) << error.Description().toStdString();
    expectCounters(12, 0, 0);
    // Builds a row with no payee, category or subcategory, since the records of this file are
    // expected to bring a date, an amount and a memo.
    auto r = [](int y, int m, int d, double amount, int type, const char* memo) {
        return Row{QDate(y, m, d), amount, type, QString(), QString(), 0, QString(), QString::fromUtf8(memo), false};
    };
    // The rows keep the order of the file, newest first. The two equal rows of 15 May must both
    // arrive, because equal records are not merged. The runs of blanks inside the memos are kept
    // as well.
    expectRows({
        r(2008, 6, 5, 20.5, 3, "CHEQUE                  N"),
        r(2008, 6, 3, 45, 2, "VIRT CPTE A CPTE RECU   V"),
        r(2008, 6, 2, 20.5, 3, "ECHEANCE PRET           3"),
        r(2008, 5, 30, 20.5, 3, "COMMISSIONS PERCUES     P"),
        r(2008, 5, 20, 45, 2, "VIREMENT RECU TIERS     S"),
        r(2008, 5, 16, 20.5, 3, "PRELEVEMENT             T"),
        r(2008, 5, 15, 20.5, 3, "VIRT CPTE A CPTE EMIS   S"),
        r(2008, 5, 15, 20.5, 3, "VIRT CPTE A CPTE EMIS   S"),
        r(2008, 5, 12, 20.5, 3, "ECHEANCE PRET           3"),
        r(2008, 5, 9, 20.5, 3, "PRELEVEMENT             A"),
        r(2008, 5, 7, 20.5, 3, "CHEQUE                  N"),
        r(2008, 5, 6, 20.5, 3, "ECHEANCE PRET           3"),
    });
}

TEST_F(QifImport, MsMoneyDayFirstApostropheYear)
{
    QM_REQUIRE_TEST_DATA("realworld/qif");
    ASSERT_EQ(import(realWorld("msmoney-fr-ddmm-apostrophe-year-splits.qif")), 0) << error.Description().toStdString();
    expectCounters(4, 0, 0);
    // An opening balance that is not zero is imported like other records, here 1000 as a transfer;
    // the one of 0.00 in the Quicken Canada file counts as corrupt. The SPLIT record is expected
    // as a single row with one category and subcategory.
    expectRows({
        {QDate(2008, 8, 4), 1000, 2, QStringLiteral("Solde initial"), kTransfer, 8, QString(), QString(), false},
        {QDate(2008, 8, 4), 14.17, 3, QStringLiteral("FNAC VELIZY CARTE 34609231 PAIEM"), QStringLiteral("Loisirs-culture"), 3, QString(),
         QStringLiteral("Un logiciel quelconque"), false},
        {QDate(2008, 8, 20), 100, 3, QStringLiteral("CREDIPLUS"), QStringLiteral("Auto-moto"), 3, QStringLiteral("Remboursement d"),
         QStringLiteral("Credit Porsche"), false},
        {QDate(2008, 8, 20), 50, 3, QStringLiteral("SPLIT"), QStringLiteral("Alimentation"), 3, QStringLiteral("Epicerie"),
         QStringLiteral("Courses quelconques"), false},
    });
}

TEST_F(QifImport, Csv2ofxIsoDatesAndRepeatedHeaders)
{
    QM_REQUIRE_TEST_DATA("realworld/qif");
    ASSERT_EQ(import(realWorld("csv2ofx-ubs-iso-dates.qif")), 0) << error.Description().toStdString();
    expectCounters(2, 0, 0);
    // The first record has no payee, and its category text must not be used to fill one in.
    expectRows({
        {QDate(2019, 3, 31), 10, 3, QString(), QStringLiteral("Solde prix prestations"), 3, QString(), QStringLiteral("Solde prix prestations"), false},
        {QDate(2019, 2, 28), 240, 2, QStringLiteral("ASSOCIATION FOO-BAR"), QStringLiteral("Virement postal"), 2,
         QStringLiteral("ASSOCIATION FOO-BAR"), QStringLiteral("ASSOCIATION FOO-BAR: BVD"), false},
    });
}

TEST_F(QifImport, ARowTheDataFileRefusesIsIgnoredAndTheRunGoesOn)
{
    // Makes SQLite itself refuse one insert: T5000 exceeds the limit, the other two amounts do
    // not. ABORT undoes the refused statement but leaves the surrounding transaction open, so the
    // row stored before it survives.
    ASSERT_EQ(db.RunCommand(QStringLiteral("CREATE TRIGGER refuseBig BEFORE INSERT ON tblTransactions WHEN NEW.Amount > 1000 "
                                           "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")),
              0);
    ASSERT_EQ(importText("!Type:Bank\nD1/2/2020\nT-5\n^\nD1/2/2020\nT5000\n^\nD1/2/2020\nT-6\n^\n"), 0);
    // A refused row counts as ignored, not as corrupt, since the record itself was readable.
    expectCounters(2, 1, 0);
    EXPECT_EQ(count("tblTransactions"), 2);
}

// An exception of the standard library (running out of memory on a huge file) fails the run like the
// program's own errors: nothing kept, a clear description, nothing thrown at the caller.
TEST_F(QifImport, AnExceptionOfTheStandardLibraryFailsTheRunCleanly)
{
    QByteArray text = "!Type:Bank\n";
    for (int i = 0; i < 5; ++i)
        text += "D1/2/2020\nT-5\nPSomeone\n^\n";
    int calls = 0;
    // Starts at a value that import is not expected to return, so an assignment skipped by an
    // exception shows up below.
    int result = -1;
    EXPECT_NO_THROW(result = import(write(text), [&](int percent) {
                        // Throws at the third positive report, when earlier records have been
                        // processed, so that there is work to roll back.
                        if (percent > 0 && ++calls == 3)
                            throw std::bad_alloc();
                        return true;
                    }));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(error.Number(), 7);
    EXPECT_TRUE(error.Description().startsWith(QStringLiteral("Out of memory."))) << error.Description().toStdString();
    expectUntouched();
}

// Real exports of other programs: each fixture is named after the fault it showed.
TEST_F(QifImport, RealFileFixtures)
{
    ASSERT_EQ(import(fixture(QStringLiteral("qif-account-list-between-headers.qif"))), 0) << error.Description().toStdString();
    ASSERT_EQ(import(fixture(QStringLiteral("qif-amount-with-leading-separator.qif"))), 0) << error.Description().toStdString();
    ASSERT_EQ(import(fixture(QStringLiteral("qif-payee-with-surrounding-blanks.qif"))), 0);
    ASSERT_EQ(import(fixture(QStringLiteral("qif-one-latin1-byte-among-utf8.qif"))), 0);
    const QString cafe = QStringLiteral("Caf\u00e9 Zo\u00eb");
    // The eight rows come from four files in call order. They hold six different payees, since CB
    // RETRAIT and the accented name appear twice each; that gives the contact count checked at the
    // end.
    expectRows({
        {QDate(2021, 3, 1), 12.5, 3, QStringLiteral("Newsagent"), QString(), 0, QString(), QString(), false},
        {QDate(2021, 3, 2), 800, 2, QStringLiteral("Tenant"), QString(), 0, QString(), QString(), false},
        {QDate(2021, 3, 5), 300, 2, QStringLiteral("Rent in"), QString(), 0, QString(), QString(), false},
        {QDate(2021, 3, 6), 109.59, 3, QStringLiteral("Boiler service"), QString(), 0, QString(), QString(), false},
        {QDate(2021, 3, 11), 40, 3, QStringLiteral("CB RETRAIT"), QString(), 0, QString(), QString(), false},
        {QDate(2021, 3, 12), 60, 3, QStringLiteral("CB RETRAIT"), QString(), 0, QString(), QString(), false},
        {QDate(2021, 3, 13), 15, 3, cafe, QStringLiteral("R\u00e9parations"), 3, QString(), QString(), false},
        {QDate(2021, 3, 14), 16, 3, cafe, QString(), 0, QString(), QStringLiteral("na\u00efve"), false},
    });
    // One contact each for the blank-padded payee and for the name written in two encodings.
    EXPECT_EQ(count("tblContacts"), baseContacts + 6);
}

TEST_F(QifImport, SeveralAccountsGiveTheFirstAndCountTheRest)
{
    ASSERT_EQ(import(fixture(QStringLiteral("qif-several-accounts.qif"))), 0);
    expectRows({{QDate(2021, 3, 7), 20, 3, QStringLiteral("Shop"), QString(), 0, QString(), QString(), false}});
    EXPECT_EQ(imp.RecordsImported(), 1);
    // Read by name through Qt's property system. A misspelt or removed property would give an
    // invalid value, which turns into 0 and fails the comparison.
    EXPECT_EQ(imp.property("RecordsOtherAccounts").toInt(), 3);
}

// A file that cannot be read is named for what it is, in a sentence, and nothing is written.
TEST_F(QifImport, FilesThatCannotBeReadSayWhy)
{
    QDir(folder()).mkdir(QStringLiteral("folder.qif"));
    const QString fifo = path(QStringLiteral("pipe.qif"));
    // Opening a pipe for reading normally waits until something writes to it. The import therefore
    // has to recognise the file type first; if that check were lost, this test would hang instead
    // of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Each case pairs a path with the expected error number and the end of the expected sentence.
    // The folder and the pipe share number 75, so the text alone tells them apart.
    const struct {
        QString file;
        long number;
        const char* why;
    } cases[] = {{path(QStringLiteral("missing.qif")), 53, "it does not exist."},
                 {path(QStringLiteral("folder.qif")), 75, "it is a folder, not a file."},
                 {fifo, 75, "it is a pipe (FIFO), not a file."}};
    for (const auto& c : cases) {
        EXPECT_EQ(import(c.file), 1);
        EXPECT_EQ(error.Number(), c.number) << c.why;
        EXPECT_TRUE(error.Description().contains(QLatin1String(c.why))) << error.Description().toStdString();
        EXPECT_FALSE(error.Description().contains(QStringLiteral("Unknown error")));
    }
    expectUntouched();
    // A control character of a refused value is shown, not sent to the screen as it stands.
    EXPECT_EQ(importText("!Type:Bank\nD1/2/2020\nT5\x01x\n^\n"), 1);
    // The byte 0x01 has to appear as the four visible characters \x01 between the 5 and the x.
    EXPECT_TRUE(error.Description().contains(QStringLiteral("\"5\\x01x\""))) << error.Description().toStdString();
}

// The import enlarges the connection's page cache for its transaction only: after a finished or a failed
// run the connection reads with the cache and the spilling it had before.
TEST_F(QifImport, TheConnectionKeepsItsOwnPageCacheSettings)
{
    auto pragma = [&](const char* name) {
        QVariant v;
        EXPECT_EQ(db.GetField(QString::fromLatin1(name), v, QString(), QStringLiteral("PRAGMA %1").arg(QLatin1String(name))), 0);
        return v.toLongLong();
    };
    // A value unlike SQLite's usual default, so that a run which reset the cache to the default
    // instead of restoring it would be caught. A negative size is in KiB, not pages.
    ASSERT_EQ(db.RunCommand(QStringLiteral("PRAGMA cache_size=-3000")), 0);
    // Read after the cache size is set, so it is the value in force just before the first run.
    const qint64 spill = pragma("cache_spill");
    // The first text finishes. The second fails at its second date, after a good record, so the
    // settings must also be restored on the way out of a rollback. The results below belong to
    // these texts by position.
    const char* texts[] = {"!Type:Bank\nD1/2/2020\nT-5\nPSomeone\n^\n", "!Type:Bank\nD1/2/2020\nT-5\n^\nD1/2/20x\nT-7\n^\n"};
    const int results[] = {0, 1};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(importText(texts[i]), results[i]);
        EXPECT_EQ(pragma("cache_size"), -3000);
        EXPECT_EQ(pragma("cache_spill"), spill);
    }
}
