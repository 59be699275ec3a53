// Addresses handed to the desktop: without a program to open them the user is told, and the address (which
// can carry a password) is never printed.
#include "qmtest.h"

#include "desktopaddress.h"

#include <QTemporaryDir>

using namespace qm::test;

namespace {
QStringList g_printed;
void capture(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_printed << text;
}
} // namespace

class DesktopAddressTest : public QmTest {};

TEST_F(DesktopAddressTest, NoBrowserSaysSoAndPrintsNothing)
{
    QTemporaryDir emptyPath;
    const QByteArray oldPath = qgetenv("PATH");
    const QByteArray oldBrowser = qgetenv("BROWSER");
    qputenv("PATH", emptyPath.path().toLocal8Bit());
    qunsetenv("BROWSER");
    g_printed.clear();
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    const bool opened =
        qm::LaunchDesktopAddress(QUrl(QStringLiteral("https://members.example.com/red_members.php?username=me&password=s3cret")));
    qInstallMessageHandler(previous);
    qputenv("PATH", oldPath);
    if (!oldBrowser.isEmpty())
        qputenv("BROWSER", oldBrowser);

    EXPECT_FALSE(opened);
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("frmMessageOK"));
    EXPECT_EQ(dialogs->last().text, qm::noBrowserMessage());
    EXPECT_FALSE(dialogs->last().text.contains(QStringLiteral("s3cret")));
    for (const QString& line : g_printed)
        EXPECT_FALSE(line.contains(QStringLiteral("s3cret"))) << line.toStdString();
    for (const QString& line : errorLogLines())
        EXPECT_FALSE(line.contains(QStringLiteral("s3cret"))) << line.toStdString();
}
