// The contact import (see clsimpoutlook.h): the card reader hands each card to the writer below.
#include "clsimpoutlook.h"

#include "clsadoaccess.h"
#include "transactionguard.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "factory.h"
#include "progress/frmprocessing.h"
#include "progress/importfile.h"
#include "vcardreader.h"


// Turns the cards of a vCard file into new rows of tblContacts. The entry that asks for a file
// hands its name to an overload that puts up a progress window, and that one hands the window's
// callback to the overload doing the work. There qm::RunAllOrNothing gets two callbacks: the first
// reads the whole file into a list of rows, the second inserts that list. m_cancelled has to be
// read after a 0 result, because a finished import and a stopped one both answer 0.
QM_REGISTER_COMPONENT("QMImpOut.clsImpOutlook", clsImpOutlook)

namespace {
const QString kSource = QStringLiteral("clsImpOutlook");
// Any result that is neither 0 nor a cancel is folded into this one value; the reason travels in
// ErrDescription.
constexpr int kFailed = 1;
} // namespace

int clsImpOutlook::StartImport(clsADOAccess* db, int& rstNumImported, QString& ErrDescription)
{
    const QString file = qm::DialogSeam::openFileName(nullptr, QStringLiteral("Locate contacts file"), QString(),
                                                      QStringLiteral("vCard Files (*.vcf *.vcard);;All Files (*)"));
    // The flag is set before the early return so that the caller can tell this 0 from a completed
    // import.
    m_cancelled = file.isEmpty();
    if (m_cancelled)
        return 0;
    return importFile(db, file, rstNumImported, ErrDescription);
}

int clsImpOutlook::importFile(clsADOAccess* db, const QString& fileName, int& rstNumImported, QString& ErrDescription)
{
    frmProcessing window;
    window.Display(QStringLiteral("Importing contacts..."), 0, true);
    // The callback belongs to the local window, so the window must stay alive until the run has
    // returned.
    const int result = importFile(db, fileName, window.progressCallback(), rstNumImported, ErrDescription);
    window.close();
    return result;
}

int clsImpOutlook::importFile(clsADOAccess* db, const QString& fileName, const qm::ProgressCallback& progress,
                              int& rstNumImported, QString& ErrDescription)
{
    // Clears what an earlier run on the same object left behind.
    m_cancelled = false;
    // Reading the cards is the first half of the bar, writing them the second.
    const auto report = [&](int percent) {
        // A missing callback counts as consent. A refusal leaves by exception because report is
        // called from inside the line source below, where answering false would only mean the end
        // of the file.
        if (progress && !progress(percent))
            throw qm::RunCancelled();
    };
    // Shared by both callbacks, so it is declared outside them: the first fills it, the second
    // writes it.
    QList<qm::vcard::ContactRow> rows;
    const int result = qm::RunAllOrNothing(
        db, kSource, QStringLiteral("The imported contacts could not be saved to the data file."),
        QStringLiteral(" No contacts were imported."), rstNumImported, ErrDescription,
        [&] {
            // Read line by line: only the card being read is held, never the whole file.
            qm::ImportLineReader file(fileName, 4 * qm::vcard::kMaxVCardLineLength);
            if (file.status() != qm::ImportFileStatus::Ok)
                qm::RaiseError(file.errorNumber(), file.errorText(), kSource);
            // Every card is read before anything is written: a broken file writes nothing.
            qm::vcard::readCards(
                [&](QString& line) {
                    // A file read to 80 percent shows as 40.
                    report(file.percent() / 2);
                    if (file.next(line))
                        return true;
                    // next() answers false at the end and on a failure alike. Without this check a
                    // read error could pass for a normal end and a partial file would be imported.
                    if (file.status() != qm::ImportFileStatus::Ok)
                        qm::RaiseError(file.errorNumber(), file.errorText(), kSource);
                    return false;
                },
                [&](const qm::vcard::Card& card) { rows.append(qm::vcard::contactFromCard(card)); });
        },
        [&](int& count) {
            // Matched by position with the values below: a column added, removed or moved here
            // needs the same change there.
            static const QStringList kColumns = {
                QStringLiteral("FirstName"),     QStringLiteral("LastName"),  QStringLiteral("DisplayName"),
                QStringLiteral("Title"),         QStringLiteral("Email1"),    QStringLiteral("Email2"),
                QStringLiteral("CompanyName"),   QStringLiteral("Address1"),  QStringLiteral("Address2"),
                QStringLiteral("City"),          QStringLiteral("County"),    QStringLiteral("Country"),
                QStringLiteral("BusinessPhone"), QStringLiteral("HomePhone"), QStringLiteral("MobilePhone"),
                QStringLiteral("WebSite"),       QStringLiteral("Fax"),       QStringLiteral("Postcode")};
            for (const qm::vcard::ContactRow& r : rows) {
                // With count at 30 of 120 rows this reports 50 + 12 = 62. 50LL makes the product
                // 64-bit, and the division is never by zero because the loop body needs at least
                // one row.
                report(50 + int(50LL * count / rows.size()));
                // Country holds a country id: a country name is not stored there and the column keeps its default.
                const QVariantList values = {r.FirstName, r.LastName,  r.DisplayName,   r.Title,     r.Email1,
                                             r.Email2,    r.CompanyName, r.Address1,    r.Address2,  r.City,
                                             r.County,    r.Country,   r.BusinessPhone, r.HomePhone, r.MobilePhone,
                                             r.WebSite,   r.Fax,       r.Postcode};
                const int key = db->AddRecord(kColumns, values, QStringLiteral("tblContacts"), QStringLiteral("ContactID"));
                // A key below 1 means that no row was added. Raising ends the whole run, so the
                // rows added before it are not kept either; 102 stands in when CurrentError has no
                // number.
                if (key <= 0)
                    qm::RaiseError(CurrentError().number ? CurrentError().number : 102,
                                   QStringLiteral("Contact %1 could not be added. %2").arg(count + 1).arg(CurrentError().description),
                                   kSource);
                ++count;
            }
        });
    // Tested before the failure mapping at the end, which would otherwise report a cancel as
    // kFailed.
    if (result == qm::kRunCancelled) {
        m_cancelled = true;
        return 0;
    }
    if (result == 0 && progress)
        progress(100); // written and kept: a Cancel now changes nothing
    return result == 0 ? 0 : kFailed;
}
