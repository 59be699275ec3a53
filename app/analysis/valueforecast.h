// The value estimator's forecast, apart from its page: for up to three items (a property, an asset, a
// portfolio or all holdings) the value of every year from today to the horizon, in money of that day or in
// today's money, with the point labels ("MM/YYYY") and the horizon label.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class clsADOAccess;
class clsExchangeRates;

namespace qm::analysis {

// One item to forecast: its kind ("PROP", "ASSE", "PORT", "ALLI"), the chosen holding or portfolio and the
// text it was chosen by.
struct ForecastItem {
    QString kind;
    int id = 0;
    QString name;
};

struct ItemForecast {
    bool included = false;
    QString label;               // "Item n [no selection]", the chosen text, or "All assets/properties"
    double current = 0;          // today's value in the home currency
    std::vector<double> values;  // years 0..N (0 for an item not included)
};

struct ValueForecastResult {
    int years = 0;
    QStringList pointLabels;  // point r: this month "MM", "/", the year r years on
    QString finalDate;        // "Value at MM/YYYY"
    std::array<ItemForecast, 3> items;
};

class ValueForecast {
public:
    // The horizon in whole years (halves to the even neighbour).
    static int yearsOf(double years);
    // A single holding compounds yearly at its growth (less the inflation in today's money); a portfolio and
    // all holdings are summed by the holding sums for each year (active holdings only for all holdings).
    static ValueForecastResult run(clsADOAccess& db, clsExchangeRates& rates, int homeCurrency,
                                   const std::array<std::optional<ForecastItem>, 3>& items, int years, bool todaysMoney,
                                   double inflation, const QDate& today);
};

} // namespace qm::analysis
