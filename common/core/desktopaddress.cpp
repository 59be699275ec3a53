// Hands addresses and documents to the desktop's programs (see desktopaddress.h).
#include "desktopaddress.h"

#include "dialogs/messagedialogs.h"
#include "dialogseam.h"
#include "qmglobal.h"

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
