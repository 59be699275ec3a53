// The open data file's own settings: the one row of tblSettings held in program-wide variables while the file
// is open. Pages and dialogs read and change the variables; the row is read by LoadSettings (start-up and
// each opening of another file) and written by SaveSettings (exit, and before another file is opened).
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

class clsADOAccess;
class QWidget;

extern int gDefaultCurrency;
extern int gDefaultOwnerID;
extern int gDefaultAutoRemindInterval;
extern QDate gDefaultTaxYearStart;
extern double gDefaultInflation;
extern double gDefaultAnnuityRate;
extern int gDefaultRetirementYear;
extern double gDefaultDesiredRetirementIncome;
extern double gRetirementIncomeRequirement; // the getting-started wizard's entry; never saved
extern int gDefaultRetirementAge;
extern qint16 gDefaultRetirementCurrentAge;
extern bool gDefaultShowTips;
extern QString gDefaultStartupForm;
extern double gDefaultGrowthForUnspecified;
extern bool gDefaultLastForm;
extern int gDefaultCountry;
extern bool gDefaultViewerLargeIcons;
extern qint16 gDefaultLastTreeView;
extern int gDefaultLastTransAcc;
extern bool gDefaultAutoInvoiceNumber;
extern int gDefaultLastInvoiceNumber;
extern bool gDefaultHideTaxField;
extern int gDefaultHomeCurrency;
extern double gDefaultVATRate;
extern QString gDefaultInvoicePrefix;
extern int gDefaultPaymentTerms;
extern bool gDefaultBrowserInNewWindow;
extern bool gDefaultCopyLettersToDatastore;
extern QString gDefaultInvoiceTemplate;
extern double gDefaultLateRentReminder;
extern double gDefaultRepresentedCheque;
extern QString gSMSMyNumber;
extern QString gSMSUsername;
extern QString gSMSPassword;       // plain while in memory; protected in the data file
extern bool gProxyInUse;
extern QString gProxyServerName;
extern QString gProxyUsername;
extern QString gProxyPassword;     // plain while in memory; protected in the data file
extern QString gDefaultPhoneCountryCode;
extern QString gOnlineUsername;
extern QString gOnlinePassword;    // plain while in memory; protected in the data file
extern int gDefaultCompressionDays;
extern bool gDefaultCompressionActive;
extern QDateTime gDefaultLastCompressed; // invalid: never compacted
extern QString gDefaultOwnerName;        // DisplayName of the default owner's contact

namespace qm::shell {

// What the settings need of the main window: its place and size in twips, and the key of the section on show.
struct SettingsWindow {
    std::function<void(double top, double left, double width, double height)> place;
    std::function<void(double& top, double& left, double& width, double& height)> placement;
    std::function<QString()> activeSection;
};

// Sets every variable to its default: the table's defaults, and 0, False or the empty text for the others (so
// a second data file never inherits the first one's values or passwords).
void ResetSettingsToDefaults();
// Reads the settings row of `db` into the variables (after resetting them) and places `window`. Nothing is
// reported; a column that is missing, Null or does not convert keeps the default.
void LoadSettingsFrom(clsADOAccess& db, const SettingsWindow* window);
// Writes the variables (and the window's place) to the settings row of `db`. A column that cannot be set is
// skipped; false (and an error-log line) when the row could not be stored at all.
bool SaveSettingsTo(clsADOAccess& db, const SettingsWindow* window);
// Stores the two compaction settings alone (after the compaction at exit); failures are ignored.
void SaveCompactionSettings(clsADOAccess& db);

// The main window the program-wide LoadSettings / SaveSettings use (start-up sets it).
void setSettingsWindow(const SettingsWindow& window);
void clearSettingsWindow();

} // namespace qm::shell

// The program's settings routines over gDBAccess and the main window.
void LoadSettings();
void SaveSettings();
