// The transaction register page ("Transactions"): the account selector, the filter frame with its date
// windows, the grid of one account's transactions, the totals and the balance, and the account services that
// every other section calls by name on this page. The listing lives in TransactionRegister and the services in
// TransactionServices; this form shows them and forwards its events.
#pragma once
#include "sections/sectionpage.h"
#include "transactionregister.h"
#include "transactionservices.h"
#include "clstransaction.h"
#include "registeroutputs.h"

#include <QDateTime>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;
class vbuFlatTextButton;
class vbuTransTextBox;

namespace qm {
class QmChart;
}

namespace qm::transactions {

// The row type the entry frame stores: 4 for the acquisition-cost category, 3 for "Cost base adjustment",
// else 2 received or 3 paid out; -1 (not written, a loaded valuation keeps 6) when neither direction is chosen.
int EntryTypeFor(bool categorySelected, int categoryId, const QString& categoryText, bool received, bool paidOut);

// The VAT part of a gross amount at `rate` (a fraction): amount - amount / (1 + rate).
double VatOfGross(double amount, double rate);

class frmUserTransactions : public qm::shell::SectionPage {
    Q_OBJECT
    // The stale mark and the write flag of the page, as other forms set them by name.
    Q_PROPERTY(bool RefreshRequired READ IsStale WRITE setRefreshRequired)
    Q_PROPERTY(bool RefreshInhibit READ RefreshInhibit WRITE SetRefreshInhibit)
    // True only while the split editor is open from the Split button.
    Q_PROPERTY(bool SplitEditorOpen MEMBER SplitEditorOpen)
public:
    explicit frmUserTransactions(QWidget* parent = nullptr);

    TransactionServices& services() { return m_services; }
    TransactionRegister& listing() { return m_register; }
    void setRefreshRequired(bool value) { setStale(value); }

    // ---- Account services ----
    Q_INVOKABLE int CreateTransAccount();
    Q_INVOKABLE int AddTransaction(int TransAccID, double Amount, const QDateTime& TransDate, const QString& SubAcc,
                                   int CpartyID, int CatID, int SubcatID, int Direction, const QString& Notes,
                                   bool InfOnly = false, bool SuppressNotifications = false,
                                   const QString& InvoiceNumber = QString(), int SplitID = 0, bool DoNotRefresh = false);
    Q_INVOKABLE int AddValuationTransaction(int TransAccID, double Amount, const QString& Notes, const QDateTime& TransDate,
                                            bool SuppressNotifications = false);
    Q_INVOKABLE int GetLatestValuationData(int TranAcc, QDateTime& rTDate, double& rTVal);
    Q_INVOKABLE int AllocateNextInvoiceNumber(bool DoNotIncrement = false);
    Q_INVOKABLE int DeleteTransaction();
    Q_INVOKABLE int UpdateReconciledStatus(const QString& newStatus);
    // Copies the current value of the shown account's holding into it.
    Q_INVOKABLE void UpdateHostCurrentValue();

    // ---- Listing ----
    Q_INVOKABLE void SetDisplayedAccount(int AccountID);
    Q_INVOKABLE int GetDisplayedAccount() const { return m_displayedAccountID; }
    Q_INVOKABLE void RefreshData(const QString& OrderBy, bool Ascending);
    void RefreshData() override { RefreshData(QStringLiteral("TransactionDate"), true); }
    Q_INVOKABLE void SortEntries(const QString& ColumnKey);
    void Form_Activate() override;
    Q_INVOKABLE void Form_Resize();
    Q_INVOKABLE void ArrangeControls();
    void InputFrameClear() override;
    // Empties and refills the account selector (and re-selects the shown account).
    Q_INVOKABLE void FillInputDropdowns();

    // ---- Entry frame ----
    Q_INVOKABLE void PrepForAdd();
    Q_INVOKABLE void AddNewWithPreset(int Payee, int Category, int SubCategory, double Amount, double VAT, const QString& Notes,
                                      int Direction);
    Q_INVOKABLE int FindItem(const QString& SearchStr, bool SelectIt);
    Q_INVOKABLE void cmdEnter_Click();
    Q_INVOKABLE void cmdUpdate_Click();
    Q_INVOKABLE void cmdCancel_Click();
    Q_INVOKABLE void cmdDropCalc_Click();
    // The Enter key of the frame: validates the focused box, then Update for a loaded row, else Enter.
    Q_INVOKABLE void EnterKey();
    // Loads a grid row into the frame (the grid click).
    Q_INVOKABLE void flxTransactionGrid_Click(int row);
    // The type of a new category typed into the frame: 2 with "Received", else 3.
    int NewCategoryType() const;

    // ---- Split transactions ----
    // Opens the split editor for the row in the entry frame.
    Q_INVOKABLE void cmdSplit_Click();
    // Whether the frame may be written: the frame's checks, then a split's amount against its parts (in cents).
    Q_INVOKABLE bool CheckSplitTotal();
    // Stores every part of the split editor as a child of the row `TransactionID` (its date and account).
    // Raises when a part cannot be stored, so the caller's transaction keeps nothing.
    void SaveSplitItems(int TransactionID);
    // Stores one part as a child row of `TransactionID` in account `AccountID`; the child's id, 0 on a failure.
    int AddSplitItem(clsTransaction& Part, int TransactionID, int AccountID);
    // Loads the stored children of `TransactionID` into the split editor unless it holds edited parts; the
    // number read.
    Q_INVOKABLE int LoadSplitItems(int TransactionID);
    bool SplitEditorOpen = false;

    // ---- Chart, export and receipt ----
    // Refills the income and outgoings chart of the last 13 months while it is shown.
    Q_INVOKABLE void UpdateChart();
    // Hides or shows the chart strip.
    Q_INVOKABLE void cmdShowChart_Click();
    bool ChartShown() const { return m_chartShown; }
    qm::QmChart* Chart() const { return chtDetail; }
    // Writes the account's transactions (the shown account for 0) to a file the user chooses; 3 when there is
    // no account, else 0.
    Q_INVOKABLE int Export(int TransactionAccID = 0);
    // Prints a receipt for the selected row.
    Q_INVOKABLE void PrintReceipt();

    int SelectedTransactionID() const { return m_selectedTransactionID; }
    int DisplayedCurrency() const { return m_register.displayedCurrency(); }
    // The grid click: selects the row (the entry frame loads it).
    Q_INVOKABLE void SelectGridRow(int row);
    // Where change codes go (the main window's NotifyOfUpdate unless replaced, as tests do).
    void setNotifier(std::function<void(const QString&)> notifier) { m_notifier = std::move(notifier); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The grid's columns share out its width.
    void shareGridColumns();
    // Update in place of Enter while a loaded row is edited.
    void showEntryButtons(bool editing);
    // The services and the listing work on the open data file's object (File > Open replaces it).
    void syncDb();
    void buildControls();
    void buildEntryFrame();
    void buildChart();
    void applyTaxWording();
    void setValuationLook(bool valuation);
    void followCategoryDirection();
    void setReceiptLinkEnabled(bool enabled);
    bool categoryShowsSplit() const;
    // The number of parts the split editor holds (0 when it is not loaded).
    int splitPartCount() const;
    // Empties the split editor for a new entry or a newly selected row.
    void resetSplitEditor();
    // Stores the frame: a new row (id 0) or the row `id`; payee, row and holding value in one transaction.
    // The stored row's id; raises on a failure (nothing kept).
    int WriteTransactionFields(int id);
    void afterWrite(int accountId);
    void readFilters();
    void filterClicked();
    void datePickerChanged(QDateTimeEdit* picker);
    void dateWindowChosen(QComboBox* combo, QDateTimeEdit* picker, bool future);
    void accountChosen();
    void setDeleteLinkEnabled(bool enabled);
    void showTotals();
    QString formatMoney(double amount) const;
    // The home currency (the setting, else the currency object's) and the conversion into it, with which the
    // listing and the chart of every account add up rows of holdings in different currencies.
    static int homeCurrency();
    static ToHomeCurrency toHome();
    void notify(const QString& code);
    void gridRightClick(const QPoint& pos);

    std::function<void(const QString&)> m_notifier;
    TransactionServices m_services;
    TransactionRegister m_register;

    int m_displayedAccountID = 0;
    int m_selectedTransactionID = 0;
    bool m_firstActivation = true;
    bool m_directionChosen = false; // the user chose the direction of the entry being made
    bool m_suppressAccountClick = false;
    bool m_chartShown = true;
    int m_lastLayoutWidth = 0;
    int m_lastLayoutHeight = 0;

    QComboBox* cmbFilterAccountName = nullptr;
    QFrame* fraDateFilter = nullptr;
    QCheckBox* chkIncludeMoneyIn = nullptr;
    QCheckBox* chkIncludeMoneyOut = nullptr;
    QCheckBox* chkIncludeUnconfirmed = nullptr;
    QCheckBox* chkIncludeSpecial = nullptr;
    QCheckBox* chkAutoUpdate = nullptr;
    QDateTimeEdit* txtFilterDateWindowPast = nullptr;
    QDateTimeEdit* txtFilterDateWindowFuture = nullptr;
    QComboBox* cmbFilterDateWindowPast = nullptr;
    QComboBox* cmbFilterDateWindowFuture = nullptr;
    vbuTransTextBox* cmdRefresh = nullptr;
    vbuFlatTextButton* cmdShowChart = nullptr;
    qm::QmChart* chtDetail = nullptr;
    QList<ChartMonth> m_chartMonths;
    QTableView* flxTransactionGrid = nullptr;
    QFrame* shpGridBorder = nullptr;
    QFrame* fraTotals = nullptr;
    QLabel* lblTotalIn = nullptr;
    QLabel* lblTotalOut = nullptr;
    QLabel* lblTotalAmount = nullptr;
    QLabel* lblNoTransactions = nullptr;
    QFrame* fraInputHolder = nullptr;
    QFrame* fraInputObscurer = nullptr;
    QFrame* fraChartContainer = nullptr;

    QComboBox* cmbInputCounterparty = nullptr;
    QComboBox* cmbInputCategory = nullptr;
    QComboBox* cmbInputSubcategory = nullptr;
    QLineEdit* txtInputAmount = nullptr;
    QLineEdit* txtInputTax = nullptr;
    QLabel* lblTax = nullptr;
    QLabel* cmdDropCalc = nullptr;
    QDateEdit* txtInputDate = nullptr;
    QLineEdit* txtNotes = nullptr;
    QLineEdit* txtInputInvoice = nullptr;
    QLabel* lblInvoice = nullptr;
    QComboBox* cmbInputPaymentType = nullptr;
    QComboBox* cmbInputProject = nullptr;
    QList<QRadioButton*> optDirection;
    QCheckBox* chkMonitoringOnly = nullptr;
    QCheckBox* chkToBeConfirmed = nullptr;
    QCheckBox* chkFlagged = nullptr;
    vbuFlatTextButton* cmdEnter = nullptr;
    vbuFlatTextButton* cmdUpdate = nullptr;
    vbuFlatTextButton* cmdCancel = nullptr;
    vbuFlatTextButton* cmdSplit = nullptr;
    QList<QLabel*> lblNotApplicable;
};

} // namespace qm::transactions
