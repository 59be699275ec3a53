// The contact import into a data file: each real-world card file (what must arrive was written by hand from
// each file, cut to the column sizes), the file dialog, broken files and the one-transaction rule.
#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>

#include "clsadoaccess.h"
#include "clsimpoutlook.h"
#include "factory.h"
#include "qmglobal.h"
#include "qmdatatest.h"

namespace {

// Only the values a test names are compared; every other mapped column must be empty.
struct Contact {
    // An unset field stays a null QString, and Qt holds a null string equal to an empty one, so a
    // test need not set the columns it expects to be blank.
    QString FirstName, LastName, DisplayName, Title, Email1, Email2, CompanyName, Address1, City, County,
        BusinessPhone, HomePhone, MobilePhone, WebSite, Fax;
};

// The order here must be that of valuesOf(): expectContacts() selects these columns and compares
// result field c with entry c of that list. A column added to one and not to the other would shift
// every later comparison. Address2 and Country are not in the list because expectContacts() checks
// them by name.
const char* const kColumns[] = {"FirstName", "LastName", "DisplayName", "Title", "Email1", "Email2", "CompanyName",
                                "Address1", "City", "County", "BusinessPhone", "HomePhone", "MobilePhone", "WebSite", "Fax"};

QStringList valuesOf(const Contact& c)
{
    return {c.FirstName, c.LastName, c.DisplayName, c.Title, c.Email1, c.Email2, c.CompanyName, c.Address1, c.City,
            c.County, c.BusinessPhone, c.HomePhone, c.MobilePhone, c.WebSite, c.Fax};
}

QString n(int times, const QString& text) { return text.repeated(times); }

class ContactImport : public qm::test::QmDataTest {
protected:
    // The state before the import is recorded for each test: base is the number of contacts,
    // baseMax the highest ContactID. MAX over an empty table is NULL, which COALESCE turns into 0,
    // so "ContactID > baseMax" then selects every row.
    void SetUp() override
    {
        QmDataTest::SetUp();
        base = count();
        QVariant v;
        EXPECT_EQ(db.GetField(QStringLiteral("m"), v, QString(),
                              QStringLiteral("SELECT COALESCE(MAX(ContactID), 0) AS m FROM tblContacts")),
                  0);
        baseMax = v.toInt();
    }

    int count()
    {
        QVariant v;
        EXPECT_EQ(db.GetField(QStringLiteral("n"), v, QString(), QStringLiteral("SELECT COUNT(*) AS n FROM tblContacts")), 0);
        return v.toInt();
    }

    // The out values are reset first, so what a test reads afterwards was set by this call: -1 can
    // pass neither for a real count nor for the 0 expected of a failed import. The result is 0 on
    // success; several tests print description when it is not.
    int importFile(const QString& file)
    {
        imported = -1;
        description.clear();
        return imp.importFile(&db, file, imported, description);
    }

    // Each call overwrites the same in.vcf, since WriteOnly truncates it, so a test must import
    // one content before it writes the next. The QFile is closed by its destructor on return,
    // which puts the bytes on disk before the caller opens the path.
    QString write(const QByteArray& bytes)
    {
        QFile f(path(QStringLiteral("in.vcf")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    // A column of the one contact the data file holds.
    QString onlyContactField(const char* column)
    {
        // There is no WHERE clause, so this works only in a test whose data file holds exactly one
        // contact in all. The checks do not end the function, so the return line tests rs and
        // Eof() again and gives an empty string rather than read a missing row.
        EXPECT_EQ(db.RunCommand(QStringLiteral("SELECT %1 FROM tblContacts").arg(QLatin1String(column))), 0);
        clsRecordset* rs = db.RecordSet();
        EXPECT_TRUE(rs && rs->RecordCount() == 1);
        return rs && !rs->Eof() ? rs->Fields(0).toString() : QString();
    }

    // Compares the rows above baseMax, in ContactID order, with the expected contacts in file
    // order. Call it after one import: rows from an earlier import in the same test would be
    // counted too. An ASSERT in here leaves only this function, and the test that called it goes
    // on.
    void expectContacts(const QList<Contact>& expected)
    {
        QStringList cols;
        for (const char* c : kColumns)
            cols << QLatin1String(c);
        ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT %1, Address2, Country FROM tblContacts WHERE ContactID > ? ORDER BY ContactID")
                                    .arg(cols.join(QStringLiteral(", "))),
                                {baseMaxId()}),
                  0);
        clsRecordset* rs = db.RecordSet();
        int i = 0;
        for (; rs && !rs->Eof(); rs->MoveNext(), ++i) {
            // Stops at a surplus row before expected[i] would read past the end of the list.
            // Missing rows are caught by the count after the loop.
            ASSERT_LT(i, expected.size());
            const QStringList want = valuesOf(expected[i]);
            for (int c = 0; c < cols.size(); ++c) {
                QString got = rs->Fields(c).toString();
                QString w = want[c];
                if (cols[c] == QLatin1String("Address1")) { // a cut may end in a blank
                    got = got.trimmed();
                    w = w.trimmed();
                }
                EXPECT_EQ(got, w) << "contact " << i + 1 << ", " << cols[c].toStdString();
            }
            // Holds for every contact passed through here, so a card that fills Address2 cannot be
            // checked with this function; the fixtures test reads its columns itself.
            EXPECT_TRUE(rs->Fields(QStringLiteral("Address2")).toString().isEmpty());
            EXPECT_EQ(rs->Fields(QStringLiteral("Country")).toInt(), 0); // a country name is not a country id
        }
        EXPECT_EQ(i, expected.size());
    }

    int baseMaxId() const { return baseMax; }

    // A new fixture is built for each test, so no state of the importer passes from one test to
    // another. Within a test the same object serves several imports, which is how the tests see
    // that Cancelled() is set anew by each run.
    clsImpOutlook imp;
    int imported = 0;
    QString description;
    int base = 0;
    int baseMax = 0;
};

QString realWorld(const char* name) { return qm::test::testDataDir() + QStringLiteral("/realworld/vcard/") + QLatin1String(name); }

const QString N1 = QStringLiteral("\u00d1");

} // namespace

TEST_F(ContactImport, IsCreatedByItsClassIdentifier)
{
    // create() hands back a raw pointer that the unique_ptr deletes. qobject_cast gives null for a
    // null pointer as well as for another class, so the one check covers an unknown identifier and
    // a wrong type.
    std::unique_ptr<QObject> o(qm::ComponentFactory::create(QStringLiteral("QMImpOut.clsImpOutlook")));
    EXPECT_NE(qobject_cast<clsImpOutlook*>(o.get()), nullptr);
}

TEST_F(ContactImport, AndroidQuotedPrintable)
{
    QM_REQUIRE_TEST_DATA("realworld/vcard");
    ASSERT_EQ(importFile(realWorld("android-2.1-quoted-printable.vcf")), 0) << description.toStdString();
    EXPECT_EQ(imported, 6);
    // c1 and c2 name only a mail address, so their first, last and display names must all be
    // empty: no name is made up from the address.
    Contact c1, c2, c3, c4, c5, c6;
    c1.Email1 = QStringLiteral("john.doe@company.com");
    c2.Email1 = QStringLiteral("jane.doe@company.com");
    c3.LastName = QStringLiteral("\u00d1 \u00d1 \u00d1 \u00d1");
    c3.DisplayName = QStringLiteral("\u00d1 \u00d1 \u00d1 \u00d1 \u00d1");
    c3.MobilePhone = QStringLiteral("123456789");
    c4.LastName = c4.DisplayName = n(10, N1 + QLatin1Char(' ')) + N1;
    c4.MobilePhone = QStringLiteral("123456");
    c4.HomePhone = QStringLiteral("234567");
    c5.LastName = QStringLiteral("\u00d1 \u00d1");
    c5.FirstName = QStringLiteral("\u00d1 \u00d1 \u00d1");
    c5.DisplayName = QStringLiteral("\u00d1 \u00d1 \u00d1 \u00d1");
    c5.MobilePhone = c5.BusinessPhone = c5.Fax = QStringLiteral("123456");
    c5.Email1 = QStringLiteral("bob@company.com");
    // Fourteen letters without an @ are still expected in Email2: the import takes the value as it
    // stands and does not test whether it looks like a mail address.
    c5.Email2 = n(14, N1);
    c5.CompanyName = n(12, N1);
    c5.WebSite = QStringLiteral("www.company.com");
    c6.LastName = c6.DisplayName = n(4, N1);
    c6.MobilePhone = QStringLiteral("55556666");
    c6.Email1 = QStringLiteral("henry@company.com");
    c6.CompanyName = n(44, N1);
    expectContacts({c1, c2, c3, c4, c5, c6});
}

TEST_F(ContactImport, BlackBerryUnfoldedPhoto)
{
    QM_REQUIRE_TEST_DATA("realworld/vcard");
    ASSERT_EQ(importFile(realWorld("blackberry-2.1-unfolded-base64-photo.vcf")), 0) << description.toStdString();
    EXPECT_EQ(imported, 1);
    Contact c;
    c.DisplayName = QStringLiteral("John Doe");
    c.LastName = QStringLiteral("Doe");
    // The lower-case "john" beside the display name "John Doe" is intended: the two come from
    // different properties of the card, and neither is corrected from the other.
    c.FirstName = QStringLiteral("john");
    c.CompanyName = QStringLiteral("Acme Solutions");
    c.MobilePhone = QStringLiteral("+96123456789");
    expectContacts({c});
}

TEST_F(ContactImport, ThunderbirdLowerCase)
{
    QM_REQUIRE_TEST_DATA("realworld/vcard");
    ASSERT_EQ(importFile(realWorld("thunderbird-legacy-2.1-lowercase.vcf")), 0) << description.toStdString();
    EXPECT_EQ(imported, 2);
    Contact a, b;
    a.DisplayName = QStringLiteral("contact number one");
    a.LastName = QStringLiteral("one");
    a.FirstName = QStringLiteral("contact");
    a.Email1 = QStringLiteral("contact1@invalid");
    b.DisplayName = QStringLiteral("contact number two");
    b.LastName = QStringLiteral("two");
    b.FirstName = QStringLiteral("contact");
    b.Email1 = QStringLiteral("contact2@invalid");
    expectContacts({a, b});
}

TEST_F(ContactImport, EvolutionFoldedLines)
{
    QM_REQUIRE_TEST_DATA("realworld/vcard");
    ASSERT_EQ(importFile(realWorld("evolution-3.0-folded-lines.vcf")), 0) << description.toStdString();
    Contact c;
    c.FirstName = QStringLiteral("John");
    c.LastName = QStringLiteral("Doe");
    c.Title = QStringLiteral("Mr.");
    c.DisplayName = QStringLiteral("Mr. John Richter, James Doe Sr.");
    c.Email1 = QStringLiteral("john.doe@ibm.com");
    c.CompanyName = QStringLiteral("IBM");
    c.BusinessPhone = QStringLiteral("905-555-1234");
    c.MobilePhone = QStringLiteral("905-666-1234");
    c.WebSite = QStringLiteral("http://www.ibm.com");
    expectContacts({c}); // its only address is a home address
}

TEST_F(ContactImport, MacAddressBookGroupsAndPhoto)
{
    QM_REQUIRE_TEST_DATA("realworld/vcard");
    ASSERT_EQ(importFile(realWorld("macos-addressbook-3.0-groups-photo.vcf")), 0) << description.toStdString();
    Contact c;
    c.FirstName = QStringLiteral("John");
    c.LastName = QStringLiteral("Doe");
    c.Title = QStringLiteral("Mr.");
    c.DisplayName = QStringLiteral("Mr. John Richter,James Doe Sr.");
    c.CompanyName = QStringLiteral("IBM");
    c.Email1 = QStringLiteral("john.doe@ibm.com");
    c.BusinessPhone = QStringLiteral("905-777-1234");
    c.HomePhone = QStringLiteral("905-666-1234");
    c.MobilePhone = QStringLiteral("905-555-1234");
    c.Fax = QStringLiteral("905-999-1234");
    c.WebSite = QStringLiteral("http://www.ibm.com");
    // The text here has 24 characters (7 + 1 + 10 + 1 + 5). A blank left by the cut in the 25th
    // place is trimmed by expectContacts() before it compares, so both forms pass.
    c.Address1 = QStringLiteral("Street4\nBuilding 6\nFloor"); // the work address, cut to 25 characters
    c.City = QStringLiteral("New York");
    expectContacts({c});
}

TEST_F(ContactImport, GmailManyMailsTelephonesAndAddresses)
{
    QM_REQUIRE_TEST_DATA("realworld/vcard");
    ASSERT_EQ(importFile(realWorld("gmail-3.0-multiple-email-tel-adr.vcf")), 0) << description.toStdString();
    Contact c;
    c.DisplayName = QStringLiteral("VCard Test");
    c.LastName = QStringLiteral("Test");
    c.FirstName = QStringLiteral("VCard");
    c.Email1 = QStringLiteral("email@example.com");
    c.Email2 = QStringLiteral("homeemail@example.com");
    c.CompanyName = QStringLiteral("TheCompany");
    c.BusinessPhone = QStringLiteral("5555551113");
    c.HomePhone = QStringLiteral("5555551112");
    c.MobilePhone = QStringLiteral("5555551115");
    c.Fax = QStringLiteral("5555551118");
    c.WebSite = QStringLiteral("http://www.example1.com");
    c.Address1 = QStringLiteral("113 Main St"); // the street alone: the postcode has its own column
    c.City = QStringLiteral("NY");
    c.County = QStringLiteral("New York");
    expectContacts({c});
    // Postcode is not among kColumns, so it needs a query of its own. The data file must hold just
    // this one contact for it.
    EXPECT_EQ(onlyContactField("Postcode"), QStringLiteral("10011"));
}

TEST_F(ContactImport, OutlookVersion4)
{
    QM_REQUIRE_TEST_DATA("realworld/vcard");
    ASSERT_EQ(importFile(realWorld("outlook-converted-4.0-ezvcard.vcf")), 0) << description.toStdString();
    Contact c;
    c.FirstName = QStringLiteral("John");
    c.LastName = QStringLiteral("Doe");
    c.Title = QStringLiteral("Mr.");
    c.DisplayName = QStringLiteral("Mr. John Richter James Doe Sr.");
    c.CompanyName = QStringLiteral("IBM");
    c.Email1 = QStringLiteral("john.doe@ibm.cm");
    // Brackets and blanks in a telephone number are kept as the card has them; the number is not
    // brought into one form.
    c.BusinessPhone = QStringLiteral("(905) 555-1234");
    c.HomePhone = QStringLiteral("(905) 666-1234");
    c.WebSite = QStringLiteral("http://www.ibm.com");
    c.Address1 = QStringLiteral("Cresent moon drive");
    c.City = QStringLiteral("Albaney");
    c.County = QStringLiteral("New York");
    expectContacts({c});
    EXPECT_EQ(onlyContactField("Postcode"), QStringLiteral("12345"));
    EXPECT_EQ(onlyContactField("Address2"), QString());
}

TEST_F(ContactImport, ImportingTwiceWritesEveryContactTwice)
{
    QM_REQUIRE_TEST_DATA("realworld/vcard");
    ASSERT_EQ(importFile(realWorld("thunderbird-legacy-2.1-lowercase.vcf")), 0);
    ASSERT_EQ(importFile(realWorld("thunderbird-legacy-2.1-lowercase.vcf")), 0);
    // The file holds two cards, so two runs add four rows: the import does not look for a contact
    // that is already there.
    EXPECT_EQ(count(), base + 4);
}

TEST_F(ContactImport, BrokenFilesWriteNothing)
{
    // The length must be given: without it QByteArray would stop at the first zero byte and keep
    // 17 bytes, and the file would no longer be a binary one. The count is 12 for the BEGIN line,
    // 5 for the FN line, 3 zeros and 10 for the END line.
    QByteArray binary("BEGIN:VCARD\nFN:A\n\0\0\0END:VCARD\n", 30);
    // In the second file a complete card comes before the truncated one, so an unchanged count
    // shows that the good card is not kept either. The third is well formed but for one line of 10
    // MiB.
    const QByteArray files[] = {
        binary,
        QByteArray("BEGIN:VCARD\nFN:First\nEND:VCARD\nBEGIN:VCARD\nFN:Truncated\n"),
        QByteArray("BEGIN:VCARD\nNOTE:") + QByteArray(10 * 1024 * 1024, 'x') + "\nEND:VCARD\n",
        QByteArray("just some text\n"),
        QByteArray(),
    };
    for (const QByteArray& bytes : files) {
        EXPECT_NE(importFile(write(bytes)), 0);
        EXPECT_EQ(imported, 0);
        EXPECT_FALSE(description.isEmpty());
        EXPECT_EQ(count(), base);
    }
    EXPECT_NE(importFile(path(QStringLiteral("missing.vcf"))), 0);
}

TEST_F(ContactImport, TheFileDialogAsksAndCancellingWritesNothing)
{
    QM_REQUIRE_TEST_DATA("realworld/vcard");
    // 42 and "untouched" are values no import of these files would give, so finding them again
    // shows that a cancelled dialog does not write to the caller's variables. The return value is
    // 0 as after a success; Cancelled() tells the two apart.
    int num = 42;
    QString desc = QStringLiteral("untouched");
    // The answer is queued before the call, because StartImport() asks for the file while it runs.
    dialogs->pushCancel();
    EXPECT_EQ(imp.StartImport(&db, num, desc), 0);
    EXPECT_EQ(num, 42);
    EXPECT_EQ(desc, QStringLiteral("untouched"));
    ASSERT_GE(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Locate contacts file"));
    EXPECT_TRUE(imp.Cancelled()); // the shell says it was cancelled, not "0 contacts were imported"

    // The second run uses the same importer, so Cancelled() must go back to false and num must now
    // be overwritten.
    dialogs->push(realWorld("blackberry-2.1-unfolded-base64-photo.vcf"));
    EXPECT_EQ(imp.StartImport(&db, num, desc), 0);
    EXPECT_FALSE(imp.Cancelled());
    EXPECT_EQ(num, 1);
}

TEST_F(ContactImport, ALatin1FileIsRead)
{
    // The byte E9 followed by a line end or a semicolon is not valid UTF-8, and the card declares
    // no character set, so the text can come out right only if the reader falls back to Latin-1.
    ASSERT_EQ(importFile(write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ren\xE9\r\nN:Dupr\xE9;Ren\xE9;;;\r\nEND:VCARD\r\n")), 0);
    Contact c;
    c.DisplayName = QStringLiteral("Ren\u00e9");
    c.LastName = QStringLiteral("Dupr\u00e9");
    c.FirstName = QStringLiteral("Ren\u00e9");
    expectContacts({c});
}

TEST_F(ContactImport, ARefusedRowEndsTheImportAndKeepsNothing)
{
    // The trigger lets the first card in and refuses the second. RAISE(ABORT) undoes only the
    // failing INSERT in SQLite, so the row for "good" goes away only if the import rolls back its
    // own transaction.
    ASSERT_EQ(db.RunCommand(QStringLiteral("CREATE TRIGGER refuseBad BEFORE INSERT ON tblContacts WHEN NEW.DisplayName = 'bad' "
                                           "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")),
              0);
    EXPECT_NE(importFile(write("BEGIN:VCARD\nFN:good\nEND:VCARD\nBEGIN:VCARD\nFN:bad\nEND:VCARD\n")), 0);
    EXPECT_EQ(imported, 0);
    EXPECT_FALSE(description.isEmpty());
    EXPECT_EQ(count(), base);
}

// Files that showed faults, through the whole import.
TEST_F(ContactImport, CharsetNamesAndJoinedCardsFixtures)
{
    ASSERT_EQ(importFile(QStringLiteral(QM_TEST_FIXTURES "/vcard-charset-8bit-names.vcf")), 0) << description.toStdString();
    ASSERT_EQ(importFile(QStringLiteral(QM_TEST_FIXTURES "/vcard-cards-joined-without-line-break.vcf")), 0)
        << description.toStdString();
    // Both files are read back together, without the baseMax limit, so the names below match only
    // when the data file had no contacts at the start. The order of the columns matters: the loop
    // reads them by number.
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT DisplayName, CompanyName, Address1, Address2, City, County, Postcode, "
                                           "BusinessPhone FROM tblContacts ORDER BY ContactID")),
              0);
    QStringList names;
    QStringList acme;
    for (clsRecordset* rs = db.RecordSet(); rs && !rs->Eof(); rs->MoveNext()) {
        names << rs->Fields(0).toString();
        // Fields 2 to 6 are Address1, Address2, City, County and Postcode. A second row with this
        // company would add five more entries and fail the comparison at the end.
        if (rs->Fields(1).toString() == QLatin1String("Acme Lettings"))
            for (int i = 2; i < 7; ++i)
                acme << rs->Fields(i).toString();
        // Without such a row this check would not run at all; the comparison of the names makes
        // sure that there is one.
        if (rs->Fields(0).toString() == QLatin1String("Anna Smith")) {
            EXPECT_EQ(rs->Fields(7).toString(), QStringLiteral("+1-555-555-5555"));
        }
    }
    EXPECT_EQ(names, QStringList({QStringLiteral("\u5c71\u7530 \u592a\u90ce"), QStringLiteral("Zo\u00eb Beaumont \u2013 Caf\u00e9"),
                                  QStringLiteral("\u0141ukasz \u017b\u00f3\u0142w"),
                                  QStringLiteral("\u0418\u0432\u0430\u043d \u041f\u0435\u0442\u0440\u043e\u0432"),
                                  QStringLiteral("Ren\u00e9e Dupr\u00e9"), QStringLiteral("Anna Smith"),
                                  QStringLiteral("Acme Lettings"), QStringLiteral("Last Card")}));
    // The street fits its column; the box and suite, and the postcode, have their own.
    EXPECT_EQ(acme, QStringList({QStringLiteral("12 Long Street Industrial"), QStringLiteral("Suite 4, PO Box 7"),
                                 QStringLiteral("Leeds"), QStringLiteral("West Yorkshire"), QStringLiteral("LS1 4AB")}));
}

// The progress goes from 0 to 100 without going back; a Cancel while the cards are read or while they are
// written keeps nothing, leaves the counts as they were and says it was cancelled.
TEST_F(ContactImport, ProgressRisesAndCancelKeepsNothing)
{
    QByteArray cards;
    for (int i = 0; i < 200; ++i)
        cards += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Tenant " + QByteArray::number(i) + "\r\nEND:VCARD\r\n";
    const QString file = write(cards);

    QList<int> seen;
    int num = -1;
    QString desc;
    // The callback gets the percentage and returns true to go on or false to cancel.
    ASSERT_EQ(imp.importFile(&db, file, [&](int p) { seen << p; return true; }, num, desc), 0) << desc.toStdString();
    EXPECT_EQ(num, 200);
    EXPECT_FALSE(imp.Cancelled());
    ASSERT_FALSE(seen.isEmpty());
    // is_sorted accepts equal neighbours, so the same percentage may be reported more than once;
    // only a step back fails.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.first(), 0);
    EXPECT_EQ(seen.last(), 100);
    EXPECT_EQ(count(), base + 200);

    // For 1 and 5 the callback cancels at the first percentage that is not below the number. 50
    // only selects the third case, where the limit is 75, so that the import is well into writing
    // when it stops.
    for (const int stopAt : {1, 5, 50}) { // reading; about half-way; writing (the bar past 50)
        SCOPED_TRACE(stopAt);
        num = 42;
        desc = QStringLiteral("untouched");
        bool wroteSome = false;
        EXPECT_EQ(imp.importFile(&db, file,
                                 [&](int p) {
                                     // Stays true once a percentage above 50 was seen, which
                                     // proves for the last case that the Cancel came in the
                                     // writing half and there were rows to take back.
                                     wroteSome = wroteSome || p > 50;
                                     return stopAt == 50 ? p < 75 : p < stopAt;
                                 },
                                 num, desc),
                  0);
        EXPECT_TRUE(imp.Cancelled());
        EXPECT_EQ(num, 42);
        EXPECT_EQ(desc, QStringLiteral("untouched"));
        // The 200 contacts of the first, completed import must still be there; the cancelled one
        // neither adds to them nor removes them.
        EXPECT_EQ(count(), base + 200);
        if (stopAt == 50) {
            EXPECT_TRUE(wroteSome);
        }
    }
}
