// The add-portfolio wizard's reads and commit (see portfoliowizard.h).
#include "portfoliowizard.h"

#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "errorlog.h"
#include "transactionguard.h"

namespace qm::properties {

namespace {

// Reads the properties, assets and loans that can be offered for a new portfolio, and writes the
// portfolio once they are chosen. The three list reads share readItems, which runs one query and
// turns each row into an id and a display text. CreatePortfolio takes the chosen ids, checks the
// name through PortfolioNameTaken and makes all its writes inside one transaction. The row in
// tblPortfolioList has to come first, because its new id goes into the contents rows and the
// loans.
const QString kSource = QStringLiteral("frmWizardAddPortfolio");

// Column 0 of the query must be the integer id; text builds the caption from the row the cursor
// stands on. A failed command, a missing or closed record set and a query without rows all give an
// empty list.
QList<OfferedItem> readItems(clsADOAccess& db, const QString& sql, const std::function<QString(const clsRecordset&)>& text)
{
    QList<OfferedItem> items;
    if (db.RunCommand(sql) != 0 || !db.RecordSet() || !db.RecordSet()->isOpen())
        return items;
    clsRecordset* rs = db.RecordSet();
    for (; !rs->Eof(); rs->MoveNext())
        items.append({rs->Fields(0).toInt(), text(*rs)});
    return items;
}

} // namespace

QList<OfferedItem> UnassociatedProperties(clsADOAccess& db)
{
    return readItems(db,
                     QStringLiteral("SELECT p.PropertyID, p.PropertyName FROM tblProperties p WHERE NOT EXISTS "
                                    "(SELECT 1 FROM tblPortfolioContents c WHERE c.PropertyID = p.PropertyID) ORDER BY p.PropertyID"),
                     [](const clsRecordset& rs) { return rs.Fields(1).toString(); });
}

QList<OfferedItem> UnassociatedAssets(clsADOAccess& db)
{
    return readItems(db,
                     QStringLiteral("SELECT a.AssetID, a.AssetName FROM tblAssets a WHERE NOT EXISTS "
                                    "(SELECT 1 FROM tblPortfolioContents c WHERE c.AssetID = a.AssetID) ORDER BY a.AssetID"),
                     [](const clsRecordset& rs) { return rs.Fields(1).toString(); });
}

QList<OfferedItem> UnassociatedLoans(clsADOAccess& db, const std::function<QString(double, int, int)>& format)
{
    // NULL, 0 and negative ids all count as no link, so a loan with AssetID NULL, PropertyID 0 and
    // PortfolioID 0 is listed.
    return readItems(db,
                     QStringLiteral("SELECT LoanID, DisplayName, AmountOutstanding, Currency FROM tblLoans WHERE IFNULL(AssetID,0) <= 0 "
                                    "AND IFNULL(PropertyID,0) <= 0 AND IFNULL(PortfolioID,0) <= 0 ORDER BY LoanID"),
                     [&format](const clsRecordset& rs) {
                         const double amount = rs.Fields(2).toDouble();
                         // With an empty format function the amount is rounded to whole units and
                         // carries no currency, so 1250.4 is shown as 1250.
                         const QString shown = format ? format(amount, rs.Fields(3).toInt(), 0) : QString::number(amount, 'f', 0);
                         return rs.Fields(1).toString() + QStringLiteral(" (") + shown + QStringLiteral(")");
                     });
}

bool PortfolioNameTaken(clsADOAccess& db, const QString& name, int exceptPortfolioID)
{
    QVariant count;
    if (db.GetField(QStringLiteral("n"), count, QString(),
                    QStringLiteral("SELECT Count(*) AS n FROM tblPortfolioList WHERE PortfolioName = ? AND PortfolioID <> ?"),
                    {name.trimmed(), exceptPortfolioID})
        != 0)
        return false;
    return count.toInt() > 0;
}

int CreatePortfolio(clsADOAccess& db, const QString& name, const QList<int>& properties, const QList<int>& assets,
                    const QList<int>& loans)
{
    // The trimmed name is the one that is checked and stored, so a name of blanks counts as empty.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        qm::RaiseError(5, QStringLiteral("The portfolio has no name."), kSource);
    qm::TransactionGuard transaction(&db, kSource);
    if (PortfolioNameTaken(db, trimmed))
        qm::RaiseError(5, QStringLiteral("The name of the portfolio is not unique."), kSource);
    const int portfolio = db.AddRecord({QStringLiteral("PortfolioName")}, {trimmed}, QStringLiteral("tblPortfolioList"),
                                       QStringLiteral("PortfolioID"));
    if (portfolio <= 0)
        qm::RaiseError(102, QStringLiteral("The portfolio could not be written."), kSource);
    // One row per id, with only the given id column and PortfolioID filled. An error raised in
    // here leaves CreatePortfolio before the commit, so the portfolio row goes too.
    auto addContents = [&](const QString& column, const QList<int>& ids) {
        for (int id : ids)
            if (db.AddRecord({column, QStringLiteral("PortfolioID")}, {id, portfolio}, QStringLiteral("tblPortfolioContents"),
                             QStringLiteral("RecordID"))
                < 1)
                qm::RaiseError(102, QStringLiteral("The portfolio's contents could not be written."), kSource);
    };
    addContents(QStringLiteral("PropertyID"), properties);
    addContents(QStringLiteral("AssetID"), assets);
    addContents(QStringLiteral("LoanID"), loans);
    // A loan's membership is held twice, in its contents row and in tblLoans. UnassociatedLoans
    // looks at tblLoans alone, so without this step the loan would still be offered.
    for (int loan : loans)
        if (db.UpdateField({QStringLiteral("PortfolioID")}, {portfolio}, QString(), QStringLiteral("SELECT * FROM tblLoans WHERE LoanID=?"),
                           {loan})
            != 0)
            qm::RaiseError(102, QStringLiteral("The loan's portfolio could not be written."), kSource);
    transaction.commit(QStringLiteral("The portfolio could not be saved."));
    return portfolio;
}

} // namespace qm::properties
