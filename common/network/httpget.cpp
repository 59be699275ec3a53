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

int WebRequestTimeoutMs()
{
    bool ok = false;
    const int seconds = GetRegString(HKEY_LOCAL_MACHINE, qm::kProgramRegistryKey, QStringLiteral("WebRequestTimeout")).toInt(&ok);
    return ok && seconds > 0 ? seconds * 1000 : 30000;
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
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setTransferTimeout(timeoutMs > 0 ? timeoutMs : WebRequestTimeoutMs());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* r = manager.get(request);
    QEventLoop loop;
    QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The transfer time-out ends a silent server; this guard ends anything else that hangs.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, r, &QNetworkReply::abort);
    guard.start((timeoutMs > 0 ? timeoutMs : WebRequestTimeoutMs()) + 5000);
    bool cancelled = false;
    QTimer cancelCheck;
    if (cancelRequested) {
        QObject::connect(&cancelCheck, &QTimer::timeout, r, [&] {
            if (!cancelled && cancelRequested()) {
                cancelled = true;
                r->abort();
            }
        });
        cancelCheck.start(50);
    }
    if (!r->isFinished())
        loop.exec(cancelRequested ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    cancelCheck.stop();
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    bool ok = true;
    if (cancelled) {
        ok = false;
        errorText = kDownloadCancelled;
    } else if (r->error() != QNetworkReply::NoError) {
        ok = false;
        if (status > 0) {
            errorText = QStringLiteral("The server answered %1 %2")
                            .arg(status)
                            .arg(r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
        } else if (r->error() == QNetworkReply::OperationCanceledError || r->error() == QNetworkReply::TimeoutError) {
            errorText = QStringLiteral("The service did not answer in time.");
        } else {
            // Qt's texts can quote the whole address: keep only what names no account.
            QString text = r->errorString();
            text.replace(url, RedactedAddress(address));
            text.replace(address.toString(), RedactedAddress(address));
            text.replace(address.toString(QUrl::FullyEncoded), RedactedAddress(address));
            errorText = text;
        }
    } else {
        reply = qm::decodeText(r->readAll());
    }
    r->deleteLater();
    return ok;
}

} // namespace qm
