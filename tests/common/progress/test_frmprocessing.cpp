// The progress window: its controls, the bar's range, the Cancel flag and how a click reaches a running loop.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include "controls/vbuflattextbutton.h"
#include "errorlog.h"
#include "progress/frmprocessing.h"
#include "progress/frmworking.h"
#include "qmtest.h"

using qm::test::QmTest;

class ProgressWindow : public QmTest {};

TEST_F(ProgressWindow, ShowsItsControlsAndTheBar)
{
    frmProcessing dlg;
    EXPECT_FALSE(dlg.Cancel());
    dlg.Display(QStringLiteral("Importing..."), 0, false);
    EXPECT_TRUE(dlg.isVisible());
    auto* label = dlg.findChild<QLabel*>(QStringLiteral("lblDoingText"));
    auto* bar = dlg.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    auto* cancel = dlg.findChild<vbuFlatTextButton*>(QStringLiteral("cmdCancel"));
    ASSERT_TRUE(label && bar && cancel);
    EXPECT_EQ(label->text(), QStringLiteral("Importing..."));
    EXPECT_TRUE(cancel->isVisible()); // offered even when the caller passes False
    EXPECT_EQ(cancel->ButtonText(), QStringLiteral("Cancel"));
    // A value above 100 is capped here rather than refused, so 150 leaves the bar at 100; the next
    // test shows a negative one throwing.
    dlg.SetComplete(150);
    EXPECT_EQ(bar->value(), 100);
    dlg.SetStatus(QStringLiteral("Depreciating inventory..."), 40);
    EXPECT_EQ(bar->value(), 40);
    EXPECT_EQ(dlg.statusText(), QStringLiteral("Depreciating inventory..."));
}

TEST_F(ProgressWindow, RefusesBarValuesOutOfRange)
{
    frmProcessing dlg;
    EXPECT_THROW(dlg.SetStatus(QStringLiteral("x"), 101), qm::QmError);
    EXPECT_THROW(dlg.Display(QStringLiteral("x"), -1), qm::QmError);
    EXPECT_THROW(dlg.SetComplete(-5), qm::QmError);
    // EXPECT_THROW swallows the exceptions, yet the error stays recorded, so its number can still
    // be read afterwards.
    EXPECT_EQ(CurrentError().number, 380);
}

TEST_F(ProgressWindow, AClickOnCancelReachesTheRunningLoop)
{
    frmProcessing dlg;
    dlg.Display(QStringLiteral("Importing..."), 0);
    auto* cancel = dlg.findChild<vbuFlatTextButton*>(QStringLiteral("cmdCancel"));
    // The click is scheduled before the loop starts and runs once events are processed. Nothing in
    // the loop body does that, so it has to arrive through the progress() call. Passing the button
    // as context drops the timer if the button is destroyed first.
    QTimer::singleShot(30, cancel, [cancel] { emit cancel->Click(); });
    const qm::ProgressCallback progress = dlg.progressCallback(5);
    int units = 0;
    QElapsedTimer t;
    t.start();
    // The modulo keeps the reported value between 0 and 99, inside the bar's range. The time limit
    // ends the loop after five seconds, so a lost click fails the checks below instead of hanging
    // the run.
    while (progress(units % 100) && t.elapsed() < 5000) {
        ++units;
        QThread::usleep(200); // a unit of work
    }
    EXPECT_TRUE(dlg.Cancel());
    EXPECT_LT(t.elapsed(), 5000);
    dlg.close();
    frmProcessing next; // the next run starts with a new window
    EXPECT_FALSE(next.Cancel());
}

TEST_F(ProgressWindow, WorkingWindow)
{
    frmWorking w;
    w.showWorking();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Working"));
    auto* label = w.findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Importing..."));
}
