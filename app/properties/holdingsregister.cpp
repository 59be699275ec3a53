// The asset register's holdings list (see holdingsregister.h).
#include "holdingsregister.h"

#include "clsadoaccess.h"
#include "convert/conversions.h"
#include "errorlog.h"
#include "oledate.h"

#include <QLocale>
#include <cmath>

namespace qm::properties {

namespace {

// Reads the register's holdings from the data file and serves them to a table view. ReadHoldings
// runs one statement for assets and one for properties, turning every record into a HoldingRow; an
// active search leaves out the assets and narrows the properties. Search values are bound as
// parameters and the sort column comes from a fixed list, so no text from the caller becomes part
// of a statement. HoldingsModel takes a finished list of rows through setRows and answers with
// display text or with a sortable value, depending on the role.
const QString kSource = QStringLiteral("frmUserAssets");

// The sort orders a caller may ask for, mapped to the columns both tables share.
QString orderColumn(const QString& orderBy, const char* alias, const char* nameColumn)
{
    static const QStringList shared = {QStringLiteral("CurrentValue"), QStringLiteral("PurchaseCost"),
                                       QStringLiteral("EstimatedIncome"), QStringLiteral("EstimatedCosts")};
    // The list's own spelling is returned, not the caller's: "currentvalue" with alias "p" gives
    // "p.CurrentValue".
    for (const QString& c : shared)
        if (orderBy.compare(c, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(alias) + QLatin1Char('.') + c;
    // The one sort key whose column differs between the tables: a.AssetName for assets,
    // p.PropertyName for properties.
    if (orderBy.compare(QStringLiteral("Name"), Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(alias) + QLatin1Char('.') + QString::fromLatin1(nameColumn);
    // An unknown key gives an empty text, which orderClause turns into no ORDER BY at all.
    return QString();
}

// The clause begins with a space because it is appended straight to a finished statement:
// "purchasecost", descending, alias "a" gives " ORDER BY a.PurchaseCost DESC".
QString orderClause(const QString& orderBy, bool ascending, const char* alias, const char* nameColumn)
{
    const QString column = orderColumn(orderBy, alias, nameColumn);
    if (column.isEmpty())
        return QString();
    return QStringLiteral(" ORDER BY ") + column + (ascending ? QString() : QStringLiteral(" DESC"));
}

// A null column counts as 0, which ReadHoldings relies on: a zero maturity date means the asset
// has none.
double number(const QVariant& v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

// Reads every row of the current slot's result into `add`; a failed statement throws.
template <typename Add>
void readRows(clsADOAccess* db, const QString& sql, const QVariantList& params, Add add)
{
    // The error's own number and text are passed on when there are any; 102 and the general text
    // stand in when they are missing.
    if (db->RunCommand(sql, params) != 0)
        qm::RaiseError(CurrentError().number ? CurrentError().number : 102,
                       CurrentError().description.isEmpty() ? QStringLiteral("The list could not be read.") : CurrentError().description,
                       kSource);
    const auto rs = db->RecordSetShared();
    // A result that is not open counts as no rows, not as a failure.
    const int n = rs->isOpen() ? rs->RecordCount() : 0;
    for (int i = 0; i < n; ++i)
        add(*rs, i);
}

// Drops the time of day before formatting, so 45000.0 and 45000.75 give the same text.
QString expiryDate(double ole)
{
    return DateToStr(qm::fromOleDate(ole).date().startOfDay());
}

} // namespace

// ---- Search criteria ----

QVariantMap PropertySearch::toMap() const
{
    QVariantMap m;
    // An invalid date is left out; fromMap finds no key and gets an invalid date back, which means
    // "not given".
    if (availableFrom.isValid())
        m.insert(QStringLiteral("AvailableFrom"), availableFrom);
    m.insert(QStringLiteral("MaxRent"), maxRent);
    m.insert(QStringLiteral("City"), city);
    m.insert(QStringLiteral("Region"), region);
    m.insert(QStringLiteral("Postcode"), postcode);
    m.insert(QStringLiteral("Country"), country);
    m.insert(QStringLiteral("PropertyType"), propertyType);
    m.insert(QStringLiteral("Bedrooms"), bedrooms);
    m.insert(QStringLiteral("Garden"), garden);
    // The active flag is not stored. The other eight keys are written whatever their values, so a
    // map made here reads back as an active search.
    return m;
}

PropertySearch PropertySearch::fromMap(const QVariantMap& m)
{
    PropertySearch s;
    s.active = !m.isEmpty();
    s.availableFrom = m.value(QStringLiteral("AvailableFrom")).toDate();
    // The fallbacks from here on repeat the member defaults, so a key left out means the same as a
    // criterion not given.
    s.maxRent = m.value(QStringLiteral("MaxRent"), 0.0).toDouble();
    s.city = m.value(QStringLiteral("City")).toString();
    s.region = m.value(QStringLiteral("Region")).toString();
    s.postcode = m.value(QStringLiteral("Postcode")).toString();
    s.country = m.value(QStringLiteral("Country"), 0).toInt();
    // -1 rather than 0 marks a missing type, because ReadHoldings treats 0 as a type to search
    // for.
    s.propertyType = m.value(QStringLiteral("PropertyType"), -1).toInt();
    s.bedrooms = m.value(QStringLiteral("Bedrooms"), 0).toInt();
    s.garden = m.value(QStringLiteral("Garden"), -1).toInt();
    return s;
}

// ---- Columns ----

const QStringList& HoldingColumnKeys()
{
    // The positions are the column numbers that data() switches on, so keys, captions and that
    // switch must change together.
    static const QStringList keys = {QStringLiteral("ASSETID"),      QStringLiteral("ASSETNAME"),  QStringLiteral("TYPE"),
                                     QStringLiteral("CURRENTVALUE"), QStringLiteral("PURCHASECOST"), QStringLiteral("INCOME"),
                                     QStringLiteral("EXPENSE"),      QStringLiteral("AGREEMENTEXPIRES")};
    return keys;
}

const QStringList& HoldingColumnCaptions()
{
    // Parallel to HoldingColumnKeys. The first caption is empty, like the text data() gives for
    // that column.
    static const QStringList captions = {QString(),
                                         QStringLiteral("Asset Name"),
                                         QStringLiteral("Type"),
                                         QStringLiteral(" Current Value"),
                                         QStringLiteral("Purchase Cost"),
                                         QStringLiteral("Annual Income"),
                                         QStringLiteral("Annual Expense"),
                                         QStringLiteral("Rental/Asset Exp.")};
    return captions;
}

// ---- Reading ----

void ReadHoldings(clsADOAccess* db, const QString& orderBy, bool ascending, const PropertySearch& search,
                  const QHash<int, QString>& assetTypes, const QDate& today, QList<HoldingRow>& rows)
{
    // Emptied before anything can throw, so after a failure the caller never sees rows from an
    // earlier read.
    rows.clear();
    if (!db)
        qm::RaiseError(91, QStringLiteral("The register has no data file."), kSource);
    const double todayOle = qm::toOleDate(today);

    // The criteria are columns of tblProperties, so a search has nothing to test assets against
    // and skips them.
    if (!search.active) {
        readRows(db,
                 QStringLiteral("SELECT a.AssetID, a.AssetName, a.AssetType, a.Currency, a.CurrentValue, a.PurchaseCost, "
                                "a.EstimatedIncome, a.EstimatedCosts, a.MaturityDate, a.TransactionAccountID "
                                "FROM tblAssets a LEFT JOIN tblContacts c ON c.ContactID = a.ProviderID")
                     + orderClause(orderBy, ascending, "a", "AssetName"),
                 {}, [&](const clsRecordset& rs, int i) {
                     // The column numbers below follow the order of the SELECT list; a column put
                     // in the middle shifts those after it.
                     HoldingRow r;
                     r.id = rs.value(i, 0).toInt();
                     // The two tables number their rows separately; the letter keeps asset 5
                     // ("A5") apart from property 5 ("P5").
                     r.key = QStringLiteral("A") + QString::number(r.id);
                     r.name = rs.value(i, 1).toString();
                     // A type code missing from the hash gives an empty text.
                     r.type = assetTypes.value(rs.value(i, 2).toInt());
                     r.currency = rs.value(i, 3).toInt();
                     r.currentValue = number(rs.value(i, 4));
                     r.purchaseCost = number(rs.value(i, 5));
                     r.income = number(rs.value(i, 6));
                     r.expense = number(rs.value(i, 7));
                     const double maturity = number(rs.value(i, 8));
                     if (maturity != 0) {
                         r.expiresDate = maturity;
                         // The time is cut off so that an asset maturing today still shows its
                         // date: with today 45000, a maturity of 45000.6 gives 45000, which is not
                         // less; 44999.6 gives "Matured".
                         r.expires = std::floor(maturity) < todayOle ? QStringLiteral("Matured") : expiryDate(maturity);
                     }
                     r.transactionAccount = rs.value(i, 9).toInt();
                     rows.push_back(std::move(r));
                 });
    }

    // Each property with its current agreement (the one not filed), read in the same statement.
    QString sql = QStringLiteral(
        "SELECT p.PropertyID, p.PropertyName, p.Currency, p.CurrentValue, p.PurchaseCost, p.EstimatedIncome, "
        "p.EstimatedCosts, p.TransactionAccountID, cur.AgreementActive, cur.EndDate "
        "FROM ((tblProperties p LEFT JOIN tblContacts c ON p.OwnerID = c.ContactID) "
        "LEFT JOIN tblAgreements ag ON ag.AgreementID = p.AgreementID) "
        "LEFT JOIN tblAgreements cur ON cur.AgreementID = (SELECT g.AgreementID FROM tblAgreements g "
        "WHERE g.PropertyID = p.PropertyID AND g.Filed = 0 ORDER BY g.AgreementID LIMIT 1)");
    // Conditions and values grow in step: the placeholders are bound by position, so each "?"
    // needs its value added in the same order.
    QStringList where;
    QVariantList params;
    if (search.active) {
        // The test for more than 0 leaves out properties without a stored date; the date itself is
        // excluded.
        if (search.availableFrom.isValid()) {
            where << QStringLiteral("p.AvailableToRentFrom > 0 AND p.AvailableToRentFrom < ?");
            params << qm::toOleDate(search.availableFrom);
        }
        // The limit is exclusive: a search for 500 does not find a rent of exactly 500.
        if (search.maxRent > 0) {
            where << QStringLiteral("p.DesiredRent < ?");
            params << search.maxRent;
        }
        const std::pair<const char*, QString> texts[] = {
            {"p.City = ?", search.city}, {"p.County = ?", search.region}, {"p.Postcode = ?", search.postcode}};
        for (const auto& [condition, value] : texts) {
            if (!value.isEmpty()) {
                where << QString::fromLatin1(condition);
                params << value;
            }
        }
        if (search.country > 0) {
            where << QStringLiteral("p.Country = ?");
            params << search.country;
        }
        if (search.propertyType >= 0) {
            where << QStringLiteral("p.PropertyType = ?");
            params << search.propertyType;
        }
        if (search.bedrooms > 0) {
            where << QStringLiteral("p.Bedrooms = ?");
            params << search.bedrooms;
        }
        // Any other value, such as -1, adds no condition.
        if (search.garden == 1)
            where << QStringLiteral("p.Garden <> 0");
        else if (search.garden == 0)
            where << QStringLiteral("p.Garden = 0");
    }
    // An active search without criteria adds no WHERE and lists every property, still without the
    // assets.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += orderClause(orderBy, ascending, "p", "PropertyName");
    readRows(db, sql, params, [&](const clsRecordset& rs, int i) {
        HoldingRow r;
        r.property = true;
        r.id = rs.value(i, 0).toInt();
        r.key = QStringLiteral("P") + QString::number(r.id);
        r.name = rs.value(i, 1).toString();
        r.type = QStringLiteral("Property");
        r.currency = rs.value(i, 2).toInt();
        r.currentValue = number(rs.value(i, 3));
        r.purchaseCost = number(rs.value(i, 4));
        r.income = number(rs.value(i, 5));
        r.expense = number(rs.value(i, 6));
        r.transactionAccount = rs.value(i, 7).toInt();
        // Without a current agreement the join gives nulls, which number() reads as 0, so the
        // expiry stays empty.
        if (number(rs.value(i, 8)) != 0) {
            const double end = number(rs.value(i, 9));
            r.expiresDate = end;
            // As with assets, an agreement ending today is not yet expired.
            r.expires = std::floor(end) < todayOle ? QStringLiteral("Expired") : expiryDate(end);
        }
        // Properties are added behind the assets, so the requested order holds within each kind,
        // not across the whole list.
        rows.push_back(std::move(r));
    });
}

// ---- Model ----

HoldingsModel::HoldingsModel(QObject* parent) : QAbstractTableModel(parent) {}

void HoldingsModel::setRows(QList<HoldingRow> rows)
{
    // The reset makes attached views drop their indexes and read again; rows and index must change
    // between its two calls.
    beginResetModel();
    m_rows = std::move(rows);
    m_index.clear();
    m_index.reserve(m_rows.size());
    // If two rows shared a key, the later one would win in the index.
    for (int i = 0; i < m_rows.size(); ++i)
        m_index.insert(m_rows[i].key, i);
    endResetModel();
}

int HoldingsModel::rowOf(const QString& key) const
{
    return m_index.value(key, -1);
}

int HoldingsModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int HoldingsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(HoldingColumnKeys().size());
}

QString HoldingsModel::money(double amount, int currency) const
{
    // Without a formatter the amount is shown with two decimals in the default locale and the
    // currency is not used.
    return m_format ? m_format(amount, currency) : QLocale().toString(amount, 'f', 2);
}

QVariant HoldingsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const HoldingRow& r = m_rows[index.row()];
    // The key is given for any column, so a caller can use whichever cell it has.
    if (role == KeyRole)
        return r.key;
    if (role == Qt::TextAlignmentRole && index.column() >= 3 && index.column() <= 6)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    const bool sort = role == SortRole;
    if (role != Qt::DisplayRole && !sort)
        return QVariant();
    switch (index.column()) {
    case 0:
        return QString();
    case 1:
        return sort ? QVariant(r.name.toCaseFolded()) : QVariant(r.name);
    case 2:
        return sort ? QVariant(r.type.toCaseFolded()) : QVariant(r.type);
    case 3:
        // Sorting uses the number because texts compare by character: "1,000.00" would come before
        // "9.00".
        return sort ? QVariant(r.currentValue) : QVariant(money(r.currentValue, r.currency));
    case 4:
        return sort ? QVariant(r.purchaseCost) : QVariant(money(r.purchaseCost, r.currency));
    case 5:
        return sort ? QVariant(r.income) : QVariant(money(r.income, r.currency));
    case 6:
        return sort ? QVariant(r.expense) : QVariant(money(r.expense, r.currency));
    case 7:
        // The date sorts even where the text says "Matured" or "Expired"; rows without one hold 0
        // and come first in ascending order.
        return sort ? QVariant(r.expiresDate) : QVariant(r.expires);
    }
    return QVariant();
}

QVariant HoldingsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < HoldingColumnCaptions().size())
        return HoldingColumnCaptions()[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace qm::properties
