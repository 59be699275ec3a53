// The record-payment dialog ("Record Payment"): records what was actually paid or received for a due
// scheduled item as one row of the item's own transaction account and tells its caller how much is still
// owed (Outstanding). The caller moves the item on inside the payment's own transaction (SetApplyPayment),
// so that a payment is never stored without its item moving on. The schedule page makes one for each payment.
//
// The account box shows the item's holding and is disabled: the payment always goes to the item's account.
// A typed payee that is in no list is stored as -1 (no contact is added). Seam kind: "frmEnterTrans".
#pragma once
#include "autotaskdialog.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace qm::transactions {

class frmEnterTrans : public qm::valuation::FlatButtonDialog {
    Q_OBJECT
    Q_PROPERTY(double Outstanding READ Outstanding)
public:
    explicit frmEnterTrans(QWidget* parent = nullptr);

    // 0 when filled, 6 when the item cannot be read (after the "Problem" box).
    Q_INVOKABLE int PrepopulateForm(int ScheduleID);
    Q_INVOKABLE void RefreshDropdowns(bool HideProperty, bool HideAssets, bool HideLoans);
    void RefreshDropdowns() override { RefreshDropdowns(false, false, true); }
    Q_INVOKABLE void ClearForm();
    // The regular monthly payment of the loan that owns the item's account; LoanID receives the loan.
    Q_INVOKABLE double GetLoanPayment(int& LoanID);
    // Selects the amount and shows the dialog modally.
    void Display();
    // Work that applies the payment to what it pays, given the amount paid and what is still owed after it:
    // it runs inside the payment's transaction, after the row is written, and a raised error undoes the row
    // (reported as a refused payment).
    using PaymentApplier = std::function<void(double paid, double outstanding)>;
    void SetApplyPayment(PaymentApplier apply) { m_apply = std::move(apply); }

    double Outstanding() const { return m_outstanding; }
    int ItemAccount() const { return m_itemAccount; }
    int ItemType() const { return m_itemType; }
    double AmountDue() const { return m_amountDue; }

protected:
    bool inputAccepted() override;
    void showEvent(QShowEvent* event) override;

private:
    // Writes the payment row and applies it (SetApplyPayment) in one transaction; false (reported) when the
    // data file refused either.
    bool writePayment(double paid, double outstanding);

    PaymentApplier m_apply;

    double m_outstanding = 0;
    double m_amountDue = 0;
    int m_itemAccount = 0;
    int m_itemType = 0;

    QComboBox* cmbAccountName = nullptr;
    QComboBox* cmbInputCounterparty = nullptr;
    QComboBox* cmbInputCategory = nullptr;
    QComboBox* cmbInputSubcategory = nullptr;
    QComboBox* cmbInputPaymentType = nullptr;
    QDateEdit* txtInputDate = nullptr;
    QLineEdit* txtInputAmount = nullptr;
    QLineEdit* txtInputTax = nullptr;
    QLineEdit* txtInputInvoice = nullptr;
    QLineEdit* txtNotes = nullptr;
    QLabel* lblTax = nullptr;
    QLabel* lblPaymentDirection = nullptr;
    QCheckBox* chkToBeConfirmed = nullptr;
    QCheckBox* chkFlagged = nullptr;
    QCheckBox* chkMonitoringOnly = nullptr;
};

} // namespace qm::transactions
