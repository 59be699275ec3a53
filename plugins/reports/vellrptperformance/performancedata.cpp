// The performance summary's reads and ratios (see performancedata.h).
#include "performancedata.h"

#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "reportquery.h"

#include <QLocale>

#include <cmath>

namespace qm::reports::performance {

namespace {

const QString kSource = QStringLiteral("Performance");

// Copies the rows out and closes the recordset before returning, so the list stays valid when the
// next query takes over the slot. The two fields are looked up by name, so idField and nameField
// must match the column names or aliases in sql.
std::vector<Item> readItems(clsADOAccess& db, const QString& sql, const QVariantList& params, const QString& idField,
                            const QString& nameField)
{
    clsRecordset& rs = RunQuery(db, sql, params, kSource);
    const int cId = rs.FieldIndex(idField);
    const int cName = rs.FieldIndex(nameField);
    std::vector<Item> items;
    items.reserve(rs.RecordCount());
    for (int r = 0; r < rs.RecordCount(); ++r) {
        const QVariant id = rs.value(r, cId);
        const QVariant name = rs.value(r, cName);
        // A Null id becomes 0 and a Null name becomes empty; the loans' left join gives such a
        // name for a loan that has gone.
        items.push_back({id.isNull() ? 0 : id.toInt(), name.isNull() ? QString() : name.toString()});
    }
    rs.Close();
    // The result therefore has at least one element: a caller must test for id 0, not for an empty
    // list, and a size of 1 doesn't prove that something was found.
    if (items.empty())
        items.push_back({});
    return items;
}

QVariant loanField(clsADOAccess& db, int loanId, const QString& field)
{
    clsRecordset& rs = RunQuery(db, QStringLiteral("SELECT ") + field + QStringLiteral(" FROM tblLoans WHERE LoanID=?"), {loanId},
                                kSource);
    // Taken out before Close, because the recordset's rows may not be read afterwards.
    const QVariant value = rs.RecordCount() > 0 ? rs.value(0, 0) : QVariant();
    rs.Close();
    return value;
}

} // namespace

std::vector<Item> GetItemList(clsADOAccess& db, const QString& kind, int assetType, int portfolioId)
{
    // Only a negative id means the whole file; 0 is looked up as a portfolio like any other
    // number.
    if (portfolioId < 0) {
        if (kind == QLatin1String("PROP"))
            return readItems(db, QStringLiteral("SELECT PropertyID, PropertyName FROM tblProperties"), {},
                             QStringLiteral("PropertyID"), QStringLiteral("PropertyName"));
        // assetType matters for this kind alone. A kind that is neither "PROP" nor "ASSE" falls
        // through to the loans.
        if (kind == QLatin1String("ASSE"))
            return readItems(db, QStringLiteral("SELECT AssetID, AssetName FROM tblAssets WHERE AssetType=?"), {assetType},
                             QStringLiteral("AssetID"), QStringLiteral("AssetName"));
        return readItems(db, QStringLiteral("SELECT LoanID, DisplayName FROM tblLoans"), {}, QStringLiteral("LoanID"),
                         QStringLiteral("DisplayName"));
    }
    // The portfolio's contents with the names of what they hold; a holding that is no longer there keeps its
    // id with an empty name.
    if (kind == QLatin1String("PROP"))
        return readItems(db,
                         QStringLiteral("SELECT tblProperties.PropertyID AS ItemID, tblProperties.PropertyName AS ItemName "
                                        "FROM tblPortfolioContents LEFT JOIN tblProperties "
                                        "ON tblPortfolioContents.PropertyID=tblProperties.PropertyID "
                                        "WHERE tblPortfolioContents.PortfolioID=? AND tblPortfolioContents.PropertyID>0 "
                                        "ORDER BY tblPortfolioContents.RecordID"),
                         {portfolioId}, QStringLiteral("ItemID"), QStringLiteral("ItemName"));
    // The bound values must keep the order of the question marks: portfolio first, then asset
    // type.
    if (kind == QLatin1String("ASSE"))
        return readItems(db,
                         QStringLiteral("SELECT tblPortfolioContents.AssetID AS ItemID, tblAssets.AssetName AS ItemName "
                                        "FROM tblPortfolioContents LEFT JOIN tblAssets "
                                        "ON tblPortfolioContents.AssetID=tblAssets.AssetID "
                                        "WHERE tblPortfolioContents.PortfolioID=? AND tblPortfolioContents.AssetID>0 "
                                        "AND tblAssets.AssetType=? ORDER BY tblPortfolioContents.RecordID"),
                         {portfolioId, assetType}, QStringLiteral("ItemID"), QStringLiteral("ItemName"));
    // The id comes from the contents table and not from tblLoans, so it survives when the loan
    // itself has gone.
    return readItems(db,
                     QStringLiteral("SELECT tblPortfolioContents.LoanID AS ItemID, tblLoans.DisplayName AS ItemName "
                                    "FROM tblPortfolioContents LEFT JOIN tblLoans ON tblPortfolioContents.LoanID=tblLoans.LoanID "
                                    "WHERE tblPortfolioContents.PortfolioID=? AND tblPortfolioContents.LoanID>0 "
                                    "ORDER BY tblPortfolioContents.RecordID"),
                     {portfolioId}, QStringLiteral("ItemID"), QStringLiteral("ItemName"));
}

std::vector<Item> GetItemLoans(clsADOAccess& db, const QString& kind, int holdingId)
{
    // A kind other than "ASSE" reads as a property. The column is one of two constants, which is
    // why it may be joined into the SQL.
    const QString column = kind == QLatin1String("ASSE") ? QStringLiteral("AssetID") : QStringLiteral("PropertyID");
    return readItems(db, QStringLiteral("SELECT LoanID, DisplayName FROM tblLoans WHERE ") + column + QStringLiteral("=?"),
                     {holdingId}, QStringLiteral("LoanID"), QStringLiteral("DisplayName"));
}

int GetLoanCurrency(clsADOAccess& db, int loanId)
{
    return loanField(db, loanId, QStringLiteral("Currency")).toInt();
}

double GetLoanOutstanding(clsADOAccess& db, int loanId)
{
    return loanField(db, loanId, QStringLiteral("AmountOutstanding")).toDouble();
}

QString GetItemTypeCode(int typeIndex)
{
    return typeIndex == 0 ? QStringLiteral("PROP") : QStringLiteral("ASSE");
}

// The sums mean something only if both sides are in the same currency. Ratios are worked out from
// the sums, not averaged: incomes of 5 on 100 and 30 on 300 give 35 / 400 = 8.75%, not the mean of
// 5% and 10%.
Figures& Figures::operator+=(const Figures& other)
{
    I += other.I;
    C += other.C;
    IA += other.IA;
    EA += other.EA;
    L += other.L;
    V += other.V;
    return *this;
}

// With I 6, C 100, IA 10, EA 5, L 20 and V 120, G is 6 / 120 = 5%, B is 6 / 100 = 6% and R is (120
// + 10 - 5 - 100 - 20) / 100 = 5%.
Ratios RatiosOf(const Figures& f)
{
    Ratios r;
    // Guards the division only: a negative value still yields a negative ratio here, which
    // OverallRatiosOf then sets to 0 for the totals.
    if (f.V != 0)
        r.G = f.I / f.V;
    if (f.C > 0) {
        r.B = f.I / f.C;
        r.R = (f.V + f.IA - f.EA - f.C - f.L) / f.C;
    }
    return r;
}

Ratios OverallRatiosOf(const Figures& totals)
{
    Ratios r = RatiosOf(totals);
    if (!(totals.V > 0))
        r.G = 0;
    return r;
}

double ShownPercent(double ratio)
{
    // Rounded to the tenth shown, so that a ratio just below 0 reads "0.0%" and not "-0.0%".
    const double tenths = std::round(ratio * 1000.0);
    // Negative zero compares equal to 0, so -0.0004 (rounded from -0.4) leaves as plain 0, while
    // -0.1667 becomes -167 and then -16.7.
    return tenths == 0 ? 0.0 : tenths / 10.0;
}

QString PercentText(double ratio)
{
    // Goes through ShownPercent so that the text and the sign tested for the colour come from the
    // same rounded number.
    const QLocale locale;
    return locale.toString(ShownPercent(ratio), 'f', 1) + locale.percent();
}

} // namespace qm::reports::performance
