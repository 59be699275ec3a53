// Revaluation by region ("qm_invdep.clsRevalByRegion"): every property whose County and Country match a region
// gets a new current value and a valuation row. The figures come from the regional price-figures page of the
// maker's web service (with the user's online account) or from one figure the user types for one region.
//
// The run conventions are those of clsInvDep, except that the run is always interactive: its dialog and
// messages show whatever Quiet says; Quiet only keeps the progress window away. Status 0 done (also when the
// user declined to apply figures applied before), 1 failed (the trio filled after an error, left as passed
// after a failed download), 4 cancelled (the dialog or the progress window; the properties done stay).
#pragma once
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include "clsreval.h"

class clsRevalByRegion : public qm::valuation::RevaluationRun {
    Q_OBJECT

public:
    explicit clsRevalByRegion(QObject* parent = nullptr) : RevaluationRun(QStringLiteral("clsRevalByRegion"), parent) {}

    // A new login given during the download is written back into the first two arguments. strCountry has no
    // effect.
    Q_INVOKABLE int Start(QString& DefaultOnlineUsername, QString& DefaultOnlinePassword, int strCountry, bool Quiet,
                          int& ErrRetVal, QString& ErrRetSrc, QString& ErrRetDesc);
    Q_INVOKABLE int Start(QString& DefaultOnlineUsername, QString& DefaultOnlinePassword, int strCountry = 36, bool Quiet = false);
};
