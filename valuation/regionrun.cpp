// The download and the application of regional figures (see regionrun.h).
#include "regionrun.h"

#include <QUrl>

#include "clsadoaccess.h"
#include "clsreval.h"
#include "convert/conversions.h"
#include "dialogs/messagedialogs.h"
#include "errorlog.h"
#include "frmlogin.h"

#include <QLineEdit>
#include "network/httpget.h"
#include "network/webservice.h"
#include "valuationrun.h"

namespace qm::valuation {

namespace {
// Fetches the regional figures and applies them to the property table. DownloadRegionFigures
// repeats its request after each new login the service asks for, and only a true result makes its
// reply fit to pass on. ApplyRegions walks the properties of each region in turn, writes the new
// value and adds a valuation row for it. The two share no state beyond their arguments, so the
// caller carries the region list from one to the other.
const QString kSource = QStringLiteral("clsRevalByRegion");
// Two recordset slots of one connection: the first holds the walk over the properties, the second
// is current while AddValuationRow works.
constexpr int kPropertiesSlot = 3;
constexpr int kRowsSlot = 4;
constexpr int kLoginAgain = 2;
constexpr int kTemporarilyUnavailable = 3;
constexpr int kNoLongerAvailable = 4;

// The online-account prompt; false when cancelled.
bool askForLogin(QString& username, QString& password)
{
    frmLogin login;
    login.SetMode(2);
    // The name used before is filled in again; on cancel neither argument is changed.
    login.txtUsername()->setText(username);
    login.Display();
    if (!login.OK())
        return false;
    username = login.txtUsername()->text();
    password = login.txtPassword()->text();
    return true;
}
} // namespace

// username and password are changed in place, so after a repeated login the caller holds what the
// user entered last.
bool DownloadRegionFigures(QString& username, QString& password, RunProgress& progress, RegionReply& reply)
{
    // The request carries the account's password: it goes over https only.
    const QUrl base(WebServiceBaseAddress());
    if (base.scheme() != QLatin1String("https")) {
        progress.hide();
        MessageOK(QStringLiteral("Failed to complete task"),
                  QStringLiteral("The regional figures were not downloaded: the service's address (") + RedactedAddress(base) +
                      QStringLiteral(") is not a secure https address, and your account's password is only sent over https."));
        return false;
    }
    while (true) {
        // A repeat after a new login starts from an empty list, so each region is applied once.
        reply = RegionReply();
        const QString address = WebServiceBaseAddress() + QStringLiteral("/download/regions.php?username=") +
                                EncodeQueryValue(username) + QStringLiteral("&password=") + EncodeQueryValue(password);
        QString text, errorText;
        const bool fetched = HttpGetText(address, text, errorText, WebRequestTimeoutMs());
        if (!fetched || text.isEmpty()) {
            progress.hide();
            MessageOK(QStringLiteral("Failed to complete task"),
                      errorText.isEmpty() ? QStringLiteral("The service sent no figures.") : errorText);
            return false;
        }
        ReadRegionReply(text, reply);
        // An error reply is not judged here, since its list may have been cut short; its code is
        // dealt with below.
        if (!reply.error) {
            // Figures that cannot be right are applied not in part but not at all.
            const QString refused = RefusedRegionFigures(reply);
            if (!refused.isEmpty()) {
                progress.hide();
                // The refusal can quote a region name from the reply. If that text holds a secret
                // of the request address, a general reason replaces it in both the log and the
                // message.
                const QString why = HoldsAddressSecret(refused, QUrl(address)) ? QStringLiteral("a region line is not a regional figure")
                                                                                : refused;
                LogError(0, QStringLiteral("Regional figures refused: ") + why);
                MessageOK(QStringLiteral("Figures not applied"),
                          QStringLiteral("The downloaded regional figures were not applied, because ") + why +
                              QStringLiteral(". No value was changed."));
                return false;
            }
        }
        // A line without a readable change does not stop the others. For one that holds the
        // password, only the part before the first colon is logged, which is its "line N".
        for (const QString& line : reply.skipped)
            LogError(0, QStringLiteral("Regional figures: a region line without a valid change was skipped (%1)")
                            .arg(HoldsAddressSecret(line, QUrl(address)) ? line.section(QLatin1Char(':'), 0, 0) +
                                                                               QStringLiteral(": not shown, it holds the account's password")
                                                                         : line));
        if (!reply.error)
            return true;
        switch (reply.errorCode) {
        case kLoginAgain:
            progress.hide();
            if (!askForLogin(username, password))
                return false;
            progress.show();
            // Continues the while loop, so the request is sent again with the new login.
            continue;
        case kTemporarilyUnavailable:
            progress.hide();
            MessageOK(QStringLiteral("Service temporarily unavailable"),
                      QStringLiteral("This service is temporarily unavailable. It could be that the server") +
                          QStringLiteral("is too busy to service the request at the moment. Please try again later."));
            return false;
        case kNoLongerAvailable:
            progress.hide();
            MessageOK(QStringLiteral("Service no longer available."), QStringLiteral("This service is no longer available."));
            return false;
        default:
            return false;
        }
    }
}

// revalued and totalIncrease are added to, not reset, so the caller sets their start values. After
// a cancel they cover the properties changed up to then, and those changes are not undone here.
int ApplyRegions(clsADOAccess* db, const QList<clsRegion>& regions, const QDateTime& now, RunProgress& progress, int& revalued,
                 double& totalIncrease)
{
    int done = 0;
    for (const clsRegion& region : regions) {
        db->setCurrentRecordset(kPropertiesSlot);
        runQuery(db, QStringLiteral("SELECT * FROM tblProperties WHERE County=? AND Country=? ORDER BY PropertyID"),
                 {region.RegionName, region.RegionCountry.toInt()}, kSource);
        const std::shared_ptr<clsRecordset> properties = db->RecordSetShared();
        while (!properties->Eof()) {
            // Asked before each property, so a cancel falls between two properties and does not
            // part a new value from its valuation row.
            if (progress.cancelled())
                return RunCancelled;
            const double v = properties->Fields(QStringLiteral("CurrentValue")).toDouble();
            // A change of 0.05 on 200000 passes 210000 to newValue; a null CurrentValue counts as
            // 0.
            const double n = newValue((region.RegionInflation + 1) * v);
            ++revalued;
            // Rounding after each addition keeps binary fractions from building up in the sum.
            totalIncrease = qm::roundHalfEven(totalIncrease + (n - v), 2);
            properties->setFields(QStringLiteral("CurrentValue"), n);
            properties->Update();
            // The row goes through another slot, so the walk over the region's properties stays as it is.
            db->setCurrentRecordset(kRowsSlot);
            AddValuationRow(db, properties->Fields(QStringLiteral("TransactionAccountID")).toInt(), n, now);
            db->setCurrentRecordset(kPropertiesSlot);
            properties->MoveNext();
        }
        // Progress counts regions, not properties. Multiplying before the integer division
        // matters: three regions give 33, 66 and 100. With an empty list the loop body does not
        // run, so the size is not 0 here.
        progress.percent(int(qint64(100) * ++done / regions.size()));
    }
    return RunDone;
}

} // namespace qm::valuation
