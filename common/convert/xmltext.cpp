// Text bound for an XML 1.0 file (see xmltext.h).
#include "xmltext.h"

namespace qm {

// Walks the text one UTF-16 unit at a time, copying what the format can carry and skipping the
// rest.
QString XmlCarriableText(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A complete pair must be taken before the test below, which drops any surrogate; ++i
        // steps over its second half.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            kept.append(c);
            kept.append(text.at(++i));
            continue;
        }
        const char16_t u = c.unicode();
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF || (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r'))
            continue;
        kept.append(c);
    }
    return kept;
}

} // namespace qm
