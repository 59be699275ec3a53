// Money texts: symbol, sign, separators and rounding, whatever the regional currency format says.
#include "qmtest.h"

#include "convert/moneyformat.h"

using qm::test::QmTest;

// Checks how an amount becomes money text, with a symbol given by the caller or taken from the
// regional settings, and how text in front of a number is cut off again. The separators come from
// the default locale, so the tests that depend on another region set it before they format.
class MoneyFormat : public QmTest {};

TEST_F(MoneyFormat, SignSymbolAndGroupedNumber)
{
    const QString pound = QStringLiteral("\u00a3");
    // Halves round away from zero by the decimal value as typed: 1.005 gives 1.01 although the
    // stored double lies slightly below it. The sign stands before the symbol and survives
    // rounding, so -0.004 is written as minus 0.00. With prep set, each character of the symbol
    // gets a backslash.
    const struct {
        double amount;
        const char* symbol;
        int decimals;
        bool prep;
        const char* text;
    } cases[] = {
        {1234.5, "\u00a3", 2, false, "\u00a31,234.50"},
        {-1234.5, "\u00a3", 2, false, "-\u00a31,234.50"},
        {1234.56, "\u00a3", 0, false, "\u00a31,235"},
        {0.5, "\u00a3", 2, false, "\u00a30.50"},
        {0.0, "\u00a3", 2, false, "\u00a30.00"},
        {-0.004, "\u00a3", 2, false, "-\u00a30.00"},
        {-5.0, "", 2, false, "-5.00"},
        {1.005, "$", 2, false, "$1.01"},
        {2.675, "$", 2, false, "$2.68"},
        {0.125, "$", 2, false, "$0.13"},
        {999.995, "$", 2, false, "$1,000.00"},
        {1234567890.12, "\u20ac", 2, false, "\u20ac1,234,567,890.12"},
        {100.0, "$", 0, false, "$100"},
        {1234.5, "US$", 2, true, "\\U\\S\\$1,234.50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatMoneyWithSymbol(c.amount, QString::fromUtf8(c.symbol), c.decimals, c.prep), QString::fromUtf8(c.text))
            << c.amount;
}

TEST_F(MoneyFormat, RegionalFormatsChangeOnlyTheSeparators)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatMoneyWithSymbol(-1234.5, QStringLiteral("\u00a3")), QStringLiteral("-\u00a31.234,50"));
    // The expected text is built by Qt, so the regional placing of sign and symbol applies here,
    // unlike in FormatMoneyWithSymbol.
    EXPECT_EQ(FormatRegionalCurrency(-1234.5), QLocale().toCurrencyString(-1234.5, QStringLiteral("\u20ac"), 2));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(FormatRegionalCurrency(1234.5), QStringLiteral("\u00a31,234.50"));
    EXPECT_EQ(FormatRegionalCurrency(1234.5, 0), QStringLiteral("\u00a31,235"));
}

TEST_F(MoneyFormat, StripNonNumberKeepsFromTheFirstDigit)
{
    EXPECT_EQ(StripNonNumber(QString()), QStringLiteral("0"));
    EXPECT_EQ(StripNonNumber(QStringLiteral("abc")), QStringLiteral("0"));
    // Only what stands before the first digit goes; letters after it stay. A text without digits
    // becomes "0".
    EXPECT_EQ(StripNonNumber(QStringLiteral("12ab")), QStringLiteral("12ab"));
    EXPECT_EQ(StripNonNumber(QStringLiteral("\u00a3 1,234.50")), QStringLiteral("1,234.50"));
}
