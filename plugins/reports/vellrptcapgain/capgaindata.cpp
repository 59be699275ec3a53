// The figures of the capital gains report (see capgaindata.h).
#include "capgaindata.h"

#include "clsadoaccess.h"
#include "purchasecost.h"
#include "reportquery.h"

#include <QCollator>

#include <algorithm>

namespace qm::reports::capgain {

namespace {

// Turns the holdings tables into report rows with a gain for each. ReadCapitalGains first sums the
// qualifying spend by account, then reads properties and assets through readSection, sorts each
// section and adds up the total. Amounts stay in the holding's currency until readSection converts
// them, so the sums in the rows and the total are in one currency. Null amounts count as zero.
double number(const QVariant& v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

// Expects the query to name its columns ID, Name and so on, which lets one routine serve both
// tables. The prefix keeps ids apart in the shared list: property 7 becomes "P7" and asset 7
// becomes "A7".
void readSection(clsADOAccess& db, const QString& sql, const QString& prefix, const QHash<int, double>& spends,
                 const ToReportCurrency& convert, std::vector<GainRow>& rows)
{
    clsRecordset& rs = RunQuery(db, sql, {}, QStringLiteral("Display"));
    const int id = rs.FieldIndex(QStringLiteral("ID"));
    const int name = rs.FieldIndex(QStringLiteral("Name"));
    const int currency = rs.FieldIndex(QStringLiteral("Currency"));
    const int account = rs.FieldIndex(QStringLiteral("TransactionAccountID"));
    const int value = rs.FieldIndex(QStringLiteral("CurrentValue"));
    const int cost = rs.FieldIndex(QStringLiteral("PurchaseCost"));
    rows.reserve(rs.RecordCount());
    for (int r = 0; r < rs.RecordCount(); ++r) {
        GainRow row;
        row.key = prefix + QString::number(rs.value(r, id).toInt());
        row.name = rs.value(r, name).toString();
        const int holdingCurrency = rs.value(r, currency).toInt();
        row.currentValue = convert(number(rs.value(r, value)), holdingCurrency);
        row.purchaseCost = convert(number(rs.value(r, cost)), holdingCurrency);
        row.capitalSpend = convert(spends.value(rs.value(r, account).toInt(), 0.0), holdingCurrency);
        // With a value of 250, a cost of 180 and a spend of 20 the gain is 50; a spend of -20
        // would make it 90.
        row.gain = row.currentValue - (row.capitalSpend + row.purchaseCost);
        rows.push_back(std::move(row));
    }
    rs.Close();
}

// Both sorts are stable, so holdings that tie keep the id order of the query.
void order(std::vector<GainRow>& rows, GainOrder how)
{
    if (how == GainOrder::ByGain) {
        std::stable_sort(rows.begin(), rows.end(), [](const GainRow& a, const GainRow& b) { return a.gain > b.gain; });
        return;
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare as numbers, which puts "Flat 2" before "Flat 10".
    collator.setNumericMode(true);
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const GainRow& a, const GainRow& b) { return collator.compare(a.name, b.name) < 0; });
}

} // namespace

CapitalGains ReadCapitalGains(clsADOAccess& db, const ToReportCurrency& convert, GainOrder how)
{
    // Holdings without an account (0, or -1 from older files) have no qualifying spend.
    QHash<int, double> spends = SumPurchaseCostAdjustmentsByAccount(db);
    // A null account also reads as 0 in readSection, so removing this entry gives those holdings a
    // spend of 0 too.
    spends.remove(0);
    spends.remove(-1);
    CapitalGains gains;
    readSection(db,
                QStringLiteral("SELECT PropertyID AS ID, PropertyName AS Name, Currency, TransactionAccountID, CurrentValue, "
                               "PurchaseCost FROM tblProperties ORDER BY PropertyID"),
                QStringLiteral("P"), spends, convert, gains.properties);
    readSection(db,
                QStringLiteral("SELECT AssetID AS ID, AssetName AS Name, Currency, TransactionAccountID, CurrentValue, "
                               "PurchaseCost FROM tblAssets ORDER BY AssetID"),
                QStringLiteral("A"), spends, convert, gains.assets);
    order(gains.properties, how);
    order(gains.assets, how);
    for (const auto* section : {&gains.properties, &gains.assets})
        for (const GainRow& row : *section)
            gains.total += row.gain;
    return gains;
}

} // namespace qm::reports::capgain
