// The loan comparison worksheet ("Compare Loans"): two loans, typed in or taken from the data file, set side
// by side over a comparison term: monthly payment, total repaid in today's money and APR with the
// differences, and both balances charted month by month. The arithmetic is loancomparison.h.
#pragma once

#include "calculatorpage.h"
#include "loancomparison.h"

#include <QList>

class QCheckBox;
class QComboBox;
class vbuTransTextBox;
namespace qm {
class QmChart;
}

class frmUserAnalysisCompareLoans : public qm::analysis::CalculatorPage {
    Q_OBJECT
public:
    explicit frmUserAnalysisCompareLoans(QWidget* parent = nullptr);

    Q_INVOKABLE void Compare();
    Q_INVOKABLE void ArrangeFrames();
    Q_INVOKABLE void LoadExistingLoan(int Index);
    Q_INVOKABLE void ClearFields(int Index);
    Q_INVOKABLE void ToggleAdvanced(int Index);

    qm::QmChart* chtLoanComparison() const { return m_chart; }
    // The last comparison's working values (empty before the first).
    const qm::analysis::LoanComparisonResult& LastResult() const { return m_last; }

protected:
    void Activated() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadLoanLists();
    void buildLoanFrame(int k, QFrame* container);
    qm::analysis::ComparedLoanInput inputOf(int k) const;

    // Control arrays by loan number (element 0 unused where the array starts at 1).
    QList<QFrame*> fraLoan, fraAdvanced;
    QList<QComboBox*> cmbLoanSelector;
    QList<QLineEdit*> txtLoanAmount, txtInterestRate, txtLoanLength, txtSetupFee, txtClosureFee;
    QList<QLineEdit*> txtInputDiscountAmount, txtInputDiscountPeriod;
    QList<QCheckBox*> chkInterestOnly;
    QList<vbuFlatTextButton*> cmdAdvanced;
    QList<vbuTransTextBox*> cmdClearFields;
    // Results by column: 0 the difference, 1 and 2 the loans.
    QList<QLineEdit*> txtMonPayment, txtTotalCost, txtAPR;
    QFrame *fraComparisonTerm = nullptr, *fraResults = nullptr;
    QLineEdit* txtComparisonLength = nullptr;
    vbuFlatTextButton *cmdCalculate = nullptr, *cmdResultNotes = nullptr, *cmdGraphNotes = nullptr;
    QList<QLabel*> lblResultNotes, lblGraphNotes;
    QFrame* shpResultsBullet = nullptr;
    qm::QmChart* m_chart = nullptr;
    qm::analysis::LoanComparisonResult m_last;
};
