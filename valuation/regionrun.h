// The steps of a revaluation by region without its dialog: the download of the figures (with its messages
// and the login prompt) and the application of a region list to the properties.
#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include "regionreply.h"

class clsADOAccess;

namespace qm::valuation {

class RunProgress;

// Fetches and reads the regional figures with the account (a new login replaces both texts). False after a
// failure, which has been shown to the user already (apart from the closing download message).
bool DownloadRegionFigures(QString& username, QString& password, RunProgress& progress, RegionReply& reply);

// Revalues every property of each region (County and Country matching), one valuation row each, dated `now`.
// Runs on slot 3 (the region's properties) and slot 4 (the new rows). RunDone, or RunCancelled when the
// progress window's Cancel was seen (the properties done stay). Raises on a failure. The caller owns the
// transaction.
int ApplyRegions(clsADOAccess* db, const QList<clsRegion>& regions, const QDateTime& now, RunProgress& progress, int& revalued,
                 double& totalIncrease);

} // namespace qm::valuation
