// Names of the files the program writes itself (merged letters, copied documents): a name that no file in
// the folder has yet, made from texts that may come from the data file.
#pragma once
#include <QString>

namespace qm {

// The most bytes (UTF-8) one file name may have on the desktop's file systems.
inline constexpr int kMaxFileNameBytes = 255;

// `text` cut at its end to at most `maxBytes` bytes of UTF-8, never inside a character, with the blanks and
// dots the cut leaves at its end dropped.
QString CutToBytes(const QString& text, int maxBytes);

// The full path of a file called `name` in `folder` that does not exist yet: `name` itself when it is free,
// else "name (2).ext", "name (3).ext" and on (the number goes before the last extension). `folder` may end
// with "/" or not. A name (with its number) longer than kMaxFileNameBytes is cut before its extension.
QString FreeFileName(const QString& folder, const QString& name);

// `text` made fit to be part of a file name: "/", control characters, line and paragraph separators and format
// characters (U+202E and the like) are dropped and the ends trimmed, so a name taken from a record can neither
// leave its folder, hide a line break nor read differently from what it is.
QString PlainFileNamePart(const QString& text);

} // namespace qm
