// One currency of the currency table (clsCurrencyItem) and the table itself (CurrencyTable): the rows of
// lutISOCurrency as the currency object holds them in memory. Items are shared: a caller that holds one sees
// the object's later changes to it. The table keeps its items in the order they were added and finds them by
// id with a keyed lookup.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class clsCurrencyItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ISOCode READ ISOCode WRITE setISOCode)
    Q_PROPERTY(double DollarRate READ DollarRate WRITE setDollarRate)
    Q_PROPERTY(QString CurrencySymbol READ CurrencySymbol WRITE setCurrencySymbol)
    Q_PROPERTY(QString CurrencyName READ CurrencyName WRITE setCurrencyName)
    Q_PROPERTY(int ID READ ID WRITE setID)

public:
    clsCurrencyItem() = default;
    clsCurrencyItem(QString isoCode, double dollarRate, QString symbol, QString name, int id)
        : m_iso(std::move(isoCode)), m_rate(dollarRate), m_symbol(std::move(symbol)), m_name(std::move(name)), m_id(id)
    {
    }

    // ISO 4217 code (lutISOCurrency.Display).
    QString ISOCode() const { return m_iso; }
    void setISOCode(const QString& v) { m_iso = v; }
    // Units of this currency per US dollar (lutISOCurrency.DollarRate).
    double DollarRate() const { return m_rate; }
    void setDollarRate(double v) { m_rate = v; }
    // Symbol written before amounts (lutISOCurrency.Symbol).
    QString CurrencySymbol() const { return m_symbol; }
    void setCurrencySymbol(const QString& v) { m_symbol = v; }
    // Name shown in lists (lutISOCurrency.Description).
    QString CurrencyName() const { return m_name; }
    void setCurrencyName(const QString& v) { m_name = v; }
    // Currency id, the value of every Currency column (lutISOCurrency.Value).
    int ID() const { return m_id; }
    void setID(int v) { m_id = v; }

private:
    QString m_iso;
    double m_rate = 1.0;
    QString m_symbol;
    QString m_name;
    int m_id = 0;
};

using CurrencyItemPtr = std::shared_ptr<clsCurrencyItem>;

// The currency table: at most one item per id, iterated in the order of adding.
class CurrencyTable {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    bool Contains(int id) const { return m_byId.contains(id); }
    // The item with this id, or null.
    CurrencyItemPtr Find(int id) const { return m_byId.value(id); }
    // The item with this id; throws qm::QmError 5 when the id is not in the table.
    CurrencyItemPtr Item(int id) const;
    // Adds at the end; throws qm::QmError 457 when the id is already there (the table is unchanged).
    void Add(CurrencyItemPtr item);
    void Clear();

    const QList<CurrencyItemPtr>& Items() const { return m_items; }
    QList<CurrencyItemPtr>::const_iterator begin() const { return m_items.cbegin(); }
    QList<CurrencyItemPtr>::const_iterator end() const { return m_items.cend(); }

private:
    QList<CurrencyItemPtr> m_items;
    QHash<int, CurrencyItemPtr> m_byId;
};
