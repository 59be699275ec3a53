// Hands a web page, a new mail or a help page to the desktop's own program. Where the desktop has none, the
// user is told in a message box; the address is never printed or logged (a member-area address carries the
// user's password in its query).
#pragma once
#include <QUrl>

namespace qm {

// Starts the desktop's program for `url` (the BROWSER setting of the environment for web pages, else
// xdg-open). False, after the message box, when there is none or it could not be started.
bool LaunchDesktopAddress(const QUrl& url);

// The message shown when no program can open an address.
QString noBrowserMessage();

// Opens a new mail in the desktop's mail composer (xdg-email) with the recipient (may be empty: the user
// fills it in), subject, body and one attached file. Nothing is shown here: false, with the reason in
// `failure`, when there is no composer or it could not be started.
bool LaunchMailComposer(const QString& recipient, const QString& subject, const QString& body, const QString& attachment,
                        QString* failure = nullptr);

} // namespace qm
