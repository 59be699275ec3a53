// The "Loans" side bar (see frmnavbarloans.h).
#include "frmnavbarloans.h"

#include "errorlog.h"
#include "frmuserloans.h"
#include "mainwindow/frmmain.h"
#include "sections/sectionfactory.h"
#include "support/modqmspecific.h"
#include "support/sidebarlinks.h"

#include <QEvent>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace qm::loans {

using qm::shell::frmMain;

namespace {

// Builds the Loans side bar and sends its clicks to the loans page or, for tasks done elsewhere,
// to the Analysis, Transactions and Reports sections through the main window. Clicks arrive as
// numbers that follow the order in which the links were made. Pages of other sections are called
// by method name through Qt's meta object, after a check that the method exists, so their classes
// need not be known here.
const QString kSection = QStringLiteral("Loans");

} // namespace

frmNavbarLoans::frmNavbarLoans(QWidget* parent)
    : NavBarForm(kSection, parent)
{
    setObjectName(QStringLiteral("frmNavbarLoans"));
    AddBackdrop();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(3);

    const QStringList views = {QStringLiteral("Print"), QStringLiteral("Arrange by property"), QStringLiteral("Arrange by balance"),
                               QStringLiteral("Refresh grid")};
    // Made in index order but laid out as 1, 2, 0, 3: the number a click carries comes from the
    // order of making, not from the place on the bar.
    QList<QLabel*> viewLinks;
    for (const QString& c : views)
        viewLinks << AddViewLink(c);
    layout->addWidget(viewLinks[1]);
    layout->addWidget(viewLinks[2]);
    auto* printRow = new QHBoxLayout;
    QLabel* print = AddPrintImage();
    printRow->addWidget(print);
    printRow->addWidget(viewLinks[0]);
    printRow->addStretch(1);
    layout->addLayout(printRow);
    layout->addWidget(viewLinks[3]);

    const QStringList actions = {QStringLiteral("Add new loan"),     QStringLiteral("Delete selected loan"),
                                 QStringLiteral("Consider remortgaging"), QStringLiteral("Refresh grid"),
                                 QStringLiteral("View transactions"), QStringLiteral("Get your loans reviewed")};
    QList<QLabel*> links;
    for (const QString& c : actions)
        links << AddActionLink(c);
    // Link 3 is hidden and put in no group, yet it is still made, so that the two links after it
    // keep the numbers 4 and 5.
    links[3]->hide();
    AddLinkGroup(layout, QStringLiteral("Basic Entry "), {links[0], links[1]});
    AddLinkGroup(layout, QStringLiteral("Common tasks "), {links[2], links[4]});
    AddLinkGroup(layout, QStringLiteral("Review  "), {links[5]});
    layout->addStretch(1);
    qm::shell::SetLinkEnabled(links[1], 0);
    SetKeyActions(0); // Insert adds a loan
}

frmUserLoans* frmNavbarLoans::page() const
{
    return qobject_cast<frmUserLoans*>(SectionUserForm());
}

void frmNavbarLoans::lblSideBarActions_Click(int Index)
{
    frmMain* main = frmMain::instance();
    frmUserLoans* loans = page();
    switch (Index) {
    case 0:
        if (loans)
            loans->PrepForAdd();
        break;
    case 1:
        // With no page the result is never asked for, and any result but 0 leaves the link
        // enabled.
        if (loans && loans->DeleteLoan() == 0)
            qm::shell::SetActionLinkEnabled(this, 1, false);
        break;
    case 2: {
        const QString formName = QStringLiteral("frmUserAnalysisCompareLoans");
        // The worksheet is made before any section changes, so a failure leaves the user where
        // they were.
        QWidget* worksheet = qm::shell::SectionFactory::createForm(formName);
        if (!main || !worksheet) {
            // Nobody has taken the worksheet over yet, so it is freed here; deleting null does
            // nothing.
            delete worksheet;
            qm::shell::CommandNotAvailable(formName, this);
            break;
        }
        main->SetNavBarForm(QStringLiteral("Analysis"));
        main->DisplayDynamicLoadUserForm(worksheet);
        break;
    }
    case 3:
        if (loans)
            loans->RefreshData(QString(), false, false);
        break;
    case 4:
        if (main && loans) {
            // indexOfMethod is negative for an unknown signature. The account is then not passed
            // on, but the Transactions section is opened all the same.
            if (qm::shell::SectionPage* transactions = main->UserForm(QStringLiteral("Transactions")))
                if (transactions->metaObject()->indexOfMethod("SetDisplayedAccount(int)") >= 0)
                    QMetaObject::invokeMethod(transactions, "SetDisplayedAccount",
                                              Q_ARG(int, loans->GetActiveSelectionTransactionAccount()));
            ShowSection(QStringLiteral("Transactions"));
        }
        break;
    case 5:
        if (main) {
            // The section is shown before its page is asked for. If the page cannot load reports,
            // the user stays in Reports with a message.
            ShowSection(QStringLiteral("Reports"));
            qm::shell::SectionPage* reports = main->UserForm(QStringLiteral("Reports"));
            if (!reports || reports->metaObject()->indexOfMethod("LoadReport(QString)") < 0) {
                qm::shell::CommandNotAvailable(QStringLiteral("VellRptLoanReview"), this);
                break;
            }
            // The report has to be loaded first, since ShowReport is given no name.
            QMetaObject::invokeMethod(reports, "LoadReport", Q_ARG(QString, QStringLiteral("VellRptLoanReview")));
            QMetaObject::invokeMethod(reports, "ShowReport");
        }
        break;
    default:
        break;
    }
}

void frmNavbarLoans::lblSideBarViewActions_Click(int Index)
{
    frmUserLoans* loans = page();
    // One test serves all the cases below, as each of them needs the page.
    if (!loans)
        return;
    switch (Index) {
    case 0: // the caption beside the printer picture prints as the picture does
        loans->PrintUserForm();
        break;
    case 1:
        loans->SortLoans(QStringLiteral("DISPLAYNAME"));
        break;
    case 2:
        loans->SortLoans(QStringLiteral("AMOUNTOUTSTANDING"));
        break;
    case 3:
        loans->RefreshData(QString(), false, false);
        break;
    default:
        break;
    }
}

} // namespace qm::loans

QM_REGISTER_NAVBAR("Loans", qm::loans::frmNavbarLoans)
