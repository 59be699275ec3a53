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

} // namespace qm
