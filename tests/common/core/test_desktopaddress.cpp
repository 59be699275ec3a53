// Addresses handed to the desktop: without a program to open them the user is told, and the address (which
// can carry a password) is never printed.
#include "qmtest.h"

#include "desktopaddress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// A program started for the desktop gets each argument whole: blanks, dashes and shell syntax stay text.
TEST_F(DesktopAddressTest, ProgramsGetTheirArgumentsWhole)
{
    const QString script = path(QStringLiteral("echoargs"));
    const QString out = path(QStringLiteral("args.txt"));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > '%1'\n").arg(out).toUtf8());
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", folder().toLocal8Bit() + ':' + oldPath);
    EXPECT_TRUE(qm::StartDesktopProgram(QStringLiteral("echoargs"), {QStringLiteral("a b"), QStringLiteral("--x"), QStringLiteral("$(touch y)")}));
    qputenv("PATH", oldPath);
    ASSERT_TRUE(waitFor([&] { return QFileInfo(out).size() > 0; }));
    QFile result(out);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll(), QByteArrayLiteral("a b|--x|$(touch y)|"));
    EXPECT_FALSE(qm::StartDesktopProgram(QStringLiteral("no-such-program-here"), {}));
}

// A document is offered to the seam by its absolute path; only regular files are opened, and without a program
// the answer is false and nothing is shown.
TEST_F(DesktopAddressTest, DocumentsOpenThroughTheSeamOrSayFalseQuietly)
{
    const QString document = path(QStringLiteral("-letter.docx"));
    {
        QFile f(document);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder());
    EXPECT_TRUE(qm::OpenDocumentFile(QStringLiteral("-letter.docx")));
    QDir::setCurrent(before);
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("open-document"));
    EXPECT_EQ(dialogs->last().text, QFileInfo(document).absoluteFilePath()) << "a name starting with '-' goes as a path";

    dialogs->pushCancel();
    EXPECT_FALSE(qm::OpenDocumentFile(document)) << "a refused hand-over";
    EXPECT_FALSE(qm::OpenDocumentFile(path(QStringLiteral("missing.docx"))));
    EXPECT_FALSE(qm::OpenDocumentFile(folder()));
    EXPECT_FALSE(qm::OpenDocumentFile(QString()));
    EXPECT_EQ(dialogs->count(), 2);

    // No seam answer and no xdg-open: false, without a message.
    QTemporaryDir emptyPath;
    const QByteArray oldPath = qgetenv("PATH");
    const QByteArray unattended = qgetenv("QM_UNATTENDED");
    qputenv("PATH", emptyPath.path().toLocal8Bit());
    qunsetenv("QM_UNATTENDED");
    qm::DialogSeam::setAnswerer({});
    const bool opened = qm::OpenDocumentFile(document);
    qputenv("PATH", oldPath);
    qputenv("QM_UNATTENDED", unattended);
    dialogs = std::make_unique<ScriptedDialogs>();
    EXPECT_FALSE(opened);
    EXPECT_EQ(dialogs->count(), 0);
}
