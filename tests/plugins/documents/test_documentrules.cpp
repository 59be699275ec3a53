// The tenancy documents' rules without their windows: ordinal days, end dates and schedules, placeholders
// and their texts, templates, saving and printing, and what is read from the data file.
#include "qmdatatest.h"

#include "documentoutput.h"
#include "documenttemplate.h"
#include "documenttext.h"
#include "pdftext.h"
#include "propertyaddresses.h"
#include "sectionnotice.h"
#include "tenancyagreement.h"

#include "clock.h"
#include "registry.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"
#include "richtext/textunits.h"

#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

using namespace qm::documents;
using namespace qm::test;

namespace {

// The caller owns the result, so the tests wrap it in a unique_ptr. A failed read is recorded as a
// test failure but still returns the document, so the pointer is never null.
QTextDocument* rtfDocument(const QByteArray& rtf)
{
    auto* doc = new QTextDocument;
    EXPECT_TRUE(qm::RtfReader().read(rtf, *doc));
    return doc;
}

// Creates the missing parent folders first, because opening a QFile for writing does not. A short
// write counts as failure, and the callers assert on the result so that no test goes on with half
// a file.
bool writeFile(const QString& file, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Returns the text of the first entry with exactly this name. A missing name is recorded as a
// failure before the empty string is returned; otherwise a check that expects an empty text would
// pass for a placeholder that is not there.
QString placeholderText(const QList<Placeholder>& list, const QString& name)
{
    for (const Placeholder& p : list)
        if (p.name == name)
            return p.text;
    ADD_FAILURE() << "no placeholder " << name.toStdString();
    return QString();
}

} // namespace

// The last digit alone does not decide: 11, 12 and 13 take "th" where 21, 22 and 23 take "st",
// "nd" and "rd", and 111 follows 11. Empty input still yields the bare suffix "th".
TEST(DocumentRules, DateExtensionGivesEnglishOrdinals)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1", "1st"},   {"2", "2nd"},   {"3", "3rd"},   {"4", "4th"},   {"11", "11th"},   {"12", "12th"},
        {"13", "13th"}, {"21", "21st"}, {"22", "22nd"}, {"23", "23rd"}, {"111", "111th"}, {"", "th"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(DateExtension(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

// The end date is the start plus the term, less one day: 1 March plus 6 months is 1 September, so
// the contract ends on 31 August.
TEST(DocumentRules, ContractEndsOneDayBeforeTheTermIsOver)
{
    const QDate march1(2026, 3, 1);
    EXPECT_EQ(ContractEndDate(march1, QStringLiteral("6"), QStringLiteral("months")), QDate(2026, 8, 31));
    EXPECT_EQ(ContractEndDate(march1, QStringLiteral("2"), QStringLiteral("weeks")), QDate(2026, 3, 14));
    EXPECT_EQ(ContractEndDate(march1, QStringLiteral("1"), QStringLiteral("years")), QDate(2027, 2, 28));
    // The month is added before the day is taken off. 31 January plus one month is held to 28
    // February, which gives the 27th; in the leap year 2024 it is held to the 29th, which gives
    // the 28th.
    EXPECT_EQ(ContractEndDate(QDate(2026, 1, 31), QStringLiteral("1"), QStringLiteral("months")), QDate(2026, 2, 27));
    EXPECT_EQ(ContractEndDate(QDate(2024, 1, 31), QStringLiteral("1"), QStringLiteral("months")), QDate(2024, 2, 28));

    EXPECT_EQ(PaymentSchedule(QDate(2026, 3, 22), QStringLiteral("month")), QStringLiteral("22nd of each month"));
    EXPECT_EQ(PaymentSchedule(QDate(2026, 3, 11), QStringLiteral("week")), QStringLiteral("11th of each week"));
    EXPECT_EQ(DefaultLeavingDate(QDate(2026, 3, 31)), QDate(2026, 5, 31));
    // Two months on, with no day taken off. February has no 31st, so the date falls back to the
    // last day of that month.
    EXPECT_EQ(DefaultLeavingDate(QDate(2025, 12, 31)), QDate(2026, 2, 28));
}

// Adds nothing of its own; it gives these tests their suite name, while the data file, the
// scripted dialogs and the folder behind path() come from the base class.
class DocumentRulesTest : public QmDataTest {};

TEST_F(DocumentRulesTest, PlaceholderTextsFollowTheInputs)
{
    // Filled by position, so a field added or moved in the struct shifts these values. The third
    // one, empty here, is the second signatory.
    SectionNoticeInputs notice{QStringLiteral("A Smith"), QStringLiteral("B Jones"), QString(),
                               QStringLiteral("1 High St, Leeds, LS1 1AA, United Kingdom"), QStringLiteral("None."),
                               QDate(2026, 5, 31)};
    const QList<Placeholder> s21 = SectionNoticePlaceholders(notice);
    QStringList names;
    for (const Placeholder& p : s21)
        names << p.name;
    // Compares the whole list, so both the set of names and their order are fixed.
    EXPECT_EQ(names, (QStringList{"<LANDLORD>", "<SIGNATORY1>", "<SIGNATORY2>", "<PROPERTYADDRESS>", "<NOTES>", "<MOVEOUTDATE>"}));
    EXPECT_EQ(placeholderText(s21, QStringLiteral("<PROPERTYADDRESS>")), QStringLiteral("1 HIGH ST, LEEDS, LS1 1AA, UNITED KINGDOM"));
    EXPECT_EQ(placeholderText(s21, QStringLiteral("<NOTES>")), QString());
    EXPECT_EQ(placeholderText(s21, QStringLiteral("<MOVEOUTDATE>")), QLocale().toString(QDate(2026, 5, 31), QLocale::LongFormat));
    // Only the exact text "None." counts as no notes and becomes empty. The comparison is
    // case-sensitive, so "none." is kept as the user's own words.
    notice.notes = QStringLiteral("none.");
    EXPECT_EQ(placeholderText(SectionNoticePlaceholders(notice), QStringLiteral("<NOTES>")), QStringLiteral("none."));

    // Fields not set below keep their defaults, and some checks rest on that: the deposit comes
    // out as zero, the rent is due in advance and all three tenant obligations are on.
    TenancyAgreementInputs in;
    in.landlord = QStringLiteral("A Smith");
    in.landlordAddress = QStringLiteral("2 Low Rd, York");
    in.tenantAddress = QStringLiteral("3 Mid Way, Hull");
    in.start = QDate(2026, 3, 1);
    in.contractLength = QStringLiteral("6");
    in.contractLengthQualifier = QStringLiteral("months");
    in.rent = QStringLiteral("650");
    in.notes = QStringLiteral("None.");
    const QList<Placeholder> all = TenancyAgreementPlaceholders(in, TenancyCharges{25, 30});
    // Fatal on a wrong size, because last() on an empty list is not allowed.
    ASSERT_EQ(all.size(), 22);
    EXPECT_EQ(all.last().name, QStringLiteral("<TENANTOPTIONALOBLIGATIONS>"));
    // Rent and deposit are written with two decimals, so "650" becomes 650.00, while the two
    // charges below appear as whole pounds, 25 and 30.
    EXPECT_EQ(placeholderText(all, QStringLiteral("<RENT>")), QStringLiteral("\u00a3650.00"));
    EXPECT_EQ(placeholderText(all, QStringLiteral("<DEPOSIT>")), QStringLiteral("\u00a30.00"));
    EXPECT_EQ(placeholderText(all, QStringLiteral("<RENTREMINDERCHARGE>")), QStringLiteral("\u00a325"));
    EXPECT_EQ(placeholderText(all, QStringLiteral("<REPRESENTEDCHEQUECHARGE>")), QStringLiteral("\u00a330"));
    // Six months from 1 March, less a day. The expected text is built with the same locale call
    // because the long date format differs between machines.
    EXPECT_EQ(placeholderText(all, QStringLiteral("<ENDDATE>")), QLocale().toString(QDate(2026, 8, 31), QLocale::LongFormat));
    EXPECT_EQ(placeholderText(all, QStringLiteral("<LANDLORDADDRESS>")), QStringLiteral("2 LOW RD, YORK"));
    EXPECT_EQ(placeholderText(all, QStringLiteral("<TENANTADDRESS>")), QStringLiteral("3 MID WAY, HULL"));
    EXPECT_EQ(placeholderText(all, QStringLiteral("<LANDLORD>")), QStringLiteral("A Smith"));
    EXPECT_EQ(placeholderText(all, QStringLiteral("<INADVANCE>")), QStringLiteral("in advance"));
    EXPECT_EQ(placeholderText(all, QStringLiteral("<NOTES>")), QString());
    // Each obligation ends with its own carriage return, so three returns mean three sentences.
    // With no obligation chosen the text is empty, without a stray return.
    EXPECT_EQ(placeholderText(all, QStringLiteral("<TENANTOPTIONALOBLIGATIONS>")).count(QLatin1Char('\r')), 3);
    EXPECT_EQ(TenantObligations(false, false, false), QString());
    EXPECT_EQ(TenantObligations(false, true, false), QStringLiteral("Not to smoke or permit others to smoke inside the Property.\r"));
}

TEST_F(DocumentRulesTest, PlaceholdersAreReplacedWhereverTheyStandInTheirOwnLook)
{
    // The same placeholder stands here in three spellings, one of them bold, so one call has to
    // match without regard to case and return one range for each place.
    std::unique_ptr<QTextDocument> doc(rtfDocument(
        "{\\rtf1{\\fonttbl{\\f0 Arial;}}<landlord> writes to {\\b <LANDLORD>} and <Landlord>.\\par <NOTES>\\par"
        " Gone: <SIGNATORY2>.}"));
    EXPECT_EQ(ReplacePlaceholder(*doc, QStringLiteral("<LANDLORD>"), QStringLiteral("A Smith")).size(), 3);
    // The new text contains the placeholder itself and rich text codes. The search must carry on
    // after what it has inserted, or it would never finish, and the codes must go in as plain
    // characters.
    ReplacePlaceholder(*doc, QStringLiteral("<NOTES>"), QStringLiteral("Keep <NOTES> and {\\rtf1 \\b x}"));
    ReplacePlaceholder(*doc, QStringLiteral("<SIGNATORY2>"), QString());
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("A Smith writes to A Smith and A Smith.\nKeep <NOTES> and {\\rtf1 \\b x}\nGone: ."));
    QTextCursor bold = doc->find(QStringLiteral("to A Smith"));
    QTextCursor at(doc.get());
    // A cursor reports the format of the character before it. Five places into "to A Smith" that
    // is the space inside the name, so the check reads the inserted text and not the words around
    // it.
    at.setPosition(bold.selectionStart() + 5);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    at.setPosition(2);
    EXPECT_NE(at.charFormat().fontWeight(), QFont::Bold);

    // A plug-in's own fragment goes in formatted, by its own call.
    std::unique_ptr<QTextDocument> frag(rtfDocument("{\\rtf1 Start <PART> end}"));
    ASSERT_TRUE(ReplacePlaceholderRich(*frag, QStringLiteral("<part>"), "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\i slanted}"));
    EXPECT_EQ(frag->toPlainText(), QStringLiteral("Start slanted end"));
    QTextCursor s = frag->find(QStringLiteral("slanted"));
    QTextCursor in(frag.get());
    in.setPosition(s.selectionStart() + 1);
    EXPECT_TRUE(in.charFormat().fontItalic());
    QString error;
    // The fragment lacks its closing brace. The call fails with an error text and leaves the
    // document as it was, so "end" is still there afterwards.
    EXPECT_FALSE(ReplacePlaceholderRich(*frag, QStringLiteral("end"), "{\\rtf1 broken", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(frag->toPlainText(), QStringLiteral("Start slanted end"));
}

TEST_F(DocumentRulesTest, ObligationsBecomeOneIndentedBulletedList)
{
    std::unique_ptr<QTextDocument> doc(rtfDocument("{\\rtf1 The Tenant also agrees to:\\par <TENANTOPTIONALOBLIGATIONS>\\par Next}"));
    // The returned ranges show where the inserted text now stands, and the list is made from that
    // range; the carriage returns have by then split the text into paragraphs.
    const auto ranges =
        ReplacePlaceholder(*doc, QStringLiteral("<TENANTOPTIONALOBLIGATIONS>"), TenantObligations(true, true, true));
    ASSERT_EQ(ranges.size(), 1);
    MakeBulletedList(*doc, ranges.first(), kObligationsIndentTwips);
    QStringList listed;
    QTextList* list = nullptr;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (!b.textList())
            continue;
        // Remembers the first list met, so the check below fails if a later paragraph was put into
        // a list of its own instead of sharing one.
        list = list ? list : b.textList();
        EXPECT_EQ(b.textList(), list);
        // The margin is held in document units, so it is converted back to twips and compared with
        // a small tolerance.
        EXPECT_NEAR(qm::DocumentXToTwips(b.blockFormat().leftMargin()), 357.21, 0.01);
        listed << b.text();
    }
    EXPECT_EQ(listed, (QStringList{"Not keep any pets at the Property.", "Not to smoke or permit others to smoke inside the Property.",
                                   "Not sublet or part with possession of the Property."}));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->format().style(), QTextListFormat::ListDisc);
    // The return after the last obligation leaves an empty paragraph before "Next". It stays in
    // the document but gets no bullet, which is why only three texts were listed.
    EXPECT_TRUE(doc->toPlainText().endsWith(QStringLiteral("\n\nNext")));
}

TEST_F(DocumentRulesTest, TemplatesComeFromTheChoiceElseTheSuppliedOne)
{
    const QString key = qm::kProgramRegistryKey + QStringLiteral("\\Plugins\\VellRptSect21");
    auto& store = qm::RegistryStore::instance();
    // The installation's value holds just a file name; DefaultTemplatePath resolves it against
    // Data/Templates in the test's folder.
    ASSERT_TRUE(store.writeInstallationValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("DefaultTemplate"), REG_SZ,
                                             QStringLiteral("Notice.rtf")));
    ASSERT_TRUE(writeFile(path(QStringLiteral("Data/Templates/Notice.rtf")), "{\\rtf1 Supplied <LANDLORD>}"));
    ASSERT_TRUE(writeFile(path(QStringLiteral("mine.rtf")), "{\\rtf1 Mine <LANDLORD>}"));
    const DocumentTemplate tmpl(QStringLiteral("VellRptSect21"));
    EXPECT_EQ(tmpl.DefaultTemplatePath(), QDir(folder()).filePath(QStringLiteral("Data/Templates/Notice.rtf")));

    QTextDocument doc;
    ASSERT_TRUE(tmpl.Load(doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Supplied <LANDLORD>"));
    // With no choice made, the supplied template loads silently: having no choice is not an error.
    EXPECT_EQ(dialogs->count(), 0);

    // Choosing: a cancel keeps the store as it was; a choice goes to the user's store.
    dialogs->pushCancel();
    EXPECT_FALSE(tmpl.Choose(nullptr));
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("open-file"));
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Locate template"));
    EXPECT_TRUE(tmpl.ChosenTemplate().isEmpty());
    dialogs->push(path(QStringLiteral("mine.rtf")));
    EXPECT_TRUE(tmpl.Choose(nullptr));
    long type = 0;
    QVariant data;
    // Reads the user layer alone. The choice has to land there although the key is a machine one,
    // so that the installation's own values stay untouched.
    EXPECT_TRUE(store.readValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Template"), type, data, qm::RegistryLayer::UserOnly));
    EXPECT_EQ(data.toString(), path(QStringLiteral("mine.rtf")));
    ASSERT_TRUE(tmpl.Load(doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Mine <LANDLORD>"));

    // A chosen template that cannot be read: said, then the supplied one.
    ASSERT_TRUE(writeFile(path(QStringLiteral("mine.rtf")), "not rich text"));
    // Forgets the file dialogs shown so far, so that the count below covers only what Load says.
    qm::DialogSeam::clearHistory();
    ASSERT_TRUE(tmpl.Load(doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Supplied <LANDLORD>"));
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Error"));
    EXPECT_TRUE(dialogs->last().text.startsWith(QStringLiteral("There was a problem loading the requested template. The error was: ")));
    EXPECT_TRUE(dialogs->last().text.endsWith(QStringLiteral(". The default template will be used.")));

    // Neither can be read: both said, the document is left as it was.
    QFile::remove(path(QStringLiteral("Data/Templates/Notice.rtf")));
    qm::DialogSeam::clearHistory();
    // Load must not clear the document before it has a readable template; this text shows whether
    // it did.
    doc.setPlainText(QStringLiteral("previous"));
    EXPECT_FALSE(tmpl.Load(doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("previous"));
    // One message for the chosen template, which is still the unreadable one, and then one for the
    // supplied template that was just removed.
    ASSERT_EQ(dialogs->count(), 2);
    EXPECT_TRUE(dialogs->last().text.startsWith(QStringLiteral("There was a problem loading the default template! The error was: ")));
    EXPECT_TRUE(dialogs->last().text.endsWith(QStringLiteral(". You may need to reinstall or repair this installation.")));

    // A key the installation lacks cannot take a choice: that is said, not passed over.
    const DocumentTemplate unknown(QStringLiteral("NoSuchPlugin"));
    qm::DialogSeam::clearHistory();
    // The user does pick a file here, so the failure comes from storing the choice and not from a
    // cancel.
    dialogs->push(path(QStringLiteral("mine.rtf")));
    EXPECT_FALSE(unknown.Choose(nullptr));
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Error"));
    EXPECT_TRUE(unknown.ChosenTemplate().isEmpty());
}

TEST_F(DocumentRulesTest, SavingAsksBeforeReplacingAndReportsFailures)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("Notice text \u00a3650"));
    QString last;
    // The name is typed without an extension; the save adds .rtf and hands the full path back
    // through the last argument.
    dialogs->push(path(QStringLiteral("letter")));
    ASSERT_TRUE(SaveDocument(nullptr, doc, last));
    EXPECT_EQ(last, path(QStringLiteral("letter.rtf")));
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("save-file"));
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Enter Path and Filename"));
    QTextDocument back;
    // Reads the file back with the program's own reader, which also shows that the pound sign
    // survives the trip.
    ASSERT_TRUE(qm::RtfReader().readFile(last, back));
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());

    // Replacing asks first; No keeps the old file.
    doc.setPlainText(QStringLiteral("Changed"));
    // Answers are queued in the order the dialogs appear: first the path, then the reply to the
    // replace question, where 7 is No and 6 is Yes. No is also the default answer, so a careless
    // Enter keeps the old file.
    dialogs->push(last);
    dialogs->push(7);
    EXPECT_FALSE(SaveDocument(nullptr, doc, last));
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("frmMessageYesNo"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("The file \"%1\" already exists. Do you want to replace it?").arg(last));
    EXPECT_EQ(dialogs->last().defaultAnswer.toInt(), 7);
    ASSERT_TRUE(qm::RtfReader().readFile(last, back));
    EXPECT_EQ(back.toPlainText(), QStringLiteral("Notice text \u00a3650"));
    dialogs->push(last);
    dialogs->push(6);
    EXPECT_TRUE(SaveDocument(nullptr, doc, last));
    ASSERT_TRUE(qm::RtfReader().readFile(last, back));
    EXPECT_EQ(back.toPlainText(), QStringLiteral("Changed"));

    // A folder's path, or a cancelled dialog.
    QDir().mkpath(path(QStringLiteral("folder.rtf")));
    // A folder cannot be opened as a file for writing, so the save fails even with a Yes queued,
    // and the user is told.
    dialogs->push(path(QStringLiteral("folder.rtf")));
    dialogs->push(6);
    EXPECT_FALSE(SaveDocument(nullptr, doc, last));
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Error"));
    EXPECT_TRUE(dialogs->last().text.startsWith(QStringLiteral("There was a problem saving the file")));
    qm::DialogSeam::clearHistory();
    dialogs->pushCancel();
    EXPECT_FALSE(SaveDocument(nullptr, doc, last));
    // Only the file dialog itself was shown: a cancel returns false like a failure but brings no
    // error message.
    EXPECT_EQ(dialogs->count(), 1);
}

TEST_F(DocumentRulesTest, PrintingGoesThroughThePrinterDialogAndKeepsAnInchClear)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextBlockFormat newPage;
    // A forced break before each new block gives three pages whatever the fonts and paper size of
    // the machine.
    newPage.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertText(QStringLiteral("Page one"));
    c.insertBlock(newPage);
    c.insertText(QStringLiteral("Page two"));
    c.insertBlock(newPage);
    c.insertText(QStringLiteral("Page three"));

    dialogs->pushCancel();
    EXPECT_FALSE(PrintDocument(nullptr, doc));
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("printer-dialog"));

    const QString pdf = path(QStringLiteral("printed.pdf"));
    // This answer makes the printer dialog yield a PDF file, so the printed pages can be read back
    // without a real printer.
    dialogs->push(QVariantMap{{QStringLiteral("outputFile"), pdf}});
    ASSERT_TRUE(PrintDocument(nullptr, doc));
    const PdfPages pages = readPdf(pdf);
    ASSERT_EQ(pages.count(), 3);
    EXPECT_EQ(pages.text(0), QStringLiteral("Page one"));
    EXPECT_EQ(pages.text(2), QStringLiteral("Page three"));
    // PDF lengths are in points, 72 to the inch.
    expectWordsInsideMargins(pages, 72.0);
}

TEST_F(DocumentRulesTest, AddressesAndChargesComeFromTheDataFile)
{
    // Properties store the country's code and not its name, so the code is looked up first and the
    // reader has to turn it back into "United Kingdom".
    QVariant uk;
    ASSERT_EQ(db.GetField(QStringLiteral("Value"), uk, QString(),
                          QStringLiteral("SELECT Value FROM lutISOCountry WHERE Display='United Kingdom'")),
              0);
    const QVariantList rows[] = {
        {QStringLiteral("1 High St"), QString(), QStringLiteral("Leeds"), QString(), QStringLiteral("LS1 1AA"), uk},
        {QString(), QStringLiteral("Flat 2"), QStringLiteral("York"), QStringLiteral("N Yorks"), QString(), uk},
        {QStringLiteral("No country"), QString(), QString(), QString(), QString(), 0},
    };
    for (const QVariantList& r : rows)
        db.AddRecord({QStringLiteral("Address1"), QStringLiteral("Address2"), QStringLiteral("City"), QStringLiteral("County"),
                      QStringLiteral("Postcode"), QStringLiteral("Country")},
                     r, QStringLiteral("tblProperties"), QStringLiteral("PropertyID"));
    // Empty later parts are left out together with their comma, as in the first row. An empty
    // first part keeps its place, so the second row starts with a comma. The row with country 0 is
    // not returned.
    EXPECT_EQ(ReadPropertyAddresses(db), (QStringList{QStringLiteral("1 High St, Leeds, LS1 1AA, United Kingdom"),
                                                      QStringLiteral(", Flat 2, York, N Yorks, United Kingdom")}));
    // A null first part is treated like an empty one.
    EXPECT_EQ(JoinAddress({QVariant::fromValue(nullptr), QStringLiteral("Leeds")}), QStringLiteral(", Leeds"));

    // Stores one charge as null: it must read as 0, and so must both charges once the settings row
    // is deleted below.
    ASSERT_EQ(db.UpdateField({QStringLiteral("DefaultLateRentReminder"), QStringLiteral("DefaultRepresentedCheque")}, {25.0, QVariant::fromValue(nullptr)},
                             QStringLiteral("tblSettings")),
              0);
    const TenancyCharges charges = ReadTenancyCharges(db);
    EXPECT_DOUBLE_EQ(charges.lateRentReminder, 25.0);
    EXPECT_DOUBLE_EQ(charges.representedCheque, 0.0);
    db.RunCommand(QStringLiteral("DELETE FROM tblSettings"));
    EXPECT_DOUBLE_EQ(ReadTenancyCharges(db).lateRentReminder, 0.0);

    // A separate connection pointed at a folder that does not exist. The reader throws instead of
    // returning an empty list, so a caller can tell a failed read from a file without properties.
    clsADOAccess nowhere;
    nowhere.setFilePath(path(QStringLiteral("missing/")));
    nowhere.setFileName(QStringLiteral("none.mdb"));
    EXPECT_THROW(ReadPropertyAddresses(nowhere), qm::QmError);
}
