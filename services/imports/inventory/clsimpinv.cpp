// The inventory import (see clsimpinv.h): the reader hands each line's item to the writer below.
#include "clsimpinv.h"

#include <memory>

#include <QHash>

#include "clsadoaccess.h"
#include "transactionguard.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "factory.h"
#include "progress/frmprocessing.h"
#include "progress/importfile.h"
#include "inventoryreader.h"
#include "qmglobal.h"


// Imports the items of a text file into tblInventory, adding each one as soon as its line has been
// read. qm::RunAllOrNothing first gets a callback that opens the file and then one that pulls
// lines through readItems and inserts rows, so an error late in the file concerns rows already
// added. Property names are turned into ids on the way and remembered for the length of the run.
// As with any 0 result here, the caller needs m_cancelled to tell a finished import from a stopped
// one.
QM_REGISTER_COMPONENT("QMImpInv.clsImpInv", clsImpInv)

namespace {
const QString kSource = QStringLiteral("clsImpInv");
constexpr int kFailed = 1;
} // namespace

// Answers the id of a matching property, or -1 when the name is blank or nothing matches. A failed
// query is raised instead, so that it cannot pass for a missing property.
int LookupPropertyID(clsADOAccess* db, const QString& PropertyName)
{
    const QString name = PropertyName.trimmed();
    if (name.isEmpty())
        return -1;
    if (db->RunCommand(QStringLiteral("SELECT PropertyID FROM tblProperties WHERE PropertyName = ? LIMIT 1"),
                       {PropertyName}) != 0)
        qm::RaiseError(CurrentError().number ? CurrentError().number : 102,
                       CurrentError().description.isEmpty() ? QStringLiteral("The properties could not be read.")
                                                            : CurrentError().description,
                       kSource);
    clsRecordset* rs = db->RecordSet();
    // No match is an ordinary outcome: the item is still imported, just without a property.
    if (!rs || rs->Eof())
        return -1;
    return rs->Fields(0).toInt();
}

int clsImpInv::StartImport(clsADOAccess* db, int DefCurrency, int& rstNumImported, QString& ErrDescription)
{
    m_cancelled = false;
    const QString file = qm::DialogSeam::openFileName(
        nullptr, QStringLiteral("Locate inventory text file"), QString(),
        QStringLiteral("%1 Files (*.txt *.csv)").arg(qm::kProductName));
    // No file chosen: nothing is written, and the caller says the import was cancelled.
    if (file.isEmpty()) {
        // Set before returning, since the 0 alone would look like a completed import.
        m_cancelled = true;
        return 0;
    }
    return importFile(db, file, DefCurrency, rstNumImported, ErrDescription);
}

int clsImpInv::importFile(clsADOAccess* db, const QString& fileName, int DefCurrency, int& rstNumImported,
                          QString& ErrDescription)
{
    frmProcessing window;
    window.Display(QStringLiteral("Importing inventory..."), 0, true);
    // The window owns what the callback reports to, so it is closed only after the run has ended.
    const int result = importFile(db, fileName, DefCurrency, window.progressCallback(), rstNumImported, ErrDescription);
    window.close();
    return result;
}

int clsImpInv::importFile(clsADOAccess* db, const QString& fileName, int DefCurrency,
                          const qm::ProgressCallback& progress, int& rstNumImported, QString& ErrDescription)
{
    m_cancelled = false;
    // Read line by line as the items are written (all in one transaction): never the whole file at once.
    std::unique_ptr<qm::ImportLineReader> file;
    const int result = qm::RunAllOrNothing(
        db, kSource, QStringLiteral("The imported items could not be saved to the data file."),
        QStringLiteral(" No items were imported."), rstNumImported, ErrDescription,
        [&] {
            // Opened in the first callback, so a file that cannot be opened raises an error before
            // any item is written. The pointer is declared outside because the second callback
            // goes on reading from it.
            file = std::make_unique<qm::ImportLineReader>(fileName, 4 * qm::inventory::kMaxInventoryLineLength);
            if (file->status() == qm::ImportFileStatus::CannotOpen)
                qm::RaiseError(file->errorNumber(), file->errorText(), kSource);
        },
        [&](int& count) {
            // Remembers the id for each name, including -1 for an unknown one, so a file of many
            // items with few properties needs few queries. Keys are in lower case: "Home" and
            // "HOME" share the answer of whichever came first.
            QHash<QString, int> properties;
            // Matched by position with the values below. Currency is the same DefCurrency for the
            // whole file, and Condition and DepreciationType are written as 1 for each item.
            static const QStringList kColumns = {QStringLiteral("Description"), QStringLiteral("Value"),
                                                 QStringLiteral("Currency"),    QStringLiteral("Notes"),
                                                 QStringLiteral("Condition"),   QStringLiteral("DepreciationType"),
                                                 QStringLiteral("PropertyID")};
            const qm::LineSource lines = [&](QString& line) {
                // Asked before each line, so a Cancel takes effect between items. Reading and
                // writing share one pass, and the file's own percentage therefore serves for the
                // whole bar.
                if (progress && !progress(file->percent()))
                    throw qm::RunCancelled();
                if (file->next(line))
                    return true;
                // next() also answers false on binary content, which may turn up after items were
                // added. Raising makes the run fail, where a plain false would keep those items as
                // a complete import.
                if (file->status() == qm::ImportFileStatus::Binary)
                    qm::RaiseError(file->errorNumber(), file->errorText(), kSource);
                return false;
            };
            qm::inventory::readItems(lines, [&](const qm::inventory::InventoryItem& item) {
                // Stays 0, with no lookup at all, for a line that has no property field.
                int propertyId = 0;
                if (item.hasPropertyField) {
                    const QString key = item.propertyName.toLower();
                    auto it = properties.constFind(key);
                    if (it == properties.cend())
                        it = properties.insert(key, LookupPropertyID(db, item.propertyName));
                    propertyId = *it;
                }
                // "No property" is written as 0; readers take -1 and 0 alike.
                const QVariantList values = {item.description, item.value, DefCurrency, item.notes, 1, 1,
                                             propertyId < 1 ? 0 : propertyId};
                const int key = db->AddRecord(kColumns, values, QStringLiteral("tblInventory"), QStringLiteral("InventoryID"));
                // A key below 1 means that the item was not added. The raise gives up the whole
                // run, and the message names the line so the user can find it in the file.
                if (key <= 0)
                    qm::RaiseError(CurrentError().number ? CurrentError().number : 102,
                                   QStringLiteral("Line %1: the item could not be added. %2")
                                       .arg(item.line)
                                       .arg(CurrentError().description),
                                   kSource);
                // Counted only after the insert has succeeded.
                ++count;
            });
        });
    // A stopped run is not a failure, so it must be singled out before the last line turns other
    // non-zero results into kFailed.
    if (result == qm::kRunCancelled) {
        m_cancelled = true;
        return 0;
    }
    if (result == 0 && progress)
        progress(100); // written and kept: a Cancel now changes nothing
    return result == 0 ? 0 : kFailed;
}
