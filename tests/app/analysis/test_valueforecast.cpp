// The value estimator's forecast on small data files (clock fixed at 15 June 2026).
#include "valueforecast.h"

#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "qmdatatest.h"

using qm::analysis::ForecastItem;
using qm::analysis::ValueForecast;
using qm::analysis::ValueForecastResult;

namespace {

// Runs the forecast over holdings inserted by SQL and checks the value series, starting values and
// labels it returns. SetUp fixes the clock and replaces the currency table with two rates before
// loading them, so the tests depend on no other rates. Each test adds its holdings first and then
// calls run(), which takes three optional slots, a horizon in years and a switch for today's
// money. Currency, inflation and start date are the same in each run, so differences in the
// results come from the holdings and these arguments.
constexpr int kGBP = 24;
constexpr int kEUR = 5;

class ValueForecastTest : public qm::test::QmDataTest {
protected:
    void SetUp() override
    {
        QmDataTest::SetUp();
        setNow(QDateTime(QDate(2026, 6, 15), QTime(12, 0)));
        ASSERT_EQ(db.RunCommand("DELETE FROM lutISOCurrency"), 0);
        // The rates are units per dollar: 9000 euros / 0.9 = 10000 dollars, and 10000 * 0.8 = 8000
        // pounds.
        for (const auto& [id, iso, rate] : {std::tuple{kGBP, "GBP", 0.8}, std::tuple{kEUR, "EUR", 0.9}})
            ASSERT_EQ(db.RunCommand("INSERT INTO lutISOCurrency (Value, Display, Description, Symbol, DollarRate) VALUES (?,?,?,?,?)",
                                    {id, iso, iso, iso, rate}),
                      0);
        // The order matters: loading needs the connection and the rows inserted above, otherwise
        // the converted values below would not come out.
        rates.setWrkConn(&db);
        rates.LoadExchangeRates();
        rates.setHomeCurrency(kGBP);
    }
    void addProperty(int id, double value, double growth, int currency = kGBP, bool active = true)
    {
        ASSERT_EQ(db.RunCommand("INSERT INTO tblProperties (PropertyID,PropertyName,CurrentValue,CapitalAppreciation,Currency,Active) "
                                "VALUES (?,?,?,?,?,?)",
                                {id, QString("P%1").arg(id), value, growth, currency, active ? 1 : 0}),
                  0);
    }
    ValueForecastResult run(const std::array<std::optional<ForecastItem>, 3>& items, int years, bool todaysMoney)
    {
        // 0.025 is the yearly inflation, which counts when todaysMoney is set. The date repeats
        // the clock's day, so labels start at 06/2026.
        return ValueForecast::run(db, rates, kGBP, items, years, todaysMoney, 0.025, QDate(2026, 6, 15));
    }
    clsExchangeRates rates;
};

TEST_F(ValueForecastTest, SinglePropertyCompoundsYearlyInTodaysMoneyOrNominally)
{
    addProperty(1, 100000, 0.05);
    const ForecastItem item{"PROP", 1, "Home Farm"};
    ValueForecastResult r = run({item, std::nullopt, std::nullopt}, 10, true);
    // Ten years give eleven points, because index 0 holds today's value.
    ASSERT_EQ(r.items[0].values.size(), 11u);
    EXPECT_EQ(r.items[0].current, 100000.0);
    EXPECT_EQ(r.items[0].values[0], 100000.0);
    // Inflation is subtracted from growth: 5% less 2.5% leaves 2.5%, and 100000 * 1.025^10 =
    // 128008.45. Dividing it out would give about 127249 and fail here.
    EXPECT_NEAR(r.items[0].values[10], 128008.45, 0.01);
    EXPECT_EQ(r.items[0].label, "Home Farm");
    EXPECT_EQ(r.pointLabels.first(), "06/2026");
    EXPECT_EQ(r.pointLabels.last(), "06/2036");
    EXPECT_EQ(r.finalDate, "Value at 06/2036");
    for (int k : {1, 2}) {
        EXPECT_FALSE(r.items[k].included);
        EXPECT_EQ(r.items[k].label, QString("Item %1 [no selection]").arg(k + 1));
        // An empty slot still carries a series of full length, so the three lines can be read by
        // the same index.
        EXPECT_EQ(r.items[k].values, std::vector<double>(11, 0.0));
    }
    r = run({item, std::nullopt, std::nullopt}, 10, false);
    // Nominally the full 5% applies: 100000 * 1.05^10 = 162889.46.
    EXPECT_NEAR(r.items[0].values[10], 162889.46, 0.01);
}

TEST_F(ValueForecastTest, EdgesOfTheHorizonCurrencyAndGrowthEqualToInflation)
{
    // Growth equals inflation, so the net rate is zero and the value must still be 8000 after 99
    // years.
    addProperty(1, 9000, 0.025, kEUR); // 8000 in pounds
    addProperty(2, 0, 0.05);
    // A horizon of zero years is valid and leaves one point, today's.
    const ValueForecastResult today = run({ForecastItem{"PROP", 1, "Villa"}, ForecastItem{"PROP", 2, "Empty"}, std::nullopt}, 0, true);
    ASSERT_EQ(today.pointLabels, QStringList({"06/2026"}));
    EXPECT_EQ(today.finalDate, "Value at 06/2026");
    EXPECT_NEAR(today.items[0].values[0], 8000.0, 1e-6);
    const ValueForecastResult flat = run({ForecastItem{"PROP", 1, "Villa"}, ForecastItem{"PROP", 2, "Empty"}, std::nullopt}, 99, true);
    EXPECT_EQ(flat.pointLabels.size(), 100);
    EXPECT_EQ(flat.pointLabels.last(), "06/2125");
    EXPECT_NEAR(flat.items[0].values[99], 8000.0, 1e-6);
    EXPECT_EQ(flat.items[1].values[99], 0.0);
    // A holding that has gone gives zeros and one log line.
    const ValueForecastResult gone = run({ForecastItem{"ASSE", 42, "Gone"}, std::nullopt, std::nullopt}, 3, true);
    EXPECT_EQ(gone.items[0].values, std::vector<double>(4, 0.0));
    EXPECT_FALSE(errorLogLines().isEmpty());
}

TEST_F(ValueForecastTest, AllHoldingsCountTheActiveOnesAndPortfoliosStartAtTodaysValue)
{
    addProperty(1, 100000, 0.05);
    // The inactive property would raise the sum below from 120000 to 170000 if it were counted.
    addProperty(2, 50000, 0.05, kGBP, false);
    ASSERT_EQ(db.RunCommand("INSERT INTO tblAssets (AssetID,AssetName,CurrentValue,CapitalAppreciation,Currency,Active) VALUES (1,'Bond',20000,0,?,1)",
                            {kGBP}),
              0);
    ASSERT_EQ(db.RunCommand("INSERT INTO tblPortfolioList (PortfolioID,PortfolioName) VALUES (1,'North')"), 0);
    // Zero stands for no asset and no loan, so the portfolio holds property 1 alone.
    ASSERT_EQ(db.RunCommand("INSERT INTO tblPortfolioContents (PortfolioID,PropertyID,AssetID,LoanID) VALUES (1,1,0,0)"), 0);
    const ValueForecastResult r =
        run({ForecastItem{"ALLI", 0, "All assets"}, ForecastItem{"PORT", 1, "North"}, std::nullopt}, 5, false);
    EXPECT_EQ(r.items[0].label, "All assets/properties");
    EXPECT_NEAR(r.items[0].values[0], 120000.0, 1e-6);
    // The bond has no growth, so the rise comes from the property.
    EXPECT_GT(r.items[0].values[5], r.items[0].values[0]);
    EXPECT_NEAR(r.items[1].current, 100000.0, 1e-6);
    EXPECT_EQ(r.items[1].label, "North");
    // Monthly compounding of the sums: slightly above the yearly one of a single holding.
    EXPECT_NEAR(r.items[1].values[1], 100000.0 * std::pow(1 + 0.05 / 12, 12), 0.01);

    // The same choice twice gives the same line; a different portfolio is its own.
    ASSERT_EQ(db.RunCommand("INSERT INTO tblPortfolioList (PortfolioID,PortfolioName) VALUES (2,'South')"), 0);
    // Slots 0 and 2 hold the same portfolio with another between them, so a result carried over
    // from the neighbouring slot would show. South has no contents and starts at zero.
    const ValueForecastResult twice = run({ForecastItem{"PORT", 1, "North"}, ForecastItem{"PORT", 2, "South"},
                                           ForecastItem{"PORT", 1, "North"}},
                                          5, false);
    EXPECT_EQ(twice.items[2].values, twice.items[0].values);
    EXPECT_EQ(twice.items[1].current, 0.0);
    EXPECT_EQ(twice.items[2].label, "North");
}

} // namespace
