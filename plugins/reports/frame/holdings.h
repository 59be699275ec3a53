// The user's holdings as the valuation reports read them: every asset and every active property, or the
// properties and assets placed in one portfolio (its loans left out), each with its stored current value and
// valuation date, purchase cost and currency. One query either way.
#pragma once
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class clsADOAccess;

namespace qm::reports {

struct Holding {
    QString kind;                        // "PROP" or "ASSE"
    int id = 0;                          // PropertyID or AssetID (0 when the record is missing)
    int assetType = 1;                   // the asset's AssetType; 1 for a property
    QString name;
    std::optional<double> currentValue;  // empty when the field is Null or not a number
    std::optional<double> purchaseCost;  // the same
    int currency = 0;
    QDate valuationDate;                 // invalid: no valuation date
};

// Every asset (active or not) and every active property (assets first, in the file's order), or with
// portfolioId above 0 the properties and assets of that portfolio, whether active or not, ordered by name.
// A property named with digits only stays a property. Raises the data file's error.
std::vector<Holding> ReadHoldings(clsADOAccess& db, int portfolioId = 0);

} // namespace qm::reports
