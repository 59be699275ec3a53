// The property addresses the tenancy documents offer in their address lists: one text per property whose
// country is known, its address lines joined by ", ".
#pragma once
#include <QStringList>
#include <QVariantList>

class clsADOAccess;

namespace qm::documents {

// The first value as text, then ", " and each further value that is not empty ("1 High St, Leeds, LS1 1AA,
// United Kingdom"; an empty first line gives ", Leeds, ...").
QString JoinAddress(const QVariantList& values);

// Every property's address (lines, town, county, postcode, country name) in the order the data file gives
// them, read through the current slot of `db`. A query that fails raises its status.
QStringList ReadPropertyAddresses(clsADOAccess& db);

} // namespace qm::documents
