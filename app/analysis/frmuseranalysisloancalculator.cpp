// The loan calculator page (see frmuseranalysisloancalculator.h).
#include "frmuseranalysisloancalculator.h"

#include "analysis/sectionlinks.h"
#include "calculatormoney.h"
#include "convert/conversions.h"
#include "dialogs/entrykeys.h"
#include "lists/listroutines.h"
#include "dialogs/messagedialogs.h"
#include "lists/controlroutines.h"
#include "sections/sectionfactory.h"
#include "settings/settings.h"
#include "validation/validateform.h"
#include "controls/vbuflattextbutton.h"
#include "visual.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeView>

using namespace qm::analysis;

QM_REGISTER_FORM("frmUserAnalysisLoanCalculator", frmUserAnalysisLoanCalculator)

namespace qm::analysis {

namespace {
// These keys, the captions below and the column cases in AmortizationModel::data share one order,
// so a column that is added or moved must change in all three. The length of this list also sets
// columnCount.
const QStringList kColumnKeys = {QStringLiteral("PERIOD"), QStringLiteral("OUTSTANDING"), QStringLiteral("PRINCIPAL"),
                                 QStringLiteral("INTEREST")};
const QStringList kColumnCaptions = {QStringLiteral("Payment Number"), QStringLiteral("Outstanding Amount"),
                                     QStringLiteral("Principal"), QStringLiteral("Interest")};

// Shows an exact zero as a dash so that empty parts of a payment stand out in the table. A tiny
// non-zero amount fails the comparison and still goes out as money text, even if it rounds to
// nothing.
QString partText(double amount)
{
    const QString text = HomeMoney(amount, 0);
    return amount == 0.0 ? QStringLiteral("-") : text;
}
} // namespace

// Swaps the whole table for another schedule, or empties it when given null. The pointer itself is
// not kept, which matters because Calculate passes the address of a local result. The row count
// changes here, so the vectors must only be touched between the begin and end of the reset;
// otherwise the view would hold indexes to rows that no longer exist.
void AmortizationModel::setSchedule(const LoanCalculatorResult* schedule)
{
    beginResetModel();
    if (schedule) {
        m_balance = schedule->balance;
        m_capital = schedule->capital;
        m_interest = schedule->interest;
    } else {
        m_balance.clear();
        m_capital.clear();
        m_interest.clear();
    }
    endResetModel();
}

// The balances alone decide the number of rows, while data reads the capital and interest at the
// same row without a range check. Those two must therefore be at least as long as the balances. A
// valid parent gives 0, which keeps the model a flat table instead of a tree.
int AmortizationModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_balance.size());
}

int AmortizationModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(kColumnKeys.size());
}

QVariant AmortizationModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const size_t row = size_t(index.row());
    // The row key is the same for whichever column is asked: row 12 gives "I12".
    if (role == Qt::UserRole)
        return QStringLiteral("I%1").arg(index.row());
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    // The payment number is simply the row index, so the first row reads 0 and the row at index 12
    // reads 12.
    case 0:
        return QString::number(index.row());
    case 1:
        return HomeMoney(m_balance[row], 0);
    case 2:
        return partText(m_capital[row]);
    // With four columns, this is reached only for column 3, the interest.
    default:
        return partText(m_interest[row]);
    }
}

QVariant AmortizationModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The bound is taken from the keys but also protects the lookup in the captions, so the two
    // lists must keep equal lengths. Row headers get no text.
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnKeys.size())
        return {};
    if (role == Qt::DisplayRole)
        return kColumnCaptions[section];
    if (role == Qt::UserRole)
        return kColumnKeys[section];
    return {};
}

} // namespace qm::analysis

// Builds the page in three stages: the controls at fixed twip positions, then the signal
// connections, then the starting state. The connections come after the fields exist, and the
// starting state comes last because optSelectorClick and ArrangeFrames use controls from all over
// the page.
frmUserAnalysisLoanCalculator::frmUserAnalysisLoanCalculator(QWidget* parent)
    : CalculatorPage(QStringLiteral("frmUserAnalysisLoanCalculator"), parent)
{
    QFrame* c = fraFormContainer();
    place(c, 0, 0, 9375, 12255);
    setContainerHeightTwips(12255);

    MakePageTitle(label(c, QStringLiteral("Loan Calculator"), 120, 60, 6000, 400, QStringLiteral("lblTitle")));
    label(c, QStringLiteral("Want to know what a loan will cost you? Use the quick calculator below to find out."), 120, 480,
          9000, 255);
    auto* line = new QFrame(c);
    line->setFrameShape(QFrame::HLine);
    place(line, 120, 780, 9000, 30);

    label(c, QStringLiteral("Purchase Price:"), 120, 990, 1300);
    txtPurchasePrice = input(c, QStringLiteral("txtPurchasePrice"), QStringLiteral("CURRENCYINPUT"), 15, 1440, 960, 1215);
    auto* ltvLabel = label(c, QStringLiteral("% borrowed:"), 120, 1350, 1300);
    ltvLabel->setToolTip(QStringLiteral("The % of value that you wish to borrow"));
    txtLTV = input(c, QStringLiteral("txtLTV"), QStringLiteral("PERCENTINPUT"), 6, 1440, 1320, 735);
    label(c, QStringLiteral("%"), 2200, 1350, 200);
    auto* amountLabel = label(c, QStringLiteral("Loan Amount:"), 120, 1830, 1300);
    amountLabel->setToolTip(QStringLiteral("The amount you are borrowing (or current balance for existing loan)"));
    txtLoanAmount = input(c, QStringLiteral("txtLoanAmount"), QStringLiteral("#CURRENCYINPUT"), 15, 1440, 1800, 1215);
    QFont bold = txtLoanAmount->font();
    bold.setBold(true);
    txtLoanAmount->setFont(bold);
    txtLoanAmount->setToolTip(
        QStringLiteral("The total loan size - either enter directly or calculated from information in fields above"));
    // Button 0 sits level with the purchase price at 960 and button 1 level with the loan amount
    // at 1800, each marking the input it turns on. Sharing the parent c makes them mutually
    // exclusive, which is why optSelectorClick needs to read only the first.
    for (int i = 0; i < 2; ++i) {
        optSelector1[i] = new QRadioButton(c);
        optSelector1[i]->setObjectName(QStringLiteral("optSelector1"));
        optSelector1[i]->setProperty("Index", i);
        place(optSelector1[i], 2760, i == 0 ? 960 : 1800, 255, 255);
        connect(optSelector1[i], &QRadioButton::clicked, this, &frmUserAnalysisLoanCalculator::optSelectorClick);
    }
    qm::MakeOneTabStop({optSelector1[0], optSelector1[1]});
    label(c, QStringLiteral("either"), 3060, 1380, 600);
    auto* rateLabel = label(c, QStringLiteral("Interest Rate:"), 3360, 990, 1200);
    rateLabel->setToolTip(QStringLiteral("The yearly interest (not APR) rate"));
    txtInterestRate = input(c, QStringLiteral("txtInterestRate"), QStringLiteral("#PERCENTINPUT"), 10, 4560, 960, 735);
    txtInterestRate->setToolTip(QStringLiteral("The expected interest rate of the loan"));
    label(c, QStringLiteral("%"), 5320, 990, 200);
    auto* lengthLabel = label(c, QStringLiteral("Length:"), 5640, 990, 700);
    lengthLabel->setToolTip(QStringLiteral("Number of years to pay back the loan (or years remaining for existing loan)"));
    txtLoanLength = input(c, QStringLiteral("txtLoanLength"), QStringLiteral("#VALUEINPUT"), 3, 6360, 960, 495);
    label(c, QStringLiteral("years"), 6900, 990, 600);

    cmdCalculate = calculateButton(c, QStringLiteral("Calculate!"), 7680, 1200, [this] { Calculate(); });
    cmdAdvanced = flatButton(c, QStringLiteral("cmdAdvanced"), QStringLiteral("Advanced>>"), 7680, 1680, 1455);

    fraAdvanced = frame(c, QStringLiteral("fraAdvanced"), QStringLiteral("Optional Refinements"), 0, 2280, 7335, 1215);
    shadeFrame(fraAdvanced);
    label(fraAdvanced, QStringLiteral("Fees:"), 120, 390, 600);
    label(fraAdvanced, QStringLiteral("Setup"), 720, 390, 600);
    txtSetupFee = input(fraAdvanced, QStringLiteral("txtSetupFee"), QStringLiteral("CURRENCYINPUT"), 15, 1320, 360, 1095);
    label(fraAdvanced, QStringLiteral("Closure"), 2520, 390, 700);
    txtClosureFee = input(fraAdvanced, QStringLiteral("txtClosureFee"), QStringLiteral("CURRENCYINPUT"), 15, 3240, 360, 1095);
    label(fraAdvanced, QStringLiteral("Introductory discount"), 120, 780, 1800);
    txtInputDiscountAmount =
        input(fraAdvanced, QStringLiteral("txtInputDiscountAmount"), QStringLiteral("PERCENTINPUT"), 10, 1920, 750, 615);
    label(fraAdvanced, QStringLiteral("%"), 2560, 780, 200);
    label(fraAdvanced, QStringLiteral("Applies for:"), 2880, 780, 1000);
    txtInputDiscountPeriod =
        input(fraAdvanced, QStringLiteral("txtInputDiscountPeriod"), QStringLiteral("VALUEINPUT"), 3, 3900, 750, 495);
    label(fraAdvanced, QStringLiteral("months"), 4440, 780, 700);
    chkInterestOnly = tick(fraAdvanced, QStringLiteral("chkInterestOnly"), QStringLiteral("Interest only loan"), 5280, 390, 1900);

    fraResults = frame(c, QStringLiteral("fraResults"), QStringLiteral("Your Loan Information (Repayment Style Mortgage)"), 0,
                       3720, 9255, 2415);
    label(fraResults, QStringLiteral("Monthly Payment:"), 120, 420, 2600);
    txtMonPayment = result(fraResults, QStringLiteral("txtMonPayment"), 2760, 390, 1455);
    label(fraResults, QStringLiteral("Total Cost of Loan:"), 120, 900, 2600);
    txtTotalCost = result(fraResults, QStringLiteral("txtTotalCost"), 2760, 870, 1455);
    label(fraResults, QStringLiteral("Annual Percentage Rate (APR):"), 120, 1380, 2600);
    txtAPR = result(fraResults, QStringLiteral("txtAPR"), 2760, 1350, 1455);
    cmdResultNotes = flatButton(fraResults, QStringLiteral("cmdResultNotes"), kShowHelpNotes, 120, 1920, 1815);
    const QStringList resultNotes = {
        QStringLiteral("Notes:"),
        QStringLiteral("This is the monthly repayment throughout the life of the loan (assuming that the interest rate does not "
                       "change). At the end of the term, the loan will be paid off."),
        QStringLiteral("This is the total real cost of the loan, including fees, inflation and all interest paid. Together with "
                       "the APR, this is one of the best ways to compare loans."),
        QStringLiteral("This is the true annual percentage cost that you are paying for this loan. It will usually be higher "
                       "than the basic interest rate as it includes any fees.")};
    // One top per entry of resultNotes, in the same order. The loop runs to the size of that list,
    // so an extra note needs an extra top here or the read goes past the end.
    const int noteTops[] = {120, 300, 810, 1290};
    for (int i = 0; i < resultNotes.size(); ++i) {
        QLabel* note = label(fraResults, resultNotes[i], 4440, noteTops[i], 4695, i == 0 ? 255 : 480, QStringLiteral("lblResultNotes"));
        note->setProperty("Index", i);
        note->hide();
        lblResultNotes << note;
    }

    fraAmortization = frame(c, QStringLiteral("fraAmortization"), QStringLiteral("Loan Amortization (how the amount owing will reduce)"),
                            0, 6360, 9255, 6375);
    label(fraAmortization, QStringLiteral("Real value of final payment:"), 120, 420, 2600);
    txtRealValueEndowmentPayment = result(fraAmortization, QStringLiteral("txtRealValueEndowmentPayment"), 2760, 390, 1455);
    cmdShowAmortizationNotes =
        flatButton(fraAmortization, QStringLiteral("cmdShowAmortizationNotes"), kShowHelpNotes, 120, 840, 1815);
    const QStringList amortizationNotes = {
        QStringLiteral("Notes:"),
        QStringLiteral("['Interest only' style mortgages only]: This is how much the original loan amount is worth (in today's "
                       "money) by the time you have to pay it off at the end of the term (due to the effects of inflation)")};
    for (int i = 0; i < amortizationNotes.size(); ++i) {
        QLabel* note = label(fraAmortization, amortizationNotes[i], 4440, i == 0 ? 120 : 330, 4695, i == 0 ? 255 : 900,
                             QStringLiteral("lblAmortizationNotes"));
        note->setProperty("Index", i);
        note->hide();
        lblAmortizationNotes << note;
    }
    lvwAmortization = new QTreeView(fraAmortization);
    lvwAmortization->setObjectName(QStringLiteral("lvwAmortization"));
    lvwAmortization->setRootIsDecorated(false);
    // Lets the view measure one row and reuse its height for the rest, which suits single-line
    // cells and keeps long schedules quick to show; 25 years of monthly payments is 300 of them.
    lvwAmortization->setUniformRowHeights(true);
    lvwAmortization->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_model = new AmortizationModel(lvwAmortization);
    lvwAmortization->setModel(m_model);
    place(lvwAmortization, 120, 1320, 9015, 4935);
    FlattenListViewHeader(lvwAmortization);
    // Shares the width equally between the columns after holding back 250 twips. The view must
    // already be placed, for its width, and have its model, for the column count and the header
    // sections being resized.
    const int columnWidth = (lvwAmortization->width() - qm::twipsToPixelsX(250)) / m_model->columnCount();
    for (int i = 0; i < m_model->columnCount(); ++i)
        lvwAmortization->header()->resizeSection(i, columnWidth);

    // Both fields feed the same slot, so the loan amount follows each keystroke in either one.
    // textChanged also fires when code sets the text, which is what m_busy is there to filter.
    connect(txtPurchasePrice, &QLineEdit::textChanged, this, &frmUserAnalysisLoanCalculator::priceChanged);
    connect(txtLTV, &QLineEdit::textChanged, this, &frmUserAnalysisLoanCalculator::priceChanged);
    connect(cmdAdvanced, &vbuFlatTextButton::Click, this, &frmUserAnalysisLoanCalculator::advancedClick);
    connectNotesButton(cmdResultNotes, &lblResultNotes);
    connectNotesButton(cmdShowAmortizationNotes, &lblAmortizationNotes);

    // The load state: loan from price and percentage, the optional frames hidden.
    optSelector1[0]->setChecked(true);
    // setChecked does not emit clicked, so the slot is called by hand to bring the enabled fields
    // and their colours in line with the chosen button.
    optSelectorClick();
    fraAdvanced->hide();
    fraResults->hide();
    fraAmortization->hide();
    ArrangeFrames();
}

// Enables one way of giving the loan amount and greys the other. With button 0 the price and
// percentage are open and the amount is locked; with button 1 it is the reverse. Locking only
// stops typing: priceChanged can still write to the disabled amount field. The selection ends on
// the first field the user now has to fill.
void frmUserAnalysisLoanCalculator::optSelectorClick()
{
    const bool fromPrice = optSelector1[0]->isChecked();
    const long grey = qm::kFormBackColour;
    const long white = 0xFFFFFF;
    txtLoanAmount->setEnabled(!fromPrice);
    SetControlColours(txtLoanAmount, 0, fromPrice ? grey : white);
    for (QLineEdit* e : {txtLTV, txtPurchasePrice}) {
        e->setEnabled(fromPrice);
        SetControlColours(e, 0, fromPrice ? white : grey);
    }
    SelectAllText(fromPrice ? txtPurchasePrice : txtLoanAmount);
}

// Derives the loan amount from price and percentage: 200000 at 75% gives 200000 * 0.75 = 150000.
// The result goes to a field that is not connected to this slot, so writing it does not call back
// here.
void frmUserAnalysisLoanCalculator::priceChanged()
{
    if (m_busy)
        return;
    const double amount = StrToDbl(txtPurchasePrice->text()) * (StrToDbl(txtLTV->text()) / 100.0);
    // An overflowing product or a non-finite entry leaves the previous amount in place instead of
    // writing infinity or NaN into the field.
    if (std::isfinite(amount))
        txtLoanAmount->setText(PlainNumber(amount));
}

void frmUserAnalysisLoanCalculator::advancedClick()
{
    // The toggle must come first, since ArrangeFrames looks at whether the frame is hidden to
    // decide where the results go.
    ToggleAdvancedFrame(fraAdvanced, cmdAdvanced);
    ArrangeFrames();
}

// Stacks the frames from top to bottom with gaps of 40 twips. The order matters, as each step
// reads the bottom edge set by the one before. With fraAdvanced open at its built position, it
// ends at 2280 + 1215 = 3495, so the results start at about 3535. The container height reckons
// with the amortization frame even while that is hidden.
void frmUserAnalysisLoanCalculator::ArrangeFrames()
{
    // isHidden reports the frame's own state. isVisible would also be false while the page itself
    // is not yet shown, as in the constructor, and would give the wrong position then.
    setTop(fraResults, (fraAdvanced->isHidden() ? bottomOf(txtLoanAmount) : bottomOf(fraAdvanced)) + 40);
    setTop(fraAmortization, bottomOf(fraResults) + 40);
    setContainerHeightTwips(bottomOf(fraAmortization) + 40);
    ResizeStep();
}

void frmUserAnalysisLoanCalculator::Activated()
{
    ArrangeFrames();
}

// Validates the form, gathers the inputs, runs the calculator and fills both result frames. Each
// early return happens before any output is written, so a rejected entry leaves the earlier
// results on screen.
void frmUserAnalysisLoanCalculator::Calculate()
{
    // Keeps priceChanged quiet while the validation runs, so any text it alters in the price or
    // percentage does not recompute the loan amount midway. The flag is cleared before the result
    // is tested, so a failed validation cannot leave it set.
    m_busy = true;
    const int valid = ValidateForm(this, false);
    m_busy = false;
    if (valid != ValidateOK)
        return;

    const double years = StrToDbl(txtLoanLength->text());
    // The test is on the term in months as the calculator works it out, not on the text typed.
    // Only a negative count is turned away; zero passes.
    if (LoanCalculator::monthsOf(years) < 0) {
        // The schedule cannot run backwards in time.
        qm::MessageOK(QStringLiteral("Invalid value entered"), QStringLiteral("The indicated field must be a positive number."));
        SelectAllText(txtLoanLength);
        return;
    }
    // Switched on only after the checks, because their returns would otherwise leave the wait
    // cursor on. A new return added below must switch it off first.
    SetHourglass(window(), true, this);
    LoanCalculatorInput in;
    in.amount = StrToDbl(txtLoanAmount->text());
    in.ratePercent = StrToDbl(txtInterestRate->text());
    in.years = years;
    // The refinement fields are read whether or not fraAdvanced is showing, so whatever they hold
    // still counts after the frame is folded away.
    in.setupFee = StrToDbl(txtSetupFee->text());
    in.closureFee = StrToDbl(txtClosureFee->text());
    in.discountPercent = StrToDbl(txtInputDiscountAmount->text());
    in.discountMonths = StrToDbl(txtInputDiscountPeriod->text());
    in.interestOnly = chkInterestOnly->isChecked();
    // Inflation has no field on this page; it comes from the application-wide default.
    in.inflation = gDefaultInflation;
    const LoanCalculatorResult r = LoanCalculator::calculate(in);

    txtMonPayment->setText(HomeMoney(r.payment, 2));
    // An interest-only loan passes null, which empties the table and so removes rows left by an
    // earlier repayment calculation.
    m_model->setSchedule(in.interestOnly ? nullptr : &r);
    txtTotalCost->setText(HomeMoney(r.trueCost, 0));
    txtAPR->setText(LoanCalculator::aprText(r.apr));
    // The value is optional. When it is absent the field is blanked, so a figure from a previous
    // calculation does not linger.
    txtRealValueEndowmentPayment->setText(r.realFinalPayment ? HomeMoney(*r.realFinalPayment, 2) : QString());
    fraResults->show();
    // Shown for interest-only loans too, so the real value of the final payment can be read.
    fraAmortization->show();
    ArrangeFrames();
    SetHourglass(window(), false, this);
}
