// The settings dialog of a revaluation action (a tblAutoTasks row of TaskType 2): by how much, which
// portfolio, and when the action runs.
//
// Columns: Param1 the change as a fraction (typed as a percentage; negative lowers), Param2 the portfolio
// (0: all portfolios), NextRunDate, Frequency, Notes and Active.
#pragma once
#include "autotaskdialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class frmInputRev : public qm::valuation::AutoTaskDialog {
    Q_OBJECT
public:
    explicit frmInputRev(QWidget* parent = nullptr);

    void RefreshDropdowns() override;

    void chkApplyToAllPortfolios_Click();

protected:
    void loadParams(clsRecordset* rs) override;
    void writeParams(clsRecordset* rs) override;

private:
    QLineEdit* m_change;
    QComboBox* m_portfolio;
    QCheckBox* m_allPortfolios;
};
