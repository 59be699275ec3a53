// The options dialog in the running program: its settings are the program-wide variables, its lists come
// from the open data file and the one currency object, its change codes go to the main window. View >
// "&Options..." of the main window opens it through the main window's hook.
#include "frmoptions.h"

#include "dialogseam.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainwindowhooks.h"
#include "dialogs/messagedialogs.h"
#include "settings/registrydefaults.h"

#include "clsexchangerates.h"
#include "settings/appstate.h"
#include "settings/settings.h"
#include "startup.h"
#include "support/modqmspecific.h"
#include "web/webpages.h"
#include "errorlog.h"

using namespace qm::options;

namespace {

// Connects the options dialog to the running program by filling an OptionsEnvironment with
// callbacks. Settings travel as one OptionsSettings value, copied out of the global variables here
// and copied back by writeProgramSettings. The rate callbacks go to the global currency object and
// the home currency variable directly, outside that value, which is why they act at once.
// ShowOptionsDialog builds a new environment for each dialog it shows, and the main window reaches
// it through a hook set during static initialisation.
OptionsSettings readProgramSettings()
{
    OptionsSettings s;
    s.DefaultRetirementCurrentAge = gDefaultRetirementCurrentAge;
    s.DefaultRetirementAge = gDefaultRetirementAge;
    s.DefaultRetirementYear = gDefaultRetirementYear;
    s.DefaultDesiredRetirementIncome = gDefaultDesiredRetirementIncome;
    s.DefaultInflation = gDefaultInflation;
    s.DefaultAnnuityRate = gDefaultAnnuityRate;
    s.DefaultGrowthForUnspecified = gDefaultGrowthForUnspecified;
    s.DefaultCurrency = gDefaultCurrency;
    s.DefaultOwnerID = gDefaultOwnerID;
    s.DefaultOwnerName = gDefaultOwnerName;
    s.DefaultAutoRemindInterval = gDefaultAutoRemindInterval;
    s.DefaultTaxYearStart = gDefaultTaxYearStart;
    s.DefaultCountry = gDefaultCountry;
    s.DefaultPhoneCountryCode = gDefaultPhoneCountryCode;
    s.DefaultLastForm = gDefaultLastForm;
    s.DefaultStartupForm = gDefaultStartupForm;
    s.DefaultShowSplash = gDefaultShowSplash;
    s.DefaultShowTips = gDefaultShowTips;
    s.DefaultBrowserInNewWindow = gDefaultBrowserInNewWindow;
    s.DefaultCompressionActive = gDefaultCompressionActive;
    s.DefaultCompressionDays = gDefaultCompressionDays;
    s.DefaultLastCompressed = gDefaultLastCompressed;
    s.DefaultAutoInvoiceNumber = gDefaultAutoInvoiceNumber;
    s.DefaultLastInvoiceNumber = gDefaultLastInvoiceNumber;
    s.DefaultVATRate = gDefaultVATRate;
    s.DefaultHideTaxField = gDefaultHideTaxField;
    s.DefaultInvoicePrefix = gDefaultInvoicePrefix;
    s.DefaultPaymentTerms = gDefaultPaymentTerms;
    s.DefaultInvoiceTemplate = gDefaultInvoiceTemplate;
    s.DefaultCopyLettersToDatastore = gDefaultCopyLettersToDatastore;
    s.SMSMyNumber = gSMSMyNumber;
    s.SMSUsername = gSMSUsername;
    s.SMSPassword = gSMSPassword;
    s.ProxyInUse = gProxyInUse;
    s.ProxyServerName = gProxyServerName;
    s.ProxyUsername = gProxyUsername;
    s.ProxyPassword = gProxyPassword;
    s.DefaultLateRentReminder = gDefaultLateRentReminder;
    s.DefaultRepresentedCheque = gDefaultRepresentedCheque;
    return s;
}

// The mirror of readProgramSettings. It overwrites every variable listed, so a new field must be
// added to both functions: one missing only from the reader would reset its variable to the
// struct's default.
void writeProgramSettings(const OptionsSettings& s)
{
    gDefaultRetirementCurrentAge = s.DefaultRetirementCurrentAge;
    gDefaultRetirementAge = s.DefaultRetirementAge;
    gDefaultRetirementYear = s.DefaultRetirementYear;
    gDefaultDesiredRetirementIncome = s.DefaultDesiredRetirementIncome;
    gDefaultInflation = s.DefaultInflation;
    gDefaultAnnuityRate = s.DefaultAnnuityRate;
    gDefaultGrowthForUnspecified = s.DefaultGrowthForUnspecified;
    gDefaultCurrency = s.DefaultCurrency;
    gDefaultOwnerID = s.DefaultOwnerID;
    gDefaultOwnerName = s.DefaultOwnerName;
    gDefaultAutoRemindInterval = s.DefaultAutoRemindInterval;
    gDefaultTaxYearStart = s.DefaultTaxYearStart;
    gDefaultCountry = s.DefaultCountry;
    gDefaultPhoneCountryCode = s.DefaultPhoneCountryCode;
    gDefaultLastForm = s.DefaultLastForm;
    gDefaultStartupForm = s.DefaultStartupForm;
    gDefaultShowSplash = s.DefaultShowSplash;
    gDefaultShowTips = s.DefaultShowTips;
    gDefaultBrowserInNewWindow = s.DefaultBrowserInNewWindow;
    gDefaultCompressionActive = s.DefaultCompressionActive;
    gDefaultCompressionDays = s.DefaultCompressionDays;
    // StoreControls does not touch this date, so the value written is the one last read into s. A
    // copy read before a compaction would put the older date back.
    gDefaultLastCompressed = s.DefaultLastCompressed;
    gDefaultAutoInvoiceNumber = s.DefaultAutoInvoiceNumber;
    gDefaultLastInvoiceNumber = s.DefaultLastInvoiceNumber;
    gDefaultVATRate = s.DefaultVATRate;
    gDefaultHideTaxField = s.DefaultHideTaxField;
    gDefaultInvoicePrefix = s.DefaultInvoicePrefix;
    gDefaultPaymentTerms = s.DefaultPaymentTerms;
    gDefaultInvoiceTemplate = s.DefaultInvoiceTemplate;
    gDefaultCopyLettersToDatastore = s.DefaultCopyLettersToDatastore;
    gSMSMyNumber = s.SMSMyNumber;
    gSMSUsername = s.SMSUsername;
    gSMSPassword = s.SMSPassword;
    gProxyInUse = s.ProxyInUse;
    gProxyServerName = s.ProxyServerName;
    gProxyUsername = s.ProxyUsername;
    gProxyPassword = s.ProxyPassword;
    gDefaultLateRentReminder = s.DefaultLateRentReminder;
    gDefaultRepresentedCheque = s.DefaultRepresentedCheque;
}


// Serves both as the rate list's error callback and for failures to open the dialog, so both reach
// the user in the same way.
void reportError(const QString& text)
{
    qm::shell::ReportError(text, -1, true);
}

} // namespace

// The callbacks capture nothing and look at the global variables when they are called, so they see
// later changes. The database pointer is the exception: it is copied when the environment is
// built.
OptionsEnvironment qm::options::ProgramOptionsEnvironment()
{
    OptionsEnvironment env;
    env.db = gDBAccess;
    env.readSettings = readProgramSettings;
    env.writeSettings = writeProgramSettings;
    // Converted to int because the environment promises a plain number, with 0 for done.
    env.compactDataFile = [](bool forced) { return int(qm::shell::CompactDataFile(forced)); };
    // Read afresh on each call; RateList::SetAsBase relies on this when it reloads the rows
    // straight after setting a new home currency.
    env.rates.homeCurrency = [] { return gDefaultHomeCurrency; };
    env.rates.setHomeCurrency = [](int id) { gDefaultHomeCurrency = id; };
    env.rates.currencies = [] {
        QList<RateCurrency> list;
        // qobject_cast gives null when there is no currency object or it is of another class; the
        // list is then empty and the dialog shows no rates.
        if (auto* rates = qobject_cast<clsExchangeRates*>(gExRate))
            for (const CurrencyItemPtr& c : rates->mvarCurrency())
                list.push_back({c->ID(), c->CurrencyName(), c->CurrencySymbol(), c->DollarRate()});
        return list;
    };
    env.rates.setDollarRate = [](int id, double rate) {
        auto* rates = qobject_cast<clsExchangeRates*>(gExRate);
        // Without a currency object this returns 0, which ChangeRate takes as success: the rate is
        // then stored in the data file alone.
        return rates ? rates->SetDollarRate(id, rate) : 0;
    };
    env.rates.providerName = [] { return gDefaultExRatesProviderName; };
    env.rates.reportError = reportError;
    env.openProvider = [] { qm::shell::OpenUrl(gDefaultExRatesProviderURL); };
    env.notifyOfUpdate = [](const QString& code) {
        // With no main window there is nobody to tell, and the change code is dropped.
        if (auto* main = qm::shell::frmMain::instance())
            main->NotifyOfUpdate(code);
    };
    return env;
}

namespace {

// View > "&Options..." of the main window.
const bool kHooked = [] {
    // Runs as the initialiser of kHooked, while the program's statics are being set up, so nothing
    // has to call a registration function. The hook opens the dialog on its first tab with the
    // main window as owner.
    qm::shell::mainWindowHooks().showOptions = [](qm::shell::frmMain& main) { ShowOptionsDialog(&main, 0); };
    // The value has no meaning of its own; it gives the constant something to hold so that the
    // lambda runs.
    return true;
}();

} // namespace

// Returns nothing about how the dialog ended, so callers cannot tell OK from Cancel here; changes
// reach the program through the environment's callbacks.
void ShowOptionsDialog(QWidget* owner, int tab)
{
    // Tests and unattended runs answer the dialog instead of showing it.
    qm::DialogRequest request;
    request.kind = QStringLiteral("frmOptions");
    request.title = QStringLiteral("Options");
    request.extra.insert(QStringLiteral("tab"), tab);
    // The presence of an answer is enough and its content is not looked at. The return comes
    // before the environment is built, so an intercepted call touches no settings.
    if (const auto answer = qm::DialogSeam::intercept(request); answer)
        return;
    // Covers building the dialog as well as running it, since errors can arise while its pages are
    // being filled. Only qm::QmError is caught; other exceptions pass to the caller.
    try {
        frmOptions dlg(ProgramOptionsEnvironment(), owner);
        // The tab must be set before exec, which does not return until the dialog closes.
        dlg.setTab(tab);
        dlg.exec();
    } catch (const qm::QmError& e) {
        reportError(QStringLiteral("A problem occurred showing the options: ") + e.description());
    }
}
