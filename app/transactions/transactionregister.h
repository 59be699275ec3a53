// The listing of the transaction register without widgets: the filters and the date windows, the register
// query, the grid's model over the rows it fetched, the totals and the balance, and the two sort directions.
// The page shows what this class holds; tests drive it directly.
#pragma once
#include <QAbstractTableModel>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

class clsADOAccess;
class clsRecordset;

namespace qm::transactions {

// The filter frame's state.
struct RegisterFilters {
    bool moneyIn = true;
    bool moneyOut = true;
    bool unconfirmed = true;
    bool special = false;
    QDateTime from; // invalid: no lower limit
    QDateTime to;   // invalid: no upper limit
};

// One reload's statement: the SQL text and its bound values.
struct RegisterQuery {
    QString sql;
    QVariantList params;
};

// The register query for an account (0 or below: every account's top-level rows). OrderBy is one of
// "TransactionDate", "tblTransactions.CategoryID" or empty; any other text orders nothing.
RegisterQuery BuildRegisterQuery(int accountId, const RegisterFilters& filters, const QString& orderBy, bool ascending);

// The date the past (or future) date-window list sets for entry `position` (0 today .. 4 a year, 5 no date).
QDateTime DateWindowDate(int position, bool future);

// Whether a row counts as money in (type 2, a valuation of 0 or more) or out (everything else).
bool CountsAsIn(int type, double amount);

// An amount in a holding's currency expressed in the home currency (listings of every account add up rows of
// holdings in different currencies).
using ToHomeCurrency = std::function<double(double amount, int currencyId)>;

// What the listing of every account needs of each holding's account: its currency and opening balance.
struct HoldingAccount {
    int currency = 0;
    double openingBalance = 0;
};
// Every property's, asset's and loan's account, in one query (raises when it fails).
QHash<int, HoldingAccount> ReadHoldingAccounts(clsADOAccess& db);

// The grid's model: ten columns (0 empty, 1 status picture, 2 "R", 3 "Invoice", 4 "Date", 5 "Payee", 6 "In",
// 7 "Out", 8 "Category", 9 "[Ref]" the TransactionID), one row per fetched row, no object per row. With no
// rows it shows one empty row, as the grid keeps one row under its heading.
class TransactionListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColBlank, ColStatus, ColReconciled, ColInvoice, ColDate, ColPayee, ColIn, ColOut, ColCategory, ColRef, ColumnCount };
    // Role that gives a status picture's key ("FLAGGED", "TOBECONFIRMED", "INFO" or empty).
    static constexpr int StatusKeyRole = Qt::UserRole + 1;

    explicit TransactionListModel(QObject* parent = nullptr);

    void setRows(std::shared_ptr<clsRecordset> rows);
    // The number of fetched rows (the model shows at least one row).
    int transactionCount() const;
    // The TransactionID of a row, 0 for the empty row.
    int transactionId(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVariant raw(int row, int column) const;
    QVariant display(int row, int column) const;

    std::shared_ptr<clsRecordset> m_rows;
    int m_count = 0;
    // Field positions in the fetched rows.
    int m_id = -1, m_type = -1, m_amount = -1, m_date = -1, m_invoice = -1, m_reconciled = -1, m_payee = -1,
        m_category = -1, m_categoryId = -1, m_flagged = -1, m_unconfirmed = -1, m_info = -1;
};

class TransactionRegister {
public:
    using MoneyFormatter = std::function<QString(double amount, int currencyId)>;

    explicit TransactionRegister(clsADOAccess* db);

    void setDb(clsADOAccess* db) { m_db = db; }
    TransactionListModel* model() { return &m_model; }
    RegisterFilters& filters() { return m_filters; }
    const RegisterFilters& filters() const { return m_filters; }

    // The currency in which the listing of every account is shown, and the conversion into it (without one,
    // amounts count as they stand).
    void setHomeCurrency(int currencyId, ToHomeCurrency toHome)
    {
        m_homeCurrency = currencyId;
        m_toHome = std::move(toHome);
    }

    // Reloads the rows of the account with the filters (raises when the query fails), then the owner's
    // currency and opening balance. DisplayedCurrency keeps its value when no holding owns the account.
    // With no account (0 or below) every account's rows are listed: the totals and the balance (with every
    // holding's opening balance) are in the home currency, each row converted from its holding's currency.
    void Load(int accountId, const QString& orderBy, bool ascending);

    double totalIn() const { return m_totalIn; }
    double totalOut() const { return m_totalOut; }
    double openingBalance() const { return m_openingBalance; }
    // In less out plus the opening balance, whatever the filters.
    double balance() const { return m_totalIn - m_totalOut + m_openingBalance; }
    int displayedCurrency() const { return m_currency; }
    bool isEmpty() const { return m_model.transactionCount() == 0; }

    // The two sort kinds: each call turns its direction round and says which order to reload with.
    bool nextDateSortAscending() { return m_dateAscending = !m_dateAscending; }
    bool nextCategorySortAscending() { return m_categoryAscending = !m_categoryAscending; }

private:
    clsADOAccess* m_db;
    TransactionListModel m_model;
    RegisterFilters m_filters;
    double m_totalIn = 0;
    double m_totalOut = 0;
    double m_openingBalance = 0;
    int m_currency = 0;
    int m_homeCurrency = 0;
    ToHomeCurrency m_toHome;
    bool m_dateAscending = false;
    bool m_categoryAscending = false;
};

} // namespace qm::transactions
