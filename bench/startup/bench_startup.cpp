// Start-up to a usable main window (splash off) on the standard large data file (500 properties, 200,000
// transactions), reported as a ratio to the bare work of opening that file and counting its rows.
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "benchkit.h"
#include "clsadoaccess.h"
#include "errorlog.h"
#include "factory.h"
#include "qmglobal.h"
#include "registry.h"
#include "settings/commandline.h"
#include "startup.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A program folder of its own: the large file as "Data/qm.mdb", the pictures of the build, its own store.
struct ProgramFolder {
    QTemporaryDir dir;
    bool ready = false;
    ProgramFolder()
    {
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        ready = !qm::bench::copyLargeDataFile(dir.path() + QStringLiteral("/Data")).isEmpty();
        const QString from = QStringLiteral(QM_STAGE_DIR) + QStringLiteral("/images");
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = dir.path() + QStringLiteral("/images/") + QDir(from).relativeFilePath(file);
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::copy(file, target);
        }
        qputenv("QM_REGISTRY_DIR", dir.path().toLocal8Bit());
        qm::RegistryStore::instance().reload();
        qm::setProgramFolder(dir.path());
        qm::SetErrorLogFolderOverride(dir.path());
        qm::shell::setCommandLineArguments({QStringLiteral("-ns")});
    }
    QString dataFile() const { return dir.path() + QStringLiteral("/Data/qm.mdb"); }
};

// The bare work: open the file and count the rows of its two big tables.
double openAndCountMs(const QString& file)
{
    QElapsedTimer t;
    t.start();
    clsADOAccess db;
    qm::bench::attach(db, file);
    long long rows = 0;
    for (const char* table : {"tblTransactions", "tblProperties"}) {
        if (db.RunCommand(QStringLiteral("SELECT COUNT(*) AS n FROM ") + QString::fromLatin1(table)) == 0)
            rows += db.RecordSet()->Fields(QStringLiteral("n")).toLongLong();
    }
    db.Disconnect();
    benchmark::DoNotOptimize(rows);
    return t.nsecsElapsed() / 1e6;
}

void BM_StartupToMainWindow(benchmark::State& state)
{
    if (!qm::ComponentFactory::isRegistered(QStringLiteral("VellQMServices.clsExchangeRates"))) {
        state.SkipWithError("the currency library is not part of this build yet");
        return;
    }
    ProgramFolder folder;
    if (!folder.ready) {
        state.SkipWithError("the large data file could not be made");
        return;
    }
    double startupMs = 0;
    double bareMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const auto result = qm::shell::StartApplication();
        QApplication::processEvents();
        startupMs += t.nsecsElapsed() / 1e6;
        state.PauseTiming();
        qm::shell::EndApplication();
        bareMs += openAndCountMs(folder.dataFile());
        state.ResumeTiming();
        if (result != qm::shell::StartResult::Running) {
            state.SkipWithError("the program did not start");
            break;
        }
    }
    qm::bench::reportAgainstPlain(state, {startupMs, bareMs}, "startup_ms", "open_count_ms");
}
BENCHMARK(BM_StartupToMainWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
