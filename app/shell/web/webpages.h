// Addresses of the maker's web service (rates page, member area) and handing addresses to the user's browser.
#pragma once
#include <QString>
#include <QUrl>

#include "network/webservice.h"

namespace qm::shell {

using qm::EncodeQueryValue;
using qm::RedactedAddress;
using qm::ServiceNotSetUpText;
using qm::WebServiceBaseAddress;

// The member-area page: the store value "MemberAreaBaseAddress", else the base address + "/red_members.php";
// empty when neither is set (not set up).
QString MemberAreaBaseAddress();

// Why the member area cannot be opened, as said to the user, before any request: no address is set (neither
// store value above names one), or the address is not https (the account's password goes over https only).
// Empty when it can be opened.
QString MemberAreaProblem();

// The member-area address of `target` with the given account (both percent-encoded, the target too).
QString MemberAreaAddress(const QString& target, const QString& username, const QString& password);
// The member-area address of `target` with an empty account.
QString MemberAreaUrl(const QString& target);

// A web address the program may open from a typed or stored text: http or https as it stands, "http://"
// before an address without a scheme ("host:port" has none); empty for any other scheme ("file:", "ftp:").
QString WebPageAddress(const QString& typed);

// Opens an http, https or mailto address in the user's own programs; anything else is refused (false) and
// logged. Goes through the dialog seam (kind "open-url"), so tests and unattended runs open nothing.
bool OpenUrl(const QString& url);

} // namespace qm::shell
