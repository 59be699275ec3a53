// usrDateBar: the month ruler above the project rows in the time-line view. It shows the year, the month's
// name and one cell per day (weekends shaded), and four arrows that move it by a month or a year; each move
// is told to the overview by a signal, which then hands the month to its rows.
#pragma once
#include <QWidget>
#include <array>

class QLabel;

namespace qm::planning {

// The ruler's layout for a width in twips: the centre, the width of a day and each day cell's left edge.
struct DateBarLayout {
    int centre = 0;
    int days = 0;      // days of the month shown
    int dateWidth = 1; // twips a day
    std::array<int, 31> cellLeft{};
    std::array<bool, 31> weekend{};
    int monthLeft = 0, monthRight = 0, yearAdvance = 0, yearBack = 0; // arrow left edges
};
inline constexpr int kMonthArrowWidth = 240; // 16 x 13 pixels
inline constexpr int kYearArrowWidth = 195;  // 13 x 13 pixels
inline constexpr int kDateBarHeight = 825;

DateBarLayout layoutDateBar(int widthTwips, int month, int year);

} // namespace qm::planning

class usrDateBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int YearShown READ YearShown WRITE setYearShown)
    Q_PROPERTY(int MonthShown READ MonthShown WRITE setMonthShown)
    Q_PROPERTY(int DateWidth READ DateWidth WRITE setDateWidth)
    Q_PROPERTY(int ViewType READ ViewType WRITE setViewType)

public:
    explicit usrDateBar(QWidget* parent = nullptr);

    // Writing stores the value only; the next layout pass shows it.
    int YearShown() const { return m_year; }
    void setYearShown(int year);
    int MonthShown() const { return m_month; }
    void setMonthShown(int month);
    int DateWidth() const { return m_dateWidth; }
    void setDateWidth(int width);
    int ViewType() const { return m_viewType; }
    void setViewType(int type);

    // The layout pass, for the ruler's present width.
    void LayoutPass();
    // The arrows' work: step, lay out, then tell the container.
    void ForwardMonth();
    void BackMonth();
    void ForwardYear();
    void BackYear();

signals:
    void YearPlus();
    void YearMinus();
    void MonthPlus();
    void MonthMinus();
    void PropertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_year = 2004;
    int m_month = 2;
    int m_dateWidth = 1;
    int m_viewType = 0;
    QLabel* m_lblYear = nullptr;
    QLabel* m_lblMonth = nullptr;
    QLabel* m_yearBack = nullptr;
    QLabel* m_monthLeft = nullptr;
    QLabel* m_monthRight = nullptr;
    QLabel* m_yearAdvance = nullptr;
    std::array<QLabel*, 31> m_days{};
    std::array<QWidget*, 3> m_lines{};
    std::array<QWidget*, 2> m_endStops{};
};
