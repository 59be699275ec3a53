// Error report and add-from-combo routines (see modqmspecific.h).
#include "modqmspecific.h"

#include "clsadoaccess.h"
#include "errorlog.h"
#include "lists/listroutines.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainwindowhooks.h"
#include "dialogs/messagedialogs.h"
#include "dialogseam.h"
#include "qmglobal.h"

#include <QComboBox>

namespace qm::shell {

// Reports failures and turns text typed into editable combo boxes into new rows. Both
// add-from-combo routines take the same path: needsNewRow settles text that is already an entry,
// the row is written on a slot of its own under SlotGuard, and then either addEntry selects the
// new entry or failed hands the reason to the caller and to ReportError. AcceptTypedListEntry asks
// the user first and leaves the writing to its callback.
void ReportError(const QString& Msg, long Flag, bool ShowBox)
{
    // Each step goes on past its own failure: a report must never become a second failure.
    try {
        // The splash screen only stands while the main window loads.
        if (mainWindowHooks().hideSplash && frmMain::instance())
            mainWindowHooks().hideSplash(*frmMain::instance());
    } catch (...) {
    }
    // Logged before the box opens, so the entry exists even when the box cannot be shown.
    try {
        LogCurrentError(Msg, Flag);
    } catch (...) {
    }
    if (!ShowBox)
        return;
    try {
        frmMessageOK box(frmMain::instance());
        box.Display(QStringLiteral("A problem has occurred"), Msg);
    } catch (...) {
    }
}

void CommandNotAvailable(const QString& what, QWidget* parent)
{
    LogError(0, QStringLiteral("The command '%1' is not available in this version").arg(what));
    qm::DialogSeam::message(parent ? parent : frmMain::instance(), qm::kProductTitle,
                            QStringLiteral("This command is not available in this version."), {QStringLiteral("OK")}, 0, 1);
}

namespace {

// Puts the data-access object back on the slot it was on, however the addition ends.
class SlotGuard {
public:
    // Has to be made before the slot is changed, because it remembers the slot that is current at
    // this moment.
    explicit SlotGuard(clsADOAccess& db)
        : m_db(db)
        , m_slot(db.CurrentRecordset())
    {
    }
    ~SlotGuard() { m_db.setCurrentRecordset(m_slot); }

private:
    // Held by reference, so the data-access object must outlive the guard.
    clsADOAccess& m_db;
    int m_slot;
};

constexpr int kAddSlot = 4;

// Steps 1 to 3 of both routines: true when the combo's text needs a new row.
bool needsNewRow(QComboBox* combo)
{
    if (!combo || combo->currentText().trimmed().isEmpty())
        return false;
    // An editable combo keeps its old index while the user types over it: an entry only counts as selected
    // when its text is the text shown.
    const int index = combo->currentIndex();
    // If "Bank" was selected and the user typed "Bank fees", the index still points to "Bank"; the
    // texts differ, so the search below goes on.
    if (index >= 0 && combo->itemText(index) == combo->currentText())
        return false;
    QString text = combo->currentText();
    const int found = FindComboText(combo, text);
    // The match is selected although the result is false: the caller gets 0 and reads the id from
    // the current entry.
    if (found >= 0) {
        combo->setCurrentIndex(found);
        return false;
    }
    return true;
}

void addEntry(QComboBox* combo, const QString& text, int id)
{
    combo->addItem(text, id);
    // addItem appends, so the new entry is the last one.
    combo->setCurrentIndex(combo->count() - 1);
}

int failed(clsError* errorObj, const QString& source, long number, const QString& description, const QString& msg)
{
    if (errorObj) {
        errorObj->setSource(source);
        errorObj->setNumber(number);
        errorObj->setDescription(description);
    }
    // Has to come before ReportError, which logs the current error and not the values passed in
    // here.
    SetCurrentError(number, description, source);
    ReportError(msg, -1, true);
    // The fixed 0 lets the add routines report and return in one statement.
    return 0;
}

} // namespace

int AddContactFromCombo(clsADOAccess& DB, QComboBox* Combo, const QString& ContactType, clsError* ErrorObj)
{
    if (!needsNewRow(Combo))
        return 0;
    const QString text = Combo->currentText();
    const QString source = QStringLiteral("AddContactFromCombo");
    // Only the message trims the name; the page receives the text as typed.
    const QString msg = QStringLiteral("Could not add the contact \"%1\".").arg(text.trimmed());

    int contactId = 0;
    clsError error;
    {
        // The guard lives only in this block, so the caller's slot is back before the combo
        // changes and code that reacts to the new selection runs.
        SlotGuard slot(DB);
        DB.setCurrentRecordset(kAddSlot);
        frmMain* main = frmMain::instance();
        SectionPage* contacts = main ? main->UserForm(QStringLiteral("Contacts")) : nullptr;
        bool called = false;
        try {
            if (contacts)
                called = QMetaObject::invokeMethod(contacts, "AddContactRecord", Qt::DirectConnection,
                                                   Q_RETURN_ARG(int, contactId), Q_ARG(QString, text),
                                                   Q_ARG(clsError*, &error), Q_ARG(QString, ContactType));
        } catch (const qm::QmError& e) {
            return failed(ErrorObj, source, e.number(), e.description(), msg);
        }
        // Still false when there is no main window, no "Contacts" page or no method with these
        // argument types. A contact the page could not write shows as an id of 0 or less instead,
        // and its reason is taken from `error` below.
        if (!called)
            return failed(ErrorObj, source, 438, QStringLiteral("The contact list cannot add contacts"), msg);
    }
    if (contactId <= 0)
        return failed(ErrorObj, error.Source().isEmpty() ? source : error.Source(), error.Number(),
                      error.Description(), msg);
    addEntry(Combo, text, contactId);
    return contactId;
}

int AddProjectFromCombo(clsADOAccess& DB, QComboBox* Combo, const QString& ProjectType, clsError* ErrorObj)
{
    if (!needsNewRow(Combo))
        return 0;
    const QString text = Combo->currentText();
    const QString source = QStringLiteral("AddProjectFromCombo");
    const QString msg = QStringLiteral("Could not add the project \"%1\".").arg(text);

    int projectId = 0;
    {
        SlotGuard slot(DB);
        DB.setCurrentRecordset(kAddSlot);
        try {
            // Field names and values are paired by position, so both lists must keep the same
            // order.
            projectId = DB.AddRecord({QStringLiteral("ProjectName"), QStringLiteral("ProjectType")}, {text, ProjectType},
                                     QStringLiteral("tblProjects"), QStringLiteral("ProjectID"));
        } catch (const qm::QmError& e) {
            return failed(ErrorObj, source, e.number(), e.description(), msg);
        }
    }
    // AddRecord is given no error object, so when it returns no id without throwing, the reason is
    // read from the current error.
    if (projectId <= 0)
        return failed(ErrorObj, source, CurrentError().number, CurrentError().description, msg);
    addEntry(Combo, text, projectId);
    return projectId;
}

void AcceptTypedListEntry(QComboBox* box, const QString& question, const QString& title,
                          const std::function<int(const QString&)>& add, const QString& failure)
{
    // The box must not be null; it is used without a test, unlike in the add-from-combo routines.
    const QString typed = box->currentText();
    if (typed.isEmpty())
        return;
    const int index = box->currentIndex();
    if (index >= 0 && box->itemText(index) == typed)
        return;
    // Typed to the letter of an entry: that entry.
    const int exact = box->findText(typed, Qt::MatchExactly);
    if (exact >= 0) {
        box->setCurrentIndex(exact);
        return;
    }
    // Only the answer 6 goes on to the addition; any other result clears the box.
    if (qm::MessageYesNo(question, title, 7, 0) != 6) {
        box->setCurrentIndex(-1);
        box->setEditText(QString());
        return;
    }
    // A missing callback counts as a failed add. After a failure the typed text stays in the box,
    // so the user can correct it or try again.
    const int id = add ? add(typed) : 0;
    if (id == 0) {
        ReportError(failure, -1, true);
        return;
    }
    box->addItem(typed, id);
    box->setCurrentIndex(box->count() - 1);
}

} // namespace qm::shell
