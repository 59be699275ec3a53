// A fresh data file opened through the data-access object, for the options dialog's tests.
#pragma once
#include "qmtest.h"

#include "clsadoaccess.h"
#include "qmglobal.h"

class OptionsDataTest : public qm::test::QmTest {
protected:
    void SetUp() override
    {
        QmTest::SetUp();
        ASSERT_FALSE(freshDataFile().isEmpty()) << "the build did not stage ndb.mdb";
        db.setFilePath(folder() + QLatin1Char('/'));
        db.setFileName(QStringLiteral("qm.mdb"));
        db.setPassword(qm::dataFilePassword());
    }
    void TearDown() override
    {
        db.Disconnect();
        QmTest::TearDown();
    }
    QVariant value(const QString& sql, const QVariantList& params = {})
    {
        if (db.RunCommand(sql, params) != 0 || db.RecordSet()->Eof())
            return QVariant();
        return db.RecordSet()->Fields(0);
    }
    void exec(const QString& sql, const QVariantList& params = {}) { ASSERT_EQ(db.RunCommand(sql, params), 0) << sql.toStdString(); }

    clsADOAccess db;
};
