// The shared measuring pieces of the benchmarks (see benchkit.h).
#include "benchkit.h"
#include "benchdata.h"

#include "clsrecordset.h"
#include "errorlog.h"
#include "oledate.h"
#include "qmglobal.h"

#include <QFile>
#include <algorithm>
#include <QFileInfo>

namespace qm::bench {

// Gives the benchmarks two ways to read the same data: a bare keyed SQLCipher connection as the
// reference, and the program's data-access object. Timed helpers wrap each path and return
// milliseconds, and the reporting function turns the summed times into mean counters and a ratio.
// Other helpers point the object at the shared file or at a private copy, and add inventory items
// or invoices in one transaction. Anything that writes belongs on the copy, as the shared file is
// reused by later runs.
sqlite3* openPlain(const QString& file, const PlainOpen& how)
{
    sqlite3* db = nullptr;
    // SQLite usually hands back a handle even when opening fails, so it is returned for the caller
    // to close.
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, how.flags, nullptr) != SQLITE_OK)
        return db;
    const QByteArray key = qm::dataFilePassword().toUtf8();
    // The key has to be set before any statement touches the file. This call does not test it; a
    // wrong key shows only at the first read.
    sqlite3_key(db, key.constData(), int(key.size()));
    // A negative cache_size is in KiB, a positive one in pages: 65536 becomes -65536, which is 64
    // MiB.
    if (how.cacheKiB > 0)
        sqlite3_exec(db, ("PRAGMA cache_size=-" + QByteArray::number(how.cacheKiB)).constData(), nullptr, nullptr, nullptr);
    if (how.readSchema)
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    return db;
}

void bindAll(sqlite3_stmt* st, const QVariantList& params)
{
    // SQLite numbers parameters from 1, so params[0] goes to the first placeholder.
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Bool:
            sqlite3_bind_int64(st, i + 1, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(st, i + 1, v.toDouble());
            break;
        case QMetaType::QDate:
            sqlite3_bind_double(st, i + 1, qm::toOleDate(v.toDate()));
            break;
        case QMetaType::QDateTime:
            sqlite3_bind_double(st, i + 1, qm::toOleDate(v.toDateTime()));
            break;
        // Everything else is bound as text, and a null variant becomes an empty text, not NULL.
        // SQLite must take its own copy because the buffer ends with this block.
        default: {
            const QByteArray text = v.toString().toUtf8();
            sqlite3_bind_text(st, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        }
    }
}

long long readAll(sqlite3* db, const char* sql, const QVariantList& params)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return -1;
    bindAll(st, params);
    long long rows = 0;
    // Adding every value into one number forces each column to be fetched. A text adds its length
    // plus one, so "Rent" adds 5; NULLs and blobs add nothing.
    double sink = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int n = sqlite3_column_count(st);
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                sink += double(sqlite3_column_int64(st, c));
                break;
            case SQLITE_FLOAT:
                sink += sqlite3_column_double(st, c);
                break;
            case SQLITE_TEXT:
                sink += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) ? 1 : 0);
                break;
            default:
                break;
            }
        }
        ++rows;
    }
    benchmark::DoNotOptimize(sink);
    sqlite3_finalize(st);
    return rows;
}

long long readAll(sqlite3* db, const QString& sql, const QVariantList& params)
{
    // The temporary UTF-8 text lives until the call returns, long enough for the statement to be
    // prepared from it.
    return readAll(db, sql.toUtf8().constData(), params);
}

// The time covers preparing, binding, stepping and finalizing, since readAll does all four.
double readAllMs(sqlite3* db, const QString& sql, const QVariantList& params)
{
    const auto start = SteadyClock::now();
    readAll(db, sql, params);
    return msSince(start);
}

double plainReadMs(const QString& file, const QString& sql, const QVariantList& params)
{
    // The schema is not read in advance, so deriving the key falls inside the timed read.
    sqlite3* db = openPlain(file, {.cacheKiB = kPlainCacheKiB});
    const double ms = readAllMs(db, sql, params);
    sqlite3_close(db);
    return ms;
}

void attach(clsADOAccess& db, const QString& file)
{
    const QFileInfo info(file);
    // Folder and name are set separately and the folder needs its closing slash: /tmp/x/qm.mdb
    // becomes "/tmp/x/" and "qm.mdb".
    db.setFilePath(info.absolutePath() + QLatin1Char('/'));
    db.setFileName(info.fileName());
    db.setPassword(qm::dataFilePassword());
}

QString attachLargeDataFile(benchmark::State& state, clsADOAccess& db)
{
    const QString file = largeDataFile();
    if (file.isEmpty())
        state.SkipWithError("the large data file could not be made");
    else
        attach(db, file);
    return file;
}

// A result of 0 means the command ran; a failed statement adds no rows. All statements get the
// same params.
long long recordCounts(clsADOAccess& db, std::initializer_list<const char*> statements, const QVariantList& params)
{
    long long rows = 0;
    for (const char* sql : statements)
        if (db.RunCommand(QString::fromLatin1(sql), params) == 0)
            rows += db.RecordSet()->RecordCount();
    return rows;
}

double recordCountsMs(clsADOAccess& db, std::initializer_list<const char*> statements, const QVariantList& params)
{
    QElapsedTimer t;
    t.start();
    const long long rows = recordCounts(db, statements, params);
    benchmark::DoNotOptimize(rows);
    return t.nsecsElapsed() / 1e6;
}

double recordsetReadMs(clsADOAccess& db, const QString& sql, int column)
{
    QElapsedTimer t;
    t.start();
    long long rows = 0;
    db.RunCommand(sql);
    for (clsRecordset* rs = db.RecordSet(); !rs->Eof(); rs->MoveNext()) {
        benchmark::DoNotOptimize(rs->Fields(column));
        ++rows;
    }
    const double ms = t.nsecsElapsed() / 1e6;
    benchmark::DoNotOptimize(rows);
    // The rows are let go here, untimed: left open, the step timed next would pay for dropping them.
    if (clsRecordset* rs = db.RecordSet())
        rs->Close();
    return ms;
}

// The log folder is redirected before anything can fail. The folder member is declared first and
// so destroyed last, after the data-access object.
DataFileCopy::DataFileCopy()
{
    qm::SetErrorLogFolderOverride(dir.path());
    file = copyLargeDataFile(dir.path());
    if (file.isEmpty())
        return;
    attach(db, file);
    ok = true;
}

int addInventoryItems(clsADOAccess& db, int count)
{
    if (db.RunCommand(QStringLiteral("SELECT PropertyID FROM tblProperties ORDER BY PropertyID")) != 0)
        return 0;
    // The ids are copied out first because the inserts below run through the same object.
    QList<int> properties;
    for (int r = 0; r < db.RecordSet()->RecordCount(); ++r)
        properties << db.RecordSet()->value(r, 0).toInt();
    if (properties.isEmpty())
        return 0;
    static const char* const rooms[] = {"Kitchen", "Lounge", "Bedroom 1", "Bedroom 2", "Bathroom", "Hall", "Garden"};
    db.BeginTrans();
    for (int i = 0; i < count; ++i) {
        // Every eighth item has no room; the rest follow i % 7, so item 7 has none and item 8 is
        // in the Lounge.
        const QVariant room = i % 8 == 7 ? QVariant() : QVariant(QString::fromLatin1(rooms[i % 7]));
        const int type = 1 + i % 3;
        if (db.RunCommand(QStringLiteral("INSERT INTO tblInventory (PropertyID, Room, Description, Condition, Value, Currency, "
                                         "DepreciationType, Depreciator) VALUES (?,?,?,?,?,?,?,?)"),
                          {properties[i % properties.size()], room, QStringLiteral("Item %1").arg(i), 1 + i % 5,
                           25.0 + i % 1500, 24, type, type == 2 ? 0.1 : 15.0}) != 0) {
            // One failed insert undoes the whole batch, so the file gains either all the items or
            // none.
            db.RollbackTrans();
            return 0;
        }
    }
    db.CommitTrans();
    return count;
}

LargeFileConnection::LargeFileConnection(const QString& probe)
{
    const QString file = largeDataFile();
    if (file.isEmpty())
        return;
    attach(db, file);
    // The object connects on its first command, so the probe gets that cost out of the way before
    // anything is timed.
    ready = db.RunCommand(probe) == 0;
}

void reportAgainstPlain(benchmark::State& state, const StepTimes& times, const char* stepCounter, const char* plainCounter,
                        const char* ratioCounter)
{
    const double n = static_cast<double>(state.iterations());
    state.counters[stepCounter] = times.stepMs / n;
    if (plainCounter)
        state.counters[plainCounter] = times.plainMs / n;
    // Dividing the sums gives the same result as dividing the means: 30 ms against 10 ms is 3, so
    // above 1 the step is slower.
    state.counters[ratioCounter] = times.plainMs > 0 ? times.stepMs / times.plainMs : 0;
}

void addInvoices(clsADOAccess& db, int count)
{
    db.RunCommand(QStringLiteral("SELECT MIN(ContactID), MAX(ContactID) FROM tblContacts"));
    const int first = db.RecordSet()->Eof() ? 1 : db.RecordSet()->Fields(0).toInt();
    const int last = db.RecordSet()->Eof() ? 1 : db.RecordSet()->Fields(1).toInt();
    // The width of the contact id range, at least 1 so the remainder below is always defined.
    const int span = std::max(1, last - first + 1);
    db.RunCommand(QStringLiteral("SELECT Value FROM lutISOCurrency WHERE Display='USD'"));
    const int usd = db.RecordSet()->Eof() ? 24 : db.RecordSet()->Fields(0).toInt();
    const double start = qm::toOleDate(QDate(2023, 1, 1));
    db.BeginTrans();
    for (int i = 0; i < count; ++i) {
        const bool paid = i % 3 == 0;
        // Steps of 7 days wrapped at 1,095. The two share no factor, so 1,095 invoices in a row
        // fall on different days.
        const double day = start + (i * 7) % 1095;
        // With contact ids 1 to 540, invoice 50 goes to 1 + 650 % 540 = 111. Paid ones are
        // received 20 days after the invoice, within the 30-day terms; the others pass a null
        // variant.
        db.RunCommand(QStringLiteral("INSERT INTO tblInvoices (SentToID, PropertyID, Regarding, Amount, AmountTax, Currency, "
                                     "PaymentTermsDays, InvoiceDate, PaymentReceivedDate) VALUES (?, -1, ?, ?, ?, ?, 30, ?, ?)"),
                      {i % 7 == 0 ? -1 : first + (i * 13) % span, QStringLiteral("Invoice %1").arg(i), 100.0 + i % 900,
                       (100.0 + i % 900) / 6, i % 4 == 0 ? usd : 24, day, paid ? QVariant(day + 20) : QVariant()});
    }
    db.CommitTrans();
}

} // namespace qm::bench
