// The shared chart: its data with empty cells, the point under the pointer, the line types and the row axis.
#include <gtest/gtest.h>

#include <QCategoryAxis>
#include <QChart>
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
