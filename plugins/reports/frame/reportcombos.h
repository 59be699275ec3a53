// Filter combos of the reports filled from the data file. A failure is passed on (raised as qm::QmError), so
// that inside Display it ends in PluginError; nothing is shown or logged here, and the combo keeps its
// entries.
#pragma once
#include <QString>
#include <QVariantList>

class QComboBox;
class clsADOAccess;

namespace qm::reports {

// Clears the combo (unless `append`) and adds one entry per row of sql, its text from textField and its item
// data from idField, in row order; user values go in `params`. 0 when done.
int LoadComboFromSQL(clsADOAccess& db, QComboBox* combo, const QString& sql, const QString& textField, const QString& idField,
                     const QVariantList& params = QVariantList(), bool append = false);
// The coded lookup list of one type (lutSelectionLookup) in value order: Display as text, Value as item data.
int LoadLookupItems(clsADOAccess& db, QComboBox* combo, int lookupType, bool append = false);

} // namespace qm::reports
