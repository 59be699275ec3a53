// Blocking HTTP GET over QtNetwork for the program's downloads.
#include "network/httpget.h"

#include "qmglobal.h"
#include "registry.h"
#include "textfile.h"
#include "network/webservice.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace qm {

// Fetches a web address as text while the caller waits. HttpGetText starts the request and hands
// the reply to AwaitReply, which runs a local event loop until the reply finishes, the deadline
// passes or the caller cancels. The outcome then decides whether the body is decoded or an error
// text is built, with the address kept out of it. A timeout of zero or less means the registry
// setting, or 30 seconds when that is no positive number.
int WebRequestTimeoutMs()
{
    bool ok = false;
    const int seconds = GetRegString(HKEY_LOCAL_MACHINE, qm::kProgramRegistryKey, QStringLiteral("WebRequestTimeout")).toInt(&ok);
    return ok && seconds > 0 ? seconds * 1000 : 30000;
}

ReplyWait AwaitReply(QNetworkReply* r, int timeoutMs, const std::function<bool()>& cancelRequested)
{
    ReplyWait outcome = ReplyWait::Finished;
    QEventLoop loop;
    QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // One deadline for the whole request: the transfer time-out alone restarts at every byte a server sends.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, r, [&] {
        // The outcome is set before abort(), because abort() emits finished and so ends the loop.
        if (!r->isFinished()) {
            outcome = ReplyWait::TimedOut;
            r->abort();
        }
    });
    deadline.start(timeoutMs > 0 ? timeoutMs : WebRequestTimeoutMs());
    QTimer cancelCheck;
    if (cancelRequested) {
        QObject::connect(&cancelCheck, &QTimer::timeout, r, [&] {
            // An outcome already set to TimedOut is not overwritten by a late cancel.
            if (outcome == ReplyWait::Finished && !r->isFinished() && cancelRequested()) {
                outcome = ReplyWait::Cancelled;
                r->abort();
            }
        });
        cancelCheck.start(50);
    }
    // A reply that has already finished would not emit the signal again, and the loop would never
    // end. User input is let through only when there is a cancel check, so that a cancel click can
    // arrive; otherwise the user cannot start anything else meanwhile.
    if (!r->isFinished())
        loop.exec(cancelRequested ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    // The request's own transfer time-out ends the reply with an error but leaves the outcome at
    // Finished, so it is turned into a time-out here.
    if (outcome == ReplyWait::Finished &&
        (r->error() == QNetworkReply::OperationCanceledError || r->error() == QNetworkReply::TimeoutError))
        outcome = ReplyWait::TimedOut;
    return outcome;
}

bool HttpGetText(const QString& url, QString& reply, QString& errorText, int timeoutMs,
                 const std::function<bool()>& cancelRequested)
{
    reply.clear();
    errorText.clear();
    const QUrl address(url);
    if (!address.isValid() || (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https"))) {
        errorText = QStringLiteral("The address of the service is not a web address.");
        return false;
    }
    const int timeout = timeoutMs > 0 ? timeoutMs : WebRequestTimeoutMs();
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setTransferTimeout(timeout);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* r = manager.get(request);
    const ReplyWait waited = AwaitReply(r, timeout, cancelRequested);
    // Stays 0 when no HTTP answer arrived, which separates server errors from connection errors
    // below.
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    bool ok = true;
    // Cancel and time-out come first, since an aborted reply also carries an error.
    if (waited == ReplyWait::Cancelled) {
        ok = false;
        errorText = kDownloadCancelled;
    } else if (waited == ReplyWait::TimedOut) {
        ok = false;
        errorText = kDownloadTimedOut;
    } else if (r->error() != QNetworkReply::NoError) {
        ok = false;
        if (status > 0) {
            // The reason phrase is the server's own text: shown only when it is plain and holds no password.
            const QString reason = ShowableServerText(r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(), address);
            errorText = QStringLiteral("The server answered %1").arg(status) + (reason.isEmpty() ? QString() : QLatin1Char(' ') + reason);
        } else {
            // Qt's texts can quote the whole address: keep only what names no account.
            QString text = r->errorString();
            // The address may appear as passed in, as QUrl prints it or fully encoded, so each
            // spelling is replaced.
            text.replace(url, RedactedAddress(address));
            text.replace(address.toString(), RedactedAddress(address));
            text.replace(address.toString(QUrl::FullyEncoded), RedactedAddress(address));
            errorText = HoldsAddressSecret(text, address) ? QStringLiteral("The request failed.") : text;
        }
    } else {
        reply = qm::decodeText(r->readAll());
    }
    r->deleteLater();
    return ok;
}

} // namespace qm
