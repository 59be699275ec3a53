// Names of files the program writes: a free name in a folder, and texts from records made fit for a name.
#include "qmtest.h"

#include "filenames.h"

#include <QDir>
#include <QFile>

using namespace qm::test;

class FileNamesTest : public QmTest {};

TEST_F(FileNamesTest, AFreeNameCountsOnBeforeTheExtension)
{
    const QString dir = path(QStringLiteral("docs"));
    QDir().mkpath(dir);
    auto touch = [&](const QString& name) { QFile f(dir + QLatin1Char('/') + name); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); };
    EXPECT_EQ(qm::FreeFileName(dir, QStringLiteral("Letter - Ann.docx")), dir + QStringLiteral("/Letter - Ann.docx"));
    touch(QStringLiteral("Letter - Ann.docx"));
    EXPECT_EQ(qm::FreeFileName(dir + QLatin1Char('/'), QStringLiteral("Letter - Ann.docx")), dir + QStringLiteral("/Letter - Ann (2).docx"));
    touch(QStringLiteral("Letter - Ann (2).docx"));
    EXPECT_EQ(qm::FreeFileName(dir, QStringLiteral("Letter - Ann.docx")), dir + QStringLiteral("/Letter - Ann (3).docx"));
    // The last extension only; no extension, and a leading dot that names none.
    touch(QStringLiteral("A. Shaw.odt"));
    EXPECT_EQ(qm::FreeFileName(dir, QStringLiteral("A. Shaw.odt")), dir + QStringLiteral("/A. Shaw (2).odt"));
    touch(QStringLiteral("notes"));
    EXPECT_EQ(qm::FreeFileName(dir, QStringLiteral("notes")), dir + QStringLiteral("/notes (2)"));
    touch(QStringLiteral(".profile"));
    EXPECT_EQ(qm::FreeFileName(dir, QStringLiteral(".profile")), dir + QStringLiteral("/.profile (2)"));
    // A folder or a dangling link of that name takes it too.
    QDir().mkpath(dir + QStringLiteral("/taken.docx"));
    EXPECT_EQ(qm::FreeFileName(dir, QStringLiteral("taken.docx")), dir + QStringLiteral("/taken (2).docx"));
    QFile::link(dir + QStringLiteral("/nowhere"), dir + QStringLiteral("/link.docx"));
    EXPECT_EQ(qm::FreeFileName(dir, QStringLiteral("link.docx")), dir + QStringLiteral("/link (2).docx"));
}

TEST_F(FileNamesTest, PlainNamePartsDropSlashesAndControlCharacters)
{
    const struct {
        const char* text;
        const char* plain;
    } cases[] = {
        {"Ann Shaw", "Ann Shaw"},
        {"../../etc/passwd", "....etcpasswd"},
        {" A & B <Ltd>\n", "A & B <Ltd>"},
        {"Tab\there\r", "Tabhere"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qm::PlainFileNamePart(QString::fromUtf8(c.text)), QString::fromUtf8(c.plain)) << c.text;
}
