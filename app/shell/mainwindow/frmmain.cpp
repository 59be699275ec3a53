// The main window: registries, section switching, layout, menus, toolbar and status bar (see frmmain.h).
#include "frmmain.h"
#include "windowplacer.h"
#include "support/stylepictures.h"

#include "changedispatcher.h"
#include "controls/windowsize.h"
#include "clock.h"
#include "controls/transtbwrapper.h"
#include "desktopaddress.h"
#include "dialogs/messagedialogs.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "mainwindowhooks.h"
#include "qmglobal.h"
#include "registry.h"
#include "sections/sectionfactory.h"
#include "visual.h"
#include "web/contexthelp.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QImageReader>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMouseEvent>
#include <QElapsedTimer>
#include <QScreen>
#include <QWindow>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <algorithm>

namespace qm::shell {

namespace {

// Set by the constructor and read by instance() and MainPrintHost(). The destructor clears it only
// when it still names the window being destroyed, so an older window that goes away later doesn't
// wipe out a newer one.
frmMain* g_instance = nullptr;

// The first control of a page that Tab reaches: the first shown, enabled widget inside it in the focus chain
// that takes the focus by Tab; null when it has none.
QWidget* FirstTabStop(QWidget* page)
{
    // The focus chain is a ring through the whole window, not only through this page. The walk
    // therefore ends on coming back to the page, and isAncestorOf drops widgets that belong to
    // other pages. A widget with a focus proxy is passed over because it would hand the focus on
    // to another widget.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            return w;
    return nullptr;
}

// The client area: every child window lives here, and its resize runs the layout pass.
class ClientArea : public QWidget {
public:
    // The owner is also the Qt parent, so it deletes this widget and the plain pointer kept here
    // needs no ownership of its own.
    explicit ClientArea(frmMain* owner)
        : QWidget(owner)
        , m_owner(owner)
    {
        setObjectName(QStringLiteral("MDIClient"));
        // A child widget doesn't paint its palette's window colour by itself; without this the
        // colour set below would not show.
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, qm::colorFromVb(qm::kFormBackColour));
        setPalette(pal);
    }

protected:
    // The first resize can come before the main window has stored its client pointer, which is why
    // LayoutPass begins with a null test.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_owner->LayoutPass();
    }

private:
    frmMain* m_owner;
};

// The toolbar's buttons, in order.
const QStringList& toolbarButtonNames()
{
    // Each name serves as caption, as action data and as the end of the action's object name, and
    // in upper case as its picture key. The order matters too: Home is 0, Back 1, Overview 2,
    // Contacts 3 and Payments 4, the position kPaymentsButton holds. Inserting a name before
    // Payments means changing that constant.
    static const QStringList names = {
        QStringLiteral("Home"),      QStringLiteral("Back"),    QStringLiteral("Overview"), QStringLiteral("Contacts"),
        QStringLiteral("Payments"),  QStringLiteral("Tasks"),   QStringLiteral("Journal"),  QStringLiteral("Loans"),
        QStringLiteral("Inventory"), QStringLiteral("Assets"),  QStringLiteral("Analysis"), QStringLiteral("Projections"),
        QStringLiteral("Reports")};
    return names;
}

// Must equal the upper-case form of the button name "Payments", since CreateToolbars files the
// ordinary picture under that form and the flash timer switches back to it by this key.
const QString kPaymentsKey = QStringLiteral("PAYMENTS");
const QString kPaymentsBlinkKey = QStringLiteral("Payments_blink");
constexpr int kPaymentsButton = 4;

// Minimum window size, in twips.
constexpr double kMinWidthTwips = 11265;
// A twip is 1/1440 inch, so at 96 dpi 15 twips make one pixel and the minimum width of 11265 comes
// to 751 pixels.
constexpr double kMinHeightTwips = 6265;

// A picture of the toolbar folder; a missing or unreadable file raises.
QIcon loadToolbarPicture(const QString& name)
{
    // Names come without an extension and are used exactly as given. On a file system that minds
    // case, the files must be spelt as CreateToolbars asks for them: upper case for the buttons,
    // lower case for "payments2".
    const QString path = qm::programFolder() + QStringLiteral("/images/toolbar/") + name;
    if (!QFileInfo::exists(path))
        qm::RaiseError(53, QStringLiteral("File not found: ") + path, QStringLiteral("frmMain.CreateToolbars"));
    QImageReader reader(path);
    // With no extension to go by, the reader has to tell the picture format from the file's
    // content.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull())
        qm::RaiseError(481, QStringLiteral("Invalid picture: ") + path, QStringLiteral("frmMain.CreateToolbars"));
    return QIcon(QPixmap::fromImage(image));
}

// Programs for the launcher kinds, first found wins.
QStringList programCandidates(const QString& kind)
{
    // An entry may carry arguments after a space, as "libreoffice --writer" does. Users of this
    // list must split it before looking for the program. An unknown kind gives an empty list.
    if (kind == QLatin1String("calculator"))
        return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
                QStringLiteral("mate-calc"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
    if (kind == QLatin1String("wordprocessor"))
        return {QStringLiteral("libreoffice --writer"), QStringLiteral("abiword")};
    if (kind == QLatin1String("spreadsheet"))
        return {QStringLiteral("libreoffice --calc"), QStringLiteral("gnumeric")};
    if (kind == QLatin1String("texteditor"))
        return {QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kate"),
                QStringLiteral("mousepad"), QStringLiteral("pluma"), QStringLiteral("xed")};
    return {};
}

bool defaultStartProgram(const QString& kind, const QStringList& arguments)
{
    // Only a program that isn't installed moves the search on. The first one found is started and
    // its result returned, so a failed start gives false without a try at the next candidate.
    for (const QString& candidate : programCandidates(kind)) {
        // For "libreoffice --writer" takeFirst removes "libreoffice" for the path search and
        // leaves "--writer" in parts, which goes before the caller's arguments.
        QStringList parts = candidate.split(QLatin1Char(' '));
        const QString exe = QStandardPaths::findExecutable(parts.takeFirst());
        if (exe.isEmpty())
            continue;
        return qm::StartDesktopProgram(exe, parts + arguments);
    }
    return false;
}

bool defaultOpenAddress(const QString& address)
{
    // An address without a scheme, such as one that simply begins with "www", has an empty scheme
    // here and is refused with false.
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    // Only web pages and new mails are opened from the program.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto"))
        return false;
    return qm::LaunchDesktopAddress(url);
}

bool startProgram(const QString& kind)
{
    // A startProgram hook replaces the built-in search completely: its answer is final, and the
    // candidates are not tried after it returns false.
    auto& hooks = mainWindowHooks();
    return hooks.startProgram ? hooks.startProgram(kind, {}) : defaultStartProgram(kind, {});
}

bool openAddress(const QString& address)
{
    // With an openAddress hook set, the scheme test in defaultOpenAddress doesn't run; the hook
    // receives the address as it is.
    auto& hooks = mainWindowHooks();
    return hooks.openAddress ? hooks.openAddress(address) : defaultOpenAddress(address);
}

// What a program of that kind is called in a message.
QString programKindName(const QString& kind)
{
    if (kind == QLatin1String("calculator"))
        return QStringLiteral("calculator");
    if (kind == QLatin1String("wordprocessor"))
        return QStringLiteral("word processor");
    if (kind == QLatin1String("spreadsheet"))
        return QStringLiteral("spreadsheet program");
    // Any kind not matched above ends here, so a new kind needs its own branch or the message will
    // call it a text editor.
    return QStringLiteral("text editor");
}

// Starts the first program found of the kinds in turn; when none starts, the user is told which programs were
// looked for.
void startProgramOrSay(const QStringList& kinds)
{
    // The kinds are tried in order of preference and the first success ends the call without a
    // message. The list must not be empty, because the message below takes its first entry.
    for (const QString& kind : kinds)
        if (startProgram(kind))
            return;
    // The message speaks only of the first kind, the one the user asked for, even when a fallback
    // kind was tried as well. For each candidate just the part before the first space is named, so
    // "libreoffice --writer" is listed as "libreoffice".
    QStringList looked;
    for (const QString& candidate : programCandidates(kinds.first()))
        looked << candidate.section(QLatin1Char(' '), 0, 0);
    looked.removeDuplicates();
    qm::MessageOK(qm::kProductTitle, QStringLiteral("No %1 was found on this computer (looked for: %2). Install one, then try again.")
                                         .arg(programKindName(kinds.first()), looked.join(QStringLiteral(", "))));
}

} // namespace

// One table for the whole process, made at the first call. The reference stays good until the
// program ends, so the menu commands can hold on to it and look up a hook when they are clicked;
// hooks filled in after the window was built still work.
MainWindowHooks& mainWindowHooks()
{
    static MainWindowHooks hooks;
    return hooks;
}

// Builds the parts that cannot be missing later: the client area, both timers, the menus and the
// status bar. SetStatusBar and ResetStatusBar use the status label without a null test, so
// buildStatusBar has to run here. Pages, side bars and toolbar wait for Form_Load, which can
// report failure.
frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    g_instance = this;
    setWindowTitle(qm::kProductTitle);
    // F1 opens the help of the section on show.
    InstallContextHelpKey(this, [this] { return m_activeSection; });
    setMinimumSize(qm::twipsToPixelsX(kMinWidthTwips), qm::twipsToPixelsY(kMinHeightTwips));
    resize(qm::twipsToPixelsX(11400), qm::twipsToPixelsY(10710));

    m_client = new ClientArea(this);
    setCentralWidget(m_client);

    // Created idle; FlashSchedule starts it and the tick handler stops it when its count runs out.
    m_flashTimer = new QTimer(this);
    m_flashTimer->setObjectName(QStringLiteral("tmrToolbarFlash"));
    m_flashTimer->setInterval(600);
    connect(m_flashTimer, &QTimer::timeout, this, [this] { guarded("tmrToolbarFlash_Timer", [this] { tmrToolbarFlash_Timer(); }); });

    m_statusTimer = new QTimer(this);
    m_statusTimer->setObjectName(QStringLiteral("StatusTimer"));
    // One tick a minute, started at once here and stopped by MDIForm_Unload.
    m_statusTimer->setInterval(60000);
    connect(m_statusTimer, &QTimer::timeout, this, [this] { StatusTimer_Timer(); });
    m_statusTimer->start();

    buildMenus();
    buildStatusBar();
    PlaceWindowsOver(this);
}

// The registry holds QPointers, so forms already closed and deleted read as null and are skipped.
// Forms that have a parent are left to Qt's own clean-up; only parentless ones would otherwise
// outlive this window.
frmMain::~frmMain()
{
    // Windows without a parent (the wizards) go with the main window.
    for (const QPointer<QWidget>& form : std::as_const(m_namedForms))
        if (form && !form->parent())
            delete form.data();
    if (g_instance == this)
        g_instance = nullptr;
}

// Null before a window is constructed and after it is destroyed, so callers must test the result.
frmMain* frmMain::instance()
{
    return g_instance;
}

// Gives the window's print host while there is a main window, else one shared standalone host, so
// callers get a usable reference in both cases. The window's host dies with the window; fetch it
// anew instead of keeping the reference.
qm::PrintListHost& MainPrintHost()
{
    if (g_instance)
        return g_instance->PrintHost();
    static qm::StandardPrintHost standalone;
    return standalone;
}

// Brings the window from constructed to usable: toolbar, pages, side bars, then the first layout.
// On a QmError it tells the user, hides the window and returns false; the caller must then discard
// the window, which may be only partly filled.
bool frmMain::Form_Load()
{
    // Override cursors stack up, so this one needs exactly one restore on each way out: one in the
    // catch block and one after it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A first start after installation opens maximised, once.
    bool ok = false;
    // A missing or non-numeric value leaves ok false, and any number other than 1 fails the test
    // below, so in those cases the window opens in its ordinary state.
    const int firstStart = GetRegString(HKEY_LOCAL_MACHINE, qm::kProgramRegistryKey, QStringLiteral("FirstStart")).trimmed().toInt(&ok);
    if (ok && firstStart == 1) {
        setWindowState(windowState() | Qt::WindowMaximized);
        SaveRegValue(qm::kProgramRegistryKey, QStringLiteral("FirstStart"), 0, REG_DWORD);
    }

    try {
        // Comes before show() because it raises when a toolbar picture is missing or unreadable;
        // that failure is then met before the window appears.
        CreateToolbars();
        SetDataFileName(m_dataFileName);
        // With no section active, the layout passes that show() sets off have no page to place.
        // The two bar keys are set although their registries are still empty: LayoutPass looks
        // them up with Find and accepts null.
        m_activeSection.clear();
        m_activeNavBar = QStringLiteral("Welcome");
        m_activeBaseBar = kBaseBarKey;
        show();

        const QStringList& sections = SectionKeys();
        for (const QString& key : sections) {
            if (key == QLatin1String("Schedule"))
                continue; // registered last, after the side bars
            registerPage(key);
        }
        SetStatusBar(QStringLiteral("Starting up application..."));

        // The first bar added here is the one sideBarWidth measures, so the order of NavBarKeys
        // decides the starting width of the whole side column.
        for (const QString& key : NavBarKeys()) {
            NavBarForm* bar = SectionFactory::createNavBar(key);
            bar->setParent(m_client);
            bar->hide();
            m_navBars.Add(key, bar);
        }
        NavBarForm* base = SectionFactory::createBaseBar(kBaseBarKey);
        base->setParent(m_client);
        base->hide();
        m_baseBars.Add(kBaseBarKey, base);

        // Registration order is also the order in which NotifyOfUpdate offers the pages to the
        // dispatcher, so Schedule comes last there too.
        registerPage(QStringLiteral("Schedule"));

        SetStatusBar(QStringLiteral("Initialising components... "));
        for (NavBarForm* bar : m_baseBars.Items())
            bar->move(0, bar->y());
        // The share of base bars in all base bars and pages, as a progress figure. With 1 base bar
        // and 12 pages counted it is 100 * 1 / 13 = 7.7, shown as 8%.
        const double percent = 100.0 * m_baseBars.Count() / (m_baseBars.Count() + m_userForms.Count());
        SetStatusBar(QStringLiteral("Starting components... ") + QString::number(qRound(percent)) + QLatin1Char('%'));
        for (NavBarForm* bar : m_navBars.Items())
            bar->move(0, 0);
        // Needs every side bar and base bar registered, since it measures all of them, and must
        // come before the LayoutPass below, which uses the width it settles.
        fitSideBars();

        SetStatusBar(QStringLiteral("Looking for scheduled payments... "));
        // Runs after the Schedule page has been built and registered. A QmError from this hook
        // counts as a failed start-up and ends in the catch below.
        if (mainWindowHooks().scheduledCatchUp)
            mainWindowHooks().scheduledCatchUp(*this);

        // Item raises for an unknown key where Find gives null, so a missing Welcome bar or base
        // bar ends the load with a message instead of a null pointer.
        NavBarForm* welcome = m_navBars.Item(m_activeNavBar);
        welcome->show();
        NavBarForm* activeBase = m_baseBars.Item(m_activeBaseBar);
        activeBase->raise();
        activeBase->show();
        LayoutPass();
        ResetStatusBar();
    } catch (const qm::QmError& e) {
        // The wait cursor goes and the splash window is hidden before the message, so the user can
        // see the message and answer it with an ordinary pointer.
        QApplication::restoreOverrideCursor();
        if (mainWindowHooks().hideSplash)
            mainWindowHooks().hideSplash(*this);
        qm::DialogSeam::message(this, qm::kProductTitle, QStringLiteral("A problem occurred: ") + e.description(),
                                {QStringLiteral("OK")}, 0, 2);
        // The window may already be on the screen, because show() ran early in the load.
        hide();
        return false;
    }
    // The wait cursor of the load goes with it: a good start-up leaves the ordinary cursor.
    QApplication::restoreOverrideCursor();
    return true;
}

void frmMain::registerPage(const QString& key)
{
    // A page is built when it is first shown or asked for: most of the start-up went into building pages
    // that the first page on show never needs. The scheduled payments are built at once, since their timers
    // (the automated payments, the toolbar's flash) run from start-up whether or not the user ever opens
    // them. The task reminders' minute timer is the window's own: its first tick builds the task list.
    QPointer<QWidget> client(m_client);
    // The registry keeps this maker and may call it much later, so it captures the key by value
    // and the client through a QPointer, which turns null instead of dangling. Each page starts
    // hidden as a child of the client area; SetUserForm is what shows it.
    auto make = [client, key]() -> SectionPage* {
        SectionPage* page = SectionFactory::createPage(key);
        page->setParent(client);
        page->hide();
        return page;
    };
    if (key == QLatin1String("Schedule")) {
        m_userForms.Add(key, make());
        return;
    }
    m_userForms.AddOnDemand(key, make);
    // The null test keeps a second registration of Tasks from starting a second timer.
    if (key == QLatin1String("Tasks") && !m_tmrTaskReminder) {
        m_tmrTaskReminder = new QTimer(this);
        m_tmrTaskReminder->setObjectName(QStringLiteral("tmrReminder"));
        m_tmrTaskReminder->setInterval(60000);
        // The page's handler is called by name through Qt's meta-object system. Renaming it there
        // still compiles, but the call then fails at run time with only a Qt warning. The direct
        // connection runs it before this tick returns.
        connect(m_tmrTaskReminder, &QTimer::timeout, this, [this] {
            if (SectionPage* tasks = UserForm(QStringLiteral("Tasks")))
                QMetaObject::invokeMethod(tasks, "tmrReminder_Timer", Qt::DirectConnection);
        });
        m_tmrTaskReminder->start();
    }
}

// Sets the title to the product name followed by the file name in brackets. Form_Load passes
// m_dataFileName itself, so the argument can be the very string being assigned; that leaves it
// unchanged.
void frmMain::SetDataFileName(const QString& fileName)
{
    m_dataFileName = fileName;
    setWindowTitle(qm::kProductTitle + QStringLiteral(" (") + fileName + QLatin1Char(')'));
}

// ---------------------------------------------------------------------------------------------------------
// Status bar

void frmMain::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    bar->setSizeGripEnabled(true);
    struct Panel {
        const char* key;
        QStyle::StandardPixmap icon;
        const char* tip;
    };
    // Each key becomes its label's object name, which eventFilter reads back and
    // sbStatusBar_PanelClick compares. A new panel needs the same spelling in both places.
    const Panel panels[] = {
        {"CALC", QStyle::SP_ComputerIcon, "Click on the icon to start calculator"},
        {"WORD", QStyle::SP_FileIcon, "Click on the icon to start MS Word"},
        {"EXCEL", QStyle::SP_FileDialogDetailedView, "Click on the icon to start MS Excel"},
        {"EMAIL", QStyle::SP_DialogYesButton, "Click on the icon to create an email"},
        {"CURRENCYDOWNLOAD", QStyle::SP_BrowserReload, "Download the latest currency exchange rates"},
    };
    for (const Panel& p : panels) {
        auto* label = new QLabel(bar);
        label->setObjectName(QString::fromLatin1(p.key));
        label->setPixmap(StylePicture(this, p.icon, 16));
        label->setToolTip(QString::fromLatin1(p.tip));
        label->setCursor(Qt::PointingHandCursor);
        // A QLabel has no click signal, so the window watches the label's mouse events through
        // eventFilter.
        label->installEventFilter(this);
        bar->addWidget(label);
    }
    // A plain spacer: it gets no event filter, so clicking it starts nothing.
    auto* band = new QLabel(bar);
    band->setObjectName(QStringLiteral("COLBAND"));
    band->setMinimumWidth(12);
    bar->addWidget(band);
    m_statusText = new QLabel(QStringLiteral("Starting up..."), bar);
    m_statusText->setObjectName(QStringLiteral("STATUSBARTEXT"));
    m_statusText->setToolTip(QStringLiteral("Shows the current status of any task in progress"));
    // The stretch factor of 1 gives the text all the width the icons leave over.
    bar->addWidget(m_statusText, 1);
}

void frmMain::SetStatusBar(const QString& newtext)
{
    m_statusText->setText(newtext);
}

// Replaces any progress text with today's date, written in the default locale with a two-digit day
// and the month's full name.
void frmMain::ResetStatusBar()
{
    m_statusText->setText(QLocale().toString(qm::Clock::today(), QStringLiteral("dd MMMM yyyy")));
}

QString frmMain::StatusBarText() const
{
    return m_statusText->text();
}

// Acts on the object name of the clicked panel. Keys it doesn't know are ignored without a log
// entry.
void frmMain::sbStatusBar_PanelClick(const QString& key)
{
    if (key == QLatin1String("CALC")) {
        startProgramOrSay({QStringLiteral("calculator")});
    } else if (key == QLatin1String("WORD")) {
        // A text editor is the fallback when no word processor starts; the spreadsheet panel falls
        // back to a calculator in the same way.
        startProgramOrSay({QStringLiteral("wordprocessor"), QStringLiteral("texteditor")});
    } else if (key == QLatin1String("EXCEL")) {
        startProgramOrSay({QStringLiteral("spreadsheet"), QStringLiteral("calculator")});
    } else if (key == QLatin1String("EMAIL")) {
        // A bare "mailto:" passes the scheme test and asks for a new mail with no recipient. The
        // result is ignored, so a failure brings no message here.
        openAddress(QStringLiteral("mailto:"));
    } else if (key == QLatin1String("CURRENCYDOWNLOAD")) {
        runHook("downloadExchangeRates", mainWindowHooks().downloadExchangeRates);
    }
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested first, since the cast to QMouseEvent is valid only for mouse
    // events. Returning true ends the event here; all other events go on to the base class.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const QString key = watched->objectName();
        guarded("sbStatusBar_PanelClick", [this, key] { sbStatusBar_PanelClick(key); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------------
// Sections

bool frmMain::IsActiveSection(const QString& key) const
{
    // An exact comparison, case included. While no section is active, as after start-up or with a
    // dynamic page on show, the stored key is empty and an empty argument matches.
    return key == m_activeSection;
}

int frmMain::sideBarWidth() const
{
    // The first registered side bar sets the width of every layout, whichever side bar is on show.
    if (m_sideBarWidth > 0)
        return m_sideBarWidth;
    if (m_navBars.Count() == 0)
        return 0;
    NavBarForm* first = m_navBars.Find(m_navBars.Keys().first());
    // Reached only until fitSideBars has stored a width; before that the first bar's current width
    // stands in, or 0 while none is registered.
    return first ? first->width() : 0;
}

// If the first bar is 180 pixels wide and another needs 200, every bar is fixed at 200 and that
// value is stored for LayoutPass. It must run after all bars have been added, since a bar added
// later would not be measured.
void frmMain::fitSideBars()
{
    // One width for every side bar: the first one's design width, widened where a side bar's links need more
    // with the desktop's fonts. Each bar (and the base bar under it) is held at that width, so none keeps a
    // width of its own and the page always starts right of the bar on show.
    m_sideBarWidth = 0;
    // The stored width was set to 0 just above so that this call measures the first bar instead of
    // returning the earlier result.
    int width = sideBarWidth();
    for (NavBarForm* bar : m_navBars.Items())
        width = std::max(width, bar->NeededWidth());
    for (NavBarForm* bar : m_navBars.Items())
        bar->setFixedWidth(width);
    for (NavBarForm* bar : m_baseBars.Items())
        bar->setFixedWidth(width);
    m_sideBarWidth = width;
}

// Places the side bar, the base bar and the page on show, and touches no hidden section. For a
// client of 1000 by 700, a side width of 200, a base bar 100 high and margins of 7, the side bar
// is 200 by 600, the base bar 200 by 100 at y 600, and the page 793 by 693 at x 200.
void frmMain::LayoutPass()
{
    if (!m_client)
        return;
    const int clientW = m_client->width();
    const int clientH = m_client->height();
    const int side = sideBarWidth();
    const int margin = qm::twipsToPixelsX(100);
    const int marginY = qm::twipsToPixelsY(100);
    NavBarForm* base = m_baseBars.Find(m_activeBaseBar);
    // Without a base bar the height counts as 0 and the side bar takes the full client height.
    const int baseH = base ? base->height() : 0;
    // The lower limit of 0 matters when the client is shorter than the base bar, where the
    // difference would be negative.
    if (NavBarForm* bar = m_navBars.Find(m_activeNavBar))
        bar->setGeometry(0, 0, side, qMax(0, clientH - baseH));
    if (base)
        base->setGeometry(0, clientH - baseH, side, baseH);
    if (!m_activeSection.isEmpty())
        if (SectionPage* page = m_userForms.Find(m_activeSection))
            page->setGeometry(side, 0, qMax(0, clientW - side - margin), qMax(0, clientH - marginY));
    // A dynamic page keeps the right margin but, unlike a section page, runs down to the bottom
    // edge.
    if (m_dynamicPage)
        m_dynamicPage->setGeometry(side, 0, qMax(0, clientW - side - margin), clientH);
}

// Switches the page on show: leaves the old section, lays out and shows the new one, then
// activates it. The side bar is not changed here, so callers pair this with SetNavBarForm.
// ForceUpdate runs the whole switch even when the section is already active.
void frmMain::SetUserForm(const QString& ID, bool ForceUpdate)
{
    // An unknown key is refused before anything changes, so later switches still work.
    SectionPage* page = m_userForms.Item(ID);
    if (!m_activeSection.isEmpty() && m_activeSection == ID && !ForceUpdate) {
        // The section chosen again: the focus goes to its first control, where showing it puts it.
        if (QWidget* first = page->isVisible() ? FirstTabStop(page) : nullptr)
            first->setFocus(Qt::OtherFocusReason);
        // Choosing the active section again ends here: the page is not activated a second time and
        // the section remembered for Back stays as it was.
        return;
    }
    // Reports gets its shutdown call while it is still the active, shown page, before it is hidden
    // below.
    if (m_activeSection == QLatin1String("Reports"))
        if (SectionPage* reports = m_userForms.Find(m_activeSection))
            reports->ShutDownReportSystem();
    // One step of memory for the Back button, not a history. It becomes empty when the switch
    // comes from a dynamic page, since no section is active then, and Back does nothing.
    m_previousSection = m_activeSection;
    if (!m_activeSection.isEmpty())
        if (SectionPage* old = m_userForms.Find(m_activeSection))
            old->hide();
    // The key must be set before LayoutPass, which sizes only the active section. The page then
    // has its final geometry before it is shown.
    m_activeSection = ID;
    LayoutPass();
    page->show();
    page->raise();
    // A page that fails to activate stays on show and the failure is logged. Catching it here also
    // lets the clean-up below run.
    try {
        page->Form_Activate();
    } catch (const qm::QmError& e) {
        LogError(e.number(), QStringLiteral("Activating the section '") + ID + QStringLiteral("' failed: ") + e.description());
    }
    ResetStatusBar();
    // The dynamic page goes only after the new section is up, so the client area isn't left bare
    // in between.
    unloadDynamicPage();
    // Runs at every completed switch, whichever section was left or entered, Reports itself
    // included.
    if (SectionPage* reports = m_userForms.Find(QStringLiteral("Reports")))
        reports->UnloadReport();
    // Importing transactions is open only while the Transactions section is on show; a switch to
    // another section closes the submenu again.
    if (m_importMenu)
        m_importMenu->setEnabled(ID == QLatin1String("Transactions"));
}

// Callers pass the section's key as the bar's key, so a section reached this way needs a side bar
// registered under the same name.
void frmMain::SetNavBarForm(const QString& ID)
{
    // Looked up before anything changes: an unknown key raises here and leaves the current bar in
    // place.
    NavBarForm* bar = m_navBars.Item(ID);
    if (ID == m_activeNavBar)
        return;
    if (NavBarForm* old = m_navBars.Find(m_activeNavBar))
        old->hide();
    m_activeNavBar = ID;
    // Only the active bar is sized, so this has to follow the new key and precede show(), or the
    // bar would appear with its old geometry.
    LayoutPass();
    bar->show();
    bar->raise();
}

// Works as SetNavBarForm does, and the layout pass matters doubly here: the base bar's height also
// decides how much is left for the side bar above it.
void frmMain::SetBaseBarForm(const QString& ID)
{
    NavBarForm* bar = m_baseBars.Item(ID);
    if (ID == m_activeBaseBar)
        return;
    if (NavBarForm* old = m_baseBars.Find(m_activeBaseBar))
        old->hide();
    m_activeBaseBar = ID;
    LayoutPass();
    bar->raise();
    bar->show();
}

void frmMain::unloadDynamicPage()
{
    if (!m_dynamicPage)
        return;
    QWidget* page = m_dynamicPage.data();
    // Cleared before the deferred deletion, so a second call, or a layout pass in the meantime, no
    // longer finds a page that is about to go.
    m_dynamicPage.clear();
    page->hide();
    // Later, not now: the page may be the one whose own command brought us here.
    page->deleteLater();
}

// Shows a page that is not in the registry and takes it over: it becomes a child of the client
// area and is deleted when another page replaces it. Null is ignored.
void frmMain::DisplayDynamicLoadUserForm(QWidget* DynamicLoadFormName)
{
    if (!DynamicLoadFormName)
        return;
    if (!m_activeSection.isEmpty())
        if (SectionPage* page = m_userForms.Find(m_activeSection))
            page->hide();
    // When the same page is passed again it must survive, so only a different one is unloaded.
    if (m_dynamicPage != DynamicLoadFormName)
        unloadDynamicPage();
    QWidget* page = DynamicLoadFormName;
    page->hide();
    // Setting a parent without flags turns a former top-level window into an embedded child and
    // leaves it hidden, hence the show() after the layout.
    page->setParent(m_client);
    m_dynamicPage = page;
    // With no active section, choosing the earlier section again counts as a real switch and
    // brings its page back, instead of ending at SetUserForm's test for the same section.
    m_activeSection.clear();
    LayoutPass();
    page->show();
    page->raise();
}

// Passes an item on to a section page without showing that page. IDs of 0 or less, pages in
// neither list and missing pages are ignored without a message, so a new page that supports
// selection must be added to a list.
void frmMain::SetSelectedItem(const QString& UserPage, int ItemID, const QString& ItemType)
{
    if (ItemID <= 0)
        return;
    static const QStringList idOnly = {QStringLiteral("Tasks"), QStringLiteral("Loans"), QStringLiteral("Contacts"),
                                       QStringLiteral("Journal")};
    static const QStringList withType = {QStringLiteral("Properties and Assets"), QStringLiteral("Property Overview")};
    const bool typed = withType.contains(UserPage);
    if (!typed && !idOnly.contains(UserPage))
        return;
    SectionPage* page = m_userForms.Find(UserPage);
    if (!page)
        return;
    try {
        // Pages in idOnly get an empty type even when the caller gave one; only the two typed
        // pages receive ItemType.
        page->SetSelectedItem(ItemID, typed ? ItemType : QString());
    } catch (const qm::QmError& e) {
        LogError(e.number(), QStringLiteral("Selecting an item on '") + UserPage + QStringLiteral("' failed: ") + e.description());
    }
}

// Gives the dispatcher its view of this window. These are functions and not copied values because
// handling one page's signal may change the active section, and the dispatcher reads that key
// again for the next page.
void frmMain::NotifyOfUpdate(const QString& UpdatedType)
{
    ChangeDispatcher::Window window;
    window.page = [this](const QString& key) { return m_userForms.Find(key); };
    window.pagesInOrder = [this] { return m_userForms.Items(); };
    window.activeKey = [this] { return m_activeSection; };
    ChangeDispatcher::NotifyOfUpdate(UpdatedType, window);
}

// ---------------------------------------------------------------------------------------------------------
// Toolbar

void frmMain::CreateToolbars()
{
    // A second call changes nothing, so the buttons and their parallel lists are not added twice.
    if (m_toolbar)
        return;
    // Filled locally first: if a picture raises halfway, the member table stays untouched and
    // m_toolbar stays null.
    QHash<QString, QIcon> images;
    for (const QString& name : toolbarButtonNames())
        images.insert(name.toUpper(), loadToolbarPicture(name.toUpper()));
    images.insert(kPaymentsBlinkKey, loadToolbarPicture(QStringLiteral("payments2")));
    m_toolbarImages = images;
    // Goes through the name list and not the hash, whose order is undefined, so the image list
    // follows the button order with the blink picture at the end.
    for (const QString& name : toolbarButtonNames())
        m_toolbarImageList.add(name.toUpper(), images.value(name.toUpper()).pixmap(32, 32));
    m_toolbarImageList.add(kPaymentsBlinkKey, images.value(kPaymentsBlinkKey).pixmap(32, 32));
    // The print host receives the address of a member, which is good for as long as this window
    // exists.
    m_printHost.setToolbarImageList(&m_toolbarImageList);

    // The cool bar at the top with its one band; the band is white and at least 600 twips high.
    auto* band = new QToolBar(this);
    band->setObjectName(QStringLiteral("NavigationBand"));
    band->setMovable(false);
    band->setFloatable(false);
    band->setContextMenuPolicy(Qt::PreventContextMenu);
    band->setMinimumHeight(qm::twipsToPixelsY(600));
    // The selector finds the band by its object name, so the name set above and the one in this
    // string must stay the same.
    band->setStyleSheet(QStringLiteral("QToolBar#NavigationBand { background: white; border: none; }"));
    addToolBar(Qt::TopToolBarArea, band);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("tbrNav"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(28, 28));

    for (const QString& name : toolbarButtonNames()) {
        QAction* button = m_toolbar->addAction(m_toolbarImages.value(name.toUpper()), name);
        // The screenshot walk finds its buttons by this prefix and name, so changing either breaks
        // that lookup.
        button->setObjectName(QStringLiteral("tbrNav_") + name);
        button->setData(name);
        button->setToolTip(name);
        connect(button, &QAction::triggered, this, [this, name] {
            guarded("tbrNav_ButtonClick", [this, name] { tbrNav_ButtonClick(name); });
        });
        // The action list and the key list grow together: one index stands for the same button in
        // both, which the flash handler and ToolbarImageKey count on.
        m_toolbarButtons.append(button);
        m_toolbarImageKeys.append(name.toUpper());
    }

    // The wrapper makes the toolbar flat and transparent inside the band.
    auto* wrapper = new TransTBWrapper(band);
    wrapper->setObjectName(QStringLiteral("tbwNavWrapper"));
    band->addWidget(wrapper);
    wrapper->setTransparent(true);
    wrapper->setToolbar(m_toolbar);
}

// An index outside the list gives an empty string instead of an error.
QString frmMain::ToolbarImageKey(int index) const
{
    return m_toolbarImageKeys.value(index);
}

// The page goes first: an unknown section raises in SetUserForm, and the side bar then stays as it
// was.
void frmMain::sectionFromToolbar(const QString& key)
{
    SetUserForm(key, false);
    SetNavBarForm(key);
}

// Translates captions to section keys where the two differ: Overview, Payments and Assets. The
// other names are section keys already and go through the last branch.
void frmMain::tbrNav_ButtonClick(const QString& key)
{
    if (key == QLatin1String("Home")) {
        SetNavBarForm(key);
        SetUserForm(key, false);
    } else if (key == QLatin1String("Back")) {
        if (m_previousSection.isEmpty())
            return;
        // A copy is needed. SetUserForm takes its key by reference and overwrites
        // m_previousSection before it stores the key as active, so passing the member itself would
        // switch to the wrong key.
        const QString previous = m_previousSection;
        SetUserForm(previous, false);
        SetNavBarForm(previous);
        // SetUserForm has just remembered the section being left; clearing it makes Back a single
        // step. After Home, Tasks and Back the user is on Home, and a second Back does nothing.
        m_previousSection.clear();
    } else if (key == QLatin1String("Overview")) {
        sectionFromToolbar(QStringLiteral("Property Overview"));
    } else if (key == QLatin1String("Payments")) {
        sectionFromToolbar(QStringLiteral("Schedule"));
    } else if (key == QLatin1String("Assets")) {
        sectionFromToolbar(QStringLiteral("Properties and Assets"));
    } else {
        sectionFromToolbar(key);
    }
}

// A call while the button is flashing is ignored; it neither restarts nor lengthens the run.
void frmMain::FlashSchedule()
{
    if (m_flashTimer->isActive())
        return;
    // One count per picture change. The number must be even for the button to end on its ordinary
    // picture; 14 changes at 600 ms last 8.4 seconds.
    m_flashCount = 14;
    m_flashTimer->start();
}

void frmMain::tmrToolbarFlash_Timer()
{
    // Covers a tick that comes before the toolbar has been built, when both lists are still empty.
    if (m_toolbarButtons.size() <= kPaymentsButton)
        return;
    QString& key = m_toolbarImageKeys[kPaymentsButton];
    // This is a reference into the key list, so ToolbarImageKey reports the picture shown at the
    // moment. The first tick goes to the blink picture, the second back, and so on.
    key = (key == kPaymentsKey) ? kPaymentsBlinkKey : kPaymentsKey;
    m_toolbarButtons[kPaymentsButton]->setIcon(m_toolbarImages.value(key));
    if (--m_flashCount <= 0) {
        m_flashCount = 0;
        m_flashTimer->stop();
    }
}

// ---------------------------------------------------------------------------------------------------------
// Menus

QAction* frmMain::addCommand(QMenu* menu, const QString& objectName, const QString& caption, std::function<void()> handler)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(objectName);
    const QByteArray name = objectName.toLatin1() + "_Click";
    // The name is captured as a QByteArray by value, which keeps the bytes behind constData()
    // alive for as long as the connection exists.
    connect(action, &QAction::triggered, this, [this, name, handler = std::move(handler)] { guarded(name.constData(), handler); });
    m_menuActions.insert(objectName, action);
    return action;
}

// Finds commands and submenus by object name and gives null for an unknown one. The top-level
// menus are not in this table.
QAction* frmMain::MenuAction(const QString& objectName) const
{
    return m_menuActions.value(objectName);
}

void frmMain::sectionFromMenu(const QString& key)
{
    SetNavBarForm(key);
    SetUserForm(key, false);
}

// Runs in the constructor, before any page exists. The handlers therefore look up pages, forms and
// hooks when clicked, not now.
void frmMain::buildMenus()
{
    QMenuBar* bar = menuBar();
    auto menu = [this, bar](const QString& objectName, const QString& caption) {
        QMenu* m = bar->addMenu(caption);
        m->setObjectName(objectName);
        return m;
    };
    auto submenu = [this](QMenu* parentMenu, const QString& objectName, const QString& caption) {
        QMenu* m = parentMenu->addMenu(caption);
        m->setObjectName(objectName);
        m->menuAction()->setObjectName(objectName);
        // A submenu is entered through its menu action, so MenuAction can reach it just as it
        // reaches a plain command.
        m_menuActions.insert(objectName, m->menuAction());
        return m;
    };
    // The handlers capture the shared hook table by reference, so each click sees the hook as it
    // is then.
    auto& hooks = mainWindowHooks();

    QMenu* file = menu(QStringLiteral("mnuFile"), QStringLiteral("&File"));
    addCommand(file, QStringLiteral("mnuFileNew"), QStringLiteral("Create &New File..."),
               [this, &hooks] { runHook("createNewFile", hooks.createNewFile); });
    addCommand(file, QStringLiteral("mnuFileOpen"), QStringLiteral("&Open Existing File..."), [this] { OpenExisting(QString()); });
    file->addSeparator();
    addCommand(file, QStringLiteral("mnuFileSetOnlinePassword"), QStringLiteral("Set Online Password..."),
               [this, &hooks] { runHook("setOnlinePassword", hooks.setOnlinePassword); });
    addCommand(file, QStringLiteral("mnuFileSetPassword"), QStringLiteral("Set File Password..."), [this] { mnuFileSetPassword_Click(); });
    file->addSeparator();
    m_importMenu = submenu(file, QStringLiteral("mnuFileImport"), QStringLiteral("&Import Transactions"));
    // Disabled from the start because no section is active yet; SetUserForm sets the state at each
    // switch.
    m_importMenu->setEnabled(false);
    addCommand(m_importMenu, QStringLiteral("mnuFileImportQIF"), QStringLiteral("Transactions to Register"),
               [this, &hooks] { runHook("importTransactions", hooks.importTransactions); });
    QMenu* contacts = submenu(file, QStringLiteral("mnuImportContacts"), QStringLiteral("Import Contacts"));
    addCommand(contacts, QStringLiteral("mnuImportContactsOutlook"), QStringLiteral("Import from Outlook..."),
               [this, &hooks] { runHook("importContacts", hooks.importContacts); });
    QMenu* inventory = submenu(file, QStringLiteral("mnuImportInventory"), QStringLiteral("Import Inventory"));
    addCommand(inventory, QStringLiteral("mnuImportInventoryTextFile"), QStringLiteral("Import from CSV file..."),
               [this, &hooks] { runHook("importInventory", hooks.importInventory); });
    file->addSeparator();
    addCommand(file, QStringLiteral("mnuFileDownloadExRates"), QStringLiteral("Download Exchange Rates..."),
               [this, &hooks] { runHook("downloadExchangeRates", hooks.downloadExchangeRates); });
    file->addSeparator();
    addCommand(file, QStringLiteral("mnuFilePrint"), QStringLiteral("Print"), [this] {
        // Prints the page on show; nothing while no section page is shown or the page cannot print.
        if (SectionPage* page = m_userForms.Find(m_activeSection)) {
            try {
                // A QmError ends in the empty catch below and doesn't reach guarded, so a page
                // that cannot print leaves neither a message nor a log entry.
                page->PrintUserForm();
            } catch (const qm::QmError&) {
            }
        }
    });
    addCommand(file, QStringLiteral("mnuFilePrintSetup"), QStringLiteral("&Print Setup..."),
               [this, &hooks] { runHook("printSetup", hooks.printSetup); });
    file->addSeparator();
    addCommand(file, QStringLiteral("mnuFileExit"), QStringLiteral("E&xit"), [this] { close(); });

    QMenu* view = menu(QStringLiteral("mnuView"), QStringLiteral("&View"));
    QMenu* section = submenu(view, QStringLiteral("mnuViewSection"), QStringLiteral("Section"));
    // The object name, the caption and the section key of each entry. A double ampersand in a
    // caption shows as a single one; a lone one would mark a shortcut letter.
    const struct {
        const char* name;
        const char* caption;
        const char* key;
    } sections[] = {
        {"mnuViewHome", "Home Page", "Home"},
        {"mnuViewOverview", "Overview of Properties && Portfolios", "Property Overview"},
        {"mnuViewContacts", "Contact Database", "Contacts"},
        {"mnuViewSchedule", "Scheduled Payments", "Schedule"},
        {"mnuViewTasks", "Task List", "Tasks"},
        {"mnuViewJournal", "Property Journal", "Journal"},
        {"mnuViewLoans", "Loans && Mortgages", "Loans"},
        {"mnuViewInventory", "Property Inventories", "Inventory"},
        {"mnuViewAssets", "Properties && Assets", "Properties and Assets"},
        {"mnuViewAnalysis", "Analysis Gallery", "Analysis"},
        {"mnuViewProjections", "Projections", "Projections"},
        {"mnuViewReports", "Report Gallery", "Reports"},
    };
    for (const auto& s : sections) {
        const QString key = QString::fromLatin1(s.key);
        addCommand(section, QString::fromLatin1(s.name), QString::fromLatin1(s.caption), [this, key] { sectionFromMenu(key); });
    }
    view->addSeparator();
    addCommand(view, QStringLiteral("mnuViewCalculator"), QStringLiteral("Calculator..."),
               [] { startProgramOrSay({QStringLiteral("calculator")}); });
    addCommand(view, QStringLiteral("mnuViewTips"), QStringLiteral("Tips..."), [this, &hooks] { runHook("showTips", hooks.showTips); });
    addCommand(view, QStringLiteral("mnuViewWelcome"), QStringLiteral("&Welcome Page"), [this] { showWelcomePage(); });
    view->addSeparator();
    addCommand(view, QStringLiteral("mnuViewOptions"), QStringLiteral("&Options..."), [this] { mnuViewOptions_Click(); });

    QMenu* wizards = menu(QStringLiteral("mnuWizards"), QStringLiteral("&Wizards"));
    addCommand(wizards, QStringLiteral("mnuWizardsAddProperty"), QStringLiteral("Add New Asset..."), [this] { mnuWizardsAddProperty_Click(); });
    addCommand(wizards, QStringLiteral("mnuWizardsAddLoan"), QStringLiteral("Add New Loan..."),
               [this] { ShowNamedForm(QStringLiteral("frmWizardAddLoan")); });
    addCommand(wizards, QStringLiteral("mnuWizardsAddPortfolio"), QStringLiteral("Add Portfolio..."),
               [this] { ShowNamedForm(QStringLiteral("frmWizardAddPortfolio")); });
    addCommand(wizards, QStringLiteral("mnuWizardsAddAgreements"), QStringLiteral("Add Tenancy Agreement..."),
               [this] { ShowNamedForm(QStringLiteral("frmWizardAddAgreement")); });
    wizards->addSeparator();
    addCommand(wizards, QStringLiteral("mnuWizardGettingStarted"), QStringLiteral("Getting Started Wizard..."),
               [this] { ShowNamedForm(QStringLiteral("frmWizardGettingStarted")); });

    QMenu* online = menu(QStringLiteral("mnuOnline"), QStringLiteral("&Online Services"));
    // Makes a handler for one target. This hook takes an extra argument and so doesn't fit
    // runHook; when it isn't set, runHook is given an empty function just to log and show the "not
    // available" message.
    auto memberArea = [this, &hooks](const QString& target) {
        return [this, &hooks, target] {
            if (hooks.openMemberArea)
                hooks.openMemberArea(*this, target);
            else
                runHook("openMemberArea", {});
        };
    };
    addCommand(online, QStringLiteral("mnuOnlineMemberArea"), QStringLiteral("Members Area..."), memberArea(QString()));
    online->addSeparator();
    addCommand(online, QStringLiteral("mnuOnlineCommunity"), QStringLiteral("Community..."), memberArea(QStringLiteral("<community>")));
    addCommand(online, QStringLiteral("mnuOnlineSuppliers"), QStringLiteral("Find Suppliers..."), memberArea(QStringLiteral("<suppliers>")));
    addCommand(online, QStringLiteral("mnuOnlineResearch"), QStringLiteral("Market Research..."), memberArea(QStringLiteral("<research>")));
    addCommand(online, QStringLiteral("mnuOnlineSupport"), QStringLiteral("Support Area..."), memberArea(QStringLiteral("<support>")));

    QMenu* tools = menu(QStringLiteral("mnuTools"), QStringLiteral("&Tools"));
    addCommand(tools, QStringLiteral("mnuToolsSMS"), QStringLiteral("Send SMS Text Message..."),
               [this] { invokeOnPage(QStringLiteral("Contacts"), "SendSMS"); });
    addCommand(tools, QStringLiteral("mnuToolsTenantMatcher"), QStringLiteral("Match Tenant to Property..."),
               [this] { ShowNamedForm(QStringLiteral("frmTenantPropertySearch")); });

    QMenu* help = menu(QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    addCommand(help, QStringLiteral("mnuHelpContents"), QStringLiteral("Contents"),
               [this, &hooks] { runHook("helpContents", hooks.helpContents); });
    help->addSeparator();
    addCommand(help, QStringLiteral("mnuHelpOnlineHelp"), QStringLiteral("Online Help..."), memberArea(QStringLiteral("<support>")));
    addCommand(help, QStringLiteral("mnuHelpForums"), QStringLiteral("Support Forums..."), memberArea(QStringLiteral("<community>")));
    addCommand(help, QStringLiteral("mnuHelpSMS"), QStringLiteral("SMS Text Support..."), memberArea(QStringLiteral("<SMSsupport>")));
    help->addSeparator();
    addCommand(help, QStringLiteral("mnuHelpWebSite"), QStringLiteral("Brackenfold Software Online..."),
               [this, &hooks] { runHook("openMakerWebSite", hooks.openMakerWebSite); });
    help->addSeparator();
    addCommand(help, QStringLiteral("mnuHelpAbout"), QStringLiteral("&About..."), [this, &hooks] { runHook("showAbout", hooks.showAbout); });
}

void frmMain::mnuFileSetPassword_Click()
{
    runHook("setFilePassword", mainWindowHooks().setFilePassword);
}

void frmMain::mnuViewOptions_Click()
{
    runHook("showOptions", mainWindowHooks().showOptions);
}

void frmMain::mnuWizardsAddProperty_Click()
{
    ShowNamedForm(QStringLiteral("frmWizardAddProperty"));
}

// An empty DefinedFile, as the menu passes it, names no particular file. The hook takes a second
// argument, so runHook serves only for the case where it is not set.
void frmMain::OpenExisting(const QString& DefinedFile)
{
    auto& hooks = mainWindowHooks();
    if (hooks.openExisting)
        hooks.openExisting(*this, DefinedFile);
    else
        runHook("openExisting", {});
}

void frmMain::showWelcomePage()
{
    SetNavBarForm(QStringLiteral("Welcome"));
    // A new page is built at each call; DisplayDynamicLoadUserForm unloads the one before it. A
    // null result has to be replaced by a placeholder because that method ignores null and would
    // leave the earlier page on show.
    QWidget* page = SectionFactory::createForm(QStringLiteral("frmUserWelcome"));
    if (!page)
        page = new PlaceholderPage(QStringLiteral("Welcome"));
    DisplayDynamicLoadUserForm(page);
}

// Keeps at most one open form per name. A form that is already open is only brought to the front,
// and the presets are not applied to it. Returns null when the factory doesn't know the name,
// after logging it and telling the user.
QWidget* frmMain::ShowNamedForm(const QString& name, const QVariantMap& presets)
{
    if (QWidget* open = NamedForm(name)) {
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    QWidget* form = SectionFactory::createForm(name);
    if (!form) {
        LogError(0, QStringLiteral("The form '%1' is not available in this version").arg(name));
        qm::DialogSeam::message(this, qm::kProductTitle, QStringLiteral("This command is not available in this version."),
                                {QStringLiteral("OK")}, 0, 1);
        return nullptr;
    }
    if (form->objectName().isEmpty())
        form->setObjectName(name);
    // A wizard disables this window while it is open, and a disabled window disables its child windows: a
    // wizard stands on its own. Every other form is a window of this one.
    if (form->inherits("qm::shell::WizardFrame"))
        form->setParent(nullptr, form->windowFlags() | Qt::Window);
    else
        form->setParent(this, Qt::Window);
    // Closing deletes the form, and its QPointer in the registry then reads as null, so the next
    // call builds a new one. Callers shouldn't keep the returned pointer past that.
    form->setAttribute(Qt::WA_DeleteOnClose);
    // Set as properties before show(), so the form can read them when it is first shown.
    for (auto it = presets.cbegin(); it != presets.cend(); ++it)
        form->setProperty(it.key().toUtf8().constData(), it.value());
    m_namedForms.insert(name, form);
    // It opens over the main window (centred on it), not wherever the window system would put a new window.
    if (!form->testAttribute(Qt::WA_Moved)) {
        // A form that has not been sized explicitly has no final size before it is shown, so its
        // size hint is used, raised to its minimum size. A form of 400 by 300 over a window
        // centred at (700, 500) lands at (500, 350).
        const QSize size = form->testAttribute(Qt::WA_Resized) ? form->size() : form->sizeHint().expandedTo(form->minimumSize());
        form->move(frameGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
    }
    form->show();
    return form;
}

QWidget* frmMain::NamedForm(const QString& name) const
{
    // An unknown name and a form closed since both give null.
    const QPointer<QWidget> form = m_namedForms.value(name);
    return form.data();
}

// Calls a parameterless method of a page by its name and does nothing when the page isn't found.
// The name is matched at run time, so a misspelt one isn't caught by the compiler.
void frmMain::invokeOnPage(const QString& key, const char* member)
{
    if (SectionPage* page = m_userForms.Find(key))
        QMetaObject::invokeMethod(page, member, Qt::DirectConnection);
}

// Hooks are optional: an unset one is an empty function, which leads to a log entry and a message
// in place of the command.
void frmMain::runHook(const char* name, const std::function<void(frmMain&)>& hook)
{
    if (hook) {
        hook(*this);
        return;
    }
    LogError(0, QStringLiteral("The command '%1' is not available in this version").arg(QString::fromLatin1(name)));
    qm::DialogSeam::message(this, qm::kProductTitle, QStringLiteral("This command is not available in this version."),
                            {QStringLiteral("OK")}, 0, 1);
}

// Used for timer, menu, toolbar and status bar handlers, since Qt doesn't support exceptions
// passing through its event loop. A QmError keeps its number in the log; other standard exceptions
// are logged with 0.
void frmMain::guarded(const char* handler, const std::function<void()>& body)
{
    // No error leaves an event handler: it is logged with the handler's name.
    try {
        body();
    } catch (const qm::QmError& e) {
        LogError(e.number(), QStringLiteral("frmMain.") + QString::fromLatin1(handler) + QStringLiteral(": ") + e.description());
    } catch (const std::exception& e) {
        LogError(0, QStringLiteral("frmMain.") + QString::fromLatin1(handler) + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
    }
}

// ---------------------------------------------------------------------------------------------------------
// Window life

void frmMain::MDIForm_Unload(int& Cancel)
{
    // Set to 0 and not changed afterwards, so unloading cannot hold back the close.
    Cancel = 0;
    if (m_unloaded)
        return;
    // Set before the hook runs, so a further close during or after it doesn't repeat the unload
    // work.
    m_unloaded = true;
    m_flashTimer->stop();
    m_statusTimer->stop();
    // Guarded, so a hook that fails is logged and the window still closes.
    if (mainWindowHooks().unload)
        guarded("MDIForm_Unload", [this] { mainWindowHooks().unload(*this); });
}

void frmMain::closeEvent(QCloseEvent* event)
{
    int cancel = 0;
    MDIForm_Unload(cancel);
    event->accept();
}

namespace {

QMargins drawnFrame(const QWidget* window)
{
    // The frame round the client as the window manager draws it. A window shown a moment ago has none yet: the
    // window manager adds it when it takes the window over, so the place waits for it a little (without one,
    // the client would stand where the frame's corner belongs, one title bar lower at every start).
    QWindow* handle = window->windowHandle();
    // There is no native window, and so no frame to measure, until the widget has been created on
    // the platform.
    if (!handle)
        return {};
    // The wait is limited to X11, to visible windows and to those that have a frame; otherwise the
    // margins are returned as they stand.
    if (handle->frameMargins().isNull() && window->isVisible() && !(window->windowFlags() & Qt::FramelessWindowHint) &&
        QGuiApplication::platformName() == QLatin1String("xcb")) {
        QElapsedTimer waited;
        waited.start();
        // Takes at most about half a second, handling events in slices of up to 20 ms so the
        // frame's arrival can be noticed. User input is held back meanwhile, but timers can fire.
        // If no frame comes, empty margins are returned.
        while (handle->frameMargins().isNull() && waited.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    }
    return handle->frameMargins();
}

} // namespace

// All four values are in twips, with top before left. The corner is that of the frame and the size
// is that of the client inside it, just as WindowPlacement reports them. A maximised or minimised
// window is left alone.
void frmMain::PlaceWindow(double top, double left, double width, double height)
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))
        return;
    // A negative position becomes 0 and a negative size becomes 500 twips before anything is
    // placed.
    const QPoint corner(left < 0 ? 0 : qm::twipsToPixelsX(left), top < 0 ? 0 : qm::twipsToPixelsY(top));
    const QSize size(width < 0 ? qm::twipsToPixelsX(500) : qm::twipsToPixelsX(width),
                     height < 0 ? qm::twipsToPixelsY(500) : qm::twipsToPixelsY(height));
    // No screen holds the corner when, for instance, the monitor used last time is no longer
    // connected; the window's present screen or the primary one then takes its place.
    const QScreen* screen = QGuiApplication::screenAt(corner);
    if (!screen)
        screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    const QRect client = qm::PlacedClientRect(corner, size, drawnFrame(this), room, minimumSize());
    // setGeometry places the client without its frame, which is why the frame margins had to go
    // into the calculation.
    setGeometry(client);
}

void frmMain::WindowPlacement(double& top, double& left, double& width, double& height) const
{
    // The corner of the frame and the size inside it: placed from these (PlaceWindow), the window comes back
    // where it was left, neither larger nor moved by its frame at every start.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // With the client at (108, 130) and a frame 8 wide at the left and 30 high at the top, the
    // corner is (100, 100), or 1500 twips each way at 15 to the pixel. Storing the client's own
    // corner would shift the window by its frame at every start.
    const QPoint corner = geometry().topLeft() - QPoint(frame.left(), frame.top());
    top = qm::pixelsToTwipsY(corner.y());
    left = qm::pixelsToTwipsX(corner.x());
    width = qm::pixelsToTwipsX(this->width());
    height = qm::pixelsToTwipsY(this->height());
}

} // namespace qm::shell

namespace qm::shell {

namespace {

void saveScreenshot(frmMain* window, const QString& file)
{
    // grab() renders the widget itself, so the picture doesn't include the window manager's frame.
    // The format is fixed as PNG whatever the file name ends in.
    if (!window->grab().save(file, "PNG"))
        LogError(0, QStringLiteral("The screenshot could not be saved to ") + file);
}

// Clicks toolbar button `names[i]` as the user does, saves the window's picture as "<nn>-<name>.png" in
// `folder` and goes on with the next; closes the window after the last.
void walkSections(frmMain* window, const QString& folder, const QStringList& names, int i)
{
    if (i >= names.size()) {
        window->close();
        return;
    }
    QToolBar* bar = window->Toolbar();
    QAction* action = bar ? bar->findChild<QAction*>(QStringLiteral("tbrNav_") + names[i]) : nullptr;
    // The action's button is clicked, not the action triggered, to follow the path a user takes.
    // When the button isn't found the click is left out, but the picture is still taken and the
    // walk goes on.
    if (auto* button = action ? qobject_cast<QAbstractButton*>(bar->widgetForAction(action)) : nullptr)
        button->click();
    // The pause lets the section be shown and painted first. With the window as context the call
    // is dropped if the window is destroyed meanwhile, and each step starts from the event loop,
    // so the calls don't nest.
    QTimer::singleShot(800, window, [window, folder, names, i] {
        // The number is padded to two digits: index 0 with "Home" gives "01-Home.png".
        saveScreenshot(window, folder + QStringLiteral("/%1-%2.png").arg(i + 1, 2, 10, QLatin1Char('0')).arg(names[i]));
        walkSections(window, folder, names, i + 1);
    });
}

} // namespace

// Creates and loads the main window. The window returned deletes itself on closing, so the caller
// must not delete it after that; null means the load failed and the user has been told.
frmMain* LoadMainWindow(const QString& dataFileName)
{
    auto* window = new frmMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Comes before Form_Load, which sets the title again from the name stored here.
    window->SetDataFileName(dataFileName);
    if (!window->Form_Load()) {
        // The failed window was hidden and not closed, so its delete-on-close attribute doesn't
        // act and it has to be deleted here.
        delete window;
        return nullptr;
    }
    // The screenshot script's runs: QM_SCREENSHOT=<file.png> shows the section named by QM_SCREENSHOT_SECTION
    // (none: as loaded), saves a picture of the window and closes; QM_SCREENSHOT_WALK=<folder> clicks every
    // toolbar button in turn, as a user does, and saves one picture per section there ("01-Home.png", ...).
    // QM_SCREENSHOT_SIZE=<width>x<height> is the window's size inside its frame (1024x700 unless given).
    const QString shotFile = qEnvironmentVariable("QM_SCREENSHOT");
    const QString walkFolder = qEnvironmentVariable("QM_SCREENSHOT_WALK");
    if (!shotFile.isEmpty() || !walkFolder.isEmpty()) {
        QSize size(1024, 700);
        const QStringList wh = qEnvironmentVariable("QM_SCREENSHOT_SIZE").split(QLatin1Char('x'));
        // Both parts must be positive numbers, as in "1280x800". Any other form, an unset variable
        // included, keeps the default size, because toInt gives 0 for text that isn't a number.
        if (wh.size() == 2 && wh[0].toInt() > 0 && wh[1].toInt() > 0)
            size = QSize(wh[0].toInt(), wh[1].toInt());
        // After the start-up has placed the window from the data file's settings.
        QTimer::singleShot(1500, window, [window, shotFile, walkFolder, size] {
            window->resize(size);
            // The walk takes precedence when both variables are set; the single picture is then
            // not saved.
            if (!walkFolder.isEmpty()) {
                QStringList names = toolbarButtonNames();
                // Back would only return to a section already pictured. Without it 12 names
                // remain, numbered 01 to 12.
                names.removeAll(QStringLiteral("Back"));
                walkSections(window, walkFolder, names, 0);
                return;
            }
            const QString section = qEnvironmentVariable("QM_SCREENSHOT_SECTION");
            // Tested first because the switch methods raise for an unknown key; a wrong name here
            // just pictures the window as loaded.
            if (!section.isEmpty() && window->UserForm(section)) {
                window->SetNavBarForm(section);
                window->SetUserForm(section, false);
            }
            // Gives the section a second to be shown and painted before the picture is taken, then
            // closes the window to end the run.
            QTimer::singleShot(1000, window, [window, shotFile] {
                saveScreenshot(window, shotFile);
                window->close();
            });
        });
    }
    return window;
}

} // namespace qm::shell
