// frmWizardGettingStarted: the getting-started wizard. Eight steps take a new user through the default
// owner (their own name, a contact), the default and home currencies with the home currency's rate against
// the US dollar, and retirement goals, then lead into the add-property, add-loan and add-portfolio wizards in
// turn (each one skippable). The settings are applied to the program-wide values on leaving "Your Retirement
// Goals" (each time); they reach the data file when the program saves its settings. The default owner and
// the dollar rate are written at once.
#pragma once
#include "wizard/wizardframe.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class frmWizardGettingStarted : public qm::shell::WizardFrame {
    Q_OBJECT
public:
    enum Step { StepWelcome, StepAboutYou, StepCurrencies, StepRetirement, StepProperties, StepLoans, StepPortfolios, StepFinished };

    explicit frmWizardGettingStarted(QWidget* parent = nullptr);

    Q_INVOKABLE void Display() { show(); }
    // Selects the starting currencies: the data file's default and home currencies; where the file names
    // none the list holds, id 24 for the "UK" localisation, else id 68.
    Q_INVOKABLE void SetDefaults();
    // The home currency's click rule: the US dollar shows "1" and cannot be changed; any other currency
    // shows its stored rate and can.
    void cmbInputHomeCurrency_Click();
    // The chain box of a chaining step (chkSkip 4, 6, 5).
    QCheckBox* SkipBox(int step) const;

protected:
    void OnNext() override;

private:
    int comboId(const QComboBox* combo) const;
    void addDefaultOwner();
    bool checkRate();
    void applySettings();
    void storeDollarRate(int currency, double rate);
    void runChained(const QString& formName);

    QLineEdit* txtInputFirstName = nullptr;
    QLineEdit* txtInputLastName = nullptr;
    QLineEdit* txtInputAge = nullptr;
    QComboBox* cmbInputDefaultCurrency = nullptr;
    QComboBox* cmbInputHomeCurrency = nullptr;
    QLineEdit* txtInputExRate = nullptr;
    QLineEdit* txtDesiredRetirementAge = nullptr;
    QLineEdit* txtDesiredRetirementIncome = nullptr;
};

