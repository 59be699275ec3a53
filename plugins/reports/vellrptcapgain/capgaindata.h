// What the capital gains report shows, read from the data file: every property, then every asset, each with
// its purchase cost, its qualifying capital spend, its current value and the gain, converted into the report's
// currency. Three queries, whatever the number of holdings.
#pragma once
#include <QString>
#include <functional>
#include <vector>

class clsADOAccess;

namespace qm::reports::capgain {

struct GainRow {
    QString key;  // "P" or "A" and the holding's id
    QString name;
    double purchaseCost = 0;
    double capitalSpend = 0;
    double currentValue = 0;
    double gain = 0; // currentValue - (capitalSpend + purchaseCost)
};

struct CapitalGains {
    std::vector<GainRow> properties;
    std::vector<GainRow> assets;
    double total = 0; // the gains of every row
};

// How the holdings of each section are listed: largest gain first, or names A to Z.
enum class GainOrder { ByGain, ByName };

// An amount in a holding's currency converted into the report's currency.
using ToReportCurrency = std::function<double(double amount, int currency)>;

// Every property and every asset, active or not, with its figures converted by `convert` (the capital spend
// summed in the holding's own currency first, then converted once), each section in `order`. Raises the data
// file's error.
CapitalGains ReadCapitalGains(clsADOAccess& db, const ToReportCurrency& convert, GainOrder order);

} // namespace qm::reports::capgain
