// The letter merge: a new document from a .docx / .odt template with its bookmarks filled from the data file,
// the template left as it was, the document opened; the rent's figures; and what each failure tells the user.
#include "childkill.h"
#include "lettertest.h"

#include "clock.h"
#include "clsqmwordmerge.h"
#include "factory.h"
#include "letterdata.h"
#include "wordpackage.h"

#include <QLocale>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qm::letters::test {
namespace {

using qm::wordmerge::LetterData;

// A bookmark with nothing inside it. The shared id ties the start to the end, so each bookmark in
// a document needs its own number.
QString point(const QString& name, int id)
{
    return QStringLiteral("<w:bookmarkStart w:id=\"%1\" w:name=\"%2\"/><w:bookmarkEnd w:id=\"%1\"/>").arg(id).arg(name);
}

// The first test pairs these by position with its expected texts, so keep both in the same order.
// The list mixes bookmarks that get a text with ones that stay empty; the lower-case address1
// shows that the case of a name matters.
const QStringList kProbe = {"Address1", "PostCode", "address1", "NextRentDue", "Region", "LandlordDisplayName", "TenantBankName",
                            "DisplayName"};

// A Word body with one paragraph per probed bookmark, and an Open Document text likewise.
QString wordBody()
{
    // The ids count up from 1, so no two bookmarks of the body share one.
    QString body;
    int id = 0;
    for (const QString& name : kProbe)
        body += QStringLiteral("<w:p><w:r><w:t>%1: </w:t></w:r>%2</w:p>").arg(name, point(name, ++id));
    return body;
}
QString odfBody()
{
    // The name is put in twice by the same %1, once as visible text and once as the bookmark's
    // name.
    QString body;
    for (const QString& name : kProbe)
        body += QStringLiteral("<text:p>%1: <text:bookmark text:name=\"%1\"/></text:p>").arg(name);
    return body;
}

// Provides a tenant, contact 5, and two possible landlords, 8 and 9, with 8 as the default owner.
// merge() sends one template through the same component the program creates, and the tests then
// look at the written files, the opened documents and the messages.
class WordMergeTest : public LetterTest {
protected:
    void SetUp() override
    {
        LetterTest::SetUp();
        // The fixed day ends up in each letter's file name and decides the rent dates.
        setNow(QDateTime(QDate(2004, 3, 15), QTime(9, 0)));
        // The tenant's name holds an ampersand and angle brackets, so each merge with it also
        // tests the escaping in the XML and the handling of such a name in the file name.
        addContact(5, {{"DisplayName", "A & B <Ltd>"}, {"Address1", "1 High St"}, {"Postcode", "LS1 1AA"}, {"BankName", "X Bank"},
                       {"BankBranch", "Leeds"}, {"BankSortCode", "10-20-30"}, {"BankAccountNumber", "12345678"}});
        addContact(8, {{"DisplayName", "Landlord Ltd"}, {"BankName", "Owner Bank"}, {"BankSortCode", "40-50-60"},
                       {"BankAccountNumber", "87654321"}, {"BankBranch", "York"}});
        // This landlord has a bank name and no other bank details, so a test can see whether
        // missing ones are left empty or borrowed from the default owner.
        addContact(9, {{"DisplayName", "Other Landlord"}, {"BankName", "Third Bank"}});
        setDefaultOwner(8);
    }
    // Returns the merge's own result, where 0 means success, or -1 if the component could not be
    // made. A null exRate means the fixture's rates, so a merge without a currency object cannot
    // be asked for here. A landlord of 0 leaves the choice to the default owner.
    int merge(const QString& templatePath, int contact = 5, int landlord = 0, QObject* exRate = nullptr)
    {
        // Each call makes a new component and destroys it on return, so nothing is carried from
        // one letter to the next inside it.
        std::unique_ptr<QObject> service(qm::ComponentFactory::create(QStringLiteral("QMWordMerge.clsQMWordMerge")));
        auto* merger = qobject_cast<qm::LetterMergeService*>(service.get());
        EXPECT_NE(merger, nullptr);
        if (!merger)
            return -1;
        QString description;
        // The description that the merge may write is dropped here; a test that cares about it has
        // to call OpenWordDoc itself.
        return merger->OpenWordDoc(&db, exRate ? exRate : &rates, contact, folder() + QLatin1Char('/'), templates() + QLatin1Char('/'),
                                   description, templatePath, landlord);
    }
    // Gives an empty array for a file that cannot be opened.
    QByteArray bytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(WordMergeTest, FillsTheBookmarksOfANewDocumentAndLeavesTheTemplateAlone)
{
    const QString name = QStringLiteral("A & B <Ltd>");
    // One text for each name in kProbe, in that order. The empty ones belong to address1,
    // NextRentDue and Region. The bookmark PostCode is filled from the column Postcode, although
    // the two are spelled differently.
    const QStringList expected = {"1 High St", "LS1 1AA", "", "", "", "Landlord Ltd", "X Bank", name};
    // Covers a document and a template for both formats. A .dotx has to give a .docx and an .ott
    // an .odt, so the result is an ordinary document that can be edited.
    struct Case {
        const char* templateName;
        bool word;
        bool asTemplate;
        const char* document;
    } cases[] = {
        {"Letter.docx", true, false, "Letter - A & B <Ltd> - 2004-03-15.docx"},
        {"Letter.odt", false, false, "Letter - A & B <Ltd> - 2004-03-15.odt"},
        {"Mandate.dotx", true, true, "Mandate - A & B <Ltd> - 2004-03-15.docx"},
        {"Mandate.ott", false, true, "Mandate - A & B <Ltd> - 2004-03-15.odt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        const QString tpl = templates() + QLatin1Char('/') + QLatin1String(c.templateName);
        ASSERT_TRUE(c.word ? writeWordPackage(tpl, wordBody(), c.asTemplate) : writeOdfPackage(tpl, odfBody(), c.asTemplate));
        // Read before the merge, so that it can be compared afterwards with what the merge left of
        // the template.
        const QByteArray before = bytes(tpl);

        EXPECT_EQ(merge(tpl), 0);
        const QString document = documentsFolder() + QLatin1Char('/') + QLatin1String(c.document);
        ASSERT_TRUE(QFileInfo::exists(document)) << documents().join(',').toStdString();
        EXPECT_EQ(bytes(tpl), before) << "the template is never changed";
        EXPECT_EQ(opened().last(), document);
        for (int i = 0; i < kProbe.size(); ++i)
            EXPECT_EQ(c.word ? wordBookmarkText(document, kProbe[i]) : odfBookmarkText(document, kProbe[i]), expected[i]) << kProbe[i].toStdString();

        // Every other entry keeps its place, its bytes and its compression; a template becomes a document.
        const QList<Entry> in = readPackage(tpl);
        const QList<Entry> out = readPackage(document);
        ASSERT_EQ(out.size(), in.size());
        // Names, order and compression are compared for each entry, but the bytes only for the
        // relations and the pictures. The text part and the type declarations are changed by the
        // merge, so they cannot be equal.
        for (int i = 0; i < in.size(); ++i) {
            EXPECT_EQ(out[i].name, in[i].name);
            EXPECT_EQ(out[i].stored, in[i].stored) << in[i].name.toStdString();
            if (in[i].name == QLatin1String("_rels/.rels") || in[i].name.endsWith(QLatin1String(".png"))) {
                EXPECT_EQ(out[i].data, in[i].data);
            }
        }
        if (c.word) {
            // The package's type list decides whether a word processor sees a template, so
            // renaming the file is not enough: the main part has to be declared as a document and
            // no template type may remain.
            const QByteArray types = partOf(document, QStringLiteral("[Content_Types].xml"));
            EXPECT_TRUE(types.contains("wordprocessingml.document.main+xml"));
            EXPECT_FALSE(types.contains("template"));
        } else {
            // Stops the test before first() is called on an empty list.
            ASSERT_FALSE(out.isEmpty());
            EXPECT_EQ(out.first().name, QStringLiteral("mimetype"));
            EXPECT_TRUE(out.first().stored) << "OpenDocument wants its mimetype first and stored";
            EXPECT_EQ(out.first().data, QByteArrayLiteral("application/vnd.oasis.opendocument.text"));
            // The type of an OpenDocument package is given in the manifest as well as in the
            // mimetype entry, so both have to lose the template type.
            EXPECT_FALSE(partOf(document, QStringLiteral("META-INF/manifest.xml")).contains("text-template"));
        }
    }
    // The same letter again that day: a name of its own.
    EXPECT_EQ(merge(templates() + QStringLiteral("/Letter.docx")), 0);
    // The letter already written that day is kept and the new one gets a number before its
    // extension.
    EXPECT_TRUE(documents().contains(QStringLiteral("Letter - A & B <Ltd> - 2004-03-15 (2).docx")));
    // The successful merges raised no message at all.
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

TEST_F(WordMergeTest, TheLandlordIsTheOneNamedElseTheDefaultOwner)
{
    const QString tpl = templates() + QStringLiteral("/Bank.docx");
    QString body;
    int id = 0;
    // The same nine names, in the same order, are used to build the template here and to read the
    // result in the loop below. The expected texts follow that order too.
    for (const char* name : {"LandlordDisplayName", "LandlordBankName", "LandlordBankSortCode", "LandlordBankAccNum",
                             "LandlordBankBranch", "TenantBankAccNum", "TenantBankSortCode", "TenantBankBranch", "TenantBankAddress"})
        body += QStringLiteral("<w:p>%1</w:p>").arg(point(QLatin1String(name), ++id));
    ASSERT_TRUE(writeWordPackage(tpl, body));
    const struct {
        int landlord;
        QStringList texts;
    } cases[] = {
        {0, {"Landlord Ltd", "Owner Bank", "40-50-60", "87654321", "York", "12345678", "10-20-30", "Leeds", "Leeds"}},
        {-1, {"Landlord Ltd", "Owner Bank", "40-50-60", "87654321", "York", "12345678", "10-20-30", "Leeds", "Leeds"}},
        {9, {"Other Landlord", "Third Bank", "", "", "", "12345678", "10-20-30", "Leeds", "Leeds"}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(merge(tpl, 5, c.landlord), 0);
        // The path is taken from the opened document because the second and third letters carry a
        // number in their names.
        const QString document = opened().last();
        QStringList texts;
        for (const char* name : {"LandlordDisplayName", "LandlordBankName", "LandlordBankSortCode", "LandlordBankAccNum",
                                 "LandlordBankBranch", "TenantBankAccNum", "TenantBankSortCode", "TenantBankBranch", "TenantBankAddress"})
            texts << wordBookmarkText(document, QLatin1String(name));
        EXPECT_EQ(texts, c.texts) << c.landlord;
    }
    // No default owner either: nothing of a landlord.
    setDefaultOwner(0);
    ASSERT_EQ(merge(tpl, 5, 0), 0);
    // With no landlord to be found the merge still succeeds and the bookmark is left empty.
    EXPECT_EQ(wordBookmarkText(opened().last(), QStringLiteral("LandlordDisplayName")), QString());
}

TEST_F(WordMergeTest, TheRentComesFromTheActiveAgreement)
{
    const QDate start(2004, 1, 1);
    // Each row gives the day, the agreement and the texts expected. Weekly from 1 January 2004,
    // ten steps of 7 days reach 11 March, and the next, 18 March, lies after the 15th. Monthly
    // from 31 January, three months give 30 April and four give 31 May; counting on from 30 April
    // would give 30 May instead.
    const struct {
        QDate today;
        QDate start;
        int code;
        bool active;
        QDate due;
        const char* amount;
        const char* frequency;
    } cases[] = {
        {QDate(2004, 3, 15), start, 12, true, QDate(2004, 3, 1), "£650", "Monthly"},
        {QDate(2004, 1, 31), start, 12, true, QDate(2004, 1, 1), "£650", "Monthly"},     // a due date on today is not counted
        {QDate(2014, 1, 15), start, 12, true, QDate(2014, 1, 1), "£650", "Monthly"},
        {QDate(2004, 5, 15), QDate(2004, 1, 31), 12, true, QDate(2004, 4, 30), "£650", "Monthly"}, // each step from the start
        {QDate(2004, 6, 2), QDate(2004, 1, 31), 12, true, QDate(2004, 5, 31), "£650", "Monthly"},  // so a 31st comes back
        {QDate(2004, 3, 15), start, 52, true, QDate(2004, 3, 11), "£650", "Weekly"},
        {QDate(2003, 6, 1), start, 12, true, start, "£650", "Monthly"},                  // a start ahead: the start itself
        {QDate(2004, 3, 15), start, -1, true, QDate(), "£650", "One-off"},               // a code without a step
        {QDate(2004, 3, 15), start, 12, false, QDate(), "", ""},                          // inactive: nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString() + " code " + std::to_string(c.code));
        // Agreements and properties are emptied before each case, so the tenant has only the
        // agreement that the case describes.
        ASSERT_EQ(db.RunCommand(QStringLiteral("DELETE FROM tblAgreements")), 0);
        ASSERT_EQ(db.RunCommand(QStringLiteral("DELETE FROM tblProperties")), 0);
        addAgreement(5, c.start, c.code, 650, c.active);
        setNow(QDateTime(c.today, QTime(12, 0)));
        // Built after the agreement and the clock are set, so that it works with the values of
        // this case.
        const LetterData data(db, &rates, 5, 0);
        // An invalid date in the table means that no due date is expected, so the text has to be
        // empty.
        EXPECT_EQ(data.TextFor(QStringLiteral("RentDue")), c.due.isValid() ? QLocale().toString(c.due, QLocale::LongFormat) : QString());
        EXPECT_EQ(data.TextFor(QStringLiteral("RentAmount")), QString::fromUtf8(c.amount));
        EXPECT_EQ(data.TextFor(QStringLiteral("RentFrequency")), QString::fromUtf8(c.frequency));
        // NextRentDue is a name the merge knows, so it gives an empty text and not std::nullopt,
        // even when there is a rent.
        EXPECT_EQ(data.TextFor(QStringLiteral("NextRentDue")), QString());
    }
    // Without a currency object the amount stays empty; names outside the vocabulary are not filled.
    const LetterData noRates(db, nullptr, 5, 0);
    EXPECT_EQ(noRates.TextFor(QStringLiteral("RentAmount")), QString());
    // The difference matters to the merge: an empty text belongs to a known bookmark, while
    // std::nullopt means the bookmark is not ours and is left as it was. Names are matched with
    // their case, so rentamount is unknown.
    EXPECT_EQ(noRates.TextFor(QStringLiteral("rentamount")), std::nullopt);
    EXPECT_EQ(noRates.TextFor(QStringLiteral("_GoBack")), std::nullopt);
}

TEST_F(WordMergeTest, TheRentReachesTheDocument)
{
    addAgreement(5, QDate(2004, 1, 1), 12, 650);
    const QString tpl = templates() + QStringLiteral("/Rent.odt");
    // Uses both forms of an OpenDocument bookmark: RentAmount encloses an x, while the other two
    // are single points.
    ASSERT_TRUE(writeOdfPackage(tpl, QStringLiteral("<text:p>Rent <text:bookmark-start text:name=\"RentAmount\"/>x"
                                                    "<text:bookmark-end text:name=\"RentAmount\"/> due <text:bookmark text:name=\"RentDue\"/>"
                                                    " <text:bookmark text:name=\"RentFrequency\"/></text:p>")));
    ASSERT_EQ(merge(tpl), 0);
    // The x inside the bookmark is not part of what is read back, only the text that the merge
    // added.
    EXPECT_EQ(odfBookmarkText(opened().last(), QStringLiteral("RentAmount")), QStringLiteral("£650"));
    // Monthly from 1 January, the latest due date on the fixture's 15 March is 1 March.
    EXPECT_EQ(odfBookmarkText(opened().last(), QStringLiteral("RentDue")), QLocale().toString(QDate(2004, 3, 1), QLocale::LongFormat));
    EXPECT_EQ(odfBookmarkText(opened().last(), QStringLiteral("RentFrequency")), QStringLiteral("Monthly"));
}

// Where a run can go: after the end inside a paragraph or a hyperlink, after the run that holds the end, at
// the start of the next paragraph for an end between paragraphs; spaces, formatting, breaks and escapes kept,
// characters that XML cannot carry dropped.
TEST_F(WordMergeTest, RunsGoWhereTheDocumentCanHoldThemAndKeepTheRestAsItWas)
{
    // Supplies texts that are hard to place. Skip has none; Lines holds a tab, a Windows line end
    // and two control characters; every other name gives a text with characters that XML has to
    // escape.
    const auto textFor = [](const QString& name) -> std::optional<QString> {
        if (name == QLatin1String("Skip"))
            return std::nullopt;
        return name == QLatin1String("Lines") ? QStringLiteral("a\tb\r\nc \x01 d\x0b") : QStringLiteral("<%1 & co>").arg(name);
    };
    // Places the bookmarks in turn after a run, inside a hyperlink, with its end between two
    // paragraphs, and twice in a paragraph that has no run at all. The comment and the run of one
    // space are there to show that the rest is copied unchanged.
    const QByteArray word = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document xmlns:w=\"%1\"><w:body>"
        "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>Bold</w:t></w:r><w:r><w:t xml:space=\"preserve\"> </w:t></w:r>"
        "<w:bookmarkStart w:id=\"1\" w:name=\"Inline\"/><w:bookmarkEnd w:id=\"1\"/><!-- note --></w:p>"
        "<w:p><w:hyperlink w:anchor=\"x\"><w:bookmarkStart w:id=\"2\" w:name=\"Link\"/><w:bookmarkEnd w:id=\"2\"/></w:hyperlink></w:p>"
        "<w:bookmarkStart w:id=\"3\" w:name=\"Between\"/><w:p><w:r><w:t>Before</w:t></w:r></w:p><w:bookmarkEnd w:id=\"3\"/>"
        "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t>Next</w:t></w:r></w:p>"
        "<w:p><w:bookmarkStart w:id=\"4\" w:name=\"Lines\"/><w:bookmarkEnd w:id=\"4\"/>"
        "<w:bookmarkStart w:id=\"5\" w:name=\"Skip\"/><w:bookmarkEnd w:id=\"5\"/></w:p>"
        "</w:body></w:document>")
                                .arg(QLatin1String(kW))
                                .toUtf8();
    const qm::wordmerge::PartRewrite filled = qm::wordmerge::FillWordBookmarks(word, textFor);
    ASSERT_TRUE(filled.ok) << filled.error.toStdString();
    // The names are listed in the order of the document, and Skip is missing because it received
    // no text.
    EXPECT_EQ(filled.filled, (QStringList{"Inline", "Link", "Between", "Lines"}));
    const QString xml = QString::fromUtf8(filled.xml);
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:t xml:space=\"preserve\"> </w:t>"))) << "a run of one space survives";
    // The new run stands right after the bookmark's end and before the comment. It is bold like
    // the first run, although the run of one space between them has no formatting.
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:bookmarkEnd w:id=\"1\"/><w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">&lt;Inline &amp; co&gt;</w:t></w:r><!-- note -->")))
        << xml.toStdString();
    // The run goes inside the hyperlink, before its closing tag, so the filled text is part of the
    // link.
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:bookmarkEnd w:id=\"2\"/><w:r><w:t xml:space=\"preserve\">&lt;Link &amp; co&gt;</w:t></w:r></w:hyperlink>")));
    // A run cannot stand between paragraphs, so the text moves into the next one. It has to come
    // after the paragraph's properties, which WordprocessingML wants first, and before the run
    // that was already there.
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t xml:space=\"preserve\">&lt;Between &amp; co&gt;</w:t></w:r><w:r><w:t>Next"))) << xml.toStdString();
    // The carriage return and line feed make one break, not two. Dropping the control character
    // leaves two spaces side by side, which xml:space="preserve" keeps.
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:t xml:space=\"preserve\">a</w:t><w:tab/><w:t xml:space=\"preserve\">b</w:t><w:br/>"
                                            "<w:t xml:space=\"preserve\">c  d</w:t>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:bookmarkEnd w:id=\"5\"/></w:p>"))) << "a bookmark without a text is left alone";

    // The text namespace is bound to the prefix t here and not to the usual text, so bookmarks
    // have to be recognised by namespace. The new elements have to use the document's own prefix
    // as well.
    const QByteArray odf = QStringLiteral("<?xml version=\"1.0\"?><office:document-content xmlns:office=\"urn:o\" xmlns:t=\"%1\">"
                                          "<t:p>A<t:bookmark t:name=\"Lines\"/></t:p><t:p><t:bookmark-start t:name=\"Two\"/>B"
                                          "<t:bookmark-end t:name=\"Two\"/></t:p></office:document-content>")
                               .arg(QLatin1String(kText))
                               .toUtf8();
    const qm::wordmerge::PartRewrite odt = qm::wordmerge::FillOdfBookmarks(odf, textFor);
    ASSERT_TRUE(odt.ok);
    const QString odtXml = QString::fromUtf8(odt.xml);
    // OpenDocument collapses a row of spaces into one, so the second space has to be written as an
    // element of its own.
    EXPECT_TRUE(odtXml.contains(QStringLiteral("<t:bookmark t:name=\"Lines\"/><t:span>a<t:tab/>b<t:line-break/>c <t:s/>d</t:span>"))) << odtXml.toStdString();
    // For a bookmark that encloses text, the B inside stays and the new text follows the closing
    // mark.
    EXPECT_TRUE(odtXml.contains(QStringLiteral("<t:bookmark-end t:name=\"Two\"/><t:span>&lt;Two &amp; co&gt;</t:span>")));

    // A part that is no XML is refused, not half-copied.
    EXPECT_FALSE(qm::wordmerge::FillWordBookmarks(QByteArrayLiteral("<w:document><w:body>"), textFor).ok);
}

TEST_F(WordMergeTest, FailuresAreToldAndLeaveNoDocument)
{
    // A text file named .docx.
    const QString fake = templates() + QStringLiteral("/Notes.docx");
    // The name promises a Word package but the content is plain text, so the failure can only come
    // from reading it.
    QFile f(fake);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Dear tenant, this is plain text.");
    f.close();
    EXPECT_NE(merge(fake), 0);
    // Checked before last() is used below, which needs at least one request.
    ASSERT_FALSE(dialogs->requests().isEmpty());
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Automation error"));
    EXPECT_TRUE(dialogs->last().text.startsWith(QStringLiteral("There was a problem with the mailmerge. The error was: \n")))
        << dialogs->last().text.toStdString();
    EXPECT_TRUE(dialogs->last().text.contains(QStringLiteral("Notes.docx")));
    EXPECT_EQ(dialogs->last().extra.value(QStringLiteral("icon")).toInt(), 3);
    // A failed merge must not leave a file that looks like a letter.
    EXPECT_TRUE(documents().isEmpty()) << "no half-made document";
    EXPECT_TRUE(opened().isEmpty());

    // A template that is not there, and one of a kind that cannot be filled.
    EXPECT_EQ(merge(templates() + QStringLiteral("/Gone.docx")), clsQMWordMerge::kTemplateNotFound);
    // This test writes no Old.dot, yet the result is the one for an unreadable template and not
    // the one for a missing file, so the kind decides before the file is looked for.
    EXPECT_EQ(merge(templates() + QStringLiteral("/Old.dot")), clsQMWordMerge::kTemplateUnreadable);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Automation error"));

    // Nothing opens the document: the word processor's message; the letter stays written.
    const QString tpl = templates() + QStringLiteral("/Letter.docx");
    ASSERT_TRUE(writeWordPackage(tpl, wordBody()));
    // Only the request to open the document is answered as failed. All other dialogs get their
    // default answer, so the message about the word processor can come up and be read afterwards.
    dialogs->setHandler([](const qm::DialogRequest& r) {
        return r.kind == QLatin1String("open-document") ? qm::DialogAnswer{QVariant(), true} : qm::DialogAnswer{r.defaultAnswer};
    });
    EXPECT_EQ(merge(tpl), clsQMWordMerge::kWordProcessorNotStarted);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Cannot start word processor"));
    // The merge returns an error here, and still the finished letter stays, because only opening
    // it failed.
    ASSERT_EQ(documents().size(), 1);
    // The message gives the full path of the saved letter, so the user can find it without the
    // word processor.
    EXPECT_EQ(dialogs->last().text, QStringLiteral("The word processor could not be started. Ensure that it is installed correctly."
                                                   "\n\nThe letter was saved as ") + documentsFolder() + QLatin1Char('/') +
                                              documents().first());
    EXPECT_EQ(dialogs->last().buttons, (QStringList{QStringLiteral("Open Folder"), QStringLiteral("OK")}));
    // The four merges above each failed, and each is expected to leave at least one line in the
    // log.
    EXPECT_GE(errorLogLines().size(), 4);
}

TEST_F(WordMergeTest, ACancelledChoiceWritesNothingAndAChosenTemplateIsMerged)
{
    ASSERT_TRUE(writeWordPackage(templates() + QStringLiteral("/Letter.docx"), wordBody()));
    QStringList folders;
    // Notes which folder the selector is asked to show, then gives the default answer, which
    // chooses no template.
    dialogs->setHandler([&folders](const qm::DialogRequest& r) -> qm::DialogAnswer {
        if (r.kind == QLatin1String("frmLetterSelector"))
            folders << r.extra.value(QStringLiteral("folder")).toString();
        return {r.defaultAnswer};
    });
    std::unique_ptr<QObject> service(qm::ComponentFactory::create(QStringLiteral("QMWordMerge.clsQMWordMerge")));
    auto* merger = qobject_cast<qm::LetterMergeService*>(service.get());
    ASSERT_TRUE(merger);
    QString description;
    // No template path is passed, so the selector has to be asked. Cancelling it counts as success
    // with nothing done, hence 0.
    EXPECT_EQ(merger->OpenWordDoc(&db, &rates, 5, QString(), templates(), description), 0);
    // The folder went in without a closing slash and reaches the selector with one. The list has
    // one element, so the selector was shown once.
    EXPECT_EQ(folders, QStringList{templates() + QLatin1Char('/')});
    // Not even the folder for documents may be created before a template has been chosen.
    EXPECT_FALSE(QFileInfo::exists(documentsFolder()));
    EXPECT_TRUE(opened().isEmpty());

    dialogs->setHandler([](const qm::DialogRequest& r) -> qm::DialogAnswer {
        // Answers with the entry to pick and the button to press, so the choice goes through
        // without showing a window.
        if (r.kind == QLatin1String("frmLetterSelector"))
            return {QVariantMap{{QStringLiteral("entry"), QStringLiteral("Letter.docx")}, {QStringLiteral("press"), QStringLiteral("cmdSelect")}}};
        return {r.defaultAnswer};
    });
    EXPECT_EQ(merger->OpenWordDoc(&db, &rates, 5, QString(), templates(), description), 0);
    ASSERT_EQ(opened().size(), 1);
    EXPECT_EQ(wordBookmarkText(opened().last(), QStringLiteral("Address1")), QStringLiteral("1 High St"));
    EXPECT_TRUE(description.isEmpty());
}

TEST_F(WordMergeTest, TheDocumentsNameKeepsToItsFolder)
{
    // The name tries to climb out of the folder and holds a line break and a tab, which have no
    // place in a file name.
    ASSERT_EQ(db.RunCommand(QStringLiteral("UPDATE tblContacts SET DisplayName=? WHERE ContactID=5"), {QStringLiteral("../../etc/x\nY\tZ")}), 0);
    const QString tpl = templates() + QStringLiteral("/Letter.docx");
    ASSERT_TRUE(writeWordPackage(tpl, wordBody()));
    ASSERT_EQ(merge(tpl), 0);
    // The slashes, the line break and the tab are gone and the letters and dots stay, so
    // ../../etc/x becomes ....etcx. Without slashes the dots cannot lead to another folder.
    EXPECT_EQ(documents(), QStringList{QStringLiteral("Letter - ....etcxYZ - 2004-03-15.docx")});
    // A contact without a name, and one that is not there: the letter still comes.
    ASSERT_EQ(merge(tpl, 77), 0);
    // With no name to use, the separator that would stand before it is left out too.
    EXPECT_TRUE(documents().contains(QStringLiteral("Letter - 2004-03-15.docx")));
}


// The program killed while the letter is being written (copying the template, then while the zip library
// writes the filled package): the letter's name never holds a half-made letter, and the next merge removes
// what the killed one left and writes the letter whole.
TEST_F(WordMergeTest, AKilledMergeLeavesNoLetterAndTheNextRemovesItsLeftovers)
{
    // The text part stored as it is and a long address, so the filled package is larger than the template.
    ASSERT_EQ(db.RunCommand(QStringLiteral("UPDATE tblContacts SET Address1=? WHERE ContactID=5"), {QString(150 * 1024, QLatin1Char('a'))}), 0);
    const QString tpl = templates() + QStringLiteral("/Big.docx");
    // The package holds only the parts this test needs, written by hand, so that its size is
    // decided by the picture.
    const QByteArray types = "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                             "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
                             "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
    const QByteArray document = QStringLiteral("<?xml version=\"1.0\"?><w:document xmlns:w=\"%1\"><w:body>%2</w:body></w:document>")
                                    .arg(QLatin1String(kW), QStringLiteral("<w:p>") + point(QStringLiteral("Address1"), 1) + "</w:p>")
                                    .toUtf8();
    // 100 KB of varying bytes, stored without compression, so the template is a little over 100 KB
    // in size.
    QByteArray picture(100 * 1024, '\0');
    for (qsizetype i = 0; i < picture.size(); ++i)
        picture[i] = char((i * 7919) % 251);
    ASSERT_TRUE(writePackage(tpl, {{QStringLiteral("[Content_Types].xml"), types},
                                   {QStringLiteral("word/document.xml"), document, true},
                                   {QStringLiteral("word/media/picture.png"), picture, true}}));
    // The two limits below are worked out from this size, so they stay right if the package
    // changes.
    const qint64 templateSize = QFileInfo(tpl).size();
    // Lists the files whose names begin with a dot, which a normal listing leaves out. This is how
    // the merge's work files show up.
    auto hidden = [this] { return QDir(documentsFolder()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden); };

    // With a template of about 100 KB, the first limit of about 50 KB is passed while it is being
    // copied. The second lies 64 KB above the template, so the copy goes through, and the filled
    // package with its 150 KB address passes it.
    for (const qint64 limit : {templateSize / 2, templateSize + 64 * 1024}) {
        SCOPED_TRACE(limit);
        // The merge runs in a child process, so only the child is killed and the folder can be
        // examined from here.
        const qm::test::ChildEnd end = qm::test::RunInChildKilledWhileWriting(limit, [&] { return merge(tpl); });
        EXPECT_TRUE(end.killed);
        // documents() does not list the hidden work files, so this says that no file with a
        // letter's name exists, not even a partial one.
        EXPECT_TRUE(documents().isEmpty()) << documents().join(',').toStdString();
        EXPECT_FALSE(hidden().isEmpty()) << "the killed merge left its work files";
    }
    ASSERT_EQ(merge(tpl), 0);
    EXPECT_EQ(documents(), QStringList{QStringLiteral("Big - A & B <Ltd> - 2004-03-15.docx")});
    // The merge that succeeded has removed its own work files and those of the two killed
    // children.
    EXPECT_TRUE(hidden().isEmpty()) << hidden().join(',').toStdString();
    // All 153600 characters of the address arrived, so the letter is whole.
    EXPECT_EQ(wordBookmarkText(opened().last(), QStringLiteral("Address1")).size(), 150 * 1024);
}

// Templates that cannot be read as they stand: a pipe, a folder, a part that would unpack to more than 64 MB.
// Each is refused with a message naming the file, not its folder, and leaves nothing behind.
TEST_F(WordMergeTest, TemplatesThatAreNoFilesOrTooLargeAreRefusedByName)
{
    // Opening a pipe for reading normally waits until someone writes to it. The merge has to
    // notice what kind of file it is first, or this test would hang.
    const QString pipe = templates() + QStringLiteral("/Pipe.docx");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir(templates()).mkdir(QStringLiteral("Folder.odt")));
    // The 65 MB of spaces are compressed here, so the file on disk is small. Only a check of the
    // unpacked size can refuse it.
    const QString huge = templates() + QStringLiteral("/Huge.docx");
    ASSERT_TRUE(writePackage(huge, {{QStringLiteral("word/document.xml"),
                                     QByteArray("<?xml version=\"1.0\"?><w:document><w:body><w:p><w:r><w:t>") +
                                         QByteArray(65 * 1024 * 1024, ' ') + QByteArray("</w:t></w:r></w:p></w:body></w:document>")}}));
    // Each row gives the exact message as well as the result, because pipe, folder and oversized
    // part share one result and only the text tells them apart.
    const struct {
        QString path;
        int result;
        const char* says;
    } cases[] = {
        {pipe, clsQMWordMerge::kTemplateUnreadable, "The template \"Pipe.docx\" is not a regular file (it is a pipe, socket or device), so it cannot be read as a document."},
        {templates() + QStringLiteral("/Folder.odt"), clsQMWordMerge::kTemplateUnreadable,
         "The template \"Folder.odt\" is not a regular file (it is a folder), so it cannot be read as a document."},
        {templates() + QStringLiteral("/Gone.docx"), clsQMWordMerge::kTemplateNotFound, "The template \"Gone.docx\" was not found."},
        {huge, clsQMWordMerge::kTemplateUnreadable,
         "The template \"Huge.docx\" could not be filled: its part \"word/document.xml\" unpacks to 65 MB, more than the 64 MB a "
         "letter template may hold."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        EXPECT_EQ(merge(c.path), c.result);
        const QString text = dialogs->last().text;
        EXPECT_EQ(text, QStringLiteral("There was a problem with the mailmerge. The error was: \n") + QString::fromUtf8(c.says));
        EXPECT_FALSE(text.contains(folder())) << "the message names the file, not its folder";
        // Hidden files are listed too, so a forgotten work file would also fail the test.
        EXPECT_TRUE(QDir(documentsFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    EXPECT_TRUE(opened().isEmpty());
}

// A letter's name from a template and a contact whose names hold the right-to-left override and other format
// characters (which would make the name read otherwise than it is): the letter's name has none of them.
TEST_F(WordMergeTest, ALetterNameHoldsNoFormatCharacters)
{
    // The contact's name holds a left-to-right mark, an isolate, a closing mark for an embedding
    // and a space of no width. None of them can be seen, and all have to go while the ordinary
    // space stays.
    ASSERT_EQ(db.RunCommand(QStringLiteral("UPDATE tblContacts SET DisplayName=? WHERE ContactID=5"),
                            {QStringLiteral("\u200EAnn\u2066 Shaw\u202C\u200B")}),
              0);
    // After the override, a viewer would show the rest of the name from right to left, so the name
    // could seem to end in a different extension.
    const QString tpl = templates() + QStringLiteral("/Rent\u202Ecod.exe.docx");
    ASSERT_TRUE(writeWordPackage(tpl, wordBody()));
    ASSERT_EQ(merge(tpl), 0);
    // Only the final .docx is taken off as the template's extension. The .exe before it is part of
    // the name and remains as plain text.
    EXPECT_EQ(documents(), QStringList{QStringLiteral("Rentcod.exe - Ann Shaw - 2004-03-15.docx")});
}

// A template over the limit is refused from what the template itself says, before anything is copied: the
// merge runs in a child that would be killed the moment it wrote 64 KB of any file, and the template is a
// 65 MB package stored as it is (a copy of it would pass that at once).
TEST_F(WordMergeTest, ATemplateOverTheLimitIsRefusedBeforeAnyByteIsWritten)
{
    const QString huge = templates() + QStringLiteral("/Huge.docx");
    ASSERT_TRUE(writePackage(huge, {{QStringLiteral("word/document.xml"),
                                     QByteArray("<?xml version=\"1.0\"?><w:document><w:body><w:p><w:r><w:t>") +
                                         QByteArray(65 * 1024 * 1024, ' ') + QByteArray("</w:t></w:r></w:p></w:body></w:document>"),
                                     true}}));
    // Makes sure that the package really was stored uncompressed, since a small file would not
    // prove that copying it is avoided.
    ASSERT_GT(QFileInfo(huge).size(), 65 * 1024 * 1024);
    // The folder is made beforehand, so the empty listing below speaks of a folder that exists.
    ASSERT_TRUE(QDir().mkpath(documentsFolder()));
    // Objects changed in the child are not seen here, so its exit code has to carry the answer: 0
    // for the expected refusal and 1 for anything else.
    const qm::test::ChildEnd end =
        qm::test::RunInChildKilledWhileWriting(64 * 1024, [&] { return merge(huge) == clsQMWordMerge::kTemplateUnreadable ? 0 : 1; });
    EXPECT_FALSE(end.killed) << "the merge wrote more than the message and its log line";
    EXPECT_EQ(end.exitCode, 0) << "refused as a template that cannot be read";
    EXPECT_TRUE(QDir(documentsFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
    // The same refusal in this process says why, naming the part.
    EXPECT_EQ(merge(huge), clsQMWordMerge::kTemplateUnreadable);
    // The child's dialogs were lost with it, so the merge is repeated in this process to read the
    // message.
    EXPECT_EQ(dialogs->last().text, QStringLiteral("There was a problem with the mailmerge. The error was: \nThe template \"Huge.docx\" "
                                                   "could not be filled: its part \"word/document.xml\" unpacks to 65 MB, more than "
                                                   "the 64 MB a letter template may hold."));
    EXPECT_TRUE(QDir(documentsFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
}

// Templates named like the merge's own work files (".qm-letter-<process>-..."), of this process and of one
// that has ended: the letters made from them are the user's, and the next merges into the folder keep them.
TEST_F(WordMergeTest, ALetterNamedLikeAWorkFileIsKeptByTheNextMerges)
{
    // Forks a child that ends at once and is then waited for, which gives a process number that
    // was real and is no longer running. _exit leaves without running the exit handlers copied
    // from this process.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    // fork gives -1 on failure, and waiting for -1 would mean waiting for any child.
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    const QString self = QString::number(QCoreApplication::applicationPid());
    // The first name carries the number of this running process, the other two that of the ended
    // one. The last has a shorter ending than the others, so it resembles a work file less
    // closely.
    const QStringList names = {QStringLiteral(".qm-letter-%1-abcdef").arg(self), QStringLiteral(".qm-letter-%1-abcdef").arg(ended),
                               QStringLiteral(".qm-letter-%1-x").arg(ended)};
    QStringList letters;
    for (const QString& name : names) {
        const QString tpl = templates() + QLatin1Char('/') + name + QStringLiteral(".docx");
        ASSERT_TRUE(writeWordPackage(tpl, wordBody()));
        ASSERT_EQ(merge(tpl), 0);
        // The letter keeps the template's name, so it begins with a dot and looks like a work file
        // as well.
        letters << name + QStringLiteral(" - A & B <Ltd> - 2004-03-15.docx");
    }
    const QString plain = templates() + QStringLiteral("/Letter.docx");
    ASSERT_TRUE(writeWordPackage(plain, wordBody()));
    ASSERT_EQ(merge(plain), 0);
    // Merged twice, so the cleaning up has two chances to remove the letters above by mistake.
    ASSERT_EQ(merge(plain), 0);
    // The letters begin with a dot, so they are listed only when hidden files are asked for.
    const QStringList all = QDir(documentsFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& letter : letters)
        EXPECT_TRUE(all.contains(letter)) << letter.toStdString() << " in " << all.join(',').toStdString();
    // Three letters named like work files and two plain ones make five. Any more would be a work
    // file left behind, any fewer a letter lost.
    EXPECT_EQ(all.size(), letters.size() + 2) << all.join(',').toStdString();
    EXPECT_EQ(wordBookmarkText(documentsFolder() + QLatin1Char('/') + letters.first(), QStringLiteral("Address1")), QStringLiteral("1 High St"));
}

// Names that would make a file name too long: the template's and the contact's names are shortened (never
// inside a character), the date and the extension kept, and a second letter of that day still fits with its
// number.
TEST_F(WordMergeTest, ALetterNameTooLongForTheFileSystemIsShortenedKeepingItsDate)
{
    const QDate day(2004, 3, 15);
    // This letter takes two bytes in UTF-8, so the name has 200 characters and 400 bytes. The
    // limit counts bytes, so measuring characters would let it through.
    const QString e200 = QString(200, QChar(0x00E9)); // 400 bytes
    // The first two rows fit and must come out unchanged. The others are too long on one side or
    // on both, and the last uses a character of four bytes that is held as two halves in a
    // QString.
    const struct {
        QString templateName;
        QString contact;
        const char* expected; // nullptr: as long as fits, checked below
    } cases[] = {
        {QStringLiteral("Letter"), QStringLiteral("Ann"), "Letter - Ann - 2004-03-15.docx"},
        {QStringLiteral("Letter"), QString(), "Letter - 2004-03-15.docx"},
        {QStringLiteral("Letter"), QString(300, QLatin1Char('n')), nullptr},
        {QString(300, QLatin1Char('t')), QStringLiteral("Ann"), nullptr},
        {QString(300, QLatin1Char('t')), e200, nullptr},
        {QString(300, QLatin1Char('t')), QString(), nullptr},
        {e200, QStringLiteral("\U0001F600").repeated(150), nullptr},
    };
    for (const auto& c : cases) {
        const QString name = clsQMWordMerge::LetterFileName(c.templateName, c.contact, day, QStringLiteral("docx"));
        SCOPED_TRACE(name.toStdString());
        if (c.expected) {
            EXPECT_EQ(name, QString::fromUtf8(c.expected));
        }
        const int bytes = int(name.toUtf8().size());
        // Room is kept below 255 bytes so that a number such as (2) can still be added without
        // shortening the name again.
        EXPECT_LE(bytes, 255 - clsQMWordMerge::kNumberRoom);
        EXPECT_TRUE(name.endsWith(QStringLiteral(" - 2004-03-15.docx")));
        // Walks over the name and accepts a high half only when its low half follows, then skips
        // both. A low half met on its own means that the cut went through a character.
        for (qsizetype i = 0; i < name.size(); ++i) {
            if (name.at(i).isHighSurrogate()) {
                ASSERT_TRUE(i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) << "a character cut in two";
                ++i;
            } else {
                EXPECT_FALSE(name.at(i).isLowSurrogate()) << "a character cut in two";
            }
        }
        // Takes off the date and the extension, then splits what is left at the separator. That
        // gives the template's part alone, or the template's and the contact's.
        const QStringList parts = name.chopped(int(QStringLiteral(" - 2004-03-15.docx").size())).split(QStringLiteral(" - "));
        // Shortening may only cut from the end, so each part has to be the beginning of the name
        // it came from.
        EXPECT_TRUE(c.templateName.startsWith(parts.first()));
        if (!c.contact.isEmpty()) {
            ASSERT_EQ(parts.size(), 2);
            EXPECT_TRUE(c.contact.startsWith(parts.last()));
            // Neither name may be squeezed out by the other: each keeps at least 100 bytes, or all
            // of itself if it is shorter. Ann, for example, has to keep its 3 bytes beside a
            // template name of 300.
            EXPECT_GE(parts.first().toUtf8().size(), std::min<qsizetype>(c.templateName.toUtf8().size(), 100));
            EXPECT_GE(parts.last().toUtf8().size(), std::min<qsizetype>(c.contact.toUtf8().size(), 100));
        }
    }

    // Through the merge, twice on one day: both written, the second numbered, both within the limit.
    ASSERT_EQ(db.RunCommand(QStringLiteral("UPDATE tblContacts SET DisplayName=? WHERE ContactID=5"), {e200}), 0);
    // The template's name is 120 bytes, short enough for a file of its own, but together with the
    // contact's 400 bytes it passes the limit.
    const QString tpl = templates() + QLatin1Char('/') + QString(120, QLatin1Char('T')) + QStringLiteral(".docx");
    ASSERT_TRUE(writeWordPackage(tpl, wordBody()));
    ASSERT_EQ(merge(tpl), 0);
    ASSERT_EQ(merge(tpl), 0);
    const QStringList written = documents();
    ASSERT_EQ(written.size(), 2);
    for (const QString& name : written) {
        // Here the full 255 bytes are allowed, because the number of the second letter uses the
        // room that was kept for it.
        EXPECT_LE(name.toUtf8().size(), 255);
        EXPECT_TRUE(name.contains(QStringLiteral(" - 2004-03-15"))) << name.toStdString();
    }
    // The listing's order is not relied on, so the numbered letter may be either of the two.
    EXPECT_TRUE(written.last().endsWith(QStringLiteral(" - 2004-03-15 (2).docx")) || written.first().endsWith(QStringLiteral(" - 2004-03-15 (2).docx")));
}

} // namespace
} // namespace qm::letters::test
