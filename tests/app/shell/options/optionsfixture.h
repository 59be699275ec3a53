// A fresh data file opened through the data-access object, for the options dialog's tests.
#pragma once
#include "qmdatatest.h"

class OptionsDataTest : public qm::test::QmDataTest {
protected:
    QVariant value(const QString& sql, const QVariantList& params = {})
    {
        if (db.RunCommand(sql, params) != 0 || db.RecordSet()->Eof())
            return QVariant();
        return db.RecordSet()->Fields(0);
    }
    void exec(const QString& sql, const QVariantList& params = {}) { ASSERT_EQ(db.RunCommand(sql, params), 0) << sql.toStdString(); }
};
