// The currency object in memory: conversion, rates and money formatting, with currencies added by hand.
#include "qmtest.h"

#include "chartformat.h"
#include "clsexchangerates.h"
#include "errorlog.h"
#include "factory.h"

#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

using qm::test::QmTest;

// Fills the currency table by hand, with no data file or connection, so the expected results
// depend only on the rates and symbols below and on the default locale.
class ExchangeRates : public QmTest {
protected:
    void SetUp() override
    {
        QmTest::SetUp();
        // Rates of 2 and 8 give round factors of 4 and 0.25. Id 30 has no symbol and id 31 has one
        // of several characters, which the formatting tests need.
        add(1, "AAA", 2.0, "A$");
        add(2, "BBB", 8.0, "B");
        add(24, "GBP", 0.8, "\u00a3");
        add(30, "XXX", 1.0, "");
        add(31, "USD", 1.0, "US$");
    }
    void add(int id, const char* iso, double rate, const char* symbol)
    {
        rates.mvarCurrency().Add(std::make_shared<clsCurrencyItem>(QString::fromUtf8(iso), rate, QString::fromUtf8(symbol),
                                                                   QString::fromUtf8(iso) + QStringLiteral(" name"), id));
    }
    // Returns the number of the error that f raised, or 0 when it raised none. An exception of
    // another type is not caught and fails the test.
    static long errorNumber(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const qm::QmError& e) {
            return e.number();
        }
        return 0;
    }
    clsExchangeRates rates;
};

TEST_F(ExchangeRates, IsCreatedByItsClassIdentifier)
{
    std::unique_ptr<clsExchangeRates> made(
        qm::ComponentFactory::createAs<clsExchangeRates>(QStringLiteral("VellQMServices.clsExchangeRates")));
    ASSERT_TRUE(made);
    // A new object has no currencies, no home currency and no connection, so a caller has to
    // supply these before it can load or convert.
    EXPECT_EQ(made->CountCurrencies(), 0);
    EXPECT_EQ(made->HomeCurrency(), 0);
    EXPECT_EQ(made->wrkConn(), nullptr);
}

TEST_F(ExchangeRates, ConvertsThroughTheDollarRates)
{
    // An amount is divided by the first rate and multiplied by the second: 3 at 2 and 8 gives 12,
    // and 10 pounds at 0.8 give 12.5 dollars. Id 5 is not in the table, yet 100 from 5 to 5
    // passes, because equal ids are settled before any lookup.
    const struct {
        double amount;
        int from;
        int to;
        double result;
    } cases[] = {
        {3, 1, 2, 12}, {3, 2, 1, 0.75}, {100, 5, 5, 100}, {100, 1, 1, 100}, {-3, 1, 2, -12}, {0, 2, 1, 0},
        {10, 24, 31, 12.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(rates.ConvertToCurrency(c.amount, c.from, c.to), c.result) << c.from << "->" << c.to;
    EXPECT_DOUBLE_EQ(rates.CalcRate(1, 2), 4.0);
    EXPECT_DOUBLE_EQ(rates.CalcRate(7, 7), 1.0) << "equal ids need no lookup";
    // An unknown id raises error 5 on either side of a conversion and in the getters.
    EXPECT_EQ(errorNumber([&] { rates.ConvertToCurrency(1, 1, 99); }), 5);
    EXPECT_EQ(errorNumber([&] { rates.CalcRate(99, 1); }), 5);
    EXPECT_EQ(errorNumber([&] { rates.GetDollarRate(99); }), 5);
    EXPECT_EQ(errorNumber([&] { rates.GetSymbol(99); }), 5);
    EXPECT_EQ(errorNumber([&] { rates.GetDescription(99); }), 5);
    EXPECT_EQ(rates.GetSymbol(24), QStringLiteral("\u00a3"));
    EXPECT_EQ(rates.GetDescription(2), QStringLiteral("BBB name"));
    EXPECT_EQ(rates.CountCurrencies(), 5);
}

TEST_F(ExchangeRates, SetDollarRateChangesConversionsButRefusesNonPositiveRates)
{
    EXPECT_EQ(rates.SetDollarRate(2, 16.0), 0);
    EXPECT_DOUBLE_EQ(rates.ConvertToCurrency(3, 1, 2), 24.0);
    // NaN is among the bad rates because it is neither above nor below zero: a plain test for
    // "zero or less" would let it in. After each refusal the rate is still 16.
    for (double bad : {0.0, -2.0, std::nan("")}) {
        EXPECT_EQ(rates.SetDollarRate(2, bad), clsExchangeRates::RateRefused);
        EXPECT_DOUBLE_EQ(rates.GetDollarRate(2), 16.0);
    }
    EXPECT_EQ(errorNumber([&] { rates.SetDollarRate(99, 1.0); }), 5);

    // An item changed by hand to 0 is the only way to a zero rate: the amount stays unconverted and a
    // line is logged, instead of turning into its negative.
    rates.mvarCurrency().Item(1)->setDollarRate(0.0);
    // CalcRate answers -1 when it cannot form a rate. ConvertToCurrency has to recognise that
    // value, since multiplying by it would turn 3 into -3.
    EXPECT_DOUBLE_EQ(rates.CalcRate(1, 2), -1.0);
    EXPECT_DOUBLE_EQ(rates.ConvertToCurrency(3, 1, 2), 3.0);
    EXPECT_EQ(errorLogLines().size(), 1);
}

TEST_F(ExchangeRates, FormatsWithTheCurrencysSymbol)
{
    rates.setHomeCurrency(24);
    // Id 0 stands for the home currency, here the pound. The minus goes before the symbol and is
    // kept even when -0.004 rounds to 0.00. A currency without a symbol gives the bare number.
    // With prep set, each character of the symbol gets a backslash, so that a format pattern takes
    // it literally.
    const struct {
        double amount;
        int id;
        int decimals;
        bool prep;
        const char* text;
    } cases[] = {
        {1234.5, 24, 2, false, "\u00a31,234.50"},  {-1234.5, 24, 2, false, "-\u00a31,234.50"},
        {1234.56, 24, 0, false, "\u00a31,235"},    {0.5, 24, 2, false, "\u00a30.50"},
        {0, 24, 2, false, "\u00a30.00"},           {-0.004, 24, 2, false, "-\u00a30.00"},
        {-5, 30, 2, false, "-5.00"},               {1234.5, 0, 2, false, "\u00a31,234.50"},
        {1234.5, 31, 2, true, "\\U\\S\\$1,234.50"}, {1220, 24, 0, true, "\\\u00a31,220"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rates.FormatInCurrency(c.amount, c.id, c.decimals, c.prep), QString::fromUtf8(c.text)) << c.amount;
    EXPECT_EQ(errorNumber([&] { rates.FormatInCurrency(1, 99); }), 5);
    // An id below 1: the regional currency format whole, its own negative form included.
    EXPECT_EQ(rates.FormatInCurrency(-1234.5, -1), QLocale().toCurrencyString(-1234.5, QStringLiteral("\u00a3"), 2));

    rates.setHomeCurrency(0);
    EXPECT_EQ(rates.FormatInCurrency(1234.5), QStringLiteral("\u00a31,234.50")) << "no home currency: regional";
    // The digits follow the new default locale, but a currency named by its id keeps its own
    // symbol. An id of -1 follows the region altogether and now shows the dollar sign.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(rates.FormatInCurrency(-1234.5, 24), QStringLiteral("-\u00a31,234.50"));
    EXPECT_EQ(rates.FormatInCurrency(-1234.5, -1), QLocale().toCurrencyString(-1234.5, QStringLiteral("$"), 2));
    EXPECT_EQ(rates.StripNonNumber(QStringLiteral("US$12")), QStringLiteral("12"));
}

TEST_F(ExchangeRates, TheTableKeepsOneItemPerIdInAddingOrder)
{
    // A second item with id 2 raises error 457 and leaves the table as it was, still with five
    // items.
    EXPECT_EQ(errorNumber([&] { add(2, "DUP", 1.0, "D"); }), 457);
    EXPECT_EQ(rates.CountCurrencies(), 5);
    QStringList order;
    for (const auto& item : rates.mvarCurrency())
        order << item->ISOCode();
    EXPECT_EQ(order, (QStringList{"AAA", "BBB", "GBP", "XXX", "USD"}));
    // The pointer shares the item with the table, so a later rate change is seen through it.
    CurrencyItemPtr held = rates.mvarCurrency().Item(2);
    rates.SetDollarRate(2, 3.0);
    EXPECT_DOUBLE_EQ(held->DollarRate(), 3.0) << "a caller that holds an item shares it";
    EXPECT_EQ(held->property("CurrencySymbol").toString(), QStringLiteral("B")) << "properties by name";
    rates.Clear();
    EXPECT_EQ(rates.CountCurrencies(), 0);
}

TEST_F(ExchangeRates, ChartAxesGetTheCurrencysFormat)
{
    // The pattern escapes the symbol, while the label format is in printf style and takes it
    // unescaped. Both drop the decimal part when 0 decimals are asked for.
    EXPECT_EQ(ChartCurrencyPattern(rates, 2, 24), QStringLiteral("\\\u00a30,0.00"));
    EXPECT_EQ(ChartCurrencyPattern(rates, 0, 31), QStringLiteral("\\U\\S\\$0,0"));
    EXPECT_EQ(ChartCurrencyLabelFormat(rates, 2, 24), QStringLiteral("\u00a3%.2f"));
    EXPECT_EQ(ChartCurrencyLabelFormat(rates, 0, 31), QStringLiteral("US$%.0f"));

    QChart chart;
    // The chart takes ownership of the series and the axes once they are added, so they are not
    // deleted here.
    auto* series = new QLineSeries;
    series->append(0, 1000);
    series->append(1, 250000);
    chart.addSeries(series);
    auto* y = new QValueAxis;
    auto* x = new QValueAxis;
    chart.addAxis(y, Qt::AlignLeft);
    chart.addAxis(x, Qt::AlignBottom);
    SetChartCurrencyFormat(rates, &chart, 0, 24);
    EXPECT_EQ(y->labelFormat(), QStringLiteral("\u00a3%.0f"));
    EXPECT_NE(x->labelFormat(), y->labelFormat()) << "only the value (vertical) axis";
    EXPECT_TRUE(chart.localizeNumbers()) << "so the labels carry the regional group separator";
    // The unknown id is passed on as an error and not replaced by some default format.
    EXPECT_THROW(SetChartCurrencyFormat(rates, &chart, 0, 99), qm::QmError);
}
