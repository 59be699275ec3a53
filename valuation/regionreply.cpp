// Reader of the regional price-figures reply (see regionreply.h).
#include "regionreply.h"

#include <QLocale>
#include <cmath>

#include "network/ratereply.h"
#include "validation/validateform.h"

namespace qm::valuation {

QDate ReadFileDate(const QString& text)
{
    const QString t = text.trimmed();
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
        ++number;
        const QString kind = line.field(1);
        if (kind == QLatin1String("Error")) {
            into.error = true;
            into.errorCode = int(qm::LeadingNumber(line.field(2)));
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
        into.regions.append(region);
    }
}

} // namespace qm::valuation
