// The section 21 "notice to quit" letter (VellRptSect21.S21): the landlord's and tenants' names, the property,
// the leaving date and notes, filled into the notice's template.
#pragma once
#include "documentcontrol.h"

class QComboBox;
class QDateTimeEdit;
class QPlainTextEdit;

class S21 : public qm::documents::TwoPageDocument {
    Q_OBJECT
public:
    explicit S21(QWidget* parent = nullptr);

    QComboBox* cmbContacts(int index) const { return index >= 0 && index < 3 ? m_contacts[index] : nullptr; }
    QComboBox* cmbPropertyAddress() const { return m_property; }
    QDateTimeEdit* dtLeavingDate() const { return m_leaving; }
    QPlainTextEdit* txtNotes() const { return m_notes; }

protected:
    void FillInputLists(clsADOAccess& db) override;
    void ReplacePlaceholders(QTextDocument& document) override;

private:
    QComboBox* m_contacts[3] = {};
    QComboBox* m_property = nullptr;
    QDateTimeEdit* m_leaving = nullptr;
    QPlainTextEdit* m_notes = nullptr;
};
