// A minimal keyed connection for the schema tests (see rawdb.h).
#include "rawdb.h"

#include <sqlite3.h>

namespace qm::test {

// Opens an existing encrypted SQLite file with a key and turns the results of SQL statements into
// variants. The constructor leaves either a readable connection or a null handle with the error
// text kept. value and exec both go through rows, so preparing, binding, stepping and finalizing
// happen in one place, and the stored error text belongs to the latest of these calls.
RawDb::RawDb(const QString& path, const QString& password)
{
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // The message belongs to the connection, so it is copied before the close.
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    const QByteArray key = password.toUtf8();
    sqlite3_key(m_db, key.constData(), key.size());
    // Setting the key reads nothing from the file, so a wrong password first shows when a page is
    // read. This query forces that read, and isOpen() is then false for a bad key too.
    if (sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

RawDb::~RawDb()
{
    // Closing a null handle does nothing, so this also holds after a failed open.
    sqlite3_close(m_db);
}

QVector<QVector<QVariant>> RawDb::rows(const QString& sql, const QVariantList& params)
{
    QVector<QVector<QVariant>> out;
    m_error.clear();
    if (!m_db) {
        m_error = QStringLiteral("not open");
        return out;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return out;
    }
    // SQLite numbers parameters from 1 and the list starts at 0, so params[0] goes to parameter 1.
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        // Null is tested before the types, as a null variant can still carry a type and would be
        // bound as 0 or as empty text.
        if (v.isNull())
            sqlite3_bind_null(stmt, i + 1);
        else if (v.typeId() == QMetaType::Double)
            sqlite3_bind_double(stmt, i + 1, v.toDouble());
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Bool)
            sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
        else {
            const QByteArray text = v.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because text is gone
            // before the statement is stepped.
            sqlite3_bind_text(stmt, i + 1, text.constData(), text.size(), SQLITE_TRANSIENT);
        }
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVector<QVariant> row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: row.append(QVariant(qint64(sqlite3_column_int64(stmt, c)))); break;
            case SQLITE_FLOAT: row.append(QVariant(sqlite3_column_double(stmt, c))); break;
            case SQLITE_NULL: row.append(QVariant()); break;
            default:
                row.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))));
            }
        }
        out.append(row);
    }
    // The loop also ends on a failure part way, and the rows read until then stay in the list, so
    // error() tells the two endings apart.
    if (rc != SQLITE_DONE)
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_finalize(stmt);
    return out;
}

QVariant RawDb::value(const QString& sql, const QVariantList& params)
{
    const auto r = rows(sql, params);
    // No row and an SQL NULL both come back as an invalid variant, which toInt() reads as 0.
    return r.isEmpty() || r.first().isEmpty() ? QVariant() : r.first().first();
}

bool RawDb::exec(const QString& sql, const QVariantList& params)
{
    rows(sql, params);
    // rows clears the message when it starts, so an empty one means that this very statement ran
    // to its end.
    return m_error.isEmpty();
}

qint64 RawDb::lastInsertId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

} // namespace qm::test
