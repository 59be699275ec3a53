// The data-access object's recordset: a static snapshot of a query's rows, with edits written back to the
// base table by rowid.
#include "clsrecordset.h"
#include "dbconnection.h"
#include "errorlog.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QHashFunctions>

#include <algorithm>

using qm::dcu::ColumnInfo;
using qm::dcu::Connection;
using qm::dcu::DbError;

namespace {
const QString kSource = QStringLiteral("clsRecordset");

[[noreturn]] void raise(long number, const QString& text)
{
    qm::RaiseError(number, text, kSource);
}

// Turns the error filled in by a failed database call into a raised one, keeping its number and
// description.
[[noreturn]] void raise(const DbError& e)
{
    qm::RaiseError(e.number, e.description, kSource);
}

// The texts a column has read lately, so that a value repeated down the column (a payment type, a status,
// a memo) is one shared string instead of a copy per row.
class TextCache {
public:
    // Looks the text up by its raw UTF-8 bytes, so a hit costs neither a decode nor a new string.
    // Two texts that fall on the same slot simply replace each other; the result is still right,
    // only less is shared.
    QVariant value(sqlite3_stmt* stmt, int column)
    {
        // The text is fetched before its size, so that the byte count belongs to the UTF-8 form.
        // The pointer lasts only until the statement steps on, which is why the cache stores its
        // own copy of the bytes.
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const int size = sqlite3_column_bytes(stmt, column);
        if (size > kLongest)
            return QVariant(QString::fromUtf8(text, size));
        // The mask picks a slot only because kSlots is a power of two; another size needs a modulo
        // here.
        Slot& slot = m_slots[qHashBits(text, size_t(size)) & (kSlots - 1)];
        // An unused slot has empty bytes and would match an empty text, so validity is tested
        // first; otherwise the first empty text would come back as an invalid QVariant.
        if (!slot.value.isValid() || QByteArrayView(slot.bytes) != QByteArrayView(text, size)) {
            slot.bytes = QByteArray(text, size);
            slot.value = QVariant(QString::fromUtf8(text, size));
        }
        return slot.value;
    }

private:
    // Counted in bytes, not characters. Longer texts are decoded afresh for each row and never
    // enter the cache.
    static constexpr int kLongest = 64;
    static constexpr size_t kSlots = 64;
    struct Slot {
        QByteArray bytes;
        QVariant value;
    };
    Slot m_slots[kSlots];
};

[[noreturn]] void raiseNoRow()
{
    raise(qm::dcu::kErrNoCurrentRecord, QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                                       "deleted. Requested operation requires a current record."));
}
} // namespace

clsRecordset::clsRecordset() = default;

// openFrom gave the connection a raw pointer to this object, so it must be withdrawn before the
// object goes away.
clsRecordset::~clsRecordset()
{
    if (m_connection)
        m_connection->detach(this);
}

// Drops a pending edit or new row without saving it, unlike the Move methods, which save first.
// Closing a closed recordset does nothing harmful, and openFrom relies on that to start from an
// empty state.
void clsRecordset::Close()
{
    if (m_connection)
        m_connection->detach(this);
    m_connection.reset();
    m_open = false;
    m_columns.clear();
    m_tables.clear();
    m_values.clear();
    m_rowids.clear();
    m_rowids.shrink_to_fit();
    m_deleted.clear();
    m_rows = 0;
    m_deletedCount = 0;
    m_pos = -1;
    m_visibleIndex.clear();
    m_visibleIndexValid = false;
    m_hiddenRowid = false;
    resetEdit();
}

// Reads the whole result into m_values, row after row, so a cell sits at row * columns + column:
// with 3 columns, row 2, column 1 is element 7. With rowidInjected, column 0 of the statement is
// the base table's rowid and is kept out of the fields. The statement is reset but not finalized,
// so it stays the caller's. On failure the recordset is left closed and *error, when given, is
// filled.
bool clsRecordset::openFrom(std::shared_ptr<Connection> connection, sqlite3_stmt* stmt, bool rowidInjected,
                            const QString& source, DbError* error)
{
    Close();
    const int total = sqlite3_column_count(stmt);
    const int first = rowidInjected ? 1 : 0;
    m_hiddenRowid = rowidInjected;
    m_columns.reserve(total - first);
    // Which base table each column comes from; tables are writable when their row can be found again.
    for (int i = first; i < total; ++i) {
        Column c;
        c.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        // SQLite reports the real table and column here, not their aliases, and null for an
        // expression. Such a column keeps empty names and so never becomes writable.
        if (const char* t = sqlite3_column_table_name(stmt, i))
            c.tableName = QString::fromUtf8(t);
        if (const char* o = sqlite3_column_origin_name(stmt, i))
            c.originName = QString::fromUtf8(o);
        m_columns.push_back(c);
    }
    if (rowidInjected) {
        const QString table = QString::fromUtf8(sqlite3_column_table_name(stmt, 0));
        Table t;
        t.name = table;
        t.info = connection->table(table);
        // When the table is not in the catalogue, the rowids are not collected and nothing is
        // writable. The injected column stays hidden all the same, because `first` is already 1.
        if (t.info)
            m_tables.push_back(t);
        else
            m_hiddenRowid = false;
    } else {
        QStringList names;
        for (const Column& c : m_columns)
            if (!c.tableName.isEmpty() && !names.contains(c.tableName, Qt::CaseInsensitive))
                names.append(c.tableName);
        for (const QString& name : std::as_const(names)) {
            Table t;
            t.name = name;
            t.info = connection->table(name);
            // Without an injected rowid, a row can be found again only through the column that is
            // an alias of the rowid. A table lacking one is left out of m_tables, which makes its
            // columns read-only.
            if (!t.info || t.info->rowidAlias < 0)
                continue;
            const QString alias = t.info->columns[t.info->rowidAlias].name;
            int found = -1, count = 0;
            // The key must appear in the result exactly once. A count of 0 means the query did not
            // select it; SELECT a.ID, b.ID over one table joined to itself gives 2.
            for (int i = 0; i < int(m_columns.size()); ++i) {
                if (m_columns[i].tableName.compare(name, Qt::CaseInsensitive) == 0
                    && m_columns[i].originName.compare(alias, Qt::CaseInsensitive) == 0) {
                    found = i;
                    ++count;
                }
            }
            // A table joined to itself cannot tell its rows apart: read-only.
            if (count != 1)
                continue;
            t.keyColumn = found;
            m_tables.push_back(t);
        }
    }
    // Links each column to its entry in m_tables. A column left unlinked can be read but is
    // refused by setFields.
    for (Column& c : m_columns) {
        for (int t = 0; t < int(m_tables.size()); ++t) {
            if (c.tableName.compare(m_tables[t].name, Qt::CaseInsensitive) == 0) {
                c.info = m_tables[t].info->column(c.originName);
                if (c.info)
                    c.table = t;
                break;
            }
        }
    }

    const int cols = int(m_columns.size());
    // One cache per column, so that a column of ever-changing texts cannot push out the repeated
    // values of its neighbour.
    std::vector<TextCache> texts(cols);
    const QVariant null = qm::dcu::nullValue();
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (m_hiddenRowid)
            m_rowids.push_back(sqlite3_column_int64(stmt, 0));
        for (int i = 0; i < cols; ++i) {
            const int c = i + first;
            // The type is read before the value, since SQLite leaves it undefined once a fetch has
            // converted the column.
            const int type = sqlite3_column_type(stmt, c);
            switch (type) {
            case SQLITE_TEXT:
                m_values.push_back(texts[i].value(stmt, c));
                break;
            case SQLITE_NULL:
                m_values.push_back(QVariant(null));
                break;
            default:
                m_values.push_back(qm::dcu::columnValue(stmt, c, type));
                break;
            }
        }
        ++m_rows;
    }
    // Anything but SQLITE_DONE is an error part way through. The rows read so far are discarded,
    // so a caller never sees a truncated result as a complete one.
    if (rc != SQLITE_DONE) {
        if (error) {
            // The code is stored negated, for example SQLITE_BUSY (5) as -5. Code and message are
            // taken before the reset below, which could change them.
            error->number = -long(sqlite3_extended_errcode(connection->handle()));
            error->description = QString::fromUtf8(sqlite3_errmsg(connection->handle()));
        }
        sqlite3_reset(stmt);
        Close();
        return false;
    }
    // Ends the read on the data file; from here on the rows live only in memory.
    sqlite3_reset(stmt);
    m_deleted.assign(m_rows, 0);
    // The connection is stored only after success, so a failed open has nothing to detach. The
    // parameter is empty after the move, hence the member in the next line.
    m_connection = std::move(connection);
    m_connection->attach(this);
    m_source = source;
    m_open = true;
    // Position 0 also serves an empty result: Eof and Bof both answer true there because
    // RecordCount is 0.
    m_pos = 0;
    return true;
}

// ---- Position ----

bool clsRecordset::Eof() const
{
    requireOpen();
    // During AddNew the unsaved row counts as the current one, so neither end is reported whatever
    // m_pos says.
    if (m_editMode == adEditAdd)
        return false;
    return m_pos >= m_rows || RecordCount() == 0;
}

bool clsRecordset::Bof() const
{
    requireOpen();
    if (m_editMode == adEditAdd)
        return false;
    return m_pos < 0 || RecordCount() == 0;
}

void clsRecordset::skipForward()
{
    // The bounds are tested before m_deleted is indexed, as m_pos may be -1 or m_rows here.
    while (m_pos < m_rows && m_pos >= 0 && m_deleted[m_pos])
        ++m_pos;
}

void clsRecordset::skipBackward()
{
    while (m_pos >= 0 && m_pos < m_rows && m_deleted[m_pos])
        --m_pos;
}

// Saves a pending change before the position moves. When Update raises, the caller's move has not
// started: the position and the pending values are still there to correct or cancel.
void clsRecordset::leaveRow()
{
    if (m_editMode != adEditNone)
        Update();
}

void clsRecordset::MoveFirst()
{
    requireOpen();
    leaveRow();
    m_pos = 0;
    skipForward();
}

void clsRecordset::MoveLast()
{
    requireOpen();
    leaveRow();
    m_pos = m_rows - 1;
    skipBackward();
    // Puts an empty recordset back at the position it has after opening, instead of -1.
    if (m_rows == 0)
        m_pos = 0;
}

// From the last row this steps to m_rows, where Eof is true, without an error; only a further call
// raises. After an unsaved AddNew, leaveRow first stores the new row as the last one, so the step
// ends at Eof.
void clsRecordset::MoveNext()
{
    requireOpen();
    leaveRow();
    if (m_pos >= m_rows)
        raiseNoRow();
    ++m_pos;
    skipForward();
}

void clsRecordset::MovePrevious()
{
    requireOpen();
    leaveRow();
    if (m_pos < 0)
        raiseNoRow();
    --m_pos;
    skipBackward();
}

// Moves by visible rows and stops just outside either end. A pending change is saved even when
// rows is 0, because leaveRow comes first.
void clsRecordset::Move(int rows)
{
    requireOpen();
    leaveRow();
    if (rows == 0)
        return;
    if ((rows > 0 && m_pos >= m_rows) || (rows < 0 && m_pos < 0))
        raiseNoRow();
    if (m_deletedCount == 0) {
        // With 10 rows and position 3, Move(20) gives 23, which is cut to 10, the Eof position.
        m_pos = std::clamp(m_pos + rows, -1, m_rows);
        return;
    }
    const int step = rows > 0 ? 1 : -1;
    // Each step also passes over the deleted rows behind it. With rows 0 to 4 and row 1 deleted,
    // Move(2) from row 0 goes to 2 and then to 3.
    for (int k = 0; k != rows && m_pos >= 0 && m_pos < m_rows; k += step) {
        m_pos += step;
        if (step > 0)
            skipForward();
        else
            skipBackward();
    }
}

int clsRecordset::RecordCount() const
{
    requireOpen();
    return m_rows - m_deletedCount;
}

// Counts the visible rows ahead of a stored row by binary search, which works because the index is
// built in ascending order. With row 1 of 0 to 4 deleted the index is 0, 2, 3, 4, so row 3 has 2
// rows before it and AbsolutePosition answers 3.
int clsRecordset::visibleBefore(int index) const
{
    if (m_deletedCount == 0)
        return index;
    rowIndexOfVisible(0); // builds the index
    return int(std::lower_bound(m_visibleIndex.begin(), m_visibleIndex.end(), index) - m_visibleIndex.begin());
}

// Translates a 0-based visible row into an index into the stored rows, or -1 when out of range.
// The index is built on first need and must be marked invalid whenever a row is added or deleted.
int clsRecordset::rowIndexOfVisible(int visibleRow) const
{
    if (m_deletedCount == 0)
        return (visibleRow >= 0 && visibleRow < m_rows) ? visibleRow : -1;
    if (!m_visibleIndexValid) {
        m_visibleIndex.clear();
        for (int i = 0; i < m_rows; ++i)
            if (!m_deleted[i])
                m_visibleIndex.push_back(i);
        m_visibleIndexValid = true;
    }
    return (visibleRow >= 0 && visibleRow < int(m_visibleIndex.size())) ? m_visibleIndex[visibleRow] : -1;
}

int clsRecordset::AbsolutePosition() const
{
    requireOpen();
    if (m_editMode == adEditAdd || RecordCount() == 0)
        return adPosUnknown;
    if (m_pos < 0)
        return adPosBOF;
    if (m_pos >= m_rows)
        return adPosEOF;
    // A row just deleted stays the position until the next move, but has no number of its own.
    if (m_deleted[m_pos])
        return adPosUnknown;
    return visibleBefore(m_pos) + 1;
}

void clsRecordset::setAbsolutePosition(int position)
{
    requireOpen();
    // The target is looked up before leaveRow, so a bad position raises without saving anything.
    // The row found stays right after the save, since a new row is only appended at the end.
    const int row = rowIndexOfVisible(position - 1);
    if (row < 0)
        raise(3001, QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in conflict "
                                   "with one another."));
    leaveRow();
    m_pos = row;
}

// ---- Fields ----

QString clsRecordset::FieldName(int index) const
{
    requireOpen();
    if (index < 0 || index >= int(m_columns.size()))
        raise(qm::dcu::kErrItemNotFound,
              QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    return m_columns[index].name;
}

// Tries an exact match, then one ignoring case, then "table.column"; the first column that fits
// wins. When two joined tables both deliver ID, "ID" means the leftmost, and the other is reached
// by its real table name in front, not by the query's alias. Answers -1 when nothing fits.
int clsRecordset::FieldIndex(const QString& name) const
{
    for (int i = 0; i < int(m_columns.size()); ++i)
        if (m_columns[i].name == name)
            return i;
    for (int i = 0; i < int(m_columns.size()); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) {
        const QString table = name.left(dot);
        const QString column = name.mid(dot + 1);
        for (int i = 0; i < int(m_columns.size()); ++i)
            if (m_columns[i].tableName.compare(table, Qt::CaseInsensitive) == 0
                && (m_columns[i].originName.compare(column, Qt::CaseInsensitive) == 0
                    || m_columns[i].name.compare(column, Qt::CaseInsensitive) == 0))
                return i;
    }
    return -1;
}

void clsRecordset::requireOpen() const
{
    if (!m_open)
        raise(qm::dcu::kErrObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
}

bool clsRecordset::currentRow() const
{
    return m_pos >= 0 && m_pos < m_rows && !m_deleted[m_pos];
}

// A row being added passes although it has no stored position yet.
void clsRecordset::requireRow() const
{
    requireOpen();
    if (m_editMode == adEditAdd)
        return;
    if (!currentRow())
        raiseNoRow();
}

int clsRecordset::requireField(const QString& name) const
{
    requireOpen();
    const int i = FieldIndex(name);
    if (i < 0)
        raise(qm::dcu::kErrItemNotFound,
              QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    return i;
}

QVariant clsRecordset::Fields(const QString& name) const
{
    return Fields(requireField(name));
}

QVariant clsRecordset::Fields(int index) const
{
    requireOpen();
    if (index < 0 || index >= int(m_columns.size()))
        raise(qm::dcu::kErrItemNotFound,
              QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    requireRow();
    // An assigned value is visible to the reader before it is saved.
    if (m_editMode != adEditNone && m_editDirty[index])
        return m_editValues[index];
    // Fields of a new row that were not assigned read as null; the defaults of the table are known
    // only after Update.
    if (m_editMode == adEditAdd)
        return qm::dcu::nullValue();
    return m_values[size_t(m_pos) * m_columns.size() + index];
}

// Takes a visible row number and leaves the current position alone. It shows saved values, not
// pending ones, and answers an invalid QVariant instead of raising when the row or column is out
// of range.
QVariant clsRecordset::value(int row, int column) const
{
    const int r = rowIndexOfVisible(row);
    if (!m_open || r < 0 || column < 0 || column >= int(m_columns.size()))
        return QVariant();
    return m_values[size_t(r) * m_columns.size() + column];
}

const ColumnInfo* clsRecordset::FieldColumn(int index) const
{
    if (index < 0 || index >= int(m_columns.size()))
        return nullptr;
    return m_columns[index].info;
}

bool clsRecordset::isFieldUpdatable(int index) const
{
    if (!m_open || index < 0 || index >= int(m_columns.size()))
        return false;
    return m_columns[index].table >= 0;
}

// `row` indexes the stored rows, deleted ones included. The answer is -1 when the key is empty, as
// for the unmatched side of an outer join; setFields then refuses the field because there is no
// base row to change.
qint64 clsRecordset::rowidOf(int row, int table) const
{
    if (m_hiddenRowid)
        return m_rowids[row];
    const int key = m_tables[table].keyColumn;
    const QVariant v = m_values[size_t(row) * m_columns.size() + key];
    if (qm::dcu::isNullOrEmpty(v))
        return -1;
    bool ok = false;
    const qint64 id = v.toLongLong(&ok);
    return ok ? id : -1;
}

void clsRecordset::setFields(const QString& name, const QVariant& value)
{
    setFields(requireField(name), value);
}

void clsRecordset::setFields(int index, const QVariant& value)
{
    requireOpen();
    if (index < 0 || index >= int(m_columns.size()))
        raise(qm::dcu::kErrItemNotFound,
              QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    requireRow();
    const Column& c = m_columns[index];
    // The rowid test is skipped for a new row, because m_pos still points at the row that was
    // current before AddNew.
    if (c.table < 0 || !c.info || (m_editMode != adEditAdd && rowidOf(m_pos, c.table) < 0))
        raise(qm::dcu::kErrReadOnly,
              QStringLiteral("Field '%1' cannot be updated; the field or the recordset is read-only.").arg(c.name));
    QVariant converted;
    DbError err;
    // Conversion comes before any change of the edit state, so a refused value leaves earlier
    // pending values as they were and starts no edit.
    if (!qm::dcu::convertForColumn(*c.info, value, &converted, &err))
        raise(err);
    if (m_editMode == adEditNone) {
        m_editMode = adEditInProgress;
        m_editValues.assign(m_columns.size(), QVariant());
        m_editDirty.assign(m_columns.size(), 0);
    }
    m_editValues[index] = converted;
    // The flag, not the value, tells that a field was assigned; this way a field set to null is
    // written and an untouched one is not.
    m_editDirty[index] = 1;
}

// ---- Editing ----

bool clsRecordset::canAddOrDelete() const
{
    // Adding and deleting need one unambiguous base table. A join is refused even when only one of
    // its tables is writable; columns computed by an expression do not matter.
    if (!m_open || m_tables.size() != 1)
        return false;
    for (const Column& c : m_columns)
        if (!c.tableName.isEmpty() && c.table != 0)
            return false;
    return true;
}

void clsRecordset::resetEdit()
{
    m_editMode = adEditNone;
    m_editValues.clear();
    m_editDirty.clear();
}

void clsRecordset::AddNew()
{
    requireOpen();
    if (!canAddOrDelete())
        raise(qm::dcu::kErrReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
    // Saves a pending change, which may itself be a new row, before the position is remembered for
    // CancelUpdate. Nothing of the new row reaches the table until Update.
    leaveRow();
    m_posBeforeAdd = m_pos;
    m_editMode = adEditAdd;
    m_editValues.assign(m_columns.size(), QVariant());
    m_editDirty.assign(m_columns.size(), 0);
}

void clsRecordset::CancelUpdate()
{
    if (m_editMode == adEditAdd)
        m_pos = m_posBeforeAdd;
    resetEdit();
}

// Does nothing when no change is pending. The edit state is cleared only after the write
// succeeded, so after a raised error the caller can correct the values and try again, or call
// CancelUpdate.
void clsRecordset::Update()
{
    requireOpen();
    if (m_editMode == adEditNone)
        return;
    if (!m_connection || !m_connection->isOpen())
        raise(qm::dcu::kErrObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    if (m_editMode == adEditAdd)
        writeNewRow();
    else
        writeEdit();
    resetEdit();
}

// Reads one table's columns of a row back after a write, so that the snapshot shows what the table
// really holds, including column defaults and trigger changes. It never raises: when the row
// cannot be read, the values in memory stay as they are.
void clsRecordset::refreshRow(int row, int table, qint64 rowid)
{
    QStringList names;
    std::vector<int> indexes;
    for (int i = 0; i < int(m_columns.size()); ++i) {
        if (m_columns[i].table == table) {
            names.append(qm::dcu::quoteIdentifier(m_columns[i].originName));
            indexes.push_back(i);
        }
    }
    if (names.isEmpty())
        return;
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_=?")
                            .arg(names.join(QLatin1Char(',')), qm::dcu::quoteIdentifier(m_tables[table].info->name));
    DbError err;
    sqlite3_stmt* s = m_connection->statement(sql, &err);
    if (!s)
        return;
    sqlite3_bind_int64(s, 1, rowid);
    if (sqlite3_step(s) == SQLITE_ROW) {
        // The k-th selected column belongs to field indexes[k]; both lists were filled in the same
        // loop.
        for (int k = 0; k < int(indexes.size()); ++k)
            m_values[size_t(row) * m_columns.size() + indexes[k]] = qm::dcu::columnValue(s, k);
    }
    sqlite3_reset(s);
}

// Inserts only the assigned fields, leaving the rest to the table's defaults, then appends the row
// to the snapshot and makes it current. It goes to the end whatever the query's sort order or
// condition.
void clsRecordset::writeNewRow()
{
    const Table& t = m_tables[0];
    QStringList names, marks;
    QVariantList values;
    for (int i = 0; i < int(m_columns.size()); ++i) {
        if (!m_editDirty[i])
            continue;
        names.append(qm::dcu::quoteIdentifier(m_columns[i].originName));
        marks.append(QStringLiteral("?"));
        values.append(m_editValues[i]);
    }
    const QString table = qm::dcu::quoteIdentifier(t.info->name);
    // SQLite accepts no empty column list, so a row without assigned fields needs the DEFAULT
    // VALUES form.
    const QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                              .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    DbError err;
    if (!m_connection->exec(sql, values, &err))
        raise(err);
    // Must be read right after the INSERT, before another one on this connection replaces it.
    const qint64 rowid = sqlite3_last_insert_rowid(m_connection->handle());
    const size_t cols = m_columns.size();
    // Values, rowids, deletion flags and m_rows have to grow together, as they share the row
    // index.
    m_values.grow(cols, qm::dcu::nullValue());
    if (m_hiddenRowid)
        m_rowids.push_back(rowid);
    m_deleted.push_back(0);
    const int row = m_rows++;
    m_visibleIndexValid = false;
    // The key is stored before the read-back, so the row can still be found for later edits if
    // that read fails.
    if (t.keyColumn >= 0)
        m_values[size_t(row) * cols + t.keyColumn] = QVariant(qlonglong(rowid));
    refreshRow(row, 0, rowid);
    m_pos = row;
}

void clsRecordset::writeEdit()
{
    // Group the pending values by base table; several tables are written in one savepoint.
    std::vector<int> tables;
    for (int i = 0; i < int(m_columns.size()); ++i)
        if (m_editDirty[i] && std::find(tables.begin(), tables.end(), m_columns[i].table) == tables.end())
            tables.push_back(m_columns[i].table);
    const bool several = tables.size() > 1;
    DbError err;
    // A single UPDATE is undone by SQLite itself when it fails; only several need the savepoint to
    // succeed or fail as one.
    if (several && !m_connection->exec(QStringLiteral("SAVEPOINT qm_rs_update"), {}, &err))
        raise(err);
    std::vector<std::pair<int, qint64>> written;
    for (int t : tables) {
        const qint64 rowid = rowidOf(m_pos, t);
        QStringList sets;
        QVariantList values;
        qint64 newRowid = rowid;
        const int alias = m_tables[t].info->rowidAlias;
        for (int i = 0; i < int(m_columns.size()); ++i) {
            if (!m_editDirty[i] || m_columns[i].table != t)
                continue;
            sets.append(qm::dcu::quoteIdentifier(m_columns[i].originName) + QStringLiteral("=?"));
            values.append(m_editValues[i]);
            // Assigning the key column changes the rowid. When key 7 becomes 12, the UPDATE still
            // looks for 7, but the row must be read back and remembered as 12.
            if (alias >= 0 && m_columns[i].info == &m_tables[t].info->columns[alias] && !m_editValues[i].isNull())
                newRowid = m_editValues[i].toLongLong();
        }
        // Bound last, because its placeholder stands in the WHERE clause after those of the SET
        // list.
        values.append(QVariant(qlonglong(rowid)));
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_=?")
                                .arg(qm::dcu::quoteIdentifier(m_tables[t].info->name), sets.join(QLatin1Char(',')));
        if (!m_connection->exec(sql, values, &err)) {
            if (several) {
                DbError ignored;
                // ROLLBACK TO undoes the writes but keeps the savepoint open, so RELEASE has to
                // follow. Both use their own error object to keep the one that is raised.
                m_connection->exec(QStringLiteral("ROLLBACK TO qm_rs_update"), {}, &ignored);
                m_connection->exec(QStringLiteral("RELEASE qm_rs_update"), {}, &ignored);
            }
            raise(err);
        }
        written.emplace_back(t, newRowid);
    }
    if (several && !m_connection->exec(QStringLiteral("RELEASE qm_rs_update"), {}, &err))
        raise(err);
    // The snapshot is updated only once all tables are written, so a failure half way leaves no
    // undone value in memory.
    for (const auto& [t, rowid] : written) {
        if (m_hiddenRowid)
            m_rowids[m_pos] = rowid;
        refreshRow(m_pos, t, rowid);
    }
}

void clsRecordset::Delete()
{
    requireOpen();
    if (!canAddOrDelete())
        raise(qm::dcu::kErrReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
    // A new row that was never saved exists only in the edit buffer, so dropping it is enough.
    if (m_editMode == adEditAdd) {
        CancelUpdate();
        return;
    }
    requireRow();
    // Pending changes to the row are discarded, as saving them just before the DELETE would be
    // pointless.
    resetEdit();
    const qint64 rowid = rowidOf(m_pos, 0);
    if (rowid < 0)
        raiseNoRow();
    DbError err;
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE _rowid_=?").arg(qm::dcu::quoteIdentifier(m_tables[0].info->name));
    if (!m_connection->exec(sql, {QVariant(qlonglong(rowid))}, &err))
        raise(err);
    // The row is only marked, which keeps the indexes of all other rows valid. The position stays
    // on it, so reading a field raises until the caller moves; MoveNext then goes to the next
    // visible row.
    m_deleted[m_pos] = 1;
    ++m_deletedCount;
    m_visibleIndexValid = false;
}
