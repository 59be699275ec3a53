// The sample portfolio of "sample.mdb": a few properties and other assets with their tenancy agreements, a
// mortgage, a year of rents and expenses, contacts and tasks, so a newcomer sees a living data file.
#pragma once
#include <string>

struct sqlite3;

namespace qm::sample {

// Adds the sample rows to a file that already holds the template; the year of transactions ends on the day
// given as an OLE date. Returns an empty text on success.
std::string addSampleRows(sqlite3* db, double today);
// Writes a whole sample file (template plus sample rows, dated up to today) at `path`.
std::string writeSampleFile(const std::string& path, const std::string& password);

} // namespace qm::sample
