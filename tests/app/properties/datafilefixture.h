// The fresh data file of a properties test as the program's data-access object, with the exchange rates
// read from it (home currency pounds) as its currency object.
#pragma once
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "qmdatatest.h"
#include "settings/appstate.h"

#include <QVariant>

namespace qm::properties::test {

inline void UseDataFile(clsADOAccess& db, clsExchangeRates& rates, const QString& folder)
{
    qm::test::attachDataFile(db, folder);
    gDBAccess = &db;
    rates.setProperty("wrkConn", QVariant::fromValue<QObject*>(&db));
    rates.setHomeCurrency(24);
    rates.LoadExchangeRates();
    gExRate = &rates;
}

} // namespace qm::properties::test
