// The investment assessment worksheet (see frmuseranalysisinvestmentyield.h).
#include "frmuseranalysisinvestmentyield.h"

#include "analysis/sectionlinks.h"
#include "calculatormoney.h"
#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "dialogs/entrykeys.h"
#include "lists/controlroutines.h"
#include "convert/conversions.h"
#include "investmentyield.h"
#include "lookups.h"
#include "dialogs/messagedialogs.h"
#include "lists/numberformat.h"
#include "sections/sectionfactory.h"
#include "settings/appstate.h"
#include "validation/validateform.h"
#include "controls/vbuflattextbutton.h"
#include "controls/vbutranstextbox.h"
#include "visual.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardItemModel>

using namespace qm::analysis;

// Assesses an investment from its value, costs, income and borrowing, typed in or loaded from a
// stored property or asset. Editing drives a chain: the value and costs give the total cost, and a
// change in the total's text triggers the borrowing step, which gives the amount borrowed and the
// cash required. Those three figures are kept in members, and Calculate passes them with the
// remaining fields to InvestmentYield, then shows the results. Loading a holding clears the form,
// fills the same fields and finishes with the borrowing step. The container's height depends on
// whether the results frame is hidden.
QM_REGISTER_FORM("frmUserAnalysisInvestmentYield", frmUserAnalysisInvestmentYield)

namespace {
// Holds each combo entry's kind beside its id, which sits in the default user role. The kind is
// needed because the ids come from two tables, so a property and an asset may have the same
// number.
constexpr int kKindRole = Qt::UserRole + 1;
const QString kProperty = QStringLiteral("PROP");
const QString kAsset = QStringLiteral("ASSE");
} // namespace

// Builds the input frame, then the results frame, and connects the field signals only after all
// the fields exist, because the steps they trigger read and write several of them.
frmUserAnalysisInvestmentYield::frmUserAnalysisInvestmentYield(QWidget* parent)
    : CalculatorPage(QStringLiteral("frmUserAnalysisInvestmentYield"), parent)
{
    QFrame* c = fraFormContainer();
    place(c, 0, 0, 9375, 12000);
    label(c, QStringLiteral("Investment Assessment"), 120, 60, 6000, 400, QStringLiteral("lblTitle"))
        ->setFont(PageFont(14.25, true));
    label(c,
          QStringLiteral("This worksheet will help you decide if an investment is likely to match your expectations of income and "
                         "growth. Enter new data below, or select an existing investment from the box below."),
          120, 480, 9000, 480);
    label(c, QStringLiteral("Existing Property/Asset:"), 120, 1080, 2200);
    cmbAssets = new QComboBox(c);
    cmbAssets->setObjectName(QStringLiteral("cmbAssets"));
    place(cmbAssets, 2400, 1050, 4000, 315);

    frmInput = frame(c, QStringLiteral("frmInput"), QString(), 120, 1500, 9015, 3735);
    QFrame* f = frmInput;
    QFont bold = font();
    bold.setBold(true);
    auto section = [&](const QString& text, int left, int top) { label(f, text, left, top, 4200)->setFont(bold); };
    section(QStringLiteral("About your proposed investment"), 120, 120);
    label(f, QStringLiteral("Investment value:"), 120, 480, 1700);
    txtInvestmentValue = input(f, QStringLiteral("txtInvestmentValue"), QStringLiteral("#CURRENCYINPUT"), 15, 1920, 450, 1335);
    label(f, QStringLiteral("Purchase costs:"), 120, 870, 1700);
    txtPurchaseCosts = input(f, QStringLiteral("txtPurchaseCosts"), QStringLiteral("#CURRENCYINPUT"), 15, 1920, 840, 1335);
    label(f, QStringLiteral("Total cost:"), 120, 1260, 1700);
    txtTotalCost = result(f, QStringLiteral("txtTotalCost"), 1920, 1230, 1335);
    txtTotalCost->setMaxLength(20);
    label(f, QStringLiteral("Value increase:"), 120, 1650, 1700);
    txtCapitalAppreciation = input(f, QStringLiteral("txtCapitalAppreciation"), QStringLiteral("PERCENTINPUT"), 10, 1920, 1620, 615);
    label(f, QStringLiteral("%"), 2560, 1650, 200);
    label(f, QStringLiteral("By how much do you expect the value to increase each year?"), 120, 2010, 4000, 480);

    section(QStringLiteral("Annual income & expenses"), 4560, 120);
    label(f, QStringLiteral("Income:"), 4560, 480, 1300);
    txtAnnualIncome = input(f, QStringLiteral("txtAnnualIncome"), QStringLiteral("CURRENCYINPUT"), 15, 5880, 450, 1335);
    label(f, QStringLiteral("Expenses:"), 4560, 870, 1300);
    txtAnnualExpenses = input(f, QStringLiteral("txtAnnualExpenses"), QStringLiteral("CURRENCYINPUT"), 15, 5880, 840, 1335);

    section(QStringLiteral("Financing this investment"), 4560, 1260);
    label(f, QStringLiteral("What proportion will be borrowed?"), 4560, 1560, 4200);
    const QString optionCaptions[2] = {QStringLiteral("% of total cost"), QStringLiteral("Set amount")};
    for (int i = 0; i < 2; ++i) {
        optPercentOrLoan[i] = new QRadioButton(optionCaptions[i], f);
        optPercentOrLoan[i]->setObjectName(QStringLiteral("optPercentOrLoan"));
        optPercentOrLoan[i]->setProperty("Index", i);
        place(optPercentOrLoan[i], 4560 + 1800 * i, 1860, 1700, 255);
        // clicked is emitted for a user's click but not for setChecked, so the default selection
        // below does not run borrowingStep, which would read txtBorrowed before it has been
        // created.
        connect(optPercentOrLoan[i], &QRadioButton::clicked, this, &frmUserAnalysisInvestmentYield::borrowingStep);
    }
    optPercentOrLoan[0]->setChecked(true);
    qm::MakeOneTabStop({optPercentOrLoan[0], optPercentOrLoan[1]});
    // One field with two meanings: a percentage of the total cost under the first option, a sum of
    // money under the second. That is why switching the option reruns borrowingStep.
    txtBorrowed = input(f, QStringLiteral("txtBorrowed"), QStringLiteral("VALUEINPUT"), 15, 4560, 2190, 1095);
    label(f, QStringLiteral("Borrowed:"), 5760, 2220, 900);
    lblBorrowed = label(f, QString(), 6660, 2220, 1500, 255, QStringLiteral("lblBorrowed"));
    auto* wingdings = label(f, QString(QChar(180)), 8220, 2220, 300, 255, QStringLiteral("Label41"));
    wingdings->setFont(QFont(QStringLiteral("Wingdings")));
    auto* dropCalc = label(f, QString(QChar(203)), 8520, 2220, 300, 255, QStringLiteral("cmdDropCalc"));
    dropCalc->setFont(QFont(QStringLiteral("Webdings")));
    label(f, QStringLiteral("Details:"), 4560, 2610, 800);
    label(f, QStringLiteral("Rate:"), 5400, 2610, 500);
    txtInterestRate = input(f, QStringLiteral("txtInterestRate"), QStringLiteral("PERCENTINPUT"), 10, 5940, 2580, 615);
    label(f, QStringLiteral("%"), 6580, 2610, 200);
    label(f, QStringLiteral("over:"), 6840, 2610, 500);
    txtLoanLength = input(f, QStringLiteral("txtLoanLength"), QStringLiteral("INTEGERINPUT"), 3, 7380, 2580, 495);
    label(f, QStringLiteral("yrs"), 7920, 2610, 400);
    // Ends against the figure it leads to.
    label(f, QStringLiteral("...leaving a cash requirement of"), 3840, 3030, 3360)->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label(f, QStringLiteral("Cash required:"), 120, 3030, 1700);
    txtCashInvested = result(f, QStringLiteral("txtCashInvested"), 7260, 3000, 1600);
    txtCashInvested->setMaxLength(100);

    cmdClearForm = new vbuTransTextBox(c);
    cmdClearForm->setObjectName(QStringLiteral("cmdClearForm"));
    cmdClearForm->setCaption(QStringLiteral("Clear fields"));
    place(cmdClearForm, 5880, 5370, 1215, 255);
    cmdCalculate = calculateButton(c, QStringLiteral("Calculate!"), 7260, 5310, [this] { Calculate(); });

    fraResults = frame(c, QStringLiteral("fraResults"), QStringLiteral("Analysis of this investment"), 120, 5880, 9015, 5655);
    QFrame* r = fraResults;
    auto group = [&](const QString& text, int top) { label(r, text, 120, top, 4000)->setFont(bold); };
    // Adds a captioned result line and returns its field. The caption sits 30 lower than the field
    // to line up with its text; the annual cashflow fields are added separately because they share
    // a row with the monthly ones.
    auto row = [&](const QString& caption, const QString& name, int top, int left = 2760) {
        label(r, caption, 240, top + 30, 2400);
        return result(r, name, left, top, 1455);
    };
    group(QStringLiteral("Monthly costs and income"), 420);
    txtRstMonIncome = row(QStringLiteral("Monthly income:"), QStringLiteral("txtRstMonIncome"), 720);
    txtRstMonExpenses = row(QStringLiteral("Monthly expenses:"), QStringLiteral("txtRstMonExpenses"), 1050);
    group(QStringLiteral("Monthly finance payments"), 1470);
    txtRstLoanPayment = row(QStringLiteral("Loan payment:"), QStringLiteral("txtRstLoanPayment"), 1770);
    txtRstInterestPayment = row(QStringLiteral("Interest part of payment:"), QStringLiteral("txtRstInterestPayment"), 2100);
    group(QStringLiteral("Cashflow summary"), 2520);
    label(r, QStringLiteral("(monthly)"), 2760, 2520, 1200);
    label(r, QStringLiteral("(annual)"), 4320, 2520, 1200);
    txtRstCashflowNormalMon = row(QStringLiteral("Normal repayment:"), QStringLiteral("txtRstCashflowNormalMon"), 2820);
    txtRstCashflowNormalAnnual = result(r, QStringLiteral("txtRstCashflowNormalAnnual"), 4320, 2820, 1455);
    txtRstCashflowInterestMon = row(QStringLiteral("Interest only:"), QStringLiteral("txtRstCashflowInterestMon"), 3150);
    txtRstCashflowInterestAnnual = result(r, QStringLiteral("txtRstCashflowInterestAnnual"), 4320, 3150, 1455);
    group(QStringLiteral("Overall annual returns"), 3570);
    txtRstGrossYield = row(QStringLiteral("Gross yield:"), QStringLiteral("txtRstGrossYield"), 3870);
    txtRstRoCIncome = row(QStringLiteral("RoC (income only):"), QStringLiteral("txtRstRoCIncome"), 4200);
    txtRstRoCGrowth = row(QStringLiteral("RoC (growth only):"), QStringLiteral("txtRstRoCGrowth"), 4530);
    txtRstRoCTotal = row(QStringLiteral("Total RoC:"), QStringLiteral("txtRstRoCTotal"), 4860);
    cmdResultNotes = flatButton(r, QStringLiteral("cmdResultNotes"), kShowHelpNotes, 6960, 5160, 1815);
    // Each number is the note's top within the results frame, chosen to sit beside the row it
    // explains: 4200, 4530 and 4860 are the tops of the three RoC rows. Moving a row means moving
    // its note too.
    const std::pair<QString, int> notes[] = {
        {QStringLiteral("If this investment is not depreciating, then any income over and above the interest part of the loan is "
                        "profit. See returns section below for % return."),
         1770},
        {QStringLiteral("Cashflow after repayment of normal loan repayments. If you are repaying the loan normally (i.e. capital & "
                        "interest), this is your actual cashflow."),
         2760},
        {QStringLiteral("Cashflow after paying interest on loan only. A +ve value indicates profit, whilst a -ve value means that "
                        "this investment is losing money."),
         3150},
        {QStringLiteral("Return on your cash invested including expenses but ignoring capital growth"), 4200},
        {QStringLiteral("Return on cash, including expenses but considering only capital growth"), 4530},
        {QStringLiteral("The total return on your invested cash."), 4860},
    };
    // The Index is taken from the list's size before the note is appended, so it counts from 0.
    // The notes start hidden and are handed to the notes button as a group.
    for (const auto& [text, top] : notes) {
        QLabel* note = label(r, text, 5880, top, 3015, 330, QStringLiteral("lblResultNotes"));
        note->setProperty("Index", int(m_notes.size()));
        note->hide();
        m_notes << note;
    }
    // Stays hidden until the first successful Calculate. It must be hidden before the LayOut call
    // below, which sizes the page by this state.
    fraResults->hide();

    // textChanged also fires when code sets the text, so loading or clearing a holding runs the
    // same chain as typing. Neither input is connected to borrowingStep directly; it is reached
    // through the change in txtTotalCost.
    connect(txtInvestmentValue, &QLineEdit::textChanged, this, &frmUserAnalysisInvestmentYield::totalCostStep);
    connect(txtPurchaseCosts, &QLineEdit::textChanged, this, &frmUserAnalysisInvestmentYield::totalCostStep);
    connect(txtTotalCost, &QLineEdit::textChanged, this, &frmUserAnalysisInvestmentYield::borrowingStep);
    // editingFinished fires when the user presses Enter or leaves the field, not on setText, so
    // code that fills txtBorrowed has to call borrowingStep itself, as LoadHolding does.
    connect(txtBorrowed, &QLineEdit::editingFinished, this, &frmUserAnalysisInvestmentYield::borrowingStep);
    connect(cmdClearForm, &vbuTransTextBox::Click, this, &frmUserAnalysisInvestmentYield::ClearForm);
    // activated fires only when the user picks an entry, so filling the list or resetting its
    // index does not load a holding.
    connect(cmbAssets, qOverload<int>(&QComboBox::activated), this, &frmUserAnalysisInvestmentYield::LoadHolding);
    connectNotesButton(cmdResultNotes, &m_notes);

    fillHoldings();
    LayOut();
}

// Lists properties and assets in one combo box. Without an open database the list is left empty
// and the worksheet can still be filled in by hand.
void frmUserAnalysisInvestmentYield::fillHoldings()
{
    cmbAssets->clear();
    if (!gDBAccess)
        return;
    // Marks the rows from the given one to the end, so it must run straight after the append whose
    // rows it is meant to mark.
    auto markKind = [this](int from, const QString& kind) {
        for (int i = from; i < cmbAssets->count(); ++i)
            cmbAssets->setItemData(i, kind, kKindRole);
    };
    AppendComboFromLUT(gDBAccess, cmbAssets, QStringLiteral("SELECT PropertyName,PropertyID FROM tblProperties"),
                       QStringLiteral("PropertyName"), QStringLiteral("PropertyID"));
    markKind(0, kProperty);
    // The row count before the second append is where the assets begin: with three properties,
    // rows 0 to 2 are properties and marking starts at row 3.
    const int assetsFrom = cmbAssets->count();
    AppendComboFromLUT(gDBAccess, cmbAssets, QStringLiteral("SELECT AssetName,AssetID FROM tblAssets"), QStringLiteral("AssetName"),
                       QStringLiteral("AssetID"));
    // Must happen before the sort, which mixes the two kinds and makes row ranges useless for
    // telling them apart.
    markKind(assetsFrom, kAsset);
    // Sorted by name; each entry keeps its id and kind.
    cmbAssets->model()->sort(0);
    // A combo box selects its first entry when filled, so the selection is removed to avoid
    // showing a holding that has not been loaded.
    cmbAssets->setCurrentIndex(-1);
}

// Keeps the exact sum in m_totalCost for Calculate, while the field shows a formatted copy.
// Setting that field is what passes control on to borrowingStep.
void frmUserAnalysisInvestmentYield::totalCostStep()
{
    m_totalCost = StrToCur(txtInvestmentValue->text()) + StrToCur(txtPurchaseCosts->text());
    txtTotalCost->setText(HomeMoney(m_totalCost, 0));
}

// Works from the input fields rather than from m_totalCost, so it can be called at any time
// without totalCostStep having run first. With a value of 100,000, costs of 2,000 and 80,000
// borrowed, the cash required is 22,000.
void frmUserAnalysisInvestmentYield::borrowingStep()
{
    const double value = StrToCur(txtInvestmentValue->text());
    const double costs = StrToCur(txtPurchaseCosts->text());
    m_borrowed = InvestmentYield::borrowed(optPercentOrLoan[0]->isChecked(), StrToCur(txtBorrowed->text()), value + costs);
    lblBorrowed->setText(HomeMoney(m_borrowed, 0));
    // Only the borrowed part is rounded, to four decimals, and m_borrowed itself keeps its full
    // precision. A third of 100,000 counts as 33,333.3333 and leaves 66,666.6667.
    m_cashRequired = value + costs - qm::roundHalfEven(m_borrowed, 4);
    txtCashInvested->setText(HomeMoney(m_cashRequired, 0));
}

// Runs the general field check first, then the rules that involve more than one field. The first
// failure shows its message, moves the focus and returns false, so the user sees one problem at a
// time.
bool frmUserAnalysisInvestmentYield::inputCheck()
{
    if (ValidateForm(this, false) != ValidateOK)
        return false;
    const bool borrowing = StrToDbl(txtBorrowed->text()) != 0;
    // Any borrowing needs a term other than zero and some entry for the rate. The rate is tested
    // for being empty, not for being zero, so an interest-free loan entered as 0 is accepted.
    if (borrowing && (qm::LeadingNumber(txtLoanLength->text()) == 0 || txtInterestRate->text().isEmpty())) {
        qm::MessageOK(QStringLiteral("Invalid value entered"), QStringLiteral("You are borrowing money, but have not entered the loan details."));
        txtInterestRate->setFocus();
        return false;
    }
    // The limit applies only when the entry is a percentage; 100 itself passes. As a set amount, a
    // figure above 100 is ordinary.
    if (optPercentOrLoan[0]->isChecked() && qm::LeadingNumber(txtBorrowed->text()) > 100) {
        qm::MessageOK(QStringLiteral("Invalid value entered"), QStringLiteral("Maximum percentage borrowing is 100% !"));
        txtBorrowed->setFocus();
        return false;
    }
    return true;
}

// Judges the sign from the text on show, so it must be called after the field's text is set. The
// percent sign is removed first so that the rest can be read as a number. Negative is red (255 in
// VB colour order) and everything else black, which also resets a field left red by an earlier
// run.
void frmUserAnalysisInvestmentYield::colour(QLineEdit* field)
{
    QString text = field->text();
    text.remove(QLatin1Char('%'));
    QPalette pal = field->palette();
    pal.setColor(QPalette::Text, qm::colorFromVb(StrToCur(text) < 0 ? 255 : 0));
    field->setPalette(pal);
}

// Takes the borrowed sum, cash required and total cost from the members instead of working them
// out again, so totalCostStep and borrowingStep must already have run on the current entries.
void frmUserAnalysisInvestmentYield::Calculate()
{
    if (!inputCheck())
        return;
    InvestmentInput in;
    in.value = StrToCur(txtInvestmentValue->text());
    in.purchaseCosts = StrToCur(txtPurchaseCosts->text());
    in.growthPercent = StrToDbl(txtCapitalAppreciation->text());
    in.income = StrToCur(txtAnnualIncome->text());
    in.expenses = StrToCur(txtAnnualExpenses->text());
    in.borrowed = m_borrowed;
    in.cashRequired = m_cashRequired;
    in.totalCost = m_totalCost;
    in.years = qm::LeadingNumber(txtLoanLength->text());
    // Handed over as a percentage as typed, so 5.5 stands for 5.5%, unlike the stored rates, which
    // are fractions.
    in.ratePercent = qm::LeadingNumber(txtInterestRate->text());
    const InvestmentResult r = InvestmentYield::calculate(in);

    txtRstMonIncome->setText(HomeMoney(r.monthlyIncome, 0));
    txtRstMonExpenses->setText(HomeMoney(r.monthlyExpenses, 0));
    txtRstLoanPayment->setText(HomeMoney(r.payment, 2));
    txtRstInterestPayment->setText(HomeMoney(r.interest, 2));
    txtRstCashflowNormalMon->setText(HomeMoney(r.cashflowNormalMonthly, 0));
    txtRstCashflowInterestMon->setText(HomeMoney(r.cashflowInterestMonthly, 0));
    txtRstCashflowNormalAnnual->setText(HomeMoney(r.cashflowNormalAnnual, 0));
    txtRstCashflowInterestAnnual->setText(HomeMoney(r.cashflowInterestAnnual, 0));
    for (QLineEdit* e : {txtRstCashflowNormalMon, txtRstCashflowInterestMon, txtRstCashflowNormalAnnual, txtRstCashflowInterestAnnual})
        colour(e);
    txtRstGrossYield->setText(InvestmentYield::percentText(r.grossYield));
    txtRstRoCIncome->setText(InvestmentYield::percentText(r.returnIncome));
    txtRstRoCGrowth->setText(InvestmentYield::percentText(r.returnGrowth));
    txtRstRoCTotal->setText(InvestmentYield::percentText(r.returnTotal));
    for (QLineEdit* e : {txtRstGrossYield, txtRstRoCIncome, txtRstRoCGrowth, txtRstRoCTotal})
        colour(e);
    // The frame has to be shown before LayOut, which otherwise would still size the page for
    // hidden results.
    fraResults->show();
    LayOut();
}

// Empties every line edit inside the container, nested frames included, so inputs and results go
// together and new fields are covered without a change here. The borrowing option and the chosen
// holding are left alone, which lets LoadHolding call this in the middle of loading.
void frmUserAnalysisInvestmentYield::ClearForm()
{
    for (QLineEdit* e : fraFormContainer()->findChildren<QLineEdit*>())
        e->clear();
    // The emptied value and costs leave a total of 0 on show.
    totalCostStep();
    // Cleared after totalCostStep because the borrowing step it can trigger writes figures into
    // these two; in the other order they could reappear.
    txtCashInvested->clear();
    lblBorrowed->clear();
    fraResults->hide();
    LayOut();
}

// Replaces the whole form with the stored figures of the chosen holding and of a loan attached to
// it. An index outside the list or a closed database leaves the form untouched.
void frmUserAnalysisInvestmentYield::LoadHolding(int index)
{
    if (index < 0 || index >= cmbAssets->count() || !gDBAccess)
        return;
    const int id = cmbAssets->itemData(index).toInt();
    const bool asset = cmbAssets->itemData(index, kKindRole).toString() == kAsset;
    // Clearing first ensures that a column with no value shows as empty rather than keeping the
    // previous holding's figure.
    ClearForm();
    m_totalCost = 0;
    m_cashRequired = 0;
    m_borrowed = 0;
    clsADOAccess& db = *gDBAccess;
    // A missing row or an empty column leaves its field empty.
    auto text = [](const QVariant& v) { return v.isNull() ? QString() : PlainNumber(v.toDouble()); };
    // A return of 0 means the command ran, and the record count must be tested as well since a
    // query that finds nothing also succeeds. The kind picks the table, and the id is bound as a
    // parameter.
    if (db.RunCommand(asset ? QStringLiteral("SELECT * FROM tblAssets WHERE AssetID=?")
                            : QStringLiteral("SELECT * FROM tblProperties WHERE PropertyID=?"),
                      {id}) == 0 &&
        db.RecordSet()->RecordCount() > 0) {
        const clsRecordset& rs = *db.RecordSet();
        txtInvestmentValue->setText(text(rs.Fields(QStringLiteral("CurrentValue"))));
        txtAnnualExpenses->setText(text(rs.Fields(QStringLiteral("EstimatedCosts"))));
        txtAnnualIncome->setText(text(rs.Fields(QStringLiteral("EstimatedIncome"))));
        // Growth is stored as a fraction and shown as a percentage, so 0.07 becomes 7. Rounding to
        // ten decimals removes the binary remainder of the multiplication, which would otherwise
        // show as 7.000000000000001.
        const QVariant growth = rs.Fields(QStringLiteral("CapitalAppreciation"));
        if (!growth.isNull())
            txtCapitalAppreciation->setText(PlainNumber(qm::roundHalfEven(100.0 * growth.toDouble(), 10)));
        // With costs of 0 the total cost equals the value, so the share of the value worked out
        // for the loan below is also the share of the total cost.
        txtPurchaseCosts->setText(QStringLiteral("0"));
    }
    // Reads one record from the result and does not step through further loans. A holding without
    // a loan leaves the rate, borrowing and term empty.
    if (db.RunCommand(asset ? QStringLiteral("SELECT * FROM tblLoans WHERE AssetID=?") : QStringLiteral("SELECT * FROM tblLoans WHERE PropertyID=?"),
                      {id}) == 0 &&
        db.RecordSet()->RecordCount() > 0) {
        const clsRecordset& rs = *db.RecordSet();
        const QVariant rate = rs.Fields(QStringLiteral("InterestRate"));
        if (!rate.isNull())
            txtInterestRate->setText(PlainNumber(qm::roundHalfEven(100.0 * rate.toDouble(), 10)));
        // Read back from the field filled above, so the holding must be loaded before its loan.
        const double value = StrToDbl(txtInvestmentValue->text());
        const QVariant owed = rs.Fields(QStringLiteral("AmountOutstanding"));
        // Turns the debt into a whole percentage of the value: 120,000 owed on 160,000 gives 75. A
        // missing or zero value skips this, which avoids dividing by zero.
        if (!owed.isNull() && value != 0)
            txtBorrowed->setText(qm::FormatNumberPattern(owed.toDouble() / value * 100.0, QStringLiteral("0")));
        const QVariant term = rs.Fields(QStringLiteral("Term"));
        // Turns months into whole years, with halves going to the even number: 300 gives 25, 306
        // (25.5) gives 26 and 294 (24.5) gives 24.
        if (!term.isNull())
            txtLoanLength->setText(QString::number(int(qm::roundHalfEven(term.toDouble() / 12.0, 0))));
    }
    // Needed because setting txtBorrowed from code does not emit editingFinished; without this
    // call the borrowed sum and cash required would not reflect the loan just loaded.
    borrowingStep();
}

// Ends the page just below the top of the results frame while it is hidden (5880 + 40 = 5920) and
// below its bottom once shown (5880 + 5655 + 40 = 11575), so no empty space can be scrolled to.
void frmUserAnalysisInvestmentYield::LayOut()
{
    const int containerTwips = fraResults->isHidden() ? topOf(fraResults) + 40 : bottomOf(fraResults) + 40;
    setContainerHeightTwips(containerTwips);
    ResizeStep();
}

// The base class handles the new size first, then the page height is worked out again for it.
void frmUserAnalysisInvestmentYield::resizeEvent(QResizeEvent* event)
{
    CalculatorPage::resizeEvent(event);
    LayOut();
}
