// The main window's commands that reach the maker's web service, the imports, printing setup and help.
#pragma once
#include <QString>

class QWidget;

namespace qm::shell {

class frmMain;

// Asks for the online account (sign-in mode) with `username` filled in; false when not confirmed, else the
// typed user name and password.
bool AskForOnlineAccount(QWidget* owner, QString& username, QString& password);

// Brings "Home" to the front and has it show a member-area target or a page.
void ShowHomeWebPage(frmMain& main, const QString& TargetTag, const QString& TargetPage);
// Shows a member-area target (with the online account, asked for when none is set) or a page: through the
// home page's NavigateToWeb when it has one, else in the user's own browser.
void NavigateToWeb(const QString& TargetTag, const QString& TargetPage = QString());

// The commands, as the main window's hooks call them.
void DownloadExchangeRates(frmMain& main);
void ImportTransactions(frmMain& main);
void ImportContacts(frmMain& main);
void ImportInventory(frmMain& main);
void PrintSetup(frmMain& main);
void SetOnlinePassword(frmMain& main);
void OpenMemberArea(frmMain& main, const QString& target);
void HelpContents(frmMain& main);
void OpenMakerWebSite(frmMain& main);

// Sets the hooks above on the program's main-window hooks (done once when the library loads).
void InstallShellCommands();

} // namespace qm::shell
