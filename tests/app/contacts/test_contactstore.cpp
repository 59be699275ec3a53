// Contact records without the page: letter tabs, adding and finding contacts by name.
#include "qmdatatest.h"

#include "clsrecordset.h"
#include "contacts/contactstore.h"
#include "contacts/taskstore.h"
#include "errorlog.h"

namespace qm::contacts::test {
namespace {

// Calls the contact functions directly on a data file, without window or page, and checks returned
// IDs, error details and stored rows. Adding reports refusals through clsError, the check function
// finds a name or adds it, and the loaders filter contacts and tasks. Most cases feed in names and
// search texts that would act as SQL or as a pattern if they were not treated as plain values.
// Results are read from db.RecordSet() right after the command that made them, before another
// command runs.
class ContactStoreTest : public qm::test::QmDataTest {
protected:
    int rows(const QString& where, const QVariantList& params = {})
    {
        // The condition is joined to the SQL text, so values belong in params.
        db.RunCommand(QStringLiteral("SELECT COUNT(*) AS n FROM tblContacts ") + where, params);
        return db.RecordSet()->Fields(QStringLiteral("n")).toInt();
    }
};

TEST(ContactLetters, EachTabStandsForItsInitials)
{
    // "all" gives an empty list, which stands for no restriction by letter.
    const struct {
        const char* tab;
        QStringList letters;
    } cases[] = {
        {"all", {}},
        {"123", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {"abc", {"a", "b", "c"}},
        {"yz", {"y", "z"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LettersForTab(QString::fromLatin1(c.tab)), c.letters) << c.tab;
}

TEST_F(ContactStoreTest, AddContactRecordTrimsTheNameAndFindsOnlyContactTypes)
{
    clsError err;
    const int bob = AddContactRecord(db, QStringLiteral("  Bob Builder  "), &err, QString());
    ASSERT_GT(bob, 0);
    db.RunCommand(QStringLiteral("SELECT DisplayName, ContactType FROM tblContacts WHERE ContactID=?"), {bob});
    EXPECT_EQ(db.RecordSet()->Fields(QStringLiteral("DisplayName")).toString(), QStringLiteral("Bob Builder"));
    EXPECT_EQ(db.RecordSet()->Fields(QStringLiteral("ContactType")).toInt(), 0);

    // The type is given by its name and stored as the ID of its category, 437; with no name, as
    // for Bob above, 0 is stored.
    const int lender = AddContactRecord(db, QStringLiteral("Northern Bank"), &err, QStringLiteral("Lender"));
    db.RunCommand(QStringLiteral("SELECT ContactType FROM tblContacts WHERE ContactID=?"), {lender});
    EXPECT_EQ(db.RecordSet()->Fields(QStringLiteral("ContactType")).toInt(), 437);

    // Empty and blank names, and a category that is not a contact type ("Rent" is an income category).
    for (const auto& [name, type, number] : {std::tuple{"", "", 2L}, std::tuple{"   ", "", 2L}, std::tuple{"Pat", "Rent", 3021L}}) {
        // Cleared on each pass, so that the number checked is not left over from the previous
        // case.
        err.Clear();
        EXPECT_EQ(AddContactRecord(db, QString::fromLatin1(name), &err, QString::fromLatin1(type)), 0) << name;
        EXPECT_EQ(err.Number(), number) << name;
        EXPECT_EQ(err.Source(), QStringLiteral("AddContactRecord"));
    }
    // The last case of the loop was "Pat" with "Rent", so err still holds the refusal of the type.
    EXPECT_EQ(err.Description().left(21), QStringLiteral("Unknown contact type:"));
    err.Clear();
    AddContactRecord(db, QString(), &err, QString());
    EXPECT_EQ(err.Description(), QStringLiteral("Invalid or empty contact name supplied"));
    // Bob and the bank; none of the refused calls left a row behind.
    EXPECT_EQ(rows(QString()), 2);
}

TEST_F(ContactStoreTest, AddCheckContactMatchesTheWholeNameAsAValue)
{
    const int displayName = AddCheckContact(db, QStringLiteral("DisplayName"));
    const int oneil = AddCheckContact(db, QStringLiteral("O'Neil"));
    const int ann = AddCheckContact(db, QStringLiteral("Ann Shaw"), false);
    // The second call finds the row of the first and returns its ID.
    EXPECT_EQ(AddCheckContact(db, QStringLiteral("Ann Shaw"), false), ann);
    EXPECT_EQ(rows(QStringLiteral("WHERE DisplayName=?"), {QStringLiteral("Ann Shaw")}), 1);
    // Names that would read as a column or end a quoted text find only themselves.
    EXPECT_EQ(AddCheckContact(db, QStringLiteral("DisplayName")), displayName);
    EXPECT_EQ(AddCheckContact(db, QStringLiteral("O'Neil")), oneil);
    // Read as a column, DisplayName = DisplayName would hold for every row, and one contact could
    // be returned for another.
    EXPECT_NE(displayName, oneil);
    EXPECT_EQ(rows(QString()), 3);
    // An empty name is neither looked up nor added; the result is 0.
    EXPECT_EQ(AddCheckContact(db, QString()), 0);
    // Fuzzy: a part of the name finds the first such contact.
    EXPECT_EQ(AddCheckContact(db, QStringLiteral("Neil"), true), oneil);
}

TEST_F(ContactStoreTest, SearchesFindWildcardsAsTypedAndTakeAnyLength)
{
    const int percent = AddCheckContact(db, QStringLiteral("100% Lettings"), false);
    const int ann = AddCheckContact(db, QStringLiteral("Ann Shaw"), false);
    db.RunCommand(QStringLiteral("INSERT INTO tblTasks (Description, Status) VALUES ('Fix 50% of fence', 1), ('Paint door', 1)"));
    // Longer than the 50000 bytes SQLite allows a LIKE pattern by default, so a search relying on
    // LIKE would end in an error where an empty result is wanted.
    const QString huge(70000, QLatin1Char('x'));
    // As patterns, "%" and "_" would match both contacts and both tasks. "n S" shows that a match
    // may lie inside the name and span the space.
    const struct {
        QString search;
        QStringList contacts;
        QStringList tasks;
    } cases[] = {
        {QStringLiteral("%"), {QStringLiteral("100% Lettings")}, {QStringLiteral("Fix 50% of fence")}},
        {QStringLiteral("_"), {}, {}},
        {QStringLiteral("\\"), {}, {}},
        {QStringLiteral("n S"), {QStringLiteral("Ann Shaw")}, {}},
        {huge, {}, {}},
    };
    for (const auto& c : cases) {
        // Shortened so that a failure on the huge text prints ten characters.
        const std::string what = c.search.left(10).toStdString();
        ContactFilter cf;
        cf.search = c.search;
        std::vector<ContactRow> contacts;
        // Success is checked apart from the rows, because finding nothing must not be confused
        // with a failed query.
        ASSERT_TRUE(LoadContacts(db, cf, contacts)) << what;
        QStringList names;
        for (const ContactRow& r : contacts)
            names << r.displayName;
        EXPECT_EQ(names, c.contacts) << what;

        qm::tasks::TaskFilter tf;
        tf.search = c.search;
        std::vector<qm::tasks::TaskRow> tasks;
        ASSERT_TRUE(qm::tasks::LoadTasks(db, tf, tasks)) << what;
        QStringList descriptions;
        for (const auto& r : tasks)
            descriptions << r.description;
        EXPECT_EQ(descriptions, c.tasks) << what;
    }
    // The fuzzy match takes "%" as itself too: it finds the one contact that holds it, else adds the name.
    EXPECT_EQ(AddCheckContact(db, QStringLiteral("%"), true), percent);
    // No name contains an underscore yet, so this adds a contact; as a pattern it would have
    // matched an existing one.
    const int underscore = AddCheckContact(db, QStringLiteral("_"), true);
    EXPECT_NE(underscore, ann);
    EXPECT_NE(underscore, percent);
    EXPECT_EQ(rows(QStringLiteral("WHERE DisplayName='_'")), 1);
}

TEST_F(ContactStoreTest, ListQueryBindsEveryTypedValue)
{
    ContactFilter f;
    // Joined into the SQL, this would close the quoted text and add a condition that holds for
    // every row.
    f.search = QStringLiteral("x' OR 1=1 --");
    f.typeId = 29;
    f.contractorsOnly = true;
    f.letters = LettersForTab(QStringLiteral("abc"));
    QVariantList params;
    const QString sql = ContactListQuery(f, params);
    EXPECT_FALSE(sql.contains(f.search));
    // One value for the search, one for the type and three for the letters a, b and c; the
    // contractor flag adds none.
    EXPECT_EQ(params.size(), 5);
    EXPECT_TRUE(sql.endsWith(QStringLiteral("ORDER BY DisplayName")));
    std::vector<ContactRow> found;
    // Running the query as well shows that its placeholders and values fit together.
    ASSERT_TRUE(LoadContacts(db, f, found));
    EXPECT_TRUE(found.empty());
}

} // namespace
} // namespace qm::contacts::test
