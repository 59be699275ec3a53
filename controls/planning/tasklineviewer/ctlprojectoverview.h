// ctlProjectOverview: the project overview ("TaskLineViewer.ctlProjectOverview"). It lists the projects of the
// data file as a scrolling stack of project rows, in the status view (progress and budget) or the time-line
// view (each project's span in the month of the ruler above the rows). The user switches views, shows or
// hides archived projects, scrolls, selects a row by clicking it, and renames or deletes the selected project.
#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>

#include "projectreaders.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QScrollBar;
class QTimer;
class QMFlButton;
class usrDateBar;
class usrProjectLine;
namespace qm {
class PropertyBag;
}

namespace qm::planning {
inline constexpr double kMinimumWidth = 5632.5;  // twips
inline constexpr double kMinimumHeight = 3132.5; // twips
inline constexpr int kFilterWidth = 3615;
inline constexpr int kFilterHeight = 405;
inline constexpr int kScrollBarWidth = 255;
} // namespace qm::planning

class ctlProjectOverview : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double ScaleWidth READ ScaleWidth WRITE setScaleWidth)
    Q_PROPERTY(double ScaleHeight READ ScaleHeight WRITE setScaleHeight)
    Q_PROPERTY(int SelectedItem READ SelectedItem WRITE setSelectedItem)

public:
    explicit ctlProjectOverview(QWidget* parent = nullptr);
    ~ctlProjectOverview() override;

    // Reloads the projects and rebuilds the rows; nothing before SetDB. Throws qm::QmError when the data
    // file cannot be read (the rows made so far stay).
    Q_INVOKABLE void RefreshData();
    Q_INVOKABLE void SetDB(QObject* New_DB);
    Q_INVOKABLE void SetExRate(QObject* New_Exrate);

    double ScaleWidth() const { return m_scaleWidth; }
    void setScaleWidth(double value);
    double ScaleHeight() const { return m_scaleHeight; }
    void setScaleHeight(double value);
    int SelectedItem() const { return m_selectedItem; }
    // Marks the row at the index (-1: none) and un-marks the one before.
    void setSelectedItem(int index);

    // The readers of the last reload.
    const qm::planning::ProjectReaders& Readers() const { return m_readers; }
    // Places and shows the rows of the window, hides the others, and hands them the ruler's month.
    void PositionProjectLines();
    // The resize steps: minimum size, ruler, filters, scroll bar, visible line count, rows.
    void ResizeSteps();
    // Scans the rows for a click (the row with the highest index wins).
    void SelectionTimer_Timer();

    int ProjectLineCount() const { return int(m_lines.size()); }
    usrProjectLine* ProjectLine(int index) const { return m_lines.value(index); }
    usrDateBar* DateBar() const { return m_dateBar; }
    int FirstVisibleLine() const { return m_firstVisible; }
    int VisibleLineCount() const { return m_visibleCount; }
    int TimelineTop() const { return m_timelineTop; }
    bool TimelineView() const;

    // The saved properties.
    void WriteProperties(qm::PropertyBag& bag) const;
    void ReadProperties(const qm::PropertyBag& bag);

signals:
    // Part of the control's interface; nothing raises it.
    void ProjectDoubleClick();
    void PropertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void clearProjectLines();
    void deleteProjectLine(usrProjectLine* row);
    void refreshFromControl();
    void showTimeline(bool timeline);
    void renameClicked();
    void deleteClicked();
    double widthTwips() const;
    double heightTwips() const;

    QPointer<QObject> m_db;
    QPointer<QObject> m_exRate;
    QList<usrProjectLine*> m_lines;
    qm::planning::ProjectReaders m_readers;
    int m_firstVisible = 0;
    int m_visibleCount = 0;
    int m_timelineTop = 0;
    int m_selectedItem = -1;
    double m_scaleWidth = 1;
    double m_scaleHeight = 1;

    QMFlButton* m_rename = nullptr;
    QMFlButton* m_delete = nullptr;
    QGroupBox* m_filters = nullptr;
    QCheckBox* m_showArchived = nullptr;
    QCheckBox* m_showAsTimeline = nullptr;
    QMFlButton* m_timelineButton = nullptr;
    QMFlButton* m_statusButton = nullptr;
    QScrollBar* m_scroll = nullptr;
    usrProjectLine* m_template = nullptr;
    QLabel* m_noTasks = nullptr;
    QTimer* m_selectionTimer = nullptr;
    usrDateBar* m_dateBar = nullptr;
};
