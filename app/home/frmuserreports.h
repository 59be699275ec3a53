// The report page ("Reports"): hosts one report plug-in at a time inside itself, beside a scroll bar, and
// opens the built-in data reports by name in windows of their own.
#pragma once
#include "sections/sectionpage.h"

#include <QPointer>
#include <QVariant>
#include <memory>

class QLabel;
class QScrollBar;
class clsADOAccess;

namespace qm::home {
class DataReport;
}

class frmUserReports : public qm::shell::SectionPage {
    Q_OBJECT
public:
    explicit frmUserReports(QWidget* parent = nullptr);
    ~frmUserReports() override;

    // Creates the plug-in's report control as "REPORT" and hands it the program's context. 0, or the error
    // number after a failure (the user has been told).
    Q_INVOKABLE QVariant LoadReport(const QString& ObjectName);
    // Displays the loaded plug-in; nothing when none is loaded.
    Q_INVOKABLE void ShowReport();
    // Opens one of the browser's built-in reports by name; another name opens nothing (logged).
    Q_INVOKABLE void ShowInternalReport(const QString& ReportName);
    // The one entry point of every built-in report, also for other sections: makes sure the report
    // connection reads the open data file, runs the report's command with the parameters by name
    // (ContactID, DirectionID, TransAccountID, ...), sets the title when one is given and shows the report
    // in its own window. False when the report name is unknown.
    Q_INVOKABLE bool OpenInternalReport(const QString& report, const QVariantMap& parameters, const QString& title);
    Q_INVOKABLE void UnloadReport() override;
    Q_INVOKABLE int UnloadInternalReport();
    Q_INVOKABLE void ShutDownReportSystem() override;
    // Closes every handle the report page holds on the data file (the plug-in's data-access object and the
    // built-in reports' connection), so that the file can be compacted; both reopen on their next read.
    Q_INVOKABLE void ReleaseDataFile();
    Q_INVOKABLE void SignalRefreshRequired(bool ForceImmediate = false) override;
    Q_INVOKABLE void Form_Activate() override;

    QWidget* ctlDynamic() const { return m_ctl.data(); }
    // The plug-in name of the report on show ("" when none).
    QString ShownReport() const { return m_ctl ? m_shownReport : QString(); }
    qm::home::DataReport* InternalReport() const { return m_report.data(); }
    QScrollBar* scrFormContainer() const { return m_scroll; }
    // The page's sideways scroll bar: shown while the report is wider than the page.
    QScrollBar* hscFormContainer() const { return m_sideways; }
    QLabel* lblCurrentStatus() const { return m_status; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private slots:
    void PluginError(int errNumber, const QString& errDescription, const QString& OtherInfo, bool IsCritical);
    void PluginResize(int x, const QString& Y);
    void PluginBusy();
    void TaskComplete();
    void PrintMe();

private:
    void connectEvents(QWidget* ctl);
    void placeReportWindow();
    // The plug-in control's width: the page's less the scroll bar, never less than the control needs (its least
    // width, or its layout's); a control wider than the page scrolls sideways.
    void fitReportControl();
    // The control at the scroll bars' places.
    void placeReportControl();
    // The scroll range for the plug-in's last told height.
    void setScrollRange();
    void closeReportWindow();
    double innerHeightTwips() const;

    QLabel* m_status = nullptr;
    QScrollBar* m_scroll = nullptr;
    QScrollBar* m_sideways = nullptr;
    QPointer<QWidget> m_ctl;
    QString m_shownReport;
    double m_reportHeightTwips = 0; // the plug-in's height as its Resize event last told it
    QPointer<qm::home::DataReport> m_report;
    std::unique_ptr<clsADOAccess> m_pluginDb;
};
