// The holdings of the valuation reports (see holdings.h).
#include "holdings.h"

#include "clsadoaccess.h"
#include "errorlog.h"
#include "oledate.h"

namespace qm::reports {

namespace {

// Reads the holdings with one query and copies them into plain structs. ReadHoldings chooses
// between two SQL texts that give the same column names, so one loop serves both. These helpers
// settle what a Null becomes: an amount stays empty, so a missing value differs from 0, while
// numbers become 0 and texts empty. A query that fails raises an error, so an empty list means
// that nothing was found.
std::optional<double> amount(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// Text that is no number also gives 0, as toInt falls back to it.
int whole(const QVariant& v)
{
    return v.isNull() ? 0 : v.toInt();
}

QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// The result holds its own copies, so it stays usable after the record set is closed.
std::vector<Holding> ReadHoldings(clsADOAccess& db, int portfolioId)
{
    // The kind column tells the two halves apart, whatever a property is called.
    static const QString kAll = QStringLiteral(
        "SELECT 'ASSE' AS Kind, AssetID AS ID, AssetName AS Name, AssetType, CurrentValue, PurchaseCost, Currency, "
        "CurrentValueDate FROM tblAssets "
        "UNION ALL SELECT 'PROP', PropertyID, PropertyName, 1, CurrentValue, PurchaseCost, Currency, CurrentValueDate "
        "FROM tblProperties WHERE Active<>0");
    // Each contents row joins to an asset or a property. Where no asset matches, AssetType is Null
    // and the test above 0 fails, so every CASE takes the property side; if no property matches
    // either, the id is Null and becomes 0. DISTINCT folds a holding placed twice into one row.
    // The two sort names are selected because a DISTINCT query may in general order only by
    // columns it selects, and ID settles equal names.
    static const QString kPortfolio = QStringLiteral(
        "SELECT DISTINCT CASE WHEN tblAssets.AssetType>0 THEN 'ASSE' ELSE 'PROP' END AS Kind, "
        "CASE WHEN tblAssets.AssetType>0 THEN tblAssets.AssetID ELSE tblProperties.PropertyID END AS ID, "
        "CASE WHEN tblAssets.AssetType>0 THEN tblAssets.AssetName ELSE tblProperties.PropertyName END AS Name, "
        "CASE WHEN tblAssets.AssetType>0 THEN tblAssets.AssetType ELSE 1 END AS AssetType, "
        "CASE WHEN tblAssets.AssetType>0 THEN tblAssets.CurrentValue ELSE tblProperties.CurrentValue END AS CurrentValue, "
        "CASE WHEN tblAssets.AssetType>0 THEN tblAssets.PurchaseCost ELSE tblProperties.PurchaseCost END AS PurchaseCost, "
        "CASE WHEN tblAssets.AssetType>0 THEN tblAssets.Currency ELSE tblProperties.Currency END AS Currency, "
        "CASE WHEN tblAssets.AssetType>0 THEN tblAssets.CurrentValueDate ELSE tblProperties.CurrentValueDate END "
        "AS CurrentValueDate, tblProperties.PropertyName AS SortProperty, tblAssets.AssetName AS SortAsset "
        "FROM tblPortfolioContents LEFT JOIN tblAssets ON tblAssets.AssetID=tblPortfolioContents.AssetID "
        "LEFT JOIN tblProperties ON tblProperties.PropertyID=tblPortfolioContents.PropertyID "
        "WHERE tblPortfolioContents.PortfolioID=? AND tblPortfolioContents.LoanID=0 "
        "ORDER BY SortProperty, SortAsset, ID");
    const bool portfolio = portfolioId > 0;
    // The portfolio id is bound to the query's one placeholder; the other text has none and gets
    // an empty list. The command's result is tested before the record set is touched.
    if (db.RunCommand(portfolio ? kPortfolio : kAll, portfolio ? QVariantList{portfolioId} : QVariantList{}) !=
            clsADOAccess::Done ||
        !db.RecordSet() || !db.RecordSet()->isOpen()) {
        const CurrentErrorRecord error = CurrentError();
        qm::RaiseError(error.number != 0 ? error.number : 102,
                       error.description.isEmpty() ? QStringLiteral("The data file could not be read") : error.description,
                       QStringLiteral("ReadHoldings"));
    }
    clsRecordset& rs = *db.RecordSet();
    // Columns are found by name once, before the loop. In the UNION the names come from the first
    // SELECT, so the property half needs no aliases but must keep the same column order.
    const int cKind = rs.FieldIndex(QStringLiteral("Kind"));
    const int cId = rs.FieldIndex(QStringLiteral("ID"));
    const int cName = rs.FieldIndex(QStringLiteral("Name"));
    const int cType = rs.FieldIndex(QStringLiteral("AssetType"));
    const int cValue = rs.FieldIndex(QStringLiteral("CurrentValue"));
    const int cCost = rs.FieldIndex(QStringLiteral("PurchaseCost"));
    const int cCurrency = rs.FieldIndex(QStringLiteral("Currency"));
    const int cDate = rs.FieldIndex(QStringLiteral("CurrentValueDate"));
    std::vector<Holding> holdings;
    holdings.reserve(rs.RecordCount());
    for (int r = 0; r < rs.RecordCount(); ++r) {
        Holding h;
        h.kind = text(rs.value(r, cKind));
        h.id = whole(rs.value(r, cId));
        h.name = text(rs.value(r, cName));
        h.assetType = whole(rs.value(r, cType));
        h.currentValue = amount(rs.value(r, cValue));
        h.purchaseCost = amount(rs.value(r, cCost));
        h.currency = whole(rs.value(r, cCurrency));
        const QDateTime when = qm::dateFromField(rs.value(r, cDate));
        if (when.isValid())
            h.valuationDate = when.date();
        holdings.push_back(std::move(h));
    }
    rs.Close();
    return holdings;
}

} // namespace qm::reports
