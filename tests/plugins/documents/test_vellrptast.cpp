// The tenancy agreement in the report page as a user works it: the contract's end and payment day, the
// money texts, the optional clauses and their list, the required inputs, and every named control.
#include "documentpagefixture.h"

#include "pdftext.h"

#include "richtext/textunits.h"

#include <QCheckBox>
#include <QTextBlock>
#include <QTextList>

namespace qm::documents::test {
namespace {

// Works the tenancy agreement through the report page and compares the text it generates with
// exact phrases. The fixture stores the parties, the property and two charges, then writes a short
// template whose placeholders stand between fixed words, so a wrong value shows up in a known
// place. A test sets the clock, opens the document, fills in the inputs, generates, and reads the
// preview, the printed PDF or the message list. The clock has to be set before the document opens,
// because the start date and the payment day are taken from it.
const QString kAgreement = QStringLiteral("VellRptAST");

class AgreementTest : public DocumentPageTest {
protected:
    void SetUp() override
    {
        DocumentPageTest::SetUp();
        // A fatal failure in the base SetUp ends that function alone, so without this check the
        // records below would be added to a database that may not be ready.
        if (HasFatalFailure())
            return;
        addPartiesAndProperty();
        // The two charges come out in the template's "charges" sentence as £25 and £30. The update
        // has to report 0 here, or the money test would fail later for an unrelated reason.
        ASSERT_EQ(db.UpdateField({QStringLiteral("DefaultLateRentReminder"), QStringLiteral("DefaultRepresentedCheque")}, {25.0, 30.0},
                                 QStringLiteral("tblSettings")),
                  0);
        // The square brackets round the second signatory make an empty name visible as "[]". The
        // advance placeholder has a space on either side and the obligations placeholder has a
        // paragraph to itself, so what remains when either is removed can be checked exactly.
        writeTemplate(QStringLiteral("Assured Shorthold Tenancy Agreement.rtf"),
                      "{\\rtf1{\\fonttbl{\\f0 Arial;}}Start <STARTDATE>; end <ENDDATE>; <CONTRACTLENGTH> "
                      "<CONTRACTLENGTHQUALIFIER>; notice <NOTICE> <NOTICEPERIODQUALIFIER>.\\par "
                      "Rent <RENT> per <RENTFREQUENCY> <INADVANCE> on the <PAYMENTSCHEDULE> by <PAYMENTMETHOD>; deposit "
                      "<DEPOSIT>; charges <RENTREMINDERCHARGE> and <REPRESENTEDCHEQUECHARGE>.\\par "
                      "Parties <LANDLORD> of <LANDLORDADDRESS>; <SIGNATORY1> of <TENANTADDRESS>; [<SIGNATORY2>] at "
                      "<PROPERTYADDRESS>.\\par The Tenant agrees to:\\par <TENANTOPTIONALOBLIGATIONS>\\par Notes: <NOTES>}");
    }

    void openAt(const QDate& today)
    {
        // The clock goes first: opened on 22 March 2026, the document already offers "22nd of each
        // month".
        setNow(QDateTime(today, QTime(9, 0)));
        ASSERT_TRUE(open(kAgreement));
    }
    // Chooses the contract length's unit with the keyboard: months, weeks, years in the list's order.
    void chooseLengthUnit(int steps)
    {
        QComboBox* unit = combo("cmbContractLengthQualifier");
        qm::reports::test::clickWidget(control("txtContractLength"));
        // Tab from the length box must land on the unit list, so this helper also pins that step
        // of the tab order.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), unit);
        // The steps count from the entry already selected, so the caller's numbers hold only while
        // the list still stands on "months", as it does in a freshly opened document.
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(unit, Qt::Key_Down);
    }
    void tick(int index, bool on)
    {
        auto* box = qobject_cast<QCheckBox*>(control("chkOptions", index));
        ASSERT_TRUE(box);
        // A click flips the box, so it is sent only when the state differs. It lands 6 px from the
        // left edge, where the indicator stands, because empty space beyond the caption might not
        // react.
        if (box->isChecked() != on)
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
        ASSERT_EQ(box->isChecked(), on);
    }
};

TEST_F(AgreementTest, TheContractEndsOneDayBeforeItsTermIsOver)
{
    // The term is added to the start and one day taken off: six months from 1 March reach 1
    // September, so the end is 31 August; two weeks reach 15 March, so 14 March. One month from 31
    // January has no 31 February to land on, stops at the 28th, and ends on the 27th.
    const struct {
        QDate start;
        const char* length;
        int unitSteps; // from "months": 1 weeks, 2 years
        QDate end;
    } cases[] = {
        {QDate(2026, 3, 1), "6", 0, QDate(2026, 8, 31)},
        {QDate(2026, 3, 1), "2", 1, QDate(2026, 3, 14)},
        {QDate(2026, 3, 1), "1", 2, QDate(2027, 2, 28)},
        {QDate(2026, 1, 31), "1", 0, QDate(2026, 2, 27)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start.toString(Qt::ISODate).toStdString() + " + " + c.length);
        // Opening again for each case sets the new start date and puts the unit back to "months",
        // which the step counts rely on.
        openAt(c.start);
        fillInAgreement();
        // The case's own length is typed after the common inputs, so that nothing filled in there
        // can replace it.
        type(control("txtContractLength"), QString::fromLatin1(c.length));
        chooseLengthUnit(c.unitSteps);
        generate();
        const QString expected = QStringLiteral("Start %1; end %2; ").arg(longDate(c.start), longDate(c.end));
        EXPECT_TRUE(preview().startsWith(expected)) << preview().toStdString();
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(AgreementTest, ThePaymentDayFollowsTheStartAndTheChosenFrequency)
{
    openAt(QDate(2026, 3, 22));
    auto* schedule = qobject_cast<QLineEdit*>(control("txtPaymentSchedule"));
    EXPECT_EQ(schedule->text(), QStringLiteral("22nd of each month"));
    // Typing a frequency does not recompute it; choosing one from the list does.
    type(combo("cmbRentFrequency"), QStringLiteral("fortnight"));
    EXPECT_EQ(schedule->text(), QStringLiteral("22nd of each month"));
    // Selecting with the Down key rewrites the schedule: the day stays "22nd" and the unit becomes
    // the selected "quarter".
    QTest::keyClick(combo("cmbRentFrequency"), Qt::Key_Down);
    EXPECT_EQ(combo("cmbRentFrequency")->currentText(), QStringLiteral("quarter"));
    EXPECT_EQ(schedule->text(), QStringLiteral("22nd of each quarter"));
    // The user's own wording is used until the next recomputation.
    type(schedule, QStringLiteral("first working day of each month"));
    // Filling in the remaining inputs must leave the typed schedule alone, since the preview below
    // is expected to quote it word for word.
    fillInAgreement();
    generate();
    EXPECT_TRUE(preview().contains(QStringLiteral("on the first working day of each month by ")));
}

TEST_F(AgreementTest, MoneyClausesAndTheObligationsList)
{
    openAt(QDate(2026, 3, 1));
    fillInAgreement();
    generate();
    const QString all = preview();
    // The payment method is left blank, hence "by ;" with nothing between the space and the
    // semicolon.
    EXPECT_TRUE(all.contains(QStringLiteral("Rent \u00a3650.00 per month in advance on the 1st of each month by ;"))) << all.toStdString();
    // An empty deposit prints as £0.00 with pence, while the two charges from the settings print
    // as whole pounds.
    EXPECT_TRUE(all.contains(QStringLiteral("deposit \u00a30.00; charges \u00a325 and \u00a330.")));
    EXPECT_TRUE(all.contains(QStringLiteral("Parties A Smith of 1 HIGH ST, LEEDS, LS1 1AA, UNITED KINGDOM; B Jones of 1 HIGH ST, "
                                            "LEEDS, LS1 1AA, UNITED KINGDOM; [] at 1 HIGH ST")));
    // The notes box starts with "None.", and that untouched default prints as nothing. The typed
    // "none." further down differs only in its capital and is kept.
    EXPECT_TRUE(all.endsWith(QStringLiteral("Notes: ")));
    EXPECT_FALSE(all.contains(QLatin1Char('<')));
    // Three obligations, set apart as one bulleted list indented 357 twips.
    QStringList listed;
    QTextList* list = nullptr;
    for (QTextBlock b = document()->txtOutput()->document()->begin(); b.isValid(); b = b.next()) {
        if (!b.textList())
            continue;
        // The first list met becomes the reference, and every later listed paragraph must belong
        // to the same QTextList object; separate lists that merely look alike would fail.
        list = list ? list : b.textList();
        EXPECT_EQ(b.textList(), list);
        EXPECT_NEAR(qm::DocumentXToTwips(b.blockFormat().leftMargin()), 357.21, 0.01);
        listed << b.text();
    }
    // Four boxes are ticked but three lines are listed: the fourth, rent in advance, fills its own
    // placeholder in the rent sentence instead.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Not keep any pets at the Property."),
                                   QStringLiteral("Not to smoke or permit others to smoke inside the Property."),
                                   QStringLiteral("Not sublet or part with possession of the Property.")}));

    // No box ticked: both placeholders go; a deposit typed is a money amount; notes typed are kept.
    press("cmdChangeItems");
    for (int i = 0; i < 4; ++i)
        tick(i, false);
    type(control("txtDamageDeposit"), QStringLiteral("1,200"));
    type(control("txtNotes"), QStringLiteral("none."));
    generate();
    const QString bare = preview();
    // With the advance wording gone, the spaces on both sides of its placeholder remain, so two
    // spaces stand between "month" and "on".
    EXPECT_TRUE(bare.contains(QStringLiteral("Rent \u00a3650.00 per month  on the 1st"))) << bare.toStdString();
    EXPECT_TRUE(bare.contains(QStringLiteral("deposit \u00a31,200.00;")));
    // The obligations placeholder goes but its paragraph stays, which gives the empty line between
    // the two texts.
    EXPECT_TRUE(bare.contains(QStringLiteral("The Tenant agrees to:\n\nNotes: none.")));
    EXPECT_FALSE(bare.contains(QStringLiteral("Not keep")));
}

// "Print agreement..." keeps what the preview and the saved file show: the obligations stand a quarter inch
// (357 twips) in from the text above them, each behind its bullet, an inch inside the paper.
TEST_F(AgreementTest, ThePrintedAgreementKeepsTheObligationsIndentedBehindTheirBullets)
{
    openAt(QDate(2026, 3, 1));
    fillInAgreement();
    generate();
    const QString pdf = path(QStringLiteral("agreement.pdf"));
    dialogs->push(QVariantMap{{QStringLiteral("outputFile"), pdf}});
    press("cmdPrint");
    const qm::test::PdfPages out = qm::test::readPdf(pdf);
    ASSERT_GE(out.count(), 1);
    qm::test::expectWordsInsideMargins(out, 72.0);
    // The bullets are looked for as dark pixels in the rendered page, since the word list is used
    // here for positions of text alone.
    const QImage page = qm::test::renderPdfPage(pdf, 0);
    ASSERT_FALSE(page.isNull());
    double textLeft = 0;
    QList<qm::test::PdfWord> itemStarts;
    // The loop stops two words early because the test for "The Tenant agrees" looks two words
    // ahead.
    for (qsizetype i = 0; i + 2 < out.words.size(); ++i) {
        const auto& w = out.words[i];
        if (w.text == QLatin1String("The") && out.words[i + 1].text == QLatin1String("Tenant") && out.words[i + 2].text == QLatin1String("agrees"))
            textLeft = w.xMin;
        // An obligation starts where "Not" opens a line, that is, where the word before it sits
        // more than 2 points higher or lower. "Notes:" is a different word and is not counted.
        if (w.text == QLatin1String("Not") && (i == 0 || std::abs(out.words[i - 1].yMin - w.yMin) > 2))
            itemStarts << w;
    }
    ASSERT_GT(textLeft, 0) << out.text().toStdString();
    EXPECT_NEAR(textLeft, 72, 1.5);
    ASSERT_EQ(itemStarts.size(), 3) << out.text().toStdString();
    for (const auto& item : itemStarts) {
        // Twenty twips make a point, so 357.21 twips are about 17.9 points, and the obligations
        // should start near 89.9 points from the paper's edge.
        EXPECT_NEAR(item.xMin, textLeft + 357.21 / 20, 1.5) << "the obligation's indent";
        // The strip runs from one point left of the body text to one point before the obligation's
        // first letter, so the letter itself cannot pass for a bullet.
        EXPECT_TRUE(qm::test::darkInside(page, QRectF(textLeft - 1, item.yMin, item.xMin - textLeft, item.yMax - item.yMin)))
            << "no bullet before an obligation";
    }
}

TEST_F(AgreementTest, RequiredInputsStopTheAgreementBeforeItIsBuilt)
{
    openAt(QDate(2026, 3, 1));
    EXPECT_EQ(combo("cmbContacts", 0)->currentText(), QString()); // the lists have replaced the prompts
    fillInAgreement();
    type(combo("cmbLandlordAddress"), QString());
    generate();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().first().text, QStringLiteral("The indicated field cannot be empty."));
    // A single tab means that no preview was added: the refusal came before the agreement was
    // built.
    EXPECT_EQ(tabs()->count(), 1);
    // A contract length that is no whole number is refused by its check.
    type(combo("cmbLandlordAddress"), QStringLiteral("2 Low Rd"));
    type(control("txtContractLength"), QStringLiteral("six"));
    generate();
    // Messages add up over the test, so two means exactly one more for the length "six".
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(tabs()->count(), 1);
    type(control("txtContractLength"), QStringLiteral("6"));
    generate();
    EXPECT_EQ(tabs()->count(), 2);
    EXPECT_TRUE(preview().contains(QStringLiteral("Parties A Smith of 2 LOW RD;")));
}

// Each row gives a name, an index (-1 for a control without one), the shown text, the tag and what
// a click opens. Landlord address, tagged with a leading "#", is refused when empty, while the
// untagged-by-"#" deposit may stay blank. The schedule "1st of each month" holds only when the
// document is opened on the first of a month.
const ControlRow kAgreementControls[] = {
    {"lblTitle", -1, "Assured Shorthold Tenancy Agreement", "", ""},
    {"lblSubTitle", -1, "Produce a tenancy agreement suitable for use in England and Wales.", "", ""},
    {"cmdSetTemplate", -1, "Select template...", "", "open-file"},
    {"fraItems", -1, "The parties to the contract - select existing or type new information", "", ""},
    {"cmbContacts", 0, "", "#TEXTINPUT", ""},
    {"cmbLandlordAddress", -1, "", "#TEXTINPUT", ""},
    {"cmbContacts", 1, "", "#TEXTINPUT", ""},
    {"cmbTenantAddress", 1, "", "#TEXTINPUT", ""},
    {"cmbContacts", 2, "", "TEXTINPUT", ""},
    {"cmbTenantAddress", 2, "", "TEXTINPUT", ""},
    {"cmbPropertyAddress", -1, "", "", ""},
    {"fraTerms", -1, "The contract terms", "", ""},
    {"dtFrom", -1, "", "", ""},
    {"txtContractLength", -1, "6", "#INTEGERINPUT", ""},
    {"cmbContractLengthQualifier", -1, "months", "", ""},
    {"txtNoticePeriod", -1, "1", "#INTEGERINPUT", ""},
    {"cmbNoticePeriodQualifier", -1, "months", "", ""},
    {"txtDamageDeposit", -1, "", "CURRENCYINPUT", ""},
    {"txtRentAmount", -1, "650", "#CURRENCYINPUT", ""},
    {"cmbRentFrequency", -1, "month", "", ""},
    {"txtPaymentSchedule", -1, "1st of each month", "#TEXTINPUT", ""},
    {"cmbPaymentMethod", -1, "", "", ""},
    {"fraOptionalClauses", -1, "Optional clauses", "", ""},
    {"chkOptions", 3, "Rent in advance (recommended)", "", ""},
    {"chkOptions", 2, "No subletting", "", ""},
    {"chkOptions", 1, "No smoking", "", ""},
    {"chkOptions", 0, "No pets", "", ""},
    {"txtNotes", -1, "None.", "", ""},
    {"cmdGenerateReport", -1, "Generate Agreement", "", ""},
    {"cmdChangeItems", -1, "Change items", "", ""},
    {"cmdPrint", -1, "Print agreement...", "", "printer-dialog"},
    {"cmdSave", -1, "Save agreement...", "", "save-file"},
    {"cmdImportantNotes", -1, "Important notes *", "", "frmImportantInfo"},
    {"lblNotes", -1, "* By using this agreement you indicate that you have read and agree with these notes.", "", ""},
};

TEST_F(AgreementTest, EveryNamedControlHasItsTextTagAndHandler)
{
    openAt(QDate(2026, 3, 1));
    EXPECT_EQ(combo("cmbPaymentMethod")->count(), 4);
    EXPECT_FALSE(combo("cmbContractLengthQualifier")->isEditable());
    EXPECT_EQ(qobject_cast<QLineEdit*>(control("txtPaymentSchedule"))->maxLength(), 100);
    fillInAgreement();
    // The agreement is generated before the controls are checked because the second tab does not
    // exist until then.
    generate();
    checkControls(kAgreementControls);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(qobject_cast<QCheckBox*>(control("chkOptions", i))->isChecked());
}

} // namespace
} // namespace qm::documents::test
