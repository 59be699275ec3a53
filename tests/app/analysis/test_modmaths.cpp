// The financial formulas: values, argument checks, loan schedules, APR, months and drawdown.
#include "modmaths.h"

#include "errorlog.h"

#include "qmtest.h"

#include <cmath>
#include <numeric>

using qm::test::QmTest;

namespace {

// Adds nothing to the base class, which supplies the clock and the error log. The formulas take
// all their figures as arguments, so no database is needed.
class FinancialMaths : public QmTest {};

// The call is stored rather than its result, so it runs inside the test loop and a failure can be
// reported under its name. A tolerance of 0 demands the exact value.
struct ValueCase {
    const char* name;
    std::function<double()> call;
    double expected;
    double tolerance;
};

// Log lines that name the failed parameter.
int linesWith(const QStringList& lines, const QString& text)
{
    return int(std::count_if(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(text); }));
}

} // namespace

TEST_F(FinancialMaths, ValuesAndPaymentsMatchTheirFormulas)
{
    // Some figures need explaining. Folding 150 periods at 1 % gives 100 periods at 1.5 %, hence
    // 225.63 and not the 224.80 of the plain formula. A series grows before its first entry: 110 +
    // 121 + 133.1 = 364.1. The capital part would be 643.80 but is capped at the balance of 100. A
    // span of periods 1 to 12 counts the difference, 11 payments.
    const std::vector<ValueCase> cases = {
        {"present value", [] { return CalcPresentValue(1000, 12, 0.01); }, 887.449, 0.001},
        {"present value folds 150 periods into 100", [] { return CalcPresentValue(1000, 150, 0.01); }, 225.629, 0.001},
        {"present value at rate 99.99", [] { return CalcPresentValue(100.99, 1, 99.99); }, 1.0, 1e-9},
        {"present value at rate -99.99", [] { return CalcPresentValue(-98.99, 1, -99.99); }, 1.0, 1e-9},
        {"future value of 0 periods", [] { return CalcFutureValue(250, 0, 5.0); }, 250, 0},
        {"future value at 99999", [] { return CalcFutureValue(1, 1, 99999); }, 100000, 1e-6},
        {"future value of a negative period", [] { return CalcFutureValue(110, -1, 0.1); }, 100, 1e-9},
        {"future value series", [] { return CalcFutureValueSeries(100, 3, 0.1); }, 364.1, 1e-9},
        {"future value series of a falling value", [] { return CalcFutureValueSeries(100, 3, -0.01); }, 294.0399, 1e-9},
        {"future value series of 0 periods", [] { return CalcFutureValueSeries(100, 0, 0.1); }, 0, 0},
        {"repayment", [] { return CalcLoanPayment(100000, 300, 0.005); }, 644.3014, 0.0001},
        {"interest only", [] { return CalcLoanPayment(100000, 300, 0.005, true); }, 500, 1e-9},
        {"interest only, last payment", [] { return CalcLoanPayment(100000, 300, 0.005, true, nullptr, 300); }, 100000, 0},
        {"no principal", [] { return CalcLoanPayment(0, 300, 0.005); }, 0, 0},
        {"interest-free", [] { return CalcLoanPayment(10000, 30, 0.0); }, 333.33, 0.005},
        {"interest-free without a term", [] { return CalcLoanPayment(10000, 0, 0.0); }, 0, 0},
        {"repayment without a term", [] { return CalcLoanPayment(10000, 0, 0.005); }, 0, 0},
        {"loan from payment", [] { return CalcLoanFromPayment(644.30, 300, 0.005); }, 100000, 1},
        {"interest-free loan from payment", [] { return CalcLoanFromPayment(100, 12, 0.0); }, 1200, 0},
        {"interest part", [] { return CalcLoanRepaymentInterestPart(1000, 0.01); }, 10, 1e-9},
        {"capital part never above the balance", [] { return CalcLoanRepaymentCapitalPart(100000, 100, 0.005, 300); }, 100, 0},
        {"repaid over periods 1 to 12: 11 payments", [] { return CalcAmountRepaidToLoanProvider(100000, 1, 12, 0.005, 300, false); },
         11 * 644.3014, 0.01},
        {"repaid past the term", [] { return CalcAmountRepaidToLoanProvider(100000, 1, 301, 0.005, 300, false); }, 0, 0},
        {"repaid with the periods reversed", [] { return CalcAmountRepaidToLoanProvider(100000, 12, 1, 0.005, 300, false); }, 0, 0},
    };
    for (const ValueCase& c : cases) {
        const double value = c.call();
        EXPECT_TRUE(std::isfinite(value)) << c.name;
        EXPECT_NEAR(value, c.expected, c.tolerance) << c.name;
    }
    // Zero terms, reversed periods and spans past the term give 0 quietly; they are not treated as
    // failed argument checks.
    EXPECT_TRUE(errorLogLines().isEmpty()) << errorLogLines().join('\n').toStdString();
}

TEST_F(FinancialMaths, FailedArgumentChecksLogOneLineAndGiveZero)
{
    struct CheckCase {
        const char* name;
        std::function<double()> call;
        QString text;
    };
    // These sit just outside the accepted ranges: a present value rate of 100 fails where 99.99
    // passes, and a future value rate of -99999 fails where 99999 passes. A series rate of -1
    // fails while -0.01 is allowed.
    const std::vector<CheckCase> cases = {
        {"negative periods", [] { return CalcPresentValue(1000, -1, 0.01); },
         "Value: -1 for parameter: dblPeriodsInFuture was invalid"},
        {"present value rate", [] { return CalcPresentValue(1000, 1, 100); }, "Value: 100 for parameter: dblInterestRate was invalid"},
        {"future value rate", [] { return CalcFutureValue(1000, 1, -99999); },
         "Value: -99999 for parameter: dblInterestRateAboveInflation was invalid"},
        {"series periods", [] { return CalcFutureValueSeries(100, -2, 0.1); }, "Value: -2 for parameter: lngNumPeriods was invalid"},
        {"series rate", [] { return CalcFutureValueSeries(100, 2, -1.0); }, "Value: -1 for parameter: dblInterestRate was invalid"},
    };
    for (const CheckCase& c : cases) {
        // The log keeps growing over the cases, so each one is measured against the count before
        // its own call.
        const int before = int(errorLogLines().size());
        EXPECT_EQ(c.call(), 0.0) << c.name;
        const QStringList lines = errorLogLines();
        ASSERT_EQ(lines.size(), before + 1) << c.name;
        EXPECT_TRUE(lines.last().contains(c.text)) << c.name << ": " << lines.last().toStdString();
        EXPECT_TRUE(lines.last().contains("-2147220991")) << c.name;
    }
    // The regional decimal separator.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Messages show numbers in the default locale, so their text differs between machines with
    // different regional settings.
    EXPECT_EQ(InvalidParameterText("dblInterestRate", 100.5), "Value: 100,5 for parameter: dblInterestRate was invalid");
    // The default locale belongs to the whole process; left on German, it would put decimal commas
    // into the messages of later tests.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

TEST_F(FinancialMaths, InterestOnlyScheduleRepaysThePrincipalAtTheEnd)
{
    // Three periods need four slots: index 0 holds the state at the start and index n the state
    // after payment n.
    std::vector<double> bal(4), cap(4), intr(4);
    double total = 5.0; // added to, never reset
    EXPECT_EQ(AmortiseLoan(bal, cap, intr, total, 1000, 3, 0.01, nullptr, true, 0, 0.0), 0);
    // The last period repays the principal and carries no interest, so only two payments of 10 are
    // added to the total: 5 + 20 = 25.
    EXPECT_EQ(intr, (std::vector<double>{0, 10, 10, 0}));
    EXPECT_EQ(cap, (std::vector<double>{0, 0, 0, 1000}));
    EXPECT_EQ(bal, (std::vector<double>{1000, 1000, 1000, 0}));
    EXPECT_DOUBLE_EQ(total, 25.0);
}

TEST_F(FinancialMaths, RepaymentScheduleEndsAtZeroAndAgreesWithTheBalanceFormula)
{
    std::vector<double> bal(301), cap(301), intr(301);
    double total = 0;
    AmortiseLoan(bal, cap, intr, total, 100000, 300, 0.005);
    EXPECT_NEAR(bal[300], 0.0, 0.01);
    EXPECT_NEAR(std::accumulate(cap.begin(), cap.end(), 0.0), 100000, 0.01);
    // Total interest is everything paid less the principal, about 93,290.
    EXPECT_NEAR(total, 300 * 644.3014 - 100000, 0.1);
    // The schedule builds the balance step by step while the formula gets it directly; comparing
    // them at several points catches a change made to only one of them.
    for (int k : {0, 12, 83, 200, 299})
        EXPECT_NEAR(CalcLoanRemainingPrincipalBalance(100000, 0.005, 300, k), bal[size_t(k)], 0.01) << k;

    // Arrays shorter than the term stop the schedule there.
    std::vector<double> b2(13), c2(13), i2(13);
    double t2 = 0;
    AmortiseLoan(b2, c2, i2, t2, 100000, 300, 0.005);
    // The payment still comes from the full term of 300, so the first twelve balances equal those
    // of the long schedule. Only the recording stops early, and the interest total covers just the
    // recorded periods.
    EXPECT_DOUBLE_EQ(b2[12], bal[12]);
    EXPECT_NEAR(t2, std::accumulate(intr.begin(), intr.begin() + 13, 0.0), 1e-6);

    // Interest-free: equal parts of the principal, the balance falling to 0.
    std::vector<double> b0(5), c0(5), i0(5);
    double t0 = 0;
    // A zero rate needs its own path, because the level payment formula would divide by zero.
    AmortiseLoan(b0, c0, i0, t0, 1000, 4, 0.0);
    EXPECT_EQ(c0, (std::vector<double>{0, 250, 250, 250, 250}));
    EXPECT_EQ(b0, (std::vector<double>{1000, 750, 500, 250, 0}));
    EXPECT_EQ(t0, 0.0);

    // Empty arrays: logged, nothing written.
    std::vector<double> none;
    double t3 = 0;
    // The return value is 0 here as it is for a schedule that succeeds, so only the log line tells
    // the two apart.
    EXPECT_EQ(AmortiseLoan(none, none, none, t3, 1000, 4, 0.01), 0);
    EXPECT_EQ(linesWith(errorLogLines(), "in procedure AmortiseLoan of Module modMaths"), 1);
}

TEST_F(FinancialMaths, DiscountCoversExactlyThePeriodsGiven)
{
    std::vector<double> bal(25), cap(25), intr(25);
    double total = 0;
    // The discount is taken off the periodic rate for the first 12 periods: 10,000 * (0.01 -
    // 0.001) = 90, then 100 again from period 13.
    AmortiseLoan(bal, cap, intr, total, 10000, 24, 0.01, nullptr, true, 12, 0.001);
    for (int i = 1; i <= 12; ++i)
        EXPECT_NEAR(intr[size_t(i)], 90.0, 1e-9) << i;
    // Stops at 23 because the final period of an interest-only loan books no interest.
    for (int i = 13; i <= 23; ++i)
        EXPECT_NEAR(intr[size_t(i)], 100.0, 1e-9) << i;
}

TEST_F(FinancialMaths, RemainingBalanceAfterLevelPayments)
{
    struct Case {
        double principal, rate;
        int term, k;
        double replacement, expected;
    };
    // A replacement other than 0 takes the place of the principal: 50,000 after 12 payments leaves
    // 49,109.98, exactly half of the 98,219.96 left from 100,000. Interest-free loans fall in
    // equal steps, 1200 - 3 * 100 = 900. Past the term, or without one, the balance is 0.
    const std::vector<Case> cases = {
        {100000, 0.005, 300, 0, 0, 100000},     {100000, 0.005, 300, 12, 0, 98219.96},
        {100000, 0.005, 300, 83, 0, 85200.29},  {100000, 0.005, 300, 300, 0, 0},
        {100000, 0.005, 300, 301, 0, 0},        {100000, 0.005, 300, 12, 50000, 49109.98},
        {1200, 0.0, 12, 3, 0, 900},             {1200, 0.0, 12, 12, 0, 0},
        {1200, 0.0, 12, 13, 0, 0},              {1200, 0.0, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CalcLoanRemainingPrincipalBalance(c.principal, c.rate, c.term, c.k, nullptr, c.replacement), c.expected, 0.01)
            << c.term << " k=" << c.k << " r=" << c.rate;
}

TEST_F(FinancialMaths, AprFindsTheRateThatDiscountsOutgoingsToThePrincipal)
{
    // Both arrays have one slot more than the term, and the setup fee goes into slot 0, the start
    // of the loan. The rate is monthly, while the result is yearly.
    auto apr = [](int term, bool interestOnly, double setupFee) {
        std::vector<double> rates(size_t(term) + 1, 0.005);
        std::vector<double> costs(size_t(term) + 1, 0.0);
        costs[0] = setupFee;
        return CalcAPR(term, 12, 100000, 0.005, costs, rates, interestOnly, 0.000001);
    };
    // Without fees the result is the plain yearly rate, 12 * 0.005, not the compounded one.
    EXPECT_NEAR(apr(60, false, 0), 0.06, 1e-6);
    EXPECT_NEAR(apr(300, false, 0), 0.060121, 2e-6);
    // A fee adds to the outgoings but not to the principal, so a higher rate is needed to bring
    // them back to the same sum.
    EXPECT_GT(apr(60, false, 2000), apr(60, false, 0));
    // The principal of an interest-only loan is discounted at the trial rate, like every other outgoing.
    EXPECT_NEAR(apr(60, true, 2000), 0.064692, 2e-6);
    EXPECT_NEAR(apr(60, true, 0), 0.06, 1e-6);
    // A tolerance that is not positive cannot end the search.
    EXPECT_EQ(CalcAPR(60, 12, 1000, 0.005, {0}, {0, 0.005}, false, 0.0), 0.0);
}

TEST_F(FinancialMaths, TrueCostDiscountsPaymentsAndFeesAtInflation)
{
    std::vector<double> rates(301, 0.005);
    std::vector<double> costs(301, 0.0);
    const double plain = CalcLoanTrueCost(300, 300, 100000, costs, rates, false, 0.025);
    // Well below the roughly 193,290 actually paid, because later payments are worth less at 2.5 %
    // inflation.
    EXPECT_NEAR(plain, 143659, 1);
    costs[0] = 1000;
    // A cost in slot 0 falls due at once and is counted at full value, without discount.
    EXPECT_NEAR(CalcLoanTrueCost(300, 300, 100000, costs, rates, false, 0.025), plain + 1000, 1e-6);
    // Without inflation, an interest-only loan costs its interest and its principal.
    std::vector<double> r12(13, 0.01), c12(13, 0.0);
    EXPECT_NEAR(CalcLoanTrueCost(12, 12, 1000, c12, r12, true, 0.0), 1000 + 12 * 10, 1e-9);
    // With the second count at 11 the principal at the end is left out, but all twelve interest
    // payments remain. Here the last period does carry interest, unlike in AmortiseLoan.
    EXPECT_NEAR(CalcLoanTrueCost(12, 11, 1000, c12, r12, true, 0.0), 12 * 10, 1e-9);
}

TEST_F(FinancialMaths, MonthsElapsedCountMonthBoundaries)
{
    setNow(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    // Days within the month are ignored: 31 May to 15 June is one month, and 30 June is none
    // although it lies ahead.
    EXPECT_EQ(CalcMonthsElapsed(QDate(2026, 5, 31), 0), 1);
    EXPECT_EQ(CalcMonthsElapsed(QDate(2026, 6, 30), 0), 0);
    // November to June is seven months. Against a term of 6 that is past the end and gives -3,
    // while a term of exactly 7 still gives 7; a term of 0 sets no limit. A start three months
    // ahead also gives -3, so the result alone does not say which case applies.
    EXPECT_EQ(CalcMonthsElapsed(QDate(2025, 11, 15), 6), -3);
    EXPECT_EQ(CalcMonthsElapsed(QDate(2025, 11, 15), 7), 7);
    EXPECT_EQ(CalcMonthsElapsed(QDate(1990, 1, 1), 0), 437);
    EXPECT_EQ(CalcMonthsElapsed(QDate(2027, 1, 1), 12), -7);
    EXPECT_THROW(CalcMonthsElapsed(QDate(), 0), qm::QmError);
}

TEST_F(FinancialMaths, DrawdownCountsTheYearsThePotPays)
{
    EXPECT_EQ(CalcDrawdownLength(100, 10, 0), 10);
    // A pot smaller than the first withdrawal pays for no year at all, whatever its growth.
    EXPECT_EQ(CalcDrawdownLength(5, 10, 0.05), 0);
    // Growth of 50 a year exceeds the 10 withdrawn, so the pot does not run out and the result is
    // -4.
    EXPECT_EQ(CalcDrawdownLength(1000, 10, 0.05), -4);
    // The longest length reported here is 49 years. A pot of 500 would last 50 and already gives
    // -4, so that value also covers pots that do run out eventually.
    EXPECT_EQ(CalcDrawdownLength(490, 10, 0), 49);
    EXPECT_EQ(CalcDrawdownLength(500, 10, 0), -4);
}
