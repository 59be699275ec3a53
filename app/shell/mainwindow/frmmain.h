// The program's single main window: the client area that hosts the section pages, their side bars and the
// base bar, the registries of those windows, the menus, the navigation toolbar and the status bar.
//
// Every switch of section goes through SetUserForm and SetNavBarForm; sections reach each other's pages
// through the registries (UserForm(key)) and call their operations by name; after a write a section calls
// NotifyOfUpdate with its change code.
#pragma once
#include "keyedcollection.h"
#include "printing/cprintlistview.h"
#include "printing/printablelist.h"
#include "sections/sectionpage.h"

#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QVariantMap>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;

namespace qm::shell {

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The loaded main window of the program, or nullptr.
    static frmMain* instance();

    // The window load: builds the toolbar, fills the registries, runs the scheduled-payment catch-up and
    // shows the window with the "Welcome" side bar and no page. False when it failed: the user has seen
    // "A problem occurred: ..." and the caller ends the program.
    bool Form_Load();

    // The open data file's name (no folder); the caption names it.
    void SetDataFileName(const QString& fileName);
    QString DataFileName() const { return m_dataFileName; }

    // Status bar.
    Q_INVOKABLE void SetStatusBar(const QString& newtext);
    Q_INVOKABLE void ResetStatusBar();
    QString StatusBarText() const;

    // Sections. An unregistered key raises error 5 before anything changes.
    Q_INVOKABLE void SetUserForm(const QString& ID, bool ForceUpdate = false);
    Q_INVOKABLE void SetNavBarForm(const QString& ID);
    Q_INVOKABLE void SetBaseBarForm(const QString& ID);
    Q_INVOKABLE QString GetActiveUserForm() const { return m_activeSection; }
    Q_INVOKABLE QString GetActiveNavBarForm() const { return m_activeNavBar; }
    QWidget* GetActiveDynamicForm() const { return m_dynamicPage.data(); }
    // Shows a page the caller created (calculators, planners, the welcome page) where a section page
    // stands; the main window owns it from here and unloads it at the next switch.
    void DisplayDynamicLoadUserForm(QWidget* DynamicLoadFormName);
    // Forwards a selection to a section page; it does not switch sections.
    Q_INVOKABLE void SetSelectedItem(const QString& UserPage, int ItemID, const QString& ItemType = QString());
    Q_INVOKABLE void NotifyOfUpdate(const QString& UpdatedType);
    bool IsActiveSection(const QString& key) const;
    QString PreviousSectionKey() const { return m_previousSection; }

    // Registries.
    const KeyedCollection<SectionPage>& UserForms() const { return m_userForms; }
    const KeyedCollection<NavBarForm>& NavBars() const { return m_navBars; }
    const KeyedCollection<NavBarForm>& BaseBars() const { return m_baseBars; }
    SectionPage* UserForm(const QString& key) const { return m_userForms.Find(key); }
    NavBarForm* NavBar(const QString& key) const { return m_navBars.Find(key); }
    // The task reminders' minute timer ("tmrReminder"): it runs from start-up and hands each tick to the
    // "Tasks" page, built by the first tick that needs it. Null before the pages are registered.
    QTimer* TaskReminderTimer() const { return m_tmrTaskReminder; }

    // Toolbar.
    void CreateToolbars();
    Q_INVOKABLE void FlashSchedule();
    void tbrNav_ButtonClick(const QString& key);
    void tmrToolbarFlash_Timer();
    QToolBar* Toolbar() const { return m_toolbar; }
    // The image key of a toolbar button (0-based), "PAYMENTS" or "Payments_blink" for the fifth.
    QString ToolbarImageKey(int index) const;
    QTimer* FlashTimer() const { return m_flashTimer; }
    // The toolbar's pictures by their image keys (HOME, BACK, ..., Payments_blink), for printed lists.
    const qm::ImageList& ToolbarImageList() const { return m_toolbarImageList; }
    // The printer dialog and the toolbar pictures that every page's PrintListView uses.
    qm::StandardPrintHost& PrintHost() { return m_printHost; }

    // Status bar panels and timer.
    void sbStatusBar_PanelClick(const QString& key);
    void StatusTimer_Timer() { ResetStatusBar(); }
    QTimer* StatusTimer() const { return m_statusTimer; }

    // Menu commands that other windows run too.
    Q_INVOKABLE void mnuFileSetPassword_Click();
    Q_INVOKABLE void mnuViewOptions_Click();
    Q_INVOKABLE void mnuWizardsAddProperty_Click();
    // Opens another data file; an empty name asks with the open dialog.
    Q_INVOKABLE void OpenExisting(const QString& DefinedFile);
    // A menu command by the name of its menu item (mnuViewLoans, ...); nullptr when there is none.
    QAction* MenuAction(const QString& objectName) const;
    // Shows a window that a section offers by form name, not modal, and returns it; nullptr (after telling the
    // user) when no section offers it. One window per name: an open one is raised, never a second made.
    // Presets are set as properties on a new window before it shows. Wizards get no parent, so that
    // disabling this window while they are open leaves them enabled; the others are windows of this one.
    QWidget* ShowNamedForm(const QString& name, const QVariantMap& presets = {});
    // The window of that form name that ShowNamedForm opened and that is still open, or nullptr.
    QWidget* NamedForm(const QString& name) const;

    // The shut-down (the window's unload handler); it cannot be cancelled.
    void MDIForm_Unload(int& Cancel);

    // The window's place and size in twips, as the data-file settings keep them. Negative places load as 0,
    // negative sizes as 500; a maximised or minimised window keeps its place.
    void PlaceWindow(double top, double left, double width, double height);
    void WindowPlacement(double& top, double& left, double& width, double& height) const;

    // The layout pass (the client area's resize also runs it).
    void LayoutPass();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildStatusBar();
    QAction* addCommand(QMenu* menu, const QString& objectName, const QString& caption, std::function<void()> handler);
    void sectionFromMenu(const QString& key);
    void sectionFromToolbar(const QString& key);
    void runHook(const char* name, const std::function<void(frmMain&)>& hook);
    void guarded(const char* handler, const std::function<void()>& body);
    void unloadDynamicPage();
    void showWelcomePage();
    void invokeOnPage(const QString& key, const char* member);
    int sideBarWidth() const;
    void fitSideBars();
    void registerPage(const QString& key);

    QString m_dataFileName;
    QString m_activeSection;
    QString m_activeNavBar = QStringLiteral("Welcome");
    QString m_activeBaseBar = QStringLiteral("WELCOME");
    QString m_previousSection;
    QPointer<QWidget> m_dynamicPage;
    QPointer<QTimer> m_tmrTaskReminder;
    int m_flashCount = 0;
    int m_sideBarWidth = 0; // fitSideBars: the one width of every side bar and base bar
    bool m_unloaded = false;

    KeyedCollection<SectionPage> m_userForms;
    KeyedCollection<NavBarForm> m_navBars;
    KeyedCollection<NavBarForm> m_baseBars;

    QWidget* m_client = nullptr;
    QToolBar* m_toolbar = nullptr;
    QHash<QString, QIcon> m_toolbarImages; // ToolbarImageList
    qm::ImageList m_toolbarImageList{QSize(32, 32)};
    qm::StandardPrintHost m_printHost{this};
    QList<QAction*> m_toolbarButtons;
    QStringList m_toolbarImageKeys;
    QTimer* m_flashTimer = nullptr;
    QTimer* m_statusTimer = nullptr;
    QLabel* m_statusText = nullptr;
    QHash<QString, QAction*> m_menuActions;
    QMenu* m_importMenu = nullptr;
    QHash<QString, QPointer<QWidget>> m_namedForms; // ShowNamedForm's open windows by form name
};

} // namespace qm::shell

namespace qm::shell {

// Creates the main window for the open data file and loads it (the start-up's "load the main window").
// nullptr when the load failed; the user has then seen why, and the program ends.
frmMain* LoadMainWindow(const QString& dataFileName);

// The print host of the loaded main window; without one (a page shown on its own), a host with the
// printer dialog and no pictures.
qm::PrintListHost& MainPrintHost();

} // namespace qm::shell
