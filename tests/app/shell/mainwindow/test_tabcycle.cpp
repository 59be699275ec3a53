// Shift+Tab goes back the way Tab came, in every section of the real main window on the sample file: from a
// page's first input, Tab a number of times, then Shift+Tab as many times, and each press of Shift+Tab lands on
// the widget the matching Tab had left (an editable box whose text field was made after the boxes that follow
// it is passed over by Tab but taken by Shift+Tab). The Reports page with a report open; the windows a user
// fills in likewise.
#include "keysfixture.h"

#include <QTreeView>

namespace {

const char* const kSections[] = {"Home",      "Overview", "Contacts",    "Payments", "Tasks",   "Journal", "Loans",
                                 "Inventory", "Assets",   "Analysis",    "Projections", "Reports"};

class TabCycleTest : public qm::test::KeysTest {
protected:
    void SetUp() override { RealWindowTest::SetUp(); } // each test starts the program at its own size
    static std::string nameOf(const QWidget* w)
    {
        return w ? qm::test::realwindow::WidgetPath(w).section(QLatin1Char('/'), -2).toStdString() : std::string("(none)");
    }
    // Tab `presses` times from the focused widget, then Shift+Tab as often; the faults found.
    static std::string backAndForth(int presses)
    {
        std::vector<QWidget*> path{focused()};
        for (int i = 0; i < presses; ++i) {
            pressKey(Qt::Key_Tab);
            path.push_back(focused());
        }
        std::string faults;
        for (int i = presses; i > 0; --i) {
            pressKey(Qt::Key_Backtab);
            if (focused() != path[i - 1]) {
                faults += "Shift+Tab from " + nameOf(path[i]) + " went to " + nameOf(focused()) + ", not back to " + nameOf(path[i - 1]) + "\n";
                return faults; // the rest would follow from this one
            }
        }
        return faults;
    }
};

class TabCycle : public TabCycleTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TabCycle, ShiftTabGoesBackTheWayTabCame)
{
    startProgram({1024, 700});
    const QString name = QString::fromLatin1(GetParam());
    clickToolbar(name == QLatin1String("Home") ? QStringLiteral("Reports") : QStringLiteral("Home"));
    clickToolbar(name);
    if (name == QLatin1String("Reports"))
        clickSideBarLink(QStringLiteral("Profit & Loss Sheet")); // a report's filters
    QWidget* start = page();
    ASSERT_NE(start, nullptr);
    // The page's first widget that takes the focus by Tab.
    QWidget* first = nullptr;
    for (QWidget* w = start->nextInFocusChain(); w && w != start && !first; w = w->nextInFocusChain())
        if (start->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            first = w;
    if (!first)
        GTEST_SKIP() << "the page has nothing that takes the focus";
    first->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(backAndForth(25), "");
}

// The register's entry frame, opened for a new entry (its boxes' text fields once stood at the end of the order).
TEST_F(TabCycleTest, RegisterEntryFrame)
{
    startProgram({1024, 700});
    QAbstractItemView* grid = openRegister();
    ASSERT_NE(grid, nullptr);
    grid->setFocus(Qt::OtherFocusReason);
    pressKey(Qt::Key_Insert);
    EXPECT_EQ(backAndForth(25), "");
}

// The windows a user fills in, opened by keys: Options (View > Options), a new scheduled item (Insert in the
// Payments list) and the record-payment window (Return on a due item); Esc closes each.
TEST_F(TabCycleTest, Windows)
{
    startProgram({1024, 700});
    openWindowsOf({QStringLiteral("frmOptions"), QStringLiteral("frmSchedInput"), QStringLiteral("frmEnterTrans")});
    const auto cycle = [this](const char* name) {
        onModal(QLatin1String(name), [name](QWidget*) {
            EXPECT_EQ(backAndForth(25), "") << name;
            pressKey(Qt::Key_Escape);
        });
    };
    cycle("frmOptions");
    qm::test::showActive(main());
    page()->setFocus(Qt::OtherFocusReason);
    pressKey(Qt::Key_V, Qt::AltModifier);
    pressKey(Qt::Key_O);
    EXPECT_TRUE(modalDone()) << "Options did not open";

    // The desktop makes the main window active again when a window closes; the offscreen platform does not.
    qm::test::showActive(main());
    clickToolbar(QStringLiteral("Payments"));
    auto* list = page()->findChild<QAbstractItemView*>(QStringLiteral("lstSchedule"));
    ASSERT_NE(list, nullptr);
    cycle("frmSchedInput");
    list->setFocus(Qt::OtherFocusReason);
    pressKey(Qt::Key_Insert);
    EXPECT_TRUE(modalDone()) << "the scheduled-item window did not open";

    // The first due item that is not an automated loan payment (those refuse with a message).
    qm::test::showActive(main());
    settle();
    list->setFocus(Qt::OtherFocusReason);
    for (int row = 0; row < list->model()->rowCount() && !(row > 0 && modalDone()); ++row) {
        cycle("frmEnterTrans");
        pressKey(Qt::Key_Down);
        pressKey(Qt::Key_Return);
    }
    EXPECT_TRUE(modalDone()) << "the payment window did not open";
}

INSTANTIATE_TEST_SUITE_P(EverySection, TabCycle, ::testing::ValuesIn(kSections),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
