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

// Runs an opener of the desktop (xdg-open, xdg-email: a program that hands its arguments to the program the
// desktop has for them) and waits for its result: true once it has handed over (or, still running after a few
// seconds, has started the program itself). False when it is missing, could not be started or took nothing;
// then `failure` says which (for the log) and `exitCode` holds its exit code, or kOpenerMissing /
// kOpenerNotStarted.
constexpr int kOpenerMissing = -1;
constexpr int kOpenerNotStarted = -2;
bool RunDesktopOpener(const QString& program, const QStringList& arguments, QString* failure = nullptr,
                      int* exitCode = nullptr);

// Starts the desktop's program for `url` (the BROWSER setting of the environment for web pages, else
// xdg-open, whose result is waited for). False, after the message box saying which kind of program is missing,
// when none took it.
bool LaunchDesktopAddress(const QUrl& url);
// LaunchDesktopAddress behind the dialog seam (kind "open-url", text = the address, `title` the asker's): an
// answer stands for the desktop, a cancelled one for a desktop where no program took the address (the same
// message is shown and the result is false).
bool OpenDesktopAddress(const QUrl& url, const QString& title = QString());

// The messages shown when no program can open an address: a web page (or a file), a new mail; and the one
// for `url`.
QString noBrowserMessage();
QString noMailProgramMessage();
QString noProgramMessage(const QUrl& url);

// Why `recipient` (a mail address or a "mailto:" address) cannot be handed to the mail composer: a recipient
// is a plain address (a name, "@" and a domain, with or without "mailto:") and nothing else. Says when it begins
// with "-" (an option of the composer), carries headers after "?" ("?attach=...", "?cc=..."), holds a control
// or format character, or holds anything else no plain address has ("&attach=", "'", blanks). Empty when it
// can (an empty recipient can: the user fills it in).
QString MailRecipientProblem(const QString& recipient);
// The plain address of a recipient that MailRecipientProblem lets through, without "mailto:"; empty otherwise.
QString MailRecipientAddress(const QString& recipient);

// Opens a new mail in the desktop's mail composer (xdg-email) with the recipient (may be empty: the user
// fills it in), subject, body and one attached file. Nothing is shown here: false, with the reason in
// `failure`, when there is no composer, it could not be started or the recipient cannot be used
// (MailRecipientProblem).
bool LaunchMailComposer(const QString& recipient, const QString& subject, const QString& body, const QString& attachment,
                        QString* failure = nullptr);

// Opens a document file (a letter, a template) in the desktop's program for its type (xdg-open, given the
// file's absolute path as its one argument). Asks the dialog seam first (kind "open-document", text = the
// absolute path, default answer true): an answer stands for the program, a cancelled one for a program that
// did not start. Otherwise xdg-open's result is waited for (RunDesktopOpener). False, without a message, when
// `path` is not a regular file or no program took it; the caller says what that means for its command.
bool OpenDocumentFile(const QString& path);

// Tells the user that a document was written but no program opened it: `text`, then "The <kind> was saved as
// <path>", with the buttons "Open Folder" (hands the document's folder to the desktop, OpenDesktopAddress) and
// "OK" (the default), under `title` with the critical icon.
void SayDocumentSaved(const QString& title, const QString& text, const QString& kind, const QString& path);

} // namespace qm
