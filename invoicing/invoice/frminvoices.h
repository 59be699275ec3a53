// frmInvoices: the invoice register, "Invoices". The list of invoices and payment demands sent, filtered by
// recipient, payment and invoice date, with their total in the home currency; below it the input area in
// which one invoice is raised or edited, its life-cycle dates recorded, a document linked and the invoice
// letter merged. The invoice service (clsInvoice) sets the window values, refreshes and runs it modally.
//
// Seam: RunModal asks kind "frmInvoices" (extra "form" = this window, default answer "cmdClose") until the
// window has closed; a text answer presses the flat button of that name, a cancelled one closes the window.
//
// Keys in the list: the arrows open the invoice of the row they reach, as a click does; Return opens the chosen
// invoice with the focus in its first box (while a new invoice is being entered, Return saves it); Insert starts
// a new invoice (the focus in its first box), Escape closes the window (a new invoice being entered is dropped
// first), Delete deletes the open invoice (after a question). Return in a box of the open invoice saves it.
#pragma once
#include <QDialog>
#include <QPointer>

#include <array>

class clsADOAccess;
class LetterPicker;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QTreeView;
class vbuFlatTextButton;

namespace qm::invoicing {
class InvoiceListModel;
struct InvoiceFields;
}

class frmInvoices : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QObject* db READ dbObject WRITE setDbObject)
    Q_PROPERTY(QObject* ExRate READ ExRate WRITE setExRate)
    Q_PROPERTY(double DefaultVATRate MEMBER m_defaultVATRate)
    Q_PROPERTY(bool DefaultCopyLettersToDatastore MEMBER m_copyLetters)
    Q_PROPERTY(QString DataStorePath MEMBER m_dataStorePath)
    Q_PROPERTY(int DefaultPaymentTerms MEMBER m_defaultPaymentTerms)
    Q_PROPERTY(int DefaultHomeCurrency MEMBER m_homeCurrency)
    Q_PROPERTY(QString DefaultInvoiceTemplate MEMBER m_invoiceTemplate)
    Q_PROPERTY(bool DataDirty MEMBER m_dataDirty)
public:
    explicit frmInvoices(QWidget* parent = nullptr);
    ~frmInvoices() override;

    QObject* dbObject() const;
    void setDbObject(QObject* db);
    clsADOAccess* db() const;
    QObject* ExRate() const { return m_exRate; }
    void setExRate(QObject* rates) { m_exRate = rates; }
    bool DataDirty() const { return m_dataDirty; }
    int CurrentInvoiceID() const { return m_currentInvoiceId; }

    // Rebuilds the list and the total and closes the input area; a failure is shown and logged (false).
    bool RefreshData();
    // Reloads the contact filter and the recipient, property and currency lists; false while busy.
    bool RefreshDropdowns();
    // Deletes the invoice `InvoiceID` without asking, or (0) the open one after a question: 0 done, 1 refused
    // by the data file (said, the row kept), 2 none open, 4 the user declined.
    int DeleteInvoice(int InvoiceID = 0);
    // Prints the list, landscape preselected; 0.
    int PrintUserForm();
    void PrepForAdd();
    void InputFrameClear();
    // Shows the window modally (through the dialog seam) until it is closed.
    void RunModal();

    // Opens the invoice of the list row `row` in the input area, as a click on it does.
    void OpenListRow(int row);
    // Return in the list: the invoice of the current row open, the focus in its first box.
    void openChosenInvoice();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    // A new invoice is being typed (the inputs are open and no stored invoice is loaded).
    bool enteringNewInvoice() const;
    void buildForm();
    QWidget* buildInputArea();
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdMarkPaid_Click();
    void cmdCreateLetter_Click();
    void cmdClose_Click();
    void cmdEnter_Click();
    void cmdUpdate_Click();
    void cmdBrowse_Click();
    void cmdOpenAssDoc_Click();
    void cmdDropCalc_Click();
    void cmbFilterContact_Click();
    void dateWindowChosen(bool past, int position);
    void netOrTaxLeft();
    void totalLeft();
    bool save(int id);
    qm::invoicing::InvoiceFields fieldsOfInput() const;
    void showFields(const qm::invoicing::InvoiceFields& fields);
    void setInputOpen(bool open, bool adding);
    void setColumnWidths();
    void resetDropdowns();
    void applyAnswer(const QVariant& answer);
    // Logs the current error with `logText` (else `text`) and shows `text`.
    void failed(const QString& text, const QString& title = QStringLiteral("A problem has occurred"), const QString& logText = QString());
    QString formatMoney(double amount, int currency) const;

    QPointer<QObject> m_dbObject;
    clsADOAccess* m_db = nullptr; // m_dbObject as the data-access object
    QPointer<QObject> m_exRate;
    double m_defaultVATRate = 0;
    bool m_copyLetters = true;
    QString m_dataStorePath;
    int m_defaultPaymentTerms = 0;
    int m_homeCurrency = 0;
    QString m_invoiceTemplate;
    bool m_dataDirty = false;
    int m_currentInvoiceId = 0;
    bool m_busy = false;
    bool m_loadingLists = false;
    bool m_listsLoaded = false;
    bool m_closed = false;
    std::array<double, 6> m_widths = {0.06, 0.1, 0.08, 0.26, 0.26, 0.24};

    qm::invoicing::InvoiceListModel* m_model = nullptr;
    QTreeView* lstInvoice = nullptr;
    QLabel* lblTitle = nullptr;
    QWidget* fraDateFilter = nullptr;
    QComboBox* cmbFilterContact = nullptr;
    QCheckBox* chkShowPaid = nullptr;
    QComboBox* cmbFilterDateWindowPast = nullptr;
    QDateTimeEdit* txtFilterDateWindowPast = nullptr;
    QComboBox* cmbFilterDateWindowFuture = nullptr;
    QDateTimeEdit* txtFilterDateWindowFuture = nullptr;
    QLabel* lblTotalAmount = nullptr;
    QStackedWidget* m_inputStack = nullptr;
    QWidget* fraInputHolder = nullptr;
    QFrame* fraInputObscurer = nullptr;
    QStackedWidget* m_saveStack = nullptr;
    QTabWidget* tabInputSelection = nullptr;
    QLineEdit* txtInputDescription = nullptr;
    QComboBox* cmbInputContactID = nullptr;
    QComboBox* cmbInputProperty = nullptr;
    QDateTimeEdit* dtInvoiceDate = nullptr;
    QLineEdit* txtInputNetAmount = nullptr;
    QLineEdit* txtInputVAT = nullptr;
    QLineEdit* txtInputTotal = nullptr;
    QComboBox* cmbInputCurrency = nullptr;
    QComboBox* cmbInvoiceType = nullptr;
    QLineEdit* txtDocumentLocation = nullptr;
    QLineEdit* txtPaymentTerms = nullptr;
    QCheckBox* chkTermsCash = nullptr;
    QCheckBox* chkTermsCheque = nullptr;
    QCheckBox* chkTermsCCard = nullptr;
    QDateTimeEdit* dtInvoiceSent = nullptr;
    QDateTimeEdit* dtReminder1Sent = nullptr;
    QDateTimeEdit* dtReminder2Sent = nullptr;
    QDateTimeEdit* dtCourtActionLetterDate = nullptr;
    QDateTimeEdit* dtDebtWrittenOff = nullptr;
    QDateTimeEdit* dtPaidDate = nullptr;
    QLineEdit* txtInputNotes = nullptr;
    QToolButton* cmdDropCalc = nullptr;
    vbuFlatTextButton* cmdEnter = nullptr;
    vbuFlatTextButton* cmdUpdate = nullptr;
    LetterPicker* m_letterPicker = nullptr;
};
