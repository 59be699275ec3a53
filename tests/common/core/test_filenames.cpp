// Names of files the program writes: a free name in a folder, and texts from records made fit for a name.
#include "qmtest.h"

#include "filenames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

TEST_F(FileNamesTest, PlainNamePartsDropSlashesControlAndFormatCharacters)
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
        // Format characters would make the name read otherwise than it is (the override shows what follows it
        // backwards).
        {"Rent\u202Excod.docx", "Rentxcod.docx"},
        {"\u200EAnn\u200B Shaw\uFEFF\u2066", "Ann Shaw"},
        {"Line\u2028Two\u2029", "LineTwo"},
        {"Tag\U000E0041\U000E007F", "Tag"},
        {"Caf\u00E9 \U0001F600", "Caf\u00E9 \U0001F600"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qm::PlainFileNamePart(QString::fromUtf8(c.text)), QString::fromUtf8(c.plain)) << c.text;
}

// Names past the file system's 255 bytes: cut before the extension (never inside a character), with room for
// the number; texts cut to a number of bytes lose no half character and no trailing blank or dot.
TEST_F(FileNamesTest, ANameTooLongIsCutBeforeItsExtensionAndItsNumber)
{
    const QString dir = path(QStringLiteral("long"));
    QDir().mkpath(dir);
    const QString base = QString(300, QChar(0x00E9)); // 600 bytes
    const QString first = qm::FreeFileName(dir, base + QStringLiteral(".docx"));
    const QString name = QFileInfo(first).fileName();
    EXPECT_LE(name.toUtf8().size(), qm::kMaxFileNameBytes);
    EXPECT_TRUE(name.endsWith(QStringLiteral(".docx")));
    QFile f(first);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << "the file system takes the name";
    f.close();
    const QString second = QFileInfo(qm::FreeFileName(dir, base + QStringLiteral(".docx"))).fileName();
    EXPECT_LE(second.toUtf8().size(), qm::kMaxFileNameBytes);
    EXPECT_TRUE(second.endsWith(QStringLiteral(" (2).docx"))) << second.toStdString();

    const struct {
        QString text;
        int bytes;
        QString cut;
    } cases[] = {
        {QStringLiteral("Letter"), 10, QStringLiteral("Letter")},
        {QStringLiteral("Letter"), 3, QStringLiteral("Let")},
        {QStringLiteral("ab") + QChar(0x00E9), 3, QStringLiteral("ab")},
        {QStringLiteral("a") + QStringLiteral("\U0001F600"), 4, QStringLiteral("a")},
        {QStringLiteral("a") + QStringLiteral("\U0001F600"), 5, QStringLiteral("a\U0001F600")},
        {QStringLiteral("Flat 2. North"), 8, QStringLiteral("Flat 2")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qm::CutToBytes(c.text, c.bytes), c.cut) << c.text.toStdString() << " " << c.bytes;
}
