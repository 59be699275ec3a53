// The sample portfolio of "sample.mdb": a few properties and other assets with their tenancy agreements, a
// mortgage, a year of rents and expenses, contacts, tasks, journal entries, inventory and keys, so a newcomer
// sees a living data file.
#pragma once
#include <QDate>
#include <string>

struct sqlite3;

namespace qm::sample {

// Adds the sample rows to a file that already holds the template; the year of transactions ends on `today`.
// Returns an empty text on success.
std::string addSampleRows(sqlite3* db, const QDate& today);
// Writes a whole sample file (template plus sample rows, dated up to `today`) at `path`, replacing any file
// there through a temporary file and a rename.
std::string writeSampleFile(const std::string& path, const std::string& password, const QDate& today);

} // namespace qm::sample
