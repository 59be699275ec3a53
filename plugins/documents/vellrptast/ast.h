// The assured shorthold tenancy agreement (VellRptAST.AST): the parties, the property, the terms and the
// optional clauses, filled into the agreement's template.
#pragma once
#include "documentcontrol.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;

class AST : public qm::documents::TwoPageDocument {
    Q_OBJECT
public:
    explicit AST(QWidget* parent = nullptr);

    QComboBox* cmbContacts(int index) const { return index >= 0 && index < 3 ? m_contacts[index] : nullptr; }
    QDateTimeEdit* dtFrom() const { return m_from; }
    QLineEdit* txtPaymentSchedule() const { return m_schedule; }

protected:
    void FillInputLists(clsADOAccess& db) override;
    void ReplacePlaceholders(QTextDocument& document) override;

private:
    // The payment-schedule text from the start date and the rent frequency; replaces what the box held.
    void ComputePaymentSchedule();

    QComboBox* m_contacts[3] = {};
    QComboBox* m_landlordAddress = nullptr;
    QComboBox* m_tenantAddress[3] = {}; // indexes 1 and 2
    QComboBox* m_propertyAddress = nullptr;
    QDateTimeEdit* m_from = nullptr;
    QLineEdit* m_contractLength = nullptr;
    QComboBox* m_contractLengthQualifier = nullptr;
    QLineEdit* m_noticePeriod = nullptr;
    QComboBox* m_noticePeriodQualifier = nullptr;
    QLineEdit* m_deposit = nullptr;
    QLineEdit* m_rent = nullptr;
    QComboBox* m_rentFrequency = nullptr;
    QLineEdit* m_schedule = nullptr;
    QComboBox* m_paymentMethod = nullptr;
    QCheckBox* m_options[4] = {};
    QPlainTextEdit* m_notes = nullptr;
};
