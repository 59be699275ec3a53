// The data-file schema as data: every table with its columns, types, sizes and defaults, the indexes, and the
// rows that every new data file starts with (lookup lists, currencies, countries, text-message codes, the
// reserved categories, the System and settings rows). The template generator, the sample and benchmark data
// generators and the tests build from this one definition.
#pragma once
#include <functional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qm::schema {

// Column kinds of the data file. Each maps to one declared SQL type (see `declaredType`), so that readers of
// `PRAGMA table_info` can tell a Yes/No or a date column from a plain number.
enum class ColumnType {
    AutoNumber, // INTEGER PRIMARY KEY AUTOINCREMENT: numbers are never reused
    Long,       // INTEGER
    Integer,    // SMALLINT (16-bit)
    Byte,       // TINYINT (8-bit unsigned)
    Double,     // DOUBLE (REAL affinity): amounts, rates, readings
    Single,     // FLOAT (REAL affinity)
    Date,       // DATETIME REAL: OLE automation date, REAL affinity so that whole days stay REAL
    YesNo,      // BOOLEAN: 0 or 1; any non-zero value reads as true
    Text,       // VARCHAR(size) COLLATE NOCASE
    Memo,       // TEXT COLLATE NOCASE, no size
};

struct Column {
    std::string name;
    ColumnType type = ColumnType::Long;
    int size = 0;                 // defined size of a Text column; 0 otherwise
    std::string defaultValue;     // SQL literal of the default; empty for none
};

struct Table {
    std::string name;
    std::vector<Column> columns;
    const Column* column(const std::string& name) const; // case-insensitive; nullptr when absent
};

struct Index {
    std::string name;
    std::string table;
    std::vector<std::string> columns;
    bool unique = false;
};

// Every table of the data file, in creation order.
const std::vector<Table>& tables();
const Table* table(const std::string& name); // case-insensitive; nullptr when absent
const std::vector<Index>& indexes();

// The declared SQL type of a column kind ("VARCHAR(50)" for Text of size 50).
std::string declaredType(const Column& column);
// The CREATE TABLE / CREATE INDEX statements, in order.
std::vector<std::string> createStatements();

// Rows of the template.
struct LookupRow { int type; int value; const char* display; };
struct CurrencyRow { int value; const char* code; const char* description; const char* symbol; double dollarRate; };
struct CountryRow { int value; const char* name; };
struct SmsCodeRow { int code; const char* meaning; };
struct CategoryRow { int id; const char* display; int categoryType; bool reserved; bool taxDeductable; bool purchaseCostAdj; };
struct SubcategoryRow { int id; int categoryId; const char* display; bool reserved; bool taxDeductable; };

const std::vector<LookupRow>& lookupRows();
const std::vector<CurrencyRow>& currencyRows();
const std::vector<CountryRow>& countryRows();
const std::vector<SmsCodeRow>& smsCodeRows();
const std::vector<CategoryRow>& categoryRows();
const std::vector<SubcategoryRow>& subcategoryRows();

// The version text of files this program writes; its first character is the major version.
inline constexpr const char* kDataFileVersion = "2.0.0";

// Ids the program relies on.
inline constexpr int kCurrencyPound = 24;
inline constexpr int kCurrencyDollar = 68;
inline constexpr int kCountryDefault = 36;
inline constexpr int kCategoryCapitalCost = 414;
inline constexpr int kCategoryLoanPayment = 430;
inline constexpr int kCategoryValuation = 435;
inline constexpr int kSubcategoryLoanInterest = 291;
inline constexpr int kSubcategoryLoanCapital = 292;

// An OLE automation date (days since 30 December 1899) of a calendar day.
double oleDate(int year, int month, int day);

// Writing data files with the raw SQLCipher API (no data-access object needed, so the build can run it).
// Each returns an empty text on success, else what went wrong.

// Opens (creating when missing) `path` keyed with `password`; *db is left null on failure.
std::string openKeyed(const std::string& path, const std::string& password, sqlite3** db);
// Runs SQL text without parameters (schema statements, pragmas).
std::string exec(sqlite3* db, const std::string& sql);
// Creates every table and index and adds the template rows, in one transaction.
std::string populateTemplate(sqlite3* db);
// Writes a new data file at `path`: the template, then whatever `addRows` adds (in the same transaction;
// may be empty). The file is written under a temporary name and renamed over `path` only when whole, so a
// failure never leaves half a file under the name.
std::string writeDataFile(const std::string& path, const std::string& password,
                          const std::function<std::string(sqlite3*)>& addRows = {});
// Writes a new empty template file at `path`.
std::string writeTemplateFile(const std::string& path, const std::string& password);

// A prepared INSERT into one table that binds its values per row; the generators of the sample and the
// benchmark files add their rows through it.
using Value = std::variant<std::monostate, long long, double, std::string>;

// Runs one statement with bound values (monostate binds null).
std::string execBound(sqlite3* db, const std::string& sql, const std::vector<Value>& values);

class RowInserter {
public:
    using Value = qm::schema::Value;
    RowInserter(sqlite3* db, const std::string& table, const std::vector<std::string>& columns);
    ~RowInserter();
    RowInserter(const RowInserter&) = delete;
    RowInserter& operator=(const RowInserter&) = delete;
    // Inserts one row (values in the order of the columns); returns the new rowid, or 0 on failure (see error()).
    long long insert(const std::vector<Value>& values);
    const std::string& error() const { return m_error; }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    size_t m_count = 0;
    std::string m_error;
};

} // namespace qm::schema
