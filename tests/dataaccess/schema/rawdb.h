// A minimal keyed connection for the schema tests: runs SQL on a data file with the SQLCipher API and
// returns rows as variants, independent of the schema definition it checks.
#pragma once
#include <QString>
#include <QVariant>
#include <QVector>

struct sqlite3;

namespace qm::test {

class RawDb {
public:
    RawDb(const QString& path, const QString& password);
    ~RawDb();
    bool isOpen() const { return m_db != nullptr; }
    QString error() const { return m_error; }
    // Rows of a query; an empty list (and error() set) when the statement fails.
    QVector<QVector<QVariant>> rows(const QString& sql, const QVariantList& params = {});
    QVariant value(const QString& sql, const QVariantList& params = {});
    bool exec(const QString& sql, const QVariantList& params = {});
    qint64 lastInsertId() const;

private:
    sqlite3* m_db = nullptr;
    QString m_error;
};

} // namespace qm::test
