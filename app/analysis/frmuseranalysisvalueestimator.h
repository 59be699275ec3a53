// The value estimator ("Asset value estimator"): up to three items (a property, an asset, a portfolio or all
// holdings) forecast year by year to a horizon of 0 to 99 years, in money of that day or in today's money,
// drawn as one line each with their values today and at the horizon. The forecast is valueforecast.h.
#pragma once

#include "calculatorpage.h"
#include "valueforecast.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QRadioButton;
class vbuTransTextBox;
namespace qm {
class QmChart;
}

class frmUserAnalysisValueEstimator : public qm::analysis::CalculatorPage {
    Q_OBJECT
public:
    explicit frmUserAnalysisValueEstimator(QWidget* parent = nullptr);

    Q_INVOKABLE void Forecast();
    Q_INVOKABLE void ClearFields();
    Q_INVOKABLE bool ValidateInputs();
    // "PROP", "ASSE", "PORT" or "ALLI" for the kind chosen for item 1, 2 or 3; empty otherwise.
    Q_INVOKABLE QString GetItemType(int Item) const;
    Q_INVOKABLE void SizeFormContainer();

    qm::QmChart* chtForecast() const { return m_chart; }

protected:
    void Activated() override;
    void showEvent(QShowEvent* event) override;

private:
    void FillItemLists();
    void optItemClick(int item, int kind);
    void useDefaultClick();
    QComboBox* listOf(int item, int kind) const;

    QList<QCheckBox*> chkInclude;
    QList<QFrame*> fraComparisonItem;
    QList<QList<QRadioButton*>> optItem;  // [item][kind]
    QList<QComboBox*> cmbProperty, cmbAsset, cmbPortfolio, cmbBlank;
    QList<QLineEdit*> txtCurrentValue, txtFinalValue;
    QLineEdit *txtYearsAhead = nullptr, *txtInflationEstimate = nullptr, *txtGrowthForUnspecified = nullptr;
    QCheckBox *chkUseDefaultInflation = nullptr, *chkInflationAdjusted = nullptr;
    QLabel* lblFinalDate = nullptr;
    QFrame* fraResults = nullptr;
    vbuFlatTextButton *cmdCalculate = nullptr, *cmdGraphNotes = nullptr;
    vbuTransTextBox* cmdClearFields = nullptr;
    QList<QLabel*> lblGraphNotes;
    QList<QFrame*> shpResultsBullet;
    qm::QmChart* m_chart = nullptr;
    bool m_listsFilled = false;
    bool m_resetting = false;
};
