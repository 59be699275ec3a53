// The reply of the regional price-figures page: lines of quoted fields ("Error", "#FILEDATE", comments, blank
// lines and one line per region), read into the region list. Figures and dates are read the same way on every
// desktop: numbers in the C locale, the file date as dd/mm/yyyy (or yyyy-mm-dd).
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace qm::valuation {

// One region's figure.
struct clsRegion {
    QString RegionName;     // matched against tblProperties.County
    QString RegionCountry;  // the country number, as decimal digits
    double RegionInflation = 0; // the change as a fraction (0.05 raises by 5 %)
    int ReplyLine = 0;          // the line of the reply it came from (0 for a typed figure)
};

// The changes a figure may give: a fall of at most half, a rise of at most double. Anything beyond is no
// regional price figure but a mistake (a percentage sent as a fraction, a broken reply).
inline constexpr double kLowestRegionChange = -0.5;
inline constexpr double kHighestRegionChange = 1.0;
// The most region lines a reply may hold.
inline constexpr int kMostRegionLines = 5000;


// What a reply held.
struct RegionReply {
    QList<clsRegion> regions;  // in reply order
    QDate fileDate;            // invalid when the reply named none (or an unreadable one)
    bool error = false;        // an "Error" line ended the reading
    int errorCode = 0;
    QStringList skipped;       // region lines whose change is not a number, as "line N: text"
};

// Reads `reply` into `into` (regions appended, the file date replaced by a later "#FILEDATE").
void ReadRegionReply(const QString& reply, RegionReply& into);
// Why the downloaded figures must not be applied (a region without a name, a region named twice, a change
// outside kLowestRegionChange..kHighestRegionChange, more than kMostRegionLines region lines), as a sentence
// for the user; empty when they may be applied. A refused reply is applied not in part but not at all.
QString RefusedRegionFigures(const RegionReply& reply);
// The same check of one figure's change; empty when it lies in the range.
QString RefusedRegionChange(double change);

// The file date of a "#FILEDATE" line: dd/mm/yyyy or yyyy-mm-dd; invalid otherwise.
QDate ReadFileDate(const QString& text);

} // namespace qm::valuation
