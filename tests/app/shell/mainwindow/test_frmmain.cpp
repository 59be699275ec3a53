// The main window: load, section switching, dynamic pages, selection forwarding, every menu command and
// toolbar button, the flashing Payments button, the status bar and the window's size rules.
#include <QApplication>
#include "mainwindowfixture.h"

#include "clock.h"
#include "controls/windowsize.h"
#include "registry.h"
#include "qmglobal.h"
#include "visual.h"

#include <QCoreApplication>

#include <QAction>
#include <QLabel>
#include <QMargins>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace qm::shell::test {
namespace {

TEST_F(MainWindowTest, LoadRegistersEverySectionAndShowsTheWelcomeSideBar)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillmoor 2.0 (qm.mdb)"));
    EXPECT_EQ(window->UserForms().Keys(), SectionKeys());
    EXPECT_EQ(window->UserForms().Keys().last(), QStringLiteral("Schedule"));
    EXPECT_EQ(window->NavBars().Keys(), NavBarKeys());
    EXPECT_EQ(window->BaseBars().Keys(), QStringList{QStringLiteral("WELCOME")});
    // No section is active after the load, only the welcome side bar; the active key is an empty
    // string until the first switch.
    EXPECT_EQ(window->GetActiveUserForm(), QString());
    EXPECT_EQ(window->GetActiveNavBarForm(), QStringLiteral("Welcome"));
    EXPECT_TRUE(window->NavBar(QStringLiteral("Welcome"))->isVisible());
    for (SectionPage* page : window->UserForms().Items())
        EXPECT_FALSE(page->isVisible()) << page->SectionKey().toStdString();
    EXPECT_EQ(window->StatusBarText(), QLocale().toString(qm::Clock::today(), QStringLiteral("dd MMMM yyyy")));
    EXPECT_EQ(calls().count("hook:scheduledCatchUp"), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor of the load is restored";
}

// The saved place and size give the window back as it was: placing it from what it reports, start after
// start, moves and grows it by nothing (neither by its frame).
TEST_F(MainWindowTest, SavedPlacementGivesTheWindowBackUnchanged)
{
    window->show();
    window->PlaceWindow(1500, 3000, 13500, 9750); // 100, 200, 900 x 650 pixels at 96 dots an inch
    // PlaceWindow and WindowPlacement both work in twips and in the order top, left, width,
    // height, so the four values can go straight from one to the other.
    double top = 0, left = 0, width = 0, height = 0;
    window->WindowPlacement(top, left, width, height);
    // Taken after the first placing and not worked out from the numbers asked for, because the
    // screen's limits may already have changed them; the rounds below must then change nothing
    // more.
    const QRect first(window->pos(), window->size());
    for (int start = 0; start < 3; ++start) {
        window->PlaceWindow(top, left, width, height);
        window->WindowPlacement(top, left, width, height);
    }
    EXPECT_EQ(QRect(window->pos(), window->size()), first);
    // The reported width and height are those of the window without its frame, as QWidget::size
    // gives them; reporting the frame's size would make the window grow at each start.
    EXPECT_EQ(window->size(), QSize(qm::twipsToPixelsX(width), qm::twipsToPixelsY(height)));
    // Never off the screen, however far off the saved place lies.
    ASSERT_NE(window->screen(), nullptr);
    const QRect room = window->screen()->availableGeometry();
    EXPECT_TRUE(room.contains(window->frameGeometry())) << "frame " << window->frameGeometry().x() << "," << window->frameGeometry().y();
    // At 96 dots an inch this asks for 200 pixels above the top and 4000 pixels to the right, so
    // both directions have to be pulled back.
    window->PlaceWindow(-3000, 60000, width, height);
    EXPECT_TRUE(room.contains(window->frameGeometry())) << "frame " << window->frameGeometry().x() << "," << window->frameGeometry().y();
    // A place inside the screen: the frame's corner stands exactly there.
    window->PlaceWindow(0, 0, qm::pixelsToTwipsX(window->minimumWidth()), qm::pixelsToTwipsY(window->minimumHeight()));
    EXPECT_EQ(window->frameGeometry().topLeft(), room.topLeft());
}

// Three starts under a window manager's frame, with the place computed as the program computes it: the frame's
// corner saved at exit (the client's corner less the frame) is where the next start puts the frame again, so the
// window neither climbs by its title bar nor grows; a place partly off the screen (a file from a larger screen,
// a window larger than this one) comes back inside it, title bar first, and stays there.
TEST(MainWindowPlace, ComesBackWhereItWasLeftUnderAFrame)
{
    // One saved place: the corner is that of the frame, while the size is that of the client area
    // inside it. The room is the free area of the screen on which the window must end up.
    struct Start {
        const char* what;
        QPoint corner;
        QSize client;
        QRect room;
        QPoint expectedCorner; // the frame's corner after the first start
    };
    const QRect desk(0, 0, 1280, 1024);
    const QRect right(1280, 30, 1920, 1050); // a second screen, its free area below a panel
    // An expected corner of (-1, -1) means that it is not compared, because it depends on the
    // frame. For the row past the right and bottom, a frame 4 pixels wide at each side moves the
    // corner to x = 1280 - 800 - 8 = 472, and no frame at all to 480.
    const Start starts[] = {
        {"inside the screen", {100, 50}, {900, 650}, desk, {100, 50}},
        {"at the screen's corner", {0, 0}, {800, 600}, desk, {0, 0}},
        {"on the second screen", {1500, 30}, {1024, 700}, right, {1500, 30}},
        {"past the right and bottom", {1000, 900}, {800, 600}, desk, {-1, -1}},
        {"title bar above the screen", {40, -60}, {800, 600}, desk, {40, 0}},
        {"larger than the screen", {10, 10}, {1600, 1200}, desk, {0, 0}},
    };
    // Left, top, right and bottom, as QMargins takes them: no frame, a thick one with a title bar
    // of 28 pixels, and a thin one with 24.
    const QMargins frames[] = {{0, 0, 0, 0}, {4, 28, 4, 4}, {1, 24, 1, 1}};
    const QSize least(640, 480);
    for (const Start& start : starts)
        for (const QMargins& frame : frames) {
            // Adds the row and the frame to any failure below, which would otherwise not tell
            // which of the 18 combinations it came from.
            SCOPED_TRACE(std::string(start.what) + ", title bar " + std::to_string(frame.top()));
            QPoint corner = start.corner;
            QSize client = start.client;
            QRect first;
            for (int round = 0; round < 3; ++round) {
                const QRect placed = qm::PlacedClientRect(corner, client, frame, start.room, least);
                // The function returns the client area; adding the margins gives the outer frame,
                // and that is what has to lie inside the room, title bar included.
                const QRect outer = placed.marginsAdded(frame);
                EXPECT_TRUE(start.room.contains(outer)) << "round " << round;
                EXPECT_GE(placed.width(), least.width());
                EXPECT_GE(placed.height(), least.height());
                if (round == 0)
                    first = placed;
                // Round 0 compares the place with itself; rounds 1 and 2 show that feeding the
                // result back in leaves it unchanged.
                EXPECT_EQ(placed, first) << "round " << round << ": the window moved or grew at a restart";
                // What the exit saves: the frame's corner and the size inside it.
                corner = outer.topLeft();
                // The pair has to be the frame's corner with the client's size. Saving the
                // client's corner instead would push the window down by the title bar, 28 pixels a
                // start with the thick frame.
                client = placed.size();
            }
            if (start.expectedCorner.x() >= 0) {
                // Turns the client's corner back into the frame's: a frame placed at (100, 50)
                // with margins 4 and 28 has its client at (104, 78).
                EXPECT_EQ(first.topLeft() - QPoint(frame.left(), frame.top()), start.expectedCorner);
            }
            // The width alone decides here, because in these rows the height fits whenever the
            // width does; the 1600 x 1200 window is left out, as it has to shrink.
            if (start.client.width() + frame.left() + frame.right() <= start.room.width()) {
                EXPECT_EQ(first.size(), start.client) << "a window that fits keeps its size";
            }
        }
}

TEST_F(MainWindowTest, PlaceholderPagesNameTheirSection)
{
    auto* page = new PlaceholderPage(QStringLiteral("Journal"));
    // The page has no parent, so the test owns it; the owner is set before the first ASSERT, which
    // leaves the test early and would otherwise leak the page.
    std::unique_ptr<QWidget> owner(page);
    auto* label = page->findChild<QLabel*>(QStringLiteral("lblPlaceholderName"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Journal"));
}

TEST_F(MainWindowTest, SwitchingShowsOnePageAndActivatesIt)
{
    show(QStringLiteral("Loans"));
    EXPECT_EQ(window->GetActiveUserForm(), QStringLiteral("Loans"));
    EXPECT_EQ(window->GetActiveNavBarForm(), QStringLiteral("Loans"));
    EXPECT_TRUE(window->UserForm(QStringLiteral("Loans"))->isVisible());
    EXPECT_TRUE(window->NavBar(QStringLiteral("Loans"))->isVisible());
    EXPECT_FALSE(window->NavBar(QStringLiteral("Welcome"))->isVisible());
    EXPECT_TRUE(calls().contains("Loans:Form_Activate"));
    // The report is unloaded on a switch even when neither the old nor the new section is Reports.
    EXPECT_TRUE(calls().contains("Reports:UnloadReport"));
    EXPECT_TRUE(window->IsActiveSection(QStringLiteral("Loans")));
    // Section keys are compared with their case, so "loans" is not the active section.
    EXPECT_FALSE(window->IsActiveSection(QStringLiteral("loans")));

    show(QStringLiteral("Home"));
    EXPECT_FALSE(window->UserForm(QStringLiteral("Loans"))->isVisible());
    EXPECT_EQ(window->PreviousSectionKey(), QStringLiteral("Loans"));
}

TEST_F(MainWindowTest, SameSectionAgainDoesNothingUnlessForced)
{
    show(QStringLiteral("Home"));
    calls().clear();
    // The second argument is the force flag. Without it, asking for the active section returns
    // before any page is called, so the log stays empty; with it, the page is activated again
    // although nothing else changes.
    window->SetUserForm(QStringLiteral("Home"), false);
    EXPECT_TRUE(calls().isEmpty());
    window->SetUserForm(QStringLiteral("Home"), true);
    EXPECT_TRUE(calls().contains("Home:Form_Activate"));
    EXPECT_TRUE(calls().contains("Reports:UnloadReport"));
    EXPECT_TRUE(window->UserForm(QStringLiteral("Home"))->isVisible());
}

TEST_F(MainWindowTest, LeavingReportsShutsTheReportSystemDown)
{
    show(QStringLiteral("Reports"));
    calls().clear();
    // Reports is left and entered in one call here, and the report system must be shut down before
    // anything else is logged, so the first entry is compared and not just looked up.
    window->SetUserForm(QStringLiteral("Reports"), true);
    EXPECT_EQ(calls().first(), QStringLiteral("Reports:ShutDownReportSystem"));
    calls().clear();
    show(QStringLiteral("Tasks"));
    EXPECT_TRUE(calls().contains("Reports:ShutDownReportSystem"));
}

TEST_F(MainWindowTest, UnknownKeyIsRefusedWithoutSideEffects)
{
    // Two switches, so that the active and the previous section both hold a known key; a refused
    // call that had changed either one would show below.
    show(QStringLiteral("Home"));
    show(QStringLiteral("Loans"));
    calls().clear();
    // An unknown key has to throw before the page on show is hidden or the previous key is
    // replaced. The page, the side bar and the base bar each check their own keys.
    EXPECT_THROW(window->SetUserForm(QStringLiteral("Nowhere"), false), qm::QmError);
    EXPECT_THROW(window->SetNavBarForm(QStringLiteral("Nowhere")), qm::QmError);
    EXPECT_THROW(window->SetBaseBarForm(QStringLiteral("Nowhere")), qm::QmError);
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_EQ(window->GetActiveUserForm(), QStringLiteral("Loans"));
    EXPECT_EQ(window->GetActiveNavBarForm(), QStringLiteral("Loans"));
    EXPECT_EQ(window->PreviousSectionKey(), QStringLiteral("Home"));
    EXPECT_TRUE(window->UserForm(QStringLiteral("Loans"))->isVisible());
    show(QStringLiteral("Tasks"));
    EXPECT_EQ(window->GetActiveUserForm(), QStringLiteral("Tasks"));
}

TEST_F(MainWindowTest, HomeLoansBackShowsHomeAndASecondBackDoesNothing)
{
    // The toolbar handler takes the button's name, which can differ from the section key, as with
    // Payments and Schedule. Back is a button of the same handler.
    window->tbrNav_ButtonClick(QStringLiteral("Home"));
    window->tbrNav_ButtonClick(QStringLiteral("Loans"));
    window->tbrNav_ButtonClick(QStringLiteral("Back"));
    EXPECT_EQ(window->GetActiveUserForm(), QStringLiteral("Home"));
    EXPECT_EQ(window->GetActiveNavBarForm(), QStringLiteral("Home"));
    // Going back uses up the remembered section instead of swapping the two, so a second Back has
    // no target: Home stays and nothing is called.
    EXPECT_EQ(window->PreviousSectionKey(), QString());
    calls().clear();
    window->tbrNav_ButtonClick(QStringLiteral("Back"));
    EXPECT_EQ(window->GetActiveUserForm(), QStringLiteral("Home"));
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(MainWindowTest, DynamicPageTakesThePlaceOfTheSectionUntilTheNextSwitch)
{
    show(QStringLiteral("Analysis"));
    // QPointer turns null when its widget is destroyed, which lets the test see that the window
    // deletes the pages it was given.
    QPointer<QWidget> calculator = new QWidget;
    window->DisplayDynamicLoadUserForm(calculator);
    // While a dynamic page is shown the active section key is empty, but the side bar of the
    // section it was opened from stays.
    EXPECT_EQ(window->GetActiveUserForm(), QString());
    EXPECT_EQ(window->GetActiveDynamicForm(), calculator.data());
    EXPECT_EQ(window->GetActiveNavBarForm(), QStringLiteral("Analysis"));
    EXPECT_FALSE(window->UserForm(QStringLiteral("Analysis"))->isVisible());
    EXPECT_TRUE(calculator->isVisible());
    for (const QString& key : SectionKeys())
        EXPECT_FALSE(window->IsActiveSection(key));

    // A second dynamic page replaces the first one.
    QPointer<QWidget> planner = new QWidget;
    window->DisplayDynamicLoadUserForm(planner);
    // The replaced page is deleted later, through a posted event. No event loop runs here, so the
    // test delivers those events itself before it looks at the pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(calculator.isNull());

    // Works without the force flag although Analysis was the last section, because the dynamic
    // page had emptied the active key.
    window->SetUserForm(QStringLiteral("Analysis"), false);
    EXPECT_EQ(window->GetActiveDynamicForm(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(planner.isNull());
}

TEST_F(MainWindowTest, SelectionIsForwardedOnlyToPagesThatTakeIt)
{
    // An id of 0 or below is not forwarded, and Reports and Home get nothing even with a valid id.
    // The type goes along for Properties and Assets and Property Overview; for Tasks it is
    // dropped, so 7 with "TASK" arrives as "(7,)".
    const struct {
        const char* page;
        int id;
        const char* type;
        const char* expected; // nullptr: nothing is forwarded
    } cases[] = {
        {"Reports", 5, "", nullptr},
        {"Tasks", 0, "", nullptr},
        {"Loans", -1, "", nullptr},
        {"Tasks", 7, "TASK", "Tasks:SetSelectedItem(7,)"},
        {"Contacts", 3, "", "Contacts:SetSelectedItem(3,)"},
        {"Journal", 4, "", "Journal:SetSelectedItem(4,)"},
        {"Loans", 2, "", "Loans:SetSelectedItem(2,)"},
        {"Properties and Assets", 9, "ASSE", "Properties and Assets:SetSelectedItem(9,ASSE)"},
        {"Property Overview", 1, "PROP", "Property Overview:SetSelectedItem(1,PROP)"},
        {"Home", 1, "", nullptr},
    };
    for (const auto& c : cases) {
        calls().clear();
        window->SetSelectedItem(QString::fromLatin1(c.page), c.id, QString::fromLatin1(c.type));
        const QStringList expected = c.expected ? QStringList{QString::fromLatin1(c.expected)} : QStringList{};
        // The whole log is compared, so a forward to a second page, or a page being activated on
        // the way, would fail the row as well.
        EXPECT_EQ(calls(), expected) << c.page;
        EXPECT_EQ(window->GetActiveUserForm(), QString()); // no switch
    }
}

TEST_F(MainWindowTest, ToolbarHasThirteenButtonsInOrder)
{
    const QStringList expected = {"Home", "Back", "Overview", "Contacts", "Payments", "Tasks", "Journal",
                                  "Loans", "Inventory", "Assets", "Analysis", "Projections", "Reports"};
    QStringList names;
    for (QAction* a : window->Toolbar()->actions()) {
        names << a->text();
        EXPECT_EQ(a->toolTip(), a->text());
        EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
    }
    EXPECT_EQ(names, expected);
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(window->ToolbarImageKey(i), expected[i].toUpper());

    // Printed lists take their pictures from the same toolbar images through the window's print host.
    qm::PrintListHost& host = MainPrintHost();
    EXPECT_EQ(&host, &window->PrintHost());
    ASSERT_EQ(host.ToolbarImageList(), &window->ToolbarImageList());
    // Thirteen button pictures and one more, the second picture of the flashing Payments button,
    // give fourteen.
    EXPECT_EQ(host.ToolbarImageList()->count(), expected.size() + 1);
    EXPECT_FALSE(host.ToolbarImageList()->picture(QStringLiteral("CONTACTS")).isNull());
    EXPECT_FALSE(host.ToolbarImageList()->picture(QStringLiteral("Payments_blink")).isNull());
}

// Every menu command and toolbar button reaches its target: a section, a window or a command.
TEST_F(MainWindowTest, EveryCommandReachesItsTarget)
{
    const QStringList windows = {"frmWizardAddProperty", "frmWizardAddLoan", "frmWizardAddPortfolio",
                                 "frmWizardAddAgreement", "frmWizardGettingStarted", "frmTenantPropertySearch",
                                 "frmUserWelcome"};
    // Puts a plain widget in place of each real window and logs its opening. The name is captured
    // by value because the factory runs later, when the loop variable is gone; the object name
    // lets the welcome page be recognised below.
    for (const QString& name : windows)
        SectionFactory::registerForm(name, [name] {
            calls() << QStringLiteral("form:") + name;
            auto* w = new QWidget;
            w->setObjectName(name);
            return w;
        });

    // Command, expected target: "section:<key>" or a recorded call.
    const QList<QPair<QString, QString>> menu = {
        {"mnuFileNew", "hook:createNewFile"},
        {"mnuFileOpen", "hook:openExisting()"},
        {"mnuFileSetOnlinePassword", "hook:setOnlinePassword"},
        {"mnuFileSetPassword", "hook:setFilePassword"},
        {"mnuFileImportQIF", "hook:importTransactions"},
        {"mnuImportContactsOutlook", "hook:importContacts"},
        {"mnuImportInventoryTextFile", "hook:importInventory"},
        {"mnuFileDownloadExRates", "hook:downloadExchangeRates"},
        {"mnuFilePrint", "Journal:PrintUserForm"},
        {"mnuFilePrintSetup", "hook:printSetup"},
        {"mnuViewHome", "section:Home"},
        {"mnuViewOverview", "section:Property Overview"},
        {"mnuViewContacts", "section:Contacts"},
        {"mnuViewSchedule", "section:Schedule"},
        {"mnuViewTasks", "section:Tasks"},
        {"mnuViewJournal", "section:Journal"},
        {"mnuViewLoans", "section:Loans"},
        {"mnuViewInventory", "section:Inventory"},
        {"mnuViewAssets", "section:Properties and Assets"},
        {"mnuViewAnalysis", "section:Analysis"},
        {"mnuViewProjections", "section:Projections"},
        {"mnuViewReports", "section:Reports"},
        {"mnuViewCalculator", "start:calculator"},
        {"mnuViewTips", "hook:showTips"},
        {"mnuViewWelcome", "form:frmUserWelcome"},
        {"mnuViewOptions", "hook:showOptions"},
        {"mnuWizardsAddProperty", "form:frmWizardAddProperty"},
        {"mnuWizardsAddLoan", "form:frmWizardAddLoan"},
        {"mnuWizardsAddPortfolio", "form:frmWizardAddPortfolio"},
        {"mnuWizardsAddAgreements", "form:frmWizardAddAgreement"},
        {"mnuWizardGettingStarted", "form:frmWizardGettingStarted"},
        {"mnuOnlineMemberArea", "hook:openMemberArea()"},
        {"mnuOnlineCommunity", "hook:openMemberArea(<community>)"},
        {"mnuOnlineSuppliers", "hook:openMemberArea(<suppliers>)"},
        {"mnuOnlineResearch", "hook:openMemberArea(<research>)"},
        {"mnuOnlineSupport", "hook:openMemberArea(<support>)"},
        {"mnuToolsSMS", "Contacts:SendSMS"},
        {"mnuToolsTenantMatcher", "form:frmTenantPropertySearch"},
        {"mnuHelpContents", "hook:helpContents"},
        {"mnuHelpOnlineHelp", "hook:openMemberArea(<support>)"},
        {"mnuHelpForums", "hook:openMemberArea(<community>)"},
        {"mnuHelpSMS", "hook:openMemberArea(<SMSsupport>)"},
        {"mnuHelpWebSite", "hook:openMakerWebSite"},
        {"mnuHelpAbout", "hook:showAbout"},
    };
    for (const auto& [name, target] : menu) {
        QAction* action = window->MenuAction(name);
        ASSERT_NE(action, nullptr) << name.toStdString();
        // Print goes to the page on show; start every other command from the journal too.
        show(QStringLiteral("Journal"));
        calls().clear();
        // Some commands are disabled outside their own section, such as the import submenu away
        // from Transactions, and QAction::trigger does nothing on a disabled action.
        action->setEnabled(true);
        action->trigger();
        if (name == QLatin1String("mnuViewWelcome")) {
            EXPECT_EQ(window->GetActiveUserForm(), QString()); // the welcome page is a dynamic page
            EXPECT_EQ(window->GetActiveNavBarForm(), QStringLiteral("Welcome"));
            EXPECT_EQ(window->GetActiveDynamicForm()->objectName(), QStringLiteral("frmUserWelcome"));
        }
        if (target.startsWith(QLatin1String("section:"))) {
            // Cuts off "section:", which is 8 characters, and leaves the key.
            const QString key = target.mid(8);
            EXPECT_EQ(window->GetActiveUserForm(), key) << name.toStdString();
            EXPECT_EQ(window->GetActiveNavBarForm(), key) << name.toStdString();
        } else {
            // Looked up rather than compared, since a command may log other calls besides its
            // target.
            EXPECT_TRUE(calls().contains(target)) << name.toStdString() << " -> " << calls().join('|').toStdString();
        }
    }
    // No command fell through to "not available"; the calculator, which the hooks say is not installed, is
    // said to be missing.
    for (const qm::DialogRequest& r : dialogs->requests())
        EXPECT_TRUE(r.text.startsWith(QLatin1String("No calculator was found on this computer"))) << r.text.toStdString();
    // The one message in the whole run is that of the calculator command; a second would mean that
    // another command did not reach its work.
    EXPECT_EQ(dialogs->count(), 1);

    // Every menu item the window has was covered (submenus and separators aside).
    QStringList covered;
    for (const auto& m : menu)
        covered << m.first;
    // Exit has a test of its own, and the other four names open submenus, so none of them has a
    // row above.
    covered << "mnuFileExit" << "mnuViewSection" << "mnuFileImport" << "mnuImportContacts" << "mnuImportInventory";
    // Goes through the menus that the window really has, so a menu item added without a row in the
    // table fails here.
    for (QMenu* m : window->findChildren<QMenu*>(QRegularExpression(QStringLiteral("^mnu"))))
        for (QAction* a : m->actions())
            if (!a->isSeparator()) {
                EXPECT_TRUE(covered.contains(a->objectName())) << m->objectName().toStdString() << ": " << a->text().toStdString();
            }

    // Back is left out because its target depends on the sections visited before. The button names
    // are not all section keys: Payments leads to Schedule, Assets to Properties and Assets.
    const QList<QPair<QString, QString>> toolbar = {
        {"Home", "Home"}, {"Overview", "Property Overview"}, {"Contacts", "Contacts"}, {"Payments", "Schedule"},
        {"Tasks", "Tasks"}, {"Journal", "Journal"}, {"Loans", "Loans"}, {"Inventory", "Inventory"},
        {"Assets", "Properties and Assets"}, {"Analysis", "Analysis"}, {"Projections", "Projections"},
        {"Reports", "Reports"},
    };
    for (const auto& [button, key] : toolbar) {
        // Page and side bar are set separately, so both have to be put back to Journal before each
        // click; otherwise a button that changed only one of them could pass on what the round
        // before had left.
        window->SetUserForm(QStringLiteral("Journal"));
        window->SetNavBarForm(QStringLiteral("Journal"));
        QAction* action = window->findChild<QAction*>(QStringLiteral("tbrNav_") + button);
        ASSERT_NE(action, nullptr) << button.toStdString();
        action->trigger();
        if (key != QLatin1String("Journal")) {
            EXPECT_EQ(window->GetActiveUserForm(), key) << button.toStdString();
            EXPECT_EQ(window->GetActiveNavBarForm(), key) << button.toStdString();
        }
    }
}

TEST_F(MainWindowTest, StatusBarPanelsReachTheirPrograms)
{
    // Two entries show a fallback: when the first program does not start, the next is tried, so
    // WORD asks for a word processor and then a text editor. The last two panels do not react to a
    // click.
    const QList<QPair<QString, QStringList>> panels = {
        {"CALC", {"start:calculator"}},
        {"WORD", {"start:wordprocessor", "start:texteditor"}},
        {"EXCEL", {"start:spreadsheet", "start:calculator"}},
        {"EMAIL", {"open:mailto:"}},
        {"CURRENCYDOWNLOAD", {"hook:downloadExchangeRates"}},
        {"COLBAND", {}},
        {"STATUSBARTEXT", {}},
    };
    for (const auto& [key, expected] : panels) {
        auto* panel = window->statusBar()->findChild<QLabel*>(key);
        ASSERT_NE(panel, nullptr) << key.toStdString();
        calls().clear();
        // The release of the left button alone sets a panel off, with no press before it.
        // sendEvent delivers it at once, so the log is complete on the next line.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(panel, &release);
        EXPECT_EQ(calls(), expected) << key.toStdString();
    }
    EXPECT_EQ(window->statusBar()->findChild<QLabel*>("CALC")->toolTip(), QStringLiteral("Click on the icon to start calculator"));
}

TEST_F(MainWindowTest, ImportSubmenuFollowsTheTransactionsSection)
{
    // The menu item is fetched once and watched across the switches: entering Transactions enables
    // it and leaving disables it again.
    QAction* import = window->MenuAction(QStringLiteral("mnuFileImport"));
    ASSERT_NE(import, nullptr);
    EXPECT_FALSE(import->isEnabled());
    show(QStringLiteral("Transactions"));
    EXPECT_TRUE(import->isEnabled());
    show(QStringLiteral("Loans"));
    EXPECT_FALSE(import->isEnabled());
}

TEST_F(MainWindowTest, PaymentsButtonFlashesFourteenTicksAndEndsOnTheNormalPicture)
{
    window->FlashSchedule();
    EXPECT_TRUE(window->FlashTimer()->isActive());
    EXPECT_EQ(window->FlashTimer()->interval(), 600);
    QStringList seen;
    for (int tick = 0; tick < 14; ++tick) {
        if (tick == 3)
            window->FlashSchedule(); // a second call while flashing changes nothing
        // Calls the timer's handler directly, so the fourteen ticks pass without waiting 600
        // milliseconds for each.
        window->tmrToolbarFlash_Timer();
        // Payments is the fifth button, so its index is 4 counted from 0.
        seen << window->ToolbarImageKey(4);
    }
    // Had the second call, made at tick 3, started the count again, the timer would still be
    // running after fourteen ticks.
    EXPECT_FALSE(window->FlashTimer()->isActive());
    EXPECT_EQ(seen.first(), QStringLiteral("Payments_blink"));
    EXPECT_EQ(seen[1], QStringLiteral("PAYMENTS"));
    EXPECT_EQ(seen.last(), QStringLiteral("PAYMENTS"));
    // The pictures alternate, starting with the blinking one: fourteen ticks give seven of each,
    // and an even count is what ends on the normal picture.
    EXPECT_EQ(seen.count("Payments_blink"), 7);

    // Clicking Payments while it flashes switches to the schedule and keeps flashing.
    window->FlashSchedule();
    window->tbrNav_ButtonClick(QStringLiteral("Payments"));
    EXPECT_EQ(window->GetActiveUserForm(), QStringLiteral("Schedule"));
    EXPECT_TRUE(window->FlashTimer()->isActive());
}

TEST_F(MainWindowTest, StatusTextGivesWayToTheDate)
{
    // Fixes the program's clock so that the date expected below does not depend on the day of the
    // run.
    setNow(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    EXPECT_EQ(window->StatusTimer()->interval(), 60000);
    EXPECT_TRUE(window->StatusTimer()->isActive());
    window->SetStatusBar(QStringLiteral("Compacting database..."));
    EXPECT_EQ(window->StatusBarText(), QStringLiteral("Compacting database..."));
    // Stands for the minute timer running out: the text set before gives way to the date. A switch
    // of section does the same at once, as the last lines check.
    window->StatusTimer_Timer();
    EXPECT_EQ(window->StatusBarText(), QStringLiteral("05 March 2026"));
    window->SetStatusBar(QStringLiteral("busy"));
    show(QStringLiteral("Home"));
    EXPECT_EQ(window->StatusBarText(), QStringLiteral("05 March 2026"));
}

TEST_F(MainWindowTest, WindowKeepsItsMinimumSize)
{
    window->resize(100, 100);
    // At 96 dots an inch 11265 twips are 751 pixels. The comparison allows more, so a larger
    // minimum still passes.
    EXPECT_GE(window->width(), qm::twipsToPixelsX(11265));
    EXPECT_GE(window->height(), qm::twipsToPixelsY(6265));
}

TEST_F(MainWindowTest, LayoutPlacesSideBarAndPage)
{
    window->resize(1100, 800);
    show(QStringLiteral("Loans"));
    QWidget* bar = window->NavBar(QStringLiteral("Loans"));
    QWidget* page = window->UserForm(QStringLiteral("Loans"));
    // Read from another side bar than the one on show, because the width is shared by all of them,
    // hidden ones included.
    const int side = window->NavBar(QStringLiteral("Properties and Assets"))->width();
    // One width for every side bar, never below the first one's design width nor what a bar's links need.
    EXPECT_GE(side, qm::twipsToPixelsX(2205));
    for (NavBarForm* other : window->NavBars().Items()) {
        EXPECT_EQ(other->width(), side) << other->NavBarKey().toStdString();
        EXPECT_GE(side, other->NeededWidth()) << other->NavBarKey().toStdString();
    }
    EXPECT_EQ(bar->x(), 0);
    EXPECT_EQ(page->x(), side);
    // The page fills what the side bar leaves, less a margin of 100 twips. The margin is converted
    // by itself, as the expected value must round in the same way to match exactly.
    EXPECT_EQ(page->width(), window->centralWidget()->width() - side - qm::twipsToPixelsX(100));
    EXPECT_EQ(page->height(), window->centralWidget()->height() - qm::twipsToPixelsY(100));
}

TEST_F(MainWindowTest, ExitRunsTheShutDownOnce)
{
    window->MenuAction(QStringLiteral("mnuFileExit"))->trigger();
    // Starts at 1 so that the 0 checked below must have been written by the unload.
    int cancel = 1;
    window->MDIForm_Unload(cancel);
    EXPECT_EQ(cancel, 0);
    // The menu command and the direct unload both ask for the shut-down, yet the hook must run a
    // single time over the two.
    EXPECT_EQ(calls().count("hook:unload"), 1);
}

TEST_F(MainWindowTest, CommandWithoutItsWorkTellsTheUser)
{
    // With the hook emptied the command has nothing to call, and the user gets a message instead
    // of silence.
    mainWindowHooks().showAbout = nullptr;
    window->MenuAction(QStringLiteral("mnuHelpAbout"))->trigger();
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("This command is not available in this version."));
}

// Leaves the window unloaded, so that a test can write the registry first and then call Form_Load
// itself.
class FirstStartTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // Has to be set before the base SetUp runs, since that is where the window would otherwise
        // be loaded.
        loadWindow = false;
        MainWindowTest::SetUp();
    }
};

TEST_F(FirstStartTest, FirstStartMaximisesOnce)
{
    ASSERT_EQ(CreateRegKey(qm::kProgramRegistryKey), ERROR_SUCCESS);
    ASSERT_EQ(SaveRegValue(qm::kProgramRegistryKey, QStringLiteral("FirstStart"), 1, REG_DWORD), ERROR_SUCCESS);
    ASSERT_TRUE(window->Form_Load());
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    // The load sets the value from 1 to 0, so the next start no longer maximises the window. The
    // number is read back as text here.
    EXPECT_EQ(GetRegString(HKEY_LOCAL_MACHINE, qm::kProgramRegistryKey, QStringLiteral("FirstStart")), QStringLiteral("0"));
}

TEST_F(FirstStartTest, OtherValuesKeepTheSize)
{
    CreateRegKey(qm::kProgramRegistryKey);
    // A text value where the load looks for the number 1: it counts as no first start, and the
    // load still succeeds.
    SaveRegValue(qm::kProgramRegistryKey, QStringLiteral("FirstStart"), QStringLiteral("x"), REG_SZ);
    ASSERT_TRUE(window->Form_Load());
    EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);
}

// Holds the load back as well, here so that a picture file can be removed before the toolbar reads
// it.
class MissingPictureTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        loadWindow = false;
        MainWindowTest::SetUp();
    }
};

TEST_F(MissingPictureTest, MissingToolbarPictureFailsTheLoad)
{
    QFile::remove(path(QStringLiteral("images/toolbar/payments2")));
    // A failed load is reported by the return value, together with one message; no exception
    // reaches the caller.
    EXPECT_FALSE(window->Form_Load());
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Quillmoor 2.0"));
    EXPECT_TRUE(dialogs->last().text.startsWith(QStringLiteral("A problem occurred: "))) << dialogs->last().text.toStdString();
    // The splash screen has to go on the failing path too, not just after a load that succeeds.
    EXPECT_TRUE(calls().contains("hook:hideSplash"));
}

} // namespace
} // namespace qm::shell::test
