// The rows of a report list (see reportrowmodel.h).
#include "reportrowmodel.h"

#include "errorlog.h"
#include "visual.h"

#include <QFont>

namespace qm::reports {

namespace {
// Keeps a report's rows, key index and cell styles in memory and shows them to Qt views through
// the table model calls. Rows are appended silently to m_rows, with m_index mapping each key to
// its position, and m_published marks how many leading rows the views may know of. Clear() resets
// that mark, AddRow() grows the list behind it, and Publish() moves it to the end with a single
// insert notice. Cell edits find their column by key and notify the views only for rows below the
// mark.
[[noreturn]] void notUnique(const QString& key)
{
    qm::RaiseError(35602, QStringLiteral("Key is not unique in collection"), QStringLiteral("ReportRowModel: ") + key);
}
[[noreturn]] void notFound(const QString& what)
{
    qm::RaiseError(35601, QStringLiteral("Element not found"), QStringLiteral("ReportRowModel: ") + what);
}
} // namespace

ReportRowModel::ReportRowModel(QObject* parent) : QAbstractTableModel(parent) {}

int ReportRowModel::AddColumn(const QString& key, const QString& text, double widthTwips, int alignment)
{
    // Tested before beginInsertColumns(), so an error cannot leave the model inside an unfinished
    // insert. The lookup ignores letter case, so DUE and Due clash.
    if (ColumnIndex(key) >= 0)
        notUnique(key);
    const int column = ColumnCount();
    beginInsertColumns(QModelIndex(), column, column);
    m_columns.push_back({key, text, widthTwips, alignment});
    // Rows already present get an empty cell, which keeps each row as wide as m_columns; cell()
    // and data() rely on that when they index the cells.
    for (Row& row : m_rows)
        row.cells.resize(m_columns.size());
    endInsertColumns();
    return column;
}

int ReportRowModel::ColumnIndex(const QString& key) const
{
    // Reports name their columns as they made them: try the exact key first.
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].key == key)
            return static_cast<int>(i);
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

QString ReportRowModel::ColumnKey(int column) const
{
    return column >= 0 && column < ColumnCount() ? m_columns[static_cast<size_t>(column)].key : QString();
}

double ReportRowModel::ColumnWidthTwips(int column) const
{
    return column >= 0 && column < ColumnCount() ? m_columns[static_cast<size_t>(column)].widthTwips : 0;
}

void ReportRowModel::Clear()
{
    beginResetModel();
    // Taken before the clear, so the new hash starts with room for as many keys as the last build
    // held.
    const qsizetype rows = m_index.size();
    m_rows.clear();
    m_index.clear();
    m_index.reserve(rows);
    m_published = 0;
    endResetModel();
}

void ReportRowModel::Publish()
{
    const int count = Count();
    if (count == m_published)
        return;
    // With 3 rows published and 8 held, this announces rows 3 to 7. The mark moves between begin
    // and end because rowCount() answers from it.
    beginInsertRows(QModelIndex(), m_published, count - 1);
    m_published = count;
    endInsertRows();
}

// Raises no model signal, since rowCount() still hides the new row. The position stored in m_index
// stays right because rows are only appended, or dropped together by Clear().
int ReportRowModel::AddRow(const QString& key, const QString& text)
{
    if (key.isEmpty() || m_index.contains(key))
        notUnique(key);
    Row row;
    row.key = key;
    row.cells.resize(m_columns.size());
    if (!row.cells.empty())
        row.cells[0].text = text;
    const int index = Count();
    m_rows.push_back(std::move(row));
    m_index.insert(key, index);
    return index;
}

int ReportRowModel::Find(const QString& key) const
{
    return m_index.value(key, -1);
}

QString ReportRowModel::Key(int row) const
{
    return row >= 0 && row < Count() ? m_rows[static_cast<size_t>(row)].key : QString();
}

QStringList ReportRowModel::Keys() const
{
    QStringList keys;
    keys.reserve(Count());
    for (const Row& row : m_rows)
        keys << row.key;
    return keys;
}

int ReportRowModel::requireColumn(const QString& key) const
{
    const int column = ColumnIndex(key);
    if (column < 0)
        notFound(QStringLiteral("column ") + key);
    return column;
}

// The returned reference points into m_rows, so it must not be kept across AddRow(), AddColumn()
// or Clear(). The column is tested before the row, so when both are wrong the error names the
// column.
ReportRowModel::Cell& ReportRowModel::cell(int row, const QString& columnKey, int* column)
{
    const int c = requireColumn(columnKey);
    if (row < 0 || row >= Count())
        notFound(QStringLiteral("row %1").arg(row));
    if (column)
        *column = c;
    return m_rows[static_cast<size_t>(row)].cells[static_cast<size_t>(c)];
}

const ReportRowModel::Cell& ReportRowModel::cell(int row, const QString& columnKey) const
{
    // The shared lookup writes nothing to the model; casting away const here only avoids a second
    // copy of the checks.
    return const_cast<ReportRowModel*>(this)->cell(row, columnKey, nullptr);
}

void ReportRowModel::changed(int row, int column)
{
    // A row not yet published has no valid index for the views; its edits show up when Publish()
    // inserts it.
    if (row < m_published) {
        const QModelIndex at = index(row, column);
        emit dataChanged(at, at);
    }
}

QString ReportRowModel::Text(int row, const QString& columnKey) const
{
    return cell(row, columnKey).text;
}

void ReportRowModel::SetText(int row, const QString& columnKey, const QString& text)
{
    int column = 0;
    cell(row, columnKey, &column).text = text;
    changed(row, column);
}

void ReportRowModel::SetColour(int row, const QString& columnKey, long vbColour)
{
    int column = 0;
    cell(row, columnKey, &column).colour = qm::colorFromVb(vbColour);
    changed(row, column);
}

void ReportRowModel::SetBold(int row, const QString& columnKey, bool bold)
{
    int column = 0;
    cell(row, columnKey, &column).bold = bold;
    changed(row, column);
}

QColor ReportRowModel::Colour(int row, const QString& columnKey) const
{
    return cell(row, columnKey).colour;
}

bool ReportRowModel::Bold(int row, const QString& columnKey) const
{
    return cell(row, columnKey).bold;
}

int ReportRowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_published;
}

int ReportRowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount();
}

QVariant ReportRowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_published || index.column() >= ColumnCount())
        return {};
    const Row& row = m_rows[static_cast<size_t>(index.row())];
    const Cell& c = row.cells[static_cast<size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return c.text;
    case Qt::ForegroundRole:
        return c.colour.isValid() ? QVariant(c.colour) : QVariant();
    case Qt::FontRole:
        if (c.bold) {
            // Only the weight is set on this font; Qt's standard delegate fills in family and size
            // from the view's own font.
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::TextAlignmentRole: {
        const int a = m_columns[static_cast<size_t>(index.column())].alignment;
        return int((a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case KeyRole:
        return row.key;
    default:
        return {};
    }
}

QVariant ReportRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount())
        return {};
    const Column& c = m_columns[static_cast<size_t>(section)];
    if (role == Qt::DisplayRole)
        return c.text;
    if (role == Qt::TextAlignmentRole)
        return int((c.alignment == 1 ? Qt::AlignRight : c.alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ReportRowModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Reordering m_rows would make the positions held in m_index wrong, so a sort request leaves the
// rows alone.
void ReportRowModel::sort(int, Qt::SortOrder) {}

} // namespace qm::reports
