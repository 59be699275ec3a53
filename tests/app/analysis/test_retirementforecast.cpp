// The retirement planner's forecast and comments on small data files (no loans).
#include "retirementforecast.h"

#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "qmdatatest.h"

#include <cmath>

using qm::analysis::RetirementCommentInputs;
using qm::analysis::RetirementForecast;
using qm::analysis::RetirementInputs;

namespace {

// The key is used in both the currency row and the property row. The two must match, or the
// property's currency would have no rate row.
constexpr int kGBP = 24;
// The fixed day sets the year labels: the first forecast row is 2026 + 1, shown as '27.
const QDate kToday(2026, 6, 15);

// Rounds to whole pounds without a thousands separator, so 24000 gives £24000. The comment texts
// take this function as a parameter, so the expected strings below depend on it.
QString plainMoney(double v) { return QStringLiteral("£") + QString::number(std::round(v), 'f', 0); }

class RetirementForecastTest : public qm::test::QmDataTest {
protected:
    void SetUp() override
    {
        QmDataTest::SetUp();
        setNow(QDateTime(kToday, QTime(12, 0)));
        // Clearing the table first leaves GBP as the one currency, so no other rate can enter a
        // forecast.
        ASSERT_EQ(db.RunCommand("DELETE FROM lutISOCurrency"), 0);
        ASSERT_EQ(db.RunCommand("INSERT INTO lutISOCurrency (Value, Display, Description, Symbol, DollarRate) VALUES (?,?,?,?,?)",
                                {kGBP, "GBP", "GBP", "GBP", 0.8}),
                  0);
        rates.setWrkConn(&db);
        // The connection must be set and the currency row stored before the rates are loaded.
        rates.LoadExchangeRates();
        rates.setHomeCurrency(kGBP);
        ASSERT_EQ(db.RunCommand("INSERT INTO tblProperties (PropertyID,PropertyName,CurrentValue,CapitalAppreciation,Currency,Active) "
                                "VALUES (1,'Home Farm',100000,0.05,?,1)",
                                {kGBP}),
                  0);
    }
    // The by-age tests leave the income at 0, and the by-income tests pass 0 as retirement age.
    // Kind and id point at the property row stored in SetUp. The annuity is a percentage (5),
    // while inflation is a fraction (0.025).
    RetirementInputs inputs(double current, double retire, double income = 0, double annuity = 5)
    {
        RetirementInputs in;
        in.kind = "PROP";
        in.id = 1;
        in.currentAge = current;
        in.retirementAge = retire;
        in.requiredIncome = income;
        in.annuityPercent = annuity;
        in.inflation = 0.025;
        in.todaysMoney = false;
        return in;
    }
    clsExchangeRates rates;
};

TEST_F(RetirementForecastTest, ByAgeGivesOneRowPerYearUpToTheRetirementAge)
{
    const auto r = RetirementForecast::ForecastByAge(db, rates, kGBP, inputs(40, 65), kToday);
    // Ages 40 to 65 give 25 rows, one for each year after today, so the last label is 2026 + 25 =
    // '51. Today's worth is kept apart from the rows.
    ASSERT_EQ(r.rows.size(), 25u);
    EXPECT_EQ(r.labels.first(), "'27");
    EXPECT_EQ(r.labels.last(), "'51");
    EXPECT_DOUBLE_EQ(r.today, 100000.0);
    EXPECT_NEAR(r.finalTotal, 100000 * std::pow(1.05, 25), 0.01);
    EXPECT_EQ(r.finalTotal, r.rows.back());
    EXPECT_EQ(r.headline, "You asked what you'd have by age 65. The results of the analysis are outlined in the sections below.");

    // In today's money the inflation is taken off the growth.
    auto real = inputs(40, 65);
    real.todaysMoney = true;
    // With 5 % growth and 2.5 % inflation the total must come out smaller. Only the direction is
    // checked, not the exact figure.
    EXPECT_LT(RetirementForecast::ForecastByAge(db, rates, kGBP, real, kToday).finalTotal, r.finalTotal);

    // Equal ages: no rows and a final total of 0, while today's worth is still read.
    const auto none = RetirementForecast::ForecastByAge(db, rates, kGBP, inputs(40, 40), kToday);
    EXPECT_TRUE(none.rows.empty());
    EXPECT_TRUE(none.labels.isEmpty());
    EXPECT_EQ(none.finalTotal, 0.0);
    EXPECT_DOUBLE_EQ(none.today, 100000.0);
}

TEST_F(RetirementForecastTest, ByIncomeStopsAtTheFirstYearThatPaysTheIncomeOrAfterFiftyYears)
{
    // 5 % of 100,000 × 1.05^n reaches 10,000 first in year 15.
    const auto met = RetirementForecast::ForecastByIncome(db, rates, kGBP, inputs(40, 0, 10000), kToday);
    // Year 14 would pay 5000 × 1.05^14, about 9,900, and year 15 about 10,395, so the forecast
    // ends there. The rows hold the yearly income here, not the total as in the forecast by age.
    ASSERT_EQ(met.rows.size(), 15u);
    EXPECT_NEAR(met.rows.back(), 5000 * std::pow(1.05, 15), 0.01);
    EXPECT_NEAR(met.finalTotal, 100000 * std::pow(1.05, 15), 0.01);
    EXPECT_TRUE(met.headline.startsWith("Congratulations! It looks like you will be able to meet your retirement goals."));

    // Even after fifty years 5 % of the pot is only about 57,000, so the limit ends the loop and
    // the last label is 2026 + 50.
    const auto never = RetirementForecast::ForecastByIncome(db, rates, kGBP, inputs(40, 0, 1e9), kToday);
    ASSERT_EQ(never.rows.size(), 50u);
    EXPECT_EQ(never.labels.last(), "'76");
    EXPECT_EQ(never.headline, "It appears that you will not be able to meet your retirement goals. See the analysis below for more detail.");
}

TEST_F(RetirementForecastTest, CommentsFollowTheDirectionAndStateTheRateTheyUse)
{
    RetirementCommentInputs byAge{false, "65", 40, 400000, 30000, 0.06, 25};
    auto c = RetirementForecast::BuildComments(byAge, plainMoney);
    // The first flag picks the direction: false fills comment 0 and leaves 1 empty, true does the
    // reverse. The assertion also guards the dereferences that follow.
    ASSERT_TRUE(c[0] && !c[1] && c[2] && c[3]);
    EXPECT_EQ(*c[0], "By age 65, you will have accumulated £400000 using the growth estimates supplied. Invested in "
                     "relatively risk-free assets at an interest rate of 6%, this would generate £24000 per year to live on.");
    EXPECT_TRUE(c[2]->contains("the estimate of 6% for growth")) << c[2]->toStdString();
    // Half of 400000 is taken as cash and the other 200000 earns 6 %, which is 12000 a year.
    EXPECT_TRUE(c[3]->contains("a cash sum of £200000 and a yearly income of £12000 for")) << c[3]->toStdString();

    // The rate is printed with the decimals it needs: 0.06 reads 6%, 0.0525 reads 5.25%.
    byAge.annuityRate = 0.0525;
    EXPECT_TRUE(RetirementForecast::BuildComments(byAge, plainMoney)[0]->contains("at an interest rate of 5.25%,"));

    // Income never reached: the age at the forecast's limit, with a blank before the full stop.
    RetirementCommentInputs byIncome{true, "65", 40, 100000, 30000, 0.05, 50};
    c = RetirementForecast::BuildComments(byIncome, plainMoney);
    ASSERT_TRUE(!c[0] && c[1] && c[2] && c[3]);
    // 100000 at 5 % pays 5000, which is 25000 below the 30000 wanted. The age is 40 + 50 = 90.
    EXPECT_EQ(*c[1], "It looks like you'll fall £25000 short of your goal by the age of 90 (the limit of the forecast) . "
                     "You either need to get higher growth, wait longer or lower your income expectations after retirement.");

    // Reached with a surplus: comment 1 turns into the surplus text.
    RetirementCommentInputs surplus{true, "65", 40, 700000, 30000, 0.05, 7};
    // 700000 at 5 % pays 35000, which is 5000 above the target of 30000.
    EXPECT_EQ(*RetirementForecast::BuildComments(surplus, plainMoney)[1],
              "It looks like your investments will generate £5000 more than your target income per year! You might "
              "consider spending more in retirement or lowering growth requirements for your investments (also "
              "consider lowering your level of risk)");

    // A pot that outlasts fifty years.
    RetirementCommentInputs lasting{false, "65", 40, 1000000, 10000, 0.05, 25};
    // The pot earns 50000 a year and only 10000 is needed, so it is never used up and the text
    // gives the limit instead of a number.
    EXPECT_TRUE(RetirementForecast::BuildComments(lasting, plainMoney)[2]->contains("would last >50 years"));
    // A placeholder that is not known becomes empty text instead of staying visible in the
    // comment.
    EXPECT_EQ(RetirementForecast::GetPlaceholderValue("<unknown>", lasting, plainMoney), "");
}

} // namespace
