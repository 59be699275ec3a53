// The commands of the main window whose work lives in other parts of the shell: opening and creating data
// files, passwords, imports, the exchange-rate download, the options dialog, the small shell windows, help
// and web pages, and the shut-down. frmMain names each one as a public operation and calls the hook here;
// the part that owns the work sets its hook once at start-up (or in a static initialiser of its own file).
// An empty hook tells the user that the command is not available in this build.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class clsADOAccess;

namespace qm::shell {

class frmMain;

struct MainWindowHooks {
    using Command = std::function<void(frmMain&)>;

    // File menu.
    std::function<void(frmMain&, const QString& definedFile)> openExisting; // empty text: ask with the open dialog
    Command createNewFile;
    Command setOnlinePassword;
    Command setFilePassword;
    Command importTransactions; // QIF into the account the "Transactions" page shows
    Command importContacts;
    Command importInventory;
    Command downloadExchangeRates; // also the status bar's currency panel
    Command printSetup;
    // View menu.
    Command showTips;
    Command showOptions;
    // Online services and help.
    std::function<void(frmMain&, const QString& target)> openMemberArea; // "" is the member area's home
    Command helpContents;
    Command openMakerWebSite;
    Command showAbout;
    // Window life.
    Command scheduledCatchUp; // due loan payments and missed instances, run by the window load
    Command hideSplash;                        // the splash screen gives way to a message (also ReportError)
    std::function<clsADOAccess*()> dataAccess; // the open data file's data-access object (gDBAccess)
    Command unload;           // the shut-down, run once when the window closes

    // Launching outside programs and addresses (the operating system's open action). Tests record them.
    std::function<bool(const QString& program, const QStringList& arguments)> startProgram;
    std::function<bool(const QString& address)> openAddress;
};

// The one set of hooks of the program.
MainWindowHooks& mainWindowHooks();

} // namespace qm::shell
