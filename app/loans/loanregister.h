// The loans register without widgets: what the input tabs hold (LoanInput), the writes of a loan (add with
// its account, opening valuation, portfolio membership and payment item; update; new rate; new payment
// basis; delete), the reading of one loan for the tabs and the list of loans with its model.
//
// Every write of more than one step runs in one transaction of the data file; change codes go out through
// the hooks only after the data file holds the whole write.
#pragma once
#include <QAbstractTableModel>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class clsADOAccess;

namespace qm::loans {

// Entries of the association-type list, by position.
enum LoanAssociation { NoAssociation = 0, PropertyAssociation = 1, AssetAssociation = 2, PortfolioAssociation = 3 };

// The input tabs as typed: texts as the boxes hold them, list choices as item data (-1: none chosen).
struct LoanInput {
    QString displayName;
    int lenderId = -1;
    int association = NoAssociation;
    int associationItem = -1;
    QString initialAmount;
    QString amountOutstanding;
    QString interestRate; // a percentage
    QString term;         // months
    QDate startDate;
    QString discountPeriod; // months after the start
    QString discountAmount; // a percentage
    QString redemptionData;
    QString startupFees;
    QString otherFees;
    QString balloonAmount;
    QString capRate;
    QString lowerLimitRate;
    QString accountNumber;
    QString notes;
    int loanStyle = -1;
    int interestNature = -1;
    int interestCalculationPeriod = -1;
    int paymentDay = -1;
    int currency = -1;
    bool canOverpay = false;
    bool canUnderpay = false;
    bool autoManage = false;
    bool active = false;
};

// One loan as stored, for the input tabs. Values the row leaves Null are invalid QVariants.
struct LoanRecord {
    int loanId = 0;
    int transactionAccount = 0;
    QHash<QString, QVariant> fields; // column name -> value
    QVariant value(const QString& column) const { return fields.value(column); }
};

// One row of the loans list.
struct LoanRow {
    int loanId = 0;
    QString displayName;
    int currency = 0;
    QVariant initialAmount;
    QVariant amountOutstanding;
    QVariant loanStyle;
    QVariant interestNature;
    QDate endDate; // start plus term; invalid when the loan has no start
    QString propertyName;
    QString assetName;
    QString notes;
};

// The percentage of a rate as the tabs show it (0.055 -> "5.5").
QString PercentText(const QVariant& fraction);
// Whole calendar months from one date to another (days ignored).
int CalendarMonths(const QDate& from, const QDate& to);
// The monthly payments left of a term of `term` months that began on `start`: the whole term for a loan that
// has not begun (or has no term or start), else the months still to run, at least 1.
int PaymentTermLeft(int term, const QDate& start, const QDate& today);

// The longest term a loan can have: 100 years. Longer terms are no loan a lender offers; this keeps every
// term a whole count of months that the payment formulas, the payment item's count and the end date (start
// plus term, shown as a date) all take as it is.
inline constexpr int kLongestLoanTermMonths = 1200;
// True when `months` (a term in months, as typed) is a term a loan can have: at least one month once rounded to
// whole months as it is stored (halves to the even neighbour), at most kLongestLoanTermMonths.
bool LoanTermInRange(double months);
// The message that refuses a term out of that range (the Loans page and the add-loan wizard).
QString LoanTermRangeMessage();

class LoanRegister {
public:
    struct Hooks {
        std::function<void(const QString& code)> notify;       // a change code for the main window
        std::function<void(bool force)> signalSchedule;        // the schedule page's stale mark
    };

    explicit LoanRegister(clsADOAccess* db, Hooks hooks = {});

    // Adds a loan with its new transaction account, its opening valuation (today, also of 0), its portfolio
    // membership and, when managed automatically, its payment item, all in one transaction. The new LoanID;
    // `account` receives its account number. Raises qm::QmError and keeps nothing when any step fails.
    int AddLoan(const LoanInput& input, int& account);

    // Writes the input over the loan's row, brings the payment item and the portfolio membership in step,
    // in one transaction. `stopManagement`: the user agreed to switch automatic management off (the items
    // of the account go). The payment count starts afresh only when the term was changed; a managed loan
    // whose payment item has gone gets a new one. Raises qm::QmError and keeps nothing on failure.
    void UpdateLoan(int loanId, int account, int loadedAssociationItem, const LoanInput& input, bool stopManagement);

    // The stored automatic-management flag of a loan (false when there is no such loan).
    bool StoredAutoManage(int loanId) const;

    // A new yearly rate (a percentage): the payment count becomes the term less the calendar months since
    // the start (never below 1), the basis the balance owed. Raises qm::QmError on failure.
    void ChangeRate(int loanId, double percent, const QDate& today);

    // The regular payment is worked out from this balance from now on.
    void SetPaymentBasis(int loanId, double amount);

    // Deletes the loan's row, its membership rows, every transaction of its account and its scheduled items.
    // Silent: joins the caller's transaction and raises qm::QmError on failure.
    void DeleteLoanRows(int loanId);
    // DeleteLoanRows in a transaction of its own; false (nothing deleted) when the data file refused.
    bool DeleteLoan(int loanId);

    // The loan's stored row; false when there is none (or the read failed).
    bool ReadLoan(int loanId, LoanRecord& record) const;
    // The loan's AmountOutstanding (0 when there is none).
    double AmountOutstanding(int loanId) const;

    // The loans with their property and asset names, in the data file's order; with propertyFilter > 0 only
    // the loans of that property. Raises qm::QmError when the statement fails.
    QList<LoanRow> ReadLoans(int propertyFilter) const;

private:
    void writeColumns(const LoanInput& input, bool isNew);
    void send(const QStringList& codes) const;

    clsADOAccess* m_db;
    Hooks m_hooks;
};

// The loans list: ten columns keyed as the page names them. DisplayRole is the cell's text; SortRole sorts
// the amounts by value and the other columns by their text.
class LoanListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int SortRole = Qt::UserRole + 1;
    static constexpr int KeyRole = Qt::UserRole + 2;
    using Formatter = std::function<QString(double amount, int currency)>;

    explicit LoanListModel(QObject* parent = nullptr);

    static const QStringList& ColumnKeys();
    static const QStringList& ColumnCaptions();
    static int ColumnOfKey(const QString& key);

    void setFormatter(Formatter formatter) { m_format = std::move(formatter); }
    // Texts of the loan-type and interest-style codes (a code without text shows an empty cell).
    void setLookups(QHash<int, QString> loanStyles, QHash<int, QString> interestStyles);
    void setToday(const QDate& today) { m_today = today; }
    void setRows(QList<LoanRow> rows);
    const QList<LoanRow>& rows() const { return m_rows; }
    int rowOfLoan(int loanId) const; // -1 when the list lacks it

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString text(const LoanRow& row, int column) const;

    QList<LoanRow> m_rows;
    Formatter m_format;
    QHash<int, QString> m_loanStyles;
    QHash<int, QString> m_interestStyles;
    QDate m_today;
};

} // namespace qm::loans
