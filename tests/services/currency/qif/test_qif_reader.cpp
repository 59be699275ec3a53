// The QIF reader and its value readers, without a data file: sections and records, dates, amounts and the
// category split.
#include <gtest/gtest.h>

#include <QLocale>

#include "errorlog.h"
#include "qif/qifreader.h"
#include "qmtest.h"
#include "textfile.h"

using namespace qm::qif;

namespace {

// The three regions pull the value readers different ways. The UK writes the day first and the US
// the month first, both with a decimal point, while France groups thousands differently and has a
// decimal comma.
const QLocale kUk(QLocale::English, QLocale::UnitedKingdom);
const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QLocale kFr(QLocale::French, QLocale::France);

// Holds everything one reading gave, so that a test can check the records handed over against the
// totals the reader returned.
struct Read {
    QList<QifRecord> records;
    QifReadSummary summary;
};

// Splits the text into lines as a file would be split, then lets the reader hand over each record
// through the callback. The records are copied into the result, so they outlive the reader, which
// is gone when this returns.
Read readText(const QString& text)
{
    Read r;
    QifReader reader(qm::splitLines(text));
    r.summary = reader.read([&](const QifRecord& rec) { r.records << rec; });
    return r;
}

} // namespace

TEST(QifReader, HeaderIsFoundWhateverItsCaseAndSurroundingBlanks)
{
    // Each header stands before the same record, so a header that is not recognised shows up as no
    // record at all. Letter case, outer blanks, a tab and a blank after the colon must not matter.
    for (const char* header : {"!Type:Bank", "!type:bank", "!Type:Bank ", "  !TYPE:Bank\t", "!Type: Bank", "!Type:CCard",
                               "!Type:Oth L", "!type:oth a", "!Type:Cash"}) {
        const Read r = readText(QString::fromLatin1(header) + QStringLiteral("\nD1/2/2020\nT5\n^\n"));
        EXPECT_TRUE(r.summary.transactionSection) << header;
        ASSERT_EQ(r.records.size(), 1) << header;
    }
    // An investment section is not a transaction section here: its header does not count as found,
    // and its D and T lines must not come out as a record.
    const Read none = readText(QStringLiteral("!Type:Invst\nD1/2/2020\nT5\n^\n"));
    EXPECT_FALSE(none.summary.headerFound);
    EXPECT_TRUE(none.records.isEmpty());
}

TEST(QifReader, AccountBlocksAndListsAreSkippedAndTheNextAccountEndsTheImport)
{
    // The category list and both account lists come before any transaction and yield nothing. The
    // two Bank sections that follow give the records with -5 and 6, and the memorized -1 is passed
    // over. The next !Account then ends the import, so the 7 of the second account is left out and
    // two records remain.
    const Read r = readText(QStringLiteral("!Type:Cat\nNFood\nE\n^\n"
                                           "!Option:AutoSwitch\n!Account\nNCurrent\nTBank\n^\nNSavings\nTBank\n^\n"
                                           "!Clear:AutoSwitch\n!Account\nNCurrent\nTBank\n^\n"
                                           "!Type:Bank\nD1/2/2020\nT-5\n^\n!Type:Bank\nD2/2/2020\nT6\n^\n"
                                           "!Type:Memorized\nT-1\nPrent\n^\n"
                                           "!Account\nNSavings\nTBank\n^\n!Type:Bank\nD3/2/2020\nT7\n^\n"));
    ASSERT_EQ(r.records.size(), 2);
    // The value is the line without its code letter, so "D1/2/2020" is held as "1/2/2020", still
    // as unparsed text.
    EXPECT_EQ(r.records[0].lines[0].value, QStringLiteral("1/2/2020"));
    EXPECT_EQ(r.records[1].lines[1].value, QStringLiteral("6"));
}

// An account list between two headers of the same account does not end it before its first transaction;
// the transactions of later accounts are counted, not handed over.
TEST(QifReader, AnAccountEndsTheImportOnlyAfterATransaction)
{
    // The first !Account comes before any transaction, so the record with -5 is still read. The
    // second one follows that record and closes the import, which leaves the records with 6 and 7
    // to be counted as 2.
    const Read r = readText(QStringLiteral("!Type:Bank\n!Account\nNCurrent\nTBank\n^\n!Type:Bank\nD1/2/2020\nT-5\n^\n"
                                           "!Account\nNSavings\n^\n!Type:Bank\nD2/2/2020\nT6\n^\nD3/2/2020\nT7\n^\n"));
    ASSERT_EQ(r.records.size(), 1);
    EXPECT_EQ(r.summary.otherAccountRecords, 2);
}

TEST(QifReader, RecordsEndAtCaretAndTheLastRecordNeedsNone)
{
    // "^^" ends a record as "^" does; blank lines between records make no record; the last line is read.
    const Read r = readText(QStringLiteral("!Type:Bank\r\nD1/2/2020\r\nT5\r\n^^\r\n\r\n^\rD3/4/2020\nT-1"));
    ASSERT_EQ(r.records.size(), 3);
    EXPECT_TRUE(r.records[0].terminated);
    EXPECT_TRUE(r.records[1].lines.isEmpty()); // "^" after a blank line: an empty record
    EXPECT_FALSE(r.records[2].terminated);
    ASSERT_EQ(r.records[2].lines.size(), 2);
    EXPECT_EQ(r.records[2].lines[1].value, QStringLiteral("-1"));
    EXPECT_EQ(r.records[2].lines[1].number, 8);
}

TEST(QifReader, OptionLinesSetTheDateOrderOfTheRecordsThatFollow)
{
    // One option line stands before the header and the other inside the section, and both take
    // effect. The same text "1/2/20" is in both records, so the order has to travel with each
    // record for the date to be read correctly later.
    const Read r = readText(QStringLiteral("!Option:MDY\n!Type:Bank\nD1/2/20\nT1\n^\n!Option:DMY\nD1/2/20\nT1\n^\n"));
    ASSERT_EQ(r.records.size(), 2);
    EXPECT_EQ(r.records[0].dateOrder, DateOrder::MonthFirst);
    EXPECT_EQ(r.records[1].dateOrder, DateOrder::DayFirst);
}

TEST(QifReader, ALineTooLongIsRefused)
{
    // With its code letter the line is two characters over the limit, so it is refused whether or
    // not that letter is counted.
    QifReader reader({QStringLiteral("!Type:Bank"), QStringLiteral("M") + QString(kMaxQifLineLength + 1, QLatin1Char('x'))});
    EXPECT_THROW(reader.read({}), qm::QmError);
}

TEST(QifReader, ProgressCanStopTheReading)
{
    // Ten records of three lines each leave plenty unread when the progress callback says stop.
    QStringList lines{QStringLiteral("!Type:Bank")};
    for (int i = 0; i < 10; ++i)
        lines << QStringLiteral("D1/1/2020") << QStringLiteral("T1") << QStringLiteral("^");
    int seen = 0;
    QifReader reader(lines);
    // The progress callback returns false once three records were handed over. For the count to
    // stay at 3, it has to be asked again before the fourth record is delivered.
    const QifReadSummary s = reader.read([&](const QifRecord&) { ++seen; }, {}, [&](int) { return seen < 3; });
    EXPECT_TRUE(s.cancelled);
    EXPECT_EQ(seen, 3);
}

TEST(QifValues, Dates)
{
    struct Case {
        const char* text;
        DateOrder order;
        QLocale locale;
        QDate expected;
    };
    // The order applies to dates that do not begin with a four-digit year. DateOrder::Locale takes
    // it from the locale and may swap day and month when the result is no date, as for "8/31' 0".
    // Two-digit years up to 29 fall in the 2000s and 30 in the 1900s, and an apostrophe year may
    // be padded with a blank, so "' 0" is 2000.
    const Case cases[] = {
        {"1/15'04", DateOrder::Locale, kUs, QDate(2004, 1, 15)},
        {"8/31' 0", DateOrder::Locale, kUk, QDate(2000, 8, 31)},      // no 31st month: read the other way round
        {"6/ 1' 0", DateOrder::Locale, kUk, QDate(2000, 1, 6)},       // the locale's order
        {"6/ 1' 0", DateOrder::MonthFirst, kUk, QDate(2000, 6, 1)},
        {"04/08'2008", DateOrder::Locale, kUk, QDate(2008, 8, 4)},
        {"10.18.23", DateOrder::MonthFirst, kUk, QDate(2023, 10, 18)},
        {"2019-03-31", DateOrder::Locale, kUk, QDate(2019, 3, 31)},
        {"30/05/08", DateOrder::DayFirst, kUs, QDate(2008, 5, 30)},
        {"12/31/99", DateOrder::Locale, kUs, QDate(1999, 12, 31)},
        {"1/1/29", DateOrder::Locale, kUs, QDate(2029, 1, 1)},
        {"1/1/30", DateOrder::Locale, kUs, QDate(1930, 1, 1)},
        {"0100-01-01", DateOrder::Locale, kUk, QDate(100, 1, 1)},
        {"12/31/9999", DateOrder::MonthFirst, kUk, QDate(9999, 12, 31)},
    };
    // Unreadable text gives an invalid date, not an exception. "31/12/2020" is refused although
    // the UK locale would accept it: an explicit month-first order is not swapped. Years written
    // with four digits, such as 0050 and 0099, are taken literally and fall below the range.
    for (const Case& c : cases)
        EXPECT_EQ(parseQifDate(QString::fromLatin1(c.text), c.order, c.locale), c.expected) << c.text;
    // The data file holds the years 100 to 9999.
    for (const char* bad : {"", "03/25/099Share Withdrawal", "13/13/2020", "1/2", "a/b/c", "31/12/2020", "0050-01-01",
                            "1/1/0099", "0099-12-31"})
        EXPECT_FALSE(parseQifDate(QString::fromLatin1(bad), DateOrder::MonthFirst, kUk).isValid()) << bad;
}

TEST(QifValues, Amounts)
{
    struct Case {
        const char* text;
        QLocale locale;
        double expected;
    };
    // With two kinds of separator the last one is the decimal sign, whatever the locale:
    // "1,000.00" is 1000 in France too. A lone comma before exactly three digits groups them, so
    // "2,345" is 2345, but "12,34" is 12.34 even in the UK. A repeated point groups as well, and a
    // stray leading comma is dropped.
    const Case cases[] = {
        {"-12.50", kUk, -12.5},  {"250", kUk, 250},         {"1,000.00", kUk, 1000},   {"-1,211.45", kUk, -1211.45},
        {"2,345", kUk, 2345},    {"12,34", kUk, 12.34},     {"-14,17", kFr, -14.17},   {"1.000,50", kFr, 1000.5},
        {"1,000.00", kFr, 1000}, {" - 20.50 ", kUk, -20.5}, {"0.00", kUk, 0},          {"1'234.50", kUk, 1234.5},
        {",300.00", kUk, 300},   {"-,109.59", kUk, -109.59}, {"1.234.567", kFr, 1234567}, {"1,234,567.5", kUk, 1234567.5},
    };
    for (const Case& c : cases) {
        // Starting from 99 shows that the reader really wrote a result. With 0 the "0.00" case
        // would pass even if nothing had been stored.
        double v = 99;
        ASSERT_TRUE(parseQifAmount(QString::fromLatin1(c.text), c.locale, v)) << c.text;
        EXPECT_DOUBLE_EQ(v, c.expected) << c.text;
    }
    // Groups must have three digits, which rules out "1,23,456.00" and "12,3456,789". Currency
    // signs, letters and text without a digit are refused, and failure is told by the return
    // value.
    for (const char* bad : {"", "abc", "12a", "$5", "-", ",", "1.2.3", "1,23,456.00", "12,3456,789"}) {
        double v = 0;
        EXPECT_FALSE(parseQifAmount(QString::fromLatin1(bad), kUk, v)) << bad;
    }
}

TEST(QifValues, CategorySplit)
{
    QString c, s;
    // The split is at the colon, and a slash stays part of the second half.
    splitCategory(QStringLiteral("Food:Dining/Business"), c, s);
    EXPECT_EQ(c, QStringLiteral("Food"));
    EXPECT_EQ(s, QStringLiteral("Dining/Business"));
    splitCategory(QStringLiteral("Virement postal: ASSOCIATION FOO-BAR"), c, s);
    EXPECT_EQ(c, QStringLiteral("Virement postal"));
    EXPECT_EQ(s, QStringLiteral("ASSOCIATION FOO-BAR"));
    // Without a colon the second output has to be cleared. It still holds "ASSOCIATION FOO-BAR"
    // from the call before, so an untouched output would fail here.
    splitCategory(QStringLiteral("Salary"), c, s);
    EXPECT_EQ(c, QStringLiteral("Salary"));
    EXPECT_TRUE(s.isEmpty());
    EXPECT_TRUE(isTransfer(QStringLiteral("[Savings]")));
    EXPECT_FALSE(isTransfer(QStringLiteral("Savings")));
}

TEST(QifValues, TransactionFieldsAreReadAfterTheWholeRecord)
{
    QifRecord rec;
    rec.firstLine = 1;
    // Numbers the lines from 2 upwards in the order they are added, because the size is taken
    // before the append.
    auto add = [&](char code, const char* value) { rec.lines << QifLine{int(rec.lines.size()) + 2, QLatin1Char(code), QString::fromLatin1(value)}; };
    add('L', "Food:Dining");
    add('D', "1/2/2020");
    add('T', "-12.50");
    add('T', "-13.50"); // a later line of a code overwrites the earlier one
    add('M', "   a memo of thirty characters!");
    add('C', "");
    add('P', "Grocer");
    add('U', "-13.50");
    const QifTransaction t = readTransaction(rec, DateOrder::Locale, kUk);
    // The sign does not stay in the amount: -13.50 comes out as 13.5 with type 3.
    EXPECT_EQ(t.type, 3);
    EXPECT_DOUBLE_EQ(t.amount, 13.5);
    EXPECT_EQ(t.date, QDate(2020, 2, 1));
    // The memo is cut to 25 characters first and trimmed afterwards. Three of the 25 are leading
    // blanks, so 22 characters remain; trimming first would have kept 25.
    EXPECT_EQ(t.memo, QStringLiteral("a memo of thirty chara"));
    EXPECT_TRUE(t.unconfirmed);
    EXPECT_EQ(t.payee, QStringLiteral("Grocer"));
    EXPECT_EQ(t.category, QStringLiteral("Food:Dining"));

    // A single blank already counts as a mark, so the value must not be trimmed before it is
    // tested for being empty. These records have no D or T line, and that alone is no error.
    for (const char* c : {"*", "X", " "}) {
        QifRecord r2;
        r2.lines << QifLine{1, QLatin1Char('C'), QString::fromLatin1(c)};
        EXPECT_FALSE(readTransaction(r2, DateOrder::Locale, kUk).unconfirmed) << c;
    }
}

TEST(QifValues, BadDatesAndAmountsNameTheirLine)
{
    QifRecord rec;
    rec.lines << QifLine{7, QLatin1Char('D'), QStringLiteral("03/25/099Share Withdrawal")};
    try {
        readTransaction(rec, DateOrder::Locale, kUk);
        // FAIL returns from the test and throws nothing, so the handler below cannot swallow it.
        FAIL() << "no error";
    } catch (const qm::QmError& e) {
        EXPECT_EQ(e.number(), 13);
        EXPECT_TRUE(e.description().contains(QStringLiteral("Line 7"))) << e.description().toStdString();
    }
    // A T line that is present but empty is an error, unlike a record with no T line at all.
    QifRecord empty;
    empty.lines << QifLine{3, QLatin1Char('T'), QString()};
    EXPECT_THROW(readTransaction(empty, DateOrder::Locale, kUk), qm::QmError);
}

// Amounts of digits with at most one point: a point before exactly three digits is a decimal point only
// where the locale has one; signs, a bare fraction and a trailing point read as written.
TEST(QifValues, PlainAmountsReadAsTheLocaleHasThem)
{
    struct Case {
        const char* text;
        QLocale locale;
        double expected;
    };
    // In France "1.234" is 1234 because the point groups three digits, while "1.2345" has four
    // digits after it and so stays a decimal fraction. Leading zeros do not change the value.
    const Case cases[] = {
        {"1.234", kFr, 1234}, {"1.234", kUk, 1.234}, {"-1.234", kFr, -1234}, {"1.2345", kFr, 1.2345}, {"12.50", kFr, 12.5},
        {"+7", kUk, 7},       {"-.5", kUk, -0.5},    {"5.", kUk, 5},         {"-0", kUk, 0},          {"007.10", kUk, 7.1},
    };
    for (const Case& c : cases) {
        double v = 99;
        ASSERT_TRUE(parseQifAmount(QString::fromLatin1(c.text), c.locale, v)) << c.text;
        EXPECT_DOUBLE_EQ(v, c.expected) << c.text;
    }
    // At least one digit is needed, so "5." is an amount but "." is not. One sign is allowed and
    // it has to lead, which rules out "+-5" and "5-".
    for (const char* bad : {".", "+", "-.", "1.2.", "+-5", "5-", "1.2a"}) {
        double v = 0;
        EXPECT_FALSE(parseQifAmount(QString::fromLatin1(bad), kFr, v)) << bad;
    }
}
