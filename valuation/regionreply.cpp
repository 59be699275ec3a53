// Reader of the regional price-figures reply (see regionreply.h).
#include "regionreply.h"

#include <QLocale>
#include <QSet>
#include <cmath>

#include "network/ratereply.h"
#include "validation/validateform.h"

namespace qm::valuation {

// Turns the text of a price-figures reply into a RegionReply and judges whether its figures may be
// used. ReadRegionReply only sorts the lines and gathers what it can read; RefusedRegionFigures
// then looks at the list as a whole and tests single changes with RefusedRegionChange, which the
// dialog for typed figures uses as well. Both checks return the reason for a refusal as text.
QDate ReadFileDate(const QString& text)
{
    const QString t = text.trimmed();
    // The day comes before the month: 3/4/2024 is 3 April.
    for (const char* format : {"d/M/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    return QDate();
}

void ReadRegionReply(const QString& reply, RegionReply& into)
{
    const QList<qm::RateReplyLine> lines = qm::SplitRateReply(reply);
    int number = 0;
    for (const qm::RateReplyLine& line : lines) {
        // Raised for comments and skipped lines too, so ReplyLine gives the position among all the
        // split lines, not among the regions.
        ++number;
        const QString kind = line.field(1);
        if (kind == QLatin1String("Error")) {
            into.error = true;
            into.errorCode = int(qm::LeadingNumber(line.field(2)));
            // Regions found above the Error line stay in the list, so callers have to test error
            // before using them.
            return;
        }
        if (kind == QLatin1String("#FILEDATE")) {
            into.fileDate = ReadFileDate(line.field(3));
            continue;
        }
        if (kind.startsWith(QLatin1Char('\'')) || kind.trimmed().isEmpty())
            continue;
        bool ok = false;
        const double change = QLocale::c().toDouble(line.field(4).trimmed(), &ok);
        if (!ok || !std::isfinite(change)) {
            into.skipped << QStringLiteral("line %1: %2").arg(number).arg(line.fields.join(QLatin1Char(',')));
            continue;
        }
        clsRegion region;
        region.RegionCountry = QString::number(qlonglong(qm::LeadingNumber(line.field(2))));
        region.RegionName = line.field(3);
        region.RegionInflation = change;
        region.ReplyLine = number;
        into.regions.append(region);
    }
}

QString RefusedRegionChange(double change)
{
    // Both limits themselves are allowed. NaN fails both comparisons and so is refused.
    if (change >= kLowestRegionChange && change <= kHighestRegionChange)
        return QString();
    const QLocale c = QLocale::c();
    const double percent = change * 100;
    const QString range = QStringLiteral(" lies outside the range of %1 % to +%2 %")
                              .arg(c.toString(kLowestRegionChange * 100), c.toString(kHighestRegionChange * 100));
    // A finite change can overflow when multiplied by 100, as 1e308 does, so the fraction is
    // quoted instead.
    if (!std::isfinite(percent))
        return QStringLiteral("a change of %1 (as a fraction)").arg(c.toString(change, 'g', 6)) + range;
    return QStringLiteral("a change of %1 %").arg(c.toString(percent, 'g', 6)) + range;
}

QString RefusedRegionFigures(const RegionReply& reply)
{
    // Skipped lines count as well: 5000 lines pass this test, 5001 are refused.
    const qsizetype lines = reply.regions.size() + reply.skipped.size();
    if (lines > kMostRegionLines)
        return QStringLiteral("the reply holds %1 region lines, more than the %2 a reply may hold")
            .arg(QLocale().toString(qlonglong(lines)), QLocale().toString(kMostRegionLines));
    QSet<QString> seen;
    for (const clsRegion& region : reply.regions) {
        const QString where = QStringLiteral("line %1").arg(region.ReplyLine);
        if (region.RegionName.trimmed().isEmpty())
            return where + QStringLiteral(" names no region");
        const QString change = RefusedRegionChange(region.RegionInflation);
        if (!change.isEmpty())
            return where + QStringLiteral(" (\"") + region.RegionName + QStringLiteral("\"): ") + change;
        // Counties are matched without regard to case, so two lines of one region would apply twice.
        const QString key = region.RegionCountry + QLatin1Char('|') + region.RegionName.toLower();
        // The country is part of the key, so 1|kent and 2|kent are different regions, while Kent
        // and KENT of one country collide.
        if (seen.contains(key))
            return where + QStringLiteral(" names \"") + region.RegionName + QStringLiteral("\" a second time");
        seen.insert(key);
    }
    return QString();
}

} // namespace qm::valuation
