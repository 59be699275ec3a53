// The program's one chart: one or more series of values over labelled rows (years, months, payments), drawn
// as lines on a value axis. A row may hold no value for a series (an empty cell): the line breaks there.
// While the pointer is over a point, that point is selected and the tool tip shows the owner's text for it;
// elsewhere the tool tip is empty and nothing stays selected. The two line types keep the codes of the old
// chart control (2 the "three-dimensional" line, drawn here as a flat filled area; 3 the plain line); a
// double-click switches between them where the owner asks for it. Money axes get their label format from
// SetChartCurrencyFormat (services/currency/chartformat.h), which finds the one value axis this chart keeps.
#pragma once
#include <QChartView>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

class QValueAxis;
class QCategoryAxis;
class QXYSeries;
class QAbstractSeries;
class QGraphicsItem;

namespace qm {

class QmChart : public QChartView {
    Q_OBJECT
public:
    // Pie: one slice per row, from the first series' value, labelled with the row's label (beside the slice, or
    // listed beside the pie, behind a swatch of the slice's colour, where the slice has no room for it).
    enum ChartType { Line3D = 2, Line2D = 3, Pie = 14 };
    using Cell = std::optional<double>;
    // The text of the tool tip over the point of `series` in `row` (both from 0) holding `value`.
    using PointTip = std::function<QString(int series, int row, double value)>;

    explicit QmChart(QWidget* parent = nullptr);

    // Replaces the data in one step: rows[r][s] is the cell of series s in row r (a short row leaves the
    // missing cells empty); every row has a label; series names label the legend, shown for two or more.
    void SetData(const QStringList& rowLabels, const QList<QList<Cell>>& rows, const QStringList& seriesNames = {});
    void Clear() { SetData({}, {}, {}); }
    int RowCount() const { return int(m_labels.size()); }
    int SeriesCount() const { return int(m_names.size()); }
    QStringList RowLabels() const { return m_labels; }
    QStringList SeriesNames() const { return m_names; }
    Cell Value(int row, int series = 0) const;

    // The row axis shows a label and a tick at every `rows`-th row, from the first (1 = every row). Where the
    // labels would not fit between their ticks at the chart's width, the chart shows every n-th label instead
    // (a multiple of the spacing asked for), so a label is never cut short.
    void SetLabelSpacing(int rows);
    int LabelSpacing() const { return m_spacing; }
    // The spacing in use at the chart's present width.
    int ShownLabelSpacing() const { return m_shownSpacing; }

    ChartType Type() const { return m_type; }
    void SetType(ChartType type);
    // Line3D becomes Line2D, anything else Line3D.
    void ToggleType();
    void SetSwitchTypeOnDoubleClick(bool on) { m_switchOnDoubleClick = on; }

    // The repaint switch: off while the owner fills the chart, on to draw it once.
    void SetRepaint(bool on);
    bool Repaint() const { return m_repaint; }

    void SetPointTip(PointTip tip) { m_tip = std::move(tip); }

    // The chart part under a position of the view: the data point (series, row) within a few pixels, or
    // (-1, -1). PointPosition gives where a point is drawn (view coordinates; an invalid point for an empty
    // cell).
    struct Hit {
        int series = -1;
        int row = -1;
        bool valid() const { return series >= 0 && row >= 0; }
    };
    Hit PointAt(const QPoint& viewPos) const;
    QPoint PointPosition(int series, int row) const;

    // What the pointer does at a position: over a point it selects the point and sets the tool tip;
    // elsewhere it clears both. The mouse-move event runs this.
    void PointerMovedTo(const QPoint& viewPos);
    int SelectedSeries() const { return m_selected.series; }
    int SelectedRow() const { return m_selected.row; }

    QValueAxis* ValueAxis() const { return m_yAxis; }

    // The dotted least-squares line of the first series (rows as steps of one), drawn over the series when
    // shown; switching it does not touch the data.
    void SetTrendLine(bool shown);
    bool TrendLine() const { return m_trendShown; }
    // The trend line's points at the first and last row (empty without two values).
    QList<QPointF> TrendPoints() const;

    // The plot's legend as an on/off option (the owner decides when to switch it).
    void SetLegendShown(bool shown);
    bool LegendShown() const;

signals:
    void typeChanged(int type);
    void doubleClicked();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Segment {
        int series = 0;
        int firstRow = 0;
        QXYSeries* line = nullptr;
        QAbstractSeries* shown = nullptr;   // the line, or the area drawn over it
    };
    void rebuild();
    void layoutRowAxis();
    // Widens the shown spacing until the widest row label fits the room between two shown labels, and shows
    // no more value labels than the plot's height has room for.
    void fitRowLabels();
    void fitValueLabels();
    // Widens the chart's side margins to the halves of the first and last shown row labels that lie past the plot.
    void fitSideMargins();
    void clearSelection();
    void rebuildPie();
    // Names every slice of the pie: its label by the slice where it stands clear of the other labels, inside
    // the chart and off the pie (on a longer arm when the first does not do), else in a list beside the pie.
    void fitPieLabels();
    void addTrendLine();

    QStringList m_labels;
    QList<QList<Cell>> m_rows;
    QStringList m_names;
    QList<Segment> m_segments;
    QValueAxis* m_yAxis = nullptr;
    QCategoryAxis* m_xAxis = nullptr;
    PointTip m_tip;
    ChartType m_type = Line2D;
    int m_spacing = 1;
    int m_shownSpacing = 1;
    int m_niceTicks = 5; // the value axis's ticks as its nice numbers made them
    bool m_repaint = true;
    bool m_switchOnDoubleClick = false;
    Hit m_selected;
    QXYSeries* m_trend = nullptr;
    bool m_trendShown = false;
    QList<QGraphicsItem*> m_pieList; // the list of the slices with no room for their label by the slice
};

} // namespace qm
