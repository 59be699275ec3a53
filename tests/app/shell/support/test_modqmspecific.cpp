// The error report and the add-from-combo routines.
#include "supportfixture.h"

#include "support/modqmspecific.h"

namespace qm::shell::test {
namespace {

using ReportErrorTest = SupportTest;
using AddFromComboTest = SupportTest;

// Covers the error report and the two routines that turn text typed in an editable combo into a
// new contact or project. The tests share the fixture's records: calls() for hooks and pages,
// dialogs for boxes, and the error log's lines. Each add test works on one open data file and
// checks what came back: the new id or 0, the combo's entries and selection, and the recordset
// slot that was current before the call. The failure tests make the write fail and expect one box,
// a filled clsError and an unchanged combo.
TEST_F(ReportErrorTest, LogsAlwaysAndShowsTheBoxOnlyWhenAsked)
{
    // The current error is set first because the report picks its number up from there: 3021 must
    // reach the log although ReportError is not given it.
    SetCurrentError(3021, QStringLiteral("No current record"), QStringLiteral("frmUserLoans"));
    ReportError(QStringLiteral("Failed enter function in form frmUserLoans"), -1, false);
    EXPECT_EQ(dialogs->count(), 0);
    QStringList log = errorLogLines();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("Failed enter function in form frmUserLoans")) << log[0].toStdString();
    EXPECT_TRUE(log[0].contains("3021")) << log[0].toStdString();

    // The splash screen gives way before the box shows.
    dialogs->setHandler([](const qm::DialogRequest& r) {
        calls() << QStringLiteral("box:") + r.kind;
        return qm::DialogAnswer{};
    });
    // The list is compared whole below, so entries from before this call have to go first.
    calls().clear();
    ReportError(QStringLiteral("Could not write invoice counter value to database."), -1, true);
    EXPECT_EQ(calls(), (QStringList{"hook:hideSplash", "box:frmMessageOK"}));
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("A problem has occurred"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Could not write invoice counter value to database."));
    // One line from the silent call and one from this call: showing the box does not replace the
    // log entry.
    EXPECT_EQ(errorLogLines().size(), 2);
}

TEST_F(ReportErrorTest, NeverFailsTowardsItsCaller)
{
    // The hook that normally hides the splash screen now raises an error, so the report meets a
    // failure on its way to the box as well as in the log.
    mainWindowHooks().hideSplash = [](frmMain&) { qm::RaiseError(5, QStringLiteral("splash gone")); };
    // A folder takes the log's file name, so opening it as a file fails.
    QDir().mkpath(path(QStringLiteral("errorlog.txt"))); // the log cannot be written
    EXPECT_NO_THROW(ReportError(QStringLiteral("still reported"), -1, true));
    ASSERT_GE(dialogs->count(), 1); // the log's own failure box comes first
    EXPECT_EQ(dialogs->last().text, QStringLiteral("still reported"));
}

// Counts the contacts with this name on slot 5 and leaves slot 0 current. A caller that relies on
// another slot has to select it again afterwards.
int contactsNamed(clsADOAccess& db, const QString& name)
{
    db.setCurrentRecordset(5);
    EXPECT_EQ(db.RunCommand(QStringLiteral("SELECT COUNT(*) AS n FROM tblContacts WHERE DisplayName=?"), {name}), 0);
    const int n = db.RecordSet()->Fields(QStringLiteral("n")).toInt();
    db.setCurrentRecordset(0);
    return n;
}

TEST_F(AddFromComboTest, ContactTable)
{
    clsADOAccess& db = openDataFile();
    QComboBox combo;
    combo.setEditable(true);
    combo.addItem(QStringLiteral("Harbour Lettings"), 7);
    combo.addItem(QStringLiteral("J Smith"), 8);

    // Slot 2 plays the caller's slot. The contact is written on slot 4, so the routine has to
    // switch back before it returns.
    db.setCurrentRecordset(2);
    const struct {
        const char* text;
        int selectBefore;     // index selected before the text is typed (-1 none)
        bool adds;
        int selectedAfter;    // -1: the new entry
    } cases[] = {
        {"   ", -1, false, -1},
        {"J Smith", -1, false, 1},           // equals an entry: that entry is selected, nothing added
        {"j smith", -1, true, -1},           // letter case makes a new name
        {"Harbour Lettings", 0, false, 0},   // already selected
        {"Oak Plumbing", 0, true, -1},       // typed over a selected entry: a new name
    };
    // The rows run on one combo, so their order counts: "j smith" becomes entry 2 and stays there,
    // and "Oak Plumbing" then becomes entry 3.
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        // Select first, type second: changing the index rewrites the edit text and would wipe out
        // the typed name.
        combo.setCurrentIndex(c.selectBefore);
        combo.setEditText(text);
        const int countBefore = combo.count();
        calls().clear();
        const int id = AddContactFromCombo(db, &combo, QString());
        EXPECT_EQ(db.CurrentRecordset(), 2) << c.text;
        if (!c.adds) {
            EXPECT_EQ(id, 0) << c.text;
            EXPECT_EQ(combo.count(), countBefore) << c.text;
            // The blank row carries -1, which names no entry to look for, so its selection is not
            // checked.
            if (c.selectedAfter >= 0) {
                EXPECT_EQ(combo.currentIndex(), c.selectedAfter) << c.text;
            }
            EXPECT_TRUE(calls().filter("AddContactRecord").isEmpty()) << c.text;
            continue;
        }
        EXPECT_GT(id, 0) << c.text;
        EXPECT_EQ(combo.count(), countBefore + 1) << c.text;
        EXPECT_EQ(combo.currentIndex(), combo.count() - 1) << c.text;
        EXPECT_EQ(combo.currentText(), text) << c.text;
        EXPECT_EQ(combo.currentData().toInt(), id) << c.text;
        // The contacts page wrote it on slot 4.
        EXPECT_EQ(calls().filter("AddContactRecord").value(0), QStringLiteral("Contacts:AddContactRecord(%1,) slot 4").arg(text)) << c.text;
        EXPECT_EQ(contactsNamed(db, text), 1) << c.text;
        // contactsNamed left slot 0 current; without this the slot check of the next row would
        // fail.
        db.setCurrentRecordset(2);
    }
    EXPECT_EQ(dialogs->count(), 0);
}

TEST_F(AddFromComboTest, UnwrittenContactIsReportedAndNotOffered)
{
    clsADOAccess& db = openDataFile();
    // Set on the class and not on one page, so the test needs no hold on the page that does the
    // writing.
    ServicePage::failWrites = true;
    QComboBox combo;
    combo.setEditable(true);
    combo.addItem(QStringLiteral("Harbour Lettings"), 7);
    combo.setCurrentIndex(-1);
    combo.setEditText(QStringLiteral("New Builder Ltd"));
    db.setCurrentRecordset(1);
    clsError error;
    EXPECT_EQ(AddContactFromCombo(db, &combo, QString(), &error), 0);
    EXPECT_EQ(db.CurrentRecordset(), 1);
    // The combo keeps its single entry, so nobody can pick a contact that has no row behind it.
    EXPECT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(error.Number(), 102);
    EXPECT_FALSE(error.Description().isEmpty());
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("A problem has occurred"));
    EXPECT_TRUE(dialogs->last().text.contains("New Builder Ltd"));
    EXPECT_EQ(errorLogLines().size(), 1);
}

TEST_F(AddFromComboTest, ProjectIsAddedAsTyped)
{
    clsADOAccess& db = openDataFile();
    QComboBox combo;
    combo.setEditable(true);
    combo.addItem(QStringLiteral("Kitchen refit"), 3);
    combo.setCurrentIndex(-1);
    combo.setEditText(QStringLiteral("Kitchen refit"));
    // The text equals entry 0, so that entry is selected. The result is still 0 and not the
    // entry's own id 3, since only an added project returns an id.
    EXPECT_EQ(AddProjectFromCombo(db, &combo), 0);
    EXPECT_EQ(combo.currentIndex(), 0);

    combo.setCurrentIndex(-1);
    // The leading blank belongs to the name. The row read back below must still have it, so
    // trimming before the write would break this test.
    combo.setEditText(QStringLiteral(" Roof repairs"));
    db.setCurrentRecordset(3);
    const int id = AddProjectFromCombo(db, &combo);
    ASSERT_GT(id, 0);
    EXPECT_EQ(db.CurrentRecordset(), 3);
    EXPECT_EQ(combo.currentData().toInt(), id);
    QVariant name;
    ASSERT_EQ(db.GetField(QStringLiteral("ProjectName"), name, QStringLiteral("tblProjects"),
                          QStringLiteral("SELECT ProjectName FROM tblProjects WHERE ProjectID=?"), {id}), 0);
    EXPECT_EQ(name.toString(), QStringLiteral(" Roof repairs"));
}

TEST_F(AddFromComboTest, UnwrittenProjectIsReportedAndNotOffered)
{
    clsADOAccess& db = openDataFile();
    // Without its table the project cannot be written, so here the failure comes from the database
    // itself and not from a page's flag.
    ASSERT_EQ(db.RunCommand(QStringLiteral("DROP TABLE tblProjects")), 0);
    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText(QStringLiteral("Garden wall"));
    clsError error;
    EXPECT_EQ(AddProjectFromCombo(db, &combo, QString(), &error), 0);
    // This test selects no slot of its own, so 0 has to be current again even after the failed
    // write.
    EXPECT_EQ(db.CurrentRecordset(), 0);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_NE(error.Number(), 0);
    EXPECT_EQ(error.Source(), QStringLiteral("AddProjectFromCombo"));
    EXPECT_EQ(dialogs->count(), 1);
}

} // namespace
} // namespace qm::shell::test
