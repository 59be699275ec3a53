// The QIF import (see clsimportqif.h): the reader hands each transaction record to importRecord, which reads
// its fields, validates it and only then matches its payee and categories and writes its row, so that an L
// line before the T line still gets the category type of the amount's sign, and names of invalid records are
// not added.
#include "clsimportqif.h"

#include <QLocale>
#include <QPair>
#include <QSet>

#include "clsadoaccess.h"
#include "errorlog.h"
#include "factory.h"
#include "likepattern.h"
#include "oledate.h"

QM_REGISTER_COMPONENT("VellQMServices.clsImportQIF", clsImportQIF)
QM_REGISTER_COMPONENT("VellQMServices.clsExportQIF", clsExportQIF)

using namespace qm::qif;

namespace {

const QString kSource = QStringLiteral("clsImportQIF");
constexpr long kObjectNotSet = 91;
constexpr long kNoTransactions = 321;

int columnSize(clsADOAccess* db, const QString& table, const QString& column)
{
    for (const auto& c : db->ColumnCatalogue(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return c.size;
    return 0;
}

// The text as the column will hold it, so that a long name finds the row that an earlier run wrote for it.
QString fitted(const QString& text, int size)
{
    if (size > 0 && text.size() > size)
        return text.trimmed().left(size);
    return text;
}

// The first key of a one-column query, or 0 when there is no row. A failed statement raises.
int firstKey(clsADOAccess* db, const QString& sql, const QVariantList& params)
{
    const int status = db->RunCommand(sql, params);
    if (status != 0)
        qm::RaiseError(CurrentError().number ? CurrentError().number : 102,
                       CurrentError().description.isEmpty() ? QStringLiteral("The data file could not be read.")
                                                            : CurrentError().description,
                       kSource);
    clsRecordset* rs = db->RecordSet();
    if (!rs || rs->Eof())
        return 0;
    return rs->Fields(0).toInt();
}

// Keeps changed pages in memory while it lives, in a page cache large enough to hold them without first
// looking for a page it could give back (the connection's own settings again afterwards).
class ImportPageCache {
public:
    explicit ImportPageCache(clsADOAccess* db) : m_db(db)
    {
        if (m_db->RunCommand(QStringLiteral("PRAGMA cache_size")) == 0 && !m_db->RecordSet()->Eof())
            m_cacheSize = m_db->RecordSet()->Fields(0).toLongLong();
        m_db->RunCommand(QStringLiteral("PRAGMA cache_spill=OFF"));
        m_db->RunCommand(QStringLiteral("PRAGMA cache_size=-%1").arg(kImportCacheKiB));
    }
    ~ImportPageCache()
    {
        m_db->RunCommand(QStringLiteral("PRAGMA cache_spill=ON"));
        if (m_cacheSize != 0)
            m_db->RunCommand(QStringLiteral("PRAGMA cache_size=%1").arg(m_cacheSize));
    }
    ImportPageCache(const ImportPageCache&) = delete;
    ImportPageCache& operator=(const ImportPageCache&) = delete;

private:
    static constexpr int kImportCacheKiB = 64 * 1024; // the largest cache a data file is opened with
    clsADOAccess* m_db;
    qint64 m_cacheSize = 0;
};

} // namespace

struct clsImportQIF::Run {
    clsADOAccess* db = nullptr;
    int accountId = 0;
    DateOrder fileOrder = DateOrder::Locale;
    QLocale locale;
    int contactNameSize = 0;
    int categorySize = 0;
    int subcategorySize = 0;
    // Names already matched in this run: the import is the only writer while it runs.
    QHash<QString, int> contacts;
    QHash<QPair<QString, int>, int> categories;
    QHash<QPair<int, QString>, int> subcategories;
    QHash<QString, QDate> dates; // D texts already read in the file's order
};

clsImportQIF::clsImportQIF(QObject* parent) : QObject(parent) {}
clsImportQIF::~clsImportQIF() = default;

int clsImportQIF::contactFor(Run& run, const QString& payee)
{
    if (payee.isEmpty())
        return 0;
    const QString name = fitted(payee, run.contactNameSize);
    if (const auto it = run.contacts.constFind(name); it != run.contacts.cend())
        return *it;
    int id = m_fuzzyContacts
                 ? firstKey(run.db,
                            QStringLiteral("SELECT ContactID FROM tblContacts WHERE DisplayName LIKE ? ESCAPE '\\' LIMIT 1"),
                            {qm::dcu::LikeContains(name)})
                 : firstKey(run.db, QStringLiteral("SELECT ContactID FROM tblContacts WHERE DisplayName = ? LIMIT 1"),
                            {name});
    if (id == 0)
        id = run.db->AddRecord({QStringLiteral("DisplayName")}, {name}, QStringLiteral("tblContacts"),
                               QStringLiteral("ContactID"));
    run.contacts.insert(name, id);
    return id;
}

int clsImportQIF::categoryFor(Run& run, const QString& categoryName, int type)
{
    if (categoryName.isEmpty())
        return 0;
    const QString name = fitted(categoryName, run.categorySize);
    const QPair<QString, int> key(name, type);
    if (const auto it = run.categories.constFind(key); it != run.categories.cend())
        return *it;
    int id = m_fuzzyCategories
                 ? firstKey(run.db,
                            QStringLiteral("SELECT CategoryID FROM tblCategory WHERE Display LIKE ? ESCAPE '\\' LIMIT 1"),
                            {qm::dcu::LikeContains(name)})
                 // A special category (type 6) of that name is the one meant: no second row of its name is made.
                 : firstKey(run.db,
                            QStringLiteral("SELECT CategoryID FROM tblCategory WHERE (CategoryType = ? OR CategoryType = 6) AND "
                                           "Display = ? ORDER BY CategoryType = 6 LIMIT 1"),
                            {type, name});
    if (id == 0)
        id = run.db->AddRecord({QStringLiteral("Display"), QStringLiteral("CategoryType")}, {name, type},
                               QStringLiteral("tblCategory"), QStringLiteral("CategoryID"));
    run.categories.insert(key, id);
    return id;
}

int clsImportQIF::subcategoryFor(Run& run, const QString& category, const QString& subcategoryName, int type)
{
    if (subcategoryName.isEmpty())
        return 0;
    const int parent = categoryFor(run, category, type);
    if (parent < 1)
        return 0;
    const QString name = fitted(subcategoryName, run.subcategorySize);
    const QPair<int, QString> key(parent, name);
    if (const auto it = run.subcategories.constFind(key); it != run.subcategories.cend())
        return *it;
    int id = m_fuzzyCategories
                 ? firstKey(run.db,
                            QStringLiteral("SELECT SubcategoryID FROM tblSubcategory WHERE CategoryID = ? AND Display "
                                           "LIKE ? ESCAPE '\\' LIMIT 1"),
                            {parent, qm::dcu::LikeContains(name)})
                 : firstKey(run.db,
                            QStringLiteral("SELECT SubcategoryID FROM tblSubcategory WHERE CategoryID = ? AND Display = ? "
                                           "LIMIT 1"),
                            {parent, name});
    if (id == 0)
        id = run.db->AddRecord({QStringLiteral("Display"), QStringLiteral("CategoryID")}, {name, parent},
                               QStringLiteral("tblSubcategory"), QStringLiteral("SubcategoryID"));
    run.subcategories.insert(key, id);
    return id;
}

void clsImportQIF::importRecord(Run& run, const QifRecord& record)
{
    const QifTransaction t = readTransaction(record, run.fileOrder, run.locale, &run.dates);
    if (t.type == 0 || !t.date.isValid() || t.amount == 0) {
        ++m_corrupt;
        return;
    }
    const int counterparty = contactFor(run, t.payee);
    int categoryId = 0;
    int subcategoryId = 0;
    if (isTransfer(t.category)) {
        // The bracketed account receives nothing: the row only carries the transfer category.
        categoryId = categoryFor(run, QStringLiteral("Account Transfer"), 8);
    } else if (!t.category.isEmpty()) {
        QString category, subcategory;
        splitCategory(t.category, category, subcategory);
        categoryId = categoryFor(run, category, t.type);
        subcategoryId = subcategoryFor(run, category, subcategory, t.type);
    }
    if (subcategoryId >= 1 && categoryId == 0) {
        ++m_corrupt;
        return;
    }
    static const QStringList kColumns = {
        QStringLiteral("AccountID"),     QStringLiteral("Amount"),        QStringLiteral("Subaccount"),
        QStringLiteral("Type"),          QStringLiteral("TransactionDate"), QStringLiteral("CategoryID"),
        QStringLiteral("SubcategoryID"), QStringLiteral("InformationOnly"), QStringLiteral("UnConfirmed"),
        QStringLiteral("Flagged"),       QStringLiteral("Notes"),         QStringLiteral("Ref"),
        QStringLiteral("CounterpartyID")};
    const QVariantList values = {run.accountId, t.amount, QString(), t.type, qm::toOleDate(t.date), categoryId,
                                 subcategoryId, false, t.unconfirmed, false, t.memo, QString(), counterparty};
    int key = 0;
    try {
        key = run.db->AddRecord(kColumns, values, QStringLiteral("tblTransactions"), QStringLiteral("TransactionID"));
    } catch (const qm::QmError&) {
        key = 0; // a row the data file refuses is counted and the run goes on
    }
    if (key > 0)
        ++m_imported;
    else
        ++m_ignored;
}

int clsImportQIF::importFile(const QString& TargetFile, int TransactionAccountID, const qm::ProgressCallback& progress,
                             clsError* error)
{
    m_imported = 0;
    m_ignored = 0;
    m_corrupt = 0;
    m_otherAccounts = 0;
    bool inTransaction = false;
    try {
        if (!m_db)
            qm::RaiseError(kObjectNotSet, QStringLiteral("The import has no data file to write to."), kSource);
        Run run;
        run.db = m_db;
        run.accountId = TransactionAccountID;
        // Read line by line, twice, never holding the whole file: bank files of many years are large.
        const QifReader reader = QifReader::forFile(TargetFile);

        // A file has one date order: when a date of the file cannot be read in the locale's order but every
        // date can in the other one, the whole file is read in the other one ("6/17/97" proves that "8/1/97"
        // is the first of August).
        // Each date text is judged once: a bank file repeats its dates many times.
        QSet<QString> localeDates;
        const QifReadSummary scan = reader.read(
            [&](const QifRecord& r) {
                if (r.dateOrder == DateOrder::Locale)
                    for (const QifLine& l : r.lines)
                        if (l.code == QLatin1Char('D'))
                            localeDates.insert(l.value);
            },
            {}, [&](int) { return progress ? progress(0) : true; }); // the window stays alive on long files
        m_otherAccounts = scan.otherAccountRecords;
        if (scan.cancelled)
            return Cancelled;
        const DateOrder own = localeDateOrder(run.locale);
        const DateOrder other = own == DateOrder::MonthFirst ? DateOrder::DayFirst : DateOrder::MonthFirst;
        bool needOther = false;
        bool otherReadsAll = true;
        for (const QString& d : localeDates) {
            const bool otherOk = parseQifDate(d, other, run.locale).isValid();
            if (!parseQifDate(d, own, run.locale).isValid() && otherOk)
                needOther = true;
            otherReadsAll = otherReadsAll && otherOk;
        }
        if (needOther && otherReadsAll)
            run.fileOrder = other;

        run.contactNameSize = columnSize(m_db, QStringLiteral("tblContacts"), QStringLiteral("DisplayName"));
        run.categorySize = columnSize(m_db, QStringLiteral("tblCategory"), QStringLiteral("Display"));
        run.subcategorySize = columnSize(m_db, QStringLiteral("tblSubcategory"), QStringLiteral("Display"));

        if (m_db->BeginTrans() != 0)
            qm::RaiseError(CurrentError().number ? CurrentError().number : 102,
                           QStringLiteral("The data file could not be opened for writing."), kSource);
        inTransaction = true;
        // The whole import is one transaction: its changed pages stay in memory until it commits instead of
        // going to the file (with a sync of the journal first) each time the page cache fills, and the cache
        // is large enough that adding a page does not first search it for one to give back.
        const ImportPageCache pageCache(m_db);
        const QifReadSummary summary =
            reader.read([&](const QifRecord& r) { importRecord(run, r); }, {}, progress);

        if (summary.headerFound && !summary.transactionSection && !summary.cancelled)
            qm::RaiseError(kNoTransactions,
                           QStringLiteral("The file lists accounts but holds no transactions of a bank, cash, "
                                          "credit-card or other asset or liability account."),
                           kSource);
        if (m_db->CommitTrans() != 0)
            qm::RaiseError(CurrentError().number ? CurrentError().number : 102,
                           QStringLiteral("The imported transactions could not be saved to the data file."), kSource);
        inTransaction = false;
        return summary.cancelled ? Cancelled : Finished;
    } catch (const std::exception& caught) {
        // The program's own errors, and those of the standard library (running out of memory, say), alike.
        const auto* own = dynamic_cast<const qm::QmError*>(&caught);
        const qm::QmError e = own ? *own : qm::ErrorFromException(caught, kSource);
        if (inTransaction)
            m_db->RollbackTrans();
        m_imported = 0; // nothing of a failed run is kept
        if (error) {
            error->setNumber(e.number());
            error->setSource(e.source().isEmpty() ? kSource : e.source());
            error->setDescription(e.description() + QStringLiteral(" No transactions were imported."));
        }
        return Failed;
    }
}

int clsImportQIF::StartImport(const QString& TargetFile, int TransactionAccountID, int* ErrRetVal, QString* ErrRetSrc,
                              QString* ErrRetDesc)
{
    frmProcessing dialog;
    clsError error;
    int result = Failed;
    try {
        dialog.Display(QStringLiteral("Importing..."), 0, true);
        result = importFile(TargetFile, TransactionAccountID, dialog.progressCallback(), &error);
    } catch (const std::exception& caught) {
        const auto* own = dynamic_cast<const qm::QmError*>(&caught);
        const qm::QmError e = own ? *own : qm::ErrorFromException(caught, kSource);
        error.setNumber(e.number());
        error.setSource(e.source());
        error.setDescription(e.description());
        result = Failed;
    }
    dialog.close();
    if (result == Failed) {
        if (ErrRetVal)
            *ErrRetVal = int(error.Number());
        if (ErrRetSrc)
            *ErrRetSrc = error.Source();
        if (ErrRetDesc)
            *ErrRetDesc = error.Description();
    }
    return result;
}

int clsExportQIF::StartExport(int TransactionAccountID, const QString& OutputFile)
{
    Q_UNUSED(TransactionAccountID)
    Q_UNUSED(OutputFile)
    return 0;
}
