// Printing a chart the way CPrintListView prints a list: below the page header and the title (when asked),
// the chart's picture at its own size (scaled down, keeping its proportions, where it is wider than the margins
// leave), then the page footer; the job stays open so the caller can print more below the chart (from the
// position left after it) and end the job. The members match the list printer's, so a report can set up both
// alike; those a chart has no use for are kept and left alone.
#pragma once
#include <QFont>
#include <QPointer>
#include <QWidget>

#include "cprintjob.h"

class clsError;

class CPrintChart : public CPrintJob {
public:
    explicit CPrintChart(qm::PrintCanvas& printer = qm::Printer());

    // The chart prints no rows (kept for likeness with the list printer).
    int PrintedItems() const { return 0; }

    // The chart to print (any widget that renders itself).
    QWidget* Control() const { return m_control.data(); }
    void setControl(QWidget* chart) { m_control = chart; }

    // Prints the chart. With printTitle: page setup, the page header at the top edge and the title at the top
    // margin first. The chart stands half a centimetre below the current position; the footer is printed at
    // the bottom margin. Afterwards the position is below the chart (its printed height plus 2 cm) with
    // printTitle, at the footer line without. No printer dialog is shown (showDialog is accepted only).
    // A failure cancels the job, fills cErr (when given), logs one line and returns false.
    bool PrintControl(bool showDialog = false, clsError* cErr = nullptr, bool printTitle = true);

private:
    QPointer<QWidget> m_control;
};
