// The holdings list of the asset register without widgets: the search criteria that narrow it to
// properties, the one fixed statement per kind of holding (values bound, sort columns from a fixed list),
// the rows as the list shows them and the list model that sorts money and dates by value.
#pragma once
#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

class clsADOAccess;

namespace qm::properties {

// The criteria of a property search (the tenant search). A criterion not given does not narrow the list.
// As a QVariantMap (for callers by name) the keys are the member names with a capital first letter.
struct PropertySearch {
    QDate availableFrom;   // properties available before this date
    double maxRent = 0;    // DesiredRent below this (0: not given)
    QString city;          // whole text, letter case ignored
    QString region;        // County
    QString postcode;
    int country = 0;       // 0: not given
    int propertyType = -1; // -1: not given
    int bedrooms = 0;      // 0: not given
    int garden = -1;       // -1 don't care, 1 with a garden, 0 without

    bool active = false;   // a search is in force (even one that gives every criterion up)

    QVariantMap toMap() const;
    static PropertySearch fromMap(const QVariantMap& map); // an empty map: no search
};

// One row of the list: "P" + PropertyID or "A" + AssetID.
struct HoldingRow {
    QString key;
    int id = 0;
    bool property = false;
    QString name;
    QString type;
    int currency = 0;
    double currentValue = 0;
    double purchaseCost = 0;
    double income = 0;
    double expense = 0;
    QString expires;        // "Matured", "Expired", a date or empty
    double expiresDate = 0; // its OLE date (0: none), for sorting
    int transactionAccount = 0;
};

// The column keys of the list, in order.
const QStringList& HoldingColumnKeys();
const QStringList& HoldingColumnCaptions();

// Reads the holdings: the assets (without a search) then the properties, each in the data file's order or
// by `orderBy` (a column name of the fixed list: "CurrentValue", "PurchaseCost", "EstimatedIncome",
// "EstimatedCosts", "Name"; anything else means the data file's order). `assetTypes` gives the text of each
// asset type code. Throws qm::QmError when a statement fails; `rows` then holds the rows read so far.
void ReadHoldings(clsADOAccess* db, const QString& orderBy, bool ascending, const PropertySearch& search,
                  const QHash<int, QString>& assetTypes, const QDate& today, QList<HoldingRow>& rows);

// The list's model: one row per holding, eight columns. Qt::DisplayRole gives the cell's text; SortRole the
// value the column sorts by (money as a number, the expiry as its date, texts without letter case).
class HoldingsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int SortRole = Qt::UserRole + 1;
    static constexpr int KeyRole = Qt::UserRole + 2;
    using Formatter = std::function<QString(double amount, int currency)>;

    explicit HoldingsModel(QObject* parent = nullptr);
    void setFormatter(Formatter formatter) { m_format = std::move(formatter); }
    void setRows(QList<HoldingRow> rows);
    const QList<HoldingRow>& rows() const { return m_rows; }
    int rowOf(const QString& key) const; // -1 when no row has it

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString money(double amount, int currency) const;

    QList<HoldingRow> m_rows;
    QHash<QString, int> m_index;
    Formatter m_format;
};

} // namespace qm::properties
