// What the performance summary reads and works out, apart from its form: the holdings of one asset type (of
// the whole file or of one portfolio), the loans of a holding or of a portfolio, and the three ratios of a
// holding or of the totals. Queries run one after another in the selected recordset slot, ids bound; a
// failing query raises the data layer's error.
#pragma once
#include <QString>
#include <vector>

class clsADOAccess;

namespace qm::reports::performance {

struct Item {
    int id = 0;
    QString name;
};

// The holdings of a kind ("PROP", "ASSE" or "LOAN"): with portfolioId below 0 every property, every asset of
// assetType or every loan of the file; otherwise those placed in that portfolio. Inactive ones too, in the
// file's order. With nothing found one item with id 0 and no name, which callers pass over.
std::vector<Item> GetItemList(clsADOAccess& db, const QString& kind, int assetType, int portfolioId);
// Every loan (active or not) secured on the property ("PROP") or asset ("ASSE") holdingId, as GetItemList.
std::vector<Item> GetItemLoans(clsADOAccess& db, const QString& kind, int holdingId);
// A loan's Currency and AmountOutstanding (0 for a loan that is not there or a Null field).
int GetLoanCurrency(clsADOAccess& db, int loanId);
double GetLoanOutstanding(clsADOAccess& db, int loanId);
// "PROP" for the asset-type index 0 (the properties), "ASSE" for any other.
QString GetItemTypeCode(int typeIndex);

// A holding's figures in the report's currency: I income in the period, C capital invested, IA income and EA
// expenses of all time, L loans outstanding, V current value.
struct Figures {
    double I = 0, C = 0, IA = 0, EA = 0, L = 0, V = 0;
    Figures& operator+=(const Figures& other);
};
// Gross yield I / V (0 for V 0), basic return on cash I / C and total return (V + IA - EA - C - L) / C (both
// 0 unless C is above 0).
struct Ratios {
    double G = 0, B = 0, R = 0;
};
Ratios RatiosOf(const Figures& f);
// The ratios of the totals: as RatiosOf, but a gross yield only for a total value above 0.
Ratios OverallRatiosOf(const Figures& totals);
// A ratio as a percentage with one decimal in the locale's format ("5.0%", "-16.7%").
QString PercentText(double ratio);
// The percentage PercentText shows, as a number (below 0 is drawn dark red).
double ShownPercent(double ratio);

} // namespace qm::reports::performance
