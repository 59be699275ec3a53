// Running a report's query on the shared data-access object: a statement that fails raises the data layer's
// error (qm::QmError), so that inside Display it ends in PluginError.
#pragma once
#include <QString>
#include <QVariantList>

class clsADOAccess;
class clsRecordset;

namespace qm::reports {

// Runs `sql` with its bound `params` in the selected recordset slot and returns the open result. A failure
// raises the data layer's error (102 "The data file could not be read" when it gave none), with `source`.
clsRecordset& RunQuery(clsADOAccess& db, const QString& sql, const QVariantList& params, const QString& source);

} // namespace qm::reports
