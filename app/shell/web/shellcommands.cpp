// The thin commands of the main window: each calls one service or dialog, reports the outcome in the
// program's message dialogs and tells the sections what changed.
#include "shellcommands.h"

#include "web/frmdownload.h"
#include "network/httpget.h"
#include "web/ratedownload.h"
#include "web/webpages.h"

#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "clsimpoutlook.h"
#include "dialogs/messagedialogs.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "factory.h"
#include "frmlogin.h"
#include "clsimpinv.h"
#include "lists/controlroutines.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainwindowhooks.h"
#include "printing/printcanvas.h"
#include "qif/clsimportqif.h"
#include "qmglobal.h"
#include "registry.h"
#include "sections/sectionpage.h"
#include "settings/appstate.h"
#include "settings/registrydefaults.h"
#include "settings/settings.h"
#include "validation/validateform.h"

#include <QLineEdit>
#include <QMetaObject>
#include <QPageSetupDialog>
#include <QPrinter>
#include <memory>

namespace qm::shell {

// Carries out the main window's commands and registers them as its hooks. A static initialiser at
// the end calls InstallShellCommands, so the hooks are filled at program start. The online
// account, the rate provider and the data access live in program-wide globals; commands work on
// copies of the account and write them back after a dialog or download. The rate download reaches
// dialogs and storage through ProgramRateHost. Web targets go to the Home page's own NavigateToWeb
// method if it has one, otherwise to the user's browser.
bool AskForOnlineAccount(QWidget* owner, QString& username, QString& password)
{
    frmLogin login(owner);
    login.SetMode(2);
    login.txtUsername()->setText(username);
    login.Display();
    // Both arguments keep their values when the login is not confirmed, so callers can pass
    // working copies and need no undo.
    if (!login.OK())
        return false;
    username = login.txtUsername()->text();
    password = login.txtPassword()->text();
    return true;
}

namespace {

// The download's link to the program: the progress box, the message dialogs, the currency object.
class ProgramRateHost : public RateDownloadHost {
public:
    // Keeps a reference, so the host must not outlive the main window. DownloadExchangeRates
    // creates it on the stack for one download.
    explicit ProgramRateHost(frmMain& main) : m_main(main) {}

    bool httpGet(const QString& url, QString& reply, QString& errorText) override
    {
        // The lambda rereads the box's flag each time it is called, so a Cancel pressed during the
        // request can be seen. It captures `this`, which is enough because the call blocks until
        // the request ends.
        return HttpGetText(url, reply, errorText, -1, [this] { return cancelRequested(); });
    }
    // False while there is no box. The flag lives in the box, so a box created after closeProgress
    // starts with a fresh one.
    bool cancelRequested() override { return m_box && m_box->CancelFlag; }
    int updateCurrency(const QString& iso, const QString& description, double rate, const QString& symbol, int id) override
    {
        auto* rates = qobject_cast<clsExchangeRates*>(gExRate);
        if (!rates)
            return clsExchangeRates::WriteFailed;
        // A QmError from one currency is logged and turned into a status here. Left to escape, it
        // would end the whole download and skip the steps that enable the main window again.
        try {
            // UpdateCurrency takes the id by pointer; the local copy receives any change, which is
            // then dropped.
            int currencyId = id;
            return rates->UpdateCurrency(iso, description, rate, symbol, &currencyId);
        } catch (const qm::QmError& e) {
            LogError(e.number(), QStringLiteral("A problem occurred storing a downloaded exchange rate. Currency was: ") + iso);
            return clsExchangeRates::WriteFailed;
        }
    }
    bool promptForAccount(QString& username, QString& password) override { return AskForOnlineAccount(&m_main, username, password); }
    void showMessage(const QString& title, const QString& text) override { qm::MessageOK(title, text); }
    bool askYesNo(const QString& title, const QString& text) override { return qm::MessageYesNo(text, title, 6, 0) == 6; }
    void showHomeWebPage(const QString& target, const QString& page) override { ShowHomeWebPage(m_main, target, page); }
    void showProgress(const QString& status) override
    {
        // A second call reuses the existing box and changes just its status text. Progress and
        // Cancel flag are kept.
        if (!m_box) {
            // Without a parent: the main window is disabled during the download, and its Cancel must work.
            m_box = std::make_unique<frmDownload>(nullptr);
            m_box->setWindowModality(Qt::ApplicationModal);
        }
        m_box->setStatusText(status);
        // With an answerer installed or in an unattended run the box is created but not shown, so
        // setProgress and cancelRequested work the same way without a window.
        if (!qm::DialogSeam::hasAnswerer() && !qm::DialogSeam::unattended())
            m_box->show();
    }
    void hideProgress() override
    {
        if (m_box)
            m_box->hide();
    }
    void setProgress(int percent) override
    {
        if (m_box)
            m_box->setProgress(percent);
    }
    // Destroys the box. Calling it again on the empty pointer does nothing, which the download
    // relies on when it closes twice.
    void closeProgress() override { m_box.reset(); }
    void setMainWindowEnabled(bool enabled) override { m_main.setEnabled(enabled); }

private:
    frmMain& m_main;
    std::unique_ptr<frmDownload> m_box;
};


} // namespace

// Opens a page from an explicit address in TargetPage or, when that is empty, from the member
// area's address for TargetTag. The Home page gets both values unchanged if it can show them; the
// rest of the method serves the case where it cannot.
void NavigateToWeb(const QString& TargetTag, const QString& TargetPage)
{
    // The home page shows the pages in its own web view when it has one.
    frmMain* main = frmMain::instance();
    SectionPage* home = main ? main->UserForm(QStringLiteral("Home")) : nullptr;
    // The method is looked up by name, so this code needs no knowledge of the Home page's class.
    // The signature must be in Qt's normalised form, without spaces or const references, or the
    // lookup gives -1 and the browser is used.
    if (home && home->metaObject()->indexOfMethod("NavigateToWeb(QString,QString)") >= 0) {
        QMetaObject::invokeMethod(home, "NavigateToWeb", Qt::DirectConnection, Q_ARG(QString, TargetTag), Q_ARG(QString, TargetPage));
        return;
    }
    QString address = TargetPage;
    // A given page address is opened as it stands; the account and the member area's set-up matter
    // just for an empty one.
    if (address.isEmpty()) {
        const QString problem = MemberAreaProblem();
        if (!problem.isEmpty()) {
            qm::MessageOK(QStringLiteral("Member Area"), problem);
            return;
        }
        QString username = gOnlineUsername;
        QString password = gOnlinePassword;
        // The account is asked for when no user name is known and then kept in the globals, so
        // later commands find it. A cancelled prompt opens nothing.
        if (username.isEmpty()) {
            if (!AskForOnlineAccount(nullptr, username, password))
                return;
            gOnlineUsername = username;
            gOnlinePassword = password;
        }
        // The user's own browser is another program, whose command line every user of the computer can read:
        // the address goes without the password, and the member area asks for it there.
        address = MemberAreaAddress(TargetTag, username.isEmpty() ? QStringLiteral("<none>") : username, QString());
    }
    // Without the home page (no main window) pages open in the user's own browser.
    OpenUrl(address);
}

void ShowHomeWebPage(frmMain& main, const QString& TargetTag, const QString& TargetPage)
{
    // A tag of blanks counts as empty. With no page either, the view is left as it is; error lines
    // of the rate download without a target end here.
    if (TargetTag.trimmed().isEmpty() && TargetPage.isEmpty())
        return;
    // Home is brought to the front before the page is requested, so the user sees where it opens.
    main.SetUserForm(QStringLiteral("Home"), false);
    main.SetNavBarForm(QStringLiteral("Home"));
    SectionPage* home = main.UserForm(QStringLiteral("Home"));
    if (home && home->metaObject()->indexOfMethod("NavigateToWeb(QString,QString)") >= 0)
        QMetaObject::invokeMethod(home, "NavigateToWeb", Qt::DirectConnection, Q_ARG(QString, TargetTag), Q_ARG(QString, TargetPage));
    else
        NavigateToWeb(TargetTag, TargetPage);
}

// Copies the globals into a settings struct, runs the download and copies them back. The
// write-back happens whatever the outcome, so an account confirmed or a provider line read before
// a failure is kept.
void DownloadExchangeRates(frmMain& main)
{
    ProgramRateHost host(main);
    RateDownloadSettings settings{gOnlineUsername, gOnlinePassword, gDefaultExRatesProviderName, gDefaultExRatesProviderURL};
    // The three arguments select the overload from ratedownload.h; the one-argument command has
    // the same name in the same namespace.
    qm::shell::DownloadExchangeRates(host, WebServiceBaseAddress(), settings);
    gOnlineUsername = settings.onlineUsername;
    gOnlinePassword = settings.onlinePassword;
    gDefaultExRatesProviderName = settings.providerName;
    gDefaultExRatesProviderURL = settings.providerUrl;
    main.setEnabled(true);
}

void ImportTransactions(frmMain& main)
{
    // The account shown by the "Transactions" page; without one there is nothing to import into.
    int account = 0;
    SectionPage* transactions = main.UserForm(QStringLiteral("Transactions"));
    // The account number is fetched by method name. If the page or the method is missing,
    // `account` stays 0 and the command stops with the message below.
    if (transactions && transactions->metaObject()->indexOfMethod("GetDisplayedAccount()") >= 0)
        QMetaObject::invokeMethod(transactions, "GetDisplayedAccount", Qt::DirectConnection, Q_RETURN_ARG(int, account));
    if (account <= 0) {
        qm::MessageOK(QStringLiteral("Import Transactions"),
                      QStringLiteral("Show the account to import into in the Transactions section first; nothing was imported."));
        return;
    }
    // The file is chosen before the import component is created, so cancelling the file dialog has
    // no further effect.
    const QString file = qm::DialogSeam::openFileName(&main, QStringLiteral("Open"), QString(),
                                                      QStringLiteral(" Quicken Interchange Format Files (*.qif);;All Files (*)"));
    if (file.isEmpty())
        return;
    std::unique_ptr<clsImportQIF> import(qm::ComponentFactory::createAs<clsImportQIF>(QStringLiteral("VellQMServices.clsImportQIF")));
    if (!import) {
        qm::MessageOK(QStringLiteral("Error"), QStringLiteral("There was a problem completing this operation. The error was : \r\n\r\n"
                                                              "The import component is not installed."));
        return;
    }
    import->setDb(gDBAccess);
    SetHourglass(&main, true);
    // The main window is disabled so that the user cannot start another command or change the data
    // during the import. It is enabled again before any of the result messages.
    main.setEnabled(false);
    int errNumber = 0;
    QString errSource;
    QString errDescription;
    // The result is 0 for a completed run, Cancelled for a stop by the user, and anything else for
    // an error described in errDescription. A completed run can still have skipped records, which
    // the branches below tell apart.
    const int result = import->StartImport(file, account, &errNumber, &errSource, &errDescription);
    main.setEnabled(true);
    SetHourglass(&main, false);
    // A file of several accounts gives its first account; nothing of the others goes without a word.
    const QString leftOut = import->RecordsOtherAccounts() > 0
                                ? QStringLiteral(" %1 transactions of other accounts in the file were left out.")
                                      .arg(import->RecordsOtherAccounts())
                                : QString();
    // Payees the file named that are no contacts yet were added as contacts.
    if (result == 0 || result == clsImportQIF::Cancelled)
        main.NotifyOfUpdate(QStringLiteral("CONT"));
    // Transactions imported before the cancel remain, so their number is reported and the page is
    // told to refresh.
    if (result == clsImportQIF::Cancelled) {
        qm::MessageOK(QStringLiteral("Import Transactions"),
                      QStringLiteral("The import was cancelled. %1 transactions were imported before it.").arg(import->RecordsImported()));
        if (transactions)
            transactions->SignalRefreshRequired(true);
    } else if (result != 0) {
        qm::MessageOK(QStringLiteral("Error"),
                      QStringLiteral("There was a problem completing this operation. The error was : \r\n\r\n") + errDescription);
    } else if (import->RecordsCorrupt() > 0 || import->RecordsIgnored() > 0) {
        qm::MessageOK(QStringLiteral("Failed import items"),
                      QStringLiteral("Error were noted during the import. %1 items could not be understood, and %2 seemed to be corrupt or invalid.")
                          .arg(import->RecordsIgnored())
                          .arg(import->RecordsCorrupt()) + leftOut);
    } else {
        qm::MessageOK(QStringLiteral("Finished!"),
                      QStringLiteral("The import completed successfully. A total of %1 transactions were imported.").arg(import->RecordsImported()) + leftOut);
        if (transactions)
            transactions->SignalRefreshRequired(true);
    }
}

void ImportContacts(frmMain& main)
{
    std::unique_ptr<clsImpOutlook> import(qm::ComponentFactory::createAs<clsImpOutlook>(QStringLiteral("QMImpOut.clsImpOutlook")));
    int imported = 0;
    QString errDescription;
    // Starts as a failure, so that no path without a StartImport result can be taken for success.
    int result = -1;
    try {
        if (import)
            result = import->StartImport(gDBAccess, imported, errDescription);
    } catch (const qm::QmError&) {
        // Dropping the object makes an exception look the same as a component that could not be
        // created, so both end in the one Outlook message below.
        result = -1;
        import.reset();
    }
    if (!import) {
        qm::MessageOK(QStringLiteral("Unable to connect to Outlook"),
                      QStringLiteral("There was a problem trying to open the Outlook address book - Outlook is either not present, or not "
                                     "installed correctly."));
        return;
    }
    // A cancelled import also returns 0, so it has to be recognised before the success message.
    // Nothing was added, so the sections are not notified.
    if (result == 0 && import->Cancelled()) {
        qm::MessageOK(QStringLiteral("Import Contacts"), QStringLiteral("The import was cancelled; no contacts were imported."));
        return;
    }
    if (result != 0)
        qm::MessageOK(QStringLiteral("Failure"), QStringLiteral("The import task failed, returning the following: \r\n\r\n") + errDescription);
    else
        qm::MessageOK(QStringLiteral("Success"),
                      QStringLiteral("The import task completed successfully. A total of %1 contacts were imported.").arg(imported));
    // Sent after a failure too, so that the contact lists also reload when the import stopped part
    // of the way.
    main.NotifyOfUpdate(QStringLiteral("CONT"));
}

void ImportInventory(frmMain& main)
{
    std::unique_ptr<clsImpInv> import(qm::ComponentFactory::createAs<clsImpInv>(QStringLiteral("QMImpInv.clsImpInv")));
    if (!import) {
        qm::MessageOK(QStringLiteral("Failure"),
                      QStringLiteral("The import task failed, returning the following: \r\n\r\nThe import component is not installed."));
        return;
    }
    int imported = 0;
    QString errDescription;
    // Non-zero until StartImport returns. If it throws, the assignment does not take place and the
    // failure branch shows the exception's description.
    int result = 1;
    try {
        result = import->StartImport(gDBAccess, gDefaultCurrency, imported, errDescription);
    } catch (const qm::QmError& e) {
        errDescription = e.description();
    }
    // Tested first because a cancelled import shares the result 0 with a successful one; it
    // returns without the "INVE" notification.
    if (result == 0 && import->Cancelled()) {
        qm::MessageOK(QStringLiteral("Import Inventory"), QStringLiteral("The import was cancelled; no inventory items were imported."));
        return;
    }
    if (result != 0)
        qm::MessageOK(QStringLiteral("Failure"), QStringLiteral("The import task failed, returning the following: \r\n\r\n") + errDescription);
    else
        qm::MessageOK(QStringLiteral("Success"),
                      QStringLiteral("The import task completed successfully. A total of %1 inventory items were imported.").arg(imported));
    main.NotifyOfUpdate(QStringLiteral("INVE"));
}

void PrintSetup(frmMain& main)
{
    // Points at the program's shared printer, not a copy, so settings accepted in the dialog apply
    // to later printing.
    QPrinter* printer = &qm::Printer().printer();
    qm::DialogRequest request;
    request.kind = QStringLiteral("print-setup");
    request.title = QStringLiteral("Print Setup");
    request.defaultAnswer = false;
    // When the seam handles the request, the command ends without opening the real dialog, which
    // would wait for a user.
    if (qm::DialogSeam::intercept(request))
        return;
    QPageSetupDialog dialog(printer, &main);
    dialog.exec();
}

void SetOnlinePassword(frmMain& main)
{
    QString username = gOnlineUsername;
    // Starts empty because the prompt is filled with the user name alone. The globals change when
    // the prompt is confirmed and otherwise keep the old account.
    QString password;
    if (AskForOnlineAccount(&main, username, password)) {
        gOnlineUsername = username;
        gOnlinePassword = password;
    }
}

void OpenMemberArea(frmMain& main, const QString& target)
{
    // "Members Area..." shows Home first, then navigates; the other targets navigate, then show Home.
    main.SetNavBarForm(QStringLiteral("Home"));
    // An empty target stands for gWelcomeTarget. In both branches the side bar has already been
    // switched to Home.
    if (target.isEmpty()) {
        main.SetUserForm(QStringLiteral("Home"), false);
        NavigateToWeb(gWelcomeTarget);
        return;
    }
    NavigateToWeb(target);
    main.SetUserForm(QStringLiteral("Home"), false);
}

void HelpContents(frmMain&)
{
    // The same file and welcome topic are named in contexthelp.cpp; if the help moves, both places
    // have to change.
    ShowHelpTopic(qm::programFolder() + QStringLiteral("/help/QM_Vell.chm"), QStringLiteral("Topics\\welcome.htm"));
}

void OpenMakerWebSite(frmMain&)
{
    const QString site = GetRegString(HKEY_LOCAL_MACHINE, qm::kProgramRegistryKey, QStringLiteral("MakerWebSite")).trimmed();
    // The registry value wins, and one of blanks counts as missing because it was trimmed. The web
    // service's base address is the second choice, and the message appears when both are empty.
    const QString address = site.isEmpty() ? WebServiceBaseAddress() : site;
    if (address.isEmpty()) {
        ShowServiceNotSetUp(QStringLiteral("The maker's web site"), QStringLiteral("MakerWebSite"));
        return;
    }
    OpenUrl(address);
}

// Fills the main window's hooks with the commands above. The lambdas capture nothing, so they stay
// valid for the whole run, and a second call sets the same commands again.
void InstallShellCommands()
{
    MainWindowHooks& hooks = mainWindowHooks();
    hooks.downloadExchangeRates = [](frmMain& m) { DownloadExchangeRates(m); };
    hooks.importTransactions = [](frmMain& m) { ImportTransactions(m); };
    hooks.importContacts = [](frmMain& m) { ImportContacts(m); };
    hooks.importInventory = [](frmMain& m) { ImportInventory(m); };
    hooks.printSetup = [](frmMain& m) { PrintSetup(m); };
    hooks.setOnlinePassword = [](frmMain& m) { SetOnlinePassword(m); };
    hooks.openMemberArea = [](frmMain& m, const QString& target) { OpenMemberArea(m, target); };
    hooks.helpContents = [](frmMain& m) { HelpContents(m); };
    hooks.openMakerWebSite = [](frmMain& m) { OpenMakerWebSite(m); };
    // A data access function set earlier is kept, unlike the command hooks, which are overwritten.
    // The lambda reads gDBAccess at each call, so it may be installed before the database is
    // opened.
    if (!hooks.dataAccess)
        hooks.dataAccess = [] { return gDBAccess; };
}

namespace {
// The comma expression runs the installation while the program's static objects are initialised;
// the variable exists just to hold its result. The order between source files is not fixed at that
// stage, so InstallShellCommands must not use globals that need their own initialisation first.
const bool installed = (InstallShellCommands(), true);
}

} // namespace qm::shell
