// The open data file's settings held in program-wide variables (see settings.h); the reading and writing of
// the row is in settingsio.cpp.
#include "settings/settings.h"

// The column list in settingsio.cpp holds the addresses of the variables that have a column, so
// loading and saving work on them directly. A variable's type also picks the conversion used for
// its column.
int gDefaultCurrency = 0;
int gDefaultOwnerID = 0;
int gDefaultAutoRemindInterval = 0;
QDate gDefaultTaxYearStart;
double gDefaultInflation = 0;
double gDefaultAnnuityRate = 0;
int gDefaultRetirementYear = 0;
double gDefaultDesiredRetirementIncome = 0;
double gRetirementIncomeRequirement = 0;
int gDefaultRetirementAge = 0;
// The 16-bit type narrows what a load accepts: a stored number beyond 32767 in either direction is
// ignored and the default stays.
qint16 gDefaultRetirementCurrentAge = 0;
bool gDefaultShowTips = false;
QString gDefaultStartupForm;
double gDefaultGrowthForUnspecified = 0;
bool gDefaultLastForm = false;
int gDefaultCountry = 0;
bool gDefaultViewerLargeIcons = false;
qint16 gDefaultLastTreeView = 0;
int gDefaultLastTransAcc = 0;
bool gDefaultAutoInvoiceNumber = false;
int gDefaultLastInvoiceNumber = 0;
bool gDefaultHideTaxField = false;
int gDefaultHomeCurrency = 0;
double gDefaultVATRate = 0;
QString gDefaultInvoicePrefix;
int gDefaultPaymentTerms = 0;
bool gDefaultBrowserInNewWindow = false;
bool gDefaultCopyLettersToDatastore = false;
QString gDefaultInvoiceTemplate;
double gDefaultLateRentReminder = 0;
double gDefaultRepresentedCheque = 0;
QString gSMSMyNumber;
QString gSMSUsername;
QString gSMSPassword;
bool gProxyInUse = false;
QString gProxyServerName;
QString gProxyUsername;
QString gProxyPassword;
QString gDefaultPhoneCountryCode;
QString gOnlineUsername;
QString gOnlinePassword;
int gDefaultCompressionDays = 0;
bool gDefaultCompressionActive = false;
QDateTime gDefaultLastCompressed;
QString gDefaultOwnerName;

namespace qm::shell {

// LoadSettingsFrom calls this before it reads anything, because a column that is absent, Null or
// unreadable leaves its variable alone. If one file sets a VAT rate of 0.2 and the next has no
// such column, the rate becomes 0 instead of staying 0.2. A new setting needs a line here as well
// as in the column list.
void ResetSettingsToDefaults()
{
    gDefaultCurrency = 24;
    gDefaultCountry = 36;
    // A number below 1 means that no owner is chosen, and the load then skips the search for the
    // owner's name.
    gDefaultOwnerID = -1;
    gDefaultAutoRemindInterval = -30;
    // 6 April 2000, built from its numbers so that no regional date order can turn it into 4 June.
    gDefaultTaxYearStart = QDate(2000, 4, 6);
    // Rates are held as fractions: 0.025 is 2.5 per cent.
    gDefaultInflation = 0.025;
    gDefaultAnnuityRate = 0.05;
    gDefaultRetirementYear = 0;
    gDefaultDesiredRetirementIncome = 0;
    // Clearing the account here does not erase it from a data file, since SaveSettingsTo skips
    // both account columns while their variables are empty.
    gOnlineUsername.clear();
    gOnlinePassword.clear();

    // The columns without a default of their own start as a freshly started program has them.
    gDefaultRetirementAge = 0;
    gDefaultRetirementCurrentAge = 0;
    gDefaultShowTips = false;
    gDefaultStartupForm.clear();
    gDefaultGrowthForUnspecified = 0;
    gDefaultLastForm = false;
    gDefaultViewerLargeIcons = false;
    gDefaultLastTreeView = 0;
    gDefaultLastTransAcc = 0;
    gDefaultAutoInvoiceNumber = false;
    gDefaultLastInvoiceNumber = 0;
    gDefaultHideTaxField = false;
    gDefaultHomeCurrency = 0;
    gDefaultVATRate = 0;
    gDefaultInvoicePrefix.clear();
    gDefaultPaymentTerms = 0;
    gDefaultBrowserInNewWindow = false;
    gDefaultCopyLettersToDatastore = false;
    gDefaultInvoiceTemplate.clear();
    gDefaultLateRentReminder = 0;
    gDefaultRepresentedCheque = 0;
    gSMSMyNumber.clear();
    gSMSUsername.clear();
    gSMSPassword.clear();
    gProxyInUse = false;
    gProxyServerName.clear();
    gProxyUsername.clear();
    gProxyPassword.clear();
    gDefaultPhoneCountryCode.clear();
    gDefaultCompressionDays = 0;
    gDefaultCompressionActive = false;
    // The invalid value stands for "never"; it is saved as 0 and read back as no date.
    gDefaultLastCompressed = QDateTime();
    // The name is set again only when the contact is found, so without this the previous file's
    // owner would stay on show.
    gDefaultOwnerName.clear();
}

} // namespace qm::shell
