// The investment assessment worksheet: an investment's value, costs, income, expenses, growth and financing
// give its finance payments, cash flows, gross yield and returns on the cash invested. An existing property
// or asset, with its first loan, can be loaded from the list.
#pragma once

#include "calculatorpage.h"

class QComboBox;
class QRadioButton;
class vbuTransTextBox;

class frmUserAnalysisInvestmentYield : public qm::analysis::CalculatorPage {
    Q_OBJECT
public:
    explicit frmUserAnalysisInvestmentYield(QWidget* parent = nullptr);

    Q_INVOKABLE void Calculate();
    Q_INVOKABLE void ClearForm();
    // Loads the holding of the list's entry `index` and its first loan.
    Q_INVOKABLE void LoadHolding(int index);
    Q_INVOKABLE void LayOut();

    double TotalCost() const { return m_totalCost; }
    double CashRequired() const { return m_cashRequired; }
    double AmountBorrowed() const { return m_borrowed; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillHoldings();
    void totalCostStep();
    void borrowingStep();
    bool inputCheck();
    void colour(QLineEdit* field);

    double m_totalCost = 0;
    double m_cashRequired = 0;
    double m_borrowed = 0;

    QComboBox* cmbAssets;
    QFrame *frmInput, *fraResults;
    QLineEdit *txtInvestmentValue, *txtPurchaseCosts, *txtTotalCost, *txtCapitalAppreciation, *txtAnnualIncome,
        *txtAnnualExpenses, *txtBorrowed, *txtInterestRate, *txtLoanLength, *txtCashInvested;
    QRadioButton* optPercentOrLoan[2];
    QLabel* lblBorrowed;
    vbuFlatTextButton *cmdCalculate, *cmdResultNotes;
    vbuTransTextBox* cmdClearForm;
    QLineEdit *txtRstMonIncome, *txtRstMonExpenses, *txtRstLoanPayment, *txtRstInterestPayment, *txtRstCashflowNormalMon,
        *txtRstCashflowNormalAnnual, *txtRstCashflowInterestMon, *txtRstCashflowInterestAnnual, *txtRstGrossYield,
        *txtRstRoCIncome, *txtRstRoCGrowth, *txtRstRoCTotal;
    QList<QLabel*> m_notes;
};
