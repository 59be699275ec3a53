// The "Inventory" side bar (see frmnavbarinventory.h).
#include "frmnavbarinventory.h"

#include "frmuserinventory.h"
#include "mainwindow/frmmain.h"
#include "sections/sectionfactory.h"
#include "support/modqmspecific.h"
#include "support/sidebarlinks.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace qm::inventory {

frmNavbarInventory::frmNavbarInventory(QWidget* parent)
    : NavBarForm(QStringLiteral("Inventory"), parent)
{
    setObjectName(QStringLiteral("frmNavbarInventory"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(3);
    AddViewLink(QStringLiteral("Print"))->hide();
    for (const char* c : {"Arrange by name", "Arrange by location"})
        layout->addWidget(AddViewLink(QString::fromLatin1(c)));

    QLabel* print = AddPrintImage();
    layout->addWidget(print);

    QLabel* add = AddActionLink(QStringLiteral("Add new item"));
    QLabel* remove = AddActionLink(QStringLiteral("Delete item"));
    QLabel* find = AddActionLink(QStringLiteral("Find !"));
    QLabel* clear = AddActionLink(QStringLiteral("[Clear]"));
    layout->addSpacing(8);
    layout->addWidget(AddHeading(QStringLiteral("Basic Entry ")));
    layout->addWidget(add);
    layout->addWidget(remove);
    layout->addSpacing(8);
    layout->addWidget(new QLabel(QStringLiteral("Search for an item"), this));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtSearchText"));
    m_search->setMaxLength(20);
    m_search->installEventFilter(this);
    layout->addWidget(m_search);
    auto* searchLinks = new QHBoxLayout;
    searchLinks->addWidget(clear);
    searchLinks->addStretch(1);
    searchLinks->addWidget(find);
    layout->addLayout(searchLinks);
    layout->addStretch(1);
    qm::shell::SetLinkEnabled(remove, 0);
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
    case 2:
        inventory->SortInventory(QStringLiteral("PROPERTY"));
        break;
    default:
        break;
    }
}

void frmNavbarInventory::imgPrint_Click()
{
    if (frmUserInventory* inventory = page())
        inventory->PrintUserForm();
}

void frmNavbarInventory::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        lblSideBarActions_Click(2);
        return;
    case Qt::Key_Escape:
        lblSideBarActions_Click(3);
        return;
    case Qt::Key_Insert:
        lblSideBarActions_Click(0);
        return;
    default:
        NavBarForm::keyPressEvent(event);
    }
}

bool frmNavbarInventory::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Insert:
            keyPressEvent(key);
            return true;
        default:
            break;
        }
    }
    return NavBarForm::eventFilter(watched, event);
}

} // namespace qm::inventory

QM_REGISTER_NAVBAR("Inventory", qm::inventory::frmNavbarInventory)
