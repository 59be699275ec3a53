// The "Loans" section page: the list of loans and mortgages with its property filter and sorting, the three
// input tabs of one loan, the loan commands (Enter, Update, Cancel, a new rate, a new balance, delete) and the
// operations other sections and the add-loan wizard call by name.
//
// The data work lives in loanregister.h; this form holds the controls and the page's state (the loan loaded,
// its account and association, the stale mark and the write flag of the section interface).
#pragma once
#include "loanregister.h"
#include "sections/sectionpage.h"

#include <QList>
#include <QSize>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QTabWidget;
class QTextEdit;
class QTreeView;
class vbuFlatTextButton;

namespace qm::loans {

class frmUserLoans : public qm::shell::SectionPage {
    Q_OBJECT
    Q_PROPERTY(int LastItemIDAdded READ LastItemIDAdded WRITE setLastItemIDAdded)
public:
    explicit frmUserLoans(QWidget* parent = nullptr);

    // Section interface.
    void Form_Activate() override;
    void SetSelectedItem(int ItemID, const QString& ItemType = QString()) override;
    int PrintUserForm() override;
    void RefreshData() override;
    void InputFrameClear() override;

    Q_INVOKABLE void RefreshData(const QString& OrderBy, bool Ascending = false, bool RefreshGridOnly = false);
    Q_INVOKABLE void RefreshDropdowns();
    Q_INVOKABLE void SortLoans(const QString& ColumnKey);
    Q_INVOKABLE int GetActiveSelection() const { return m_selectedLoanID; }
    Q_INVOKABLE int GetActiveSelectionTransactionAccount() const { return m_selectedTransAccount; }
    Q_INVOKABLE QString GetSelectedAssetDisplayName() const;
    Q_INVOKABLE void PrepForAdd();
    Q_INVOKABLE void Form_Resize();

    // Loan commands.
    Q_INVOKABLE void cmdEnter_Click(int Index = -1);
    Q_INVOKABLE void cmdUpdate_Click(int Index = -1);
    Q_INVOKABLE void cmdCancel_Click(int Index = -1);
    Q_INVOKABLE void cmdUpdateRate_Click();
    Q_INVOKABLE void cmdRevalue_Click();
    // 0 deleted, 2 nothing loaded or the data file refused, 4 declined.
    Q_INVOKABLE int DeleteLoan();
    int LastItemIDAdded() const { return m_lastItemIDAdded; }
    void setLastItemIDAdded(int id) { m_lastItemIDAdded = id; }

    // Events of the page's controls.
    void lstLoans_ItemClick(int row);
    void lstLoans_DblClick();
    void cmbInputAssociationType_Click();
    void cmbFilterProperty_Click();

    // State the tests and the side bar read.
    LoanListModel* Model() const { return m_model; }
    QTreeView* List() const { return m_list; }
    int LoadedAssociationItemID() const { return m_loadedAssociationItemID; }
    // The input tabs as typed.
    LoanInput ReadInput() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildPage();
    QWidget* buildBasicTab();
    QWidget* buildRepaymentTab();
    QWidget* buildOtherTab();
    QWidget* makeInputTab(int index, QWidget* inputs);
    bool WriteLoanRecord();
    bool ValidateLoanInput();
    void loadLoan(int loanId);
    void afterCommand();
    int selectedPropertyFilter() const;
    LoanRegister registerOnDb() const;
    void showTransactions();
    int visibleTab() const;

    int m_selectedLoanID = 0;
    int m_selectedTransAccount = 0;
    int m_loadedAssociationItemID = 0;
    int m_lastItemIDAdded = 0;
    bool m_sortAscending = false;
    QSize m_lastSize;

    LoanListModel* m_model = nullptr;
    QSortFilterProxyModel* m_proxy = nullptr;
    QTreeView* m_list = nullptr;
    QTabWidget* m_tabs = nullptr;
    QComboBox* m_filterProperty = nullptr;
    QCheckBox* m_autoUpdate = nullptr;

    // Inputs.
    QLineEdit* m_displayName = nullptr;
    QComboBox* m_lender = nullptr;
    QComboBox* m_associationType = nullptr;
    QComboBox* m_associationItem = nullptr;
    QComboBox* m_currency = nullptr;
    QComboBox* m_loanType = nullptr;
    QComboBox* m_interestType = nullptr;
    QLineEdit* m_initialAmount = nullptr;
    QLineEdit* m_outstanding = nullptr;
    QLineEdit* m_interestRate = nullptr;
    QLineEdit* m_term = nullptr;
    QDateEdit* m_startDate = nullptr;
    QLineEdit* m_accountNumber = nullptr;
    QCheckBox* m_active = nullptr;
    QCheckBox* m_autoManage = nullptr;
    QLineEdit* m_discountPeriod = nullptr;
    QLineEdit* m_discountAmount = nullptr;
    QLineEdit* m_endDate = nullptr;
    QLineEdit* m_lowerLimit = nullptr;
    QLineEdit* m_capRate = nullptr;
    QLineEdit* m_redemption = nullptr;
    QComboBox* m_paymentDay = nullptr;
    QComboBox* m_calculationPeriod = nullptr;
    QCheckBox* m_canUnderpay = nullptr;
    QCheckBox* m_canOverpay = nullptr;
    QLineEdit* m_startupFees = nullptr;
    QLineEdit* m_otherFees = nullptr;
    QLineEdit* m_balloon = nullptr;
    QTextEdit* m_notes = nullptr;
    vbuFlatTextButton* m_revalue = nullptr;
    vbuFlatTextButton* m_updateRate = nullptr;
};

} // namespace qm::loans
