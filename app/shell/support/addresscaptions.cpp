// Address captions by country (see addresscaptions.h).
#include "addresscaptions.h"

#include "settings/registrydefaults.h"

namespace qm::shell {

namespace {
// Picks the captions by testing the country id from the narrowest case to the widest: the two ids
// named here, then any other positive id, then the default localisation.
constexpr int kUnitedKingdom = 36;
constexpr int kUnitedStates = 54;
} // namespace

AddressCaptions AddressCaptionsFor(int countryId)
{
    if (countryId == kUnitedStates)
        return {QStringLiteral("ZIP code"), QStringLiteral("State")};
    if (countryId == kUnitedKingdom)
        return {QStringLiteral("Postcode"), QStringLiteral("County")};
    // Must stay below the two named ids, which are positive as well.
    if (countryId > 0)
        return {QStringLiteral("Postcode"), QStringLiteral("Region")};
    return {gDefaultLocalisation == QLatin1String("UK") ? QStringLiteral("Postcode") : QStringLiteral("ZIP code"),
            QStringLiteral("Region")};
}

} // namespace qm::shell
