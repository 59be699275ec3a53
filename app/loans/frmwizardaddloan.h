// The add-loan wizard "Add Loan": ten steps that collect a new loan's name, association, lender, type and
// figures, then add the loan through the loans register (its controls of the same names and its
// cmdEnter_Click), so that a loan added here is made exactly like one entered on the page. It writes nothing
// itself but a lender typed on the lender step, which becomes a contact when the user goes on.
//
// The rules without widgets live in addloanwizardsteps.h; the frame (steps, buttons, keys, the disabled main
// window, the reminder timer, the topmost place) is the one wizard frame.
#pragma once
#include "wizard/wizardframe.h"

#include <QList>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class QTextEdit;

namespace qm::loans {

class frmWizardAddLoan : public qm::shell::WizardFrame {
    Q_OBJECT
    Q_PROPERTY(int SinglePageOnly MEMBER m_singlePageOnly)
public:
    explicit frmWizardAddLoan(QWidget* parent = nullptr);

    Q_INVOKABLE void SetDefaults();
    Q_INVOKABLE void FillWizardLists();
    // Adds the loan through the register; false when the register added nothing (the wizard then closes).
    Q_INVOKABLE bool CommitWizard();
    Q_INVOKABLE void Form_Activate();

    int LastLoanID() const { return m_lastLoanID; }
    int SelectedAssociation() const;

protected:
    void Form_Load() override;
    void OnNext() override;
    void OnBack() override;
    void OnFinish() override;

private:
    // A term no loan can have is refused with a message, the term box keeping its text with the focus.
    bool refuseTermOutOfRange();
    void buildSteps();

    int m_singlePageOnly = 0;
    int m_lastLoanID = 0;
    QLineEdit* m_displayName = nullptr;
    QList<QRadioButton*> m_association; // options 1 to 4 at [0] to [3]
    QList<QComboBox*> m_items;          // cmbInputLoanAssociationID(1) to (3) at [0] to [2]
    QComboBox* m_lender = nullptr;
    QComboBox* m_loanType = nullptr;
    QComboBox* m_interestType = nullptr;
    QLineEdit* m_initialAmount = nullptr;
    QLineEdit* m_outstanding = nullptr;
    QLineEdit* m_interestRate = nullptr;
    QLineEdit* m_term = nullptr;
    QDateEdit* m_startDate = nullptr;
    QComboBox* m_calculationPeriod = nullptr;
    QComboBox* m_currency = nullptr;
    QTextEdit* m_notes = nullptr;
    QList<QRadioButton*> m_repeat; // options 1 and 2 at [0] and [1]
};

} // namespace qm::loans
