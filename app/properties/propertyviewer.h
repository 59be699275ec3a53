// The overview's two trees without their window: the node keys, reading the data file into a tree model
// (one query per kind of row; the items of no portfolio are found by the queries themselves) and deleting a
// portfolio.
//
// Keys: the property tree holds "PROP12", its groups "GROUPTASK12" .. "GROUPLOAN12" and the items "TASK40",
// "CONT3", "JOUR9", "AGRE5", "LOAN15"; the portfolio tree holds "PORT7", its members "PROP7:12", "ASSE7:17",
// "LOAN7:15", the roots "ORPHANPROP", "ORPHANLOAN", "ORPHANASSE" and their items "PROP0:12" ...
#pragma once
#include <QStandardItemModel>
#include <QString>
#include <functional>

class clsADOAccess;
class QMimeData;
class QStandardItem;

namespace qm::properties {

// Item roles of both tree models.
enum ViewerRole { KeyRole = 0x0101, IconKeyRole = 0x0102 };

// The first four characters of a key ("GROU" for the groups, "ORPH" for the unassociated roots).
QString KeyItemType(const QString& Key, int View = 0);
// View 0: the number after the first four characters; view 1: the same for "PORT" keys, else the number after
// the last ":"; any other view 0. A key without a number gives 0.
int KeyItemId(const QString& Key, int View);
// View 1: the number between the fourth character and the last ":"; 0 otherwise.
int KeyPortfolioId(const QString& Key, int View);

// Formats an amount in a currency (id) with a number of decimals: the currency object's FormatInCurrency.
using MoneyFormat = std::function<QString(double amount, int currency, int decimals)>;
// Amounts in their own currency through the program's currency object (the home currency's format for a
// currency its table does not hold; plain numbers when there is no currency object).
MoneyFormat OwnCurrencyFormat();

// Refills both models (arrangement 0 and 1). A query that fails is skipped; rows whose parent node does
// not exist are left out.
void FillPropertyTree(clsADOAccess& db, QStandardItemModel& model, const MoneyFormat& money);
void FillPortfolioTree(clsADOAccess& db, QStandardItemModel& model, const MoneyFormat& money);

// The node of a key in a model, nullptr when none.
QStandardItem* FindNode(const QStandardItemModel& model, const QString& key);

// A tree model whose drags carry the dragged node's key as plain text.
class ViewerModel : public QStandardItemModel {
    Q_OBJECT
public:
    using QStandardItemModel::QStandardItemModel;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::MoveAction; }
};

// Puts an item ("PROP", "ASSE" or "LOAN") into a portfolio: its contents row is updated in place (added when
// it has none) and a loan's own PortfolioID follows, in one transaction. Raises qm::QmError (and keeps
// everything) when a write fails or the type is none of the three.
void SetItemPortfolio(clsADOAccess& db, const QString& ItemType, int ItemID, int NewPortfolioID);
// Takes an item out of its portfolio when dropped on the unassociated group of its own kind: 2 (nothing
// written) when OrphanDropType differs from ItemType, else 0. Raises like SetItemPortfolio.
int RemoveAssociation(clsADOAccess& db, const QString& OrphanDropType, const QString& ItemType, int ItemID, int CurrentPortfolioID);

// Deletes the portfolio, its contents rows and its loans' PortfolioID in one transaction. Raises
// qm::QmError (and keeps everything) when a write fails.
void DeletePortfolio(clsADOAccess& db, int PortfolioID);

} // namespace qm::properties
