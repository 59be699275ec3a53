// The folder of the letter templates that the letter commands offer: "Templates/" in the default data
// folder, or, while the program has not yet saved a default folder (it does so when it first closes), in
// the folder of the open data file.
#pragma once
#include <QString>

namespace qm::shell {

// The templates' folder, ending with "/".
QString TemplatesFolder();

} // namespace qm::shell
