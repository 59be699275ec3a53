// Holding sums, group worth and the retirement age on small data files (clock fixed at 15 June 2026).
#include "modanalysis.h"

#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "errorlog.h"
#include "modmaths.h"
#include "oledate.h"
#include "qmdatatest.h"

#include <cmath>

using qm::test::QmDataTest;

namespace {

// Keys of the rows that SetUp writes to lutISOCurrency. The tests pass them both as the currency
// of a holding and as the currency a sum is reported in.
constexpr int kGBP = 24;
constexpr int kEUR = 5;

// Gives each test a database with three known exchange rates and a fixed clock. The add helpers
// write rows, and the short wrappers below call the sums with the arguments that rarely change, so
// a test states only the horizon and the flags it is about.
class HoldingSums : public QmDataTest {
protected:
    void SetUp() override
    {
        QmDataTest::SetUp();
        // Elapsed loan months are counted from this moment: a loan starting on 1 June 2006 is 240
        // months old. Moving the date changes the expected balances.
        setNow(QDateTime(QDate(2026, 6, 15), QTime(12, 0)));
        // Removes the currencies already in the table, so that the conversions rest only on the
        // three rates below. Rates are units per dollar: 9000 EUR / 0.9 * 0.8 = 8000 GBP.
        ASSERT_EQ(db.RunCommand("DELETE FROM lutISOCurrency"), 0);
        for (const auto& [id, iso, rate] : {std::tuple{kGBP, "GBP", 0.8}, std::tuple{kEUR, "EUR", 0.9}, std::tuple{68, "USD", 1.0}})
            ASSERT_EQ(db.RunCommand("INSERT INTO lutISOCurrency (Value, Display, Description, Symbol, DollarRate) VALUES (?,?,?,?,?)",
                                    {id, iso, iso, iso, rate}),
                      0);
        // The order matters: the rows must be in the table and the connection set before the rates
        // are loaded from it.
        rates.setWrkConn(&db);
        rates.LoadExchangeRates();
        rates.setHomeCurrency(kGBP);
    }

    void exec(const QString& sql, const QVariantList& params)
    {
        // A failed ASSERT leaves only this helper. The test is marked as failed but carries on
        // with the row missing, so later mismatches may merely follow from this one.
        ASSERT_EQ(db.RunCommand(sql, params), 0) << sql.toStdString();
    }
    // The value is a QVariant so that a test can store NULL. Growth rates are yearly fractions,
    // 0.05 being 5 %.
    void addProperty(int id, const QVariant& value, double growth, int currency = kGBP, bool active = true, double income = 0,
                     double incomeGrowth = 0, double costs = 0)
    {
        exec("INSERT INTO tblProperties (PropertyID,PropertyName,CurrentValue,CapitalAppreciation,Currency,Active,EstimatedIncome,"
             "IncomeAppreciation,EstimatedCosts) VALUES (?,?,?,?,?,?,?,?,?)",
             {id, QString("P%1").arg(id), value, growth, currency, active ? 1 : 0, income, incomeGrowth, costs});
    }
    // Assets are written in pounds. Without a valid maturity date the column gets 0.0 rather than
    // NULL.
    void addAsset(int id, double value, double growth, bool active = true, const QDate& maturity = QDate(), double income = 0)
    {
        exec("INSERT INTO tblAssets (AssetID,AssetName,CurrentValue,CapitalAppreciation,Currency,Active,MaturityDate,EstimatedIncome) "
             "VALUES (?,?,?,?,?,?,?,?)",
             {id, QString("A%1").arg(id), value, growth, kGBP, active ? 1 : 0,
              maturity.isValid() ? QVariant(qm::toOleDate(maturity)) : QVariant(0.0), income});
    }
    // Style 2 is a repayment loan; styles 1 and 3 are interest-only in the tests below. The rate
    // is yearly, the term is in months, and an id of 0 means no property or asset is linked.
    void addLoan(int id, int propertyId, double initial, double outstanding, double rate, int term, const QDate& start, int style,
                 bool active = true, int assetId = 0)
    {
        exec("INSERT INTO tblLoans (LoanID,DisplayName,PropertyID,AssetID,InitialLoanAmount,AmountOutstanding,InterestRate,Term,"
             "StartDate,LoanStyle,Currency,Active) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
             {id, QString("L%1").arg(id), propertyId, assetId, initial, outstanding, rate, term, qm::toOleDate(start), style, kGBP,
              active ? 1 : 0});
    }
    // An id of 0 leaves that kind of holding out of the row. One row may carry several ids, as the
    // group worth test does with a property and its loan.
    void addToPortfolio(int portfolio, int propertyId, int assetId, int loanId)
    {
        exec("INSERT INTO tblPortfolioContents (PortfolioID,PropertyID,AssetID,LoanID) VALUES (?,?,?,?)",
             {portfolio, propertyId, assetId, loanId});
    }

    double properties(int months, bool ignoreInflation = false, bool income = false, bool inactive = false)
    {
        // The last argument picks the recordset the sum works on, which the tests check afterwards
        // through CurrentRecordset.
        return SumAllProperties(db, rates, kGBP, inactive, nullptr, months, income, ignoreInflation, 0.025, 2);
    }
    double loans(int months, double* repaid = nullptr, bool ignoreInflation = true)
    {
        double r = 0;
        // Passing a pointer also switches on the counting of repayments; without one the sum is
        // asked for the balance alone and r is discarded.
        const double owed = SumAllLoans(db, rates, kGBP, false, nullptr, months, ignoreInflation, 0.025, repaid != nullptr, r, 2);
        if (repaid)
            *repaid = r;
        return owed;
    }
    // Unlike loans(), this gives one figure. Once an interest-only loan has ended within the
    // horizon, that figure is the total paid, not the zero still owed.
    double holdingLoans(int property, int months)
    {
        return SumPropertyAssetLoans(db, rates, kGBP, property, false, months, true, nullptr, 0.025, 2, false);
    }

    clsExchangeRates rates;
};

} // namespace

TEST_F(HoldingSums, TodayTheSumsGiveConvertedValuesAndAmountsOwed)
{
    addProperty(1, 100000, 0.05);
    addProperty(2, 9000, 0.03, kEUR); // 8000 in pounds
    addProperty(3, 5000, 0.0, kGBP, false);
    addAsset(1, 2000, 0.04);
    addAsset(2, 700, 0.0, false);
    addLoan(1, 1, 100000, 33326.85, 0.06, 300, QDate(2006, 6, 1), 2);
    addLoan(2, 1, 1000, 1000, 0.06, 300, QDate(2006, 6, 1), 2, false);

    // 100,000 plus the 8,000 converted from euros; the inactive 5,000 joins only when inactive
    // rows are asked for, on the next line.
    EXPECT_NEAR(properties(0), 108000, 1e-6);
    EXPECT_NEAR(properties(0, false, false, true), 113000, 1e-6);
    EXPECT_NEAR(SumAllAssets(db, rates, kGBP, false, nullptr, 0, false, true, false, 0.025, 2), 2000, 1e-9);
    EXPECT_NEAR(SumAllAssets(db, rates, kGBP, true, nullptr, 0, false, true, false, 0.025, 2), 2700, 1e-9);
    // At month 0 there is nothing to discount, so the amount is unchanged even though inflation is
    // not ignored.
    EXPECT_NEAR(loans(0, nullptr, false), 33326.85, 1e-6);
    double unused = 0;
    EXPECT_NEAR(SumAllLoans(db, rates, kGBP, true, nullptr, 0, false, 0.025, false, unused, 2), 34326.85, 1e-6);
    EXPECT_NEAR(holdingLoans(1, 0), 33326.85, 1e-6); // inactive loans never count here
    EXPECT_EQ(db.CurrentRecordset(), 2);
    // Inactive holdings count in a portfolio and in the estimated income.
    addToPortfolio(1, 3, 0, 0);
    addToPortfolio(1, 0, 2, 0);
    addToPortfolio(1, 0, 0, 1);
    addToPortfolio(1, 0, 0, 2);
    addToPortfolio(2, 2, 0, 0);
    // Properties and assets are added together: 5,000 + 700, both from inactive rows.
    EXPECT_NEAR(SumPortfolioPropertyAssets(db, rates, kGBP, 1, nullptr, 0, false, 0.025, 3), 5700, 1e-9);
    EXPECT_EQ(db.CurrentRecordset(), 3);
    EXPECT_NEAR(SumPortfolioPropertyAssets(db, rates, kGBP, 2, nullptr, 0, false, 0.025, 3), 8000, 1e-9);
    // Loans follow a different rule from the other holdings: the inactive loan 2 is in the
    // portfolio but its 1,000 is left out.
    EXPECT_NEAR(SumPortfolioLoans(db, rates, kGBP, 1, nullptr, 4), 33326.85, 1e-9);
    EXPECT_EQ(db.CurrentRecordset(), 4);
    EXPECT_TRUE(errorLogLines().isEmpty()) << errorLogLines().join('\n').toStdString();
}

TEST_F(HoldingSums, ValuesGrowMonthlyAboveInflationAndIncomeAddsWholeYears)
{
    addProperty(1, 100000, 0.05);
    // Growth is the yearly rate less inflation, compounded monthly: 100,000 * (1 + 0.025 / 12)^12.
    // With inflation ignored, the full 5 % is used in the same way.
    EXPECT_NEAR(properties(12), 102528.85, 0.005);
    EXPECT_NEAR(properties(12, true), 105116.19, 0.005);

    // Income 1000 growing 12.5 % (10 % above inflation), costs 200 growing with inflation.
    exec("UPDATE tblProperties SET CurrentValue=0, CapitalAppreciation=0, EstimatedIncome=1000, IncomeAppreciation=0.125, "
         "EstimatedCosts=200 WHERE PropertyID=1",
         {});
    struct Case {
        int months;
        double expected;
    };
    // Income for the first year is already grown once: 1000 * 1.1 = 1100, less costs of 200 *
    // 1.025 = 205. Half years go to the nearest even number: 0.5 counts as 0, while 1.5 and 2.5
    // both count as 2, so 18 and 30 months give the same sum.
    for (const Case& c : {Case{6, 0}, Case{12, 1100 - 205}, Case{18, 1100 + 1210 - 205 - 210.125}, Case{30, 1100 + 1210 - 205 - 210.125}})
        EXPECT_NEAR(properties(c.months, false, true), c.expected, 1e-6) << c.months;

    // Estimated income: every row unless only active ones are asked for.
    exec("INSERT INTO tblProperties (PropertyID,PropertyName,EstimatedIncome,Currency,Active) VALUES (2,'Q',900,5,0)", {});
    // The 900 is in euros and converts to 800, which joins the 1,000 of the active property.
    EXPECT_NEAR(SumEstimatedIncome(db, rates, kGBP, "PROP"), 1800, 1e-9);
    EXPECT_NEAR(SumEstimatedIncome(db, rates, kGBP, "PROP", true), 1000, 1e-9);
    addAsset(1, 0, 0, false, QDate(), 50);
    EXPECT_NEAR(SumEstimatedIncome(db, rates, kGBP, "ASSE"), 50, 1e-9);
}

TEST_F(HoldingSums, EmptyNumbersCountAsZeroWithOneLogLine)
{
    addProperty(1, 100000, 0.05);
    addProperty(2, QVariant(), 0.05);
    exec("UPDATE tblProperties SET CapitalAppreciation=NULL WHERE PropertyID=2", {});
    // The unreadable row adds 0 and the sum continues with the others, so one blank cell does not
    // lose the total.
    EXPECT_NEAR(properties(0), 100000, 1e-9);
    const QStringList lines = errorLogLines();
    ASSERT_EQ(lines.size(), 1);
    // Both blank columns of a row are reported together in a single line, which is why the count
    // above is 1.
    EXPECT_TRUE(lines[0].contains("CurrentValue, CapitalAppreciation of PropertyID 2")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains("in procedure SumAllProperties of Module modAnalysis"));

    // A currency that is not loaded fails the sum as a whole: 0, the carrier filled, one line.
    addProperty(3, 10, 0, 999);
    clsError err;
    // The 100,000 of the first property is dropped too: no partial sum is returned. Callers can
    // tell this 0 from a real one by the error carrier.
    EXPECT_EQ(SumAllProperties(db, rates, kGBP, false, &err, 0, false, false, 0.025, 1), 0.0);
    EXPECT_EQ(err.Source(), "SumAllProperties");
    EXPECT_EQ(err.Number(), 5);
    EXPECT_TRUE(errorLogLines().last().contains("in procedure SumAllProperties of Module modAnalysis"));
}

TEST_F(HoldingSums, AssetsStopGrowingAtMaturityWhenAsked)
{
    // December is six month boundaries after the fixed June date, so half of the 12-month horizon
    // lies past maturity.
    addAsset(1, 1000, 0.12, true, QDate(2026, 12, 20));
    // 12 % a year is 1 % a month. This call does not ask for the stop at maturity, so the asset
    // grows for all twelve months; the next one asks for it and gets six.
    EXPECT_NEAR(SumAllAssets(db, rates, kGBP, false, nullptr, 12, false, false, true, 0.0, 0), 1000 * std::pow(1.01, 12), 1e-6);
    EXPECT_NEAR(SumAllAssets(db, rates, kGBP, false, nullptr, 12, false, true, true, 0.0, 0), 1000 * std::pow(1.01, 6), 1e-6);
    // Past maturity the amount stands still, losing only the inflation.
    EXPECT_NEAR(SumAllAssets(db, rates, kGBP, false, nullptr, 12, false, true, false, 0.024, 0),
                1000 * std::pow(1 + 0.096 / 12, 6) * std::pow(1 - 0.002, 6), 1e-6);
}

TEST_F(HoldingSums, RepaymentLoansAmortiseOverWhatIsLeftOfTheirTerm)
{
    addLoan(1, 1, 100000, 33326.85, 0.06, 300, QDate(2006, 6, 1), 2); // 240 months elapsed
    double repaid = 0;
    // The payment is worked out afresh from the outstanding amount over the 60 months left. It
    // comes to 644.30, the same as for 100,000 over the full 300 months, because 33,326.85 is what
    // that schedule leaves after 240.
    EXPECT_NEAR(loans(12, &repaid), 27434.56, 0.01);
    EXPECT_NEAR(repaid, 12 * 644.3014, 0.01);
    EXPECT_NEAR(loans(60, &repaid), 0, 1e-9);
    EXPECT_NEAR(repaid, 60 * 644.3014, 0.01);
    // One step by hand: 33,326.85 plus 166.63 interest less 644.30 paid leaves about 32,849.18.
    EXPECT_NEAR(loans(1, &repaid), CalcLoanRemainingPrincipalBalance(33326.85, 0.005, 60, 1), 0.01);
    // Discounted by the inflation when it is not ignored.
    EXPECT_NEAR(loans(12, nullptr, false), 27434.56 / std::pow(1 + 0.025 / 12, 12), 0.01);
    // Past its term a loan is still owed what the file says, and nothing more is repaid.
    exec("UPDATE tblLoans SET StartDate=? WHERE LoanID=1", {qm::toOleDate(QDate(1990, 1, 1))});
    // A start in January 1990 makes the loan 437 months old against a term of 300, so no months
    // are left to spread payments over.
    EXPECT_NEAR(loans(12, &repaid), 33326.85, 1e-6);
    EXPECT_EQ(repaid, 0.0);
    EXPECT_NEAR(holdingLoans(1, 12), 33326.85, 1e-6);
}

TEST_F(HoldingSums, InterestOnlyLoansAreOwedInFullUntilTheirTermEnds)
{
    for (int style : {1, 3}) {
        // The second style reuses loan id 1, so the first one's row has to go.
        exec("DELETE FROM tblLoans", {});
        addLoan(1, 1, 50000, 50000, 0.06, 36, QDate(2025, 6, 1), style); // 12 months elapsed
        double repaid = 0;
        EXPECT_NEAR(loans(12, &repaid), 50000, 1e-9) << style;
        // Monthly interest is 50,000 * 0.06 / 12 = 250, and twelve months of it make 3,000.
        EXPECT_NEAR(repaid, 3000, 1e-9) << style;
        // Only 24 of the 36 months asked for fall within the term. The total paid is 24 * 250
        // interest plus the 50,000 principal, with nothing added after the end.
        EXPECT_NEAR(loans(36, &repaid), 0, 1e-9) << style;
        EXPECT_NEAR(repaid, 56000, 1e-9) << style;
        EXPECT_NEAR(holdingLoans(1, 0), 50000, 1e-9) << style;
        EXPECT_NEAR(holdingLoans(1, 36), 56000, 1e-9) << style;
    }
    // Past its term: owed in full, one month's interest.
    exec("UPDATE tblLoans SET StartDate=? WHERE LoanID=1", {qm::toOleDate(QDate(2020, 1, 1))});
    double repaid = 0;
    EXPECT_NEAR(loans(12, &repaid), 50000, 1e-9);
    EXPECT_NEAR(repaid, 250, 1e-9);
}

TEST_F(HoldingSums, HoldingLoansLeaveOutUnreadableRowsOnly)
{
    addLoan(1, 1, 50000, 50000, 0.06, 36, QDate(2025, 6, 1), 1);
    addLoan(2, 1, 9000, 9000, 0.06, 36, QDate(2025, 6, 1), 1);
    addLoan(3, 1, 9000, 0, 0.06, 36, QDate(2025, 6, 1), 1); // nothing owed: nothing counted
    // Text in a number column makes this row unreadable. Only its own 9,000 is lost, in contrast
    // to an unknown currency in SumAllProperties, which fails the entire sum.
    exec("UPDATE tblLoans SET InterestRate='lots' WHERE LoanID=2", {});
    EXPECT_NEAR(holdingLoans(1, 0), 50000, 1e-9);
    const QStringList lines = errorLogLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains("LoanID 2")) << lines[0].toStdString();
}

TEST_F(HoldingSums, GroupWorthOfOneHoldingAPortfolioOrEverything)
{
    addProperty(1, 100000, 0.05);
    addProperty(2, 50000, 0.05, kGBP, false);
    double inflation = 0.025;
    double value = 0;
    // A single holding compounds yearly, 100,000 * 1.025^10, whereas the total over everything
    // compounds monthly and comes out slightly higher. The two figures are therefore not
    // interchangeable.
    EXPECT_NEAR(CalcGroupWorth(db, rates, kGBP, "PROP", 1, 10, false, 0.04, inflation, nullptr, value, 3), 128008.45, 0.005);
    EXPECT_EQ(value, 100000);
    value = 7;
    EXPECT_NEAR(CalcGroupWorth(db, rates, kGBP, "ALLI", 0, 10, false, 0.04, inflation, nullptr, value, 3), 128369.15, 0.005);
    // Today's value is reported only for a single holding; for everything, the caller's variable
    // is left as it was.
    EXPECT_EQ(value, 7);
    EXPECT_EQ(db.CurrentRecordset(), 0);

    // Id 2 exists but is inactive and id 99 does not exist; both fail in the same way.
    for (int id : {2, 99}) {
        const int before = int(errorLogLines().size());
        value = 0;
        clsError err;
        EXPECT_EQ(CalcGroupWorth(db, rates, kGBP, "PROP", id, 10, false, 0.04, inflation, &err, value, 3), 0.0) << id;
        EXPECT_EQ(value, 0.0);
        EXPECT_EQ(err.Source(), "CalcGroupWorth");
        EXPECT_EQ(errorLogLines().size(), before + 1);
        EXPECT_TRUE(errorLogLines().last().contains("in procedure CalcGroupWorth of Module modAnalysis"));
    }
    const int before = int(errorLogLines().size());
    // An unknown kind gives 0 without any log line, unlike a holding that cannot be found.
    EXPECT_EQ(CalcGroupWorth(db, rates, kGBP, "XXXX", 1, 10, false, 0.04, inflation, nullptr, value, 3), 0.0);
    EXPECT_EQ(errorLogLines().size(), before);

    EXPECT_NEAR(CalcGroupWorth(db, rates, kGBP, "PROP", 1, 10, true, 0.04, inflation, nullptr, value, 3), 100000 * std::pow(1.05, 10),
                0.005);
    // The inflation argument is passed by reference and set to 0 when inflation is to be ignored.
    // A caller must set it again before reusing the variable, as is done below.
    EXPECT_EQ(inflation, 0.0);

    // Portfolio loans are owed today, whatever the horizon.
    addLoan(1, 1, 100000, 33326.85, 0.06, 300, QDate(2006, 6, 1), 2);
    addToPortfolio(1, 1, 0, 1);
    double repaid = 0;
    inflation = 0.025;
    for (int years : {0, 1, 10})
        EXPECT_NEAR(CalcGroupLoanWorth(db, rates, kGBP, "PORT", 1, years, false, inflation, nullptr, 2, repaid), 33326.85, 1e-6);
    EXPECT_EQ(repaid, 0.0);
    // Years become months here, so one year matches the 12-month balance of the repayment test.
    EXPECT_NEAR(CalcGroupLoanWorth(db, rates, kGBP, "ALLI", 0, 1, true, inflation, nullptr, 2, repaid), 27434.56, 0.01);
    EXPECT_NEAR(repaid, 12 * 644.3014, 0.01);
    EXPECT_NEAR(CalcGroupLoanWorth(db, rates, kGBP, "PROP", 1, 0, true, inflation, nullptr, 2, repaid), 33326.85, 1e-6);
}

TEST_F(HoldingSums, RetirementAgeIsTheFirstYearTheNetWorthPays)
{
    addProperty(1, 1000000, 0.05);
    // An income or rate of zero gives 0 at once, which is distinct from the -4 of a search that
    // finds no year.
    EXPECT_EQ(CalcRetirementAge(db, rates, kGBP, 0, 0.05, 0.04, 0.025, 0), 0);
    EXPECT_EQ(CalcRetirementAge(db, rates, kGBP, 10000, 0, 0.04, 0.025, 0), 0);
    EXPECT_EQ(CalcRetirementAge(db, rates, kGBP, 10000, 0.05, 0, 0.025, 0), 0);
    // The net worth already pays 50,000 a year, yet the smallest age found is 1, since the search
    // starts with the first year.
    EXPECT_EQ(CalcRetirementAge(db, rates, kGBP, 10000, 0.05, 0.04, 0.025, 0), 1);
    // 1,000,000 growing 2.5 % above inflation pays 60,000 at 5 % once it reaches 1,200,000.
    const int years = CalcRetirementAge(db, rates, kGBP, 60000, 0.05, 0.04, 0.025, 0);
    // Works out as 7.3 years, rounded up to 8: after seven years the worth pays about 59,550,
    // after eight about 61,050.
    EXPECT_EQ(years, int(std::ceil(std::log(1.2) / (12 * std::log(1 + 0.025 / 12)))));
    EXPECT_EQ(CalcRetirementAge(db, rates, kGBP, 1e9, 0.05, 0.04, 0.025, 0), -4);
    // Owing more than is held, every year.
    addLoan(1, 1, 5000000, 5000000, 0.06, 600, QDate(2026, 6, 1), 1);
    // Even an income of 1 is not met while the net worth is negative; the interest-only loan stays
    // owed in full until its 600 months are over.
    EXPECT_EQ(CalcRetirementAge(db, rates, kGBP, 1, 0.05, 0.04, 0.025, 0), -4);
    // Finding no year is an ordinary result, so it leaves nothing in the log.
    EXPECT_TRUE(errorLogLines().isEmpty()) << errorLogLines().join('\n').toStdString();
}
