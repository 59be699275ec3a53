// The "Journal" side bar (see frmnavbarjournal.h).
#include "frmnavbarjournal.h"

#include "frmuserjournal.h"
#include "mainwindow/frmmain.h"
#include "sections/sectionfactory.h"
#include "support/modqmspecific.h"
#include "support/sidebarlinks.h"

#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace qm::journal {

frmNavbarJournal::frmNavbarJournal(QWidget* parent)
    : NavBarForm(QStringLiteral("Journal"), parent)
{
    setObjectName(QStringLiteral("frmNavbarJournal"));
    // These links answer to view indexes 1 to 3 in lblSideBarViewActions_Click, in the order given
    // here.
    QVBoxLayout* layout = AddArrangeColumn(
        {QStringLiteral("Arrange by timestamp"), QStringLiteral("Arrange by property"), QStringLiteral("Arrange by priority")});

    // The order of these four calls sets the Index each click brings: add 0, delete 1, refresh 2,
    // status check 3. Their places on the bar are chosen separately below, where refresh comes
    // first.
    QLabel* add = AddActionLink(QStringLiteral("Add new item"));
    QLabel* remove = AddActionLink(QStringLiteral("Delete selected item"));
    QLabel* refresh = AddActionLink(QStringLiteral("Refresh grid"));
    QLabel* sms = AddActionLink(QStringLiteral("Check status of last text"));
    layout->addWidget(refresh);
    AddLinkGroup(layout, QStringLiteral("Basic Entry "), {add, remove});
    AddLinkGroup(layout, QStringLiteral("Text Messages "), {sms});
    layout->addStretch(1);
    // Deleting starts switched off; index 1 in the click handler does the same after a delete that
    // returns 0.
    qm::shell::SetLinkEnabled(remove, 0);
    SetKeyActions(0); // Insert adds an entry
}

frmUserJournal* frmNavbarJournal::page() const
{
    // Gives nullptr for a missing page or one of another class; both click handlers then do
    // nothing.
    return qobject_cast<frmUserJournal*>(SectionUserForm());
}

void frmNavbarJournal::lblSideBarActions_Click(int Index)
{
    frmUserJournal* journal = page();
    if (!journal)
        return;
    switch (Index) {
    case 0:
        journal->StartNewEntry();
        break;
    case 1:
        // A result other than 0 leaves the link as it was, so the user can try again.
        if (journal->DeleteEntry() == 0)
            qm::shell::SetLinkEnabled(lblSideBarActions().at(1), 0);
        break;
    case 2:
        journal->RefreshData();
        break;
    case 3:
        // The status check comes with the text-message forms.
        if (!QMetaObject::invokeMethod(journal, "CheckActiveSMSStatus", Qt::DirectConnection))
            qm::shell::CommandNotAvailable(QStringLiteral("CheckActiveSMSStatus"), this);
        break;
    default:
        break;
    }
}

void frmNavbarJournal::lblSideBarViewActions_Click(int Index)
{
    frmUserJournal* journal = page();
    if (!journal)
        return;
    switch (Index) {
    case 1:
        // Arranging by timestamp goes through a data refresh with that column, while property and
        // priority go through SortEntries.
        journal->RefreshData(QStringLiteral("Timestamp"), true);
        break;
    case 2:
        journal->SortEntries(QStringLiteral("PROPERTY"));
        break;
    case 3:
        journal->SortEntries(QStringLiteral("PRIORITY"));
        break;
    default:
        break;
    }
}

} // namespace qm::journal

// Uses the same section name as the constructor, and the full class name because it stands outside
// the namespace.
QM_REGISTER_NAVBAR("Journal", qm::journal::frmNavbarJournal)
