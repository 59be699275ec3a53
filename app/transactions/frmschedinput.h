// The scheduled-item dialog ("Scheduled Transaction Details"): a new scheduled income or expense, or the
// change of an existing item, written into tblScheduledItems. The schedule page prepares it (PrepForNewBill
// or PrepopulateForm), shows it (Display) and reloads its list afterwards; OK writes through CommitChanges.
//
// The dialog is kept between uses and reset by each preparation. The payee, category and sub-category
// boxes behave as in the register's entry frame (categoryboxes.h). Seam kind: "frmSchedInput".
#pragma once
#include "autotaskdialog.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace qm::transactions {

class frmSchedInput : public qm::valuation::FlatButtonDialog {
    Q_OBJECT
public:
    explicit frmSchedInput(QWidget* parent = nullptr);

    Q_INVOKABLE void PrepForNewBill(int ItemType);
    // 0 when filled, 6 when there is no such item (after the "Problem" box).
    Q_INVOKABLE int PrepopulateForm(int ScheduleID);
    // 0 when written, 6 after a failure (after the "Problem" box; nothing is kept).
    Q_INVOKABLE int CommitChanges(int BillID);
    Q_INVOKABLE void RefreshDropdowns(bool HideProperty, bool HideAssets, bool HideLoans);
    void RefreshDropdowns() override { RefreshDropdowns(false, false, true); }

    int ItemType() const { return m_itemType; }
    bool NewItem() const { return m_newItem; }
    int ScheduleID() const { return m_scheduleId; }

    void chkRunForever_Click();
    void cmbInputFrequency_Click();
    // The first-due check as the picker loses the focus: false (after the message) for a date before today.
    bool dtFirstRun_Validate();

protected:
    bool inputAccepted() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resetControls();
    void setDirection(int type);

    int m_itemType = 2;
    int m_scheduleId = 0;
    bool m_newItem = true;
    QDate m_loadedDate;

    QComboBox* cmbAccountName = nullptr;
    QComboBox* cmbInputCounterparty = nullptr;
    QComboBox* cmbInputCategory = nullptr;
    QComboBox* cmbInputSubcategory = nullptr;
    QComboBox* cmbInputFrequency = nullptr;
    QLineEdit* txtInputAmount = nullptr;
    QLineEdit* txtInputTax = nullptr;
    QLineEdit* txtInputOutstanding = nullptr;
    QLineEdit* txtNotes = nullptr;
    QLineEdit* txtInputRemainingInstances = nullptr;
    QLabel* lblTax = nullptr;
    QLabel* lblOutstanding = nullptr;
    QLabel* lblPaymentDirection = nullptr;
    QCheckBox* chkToBeConfirmed = nullptr;
    QCheckBox* chkFlagged = nullptr;
    QCheckBox* chkMonitoringOnly = nullptr;
    QCheckBox* chkRunForever = nullptr;
    QDateEdit* dtFirstRun = nullptr;
};

} // namespace qm::transactions
