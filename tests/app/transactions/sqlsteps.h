// The SQL steps of the transaction tests: a statement that must succeed, and the first value of a query.
#pragma once
#include "clsadoaccess.h"
#include "clsrecordset.h"

#include <QVariant>
#include <gtest/gtest.h>

namespace qm::transactions::test {

inline void ExecOk(clsADOAccess& db, const QString& sql, const QVariantList& params = {})
{
    ASSERT_EQ(db.RunCommand(sql, params), 0) << sql.toStdString();
}

// Null when the query fails or finds no row.
inline QVariant FirstValue(clsADOAccess& db, const QString& sql, const QVariantList& params = {})
{
    if (db.RunCommand(sql, params) != 0 || db.RecordSet()->Eof())
        return {};
    return db.RecordSet()->Fields(0);
}

} // namespace qm::transactions::test
