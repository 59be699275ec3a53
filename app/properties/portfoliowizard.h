// What the add-portfolio wizard offers and writes, without its window: the holdings and loans that belong to
// no portfolio, the uniqueness of a portfolio's name, and the new portfolio with its contents.
#pragma once
#include <QList>
#include <QString>
#include <functional>

class clsADOAccess;

namespace qm::properties {

struct OfferedItem {
    int id = 0;
    QString text;
};

// Properties and assets without a portfolio contents row, in the data file's order.
QList<OfferedItem> UnassociatedProperties(clsADOAccess& db);
QList<OfferedItem> UnassociatedAssets(clsADOAccess& db);
// Loans tied to no property, asset or portfolio: "Name (amount outstanding)", the amount in the loan's own
// currency without decimals (`format` is the currency object's FormatInCurrency).
QList<OfferedItem> UnassociatedLoans(clsADOAccess& db, const std::function<QString(double, int, int)>& format);

// True when another portfolio (any but exceptPortfolioID) already has that name (letter case not counting, as
// the data file compares).
bool PortfolioNameTaken(clsADOAccess& db, const QString& name, int exceptPortfolioID = 0);

// Writes the portfolio, one contents row per chosen property, asset and loan, and each loan's PortfolioID,
// in one transaction. Raises qm::QmError (and keeps nothing) when a write fails or the name is empty or
// taken. The new PortfolioID.
int CreatePortfolio(clsADOAccess& db, const QString& name, const QList<int>& properties, const QList<int>& assets,
                    const QList<int>& loans);

} // namespace qm::properties
