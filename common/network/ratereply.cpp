// Splitting of the download pages' replies (see ratereply.h).
#include "network/ratereply.h"

namespace qm {

QList<RateReplyLine> SplitRateReply(const QString& reply)
{
    QList<RateReplyLine> lines;
    // The split keeps empty parts, so a reply ending in CR LF, or an empty one, yields a final
    // line of five empty fields that callers must expect.
    for (const QString& text : reply.split(QStringLiteral("\r\n"))) {
        RateReplyLine line;
        for (QString field : text.split(QStringLiteral("\",\"")))
            line.fields.append(field.remove(QLatin1Char('"')));
        while (line.fields.size() < 5)
            line.fields.append(QString());
        lines.append(line);
    }
    return lines;
}

} // namespace qm
