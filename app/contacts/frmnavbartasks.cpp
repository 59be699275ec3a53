// The "Tasks" side bar (see frmnavbartasks.h).
#include "frmnavbartasks.h"

#include "convert/conversions.h"
#include "frmusertasks.h"
#include "mainwindow/frmmain.h"
#include "sections/sectionfactory.h"
#include "support/sidebarlinks.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace qm::tasks {

// Builds a side bar of links and two search boxes and turns each click, or Enter in a box, into a
// call on the Tasks page. The links are created in one list, and a link's place in that list is
// the Index that lblSideBarActions_Click switches on; the layout then shows them in another order.
// Both click handlers ask for the page first and do nothing when the section's form is missing or
// of another type. Searching, sorting and deleting happen in the page; only the two search texts
// are kept here.
frmNavbarTasks::frmNavbarTasks(QWidget* parent)
    : NavBarForm(QStringLiteral("Tasks"), parent)
{
    setObjectName(QStringLiteral("frmNavbarTasks"));
    QVBoxLayout* layout = AddArrangeColumn({QStringLiteral("Arrange by due date"), QStringLiteral("Arrange by property")});

    QList<QLabel*> links;
    // The order fixes each link's Index: 0 add, 1 delete, 2 refresh, 3 and 4 clear and find for
    // the job ref, 5 and 6 find and clear for the descriptions. Moving an entry means changing the
    // switch, the layout and SetKeyActions with it.
    for (const char* c : {"Add new task", "Delete selected task", "Refresh grid", "[Clear]", "Find !", "Find !", "[Clear]"})
        links << AddActionLink(QString::fromLatin1(c));
    layout->addWidget(links[2]);
    AddLinkGroup(layout, QStringLiteral("Basic Entry "), {links[0], links[1]});
    layout->addSpacing(8);
    layout->addWidget(new QLabel(QStringLiteral("Search for a job ref #"), this));
    m_searchRef = AddSearchBox(QStringLiteral("txtSearchRef"));
    auto* refRow = new QHBoxLayout;
    refRow->addWidget(m_searchRef, 1);
    refRow->addWidget(links[4]);
    layout->addLayout(refRow);
    layout->addWidget(links[3]);
    m_searchText = AddSearchGroup(layout, QStringLiteral("Search task descriptions"), links[6], links[5]);
    layout->addStretch(1);
    qm::shell::SetLinkEnabled(links[1], 0);
    // Esc clears both searches, Insert adds a task; Enter in a search box runs that box's search.
    SetKeyActions(0, -1, {3, 6});
}

frmUserTasks* frmNavbarTasks::page() const
{
    return qobject_cast<frmUserTasks*>(SectionUserForm());
}

void frmNavbarTasks::lblSideBarActions_Click(int Index)
{
    frmUserTasks* tasks = page();
    if (!tasks)
        return;
    switch (Index) {
    case 0:
        tasks->StartNewTask();
        break;
    case 1:
        // A result of 0 turns the delete link off; after another result it stays as it was.
        if (tasks->DeleteTask() == 0)
            qm::shell::SetLinkEnabled(lblSideBarActions().at(1), 0);
        break;
    case 2:
        tasks->RefreshData();
        break;
    case 3:
        tasks->Search(QString());
        m_searchRef->clear();
        break;
    case 4:
        tasks->Search(QString(), StrToLng(m_searchRef->text()));
        break;
    case 5:
        tasks->Search(m_searchText->text());
        break;
    case 6:
        tasks->Search(QString());
        m_searchText->clear();
        break;
    default:
        break;
    }
}

void frmNavbarTasks::lblSideBarViewActions_Click(int Index)
{
    frmUserTasks* tasks = page();
    if (!tasks)
        return;
    if (Index == 1)
        tasks->SortTasks(QStringLiteral("DUE"));
    else if (Index == 2)
        tasks->SortTasks(QStringLiteral("PROPERTY"));
}

bool frmNavbarTasks::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_searchRef || watched == m_searchText) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            lblSideBarActions_Click(watched == m_searchText ? 5 : 4);
            return true;
        }
    }
    return NavBarForm::eventFilter(watched, event);
}

} // namespace qm::tasks

QM_REGISTER_NAVBAR("Tasks", qm::tasks::frmNavbarTasks)
