// The automated actions list (see autoactions.h).
#include "autoactions.h"

#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "oledate.h"

#include <QLocale>

namespace qm::transactions {

namespace {

// Reads the automated tasks of tblAutoTasks, shows them as a checkable table and finds the ones
// due. ReadAutoTasks runs the statement of AutoTaskListSql and builds rows, which the model takes
// over through setRows and turns into text in CellText. A tick made in a view changes only the
// model's own row and is announced by rowChecked; nothing here writes it to the table.
// DueAutoTasks asks the database directly, so it goes by the stored Active value and not by what
// the model shows.
QDateTime whenOf(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Null, text that is no number and zero all give an invalid QDateTime, which CellText shows as
    // a blank cell.
    return v.isNull() || !ok || d == 0 ? QDateTime() : qm::fromOleDate(d);
}

const char* const kHeadings[] = {"Action", "Frequency", "Next Run", "Last Ran", "Comment", "Type"};

} // namespace

QString AutoTaskListSql(const QString& OrderBy, bool Ascending)
{
    // A column name cannot be bound as a parameter, so OrderBy is only compared with this list and
    // the list's own spelling goes into the statement: "notes" with Ascending false gives ORDER BY
    // Notes DESC.
    static const QStringList columns = {QStringLiteral("AutoTaskID"),  QStringLiteral("TaskType"),    QStringLiteral("Active"),
                                        QStringLiteral("Frequency"),   QStringLiteral("NextRunDate"), QStringLiteral("LastRunDate"),
                                        QStringLiteral("Notes")};
    QString sql = QStringLiteral("SELECT AutoTaskID, TaskType, Active, Frequency, NextRunDate, LastRunDate, Notes FROM tblAutoTasks");
    for (const QString& c : columns)
        if (c.compare(OrderBy, Qt::CaseInsensitive) == 0)
            return sql + QStringLiteral(" ORDER BY ") + c + (Ascending ? QString() : QStringLiteral(" DESC"));
    // An unknown or empty OrderBy ends here, and Ascending is then ignored.
    return sql + QStringLiteral(" ORDER BY AutoTaskID");
}

bool ReadAutoTasks(clsADOAccess* db, const QString& OrderBy, bool Ascending, std::vector<AutoTaskRow>& rows)
{
    if (!db || db->RunCommand(AutoTaskListSql(OrderBy, Ascending)) != 0 || !db->RecordSet())
        return false;
    const clsRecordset* rs = db->RecordSet();
    std::vector<AutoTaskRow> read;
    for (int r = 0; r < rs->RecordCount(); ++r) {
        AutoTaskRow row;
        // Fields are read by position, so these numbers must follow the SELECT list of
        // AutoTaskListSql.
        row.id = rs->value(r, 0).toInt();
        row.taskType = rs->value(r, 1).toInt();
        row.active = rs->value(r, 2).toInt() != 0;
        row.frequency = rs->value(r, 3).toInt();
        row.next = whenOf(rs->value(r, 4));
        row.last = whenOf(rs->value(r, 5));
        row.notes = rs->value(r, 6).isNull() ? QString() : rs->value(r, 6).toString();
        read.push_back(std::move(row));
    }
    // Replaces what the caller's vector held; after a false return it still holds its former rows.
    rows = std::move(read);
    return true;
}

// With now at 14 March 10:30 the bound is the start of 15 March, so a task stamped 14 March 18:00
// is already returned. A null or zero NextRunDate fails the >0 test and is not due.
bool DueAutoTasks(clsADOAccess* db, const QDateTime& now, std::vector<int>& ids)
{
    // Cleared before the query, so a failure leaves an empty list and not the ids of an earlier
    // call.
    ids.clear();
    // The next run date counts by its day: an action due today runs at the day's first tick.
    if (!db || db->RunCommand(QStringLiteral("SELECT AutoTaskID FROM tblAutoTasks WHERE Active<>0 AND NextRunDate>0 "
                                             "AND NextRunDate<? ORDER BY AutoTaskID"),
                              {qm::toOleDate(now.date().addDays(1))})
                   != 0)
        return false;
    const clsRecordset* rs = db->RecordSet();
    for (int r = 0; r < rs->RecordCount(); ++r)
        ids.push_back(rs->value(r, 0).toInt());
    return true;
}

// ---------------------------------------------------------------------------------------------------------

const QStringList& AutoTaskListModel::ColumnKeys()
{
    // The order must match kHeadings and the cases of CellText; columnCount takes its number from
    // here.
    static const QStringList keys = {QStringLiteral("ACTION"), QStringLiteral("FREQ"), QStringLiteral("NEXT"),
                                     QStringLiteral("LAST"),   QStringLiteral("NOTE"), QStringLiteral("TYPE")};
    return keys;
}

AutoTaskListModel::AutoTaskListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int AutoTaskListModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent must give 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int AutoTaskListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(ColumnKeys().size());
}

QString AutoTaskListModel::CellText(int r, int column) const
{
    // The row is not checked here; data() checks it first, and other callers must do the same.
    const AutoTaskRow& a = m_rows[static_cast<size_t>(r)];
    switch (column) {
    case 0:
        if (a.taskType == kActionDepreciateInventory)
            return QStringLiteral("Depreciate inventory items");
        if (a.taskType == kActionRevalueAssets)
            return QStringLiteral("Adjust current value of assets");
        // An unknown kind leaves the action blank, but its number still shows in column 5.
        return {};
    // Calling an empty std::function throws, so the cell stays blank until setFrequencyNames has
    // been called.
    case 1: return m_frequencyName ? m_frequencyName(a.frequency) : QString();
    case 2: return a.next.isValid() ? QLocale().toString(a.next.date(), QLocale::ShortFormat) : QString();
    case 3: return a.last.isValid() ? QLocale().toString(a.last.date(), QLocale::ShortFormat) : QString();
    case 4: return a.notes;
    case 5: return QString::number(a.taskType);
    default: return {};
    }
}

QVariant AutoTaskListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    if (role == Qt::DisplayRole)
        return CellText(index.row(), index.column());
    if (role == Qt::CheckStateRole && index.column() == 0)
        return m_rows[static_cast<size_t>(index.row())].active ? Qt::Checked : Qt::Unchecked;
    // The same key comes back for each column: id 7 gives "A7", which RowOfKey turns back into a
    // row number.
    if (role == Qt::UserRole)
        return m_rows[static_cast<size_t>(index.row())].key();
    return {};
}

bool AutoTaskListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() != 0 || index.row() >= int(m_rows.size()))
        return false;
    // The value is compared as a Qt::CheckState number. Checked is 2, so a partial tick, which is
    // 1, counts as cleared.
    const bool ticked = value.toInt() == Qt::Checked;
    m_rows[static_cast<size_t>(index.row())].active = ticked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    // Sent after the row has changed, so a listener reads the new state. setActive does not send
    // it, so a listener can put a tick back without being called again.
    emit rowChecked(index.row(), ticked);
    return true;
}

Qt::ItemFlags AutoTaskListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant AutoTaskListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < int(std::size(kHeadings)))
        return QLatin1String(kHeadings[section]);
    return {};
}

void AutoTaskListModel::setRows(std::vector<AutoTaskRow> rows)
{
    // A reset makes the views drop their selection and indexes, so row numbers kept from before no
    // longer hold.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void AutoTaskListModel::removeRowAt(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    // Qt needs the range announced before the row goes. Later rows move up by one, so a remembered
    // position has to be looked up again by key.
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void AutoTaskListModel::setActive(int row, bool active)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    m_rows[static_cast<size_t>(row)].active = active;
    const QModelIndex i = index(row, 0);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

int AutoTaskListModel::RowOfKey(const QString& key) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key() == key)
            return int(i);
    return -1;
}

} // namespace qm::transactions
