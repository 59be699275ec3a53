// The deposit calculator page (see frmuseranalysisdepositcalculator.h).
#include "frmuseranalysisdepositcalculator.h"

#include "analysis/sectionlinks.h"
#include "calculatormoney.h"
#include "lists/controlroutines.h"
#include "depositcalculator.h"
#include "dialogs/messagedialogs.h"
#include "sections/sectionfactory.h"
#include "validation/validateform.h"
#include "controls/vbuflattextbutton.h"
#include "controls/vbutranstextbox.h"

#include <QLabel>
#include <QLineEdit>

using namespace qm::analysis;

// Builds a page of three stacked calculator panels and runs each panel's sum when its button is
// clicked. Every Calculate method checks the page's inputs, reads its own fields as numbers, hands
// them to DepositCalculator and shows the formatted answer in a results frame that starts hidden.
// The panels share no figures, but they do share the page check and the vertical layout. Opening
// or closing one panel's help notes moves the panels below it, so ArrangePanels has to run after
// each such change.
QM_REGISTER_FORM("frmUserAnalysisDepositCalculator", frmUserAnalysisDepositCalculator)

namespace {

// Positions and sizes on this page are in twips, the unit setContainerHeightTwips takes.
constexpr int kPanelWidth = 8775;
constexpr int kHolderHeight = 1935;

// The help notes for one panel: a bold heading, then one bulleted paragraph per entry in texts.
// The number of entries sets the height of the notes frame.
struct NotesText {
    QString heading;
    QStringList texts;
};

// Indexed by panel, in the same order as kPanelTitles and the frame arrays, so a reordering has to
// be made in all of them. Each text gets a fixed slot 560 high, so a much longer paragraph would
// not fit without changing the spacing in the constructor.
const NotesText kNotes[3] = {
    {QStringLiteral("Deposit:"),
     {QStringLiteral("For a domestic mortgage, 5% is often normal as a deposit. However, this may vary depending on lender and "
                     "product. For semi-commercial loans such as 'buy-to-let' 15% will be the minimum."),
      QStringLiteral("Bear in mind that the greater the deposit, the cheaper the mortgage is like to be and the wider the product "
                     "choice.")}},
    {QStringLiteral("Possbile loan:"),
     {QStringLiteral("Enter your yearly gross income for yourself and your partner (if any). The results will be indicative of "
                     "typical market lending levels."),
      QStringLiteral("The results show loan amounts that you may be offered from a conservative lender and from ones prepared to "
                     "take on higher lending."),
      QStringLiteral("Lending multiples vary from lender to lender, but this calculation should give you a reasonable guide as to "
                     "the normal limits. Borrowing above these levels can be seen as risky.")}},
    {QStringLiteral("Affect of deposit on monthly cost:"),
     {QStringLiteral("Enter the value of the property you want and the mortgage payment you can afford, then hit 'Calculate' to "
                     "find out how much deposit you'll need to put down to achieve this. [Assumptions: 300 monthly payments, no "
                     "other fees]"),
      QStringLiteral("This tool can be useful if you have strict cashflow limitations, or need to match specific liabilities (e.g. a "
                     "landlord matching rent received to mortgage payment)."),
      QStringLiteral("For investment loans (buy-to-let), there may be other lender critiera to meet other than the amount of deposit "
                     "(for example, multiple of rent to mortgage payment).")}},
};

const QString kPanelTitles[3] = {QStringLiteral("How much deposit cash will I need?"), QStringLiteral("How big a mortgage can I get?"),
                                 QStringLiteral("For a mortgage of X per month, what deposit must I put down?")};

} // namespace

// Creates the parts common to all panels in one loop, then fills each holder with its own fields,
// and hides results and notes last. The member pointers have no initial value, so nothing may use
// a field before the line here that creates it.
frmUserAnalysisDepositCalculator::frmUserAnalysisDepositCalculator(QWidget* parent)
    : CalculatorPage(QStringLiteral("frmUserAnalysisDepositCalculator"), parent)
{
    QFrame* c = fraFormContainer();
    place(c, 0, 0, 9135, 9000);
    label(c, QStringLiteral("Deposit Calculator"), 120, 60, 6000, 400, QStringLiteral("lblTitle"))->setFont(PageFont(14.25, true));
    label(c, QStringLiteral("Use the calculators below to find out if you can purchase the property you want."), 120, 480, 8775);

    // First positions assume closed notes: 900, then 900 + 1935 + 200 = 3035, then 5170.
    // ArrangePanels later moves the second and third panels but never the first, so 900 stays the
    // anchor for the whole stack.
    int top = 900;
    for (int i = 0; i < 3; ++i) {
        fraHolder[i] = frame(c, QStringLiteral("fraHolder"), kPanelTitles[i], 120, top, kPanelWidth, kHolderHeight);
        // The Index property counts from 1 while the arrays count from 0, so panel 0 carries Index
        // 1.
        fraHolder[i]->setProperty("Index", i + 1);
        fraResults[i] = frame(fraHolder[i], QStringLiteral("fraResults"), QString(), 4800, 360, 3855, 1095);
        fraResults[i]->setFrameShape(QFrame::NoFrame);
        fraResults[i]->setProperty("Index", i + 1);
        cmdNotes[i] = flatButton(fraHolder[i], QStringLiteral("cmdNotes"), kShowHelpNotes, 6840, 1500, 1815);
        cmdNotes[i]->setProperty("Index", i + 1);
        // The panel number is captured by value because the loop variable is gone by the time the
        // button is clicked.
        connect(cmdNotes[i], &vbuFlatTextButton::Click, this, [this, i] { toggleNotes(i); });

        // The notes frame belongs to the container, not to the holder, so it can open below the
        // panel and push the next one down. Its height follows the text count: two texts give 700
        // + 1120 = 1820, three give 2380.
        fraNotes[i] = frame(c, QStringLiteral("fraNotes"), QStringLiteral("Help Notes"), 120, top + kHolderHeight + 40, kPanelWidth,
                            700 + 560 * int(kNotes[i].texts.size()));
        fraNotes[i]->setProperty("Index", i + 1);
        auto* heading = label(fraNotes[i], kNotes[i].heading, 240, 360, 3000);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        // Bullets start at 640, 1200 and 1760. With three texts the last one ends at 2300, inside
        // the 2380 high frame.
        for (int t = 0; t < kNotes[i].texts.size(); ++t)
            label(fraNotes[i], QStringLiteral("\u2022 ") + kNotes[i].texts[t], 240, 640 + 560 * t, 8300, 540);
        top += kHolderHeight + 200;
    }

    auto calculateButton = [this](QFrame* holder, const QString& name) {
        return flatButton(holder, name, QStringLiteral("Calculate!"), 120, 1500, 1455);
    };
    auto clearLink = [this](QFrame* holder, const QString& name) {
        auto* link = new vbuTransTextBox(holder);
        link->setObjectName(name);
        link->setCaption(QStringLiteral("Clear fields"));
        place(link, 1680, 1560, 1215, 255);
        return link;
    };

    // Panel 1: deposit cash.
    QFrame* p = fraHolder[0];
    label(p, QStringLiteral("Property Value:"), 120, 420, 1800);
    txtDepositPropertyValue = input(p, QStringLiteral("txtDepositPropertyValue"), QStringLiteral("CURRENCYINPUT"), 15, 2040, 390, 1455);
    label(p, QStringLiteral("Deposit:"), 120, 810, 1800);
    txtDepositPercent = input(p, QStringLiteral("txtDepositPercent"), QString(), 10, 2040, 780, 735);
    label(p, QStringLiteral("%"), 2820, 810, 200);
    label(fraResults[0], QStringLiteral("Deposit required:"), 0, 60, 1900);
    txtDepositCash = result(fraResults[0], QStringLiteral("txtDepositCash"), 1920, 30, 1800);
    auto* cmdCalculateDeposit = calculateButton(p, QStringLiteral("cmdCalculateDeposit"));
    auto* cmdClearDeposit = clearLink(p, QStringLiteral("cmdClearDeposit"));
    connect(cmdCalculateDeposit, &vbuFlatTextButton::Click, this, &frmUserAnalysisDepositCalculator::CalculateDeposit);
    // Clears the inputs and the answer but leaves the results frame as it is, so a frame opened by
    // an earlier calculation stays open and empty.
    connect(cmdClearDeposit, &vbuTransTextBox::Click, this, [this] {
        for (QLineEdit* e : {txtDepositCash, txtDepositPercent, txtDepositPropertyValue})
            e->clear();
        txtDepositPropertyValue->setFocus();
    });

    // Panel 2: affordability; the multiples used stay hidden.
    p = fraHolder[1];
    label(p, QStringLiteral("1st Income:"), 120, 420, 1800);
    txtFirstIncome = input(p, QStringLiteral("txtFirstIncome"), QStringLiteral("CURRENCYINPUT"), 12, 2040, 390, 1455);
    label(p, QStringLiteral("2nd Income:"), 120, 810, 1800);
    txtSecondIncome = input(p, QStringLiteral("txtSecondIncome"), QStringLiteral("CURRENCYINPUT"), 12, 2040, 780, 1455);
    // Captures p by reference, so it adds to whichever holder p points at when called; these calls
    // must come before p moves on to the third panel. The explicit hide() calls matter because a
    // child hidden this way stays hidden when its parent is shown. Low and high fields can
    // therefore share one position.
    auto hiddenMultiple = [&](const QString& name, const QString& caption, int left, int top) {
        QLabel* l = label(p, caption, left, top, 700);
        l->hide();
        QLineEdit* e = input(p, name, QStringLiteral("VALUEINPUT"), 0, left + 700, top, 500);
        e->setReadOnly(true);
        e->hide();
        return e;
    };
    txtFirstMultipleLow = hiddenMultiple(QStringLiteral("txtFirstMultipleLow"), QStringLiteral("1st multiple:"), 3600, 390);
    txtFirstMultipleHigh = hiddenMultiple(QStringLiteral("txtFirstMultipleHigh"), QStringLiteral("high"), 3600, 390);
    txtSecondMultipleLow = hiddenMultiple(QStringLiteral("txtSecondMultipleLow"), QStringLiteral("2nd multiple:"), 3600, 780);
    txtSecondMultipleHigh = hiddenMultiple(QStringLiteral("txtSecondMultipleHigh"), QStringLiteral("low"), 3600, 780);
    label(fraResults[1], QStringLiteral("Possible loan:"), 0, 60, 1300);
    label(fraResults[1], QStringLiteral("(low)"), 1300, 60, 600);
    txtPossibleLoanLow = result(fraResults[1], QStringLiteral("txtPossibleLoanLow"), 1920, 30, 1800);
    txtPossibleLoanLow->setToolTip(QStringLiteral("Pessimistic answer"));
    label(fraResults[1], QStringLiteral("(high)"), 1300, 450, 600);
    txtPossibleLoanHigh = result(fraResults[1], QStringLiteral("txtPossibleLoanHigh"), 1920, 420, 1800);
    txtPossibleLoanHigh->setToolTip(QStringLiteral("Optimistic answer"));
    auto* cmdCalculateAfford = calculateButton(p, QStringLiteral("cmdCalculateAfford"));
    auto* cmdClearAfford = clearLink(p, QStringLiteral("cmdClearAfford"));
    connect(cmdCalculateAfford, &vbuFlatTextButton::Click, this, &frmUserAnalysisDepositCalculator::CalculateAfford);
    connect(cmdClearAfford, &vbuTransTextBox::Click, this, [this] {
        for (QLineEdit* e : {txtFirstIncome, txtSecondIncome, txtFirstMultipleLow, txtFirstMultipleHigh, txtSecondMultipleLow,
                             txtSecondMultipleHigh, txtPossibleLoanHigh, txtPossibleLoanLow})
            e->clear();
    });

    // Panel 3: deposit for a monthly payment.
    p = fraHolder[2];
    label(p, QStringLiteral("Property Value:"), 120, 420, 1800);
    txtPerMonthPropertyValue = input(p, QStringLiteral("txtPerMonthPropertyValue"), QStringLiteral("CURRENCYINPUT"), 15, 2040, 390, 1455);
    label(p, QStringLiteral("Desired monthly payment:"), 120, 810, 1900);
    txtPerMonthMonthlyPayment =
        input(p, QStringLiteral("txtPerMonthMonthlyPayment"), QStringLiteral("CURRENCYINPUT"), 12, 2040, 780, 1455);
    label(p, QStringLiteral("Mortgage rate:"), 120, 1200, 1800);
    txtPerMonthMortgageRate = input(p, QStringLiteral("txtPerMonthMortgageRate"), QString(), 10, 2040, 1170, 735);
    label(p, QStringLiteral("%"), 2820, 1200, 200);
    label(fraResults[2], QStringLiteral("Deposit required:"), 0, 60, 1900);
    txtPerMonthDepositRequired = result(fraResults[2], QStringLiteral("txtPerMonthDepositRequired"), 1920, 30, 1800);
    label(fraResults[2], QStringLiteral("(as a % of value):"), 0, 450, 1900);
    txtPerMonthDepositPercentage = result(fraResults[2], QStringLiteral("txtPerMonthDepositPercentage"), 1920, 420, 1800);
    auto* cmdCalculatePerMonth = calculateButton(p, QStringLiteral("cmdCalculatePerMonth"));
    auto* cmdClearPerMonth = clearLink(p, QStringLiteral("cmdClearPerMonth"));
    connect(cmdCalculatePerMonth, &vbuFlatTextButton::Click, this, &frmUserAnalysisDepositCalculator::CalculatePerMonth);
    connect(cmdClearPerMonth, &vbuTransTextBox::Click, this, [this] {
        for (QLineEdit* e : {txtPerMonthDepositPercentage, txtPerMonthDepositRequired, txtPerMonthMonthlyPayment,
                             txtPerMonthMortgageRate, txtPerMonthPropertyValue})
            e->clear();
    });

    // Hiding must come before ArrangePanels, which reads the hidden state of the notes to decide
    // where each panel goes.
    for (int i = 0; i < 3; ++i) {
        fraResults[i]->hide();
        fraNotes[i]->hide();
    }
    ArrangePanels();
}

// The three Calculate methods call this first and stop when it fails. Because the check covers the
// whole page, a bad entry in one panel also blocks the other two.
bool frmUserAnalysisDepositCalculator::validate()
{
    // Every tagged input of the page, not only the panel's own.
    return ValidateForm(this, false) == ValidateOK;
}

// When the check fails the method returns without touching the answer, so a figure from an earlier
// run stays on show.
void frmUserAnalysisDepositCalculator::CalculateDeposit()
{
    if (!validate())
        return;
    const double deposit = DepositCalculator::depositCash(qm::LeadingNumber(txtDepositPropertyValue->text()),
                                                          qm::LeadingNumber(txtDepositPercent->text()));
    txtDepositCash->setText(HomeMoney(deposit, 0));
    fraResults[0]->show();
}

void frmUserAnalysisDepositCalculator::CalculateAfford()
{
    if (!validate())
        return;
    const double first = qm::LeadingNumber(txtFirstIncome->text());
    // The first income is required, so a zero stops here with a message and the focus on that
    // field. The second income is optional.
    if (first == 0) {
        qm::MessageOK(QStringLiteral("Missing information"), QStringLiteral("You must enter a value in the 'first income' field"));
        txtFirstIncome->setFocus();
        return;
    }
    const double second = qm::LeadingNumber(txtSecondIncome->text());
    // An empty or zero second income counts as no second earner, and the flag tells afford so
    // separately from the number.
    const bool hasSecond = !txtSecondIncome->text().isEmpty() && second != 0;
    const Affordability a = DepositCalculator::afford(first, second, hasSecond);
    // The multiples come back as text and go into hidden fields, where they are kept without being
    // shown to the user.
    txtFirstMultipleLow->setText(a.firstLow);
    txtFirstMultipleHigh->setText(a.firstHigh);
    txtSecondMultipleLow->setText(a.secondLow);
    txtSecondMultipleHigh->setText(a.secondHigh);
    txtPossibleLoanLow->setText(HomeMoney(a.low, 0));
    txtPossibleLoanHigh->setText(HomeMoney(a.high, 0));
    fraResults[1]->show();
}

void frmUserAnalysisDepositCalculator::CalculatePerMonth()
{
    if (!validate())
        return;
    const double payment = qm::LeadingNumber(txtPerMonthMonthlyPayment->text());
    const double rate = qm::LeadingNumber(txtPerMonthMortgageRate->text());
    const double value = qm::LeadingNumber(txtPerMonthPropertyValue->text());
    // Written as a negated "all positive" test so that a NaN is refused as well as zero and
    // negative numbers. It also guarantees that the division by value further down is never by
    // zero.
    if (!(payment > 0 && rate > 0 && value > 0)) {
        qm::MessageOK(QStringLiteral("Missing or invalid information"), QStringLiteral("One or more of the values you entered was invalid"));
        txtPerMonthPropertyValue->setFocus();
        return;
    }
    const double deposit = DepositCalculator::depositForPayment(value, payment, rate);
    txtPerMonthDepositRequired->setText(HomeMoney(deposit, 0));
    // Passes a fraction, not a percentage: a deposit of 30,000 on a value of 200,000 is handed
    // over as 0.15.
    txtPerMonthDepositPercentage->setText(DepositCalculator::percentText(deposit / value));
    fraResults[2]->show();
}

// ToggleNotesButton's return value decides whether the notes show, so button and frame change
// together. The new visibility must be set before ArrangePanels reads it.
void frmUserAnalysisDepositCalculator::toggleNotes(int panel)
{
    fraNotes[panel]->setVisible(ToggleNotesButton(cmdNotes[panel]));
    ArrangePanels();
}

// Restacks from the top down, since each position depends on the bottom of the item above. With
// only the first notes open, the first holder ends at 2835, its notes run from 2875 to 4695 and
// the second holder moves from 3035 to 4895.
void frmUserAnalysisDepositCalculator::ArrangePanels()
{
    for (int i = 0; i < 3; ++i) {
        int next = 0;
        // isHidden() reports the frame's own hidden flag, so it gives the right answer even while
        // the page itself is not on screen, as during construction; isVisible() would be false
        // then.
        if (!fraNotes[i]->isHidden()) {
            setTop(fraNotes[i], bottomOf(fraHolder[i]) + 40);
            next = bottomOf(fraNotes[i]) + 200;
        } else {
            next = bottomOf(fraHolder[i]) + 200;
        }
        if (i < 2)
            setTop(fraHolder[i + 1], next);
    }
    // The container ends 40 below the lowest open item; with all notes closed that is 5170 + 1935
    // + 40 = 7145.
    setContainerHeightTwips((fraNotes[2]->isHidden() ? bottomOf(fraHolder[2]) : bottomOf(fraNotes[2])) + 40);
    ResizeStep();
}

void frmUserAnalysisDepositCalculator::Activated()
{
    ArrangePanels();
}
