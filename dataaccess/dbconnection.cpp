// The SQLCipher connection under the data-access object: opening and keying the file, the shared lock that
// keeps compaction away, cached statements, the column catalogue and QVariant <-> SQLite conversions.
#include "dbconnection.h"
#include "clsrecordset.h"
#include "oledate.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <string>
#include <unordered_map>
#include <sys/file.h>
#include <unistd.h>

namespace qm::dcu {

namespace {

// Has to run before the next call on the same handle, since SQLite keeps only the latest error.
// The extended code is preferred and negated: a unique-constraint failure (2067) is reported as
// -2067. With no handle, or when the handle holds no error, `rc` itself supplies the number.
DbError errorOf(sqlite3* db, int rc)
{
    DbError e;
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    e.number = -long(ext ? ext : rc);
    e.description = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return e;
}

// Callers may pass a null `error` when they only need the true/false result.
void setError(DbError* error, long number, const QString& text)
{
    if (error) {
        error->number = number;
        error->description = text;
    }
}

// Works by substring, so the order of the tests matters: "BIGINT", "SMALLINT" and "TINYINT" also
// contain "INT" and must be tried before it. `size` is reset to 0 and set only for text types that
// carry a length.
ColumnInfo::Kind kindOf(const QString& declared, int* size)
{
    const QString t = declared.toUpper();
    *size = 0;
    static const QRegularExpression sizeRe(QStringLiteral("\\(\\s*(\\d+)"));
    if (t.contains(QLatin1String("BIGINT")))
        return ColumnInfo::Kind::BigInt;
    if (t.contains(QLatin1String("SMALLINT")))
        return ColumnInfo::Kind::SmallInt;
    if (t.contains(QLatin1String("TINYINT")) || t == QLatin1String("BYTE"))
        return ColumnInfo::Kind::Byte;
    if (t.contains(QLatin1String("INT")))
        return ColumnInfo::Kind::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT"))
        || t.contains(QLatin1String("MEMO"))) {
        // The length decides between the two text kinds: "VARCHAR(50)" gives Text with size 50,
        // while a bare "TEXT" gives Memo with size 0.
        const auto m = sizeRe.match(t);
        if (m.hasMatch()) {
            *size = m.captured(1).toInt();
            return ColumnInfo::Kind::Text;
        }
        return ColumnInfo::Kind::Memo;
    }
    if (t.isEmpty() || t.contains(QLatin1String("BLOB")))
        return ColumnInfo::Kind::Blob;
    if (t.contains(QLatin1String("BOOL")) || t.contains(QLatin1String("YESNO")) || t == QLatin1String("BIT"))
        return ColumnInfo::Kind::YesNo;
    if (t.contains(QLatin1String("CURRENCY")) || t.contains(QLatin1String("MONEY")))
        return ColumnInfo::Kind::Currency;
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        return ColumnInfo::Kind::Date;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return ColumnInfo::Kind::Real;
    return ColumnInfo::Kind::Numeric;
}

} // namespace

namespace {
// Bool is left out on purpose of the callers: bindValue, numberOf and the text conversion each
// treat it separately, for instance as "True" rather than 1 in a text column.
bool isWholeNumberType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}
} // namespace

QVariant nullValue()
{
    return QVariant::fromValue(nullptr);
}

// An empty but non-null text does not count as null here, so it is bound as a zero-length TEXT and
// not as NULL.
bool isNullOrEmpty(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

QString quoteIdentifier(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char(']'), QLatin1String("]]"));
    return QLatin1Char('[') + n + QLatin1Char(']');
}

namespace {

// Row changes per table (lower-case name) and connections opened, over every connection of the process.
struct ChangeCounts {
    // Guards the map only. The counter that is handed out is atomic and is used after the lock is
    // released.
    std::mutex lock;
    std::unordered_map<std::string, std::atomic<quint64>> tables;
    std::atomic<quint64> opens{0};

    // Creates the counter at zero on first use. Entries are not erased, which countRowChange
    // relies on when it keeps a pointer to one between calls.
    std::atomic<quint64>& counter(const std::string& lowerName)
    {
        const std::lock_guard<std::mutex> guard(lock);
        return tables[lowerName]; // nodes stay where they are when the map grows
    }
};

ChangeCounts& changeCounts()
{
    static ChangeCounts counts;
    return counts;
}

// Folds only A to Z, as SQLite does when it compares names; other UTF-8 bytes pass unchanged. Both
// the hook and tableChangeStamp go through it, so "Orders" and "ORDERS" share one counter.
std::string lowerAscii(const char* name)
{
    std::string s(name ? name : "");
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// SQLite's update hook: one call per row written. The last table's counter is kept at hand, since writes
// come in runs on one table.
void countRowChange(void*, int, const char*, const char* table, sqlite3_int64)
{
    // Thread-local, so writers on different threads do not need a lock for the remembered name and
    // counter.
    thread_local std::string lastName;
    thread_local std::atomic<quint64>* lastCounter = nullptr;
    if (!table)
        return;
    // Compares the spelling as SQLite passes it. A different spelling of the same table costs one
    // more lookup but ends at the same counter.
    if (!lastCounter || lastName != table) {
        lastName = table;
        lastCounter = &changeCounts().counter(lowerAscii(table));
    }
    // Counted as the row is written, not at commit, so a change that is later rolled back still
    // raises the stamp.
    lastCounter->fetch_add(1, std::memory_order_relaxed);
}

} // namespace

// Both parts only grow, so a caller can compare stamps for equality: 7 row changes and 2 opens
// give 9, and one more of either gives 10. The value is therefore not a row count, and asking
// about an unknown table simply starts its counter at zero.
quint64 tableChangeStamp(const QString& table)
{
    ChangeCounts& counts = changeCounts();
    return counts.counter(lowerAscii(table.toUtf8().constData())).load(std::memory_order_relaxed)
        + counts.opens.load(std::memory_order_relaxed);
}

qint64 pageCacheKiB(qint64 fileSize)
{
    constexpr qint64 kMaxKiB = 64 * 1024;
    constexpr qint64 kMinKiB = 2 * 1024; // SQLite's own default: never less
    // Rounds up to whole KiB before clamping: 1025 bytes count as 2 KiB and are then raised to
    // 2048. A 10 MiB file gives 10240, and a 100 MiB file is held at 65536.
    const qint64 fileKiB = (fileSize + 1023) / 1024;
    return std::clamp(fileKiB, kMinKiB, kMaxKiB);
}

Connection::~Connection()
{
    close();
}

// Nothing is stored in the members until every check has passed, so a failed call leaves the
// connection closed. Each failure path releases what was acquired up to that point.
bool Connection::open(const QString& fullName, const QString& password, DbError* error, bool readOnly)
{
    // Reopening ends the previous session first, including its recordsets and cached statements,
    // even if the new file then cannot be opened.
    close();
    const QByteArray path = QFile::encodeName(fullName);
    if (fullName.isEmpty() || !QFileInfo(fullName).isFile()) {
        setError(error, kErrFileNotFound, QStringLiteral("Could not find file '%1'.").arg(fullName));
        return false;
    }
    // The shared lock first: compaction holds it exclusively while it replaces the file.
    int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        setError(error, kErrFileNotFound, QStringLiteral("Could not open file '%1'.").arg(fullName));
        return false;
    }
    // LOCK_NB makes this fail at once instead of waiting for the exclusive holder. The lock
    // belongs to this descriptor, so `fd` has to stay open as long as the connection does.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        setError(error, kErrFileInUse, QStringLiteral("Could not use '%1'; file already in use.").arg(fullName));
        return false;
    }
    sqlite3* db = nullptr;
    // SQLITE_OPEN_CREATE is not given, so SQLite will not create a file that disappeared after the
    // check above.
    const int mode = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    int rc = sqlite3_open_v2(path.constData(), &db, mode | SQLITE_OPEN_FULLMUTEX, nullptr);
    // The key must be set before the first read of the file. With an empty password no key is set
    // and the file is read as a plain SQLite database.
    if (rc == SQLITE_OK && !password.isEmpty()) {
        const QByteArray key = password.toUtf8();
        rc = sqlite3_key(db, key.constData(), key.size());
    }
    if (rc == SQLITE_OK) {
        // Reading the schema proves the key; a wrong key reads as "file is not a database".
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    // The message belongs to the handle, so it is copied before the handle is closed.
    // sqlite3_open_v2 can return a handle even when it fails, which is why it is closed here too,
    // and before the lock goes.
    if (rc != SQLITE_OK) {
        if (error)
            *error = errorOf(db, rc);
        sqlite3_close(db);
        ::close(fd);
        return false;
    }
    // A statement that meets another connection's lock retries for up to 5 seconds before it fails
    // with SQLITE_BUSY.
    sqlite3_busy_timeout(db, 5000);
    // From here on calls return extended codes, so code that compares a result with a primary code
    // such as SQLITE_CONSTRAINT has to mask it with 0xff first.
    sqlite3_extended_result_codes(db, 1);
    // Synchronous commit, as the data file always had.
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    // The file keeps its small pages; with SQLite's default 2 MB cache, reads through an index on a large
    // file fetch the same pages again and again (several times slower than a scan).
    const QByteArray cache = QByteArrayLiteral("PRAGMA cache_size=-")
        + QByteArray::number(pageCacheKiB(QFileInfo(fullName).size()));
    sqlite3_exec(db, cache.constData(), nullptr, nullptr, nullptr);
    sqlite3_update_hook(db, &countRowChange, nullptr);
    // Raises the stamp of every table at once, so results remembered under an earlier stamp no
    // longer match after a connection is opened.
    changeCounts().opens.fetch_add(1, std::memory_order_relaxed);
    m_db = db;
    m_lockFd = fd;
    m_fileName = fullName;
    transactionDepth = 0;
    return true;
}

// The order matters: recordsets first, then cached statements, then the handle, because
// sqlite3_close refuses with SQLITE_BUSY while statements are still unfinalized. The file lock
// goes last, so compaction cannot start while the handle is open. Calling it on a closed
// connection does no harm.
void Connection::close()
{
    // Iterates over a copy, so a recordset that detaches itself while closing does not change the
    // set under the loop.
    const auto sets = m_recordsets;
    for (clsRecordset* rs : sets)
        rs->Close();
    m_recordsets.clear();
    dropStatements();
    clearCatalogue();
    if (m_db) {
        sqlite3_close(m_db); // an open transaction is rolled back
        m_db = nullptr;
    }
    if (m_lockFd >= 0) {
        ::flock(m_lockFd, LOCK_UN);
        ::close(m_lockFd);
        m_lockFd = -1;
    }
    transactionDepth = 0;
}

// Finalizes each cached statement, so a pointer obtained earlier from statement() must not be used
// after this call.
void Connection::dropStatements()
{
    // The plan only borrows its statement from the cache; left set, it would point at a finalized
    // statement.
    insertPlan.statement = nullptr;
    for (sqlite3_stmt* s : std::as_const(m_statements))
        sqlite3_finalize(s);
    m_statements.clear();
}

// The insert plan holds column indexes worked out from a catalogue entry, so it is discarded with
// the entries. Entries already handed out stay alive through their shared pointers but no longer
// follow the schema. Call this after a change to the table layout.
void Connection::clearCatalogue()
{
    m_tables.clear();
    insertPlan = InsertPlan();
}

DbError Connection::lastError() const
{
    return errorOf(m_db, sqlite3_errcode(m_db));
}

// The caller owns the result and must finalize it. The hook runs before preparation, so it also
// sees texts that then fail.
sqlite3_stmt* Connection::prepareOnce(const QString& sql, DbError* error, QString* tail)
{
    if (statementHook)
        statementHook(sql);
    return prepare(sql, error, tail);
}

sqlite3_stmt* Connection::prepare(const QString& sql, DbError* error, QString* tail)
{
    if (!m_db) {
        setError(error, kErrObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
        return nullptr;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* rest = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, &rest);
    if (rc != SQLITE_OK) {
        if (error)
            *error = errorOf(m_db, rc);
        sqlite3_finalize(stmt);
        return nullptr;
    }
    // SQLite reports success with a null statement for a text of blanks or comments only; that is
    // turned into an error so callers can rely on a non-null result.
    if (!stmt) {
        setError(error, -SQLITE_MISUSE, QStringLiteral("The command text holds no statement."));
        return nullptr;
    }
    // Filled before the check below, so the caller gets the remaining text even when the command
    // is then refused.
    if (tail)
        *tail = rest ? QString::fromUtf8(rest) : QString();
    // One statement per command: a second one after it (even a harmless one) is refused, so a text can
    // never smuggle in another statement. Trailing blanks, semicolons and comments are fine.
    if (rest && *rest) {
        sqlite3_stmt* next = nullptr;
        const char* after = nullptr;
        // The remainder is only compiled, not run. A null result with SQLITE_OK means blanks or
        // comments; a second statement or text that does not parse both count as extra, so "SELECT
        // 1; SELECT 2" is refused.
        const int rc2 = sqlite3_prepare_v2(m_db, rest, -1, &next, &after);
        const bool extra = rc2 != SQLITE_OK || next != nullptr;
        sqlite3_finalize(next);
        if (extra) {
            sqlite3_finalize(stmt);
            setError(error, kErrExtraText, QStringLiteral("Characters found after end of SQL statement."));
            return nullptr;
        }
    }
    return stmt;
}

// The cache owns the result, so callers must not finalize it. The key is the exact SQL text, and
// two users of the same text share one statement: a second request resets it under the first.
sqlite3_stmt* Connection::statement(const QString& sql, DbError* error)
{
    if (statementHook)
        statementHook(sql);
    if (sqlite3_stmt* s = m_statements.value(sql)) {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return s;
    }
    sqlite3_stmt* s = prepare(sql, error, nullptr);
    if (!s)
        return nullptr;
    // The whole cache is emptied when it is full, which invalidates pointers from earlier calls.
    // The new statement is not in the map yet and so survives: the 201st distinct text drops the
    // first 200 and becomes the only entry.
    if (m_statements.size() >= 200)
        dropStatements();
    m_statements.insert(sql, s);
    return s;
}

// Nothing is finalized here on any path, because the statement stays in the cache for the next
// call with the same text.
bool Connection::exec(const QString& sql, const QVariantList& params, DbError* error)
{
    sqlite3_stmt* s = statement(sql, error);
    if (!s)
        return false;
    if (!bindAll(s, params, error))
        return false;
    return run(s, error);
}

bool Connection::run(sqlite3_stmt* s, DbError* error)
{
    int rc;
    // Rows are stepped over and discarded, so a statement that does return some still runs to its
    // end.
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        // The error is read before the reset. Resetting on both paths matters for cached
        // statements: one left part-way would keep its read lock on the database.
        if (error)
            *error = errorOf(m_db, rc);
        sqlite3_reset(s);
        return false;
    }
    sqlite3_reset(s);
    return true;
}

std::shared_ptr<const TableInfo> Connection::table(const QString& name)
{
    if (!m_db || name.isEmpty())
        return nullptr;
    // Lookups use the lower-case name, so different spellings reach the same entry.
    const QString key = name.toLower();
    if (auto it = m_tables.constFind(key); it != m_tables.cend())
        return *it;
    // PRAGMA takes no bound arguments; the quoted identifier keeps the name a name.
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    DbError err;
    sqlite3_stmt* s = prepareOnce(QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted), &err);
    if (!s)
        return nullptr;
    auto info = std::make_shared<TableInfo>();
    int pkCount = 0;
    int pkIndex = -1;
    while (sqlite3_step(s) == SQLITE_ROW) {
        ColumnInfo c;
        c.cid = sqlite3_column_int(s, 0);
        c.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        c.declaredType = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
        c.notNull = sqlite3_column_int(s, 3) != 0;
        if (sqlite3_column_type(s, 4) != SQLITE_NULL)
            c.defaultValue = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 4)));
        c.primaryKey = sqlite3_column_int(s, 5) != 0;
        c.kind = kindOf(c.declaredType, &c.size);
        if (c.primaryKey) {
            ++pkCount;
            pkIndex = int(info->columns.size());
        }
        info->byLowerName.insert(c.name.toLower(), int(info->columns.size()));
        info->columns.append(c);
    }
    sqlite3_finalize(s);
    // An unknown table gives no rows rather than an error. That outcome is not cached, so a table
    // created later is found without clearing the catalogue.
    if (info->columns.isEmpty())
        return nullptr;
    // Only "INTEGER PRIMARY KEY" (exactly that type) makes the key the rowid.
    if (pkCount == 1 && info->columns[pkIndex].declaredType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
        info->rowidAlias = pkIndex;
    // The real spelling of the table's name.
    sqlite3_stmt* n = prepareOnce(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name=? COLLATE NOCASE"), &err);
    // The requested spelling remains if the lookup below finds nothing.
    info->name = name;
    if (n) {
        bindValue(n, 1, name);
        if (sqlite3_step(n) == SQLITE_ROW)
            info->name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(n, 0)));
        sqlite3_finalize(n);
    }
    m_tables.insert(key, info);
    return info;
}

QVariant columnValue(sqlite3_stmt* stmt, int i)
{
    // The type is read before the value, because sqlite3_column_type is no longer meaningful once
    // a conversion has been made on the column.
    return columnValue(stmt, i, sqlite3_column_type(stmt, i));
}

QVariant columnValue(sqlite3_stmt* stmt, int i, int type)
{
    switch (type) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, i);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return QVariant(int(v));
        return QVariant(qlonglong(v));
    }
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT: {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        // The byte count is passed explicitly, so text with an embedded zero character is not cut
        // short. It is asked for after sqlite3_column_text, which makes it the length of the UTF-8
        // form.
        return QVariant(QString::fromUtf8(t, sqlite3_column_bytes(stmt, i)));
    }
    case SQLITE_BLOB: {
        const char* b = static_cast<const char*>(sqlite3_column_blob(stmt, i));
        return QVariant(QByteArray(b, sqlite3_column_bytes(stmt, i)));
    }
    default:
        return nullValue();
    }
}

int bindValue(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    if (isNullOrEmpty(value))
        return sqlite3_bind_null(stmt, index);
    if (isWholeNumberType(value))
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    switch (value.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QDate:
        return sqlite3_bind_double(stmt, index, qm::toOleDate(value.toDate()));
    case QMetaType::QDateTime:
        return sqlite3_bind_double(stmt, index, qm::toOleDate(value.toDateTime()));
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        // The buffer is a local that ends with this return, so SQLITE_TRANSIENT is needed to make
        // SQLite take its own copy; the text case below works the same way.
        return sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray t = value.toString().toUtf8();
        return sqlite3_bind_text(stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

bool bindAll(sqlite3_stmt* stmt, const QVariantList& params, DbError* error)
{
    // This is the highest parameter index, not the number of question marks: a statement that uses
    // ?1 twice expects one value.
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != params.size()) {
        setError(error, kErrParameters,
                 QStringLiteral("Wrong number of parameters: the statement takes %1, %2 given.")
                     .arg(expected)
                     .arg(params.size()));
        return false;
    }
    for (int i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1, the list from 0.
        const int rc = bindValue(stmt, i + 1, params[i]);
        if (rc != SQLITE_OK) {
            if (error)
                *error = errorOf(sqlite3_db_handle(stmt), rc);
            return false;
        }
    }
    return true;
}

namespace {

// A number from a value of any numeric kind, a date, a bool or a numeric text (C locale, then the
// regional form). False when the value is not a number.
bool numberOf(const QVariant& v, double* out, bool* whole, qint64* asInt)
{
    *whole = false;
    // `asInt` is set only together with `whole`; when `whole` stays false, callers must work from
    // `out`.
    if (v.typeId() == QMetaType::Bool) {
        *out = v.toBool() ? 1 : 0;
        *whole = true;
        *asInt = qint64(*out);
        return true;
    }
    if (isWholeNumberType(v)) {
        *asInt = v.toLongLong();
        *out = double(*asInt);
        *whole = true;
        return true;
    }
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        *out = v.toDouble();
        return std::isfinite(*out);
    }
    if (v.typeId() == QMetaType::QDate) {
        *out = qm::toOleDate(v.toDate());
        return true;
    }
    if (v.typeId() == QMetaType::QDateTime) {
        *out = qm::toOleDate(v.toDateTime());
        return true;
    }
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return false;
        bool ok = false;
        // Integers are tried first so that long digit strings keep their precision:
        // "9007199254740993" would lose its last digit as a double. "12.0" fails here and comes
        // back as a double that is not whole.
        const qint64 i = s.toLongLong(&ok);
        if (ok) {
            *asInt = i;
            *out = double(i);
            *whole = true;
            return true;
        }
        double d = s.toDouble(&ok);
        if (!ok)
            d = QLocale().toDouble(s, &ok);
        // Also rejects texts such as "nan" and "inf", which parse as doubles.
        if (!ok || !std::isfinite(d))
            return false;
        *out = d;
        return true;
    }
    return false;
}

// Whole-number conversion as the data file's own did it: round half to even.
qint64 roundWhole(double d)
{
    // nearbyint follows the current rounding mode, by default to nearest with ties to even: 2.5
    // gives 2 and 3.5 gives 4.
    return qint64(std::nearbyint(d));
}

} // namespace

bool convertForColumn(const ColumnInfo& column, const QVariant& in, QVariant* out, DbError* error)
{
    // Null passes for every kind; `notNull` is not consulted here.
    if (isNullOrEmpty(in)) {
        *out = nullValue();
        return true;
    }
    const auto mismatch = [&]() {
        setError(error, kErrTypeMismatch,
                 QStringLiteral("Data type mismatch: the column '%1' cannot take the value '%2'.")
                     .arg(column.name, in.toString()));
        return false;
    };
    const auto overflow = [&]() {
        setError(error, kErrOverflow, QStringLiteral("Overflow: the value does not fit the column '%1'.").arg(column.name));
        return false;
    };
    double d = 0;
    bool whole = false;
    qint64 i = 0;
    switch (column.kind) {
    case ColumnInfo::Kind::Integer:
    case ColumnInfo::Kind::SmallInt:
    case ColumnInfo::Kind::Byte:
    case ColumnInfo::Kind::BigInt: {
        if (!numberOf(in, &d, &whole, &i))
            return mismatch();
        if (!whole) {
            // Checked before the cast, because converting a double beyond the 64-bit range to
            // qint64 is undefined. The limit sits a little below the real maximum of about
            // 9.22e18.
            if (std::fabs(d) > 9.2e18)
                return overflow();
            i = roundWhole(d);
        }
        qint64 lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
        if (column.kind == ColumnInfo::Kind::SmallInt) {
            lo = -32768;
            hi = 32767;
        } else if (column.kind == ColumnInfo::Kind::Byte) {
            lo = 0;
            hi = 255;
        } else if (column.kind == ColumnInfo::Kind::BigInt) {
            lo = std::numeric_limits<qint64>::min();
            hi = std::numeric_limits<qint64>::max();
        }
        // The range applies to the rounded value: for a Byte column 255.4 becomes 255 and fits,
        // while 255.6 becomes 256 and overflows.
        if (i < lo || i > hi)
            return overflow();
        *out = (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) ? QVariant(int(i))
                                                                                              : QVariant(qlonglong(i));
        // The result has the type that columnValue returns for the same number: int when it fits
        // in 32 bits, otherwise qlonglong.
        return true;
    }
    case ColumnInfo::Kind::YesNo: {
        if (in.typeId() == QMetaType::QString) {
            const QString s = in.toString().trimmed().toLower();
            if (s == QLatin1String("true") || s == QLatin1String("yes") || s == QLatin1String("on")) {
                *out = 1;
                return true;
            }
            if (s == QLatin1String("false") || s == QLatin1String("no") || s == QLatin1String("off")) {
                *out = 0;
                return true;
            }
        }
        // Other values go by their number, where anything but zero becomes 1, so -1 is stored as
        // 1.
        if (!numberOf(in, &d, &whole, &i))
            return mismatch();
        *out = (d != 0) ? 1 : 0;
        return true;
    }
    case ColumnInfo::Kind::Real:
    case ColumnInfo::Kind::Numeric:
    case ColumnInfo::Kind::Date:
    case ColumnInfo::Kind::Currency: {
        if (column.kind == ColumnInfo::Kind::Date && in.typeId() == QMetaType::QString) {
            // A date text in ISO form; other texts must be numbers (OLE dates).
            const QString s = in.toString().trimmed();
            QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
            if (!dt.isValid()) {
                const QDate day = QDate::fromString(s, Qt::ISODate);
                if (day.isValid()) {
                    *out = qm::toOleDate(day);
                    return true;
                }
            } else {
                *out = qm::toOleDate(dt);
                return true;
            }
        }
        if (!numberOf(in, &d, &whole, &i))
            return mismatch();
        // Whole numbers skip the double so that large ones stay exact.
        if (column.kind == ColumnInfo::Kind::Numeric && whole) {
            *out = QVariant(qlonglong(i));
            return true;
        }
        // Rounds to four places with ties away from zero, unlike roundWhole: 1.23456 becomes
        // 12345.6, then 12346, then 1.2346.
        if (column.kind == ColumnInfo::Kind::Currency)
            d = std::round(d * 10000.0) / 10000.0;
        *out = d;
        return true;
    }
    case ColumnInfo::Kind::Text:
    case ColumnInfo::Kind::Memo: {
        QString s;
        // Each type gets a fixed form that does not depend on regional settings. Fifteen
        // significant digits hide binary noise, so 0.1 + 0.2 is stored as "0.3".
        if (in.typeId() == QMetaType::Bool)
            s = in.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        else if (in.typeId() == QMetaType::Double || in.typeId() == QMetaType::Float)
            s = QString::number(in.toDouble(), 'g', 15);
        else if (in.typeId() == QMetaType::QDate)
            s = in.toDate().toString(Qt::ISODate);
        else if (in.typeId() == QMetaType::QDateTime)
            s = in.toDateTime().toString(Qt::ISODate);
        else if (in.canConvert<QString>())
            s = in.toString();
        else
            return mismatch();
        // A text that is too long is refused, not cut. The length is QString's count of UTF-16
        // units, so a character outside the basic plane counts as two.
        if (column.kind == ColumnInfo::Kind::Text && column.size > 0 && s.size() > column.size) {
            setError(error, kErrFieldTooSmall,
                     QStringLiteral("The field '%1' is too small to accept the amount of data you attempted to add.")
                         .arg(column.name));
            return false;
        }
        *out = s;
        return true;
    }
    case ColumnInfo::Kind::Blob:
        *out = in;
        return true;
    }
    *out = in;
    return true;
}

} // namespace qm::dcu
