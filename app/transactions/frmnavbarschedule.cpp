// The side bar of the schedule page (see frmnavbarschedule.h).
#include "frmnavbarschedule.h"

#include "mainwindow/frmmain.h"
#include "sections/sectionfactory.h"
#include "support/frmpopups.h"
#include "support/sidebarlinks.h"

#include <QEvent>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

// Builds the links bar registered for the "Schedule" section and turns a click on a link into an
// action. The constructor creates the three links first and lays them out afterwards, because the
// order of creation gives each link the index that lblSideBarActions_Click receives. The two entry
// links go to the shared popup object, with 2 for income and 3 for expense, while the invoice link
// calls the section's page directly.
QM_REGISTER_NAVBAR("Schedule", qm::transactions::frmNavbarSchedule)

namespace qm::transactions {

frmNavbarSchedule::frmNavbarSchedule(QWidget* parent)
    : PolledLinksBar(QStringLiteral("Schedule"), parent)
{
    setObjectName(QStringLiteral("frmNavbarSchedule"));

    QLabel* income = AddActionLink(QStringLiteral("Add new regular income"));
    QLabel* expense = AddActionLink(QStringLiteral("Add new regular expense"));
    QLabel* invoice = AddActionLink(QStringLiteral("Invoice for overdue amount"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(3);
    QLabel* print = AddPrintImage();
    layout->addWidget(print, 0, Qt::AlignRight);
    AddSideBarHeading(this, QStringLiteral("Basic Entry "), layout);
    layout->addWidget(income);
    layout->addWidget(expense);
    AddSideBarHeading(this, QStringLiteral("Management "), layout);
    layout->addWidget(invoice);
    layout->addStretch();
}

void frmNavbarSchedule::lblSideBarActions_Click(int Index)
{
    switch (Index) {
    case 0:
        qm::shell::frmPopups::instance()->mnuScheduled_Click(2);
        break;
    case 1:
        qm::shell::frmPopups::instance()->mnuScheduled_Click(3);
        break;
    case 2:
        // The page is called by method name, so this bar needs no header of the page's class;
        // without a page the click does nothing.
        if (QWidget* page = SectionUserForm())
            QMetaObject::invokeMethod(page, "InvoiceSelectedForOverdue", Qt::DirectConnection);
        break;
    default:
        break;
    }
}

} // namespace qm::transactions
