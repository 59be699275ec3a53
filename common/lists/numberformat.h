// Number-format patterns as list lines and reports write them: the named formats ("General Number",
// "Currency", "Fixed", "Standard", "Percent") and patterns of "0", "#", ",", ".", "%" with literal text
// (quoted, or after a backslash). A pattern with ";" takes its second section for negative numbers.
#pragma once
#include <QString>

namespace qm {

// value in the pattern, with the regional separators; an empty pattern gives the general number form.
QString FormatNumberPattern(double value, const QString& pattern);

} // namespace qm
