// The "Inventory" side bar (see frmnavbarinventory.h).
#include "frmnavbarinventory.h"

#include "frmuserinventory.h"
#include "mainwindow/frmmain.h"
#include "sections/sectionfactory.h"
#include "support/modqmspecific.h"
#include "support/sidebarlinks.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace qm::inventory {

// Builds the Inventory side bar and turns clicks on its links into calls on the inventory page. A
// click arrives as a number that follows the order in which the links were added, so that order
// and the switch cases must change together. The page is looked up at each click and not stored,
// and a click does nothing while there is none.
frmNavbarInventory::frmNavbarInventory(QWidget* parent)
    : NavBarForm(QStringLiteral("Inventory"), parent)
{
    setObjectName(QStringLiteral("frmNavbarInventory"));
    QVBoxLayout* layout = AddArrangeColumn({QStringLiteral("Arrange by name"), QStringLiteral("Arrange by location")});

    QLabel* add = AddActionLink(QStringLiteral("Add new item"));
    QLabel* remove = AddActionLink(QStringLiteral("Delete item"));
    QLabel* find = AddActionLink(QStringLiteral("Find !"));
    QLabel* clear = AddActionLink(QStringLiteral("[Clear]"));
    AddLinkGroup(layout, QStringLiteral("Basic Entry "), {add, remove});
    layout->addSpacing(8);
    m_search = AddSearchGroup(layout, QStringLiteral("Search for an item"), clear, find);
    layout->addStretch(1);
    // Nothing is selected at the start; the page enables the link once it has loaded an item.
    qm::shell::SetLinkEnabled(remove, 0);
    // Enter finds, Esc clears the search, Insert adds an item.
    SetKeyActions(0, 2, {3});
}

frmUserInventory* frmNavbarInventory::page() const
{
    return qobject_cast<frmUserInventory*>(SectionUserForm());
}

void frmNavbarInventory::lblSideBarActions_Click(int Index)
{
    frmUserInventory* inventory = page();
    if (!inventory)
        return;
    switch (Index) {
    case 0:
        inventory->StartNewItem();
        break;
    case 1:
        // Only 0 means the row is gone. After 2 (nothing chosen, or failed) or 4 (the user
        // declined) the link stays usable for another try.
        if (inventory->DeleteInventory() == 0)
            qm::shell::SetLinkEnabled(lblSideBarActions().at(1), 0);
        break;
    case 2:
        inventory->Search(m_search->text());
        break;
    case 3:
        inventory->Search(QString());
        m_search->clear();
        break;
    default:
        break;
    }
}

void frmNavbarInventory::lblSideBarViewActions_Click(int Index)
{
    frmUserInventory* inventory = page();
    if (!inventory)
        return;
    switch (Index) {
    case 0:
        inventory->PrintUserForm();
        break;
    case 1:
        inventory->SortInventory(QStringLiteral("DESCRIPTION"));
        break;
    // The link and a click on the column's header share SortInventory, so they also share its
    // direction flag.
    case 2:
        inventory->SortInventory(QStringLiteral("PROPERTY"));
        break;
    default:
        break;
    }
}

} // namespace qm::inventory

QM_REGISTER_NAVBAR("Inventory", qm::inventory::frmNavbarInventory)
