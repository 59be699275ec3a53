// The reply format of the maker's download pages (exchange rates, regional figures): lines separated by CR LF,
// each cut into fields at `","` with every double quote removed.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace qm {

// One line of a reply split into its fields (at least five; missing fields are empty).
struct RateReplyLine {
    QStringList fields;
    QString field(int n) const { return fields.value(n - 1); }
};

// Splits a reply into lines at CR LF only, and each line at `","` with every quote removed.
QList<RateReplyLine> SplitRateReply(const QString& reply);

} // namespace qm
