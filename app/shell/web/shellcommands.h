// The main window's commands that reach the maker's web service, the imports, printing setup and help.
#pragma once
#include <QString>

namespace qm::shell {

class frmMain;

// Brings "Home" to the front and has it show a member-area target or a page.
void ShowHomeWebPage(frmMain& main, const QString& TargetTag, const QString& TargetPage);
// Shows a member-area target (with the online account, asked for when none is set) or a page. Without an
// embedded browser the page opens in the user's own browser.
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
