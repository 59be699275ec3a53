// OLE dates, colours, text files, the clock and the dialog seam.
#include "qmtest.h"

#include "clock.h"
#include "dialogseam.h"
#include "factory.h"
#include "oledate.h"
#include "qmglobal.h"
#include "textfile.h"
#include "visual.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <QDir>

using namespace qm::test;

TEST(OleDate, KnownDaysAndTimes)
{
    EXPECT_DOUBLE_EQ(qm::toOleDate(QDate(1899, 12, 30)), 0.0);
    EXPECT_DOUBLE_EQ(qm::toOleDate(QDate(1900, 1, 1)), 2.0);
    EXPECT_DOUBLE_EQ(qm::toOleDate(QDate(2024, 2, 29)), 45351.0);
    EXPECT_DOUBLE_EQ(qm::toOleDate(QDateTime(QDate(2024, 2, 29), QTime(18, 0))), 45351.75);
    EXPECT_EQ(qm::fromOleDate(45351.75), QDateTime(QDate(2024, 2, 29), QTime(18, 0)));
    EXPECT_EQ(qm::fromOleDate(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_FALSE(qm::oleDateToDate(0).isValid());
    for (double d : {1.0, 36526.5, 45351.999988426}) {
        EXPECT_NEAR(qm::toOleDate(qm::fromOleDate(d)), d, 1e-8);
    }
    // The day alone is the day of the full date, also where the time rounds up to midnight.
    for (double d : {1.0, 38051.0, 45351.75, 45351.9999999999, -1.25, -0.9999999999, 2958465.5})
        EXPECT_EQ(qm::oleDateToDate(d), qm::fromOleDate(d).date()) << d;
    // Date fields as the recordset hands them.
    EXPECT_EQ(qm::dateFromField(45351.75), QDateTime(QDate(2024, 2, 29), QTime(18, 0)));
    EXPECT_EQ(qm::dateFromField(QDate(2004, 3, 5)), QDate(2004, 3, 5).startOfDay());
    for (const QVariant& none : {QVariant(), QVariant(0.0), QVariant(QStringLiteral("soon")), QVariant::fromValue(nullptr)})
        EXPECT_FALSE(qm::dateFromField(none).isValid());
}

// A number in a date column that lies outside the dates the program shows (a damaged or foreign file) is no
// date, whichever way it is read; the first and last days still are dates.
TEST(OleDate, NumbersOutsideTheShownDatesAreNoDate)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (double far : {1e300, -1e300, 9.3e18, -9.3e18, 2958466.0, -657435.0, 1e10, inf, -inf, std::nan("")}) {
        EXPECT_FALSE(qm::fromOleDate(far).isValid()) << far;
        EXPECT_FALSE(qm::oleDateToDate(far).isValid()) << far;
        EXPECT_FALSE(qm::dateFromField(far).isValid()) << far;
    }
    EXPECT_EQ(qm::oleDateToDate(2958465.0), QDate(9999, 12, 31));
    EXPECT_EQ(qm::fromOleDate(2958465.5), QDateTime(QDate(9999, 12, 31), QTime(12, 0)));
    EXPECT_EQ(qm::oleDateToDate(-657434.0), QDate(100, 1, 1));
    EXPECT_EQ(qm::fromOleDate(-657434.5), QDateTime(QDate(100, 1, 1), QTime(12, 0)));
}

TEST(Visual, ColoursAreBlueGreenRed)
{
    EXPECT_EQ(qm::colorFromVb(0xB7D4E6), QColor(230, 212, 183));
    EXPECT_EQ(qm::colorToVb(QColor(230, 212, 183)), 0xB7D4E6);
    EXPECT_EQ(qm::colorFromVb(0xE0E0E0), QColor(224, 224, 224));
}

TEST(TextFile, LinesEndAtCrLfOrCrLf)
{
    EXPECT_EQ(qm::splitLines(QStringLiteral("a\r\nb\rc\nd")), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(qm::splitLines(QStringLiteral("a\n\nb\n")), (QStringList{"a", "", "b"}));
    EXPECT_EQ(qm::decodeText(QByteArray("\xEF\xBB\xBFM\xC3\xBCller")), QStringLiteral("M\u00fcller"));
    EXPECT_EQ(qm::decodeText(QByteArray("M\xFCller")), QStringLiteral("M\u00fcller"));
}

TEST(Clock, CanBeFixedAndReleased)
{
    const QDateTime when(QDate(2024, 1, 31), QTime(9, 0));
    qm::Clock::setNow(when);
    EXPECT_EQ(qm::Clock::today(), QDate(2024, 1, 31));
    qm::Clock::reset();
    EXPECT_NE(qm::Clock::today(), QDate(2024, 1, 31));
}

TEST(DialogSeam, ScriptedAnswersComeInOrderThenDefaults)
{
    ScriptedDialogs dialogs;
    dialogs.push(1);
    const QStringList buttons{QStringLiteral("Yes"), QStringLiteral("No")};
    EXPECT_EQ(qm::DialogSeam::message(nullptr, QStringLiteral("T"), QStringLiteral("?"), buttons, 0), 1);
    EXPECT_EQ(qm::DialogSeam::message(nullptr, QStringLiteral("T"), QStringLiteral("?"), buttons, 0), 0);
    EXPECT_EQ(dialogs.count(), 2);
    dialogs.pushCancel();
    EXPECT_TRUE(qm::DialogSeam::openFileName(nullptr, QStringLiteral("Open"), QString(), QStringLiteral("*.mdb")).isEmpty());
}

namespace {
class Widget : public QObject {
};
} // namespace

TEST(ComponentFactory, CreatesRegisteredClassesOnly)
{
    qm::ComponentFactory::registerClass(QStringLiteral("Test.clsThing"), [] { return new Widget; });
    std::unique_ptr<QObject> o(qm::ComponentFactory::create(QStringLiteral("test.CLSTHING")));
    EXPECT_NE(o, nullptr);
    EXPECT_EQ(qm::ComponentFactory::create(QStringLiteral("Test.clsMissing")), nullptr);
}

TEST(DataFilePassword, ComesFromTheSettingWithItsDefault)
{
    qunsetenv("QM_DATAFILE_PASSWORD");
    EXPECT_EQ(qm::dataFilePassword().size(), 20);
    qputenv("QM_DATAFILE_PASSWORD", "other");
    EXPECT_EQ(qm::dataFilePassword(), QStringLiteral("other"));
    qunsetenv("QM_DATAFILE_PASSWORD");
}

// The line reader gives the same lines as a whole-file split, whatever the chunk boundaries (a CR LF split
// across two reads is one end), decodes each line on its own and cuts an endless line.
TEST(TextFile, LineReaderReadsLineByLine)
{
    QByteArray bytes = "\xEF\xBB\xBF" "first\r\n";
    bytes += QByteArray(256 * 1024 - bytes.size() - 1, 'a') + "\r\nnext\rCaf\xC3\xA9\nZo\xEB\n\nlast";
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    qm::TextLineReader reader(buffer);
    QStringList lines;
    QString line;
    while (reader.next(line))
        lines << line;
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("first"));
    EXPECT_EQ(lines[1].size(), 256 * 1024 - 11);
    EXPECT_EQ(lines[2], QStringLiteral("next"));
    EXPECT_EQ(lines[3], QStringLiteral("Caf\u00e9"));       // UTF-8
    EXPECT_EQ(lines[4], QStringLiteral("Zo\u00eb"));        // Latin-1, on its own line only
    EXPECT_EQ(lines[5], QString());
    EXPECT_EQ(lines[6], QStringLiteral("last"));
    EXPECT_EQ(reader.percent(), 100);
    EXPECT_EQ(qm::decodeLines(bytes), lines);

    QByteArray endless(1000, 'x');
    QBuffer longBuffer(&endless);
    ASSERT_TRUE(longBuffer.open(QIODevice::ReadOnly));
    qm::TextLineReader cut(longBuffer, 100);
    QByteArray raw;
    ASSERT_TRUE(cut.nextRaw(raw));
    EXPECT_EQ(raw.size(), 101);
    EXPECT_FALSE(cut.nextRaw(raw));
    EXPECT_EQ(qm::visibleText(QStringLiteral("a\tb\x01")), QStringLiteral("a\\tb\\x01"));
}

TEST(TestDataFolder, AMissingFolderIsNamedInTheSkipMessage)
{
    // What a fresh clone's tests say when the files of other programs are not beside the repository.
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QByteArray saved = qgetenv("QM_TESTDATA_DIR");
    qputenv("QM_TESTDATA_DIR", data.path().toLocal8Bit());
    const QString said = qm::test::missingTestData(QStringLiteral("realworld/qif"));
    EXPECT_TRUE(said.startsWith(QStringLiteral("skipped: the test data folder ") + data.path() + QStringLiteral("/realworld/qif is missing")))
        << said.toStdString();
    ASSERT_TRUE(QDir(data.path()).mkpath(QStringLiteral("realworld/qif")));
    EXPECT_EQ(qm::test::missingTestData(QStringLiteral("realworld/qif")), QString());
    if (saved.isEmpty())
        qunsetenv("QM_TESTDATA_DIR");
    else
        qputenv("QM_TESTDATA_DIR", saved);
}
