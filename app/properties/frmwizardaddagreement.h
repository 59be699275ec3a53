// frmWizardAddAgreement: the tenancy agreement wizard. Seven steps (the property, the type, dates and
// signatories, rent and deposit, meter readings, notes, finished) whose commit writes the property's current
// agreement (agreementwizard.h). Opened with the preset PropertyID from the register's side bar, or
// Integrated by the add-property wizard, which then waits for it to go.
#pragma once
#include "wizard/wizardframe.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QRadioButton;

class frmWizardAddAgreement : public qm::shell::WizardFrame {
    Q_OBJECT
    Q_PROPERTY(int PropertyID MEMBER m_propertyId)
    Q_PROPERTY(bool Integrated MEMBER m_integrated)
public:
    explicit frmWizardAddAgreement(QWidget* parent = nullptr);

    int PropertyID() const { return m_propertyId; }
    bool Integrated() const { return m_integrated; }

    // The first activation: with no property at all offers the add-property wizard and closes; with a preset
    // property selects it, locks the list and moves to step 1. Runs once, soon after the wizard shows.
    Q_INVOKABLE void Form_Activate();
    // The start date (and the next payment date with it) becomes today.
    Q_INVOKABLE void SetDefaults();

    // The field checks run when the focus leaves the field (and before "Next >" leaves its step); false when
    // the value was refused (the message shown, the field focused).
    bool txtInputAgreementLength_Validate();
    bool txtInputDeposit_Validate();
    void chkInputNoEndDate_Click();

    void ShowStep(int NewStep) override;

protected:
    void Form_Load() override;
    void OnNext() override;
    void OnFinish() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSteps();
    void loadLists();
    void addSignatoryContacts();
    // Commits; false after the "Error" box (the wizard then closes).
    bool commitWizard();

    int m_propertyId = 0;
    bool m_integrated = false;
    bool m_firstActivationPending = true;

    QComboBox* cmbInputPropertyID = nullptr;
    QComboBox* cmbInputAgreementType = nullptr;
    QDateTimeEdit* txtInputStartDate = nullptr;
    QLineEdit* txtInputAgreementLength = nullptr;
    QCheckBox* chkInputNoEndDate = nullptr;
    QComboBox* cmbInputSignatory[3] = {};
    QLineEdit* txtInputDeposit = nullptr;
    QLineEdit* txtInputRentalAmount = nullptr;
    QComboBox* cmbInputPaymentsPerYear = nullptr;
    QCheckBox* chkInputRentInAdvance = nullptr;
    QDateTimeEdit* txtInputNextPaymentDate = nullptr;
    QLineEdit* txtInputGasReading = nullptr;
    QLineEdit* txtInputElectricityNormal = nullptr;
    QLineEdit* txtInputOtherMeter = nullptr;
    QLineEdit* txtInputNotes = nullptr;
    QRadioButton* optInputRepeat[3] = {};
};
