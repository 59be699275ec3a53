// The maker's web service: its base address (a setting), the encoding of query values and the form of an
// address that may be shown or logged.
#pragma once
#include <QString>
#include <QUrl>

namespace qm {

// The base address of the maker's web service: the store value "WebServiceBaseAddress", else the shipped
// default. The rates page, the regional figures and the member area lie below it.
QString WebServiceBaseAddress();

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
