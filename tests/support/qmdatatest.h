// The base of tests that work on a data file: a fresh copy of the template in the test's own folder and a
// data-access object pointed at it (tests that include this link qm_dcu).
#pragma once
#include "qmtest.h"

#include "clsadoaccess.h"
#include "qmglobal.h"

namespace qm::test {

// Points `db` at `name` in `folder`, keyed with the data-file password.
inline void attachDataFile(clsADOAccess& db, const QString& folder, const QString& name = QStringLiteral("qm.mdb"))
{
    db.setFilePath(folder + QLatin1Char('/'));
    db.setFileName(name);
    db.setPassword(qm::dataFilePassword());
}

class QmDataTest : public QmTest {
protected:
    void SetUp() override
    {
        QmTest::SetUp();
        ASSERT_FALSE(freshDataFile().isEmpty()) << "the build did not stage ndb.mdb";
        attachDataFile(db, folder());
    }
    void TearDown() override
    {
        db.Disconnect();
        QmTest::TearDown();
    }

    clsADOAccess db;
};

} // namespace qm::test
