// The retirement planner's forecast, apart from its page: the net worth of the chosen holdings year by year up
// to the retirement age, or the yearly income that worth buys as an annuity until it meets the required
// income (at most 50 years); the headline, and the comment texts built from their templates.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class clsADOAccess;
class clsExchangeRates;

namespace qm::analysis {

struct RetirementInputs {
    QString kind;                  // "PROP", "ASSE", "PORT" or "ALLI"
    int id = 0;                    // 0 for "ALLI"
    double currentAge = 0;
    double retirementAge = 0;
    double requiredIncome = 0;     // yearly, in the home currency
    double annuityPercent = 0;     // 5 means 5 %
    double inflation = 0;          // fraction
    double growthForUnspecified = 0;
    bool todaysMoney = true;       // false: nominal values, inflation not taken off
};

struct RetirementResult {
    std::vector<double> rows;  // row n-1 stands for the year n years from today
    QStringList labels;        // "'" and the last two digits of that year
    double today = 0;          // today's net worth
    double finalTotal = 0;     // net worth of the last row's year (0 without rows)
    QString headline;
};

// What the comments are built from.
struct RetirementCommentInputs {
    bool incomeDirection = false;
    QString retirementAgeText;  // the retirement-age box as typed
    double currentAge = 0;
    double finalTotal = 0;
    double requiredIncome = 0;
    double annuityRate = 0;     // fraction
    int chartRows = 0;
};

class RetirementForecast {
public:
    static constexpr int kIncomeYears = 50;

    // The net worth of every year up to the retirement age (a whole number of years; none when not above 0).
    static RetirementResult ForecastByAge(clsADOAccess& db, clsExchangeRates& rates, int homeCurrency,
                                          const RetirementInputs& in, const QDate& today);
    // The annuity income of every year until it meets the required income, at most 50 years.
    static RetirementResult ForecastByIncome(clsADOAccess& db, clsExchangeRates& rates, int homeCurrency,
                                             const RetirementInputs& in, const QDate& today);

    // The four comments; a comment not shown in the chosen direction is empty.
    static std::array<std::optional<QString>, 4> BuildComments(const RetirementCommentInputs& in,
                                                               const std::function<QString(double)>& money);
    static QString GetPlaceholderValue(const QString& placeholder, const RetirementCommentInputs& in,
                                       const std::function<QString(double)>& money);
};

} // namespace qm::analysis
