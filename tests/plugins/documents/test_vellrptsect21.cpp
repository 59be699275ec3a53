// The section 21 notice in the report page as a user works it: the gallery entry, the inputs and lists, the
// letter built from its template, the template's failures, saving and printing, and every named control.
#include "documentpagefixture.h"

#include "frmimportantinfo.h"
#include "pdftext.h"
#include "registry.h"
#include "visual.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QPlainTextEdit>
#include <QStandardItem>

namespace qm::documents::test {
namespace {

// Used both as the gallery node's key and to open the page directly. The same text is spelled out
// in the registry path that the template test reads, so the two must change together.
const QString kNotice = QStringLiteral("VellRptSect21");
const QString kTemplate = QStringLiteral("Section 21 Notice.rtf");

class NoticeTest : public DocumentPageTest {
protected:
    // The base set-up runs first because the calls below use what it prepares. A fatal assertion
    // in it leaves only the base function, so the failure is tested here before going on.
    void SetUp() override
    {
        DocumentPageTest::SetUp();
        if (HasFatalFailure())
            return;
        // The clock is fixed because the leaving date offered by the page is counted from today:
        // 31 March 2026 gives 31 May 2026.
        setNow(QDateTime(QDate(2026, 3, 31), QTime(9, 0)));
        addPartiesAndProperty();
        // The landlord's placeholder appears in three letter cases, one of them inside a bold
        // group. One template thus shows that names match whatever their case and that the
        // replacement takes the formatting of its placeholder.
        writeTemplate(kTemplate, "{\\rtf1{\\fonttbl{\\f0 Arial;}}<landlord> to <SIGNATORY1> and <SIGNATORY2>.\\par "
                                 "Property: <PROPERTYADDRESS>\\par Leave by <MOVEOUTDATE>.\\par Notes: <NOTES>\\par "
                                 "Signed {\\b <LANDLORD>}, landlord <Landlord>.}");
    }

};

TEST_F(NoticeTest, TheGalleryListsBothDocumentsAndOpensTheNoticeOnItsSpecification)
{
    QAction* menu = window->MenuAction(QStringLiteral("mnuViewReports"));
    ASSERT_TRUE(menu);
    menu->trigger();
    QStandardItem* group = reportBrowser()->Node(QStringLiteral("Tenancy documents"));
    ASSERT_TRUE(group);
    QStringList entries;
    for (int r = 0; r < group->rowCount(); ++r)
        entries << group->child(r)->text();
    // Sorted so that the comparison doesn't depend on the order in which the gallery adds its
    // entries.
    entries.sort();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Assured Shorthold Tenancy Agreement"), QStringLiteral("Check-in inventory"),
                                    QStringLiteral("Section 21 'Notice To Quit' letter")}));

    // The second key is clicked while the first document is still open, so this covers switching
    // documents as well as opening one. document() and tabs() are asked again on each pass instead
    // of being held across the switch.
    for (const QString& key : {kNotice, QStringLiteral("VellRptAST")}) {
        SCOPED_TRACE(key.toStdString());
        reportBrowser()->ClickNode(key);
        ASSERT_TRUE(document());
        EXPECT_EQ(document()->objectName(), QStringLiteral("REPORT"));
        EXPECT_TRUE(document()->isVisible());
        // Before a letter is generated there is just the specification tab; the preview tab comes
        // with the first generation.
        ASSERT_EQ(tabs()->count(), 1);
        EXPECT_EQ(tabs()->tabText(0), QStringLiteral("Specification"));
        EXPECT_TRUE(document()->fraPage(1)->isVisible());
        EXPECT_FALSE(document()->fraPage(2)->isVisible());
    }
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(errorLogLines().isEmpty()) << errorLogLines().join('\n').toStdString();
}

TEST_F(NoticeTest, TheLetterIsBuiltFromTheTemplateWithTheInputs)
{
    ASSERT_TRUE(open(kNotice));
    EXPECT_EQ(qm::PickerDate(qobject_cast<QDateTimeEdit*>(control("dtLeavingDate"))), QDate(2026, 5, 31));
    QComboBox* property = combo("cmbPropertyAddress");
    ASSERT_EQ(property->count(), 1);
    EXPECT_EQ(property->itemText(0), QStringLiteral("1 High St, Leeds, LS1 1AA, United Kingdom"));
    EXPECT_EQ(combo("cmbContacts", 2)->count(), 2);

    fillInNotice();
    generate();
    const QString letter = preview();
    // One for each spelling of the landlord's placeholder: <landlord>, <LANDLORD> and <Landlord>.
    EXPECT_EQ(letter.count(QStringLiteral("A Smith")), 3) << letter.toStdString();
    // The second signatory is left blank. Its placeholder becomes nothing while the words around
    // it stay, which gives "and ." here.
    EXPECT_TRUE(letter.startsWith(QStringLiteral("A Smith to B Jones and .")));
    // The list shows the address in mixed case, but the letter has it in capitals.
    EXPECT_TRUE(letter.contains(QStringLiteral("Property: 1 HIGH ST, LEEDS, LS1 1AA, UNITED KINGDOM")));
    EXPECT_TRUE(letter.contains(QStringLiteral("Leave by ") + longDate(QDate(2026, 5, 31)) + QLatin1Char('.')));
    EXPECT_TRUE(letter.contains(QStringLiteral("Notes: \n")));
    // In the template "<" occurs only in placeholders, so one left in the letter would mean a
    // placeholder was not replaced.
    EXPECT_FALSE(letter.contains(QLatin1Char('<')));
    ASSERT_EQ(tabs()->count(), 2);
    EXPECT_EQ(tabs()->tabText(1), QStringLiteral("Contract preview"));
    EXPECT_EQ(tabs()->currentIndex(), 1);
    EXPECT_TRUE(document()->fraPage(2)->isVisible());
    EXPECT_FALSE(document()->fraPage(1)->isVisible());
    // The caret is at the top, so the letter is shown from its beginning.
    EXPECT_EQ(document()->txtOutput()->textCursor().position(), 0);
    // The placeholder's own look: the bold one gives a bold name.
    QTextCursor bold = document()->txtOutput()->document()->find(QStringLiteral("Signed A Smith"));
    QTextCursor at(document()->txtOutput()->document());
    // Without a selection, charFormat() reports the character before the caret. Placed at the end
    // of the match, it reads the last letter of the inserted name and not the plain "Signed "
    // before it.
    at.setPosition(bold.selectionEnd());
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);

    // Edits in the preview are replaced by the next generation; the tab is not added again.
    QTest::keyClicks(document()->txtOutput(), QStringLiteral("EDITED"));
    // Proves that the typing reached the preview; without this the later comparison with the first
    // letter would pass even if nothing had been edited.
    EXPECT_TRUE(preview().contains(QStringLiteral("EDITED")));
    press("cmdChangeItems");
    EXPECT_EQ(tabs()->currentIndex(), 0);
    EXPECT_TRUE(document()->fraPage(1)->isVisible());
    generate();
    EXPECT_EQ(preview(), letter);
    EXPECT_EQ(tabs()->count(), 2);
    EXPECT_EQ(tabs()->currentIndex(), 1);

    // The host's next Display keeps the lists and what was typed.
    reportPage()->ShowReport();
    // The pointer was taken before ShowReport, so the page has to keep the same combo box. A count
    // still at 1 shows that the list was not filled a second time.
    EXPECT_EQ(property->count(), 1);
    EXPECT_EQ(combo("cmbContacts", 0)->currentText(), QStringLiteral("A Smith"));
    EXPECT_TRUE(messages().isEmpty());
}

// The first attempt has an empty landlord and must stop at the check, with one message and no
// preview tab. Filling in that single field is then enough for the next attempt to succeed.
TEST_F(NoticeTest, RequiredNamesAreCheckedBeforeAnythingIsBuilt)
{
    ASSERT_TRUE(open(kNotice));
    fillInNotice(QString());
    generate();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().first().title, QStringLiteral("A required field was not specified"));
    EXPECT_EQ(messages().first().text, QStringLiteral("The indicated field cannot be empty."));
    EXPECT_EQ(tabs()->count(), 1);
    EXPECT_TRUE(preview().isEmpty());

    // A name typed that the list lacks is used as typed; blanks around it are trimmed by the check.
    type(combo("cmbContacts", 0), QStringLiteral("  New Landlord Ltd "));
    generate();
    EXPECT_TRUE(preview().startsWith(QStringLiteral("New Landlord Ltd to B Jones")));
}

TEST_F(NoticeTest, TheLeavingDateStartsTwoMonthsOnAtTheMonthsEnd)
{
    // Replaces the date from SetUp and has to come before open(), which sets the leaving date. Two
    // months after 31 December would be 31 February, so the date falls back to the month's last
    // day, 28 February 2026.
    setNow(QDateTime(QDate(2025, 12, 31), QTime(9, 0)));
    ASSERT_TRUE(open(kNotice));
    EXPECT_EQ(qm::PickerDate(qobject_cast<QDateTimeEdit*>(control("dtLeavingDate"))), QDate(2026, 2, 28));
}

// The stages build on each other: no choice stored, then an unreadable choice, then the supplied
// template gone as well. The bad choice stays in the registry from the second stage to the end.
TEST_F(NoticeTest, AChosenTemplateThatFailsFallsBackToTheSuppliedOneWithAMessage)
{
    ASSERT_TRUE(open(kNotice));
    fillInNotice();
    // No choice: the supplied template, no message.
    generate();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(preview().startsWith(QStringLiteral("A Smith")));

    // A choice made with "Select template..." that is not a rich-text file.
    QFile bad(path(QStringLiteral("mine.rtf")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Text without the opening "{\rtf" group, so the file exists and can be opened but fails as
    // rich text.
    bad.write("plain words");
    bad.close();
    // The answer is queued before the button is pressed, because the dialog takes it while the
    // press is being handled.
    dialogs->push(bad.fileName());
    press("cmdSetTemplate");
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Locate template"));
    // The choice is kept in the registry, where later generations find it, and not just in the
    // open page.
    EXPECT_EQ(GetRegString(HKEY_LOCAL_MACHINE, qm::kProgramRegistryKey + QStringLiteral("\\Plugins\\VellRptSect21"),
                           QStringLiteral("Template")),
              bad.fileName());
    press("cmdChangeItems");
    generate();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().first().title, QStringLiteral("Error"));
    // Only the fixed start and end are compared; the text between them is the loading error
    // itself.
    EXPECT_TRUE(messages().first().text.startsWith(QStringLiteral("There was a problem loading the requested template. The error was: ")));
    EXPECT_TRUE(messages().first().text.endsWith(QStringLiteral(". The default template will be used.")));
    EXPECT_TRUE(preview().startsWith(QStringLiteral("A Smith")));

    // Neither can be read: said, nothing replaced, the preview keeps what it showed.
    const QString before = preview();
    // With the unusable choice still stored, removing the supplied file leaves no template that
    // can be loaded.
    QFile::remove(path(QStringLiteral("Data/Templates/") + kTemplate));
    // Clears the earlier message, so the two counted below both belong to this attempt: one for
    // the chosen template, then one for the supplied one.
    qm::DialogSeam::clearHistory();
    press("cmdChangeItems");
    generate();
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages().last().text.startsWith(QStringLiteral("There was a problem loading the default template! The error was: ")));
    EXPECT_TRUE(messages().last().text.endsWith(QStringLiteral(". You may need to reinstall or repair this installation.")));
    EXPECT_EQ(preview(), before);
    // A failed generation still ends on the preview tab, showing the earlier letter.
    EXPECT_EQ(tabs()->currentIndex(), 1);
}

TEST_F(NoticeTest, TheLetterIsSavedAsRichTextAndPrintedAnInchInsideThePaper)
{
    // Three pages: the supplied look, page breaks between the parts.
    writeTemplate(kTemplate, "{\\rtf1{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs20 Notice to <SIGNATORY1>\\par\\page "
                             "Property <PROPERTYADDRESS>\\par\\page Signed <LANDLORD>}");
    ASSERT_TRUE(open(kNotice));
    fillInNotice();
    generate();
    const QString letter = preview();

    const QString file = path(QStringLiteral("letter.rtf"));
    // The answer has no extension, yet the letter is read back from "letter.rtf", so the extension
    // must be added on the way to the disk.
    dialogs->push(path(QStringLiteral("letter")));
    press("cmdSave");
    // The first save offers the data file's "Documents", where the letters go, made for it.
    ASSERT_EQ(requestsOf(QStringLiteral("save-file")).size(), 1);
    EXPECT_EQ(requestsOf(QStringLiteral("save-file")).first().extra.value(QStringLiteral("proposed")).toString(),
              folder() + QStringLiteral("/Documents/"));
    EXPECT_TRUE(QFileInfo(folder() + QStringLiteral("/Documents")).isDir());
    QTextDocument saved;
    // Reading the file back shows that it is valid rich text. The comparison after it covers the
    // words, not the formatting.
    ASSERT_TRUE(qm::RtfReader().readFile(file, saved));
    EXPECT_EQ(saved.toPlainText(), letter);

    // A folder's path is refused and said.
    QDir().mkpath(path(QStringLiteral("folder.rtf")));
    dialogs->push(path(QStringLiteral("folder.rtf")));
    dialogs->push(6);
    press("cmdSave");
    // Fatal on purpose, since last() on an empty list is not allowed.
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().text.startsWith(QStringLiteral("There was a problem saving the file")));

    const QString pdf = path(QStringLiteral("letter.pdf"));
    // The printer dialog's answer sends the output to a PDF file, so the printed pages can be read
    // back without a printer.
    dialogs->push(QVariantMap{{QStringLiteral("outputFile"), pdf}});
    press("cmdPrint");
    const qm::test::PdfPages pages = qm::test::readPdf(pdf);
    // The template's two \page breaks make three pages. This is fatal because the checks below
    // read pages 0 to 2.
    ASSERT_EQ(pages.count(), 3);
    EXPECT_EQ(pages.text(0), QStringLiteral("Notice to B Jones"));
    EXPECT_EQ(pages.text(1), QStringLiteral("Property 1 HIGH ST, LEEDS, LS1 1AA, UNITED KINGDOM"));
    EXPECT_EQ(pages.text(2), QStringLiteral("Signed A Smith"));
    // PDF measures in points, 72 to the inch, so this is a one-inch margin.
    qm::test::expectWordsInsideMargins(pages, 72.0);

    // A cancelled printer dialog prints nothing.
    QFile::remove(pdf);
    dialogs->pushCancel();
    press("cmdPrint");
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(NoticeTest, TheImportantNotesWindowKeepsCloseInItsCornerAndHidesOnClose)
{
    ASSERT_TRUE(open(kNotice));
    fillInNotice();
    generate();
    // Queued so that the window's modal showing ends at once. The window object remains as a child
    // of the document and is examined below.
    dialogs->pushCancel();
    press("cmdImportantNotes");
    ASSERT_EQ(requestsOf(QStringLiteral("frmImportantInfo")).size(), 1);
    EXPECT_EQ(requestsOf(QStringLiteral("frmImportantInfo")).first().title, QStringLiteral("Important Information"));
    auto* info = document()->findChild<frmImportantInfo*>(QStringLiteral("frmImportantInfo"));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->txtInformation()->toPlainText().contains(QStringLiteral("deposit")));

    // Shown (without blocking) and resized: "Close" 20 twips in from the right and bottom, the notes above it.
    info->show();
    for (const QSize size : {QSize(500, 400), QSize(700, 560)}) {
        info->resize(size);
        // Lets the resize be handled before the positions are read.
        QCoreApplication::processEvents();
        const QRect close = info->cmdClose()->geometry();
        // QRect::right() is the last pixel inside the rectangle, hence the extra 1: in a window
        // 500 wide, a right() of 498 leaves a gap of 1. The tolerance of one pixel allows for
        // rounding from twips.
        EXPECT_NEAR(info->width() - close.right() - 1, qm::twipsToPixelsX(20), 1);
        EXPECT_NEAR(info->height() - close.bottom() - 1, qm::twipsToPixelsY(20), 1);
        // The notes fill the full width from the top corner and end 50 twips above the button, so
        // they grow with the window.
        EXPECT_EQ(info->txtInformation()->geometry(),
                  QRect(0, 0, info->width(), close.top() - qm::twipsToPixelsY(50)));
    }
    qm::reports::test::clickWidget(info->cmdClose());
    EXPECT_FALSE(info->isVisible());
    // It stays for the next showing.
    dialogs->pushCancel();
    press("cmdImportantNotes");
    // Still one child after the second press: the hidden window is used again instead of another
    // being added.
    EXPECT_EQ(document()->findChildren<frmImportantInfo*>().size(), 1);
}

// ---- Every named control of the notice: its text, its tag and what its handler does.
const ControlRow kNoticeControls[] = {
    {"lblTitle", -1, "Section 21 'Notice To Quit' letter", "", ""},
    {"lblSubTitle", -1, "Generate a Section 21 'notice to quit' letter.", "", ""},
    {"cmdSetTemplate", -1, "Select template...", "", "open-file"},
    {"cmbContacts", 0, "", "#TEXTINPUT", ""},
    {"cmbContacts", 1, "", "#TEXTINPUT", ""},
    {"cmbContacts", 2, "", "TEXTINPUT", ""},
    {"cmbPropertyAddress", -1, "", "", ""},
    {"dtLeavingDate", -1, "", "", ""},
    {"txtNotes", -1, "None.", "", ""},
    {"cmdGenerateReport", -1, "Generate letter", "", ""},
    {"cmdChangeItems", -1, "Change items", "", ""},
    {"cmdPrint", -1, "Print letter", "", "printer-dialog"},
    {"cmdSave", -1, "Save letter", "", "save-file"},
    {"cmdImportantNotes", -1, "Important notes*", "", "frmImportantInfo"},
    {"lblNotes", -1, "* By using this agreement you indicate that you have read and agree with these notes.", "", ""},
};

TEST_F(NoticeTest, EveryNamedControlHasItsTextTagAndHandler)
{
    ASSERT_TRUE(open(kNotice));
    fillInNotice();
    generate(); // the preview page's controls are shown from here on
    // In the table, -1 marks a control without an index. The last column uses the request names
    // seen in the tests above, such as "save-file" and "frmImportantInfo".
    checkControls(kNoticeControls);
    EXPECT_EQ(qobject_cast<vbuFlatTextButton*>(control("cmdGenerateReport"))->IsDefault(), true);
    // Looking a control up by name must give the very object that the page's own accessor returns,
    // so these compare pointers.
    EXPECT_EQ(control("fraPage", 1), document()->fraPage(1));
    EXPECT_EQ(control("fraPage", 2), document()->fraPage(2));
    EXPECT_EQ(control("TabStrip"), tabs());
    EXPECT_FALSE(control("txtInput")->isVisible());
    EXPECT_EQ(control("txtOutput"), document()->txtOutput());
    QString ordinal;
    // Called by name at run time, so a renamed method or a changed signature shows up as a failed
    // assertion here and not as a build error.
    ASSERT_TRUE(QMetaObject::invokeMethod(document(), "DateExtension", Q_RETURN_ARG(QString, ordinal), Q_ARG(QString, "22")));
    EXPECT_EQ(ordinal, QStringLiteral("22nd"));
}

} // namespace
} // namespace qm::documents::test
