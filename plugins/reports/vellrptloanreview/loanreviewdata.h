// What the loan review lists, read from the data file: the properties and the other assets in scope, the
// loans of each, and the loans that belong to no holding. One query per list, whatever the number of holdings.
#pragma once
#include <QHash>
#include <QString>
#include <vector>

class clsADOAccess;

// One holding between the holdings query and the report's rows.
class clsAbstractAsset {
public:
    int ID() const { return m_id; }
    void setID(int id) { m_id = id; }
    QString AssetName() const { return m_name; }
    void setAssetName(const QString& name) { m_name = name; }
    int AssetCurrency() const { return m_currency; }
    void setAssetCurrency(int currency) { m_currency = currency; }
    // CurrentValue in the holding's own currency.
    double AssetValue() const { return m_value; }
    void setAssetValue(double value) { m_value = value; }

private:
    int m_id = 0;
    QString m_name;
    int m_currency = 0;
    double m_value = 0;
};

namespace qm::reports::loanreview {

// The holding kinds: the key word of their rows and elements, and their table.
enum class HoldingKind { Property, Asset };

struct ReviewLoan {
    int id = 0;
    int currency = 0;
    double amountOutstanding = 0; // in the loan's own currency
    QString displayName;
    int interestNature = 0;       // 2: fixed
    int loanStyle = 0;            // 1 or 3: interest only
    double interestRate = 0;      // a fraction
    QString notes;

    bool IsFixed() const { return interestNature == 2; }
    bool IsInterestOnly() const { return loanStyle == 1 || loanStyle == 3; }
};

// The report's scope: every active holding, or the holdings of one portfolio (active or not); an owner
// (0: any) narrows both.
struct ReviewScope {
    int portfolioId = 0;
    int ownerId = 0;
};

// The holdings of one kind in scope, in the file's order.
std::vector<clsAbstractAsset> ReadHoldings(clsADOAccess& db, HoldingKind kind, const ReviewScope& scope);
// Every loan of the holdings of one kind, active or not, by holding id, each list in the file's order.
QHash<int, std::vector<ReviewLoan>> ReadHoldingLoans(clsADOAccess& db, HoldingKind kind);
// The active loans of no holding (all scope), or the active loans of the portfolio itself.
std::vector<ReviewLoan> ReadOtherLoans(clsADOAccess& db, const ReviewScope& scope);

} // namespace qm::reports::loanreview
