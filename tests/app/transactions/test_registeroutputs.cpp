// The register's export of an account to a comma-separated file and its printed receipt, on a loaded main
// window: the columns and their order, what is and is not a line, quotes inside values, the message, a
// cancelled dialog; the receipt read back from a PDF.
#include "childkill.h"
#include "entryfixture.h"

#include "charts/qmchart.h"
#include "controls/vbuflattextbutton.h"
#include "transactions/registeroutputs.h"

#include <QTest>
#include <QValueAxis>

#include <QFile>
#include <QFileDevice>
#include <QProcess>
#include <QStandardPaths>

using namespace qm::transactions;
using namespace qm::transactions::test;

namespace {

// Splits CSV text (RFC 4180: quoted fields, doubled quotes, CR LF line ends) into records of fields.
QList<QStringList> parseCsv(const QString& text)
{
    // A record is added to the result when its CR LF is met, so text after the last line end is
    // dropped. The record counts checked below therefore also require the exported file to end its
    // last line.
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes, two quotes in a row stand for one character of the value, and the
            // extra step skips the second. The file text "Say ""hi"", ok" is read back as Say
            // "hi", ok; the comma is kept because quoted is still true.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                // A single quote closes the field but does not store it; the comma or line end
                // that follows does that, so an empty quoted field still counts as a column.
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record << field;
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // CR and LF end a record just as a pair and outside quotes. A lone one falls through
            // to the last branch and stays in the field, where a comparison with the expected text
            // shows it.
            record << field;
            records << record;
            record.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return records;
}

// Adds reading back the written file to the entry fixture, whose loaded page, scripted dialogs and
// row helpers the tests use.
class OutputsTest : public EntryTest {
protected:
    QString readFile(const QString& name)
    {
        // The file is opened without the Text flag, so CR LF arrives untouched for parseCsv. A
        // file that cannot be opened gives an empty string, which parses to no records and fails
        // the size checks.
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(OutputsTest, ExportWritesOneQuotedLinePerTopLevelRow)
{
    // The first argument is the transaction type, exported as "Money in" for 2 and "Money out" for
    // 3; then come the amount, the category and the date.
    const int rent = row(2, 500, 12, QDate(2026, 1, 5));
    exec("UPDATE tblTransactions SET Notes=?, Ref='R1', Invoice='INV7', Flagged=-1, SubcategoryID=1 WHERE TransactionID=?",
         {QStringLiteral("Say \"hi\", ok"), rent});
    // A split: the parent has category -2 and SpID -1, and its child carries the parent's id in
    // SpID. The parent is exported with an empty category and the child is left out, or the 120
    // would appear twice.
    const int parent = row(3, 120, -2, QDate(2026, 1, 6));
    exec("UPDATE tblTransactions SET SpID=-1, Invoice='' WHERE TransactionID=?", {parent});
    const int child = row(3, 120, 2, QDate(2026, 1, 6));
    exec("UPDATE tblTransactions SET SpID=? WHERE TransactionID=?", {parent, child});
    row(3, 40, 2, QDate(2026, 1, 7));
    row(3, 40, 2, QDate(2026, 1, 7));
    row(2, 999, 12, QDate(2026, 1, 7), 22); // another account

    const QString file = path("out.csv");
    // The answer has to be queued before Export, which asks for the path while it runs. The file
    // dialog is then the first request and the closing message the last.
    dialogs->push(file);
    EXPECT_EQ(page->Export(), 0);
    EXPECT_EQ(dialogs->requests().first().title, "Select Path and Enter Filename");
    EXPECT_EQ(dialogs->last().title, "Finished");
    EXPECT_EQ(dialogs->last().text, "The export task completed successfully. 4 records were exported.");

    const QString text = readFile(file);
    // The header is checked on the raw text because parseCsv would hide missing quotes or a
    // different line end.
    EXPECT_TRUE(text.startsWith("\"TransactionDate\",\"Amount\",\"VAT\",\"Category\",\"Subcategory\",\"InformationOnly\","
                                "\"UnConfirmed\",\"Flagged\",\"Notes\",\"Ref\",\"Invoice\",\"Type\"\r\n"))
        << text.toStdString();
    const QList<QStringList> records = parseCsv(text);
    // One header and four lines: the rent, the split parent and the two equal rows. The split's
    // child and the row on account 22 are not among them.
    ASSERT_EQ(records.size(), 5);
    // The name is read from the data, so the expectation does not depend on how the subcategory is
    // worded there.
    const QString subcategory = scalar("SELECT Display FROM tblSubcategory WHERE SubcategoryID=1").toString();
    EXPECT_EQ(records[1], (QStringList{"05/01/2026", "500", "0", "Rent", subcategory, "False", "False", "True", "Say \"hi\", ok", "R1",
                                       "INV7", "Money in"}));
    EXPECT_EQ(records[2], (QStringList{"06/01/2026", "120", "0", "", "", "False", "False", "False", "", "", "", "Money out"}));
    // Two identical rows stay two lines.
    EXPECT_EQ(records[3], records[4]);
    // Equality alone would also hold for two equally wrong lines, so the amount is pinned as well.
    EXPECT_EQ(records[3][1], "40");
}

TEST_F(OutputsTest, ExportedTextsThatLookLikeFormulasAreDefusedButAmountsAreNot)
{
    // The amount is negative on purpose: -40 also starts with a character that can open a formula,
    // yet must stay a plain number. The three texts starting with =, + and @ get an apostrophe in
    // front.
    const int refund = row(2, -40, 12, QDate(2026, 1, 5));
    exec("UPDATE tblTransactions SET Notes='=HYPERLINK(\"x\")', Ref='+44', Invoice='@1' WHERE TransactionID=?", {refund});
    const QString file = path("formula.csv");
    dialogs->push(file);
    EXPECT_EQ(page->Export(), 0);
    const QList<QStringList> records = parseCsv(readFile(file));
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1][1], "-40");
    // Fields 8, 9 and 10 are Notes, Ref and Invoice in the header's order.
    EXPECT_EQ(records[1][8], "'=HYPERLINK(\"x\")");
    EXPECT_EQ(records[1][9], "'+44");
    EXPECT_EQ(records[1][10], "'@1");
}

TEST_F(OutputsTest, ExportCancelledOrWithoutAnAccount)
{
    row(2, 500, 12, QDate(2026, 1, 5));
    dialogs->pushCancel();
    // Cancelling is not an error: the result is 0, as after a finished export, and the absence of
    // a message and of a file tells the two apart.
    EXPECT_EQ(page->Export(), 0);
    EXPECT_EQ(dialogs->count(), 1); // the file dialog only: no message
    EXPECT_TRUE(QDir(folder()).entryList({"*.csv"}).isEmpty());

    EXPECT_EQ(page->Export(22), 0); // an account given is exported even when another is shown
    frmUserTransactions noAccount; // a register that shows no account yet
    // Counted after the export of account 22, so that the comparison below concerns the register
    // without an account alone. That one returns 3 before opening a dialog.
    const int asked = dialogs->count();
    EXPECT_EQ(noAccount.Export(), 3);
    EXPECT_EQ(dialogs->count(), asked);
}

TEST_F(OutputsTest, TheSideBarLinksRunExportAndReceipt)
{
    const int id = row(2, 500, 12, QDate(2026, 1, 5));
    // The row was written straight to the database, so the grid has to be reloaded before the row
    // can be found and selected in it.
    page->RefreshData();
    page->SelectGridRow(gridRowOf(id));
    // A cancelled dialog is enough here: its title or kind shows which action the link reached,
    // and nothing is written or printed.
    dialogs->pushCancel();
    window->NavBar("Transactions")->lblSideBarActions_Click(2); // "Export transactions"
    EXPECT_EQ(dialogs->last().title, "Select Path and Enter Filename");
    dialogs->pushCancel();
    window->NavBar("Transactions")->lblSideBarActions_Click(5); // "Print receipt for income"
    EXPECT_EQ(dialogs->last().kind, "printer-dialog");
}

TEST_F(OutputsTest, ExportThatCannotWriteItsFileSaysSo)
{
    row(2, 500, 12, QDate(2026, 1, 5));
    // A folder with the chosen name makes opening the file fail for any user, whatever the
    // permissions. Export still returns 0, so the message is what reports the failure.
    QDir(folder()).mkdir("taken.csv");
    dialogs->push(path("taken.csv"));
    EXPECT_EQ(page->Export(), 0);
    EXPECT_EQ(dialogs->last().title, "Error");
    EXPECT_TRUE(dialogs->last().text.startsWith("There was a problem creating the new file. The error returned was: "));
}

// An export is never written into the file it replaces: killed half way, the earlier export stays whole; in a
// folder that takes no new file (a plain user's read-only folder holding a writable earlier export) it says
// why it cannot write and leaves the earlier file alone; a whole export then replaces it.
TEST_F(OutputsTest, AnExportNeverWritesIntoTheEarlierFile)
{
    // One statement writes 2000 rows with the amounts 1 to 2000. At roughly 100 bytes a line the
    // export is about 200,000 bytes, far beyond the 32 * 1024 = 32,768 passed to the child runs,
    // so the kill falls in the middle.
    exec("INSERT INTO tblTransactions (AccountID, Type, Amount, TransactionDate, CategoryID, SubcategoryID, CounterpartyID, SpID, Notes) "
         "SELECT ?, 2, i, ?, 12, -1, -1, 0, 'Rent received for the flat' FROM "
         "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) SELECT i FROM n)",
         {kAccount, qm::toOleDate(QDate(2026, 1, 5))});
    const QByteArray earlier = QByteArray("\"Earlier\",\"export\"\r\n").repeated(10);
    // The file itself is made writable for everybody, so in the read-only folder it is the folder
    // that stands in the way and not the file. A failed ASSERT_TRUE leaves just this lambda; the
    // byte comparisons would then fail in turn.
    auto writeEarlier = [&](const QString& file) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(earlier);
        f.close();
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                        QFileDevice::ReadOther | QFileDevice::WriteOther);
    };
    // An unreadable or missing file gives empty bytes, which differ from the earlier content, so a
    // lost file fails the comparison too.
    auto bytesOf = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QString file = path("books.csv");
    writeEarlier(file);
    const qm::test::ChildEnd killed = qm::test::RunInChildKilledWhileWriting(32 * 1024, [&] {
        dialogs->push(file);
        page->Export();
        return 0;
    });
    EXPECT_TRUE(killed.killed) << "the export was to be killed half way";
    EXPECT_EQ(bytesOf(file), earlier);

    // The read-only folder, as a plain user meets it.
    const QString readOnly = path("readonly");
    ASSERT_TRUE(QDir().mkpath(readOnly));
    writeEarlier(readOnly + "/books.csv");
    const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    // The parent folder must stay open to reading and entering by other users, or a plain user
    // could not reach the folder inside it.
    QFile::setPermissions(folder(), open);
    // Write permission bits do not hold root back, and for a plain user the folder's missing group
    // and other write bits are enough when root owns it. When the test runs as a plain user, that
    // user owns the folder, so the owner's bit has to go as well.
    QFile::setPermissions(readOnly, ::geteuid() == 0 ? open : open & ~QFileDevice::WriteOwner);
    const qm::test::ChildEnd refused = qm::test::RunInChildKilledWhileWriting(
        32 * 1024,
        [&] {
            dialogs->push(readOnly + "/books.csv");
            page->Export();
            const QString said = dialogs->last().text;
            // The verdict travels back as the child's exit code: 0 when the message holds all four
            // phrases, 1 otherwise.
            return said.startsWith("There was a problem creating the new file.") && said.contains("books.csv cannot be written") &&
                           said.contains("does not let a new file be made") && said.contains("the earlier file is left as it was")
                       ? 0
                       : 1;
        },
        true);
    // Restored before the checks, since files in a folder without write permission could not be
    // removed afterwards.
    QFile::setPermissions(readOnly, open | QFileDevice::WriteOwner);
    // Writing over the earlier file would have passed the same 32,768 limit and been killed, so a
    // child that ends by itself shows that the export was not written there.
    EXPECT_FALSE(refused.killed) << "nothing is written in place";
    EXPECT_EQ(refused.exitCode, 0) << "the message says why";
    EXPECT_EQ(bytesOf(readOnly + "/books.csv"), earlier);

    dialogs->push(file);
    EXPECT_EQ(page->Export(), 0);
    const QList<QStringList> records = parseCsv(readFile(file));
    // The header and 2000 lines. Amounts rise in the order of insertion, so a last amount of 2000
    // shows that the end of the export arrived too.
    ASSERT_EQ(records.size(), 2001);
    EXPECT_EQ(records.last()[1], "2000");
}

TEST_F(OutputsTest, ChartMonthsCountReceiptsAndPaymentsOfTopLevelRows)
{
    row(2, 500, 12, QDate(2026, 1, 5));
    // The last argument is the part of the day, 0.75 being 18:00, so a payment late on the closing
    // day must still count. Its 120.40 is expected as 120.
    row(3, 120.40, 2, QDate(2026, 1, 31), kAccount, 0.75);
    const int info = row(2, 1000, 12, QDate(2026, 1, 6));
    // Rows marked as information only are left out: January's income is 500 and not 1500. The rows
    // of types 6 and 4 below do not count either.
    exec("UPDATE tblTransactions SET InformationOnly=-1 WHERE TransactionID=?", {info});
    row(6, 5000, 435, QDate(2026, 1, 7));
    row(4, 700, 1, QDate(2026, 1, 8));
    row(2, 10, 12, QDate(2025, 12, 31), kAccount, 0.9); // late on the last day of last month
    // The split parent's 300 counts and its parts of 200 and 100 do not, or November would show
    // 600.
    const int parent = row(2, 300, -2, QDate(2025, 11, 15));
    exec("UPDATE tblTransactions SET SpID=-1 WHERE TransactionID=?", {parent});
    for (double part : {200.0, 100.0}) {
        const int child = row(2, part, 12, QDate(2025, 11, 15));
        exec("UPDATE tblTransactions SET SpID=? WHERE TransactionID=?", {parent, child});
    }
    row(2, 77, 12, QDate(2024, 12, 31)); // before the first month
    row(2, 88, 12, QDate(2026, 1, 10), 22); // another account

    // Thirteen months end with the month of the given date: index 12 is January 2026, 11 December,
    // 10 November and 0 January 2025.
    const QList<ChartMonth> months = ChartMonths(db, kAccount, QDate(2026, 1, 31));
    ASSERT_EQ(months.size(), 13);
    EXPECT_EQ(months[0].label, "Jan 25");
    EXPECT_EQ(months[12].label, "Jan 26");
    EXPECT_EQ(months[12].income, 500);
    EXPECT_EQ(months[12].outgoings, 120);
    EXPECT_EQ(months[11].income, 10);
    EXPECT_EQ(months[10].income, 300);
    // Indexes 0 to 9, January to October 2025, must be empty. The 77 dated one day before the
    // first month would show up here if it were let in.
    double rest = 0;
    for (int i = 0; i < 10; ++i)
        rest += months[i].income + months[i].outgoings;
    EXPECT_EQ(rest, 0);
    EXPECT_EQ(db.CurrentRecordset(), 2);

    auto money = [this](double v) { return rates.FormatInCurrency(v, 24, 0); };
    // Series 1 is the outgoings. The tip shows the point's own value and the gap between the two
    // series: 500 - 120 = 380.
    EXPECT_EQ(ChartPointTip(months, 1, 12, QDate(2026, 1, 31), money), "Jan 2026: £120 (£380 difference)");
    EXPECT_EQ(ChartPointTip(months, 0, 10, QDate(2026, 1, 31), money), "Nov 2025: £300 (£300 difference)");

    // With no account every account counts, each holding's rows converted into the home currency.
    exec("UPDATE tblProperties SET Currency=14 WHERE TransactionAccountID=22");
    const QList<ChartMonth> every = ChartMonths(db, 0, QDate(2026, 1, 31), [](double amount, int currency) {
        return currency == 14 ? amount * 2 : amount;
    });
    ASSERT_EQ(every.size(), 13);
    EXPECT_EQ(every[12].label, "Jan 26");
    // Account 22 now belongs to a holding in currency 14, which the test's converter doubles, so
    // its 88 adds 176 to the 500 and gives 676.
    EXPECT_EQ(every[12].income, 500 + 2 * 88);
    EXPECT_EQ(every[12].outgoings, 120);
    EXPECT_EQ(every[11].income, 10);
    EXPECT_EQ(every[10].income, 300);
    EXPECT_EQ(every[0].income + every[0].outgoings, 0) << "a row before the first month";
}

TEST_F(OutputsTest, TheRegisterChartShowsTheMonthsHoversAndHides)
{
    row(2, 500, 12, QDate(2026, 1, 5));
    row(3, 120.40, 2, QDate(2026, 1, 20));
    page->RefreshData();
    auto* chart = page->findChild<qm::QmChart*>("chtDetail");
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->RowCount(), 13);
    EXPECT_EQ(chart->SeriesNames(), (QStringList{"Income", "Outgoings"}));
    EXPECT_EQ(chart->RowLabels().last(), "Jan 26");
    // An empty cell would give -1, which keeps a missing value apart from a real 0.
    EXPECT_EQ(chart->Value(12, 0).value_or(-1), 500);
    EXPECT_EQ(chart->Value(12, 1).value_or(-1), 120);
    EXPECT_TRUE(chart->isVisibleTo(page));
    EXPECT_TRUE(chart->ValueAxis()->labelFormat().startsWith("£")) << chart->ValueAxis()->labelFormat().toStdString();
    EXPECT_TRUE(chart->ValueAxis()->labelFormat().contains(".0f")) << chart->ValueAxis()->labelFormat().toStdString();

    // The chart is given a fixed size first, because the pixel position of a point depends on it.
    chart->resize(600, 200);
    chart->PointerMovedTo(chart->PointPosition(1, 12));
    EXPECT_EQ(chart->toolTip(), "Jan 2026: £120 (£380 difference)");
    page->SplitEditorOpen = true;
    // One pixel further is still beside the same point, so the empty tip comes from the open split
    // editor and not from the place.
    chart->PointerMovedTo(chart->PointPosition(1, 12) + QPoint(0, 1));
    EXPECT_EQ(chart->toolTip(), "");
    page->SplitEditorOpen = false;

    // Double-clicks alternate the two line types.
    const int first = chart->Type();
    const QPoint centre = chart->viewport()->rect().center();
    // The click goes to the viewport, the widget that receives mouse events in a scroll area.
    QTest::mouseDClick(chart->viewport(), Qt::LeftButton, {}, centre);
    const int second = chart->Type();
    QTest::mouseDClick(chart->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ((QList<int>{first, second, chart->Type()}), (QList<int>{3, 2, 3}));

    // Hidden, the chart is left alone by refreshes; shown again it is refilled at once.
    auto* button = find<vbuFlatTextButton>("cmdShowChart");
    emit button->Click();
    EXPECT_EQ(button->ButtonText(), "Show chart");
    EXPECT_FALSE(find<QWidget>("fraChartContainer")->isVisibleTo(page));
    row(2, 100, 12, QDate(2026, 1, 21));
    page->RefreshData();
    // The 100 just added is in the data but not in the hidden chart, which keeps its 500. Showing
    // it again gives 600 without another RefreshData.
    EXPECT_EQ(chart->Value(12, 0).value_or(-1), 500);
    emit button->Click();
    EXPECT_EQ(button->ButtonText(), "Hide chart");
    EXPECT_TRUE(find<QWidget>("fraChartContainer")->isVisibleTo(page));
    EXPECT_EQ(chart->Value(12, 0).value_or(-1), 600);
}

// Prepares one cheque payment of 500 from a named payee, selected in the register, which the tests
// print and read back as text.
class ReceiptTest : public OutputsTest {
protected:
    void SetUp() override
    {
        OutputsTest::SetUp();
        // Reading the PDF needs an outside program. A skip in SetUp also keeps the test body from
        // running, so a machine without it reports no failure.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext missing";
        exec("INSERT INTO tblContacts (ContactID, DisplayName) VALUES (7, 'J Smith')");
        id = row(2, 500, 12, QDate(2026, 1, 5));
        // The VAT is set so that a test can show that the receipt leaves it out.
        exec("UPDATE tblTransactions SET CounterpartyID=7, PaymentType='Cheque', VAT=87.5 WHERE TransactionID=?", {id});
        page->RefreshData();
        page->SelectGridRow(gridRowOf(id));
    }
    // Prints the receipt into a PDF and reads its text back (empty when nothing was printed).
    QString printed(bool cancel = false)
    {
        const QString pdf = path("receipt.pdf");
        // A receipt from an earlier call would otherwise be read back and make a cancelled print
        // look like a finished one.
        QFile::remove(pdf);
        if (cancel)
            dialogs->pushCancel();
        else
            dialogs->push(QVariantMap{{QStringLiteral("outputFile"), pdf}});
        page->PrintReceipt();
        if (!QFile::exists(pdf))
            return {};
        QProcess p;
        // The -layout option keeps the words of a printed line together, and the final dash sends
        // the text to standard output.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished());
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    int id = 0;
};

TEST_F(ReceiptTest, PrintsTheReceiptLinesInOrder)
{
    gDefaultOwnerName = QStringLiteral("A Landlord");
    const QString text = printed();
    const QStringList expected = {"Receipt for payment recieved", "Received from: J Smith", "Date: 05/01/2026",
                                  "The sum of: £500.00", "Payment method: Cheque", "Signed ____", "A Landlord"};
    // Each text has to start after the one before it. Starting from -1 allows a match at position
    // 0, while a missing text gives -1, which is not greater and fails.
    int at = -1;
    for (const QString& line : expected) {
        const int next = text.indexOf(line);
        EXPECT_GT(next, at) << line.toStdString() << "\n" << text.toStdString();
        at = next;
    }
    EXPECT_FALSE(text.contains("87.5"));
    EXPECT_FALSE(text.contains("Rent"));
}

TEST_F(ReceiptTest, WithoutOwnerOrPayeeOrWithACancelledDialog)
{
    // The owner's name is a global that outlives a test, so it is cleared here rather than assumed
    // to be empty.
    gDefaultOwnerName.clear();
    // No refresh follows, so the receipt must take the payee from the data at the time of printing
    // and not from the loaded grid.
    exec("UPDATE tblTransactions SET CounterpartyID=0 WHERE TransactionID=?", {id});
    const QString text = printed();
    EXPECT_TRUE(text.contains("Signed ____"));
    EXPECT_FALSE(text.contains("A Landlord"));
    EXPECT_FALSE(text.contains("J Smith"));
    EXPECT_TRUE(text.contains("Received from:"));

    EXPECT_TRUE(printed(true).isEmpty());
}

} // namespace
