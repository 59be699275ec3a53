// Rows for the report tests: a data file of the test's own with the program pointed at it.
#pragma once
#include "qmdatatest.h"

#include "home/dataenvironment.h"
#include "settings/appstate.h"

#include <QDate>

namespace qm::home::test {

// Points the program's data-file globals at qm.mdb in the test's folder, so the report environment
// reads the rows the test wrote. A test adds rows through db, opens the environment, runs a
// command and reads one column back. The environment is a single shared instance, so its
// connection has to be closed between tests.
class ReportDataTest : public qm::test::QmDataTest {
protected:
    void SetUp() override
    {
        QmDataTest::SetUp();
        gDataFilePath = folder() + QLatin1Char('/');
        gDataFileName = QStringLiteral("qm.mdb");
    }
    void TearDown() override
    {
        // A connection left open would carry over and break a test that expects none, such as
        // ReportWithoutItsDataSaysSo.
        DataEnvironment1::instance().Close();
        gDataFilePath.clear();
        gDataFileName.clear();
        QmDataTest::TearDown();
    }

    int add(const QString& table, const QString& key, const QStringList& names, const QVariantList& values)
    {
        return db.AddRecord(names, values, table, key);
    }
    int contact(const QString& name) { return add("tblContacts", "ContactID", {"DisplayName"}, {name}); }
    int property(const QString& name, int ownerId = 0, double value = 0)
    {
        return add("tblProperties", "PropertyID", {"PropertyName", "OwnerID", "CurrentValue"}, {name, ownerId, value});
    }
    int agreement(int propertyId, bool active, bool filed, bool current, const QDate& end = QDate())
    {
        // A missing end date is stored as the number 0, not as null.
        const int id = add("tblAgreements", "AgreementID",
                           {"PropertyID", "AgreementActive", "Filed", "AgreementType", "EndDate", "StartDate"},
                           {propertyId, active ? 1 : 0, filed ? 1 : 0, 1, end.isValid() ? QVariant(end) : QVariant(0),
                            QDate(2024, 1, 1)});
        // The property row names its current agreement, so this link needs the id from the insert.
        if (current)
            db.RunCommand("UPDATE tblProperties SET AgreementID=? WHERE PropertyID=?", {id, propertyId});
        return id;
    }
    // The values of one column of a command's rows, in order.
    QStringList column(const QString& command, const QString& field)
    {
        QStringList out;
        auto rs = DataEnvironment1::instance().Rowset(command);
        // The marker keeps a command without a rowset apart from one that found no rows.
        if (!rs)
            return {QStringLiteral("<not run>")};
        const int index = rs->FieldIndex(field);
        for (int r = 0; r < rs->RecordCount(); ++r)
            out << rs->value(r, index).toString();
        return out;
    }
    DataEnvironment1& env() { return DataEnvironment1::instance(); }
};

} // namespace qm::home::test
