// A list's current row loaded as its record: what loads (a click, the keys that move the current row, a drag) and
// what must not (a refill, a row chosen in code, the focus entering the list, a load that reselects the list).
#include "qmtest.h"

#include "lists/currentrow.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

namespace {

class CurrentRow : public qm::test::QmTest {
protected:
    void SetUp() override
    {
        QmTest::SetUp();
        fill({QStringLiteral("Alice"), QStringLiteral("Bob"), QStringLiteral("Carol"), QStringLiteral("Dan"), QStringLiteral("Eve")});
        view.setModel(&model);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.resize(300, 200);
        LoadCurrentRow(&view, [this](const QModelIndex& index) {
            loads << model.item(index.row())->text();
            if (reselectOnLoad)
                view.setCurrentIndex(model.index(0, 0)); // a load that chooses a row itself is not followed
        });
        view.show();
        QApplication::setActiveWindow(&view);
        view.setFocus(Qt::OtherFocusReason);
        settle();
    }
    void fill(const QStringList& names)
    {
        model.clear();
        for (const QString& n : names)
            model.appendRow(new QStandardItem(n));
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    void key(Qt::Key k, const QString& text = QString())
    {
        QTest::keyClick(&view, k, Qt::NoModifier);
        if (!text.isEmpty())
            QTest::keyClicks(&view, text);
        settle();
    }
    QPoint centreOf(int row) { return view.visualRect(model.index(row, 0)).center(); }

    QStandardItemModel model;
    QTreeView view;
    QStringList loads;
    bool reselectOnLoad = false;
};

TEST_F(CurrentRow, KeysThatMoveTheRowLoadItOnce)
{
    // The focus entering the list marks its first row; that loads nothing.
    EXPECT_TRUE(loads.isEmpty());
    key(Qt::Key_Down);
    key(Qt::Key_End);
    key(Qt::Key_Home);
    key(Qt::Key_PageDown);
    EXPECT_EQ(loads, (QStringList{QStringLiteral("Bob"), QStringLiteral("Eve"), QStringLiteral("Alice"), QStringLiteral("Eve")}));
    loads.clear();
    // Type-ahead finds the row; a key that moves nothing loads nothing.
    QTest::keyClicks(&view, QStringLiteral("c"));
    settle();
    key(Qt::Key_Left);
    key(Qt::Key_Space);
    EXPECT_EQ(loads, QStringList{QStringLiteral("Carol")});
}

TEST_F(CurrentRow, ClickLoadsOnceAndAgainOnTheSameRow)
{
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(2));
    settle();
    EXPECT_EQ(loads, QStringList{QStringLiteral("Carol")});
    // A click on the row already shown loads it again, as a click always did.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(2));
    settle();
    EXPECT_EQ(loads, (QStringList{QStringLiteral("Carol"), QStringLiteral("Carol")}));
    // A click below the rows moves nothing and loads nothing.
    loads.clear();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, view.viewport()->height() - 3));
    settle();
    EXPECT_TRUE(loads.isEmpty());
}

TEST_F(CurrentRow, DragEndingOnAnotherRowLoadsThatRow)
{
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(1));
    QTest::mouseMove(view.viewport(), centreOf(3));
    QMouseEvent move(QEvent::MouseMove, centreOf(3), view.viewport()->mapToGlobal(centreOf(3)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(3));
    settle();
    ASSERT_EQ(view.currentIndex().row(), 3);
    EXPECT_EQ(loads, QStringList{QStringLiteral("Dan")});
}

TEST_F(CurrentRow, RowsChosenInCodeOrByARefillLoadNothing)
{
    view.setCurrentIndex(model.index(3, 0));
    view.selectionModel()->setCurrentIndex(model.index(1, 0), QItemSelectionModel::ClearAndSelect);
    fill({QStringLiteral("Zed"), QStringLiteral("Yan")});
    view.setCurrentIndex(model.index(0, 0));
    settle();
    EXPECT_TRUE(loads.isEmpty());
    // A load that chooses another row itself is not followed (no loop, no second load).
    reselectOnLoad = true;
    key(Qt::Key_Down);
    EXPECT_EQ(loads, QStringList{QStringLiteral("Yan")});
    EXPECT_EQ(view.currentIndex().row(), 0);
}

} // namespace
