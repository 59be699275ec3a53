// A number as the forms show it in a text box and the exports write it.
#pragma once
#include <QString>

namespace qm {

// At most 15 significant digits, no grouping, the regional decimal separator ("12.5", "100", "-3.25"); never
// "-0".
QString PlainNumberText(double value);

} // namespace qm
