// Benchmark data: the standard large data file (500 properties, 200,000 transactions) built from the schema
// with the raw SQLCipher API, for the benchmarks of every component. QM_BENCH_SMALL=1 gives a small file of
// the same shape, so CI can run each benchmark once quickly.
#pragma once
#include <QString>
#include <string>

namespace qm::bench {

struct DataSize {
    int properties = 500;
    int transactions = 200000; // every tblTransactions row, split lines included
};

// The standard size, or the small one when QM_BENCH_SMALL=1.
DataSize standardSize();
bool smallRun();

// Writes a data file of `size` at `path` (the template plus generated holdings, contacts, agreements, loans,
// transactions, scheduled items, tasks and journal entries), keyed with `password`. The same seed gives the
// same file. Returns an empty text on success.
std::string writeLargeDataFile(const std::string& path, const std::string& password, const DataSize& size,
                               unsigned seed = 20260101);

// The standard large file, generated once into the temporary folder and reused by later runs (keyed with the
// data-file password). Benchmarks that write should work on a copy: see copyLargeDataFile.
QString largeDataFile(const DataSize& size = standardSize());
// A fresh copy of the large file in `folder` under `name`; the full path, or empty on failure.
QString copyLargeDataFile(const QString& folder, const QString& name = QStringLiteral("qm.mdb"),
                          const DataSize& size = standardSize());

} // namespace qm::bench
