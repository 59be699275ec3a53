// The loan comparison worksheet (see frmuseranalysiscompareloans.h).
#include "frmuseranalysiscompareloans.h"

#include "analysis/sectionlinks.h"
#include "calculatormoney.h"
#include "chartformat.h"
#include "charts/qmchart.h"
#include "clock.h"
#include "clsexchangerates.h"
#include "controls/vbuflattextbutton.h"
#include "controls/vbutranstextbox.h"
#include "convert/conversions.h"
#include "dialogs/messagedialogs.h"
#include "errorlog.h"
#include "lists/controlroutines.h"
#include "lists/listroutines.h"
#include "lookups.h"
#include "sections/sectionfactory.h"
#include "settings/appstate.h"
#include "settings/settings.h"
#include "validation/validateform.h"
#include "visual.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

using namespace qm::analysis;

// Compares two loans side by side and shows their payments, costs, APRs and month by month
// balances. Loan fields are typed, copied from loan 1 or loaded from the database; Compare
// validates them, turns each set into a ComparedLoanInput and hands both to LoanComparison, whose
// answer fills the result boxes and the chart. Input controls sit in lists indexed by loan number,
// 1 and 2; in the result lists index 0 is the difference. A change to a frame's height has to end
// in ArrangeFrames, which restacks the frames and resets the scrolling.
QM_REGISTER_FORM("frmUserAnalysisCompareLoans", frmUserAnalysisCompareLoans)

namespace {

// Controls of one group share an object name, so this dynamic property is what tells them apart.
template <typename T>
void indexed(T* control, int index)
{
    control->setProperty("Index", index);
}

} // namespace

// Order matters: the container gets its width first, the empty slots go in before the loan frames
// append to the lists, and ArrangeFrames runs last because it reads controls from the finished
// frames.
frmUserAnalysisCompareLoans::frmUserAnalysisCompareLoans(QWidget* parent)
    : CalculatorPage(QStringLiteral("frmUserAnalysisCompareLoans"), parent)
{
    QFrame* c = fraFormContainer();
    // ResizeStep takes 9375 as the content's own width; the height is provisional and
    // ArrangeFrames replaces it.
    place(c, 0, 0, 9375, 14000);

    MakePageTitle(label(c, QStringLiteral("Compare Loans"), 960, 0, 6000, 400, QStringLiteral("lblTitle")));
    label(c, QStringLiteral("Use this worksheet to compare two loans. Enter both sets of details, or pick an existing loan from "
                            "the database."),
          960, 360, 7800, 480);

    // Loans are numbered from 1, so slot 0 of each input list holds a null pointer and must be
    // skipped by code that walks a whole list.
    for (auto* list : {&fraLoan, &fraAdvanced})
        list->append(nullptr);
    cmbLoanSelector << nullptr;
    for (auto* list : {&txtLoanAmount, &txtInterestRate, &txtLoanLength, &txtSetupFee, &txtClosureFee, &txtInputDiscountAmount,
                       &txtInputDiscountPeriod})
        list->append(nullptr);
    chkInterestOnly << nullptr;
    cmdAdvanced << nullptr;
    cmdClearFields << nullptr;
    for (int k = 1; k <= 2; ++k)
        buildLoanFrame(k, c);

    // Top 0 is a placeholder here and for fraResults: ArrangeFrames puts both below the loan
    // frames.
    fraComparisonTerm = frame(c, QStringLiteral("fraComparisonTerm"), QString(), 0, 0, 9255, 615);
    auto* termLabel = label(fraComparisonTerm, QStringLiteral("Comparison term:"), 120, 200, 1500);
    termLabel->setToolTip(QStringLiteral("How many years you intend to keep (and compare) the loans for."));
    txtComparisonLength = input(fraComparisonTerm, QStringLiteral("txtComparisonLength"), QStringLiteral("VALUEINPUT"), 3, 1680,
                                170, 615);
    txtComparisonLength->setText(QStringLiteral("7"));
    label(fraComparisonTerm, QStringLiteral("years"), 2400, 200, 600);
    cmdCalculate = calculateButton(fraComparisonTerm, QStringLiteral("Compare"), 7680, 120, [this] { Compare(); });

    fraResults = frame(c, QStringLiteral("fraResults"), QStringLiteral("Results"), 0, 0, 9255, 7935);
    const QStringList columns = {QStringLiteral("Difference"), QStringLiteral("Loan 1"), QStringLiteral("Loan 2")};
    // Positions follow the index, not the eye: index 0, the difference, stands rightmost at 4920,
    // after loan 1 at 2280 and loan 2 at 3600.
    const int columnLeft[] = {4920, 2280, 3600};
    for (int col = 0; col < 3; ++col)
        label(fraResults, columns[col], columnLeft[col], 240, 1215);
    const QStringList rows = {QStringLiteral("Monthly Payment: (after any discount)"),
                              QStringLiteral("Total Repaid:       (cost of loan)"),
                              QStringLiteral("Annual Percentage Rate (APR):")};
    const std::array<std::pair<QString, QList<QLineEdit*>*>, 3> boxes = {
        std::pair{QStringLiteral("txtMonPayment"), &txtMonPayment}, std::pair{QStringLiteral("txtTotalCost"), &txtTotalCost},
        std::pair{QStringLiteral("txtAPR"), &txtAPR}};
    // Rows are 480 twips apart, with boxes at 510, 990 and 1470. Boxes are appended in column
    // order, which makes list index and Index property agree: 0 for the difference, 1 and 2 for
    // the loans.
    for (int r = 0; r < 3; ++r) {
        label(fraResults, rows[r], 120, 540 + r * 480, 2100, 450);
        for (int col = 0; col < 3; ++col) {
            QLineEdit* box = result(fraResults, boxes[size_t(r)].first, columnLeft[col], 510 + r * 480, 1215);
            indexed(box, col);
            boxes[size_t(r)].second->append(box);
        }
    }
    const QStringList resultNotes = {
        QStringLiteral("Notes:"), QStringLiteral("These values assume that the interest rate does not change during the term."),
        QStringLiteral("This is the true cost of the loans (i.e. the total amount paid back to the lender) up this point."),
        QStringLiteral("The APR may be affected quite strongly in the early years due to effects of discounts, etc.")};
    for (int i = 0; i < resultNotes.size(); ++i) {
        QLabel* note = label(fraResults, resultNotes[i], 6240, 240 + i * 420, 2895, i == 0 ? 255 : 420,
                             QStringLiteral("lblResultNotes"));
        indexed(note, i);
        note->hide();
        lblResultNotes << note;
    }
    cmdResultNotes = flatButton(fraResults, QStringLiteral("cmdResultNotes"), kShowHelpNotes, 120, 2040, 1815);
    auto* chartTitle = label(fraResults, QStringLiteral("Your loan balances compared over time"), 120, 2520, 6000, 255,
                             QStringLiteral("txtObjectTitle"));
    indexed(chartTitle, 1);
    QFont bold = chartTitle->font();
    bold.setBold(true);
    chartTitle->setFont(bold);
    m_chart = new qm::QmChart(fraResults);
    m_chart->setObjectName(QStringLiteral("chtLoanComparison"));
    place(m_chart, 120, 2820, 9015, 4095);
    m_chart->SetSwitchTypeOnDoubleClick(true);
    // The row is a count of months from today, so row 14 is fourteen months ahead. The series
    // numbers are 0 and 1, and the other loan is whichever one the point does not belong to; a
    // missing balance there counts as 0, making the difference the whole balance.
    m_chart->SetPointTip([this](int series, int row, double value) {
        // The month the point stands for, the loan's balance and its distance from the other loan's.
        const double other = m_chart->Value(row, series == 0 ? 1 : 0).value_or(0.0);
        return QLocale().toString(qm::Clock::today().addMonths(row), QStringLiteral("MMM yyyy")) + QStringLiteral(": ") +
               HomeMoney(value, 0) + QStringLiteral(" (") + HomeMoney(std::abs(value - other), 0) + QStringLiteral(" difference)");
    });
    shpResultsBullet = new QFrame(fraResults);
    shpResultsBullet->setObjectName(QStringLiteral("shpResultsBullet"));
    indexed(shpResultsBullet, 1);
    shpResultsBullet->setFrameShape(QFrame::Box);
    place(shpResultsBullet, 120, 7020, 90, 90);
    shpResultsBullet->hide();
    const QStringList graphNotes = {
        QStringLiteral("Notes:"),
        QStringLiteral("The chart shows how the two loans would be paid off, assuming that interest rates for the loans did not "
                       "change over the period")};
    for (int i = 0; i < graphNotes.size(); ++i) {
        QLabel* note = label(fraResults, graphNotes[i], i == 0 ? 240 : 840, 6960, i == 0 ? 600 : 6000, 480,
                             QStringLiteral("lblGraphNotes"));
        indexed(note, i);
        note->hide();
        lblGraphNotes << note;
    }
    cmdGraphNotes = flatButton(fraResults, QStringLiteral("cmdGraphNotes"), kShowHelpNotes, 120, 7500, 1815);

    connectNotesButton(cmdResultNotes, &lblResultNotes);
    // connectNotesButton handles labels only; here the bullet frame has to appear and vanish with
    // the notes as well.
    connect(cmdGraphNotes, &vbuFlatTextButton::Click, this, [this] {
        const bool show = ToggleNotesButton(cmdGraphNotes);
        for (QLabel* l : lblGraphNotes)
            l->setVisible(show);
        shpResultsBullet->setVisible(show);
    });

    // Results stay out of sight until a comparison goes through; Compare shows them and
    // ClearFields hides them again.
    fraResults->hide();
    LoadLoanLists();
    ArrangeFrames();
}

// Appends one control to each per-loan list, so it has to run for loan 1 and then loan 2 to land
// in the matching slots. The frame's height is provisional: ArrangeFrames fits it to the folded or
// open refinements.
void frmUserAnalysisCompareLoans::buildLoanFrame(int k, QFrame* c)
{
    QFrame* f = frame(c, QStringLiteral("fraLoan"), k == 1 ? QStringLiteral("Loan 1 (current or 1st loan)")
                                                           : QStringLiteral("Loan 2 (comparison loan)"),
                      0, 960, 9255, 1935);
    indexed(f, k);
    fraLoan << f;

    auto* existing = label(f, QStringLiteral("Existing Loan:"), 120, 330, 1200);
    existing->setToolTip(QStringLiteral("Pick one of your existing loans to compare against the other loan"));
    auto* combo = new QComboBox(f);
    combo->setObjectName(QStringLiteral("cmbLoanSelector"));
    indexed(combo, k);
    place(combo, 1440, 300, 3615, 315);
    cmbLoanSelector << combo;
    // activated fires on a user's choice only, also when the same entry is picked again, so
    // clearing the selection in code loads nothing. The handler looks the box up by k when it
    // runs.
    connect(combo, qOverload<int>(&QComboBox::activated), this, [this, k](int) {
        if (cmbLoanSelector[k]->currentText().isEmpty())
            cmbLoanSelector[k]->setCurrentIndex(-1);
        else
            LoadExistingLoan(k);
    });

    auto* amountLabel = label(f, QStringLiteral("Loan Amount:"), 120, 750, 1300);
    amountLabel->setToolTip(QStringLiteral("The amount you are borrowing (or current balance for existing loan)"));
    QLineEdit* amount = input(f, QStringLiteral("txtLoanAmount"), QStringLiteral("#CURRENCYINPUT"), 15, 1440, 720, 1215);
    auto* rateLabel = label(f, QStringLiteral("Interest Rate:"), 2880, 750, 1200);
    rateLabel->setToolTip(QStringLiteral("The yearly interest (not APR) rate"));
    QLineEdit* rate = input(f, QStringLiteral("txtInterestRate"), QStringLiteral("#PERCENTINPUT"), 10, 4080, 720, 735);
    label(f, QStringLiteral("%"), 4840, 750, 200);
    auto* lengthLabel = label(f, QStringLiteral("Length:"), 5160, 750, 700);
    lengthLabel->setToolTip(QStringLiteral("Number of years to pay back the loan (or years remaining for existing loan)"));
    QLineEdit* length = input(f, QStringLiteral("txtLoanLength"), QStringLiteral("#VALUEINPUT"), 6, 5880, 720, 615);
    label(f, QStringLiteral("years"), 6540, 750, 600);
    for (QLineEdit* e : {amount, rate, length})
        indexed(e, k);
    txtLoanAmount << amount;
    txtInterestRate << rate;
    txtLoanLength << length;
    // Only these two fields take part in the copying from loan 1 to loan 2 that eventFilter does;
    // the rate is left alone.
    for (QLineEdit* e : {amount, length})
        e->installEventFilter(this);

    vbuFlatTextButton* advanced = flatButton(f, QStringLiteral("cmdAdvanced"), QStringLiteral("Advanced >>"), 7680, 240, 1455);
    indexed(advanced, k);
    cmdAdvanced << advanced;
    connect(advanced, &vbuFlatTextButton::Click, this, [this, k] { ToggleAdvanced(k); });
    auto* clear = new vbuTransTextBox(f);
    clear->setObjectName(QStringLiteral("cmdClearFields"));
    indexed(clear, k);
    clear->setCaption(QStringLiteral("Clear fields"));
    place(clear, 7680, 720, 1455, 255);
    connect(clear, &vbuTransTextBox::Click, this, [this, k] { ClearFields(k); });
    cmdClearFields << clear;

    QFrame* adv = frame(f, QStringLiteral("fraAdvanced"), QStringLiteral("Optional Refinements"), 120, 1140, 9015, 1215);
    indexed(adv, k);
    fraAdvanced << adv;
    auto* interestOnly = tick(adv, QStringLiteral("chkInterestOnly"), QStringLiteral("Interest only loan"), 5280, 390, 1900);
    indexed(interestOnly, k);
    chkInterestOnly << interestOnly;
    label(adv, QStringLiteral("Fees:"), 120, 390, 600);
    label(adv, QStringLiteral("Setup"), 720, 390, 600);
    QLineEdit* setup = input(adv, QStringLiteral("txtSetupFee"), QStringLiteral("CURRENCYINPUT"), 15, 1320, 360, 1095);
    label(adv, QStringLiteral("Closure"), 2520, 390, 700);
    QLineEdit* closure = input(adv, QStringLiteral("txtClosureFee"), QStringLiteral("CURRENCYINPUT"), 15, 3240, 360, 1095);
    label(adv, QStringLiteral("Introductory discount"), 120, 780, 1800);
    QLineEdit* discount = input(adv, QStringLiteral("txtInputDiscountAmount"), QStringLiteral("PERCENTINPUT"), 10, 1920, 750, 615);
    label(adv, QStringLiteral("%"), 2560, 780, 200);
    label(adv, QStringLiteral("Applies for:"), 2880, 780, 1000);
    QLineEdit* months = input(adv, QStringLiteral("txtInputDiscountPeriod"), QStringLiteral("VALUEINPUT"), 4, 3900, 750, 495);
    label(adv, QStringLiteral("months"), 4440, 780, 700);
    for (QLineEdit* e : {setup, closure, discount, months})
        indexed(e, k);
    txtSetupFee << setup;
    txtClosureFee << closure;
    txtInputDiscountAmount << discount;
    txtInputDiscountPeriod << months;
    adv->hide();
}

void frmUserAnalysisCompareLoans::LoadLoanLists()
{
    FillComboFromLUT(gDBAccess, cmbLoanSelector[1], QStringLiteral("SELECT  DisplayName,LoanID FROM tblLoans"),
                     QStringLiteral("DisplayName"), QStringLiteral("LoanID"));
    // The second list is copied from the first, so the query is written once and both boxes offer
    // the same loans. Clearing the selection afterwards keeps either box from naming a loan that
    // the fields do not hold.
    CopyComboItems(cmbLoanSelector[1], cmbLoanSelector[2]);
    cmbLoanSelector[1]->setCurrentIndex(-1);
    cmbLoanSelector[2]->setCurrentIndex(-1);
}

// Overwrites all the inputs of loan k, refinements included, even while their frame is folded;
// inputOf reads folded fields as well, so a loaded fee counts without being on view.
void frmUserAnalysisCompareLoans::LoadExistingLoan(int k)
{
    if (!gDBAccess)
        return;
    const int id = GetComboItemData(cmbLoanSelector[k]);
    const auto fields = LoanComparison::existingLoan(*gDBAccess, id, qm::Clock::today());
    if (!fields)
        return;
    txtLoanAmount[k]->setText(fields->amount);
    txtInterestRate[k]->setText(fields->rate);
    txtLoanLength[k]->setText(fields->length);
    txtSetupFee[k]->setText(fields->setupFee);
    txtClosureFee[k]->setText(fields->closureFee);
    txtInputDiscountAmount[k]->setText(fields->discount);
    txtInputDiscountPeriod[k]->setText(fields->discountMonths);
    chkInterestOnly[k]->setChecked(fields->interestOnly);
}

// Empties the inputs of one loan but the results of both, since the figures compare the pair and
// no longer hold once either side is gone.
void frmUserAnalysisCompareLoans::ClearFields(int k)
{
    for (QLineEdit* e : {txtLoanAmount[k], txtInterestRate[k], txtLoanLength[k], txtSetupFee[k], txtClosureFee[k],
                         txtInputDiscountAmount[k], txtInputDiscountPeriod[k]})
        e->clear();
    chkInterestOnly[k]->setChecked(false);
    // Unlike the input lists, these have no null slot and can be walked whole: index 0 is the
    // difference box.
    for (auto* boxes : {&txtMonPayment, &txtTotalCost, &txtAPR})
        for (QLineEdit* e : *boxes)
            e->clear();
    fraResults->hide();
    ArrangeFrames();
}

void frmUserAnalysisCompareLoans::ToggleAdvanced(int k)
{
    ToggleAdvancedFrame(fraAdvanced[k], cmdAdvanced[k]);
    ArrangeFrames();
}

// Works from top to bottom, since each frame is placed from the bottom of the one above. In
// nominal twips a folded loan frame ends 40 below its clear link, 720 + 255 + 40 = 1015, and an
// open one 40 below the refinements, 1140 + 1215 + 40 = 2395. The frames below move by the
// difference.
void frmUserAnalysisCompareLoans::ArrangeFrames()
{
    for (int k = 1; k <= 2; ++k) {
        const int bottom = fraAdvanced[k]->isHidden() ? bottomOf(cmdClearFields[k]) : bottomOf(fraAdvanced[k]);
        place(fraLoan[k], 0, topOf(fraLoan[k]), 9255, bottom + 40);
    }
    setTop(fraLoan[2], bottomOf(fraLoan[1]) + 40);
    setTop(fraComparisonTerm, bottomOf(fraLoan[2]) + 40);
    setTop(fraResults, bottomOf(fraComparisonTerm) + 40);
    setContainerHeightTwips(bottomOf(fraResults) + 40);
    ResizeStep();
}

// Repeats the layout on each show, because the text fitting of the first show may have changed the
// sizes it is built on.
void frmUserAnalysisCompareLoans::Activated()
{
    ArrangeFrames();
}

// Watches and copies but swallows nothing itself: each event goes on to the base class, so the
// fields keep their normal behaviour.
bool frmUserAnalysisCompareLoans::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // Loan 2's amount and length are selected whole on entry.
        if ((watched == txtLoanAmount[2] || watched == txtLoanLength[2]) && !static_cast<QLineEdit*>(watched)->text().isEmpty())
            SelectAllText(static_cast<QWidget*>(watched));
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving either amount (or length) fills an empty loan 2 from loan 1; a typed value is never replaced.
        if (watched == txtLoanAmount[1] || watched == txtLoanAmount[2]) {
            // Applies on leaving either field, so an amount of loan 2 that the user empties is
            // filled again from loan 1 as focus moves on.
            if (txtLoanAmount[2]->text().isEmpty())
                txtLoanAmount[2]->setText(txtLoanAmount[1]->text());
        } else if (watched == txtLoanLength[1] || watched == txtLoanLength[2]) {
            if (txtLoanLength[2]->text().isEmpty())
                txtLoanLength[2]->setText(txtLoanLength[1]->text());
        }
    }
    return CalculatorPage::eventFilter(watched, event);
}

ComparedLoanInput frmUserAnalysisCompareLoans::inputOf(int k) const
{
    ComparedLoanInput in;
    in.amount = StrToDbl(txtLoanAmount[k]->text());
    in.ratePercent = StrToDbl(txtInterestRate[k]->text());
    in.years = StrToDbl(txtLoanLength[k]->text());
    in.interestOnly = chkInterestOnly[k]->isChecked();
    in.setupFee = StrToDbl(txtSetupFee[k]->text());
    in.closureFee = StrToDbl(txtClosureFee[k]->text());
    // A blank discount or period is taken as 0 outright, without going through StrToDbl.
    in.discountPercent = txtInputDiscountAmount[k]->text().trimmed().isEmpty() ? 0.0 : StrToDbl(txtInputDiscountAmount[k]->text());
    in.discountMonths = txtInputDiscountPeriod[k]->text().trimmed().isEmpty() ? 0.0 : StrToDbl(txtInputDiscountPeriod[k]->text());
    return in;
}

void frmUserAnalysisCompareLoans::Compare()
{
    // Taken before validation, which writes "0" into an empty field; afterwards a blank term could
    // not be told from a typed 0.
    const bool noTerm = txtComparisonLength->text().trimmed().isEmpty();
    if (ValidateForm(this, false) != ValidateOK)
        return;
    if (noTerm)
        txtComparisonLength->clear(); // the check's "0" for an empty field does not apply to the term
    const double l1 = StrToDbl(txtLoanLength[1]->text());
    const double l2 = StrToDbl(txtLoanLength[2]->text());
    // No term and a term of 0 are different cases: an empty optional means comparing over the
    // loans' own length.
    const std::optional<double> term = noTerm ? std::nullopt : std::optional<double>(StrToDbl(txtComparisonLength->text()));
    // Each refusal shows its message and returns before anything is calculated, so earlier results
    // stay on view unchanged.
    switch (LoanComparison::check(l1, l2, term)) {
    case LoanComparison::Check::LengthBelowTerm:
        qm::MessageOK(QStringLiteral("Invalid value"),
                      QStringLiteral("You have entered a loan length for one of the loans that is less ") +
                          QStringLiteral(" than the comparison length. Either change the comparison length, or the loan length."));
        return;
    case LoanComparison::Check::DifferentLengths:
        qm::MessageOK(QStringLiteral("Invalid comparison"),
                      QStringLiteral("The loans you have entered have different length, which ") +
                          QStringLiteral("would make the comparison invalid. Either make the terms the same, or choose to compare the two") +
                          QStringLiteral(" loans over a period that is less than, or equal to the shortest loan."));
        txtComparisonLength->setFocus();
        return;
    case LoanComparison::Check::NoMonths:
        qm::MessageOK(QStringLiteral("Invalid value entered"), QStringLiteral("The indicated field must be a positive number."));
        SelectAllText(txtComparisonLength);
        return;
    case LoanComparison::Check::Ok:
        break;
    }
    // Loan 1's length can stand for both loans when no term is given, as unequal lengths are what
    // DifferentLengths turns away above.
    const int months = LoanComparison::monthsOf(term ? *term : l1);

    // Holds back drawing while data, labels and axis are replaced. The matching call with true has
    // to be reached, so an early return must not be put between the two.
    m_chart->SetRepaint(false);
    m_last = LoanComparison::compare(inputOf(1), inputOf(2), months, gDefaultInflation, qm::Clock::today());
    QList<QList<qm::QmChart::Cell>> rows;
    rows.reserve(months);
    // One row a month and one column a loan, the layout the point tip counts on. Both balance
    // lists need at least as many entries as there are months.
    for (int i = 0; i < months; ++i)
        rows.append({m_last.loans[0].balance[size_t(i)], m_last.loans[1].balance[size_t(i)]});
    m_chart->SetLabelSpacing(m_last.labelSpacing);
    m_chart->SetData(m_last.rowLabels, rows, {QStringLiteral("Loan 1"), QStringLiteral("Loan 2")});

    // The loans array counts from 0 while the boxes count from 1, so loans[0] fills index 1.
    const auto& a = m_last.loans[0];
    const auto& b = m_last.loans[1];
    txtMonPayment[1]->setText(HomeMoney(a.payment, 0));
    txtMonPayment[2]->setText(HomeMoney(b.payment, 0));
    // Loan 1 minus loan 2, so a negative figure means loan 1 is the cheaper. The subtraction uses
    // unrounded values: 500.4 and 450.6 show as 500 and 451, yet the difference of 49.8 shows as
    // 50.
    txtMonPayment[0]->setText(HomeMoney(a.payment - b.payment, 0));
    txtTotalCost[1]->setText(HomeMoney(a.trueCost, 0));
    txtTotalCost[2]->setText(HomeMoney(b.trueCost, 0));
    txtTotalCost[0]->setText(HomeMoney(a.trueCost - b.trueCost, 0));
    txtAPR[1]->setText(LoanComparison::aprText(a.apr));
    txtAPR[2]->setText(LoanComparison::aprText(b.apr));
    txtAPR[0]->setText(LoanComparison::aprText(a.apr - b.apr));
    HomeCurrencyAxis(m_chart);
    fraResults->show();
    m_chart->SetRepaint(true);
    ArrangeFrames();
}
