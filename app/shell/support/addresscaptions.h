// The captions of an address's post code and county boxes, as the address's country names them.
#pragma once
#include <QString>

namespace qm::shell {

struct AddressCaptions {
    QString postcode; // "Postcode" or "ZIP code"
    QString county;   // "County", "State" or "Region"
};

// The United States: "ZIP code" and "State"; the United Kingdom: "Postcode" and "County"; another country:
// "Postcode" and "Region". With no country chosen (0 or less) the localisation decides: "Postcode" under "UK",
// "ZIP code" otherwise, and "Region". Captions carry no colon.
AddressCaptions AddressCaptionsFor(int countryId);

} // namespace qm::shell
