// The installation's own settings kept in the store under the program's key: the default data file, the
// splash, the localisation, the exchange-rate provider and the text-message service address.
#pragma once
#include <QString>

extern bool gDefaultShowSplash;
extern QString gDefaultDBPath;            // folder of the default data file, ending with "/"
extern QString gDefaultDBName;
extern QString gDefaultLocalisation;      // "UK" selects the United Kingdom's wording
extern QString gDefaultExRatesProviderName;
extern QString gDefaultExRatesProviderURL;
extern QString gSMSProvider;
extern QString gWelcomeTarget;            // "<welcome>", the member-area target of the welcome page

// Reads the values above from the store; a value that is missing or does not convert leaves its variable.
void LoadRegistryDefaults();
// Writes them back (the default data file only when the open file is not the sample file). Failures are
// ignored.
void SaveRegistryDefaults();
// Creates the program key's "Hotfix" sub-key, which marks the installation at each start.
void ApplyDBHotFix();
