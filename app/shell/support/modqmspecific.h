// Routines the section pages, dialogs and wizards share: the one way to report an unexpected failure, and
// the turning of a name typed into an editable combo box into a new contact or project row.
#pragma once
#include <QString>
#include <functional>

class QComboBox;
class QWidget;
class clsADOAccess;
class clsError;

namespace qm::shell {

// Hides the splash screen, logs Msg with the current error and, when ShowBox is true, shows Msg in the
// information message titled "A problem has occurred". Never fails towards its caller. Flag is handed to the
// log and has no effect.
void ReportError(const QString& Msg, long Flag = -1, bool ShowBox = false);

// Tells the user that a command's component is missing from this build ("This command is not available in
// this version.") and logs which one.
void CommandNotAvailable(const QString& what, QWidget* parent = nullptr);

// The contact named by an editable combo box's text. Blank text, or text that is (or exactly equals) an
// entry, adds nothing and returns 0: the caller reads the id from the selected entry's item data. Other text
// becomes a new contact through the "Contacts" page's AddContactRecord, which is added to the combo with
// its new ContactID as item data and selected; the result is that id. The data-access object's current
// recordset slot is the same afterwards.
//
// A contact that cannot be written is reported (box shown), nothing is added to the combo, 0 is returned
// and ErrorObj, when given, says why, so that the caller can stop its own save.
//
// The "Contacts" page offers, by name:
//     Q_INVOKABLE int AddContactRecord(const QString& strContactName, clsError* ErrorObj, const QString& ContactType)
int AddContactFromCombo(clsADOAccess& DB, QComboBox* Combo, const QString& ContactType = QString(),
                        clsError* ErrorObj = nullptr);

// The same for projects: a new tblProjects row with ProjectName = the combo's text as typed and ProjectType.
int AddProjectFromCombo(clsADOAccess& DB, QComboBox* Combo, const QString& ProjectType = QString(),
                        clsError* ErrorObj = nullptr);

// Makes the text typed into an editable lookup list (a category, a contact type) one of its entries. An entry
// of that text is chosen. Other text asks `question` (titled `title`, No the default); No clears the box,
// Yes adds the entry through `add` (its new id, 0 when it could not be written), puts it into the list and
// chooses it. A failed add is reported with `failure` in a box. Blank text does nothing.
void AcceptTypedListEntry(QComboBox* box, const QString& question, const QString& title,
                          const std::function<int(const QString&)>& add, const QString& failure);

} // namespace qm::shell
