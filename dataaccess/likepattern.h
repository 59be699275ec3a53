// Patterns for searches written with LIKE: what the user typed is found as typed (its "%" and "_" match only
// themselves) and a search is never longer than the data file's texts, so SQLite never refuses the pattern.
// Every such search is written "... LIKE ? ESCAPE '\'" with one of these as the bound value.
#pragma once
#include <QString>

namespace qm::dcu {

// The most characters of a typed search that are looked for: no text column is longer.
inline constexpr int kMaxSearchLength = 255;

// `text` cut to kMaxSearchLength, with "\", "%" and "_" escaped by "\".
QString LikeEscaped(const QString& text);
// "%text%": the rows that hold the text anywhere.
QString LikeContains(const QString& text);
// "text%": the rows that begin with the text.
QString LikeStartsWith(const QString& text);

} // namespace qm::dcu
