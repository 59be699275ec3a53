// The tenancy documents opening on the standard large data file: the first Display fills the name lists from
// every contact and the address lists from every property. Reported as a ratio to reading the same rows with
// plain SQL in the same run.
#include <benchmark/benchmark.h>

#include "benchkit.h"
#include "benchreport.h"

#include <QMetaObject>

namespace {

const QString kContacts = QStringLiteral("SELECT ContactID,DisplayName FROM tblContacts");
const QString kAddresses = QStringLiteral(
    "SELECT tblProperties.Address1, tblProperties.Address2, tblProperties.City, tblProperties.County, tblProperties.Postcode, "
    "lutISOCountry.Display FROM tblProperties INNER JOIN lutISOCountry ON tblProperties.Country = lutISOCountry.Value");

// A new control of the document, its first Display timed; the plain reads are the contacts once for each name
// box and the addresses once.
void firstDisplay(benchmark::State& state, const char* classId, int nameBoxes)
{
    qm::bench::LargeFileConnection large;
    if (!large.ready) {
        state.SkipWithError("the large data file could not be made");
        return;
    }
    qm::bench::StepTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<QWidget> ctl = qm::bench::makeReport(QString::fromLatin1(classId), large.db, nullptr);
        if (!ctl) {
            state.SkipWithError("the staged plug-in offers no such document");
            return;
        }
        state.ResumeTiming();
        const auto start = qm::bench::SteadyClock::now();
        const bool shown = QMetaObject::invokeMethod(ctl.get(), "Display");
        times.stepMs += qm::bench::msSince(start);
        state.PauseTiming();
        if (!shown) {
            state.SkipWithError("Display could not be called");
            return;
        }
        double plain = qm::bench::recordsetReadMs(large.db, kAddresses, 0);
        for (int i = 0; i < nameBoxes; ++i)
            plain += qm::bench::recordsetReadMs(large.db, kContacts, 1);
        times.plainMs += plain;
        ctl.reset();
        state.ResumeTiming();
    }
    qm::bench::reportAgainstPlain(state, times, "display_ms", "plain_read_ms");
}

void BM_NoticeFirstDisplay(benchmark::State& state)
{
    firstDisplay(state, "VellRptSect21.S21", 3);
}
BENCHMARK(BM_NoticeFirstDisplay)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AgreementFirstDisplay(benchmark::State& state)
{
    firstDisplay(state, "VellRptAST.AST", 3);
}
BENCHMARK(BM_AgreementFirstDisplay)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
