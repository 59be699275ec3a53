// The listing of the transaction register (see transactionregister.h).
#include "transactionregister.h"

#include "accounts.h"
#include "categoryboxes.h"
#include "clock.h"
#include "clsadoaccess.h"
#include "convert/conversions.h"
#include "errorlog.h"
#include "oledate.h"
#include "visual.h"

#include <QBrush>
#include <QColor>
#include <QLocale>
#include <algorithm>

namespace qm::transactions {

RegisterQuery BuildRegisterQuery(int accountId, const RegisterFilters& filters, const QString& orderBy, bool ascending)
{
    RegisterQuery q;
    // The text stops in the middle of the join condition, and both branches below finish it before
    // opening the WHERE clause. Parameters are bound by position, so each one must be appended in
    // the same order as its question mark.
    q.sql = QStringLiteral(
        "SELECT tblTransactions.*, tblContacts.DisplayName, tblCategory.Display FROM (tblTransactions LEFT JOIN tblContacts ON "
        "tblTransactions.CounterpartyID = tblContacts.ContactID) LEFT JOIN tblCategory ON tblTransactions.CategoryID = ");
    if (accountId >= 1) {
        q.sql += QStringLiteral("tblCategory.CategoryID WHERE AccountID=? AND SpID<=0");
        q.params << accountId;
    } else {
        q.sql += QStringLiteral("tblCategory.CategoryID WHERE SpID<=0");
    }
    // An invalid date adds neither a condition nor a parameter, which leaves that end of the range
    // open. Both limits are inclusive and are compared as OLE date numbers, down to the time of
    // day in the filter.
    if (filters.from.isValid()) {
        q.sql += QStringLiteral(" AND TransactionDate>=?");
        q.params << qm::toOleDate(filters.from);
    }
    if (filters.to.isValid()) {
        q.sql += QStringLiteral(" AND TransactionDate<=?");
        q.params << qm::toOleDate(filters.to);
    }
    // These two switches test the stored type only. A type 6 row that CountsAsIn puts under In is
    // still listed with moneyIn off, since the special switch alone governs types 4 and 6.
    if (!filters.moneyIn)
        q.sql += QStringLiteral(" AND tblTransactions.Type<>2");
    if (!filters.moneyOut)
        q.sql += QStringLiteral(" AND tblTransactions.Type<>3");
    if (!filters.unconfirmed)
        q.sql += QStringLiteral(" AND tblTransactions.Unconfirmed=0");
    if (!filters.special)
        q.sql += QStringLiteral(" AND tblTransactions.Type<>6 AND tblTransactions.Type<>4");
    // Sort orders come from a fixed list of columns.
    if (orderBy.compare(QLatin1String("TransactionDate"), Qt::CaseInsensitive) == 0)
        q.sql += QStringLiteral(" ORDER BY TransactionDate");
    else if (orderBy.compare(QLatin1String("tblTransactions.CategoryID"), Qt::CaseInsensitive) == 0)
        q.sql += QStringLiteral(" ORDER BY tblTransactions.CategoryID");
    else
        return q;
    // Reached only after an ORDER BY was added. Any other sort name has already returned above,
    // because DESC on its own would be invalid SQL.
    if (!ascending)
        q.sql += QStringLiteral(" DESC");
    return q;
}

QDateTime DateWindowDate(int position, bool future)
{
    const QDate today = qm::Clock::today();
    QDate d;
    // Months and years are calendar steps: QDate moves to the last valid day, so one month back
    // from 31 March is the end of February. An unknown position gives an invalid date, which
    // BuildRegisterQuery treats as no limit.
    switch (position) {
    case 0: d = today; break;
    case 1: d = today.addDays(future ? 7 : -7); break;
    case 2: d = today.addMonths(future ? 1 : -1); break;
    case 3: d = today.addMonths(future ? 6 : -6); break;
    case 4: d = today.addYears(future ? 1 : -1); break;
    default: return {};
    }
    return QDateTime(d, QTime(0, 0));
}

bool CountsAsIn(int type, double amount)
{
    // Type 6 goes by its sign, with 0 counted as in: 40 is in and -40 is out. Every type other
    // than 2 and 6 is out, whatever its amount. Load and display both use this rule, so the totals
    // agree with the columns.
    return type == 2 || (type == 6 && amount >= 0);
}

QHash<int, HoldingAccount> ReadHoldingAccounts(clsADOAccess& db)
{
    if (db.RunCommand(QStringLiteral("SELECT TransactionAccountID, Currency, OpeningBalance FROM tblProperties UNION ALL "
                                     "SELECT TransactionAccountID, Currency, OpeningBalance FROM tblAssets UNION ALL "
                                     "SELECT TransactionAccountID, Currency, OpeningBalance FROM tblLoans"))
        != 0)
        qm::RaiseError(CurrentError().number ? CurrentError().number : 102, QStringLiteral("The holdings' accounts could not be read."),
                       QStringLiteral("frmUserTransactions"));
    // Shared ownership is taken before the slot is emptied, so the rows outlive the connection's
    // hold on them.
    std::shared_ptr<clsRecordset> rows = db.RecordSetShared();
    db.setRecordSet(nullptr);
    QHash<int, HoldingAccount> accounts;
    const int count = rows->RecordCount();
    for (int r = 0; r < count; ++r) {
        // Accounts 0 and -1 belong to nobody.
        const int account = rows->value(r, 0).toInt();
        // Should an account number come up more than once, insert replaces the earlier entry and
        // the last row read wins.
        if (account > 0)
            accounts.insert(account, {rows->value(r, 1).toInt(), rows->value(r, 2).toDouble()});
    }
    return accounts;
}

// ---- Model ----------------------------------------------------------------------------------------------

TransactionListModel::TransactionListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void TransactionListModel::setRows(std::shared_ptr<clsRecordset> rows)
{
    // The column positions are looked up once here, because raw needs them for every cell painted.
    // A name the recordset lacks should be handled as a negative position, which raw answers with
    // an empty value. Everything changes inside the reset, so no view sees new rows with old
    // positions.
    beginResetModel();
    m_rows = std::move(rows);
    m_count = m_rows ? m_rows->RecordCount() : 0;
    auto at = [this](const char* name) { return m_rows ? m_rows->FieldIndex(QLatin1String(name)) : -1; };
    m_id = at("TransactionID");
    m_type = at("Type");
    m_amount = at("Amount");
    m_date = at("TransactionDate");
    m_invoice = at("Invoice");
    m_reconciled = at("ReconciledStatus");
    m_payee = at("DisplayName");
    m_category = at("Display");
    m_categoryId = at("CategoryID");
    m_flagged = at("Flagged");
    m_unconfirmed = at("UnConfirmed");
    m_info = at("InformationOnly");
    endResetModel();
}

int TransactionListModel::transactionCount() const
{
    return m_count;
}

int TransactionListModel::transactionId(int row) const
{
    // The result is 0 for any row outside the data, including the blank row that rowCount adds to
    // an empty list.
    return row >= 0 && row < m_count ? raw(row, m_id).toInt() : 0;
}

int TransactionListModel::rowCount(const QModelIndex& parent) const
{
    // An empty list still reports one row, which data fills with empty text. Use transactionCount
    // for the real number of transactions.
    return parent.isValid() ? 0 : std::max(m_count, 1);
}

int TransactionListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TransactionListModel::raw(int row, int column) const
{
    // Must come before m_rows is used: without a recordset m_count is 0, so this test also keeps
    // the null pointer from being followed.
    if (column < 0 || row < 0 || row >= m_count)
        return {};
    return m_rows->value(row, column);
}

QVariant TransactionListModel::display(int row, int column) const
{
    switch (column) {
    case ColReconciled: return raw(row, m_reconciled).toString();
    case ColInvoice: return raw(row, m_invoice).toString();
    case ColDate: {
        // A null date reads as 0 and is shown blank, like a stored 0.
        const QVariant v = raw(row, m_date);
        const double d = v.toDouble();
        return d == 0 ? QString() : DateToStr(qm::fromOleDate(d));
    }
    case ColPayee: return raw(row, m_payee).toString();
    case ColIn:
    case ColOut: {
        const double amount = raw(row, m_amount).toDouble();
        // Each row fills exactly one of the two columns. A type 6 row of -40 leaves In blank and
        // shows -40.00 under Out in the locale's format, with its sign kept.
        const bool in = CountsAsIn(raw(row, m_type).toInt(), amount);
        if (in != (column == ColIn))
            return QString();
        return QLocale().toString(amount, 'f', 2);
    }
    case ColCategory:
        // Category -2 has its own fixed text, which is used instead of the joined category name.
        if (raw(row, m_categoryId).toInt() == -2)
            return kMultipleCategories;
        return raw(row, m_category).toString();
    case ColRef: return QString::number(raw(row, m_id).toInt());
    default: return QString();
    }
}

QVariant TransactionListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return row < m_count ? display(row, column) : QVariant(QString());
    case StatusKeyRole:
    case Qt::DecorationRole: {
        if (column != ColStatus || row >= m_count)
            return {};
        QString key;
        // The order is the priority: a row that is both flagged and unconfirmed shows as flagged
        // only.
        if (raw(row, m_flagged).toInt() != 0)
            key = QStringLiteral("FLAGGED");
        else if (raw(row, m_unconfirmed).toInt() != 0)
            key = QStringLiteral("TOBECONFIRMED");
        else if (raw(row, m_info).toInt() != 0)
            key = QStringLiteral("INFO");
        // Both roles share one decision, so the key a caller reads and the colour a view paints
        // cannot disagree.
        if (role == StatusKeyRole)
            return key;
        // Without this test a row with no state would fall through to the last colour below, the
        // one for rows to be confirmed.
        if (key.isEmpty())
            return {};
        // Small coloured marks stand for the three states.
        static const QColor flagged(200, 40, 40), confirm(230, 160, 20), info(40, 100, 200);
        return key == QLatin1String("FLAGGED") ? flagged : key == QLatin1String("INFO") ? info : confirm;
    }
    case Qt::BackgroundRole:
        // Rows 1, 3, 5 ... of the grid (model rows 0, 2, 4 ...) and the others alternate.
        return QBrush(qm::colorFromVb(row % 2 == 0 ? 0xE7E7E7 : 0xE7EFEF));
    case Qt::TextAlignmentRole:
        switch (column) {
        case ColStatus:
        case ColReconciled: return int(Qt::AlignCenter);
        case ColIn:
        case ColOut: return int(Qt::AlignRight | Qt::AlignVCenter);
        default: return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    default:
        return {};
    }
}

QVariant TransactionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    // The headings are matched to the columns by position, so their order must follow the column
    // enumeration used in display and data.
    static const char* const headings[ColumnCount] = {"", "i", "R", "Invoice", "Date", "Payee", "In", "Out", "Category", "[Ref]"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(headings[section]) : QString();
}

// ---- Register -------------------------------------------------------------------------------------------

TransactionRegister::TransactionRegister(clsADOAccess* db)
    : m_db(db)
{
}

void TransactionRegister::Load(int accountId, const QString& orderBy, bool ascending)
{
    const RegisterQuery q = BuildRegisterQuery(accountId, m_filters, orderBy, ascending);
    if (m_db->RunCommand(q.sql, q.params) != 0)
        qm::RaiseError(CurrentError().number ? CurrentError().number : 102,
                       QStringLiteral("The transactions could not be read."), QStringLiteral("frmUserTransactions"));
    // The model keeps the rows; the slot gets a new recordset for the next statement.
    std::shared_ptr<clsRecordset> rows = m_db->RecordSetShared();
    m_db->setRecordSet(nullptr);

    // Every account's rows add up in the home currency: each holding's own currency is converted.
    const bool everyAccount = accountId <= 0;
    // Filled only when accounts are combined. The currencies and opening balances are fetched in
    // one query up front, so neither the loop below nor the opening sum needs a query of its own.
    QHash<int, HoldingAccount> holdings;
    if (everyAccount)
        holdings = ReadHoldingAccounts(*m_db);
    auto inHome = [this, &holdings](double amount, int account) {
        // An account that belongs to no holding, or a register without a converter, passes the
        // amount on unconverted.
        const auto it = holdings.constFind(account);
        return it == holdings.cend() || !m_toHome ? amount : m_toHome(amount, it->currency);
    };

    // Totals in one pass over the fetched values. A row kept for information only (a deposit held for the
    // tenant) is listed but moves no money of the account: it counts in no total and not in the balance.
    m_totalIn = 0;
    m_totalOut = 0;
    const int typeCol = rows->FieldIndex(QStringLiteral("Type"));
    const int amountCol = rows->FieldIndex(QStringLiteral("Amount"));
    const int accountCol = rows->FieldIndex(QStringLiteral("AccountID"));
    const int infoCol = rows->FieldIndex(QStringLiteral("InformationOnly"));
    const int count = rows->RecordCount();
    for (int r = 0; r < count; ++r) {
        if (infoCol >= 0 && rows->value(r, infoCol).toInt() != 0)
            continue;
        const double stored = rows->value(r, amountCol).toDouble();
        const double amount = everyAccount ? inHome(stored, rows->value(r, accountCol).toInt()) : stored;
        // Direction is decided from the stored amount, not the converted one, as it is in display.
        // Amounts keep their sign when added, so an out row of -40 lowers m_totalOut by 40.
        if (CountsAsIn(rows->value(r, typeCol).toInt(), stored))
            m_totalIn += amount;
        else
            m_totalOut += amount;
    }
    // The totals have to be finished by now, because the move hands the recordset over and leaves
    // rows empty.
    m_model.setRows(std::move(rows));

    if (everyAccount) {
        m_currency = m_homeCurrency;
        m_openingBalance = 0;
        // Every holding counts, including those without a listed transaction. Each opening balance
        // is converted from its own currency before it is added, so 100 in one currency and 100 in
        // another are not simply summed to 200.
        for (auto it = holdings.cbegin(); it != holdings.cend(); ++it)
            m_openingBalance += inHome(it->openingBalance, it.key());
        return;
    }

    // The owner's currency and opening balance.
    m_openingBalance = 0;
    QString hostType;
    int hostId = 0;
    int assetType = 0;
    GetAccountHost(*m_db, accountId, hostType, hostId, assetType);
    QString table;
    // The table name is one of three literals, since a name cannot be a bound parameter, while the
    // account id is bound. An account with another kind of host leaves the name empty, skips the
    // query and keeps the opening balance of 0 set above.
    if (hostType == kHostProperty)
        table = QStringLiteral("tblProperties");
    else if (hostType == kHostAsset)
        table = QStringLiteral("tblAssets");
    else if (hostType == kHostLoan)
        table = QStringLiteral("tblLoans");
    if (!table.isEmpty()
        && m_db->RunCommand(QStringLiteral("SELECT Currency,OpeningBalance FROM %1 WHERE TransactionAccountID=?").arg(table), {accountId})
            == 0) {
        clsRecordset* rs = m_db->RecordSet();
        // The fields are read only when the owner's row exists; otherwise the opening balance
        // stays 0.
        if (!rs->Eof()) {
            m_currency = rs->Fields(0).toInt();
            m_openingBalance = rs->Fields(1).toDouble();
        }
    }
}

} // namespace qm::transactions
