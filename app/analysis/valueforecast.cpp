// The value estimator's forecast (see valueforecast.h).
#include "valueforecast.h"

#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "clsrecordset.h"
#include "convert/conversions.h"
#include "errorlog.h"
#include "modanalysis.h"
#include "modmaths.h"

namespace qm::analysis {

namespace {

// A single holding's value today in the home currency and its yearly growth; nothing when it cannot be read.
bool readHolding(clsADOAccess& db, clsExchangeRates& rates, int home, const QString& kind, int id, double& current,
                 double& growth)
{
    // Both queries return value, growth and currency in the same column order, so the positional
    // reads below serve either table. A kind other than PROP reads tblAssets; run calls this for
    // PROP and ASSE alone.
    const QString sql = kind == QLatin1String("PROP")
                            ? QStringLiteral("SELECT CurrentValue, CapitalAppreciation, Currency FROM tblProperties WHERE PropertyID=?")
                            : QStringLiteral("SELECT CurrentValue, CapitalAppreciation, Currency FROM tblAssets WHERE AssetID=?");
    if (db.RunCommand(sql, {id}) != 0 || !db.RecordSet() || db.RecordSet()->RecordCount() == 0) {
        LogError(0, QStringLiteral("The holding %1 %2 chosen for the forecast is not in the data file.").arg(kind).arg(id));
        return false;
    }
    clsRecordset* rs = db.RecordSet();
    const double value = rs->value(0, 0).toDouble();
    const int currency = rs->value(0, 2).toInt();
    try {
        // A currency of 0 or less, which is also what an empty cell reads as, counts as the home
        // currency. A conversion that throws is caught here, so one holding without a usable rate
        // does not end the whole forecast.
        current = currency > 0 && currency != home ? rates.ConvertToCurrency(value, currency, home) : value;
    } catch (const qm::QmError& e) {
        LogError(e.number(), QStringLiteral("The holding %1 %2 could not be converted for the forecast: ").arg(kind).arg(id) +
                                 e.description());
        return false;
    }
    growth = rs->value(0, 1).toDouble();
    return true;
}

} // namespace

int ValueForecast::yearsOf(double years)
{
    // A horizon of 2.5 gives 2 and 3.5 gives 4. A negative result is possible here; run raises it
    // to 0.
    return int(qm::roundHalfEven(years, 0));
}

ValueForecastResult ValueForecast::run(clsADOAccess& db, clsExchangeRates& rates, int homeCurrency,
                                       const std::array<std::optional<ForecastItem>, 3>& items, int years,
                                       bool todaysMoney, double inflation, const QDate& today)
{
    ValueForecastResult out;
    // A horizon of 0 still yields one point, today's, because the loops below run from 0 to n
    // inclusive.
    out.years = std::max(years, 0);
    const int n = out.years;
    const QString month = QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0'));
    // There are n + 1 labels: with today in March 2024 and n = 2 they are 03/2024, 03/2025 and
    // 03/2026.
    for (int r = 0; r <= n; ++r)
        out.pointLabels << month + QLatin1Char('/') + QString::number(today.addYears(r).year());
    out.finalDate = QStringLiteral("Value at ") + month + QLatin1Char('/') + QString::number(today.addYears(n).year());

    for (size_t k = 0; k < items.size(); ++k) {
        ItemForecast& f = out.items[k];
        // The zeros are filled in before anything can skip the item, so an unselected or
        // unreadable item still has one value for each point label.
        f.values.assign(size_t(n) + 1, 0.0);
        f.label = QStringLiteral("Item %1 [no selection]").arg(k + 1);
        if (!items[k])
            continue;
        const ForecastItem& item = *items[k];
        f.included = true;
        f.label = item.kind == QLatin1String("ALLI") ? QStringLiteral("All assets/properties") : item.name;
        // An item chosen twice is summed once.
        bool copied = false;
        // Only earlier slots are searched, as later ones are not computed yet. ALLI matches
        // without its id. The label is not copied, so each slot keeps the text it was chosen by.
        for (size_t e = 0; e < k && !copied; ++e)
            if (items[e] && items[e]->kind == item.kind && (item.kind == QLatin1String("ALLI") || items[e]->id == item.id)) {
                f.values = out.items[e].values;
                f.current = out.items[e].current;
                copied = true;
            }
        if (copied)
            continue;
        // A kind that matches none of these branches stays included with zeros throughout, as does
        // a holding that readHolding could not read.
        if (item.kind == QLatin1String("PROP") || item.kind == QLatin1String("ASSE")) {
            double growth = 0;
            if (readHolding(db, rates, homeCurrency, item.kind, item.id, f.current, growth)) {
                // Inflation is taken off the rate itself: growth 5 with inflation 3 compounds at
                // 2.
                if (todaysMoney)
                    growth -= inflation;
                for (int y = 0; y <= n; ++y)
                    f.values[size_t(y)] = CalcFutureValue(f.current, y, growth);
            }
        } else if (item.kind == QLatin1String("PORT")) {
            // The time offset goes in as 12 times the year, so year 3 passes 36. Inflation is
            // handed to the sum together with the money flag instead of being subtracted here.
            for (int y = 0; y <= n; ++y)
                f.values[size_t(y)] = SumPortfolioPropertyAssets(db, rates, homeCurrency, item.id, nullptr, 12 * y,
                                                                 !todaysMoney, inflation, 0);
            // Year 0 exists for every horizon, so it serves as today's value without another sum.
            f.current = f.values[0];
        } else if (item.kind == QLatin1String("ALLI")) {
            // Each year takes two sums, so a horizon of 10 years makes 22 calls.
            for (int y = 0; y <= n; ++y)
                f.values[size_t(y)] =
                    SumAllProperties(db, rates, homeCurrency, false, nullptr, 12 * y, false, !todaysMoney, inflation, 0) +
                    SumAllAssets(db, rates, homeCurrency, false, nullptr, 12 * y, false, true, !todaysMoney, inflation, 0);
            f.current = f.values[0];
        }
    }
    return out;
}

} // namespace qm::analysis
