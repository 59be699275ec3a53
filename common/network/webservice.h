// The maker's web service: its base address (a setting), the encoding of query values and the form of an
// address that may be shown or logged.
#pragma once
#include <QString>
#include <QUrl>

namespace qm {

// The base address of the maker's web service: the store value "WebServiceBaseAddress", without a trailing
// "/"; empty while the installation names none (the service is then not set up). The rates page, the
// regional figures and the member area lie below it.
QString WebServiceBaseAddress();

// The store value that names the maker's web service.
inline const QString kWebServiceSetting = QStringLiteral("WebServiceBaseAddress");

// An online command used while its service address is not set: tells the user (title "Service not set up")
// that `service` ("The exchange-rate download") is not set up, which store value (`setting`) turns it on and
// where that value lives, followed by `more` when given; writes the same to the error log. Nothing is sent.
void ShowServiceNotSetUp(const QString& service, const QString& setting, const QString& more = QString());
// The text of that message, and its line in the error log.
QString ServiceNotSetUpText(const QString& service, const QString& setting, const QString& more = QString());
void LogServiceNotSetUp(const QString& service, const QString& setting);

// Percent-encodes one query value so that "&", "#", "+" and blanks reach the service as typed.
QString EncodeQueryValue(const QString& value);

// An address safe to show or log: scheme, host, port and path only (never the query with the account).
QString RedactedAddress(const QUrl& url);

// True when `text` holds a password that `url` carries (a query value whose name holds "pass" or "pwd", or
// the address's own password), as typed or percent-encoded: such a text is neither shown nor logged.
bool HoldsAddressSecret(const QString& text, const QUrl& url);

// A text a server sent (a reason phrase), made fit to show or log: empty when it holds a password of `url`,
// else on one line, without control characters, at most 100 characters.
QString ShowableServerText(const QString& text, const QUrl& url);

} // namespace qm
