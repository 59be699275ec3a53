// The exchange-rate download (see ratedownload.h).
#include "ratedownload.h"

#include "errorlog.h"
#include "webpages.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace qm::shell {

// Turns the rate service's reply into currency updates. DownloadExchangeRates builds the address
// from the settings, has the host fetch it and hands the split reply to applyReply, which works
// through the lines until they end or an error line stops them. Error code 2 with a newly
// confirmed account leads to another request with the changed settings. Dialogs, progress and
// storage go through RateDownloadHost. Settings and counts are filled along the way, so lines
// applied before an error line stay applied.
bool ParseServiceRate(const QString& text, double& rate)
{
    QString t = text.trimmed();
    double factor = 1.0;
    if (!t.isEmpty()) {
        const QChar last = t.back().toUpper();
        if (last == QLatin1Char('K'))
            factor = 1e3;
        else if (last == QLatin1Char('M'))
            factor = 1e6;
        else if (last == QLatin1Char('B'))
            factor = 1e9;
        if (factor != 1.0)
            t.chop(1);
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(t.trimmed(), &ok);
    // On failure `rate` is left untouched, so callers must test the result before using it. Zero
    // is refused as well as negative numbers.
    if (!ok || !std::isfinite(value) || value <= 0.0)
        return false;
    rate = value * factor;
    return true;
}

int LeadingNumber(const QString& text)
{
    // At most nine digits are taken, so toInt cannot overflow: "1234567890" gives 123456789.
    static const QRegularExpression digits(QStringLiteral("^\\s*(\\d{1,9})"));
    const auto m = digits.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

namespace {
const QString kRatesPage = QStringLiteral("/download/lexrates.php");

// Applies the reply's lines; returns true when an error line ended the download.
bool applyReply(RateDownloadHost& host, const QList<RateReplyLine>& lines, RateDownloadSettings& settings, RateDownloadOutcome& outcome,
                bool& retryWithNewAccount)
{
    // Cleared on entry and set in one place, the confirmed sign-in of error code 2. The caller
    // sends a new request when it is true.
    retryWithNewAccount = false;
    const int lastLine = static_cast<int>(lines.size()) - 1;
    for (int i = 0; i <= lastLine; ++i) {
        const RateReplyLine& line = lines.at(i);
        const QString first = line.field(1);
        if (first == QLatin1String("Error")) {
            outcome.kind = RateDownloadOutcome::Kind::ErrorLine;
            // The code is the number at the start of the second field, so "2 login" selects case
            // 2. A field without leading digits gives 0 and falls to the default case, which shows
            // no message.
            outcome.errorCode = LeadingNumber(line.field(2));
            switch (outcome.errorCode) {
            case 1:
                if (host.askYesNo(QStringLiteral("Your subscription has expired"),
                                  QStringLiteral("Your subscription to this service has expired. Would you like to  resubscribe now?")))
                    host.showHomeWebPage(line.field(3), QString());
                break;
            case 2: {
                // Hidden, not closed: the box makes room for the account prompt but still exists,
                // so its Cancel flag can be read during a retry.
                host.hideProgress();
                QString user = settings.onlineUsername;
                QString password;
                if (host.promptForAccount(user, password)) {
                    // Changing the settings here is what makes the retry differ, because the
                    // caller builds the next address from them.
                    settings.onlineUsername = user;
                    settings.onlinePassword = password;
                    retryWithNewAccount = true;
                } else {
                    outcome.kind = RateDownloadOutcome::Kind::LoginCancelled;
                }
                break;
            }
            case 3:
                host.showMessage(QStringLiteral("Service temporarily unavailable"),
                                 QStringLiteral("This service is temporarily unavailable. It could be that the serveris too busy to service the "
                                                "request at the moment. Please try again later."));
                break;
            case 4:
                if (host.askYesNo(QStringLiteral("Service no longer available"),
                                  QStringLiteral("This service is no longer available.Would you like see what services are currently available?")))
                    host.showHomeWebPage(line.field(3), QString());
                break;
            default:
                break;
            }
            // Lines after an error line are not looked at, whichever code it carried.
            return true;
        }
        if (first == QLatin1String("#CURRENCYPROVIDERNAME")) {
            settings.providerName = line.field(2);
            continue;
        }
        if (first == QLatin1String("#CURRENCYPROVIDERURL")) {
            settings.providerUrl = line.field(2);
            continue;
        }
        // The provider lines also start with '#', so this test has to come after theirs, or they
        // would be skipped as comments.
        if (first.startsWith(QLatin1Char('#')) || first.startsWith(QLatin1Char('\'')))
            continue;

        // A currency line. One without an ISO code (the empty line after the last CR LF) changes nothing.
        if (!first.trimmed().isEmpty()) {
            double rate = 0.0;
            if (!ParseServiceRate(line.field(3), rate)) {
                ++outcome.failedLines;
                // The current error is set just for this log entry and cleared after it, so that a
                // skipped line does not leave an error behind for later code.
                SetCurrentError(0, QStringLiteral("The rate is not a positive number"), QStringLiteral("DownloadExchangeRates"), 0);
                LogError(0, QStringLiteral("An exchange rate line was skipped. Currency was: ") + first);
                ClearCurrentError();
            } else {
                bool idOk = false;
                const int id = QLocale::c().toInt(line.field(5).trimmed(), &idOk);
                // An id field that is no whole number is passed as 0, and the currency is still
                // sent to the host with its ISO code.
                const int status = host.updateCurrency(first, line.field(2), rate, line.field(4), idOk ? id : 0);
                if (status == 0)
                    ++outcome.applied;
                else
                    ++outcome.failedLines;
            }
        }
        // The index is scaled so that the last line gives 100: with five lines lastLine is 4 and
        // the second line (i = 1) gives 25. A reply of one line would divide by zero, so it goes
        // straight to 100.
        host.setProgress(lastLine > 0 ? static_cast<int>(std::lround(100.0 * i / lastLine)) : 100);
    }
    return false;
}
} // namespace

RateDownloadOutcome DownloadExchangeRates(RateDownloadHost& host, const QString& baseAddress, RateDownloadSettings& settings)
{
    RateDownloadOutcome outcome;
    if (baseAddress.trimmed().isEmpty()) {
        const QString service = QStringLiteral("The exchange-rate download");
        LogServiceNotSetUp(service, kWebServiceSetting);
        host.showMessage(QStringLiteral("Service not set up"), ServiceNotSetUpText(service, kWebServiceSetting));
        outcome.kind = RateDownloadOutcome::Kind::NotSetUp;
        return outcome;
    }
    host.showProgress(QStringLiteral("Downloading latest currency rates..."));
    host.setMainWindowEnabled(false);
    // Runs once unless applyReply asks for a retry. The address is built inside the loop so that a
    // new account takes effect.
    for (;;) {
        // User name and password are encoded because a character such as '&' in them would
        // otherwise start a new query parameter.
        const QString url = baseAddress + kRatesPage + QStringLiteral("?username=") + EncodeQueryValue(settings.onlineUsername) +
                            QStringLiteral("&password=") + EncodeQueryValue(settings.onlinePassword);
        QString reply;
        QString errorText;
        const bool sent = host.httpGet(url, reply, errorText);
        // Cancel counts here only when the request did not complete. This test must precede the
        // general failure test, or the user's own Cancel would be reported as a problem.
        if (!sent && host.cancelRequested()) {
            // The user's own Cancel: nothing to report, nothing stored.
            host.closeProgress();
            host.setMainWindowEnabled(true);
            outcome.kind = RateDownloadOutcome::Kind::Cancelled;
            return outcome;
        }
        if (!sent || reply.isEmpty()) {
            host.closeProgress();
            host.showMessage(QStringLiteral("Failed to complete task"),
                             QStringLiteral("There was a problem downloading the exchange rates. The error reported was: ") +
                                 (errorText.isEmpty() ? QStringLiteral("the service sent an empty reply") : errorText));
            host.setMainWindowEnabled(true);
            outcome.kind = RateDownloadOutcome::Kind::RequestFailed;
            return outcome;
        }
        bool retry = false;
        const bool ended = applyReply(host, SplitRateReply(reply), settings, outcome, retry);
        // Goes round before any closing or enabling, so the main window stays disabled during the
        // second request.
        if (retry)
            continue;
        if (!ended) {
            outcome.kind = RateDownloadOutcome::Kind::Finished;
            host.closeProgress();
            if (outcome.failedLines == 0)
                host.showMessage(QStringLiteral("Finished"), QStringLiteral("The exchange rate update completed successfully."));
            else
                host.showMessage(QStringLiteral("Finished"),
                                 QStringLiteral("The exchange rate update completed, but %1 of the lines received could not be used; the "
                                                "rates of those currencies were left as they were.")
                                     .arg(outcome.failedLines));
        }
        // Reached after an error line and after a finished run. The latter has already closed the
        // box to clear the way for its message, so the host's closeProgress must accept a second
        // call.
        host.closeProgress();
        host.setMainWindowEnabled(true);
        return outcome;
    }
}

} // namespace qm::shell
