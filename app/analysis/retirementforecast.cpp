// The retirement planner's forecast (see retirementforecast.h).
#include "retirementforecast.h"

#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "modanalysis.h"
#include "modmaths.h"

#include <QLocale>
#include <cmath>

namespace qm::analysis {

namespace {

// The holdings' worth less their loans n years from now; `repaid` receives what the loans will have repaid.
double netWorth(clsADOAccess& db, clsExchangeRates& rates, int home, const RetirementInputs& in, int years,
                double* repaid = nullptr)
{
    double inflation = in.inflation;
    double current = 0;
    double amountRepaid = 0;
    // Both calls get the same holdings, horizon, inflation and money basis, so the subtraction
    // below compares like with like. A change to one argument list has to be made in the other as
    // well.
    const double worth = CalcGroupWorth(db, rates, home, in.kind, in.id, years, !in.todaysMoney,
                                        in.growthForUnspecified, inflation, nullptr, current, 0);
    const double loans = CalcGroupLoanWorth(db, rates, home, in.kind, in.id, years, !in.todaysMoney, inflation,
                                            nullptr, 0, amountRepaid);
    // Optional output: ForecastByIncome asks for the repaid amount, ForecastByAge and the year 0
    // calls leave it null.
    if (repaid)
        *repaid = amountRepaid;
    return worth - loans;
}

QStringList yearLabels(int rows, const QDate& today)
{
    QStringList labels;
    // Counting starts at 1 so that label n-1 belongs to row n-1, the year n years ahead. With
    // today in 2098, three rows give '99, '00 and '01; the zero fill keeps the two digits.
    for (int n = 1; n <= rows; ++n)
        labels << QStringLiteral("'%1").arg((today.year() + n) % 100, 2, 10, QLatin1Char('0'));
    return labels;
}

// A percentage with at most two decimals and no trailing zeros ("6", "5.25").
QString percentText(double fraction)
{
    // Rounding comes first because the shortest format prints whatever digits are left: 0.0525
    // becomes 525, then 5.25, and 0.06 prints as 6 with no trailing zeros.
    const double pct = std::round(fraction * 10000.0) / 100.0;
    return QLocale::system().toString(pct, 'f', QLocale::FloatingPointShortest) + QLatin1Char('%');
}

const std::array<QString, 4>& templates()
{
    // The position matters: BuildComments picks templates by index, 0 for the age direction only,
    // 1 for the income direction only, 2 and 3 for both.
    static const std::array<QString, 4> t{
        QStringLiteral("By age <age>, you will have accumulated <finaltotal> using the growth estimates supplied. "
                       "Invested in relatively risk-free assets at an interest rate of <interestrate>, this would "
                       "generate <incomeat5> per year to live on."),
        QStringLiteral("It looks like you'll fall <incomeshortfall> short of your goal by the age of "
                       "<chartlimitage><ageitlimit>. You either need to get higher growth, wait longer or lower your "
                       "income expectations after retirement."),
        QStringLiteral("At your required income of <requiredincome> per year, your pension pot would last "
                       "<drawdownlength> years (taking the estimate of <drawdowngrowth> for growth of the remaining "
                       "amount after each year's spending)."),
        QStringLiteral("Or, dividing the pot into two to buy an annuity with one half and spending the rest would get "
                       "you a cash sum of <lumpsum> and a yearly income of <annuityhalf> for the rest of your life."),
    };
    return t;
}

const QStringList& placeholders()
{
    // BuildComments replaces in this order. <incomeshortfall> stands before <chartlimitage> and
    // <ageitlimit>, so the surplus wording can drop the whole template before those two are worked
    // out. A new placeholder needs an entry here and a branch in GetPlaceholderValue.
    static const QStringList p{QStringLiteral("<age>"),           QStringLiteral("<finaltotal>"),
                               QStringLiteral("<interestrate>"),  QStringLiteral("<incomeat5>"),
                               QStringLiteral("<requiredincome>"), QStringLiteral("<incomeshortfall>"),
                               QStringLiteral("<drawdownlength>"), QStringLiteral("<drawdowngrowth>"),
                               QStringLiteral("<lumpsum>"),       QStringLiteral("<annuityhalf>"),
                               QStringLiteral("<chartlimitage>"), QStringLiteral("<ageitlimit>")};
    return p;
}

} // namespace

RetirementResult RetirementForecast::ForecastByAge(clsADOAccess& db, clsExchangeRates& rates, int homeCurrency,
                                                   const RetirementInputs& in, const QDate& today)
{
    RetirementResult r;
    // Ages may be fractional, so the difference is rounded to whole years: 65 less 40.4 is 24.6
    // and gives 25 rows. A retirement age already passed gives a negative number, which is raised
    // to 0 and leaves the rows empty.
    const int years = std::max(0, static_cast<int>(std::lround(in.retirementAge - in.currentAge)));
    r.rows.assign(years, 0.0);
    for (int n = 1; n <= years; ++n)
        r.rows[n - 1] = netWorth(db, rates, homeCurrency, in, n);
    // Year 0 is kept apart from the rows, which start one year ahead.
    r.today = netWorth(db, rates, homeCurrency, in, 0);
    // back() on an empty vector is undefined, hence the test for no years.
    r.finalTotal = years > 0 ? r.rows.back() : 0.0;
    r.labels = yearLabels(years, today);
    r.headline = QStringLiteral("You asked what you'd have by age ") + QString::number(in.retirementAge) +
                 QStringLiteral(". The results of the analysis are outlined in the sections below.");
    return r;
}

RetirementResult RetirementForecast::ForecastByIncome(clsADOAccess& db, clsExchangeRates& rates, int homeCurrency,
                                                      const RetirementInputs& in, const QDate& today)
{
    RetirementResult r;
    double lastWorth = 0;
    for (int n = 1; n <= kIncomeYears; ++n) {
        double repaid = 0;
        // What the loans have repaid by year n comes off here, so the income and finalTotal both
        // rest on the reduced figure. ForecastByAge makes no such deduction.
        lastWorth = netWorth(db, rates, homeCurrency, in, n, &repaid) - repaid;
        // annuityPercent is a percentage, not a fraction: 5 on a worth of 400,000 gives 20,000 a
        // year.
        const double income = in.annuityPercent * lastWorth / 100.0;
        // The row is stored before the test, so the year that meets the goal is the last row. If
        // no year meets it, the loop ends with kIncomeYears rows.
        r.rows.push_back(income);
        if (in.requiredIncome <= income)
            break;
    }
    r.today = netWorth(db, rates, homeCurrency, in, 0);
    r.finalTotal = lastWorth;
    r.labels = yearLabels(static_cast<int>(r.rows.size()), today);
    // Repeats the loop's test on the last year's worth, which tells a goal that was reached from a
    // loop that ran out of years.
    r.headline = in.annuityPercent / 100.0 * r.finalTotal >= in.requiredIncome
                     ? QStringLiteral("Congratulations! It looks like you will be able to meet your retirement goals. "
                                      "See the analysis below for more detail.")
                     : QStringLiteral("It appears that you will not be able to meet your retirement goals. See the "
                                      "analysis below for more detail.");
    return r;
}

QString RetirementForecast::GetPlaceholderValue(const QString& p, const RetirementCommentInputs& in,
                                                const std::function<QString(double)>& money)
{
    // A fraction here, unlike annuityPercent in RetirementInputs, so the products below need no
    // division by 100.
    const double r = in.annuityRate;
    if (p == QLatin1String("<age>"))
        return in.retirementAgeText;
    if (p == QLatin1String("<finaltotal>"))
        return money(in.finalTotal);
    if (p == QLatin1String("<interestrate>"))
        return percentText(r);
    if (p == QLatin1String("<incomeat5>"))
        return money(r * in.finalTotal);
    if (p == QLatin1String("<requiredincome>"))
        return money(in.requiredIncome);
    // The same difference that BuildComments tests for its sign. Requiring 20,000 with 300,000 at
    // 0.05 gives 5,000; a negative result is replaced there by the surplus wording.
    if (p == QLatin1String("<incomeshortfall>"))
        return money(in.requiredIncome - r * in.finalTotal);
    if (p == QLatin1String("<drawdownlength>")) {
        // The annuity rate also serves as the growth of the remaining pot. CalcDrawdownLength
        // returns -4 as a marker for 50 years or more, which must not reach the text as a number.
        const int length = CalcDrawdownLength(in.finalTotal, in.requiredIncome, r);
        return length == -4 ? QStringLiteral(">50") : QString::number(length);
    }
    // Whole percent only, so a rate of 0.0525 reads 5% here but 5.25% under <interestrate>.
    if (p == QLatin1String("<drawdowngrowth>"))
        return QLocale::system().toString(std::round(r * 100.0), 'f', 0) + QLatin1Char('%');
    if (p == QLatin1String("<lumpsum>"))
        return money(in.finalTotal / 2.0);
    // Income from the half not taken as cash: 300,000 at 0.05 leaves a lump sum of 150,000 and
    // pays 7,500 a year.
    if (p == QLatin1String("<annuityhalf>"))
        return money(in.finalTotal / 2.0 * r);
    // The age reached in the last chart row: 12 rows from age 45 give 57.
    if (p == QLatin1String("<chartlimitage>"))
        return QString::number(in.chartRows + in.currentAge);
    if (p == QLatin1String("<ageitlimit>"))
        return in.chartRows == kIncomeYears ? QStringLiteral(" (the limit of the forecast) ") : QString();
    // An unknown placeholder gives a null string, so replacing it simply removes it from the text.
    return {};
}

std::array<std::optional<QString>, 4> RetirementForecast::BuildComments(const RetirementCommentInputs& in,
                                                                        const std::function<QString(double)>& money)
{
    std::array<std::optional<QString>, 4> out;
    for (int j = 0; j < 4; ++j) {
        // A skipped comment stays nullopt, which callers can tell from a comment whose text is
        // empty.
        if ((j == 0 && in.incomeDirection) || (j == 1 && !in.incomeDirection))
            continue;
        // A copy, since the templates are shared by every call and must keep their placeholders.
        QString text = templates()[j];
        for (const QString& p : placeholders()) {
            // Values are worked out only for placeholders the template holds, which spares
            // needless drawdown calculations and calls to money.
            if (!text.contains(p, Qt::CaseInsensitive))
                continue;
            text.replace(p, GetPlaceholderValue(p, in, money));
            if (j == 1 && p == QLatin1String("<incomeshortfall>")) {
                // Rounded to whole units before the sign test. Requiring 20,000 with 410,000 at
                // 0.05 gives -500 and the surplus text with 500, while a surplus of 0.4 rounds to
                // zero and keeps the shortfall wording.
                const double shortfall = std::round(in.requiredIncome - in.annuityRate * in.finalTotal);
                if (shortfall < 0) {
                    text = QStringLiteral("It looks like your investments will generate ") + money(-shortfall) +
                           QStringLiteral(" more than your target income per year! You might consider") +
                           QStringLiteral(" spending more in retirement or lowering growth requirements for your "
                                          "investments (also consider lowering your level of risk)");
                    // Leaves only the placeholder loop; the new text holds no placeholders and is
                    // still stored below.
                    break;
                }
            }
        }
        out[j] = text;
    }
    return out;
}

} // namespace qm::analysis
