// One HTTP GET that waits for its reply (with a time-out) while the window keeps painting; every download of
// the program and its components goes through it.
#pragma once
#include <QString>
#include <functional>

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

} // namespace qm
