// The scheduled-items list (see schedulelist.h).
#include "schedulelist.h"

#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "convert/conversions.h"
#include "oledate.h"
#include "scheduledpayments.h"

#include <QColor>
#include <QFont>
#include <QLocale>

namespace qm::transactions {

namespace {

// Null, a value that is not a number and 0 all give an invalid QDate, which ScheduleRow::overdue
// and dueToday treat as no due date at all. The price is that the OLE day zero itself, 30 December
// 1899, cannot be shown.
QDate dayOf(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    return v.isNull() || !ok || d == 0 ? QDate() : qm::oleDateToDate(d);
}

QString textOf(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// Both sides are rounded to two places before comparing, so 0.1 + 0.2 and 0.3 count as equal
// although the doubles differ. CellText relies on this to avoid showing an outstanding amount for
// a mere binary residue.
bool sameMoney(double a, double b)
{
    return qm::roundHalfEven(a, 2) == qm::roundHalfEven(b, 2);
}

// Header columns and the query columns they sort by.
struct Column {
    const char* key;
    const char* heading;
    const char* sortColumn;
};
// The position in this array is the model's column number. CellText, data and headerData test
// plain numbers (6 for the amount, 8 for the missed count), so moving or inserting an entry means
// changing those as well.
const Column kColumns[] = {
    {"ICON", "", "tblScheduledItems.TransactionDate"},
    {"DUE", "Due", "tblScheduledItems.TransactionDate"},
    {"PAYEE", "Payee", "tblContacts.DisplayName"},
    {"CATEGORY", "Category", "tblCategory.Display"},
    {"FREQ", "Frequency", "lutSelectionLookup.Display"},
    {"LAST", "Last Paid", "tblScheduledItems.LastPaid"},
    {"AMOUNT", "Amount", "tblScheduledItems.Amount"},
    {"OUTSTANDING", "Outstanding", "tblScheduledItems.Outstanding"},
    {"MISSEDINSTANCES", "Num Missed", "tblScheduledItems.MissedInstances"},
};

// The names a caller may sort by, and what they stand for in the statement.
QString orderColumn(const QString& name)
{
    static const QList<QPair<QString, QString>> names = {
        {QStringLiteral("DisplayName"), QStringLiteral("tblContacts.DisplayName")},
        {QStringLiteral("Display"), QStringLiteral("tblCategory.Display")},
        {QStringLiteral("TransactionDate"), QStringLiteral("tblScheduledItems.TransactionDate")},
        {QStringLiteral("LastPaid"), QStringLiteral("tblScheduledItems.LastPaid")},
        {QStringLiteral("Amount"), QStringLiteral("tblScheduledItems.Amount")},
        {QStringLiteral("Outstanding"), QStringLiteral("tblScheduledItems.Outstanding")},
        {QStringLiteral("MissedInstances"), QStringLiteral("tblScheduledItems.MissedInstances")},
        {QStringLiteral("Frequency"), QStringLiteral("tblScheduledItems.Frequency")},
        {QStringLiteral("Type"), QStringLiteral("tblScheduledItems.Type")},
        {QStringLiteral("ScheduleID"), QStringLiteral("tblScheduledItems.ScheduleID")},
    };
    // Either the short or the qualified name matches, ignoring case. What is returned is the
    // table's own text and never the caller's string, because ScheduleListSql splices it into the
    // statement, where a column name cannot be a bound parameter.
    for (const auto& n : names)
        if (n.first.compare(name, Qt::CaseInsensitive) == 0 || n.second.compare(name, Qt::CaseInsensitive) == 0)
            return n.second;
    // This second pass matters for the frequency header: its lutSelectionLookup.Display is not in
    // the list above. That header therefore sorts by the frequency's text, while the name
    // Frequency sorts by the stored number.
    for (const Column& c : kColumns)
        if (name.compare(QLatin1String(c.sortColumn), Qt::CaseInsensitive) == 0)
            return QLatin1String(c.sortColumn);
    return {};
}

} // namespace

QString ScheduleRow::key() const
{
    // Item 12 gives L12 when its type is 9 and S12 otherwise. The key is both what data returns
    // for UserRole and what RowOfKey searches for, so the two stay in step.
    return (type == kScheduledLoanPayment ? QStringLiteral("L") : QStringLiteral("S")) + QString::number(scheduleId);
}

QString ScheduleListSql(const QString& OrderBy, bool Ascending)
{
    // The inner join drops an item whose frequency has no Type=3 lookup row, while the left joins
    // keep items without a payee or category. LIMIT 1 lets the subquery give one name even when
    // several loans share the account. The literal 9 must stay equal to kScheduledLoanPayment, and
    // the order of the selected columns must match the enum in ReadScheduleRows.
    QString sql = QStringLiteral(
        "SELECT tblContacts.DisplayName AS PayeeName, tblCategory.Display AS CategoryName, tblScheduledItems.ScheduleID, "
        "tblScheduledItems.Type, tblScheduledItems.AccountID, tblScheduledItems.Currency, tblScheduledItems.TransactionDate, "
        "tblScheduledItems.LastPaid, tblScheduledItems.Amount, tblScheduledItems.Outstanding, tblScheduledItems.MissedInstances, "
        "lutSelectionLookup.Display AS FrequencyName, "
        "CASE WHEN tblScheduledItems.Type=9 THEN (SELECT tblLoans.DisplayName FROM tblLoans "
        "WHERE tblLoans.TransactionAccountID=tblScheduledItems.AccountID LIMIT 1) END AS LoanName "
        "FROM tblScheduledItems INNER JOIN lutSelectionLookup ON lutSelectionLookup.Value=tblScheduledItems.Frequency "
        "AND lutSelectionLookup.Type=3 "
        "LEFT JOIN tblContacts ON tblScheduledItems.CounterpartyID=tblContacts.ContactID "
        "LEFT JOIN tblCategory ON tblScheduledItems.CategoryID=tblCategory.CategoryID");
    // An empty or unknown name falls back to due date and then id, and Ascending has no effect
    // there. A named column gets no second sort key, so the order among equal values is left to
    // the database.
    const QString column = orderColumn(OrderBy);
    if (column.isEmpty())
        sql += QStringLiteral(" ORDER BY tblScheduledItems.TransactionDate, tblScheduledItems.ScheduleID");
    else
        sql += QStringLiteral(" ORDER BY ") + column + (Ascending ? QString() : QStringLiteral(" DESC"));
    return sql;
}

bool ReadScheduleRows(clsADOAccess* db, const QString& OrderBy, bool Ascending, std::vector<ScheduleRow>& rows)
{
    if (!db || db->RunCommand(ScheduleListSql(OrderBy, Ascending)) != 0 || !db->RecordSet())
        return false;
    const clsRecordset* rs = db->RecordSet();
    // Fields are read by position, so these names must follow the SELECT list of ScheduleListSql
    // one for one. A column added in the middle there shifts everything after it here.
    enum { Payee, Category, Id, Type, Account, Currency, Due, Last, Amount, Outstanding, Missed, Freq, Loan };
    const int count = rs->RecordCount();
    std::vector<ScheduleRow> read;
    read.reserve(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r) {
        ScheduleRow row;
        row.scheduleId = rs->value(r, Id).toInt();
        row.type = rs->value(r, Type).toInt();
        row.accountId = rs->value(r, Account).toInt();
        row.currency = rs->value(r, Currency).toInt();
        row.due = dayOf(rs->value(r, Due));
        row.lastPaid = dayOf(rs->value(r, Last));
        row.amount = rs->value(r, Amount).toDouble();
        row.outstanding = rs->value(r, Outstanding).toDouble();
        row.missed = rs->value(r, Missed).toInt();
        row.category = textOf(rs->value(r, Category));
        row.frequency = textOf(rs->value(r, Freq));
        // A loan payment item shows the loan instead of its counterparty. If no loan uses the
        // account, the subquery gives null and textOf leaves just the prefix.
        row.payee = row.type == kScheduledLoanPayment ? QStringLiteral("Loan Payment: ") + textOf(rs->value(r, Loan))
                                                      : textOf(rs->value(r, Payee));
        read.push_back(std::move(row));
    }
    // The rows are collected aside and moved in at the end, so the caller's earlier list is
    // replaced rather than added to.
    rows = std::move(read);
    return true;
}

// ---------------------------------------------------------------------------------------------------------

const QStringList& ScheduleListModel::ColumnKeys()
{
    // Built once, on first use, in the order of kColumns, so an index in this list is also a
    // column number.
    static const QStringList keys = [] {
        QStringList k;
        for (const Column& c : kColumns)
            k << QLatin1String(c.key);
        return k;
    }();
    return keys;
}

int ScheduleListModel::ColumnOfKey(const QString& key)
{
    // The match is case-sensitive, and an unknown key gives -1. SortColumnOfKey turns that into an
    // empty string, which ScheduleListSql answers with the due-date order.
    return int(ColumnKeys().indexOf(key));
}

QString ScheduleListModel::SortColumnOfKey(const QString& key)
{
    const int c = ColumnOfKey(key);
    return c < 0 ? QString() : QLatin1String(kColumns[c].sortColumn);
}

ScheduleListModel::ScheduleListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int ScheduleListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ScheduleListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(std::size(kColumns));
}

QString ScheduleListModel::money(double amount, int currency) const
{
    // Without a formatter the amount is shown in the locale's own currency, and the item's
    // currency id is ignored.
    if (m_money)
        return m_money(amount, currency, 2);
    return QLocale().toCurrencyString(amount);
}

QString ScheduleListModel::CellText(int r, int column) const
{
    // There is no bounds check on r here. data tests the row before calling; other callers must
    // pass a row below rowCount.
    const ScheduleRow& s = m_rows[static_cast<size_t>(r)];
    switch (column) {
    case 1: return s.due.isValid() ? QLocale().toString(s.due, QLocale::ShortFormat) : QString();
    case 2: return s.payee;
    case 3: return s.category;
    case 4: return s.frequency;
    case 5: return s.lastPaid.isValid() ? QLocale().toString(s.lastPaid, QLocale::ShortFormat) : QString();
    case 6: return money(s.amount, s.currency);
    // With an amount of 50 and 50 outstanding, the cell stays blank until the due day and then
    // shows 50. With 20 outstanding after a part payment it shows 20 whatever the date.
    case 7:
        // Shown while it differs from one instance, and whenever the item is due.
        return !sameMoney(s.outstanding, s.amount) || (s.due.isValid() && s.due <= m_today) ? money(s.outstanding, s.currency)
                                                                                             : QString();
    case 8: return s.missed > 0 ? QString::number(s.missed) : QString();
    default: return {};
    }
}

QVariant ScheduleListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const ScheduleRow& s = m_rows[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return CellText(index.row(), index.column());
    case Qt::DecorationRole:
        if (index.column() != 0)
            return {};
        if (s.overdue(m_today))
            return m_overdue;
        if (s.dueToday(m_today))
            return m_due;
        return {};
    case Qt::ForegroundRole:
        // The overdue test ignores the column, so the whole row turns red. A negative amount
        // colours its own cell only.
        if (s.overdue(m_today) || (index.column() == 6 && s.amount < 0))
            return QColor(255, 0, 0);
        return {};
    case Qt::FontRole:
        if (s.overdue(m_today) || s.dueToday(m_today)) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == 8)
            return int(Qt::AlignCenter);
        return {};
    case Qt::UserRole:
        return s.key();
    default:
        return {};
    }
}

QVariant ScheduleListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(std::size(kColumns)))
        return {};
    if (role == Qt::DisplayRole)
        return QLatin1String(kColumns[section].heading);
    if (role == Qt::TextAlignmentRole && section == 8)
        return int(Qt::AlignCenter);
    return {};
}

// No change signal is sent, so rows already on screen keep their old marks until they are next
// repainted. Setting the icons before setRows avoids that.
void ScheduleListModel::setIcons(const QIcon& overdue, const QIcon& due)
{
    m_overdue = overdue;
    m_due = due;
}

// Rows and day change inside one reset, so a view never pairs new rows with the old day. The marks
// do not move on at midnight by themselves: they follow the day given here until the next call.
void ScheduleListModel::setRows(std::vector<ScheduleRow> rows, const QDate& today)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_today = today;
    endResetModel();
}

void ScheduleListModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void ScheduleListModel::removeRowAt(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    // The begin call must come before the erase and the end call after it, or the indexes and
    // selections that views hold no longer fit the rows.
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

int ScheduleListModel::RowOfKey(const QString& key) const
{
    // Each step builds a row's key, so the cost grows with the list. The first match wins.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key() == key)
            return int(i);
    return -1;
}

bool ScheduleListModel::AnyOverdue() const
{
    // Judged against the day of the last setRows, not the current date. An empty list gives false.
    for (const ScheduleRow& s : m_rows)
        if (s.overdue(m_today))
            return true;
    return false;
}

} // namespace qm::transactions
