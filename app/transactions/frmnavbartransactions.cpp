// The side bar of the transaction register (see frmnavbartransactions.h).
#include "frmnavbartransactions.h"

#include "dialogseam.h"
#include "errorlog.h"
#include "mainwindow/frmmain.h"
#include "qmglobal.h"
#include "sections/sectionfactory.h"
#include "support/sidebarlinks.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

// Supplies what the side bars share, a heading helper and a base bar that polls the pointer while
// it is shown, and builds the register's own bar on them. Links are numbered in the order they are
// created, and a click arrives as that number in one handler for action links or another for view
// links. The handlers call the section's page by method name through Qt's meta-object, or switch
// to another section. For adding, exporting and receipts, a page without the method leads to a log
// entry and a message box.
QM_REGISTER_NAVBAR("Transactions", qm::transactions::frmNavbarTransactions)

namespace qm::transactions {

QLabel* AddSideBarHeading(qm::shell::NavBarForm* bar, const QString& text, QVBoxLayout* layout)
{
    QLabel* badge = bar->AddHeading(text, 0xFF8080);
    badge->setObjectName(QStringLiteral("SectionBadge"));
    auto* line = new QFrame(bar);
    line->setObjectName(QStringLiteral("SectionLine"));
    line->setFixedHeight(2);
    // A plain frame fills no background of its own, so this is needed for the line to take its
    // colour from the badge's palette.
    line->setAutoFillBackground(true);
    line->setPalette(badge->palette());
    layout->addSpacing(8);
    layout->addWidget(badge);
    layout->addWidget(line);
    return badge;
}

namespace {
const QString kKey = QStringLiteral("Transactions");

// Writes the method's name to the log as well as telling the user, because the message box does
// not say which command was missing.
void notAvailable(const char* name)
{
    LogError(0, QStringLiteral("The command '%1' is not available in this version").arg(QString::fromLatin1(name)));
    qm::DialogSeam::message(qm::shell::frmMain::instance(), qm::kProductTitle,
                            QStringLiteral("This command is not available in this version."), {QStringLiteral("OK")}, 0, 1);
}
} // namespace

PolledLinksBar::PolledLinksBar(const QString& key, QWidget* parent)
    : NavBarForm(key, parent)
    , MouseOutTimer(new QTimer(this))
{
    MouseOutTimer->setObjectName(QStringLiteral("MouseOutTimer"));
    MouseOutTimer->setInterval(100);
    connect(MouseOutTimer, &QTimer::timeout, this, [this] { qm::shell::HoverSideBarLinks(this); });
}

void PolledLinksBar::showEvent(QShowEvent* event)
{
    NavBarForm::showEvent(event);
    MouseOutTimer->start();
}

// Stops the polling so that a hidden bar does no work; showEvent starts it again.
void PolledLinksBar::hideEvent(QHideEvent* event)
{
    MouseOutTimer->stop();
    NavBarForm::hideEvent(event);
}

frmNavbarTransactions::frmNavbarTransactions(QWidget* parent)
    : PolledLinksBar(kKey, parent)
{
    setObjectName(QStringLiteral("frmNavbarTransactions"));
    // Links are numbered as they are added; they are placed in the bar's own order below.
    QLabel* add = AddActionLink(QStringLiteral("Add new transaction"));
    QLabel* del = AddActionLink(QStringLiteral("Delete selected item"));
    QLabel* exportLink = AddActionLink(QStringLiteral("Export transactions"));
    QLabel* propertyList = AddActionLink(QStringLiteral("View property list"));
    QLabel* propertyTree = AddActionLink(QStringLiteral("View property tree"));
    QLabel* receipt = AddActionLink(QStringLiteral("Print receipt for income"));
    // This hidden, empty link takes view index 0, so that "Arrange by date" is 1 and "Arrange by
    // category" is 2, the numbers lblSideBarViewActions_Click tests. Removing it would shift both.
    QLabel* unused = AddViewLink(QString());
    unused->hide();
    QLabel* byDate = AddViewLink(QStringLiteral("Arrange by date"));
    QLabel* byCategory = AddViewLink(QStringLiteral("Arrange by category"));
    QFont bold = add->font();
    bold.setBold(true);
    add->setFont(bold);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(3);
    layout->addWidget(byDate);
    layout->addWidget(byCategory);
    AddSideBarHeading(this, QStringLiteral("Basic Entry "), layout);
    layout->addWidget(add);
    layout->addWidget(del);
    AddSideBarHeading(this, QStringLiteral("Common tasks "), layout);
    layout->addWidget(exportLink);
    layout->addWidget(receipt);
    AddSideBarHeading(this, QStringLiteral("Related links "), layout);
    layout->addWidget(propertyList);
    layout->addWidget(propertyTree);
    layout->addStretch();
    // Delete starts disabled and is disabled again after a successful deletion; nothing in this
    // class enables it.
    qm::shell::SetLinkEnabled(del, 0);
    SetKeyActions(0); // Insert adds a transaction
}

void frmNavbarTransactions::lblSideBarActions_Click(int Index)
{
    auto* main = qm::shell::frmMain::instance();
    switch (Index) {
    case 0: {
        QWidget* page = SectionUserForm();
        // The signature is looked up first because invokeMethod on a missing method only fails
        // with a Qt warning, and the user would see nothing.
        if (page && page->metaObject()->indexOfMethod("PrepForAdd()") >= 0)
            QMetaObject::invokeMethod(page, "PrepForAdd", Qt::DirectConnection);
        else
            notAvailable("PrepForAdd");
        break;
    }
    case 1: {
        QWidget* page = SectionUserForm();
        // Starts at -1 so that a missing page or a call that fails does not pass for a deletion;
        // only a returned 0 disables the link.
        int result = -1;
        if (page)
            QMetaObject::invokeMethod(page, "DeleteTransaction", Qt::DirectConnection, Q_RETURN_ARG(int, result));
        if (result == 0)
            qm::shell::SetLinkEnabled(lblSideBarActions()[1], 0);
        break;
    }
    case 2:
    case 5: {
        // Export (2) and receipt (5) share one path, and imgPrint_Click also arrives here as 5.
        // The signature is built as the name plus "()", so the page's method must be callable
        // without arguments.
        const char* member = Index == 2 ? "Export" : "PrintReceipt";
        QWidget* page = SectionUserForm();
        const QByteArray signature = QByteArray(member) + "()";
        if (page && page->metaObject()->indexOfMethod(signature.constData()) >= 0)
            QMetaObject::invokeMethod(page, member, Qt::DirectConnection);
        else
            notAvailable(member);
        break;
    }
    case 3:
        ShowSection(QStringLiteral("Properties and Assets"));
        break;
    case 4:
        if (main) {
            // The section is shown before its page is looked up, so that the page found can then
            // be switched to view 0.
            ShowSection(QStringLiteral("Property Overview"));
            if (auto* overview = main->UserForm(QStringLiteral("Property Overview")))
                QMetaObject::invokeMethod(overview, "ChangeView", Qt::DirectConnection, Q_ARG(int, 0));
        }
        break;
    default:
        break;
    }
}

void frmNavbarTransactions::lblSideBarViewActions_Click(int Index)
{
    QWidget* page = SectionUserForm();
    if (!page)
        return;
    // Index 0 is the hidden link and falls through without action.
    if (Index == 1)
        QMetaObject::invokeMethod(page, "SortEntries", Qt::DirectConnection, Q_ARG(QString, QStringLiteral("TRANSACTIONDATE")));
    else if (Index == 2)
        QMetaObject::invokeMethod(page, "SortEntries", Qt::DirectConnection, Q_ARG(QString, QStringLiteral("CATEGORY")));
}

} // namespace qm::transactions
