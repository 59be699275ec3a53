// Text bound for an XML 1.0 file: the characters XML 1.0 cannot carry (control characters other than tab,
// line feed and carriage return, unpaired surrogates, U+FFFE and U+FFFF) are left out, since one of them, even
// written as a character reference, makes the whole file unreadable to every XML reader.
#pragma once
#include <QString>

namespace qm {

// `text` without the characters XML 1.0 cannot carry; everything else as it was.
QString XmlCarriableText(const QString& text);

} // namespace qm
