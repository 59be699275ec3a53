// Revaluation by region (see clsrevalbyregion.h).
#include "clsrevalbyregion.h"

#include <QLocale>
#include <optional>

#include "clock.h"
#include "clsadoaccess.h"
#include "clsreval.h"
#include "dialogs/messagedialogs.h"
#include "factory.h"
#include "frmrevaluebyregion.h"
#include "network/webservice.h"
#include "oledate.h"
#include "regionreply.h"
#include "regionrun.h"
#include "transactionguard.h"
#include "valuationrun.h"

// Revalues properties by regional figures that are either downloaded or typed into a dialog. Start
// runs inside guardedRun: it reads the date of the last applied figures, shows the dialog, obtains
// the figures, asks before applying a download that is not newer, and hands the regions to
// ApplyRegions. After a completed download run it stores the date of the figures in the same
// transaction as the new values, and the next run compares against that date.
QM_REGISTER_COMPONENT("qm_invdep.clsRevalByRegion", clsRevalByRegion)

namespace {
const QString kSource = QStringLiteral("clsRevalByRegion");
constexpr int kAnswerNo = 7;

// LastRegionValuationDate; invalid when no figures were ever applied.
QDate lastAppliedDate(clsADOAccess* db)
{
    // A failed read, a null and a number of 0 or below all count as no date. Start stores 0 for
    // figures without a date, so those read back as never applied.
    QVariant stored;
    if (db->GetField(QStringLiteral("LastRegionValuationDate"), stored, QStringLiteral("tblSettings"),
                     QStringLiteral("SELECT LastRegionValuationDate FROM tblSettings")) != 0 ||
        stored.isNull() || stored.toDouble() <= 0)
        return QDate();
    return qm::fromOleDate(stored.toDouble()).date();
}
} // namespace

int clsRevalByRegion::Start(QString& DefaultOnlineUsername, QString& DefaultOnlinePassword, int strCountry, bool Quiet)
{
    int number = 0;
    QString source, description;
    return Start(DefaultOnlineUsername, DefaultOnlinePassword, strCountry, Quiet, number, source, description);
}

int clsRevalByRegion::Start(QString& DefaultOnlineUsername, QString& DefaultOnlinePassword, int strCountry, bool Quiet,
                            int& ErrRetVal, QString& ErrRetSrc, QString& ErrRetDesc)
{
    using namespace qm::valuation;
    Q_UNUSED(strCountry)
    return guardedRun(ErrRetVal, ErrRetSrc, ErrRetDesc,
                      [&](clsADOAccess* db, std::optional<RunProgress>& progress, std::optional<qm::TransactionGuard>& transaction) {
        int status = RunDone;
        requireDataAccess(m_db, kSource);
        // The dialog opens with the run lock already held, so other runs are refused while it is
        // on screen.
        frmRevalueByRegion form;
        form.setMvarDBAccess(db);
        const QDate stored = lastAppliedDate(db);
        form.setLastDataDate(stored);
        form.RefreshDropdowns();
        form.Display();
        // Leaving here creates neither a progress window nor a transaction; guardedRun copes with
        // both being empty.
        if (form.UserCancel()) {
            status = RunCancelled;
        } else if (form.SourceIndex() == 0 && qm::WebServiceBaseAddress().isEmpty()) {
            // Said before any request or progress box; typed figures need no service.
            qm::ShowServiceNotSetUp(QStringLiteral("The download of regional figures"), qm::kWebServiceSetting,
                                    QStringLiteral("Figures typed in this window (its other choice) need no service."));
            status = RunCancelled;
        } else {
            RegionReply figures;
            const bool download = form.SourceIndex() == 0;
            bool go = true;
            progress.emplace(Quiet, QStringLiteral("Downloading regional inflation figures..."), download);
            if (download) {
                // A failed download is reported by message and status, not raised, so the error
                // trio keeps what the caller passed in.
                if (!DownloadRegionFigures(DefaultOnlineUsername, DefaultOnlinePassword, *progress, figures)) {
                    // The progress window is put away before a message is shown.
                    progress->hide();
                    qm::MessageOK(QStringLiteral("Error"), QStringLiteral("There was a problem downloading the information."));
                    status = RunFailed;
                    go = false;
                } else if (stored.isValid() && (!figures.fileDate.isValid() || figures.fileDate <= stored)) {
                    progress->hide();
                    // With 1 March stored, a file dated 1 March, an older one or an undated one
                    // asks; 2 March goes straight on. Answering no leaves status at RunDone with
                    // nothing changed.
                    go = qm::MessageYesNo(QStringLiteral("The data you are about to apply appears to have been applied before.") +
                                          QStringLiteral("\n\nProceed anyway?"),
                                      QStringLiteral("Update already applied?"), 0, 0) != kAnswerNo;
                }
            } else {
                figures.regions.append(form.TypedRegion());
            }
            if (go) {
                progress->show(QStringLiteral("Revaluing selected region(s)..."));
                // Started only now, so no transaction stays open during the dialog, the download
                // or the question.
                transaction.emplace(db, kSource);
                // The time is taken once, so the whole run shares one moment.
                status = ApplyRegions(db, figures.regions, qm::Clock::now(), *progress, m_revalued, m_totalIncrease);
                // Only downloaded figures move the date: a typed figure leaves the guard as it was.
                if (status == RunDone && download) {
                    db->setCurrentRecordset(0);
                    const QVariant date = figures.fileDate.isValid() ? QVariant(QDateTime(figures.fileDate, QTime(0, 0)))
                                                                     : QVariant(0.0);
                    // Raising here makes guardedRun undo the new values as well, so values and
                    // date are stored together or not at all. 102 stands in when no error number
                    // is set.
                    if (db->UpdateField({QStringLiteral("LastRegionValuationDate")}, {date}, QStringLiteral("tblSettings")) != 0)
                        qm::RaiseError(CurrentError().number ? CurrentError().number : 102,
                                       QStringLiteral("The date of the figures could not be stored."), kSource);
                }
                // Also reached after a cancel in the progress window: the finished properties are
                // kept, but the stored date has not moved.
                transaction->commit(QStringLiteral("The new values could not be saved to the data file."));
            }
        }
        return status;
    });
}
