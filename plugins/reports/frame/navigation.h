// Moving the main window to a record from a report (a double-click on a holding or loan): the report reaches
// the main window only through the MainForm it was given, by member name, in the order SetNavBarForm,
// SetUserForm, SetSelectedItem. Switching the page unloads the calling report (deleted once the event
// loop runs again), so nothing of the report may be used after the call.
#pragma once
#include <QString>

class QObject;

namespace qm::reports {

// Shows the side bar and page of `section` and selects the item there. False when there is no main window
// or it does not answer one of the calls (logged).
bool NavigateMainWindow(QObject* mainForm, const QString& section, int itemId, const QString& itemType = QString());
// The same for a holding or loan by its kind: "PROP" and "ASSE" on "Properties and Assets", "LOAN" on
// "Loans". False (nothing done) for another kind or an id of 0 or less.
bool ShowItemInMainWindow(QObject* mainForm, const QString& itemType, int itemId);
// Splits a row key of a kind code and a record id ("PROP12" gives "PROP" and 12); false when the key is not
// four capital letters followed by a whole number.
bool SplitItemKey(const QString& key, QString& itemType, int& itemId);

} // namespace qm::reports
