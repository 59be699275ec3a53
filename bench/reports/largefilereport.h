// A report control of a staged plug-in on the standard large data file, for the report benchmarks.
#pragma once
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "benchreport.h"

#include "clsexchangerates.h"
#include "reportcontrol.h"

#include <QWidget>
#include <memory>
#include <string>

namespace qm::bench {

// The control of `classId` on a read-only connection to the large file, with the currency object the report page
// hands it (home currency 24). `failed` turns true whenever the control raises PluginError. `control` is null,
// and the benchmark skipped with the reason, when the file cannot be made or no staged plug-in offers the class.
struct LargeFileReport {
    LargeFileConnection large;
    clsExchangeRates rates;
    std::unique_ptr<QWidget> control;
    bool failed = false;

    LargeFileReport(benchmark::State& state, const QString& classId)
    {
        if (!large.ready) {
            state.SkipWithError("the large data file could not be made");
            return;
        }
        large.db.setReadOnly(true);
        rates.setWrkConn(&large.db);
        rates.LoadExchangeRates();
        rates.setHomeCurrency(24);
        control = makeReport(classId, large.db, &rates);
        if (!control) {
            const std::string why = "no staged plug-in offers " + classId.toStdString();
            state.SkipWithError(why.c_str());
            return;
        }
        if (auto* report = qobject_cast<qm::reports::ReportControl*>(control.get()))
            QObject::connect(report, &qm::reports::ReportControl::PluginError, report, [this] { failed = true; });
    }
    LargeFileReport(const LargeFileReport&) = delete;
    LargeFileReport& operator=(const LargeFileReport&) = delete;
};

} // namespace qm::bench
