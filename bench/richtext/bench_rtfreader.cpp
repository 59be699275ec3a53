// Reading rich text stays linear in its input: a 1 MB document of non-Latin text (every character a \uN, as
// the writer saves it, in paragraphs of 2,000 characters) and one of 20,000 table cells (64 KB and 1,250
// cells with QM_BENCH_SMALL=1), each against reading plain Latin text of the same size with as many paragraphs
// (a cell is a paragraph) in the same run; the goal is a ratio within 3. Each is read into a document without
// a view (the reader's own work) and into one laid out as an editor shows it (the "Shown" runs: the layout,
// Qt's, runs once at the end of the read). And one long table of rows at two sizes, 1 MB and 8 MB (64 KB and
// 512 KB with QM_BENCH_SMALL=1): the time per MB of the larger against that of the smaller, which stays near 1
// while reading is linear in the number of rows.
#include <benchmark/benchmark.h>

#include "benchdata.h"
#include "benchkit.h"
#include "richtext/rtfreader.h"

#include <QElapsedTimer>
#include <QTextDocument>

namespace {

const QByteArray kHeader = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0 Arial;}}\n\\pard\\plain\\f0\\fs20 ";

int documentBytes()
{
    return qm::bench::smallRun() ? 64 * 1024 : 1024 * 1024;
}

int tableCells()
{
    return qm::bench::smallRun() ? 1250 : 20000;
}

constexpr int kParagraphCharacters = 2000;

// Plain Latin text of `bytes` bytes in `paragraphs` paragraphs.
QByteArray plainDocument(qsizetype bytes, int paragraphs)
{
    QByteArray rtf = kHeader;
    const qsizetype paragraphBytes = std::max<qsizetype>(8, bytes / std::max(1, paragraphs));
    const QByteArray word = "tenancy ";
    qsizetype inParagraph = 0;
    while (rtf.size() < bytes) {
        rtf += word;
        inParagraph += word.size();
        if (inParagraph >= paragraphBytes) {
            rtf += "\\par\n";
            inParagraph = 0;
        }
    }
    return rtf + "}";
}

// Cyrillic and Greek text of `bytes` bytes, every character a \uN with its "?" fallback; the number of its
// paragraphs in `paragraphs`.
QByteArray nonLatinDocument(int bytes, int& paragraphs)
{
    QByteArray rtf = kHeader;
    int inParagraph = 0;
    paragraphs = 1;
    for (int n = 0; rtf.size() < bytes; ++n) {
        const int code = (n % 7 == 6) ? 32 : (n % 2 ? 0x0410 + n % 32 : 0x03B1 + n % 24);
        rtf += code == 32 ? QByteArray(" ") : "\\u" + QByteArray::number(code) + '?';
        if (++inParagraph >= kParagraphCharacters) {
            rtf += "\\par\n";
            inParagraph = 0;
            ++paragraphs;
        }
    }
    return rtf + "}";
}

// One table of `cells` cells, four to a row, each with a short text and its borders.
QByteArray tableDocument(int cells)
{
    QByteArray rtf = kHeader;
    const int columns = 4;
    for (int row = 0; row * columns < cells; ++row) {
        rtf += "\\trowd\\trgaph108";
        for (int c = 1; c <= columns; ++c)
            rtf += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\cellx" + QByteArray::number(c * 2000);
        rtf += "\n\\pard\\intbl ";
        for (int c = 0; c < columns; ++c)
            rtf += "Item " + QByteArray::number(row * columns + c) + "\\cell ";
        rtf += "\\row\n";
    }
    return rtf + "\\pard\\par}";
}

// One table of two columns whose short rows fill about `bytes` bytes (some 11,000 rows a MB), each row as the
// writer saves it: its own row definition, each cell a paragraph of its own.
QByteArray tableRowsDocument(qsizetype bytes)
{
    QByteArray rtf = kHeader;
    for (int row = 0; rtf.size() < bytes; ++row)
        rtf += "\\trowd\\trgaph108\\cellx2000\\cellx4000\n\\pard\\plain\\intbl " + QByteArray::number(row) +
               "\\cell\\pard\\plain\\intbl Rent\\cell\\row\n";
    return rtf + "\\pard\\par}";
}

// Milliseconds to read `rtf` into a new document, laid out as an editor's when `shown`.
double readMs(benchmark::State& state, const QByteArray& rtf, bool shown)
{
    QTextDocument document;
    if (shown) {
        document.documentLayout();
        document.setTextWidth(600);
    }
    qm::RtfReader reader;
    QElapsedTimer timer;
    timer.start();
    if (!reader.read(rtf, document))
        state.SkipWithError(reader.errorString().toStdString().c_str());
    return timer.nsecsElapsed() / 1e6;
}

void measure(benchmark::State& state, const QByteArray& rtf, int paragraphs, bool shown)
{
    const QByteArray plain = plainDocument(rtf.size(), paragraphs);
    const qm::bench::StepTimes times =
        qm::bench::timeAgainstPlain(state, [&] { readMs(state, rtf, shown); }, [&] { return readMs(state, plain, shown); });
    state.counters["bytes"] = double(rtf.size());
    state.counters["paragraphs"] = paragraphs;
    qm::bench::reportAgainstPlain(state, times, "read_ms", "plain_read_ms");
}

void nonLatin(benchmark::State& state, bool shown)
{
    int paragraphs = 0;
    const QByteArray rtf = nonLatinDocument(documentBytes(), paragraphs);
    measure(state, rtf, paragraphs, shown);
}

void tableCellsRead(benchmark::State& state, bool shown)
{
    measure(state, tableDocument(tableCells()), tableCells(), shown);
}

void BM_RtfReadNonLatinText(benchmark::State& state)
{
    nonLatin(state, false);
}
BENCHMARK(BM_RtfReadNonLatinText)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RtfReadTableCells(benchmark::State& state)
{
    tableCellsRead(state, false);
}
BENCHMARK(BM_RtfReadTableCells)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RtfReadNonLatinTextShown(benchmark::State& state)
{
    nonLatin(state, true);
}
BENCHMARK(BM_RtfReadNonLatinTextShown)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RtfReadTableCellsShown(benchmark::State& state)
{
    tableCellsRead(state, true);
}
BENCHMARK(BM_RtfReadTableCellsShown)->Unit(benchmark::kMillisecond)->Iterations(3);

// The time per MB of reading the larger table against that of the smaller, each read once per iteration.
void BM_RtfReadTableRowsTwoSizes(benchmark::State& state)
{
    const qsizetype smallBytes = qm::bench::smallRun() ? 64 * 1024 : 1024 * 1024;
    const QByteArray smaller = tableRowsDocument(smallBytes);
    const QByteArray larger = tableRowsDocument(8 * smallBytes);
    constexpr double kMB = 1024.0 * 1024.0;
    const qm::bench::StepTimes times = qm::bench::timeAgainstPlain(
        state, [&] { benchmark::DoNotOptimize(readMs(state, larger, false)); },
        [&] { return readMs(state, smaller, false) / (double(smaller.size()) / kMB); });
    // The larger read's time per MB: the step was timed whole.
    const qm::bench::StepTimes perMB{times.stepMs / (double(larger.size()) / kMB), times.plainMs};
    state.counters["small_bytes"] = double(smaller.size());
    state.counters["large_bytes"] = double(larger.size());
    state.counters["large_rows"] = double(larger.count("\\row"));
    qm::bench::reportAgainstPlain(state, perMB, "large_ms_per_mb", "small_ms_per_mb", "ratio_per_mb");
}
BENCHMARK(BM_RtfReadTableRowsTwoSizes)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
