// Comma-separated files of the exports: quoted fields with the formula guard for names, amounts in their plain
// form, UTF-8 lines ended CR LF, and a failed file that leaves the earlier one alone.
#include "qmtest.h"

#include "convert/csvfile.h"

#include <QDir>
#include <QFile>

using qm::test::QmTest;

// Checks single fields first, as plain strings from CsvField and CsvAmount, and then whole files
// on disk through CsvFile. A CsvFile has to be opened, written line by line and committed, in that
// order; until the commit the target name keeps whatever it held before. The files lie in the
// test's own folder, and the finished bytes are compared raw, so encoding and line ends count too.
class CsvFileTest : public QmTest {
protected:
    // A file that cannot be opened reads as an empty array. The expected bytes in these tests are
    // not empty, so a missing file fails the comparison.
    QByteArray read(const QString& name)
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(CsvFileTest, FieldsAreQuotedAndNamesThatLookLikeFormulasAreDefused)
{
    // The guard puts an apostrophe inside the opening quote, and inner quotes are doubled. What
    // counts is the first character after leading white space: "a=b" and "  Flat 2" stay as they
    // are, while "   +1" is guarded and keeps its blanks.
    const struct {
        const char* in;
        qm::CsvGuard guard;
        const char* out;
    } cases[] = {
        {"Repairs", qm::CsvGuard::Formula, "\"Repairs\""},
        {"", qm::CsvGuard::Formula, "\"\""},
        {"Say \"hi\"", qm::CsvGuard::Formula, "\"Say \"\"hi\"\"\""},
        {"=SUM(A1)", qm::CsvGuard::Formula, "\"'=SUM(A1)\""},
        {"+44 20", qm::CsvGuard::Formula, "\"'+44 20\""},
        {"-rates", qm::CsvGuard::Formula, "\"'-rates\""},
        {"@home", qm::CsvGuard::Formula, "\"'@home\""},
        {"a=b", qm::CsvGuard::Formula, "\"a=b\""},
        // Blanks, tabs and line ends before the formula, and a leading tab or carriage return of its own.
        {" =SUM(A1)", qm::CsvGuard::Formula, "\"' =SUM(A1)\""},
        {"   +1", qm::CsvGuard::Formula, "\"'   +1\""},
        {"\t=1", qm::CsvGuard::Formula, "\"'\t=1\""},
        {"\r-2", qm::CsvGuard::Formula, "\"'\r-2\""},
        {"\n@x", qm::CsvGuard::Formula, "\"'\n@x\""},
        {"\tName", qm::CsvGuard::Formula, "\"'\tName\""},
        {"\rName", qm::CsvGuard::Formula, "\"'\rName\""},
        {"  Flat 2", qm::CsvGuard::Formula, "\"  Flat 2\""},
        {"   ", qm::CsvGuard::Formula, "\"   \""},
        {" =1", qm::CsvGuard::None, "\" =1\""},
        {"-3.25", qm::CsvGuard::None, "\"-3.25\""},
        {"=1", qm::CsvGuard::None, "\"=1\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qm::CsvField(QString::fromUtf8(c.in), c.guard), QString::fromUtf8(c.out)) << c.in;

    // Amounts get at most two decimals without trailing zeros, and a minus sign brings no
    // apostrophe. 0.125 is an exact tie and goes to the even digit, 0.12; -0.001 rounds to zero
    // and loses its sign.
    const struct {
        double amount;
        const char* out;
    } amounts[] = {{12.5, "\"12.5\""}, {100, "\"100\""}, {-3.25, "\"-3.25\""}, {0.125, "\"0.12\""}, {0.135, "\"0.14\""},
                   {-0.001, "\"0\""}, {1234567.891, "\"1234567.89\""}};
    for (const auto& a : amounts)
        EXPECT_EQ(qm::CsvAmount(a.amount), QString::fromUtf8(a.out)) << a.amount;
}

TEST_F(CsvFileTest, LinesAreUtf8EndedByCrLfAndAppearAtCommit)
{
    qm::CsvFile csv(path("out.csv"));
    ASSERT_TRUE(csv.Open()) << csv.ErrorString().toStdString();
    EXPECT_TRUE(csv.WriteFields({qm::CsvField(QStringLiteral("Café")), qm::CsvAmount(1.5)}));
    // An empty text still ends its line, which gives the second CR LF in a row in the expected
    // bytes.
    EXPECT_TRUE(csv.WriteLine(QString()));
    EXPECT_TRUE(csv.WriteLine(QStringLiteral("INCOME")));
    EXPECT_FALSE(QFile::exists(path("out.csv"))) << "nothing stands under the name before the commit";
    ASSERT_TRUE(csv.Commit());
    EXPECT_EQ(read("out.csv"), QByteArray("\"Caf\xc3\xa9\",\"1.5\"\r\n\r\nINCOME\r\n"));
}

TEST_F(CsvFileTest, AFileThatCannotBeWrittenSaysWhyAndKeepsTheEarlierOne)
{
    // A folder that already has the target's name makes Open fail whatever rights the user has.
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("taken.csv")));
    qm::CsvFile folderTarget(path("taken.csv"));
    EXPECT_FALSE(folderTarget.Open());
    EXPECT_FALSE(folderTarget.ErrorString().isEmpty());
    // After a failed Open the object can still be called: writing and committing answer false.
    EXPECT_FALSE(folderTarget.WriteLine(QStringLiteral("x")));
    EXPECT_FALSE(folderTarget.Commit());

    QFile earlier(path("old.csv"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("kept\r\n");
    earlier.close();
    {
        // The inner block destroys the object before the file is read back, so dropping it without
        // a commit is what gets tested.
        qm::CsvFile dropped(path("old.csv"));
        ASSERT_TRUE(dropped.Open());
        dropped.WriteLine(QStringLiteral("half"));
        // Never committed: the export stopped.
    }
    EXPECT_EQ(read("old.csv"), QByteArray("kept\r\n"));
}
