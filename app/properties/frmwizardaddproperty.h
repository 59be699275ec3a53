// frmWizardAddProperty: the add-property wizard. Fourteen steps collect one new property ("Property or land")
// or other asset; on "Ready To Add Property" every tagged input goes over to the asset register's control of
// the same name and the register's own Enter command writes the holding. A property then may chain the
// tenancy agreement wizard; "Finish" shows the new holding selected in the register.
#pragma once
#include "wizard/wizardframe.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace qm::properties {

// The step routing of the wizard: a property runs 0, 2, 3, ..., 13; another asset 0, 1, 2, 3, 8, 9, 10, 11, 13.
int AddPropertyNextStep(int step, bool isProperty);
int AddPropertyPreviousStep(int step, bool isProperty);

} // namespace qm::properties

class frmWizardAddProperty : public qm::shell::WizardFrame {
    Q_OBJECT
public:
    explicit frmWizardAddProperty(QWidget* parent = nullptr);

    // True while "Property or land" is chosen.
    bool IsProperty() const;
    // The PropertyID or AssetID the register reported for the holding added; 0 before.
    int NewHoldingID() const { return m_newId; }

    // Defaults of a new entry: dates, appreciation rates, owner and the repeat choice.
    void SetEntryDefaults();
    void chkSkip_Click();
    // Sums the income (or cost) boxes into their totals.
    void UpdateTotals();

protected:
    void OnNext() override;
    void OnBack() override;
    void OnFinish() override;
    void UpdateNavButtons() override;
    void ShowStep(int NewStep) override;

private:
    void buildSteps();
    // The wizard's lists: their lookups and the entry each shows at first.
    struct Lookup;
    QList<Lookup> lookups() const;
    void loadDropdowns();
    // Every list back on the entry it shows when the wizard opens.
    void selectListDefaults();
    // "Enter more records": the next holding starts from the wizard's opening state.
    void startNewRecord();
    // The address captions of the chosen country: "State" and "ZIP code" for the United States, "Area" and
    // "Postcode" elsewhere (the localisation's while no country is chosen).
    void countryChosen();
    // Hands the entries to the register and runs its Enter command; false after the "Error" box (closed).
    bool commitWizard();
    QWidget* registerPage() const;

    int m_newId = 0;
    bool m_finished = false;

    QRadioButton* optInputBasicType[3] = {};
    QComboBox* cmbInputAssetType = nullptr;
    QLineEdit* txtInputName = nullptr;
    QDateTimeEdit* txtInputAquisitionDate = nullptr;
    QComboBox* cmbInputOwnerID = nullptr;
    QComboBox* cmbInputCurrency = nullptr;
    QLineEdit* txtInputCounty = nullptr;
    QLabel* lblCounty = nullptr;
    QLabel* lblPostcode = nullptr;
    QComboBox* cmbInputCountry = nullptr;
    QComboBox* cmbInputPropertyType = nullptr;
    QComboBox* cmbInputHeatingType = nullptr;
    QComboBox* cmbInputCondition = nullptr;
    QComboBox* cmbInputLeaseType = nullptr;
    QDateTimeEdit* m_dueDates[4] = {};
    QCheckBox* chkSetReminder[6] = {};
    QCheckBox* chkSkip = nullptr;
    QDateTimeEdit* txtInputBuildingExpiryDate = nullptr;
    QDateTimeEdit* txtInputContentsExpiryDate = nullptr;
    QLineEdit* txtInputPurchaseCost = nullptr;
    QLineEdit* txtInputCurrentValue = nullptr;
    QLineEdit* txtInputCapitalAppreciation = nullptr;
    QLineEdit* txtInputIncomeAppreciation = nullptr;
    QLineEdit* txtIncome[4] = {};
    QLineEdit* txtCost[4] = {};
    QLabel* m_incomeLabels[4] = {};
    QLabel* m_costLabels[4] = {};
    QLineEdit* txtTotIncome = nullptr;
    QLineEdit* txtTotCost = nullptr;
    QLineEdit* txtInputEstimatedIncome = nullptr;
    QLineEdit* txtInputEstimatedCosts = nullptr;
    QRadioButton* optInputAgreements[3] = {};
    QRadioButton* optInputRepeat[3] = {};
};
