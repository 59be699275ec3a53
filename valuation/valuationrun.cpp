// The shared frame of the valuation runs (see valuationrun.h).
#include "valuationrun.h"

#include <QObject>

#include "clsadoaccess.h"
#include "convert/conversions.h"
#include "progress/frmprocessing.h"

namespace qm::valuation {

namespace {
// A plain bool with no locking: it stops re-entry through the event loop of one thread, so runs
// have to start on the same thread.
bool g_running = false;
constexpr int kUpdateEveryMs = 40;
} // namespace

RunLock::RunLock()
{
    if (!g_running) {
        g_running = true;
        m_acquired = true;
    }
}

RunLock::~RunLock()
{
    // A refused lock must leave the flag alone, or its end would release the run still under way.
    if (m_acquired)
        g_running = false;
}

QString RunLock::busyText()
{
    return QStringLiteral("Another valuation run is still under way; this one was not started.");
}

RunProgress::RunProgress(bool quiet, const QString& doing, bool showNow)
    : m_quiet(quiet)
{
    if (!quiet && showNow)
        show(doing);
}

void RunProgress::show(const QString& doing)
{
    if (m_quiet)
        return;
    if (!m_window) {
        m_window = std::make_unique<frmProcessing>();
        m_window->setWindowModality(Qt::ApplicationModal);
    }
    // Without a text the window resumes at its own per cent and status text.
    m_lastPercent = doing.isEmpty() ? m_window->complete() : 0;
    m_window->Display(doing.isEmpty() ? m_window->statusText() : doing, m_lastPercent, true);
    m_sinceUpdate.start();
}

void RunProgress::hide()
{
    if (m_window)
        m_window->hide();
}

void RunProgress::percent(int value)
{
    if (!m_window)
        return;
    m_lastPercent = value;
    m_sinceUpdate.restart();
    m_window->SetComplete(value);
}

RunProgress::~RunProgress()
{
    close();
}

void RunProgress::item(int position, int count)
{
    if (!m_window || count <= 0)
        return;
    // The product is taken in 64 bits, as 100 * position overflows an int above some 21 million;
    // item 1 of 3 gives 33.
    const int percent = int(qint64(100) * position / count);
    if (percent == m_lastPercent && m_sinceUpdate.elapsed() < kUpdateEveryMs)
        return;
    m_lastPercent = percent;
    m_sinceUpdate.restart();
    m_window->SetComplete(percent);
}

bool RunProgress::cancelled()
{
    if (!m_window)
        return false;
    // A hidden window is not updated here, and elapsed() has no meaning before the timer's first
    // start.
    if (m_window->isVisible() && m_sinceUpdate.isValid() && m_sinceUpdate.elapsed() >= kUpdateEveryMs) {
        m_sinceUpdate.restart();
        m_window->SetComplete(m_window->complete());
    }
    return m_window->Cancel();
}

void RunProgress::close()
{
    // Dropping the window makes a second close harmless; from then on cancelled() returns false,
    // so read it before closing.
    if (m_window) {
        m_window->close();
        m_window.reset();
    }
}

clsADOAccess* requireDataAccess(QObject* dbAccess, const QString& source)
{
    auto* db = qobject_cast<clsADOAccess*>(dbAccess);
    // The cast yields null for a missing object and for one of another class alike.
    if (!db)
        qm::RaiseError(91, QStringLiteral("Object variable or With block variable not set"), source);
    return db;
}

void runQuery(clsADOAccess* db, const QString& sql, const QVariantList& params, const QString& source)
{
    // Cleared first, so that the record read after a failure does not hold an earlier error.
    ClearCurrentError();
    const int status = db->RunCommand(sql, params);
    if (status == 0)
        return;
    const CurrentErrorRecord& e = CurrentError();
    qm::RaiseError(e.number ? e.number : status,
                   e.description.isEmpty() ? QStringLiteral("The data file could not be read.") : e.description, source);
}

void fillTrio(const qm::QmError& e, int& ErrRetVal, QString& ErrRetSrc, QString& ErrRetDesc)
{
    ErrRetVal = int(e.number());
    ErrRetSrc = e.source();
    ErrRetDesc = e.description();
}

double newValue(double value)
{
    // 0.125 becomes 0.12 and 0.375 becomes 0.38.
    const double n = qm::roundHalfEven(value, 2);
    return n < 0 ? 0.0 : n + 0.0; // + 0.0 turns a -0 into 0
}

} // namespace qm::valuation
