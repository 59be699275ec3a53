// The shared chart: its data with empty cells, the point under the pointer, the line types and the row axis.
#include <gtest/gtest.h>

#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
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
