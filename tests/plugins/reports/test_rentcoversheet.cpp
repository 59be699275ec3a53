// The rent cover worksheet "RentCoverSheet.RentCover" ("Rent Multiple Calculator"): opened by the analysis
// page's link and its side bar's, the table of loans at 125 % and 130 % cover for typed rents, frequencies and
// rates, the columns without a figure, "Reset form", the help note, the failure rule and the print.
#include "reportpagefixture.h"

#include "lists/controlroutines.h"
#include "lists/listroutines.h"
#include "sections/sectionfactory.h"

#include "clock.h"
#include "controls/vbutranstextbox.h"
#include "qmflbutton.h"
#include "qmhltxt.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>

namespace qm::reports::test {
namespace {

using qm::shell::SectionFactory;

// Fixture for the tests of the worksheet. It keeps one snapshot of the section registrations for
// the length of a test: the page maker borrows it to build the analysis page, and TearDown puts it
// back so that the next test starts from the same registrations.
class RentCoverTest : public ReportPageTest {
protected:
    void SetUp() override
    {
        // The real analysis page, as the program registers it.
        m_saved = SectionFactory::save();
        // Has to be set before the base SetUp runs, as does the snapshot above, which must hold
        // the registrations as they stood before the base fixture did anything. Only the key
        // "Analysis" yields a page here; any other key gets nullptr.
        pageMaker = [this](const QString& key) -> qm::shell::SectionPage* {
            if (key != QLatin1String("Analysis"))
                return nullptr;
            // Swaps the registrations for one call: those in force now are kept in `mine`, the
            // snapshot is restored so that createPage builds the program's own page, then `mine`
            // comes back. Without the last step later pages would be made from the snapshot too.
            auto mine = SectionFactory::save();
            SectionFactory::restore(m_saved);
            qm::shell::SectionPage* page = SectionFactory::createPage(key);
            SectionFactory::restore(mine);
            return page;
        };
        ReportPageTest::SetUp();
    }
    void TearDown() override
    {
        // The base fixture finishes first; restoring the snapshot last means that nothing it does
        // to the registrations outlives the test.
        ReportPageTest::TearDown();
        SectionFactory::restore(m_saved);
    }

    // The worksheet opened as the user opens it: the analysis page's "With rent of X, how much can I borrow?".
    QWidget* openWorksheet()
    {
        // Returns nullptr when the link is not on the page, so callers assert on the result before
        // they touch any control of the worksheet.
        show("Analysis");
        auto* link = window->UserForm("Analysis")->findChild<vbuTransTextBox*>("cmdHowMuchCanIPay");
        if (!link)
            return nullptr;
        clickWidget(link);
        return report();
    }
    // The seven columns share one name per row and differ by index, 0 to 6. The result is null
    // when there is no such control or it is not a QLabel.
    QLabel* cell(const char* row, int index) const { return qobject_cast<QLabel*>(FindControl(QString::fromLatin1(row), report(), index)); }
    QStringList row(const char* name) const
    {
        QStringList texts;
        for (int i = 0; i < 7; ++i)
            texts << (cell(name, i) ? cell(name, i)->text() : QStringLiteral("<none>"));
        return texts;
    }
    QLineEdit* edit(const char* name) const { return reportChild<QLineEdit>(name); }
    QComboBox* frequency() const { return reportChild<QComboBox>("cmbFrequency"); }
    // Types into a box as the user does: a click into it, the old text selected away, the keys.
    void type(const char* name, const QString& text)
    {
        // The assertion below leaves only this helper; the calling test carries on after it.
        QLineEdit* box = edit(name);
        ASSERT_NE(box, nullptr) << name;
        clickWidget(box);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        // Empties the box before typing, so the old text is gone even when `text` is empty.
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // Chooses the frequency whose code is `code` with the keyboard on the list: Home, then Down to it.
    void chooseFrequency(int code)
    {
        QComboBox* list = frequency();
        // The row is looked up from the code because the two differ: "One-off" stands in row 0 and
        // monthly has code 12. findData gives -1 for an unknown code, which the next line catches.
        const int target = list->findData(code, kItemDataRole);
        ASSERT_GE(target, 0) << code;
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < target; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        // Confirms that the key presses ended on the wanted entry, as the amounts expected
        // afterwards depend on it.
        ASSERT_EQ(list->currentData(kItemDataRole).toInt(), code);
    }
    // Return is pressed in the rate box, so the tests using this cover the keyboard way to the
    // calculation; the reset test clicks cmdCalculate instead.
    void calculateWithEnter() { QTest::keyClick(edit("txtLoanRate"), Qt::Key_Return); }

private:
    decltype(SectionFactory::save()) m_saved;
};

TEST_F(RentCoverTest, TheAnalysisLinkAndTheSideBarShowTheWorksheetWithEveryNamedControl)
{
    QWidget* sheet = openWorksheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(window->GetActiveUserForm(), "Reports");
    EXPECT_EQ(reportChild<QLabel>("lblTitle")->text(), "Rent Multiple Calculator");
    EXPECT_TRUE(dialogs->requests().isEmpty() || dialogs->last().title != "A problem has occurred");

    // The frequencies in code order, monthly chosen.
    QComboBox* list = frequency();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentText(), "Monthly");
    EXPECT_EQ(list->currentData(kItemDataRole).toInt(), 12);
    EXPECT_EQ(list->itemText(0), "One-off");
    EXPECT_EQ(edit("txtRent")->maxLength(), 15);
    EXPECT_EQ(edit("txtLoanRate")->maxLength(), 6);
    EXPECT_EQ(edit("txtLoanRate")->toolTip(), "The expected interest rate of the loan");
    EXPECT_TRUE(edit("txtMaxLending")->isReadOnly());
    EXPECT_EQ(edit("txtMaxLending")->maxLength(), 15);
    auto* calculate = reportChild<QMFlButton>("cmdCalculate");
    ASSERT_NE(calculate, nullptr);
    EXPECT_EQ(calculate->ButtonText(), "Calculate");
    EXPECT_TRUE(calculate->IsDefault());
    EXPECT_EQ(reportChild<QMHLTxt>("cmdPrint")->Caption(), "Print");
    EXPECT_EQ(reportChild<QMHLTxt>("cmdClearFields")->Caption(), "Reset form");
    EXPECT_EQ(reportChild<QMFlButton>("cmdResultNotes")->ButtonText(), "Show help notes");
    auto* results = reportChild<QGroupBox>("fraResults");
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->title(), "Maximum Loan Amounts");
    // isVisibleTo asks whether the group would show along with the sheet, so the answer is about
    // the group's own hidden state. It appears with the first calculation.
    EXPECT_FALSE(results->isVisibleTo(sheet));
    for (const char* name : {"lblPercentage", "lblResult125", "lblResult130"})
        for (int i = 0; i < 7; ++i) {
            ASSERT_NE(cell(name, i), nullptr) << name << i;
            EXPECT_EQ(cell(name, i)->text(), "?");
            // Only the middle column, index 3, is bold: it is the one that carries the rate the
            // user typed.
            EXPECT_EQ(cell(name, i)->font().bold(), i == 3) << name << i;
        }

    // The side bar's "Rental cover mortage calc" opens it again from another section.
    show("Contacts");
    // Passing through another section first makes the next checks prove that the side bar opened
    // the worksheet, not that it was still there.
    show("Analysis");
    // The link is found by its position, so the caption is checked before the click; a new entry
    // above it in the side bar shifts the index.
    QLabel* sideLink = window->NavBar("Analysis")->lblSideBarActions().at(4);
    ASSERT_EQ(sideLink->text(), "Rental cover mortage calc");
    clickWidget(sideLink);
    EXPECT_EQ(window->GetActiveUserForm(), "Reports");
    ASSERT_NE(report(), nullptr);
    EXPECT_EQ(reportChild<QLabel>("lblTitle")->text(), "Rent Multiple Calculator");
}

TEST_F(RentCoverTest, TheTableForTypedRentsFrequenciesAndRates)
{
    ASSERT_NE(openWorksheet(), nullptr);
    // One calculation: what is typed and the seven texts expected in each row, index 3 belonging
    // to the typed rate.
    struct Case {
        const char* rent;
        int frequency;
        const char* rate;
        QStringList rates, at125, at130;
    };
    // Each amount is the yearly rent divided by the cover and by the column's rate; rates step by
    // 2.5 around the typed one. For 1000 monthly at 10: 12,000 / 1.25 / 0.025 = £384,000 in the
    // first column, and 12,000 / 1.30 / 0.10 = £92,308 in the middle of the 130 % row. "12K"
    // counts as 12,000, and a rate below one has no leading zero, as in ".5%".
    const Case cases[] = {
        {"1000", 12, "10", {"2.5%", "5.0%", "7.5%", "10.0%", "12.5%", "15.0%", "17.5%"},
         {"£384,000", "£192,000", "£128,000", "£96,000", "£76,800", "£64,000", "£54,857"},
         {"£369,231", "£184,615", "£123,077", "£92,308", "£73,846", "£61,538", "£52,747"}},
        {"12K", 52, "10", {"2.5%", "5.0%", "7.5%", "10.0%", "12.5%", "15.0%", "17.5%"},
         {"£19,968,000", "£9,984,000", "£6,656,000", "£4,992,000", "£3,993,600", "£3,328,000", "£2,852,571"},
         {"£19,200,000", "£9,600,000", "£6,400,000", "£4,800,000", "£3,840,000", "£3,200,000", "£2,742,857"}},
        {"1000", 1, "8", {".5%", "3.0%", "5.5%", "8.0%", "10.5%", "13.0%", "15.5%"},
         {"£160,000", "£26,667", "£14,545", "£10,000", "£7,619", "£6,154", "£5,161"},
         {"£153,846", "£25,641", "£13,986", "£9,615", "£7,326", "£5,917", "£4,963"}},
        // Rates at or below zero have no figure: no division by zero, no negative or absurd amount.
        {"1000", 12, "7.5", {".0%", "2.5%", "5.0%", "7.5%", "10.0%", "12.5%", "15.0%"},
         {"?", "£384,000", "£192,000", "£128,000", "£96,000", "£76,800", "£64,000"},
         {"?", "£369,231", "£184,615", "£123,077", "£92,308", "£73,846", "£61,538"}},
        {"1000", 12, "5", {"-2.5%", ".0%", "2.5%", "5.0%", "7.5%", "10.0%", "12.5%"},
         {"?", "?", "£384,000", "£192,000", "£128,000", "£96,000", "£76,800"},
         {"?", "?", "£369,231", "£184,615", "£123,077", "£92,308", "£73,846"}},
        // Every two months is six payments a year; a rent that is no number counts 0.
        {"1000", 3, "10", {"2.5%", "5.0%", "7.5%", "10.0%", "12.5%", "15.0%", "17.5%"},
         {"£192,000", "£96,000", "£64,000", "£48,000", "£38,400", "£32,000", "£27,429"},
         {"£184,615", "£92,308", "£61,538", "£46,154", "£36,923", "£30,769", "£26,374"}},
        {"lots", 12, "10", {"2.5%", "5.0%", "7.5%", "10.0%", "12.5%", "15.0%", "17.5%"},
         {"£0", "£0", "£0", "£0", "£0", "£0", "£0"}, {"£0", "£0", "£0", "£0", "£0", "£0", "£0"}},
    };
    // All cases run in the same open worksheet without a reset, so each must overwrite the one
    // before: the first column goes from "£160,000" in the third case to "?" in the fourth.
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x%2 at %3").arg(c.rent).arg(c.frequency).arg(c.rate).toStdString());
        type("txtRent", QString::fromLatin1(c.rent));
        chooseFrequency(c.frequency);
        type("txtLoanRate", QString::fromLatin1(c.rate));
        calculateWithEnter();
        EXPECT_TRUE(reportChild<QGroupBox>("fraResults")->isVisible());
        EXPECT_EQ(row("lblPercentage"), c.rates);
        EXPECT_EQ(row("lblResult125"), c.at125);
        EXPECT_EQ(row("lblResult130"), c.at130);
        // The maximum is the 130 % figure at the typed rate, the lower of the two covers.
        EXPECT_EQ(edit("txtMaxLending")->text(), c.at130[3]);
    }
}

TEST_F(RentCoverTest, ResetFormClearsTheGridButNotTheLastMaximumAndTheNotesToggle)
{
    QWidget* sheet = openWorksheet();
    ASSERT_NE(sheet, nullptr);
    type("txtRent", "1000");
    // A frequency other than monthly, so that the check for code 12 after the reset shows a real
    // change.
    chooseFrequency(52);
    type("txtLoanRate", "10");
    clickWidget(reportChild<QWidget>("cmdCalculate"));
    // 1000 x 52 / 1.30 / 0.10 = 400,000. It must be there before the reset, or finding it
    // afterwards would prove nothing.
    ASSERT_EQ(edit("txtMaxLending")->text(), "£400,000");

    clickWidget(reportChild<QWidget>("cmdClearFields"));
    for (const char* name : {"lblPercentage", "lblResult125", "lblResult130"})
        EXPECT_EQ(row(name), QStringList(7, QStringLiteral("?"))) << name;
    EXPECT_EQ(edit("txtMaxLending")->text(), "£400,000");
    EXPECT_TRUE(reportChild<QGroupBox>("fraResults")->isVisible());
    EXPECT_EQ(edit("txtRent")->text(), "");
    EXPECT_EQ(edit("txtLoanRate")->text(), "");
    EXPECT_EQ(frequency()->currentData(kItemDataRole).toInt(), 12);

    auto* notes = reportChild<QMFlButton>("cmdResultNotes");
    QLabel* note = reportChild<QLabel>("lblResultNotes");
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isVisible());
    clickWidget(notes);
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().startsWith("This is the maximum amount that most lenders will be prepared to lend"));
    EXPECT_EQ(notes->ButtonText(), "Hide help notes");
    clickWidget(notes);
    EXPECT_FALSE(note->isVisible());
    EXPECT_EQ(notes->ButtonText(), "Show help notes");
}

TEST_F(RentCoverTest, AFrequencyListThatCannotBeReadTellsTheHostWithItsStep)
{
    // The table goes before the worksheet is opened, because the frequency list is filled on
    // opening. The worksheet must still come up, with an empty list and the failure told in a
    // dialog.
    ASSERT_EQ(db.RunCommand("DROP TABLE lutSelectionLookup"), 0);
    ASSERT_NE(openWorksheet(), nullptr);
    const qm::DialogRequest box = dialogs->last();
    EXPECT_EQ(box.title, "The request could not be completed");
    // Only the end of the text is compared, the part naming the step that failed; the message
    // before it is left open.
    EXPECT_TRUE(box.text.endsWith("\nOtherdata: Sub: Display line 2")) << box.text.toStdString();
    EXPECT_EQ(frequency()->count(), 0);
}

// The real main window at 1024x700: the analysis page reached by the toolbar after another section, its link,
// the worksheet's boxes typed into, Enter, the print to PDF.
TEST_F(RentCoverTest, InTheMainWindowAt1024x700TheWorksheetShowsWholeAnswersTheUserAndPrints)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    // A fatal failure inside a helper ends only that helper; this wrapper makes it end the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(openReportsByToolbar());
    ASSERT_NE(openWorksheet(), nullptr);
    QWidget* sheet = report();
    type("txtRent", "1000");
    type("txtLoanRate", "10");
    calculateWithEnter();
    // The help note is opened so that the sheet is measured with its note showing too.
    clickWidget(reportChild<QWidget>("cmdResultNotes"));
    QCoreApplication::processEvents();
    // No frequency is chosen here, so this also relies on the monthly default: 12,000 / 1.30 /
    // 0.10.
    EXPECT_EQ(edit("txtMaxLending")->text(), "£92,308");

    QList<QWidget*> shown;
    for (const char* name : {"lblTitle", "txtRent", "cmbFrequency", "txtLoanRate", "cmdCalculate", "cmdPrint", "cmdClearFields",
                             "fraResults", "txtMaxLending", "cmdResultNotes", "lblResultNotes"})
        shown << sheet->findChild<QWidget*>(QString::fromLatin1(name));
    for (const char* name : {"lblPercentage", "lblResult125", "lblResult130"})
        for (int i = 0; i < 7; ++i)
            shown << cell(name, i);
    ASSERT_NO_FATAL_FAILURE(expectReportShownWhole(shown));

    const QStringList pages = printReportToPdf();
    ASSERT_EQ(pages.size(), 1);
    // Only the first line of the page is compared, with runs of spaces reduced to one so that the
    // spacing of the extracted text does not matter.
    const QString first = pages.first().trimmed().section(QLatin1Char('\n'), 0, 0).simplified();
    // The date is taken from the program's clock, not from the system's directly, and written in
    // the long format of the default locale.
    EXPECT_EQ(first, QStringLiteral("Rent Multiple Calculator as at ") + QLocale().toString(qm::Clock::today(), QLocale::LongFormat));
}

} // namespace
} // namespace qm::reports::test
