// The loan calculator page: a loan described by its amount (or a price and the percentage borrowed), rate
// and length, with optional fees, an introductory discount and interest-only repayment; "Calculate!" shows
// the monthly payment, the real cost, the APR and the month-by-month amortisation listing.
#pragma once

#include "calculatorpage.h"
#include "loancalculator.h"

#include <QAbstractTableModel>

class QCheckBox;
class QRadioButton;
class QTreeView;

namespace qm::analysis {

// The amortisation listing: rows keyed "I0" .. "IN" (Qt::UserRole), columns keyed "PERIOD", "OUTSTANDING",
// "PRINCIPAL", "INTEREST" (header Qt::UserRole).
class AmortizationModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setSchedule(const LoanCalculatorResult* schedule);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<double> m_balance, m_capital, m_interest;
};

} // namespace qm::analysis

class frmUserAnalysisLoanCalculator : public qm::analysis::CalculatorPage {
    Q_OBJECT
public:
    explicit frmUserAnalysisLoanCalculator(QWidget* parent = nullptr);

    Q_INVOKABLE void Calculate();
    Q_INVOKABLE void ArrangeFrames();
    bool Busy() const { return m_busy; }

protected:
    void Activated() override;

private:
    void optSelectorClick();
    void priceChanged();
    void advancedClick();
    void fillList(const qm::analysis::LoanCalculatorResult& r);

    bool m_busy = false;
    QLineEdit *txtPurchasePrice, *txtLTV, *txtLoanAmount, *txtInterestRate, *txtLoanLength;
    QLineEdit *txtSetupFee, *txtClosureFee, *txtInputDiscountAmount, *txtInputDiscountPeriod;
    QCheckBox* chkInterestOnly;
    QRadioButton* optSelector1[2];
    QLineEdit *txtMonPayment, *txtTotalCost, *txtAPR, *txtRealValueEndowmentPayment;
    QFrame *fraAdvanced, *fraResults, *fraAmortization;
    vbuFlatTextButton *cmdCalculate, *cmdAdvanced, *cmdResultNotes, *cmdShowAmortizationNotes;
    QList<QLabel*> lblResultNotes, lblAmortizationNotes;
    QTreeView* lvwAmortization;
    qm::analysis::AmortizationModel* m_model;
};
