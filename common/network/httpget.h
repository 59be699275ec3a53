// One HTTP GET that waits for its reply (with a time-out) while the window keeps painting; every download of
// the program and its components goes through it.
#pragma once
#include <QString>
#include <functional>

class QNetworkReply;

namespace qm {

// Time-out of the program's web requests, in milliseconds (store value "WebRequestTimeout", default 30 s).
int WebRequestTimeoutMs();

// Fetches `url`; false with an error text when the request fails, the server answers an HTTP error, or the
// time-out passes. The error text never contains the address's query (where the account travels).
// With `cancelRequested`, the wait also takes the user's clicks (a progress box's Cancel) and asks it every
// 50 ms: the request ends at once when it answers true (false, with kDownloadCancelled as the error text).
bool HttpGetText(const QString& url, QString& reply, QString& errorText, int timeoutMs = -1,
                 const std::function<bool()>& cancelRequested = {});

// The error text of a cancelled request.
inline const QString kDownloadCancelled = QStringLiteral("The download was cancelled.");
// The error text of a request that did not end within its time-out.
inline const QString kDownloadTimedOut = QStringLiteral("The service did not answer in time.");

// How the wait for a reply ended.
enum class ReplyWait { Finished, TimedOut, Cancelled };

// Waits for `reply` (just sent) while the window keeps painting: at most `timeoutMs` from now, however slowly
// the server trickles its answer, then the request is ended. With `cancelRequested`, the user's clicks are
// taken meanwhile and it is asked every 50 ms. Finished covers every other ending, a failure too (see the
// reply's error); a reply ended by Qt's own transfer time-out counts as TimedOut.
ReplyWait AwaitReply(QNetworkReply* reply, int timeoutMs, const std::function<bool()>& cancelRequested = {});

} // namespace qm
