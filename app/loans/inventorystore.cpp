// The inventory items (see inventorystore.h).
#include "inventorystore.h"

#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "likepattern.h"
#include "convert/conversions.h"
#include "db/accounts.h"

#include <QStringList>
#include <algorithm>

namespace qm::inventory {

namespace {

// The columns the list may be ordered by; any other name orders by the default.
QString orderColumn(const QString& name)
{
    // A column name cannot be a bound parameter, so it has to be written into the statement.
    // Returning the list's own spelling keeps the caller's text out of it: " value " gives
    // "Value".
    static const QStringList columns = {QStringLiteral("InventoryID"), QStringLiteral("Description"), QStringLiteral("PropertyID"),
                                        QStringLiteral("Condition"),   QStringLiteral("RegulationsCompliant"), QStringLiteral("Value"),
                                        QStringLiteral("Room"),        QStringLiteral("PurchaseDate"), QStringLiteral("Currency")};
    for (const QString& c : columns)
        if (c.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return c;
    return QString();
}

} // namespace

// Each ? in the text takes the next entry of params, so a condition and its value must be added in
// the same order. The values are appended and the list is not cleared: pass it in empty, as
// LoadInventory does.
QString InventoryListQuery(const InventoryFilter& filter, QVariantList& params)
{
    QString sql = QStringLiteral("SELECT * FROM tblInventory");
    bool where = false;
    if (!filter.search.isEmpty()) {
        sql += QStringLiteral(" WHERE Description LIKE ? ESCAPE '\\'");
        params << qm::dcu::LikeContains(filter.search);
        where = true;
    }
    // 0 is a real filter, for items stored with PropertyID 0; a negative id alone means every
    // property.
    if (filter.propertyId >= 0) {
        sql += where ? QStringLiteral(" AND PropertyID=?") : QStringLiteral(" WHERE PropertyID=?");
        params << filter.propertyId;
    }
    const QString order = orderColumn(filter.orderBy);
    if (order.isEmpty())
        sql += QStringLiteral(" ORDER BY PropertyID,Description");
    else
        sql += QStringLiteral(" ORDER BY ") + order + (filter.ascending ? QString() : QStringLiteral(" DESC"));
    return sql;
}

bool LoadInventory(clsADOAccess& db, const InventoryFilter& filter, std::vector<InventoryRow>& rows)
{
    // Cleared before the query runs, so a false return leaves the list empty and not holding the
    // previous rows.
    rows.clear();
    QVariantList params;
    const QString sql = InventoryListQuery(filter, params);
    if (db.RunCommand(sql, params) != 0)
        return false;
    clsRecordset* rs = db.RecordSet();
    if (!rs)
        return false;
    // The positions are looked up once here, so the loop need not search by name for each row.
    const int idCol = rs->FieldIndex(QStringLiteral("InventoryID"));
    const int descCol = rs->FieldIndex(QStringLiteral("Description"));
    const int propCol = rs->FieldIndex(QStringLiteral("PropertyID"));
    const int condCol = rs->FieldIndex(QStringLiteral("Condition"));
    const int currCol = rs->FieldIndex(QStringLiteral("Currency"));
    const int regsCol = rs->FieldIndex(QStringLiteral("RegulationsCompliant"));
    const int valueCol = rs->FieldIndex(QStringLiteral("Value"));
    // A negative count turned into size_t would ask for a huge reserve.
    rows.reserve(static_cast<size_t>(std::max(0, rs->RecordCount())));
    for (; !rs->Eof(); rs->MoveNext()) {
        InventoryRow r;
        r.id = rs->Fields(idCol).toInt();
        r.description = rs->Fields(descCol).toString();
        r.propertyId = rs->Fields(propCol).toInt();
        r.condition = rs->Fields(condCol).toInt();
        r.currency = rs->Fields(currCol).toInt();
        // Any non-zero number means compliant, -1 as well as 1.
        r.compliant = rs->Fields(regsCol).toInt() != 0;
        const QVariant value = rs->Fields(valueCol);
        // Null is told apart from a stored 0: the list shows a blank cell for the first and a
        // money text for the second.
        r.hasValue = !value.isNull() && value.isValid();
        r.value = value.toDouble();
        rows.push_back(std::move(r));
    }
    return true;
}

QString FixedDepreciation(const QString& value, const QString& usefulLife)
{
    const double life = StrToDbl(usefulLife);
    if (life == 0)
        return QString();
    // 1200 over 5 years gives "240"; 100 over 3 gives "33.3333333333333", cut to 15 significant
    // digits.
    return QString::number(StrToDbl(value) / life, 'g', 15);
}

double LeadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    // A second point ends the number: "1.2.3" reads as 1.2, and " -12.5%" as -12.5.
    bool point = false;
    qsizetype digits = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit()) {
            ++digits;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    // A sign or a point alone, as in "-" or ".", has no digit and counts as 0.
    if (digits == 0)
        return 0;
    return text.mid(start, i - start).toDouble();
}

bool DeleteInventoryRow(clsADOAccess& db, int inventoryId)
{
    if (db.RunCommand(QStringLiteral("DELETE FROM tblInventory WHERE InventoryID=?"), {inventoryId}) != 0)
        return false;
    DeleteImages(db, kInventoryPictures, inventoryId);
    return true;
}

} // namespace qm::inventory
