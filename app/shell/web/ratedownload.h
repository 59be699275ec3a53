// The exchange-rate download: one GET of the rates page with the online account, then each line of the
// reply applied in order (provider lines, comments, currency lines, numbered error lines).
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "network/ratereply.h"

namespace qm::shell {

using qm::RateReplyLine;
using qm::SplitRateReply;

// A rate text from the service, read in the C locale ("0.79", "1.5K" = 1500). False when it is not a
// positive number.
bool ParseServiceRate(const QString& text, double& rate);
// The leading whole number of a text ("2 login" = 2); 0 when it does not start with digits.
int LeadingNumber(const QString& text);

// What the download needs from the program around it; the main window provides the real one, tests a fake.
class RateDownloadHost {
public:
    virtual ~RateDownloadHost() = default;
    // One blocking GET; false with an error text (never containing the query) when it fails.
    virtual bool httpGet(const QString& url, QString& reply, QString& errorText) = 0;
    // Adds or updates one currency; the status of the currency object (0 = stored).
    virtual int updateCurrency(const QString& isoCode, const QString& description, double usdRate, const QString& symbol,
                               int currencyId) = 0;
    // The online-account prompt (sign-in mode); false when not confirmed.
    virtual bool promptForAccount(QString& username, QString& password) = 0;
    virtual void showMessage(const QString& title, const QString& text) = 0;
    // A question with Yes as the default answer; true for Yes.
    virtual bool askYesNo(const QString& title, const QString& text) = 0;
    virtual void showHomeWebPage(const QString& target, const QString& page) = 0;
    // The progress box and the main window.
    virtual void showProgress(const QString& status) = 0;
    virtual void hideProgress() = 0;
    virtual void setProgress(int percent) = 0;
    virtual void closeProgress() = 0;
    virtual void setMainWindowEnabled(bool enabled) = 0;
    // True once the user has pressed the progress box's Cancel.
    virtual bool cancelRequested() { return false; }
};

// The values the download reads and may change (the program-wide settings behind them).
struct RateDownloadSettings {
    QString onlineUsername;
    QString onlinePassword;
    QString providerName;
    QString providerUrl;
};

// How a download ended.
struct RateDownloadOutcome {
    enum class Kind { Finished, RequestFailed, ErrorLine, LoginCancelled, Cancelled, NotSetUp } kind = Kind::Finished;
    int errorCode = 0;    // the error line's code
    int applied = 0;      // currency lines stored
    int failedLines = 0;  // currency lines whose rate was not a positive number, or that could not be stored
};

// Runs the whole download with the rates page under `baseAddress`; `settings` is updated in place. An empty
// `baseAddress` (no service set up) is said in a message before anything is asked or sent.
RateDownloadOutcome DownloadExchangeRates(RateDownloadHost& host, const QString& baseAddress, RateDownloadSettings& settings);

} // namespace qm::shell
