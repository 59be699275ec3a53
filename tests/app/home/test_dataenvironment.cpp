// The report data environment: its read-only connection and what its commands list.
#include "reporttestdata.h"

#include "clsrecordset.h"

namespace qm::home::test {
namespace {

// Checks the report environment command by command: rows are written through db, the environment
// is opened on that file, a command is run and its column is compared. Opening has to come before
// running, and the rows are in place before the command that should list them. The expected lists
// check order as well as content. The last test covers the connection itself, which refuses writes
// and moves to another file when the file name global changes.
class DataEnvironmentTest : public ReportDataTest {};

// Tenancy is decided by the agreement the property row points at. "Ended" points at an inactive
// one and "Never let" at none, so both count as untenanted.
TEST_F(DataEnvironmentTest, UntenantedMeansNoActiveCurrentAgreement)
{
    const int let = property("Let");
    agreement(let, true, false, true);
    const int letWithFiledOld = property("Let with filed agreement");
    // An old agreement, inactive, filed and not current. It must neither put the property among
    // the untenanted ones nor list it twice among the tenanted.
    agreement(letWithFiledOld, false, true, false);
    agreement(letWithFiledOld, true, false, true);
    const int ended = property("Ended");
    agreement(ended, false, false, true);
    property("Never let");
    ASSERT_EQ(env().EnsureOpenOnCurrentFile(), 0);
    ASSERT_EQ(env().Run("SQL_UntenantedProperties"), 0);
    EXPECT_EQ(column("SQL_UntenantedProperties", "PropertyName"), QStringList({"Ended", "Never let"}));
    ASSERT_EQ(env().Run("SQL_TenantedProperties"), 0);
    EXPECT_EQ(column("SQL_TenantedProperties", "PropertyName"), QStringList({"Let", "Let with filed agreement"}));
}

// With the limit at 1 March 2026, "Soon" and "Past" qualify, because there is no lower bound on
// the end date. Each of the other rows breaks one condition. "No end date" holds 0, which as a
// plain number lies below any limit, so it has to be left out on purpose.
TEST_F(DataEnvironmentTest, ContractsExpiringAreCurrentActiveUnfiledAndBeforeTheDate)
{
    const QDate limit(2026, 3, 1);
    agreement(property("Soon"), true, false, true, QDate(2026, 2, 1));
    agreement(property("Past"), true, false, true, QDate(2025, 2, 1));
    agreement(property("Later"), true, false, true, QDate(2026, 4, 1));
    agreement(property("Filed"), true, true, true, QDate(2026, 2, 1));
    agreement(property("Inactive"), false, false, true, QDate(2026, 2, 1));
    agreement(property("Not current"), true, false, false, QDate(2026, 2, 1));
    agreement(property("No end date"), true, false, true);
    ASSERT_EQ(env().EnsureOpenOnCurrentFile(), 0);
    ASSERT_EQ(env().SQL_AgreeExpire10Wk(limit), 0);
    EXPECT_EQ(column("SQL_AgreeExpire10Wk", "PropertyName"), QStringList({"Soon", "Past"}));
    // The agreement helper stores type 1 for each row, and the command turns that code into this
    // text.
    EXPECT_EQ(column("SQL_AgreeExpire10Wk", "AgreeTypeDisplay"),
              QStringList({"Assured shorthold tenancy", "Assured shorthold tenancy"}));
    // Run again with another date: the previous rows give way.
    ASSERT_EQ(env().SQL_AgreeExpire10Wk(QDate(2025, 6, 1)), 0);
    EXPECT_EQ(column("SQL_AgreeExpire10Wk", "PropertyName"), QStringList({"Past"}));
}

// A reference is outstanding when it was taken up and not accepted, and one such reference of the
// two is enough. Null and 0 both have to read as "no date", which is why the cases mix them.
TEST_F(DataEnvironmentTest, OutstandingReferencesAreTakenUpButNotAccepted)
{
    struct Case {
        const char* name;
        QVariant takenUp1, accepted1, takenUp2, accepted2;
        bool listed;
    };
    const QDate d(2025, 5, 1);
    const QList<Case> cases = {
        {"first taken up, no acceptance", d, QVariant(), QVariant(), QVariant(), true},
        {"second taken up, accepted 0", 0, 0, d, 0, true},
        {"both accepted", d, d, d, d, false},
        {"never taken up", 0, QVariant(), QVariant(), QVariant(), false},
    };
    const int referee = contact("Rita Referee");
    for (const Case& c : cases) {
        const int p = property(c.name);
        const int a = agreement(p, true, false, true);
        db.RunCommand("UPDATE tblAgreements SET Reference1TakenUp=?, Reference1Accepted=?, Reference2TakenUp=?, "
                      "Reference2Accepted=?, Referee1ContactID=? WHERE AgreementID=?",
                      {c.takenUp1, c.accepted1, c.takenUp2, c.accepted2, referee, a});
    }
    ASSERT_EQ(env().EnsureOpenOnCurrentFile(), 0);
    ASSERT_EQ(env().Run("SQL_ReferencesOutstanding"), 0);
    QStringList expected;
    for (const Case& c : cases)
        if (c.listed)
            expected << c.name;
    // The expected names are gathered in the order of the cases, so this also checks that rows
    // come in the order they were added.
    EXPECT_EQ(column("SQL_ReferencesOutstanding", "PropertyName"), expected);
    // value(0) gives an empty string for an empty list, so a missing row fails the comparison
    // instead of stopping the run.
    EXPECT_EQ(column("SQL_ReferencesOutstanding", "Ref1DisplayName").value(0), "Rita Referee");
}

// Rows come out as A1, N1, B1, A2, N2, numbered 0 to 4. Ann's group takes 0 and 3, the ownerless
// group 1 and 4, Bob's the remaining 2. Owner ids 0 and -1 match no contact, so both fall under
// the empty name.
TEST_F(DataEnvironmentTest, GroupsFollowFirstAppearanceAndOwnerlessFormOneEmptyGroup)
{
    const int ann = contact("Ann");
    const int bob = contact("Bob");
    property("A1", ann, 500);
    property("N1", 0, 400);
    property("B1", bob, 300);
    property("A2", ann, 200);
    property("N2", -1, 100);
    ASSERT_EQ(env().EnsureOpenOnCurrentFile(), 0);
    ASSERT_EQ(env().Run("SQL_WhoOwnsWhichProperty_Grouping"), 0);
    const QList<ReportGroup> groups = env().Groups("SQL_WhoOwnsWhichProperty_Grouping");
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].value.toString(), "Ann");
    EXPECT_EQ(groups[0].rows, QList<int>({0, 3}));
    EXPECT_EQ(groups[1].value.toString(), "");
    EXPECT_EQ(groups[1].rows, QList<int>({1, 4}));
    EXPECT_EQ(groups[2].value.toString(), "Bob");
}

TEST_F(DataEnvironmentTest, StatementListsTheContactsPaymentsNewestFirstWithoutSplitParents)
{
    const int payee = contact("Pat Payee");
    const int other = contact("Other");
    const int category = add("tblCategory", "CategoryID", {"Display"}, {"Repairs"});
    auto trans = [&](int counterparty, int type, int categoryId, const QDate& day, double amount) {
        add("tblTransactions", "TransactionID", {"CounterpartyID", "Type", "CategoryID", "TransactionDate", "Amount"},
            {counterparty, type, categoryId, day, amount});
    };
    // Of these five, two survive: the 99 is a split parent by its category -2, the 20 has type 2
    // and the 40 belongs to another contact. What remains is 30 from March, then 10 from January.
    trans(payee, 3, category, QDate(2025, 1, 1), 10);
    trans(payee, 3, category, QDate(2025, 3, 1), 30);
    trans(payee, 3, -2, QDate(2025, 4, 1), 99); // a split parent
    trans(payee, 2, category, QDate(2025, 2, 1), 20);
    trans(other, 3, category, QDate(2025, 2, 1), 40);
    ASSERT_EQ(env().EnsureOpenOnCurrentFile(), 0);
    ASSERT_EQ(env().RunNamed("SQL_TenStat_Income", {{"ContactID", payee}, {"DirectionID", "3"}}), 0);
    EXPECT_EQ(column("SQL_TenStat_Income", "Amount"), QStringList({"30", "10"}));
    // DirectionID is left out, and the run is refused with code 5 instead of listing payments of
    // every type.
    EXPECT_EQ(env().RunNamed("SQL_TenStat_Income", {{"ContactID", payee}}), 5) << "a missing parameter";
}

// Importance 0 has no priority text. The row must still be listed, with an empty display, and not
// drop out because the lookup finds nothing.
TEST_F(DataEnvironmentTest, CommunicationsNewestFirstAlsoWithoutPriority)
{
    const int c = contact("Carla");
    add("tblJournal", "JournalID", {"ContactID", "Timestamp", "Importance", "Notes"}, {c, QDate(2025, 1, 1), 3, "old"});
    add("tblJournal", "JournalID", {"ContactID", "Timestamp", "Importance", "Notes"}, {c, QDate(2025, 6, 1), 0, "new"});
    add("tblJournal", "JournalID", {"ContactID", "Timestamp", "Importance", "Notes"}, {contact("X"), QDate(2025, 3, 1), 1, "x"});
    ASSERT_EQ(env().EnsureOpenOnCurrentFile(), 0);
    ASSERT_EQ(env().SQL_CommsWithContact(c), 0);
    EXPECT_EQ(column("SQL_CommsWithContact", "Notes"), QStringList({"new", "old"}));
    EXPECT_EQ(column("SQL_CommsWithContact", "PriorityDisplay"), QStringList({"", "High"}));
}

TEST_F(DataEnvironmentTest, ConnectionIsReadOnlyAndFollowsTheOpenFile)
{
    property("In the first file");
    ASSERT_EQ(env().EnsureOpenOnCurrentFile(), 0);
    EXPECT_NE(env().ReportConnection().RunCommand("INSERT INTO tblProperties (PropertyName) VALUES (?)", {"sneaked"}), 0);

    // Another data file is opened: the next showing reads that one.
    const QString second = qm::test::copyTemplate(folder(), "second.mdb");
    ASSERT_FALSE(second.isEmpty());
    clsADOAccess other;
    qm::test::attachDataFile(other, folder(), "second.mdb");
    other.AddRecord({"PropertyName"}, {"In the second file"}, "tblProperties", "PropertyID");
    other.Disconnect();
    // Nothing but the global changes here. EnsureOpenOnCurrentFile has to notice that its open
    // connection belongs to another file.
    gDataFileName = "second.mdb";
    ASSERT_EQ(env().EnsureOpenOnCurrentFile(), 0);
    ASSERT_EQ(env().Run("SQL_UntenantedProperties"), 0);
    EXPECT_EQ(column("SQL_UntenantedProperties", "PropertyName"), QStringList({"In the second file"}));
}

} // namespace
} // namespace qm::home::test
