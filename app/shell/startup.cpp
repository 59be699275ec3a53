// Start-up and shut-down of the main program (see startup.h).
#include "startup.h"

#include "fatalsignal.h"

#include "files/datafiles.h"
#include "files/filepassword.h"
#include "files/frmsetpassword.h"
#include "settings/appstate.h"
#include "settings/commandline.h"
#include "settings/plugins.h"
#include "settings/registrydefaults.h"
#include "settings/settings.h"
#include "splash/frmabout.h"
#include "splash/frmsplash.h"
#include "splash/frmtip.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "controls/focusinview.h"
#include "dialogs/messagedialogs.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "factory.h"
#include "lists/controlroutines.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainwindowhooks.h"
#include "qmglobal.h"
#include "registry.h"
#include "singleinstance.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

namespace qm::shell {

namespace {

int g_splashMinimumMs = 4000;

struct StartupState {
    qm::SingleInstance instance{qm::kProgramLockName};
    QPointer<frmSplash> splash;
    QPointer<frmMain> main;
};

StartupState& state()
{
    static StartupState s;
    return s;
}

// The message of a failure in the steps that open the data file: the program then ends.
void reportStartFailure(const QString& description)
{
    qm::DialogSeam::message(nullptr, qm::kProductTitle,
                            QStringLiteral("A problem has occurred that prevents Quillmoor from starting - the error was ") +
                                description);
}

// The message of a failure after the data file is open: the failing step is skipped.
void reportStepFailure(const QString& description)
{
    if (state().splash) {
        SetTopmost(state().splash, false);
        state().splash->hide();
    }
    qm::DialogSeam::message(nullptr, qm::kProductTitle, QStringLiteral("A problem occurred: ") + description + QStringLiteral(" 0"),
                            {QStringLiteral("OK")}, 0, 2);
}

// Runs one later start-up step; its failure is reported and the start-up goes on.
template <typename F> void step(F&& body)
{
    try {
        body();
    } catch (const qm::QmError& e) {
        reportStepFailure(e.description());
    } catch (const std::exception& e) {
        reportStepFailure(QString::fromLocal8Bit(e.what()));
    }
}

void closeSplash()
{
    if (state().splash) {
        SetTopmost(state().splash, false);
        state().splash->hide();
        delete state().splash.data();
    }
}

// Steps 8 and 9: the file must be there and writable; otherwise the user locates it. False: cancelled.
bool locateDataFile()
{
    while (true) {
        const QString full = gDataFilePath + gDataFileName;
        // A read-only file is made writable where it can be; one that cannot (another owner's) is opened to
        // be read, and the user is told once it is open.
        if (DataFilePresent(full)) {
            ClearDataFileAttributes(full);
            return true;
        }
        qm::MessageOK(QStringLiteral("File not found"),
                      QStringLiteral("The datafile containing your information could not be found! Locate the ") +
                          QStringLiteral("file (extension of .mdb)"));
        const QString chosen = qm::DialogSeam::openFileName(nullptr, dataFileDialogTitle(), gDataFilePath, dataFileDialogFilter());
        if (chosen.isEmpty())
            return false;
        SplitFileName(chosen, gDataFilePath, gDataFileName);
    }
}

void installHooks()
{
    MainWindowHooks& hooks = mainWindowHooks();
    hooks.openExisting = [](frmMain& main, const QString& file) { OpenExisting(main, file); };
    hooks.createNewFile = [](frmMain& main) { CreateNewDataFile(main); };
    hooks.setFilePassword = [](frmMain& main) { ShowSetFilePassword(&main); };
    hooks.showTips = [](frmMain& main) { ShowTipOfTheDay(&main); };
    hooks.showAbout = [](frmMain& main) { ShowAbout(&main); };
    hooks.hideSplash = [](frmMain&) {
        if (state().splash) {
            SetTopmost(state().splash, false);
            state().splash->hide();
        }
    };
    hooks.unload = [](frmMain& main) { ShutDownApplication(main); };
}

// The currency and data-access objects of the open file go; the settings no longer follow a window.
void releaseFileObjects()
{
    clearSettingsWindow();
    delete gExRate;
    gExRate = nullptr;
    if (gDBAccess) {
        gDBAccess->Disconnect();
        delete gDBAccess;
        gDBAccess = nullptr;
    }
}

void linkSettingsWindow(frmMain* main)
{
    QPointer<frmMain> window(main);
    SettingsWindow link;
    link.place = [window](double top, double left, double width, double height) {
        if (window)
            window->PlaceWindow(top, left, width, height);
    };
    link.placement = [window](double& top, double& left, double& width, double& height) {
        if (window)
            window->WindowPlacement(top, left, width, height);
    };
    link.activeSection = [window]() { return window ? window->GetActiveUserForm() : QString(); };
    setSettingsWindow(link);
}

} // namespace

void setSplashMinimumMs(int ms)
{
    g_splashMinimumMs = ms < 0 ? 0 : ms;
}

int splashMinimumMs()
{
    return g_splashMinimumMs;
}

// ---------------------------------------------------------------------------------------------------------
// Start-up

StartResult StartApplication()
{
    // 1. One running program.
    if (!state().instance.acquire()) {
        qm::DialogSeam::message(nullptr, qm::kProductTitle,
                                qm::kProductTitle +
                                    QStringLiteral(" is already running! You can only run one instance of this application at once."));
        return StartResult::Ended;
    }

    // Whatever takes the focus is scrolled into sight, in every page and window.
    qm::KeepFocusInView();

    // 2. The screen.
    if (QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->size().height() < 768)
        qm::DialogSeam::message(nullptr, qm::kProductTitle,
                                QStringLiteral("Your current settings are below the recommended screen resolution of 1024x768. "
                                               "Some screens may not display well."),
                                {QStringLiteral("OK")}, 0, 2);

    // 3 to 5. The installation's values and plug-ins.
    LoadRegistryDefaults();
    if (gDefaultLocalisation != QLatin1String("UK"))
        gDefaultCurrency = 68;
    gPlugins.Clear();
    LoadPluginRegistry();

    // 6 and 7. The command line and the choice of the data file.
    QStringList args;
    SplitCommandLine(args);
    const DataFileChoice choice = ChooseDataFile(args, gDefaultDBPath, gDefaultDBName, qm::programFolder());
    gDataFileName = choice.name;
    gDataFilePath = choice.path;

    // 8 to 14: a failure here ends the program.
    try {
        if (!locateDataFile())
            return StartResult::Ended;
        // A compaction killed before its rename left a whole copy of the file behind.
        clsADOAccess::RemoveCompactionLeftovers(gDataFilePath);
        gDBAccess = CreateDataAccess(gDataFileName, gDataFilePath);
        if (!CheckDataFileVersion(*gDBAccess))
            return StartResult::Failed;
        ApplyDBHotFix();
        if (!PromptForFilePassword(*gDBAccess))
            return StartResult::Ended;
        SayWhenDataFileReadOnly(gDataFilePath + gDataFileName);
    } catch (const qm::QmError& e) {
        reportStartFailure(e.description());
        return StartResult::Failed;
    }
    gSampleFile = gDataFileName == QLatin1String("sample.mdb");

    QElapsedTimer splashShown;
    if (gDefaultShowSplash && !choice.noSplash) {
        splashShown.start();
        state().splash = new frmSplash;
        state().splash->show();
        QApplication::processEvents();
        SetTopmost(state().splash, true);
    }

    // 16. The currency object: without it no amount can be shown, so the start-up ends.
    gExRate = qm::ComponentFactory::create(QStringLiteral("VellQMServices.clsExchangeRates"));
    if (!gExRate) {
        closeSplash();
        reportStartFailure(QStringLiteral("ActiveX component can't create object: VellQMServices.clsExchangeRates"));
        return StartResult::Failed;
    }
    step([] {
        if (!gExRate->setProperty("wrkConn", QVariant::fromValue<QObject*>(gDBAccess)))
            qm::RaiseError(438, QStringLiteral("Object doesn't support this property or method: wrkConn"));
        if (!QMetaObject::invokeMethod(gExRate, "LoadExchangeRates"))
            qm::RaiseError(438, QStringLiteral("Object doesn't support this property or method: LoadExchangeRates"));
        if (gDefaultHomeCurrency == 0)
            gDefaultHomeCurrency = gDefaultCurrency;
        if (gDefaultHomeCurrency == 0)
            gDefaultHomeCurrency = 24;
        gExRate->setProperty("HomeCurrency", gDefaultHomeCurrency);
    });

    // 17 to 19. The main window and the settings of the file.
    installHooks();
    frmMain* main = LoadMainWindow(gDataFileName);
    if (!main) {
        closeSplash();
        return StartResult::Failed;
    }
    state().main = main;
    // The splash stays in front of the window that has just been shown, for the rest of its time.
    if (state().splash && state().splash->isVisible()) {
        if (QWindow* handle = state().splash->windowHandle())
            handle->setTransientParent(main->windowHandle());
        state().splash->raise();
    }
    linkSettingsWindow(main);
    step([] { LoadSettings(); });
    if (gSampleFile)
        if (QAction* setPassword = main->MenuAction(QStringLiteral("mnuFileSetPassword")))
            setPassword->setEnabled(false);

    // 20. The splash stays at least its minimum time; the window takes no input meanwhile.
    if (splashShown.isValid()) {
        while (splashShown.elapsed() < g_splashMinimumMs) {
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
            QThread::msleep(20);
        }
        closeSplash();
    }

    // 21 and 22.
    step([main] { main->unsetCursor(); });
    if (gDefaultShowTips)
        step([main] { ShowTipOfTheDay(main); });

    // 23. The first page: the start-up section, else (also for a key that names no section) the welcome page.
    bool shown = false;
    if (!gDefaultStartupForm.isEmpty() && main->UserForm(gDefaultStartupForm)) {
        try {
            main->SetUserForm(gDefaultStartupForm, false);
            main->SetNavBarForm(gDefaultStartupForm);
            shown = true;
        } catch (const qm::QmError&) {
        }
    }
    if (!shown)
        if (QAction* welcome = main->MenuAction(QStringLiteral("mnuViewWelcome")))
            welcome->trigger();
    return StartResult::Running;
}

frmMain* StartedMainWindow()
{
    return state().main.data();
}

// ---------------------------------------------------------------------------------------------------------
// Shut-down and compaction

bool CompactionDue(bool forced, int days, bool active, const QDateTime& lastCompressed, const QDateTime& now)
{
    if (forced)
        return true;
    if (days <= 0 || !active)
        return false;
    if (!lastCompressed.isValid())
        return true;
    return lastCompressed.date().daysTo(now.date()) > days;
}

long CompactDataFile(bool Forced)
{
    if (!gDBAccess)
        return 0;
    // The compaction needs the file to itself: every handle the program holds on it is closed first (each
    // reopens on its next read).
    if (frmMain* main = frmMain::instance())
        if (QWidget* reports = main->UserForms().FindBuilt(QStringLiteral("Reports")))
            QMetaObject::invokeMethod(reports, "ReleaseDataFile");
    gDBAccess->Disconnect();
    if (!CompactionDue(Forced, gDefaultCompressionDays, gDefaultCompressionActive, gDefaultLastCompressed, qm::Clock::now()))
        return 0;
    // A file this user cannot write is read, not changed: there is nothing to compact, and the schedule stays
    // as the user set it (the file was said to be read-only when it was opened).
    if (const QString problem = DataFileWriteProblem(gDataFilePath + gDataFileName); !problem.isEmpty()) {
        const QString file = gDataFilePath + gDataFileName;
        LogError(0, QStringLiteral("The data file %1 was not compacted: it is read-only here (%2).").arg(file, problem));
        // Asked for now (Options), the user hears why nothing happened.
        if (Forced)
            qm::MessageOK(QStringLiteral("Read-only data file"),
                          QStringLiteral("The data file \"%1\" was not compacted: it is read-only for you (%2).")
                              .arg(QDir::toNativeSeparators(file), problem));
        return 0;
    }
    std::unique_ptr<clsADOAccess> compactor(
        qm::ComponentFactory::createAs<clsADOAccess>(QStringLiteral("qm_dcu.clsADOAccess")));
    long status = clsADOAccess::StatementFailed;
    if (compactor) {
        compactor->setPassword(qm::dataFilePassword());
        ClearCurrentError();
        status = compactor->CompressDB(gDataFileName, gDataFilePath);
    }
    if (status == 0) {
        gDefaultLastCompressed = qm::Clock::now();
    } else {
        gDefaultCompressionActive = false;
        qm::MessageOK(QStringLiteral("Error"),
                      QStringLiteral("There was a problem during routine maintenance of the database. The error returned ") +
                          QStringLiteral("was: ") + QString::number(CurrentError().number) + QStringLiteral("  ") +
                          CurrentError().description);
    }
    return status;
}

void ShutDownApplication(frmMain& main)
{
    SaveSettings();
    SaveRegistryDefaults();
    if (QWidget* reports = main.UserForms().FindBuilt(QStringLiteral("Reports")))
        QMetaObject::invokeMethod(reports, "ShutDownReportSystem");
    main.SetStatusBar(QStringLiteral("Compacting database..."));
    CompactDataFile(false);
    if (gDBAccess)
        SaveCompactionSettings(*gDBAccess);

    // From here on nothing may stop the ending.
    if (gImageBrowser) {
        try {
            QMetaObject::invokeMethod(gImageBrowser, "Shutdown");
        } catch (const qm::QmError&) {
            // A browser that never showed its window has nothing to shut down.
        }
        delete gImageBrowser;
        gImageBrowser = nullptr;
    }
    releaseFileObjects();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &main && w->isVisible())
            w->close();
}

void EndApplication()
{
    closeSplash();
    if (state().main) {
        frmMain* main = state().main.data();
        state().main = nullptr;
        delete main;
    }
    releaseFileObjects();
    gDataFileName.clear();
    gDataFilePath.clear();
    gSampleFile = false;
    gPlugins.Clear();
    state().instance.release();
}

// ---------------------------------------------------------------------------------------------------------

namespace {

// The last guard of every event: an error that a handler let through is logged as the handler would have
// logged it (an exception of the standard library, such as running out of memory, like the program's own),
// instead of ending the program through Qt.
class QmApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const qm::QmError& e) {
            LogError(e.number(), QStringLiteral("An error reached the event loop: ") + e.description());
        } catch (const std::exception& e) {
            const qm::QmError error = qm::ErrorFromException(e, QStringLiteral("QM_Vell"));
            LogError(error.number(), QStringLiteral("An error reached the event loop: ") + error.description());
        }
        return false;
    }
};

} // namespace

int RunProgram(int argc, char** argv)
{
    // The home page's browser engine, loaded later, shares the application's drawing contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QmApplication app(argc, argv);
    QApplication::setApplicationName(qm::kProductName);
    // A crash still leaves its line in the program's log.
    qm::InstallFatalSignalLog(qm::ErrorLogFolderFor(reinterpret_cast<const void*>(&qm_detail::moduleAnchor)));
    const StartResult result = StartApplication();
    if (result != StartResult::Running) {
        EndApplication();
        return result == StartResult::Failed ? 1 : 0;
    }
    QObject::connect(state().main.data(), &QObject::destroyed, &app, &QCoreApplication::quit);
    // QM_EXIT_AFTER_START=<ms>: start-up checks close the window after that time, as File > Exit does.
    bool timed = false;
    const int exitAfter = qEnvironmentVariableIntValue("QM_EXIT_AFTER_START", &timed);
    if (timed && exitAfter >= 0)
        QTimer::singleShot(exitAfter, state().main.data(), [] {
            if (state().main)
                state().main->close();
        });
    const int code = app.exec();
    EndApplication();
    return code;
}

} // namespace qm::shell
