// Hands addresses to the desktop's programs (see desktopaddress.h).
#include "desktopaddress.h"

#include "dialogs/messagedialogs.h"
#include "qmglobal.h"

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
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

} // namespace

QString noBrowserMessage()
{
    return QStringLiteral("No program was found on this computer to open the page (a web browser, or xdg-open of the "
                          "xdg-utils package). Install one, then try again.");
}

bool LaunchDesktopAddress(const QUrl& url)
{
    const QString launcher = launcherFor(url);
    // Qt's own hand-over prints the address when it finds no browser: it is not used.
    if (launcher.isEmpty() || !QProcess::startDetached(launcher, {url.toString(QUrl::FullyEncoded)})) {
        MessageOK(kProductTitle, noBrowserMessage());
        return false;
    }
    return true;
}

} // namespace qm
