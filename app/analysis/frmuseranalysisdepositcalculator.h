// The deposit calculator page: three small calculators stacked in panels (deposit cash for a percentage,
// the loan one or two incomes support, the deposit a desired monthly payment needs), each with its own
// "Calculate!", "Clear fields" and help notes.
#pragma once

#include "calculatorpage.h"

class vbuTransTextBox;

class frmUserAnalysisDepositCalculator : public qm::analysis::CalculatorPage {
    Q_OBJECT
public:
    explicit frmUserAnalysisDepositCalculator(QWidget* parent = nullptr);

    Q_INVOKABLE void CalculateDeposit();
    Q_INVOKABLE void CalculateAfford();
    Q_INVOKABLE void CalculatePerMonth();
    Q_INVOKABLE void ArrangePanels();

protected:
    void Activated() override;

private:
    bool validate();
    void toggleNotes(int panel);

    QFrame* fraHolder[3];
    QFrame* fraResults[3];
    QFrame* fraNotes[3];
    vbuFlatTextButton* cmdNotes[3];
    QLineEdit *txtDepositPropertyValue, *txtDepositPercent, *txtDepositCash;
    QLineEdit *txtFirstIncome, *txtSecondIncome, *txtFirstMultipleLow, *txtFirstMultipleHigh, *txtSecondMultipleLow,
        *txtSecondMultipleHigh, *txtPossibleLoanLow, *txtPossibleLoanHigh;
    QLineEdit *txtPerMonthPropertyValue, *txtPerMonthMonthlyPayment, *txtPerMonthMortgageRate, *txtPerMonthDepositRequired,
        *txtPerMonthDepositPercentage;
};
