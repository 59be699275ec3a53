// The "Contacts" side bar (see frmnavbarcontacts.h).
#include "frmnavbarcontacts.h"

#include "clock.h"
#include "dialogs/messagedialogs.h"
#include "errorlog.h"
#include "frmusercontacts.h"
#include "mainwindow/frmmain.h"
#include "sections/sectionfactory.h"
#include "support/modqmspecific.h"
#include "support/sidebarlinks.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QVBoxLayout>

namespace qm::contacts {

using qm::shell::frmMain;

frmNavbarContacts::frmNavbarContacts(QWidget* parent)
    : NavBarForm(QStringLiteral("Contacts"), parent)
{
    setObjectName(QStringLiteral("frmNavbarContacts"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(3);

    QLabel* print = AddPrintImage();
    layout->addWidget(print);

    // The hidden link takes view index 0, which puts "Arrange by name" at 1 and "Arrange by type"
    // at 2, the numbers lblSideBarViewActions_Click tests. Removing it would shift both.
    QLabel* hiddenPrint = AddViewLink(QStringLiteral("Print"));
    hiddenPrint->hide();
    layout->addWidget(AddViewLink(QStringLiteral("Arrange by name")));
    layout->addWidget(AddViewLink(QStringLiteral("Arrange by type")));

    // Action links are numbered as the actions are; they are placed under their headings.
    const QStringList captions = {QStringLiteral("Add new contact"),  QStringLiteral("Delete contact"),
                                  QStringLiteral("Find !"),           QStringLiteral("[Clear]"),
                                  QStringLiteral("View income from contact"), QStringLiteral("View expenses for contact"),
                                  QStringLiteral("View communications history"), QStringLiteral("Send email"),
                                  QStringLiteral("Send letter"),      QStringLiteral("Send invoice"),
                                  QStringLiteral("Go to website"),    QStringLiteral("View all invoices sent"),
                                  QStringLiteral("Send SMS text message")};
    // A link's position in captions is the Index its click brings to lblSideBarActions_Click, so
    // links[7] is case 7. Inserting a caption in the middle would renumber the cases and the
    // positions used below.
    QList<QLabel*> links;
    for (const QString& c : captions)
        links << AddActionLink(c);

    AddLinkGroup(layout, QStringLiteral("Basic Entry "), {links[0], links[1]});
    // Display order is free of the numbering: this group shows actions 4, 5, 11 and 9 from top to
    // bottom.
    AddLinkGroup(layout, QStringLiteral("Financial "), {links[4], links[5], links[11], links[9]});
    AddLinkGroup(layout, QStringLiteral("Communication "), {links[7], links[8], links[12], links[6], links[10]});
    layout->addSpacing(8);
    // The clear link (3) and the find link (2) sit with the search box instead of in a group.
    m_search = AddSearchGroup(layout, QStringLiteral("Search for a contact:"), links[3], links[2]);
    layout->addStretch(1);

    // Deleting starts switched off, and the click handler switches it off again after a delete
    // that returns 0.
    qm::shell::SetLinkEnabled(links[1], 0);
    // Enter finds, Esc clears the search, Insert adds a contact.
    SetKeyActions(0, 2, {3});
}

frmUserContacts* frmNavbarContacts::page() const
{
    // The cast gives nullptr both when there is no page and when the page is of another class, so
    // callers have to test the result.
    return qobject_cast<frmUserContacts*>(SectionUserForm());
}

void frmNavbarContacts::message(const QString& title, const QString& text)
{
    qm::MessageOK(title, text);
}

void frmNavbarContacts::lblSideBarActions_Click(int Index)
{
    // Without the page no action can run, so this one test covers all the cases, reportAction
    // included.
    frmUserContacts* contacts = page();
    if (!contacts)
        return;
    const QString selectFirst = QStringLiteral("Select an item first");
    switch (Index) {
    case 0:
        contacts->StartNewContact();
        break;
    case 1:
        // Only a result of 0 switches the link off; after any other result it stays as it was.
        if (contacts->DeleteContact(0) == 0)
            qm::shell::SetLinkEnabled(lblSideBarActions().at(1), 0);
        break;
    case 2:
        contacts->Search(m_search->text());
        break;
    case 3:
        // Clearing takes both steps: the page gets an empty search text and the box is emptied to
        // match.
        contacts->Search(QString());
        m_search->clear();
        break;
    case 4:
    case 5:
    case 6:
        // These three share the report path; the index passed on tells income (4), expenses (5)
        // and communications (6) apart.
        reportAction(Index);
        break;
    case 7:
        contacts->SendEmail();
        break;
    case 8:
        // A selection of 0 or less means that no contact is chosen.
        if (contacts->GetActiveSelection() <= 0)
            message(selectFirst, QStringLiteral("You need to select a contact from the contact list before a letter can be sent."));
        else
            contacts->SendLetter();
        break;
    case 9:
        // This hands over the current selection, without the test that letters get. Case 11 calls
        // the same method with no contact at all.
        contacts->SendInvoice(contacts->GetActiveSelection());
        break;
    case 10: {
        if (contacts->GetActiveSelection() <= 0) {
            message(selectFirst, QStringLiteral("You need to select a contact from the contact list to visit their website."));
            break;
        }
        // The address comes from the page's input box, so the text standing there now is what
        // counts. If the box is not found, site stays empty and the user gets the same message as
        // for a blank one.
        QString site;
        if (auto* box = contacts->findChild<QLineEdit*>(QStringLiteral("txtInputWebSite")))
            site = box->text();
        if (site.isEmpty())
            message(QStringLiteral("No associated website"), QStringLiteral("The contact you selected has no website details entered!"));
        else
            contacts->GoWeb();
        break;
    }
    case 11:
        contacts->SendInvoice();
        break;
    case 12:
        // Text messages go through the page's own action handler, under its number 1.
        contacts->cmdContactAction_Click(1);
        break;
    default:
        break;
    }
}

void frmNavbarContacts::reportAction(int action)
{
    // The page is used without a test because lblSideBarActions_Click has already made sure it
    // exists.
    frmUserContacts* contacts = page();
    const QString today = QLocale().toString(qm::Clock::today(), QLocale::ShortFormat);
    QString report;
    QVariantMap parameters;
    QString title;
    if (action == 6) {
        // The name is needed for the title, so this branch tests the name, where the other one
        // tests the selected id.
        const QString name = contacts->GetActiveContactName();
        if (name.isEmpty()) {
            message(QStringLiteral("Select an item first"),
                    QStringLiteral("You need to select an item from the contact list before a report can be generated."));
            return;
        }
        report = QStringLiteral("DR_ContactComms");
        parameters.insert(QStringLiteral("ContactID"), QString::number(contacts->GetActiveSelection()));
        title = QStringLiteral("Communications with ") + name + QStringLiteral(" to ") + today;
    } else {
        if (contacts->GetActiveSelection() <= 0) {
            message(QStringLiteral("Select an item first"),
                    QStringLiteral("You need to select a contact from the contact list before a report can be generated."));
            return;
        }
        report = QStringLiteral("DR_TenantStatement");
        parameters.insert(QStringLiteral("ContactID"), QString::number(contacts->GetActiveSelection()));
        // Income (action 4) asks for direction 2 and expenses (action 5) for direction 3; both use
        // the same report, and only this parameter and the title differ.
        parameters.insert(QStringLiteral("DirectionID"), action == 4 ? QStringLiteral("2") : QStringLiteral("3"));
        title = (action == 4 ? QStringLiteral("Income from ") : QStringLiteral("Expenses paid to ")) +
                contacts->GetActiveContactName() + QStringLiteral(" to ") + today;
    }
    // The report gallery shows its built-in reports through its one entry point.
    frmMain* main = frmMain::instance();
    // The method is called by name, so its name and its three argument types must match what the
    // reports page declares to Qt; a mismatch shows up at run time, not when compiling. A missing
    // main window, a missing page or a failed call all end in the "not available" notice. The
    // direct connection runs the report before this function returns.
    QObject* reports = main ? main->UserForm(QStringLiteral("Reports")) : nullptr;
    if (!reports || !QMetaObject::invokeMethod(reports, "OpenInternalReport", Qt::DirectConnection, Q_ARG(QString, report),
                                               Q_ARG(QVariantMap, parameters), Q_ARG(QString, title)))
        qm::shell::CommandNotAvailable(QStringLiteral("OpenInternalReport ") + report, this);
}

void frmNavbarContacts::lblSideBarViewActions_Click(int Index)
{
    frmUserContacts* contacts = page();
    if (!contacts)
        return;
    // The keys are those of ContactListModel::ColumnKeys. Other indexes, including the hidden
    // print link's 0, do nothing.
    if (Index == 1)
        contacts->SortContacts(QStringLiteral("DISPLAYNAME"));
    else if (Index == 2)
        contacts->SortContacts(QStringLiteral("CONTACTTYPE"));
}

} // namespace qm::contacts

// The section name is the same text the constructor gives to NavBarForm. The class is written with
// its full namespace because this line stands outside it.
QM_REGISTER_NAVBAR("Contacts", qm::contacts::frmNavbarContacts)
