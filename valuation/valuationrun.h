// What every run of the valuation service shares: one run at a time, the progress window, the data-access
// object handed in by the caller, and the error trio that reports a failure.
//
// A run writes inside one transaction. While it runs, the progress window is application-modal (no other
// window takes input, so no other write joins the transaction); its updates still let events run, so a
// timer may try to start a second run meanwhile: that one is refused without touching anything.
#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <memory>

#include "errorlog.h"

class QObject;
class clsADOAccess;
class frmProcessing;

namespace qm::valuation {

// Status codes of the run operations.
enum RunStatus { RunDone = 0, RunFailed = 1, RunCancelled = 4 };

// Holds the library's one-run-at-a-time flag while it lives.
class RunLock {
public:
    RunLock();
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;
    // False when another run already holds it.
    bool acquired() const { return m_acquired; }
    // The description a refused run reports.
    static QString busyText();

private:
    bool m_acquired = false;
};

// The progress window of one run (nothing at all when quiet). The window is updated when its per cent changes
// or every 40 ms, and lets waiting events run then, so a press of Cancel is seen.
class RunProgress {
public:
    // Shows the window with `doing` at 0 % unless quiet or not showNow.
    RunProgress(bool quiet, const QString& doing, bool showNow = true);
    ~RunProgress();
    RunProgress(const RunProgress&) = delete;
    RunProgress& operator=(const RunProgress&) = delete;
    // Item `position` (from 1) of `count`.
    void item(int position, int count);
    void percent(int value);
    // Shows the window again (with a new text and 0 % when `doing` is given) or hides it for a question.
    void show(const QString& doing = QString());
    void hide();
    // The window's Cancel was pressed (waiting events run here too when the window has not been updated for a
    // while, so a long stretch between updates still answers).
    bool cancelled();
    void close();

private:
    bool m_quiet = false;
    std::unique_ptr<frmProcessing> m_window;
    QElapsedTimer m_sinceUpdate;
    int m_lastPercent = -1;
};

// The caller's data-access object; raises 91 when none was handed in.
clsADOAccess* requireDataAccess(QObject* dbAccess, const QString& source);
// Runs sql with its bound parameters on the current slot; raises the data layer's error when it fails.
void runQuery(clsADOAccess* db, const QString& sql, const QVariantList& params, const QString& source);
// Fills the error trio from a raised error.
void fillTrio(const qm::QmError& e, int& ErrRetVal, QString& ErrRetSrc, QString& ErrRetDesc);
// Rounds money to cents, an exact half to the even cent, never below 0.
double newValue(double value);

} // namespace qm::valuation
