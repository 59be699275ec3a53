// Hands addresses and documents to the desktop's programs (see desktopaddress.h).
#include "desktopaddress.h"

#include "dialogs/messagedialogs.h"
#include "dialogseam.h"
#include "qmglobal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace qm {

namespace {

// The program that opens `url`: for web pages the first usable entry of BROWSER, then xdg-open.
QString launcherFor(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        const QStringList browsers = qEnvironmentVariable("BROWSER").split(QLatin1Char(':'), Qt::SkipEmptyParts);
        for (const QString& browser : browsers) {
            const QString exe = QStandardPaths::findExecutable(browser.trimmed());
            if (!exe.isEmpty())
                return exe;
        }
    }
    return QStringLiteral("xdg-open");
}

// How long an opener (xdg-open, xdg-email) is waited for: one that hands over to a program returns at once
// with its result; one still running after this has started the program itself and is left to run.
constexpr int kOpenerWaitMs = 3000;

} // namespace

bool RunDesktopOpener(const QString& program, const QStringList& arguments, QString* failure, int* exitCode)
{
    auto fail = [failure, exitCode](const QString& why, int code) {
        if (failure)
            *failure = why;
        if (exitCode)
            *exitCode = code;
        return false;
    };
    const QString exe = QFileInfo(program).isAbsolute() ? program : QStandardPaths::findExecutable(program);
    if (exe.isEmpty() || !QFileInfo(exe).isExecutable())
        return fail(QStringLiteral("%1 was not found on this computer").arg(QFileInfo(program).fileName()), kOpenerMissing);
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(exe);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted(5000)) {
        delete process;
        return fail(QStringLiteral("%1 could not be started").arg(QFileInfo(program).fileName()), kOpenerNotStarted);
    }
    if (!process->waitForFinished(kOpenerWaitMs)) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool handedOver = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    const int code = process->exitCode();
    delete process;
    if (!handedOver)
        return fail(QStringLiteral("%1 found no program to take it (code %2)").arg(QFileInfo(program).fileName()).arg(code), code);
    return true;
}

bool StartDesktopProgram(const QString& program, const QStringList& arguments)
{
    const QString exe = QFileInfo(program).isAbsolute() ? program : QStandardPaths::findExecutable(program);
    if (exe.isEmpty() || !QFileInfo(exe).isExecutable())
        return false;
    return QProcess::startDetached(exe, arguments);
}

QString noBrowserMessage()
{
    return QStringLiteral("No program was found on this computer to open the page (a web browser, or xdg-open of the "
                          "xdg-utils package). Install one, then try again.");
}

QString noMailProgramMessage()
{
    return QStringLiteral("No mail program was found on this computer to write the message (an e-mail program, or "
                          "xdg-open of the xdg-utils package). Install one, then try again.");
}

QString noProgramMessage(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0 ? noMailProgramMessage() : noBrowserMessage();
}

bool LaunchDesktopAddress(const QUrl& url)
{
    // Qt's own hand-over prints the address when it finds no browser: it is not used. A browser named by the
    // environment is the program itself and runs on; xdg-open says whether a program took the address.
    const QString launcher = launcherFor(url);
    const QString address = url.toString(QUrl::FullyEncoded);
    const bool opened = launcher == QLatin1String("xdg-open") ? RunDesktopOpener(launcher, {address})
                                                               : StartDesktopProgram(launcher, {address});
    if (!opened) {
        MessageOK(kProductTitle, noProgramMessage(url));
        return false;
    }
    return true;
}

namespace {

// A character the mail program may meet in a plain address: letters and digits of any script, and the few
// marks that names and domains use. Anything else ("&", "'", "%", blanks, quotes) has a meaning to the
// composer or to the shell script that xdg-email is, and never belongs in an advisor's address.
bool plainAddressCharacter(QChar c, bool local)
{
    if (c.isLetterOrNumber())
        return true;
    if (c == QLatin1Char('.') || c == QLatin1Char('-'))
        return true;
    return local && (c == QLatin1Char('_') || c == QLatin1Char('+'));
}

bool plainLabel(const QString& label, bool local)
{
    if (label.isEmpty() || label.startsWith(QLatin1Char('.')) || label.endsWith(QLatin1Char('.')) ||
        label.contains(QStringLiteral("..")) || label.startsWith(QLatin1Char('-')))
        return false;
    if (!local)
        for (const QString& part : label.split(QLatin1Char('.')))
            if (part.startsWith(QLatin1Char('-')) || part.endsWith(QLatin1Char('-')))
                return false;
    return true;
}

QString withoutMailScheme(const QString& recipient)
{
    const QLatin1String scheme("mailto:");
    return recipient.startsWith(scheme, Qt::CaseInsensitive) ? recipient.mid(scheme.size()) : recipient;
}

} // namespace

QString MailRecipientProblem(const QString& recipient)
{
    const QString address = withoutMailScheme(recipient);
    if (recipient.startsWith(QLatin1Char('-')) || address.startsWith(QLatin1Char('-')))
        return QStringLiteral("it begins with \"-\", which the mail program would take for one of its options");
    const qsizetype query = recipient.indexOf(QLatin1Char('?'));
    if (query >= 0)
        return QStringLiteral("it carries mail headers (\"%1\"), which could attach files or change the message")
            .arg(recipient.mid(query));
    for (const QChar c : recipient)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return QStringLiteral("it holds a line break or another control character");
    if (recipient.isEmpty())
        return QString();
    const QString plain = QStringLiteral("a name, \"@\" and a domain, as in advisor@example.org");
    for (const QChar c : address)
        if (c != QLatin1Char('@') && !plainAddressCharacter(c, true))
            return QStringLiteral("it holds \"%1\", which no plain mail address has (%2)").arg(QString(c), plain);
    const QStringList parts = address.split(QLatin1Char('@'));
    if (parts.size() != 2 || !plainLabel(parts[0], true) || !plainLabel(parts[1], false))
        return QStringLiteral("it is not a plain mail address (%1)").arg(plain);
    for (const QChar c : parts[1])
        if (!plainAddressCharacter(c, false))
            return QStringLiteral("it holds \"%1\" in its domain, which no plain mail address has (%2)").arg(QString(c), plain);
    return QString();
}

QString MailRecipientAddress(const QString& recipient)
{
    return MailRecipientProblem(recipient).isEmpty() ? withoutMailScheme(recipient) : QString();
}

bool OpenDesktopAddress(const QUrl& url, const QString& title)
{
    DialogRequest request;
    request.kind = QStringLiteral("open-url");
    request.title = title;
    request.text = url.toString();
    request.defaultAnswer = true;
    if (const auto answer = DialogSeam::intercept(request)) {
        // A cancelled answer stands for a desktop where no program took the address.
        if (answer->cancelled)
            MessageOK(kProductTitle, noProgramMessage(url));
        return !answer->cancelled;
    }
    return LaunchDesktopAddress(url);
}

bool LaunchMailComposer(const QString& recipient, const QString& subject, const QString& body, const QString& attachment,
                        QString* failure)
{
    auto fail = [failure](const QString& why) {
        if (failure)
            *failure = why;
        return false;
    };
    // A recipient is an address, never an option of the composer nor headers of the mail.
    if (const QString problem = MailRecipientProblem(recipient); !problem.isEmpty())
        return fail(QStringLiteral("The recipient's address cannot be used: ") + problem);
    const QString composer = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (composer.isEmpty())
        return fail(QStringLiteral("No mail program was found on this computer (xdg-email of the xdg-utils package)"));
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject, QStringLiteral("--body"), body};
    if (!attachment.isEmpty())
        arguments << QStringLiteral("--attach") << attachment;
    // Only the plain address goes over: no scheme, nothing the composer could read as more than an address.
    if (const QString address = MailRecipientAddress(recipient); !address.isEmpty())
        arguments << address;
    // xdg-email returns once the composer has the mail; its exit code says whether it was refused.
    int code = 0;
    if (!RunDesktopOpener(composer, arguments, nullptr, &code))
        return fail(code == kOpenerNotStarted ? QStringLiteral("The mail program could not be started")
                                              : QStringLiteral("The mail program refused the message (code %1)").arg(code));
    return true;
}

bool OpenDocumentFile(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return false;
    // The absolute path begins with "/": xdg-open can take it neither for an option nor for an address.
    const QString absolute = info.absoluteFilePath();
    DialogRequest request;
    request.kind = QStringLiteral("open-document");
    request.text = absolute;
    request.defaultAnswer = true;
    if (const auto answer = DialogSeam::intercept(request))
        return !answer->cancelled;
    return RunDesktopOpener(QStringLiteral("xdg-open"), {absolute});
}

void SayDocumentSaved(const QString& title, const QString& text, const QString& kind, const QString& path)
{
    const QFileInfo info(path);
    const QString message = text + QStringLiteral("\n\nThe %1 was saved as %2").arg(kind, QDir::toNativeSeparators(info.absoluteFilePath()));
    const int openFolder = 0;
    if (DialogSeam::message(nullptr, title, message, {QStringLiteral("Open Folder"), QStringLiteral("OK")}, 1, 3) == openFolder)
        OpenDesktopAddress(QUrl::fromLocalFile(info.absolutePath()), title);
}

} // namespace qm
