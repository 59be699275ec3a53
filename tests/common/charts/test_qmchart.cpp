// The shared chart: its data with empty cells, the point under the pointer, the line types and the row axis.
#include <gtest/gtest.h>

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QTextDocument>
#include <QSet>
#include <QTest>
#include <QValueAxis>

#include "charts/qmchart.h"

using qm::QmChart;

namespace {

class ChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        chart.resize(500, 300);
        chart.show();
    }
    QmChart chart;
};

} // namespace

TEST_F(ChartTest, EmptyCellBreaksTheLineAndHasNoPoint)
{
    chart.SetData({"'26", "'27", "'28", "'29"}, {{100.0}, {QmChart::Cell{}}, {300.0}, {400.0}}, {"Net worth"});
    EXPECT_EQ(chart.RowCount(), 4);
    EXPECT_EQ(chart.SeriesCount(), 1);
    EXPECT_FALSE(chart.Value(1).has_value());
    EXPECT_EQ(chart.Value(3), 400.0);
    // Two runs of filled cells: two drawn lines, no point for the empty row.
    EXPECT_EQ(chart.chart()->series().size(), 2);
    EXPECT_TRUE(chart.PointPosition(0, 1).isNull());
    EXPECT_FALSE(chart.Value(7).has_value());
    EXPECT_FALSE(chart.Value(0, 3).has_value());
}

TEST_F(ChartTest, PointerOverAPointSelectsItAndShowsTheOwnersTextElsewhereClears)
{
    chart.SetPointTip([](int series, int row, double value) {
        return QStringLiteral("%1/%2: %3").arg(series).arg(row).arg(value);
    });
    chart.SetData({"a", "b", "c"}, {{10.0, 50.0}, {20.0, 40.0}, {30.0, 60.0}}, {"Loan 1", "Loan 2"});
    QCoreApplication::processEvents();

    const QPoint p = chart.PointPosition(1, 2);
    ASSERT_FALSE(p.isNull());
    chart.PointerMovedTo(p + QPoint(2, -1));
    EXPECT_EQ(chart.SelectedSeries(), 1);
    EXPECT_EQ(chart.SelectedRow(), 2);
    EXPECT_EQ(chart.toolTip(), "1/2: 60");

    chart.PointerMovedTo(QPoint(1, 1));
    EXPECT_EQ(chart.SelectedSeries(), -1);
    EXPECT_EQ(chart.SelectedRow(), -1);
    EXPECT_TRUE(chart.toolTip().isEmpty());
}

TEST_F(ChartTest, DoubleClickSwitchesLineTypeOnlyWhereAskedAndKeepsTheAxisFormat)
{
    chart.ValueAxis()->setLabelFormat("£%.0f");
    chart.SetData({"a", "b"}, {{1.0}, {2.0}});
    EXPECT_EQ(chart.Type(), QmChart::Line2D);

    const QPoint centre = chart.viewport()->rect().center();
    QTest::mouseDClick(chart.viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(chart.Type(), QmChart::Line2D);

    chart.SetSwitchTypeOnDoubleClick(true);
    QTest::mouseDClick(chart.viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(chart.Type(), QmChart::Line3D);
    EXPECT_EQ(int(chart.Type()), 2);
    QTest::mouseDClick(chart.viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(int(chart.Type()), 3);

    chart.SetType(QmChart::Line3D);
    chart.SetData({"x", "y", "z"}, {{5.0}, {6.0}, {7.0}});
    EXPECT_EQ(chart.ValueAxis()->labelFormat(), "£%.0f");
    ASSERT_EQ(chart.chart()->axes(Qt::Vertical).size(), 1);
    EXPECT_EQ(chart.chart()->axes(Qt::Vertical).first(), chart.ValueAxis());
    // The filled type still finds its points.
    QCoreApplication::processEvents();
    chart.PointerMovedTo(chart.PointPosition(0, 1));
    EXPECT_EQ(chart.SelectedRow(), 1);
}

TEST_F(ChartTest, RowAxisLabelsEveryNthRowAndKeepsRepeatedLabels)
{
    QStringList labels;
    QList<QList<QmChart::Cell>> rows;
    for (int i = 0; i < 25; ++i) {
        labels << QString::number(2026 + i / 12);
        rows << QList<QmChart::Cell>{double(1000 - i)};
    }
    chart.SetLabelSpacing(3);
    chart.SetData(labels, rows);
    auto* axis = qobject_cast<QCategoryAxis*>(chart.chart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->count(), 9); // rows 0, 3, ..., 24
    chart.SetLabelSpacing(12);
    EXPECT_EQ(axis->count(), 3); // "2026", "2027", "2028"
    EXPECT_EQ(chart.RowLabels().size(), 25);
}

// Labels too wide for the room between their ticks: the chart shows fewer of them, never one cut to "...",
// at a small width and again after a resize.
TEST_F(ChartTest, RowLabelsAreNeverCutShort)
{
    QStringList labels;
    QList<QList<QmChart::Cell>> rows;
    for (int i = 0; i < 30; ++i) {
        labels << QStringLiteral("Year %1").arg(2027 + i);
        rows << QList<QmChart::Cell>{double(100000 + 5000 * i)};
    }
    auto cutLabels = [this] {
        QStringList cut;
        for (QGraphicsItem* item : chart.scene()->items())
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible() &&
                                                                      text->toPlainText().contains(QStringLiteral("...")))
                cut << text->toPlainText();
        return cut;
    };
    chart.SetData(labels, rows, {"Net worth"});
    for (const QSize& size : {QSize(300, 220), QSize(900, 300)}) {
        chart.resize(size);
        QTest::qWait(50);
        EXPECT_TRUE(cutLabels().isEmpty()) << cutLabels().join(", ").toStdString() << " at " << size.width();
        auto* axis = qobject_cast<QCategoryAxis*>(chart.chart()->axes(Qt::Horizontal).value(0));
        ASSERT_NE(axis, nullptr);
        EXPECT_GE(axis->count(), 2);
        EXPECT_EQ(axis->count(), (30 + chart.ShownLabelSpacing() - 1) / chart.ShownLabelSpacing());
    }
    EXPECT_EQ(chart.LabelSpacing(), 1);
}

// A low chart (the home page's forecast): fewer value labels, each whole, falling on the nice numbers.
TEST_F(ChartTest, ValueLabelsAreNeverCutShortInALowChart)
{
    QList<QList<QmChart::Cell>> rows;
    QStringList labels;
    for (int i = 0; i < 11; ++i) {
        labels << QStringLiteral("'%1").arg(26 + i);
        rows << QList<QmChart::Cell>{double(540000 + 2500000 * (i == 10))};
    }
    chart.SetData(labels, rows, {"Net worth"});
    chart.ValueAxis()->setLabelFormat(QStringLiteral("\u00a3%.0f"));
    chart.resize(290, 95);
    QTest::qWait(50);
    QStringList cut;
    for (QGraphicsItem* item : chart.scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible() &&
                                                                  text->toPlainText().contains(QStringLiteral("...")))
            cut << text->toPlainText();
    EXPECT_TRUE(cut.isEmpty()) << cut.join(", ").toStdString();
    EXPECT_GE(chart.ValueAxis()->tickCount(), 2);
}

// A chart redrawn again and again (as the register's chart is at every refresh) holds only the series it
// shows, in every look: each series it ever drew is counted until destroyed, a filled line's own line too.
TEST_F(ChartTest, RedrawingManyTimesLeavesNoSeriesBehindInAnyLook)
{
    for (const auto& [type, trend] : {std::pair{QmChart::Line3D, false}, std::pair{QmChart::Line3D, true},
                                      std::pair{QmChart::Line2D, true}, std::pair{QmChart::Pie, false}}) {
        SCOPED_TRACE(int(type));
        // Counted before the chart is made, so that they outlive the series the chart destroys with itself.
        int live = 0;
        QSet<QObject*> counted;
        QmChart fresh;
        fresh.resize(400, 250);
        fresh.SetType(type);
        fresh.SetTrendLine(trend);
        // Counts the series the chart holds now (with the lines under its areas) that were not counted yet.
        auto held = [&] {
            QList<QObject*> now;
            for (QAbstractSeries* s : fresh.chart()->series()) {
                now << s;
                if (auto* area = qobject_cast<QAreaSeries*>(s)) {
                    now << area->upperSeries();
                    if (area->lowerSeries())
                        now << area->lowerSeries();
                }
            }
            for (QObject* o : now)
                if (!counted.contains(o)) {
                    counted.insert(o);
                    ++live;
                    QObject::connect(o, &QObject::destroyed, [&live, &counted, o] {
                        --live;
                        counted.remove(o);
                    });
                }
            return int(now.size());
        };
        for (int i = 0; i < 300; ++i) {
            // Two series, the first broken by an empty cell: three drawn lines a redraw.
            fresh.SetData({"a", "b", "c", "d"}, {{1.0 + i, 5.0}, {QmChart::Cell{}, 6.0}, {3.0, 7.0}, {4.0, 8.0 + i}},
                          {"Income", "Costs"});
            held();
        }
        const int shown = held();
        EXPECT_GT(shown, 0);
        EXPECT_EQ(live, shown) << "series left behind by earlier redraws";
        fresh.Clear();
        held();
        EXPECT_EQ(live, held());
    }
}

// Every axis label lies whole inside the chart: the row axis centres a label on its row, so the last one (a
// long month name here) needs room past the plot's right edge; at a narrow and a wide size, with every row
// labelled and with every n-th, the last label ending on the plot's edge or short of it.
TEST_F(ChartTest, TheLastRowLabelShowsWholeInsideTheChart)
{
    auto outside = [this] {
        QStringList cut;
        const QRectF shown(QPointF(0, 0), QSizeF(chart.viewport()->size()));
        for (QGraphicsItem* item : chart.scene()->items()) {
            auto* text = dynamic_cast<QGraphicsTextItem*>(item);
            if (!text || !text->isVisible() || text->toPlainText().isEmpty())
                continue;
            const double m = text->document()->documentMargin();
            const QRectF glyphs = text->sceneBoundingRect().adjusted(m, m, -m, -m);
            if (!shown.contains(glyphs))
                cut << text->toPlainText();
        }
        return cut;
    };
    for (int rows : {12, 13}) {
        QStringList labels;
        QList<QList<QmChart::Cell>> values;
        for (int i = 0; i < rows; ++i) {
            labels << QDate(2026, 1, 1).addMonths(i).toString(QStringLiteral("MMMM yyyy"));
            values << QList<QmChart::Cell>{double(180000 + 1500 * i)};
        }
        chart.SetData(labels, values, {"Valuation"});
        for (const QSize& size : {QSize(420, 260), QSize(1000, 320)}) {
            chart.resize(size);
            QTest::qWait(50);
            EXPECT_TRUE(outside().isEmpty()) << outside().join(", ").toStdString() << " with " << rows << " rows at " << size.width();
        }
    }
}

// A pie with more thin slices than there is room for labels by them: every slice is named, by its slice or in
// the list beside the pie, each listed name whole inside the chart and clear of the others; a redraw with
// room for all takes the list away.
TEST_F(ChartTest, EveryPieSliceIsNamedByItsSliceOrInTheListBesideIt)
{
    chart.SetType(QmChart::Pie);
    QStringList labels = {QStringLiteral("Property (91.0%)")};
    QList<QList<QmChart::Cell>> rows = {{91.0}};
    for (int i = 0; i < 9; ++i) {
        labels << QStringLiteral("Holding type %1 (1.0%)").arg(i + 1);
        rows << QList<QmChart::Cell>{1.0};
    }
    chart.resize(360, 300);
    chart.SetData(labels, rows);
    QTest::qWait(50);
    auto* pie = qobject_cast<QPieSeries*>(chart.chart()->series().value(0));
    ASSERT_NE(pie, nullptr);
    auto listed = [this] {
        QHash<QString, QRectF> out;
        for (QGraphicsItem* item : chart.scene()->items())
            if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item); text && text->isVisible())
                out.insert(text->text(), text->sceneBoundingRect());
        return out;
    };
    const QHash<QString, QRectF> list = listed();
    EXPECT_FALSE(list.isEmpty()) << "nine thin slices all labelled by their slices in so small a chart";
    const QRectF shown(QPointF(0, 0), QSizeF(chart.viewport()->size()));
    for (QPieSlice* slice : pie->slices()) {
        SCOPED_TRACE(slice->label().toStdString());
        EXPECT_NE(slice->isLabelVisible(), list.contains(slice->label())) << "named twice or not at all";
        if (!list.contains(slice->label()))
            continue;
        const QRectF at = list.value(slice->label());
        EXPECT_TRUE(shown.contains(at));
        for (auto it = list.cbegin(); it != list.cend(); ++it)
            if (it.key() != slice->label())
                EXPECT_FALSE(it.value().intersects(at)) << "over " << it.key().toStdString();
    }
    // Two slices with all the room they need: named by their slices, nothing listed.
    chart.resize(500, 300);
    chart.SetData({QStringLiteral("Homes (60%)"), QStringLiteral("Shares (40%)")}, {{60.0}, {40.0}});
    QTest::qWait(50);
    EXPECT_TRUE(listed().isEmpty());
    for (QPieSlice* slice : qobject_cast<QPieSeries*>(chart.chart()->series().value(0))->slices())
        EXPECT_TRUE(slice->isLabelVisible()) << slice->label().toStdString();
}
