// The overview's side bar (see frmnavbarpropertyviewer.h).
#include "frmnavbarpropertyviewer.h"

#include "dialogs/messagedialogs.h"
#include "errorlog.h"
#include "mainwindow/frmmain.h"
#include "sections/sectionfactory.h"
#include "settings/settings.h"
#include "support/modqmspecific.h"
#include "support/sidebarlinks.h"
#include "visual.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

// Builds the side bar beside the property overview and turns clicks on it into calls on the
// overview page and the main window. The constructor creates the links in a fixed order, and the
// rest of the class addresses them by that index. PropertySelected and PortfolioSelected switch on
// the links that need a selected node, while a click asks the page again for the selected id
// through selected(). The page is called by method name through Qt's meta-object system, so a
// renamed method or a changed argument type there still compiles here and fails at run time.
QM_REGISTER_NAVBAR("Property Overview", frmNavbarPropertyViewer)

using qm::shell::frmMain;
using qm::shell::SetLinkEnabled;

namespace {

const QString kSection = QStringLiteral("Property Overview");

// The position of a caption is the link's index, used by the groups in the constructor, by the
// enabling methods and by the switch in lblSideBarActions_Click. A caption inserted in the middle
// would shift the later ones in those places. "Revalue by portfolio" is therefore 10, at the end,
// although it is shown with 3, 4 and 5.
const char* const kActions[11] = {"Add new property",  "Modify selected property", "Delete selected property", "Create new portfolio",
                                  "Modify selected portfolio", "Delete selected portfolio", "View asset list", "View transactions",
                                  "View journal", "View loans", "Revalue by portfolio"};

} // namespace

frmNavbarPropertyViewer::frmNavbarPropertyViewer(QWidget* parent) : NavBarForm(kSection, parent)
{
    setObjectName(QStringLiteral("frmNavbarPropertyViewer"));
    setFixedWidth(qm::twipsToPixelsX(2205));

    // These two become view links 0 and 1, the numbers that lblSideBarViewActions_Click passes on
    // to ChangeView.
    AddViewLink(QStringLiteral("Arrange by property"));
    AddViewLink(QStringLiteral("Arrange by portfolio"));
    for (const char* caption : kActions)
        AddActionLink(QString::fromLatin1(caption));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(3);
    for (QLabel* link : lblSideBarViewActions()) {
        link->setAlignment(Qt::AlignRight);
        layout->addWidget(link);
    }
    m_largeIcons = new QCheckBox(QStringLiteral("[Use large icons]"), this);
    m_largeIcons->setObjectName(QStringLiteral("chkLargeIcons"));
    m_largeIcons->setChecked(true);
    QPalette boxPalette = m_largeIcons->palette();
    boxPalette.setColor(QPalette::WindowText, Qt::white);
    m_largeIcons->setPalette(boxPalette);
    layout->addWidget(m_largeIcons, 0, Qt::AlignRight);
    // The clicked signal comes from the user's action and not from setChecked, so setting the box
    // in code does not rebuild the tree.
    connect(m_largeIcons, &QCheckBox::clicked, this, [this] { chkLargeIcons_Click(); });
    // The numbers are indices into kActions, and their order here is the order on screen. A link
    // left out of these lists would be created but not placed under a heading.
    const std::pair<const char*, std::vector<int>> groups[] = {
        {"Basic Entry ", {0, 1, 2}}, {"Portfolio tasks ", {3, 4, 5, 10}}, {"Related links ", {6, 7, 8, 9}}};
    for (const auto& [caption, indices] : groups) {
        QList<QLabel*> links;
        for (int i : indices) {
            lblSideBarActions()[i]->setAlignment(Qt::AlignRight);
            links << lblSideBarActions()[i];
        }
        AddLinkGroup(layout, QString::fromLatin1(caption), links, 0xFF8080)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    layout->addStretch(1);
    // The bar starts with nothing selected: links 1 and 2, then 4 and 5, are switched off until a
    // selection is reported.
    PropertySelected(false);
    PortfolioSelected(false);
}

// Returns 0 when there is no page or when the call by name fails, because id is then left
// untouched. Callers treat 0 or less as no selection.
int frmNavbarPropertyViewer::selected(const QString& type) const
{
    int id = 0;
    if (QWidget* page = SectionUserForm())
        QMetaObject::invokeMethod(page, "GetSelectedItem", Q_RETURN_ARG(int, id), Q_ARG(QString, type));
    return id;
}

// Works unevenly on purpose of link 3: true switches it on, but false leaves it as it was.
// Creating a portfolio needs no selected one, so lblSideBarViewActions_Click sets that link
// itself.
void frmNavbarPropertyViewer::PortfolioSelected(bool IsSelected)
{
    if (IsSelected)
        SetLinkEnabled(lblSideBarActions()[3], 1);
    SetLinkEnabled(lblSideBarActions()[4], IsSelected ? 1 : 0);
    SetLinkEnabled(lblSideBarActions()[5], IsSelected ? 1 : 0);
}

void frmNavbarPropertyViewer::PropertySelected(bool IsSelected)
{
    SetLinkEnabled(lblSideBarActions()[1], IsSelected ? 1 : 0);
    SetLinkEnabled(lblSideBarActions()[2], IsSelected ? 1 : 0);
}

// The choice is stored first, so it is kept even when no page is open. The page gets the new size
// before it is told to fill its tree again.
void frmNavbarPropertyViewer::chkLargeIcons_Click()
{
    gDefaultViewerLargeIcons = m_largeIcons->isChecked();
    if (QWidget* page = SectionUserForm()) {
        QMetaObject::invokeMethod(page, "SetLargeIcons", Q_ARG(bool, gDefaultViewerLargeIcons));
        QMetaObject::invokeMethod(page, "PopulateTreeView");
    }
}

void frmNavbarPropertyViewer::lblSideBarViewActions_Click(int Index)
{
    QWidget* page = SectionUserForm();
    if (Index != 0 && Index != 1)
        return;
    if (page)
        QMetaObject::invokeMethod(page, "ChangeView", Q_ARG(int, Index));
    // Arrangement 0 switches link 3 off and leaves 1 and 2 alone; arrangement 1 switches 1 and 2
    // off. With the lines below, arrangement 0 ends with 3, 4 and 5 off, and arrangement 1 with 1,
    // 2, 4 and 5 off and 3 on.
    if (Index == 0) {
        SetLinkEnabled(lblSideBarActions()[3], 0);
    } else {
        SetLinkEnabled(lblSideBarActions()[2], 0);
        SetLinkEnabled(lblSideBarActions()[1], 0);
    }
    PortfolioSelected(false);
    if (Index == 1)
        SetLinkEnabled(lblSideBarActions()[3], 1);
}

// Both the main window and the page can be null here, so the cases test them before use. A
// qm::QmError raised in a case is reported below and does not travel on into Qt's event handling.
void frmNavbarPropertyViewer::lblSideBarActions_Click(int Index)
{
    frmMain* main = frmMain::instance();
    QWidget* page = SectionUserForm();
    try {
        switch (Index) {
        case 0:
            if (main)
                main->ShowNamedForm(QStringLiteral("frmWizardAddProperty"));
            break;
        case 1: {
            const int id = selected(QStringLiteral("PROP"));
            if (id > 0) {
                // The property is selected in the register before the section is shown, so the
                // register opens with it chosen. If the register cannot be had, the section is
                // still requested.
                if (QWidget* assets = main ? main->UserForm(QStringLiteral("Properties and Assets")) : nullptr)
                    QMetaObject::invokeMethod(assets, "SetSelectedItem", Q_ARG(int, id), Q_ARG(QString, QStringLiteral("PROP")));
                ShowSection(QStringLiteral("Properties and Assets"));
            } else {
                qm::MessageOK(QStringLiteral("No property selected"), QStringLiteral("Please select a property to amend!"));
            }
            break;
        }
        case 2: {
            const int id = selected(QStringLiteral("PROP"));
            // The question is put only when an id was found, and the page is asked to delete only
            // on the answer 6.
            if (id <= 0)
                qm::MessageOK(QStringLiteral("No property selected"), QStringLiteral("Please select a property to delete!"));
            else if (qm::MessageYesNo(QStringLiteral("Are you sure you want to delete this property?"), QString(), 7) == 6 && page)
                QMetaObject::invokeMethod(page, "Delete", Q_RETURN_ARG(int, Index), Q_ARG(QString, QStringLiteral("PROP")), Q_ARG(int, id));
            break;
        }
        case 3:
            if (main)
                main->ShowNamedForm(QStringLiteral("frmWizardAddPortfolio"));
            break;
        case 4: {
            const int id = selected(QStringLiteral("PORT"));
            if (id <= 0) {
                qm::MessageOK(QStringLiteral("No portfolio selected"), QStringLiteral("Please select a portfolio to amend!"));
                break;
            }
            const QString name = qm::MessageInput(QStringLiteral("Enter new portfolio name:"), QStringLiteral("Rename portfolio"), 1, true, 50);
            // The trim serves just the test for a blank answer; the page receives the name as it
            // was entered.
            if (name.trimmed().isEmpty() || !page)
                break;
            // Starts as a failure, so a call that never reaches RenamePortfolio is reported as an
            // error and not taken for the success value 0. The value 2 means that the name is
            // already in use.
            int status = 1;
            QMetaObject::invokeMethod(page, "RenamePortfolio", Q_RETURN_ARG(int, status), Q_ARG(int, id), Q_ARG(QString, name));
            if (status == 2)
                qm::MessageOK(QStringLiteral("Invalid value entered"),
                              QStringLiteral("The name of the portfolio is not unique. Enter a unique portfolio name."));
            else if (status != 0)
                qm::shell::ReportError(QStringLiteral("The portfolio could not be renamed."), -1, true);
            break;
        }
        case 5: {
            const int id = selected(QStringLiteral("PORT"));
            if (id <= 0)
                qm::MessageOK(QStringLiteral("No portfolio selected"), QStringLiteral("Please select a portfolio to delete!"));
            else if (qm::MessageYesNo(QStringLiteral("This action will remove the container portfolio leaving all items contained"
                                                     " unassociated with any portfolio.\r\n\r\nAre you sure you want to delete this portfolio?"),
                                      QString(), 7)
                         == 6
                     && page)
                QMetaObject::invokeMethod(page, "Delete", Q_RETURN_ARG(int, Index), Q_ARG(QString, QStringLiteral("PORT")), Q_ARG(int, id));
            break;
        }
        case 6: ShowSection(QStringLiteral("Properties and Assets")); break;
        case 7: ShowSection(QStringLiteral("Transactions")); break;
        case 8: ShowSection(QStringLiteral("Journal")); break;
        case 9: ShowSection(QStringLiteral("Loans")); break;
        case 10: {
            if (!main)
                break;
            main->SetNavBarForm(QStringLiteral("Schedule"));
            main->SetUserForm(QStringLiteral("Schedule"), false);
            QWidget* schedule = main->UserForm(QStringLiteral("Schedule"));
            // The steps run from left to right and stop at the first that fails: the item editor
            // is opened only after SetView could be called. A missing page or method ends in the
            // same message.
            if (!schedule || !QMetaObject::invokeMethod(schedule, "SetView", Q_ARG(QString, QStringLiteral("ACTIONS")))
                || !QMetaObject::invokeMethod(schedule, "OpenAutoItemEdit", Q_ARG(int, 0), Q_ARG(int, 2)))
                qm::shell::CommandNotAvailable(QStringLiteral("Schedule.OpenAutoItemEdit"), this);
            break;
        }
        default: break;
        }
    } catch (const qm::QmError& e) {
        qm::shell::ReportError(QStringLiteral("A problem occurred in side bar action %1 in form frmNavbarPropertyViewer: ").arg(Index)
                                   + e.description(),
                               -1, true);
    }
}
