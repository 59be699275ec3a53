// The overview's trees (see propertyviewer.h).
#include "propertyviewer.h"

#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "clsrecordset.h"
#include "convert/conversions.h"
#include "errorlog.h"
#include "oledate.h"
#include "settings/appstate.h"
#include "transactionguard.h"

#include <QLocale>
#include <QMimeData>
#include <QStandardItemModel>

namespace qm::properties {

namespace {

// Builds the overview's two trees, by property and by portfolio, and writes the changes to
// portfolio membership. A string key under KeyRole ties the parts together: the fill functions set
// it, the Key functions take it apart, FindNode searches for it and ViewerModel hands it out in a
// drag. Parents are added before their children, because a row finds its parent by key and is left
// out when there is none. The writing functions each run in their own transaction and do not touch
// a model, so a tree has to be brought up to date separately.
const QString kSource = QStringLiteral("frmUserPropertyViewer");

// The leading decimal digits of text (0 when it starts with none).
int leadingNumber(const QString& text)
{
    // Stops at the first character that is no digit, so "17:3" gives 17 and "PTASK7" gives 0.
    // Digits too large for an int also give 0, as toInt does on overflow.
    int i = 0;
    while (i < text.size() && text.at(i).isDigit())
        ++i;
    return i == 0 ? 0 : text.left(i).toInt();
}

// Runs a query and hands every row over; a failing query is skipped.
template <typename Row>
void eachRow(clsADOAccess& db, const QString& sql, Row row)
{
    if (db.RunCommand(sql) != 0)
        return;
    const auto rs = db.RecordSetShared();
    if (!rs || !rs->isOpen())
        return;
    // The row function gets the record set itself, standing on the current row; it must read its
    // columns and leave the moving to this loop.
    for (; !rs->Eof(); rs->MoveNext())
        row(*rs);
}

QString text(const clsRecordset& rs, int i) { return rs.Fields(i).toString(); }
int number(const clsRecordset& rs, int i) { return rs.Fields(i).toInt(); }

// Adds a node with its key and icon key under parent (nullptr: no node, the row is left out).
QStandardItem* addNode(QStandardItem* parent, const QString& key, const QString& caption, const QString& icon = QString())
{
    // Passing a null parent on as a null result lets callers hand over a failed key lookup without
    // checking it first.
    if (!parent)
        return nullptr;
    auto* item = new QStandardItem(caption);
    item->setEditable(false);
    item->setData(key, KeyRole);
    if (!icon.isEmpty())
        item->setData(icon, IconKeyRole);
    // From here the parent item, and through it the model, owns the new item; the returned pointer
    // is only borrowed.
    parent->appendRow(item);
    return item;
}

QString percent(double fraction, bool twoDecimals)
{
    // The rate is stored as a fraction: 0.045 becomes 4.5% or, with two decimals, 4.50%, with the
    // decimal sign of the default locale.
    return QLocale().toString(fraction * 100.0, 'f', twoDecimals ? 2 : 1) + QLatin1Char('%');
}

QString loanText(const clsRecordset& rs, int nameCol, const MoneyFormat& money, bool twoDecimals)
{
    // The query must select name, amount outstanding, interest rate and currency side by side in
    // this order, starting at nameCol. FillPropertyTree passes 1 and the portfolio contents query
    // passes 6, where DisplayName stands.
    const double amount = rs.Fields(nameCol + 1).toDouble();
    const int currency = number(rs, nameCol + 3);
    const QString shown = money ? money(amount, currency, 0) : QString::number(amount, 'f', 0);
    return QStringLiteral("Loan - ") + text(rs, nameCol) + QStringLiteral(" (") + shown + QStringLiteral(" @ ")
        + percent(rs.Fields(nameCol + 2).toDouble(), twoDecimals) + QLatin1Char(')');
}

QString dateText(const QVariant& value)
{
    return DateToStr(qm::fromOleDate(value.toDouble()));
}

// Node lookups by key while a model is filled.
struct Index {
    // Borrowed pointers into the model being filled. They are valid until the model is cleared,
    // which is why each fill clears first and keeps its index local.
    QHash<QString, QStandardItem*> nodes;
    // An unknown key gives nullptr, which addNode takes as the sign to leave the row out.
    QStandardItem* operator[](const QString& key) const { return nodes.value(key); }
    QStandardItem* add(QStandardItem* parent, const QString& key, const QString& caption, const QString& icon = QString())
    {
        QStandardItem* item = addNode(parent, key, caption, icon);
        // Nodes that other rows will hang under go through here; leaves use addNode directly, as
        // no later row looks them up.
        if (item)
            nodes.insert(key, item);
        return item;
    }
};

} // namespace

QString KeyItemType(const QString& Key, int)
{
    // Item keys start with a four-letter type, so "PROP3:17" gives PROP. Group and orphan keys are
    // cut the same way: "GROUPTASK7" gives GROU and "ORPHANPROP" gives ORPH, which match no item
    // type.
    return Key.left(4);
}

int KeyItemId(const QString& Key, int View)
{
    // View 0 has the keys of FillPropertyTree, with the id right after the type: "TASK12" gives
    // 12. A group key such as "GROUPTASK7" goes on with a letter after four characters and gives
    // 0.
    if (View == 0)
        return leadingNumber(Key.mid(4));
    if (View != 1)
        return 0;
    // A portfolio's own key has no colon and carries its id directly, so "PORT3" gives 3.
    if (Key.startsWith(QLatin1String("PORT")))
        return leadingNumber(Key.mid(4));
    // Keys below a portfolio read type, portfolio, colon, item: "PROP3:17" gives 17. The orphan
    // headings have no colon and give 0.
    const int colon = Key.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? 0 : leadingNumber(Key.mid(colon + 1));
}

int KeyPortfolioId(const QString& Key, int View)
{
    const int colon = Key.lastIndexOf(QLatin1Char(':'));
    // Without a colon lastIndexOf gives -1, so portfolio and orphan headings end here with 0 as
    // well.
    if (View != 1 || colon < 4)
        return 0;
    // The portfolio id stands between the type and the colon: in "PROP3:17" the colon is at 5, so
    // one character is taken, the 3. Items under an orphan heading carry 0 here, as in "PROP0:17".
    return StrToLng(Key.mid(4, colon - 4));
}

void FillPropertyTree(clsADOAccess& db, QStandardItemModel& model, const MoneyFormat& money)
{
    // Clearing deletes the old items, so pointers got earlier from FindNode are no longer valid
    // after a fill.
    model.clear();
    QStandardItem* root = model.invisibleRootItem();
    Index index;
    // The property is tenanted when its current (not filed) agreement is active.
    eachRow(db,
            QStringLiteral("SELECT p.PropertyID, p.PropertyName, EXISTS (SELECT 1 FROM tblAgreements a WHERE a.PropertyID = p.PropertyID "
                           "AND IFNULL(a.Filed,0) = 0 AND IFNULL(a.AgreementActive,0) <> 0) FROM tblProperties p ORDER BY p.PropertyName, p.PropertyID"),
            [&](const clsRecordset& rs) {
                const QString id = QString::number(number(rs, 0));
                // EXISTS yields 1 or 0 however many agreements match, so the property gets one row
                // and one node.
                const bool tenanted = number(rs, 2) != 0;
                QStandardItem* property = index.add(root, QStringLiteral("PROP") + id,
                                                    tenanted ? text(rs, 1) : text(rs, 1) + QStringLiteral(" (no tenant)"),
                                                    tenanted ? QStringLiteral("PROPERTY") : QStringLiteral("EMPTYPROPERTY"));
                // Key prefix, caption and icon key of each group. Property 7 gets GROUPTASK7,
                // GROUPCONTACT7 and so on; the queries below build the same strings to find their
                // parent, so a prefix changed here must change there too.
                static const char* const groups[][3] = {{"GROUPTASK", "Tasks", "TASK"},
                                                        {"GROUPCONTACT", "Contacts", "CONTACT"},
                                                        {"GROUPJOURNAL", "Journal entries", "JOURNAL"},
                                                        {"GROUPAGREEMENT", "Current Agreement", "AGREEMENT"},
                                                        {"GROUPLOAN", "Loans", "LOAN"}};
                for (const auto& g : groups)
                    index.add(property, QString::fromLatin1(g[0]) + id, QString::fromLatin1(g[1]), QString::fromLatin1(g[2]));
            });

    // A task with a NULL Status counts as 0 and is listed. One whose PropertyID has no property
    // node finds no group and is left out.
    eachRow(db,
            QStringLiteral("SELECT TaskID, Description, DueDateTime, Priority, PropertyID FROM tblTasks "
                           "WHERE IFNULL(Status,0) NOT IN (5, 6) AND PropertyID > 0"),
            [&](const clsRecordset& rs) {
                // A NULL due date reads as 0 and so falls under no due date.
                const QVariant due = rs.Fields(2);
                // A number that is no date the program shows counts as no date.
                const QString when = due.toDouble() > 0 && qm::fromOleDate(due.toDouble()).isValid() ? dateText(due)
                                                                                                      : QStringLiteral("[no due date]");
                addNode(index[QStringLiteral("GROUPTASK%1").arg(number(rs, 4))], QStringLiteral("TASK%1").arg(number(rs, 0)),
                        text(rs, 1) + QStringLiteral("  (Due ") + when + QLatin1Char(')'),
                        number(rs, 3) == 3 ? QStringLiteral("TASK_HIGH") : QString());
            });
    eachRow(db, QStringLiteral("SELECT JournalID, Timestamp, Notes, PropertyID FROM tblJournal WHERE PropertyID > 0"),
            [&](const clsRecordset& rs) {
                // The English locale is named so that the month reads the same on every system, as
                // in "05 Mar 24"; the time of day is dropped.
                const QString stamp = QLocale(QLocale::English).toString(qm::fromOleDate(rs.Fields(1).toDouble()).date(),
                                                                         QStringLiteral("dd MMM yy"));
                addNode(index[QStringLiteral("GROUPJOURNAL%1").arg(number(rs, 3))], QStringLiteral("JOUR%1").arg(number(rs, 0)),
                        stamp + QStringLiteral(": ") + text(rs, 2));
            });
    // Rents in the property's own currency.
    eachRow(db,
            QStringLiteral("SELECT a.AgreementID, a.RentalAmount, a.EndDate, a.PropertyID, IFNULL(p.Currency,0) FROM tblAgreements a "
                           "LEFT JOIN tblProperties p ON p.PropertyID = a.PropertyID WHERE IFNULL(a.AgreementActive,0) <> 0 AND a.PropertyID > 0"),
            [&](const clsRecordset& rs) {
                // An agreement without a positive rent still gets its node, with the placeholder
                // caption in place of rent and expiry.
                const double rent = rs.Fields(1).toDouble();
                QString caption = QStringLiteral("<No income generating agreement>");
                if (rent > 0) {
                    // An end date of 0, which is also what NULL reads as, means that no expiry was
                    // set.
                    const double end = rs.Fields(2).toDouble();
                    caption = QStringLiteral("Rent of ") + (money ? money(rent, number(rs, 4), 2) : QString::number(rent, 'f', 2))
                        + QStringLiteral(", agreement expires: ")
                        + (end != 0 && qm::fromOleDate(end).isValid() ? dateText(rs.Fields(2)) : QStringLiteral("<no expiry set>"));
                }
                addNode(index[QStringLiteral("GROUPAGREEMENT%1").arg(number(rs, 3))], QStringLiteral("AGRE%1").arg(number(rs, 0)), caption);
            });
    eachRow(db, QStringLiteral("SELECT ContactID, DisplayName, BusinessPhone, PropertyID FROM tblContacts WHERE PropertyID > 0"),
            [&](const clsRecordset& rs) {
                QString caption = text(rs, 1);
                if (!text(rs, 2).isEmpty())
                    caption += QStringLiteral(" (Business: ") + text(rs, 2) + QLatin1Char(')');
                addNode(index[QStringLiteral("GROUPCONTACT%1").arg(number(rs, 3))], QStringLiteral("CONT%1").arg(number(rs, 0)), caption);
            });
    // The EXISTS test keeps out loans whose PropertyID is empty or points to no property, so the
    // group looked up below comes from the first query.
    eachRow(db,
            QStringLiteral("SELECT l.LoanID, l.DisplayName, l.AmountOutstanding, l.InterestRate, l.Currency, l.PropertyID FROM tblLoans l "
                           "WHERE EXISTS (SELECT 1 FROM tblProperties p WHERE p.PropertyID = l.PropertyID)"),
            [&](const clsRecordset& rs) {
                addNode(index[QStringLiteral("GROUPLOAN%1").arg(number(rs, 5))], QStringLiteral("LOAN%1").arg(number(rs, 0)),
                        loanText(rs, 1, money, false));
            });
}

void FillPortfolioTree(clsADOAccess& db, QStandardItemModel& model, const MoneyFormat& money)
{
    model.clear();
    QStandardItem* root = model.invisibleRootItem();
    Index index;
    // The portfolio nodes must exist before the contents are read, since each contents row looks
    // up its PORT key.
    eachRow(db, QStringLiteral("SELECT PortfolioID, PortfolioName FROM tblPortfolioList ORDER BY PortfolioName, PortfolioID"), [&](const clsRecordset& rs) {
        index.add(root, QStringLiteral("PORT%1").arg(number(rs, 0)), text(rs, 1), QStringLiteral("PORTFOLIO"));
    });
    eachRow(db,
            QStringLiteral("SELECT c.PortfolioID, c.PropertyID, p.PropertyName, c.AssetID, a.AssetName, c.LoanID, l.DisplayName, "
                           "l.AmountOutstanding, l.InterestRate, l.Currency FROM tblPortfolioContents c "
                           "LEFT JOIN tblProperties p ON p.PropertyID = c.PropertyID LEFT JOIN tblAssets a ON a.AssetID = c.AssetID "
                           "LEFT JOIN tblLoans l ON l.LoanID = c.LoanID"),
            [&](const clsRecordset& rs) {
                // A contents row is taken for one item, the first positive id in the order
                // property, asset, loan. A row with none of them adds nothing, and one whose
                // portfolio is not in the list has no parent and is left out.
                const int portfolio = number(rs, 0);
                QStandardItem* parent = index[QStringLiteral("PORT%1").arg(portfolio)];
                if (number(rs, 1) > 0)
                    addNode(parent, QStringLiteral("PROP%1:%2").arg(portfolio).arg(number(rs, 1)), text(rs, 2), QStringLiteral("PROPERTY"));
                else if (number(rs, 3) > 0)
                    addNode(parent, QStringLiteral("ASSE%1:%2").arg(portfolio).arg(number(rs, 3)), text(rs, 4), QStringLiteral("ASSET"));
                else if (number(rs, 5) > 0)
                    addNode(parent, QStringLiteral("LOAN%1:%2").arg(portfolio).arg(number(rs, 5)), loanText(rs, 6, money, true),
                            QStringLiteral("LOAN"));
            });
    // The headings are appended after the portfolios and so stand below them, and they are there
    // even when empty. Each key ends in the type it collects: ORPHANPROP holds PROP items.
    QStandardItem* orphanProperties =
        index.add(root, QStringLiteral("ORPHANPROP"), QStringLiteral("Unassociated Properties"), QStringLiteral("ORPHANPORTFOLIO"));
    QStandardItem* orphanLoans =
        index.add(root, QStringLiteral("ORPHANLOAN"), QStringLiteral("Unassociated Loans"), QStringLiteral("ORPHANLOAN"));
    QStandardItem* orphanAssets =
        index.add(root, QStringLiteral("ORPHANASSE"), QStringLiteral("Unassociated Assets"), QStringLiteral("ORPHANASSET"));
    // Only a contents row with a PortfolioID of 1 or more counts as membership, so a property
    // whose row holds NULL or 0 is shown here.
    eachRow(db,
            QStringLiteral("SELECT p.PropertyID, p.PropertyName FROM tblProperties p WHERE NOT EXISTS (SELECT 1 FROM tblPortfolioContents c "
                           "WHERE c.PropertyID = p.PropertyID AND IFNULL(c.PortfolioID,0) >= 1) ORDER BY p.PropertyName, p.PropertyID"),
            [&](const clsRecordset& rs) {
                addNode(orphanProperties, QStringLiteral("PROP0:%1").arg(number(rs, 0)), text(rs, 1), QStringLiteral("PROPERTY"));
            });
    eachRow(db,
            QStringLiteral("SELECT a.AssetID, a.AssetName FROM tblAssets a WHERE NOT EXISTS (SELECT 1 FROM tblPortfolioContents c "
                           "WHERE c.AssetID = a.AssetID AND IFNULL(c.PortfolioID,0) >= 1) ORDER BY a.AssetName, a.AssetID"),
            [&](const clsRecordset& rs) {
                addNode(orphanAssets, QStringLiteral("ASSE0:%1").arg(number(rs, 0)), text(rs, 1), QStringLiteral("ASSET"));
            });
    // Loans are judged by their own three link columns and not by the contents table, which is why
    // SetItemPortfolio, RemoveAssociation and DeletePortfolio also write tblLoans.PortfolioID.
    eachRow(db,
            QStringLiteral("SELECT LoanID, DisplayName, AmountOutstanding, InterestRate, Currency FROM tblLoans "
                           "WHERE IFNULL(PropertyID,0) < 1 AND IFNULL(AssetID,0) < 1 AND IFNULL(PortfolioID,0) < 1 ORDER BY DisplayName, LoanID"),
            [&](const clsRecordset& rs) {
                addNode(orphanLoans, QStringLiteral("LOAN0:%1").arg(number(rs, 0)), loanText(rs, 1, money, false), QStringLiteral("LOAN"));
            });
}

MoneyFormat OwnCurrencyFormat()
{
    // The cast gives null when gExRate is null or another type; the returned function then writes
    // a plain number without a currency. The pointer is captured, so the rates object must outlive
    // that function.
    auto* rates = qobject_cast<clsExchangeRates*>(gExRate);
    return [rates](double amount, int currency, int decimals) {
        if (rates) {
            try {
                return rates->FormatInCurrency(amount, currency, decimals);
            } catch (const qm::QmError&) {
                // A currency the table does not hold: the home currency's format.
                return rates->FormatInCurrency(amount, 0, decimals);
            }
        }
        return QString::number(amount, 'f', decimals);
    };
}

QStandardItem* FindNode(const QStandardItemModel& model, const QString& key)
{
    // Searches depth first from the top row and stops at the first hit. In an empty model the
    // start index is invalid, so there are no hits and the result is nullptr.
    const QModelIndexList hits =
        model.match(model.index(0, 0), KeyRole, key, 1, Qt::MatchExactly | Qt::MatchRecursive | Qt::MatchCaseSensitive);
    return hits.isEmpty() ? nullptr : model.itemFromIndex(hits.first());
}

QStringList ViewerModel::mimeTypes() const
{
    return {QStringLiteral("text/plain")};
}

QMimeData* ViewerModel::mimeData(const QModelIndexList& indexes) const
{
    auto* data = new QMimeData;
    // A drag carries one node, the first index, as its key text. In the portfolio tree that key,
    // such as "PROP3:17", also names the portfolio the item comes from. Without indexes the data
    // holds no text.
    if (!indexes.isEmpty())
        data->setText(indexes.first().data(KeyRole).toString());
    return data;
}

namespace {

// Gives the tblPortfolioContents column for an item type. The name is put into the SQL text, since
// a column cannot be bound as a parameter, so it must stay one of these constants. Other types,
// such as PORT or TASK, raise an error.
QString membershipColumn(const QString& ItemType)
{
    if (ItemType == QLatin1String("PROP"))
        return QStringLiteral("PropertyID");
    if (ItemType == QLatin1String("ASSE"))
        return QStringLiteral("AssetID");
    if (ItemType == QLatin1String("LOAN"))
        return QStringLiteral("LoanID");
    qm::RaiseError(5, QStringLiteral("A %1 cannot be put into a portfolio.").arg(ItemType), kSource);
}

void mustRun(clsADOAccess& db, const QString& sql, const QVariantList& params)
{
    // Raising on failure takes the caller out before its commit. The current error number is
    // passed on when there is one, otherwise 102.
    if (db.RunCommand(sql, params) != 0)
        qm::RaiseError(CurrentError().number ? CurrentError().number : 102, QStringLiteral("The portfolio contents could not be written."),
                       kSource);
}

} // namespace

void SetItemPortfolio(clsADOAccess& db, const QString& ItemType, int ItemID, int NewPortfolioID)
{
    // Called before the transaction starts, so an unsuitable type is refused with nothing begun.
    const QString column = membershipColumn(ItemType);
    qm::TransactionGuard transaction(&db, kSource);
    QVariant record;
    // An item that already has a contents row is moved by changing that row, so it does not end up
    // in two portfolios; the row with the lowest RecordID is taken. An item without one gets a new
    // row.
    if (db.GetField(QStringLiteral("RecordID"), record, QString(),
                    QStringLiteral("SELECT RecordID FROM tblPortfolioContents WHERE %1 = ? ORDER BY RecordID").arg(column), {ItemID})
            == 0
        && record.toInt() > 0)
        mustRun(db, QStringLiteral("UPDATE tblPortfolioContents SET PortfolioID = ? WHERE RecordID = ?"), {NewPortfolioID, record.toInt()});
    else
        mustRun(db, QStringLiteral("INSERT INTO tblPortfolioContents (PortfolioID, %1) VALUES (?, ?)").arg(column), {NewPortfolioID, ItemID});
    // Keeps the loan's own column in step with its contents row, inside the same transaction.
    if (ItemType == QLatin1String("LOAN"))
        mustRun(db, QStringLiteral("UPDATE tblLoans SET PortfolioID = ? WHERE LoanID = ?"), {NewPortfolioID, ItemID});
    transaction.commit(QStringLiteral("The portfolio contents could not be written."));
}

int RemoveAssociation(clsADOAccess& db, const QString& OrphanDropType, const QString& ItemType, int ItemID, int CurrentPortfolioID)
{
    // An item can be dropped only on the heading of its own type, given as PROP, ASSE or LOAN. A
    // mismatch gives 2 before anything is read or written; 0 means the association is gone.
    if (OrphanDropType != ItemType)
        return 2;
    const QString column = membershipColumn(ItemType);
    qm::TransactionGuard transaction(&db, kSource);
    mustRun(db, QStringLiteral("DELETE FROM tblPortfolioContents WHERE PortfolioID = ? AND %1 = ?").arg(column), {CurrentPortfolioID, ItemID});
    // 0 is the value the trees read as no portfolio, so the loan returns to the unassociated ones
    // if it has no property or asset either.
    if (ItemType == QLatin1String("LOAN"))
        mustRun(db, QStringLiteral("UPDATE tblLoans SET PortfolioID = 0 WHERE LoanID = ?"), {ItemID});
    transaction.commit(QStringLiteral("The portfolio contents could not be written."));
    return 0;
}

void DeletePortfolio(clsADOAccess& db, int PortfolioID)
{
    qm::TransactionGuard transaction(&db, kSource);
    const QVariantList id{PortfolioID};
    // Each statement takes the portfolio id as its one parameter. The properties, assets and loans
    // themselves stay; their contents rows go and the loans are set back to 0. An error in any of
    // the three raises before the commit.
    for (const char* sql : {"DELETE FROM tblPortfolioList WHERE PortfolioID = ?", "DELETE FROM tblPortfolioContents WHERE PortfolioID = ?",
                            "UPDATE tblLoans SET PortfolioID = 0 WHERE PortfolioID = ?"})
        if (db.RunCommand(QString::fromLatin1(sql), id) != 0)
            qm::RaiseError(CurrentError().number ? CurrentError().number : 102, QStringLiteral("The portfolio could not be deleted."), kSource);
    transaction.commit(QStringLiteral("The portfolio could not be deleted."));
}

} // namespace qm::properties
