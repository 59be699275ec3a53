// Writes data files from the schema with the SQLCipher C API: keyed opening, the tables and indexes, the
// template rows, and a prepared row inserter for the generators. It needs no data-access object, so the
// build can run it before anything else of the program exists.
#include "qmschema.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>

namespace qm::schema {

namespace {

std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += '\'';
        out += c;
    }
    return out + "'";
}

// Call this before any further use of the connection or closing it, because sqlite3_errmsg
// describes the latest call only. A null handle means SQLite could not even allocate the
// connection.
std::string lastError(sqlite3* db, const std::string& what)
{
    return what + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
long long daysFromCivil(int y, unsigned m, unsigned d)
{
    // January and February count as the end of the previous year, which puts the leap day last and
    // keeps the month formula free of leap-year cases.
    y -= m <= 2;
    // The 399 makes the division round down for negative years: year -1 falls in era -1, not era
    // 0.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of a year that starts in March. For 6 April the month index is 1, so (153 + 2) / 5 + 6 -
    // 1 = 36.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Returns an empty string on success, otherwise the failing inserter's message. Each inserter
// lives in its own block, so its statement is finalised before the next table starts and before
// the caller commits or rolls back. An insert result of 0 counts as failure.
std::string insertTemplateRows(sqlite3* db)
{
    {
        RowInserter ins(db, "System", {"Version", "UIP"});
        if (!ins.insert({std::string(kDataFileVersion), std::string()}))
            return ins.error();
    }
    {
        // The settings a new file starts with: pound sterling, the United Kingdom, the UK tax year, reminders
        // 30 days ahead, weekly compaction and a window of 800 x 600 pixels.
        RowInserter ins(db, "tblSettings",
                        {"DefaultCurrency", "DefaultOwnerID", "DefaultAutoRemindInterval", "DefaultTaxYearStart",
                         "DefaultInflation", "DefaultAnnuityRate", "DefaultRetirementYear",
                         "DefaultDesiredRetirementIncome", "DefaultRetirementAge", "DefaultRetirementCurrentAge",
                         "DefaultShowTips", "DefaultStartupForm", "DefaultGrowthForUnspecified", "DefaultLastForm",
                         "DefaultCountry", "DefaultHomeCurrency", "DefaultVATRate", "DefaultInvoicePrefix",
                         "DefaultPaymentTerms", "DefaultAutoInvoiceNumber", "DefaultLastInvoiceNumber",
                         "DefaultPhoneCountryCode", "OnlineUsername", "OnlinePassword", "DefaultCompressionDays",
                         "DefaultCompressionActive", "FormStartupTop", "FormStartupLeft", "FormStartupWidth",
                         "FormStartupHeight", "NextTranAcc"});
        // Values match the columns by position only, so add or move both together. LL literals are
        // bound as integers and decimals as reals, and an empty std::string stores empty text, not
        // NULL. The window is 12000 x 9000, 15 units to a pixel, and the 30-day reminder is stored
        // as -30.
        if (!ins.insert({24LL, -1LL, -30LL, oleDate(2000, 4, 6), 0.025, 0.05, 0LL, 0.0, 65LL, 0LL, 1LL,
                         std::string(), 0.03, 0LL, 36LL, 24LL, 0.2, std::string("INV"), 30LL, 1LL, 0LL,
                         std::string("44"), std::string(), std::string(), 7LL, 1LL, 600.0, 600.0, 12000.0,
                         9000.0, 1LL}))
            return ins.error();
    }
    {
        RowInserter ins(db, "lutSelectionLookup", {"Type", "Value", "Display"});
        for (const LookupRow& r : lookupRows())
            if (!ins.insert({static_cast<long long>(r.type), static_cast<long long>(r.value), std::string(r.display)}))
                return ins.error();
    }
    {
        RowInserter ins(db, "lutISOCurrency", {"Value", "Display", "Description", "Symbol", "DollarRate"});
        for (const CurrencyRow& r : currencyRows())
            if (!ins.insert({static_cast<long long>(r.value), std::string(r.code), std::string(r.description),
                             std::string(r.symbol), r.dollarRate}))
                return ins.error();
    }
    {
        RowInserter ins(db, "lutISOCountry", {"Value", "Display"});
        for (const CountryRow& r : countryRows())
            if (!ins.insert({static_cast<long long>(r.value), std::string(r.name)}))
                return ins.error();
    }
    {
        RowInserter ins(db, "tblSMSCodes", {"ResponseCode", "ResponseMeaning"});
        for (const SmsCodeRow& r : smsCodeRows())
            if (!ins.insert({static_cast<long long>(r.code), std::string(r.meaning)}))
                return ins.error();
    }
    {
        // Identifiers are written explicitly rather than assigned by SQLite, so the CategoryID
        // values in the subcategory rows below match. Flags are stored as 1 or 0.
        RowInserter ins(db, "tblCategory",
                        {"CategoryID", "Display", "CategoryType", "Reserved", "TaxDeductable", "PurchaseCostAdj"});
        for (const CategoryRow& r : categoryRows())
            if (!ins.insert({static_cast<long long>(r.id), std::string(r.display),
                             static_cast<long long>(r.categoryType), r.reserved ? 1LL : 0LL,
                             r.taxDeductable ? 1LL : 0LL, r.purchaseCostAdj ? 1LL : 0LL}))
                return ins.error();
    }
    {
        RowInserter ins(db, "tblSubcategory", {"SubcategoryID", "CategoryID", "Display", "Reserved", "TaxDeductable"});
        for (const SubcategoryRow& r : subcategoryRows())
            if (!ins.insert({static_cast<long long>(r.id), static_cast<long long>(r.categoryId),
                             std::string(r.display), r.reserved ? 1LL : 0LL, r.taxDeductable ? 1LL : 0LL}))
                return ins.error();
    }
    return {};
}

} // namespace

// For example, 2000-04-06 is day 11053 from 1970 and 1899-12-30 is day -25569, which gives 36622.
double oleDate(int year, int month, int day)
{
    // 1899-12-30 is day 0 of OLE dates.
    return static_cast<double>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day))
                               - daysFromCivil(1899, 12, 30));
}

// On success the caller owns *db and must close it; on failure *db stays null and nothing is left
// to close. A missing file is created.
std::string openKeyed(const std::string& path, const std::string& password, sqlite3** db)
{
    *db = nullptr;
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::string err = lastError(handle, "cannot open " + path);
        // SQLite usually hands back a handle even when opening fails, and it must still be closed,
        // after its message has been read.
        sqlite3_close(handle);
        return err;
    }
    // The key has to be set before anything touches the database pages.
    std::string err = exec(handle, "PRAGMA key = " + quoted(password));
    // The key is only checked on the first read: reading the catalogue tells a wrong key at once.
    if (err.empty())
        err = exec(handle, "SELECT count(*) FROM sqlite_master");
    if (!err.empty()) {
        sqlite3_close(handle);
        return err;
    }
    *db = handle;
    return {};
}

// Runs one or more statements and discards any result rows. Returns an empty string on success.
std::string exec(sqlite3* db, const std::string& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string err = std::string(message ? message : sqlite3_errmsg(db));
        // The message belongs to SQLite's allocator; the text was copied into err first.
        sqlite3_free(message);
        return err;
    }
    return {};
}

// Tables, indexes and rows go in as one transaction, so a failure rolls back all of them. The
// connection must not already be in a transaction, since BEGIN does not nest.
std::string populateTemplate(sqlite3* db)
{
    std::string err = exec(db, "BEGIN");
    if (!err.empty())
        return err;
    for (const std::string& sql : createStatements()) {
        err = exec(db, sql);
        if (!err.empty()) {
            exec(db, "ROLLBACK");
            return err + " in: " + sql;
        }
    }
    err = insertTemplateRows(db);
    if (!err.empty()) {
        exec(db, "ROLLBACK");
        return err;
    }
    return exec(db, "COMMIT");
}

// Builds the file under path + ".new" and renames it at the end, so a failure leaves an existing
// file at path as it was. The temporary name is in the same folder, which keeps the rename within
// one file system.
std::string writeDataFile(const std::string& path, const std::string& password,
                          const std::function<std::string(sqlite3*)>& addRows)
{
    namespace fs = std::filesystem;
    const std::string temp = path + ".new";
    std::error_code ec;
    // A leftover from an interrupted run would otherwise be opened as an existing database, and
    // creating the tables would collide with it.
    fs::remove(temp, ec);
    sqlite3* db = nullptr;
    std::string err = openKeyed(temp, password, &db);
    if (err.empty())
        err = populateTemplate(db);
    if (err.empty() && addRows) {
        // The template is already committed, so addRows gets a transaction of its own and must not
        // begin or end one itself.
        err = exec(db, "BEGIN");
        if (err.empty()) {
            err = addRows(db);
            // A rollback's own result is dropped in favour of the error from addRows; a failed
            // commit is reported.
            const std::string end = exec(db, err.empty() ? "COMMIT" : "ROLLBACK");
            if (err.empty())
                err = end;
        }
        if (err.empty())
            err = exec(db, "ANALYZE");
    }
    // Closes on failure too, but keeps the earlier error. sqlite3_close refuses while a statement
    // is still open, so addRows must have destroyed its inserters by the time it returns. Closing
    // comes before the rename so that the file is complete.
    if (db && sqlite3_close(db) != SQLITE_OK && err.empty())
        err = "cannot close " + temp;
    if (err.empty()) {
        fs::rename(temp, path, ec);
        if (ec)
            err = "cannot rename " + temp + " to " + path + ": " + ec.message();
    }
    // Also covers a failed rename.
    if (!err.empty())
        fs::remove(temp, ec);
    return err;
}

std::string writeTemplateFile(const std::string& path, const std::string& password)
{
    return writeDataFile(path, password);
}

namespace {

void bindValues(sqlite3_stmt* stmt, const std::vector<Value>& values)
{
    for (size_t i = 0; i < values.size(); ++i) {
        // SQLite numbers parameters from 1.
        const int at = static_cast<int>(i) + 1;
        const Value& v = values[i];
        if (const auto* n = std::get_if<long long>(&v))
            sqlite3_bind_int64(stmt, at, *n);
        else if (const auto* d = std::get_if<double>(&v))
            sqlite3_bind_double(stmt, at, *d);
        else if (const auto* s = std::get_if<std::string>(&v))
            sqlite3_bind_text(stmt, at, s->c_str(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(stmt, at);
    }
}

} // namespace

// For a single statement that yields no rows: a returned row makes the step differ from
// SQLITE_DONE and is reported as an error. Placeholders beyond the given values stay NULL.
std::string execBound(sqlite3* db, const std::string& sql, const std::vector<Value>& values)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        return lastError(db, "cannot prepare " + sql);
    bindValues(stmt, values);
    std::string err;
    if (sqlite3_step(stmt) != SQLITE_DONE)
        err = lastError(db, "statement failed");
    sqlite3_finalize(stmt);
    return err;
}

// Prepares one statement for reuse, such as INSERT INTO "lutISOCountry" ("Value", "Display")
// VALUES (?, ?). Names cannot be bound, so they are written into the text. A failed prepare does
// not throw: the message is kept and every insert returns 0.
RowInserter::RowInserter(sqlite3* db, const std::string& table, const std::vector<std::string>& columns)
    : m_db(db), m_count(columns.size())
{
    std::string sql = "INSERT INTO \"" + table + "\" (";
    std::string marks;
    for (size_t i = 0; i < columns.size(); ++i) {
        sql += (i ? ", \"" : "\"") + columns[i] + "\"";
        marks += i ? ", ?" : "?";
    }
    sql += ") VALUES (" + marks + ")";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &m_stmt, nullptr) != SQLITE_OK)
        m_error = lastError(db, "cannot prepare " + sql);
}

// Must run before the connection is closed. Finalising a null statement does nothing.
RowInserter::~RowInserter()
{
    sqlite3_finalize(m_stmt);
}

// Returns the new rowid, which for an INTEGER PRIMARY KEY table is the key itself, or 0 on failure
// with the reason in m_error. A later success does not clear that message, so check each result.
long long RowInserter::insert(const std::vector<Value>& values)
{
    // Leaves the message from the failed prepare in place.
    if (!m_stmt)
        return 0;
    if (values.size() != m_count) {
        m_error = "wrong number of values";
        return 0;
    }
    // A statement that has been stepped accepts new bindings only after a reset.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    bindValues(m_stmt, values);
    if (sqlite3_step(m_stmt) != SQLITE_DONE) {
        m_error = lastError(m_db, "insert failed");
        return 0;
    }
    return sqlite3_last_insert_rowid(m_db);
}

} // namespace qm::schema
