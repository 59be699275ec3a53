// Patterns for LIKE searches (see likepattern.h).
#include "likepattern.h"

namespace qm::dcu {

QString LikeEscaped(const QString& text)
{
    // The cut comes before the escaping, so the limit counts typed characters and no backslash is
    // parted from its character.
    const QString cut = text.left(kMaxSearchLength);
    QString out;
    out.reserve(cut.size() + 8);
    for (const QChar c : cut) {
        // The backslash needs escaping too, as it is the escape character itself: 5%_a becomes
        // 5\%\_a.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString LikeContains(const QString& text)
{
    return QLatin1Char('%') + LikeEscaped(text) + QLatin1Char('%');
}

QString LikeStartsWith(const QString& text)
{
    return LikeEscaped(text) + QLatin1Char('%');
}

} // namespace qm::dcu
