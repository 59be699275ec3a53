// The retirement planner ("Retirement Planner"): the user's age and either a retirement age or a required
// yearly income, the holdings that stand for the pot (all, a portfolio, a property or an asset) and three
// estimates; the forecast (retirementforecast.h) projects the net worth to the retirement age, or finds the
// first year whose annuity income meets the requirement (at most 50 years).
#pragma once

#include "calculatorpage.h"
#include "retirementforecast.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSlider;
class QTabWidget;
class vbuTransTextBox;
namespace qm {
class QmChart;
}

class frmUserAnalysisRetirementAge : public qm::analysis::CalculatorPage {
    Q_OBJECT
public:
    explicit frmUserAnalysisRetirementAge(QWidget* parent = nullptr);

    Q_INVOKABLE void Forecast();
    Q_INVOKABLE void ClearFields();
    Q_INVOKABLE bool ValidateInputs();
    Q_INVOKABLE QString GetItemType() const;
    Q_INVOKABLE QString GetItemID() const;
    Q_INVOKABLE void SelectItemType(int index);
    Q_INVOKABLE void SetPrePop(const QString& AssetType, int AssetID);
    Q_INVOKABLE void ForecastByAge();
    Q_INVOKABLE void ForecastByIncome();
    Q_INVOKABLE void BuildComments();
    Q_INVOKABLE QString GetPlaceholderValue(const QString& placeholder) const;
    Q_INVOKABLE void SizeFormContainer();

    double FinalTotal() const { return m_finalTotal; }
    bool CommentsBuilt() const { return m_commentsBuilt; }
    qm::QmChart* chtForecast() const { return m_chart; }

protected:
    void Activated() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillItemLists();
    void optItemClick(int kind);
    void directionClick();
    void useDefaultClick(QCheckBox* box, QLineEdit* edit);
    void currentAgeChanged();
    void retirementAgeChanged();
    void retirementAgeLeft();
    void tabClick();
    void runForecast(bool byIncome);
    qm::analysis::RetirementCommentInputs commentInputs() const;
    QComboBox* listOf(int kind) const;

    QFrame *fraInput = nullptr, *fraAdvanced = nullptr, *fraComments = nullptr;
    QLineEdit *txtCurrentAge = nullptr, *txtRetirementAge = nullptr, *txtIncomeRequirement = nullptr;
    QLineEdit *txtAnnuityEstimate = nullptr, *txtInflationEstimate = nullptr, *txtGrowthForUnspecified = nullptr;
    QLineEdit *txtCurrentValue = nullptr, *txtFinalValue = nullptr;
    QSlider *sldCurrentAge = nullptr, *sldAgeDesired = nullptr;
    QList<QRadioButton*> optDirectionToggle, optItem;
    QLabel *lblRetirementAge = nullptr, *lblIncomeRequirement = nullptr, *lblHeadline = nullptr;
    QComboBox *cmbProperty = nullptr, *cmbAsset = nullptr, *cmbPortfolio = nullptr, *cmbBlank = nullptr;
    QCheckBox *chkUseDefaultAnnuity = nullptr, *chkUseDefaultInflation = nullptr, *chkInflationAdjusted = nullptr;
    vbuFlatTextButton *cmdCalculate = nullptr, *cmdAdvanced = nullptr;
    vbuTransTextBox *cmdClearFields = nullptr, *cmdGoPortfolioView = nullptr;
    QTabWidget* tabResults = nullptr;
    QList<QLabel*> lblComment;
    QList<QFrame*> shpAnalysisBullet;
    qm::QmChart* m_chart = nullptr;
    double m_finalTotal = 0;
    bool m_commentsBuilt = false;
    bool m_listsFilled = false;
    bool m_resetting = false;
    bool m_followingText = false;
};
