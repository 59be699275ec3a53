// Filter combos of the reports (see reportcombos.h).
#include "reportcombos.h"

#include "errorlog.h"
#include "lookups.h"

namespace qm::reports {

// Both loaders report failure by a non-zero code, which is turned into a raised error here; the
// only value a caller can get back is therefore 0.
int LoadComboFromSQL(clsADOAccess& db, QComboBox* combo, const QString& sql, const QString& textField, const QString& idField,
                     const QVariantList& params, bool append)
{
    const int rc = append ? AppendComboFromLUTPassOn(&db, combo, sql, textField, idField, params)
                          : FillComboFromLUTPassOn(&db, combo, sql, textField, idField, params);
    if (rc != 0) {
        // The loader's code becomes the error number, while the text comes from the current error,
        // with a general sentence when that is empty.
        const QString description = CurrentError().description.isEmpty() ? QStringLiteral("The data file could not be read")
                                                                          : CurrentError().description;
        qm::RaiseError(rc, description, QStringLiteral("LoadComboFromSQL"));
    }
    return 0;
}

int LoadLookupItems(clsADOAccess& db, QComboBox* combo, int lookupType, bool append)
{
    // The type is bound to the placeholder, and ORDER BY fixes the entry order, since rows are
    // added as they come.
    return LoadComboFromSQL(db, combo, QStringLiteral("SELECT Value, Display FROM lutSelectionLookup WHERE Type=? ORDER BY Value"),
                            QStringLiteral("Display"), QStringLiteral("Value"), {lookupType}, append);
}

} // namespace qm::reports
