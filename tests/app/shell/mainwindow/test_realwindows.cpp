// The sections' windows as a user works them through the real main window on the sample data: the record tabs
// and input panels show their inputs from their first showing, the lists show their texts, the report page
// places its report beside the side bar, the tool windows and wizards are whole and open over the main window,
// File > New keeps the window, and the captions and tips are the program's own.
#include "realwindowfixture.h"

#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "contacts/frmsendsms.h"
#include "controls/vbuflattextbutton.h"
#include "dialogs/messagedialogs.h"
#include "dialogseam.h"
#include "home/datareports.h"
#include "home/frmuserreports.h"
#include "settings/appstate.h"
#include "settings/registrydefaults.h"
#include "visual.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

using qm::test::ItemTextFaults;
using qm::test::ShowsWholeFaults;

namespace {

class RealWindows : public qm::test::RealWindowTest {
protected:
    void SetUp() override
    {
        RealWindowTest::SetUp();
        startProgram({1024, 700});
    }

    // A click on the tab with that caption, on its tab in the bar.
    void clickTab(QTabWidget* tabs, const QString& caption)
    {
        ASSERT_NE(tabs, nullptr);
        QTabBar* bar = tabs->tabBar();
        for (int i = 0; i < bar->count(); ++i)
            if (DrawnCaption(bar->tabText(i)) == caption) {
                clickOn(bar, bar->tabRect(i).center());
                ASSERT_EQ(tabs->currentIndex(), i) << caption.toStdString();
                return;
            }
        FAIL() << "no tab " << caption.toStdString();
    }
    // The first row of a list, clicked on its second column.
    void clickFirstRow(QAbstractItemView* list)
    {
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->model()->rowCount(), 0);
        clickOn(list->viewport(), list->visualRect(list->model()->index(0, 1)).center());
    }
    template <typename T = QWidget> T* onPage(const char* name, int index = -1) const
    {
        for (T* w : page()->findChildren<T*>(QLatin1String(name)))
            if (index < 0 || w->property("Index").toInt() == index)
                return w;
        return nullptr;
    }
    // Whether a click at the control's centre reaches it (no other control lies over it).
    static bool reachable(QWidget* w)
    {
        if (!w || !w->isVisible())
            return false;
        QWidget* hit = w->window()->childAt(w->mapTo(w->window(), w->rect().center()));
        return hit == w || w->isAncestorOf(hit);
    }
    // The open top-level window of that object name.
    static QWidget* window(const QString& name)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        return nullptr;
    }
    // The window lies over the main window: its centre inside the main window's frame.
    void expectOverMainWindow(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(main()->frameGeometry().contains(w->frameGeometry().center()))
            << w->objectName().toStdString() << " at " << w->x() << "," << w->y();
    }
    void menu(const char* name)
    {
        QAction* action = main()->MenuAction(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
        settle();
    }
};

// The contact's record tabs show their inputs, filled with the chosen contact, and a new contact is typed in.
TEST_F(RealWindows, ContactRecordTabsShowTheirInputs)
{
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Contacts"));
    auto* list = onPage<QTreeView>("lstContacts");
    clickFirstRow(list);
    auto* tabs = onPage<QTabWidget>("tabInputSelection");
    ASSERT_NE(tabs, nullptr);
    auto* name = onPage<QLineEdit>("txtInputName");
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(name->text().isEmpty());
    for (const char* caption : {"Details *", "Additional", "Tenancy", "Financial", "Notes"}) {
        SCOPED_TRACE(caption);
        clickTab(tabs, QLatin1String(caption));
        QWidget* holder = tabs->currentWidget()->findChild<QWidget*>(QStringLiteral("fraInputHolder"));
        ASSERT_NE(holder, nullptr);
        EXPECT_TRUE(holder->isVisible());
        EXPECT_GE(holder->height(), holder->minimumSizeHint().height());
        int inputs = 0;
        for (QWidget* w : holder->findChildren<QWidget*>())
            if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QTextEdit*>(w) ||
                 qobject_cast<QPlainTextEdit*>(w)) && reachable(w) && w->height() >= w->minimumSizeHint().height())
                ++inputs;
        EXPECT_GT(inputs, 0) << "the tab shows no input";
        EXPECT_SHOWS_WHOLE();
    }

    clickTab(tabs, QStringLiteral("Details *"));
    clickSideBarLink(QStringLiteral("Add new contact"));
    clickOn(name);
    typeKeys(QStringLiteral("Zoe Example"));
    EXPECT_EQ(name->text(), QStringLiteral("Zoe Example"));
    EXPECT_TRUE(reachable(onPage("cmdEnter", 0)));
    EXPECT_TRUE(reachable(onPage("cmdCancel", 0)));
}

// A record chosen in each section's list fills its input panel, which shows whole (list boxes wide enough for
// the names they show, captions beside their boxes): at the smallest usual size, and where a panel holds three
// columns of inputs, at a large one.
TEST_F(RealWindows, ChosenRecordsShowWhole)
{
    const struct {
        const char* section;
        const char* list; // the page's list (its first list with rows unless named)
        QSize size;
    } lists[] = {{"Contacts", "lstContacts", {1024, 700}}, {"Tasks", nullptr, {1024, 700}},   {"Journal", nullptr, {1024, 700}},
                 {"Inventory", nullptr, {1024, 700}},      {"Loans", nullptr, {1280, 1024}}, {"Assets", "lstProperties", {1280, 1024}}};
    QString before = QStringLiteral("Home");
    for (const auto& [section, name, size] : lists) {
        SCOPED_TRACE(section);
        resizeWindow(size);
        clickToolbar(before);
        clickToolbar(QLatin1String(section));
        QTreeView* list = name ? onPage<QTreeView>(name) : nullptr;
        if (!list)
            for (auto* view : page()->findChildren<QTreeView*>())
                if (view->isVisible() && view->model() && view->model()->rowCount() > 0) {
                    list = view;
                    break;
                }
        ASSERT_NE(list, nullptr) << "a list with rows";
        clickFirstRow(list);
        EXPECT_SHOWS_WHOLE();
        keepPicture(main(), QStringLiteral("chosen-%1").arg(QLatin1String(section)));
        before = QLatin1String(section);
    }
}

// The asset register's panel at its first showing: every tab shows its inputs and its Enter and Cancel, the
// "Current Tenant" tabs their column headings; a loaded holding shows Update in place of Enter.
TEST_F(RealWindows, AssetRegisterPanelFromTheFirstShowing)
{
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Assets"));
    clickSideBarLink(QStringLiteral("Add new asset"));
    auto* tabs = onPage<QTabWidget>("tabInputSelection");
    ASSERT_NE(tabs, nullptr);
    const std::pair<const char*, int> holders[] = {{"Asset *", 0},     {"Financial", 1},      {"Physical", 2},
                                                   {"Dates & Reminders", 3}, {"Current Tenant", 4}, {"Notes", 5}};
    for (const auto& [caption, holder] : holders) {
        SCOPED_TRACE(caption);
        clickTab(tabs, QLatin1String(caption));
        EXPECT_TRUE(reachable(onPage("cmdEnter", holder)));
        EXPECT_TRUE(reachable(onPage("cmdCancel", holder)));
        EXPECT_FALSE(onPage("cmdUpdate", holder)->isVisible());
        EXPECT_SHOWS_WHOLE();
        keepPicture(main(), QStringLiteral("asset-register-tab%1").arg(holder));
    }
    clickTab(tabs, QStringLiteral("Physical"));
    EXPECT_TRUE(reachable(onPage("txtInputCountyUK")) || reachable(onPage("txtInputCountyUS")));
    auto* region = onPage<QLabel>("lblCounty");
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(region->isVisible());

    clickTab(tabs, QStringLiteral("Current Tenant"));
    auto* tenant = onPage<QTabWidget>("tabCurTenant");
    const std::pair<const char*, QStringList> headed[] = {
        {"References", {"Referees:", "References taken up:", "References accepted:"}},
        {"Services", {"Starting service readings", "Ending service readings"}}};
    for (const auto& [inner, headings] : headed) {
        SCOPED_TRACE(inner);
        clickTab(tenant, QLatin1String(inner));
        QStringList shown;
        for (QLabel* l : tenant->currentWidget()->findChildren<QLabel*>())
            if (l->isVisible())
                shown << l->text();
        for (const QString& heading : headings)
            EXPECT_TRUE(shown.contains(heading)) << heading.toStdString();
        EXPECT_SHOWS_WHOLE();
    }

    clickOn(onPage("cmdCancel", 4));
    clickFirstRow(onPage<QTreeView>("lstProperties"));
    clickTab(tabs, QStringLiteral("Asset *"));
    EXPECT_TRUE(reachable(onPage("cmdUpdate", 0)));
    EXPECT_FALSE(onPage("cmdEnter", 0)->isVisible());
}

// A United Kingdom address is captioned "Postcode" and "County" on the contact form and the asset register's
// Physical tab, whatever the localisation.
TEST_F(RealWindows, AddressCaptionsFollowTheCountry)
{
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Contacts"));
    clickFirstRow(onPage<QTreeView>("lstContacts"));
    ASSERT_EQ(onPage<QComboBox>("cmbInputCountry")->currentText(), QStringLiteral("United Kingdom"));
    EXPECT_EQ(onPage<QLabel>("lblPostcode")->text(), QStringLiteral("Postcode"));
    EXPECT_EQ(onPage<QLabel>("lblCounty")->text(), QStringLiteral("County:"));
    clickToolbar(QStringLiteral("Assets"));
    auto* list = onPage<QTreeView>("lstProperties");
    const QModelIndexList properties = list->model()->match(list->model()->index(0, 2), Qt::DisplayRole, QStringLiteral("Property"));
    ASSERT_FALSE(properties.isEmpty());
    clickOn(list->viewport(), list->visualRect(properties.first()).center());
    ASSERT_EQ(onPage<QComboBox>("cmbInputCountry")->currentText(), QStringLiteral("United Kingdom"));
    EXPECT_EQ(onPage<QLabel>("lblPostcode")->text(), QStringLiteral("Postcode:"));
    if (gDefaultLocalisation != QLatin1String("UK")) {
        EXPECT_EQ(onPage<QLabel>("lblCounty")->text(), QStringLiteral("County:"));
    }
}

// The asset register's side bar from its first showing: its print picture is a picture, and the links that act
// on a chosen holding are drawn disabled until one is chosen.
TEST_F(RealWindows, AssetSideBarBeforeAChoice)
{
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Assets"));
    auto* print = sideBar()->findChild<QLabel*>(QStringLiteral("imgPrint"));
    ASSERT_NE(print, nullptr);
    EXPECT_FALSE(print->pixmap().isNull());
    auto* bar = qobject_cast<qm::shell::NavBarForm*>(sideBar());
    ASSERT_NE(bar, nullptr);
    for (int link : {4, 6})
        EXPECT_FALSE(bar->lblSideBarActions()[link]->isEnabled()) << link;
    clickFirstRow(onPage<QTreeView>("lstProperties"));
    for (int link : {4, 6})
        EXPECT_TRUE(bar->lblSideBarActions()[link]->isEnabled()) << link;
}

// The register's grid shares out its width from its first showing (no column collapsed until a resize), and
// its dates and payees show whole.
TEST_F(RealWindows, TransactionGridFromTheFirstShowing)
{
    clickToolbar(QStringLiteral("Assets"));
    clickFirstRow(onPage<QTreeView>("lstProperties"));
    clickSideBarLink(QStringLiteral("View transactions"));
    auto* grid = onPage<QTableView>("flxTransactionGrid");
    ASSERT_NE(grid, nullptr);
    QList<int> first;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        first << grid->columnWidth(c);
    resizeWindow({1100, 700});
    resizeWindow({1024, 700});
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        EXPECT_EQ(grid->columnWidth(c), first[c]) << "column " << c;
    EXPECT_TRUE(ItemTextFaults(grid).isEmpty()) << ItemTextFaults(grid).join('\n').toStdString();
}

// The home page's lists show their rows whole (a long task wraps) and its second view button has its caption.
TEST_F(RealWindows, HomePageListsAndViewButtons)
{
    clickToolbar(QStringLiteral("Reports"));
    clickToolbar(QStringLiteral("Home"));
    for (auto* list : page()->findChildren<QTreeView*>())
        EXPECT_TRUE(ItemTextFaults(list).isEmpty()) << ItemTextFaults(list).join('\n').toStdString();
    auto* member = page()->findChild<QAction*>(QStringLiteral("WEBCHANNEL"));
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->text(), QStringLiteral("Member Area"));
    EXPECT_EQ(member->toolTip(), QStringLiteral("Click here to use the Internet member area"));
}

// A built-in report opens beside the report page's side bar, inside the main window.
TEST_F(RealWindows, BuiltInReportBesideTheSideBar)
{
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Reports"));
    clickSideBarLink(QStringLiteral("Untenanted properties"));
    auto* reports = qobject_cast<frmUserReports*>(page());
    ASSERT_NE(reports, nullptr);
    QWidget* report = reports->InternalReport();
    ASSERT_NE(report, nullptr);
    const QRect client(main()->centralWidget()->mapToGlobal(QPoint(0, 0)), main()->centralWidget()->size());
    EXPECT_GE(report->geometry().left(), client.left() + sideBar()->width());
    EXPECT_LE(report->geometry().right(), client.right() + 1);
}

// At 800x600 the mouse wheel scrolls a report taller than the page, turned where the pointer is: over the report's
// title and over its list, which shows all its rows and so passes the turn on to the page; a sideways turn scrolls a
// report wider than the page sideways.
TEST_F(RealWindows, TheWheelScrollsTheReportPage)
{
    resizeWindow({800, 600});
    QWidget* report = openReportFromBrowser(QStringLiteral("Landlord Inventory"));
    ASSERT_NE(report, nullptr);
    auto* reports = qobject_cast<frmUserReports*>(page());
    ASSERT_NE(reports, nullptr);
    QScrollBar* bar = reports->scrFormContainer();
    ASSERT_TRUE(qm::test::waitFor([&] { return bar->isVisible() && bar->maximum() > 0; })) << "the report is taller than the page";
    ASSERT_EQ(bar->value(), 0);
    auto* list = report->findChild<QTreeView*>(QStringLiteral("lvwReport"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->verticalScrollBar()->maximum(), 0) << "the list shows all its rows";

    auto* title = report->findChild<QLabel*>(QStringLiteral("lblTitle"));
    ASSERT_NE(title, nullptr);
    turnWheel(title, title->rect().center(), -1);
    const int down = bar->value();
    EXPECT_GT(down, 0);
    EXPECT_EQ(report->y(), -qm::twipsToPixelsY(down));

    // The page's middle lies over the list.
    const QPoint middle = reports->rect().center();
    ASSERT_TRUE(list->viewport()->rect().contains(list->viewport()->mapFrom(reports, middle)));
    turnWheel(list->viewport(), list->viewport()->mapFrom(reports, middle), 1);
    EXPECT_LT(bar->value(), down);
    turnWheel(list->viewport(), list->viewport()->mapFrom(reports, middle), 2);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(report->y(), 0);
    turnWheel(list->viewport(), list->viewport()->mapFrom(reports, middle), -1);
    EXPECT_EQ(bar->value(), down);
    turnWheel(list->viewport(), list->viewport()->mapFrom(reports, middle), 1);
    ASSERT_EQ(bar->value(), 0);

    QScrollBar* sideways = reports->hscFormContainer();
    ASSERT_TRUE(sideways->isVisible() && sideways->maximum() > 0) << "the report's columns are wider than the page";
    turnWheel(list->viewport(), list->viewport()->mapFrom(reports, middle), -1, Qt::Horizontal);
    EXPECT_GT(sideways->value(), 0);
    EXPECT_EQ(report->x(), -sideways->value());
    EXPECT_EQ(bar->value(), 0);
}

// A calculator page at 800x600 scrolls with the wheel too, turned over its content; a sideways turn scrolls the
// page, narrower than its content, sideways.
TEST_F(RealWindows, TheWheelScrollsACalculatorPage)
{
    resizeWindow({800, 600});
    clickToolbar(QStringLiteral("Analysis"));
    clickGallery(QStringLiteral("How much will a loan cost?"));
    QWidget* calculator = page();
    ASSERT_NE(calculator, nullptr);
    auto* bar = calculator->findChild<QScrollBar*>(QStringLiteral("scrFormContainer"));
    auto* sideways = calculator->findChild<QScrollBar*>(QStringLiteral("hscFormContainer"));
    auto* content = calculator->findChild<QWidget*>(QStringLiteral("fraFormContainer"));
    ASSERT_TRUE(bar && sideways && content);
    ASSERT_TRUE(bar->isVisible() && bar->maximum() > 0) << "the content is taller than the page";
    ASSERT_TRUE(sideways->isVisible() && sideways->maximum() > 0) << "the content is wider than the page";
    // Whatever lies at the page's middle (the content, or a caption on it).
    const QPoint middle = calculator->rect().center();
    QWidget* under = main()->childAt(calculator->mapTo(main(), middle));
    ASSERT_TRUE(under && (under == content || content->isAncestorOf(under)));
    turnWheel(under, under->mapFrom(calculator, middle), -1);
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(content->y(), -qm::twipsToPixelsY(bar->value()));
    under = main()->childAt(calculator->mapTo(main(), middle));
    turnWheel(under, under->mapFrom(calculator, middle), -1, Qt::Horizontal);
    EXPECT_GT(sideways->value(), 0);
    EXPECT_EQ(content->x(), -sideways->value());
    under = main()->childAt(calculator->mapTo(main(), middle));
    turnWheel(under, under->mapFrom(calculator, middle), 5);
    EXPECT_EQ(bar->value(), 0);
}

// Tool windows and wizards open over the main window and show whole; the key list (a window that waits for
// the user) is looked at while it is open.
TEST_F(RealWindows, ToolWindowsAndWizards)
{
    // The windows that wait for the user (keys, revaluation) are looked at while they are open; the
    // revaluation is cancelled.
    QMap<QString, QStringList> waitingFaults;
    dialogs->setHandler([&](const qm::DialogRequest& request) {
        qm::DialogAnswer answer;
        answer.value = request.defaultAnswer;
        if (request.kind == QLatin1String("frmKeys") || request.kind == QLatin1String("frmRevaluation")) {
            for (QWidget* form : QApplication::topLevelWidgets())
                if (form->objectName() == request.kind) {
                    form->show();
                    settle();
                    waitingFaults.insert(request.kind, ShowsWholeFaults(form));
                    form->hide();
                }
            answer.cancelled = request.kind == QLatin1String("frmRevaluation");
        }
        return answer;
    });
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Assets"));
    // A property chosen, for its keys.
    auto* list = onPage<QTreeView>("lstProperties");
    const QModelIndexList properties = list->model()->match(list->model()->index(0, 2), Qt::DisplayRole, QStringLiteral("Property"));
    ASSERT_FALSE(properties.isEmpty());
    clickOn(list->viewport(), list->visualRect(properties.first()).center());
    clickGallery(QStringLiteral("Key Manager"));
    clickSideBarLink(QStringLiteral("Revalue single asset"));
    for (const char* kind : {"frmKeys", "frmRevaluation"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(waitingFaults.contains(QLatin1String(kind))) << "the window was not shown";
        EXPECT_TRUE(waitingFaults.value(QLatin1String(kind)).isEmpty()) << waitingFaults.value(QLatin1String(kind)).join('\n').toStdString();
    }
    // The picture browser's button tells what it does.
    auto* browser = onPage<vbuFlatTextButton>("cmdLaunchImageBrowser");
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->ToolTipText(), QStringLiteral("Browse images of this properties and assets"));

    const struct {
        const char* opens;  // a button of the page, or a menu command
        const char* window; // the window's object name
    } windows[] = {{"Tenant Matcher", "frmTenantPropertySearch"},
                   {"Picture Browser...", "frmInput"},
                   {"mnuWizardsAddLoan", "frmWizardAddLoan"},
                   {"mnuWizardsAddProperty", "frmWizardAddProperty"}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        if (QString::fromLatin1(w.opens).startsWith(QLatin1String("mnu")))
            menu(w.opens);
        else
            clickGallery(QLatin1String(w.opens));
        QWidget* shown = window(QLatin1String(w.window));
        ASSERT_NE(shown, nullptr);
        expectOverMainWindow(shown);
        const QStringList faults = ShowsWholeFaults(shown);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        if (QLatin1String(w.window) == QLatin1String("frmWizardAddProperty")) {
            // The third cost's caption, as drawn beside its box.
            QLabel* legal = nullptr;
            for (auto* label : shown->findChildren<QLabel*>())
                if (label->buddy() && label->buddy()->objectName() == QLatin1String("txtCost") &&
                    label->buddy()->property("Index").toInt() == 2)
                    legal = label;
            ASSERT_NE(legal, nullptr);
            EXPECT_EQ(DrawnCaption(legal->text()), QStringLiteral("Legal & admin:"));
        }
        shown->close();
        settle();
    }
}

// The reminder and the text-message set-up guide show their texts and buttons whole.
TEST_F(RealWindows, MessageWindowsShowWhole)
{
    auto* reminder = frmMessageReminder::shared();
    reminder->Prepare(QStringLiteral("17/12/2026"), QStringLiteral("Gas safety check at 14 Cherry Tree Road"));
    qm::contacts::frmSMSSetupHelper guide(main());
    for (QWidget* w : {static_cast<QWidget*>(reminder), static_cast<QWidget*>(&guide)}) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->show();
        settle();
        const QStringList faults = ShowsWholeFaults(w);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        w->hide();
    }
}

// The welcome page writes each button's description on its button, clear of the arrow, under the caption.
TEST_F(RealWindows, WelcomeDescriptionsBesideTheArrows)
{
    menu("mnuViewWelcome");
    for (const char* name : {"lblDescLearn", "lblDescWizard", "lblDescCharts"}) {
        SCOPED_TRACE(name);
        auto* description = page()->findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(description, nullptr);
        QLabel* button = nullptr;
        for (auto* picture : page()->findChildren<QLabel*>())
            if (!picture->pixmap().isNull() && picture->isVisible() && picture->geometry().intersects(description->geometry()))
                button = picture;
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->geometry().contains(description->geometry()));
        // The arrow is a disc as high as the button less its margins, at its left.
        EXPECT_GE(description->x(), button->x() + button->height());
    }
    EXPECT_SHOWS_WHOLE();
}

// The retirement planner's comment tab: its headline under "The results", its headings and its general notes.
TEST_F(RealWindows, RetirementPlannerCommentTab)
{
    clickToolbar(QStringLiteral("Projections"));
    clickGallery(QStringLiteral("When can I retire?"));
    // An age typed as the user types it.
    clickOn(onPage("txtCurrentAge"));
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeKeys(QStringLiteral("50"));
    clickGallery(QStringLiteral("Forecast"));
    auto* tabs = page()->findChild<QTabWidget*>(QStringLiteral("tabResults"));
    ASSERT_NE(tabs, nullptr);
    clickTab(tabs, QStringLiteral("Analysis & Comment"));
    QStringList shown;
    for (QLabel* l : tabs->currentWidget()->findChildren<QLabel*>())
        if (l->isVisible())
            shown << l->text();
    for (const char* heading : {"The results", "What you'll have by retirement", "Annuity or income drawdown?", "General notes"})
        EXPECT_TRUE(shown.contains(QLatin1String(heading))) << heading;
    auto* headline = onPage<QLabel>("lblComment", 4);
    ASSERT_NE(headline, nullptr);
    EXPECT_FALSE(headline->text().isEmpty());
    EXPECT_TRUE(onPage<QLabel>("lblGeneralNotes", 0)->text().startsWith(
        QLatin1String("The notes above are relatively simple illustrations of possible outcomes.")));
    EXPECT_SHOWS_WHOLE();
}

// File > New keeps the main window where and as large as the user has it.
TEST_F(RealWindows, FileNewKeepsTheWindow)
{
    const QString file = path(QStringLiteral("Data/new.mdb"));
    dialogs->setHandler([file](const qm::DialogRequest& request) {
        qm::DialogAnswer answer;
        answer.value = request.kind == QLatin1String("save-file") ? QVariant(file)
                     : request.defaultAnswer.isValid()          ? request.defaultAnswer
                                                                 : QVariant(request.defaultText);
        answer.cancelled = !answer.value.isValid() || (answer.value.toString().isNull() && !request.defaultAnswer.isValid());
        return answer;
    });
    const QSize before = main()->size();
    menu("mnuFileNew");
    EXPECT_EQ(main()->DataFileName(), QStringLiteral("new.mdb"));
    EXPECT_EQ(main()->size(), before);
}

// File > Open Existing File keeps the main window where and as large as the user has it, whatever place the
// opened file holds.
TEST_F(RealWindows, FileOpenKeepsTheWindow)
{
    const QString file = path(QStringLiteral("Data/other.mdb"));
    ASSERT_TRUE(QFile::copy(qm::test::stageDir() + QStringLiteral("/sample.mdb"), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    dialogs->setHandler([file](const qm::DialogRequest& request) {
        qm::DialogAnswer answer;
        answer.value = request.kind == QLatin1String("open-file") ? QVariant(file) : request.defaultAnswer;
        return answer;
    });
    resizeWindow({1111, 777});
    const QSize before = main()->size();
    menu("mnuFileOpen");
    EXPECT_EQ(main()->DataFileName(), QStringLiteral("other.mdb"));
    EXPECT_EQ(main()->size(), before);
}

} // namespace

namespace {

// The texts of a list's row (every column) where the first column or any other starts with `text`, searching a
// tree's branches too; empty when no row does.
QStringList rowTexts(const QAbstractItemView* view, const QString& text)
{
    const QAbstractItemModel* model = view->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        const QModelIndexList found = model->match(model->index(0, column), Qt::DisplayRole, text, 1,
                                                   Qt::MatchStartsWith | Qt::MatchRecursive);
        if (found.isEmpty())
            continue;
        QStringList texts;
        for (int c = 0; c < model->columnCount(found.first().parent()); ++c)
            texts << found.first().siblingAtColumn(c).data().toString();
        return texts;
    }
    return {};
}

// A date column of the data file holding a number far outside the dates the program shows (1e300, as a damaged
// or foreign file may): the property viewer and the task list, each reached by its toolbar button, show the
// task as having no date, and the agreement as having no expiry.
TEST_F(RealWindows, ANumberFarOutsideTheDatesIsNoDate)
{
    const QString sql = QStringLiteral("SELECT TaskID, Description, PropertyID FROM tblTasks WHERE IFNULL(Status,0) NOT IN (5, 6) "
                                       "AND PropertyID > 0 AND IFNULL(Description,'') <> '' ORDER BY TaskID");
    ASSERT_EQ(gDBAccess->RunCommand(sql), 0);
    ASSERT_TRUE(gDBAccess->RecordSet() && !gDBAccess->RecordSet()->Eof()) << "the sample file holds an open task of a property";
    const QVariant task = gDBAccess->RecordSet()->Fields(0);
    const QString description = gDBAccess->RecordSet()->Fields(1).toString();
    ASSERT_EQ(gDBAccess->RunCommand(QStringLiteral("UPDATE tblTasks SET DueDateTime=?, ReminderDateTime=? WHERE TaskID=?"),
                                    {1e300, 1e300, task}),
              0);
    ASSERT_EQ(gDBAccess->RunCommand(QStringLiteral("UPDATE tblAgreements SET EndDate=? WHERE IFNULL(AgreementActive,0) <> 0 "
                                                   "AND RentalAmount > 0 AND PropertyID > 0"),
                                    {-1e300}),
              0);

    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Overview"));
    auto* viewer = page()->findChild<QAbstractItemView*>(QStringLiteral("tvwProperties"));
    ASSERT_NE(viewer, nullptr);
    const QStringList node = rowTexts(viewer, description);
    ASSERT_FALSE(node.isEmpty()) << "the viewer lists the task";
    EXPECT_TRUE(node.first().endsWith(QStringLiteral("(Due [no due date])"))) << node.first().toStdString();
    const QStringList rent = rowTexts(viewer, QStringLiteral("Rent of "));
    ASSERT_FALSE(rent.isEmpty()) << "the viewer lists a let property's rent";
    EXPECT_TRUE(rent.first().endsWith(QStringLiteral("agreement expires: <no expiry set>"))) << rent.first().toStdString();

    clickToolbar(QStringLiteral("Tasks"));
    QStringList row;
    for (auto* list : page()->findChildren<QAbstractItemView*>()) {
        if (list->isVisible() && list->model() && list->model()->columnCount() >= 7)
            row = rowTexts(list, description);
        if (!row.isEmpty())
            break;
    }
    ASSERT_GE(row.size(), 7) << "the task list lists the task";
    EXPECT_EQ(row.at(4), QString()) << "due: " << row.at(4).toStdString();
    EXPECT_EQ(row.at(6), QString()) << "reminder: " << row.at(6).toStdString();
}

} // namespace
