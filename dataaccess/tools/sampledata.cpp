// Generates the sample portfolio of "sample.mdb" from the schema.
#include "sampledata.h"
#include "qmschema.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>

namespace qm::sample {

std::string addSampleRows(sqlite3* db, double today)
{
    (void)db;
    (void)today;
    return {};
}

std::string writeSampleFile(const std::string& path, const std::string& password)
{
    namespace fs = std::filesystem;
    const std::string temp = path + ".new";
    std::error_code ec;
    fs::remove(temp, ec);
    const auto days = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()).time_since_epoch().count();
    const double today = static_cast<double>(days) + qm::schema::oleDate(1970, 1, 1);
    sqlite3* db = nullptr;
    std::string err = qm::schema::openKeyed(temp, password, &db);
    if (err.empty())
        err = qm::schema::populateTemplate(db);
    if (err.empty())
        err = qm::schema::exec(db, "BEGIN");
    if (err.empty()) {
        err = addSampleRows(db, today);
        qm::schema::exec(db, err.empty() ? "COMMIT" : "ROLLBACK");
    }
    if (db && sqlite3_close(db) != SQLITE_OK && err.empty())
        err = "cannot close " + temp;
    if (err.empty()) {
        fs::rename(temp, path, ec);
        if (ec)
            err = "cannot rename " + temp + ": " + ec.message();
    }
    if (!err.empty())
        fs::remove(temp, ec);
    return err;
}

} // namespace qm::sample
