// The currency table (see clscurrencyitem.h).
#include "clscurrencyitem.h"

#include "errorlog.h"

CurrencyItemPtr CurrencyTable::Item(int id) const
{
    CurrencyItemPtr item = m_byId.value(id);
    if (!item)
        qm::RaiseError(5, QStringLiteral("Currency %1 is not in the currency table").arg(id),
                       QStringLiteral("clsExchangeRates"));
    return item;
}

void CurrencyTable::Add(CurrencyItemPtr item)
{
    if (!item)
        return;
    // Tested before either container changes, so the list and the lookup stay in step. The key is
    // the id at the time of adding; a later setID does not move the item.
    if (m_byId.contains(item->ID()))
        qm::RaiseError(457, QStringLiteral("This key is already associated with an element of this collection"),
                       QStringLiteral("clsExchangeRates"));
    m_byId.insert(item->ID(), item);
    m_items.append(std::move(item));
}

void CurrencyTable::Clear()
{
    // Items that callers still hold live on, since ownership is shared.
    m_items.clear();
    m_byId.clear();
}
