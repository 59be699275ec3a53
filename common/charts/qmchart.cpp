// The program's one chart (see qmchart.h).
#include "charts/qmchart.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetrics>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QPieSeries>
#include <QPieSlice>
#include <QtMath>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace qm {

namespace {

// Series colours, in series order (then repeated).
const QColor kSeriesColours[] = {QColor(0, 0, 128), QColor(192, 0, 0), QColor(0, 128, 0), QColor(128, 0, 128)};

// A point counts as under the pointer within this many pixels.
constexpr double kHitRadius = 7.0;

// The room around the plot, in pixels (more on the right where the last row label needs it).
constexpr int kChartMargin = 2;

// Lines with more rows than this are drawn without point markers.
constexpr int kMarkedRows = 60;

// The length of a pie label's arm as a share of the radius: Qt's own first, then longer ones that carry a
// label past its neighbours.
constexpr double kArmLengths[] = {0.15, 0.35, 0.55, 0.75};

// The pie's diameter as a share of the plot's smaller side (Qt's own).
constexpr double kPieSize = 0.7;

} // namespace

QmChart::QmChart(QWidget* parent)
    : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
    QChart* c = chart();
    c->legend()->hide();
    c->setMargins(QMargins(kChartMargin, kChartMargin, kChartMargin, kChartMargin));
    m_xAxis = new QCategoryAxis;
    m_xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_yAxis = new QValueAxis;
    c->addAxis(m_xAxis, Qt::AlignBottom);
    c->addAxis(m_yAxis, Qt::AlignLeft);
    // The room for the row labels follows the plot area's width.
    connect(c, &QChart::plotAreaChanged, this, [this] {
        fitRowLabels();
        fitValueLabels();
        if (m_type == Pie)
            fitPieLabels();
    });
    rebuild();
}

QmChart::Cell QmChart::Value(int row, int series) const
{
    if (row < 0 || row >= m_rows.size() || series < 0 || series >= m_rows[row].size())
        return std::nullopt;
    const Cell v = m_rows[row][series];
    if (v && !std::isfinite(*v))
        return std::nullopt;
    return v;
}

void QmChart::SetData(const QStringList& rowLabels, const QList<QList<Cell>>& rows, const QStringList& seriesNames)
{
    m_labels = rowLabels;
    m_rows = rows;
    while (m_labels.size() < m_rows.size())
        m_labels << QString();
    while (m_rows.size() < m_labels.size())
        m_rows << QList<Cell>();
    int series = int(seriesNames.size());
    for (const auto& r : m_rows)
        series = std::max(series, int(r.size()));
    m_names = seriesNames;
    while (m_names.size() < series)
        m_names << QString();
    rebuild();
}

void QmChart::SetLabelSpacing(int rows)
{
    rows = std::max(rows, 1);
    if (rows == m_spacing)
        return;
    m_spacing = rows;
    m_shownSpacing = 0;
    fitRowLabels();
}

void QmChart::fitValueLabels()
{
    // Each value label needs about one and a half lines of the plot's height; fewer ticks are taken so that
    // they still fall on the nice numbers (every second or third one of them).
    const double height = chart()->plotArea().height();
    if (height <= 0)
        return;
    const QFontMetrics fm(m_yAxis->labelsFont());
    const int room = std::max(2, int(height / (fm.height() * 1.5)) + 1);
    int ticks = m_niceTicks;
    while (ticks > 2 && (ticks > room || (m_niceTicks - 1) % (ticks - 1) != 0))
        --ticks;
    if (ticks != m_yAxis->tickCount())
        m_yAxis->setTickCount(ticks);
}

void QmChart::fitRowLabels()
{
    const int rows = int(m_rows.size());
    int spacing = m_spacing;
    const double width = chart()->plotArea().width();
    if (rows > 1 && width > 0) {
        const QFontMetrics fm(m_xAxis->labelsFont());
        int widest = 0;
        for (const QString& label : std::as_const(m_labels))
            widest = std::max(widest, fm.horizontalAdvance(label));
        // The axis gives each of its labels (and its start) an equal share of its width, less a padding of four
        // pixels either side.
        const double need = widest + 10;
        auto shown = [rows](int s) { return (rows - 1) / s + 1; };
        while (spacing < rows && width / (shown(spacing) + 1) < need)
            spacing += m_spacing;
    }
    if (spacing != m_shownSpacing) {
        m_shownSpacing = spacing;
        layoutRowAxis();
    }
    fitSideMargins();
}

void QmChart::fitSideMargins()
{
    // The row axis centres each label on its row: the first and the last shown ones hang past the plot's edges
    // by up to half their width, and the chart's edge cuts them where the room beside the plot (the value
    // labels' on the left, the margin alone on the right) is narrower than that.
    int left = kChartMargin;
    int right = kChartMargin;
    const int rows = int(m_rows.size());
    const QRectF plot = chart()->plotArea();
    const QMargins margins = chart()->margins();
    if (m_type != Pie && rows > 1 && plot.width() > 0) {
        const QFontMetricsF fm(m_xAxis->labelsFont());
        const int spacing = std::max(m_shownSpacing, 1);
        const int last = (rows - 1) / spacing * spacing;
        const double perRow = plot.width() / (rows - 1);
        // The room beside the plot that is not the margin's (what the axes take), measured without it.
        const double roomLeft = plot.left() - margins.left();
        const double roomRight = chart()->rect().right() - plot.right() - margins.right();
        const double hangLeft = fm.horizontalAdvance(m_labels.value(0)) / 2 - roomLeft;
        const double hangRight = fm.horizontalAdvance(m_labels.value(last)) / 2 - (rows - 1 - last) * perRow - roomRight;
        left = std::max(left, int(std::ceil(hangLeft)) + kChartMargin);
        right = std::max(right, int(std::ceil(hangRight)) + kChartMargin);
    }
    // A pixel either way is left alone, so that the plot's new width never makes a margin change back.
    if (std::abs(margins.right() - right) > 1 || std::abs(margins.left() - left) > 1) {
        QMargins wanted = margins;
        wanted.setLeft(left);
        wanted.setRight(right);
        chart()->setMargins(wanted);
    }
}

void QmChart::SetType(ChartType type)
{
    if (type == m_type)
        return;
    m_type = type;
    rebuild();
    emit typeChanged(int(m_type));
}

void QmChart::ToggleType()
{
    SetType(m_type == Line3D ? Line2D : Line3D);
}

void QmChart::SetRepaint(bool on)
{
    m_repaint = on;
    setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

void QmChart::clearSelection()
{
    if (m_selected.valid())
        for (const Segment& seg : m_segments)
            if (seg.series == m_selected.series)
                seg.line->deselectAllPoints();
    m_selected = Hit{};
}

void QmChart::rebuild()
{
    QChart* c = chart();
    m_selected = Hit{};
    m_segments.clear();
    m_trend = nullptr;
    qDeleteAll(m_pieList);
    m_pieList.clear();
    c->removeAllSeries();
    if (m_type == Pie) {
        fitSideMargins();
        rebuildPie();
        return;
    }
    m_xAxis->setVisible(true);
    m_yAxis->setVisible(true);

    double low = 0;
    double high = 0;
    const bool marked = m_rows.size() <= kMarkedRows;
    for (int s = 0; s < m_names.size(); ++s) {
        const QColor colour = kSeriesColours[s % std::size(kSeriesColours)];
        bool firstOfSeries = true;
        int r = 0;
        while (r < m_rows.size()) {
            if (!Value(r, s)) {
                ++r;
                continue;
            }
            // One line for each run of filled cells, so that an empty cell breaks the line.
            auto* line = new QLineSeries;
            line->setName(m_names[s]);
            line->setPointsVisible(marked || m_rows.size() == 1);
            line->setColor(colour);
            line->setSelectedColor(colour.lighter(170));
            const int first = r;
            for (; r < m_rows.size(); ++r) {
                const Cell v = Value(r, s);
                if (!v)
                    break;
                line->append(r, *v);
                low = std::min(low, *v);
                high = std::max(high, *v);
            }
            QAbstractSeries* shown = line;
            if (m_type == Line3D) {
                auto* area = new QAreaSeries(line);
                // The area only draws over its line: it takes it along when the chart drops it at the next redraw.
                line->setParent(area);
                area->setName(m_names[s]);
                area->setColor(colour.lighter(150));
                area->setBorderColor(colour);
                area->setPointsVisible(line->pointsVisible());
                shown = area;
            }
            c->addSeries(shown);
            shown->attachAxis(m_xAxis);
            shown->attachAxis(m_yAxis);
            if (!firstOfSeries)
                for (QLegendMarker* marker : c->legend()->markers(shown))
                    marker->setVisible(false);
            firstOfSeries = false;
            m_segments.push_back({s, first, line, shown});
        }
    }
    if (high == low)
        high = low + 1;
    m_yAxis->setTickCount(5);
    m_yAxis->setRange(low, high);
    m_yAxis->applyNiceNumbers();
    m_niceTicks = m_yAxis->tickCount();
    fitValueLabels();
    c->legend()->setVisible(m_names.size() > 1);
    addTrendLine();
    m_shownSpacing = 0;
    fitRowLabels();
}

void QmChart::layoutRowAxis()
{
    for (const QString& label : m_xAxis->categoriesLabels())
        m_xAxis->remove(label);
    const int rows = int(m_rows.size());
    const int spacing = std::max(m_shownSpacing, 1);
    // Every category, the first too, spans the rows from the label before it: a label's room is its share.
    m_xAxis->setStartValue(rows > 1 ? -spacing : -0.5);
    // The axis takes each label once: a repeated label gets zero-width spaces, so it shows the same.
    QHash<QString, int> seen;
    for (int r = 0; r < rows; r += spacing) {
        QString label = m_labels.value(r);
        const int repeats = seen[label]++;
        if (repeats > 0)
            label += QString(repeats, QChar(0x200B));
        m_xAxis->append(label, r);
    }
    m_xAxis->setRange(rows > 1 ? 0 : -0.5, rows > 1 ? rows - 1 : 0.5);
}

QPoint QmChart::PointPosition(int series, int row) const
{
    if (!Value(row, series))
        return {};
    for (const Segment& seg : m_segments)
        if (seg.series == series && row >= seg.firstRow && row < seg.firstRow + seg.line->count()) {
            const QPointF scenePos = chart()->mapToPosition(seg.line->at(row - seg.firstRow), seg.shown);
            return mapFromScene(chart()->mapToScene(scenePos));
        }
    return {};
}

QmChart::Hit QmChart::PointAt(const QPoint& viewPos) const
{
    Hit best;
    if (m_type == Pie)
        return best;
    double bestDistance = kHitRadius;
    for (int s = 0; s < m_names.size(); ++s)
        for (int r = 0; r < m_rows.size(); ++r) {
            if (!Value(r, s))
                continue;
            const QPoint p = PointPosition(s, r);
            const double d = std::hypot(double(p.x() - viewPos.x()), double(p.y() - viewPos.y()));
            if (d <= bestDistance) {
                bestDistance = d;
                best = Hit{s, r};
            }
        }
    return best;
}

void QmChart::PointerMovedTo(const QPoint& viewPos)
{
    const Hit hit = PointAt(viewPos);
    if (!hit.valid()) {
        clearSelection();
        setToolTip(QString());
        QToolTip::hideText();
        return;
    }
    if (hit.series != m_selected.series || hit.row != m_selected.row) {
        clearSelection();
        for (const Segment& seg : m_segments)
            if (seg.series == hit.series && hit.row >= seg.firstRow && hit.row < seg.firstRow + seg.line->count())
                seg.line->selectPoint(hit.row - seg.firstRow);
        m_selected = hit;
    }
    const double value = *Value(hit.row, hit.series);
    const QString text = m_tip ? m_tip(hit.series, hit.row, value) : QString::number(value);
    setToolTip(text);
    if (isVisible())
        QToolTip::showText(mapToGlobal(viewPos), text, this);
}

void QmChart::mouseMoveEvent(QMouseEvent* event)
{
    PointerMovedTo(event->position().toPoint());
    QChartView::mouseMoveEvent(event);
}

void QmChart::leaveEvent(QEvent* event)
{
    clearSelection();
    setToolTip(QString());
    QChartView::leaveEvent(event);
}

void QmChart::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_switchOnDoubleClick)
        ToggleType();
    QChartView::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

void QmChart::fitPieLabels()
{
    qDeleteAll(m_pieList);
    m_pieList.clear();
    QPieSeries* pie = nullptr;
    for (QAbstractSeries* series : chart()->series())
        if ((pie = qobject_cast<QPieSeries*>(series)))
            break;
    const QRectF plot = chart()->plotArea();
    if (!pie || plot.isEmpty())
        return;
    const QRectF room = chart()->rect().adjusted(kChartMargin, kChartMargin, -kChartMargin, -kChartMargin);
    QList<QPieSlice*> slices = pie->slices();
    std::stable_sort(slices.begin(), slices.end(), [](const QPieSlice* a, const QPieSlice* b) { return a->value() > b->value(); });
    const QFontMetricsF fm(slices.isEmpty() ? QFont() : slices.first()->labelFont());
    const double line = fm.height() + 2;
    const double swatch = fm.height() * 0.6;

    // The pie at the middle of the plot first; where the list of the labels that find no room by their slice
    // finds no free corner either, the pie moves left and shrinks to leave the list a column of its own.
    pie->setHorizontalPosition(0.5);
    pie->setPieSize(kPieSize);
    QList<QPieSlice*> listed;
    QRectF block;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QPointF centre(plot.left() + plot.width() * pie->horizontalPosition(),
                             plot.top() + plot.height() * pie->verticalPosition());
        const double radius = std::min(plot.width(), plot.height()) * pie->pieSize() / 2;
        QList<QRectF> taken;
        if (chart()->legend()->isVisible())
            taken << chart()->legend()->geometry();
        // Where the label of `slice` stands with an arm of `factor`: from the pie's edge out along the slice's
        // middle, then sideways, the text standing on the arm's end (as Qt draws an outside label).
        auto labelAt = [&](const QPieSlice* slice, double factor) {
            const double middle = qDegreesToRadians(slice->startAngle() + slice->angleSpan() / 2);
            const double arm = radius * factor;
            const QPointF out(std::sin(middle), -std::cos(middle));
            const bool right = out.x() >= 0;
            const QPointF end = centre + out * (radius + arm) + QPointF(right ? arm : -arm, 0);
            const QSizeF size(fm.horizontalAdvance(slice->label()) + 2, fm.height());
            return QRectF(right ? end.x() : end.x() - size.width(), end.y() - size.height(), size.width(), size.height());
        };
        auto free = [&](const QRectF& text) {
            if (!room.contains(text))
                return false;
            // Clear of the pie itself: the point of the text nearest the centre lies outside the disc.
            const QPointF nearest(std::clamp(centre.x(), text.left(), text.right()), std::clamp(centre.y(), text.top(), text.bottom()));
            if (std::hypot(nearest.x() - centre.x(), nearest.y() - centre.y()) < radius + 1)
                return false;
            for (const QRectF& other : std::as_const(taken))
                if (other.adjusted(-1, -1, 1, 1).intersects(text))
                    return false;
            return true;
        };
        listed.clear();
        for (QPieSlice* slice : slices) {
            bool placed = false;
            if (slice->value() > 0 && !slice->label().isEmpty()) {
                for (double factor : kArmLengths) {
                    const QRectF text = labelAt(slice, factor);
                    if (!free(text))
                        continue;
                    slice->setLabelArmLengthFactor(factor);
                    taken << text;
                    placed = true;
                    break;
                }
                if (!placed)
                    listed << slice;
            }
            slice->setLabelVisible(placed);
            slice->setProperty("qmLabelFits", placed);
        }
        if (listed.isEmpty())
            return;
        double widest = 0;
        for (const QPieSlice* slice : std::as_const(listed))
            widest = std::max(widest, swatch + 4 + fm.horizontalAdvance(slice->label()) + 2);
        const QSizeF size(std::min(widest, room.width()), line * listed.size());
        block = QRectF();
        for (const QPointF& corner : {QPointF(room.right() - size.width(), room.top()), QPointF(room.left(), room.top()),
                                      QPointF(room.right() - size.width(), room.bottom() - size.height()),
                                      QPointF(room.left(), room.bottom() - size.height())}) {
            if (free(QRectF(corner, size))) {
                block = QRectF(corner, size);
                break;
            }
        }
        if (!block.isNull() || attempt > 0)
            break;
        // The list takes the right of the chart; the pie the middle of what is left.
        const double left = std::max(room.width() - size.width() - 8, room.width() / 3);
        pie->setHorizontalPosition(std::clamp((room.left() + left / 2 - plot.left()) / plot.width(), 0.0, 1.0));
        pie->setPieSize(kPieSize * std::min(1.0, left / std::min(plot.width(), plot.height())));
    }
    // With no free room the list still shows, at the top right, over what lies there.
    if (block.isNull())
        block = QRectF(QPointF(std::max(room.left(), room.right() - (swatch + 4 + fm.horizontalAdvance(listed.first()->label()) + 2)),
                               room.top()),
                       QSizeF(room.width(), line * listed.size()));
    // Each listed label behind a swatch of its slice's colour.
    for (int i = 0; i < listed.size(); ++i) {
        const QPieSlice* slice = listed[i];
        const double top = block.top() + i * line;
        auto* mark = new QGraphicsRectItem(block.left(), top + (line - swatch) / 2, swatch, swatch, chart());
        mark->setBrush(slice->brush());
        mark->setPen(Qt::NoPen);
        auto* text = new QGraphicsSimpleTextItem(slice->label(), chart());
        text->setFont(slice->labelFont());
        text->setBrush(slice->labelBrush().style() == Qt::NoBrush ? QBrush(Qt::black) : slice->labelBrush());
        text->setPos(block.left() + swatch + 4, top + 1);
        m_pieList << mark << text;
    }
}

void QmChart::rebuildPie()
{
    QChart* c = chart();
    m_xAxis->setVisible(false);
    m_yAxis->setVisible(false);
    auto* pie = new QPieSeries;
    for (int r = 0; r < m_rows.size(); ++r) {
        const Cell v = Value(r, 0);
        QPieSlice* slice = pie->append(m_labels.value(r), v ? std::max(*v, 0.0) : 0.0);
        slice->setColor(r < int(std::size(kSeriesColours)) ? kSeriesColours[r]
                                                            : QColor::fromHsv((r * 67) % 360, 160, 200));
        slice->setLabelVisible(v && *v > 0);
        // A label that did not fit shows while the pointer is over its slice.
        connect(slice, &QPieSlice::hovered, slice,
                [slice](bool over) { slice->setLabelVisible(over || slice->property("qmLabelFits").toBool()); });
    }
    c->addSeries(pie);
    fitPieLabels();
}

QList<QPointF> QmChart::TrendPoints() const
{
    // Least squares over the filled cells of the first series, x being the row.
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    int first = -1, last = -1;
    for (int r = 0; r < m_rows.size(); ++r)
        if (const Cell v = Value(r, 0)) {
            n += 1;
            sx += r;
            sy += *v;
            sxx += double(r) * r;
            sxy += r * *v;
            if (first < 0)
                first = r;
            last = r;
        }
    const double d = n * sxx - sx * sx;
    if (n < 2 || d == 0)
        return {};
    const double slope = (n * sxy - sx * sy) / d;
    const double intercept = (sy - slope * sx) / n;
    return {QPointF(first, intercept + slope * first), QPointF(last, intercept + slope * last)};
}

void QmChart::addTrendLine()
{
    // Only a chart that shows its trend line carries it: the others keep their series as drawn.
    if (!m_trendShown || m_type == Pie)
        return;
    const QList<QPointF> points = TrendPoints();
    if (points.isEmpty())
        return;
    auto* trend = new QLineSeries;
    trend->setName(QString());
    QPen pen(kSeriesColours[0]);
    pen.setStyle(Qt::DotLine);
    pen.setWidthF(1.5);
    trend->setPen(pen);
    trend->append(points);
    chart()->addSeries(trend);
    trend->attachAxis(m_xAxis);
    trend->attachAxis(m_yAxis);
    for (QLegendMarker* marker : chart()->legend()->markers(trend))
        marker->setVisible(false);
    trend->setVisible(m_trendShown);
    m_trend = trend;
}

void QmChart::SetTrendLine(bool shown)
{
    m_trendShown = shown;
    if (m_trend)
        m_trend->setVisible(shown);
    else
        addTrendLine();
}

void QmChart::SetLegendShown(bool shown)
{
    chart()->legend()->setVisible(shown);
}

bool QmChart::LegendShown() const
{
    return chart()->legend()->isVisible();
}

} // namespace qm
