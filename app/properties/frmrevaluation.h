// frmRevaluation: the modal dialog that records a new value of a property or an asset, or the amount now owed
// on a loan. The value goes into the holding's account as a valuation (a cash or bank account as an
// adjustment), and the holding's current value or the loan's outstanding amount follows the newest
// valuation; all of it in one transaction. Opened by name (QM_REGISTER_FORM) and shown through Display.
//
// Seam (kind "frmRevaluation"): a cancelled answer cancels; an answer that is a map sets the named controls
// (txtInputValue, txtNotes: texts; txtDate: a date) and presses OK, unless the answerer closed the dialog
// itself (through its keys or buttons). When OK refuses the input, the seam is asked again.
#pragma once
#include <QDateTime>
#include <QDialog>

#include "dialogs/focusmarks.h"

class QDateTimeEdit;
class QLabel;
class QLineEdit;
class vbuFlatTextButton;

namespace qm::properties {

// Records the revaluation (see above) through the "Transactions" page of the main window. AssetType is
// "PROP", "ASSE" or "LOAN" (any other writes the valuation alone). Raises qm::QmError when anything fails;
// nothing is kept then.
void RecordRevaluation(int AssetID, const QString& AssetType, int TransactionAccount, double NewValue, const QString& Notes,
                       const QDateTime& TransDate);

} // namespace qm::properties

class frmRevaluation : public QDialog {
    Q_OBJECT
public:
    explicit frmRevaluation(QWidget* parent = nullptr);

    // Shows the dialog modally for one holding; returns when it closes.
    Q_INVOKABLE void Display(int AssetID, const QString& AssetType, int TransactionAccount, const QString& AssetName);

    void vbuFlatTextButtonOK_Click();
    void vbuFlatTextButtonCancel_Click();
    bool Saved() const { return m_saved; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void applyAnswer(const QVariantMap& values);
    void finish(bool saved);

    int m_assetID = 0;
    QString m_assetType;
    int m_transactionAccount = 0;
    bool m_closed = false;
    bool m_saved = false;
    qm::FocusMarks m_marks;
    QLabel* lblPaymentDirection = nullptr;
    QDateTimeEdit* txtDate = nullptr;
    QLineEdit* txtInputValue = nullptr;
    QLineEdit* txtNotes = nullptr;
    vbuFlatTextButton* m_ok = nullptr;
    vbuFlatTextButton* m_cancel = nullptr;
};
