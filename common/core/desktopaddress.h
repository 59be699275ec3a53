// Hands a web page, a new mail, a help page or a document file to the desktop's own program. Every hand-over
// starts its program through StartDesktopProgram, with each argument handed over whole (no shell, no
// splitting), so nothing in an address or a file name can add options or commands. Where the desktop has no
// program for an address, the user is told in a message box; the address is never printed or logged (a
// member-area address carries the user's password in its query).
#pragma once
#include <QStringList>
#include <QUrl>

namespace qm {

// Starts `program` (a name looked up on the PATH, or a full path) with `arguments`, detached from this
// process. False when the program is not found or could not be started.
bool StartDesktopProgram(const QString& program, const QStringList& arguments);

// Starts the desktop's program for `url` (the BROWSER setting of the environment for web pages, else
// xdg-open). False, after the message box, when there is none or it could not be started.
bool LaunchDesktopAddress(const QUrl& url);

// The message shown when no program can open an address.
QString noBrowserMessage();

// Why `recipient` (a mail address or a "mailto:" address) cannot be handed to the mail composer: it begins
// with "-" (an option of the composer), carries headers after "?" ("?attach=...", "?cc=...") or holds a
// control character. Empty when it can (an empty recipient can: the user fills it in).
QString MailRecipientProblem(const QString& recipient);

// Opens a new mail in the desktop's mail composer (xdg-email) with the recipient (may be empty: the user
// fills it in), subject, body and one attached file. Nothing is shown here: false, with the reason in
// `failure`, when there is no composer, it could not be started or the recipient cannot be used
// (MailRecipientProblem).
bool LaunchMailComposer(const QString& recipient, const QString& subject, const QString& body, const QString& attachment,
                        QString* failure = nullptr);

// Opens a document file (a letter, a template) in the desktop's program for its type (xdg-open, given the
// file's absolute path as its one argument). Asks the dialog seam first (kind "open-document", text = the
// absolute path, default answer true): an answer stands for the program, a cancelled one for a program that
// did not start. False, without a message, when `path` is not a regular file or nothing starts; the caller
// says what that means for its command.
bool OpenDocumentFile(const QString& path);

} // namespace qm
