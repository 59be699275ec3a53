// The connection under the data-access object: the SQLCipher handle, the shared lock on the data file, the
// statement cache and the column catalogue, plus the value conversions between QVariant and SQLite.
//
// Internal to qm_dcu except for ColumnInfo, which callers may read through clsADOAccess::ColumnCatalogue.
#pragma once
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class clsRecordset;

namespace qm::dcu {

// One column of a table as the data file declares it (read back with PRAGMA table_info).
struct ColumnInfo {
    // How values are checked and converted when a field is set; taken from the declared type.
    enum class Kind {
        Integer,  // Long: 32-bit whole number (INTEGER, INT)
        SmallInt, // Integer: 16-bit whole number (SMALLINT)
        Byte,     // Byte: 0 to 255 (TINYINT, BYTE)
        BigInt,   // 64-bit whole number (BIGINT)
        Real,     // Double (REAL, DOUBLE, FLOAT)
        Currency, // Currency: a double rounded to 4 places (CURRENCY, MONEY)
        Date,     // Date/Time: REAL holding the OLE automation date (DATE, DATETIME)
        YesNo,    // Yes/No: 0 or 1 (BOOLEAN, YESNO, BIT)
        Text,     // Text(n): at most `size` characters (VARCHAR(n), CHAR(n), TEXT(n))
        Memo,     // text of any length (TEXT, MEMO, CLOB)
        Numeric,  // any other declared type with numeric affinity
        Blob      // no declared type, or BLOB: stored as given
    };
    int cid = 0;
    QString name;
    QString declaredType;
    Kind kind = Kind::Blob;
    int size = 0; // the defined size of a Text column in characters; 0 = no limit
    bool notNull = false;
    bool primaryKey = false;
    QString defaultValue; // the declared default as SQL text, empty when none

    bool isText() const { return kind == Kind::Text || kind == Kind::Memo; }
};

// The catalogue entry of one table.
struct TableInfo {
    QString name;
    QList<ColumnInfo> columns;
    int rowidAlias = -1; // index in `columns` of the INTEGER PRIMARY KEY column (the rowid), else -1
    QHash<QString, int> byLowerName;

    const ColumnInfo* column(const QString& name) const
    {
        const auto it = byLowerName.constFind(name.toLower());
        return it == byLowerName.cend() ? nullptr : &columns[*it];
    }
};

// Result of a failed SQLite call, in the form the object reports it (negative number, provider text).
struct DbError {
    long number = 0;
    QString description;
    bool failed() const { return number != 0; }
};

// The change stamp of `table`: rows of it changed through any connection of this process plus the
// connections opened (see clsADOAccess::TableChangeStamp).
quint64 tableChangeStamp(const QString& table);

// The page cache a connection sets for a data file of `fileSize` bytes, in KiB: the file's size, at least
// SQLite's default 2 MB and at most 64 MB.
qint64 pageCacheKiB(qint64 fileSize);

// The open SQLCipher connection. Shared by the object and the recordsets opened on it; closing it closes
// them all.
class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens `fullName` (which must exist) with `password`, takes the shared lock and checks the key.
    // `readOnly` opens the file for reading only: every write then fails in the engine itself.
    bool open(const QString& fullName, const QString& password, DbError* error, bool readOnly = false);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    sqlite3* handle() const { return m_db; }
    QString fileName() const { return m_fileName; }

    // A prepared statement for `sql`, reset and with its bindings cleared, kept until the connection
    // closes. Null with `error` set when the text cannot be prepared.
    sqlite3_stmt* statement(const QString& sql, DbError* error);
    // A statement that is not cached (for texts that run once).
    sqlite3_stmt* prepareOnce(const QString& sql, DbError* error, QString* tail = nullptr);

    // Runs a statement that returns no rows, with bound values.
    bool exec(const QString& sql, const QVariantList& params, DbError* error);
    // Steps a prepared statement with its values bound to its end and resets it; false with `error` set
    // when it fails.
    bool run(sqlite3_stmt* stmt, DbError* error);

    // The catalogue entry of `table` (case-insensitive), or null when there is no such table.
    std::shared_ptr<const TableInfo> table(const QString& table);
    void clearCatalogue();
    void dropStatements();

    DbError lastError() const;

    // Recordsets opened on this connection; closing the connection closes them.
    void attach(clsRecordset* rs) { m_recordsets.insert(rs); }
    void detach(clsRecordset* rs) { m_recordsets.remove(rs); }

    // Called with each statement's text as it is prepared or taken from the cache (empty: none).
    std::function<void(const QString&)> statementHook;

    // What AddRecord worked out for its last table and list of names (the INSERT text, the column of each
    // name, the key), kept while they repeat: an import adds thousands of rows with the same names.
    struct InsertPlan {
        QString table;
        QStringList names;
        QString key;
        std::shared_ptr<const TableInfo> info;
        std::vector<int> columnOfName; // index in info->columns, -1 for a name the table lacks
        std::vector<char> columnsSet;  // the columns the INSERT text names
        QString sql;
        sqlite3_stmt* statement = nullptr; // the prepared `sql`, owned by the statement cache (null once dropped)
        int keyColumn = -1;            // index in info->columns, -1 when the key is no column
        bool keyIsRowid = false;
        QString keySql;                // reads a key that is not the rowid
        // Room for one row's values, kept so that a run of rows allocates it once. A value whose type the
        // column takes as it stands is bound from the caller's list (its index in `rowSource`), any other
        // one from its converted copy in `rowValues`.
        std::vector<QVariant> rowValues;
        std::vector<int> rowSource;
        std::vector<char> rowSet;
    };
    InsertPlan insertPlan;

    // Transaction depth of the object's begin/commit/rollback (0 when none is open).
    int transactionDepth = 0;
    // SELECT texts to which the rowid cannot be added (joins, sub-queries): not tried again.
    QSet<QString> noRowid;

private:
    sqlite3_stmt* prepare(const QString& sql, DbError* error, QString* tail);

    sqlite3* m_db = nullptr;
    int m_lockFd = -1;
    QString m_fileName;
    QHash<QString, sqlite3_stmt*> m_statements;
    QHash<QString, std::shared_ptr<const TableInfo>> m_tables;
    QSet<clsRecordset*> m_recordsets;
};

// SQLite value of column `i` of the current row: NULL -> a null QVariant (valid, isNull()), INTEGER -> int
// when it fits in 32 bits else qlonglong, REAL -> double, TEXT -> QString, BLOB -> QByteArray.
QVariant columnValue(sqlite3_stmt* stmt, int i);
// The same for a column whose storage class `type` (SQLITE_INTEGER, ...) has been read already.
QVariant columnValue(sqlite3_stmt* stmt, int i, int type);
// Binds one value: null or invalid -> NULL, bool -> 1/0, whole numbers -> INTEGER, floating -> REAL,
// QDate/QDateTime -> the OLE date, QByteArray -> BLOB, everything else -> TEXT.
int bindValue(sqlite3_stmt* stmt, int index, const QVariant& value);
// Binds a list to ?1..?n; fails (without binding) when the count differs from the statement's.
bool bindAll(sqlite3_stmt* stmt, const QVariantList& params, DbError* error);

// Converts `in` to what `column` stores, as the data file's own conversion would; false with a message
// when the column's type cannot take the value, or a text is longer than the column's size.
bool convertForColumn(const ColumnInfo& column, const QVariant& in, QVariant* out, DbError* error);

// The null value of the data layer: a valid QVariant holding nullptr (isNull() is true).
QVariant nullValue();
bool isNullOrEmpty(const QVariant& v);

// "[name]" with any ']' doubled: a safe identifier quote that never turns into a string literal.
QString quoteIdentifier(const QString& name);

// Error numbers of the data layer's own failures (the provider's own errors are negative SQLite codes).
inline constexpr long kErrNoCurrentRecord = 3021;
inline constexpr long kErrItemNotFound = 3265;
inline constexpr long kErrObjectClosed = 3704;
inline constexpr long kErrReadOnly = 3027;
inline constexpr long kErrTypeMismatch = 13;
inline constexpr long kErrFieldTooSmall = 3163;
inline constexpr long kErrOverflow = 6;
inline constexpr long kErrFileInUse = 3045;
inline constexpr long kErrFileNotFound = 3024;
inline constexpr long kErrExtraText = 3142;
inline constexpr long kErrParameters = 3061;

} // namespace qm::dcu
