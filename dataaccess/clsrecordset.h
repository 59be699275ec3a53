// The recordset of the data-access object: a static snapshot of a query's rows that callers move through,
// read by field name or index, and edit. Changes are written back to the base table by rowid.
//
// Writable columns: in a single-table SELECT the layer adds the table's rowid itself, so every column that
// comes straight from the table can be edited. In a joined result a table's columns are writable when that
// table's INTEGER PRIMARY KEY is in the result; the other columns, and computed ones, are read-only.
// Rows added with AddNew go to the one base table of a single-table result.
//
// Operations that ADO would raise on (reading a closed recordset, no current row, an unknown field, a
// refused save) throw qm::QmError after setting the current error.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <new>
#include <vector>

struct sqlite3_stmt;

namespace qm::dcu {
class Connection;
struct ColumnInfo;
struct TableInfo;
struct DbError;
} // namespace qm::dcu

class clsRecordset {
public:
    // EditMode values.
    enum EditModeEnum { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };
    // AbsolutePosition values that are not row numbers.
    enum PositionEnum { adPosUnknown = -1, adPosBOF = -2, adPosEOF = -3 };
    // State values.
    enum StateEnum { adStateClosed = 0, adStateOpen = 1 };

    clsRecordset();
    ~clsRecordset();
    clsRecordset(const clsRecordset&) = delete;
    clsRecordset& operator=(const clsRecordset&) = delete;

    // ---- State ----
    int State() const { return m_open ? adStateOpen : adStateClosed; }
    bool isOpen() const { return m_open; }
    // Closes the recordset; a pending edit is discarded. Closing a closed recordset does nothing.
    void Close();
    // The command text that opened the recordset.
    QString Source() const { return m_source; }

    // ---- Position ----
    // True after the last row (and on an empty result). (Named Eof because EOF is a C macro.)
    bool Eof() const;
    // True before the first row (and on an empty result).
    bool Bof() const;
    void MoveFirst();
    void MoveLast();
    // Raises 3021 when already at EOF.
    void MoveNext();
    // Raises 3021 when already at BOF.
    void MovePrevious();
    // Moves `rows` rows from the current one; past either end it stops at BOF or EOF.
    void Move(int rows);
    // 1-based number of the current row; adPosBOF, adPosEOF, or adPosUnknown on an empty result.
    int AbsolutePosition() const;
    void setAbsolutePosition(int position);
    // The number of rows (rows deleted through this recordset no longer count).
    int RecordCount() const;

    // ---- Fields ----
    int FieldCount() const { return int(m_columns.size()); }
    QString FieldName(int index) const;
    // The index of a field by name, case-insensitive; "table.column" also matches. -1 when none.
    int FieldIndex(const QString& name) const;
    bool HasField(const QString& name) const { return FieldIndex(name) >= 0; }
    // Value of a field of the current row (the pending value while editing). SQL NULL reads as a null
    // QVariant (valid, isNull()). Raises 3265 for an unknown field, 3021 without a current row.
    QVariant Fields(const QString& name) const;
    QVariant Fields(int index) const;
    QVariant operator[](const QString& name) const { return Fields(name); }
    // Assigns a field of the current row, starting an edit when none is pending (written by Update). The
    // value is checked against the column's declared type and size: raises 13 (type mismatch), 6
    // (overflow), 3163 (text too long) or 3027 (read-only field) and leaves the field unchanged.
    void setFields(const QString& name, const QVariant& value);
    void setFields(int index, const QVariant& value);
    // True when the field can be edited (it comes straight from a base table whose row is known).
    bool isFieldUpdatable(int index) const;
    // The declared column of a field, or null for computed fields.
    const qm::dcu::ColumnInfo* FieldColumn(int index) const;

    // Raw access for list models: row 0..RecordCount()-1 in snapshot order, independent of the position.
    QVariant value(int row, int column) const;

    // ---- Editing ----
    int EditMode() const { return m_editMode; }
    // True when rows can be added and deleted (one base table with its rowid known).
    bool canAddOrDelete() const;
    // Starts a new row (the columns not set take the table's defaults). Raises 3027 when not allowed.
    void AddNew();
    // Writes the pending new row or edit to the data file and refreshes the row from it (keys and defaults
    // become visible). Does nothing when no edit is pending. On failure the edit stays pending and the
    // error is raised.
    void Update();
    // Discards the pending new row or edit.
    void CancelUpdate();
    // Deletes the current row from its base table. The row stays current (reading it raises 3021) until
    // the next move; moves skip it.
    void Delete();

    // ---- Used by the data-access object ----
    // Runs a prepared statement and takes its rows. `rowidInjected`: column 0 is the rowid of the single
    // base table and is hidden.
    bool openFrom(std::shared_ptr<qm::dcu::Connection> connection, sqlite3_stmt* stmt, bool rowidInjected,
                  const QString& source, qm::dcu::DbError* error);

private:
    struct Column {
        QString name;
        QString tableName;  // base table, empty for computed columns
        QString originName; // column of the base table
        int table = -1;     // index into m_tables, -1 when not writable
        const qm::dcu::ColumnInfo* info = nullptr;
    };
    struct Table {
        QString name;
        std::shared_ptr<const qm::dcu::TableInfo> info;
        int keyColumn = -1; // result column holding the rowid alias; -1 when the rowid is held separately
    };

    bool currentRow() const;
    int visibleBefore(int index) const;
    int rowIndexOfVisible(int visibleRow) const;
    void requireOpen() const;
    void requireRow() const;
    int requireField(const QString& name) const;
    void skipForward();
    void skipBackward();
    void leaveRow();
    qint64 rowidOf(int row, int table) const;
    void refreshRow(int row, int table, qint64 rowid);
    void writeNewRow();
    void writeEdit();
    void resetEdit();

    std::shared_ptr<qm::dcu::Connection> m_connection;
    bool m_open = false;
    QString m_source;
    std::vector<Column> m_columns;
    std::vector<Table> m_tables;
    bool m_hiddenRowid = false; // m_rowids holds the single table's rowid per row
    // The snapshot's values, row-major (rows * columns), in fixed pages: a large result grows without
    // moving what it already holds.
    class ValueStore {
    public:
        ValueStore() = default;
        ~ValueStore() { clear(); }
        ValueStore(const ValueStore&) = delete;
        ValueStore& operator=(const ValueStore&) = delete;
        QVariant& operator[](size_t i) { return page(i >> kShift)[i & kMask]; }
        const QVariant& operator[](size_t i) const { return page(i >> kShift)[i & kMask]; }
        size_t size() const { return m_size; }
        void push_back(QVariant&& v)
        {
            if ((m_size & kMask) == 0 && (m_size >> kShift) == m_pages.size())
                m_pages.emplace_back(new Cell[kPage]);
            new (&(*this)[m_size]) QVariant(std::move(v));
            ++m_size;
        }
        void grow(size_t count, const QVariant& fill)
        {
            for (size_t k = 0; k < count; ++k)
                push_back(QVariant(fill));
        }
        void clear()
        {
            for (size_t i = 0; i < m_size; ++i)
                (*this)[i].~QVariant();
            m_pages.clear();
            m_pages.shrink_to_fit();
            m_size = 0;
        }

    private:
        static constexpr size_t kShift = 12;
        static constexpr size_t kPage = size_t(1) << kShift;
        static constexpr size_t kMask = kPage - 1;
        struct Cell {
            alignas(QVariant) unsigned char bytes[sizeof(QVariant)];
        };
        QVariant* page(size_t p) const { return std::launder(reinterpret_cast<QVariant*>(m_pages[p].get())); }
        std::vector<std::unique_ptr<Cell[]>> m_pages;
        size_t m_size = 0;
    };
    ValueStore m_values;
    std::vector<qint64> m_rowids;   // one per row when m_hiddenRowid
    std::vector<char> m_deleted;
    int m_rows = 0;
    int m_deletedCount = 0;
    int m_pos = -1; // -1 = BOF, m_rows = EOF
    mutable std::vector<int> m_visibleIndex; // visible row -> snapshot row, built when rows were deleted
    mutable bool m_visibleIndexValid = false;

    int m_editMode = adEditNone;
    int m_posBeforeAdd = -1;
    std::vector<QVariant> m_editValues;
    std::vector<char> m_editDirty;
};
