// Hands addresses and documents to the desktop's programs (see desktopaddress.h).
#include "desktopaddress.h"

#include "dialogs/messagedialogs.h"
#include "dialogseam.h"
#include "qmglobal.h"

#include <QCoreApplication>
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

constexpr int kComposerWaitMs = 3000;

} // namespace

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

bool LaunchDesktopAddress(const QUrl& url)
{
    // Qt's own hand-over prints the address when it finds no browser: it is not used.
    if (!StartDesktopProgram(launcherFor(url), {url.toString(QUrl::FullyEncoded)})) {
        MessageOK(kProductTitle, noBrowserMessage());
        return false;
    }
    return true;
}

QString MailRecipientProblem(const QString& recipient)
{
    if (recipient.startsWith(QLatin1Char('-')))
        return QStringLiteral("it begins with \"-\", which the mail program would take for one of its options");
    const qsizetype query = recipient.indexOf(QLatin1Char('?'));
    if (query >= 0)
        return QStringLiteral("it carries mail headers (\"%1\"), which could attach files or change the message")
            .arg(recipient.mid(query));
    for (const QChar c : recipient)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return QStringLiteral("it holds a line break or another control character");
    return QString();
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
    if (!recipient.isEmpty())
        arguments << recipient;
    // xdg-email returns once the composer has the mail; its exit code says whether it was refused. A composer
    // that keeps it waiting longer has the mail and is left running.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(composer);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted(5000)) {
        delete process;
        return fail(QStringLiteral("The mail program could not be started"));
    }
    if (!process->waitForFinished(kComposerWaitMs)) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool handedOver = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    const int code = process->exitCode();
    delete process;
    if (!handedOver)
        return fail(QStringLiteral("The mail program refused the message (code %1)").arg(code));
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
    return StartDesktopProgram(QStringLiteral("xdg-open"), {absolute});
}

} // namespace qm
