// usrProjectLine: one row of the project overview. It shows a project's name, the "Archive" and "Milestone"
// ticks (written to the data file at once on the user's click), the task summary and the completion bar, and
// either the budget bar with the money texts (status view) or the project's span in the ruler's month (time
// line). A click on the row sets Selected and tells the overview.
#pragma once
#include <QDate>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
namespace qm {
class ShapeRect;
}

namespace qm::planning {

inline constexpr int kBarLeft = 2640;          // the bar area starts after the name column
inline constexpr int kStatusRowHeight = 1125;  // with the budget bar
inline constexpr int kTimelineRowHeight = 495; // the bottom of the ticks
inline constexpr int kPercentMinWidth = 495;
inline constexpr int kMilestoneWidth = 285;
inline constexpr long kButtonFace = 0x8000000F;
// The zero date of the data file: "no date".
inline const QDate kZeroDate(1899, 12, 30);

// What the drawing reads of a row.
struct LineState {
    int percent = 0;
    bool archived = false;
    bool milestone = false;
    double budget = 0;
    int actualSpend = 0;
    bool showBudgetBar = true;
    bool showSummary = true;
    int totalTasks = 0;
    int tasksComplete = 0;
    QDate taskStart = kZeroDate, taskEnd = kZeroDate;
    QDate windowStart = kZeroDate, windowEnd = kZeroDate;
    int dateWidth = 1;
};

// Where the drawing puts things, in twips, and how it colours them.
struct LineDrawing {
    double percentWidth = 0; // twips per per cent of the status bar
    bool outlineVisible = true;
    double outlineWidth = 0;
    double barLeft = kBarLeft;
    double barWidth = 0;
    double percentLeft = 0;
    double percentLabelWidth = kPercentMinWidth;
    QString percentText;
    bool budgetVisible = true;
    double budgetBarWidth = 0;
    double milestoneLeft = 0;
    bool milestoneVisible = false;
    QString summary;
    bool summaryVisible = true;
    long barFill = 0xFFC0C0;
    long budgetFill = 0xC0FFC0;
    long percentColour = 0;
    bool archiveTicked = false;
    bool milestoneTicked = false;
};

// The drawing of a row `width` twips wide. `percentWidth` is the status drawing's last value (the time line
// keeps it for the budget bar).
LineDrawing drawProjectLine(const LineState& s, double width, double percentWidth = 0);

} // namespace qm::planning

class usrProjectLine : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int BarFillColour READ BarFillColour WRITE setBarFillColour)
    Q_PROPERTY(int BarBorderColour READ BarBorderColour WRITE setBarBorderColour)
    Q_PROPERTY(int BarFillStyle READ BarFillStyle WRITE setBarFillStyle)
    Q_PROPERTY(int BarCompletePercent READ BarCompletePercent WRITE setBarCompletePercent)
    Q_PROPERTY(QString ProjectName READ ProjectName WRITE setProjectName)
    Q_PROPERTY(bool Archived READ Archived WRITE setArchived)
    Q_PROPERTY(bool Milestone READ Milestone WRITE setMilestone)
    Q_PROPERTY(double Budget READ Budget WRITE setBudget)
    Q_PROPERTY(int BudgetCurrency READ BudgetCurrency WRITE setBudgetCurrency)
    Q_PROPERTY(bool SeparatorLineVisible READ SeparatorLineVisible WRITE setSeparatorLineVisible)
    Q_PROPERTY(QObject* ExRate READ ExRate WRITE setExRate)
    Q_PROPERTY(bool ShowSummaryText READ ShowSummaryText WRITE setShowSummaryText)
    Q_PROPERTY(int TotalTasks READ TotalTasks WRITE setTotalTasks)
    Q_PROPERTY(int TasksComplete READ TasksComplete WRITE setTasksComplete)
    Q_PROPERTY(int ProjectID READ ProjectID WRITE setProjectID)
    Q_PROPERTY(QObject* db READ db WRITE setDb)
    Q_PROPERTY(bool InhibitEvents READ InhibitEvents WRITE setInhibitEvents)
    Q_PROPERTY(bool IsVisible READ IsVisible WRITE setIsVisible)
    Q_PROPERTY(bool ShowTasks READ ShowTasks WRITE setShowTasks)
    Q_PROPERTY(bool ShowBudgetBar READ ShowBudgetBar WRITE setShowBudgetBar)
    Q_PROPERTY(int RequiredHeight READ RequiredHeight)
    Q_PROPERTY(int ProjectNameWidth READ ProjectNameWidth WRITE setProjectNameWidth)
    Q_PROPERTY(QDate TaskStartDate READ TaskStartDate WRITE setTaskStartDate)
    Q_PROPERTY(QDate TaskEndDate READ TaskEndDate WRITE setTaskEndDate)
    Q_PROPERTY(QDate WindowStartDate READ WindowStartDate WRITE setWindowStartDate)
    Q_PROPERTY(QDate WindowEndDate READ WindowEndDate WRITE setWindowEndDate)
    Q_PROPERTY(int DateWidth READ DateWidth WRITE setDateWidth)
    Q_PROPERTY(int BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(int ActualSpend READ ActualSpend WRITE setActualSpend)
    Q_PROPERTY(bool Selected READ Selected WRITE setSelected)

public:
    explicit usrProjectLine(QWidget* parent = nullptr);

    Q_INVOKABLE void RefreshBar() { draw(); }
    Q_INVOKABLE void RedrawControl() { draw(); }

    int BarFillColour() const;
    void setBarFillColour(int colour);
    int BarBorderColour() const;
    void setBarBorderColour(int colour);
    int BarFillStyle() const { return m_fillStyle; }
    void setBarFillStyle(int style) { m_fillStyle = style; }
    int BarCompletePercent() const { return m_state.percent; }
    void setBarCompletePercent(int percent);
    QString ProjectName() const;
    void setProjectName(const QString& name);
    bool Archived() const { return m_state.archived; }
    void setArchived(bool on);
    bool Milestone() const { return m_state.milestone; }
    void setMilestone(bool on);
    double Budget() const { return m_state.budget; }
    void setBudget(double budget);
    int BudgetCurrency() const { return m_budgetCurrency; }
    void setBudgetCurrency(int currency);
    bool SeparatorLineVisible() const { return m_separatorVisible; }
    void setSeparatorLineVisible(bool on);
    QObject* ExRate() const { return m_exRate.data(); }
    void setExRate(QObject* rates) { m_exRate = rates; }
    bool ShowSummaryText() const { return m_state.showSummary; }
    void setShowSummaryText(bool on) { m_state.showSummary = on; }
    int TotalTasks() const { return m_state.totalTasks; }
    void setTotalTasks(int count);
    int TasksComplete() const { return m_state.tasksComplete; }
    void setTasksComplete(int count);
    int ProjectID() const { return m_projectId; }
    void setProjectID(int id) { m_projectId = id; }
    QObject* db() const { return m_db.data(); }
    void setDb(QObject* access) { m_db = access; }
    bool InhibitEvents() const { return m_inhibit; }
    void setInhibitEvents(bool on) { m_inhibit = on; }
    bool IsVisible() const { return m_isVisible; }
    void setIsVisible(bool on) { m_isVisible = on; }
    bool ShowTasks() const { return m_showTasks; }
    void setShowTasks(bool on) { m_showTasks = on; }
    bool ShowBudgetBar() const { return m_state.showBudgetBar; }
    void setShowBudgetBar(bool on);
    int RequiredHeight() const { return m_state.showBudgetBar ? qm::planning::kStatusRowHeight
                                                              : qm::planning::kTimelineRowHeight; }
    int ProjectNameWidth() const { return m_nameWidth; }
    void setProjectNameWidth(int width) { m_nameWidth = width; }
    QDate TaskStartDate() const { return m_state.taskStart; }
    void setTaskStartDate(const QDate& day) { m_state.taskStart = day; }
    QDate TaskEndDate() const { return m_state.taskEnd; }
    void setTaskEndDate(const QDate& day) { m_state.taskEnd = day; }
    QDate WindowStartDate() const { return m_state.windowStart; }
    void setWindowStartDate(const QDate& day) { m_state.windowStart = day; }
    QDate WindowEndDate() const { return m_state.windowEnd; }
    void setWindowEndDate(const QDate& day) { m_state.windowEnd = day; }
    int DateWidth() const { return m_state.dateWidth; }
    void setDateWidth(int width) { m_state.dateWidth = width; }
    int BackColor() const { return m_backColor; }
    void setBackColor(int colour);
    int ActualSpend() const { return m_state.actualSpend; }
    void setActualSpend(int spend);
    bool Selected() const { return m_selected; }
    void setSelected(bool on) { m_selected = on; }

    // Makes the row as a new one is before the host fills it again: not selected, the form's colour, no
    // drawing kept from before.
    void ResetForReuse();

    // The last drawing, in twips (tests and the overview read it).
    const qm::planning::LineDrawing& Drawing() const { return m_drawing; }
    // The row's width in twips, as the host set it.
    double WidthTwips() const;

signals:
    // The user clicked the row (Selected is set).
    void Clicked();
    // A tick could not be written; the row shows what the data file holds.
    void WriteFailed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void draw();
    void tickClicked(bool archive, bool ticked);

    qm::planning::LineState m_state;
    qm::planning::LineDrawing m_drawing;
    int m_fillStyle = 0;
    int m_budgetCurrency = 0;
    bool m_separatorVisible = true;
    int m_projectId = 0;
    bool m_inhibit = false;
    bool m_isVisible = true;
    bool m_showTasks = false;
    int m_nameWidth = qm::planning::kBarLeft;
    int m_backColor = 0xE7EFEF;
    bool m_selected = false;
    QPointer<QObject> m_db;
    QPointer<QObject> m_exRate;

    QLabel* m_name = nullptr;
    QCheckBox* m_archive = nullptr;
    QCheckBox* m_milestoneBox = nullptr;
    QLabel* m_summary = nullptr;
    qm::ShapeRect* m_outline = nullptr;
    qm::ShapeRect* m_bar = nullptr;
    QLabel* m_percent = nullptr;
    qm::ShapeRect* m_budgetBar = nullptr;
    QLabel* m_budgetText = nullptr;
    QLabel* m_spendText = nullptr;
    QLabel* m_milestoneMark = nullptr;
    QWidget* m_sepLine = nullptr;
};
