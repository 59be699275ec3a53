// The settings dialog of an inventory-depreciation action (a tblAutoTasks row of TaskType 1): which items,
// by which rule and figure, and when the action runs.
//
// Columns: Param1 the yearly rate as a fraction (typed as a percentage), Param2 the yearly amount, Param3 the
// depreciation type, Param4 1 when the figures override each item's own, Param5 the property (-1: all),
// NextRunDate, Frequency, Notes and Active.
#pragma once
#include "autotaskdialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class frmInputDep : public qm::valuation::AutoTaskDialog {
    Q_OBJECT
public:
    explicit frmInputDep(QWidget* parent = nullptr);

    void RefreshDropdowns() override;

    // Field behaviour.
    void chkApplyToAllProperties_Click();
    void chkOverrideDefaults_Click();
    void cmbInputDepreciationType_Click();

protected:
    void loadParams(clsRecordset* rs) override;
    void writeParams(clsRecordset* rs) override;

private:
    QGroupBox* m_fraItems;
    QComboBox* m_property;
    QCheckBox* m_allProperties;
    QCheckBox* m_override;
    QComboBox* m_type;
    QLabel* m_lblPercent;
    QLineEdit* m_depreciator;
    QLabel* m_lblPerYear;
    QLabel* m_lblUsefulLife;
    QLineEdit* m_usefulLife;
    QLabel* m_lblYears;
};
