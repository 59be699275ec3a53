// Addresses of the maker's web service (rates page, member area) and handing addresses to the user's browser.
#pragma once
#include <QString>
#include <QUrl>

namespace qm::shell {

// The base address of the maker's web service: the store value "WebServiceBaseAddress", else the shipped
// default. The rates page and the member area lie below it.
QString WebServiceBaseAddress();
// The member-area page: the store value "MemberAreaBaseAddress", else the base address + "/red_members.php".
QString MemberAreaBaseAddress();

// Percent-encodes one query value so that "&", "#", "+" and blanks reach the service as typed.
QString EncodeQueryValue(const QString& value);

// The member-area address of `target` with the given account (both percent-encoded, the target too).
QString MemberAreaAddress(const QString& target, const QString& username, const QString& password);
// The member-area address of `target` with an empty account.
QString MemberAreaUrl(const QString& target);

// An address safe to show or log: scheme, host, port and path only (never the query with the account).
QString RedactedAddress(const QUrl& url);

// Opens an http, https or mailto address in the user's own programs; anything else is refused (false) and
// logged. Goes through the dialog seam (kind "open-url"), so tests and unattended runs open nothing.
bool OpenUrl(const QString& url);

} // namespace qm::shell
