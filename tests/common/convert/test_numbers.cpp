// Typed amounts and numbers: suffixes, regional reading, the log lines of failed conversions, e-mail checks
// and the small text chores.
#include "qmtest.h"

#include "convert/conversions.h"
#include "errorlog.h"

using qm::test::QmTest;

// Checks how typed texts become numbers: suffixes are expanded first, then the text is read by the
// regional settings, and a failure gives 0 and a line in the error log. The converters write the
// expanded text back into the caller's variable. The error log and the default locale are state
// outside the functions, so tests look at the log after their calls and set the locale before
// them. Payment counts, e-mail checks and small text helpers are covered at the end.
class Numbers : public QmTest {};

TEST_F(Numbers, SuffixesScaleTheNumberBeforeThem)
{
    // The suffix needs a number directly before it, so "K" and "Bank 5" come back unchanged. Group
    // separators are dropped on expansion: "1,234.5K" becomes 1234500.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"250K", "250000"}, {"1.5k", "1500"}, {"2.5M", "2500000"}, {"2m", "2000000"}, {"3B", "3000000000"},
        {"0.0001k", "0.1"}, {"1,234.5K", "1234500"}, {".5k", "500"}, {"-1.5K", "-1500"},
        {"1.23456k", "1234.56"}, {"abc", "abc"}, {"K", "K"}, {"", ""}, {"Bank 5", "Bank 5"},
    };
    for (const auto& c : cases) {
        // A named variable is needed because the result arrives twice, as the return value and in
        // the argument.
        QString text = QString::fromUtf8(c.in);
        EXPECT_EQ(ExpandNumberSuffixes(text), QString::fromUtf8(c.out)) << c.in;
        EXPECT_EQ(text, QString::fromUtf8(c.out)) << "the caller's text receives the expansion: " << c.in;
    }
}

TEST_F(Numbers, ConvertersReadRegionalTexts)
{
    EXPECT_DOUBLE_EQ(StrToDbl(QStringLiteral("1.5k")), 1500.0);
    EXPECT_DOUBLE_EQ(StrToDbl(QStringLiteral("2M")), 2000000.0);
    EXPECT_DOUBLE_EQ(StrToDbl(QStringLiteral("1,000")), 1000.0);
    EXPECT_DOUBLE_EQ(StrToDbl(QStringLiteral("  -12.25 ")), -12.25);
    EXPECT_DOUBLE_EQ(StrToCur(QStringLiteral("\u00a31,234.56")), 1234.56);
    // Parentheses around an amount make it negative, as in bookkeeping.
    EXPECT_DOUBLE_EQ(StrToCur(QStringLiteral("(5)")), -5.0);
    // StrToCur keeps four decimals, so the fifth one rounds 1.23456 up to 1.2346.
    EXPECT_DOUBLE_EQ(StrToCur(QStringLiteral("1.23456")), 1.2346);
    EXPECT_DOUBLE_EQ(StrToCur(QStringLiteral("0.00005")), 0.0); // half to even at the fourth place
    EXPECT_DOUBLE_EQ(StrToCur(QStringLiteral("0.00015")), 0.0002);
    EXPECT_DOUBLE_EQ(StrToCur(QStringLiteral("2.5M")), 2500000.0);
    // Halves go to the even whole number: 2.5 gives 2, but 3.5 gives 4.
    EXPECT_EQ(StrToLng(QStringLiteral("2.5")), 2);
    EXPECT_EQ(StrToLng(QStringLiteral("3.5")), 4);
    EXPECT_EQ(StrToLng(QStringLiteral("-2.5")), -2);
    EXPECT_EQ(StrToLng(QStringLiteral("250K")), 250000);
    EXPECT_EQ(StrToLng(QStringLiteral("2147483647")), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the literal would take a
    // wider type before the minus is applied.
    EXPECT_EQ(StrToLng(QStringLiteral("-2147483648")), -2147483647 - 1);
    // Null and empty strings both count as zero and, as the log check below shows, not as a
    // failure.
    for (const QString& empty : {QString(), QStringLiteral("")}) {
        EXPECT_EQ(StrToCur(empty), 0.0);
        EXPECT_EQ(StrToDbl(empty), 0.0);
        EXPECT_EQ(StrToLng(empty), 0);
    }
    EXPECT_TRUE(errorLogLines().isEmpty());

    QString typed = QStringLiteral("1.5k");
    StrToCur(typed);
    EXPECT_EQ(typed, QStringLiteral("1500")) << "the caller's variable holds the expanded text";
}

TEST_F(Numbers, FailedConversionsLogOneLineAndGiveZero)
{
    // This tolerance belongs to StrToDbl; StrToCur and StrToLng log the same text as a type
    // mismatch.
    EXPECT_EQ(StrToDbl(QStringLiteral("-")), 0.0);
    EXPECT_TRUE(errorLogLines().isEmpty()) << "a lone minus sign is a number being typed";

    // Unreadable text is error 13, a number too large for the type is error 6. StrToCur adds the
    // text it worked on, and that is the expanded one: "1x5k" is logged as 1x5000 because the
    // suffix was replaced before the reading failed.
    const struct {
        std::function<double()> convert;
        const char* text; // field 3 of the log line
    } cases[] = {
        {[] { return StrToCur(QStringLiteral("abc")); },
         "Error 13 (Type mismatch) in procedure StrToCur of Module modUtility. Data was: abc"},
        {[] { return StrToCur(QStringLiteral("-")); },
         "Error 13 (Type mismatch) in procedure StrToCur of Module modUtility. Data was: -"},
        {[] { return double(StrToLng(QStringLiteral("-"))); },
         "Error 13 (Type mismatch) in procedure StrToLng of Module modUtility"},
        {[] { return double(StrToLng(QStringLiteral("3000000000"))); },
         "Error 6 (Overflow) in procedure StrToLng of Module modUtility"},
        {[] { return StrToDbl(QStringLiteral("12x")); },
         "Error 13 (Type mismatch) in procedure StrToDbl of Module modUtility"},
        {[] { return StrToDbl(QStringLiteral("1e999")); },
         "Error 6 (Overflow) in procedure StrToDbl of Module modUtility"},
        {[] { return StrToCur(QStringLiteral("1000000000000000")); },
         "Error 6 (Overflow) in procedure StrToCur of Module modUtility. Data was: 1000000000000000"},
        {[] { return StrToCur(QStringLiteral("1x5k")); },
         "Error 13 (Type mismatch) in procedure StrToCur of Module modUtility. Data was: 1x5000"},
    };
    // The log keeps growing through the loop, so the count has to rise by exactly one per
    // conversion and the newest line is the last.
    int expectedLines = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(c.convert(), 0.0) << c.text;
        const QStringList lines = errorLogLines();
        ASSERT_EQ(lines.size(), ++expectedLines) << c.text;
        const QStringList fields = lines.last().split(QLatin1Char('\t'));
        // Asserted before the fields are read, since at() must not be given an index beyond the
        // list.
        ASSERT_EQ(fields.size(), 7);
        EXPECT_EQ(fields.at(1), QStringLiteral("Error"));
        EXPECT_EQ(fields.at(2), QString::fromUtf8(c.text));
        // The second word of the message is the error number, so "Error 13 (Type mismatch)" must
        // have 13 in the next field.
        EXPECT_EQ(fields.at(3), QString::fromUtf8(c.text).section(QLatin1Char(' '), 1, 1));
    }
}

TEST_F(Numbers, GermanSettingsSwapTheSeparators)
{
    // With these settings the dot groups and the comma marks the decimals, for suffixed numbers
    // too: "1,5k" is 1500.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_DOUBLE_EQ(StrToDbl(QStringLiteral("1.234,5")), 1234.5);
    EXPECT_DOUBLE_EQ(StrToCur(QStringLiteral("1,5k")), 1500.0);
    EXPECT_DOUBLE_EQ(StrToCur(QStringLiteral("12,50 \u20ac")), 12.5);
}

TEST_F(Numbers, PaymentsAYearOfEachFrequencyCode)
{
    // Most codes are their own yearly count, but 3 means every two months and gives 6, and 7 means
    // every two weeks and gives 26. Codes without a regular step give 0, so code that divides by
    // the result has to test for it.
    const std::pair<int, int> cases[] = {{1, 1},   {2, 2},   {3, 6},     {7, 26}, {12, 12}, {13, 13},
                                         {52, 52}, {365, 365}, {4, 0}, {5, 0},  {6, 0},   {0, 0}, {-1, 0}};
    for (auto [code, perYear] : cases)
        EXPECT_EQ(PaymentsPerYear(code), perYear) << code;
}

TEST_F(Numbers, EmailChecksGiveTheFirstFailureAndTwoAtSignsWin)
{
    // The order of the checks decides the message. "ab@" is also too short, yet the misplaced sign
    // is reported; "@@" breaks several rules, and the second sign wins. Six characters are enough,
    // so "ab@cde" passes.
    const struct {
        const char* address;
        const char* message; // nullptr: valid
    } cases[] = {
        {"", "No email address was entered"},
        {"abcdef", "The email address does not contain an @ sign"},
        {"@abcdef", "The @ sign cannot be the first character in the email address"},
        {"ab@", "The @ sign cannot be the last character in the email address"},
        {"ab@cd", "The email address is too short to be valid (less than 6 characters)"},
        {"ab@cde", nullptr},
        {"@@", "There is more than one @ sign in the email address"},
        {"a@b@cdef", "There is more than one @ sign in the email address"},
        {"a b@c d", nullptr}, // nothing else is examined
    };
    for (const auto& c : cases) {
        clsError err;
        // A number set beforehand shows whether the check touches it. Description and source, by
        // contrast, are empty after a valid address.
        err.setNumber(42);
        const bool ok = ValidateEmail(QString::fromUtf8(c.address), err);
        EXPECT_EQ(ok, c.message == nullptr) << c.address;
        EXPECT_EQ(err.Description(), c.message ? QString::fromUtf8(c.message) : QString()) << c.address;
        EXPECT_EQ(err.Source(), c.message ? QStringLiteral("ValidateEmail") : QString());
        EXPECT_EQ(err.Number(), 42) << "the number is left alone";
        EXPECT_EQ(ValidateEmail(QString::fromUtf8(c.address)), ok) << "without an error object";
    }
}

TEST_F(Numbers, PercentColourAndTextChores)
{
    // The percent sign is removed from the caller's variable as a side effect, so the text is held
    // in one here.
    QString loss = QStringLiteral("-2.5%");
    // Colours have red in the lowest byte, so 0xFF is pure red for a loss; zero and gains give 0,
    // black.
    EXPECT_EQ(PercentTextColour(loss), 0xFF);
    EXPECT_EQ(loss, QStringLiteral("-2.5"));
    EXPECT_EQ(PercentTextColour(QStringLiteral("0%")), 0);
    EXPECT_EQ(PercentTextColour(QStringLiteral("3%")), 0);
    // Quotes inside the text go as well, not just the outer pair.
    EXPECT_EQ(StripQuotes(QStringLiteral("\"a\"b\"")), QStringLiteral("ab"));
    EXPECT_EQ(RemoveSpaces(QStringLiteral(" a b  c ")), QStringLiteral("abc"));
}
