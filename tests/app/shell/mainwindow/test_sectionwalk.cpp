// Every section through the real main window, on the sample data at the program's first size (800x600), a usual
// desktop size and a large one, and on a new (empty) data file: reached by its toolbar button after another section was shown (the
// transaction register by the asset register's side bar, the welcome page by its menu command), the side bar
// lies beside the page, the page inside the window and every text shows whole.
#include "realwindowfixture.h"

#include <QAction>
#include <QFrame>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTreeView>
#include <algorithm>

namespace {

struct Walk {
    const char* name;    // the toolbar button, or a section without one
    const char* section; // the section key then active ("" for the welcome page and the calculators)
    const char* button = nullptr;  // for a calculator or planner: the toolbar button of its gallery
    const char* gallery = nullptr; // and its link there
};

const Walk kWalks[] = {
    {"Home", "Home"},
    {"Overview", "Property Overview"},
    {"Contacts", "Contacts"},
    {"Payments", "Schedule"},
    {"Tasks", "Tasks"},
    {"Journal", "Journal"},
    {"Loans", "Loans"},
    {"Inventory", "Inventory"},
    {"Assets", "Properties and Assets"},
    {"Analysis", "Analysis"},
    {"Projections", "Projections"},
    {"Reports", "Reports"},
    {"Transactions", "Transactions"},
    {"Welcome", ""},
    {"LoanCalculator", "", "Analysis", "How much will a loan cost?"},
    {"LoanComparison", "", "Analysis", "Is it worth remortgaging (loan comparison)?"},
    {"DepositCalculator", "", "Analysis", "How much deposit will I need?"},
    {"InvestmentYield", "", "Analysis", "Calculate potential Return on Investment (ROI)"},
    {"RetirementPlanner", "", "Projections", "When can I retire?"},
    {"PensionPot", "", "Projections", "How much will my pension pot be at age X?"},
    {"ValueEstimator", "", "Projections", "Find out what a property or asset might be worth in future"},
};

struct Sight {
    QSize size;
    bool emptyFile; // a new data file (a copy of the template) instead of the sample
};

class SectionWalk : public qm::test::RealWindowTest, public ::testing::WithParamInterface<std::tuple<Sight, Walk>> {};

TEST_P(SectionWalk, ShowsWhole)
{
    const auto& [sight, walk] = GetParam();
    if (sight.emptyFile && QLatin1String(walk.name) == QLatin1String("Transactions"))
        GTEST_SKIP() << "a file without holdings has no register to show";
    startProgram(sight.size, sight.emptyFile ? qm::test::templateFile() : QString());
    const QString name = QString::fromLatin1(walk.name);
    // Another section first, so the switch is a real one.
    clickToolbar(name == QLatin1String("Home") ? QStringLiteral("Reports") : QStringLiteral("Home"));
    if (name == QLatin1String("Transactions")) {
        clickToolbar(QStringLiteral("Assets"));
        auto* list = page()->findChild<QTreeView*>(QStringLiteral("lstProperties"));
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->model()->rowCount(), 0) << "the sample file holds holdings";
        clickOn(list->viewport(), list->visualRect(list->model()->index(0, 1)).center());
        clickSideBarLink(QStringLiteral("View transactions"));
    } else if (name == QLatin1String("Welcome")) {
        main()->MenuAction(QStringLiteral("mnuViewWelcome"))->trigger();
        settle();
    } else if (walk.gallery) {
        clickToolbar(QString::fromLatin1(walk.button));
        clickGallery(QString::fromLatin1(walk.gallery));
        ASSERT_NE(main()->GetActiveDynamicForm(), nullptr) << "the gallery opens its page";
    } else {
        clickToolbar(name);
    }
    EXPECT_EQ(main()->GetActiveUserForm(), QString::fromLatin1(walk.section));
    EXPECT_SHOWS_WHOLE();
    keepPicture(main(), QString::fromStdString(::testing::UnitTest::GetInstance()->current_test_info()->name()).section('/', -1));
}

std::string walkName(const ::testing::TestParamInfo<std::tuple<Sight, Walk>>& info)
{
    const auto& [sight, walk] = info.param;
    return std::string(walk.name) + "_" + std::to_string(sight.size.width()) + "x" + std::to_string(sight.size.height()) +
           (sight.emptyFile ? "_NewFile" : "");
}

INSTANTIATE_TEST_SUITE_P(EverySection, SectionWalk,
                         ::testing::Combine(::testing::Values(Sight{QSize(800, 600), false}, Sight{QSize(1024, 700), false},
                                                              Sight{QSize(1280, 1024), false}, Sight{QSize(1024, 700), true}),
                                            ::testing::ValuesIn(kWalks)),
                         walkName);

// Every report of the report browser in turn, opened by a click on its name, at the smallest usual size and a
// large one: the report's filters, headings and lists show whole beside the side bar.
class ReportWalk : public qm::test::RealWindowTest, public ::testing::WithParamInterface<QSize> {};

TEST_P(ReportWalk, EveryReportShowsWhole)
{
    startProgram(GetParam());
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Reports"));
    auto* browser = sideBar()->findChild<QTreeView*>(QStringLiteral("tvwReportBrowser"));
    ASSERT_NE(browser, nullptr);
    const QAbstractItemModel* model = browser->model();
    int shown = 0;
    // The plug-in reports (the built-in ones open a window of their own).
    for (int g = 0; g < model->rowCount(); ++g) {
        const QModelIndex group = model->index(g, 0);
        if (group.data(Qt::DisplayRole).toString() == QLatin1String("Static Reports"))
            continue;
        for (int r = 0; r < model->rowCount(group); ++r) {
            const QModelIndex report = model->index(r, 0, group);
            const QString name = report.data(Qt::DisplayRole).toString();
            SCOPED_TRACE(name.toStdString());
            browser->scrollTo(report);
            settle();
            clickOn(browser->viewport(), browser->visualRect(report).center());
            QWidget* control = page()->findChild<QWidget*>(QStringLiteral("REPORT"));
            ASSERT_NE(control, nullptr) << "the report did not open";
            EXPECT_TRUE(control->isVisible());
            EXPECT_SHOWS_WHOLE();
            keepPicture(main(), QStringLiteral("report-%1-%2-%3").arg(GetParam().width()).arg(++shown)
                                    .arg(name.simplified().remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9 ]"))).replace(' ', '_')));
        }
    }
    EXPECT_GE(shown, 10) << "the browser lists the report plug-ins";
}

INSTANTIATE_TEST_SUITE_P(TwoSizes, ReportWalk, ::testing::Values(QSize(800, 600), QSize(1024, 700)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

} // namespace

// The check itself, on plain windows: what it counts as cut, covered or whole.
namespace {

TEST(ShowsWholeCheck, FindsCutCoveredAndOverlappingTexts)
{
    QWidget window;
    window.resize(400, 300);
    auto* narrow = new QLabel(QStringLiteral("A caption far too long for its label"), &window);
    narrow->setGeometry(10, 10, 60, 20);
    auto* wrapped = new QLabel(QStringLiteral("A long text that wraps onto the lines it needs"), &window);
    wrapped->setWordWrap(true);
    wrapped->setGeometry(10, 40, 120, wrapped->heightForWidth(120));
    auto* under = new QLabel(QStringLiteral("Region:"), &window);
    under->setGeometry(10, 120, 100, 20);
    auto* input = new QLineEdit(&window);
    input->setGeometry(40, 115, 100, 30);
    auto* hidden = new QLabel(QStringLiteral("Under the cover"), &window);
    hidden->setGeometry(200, 10, 150, 20);
    auto* cover = new QFrame(&window);
    cover->setAutoFillBackground(true);
    cover->setGeometry(190, 0, 200, 60);
    auto* button = new QPushButton(QStringLiteral("Remind me tomorrow"), &window);
    button->setGeometry(10, 200, 60, 26);
    auto* outside = new QLabel(QStringLiteral("Past the edge"), &window);
    outside->setGeometry(360, 250, 100, 20);
    window.show();
    QApplication::processEvents();

    const QStringList faults = qm::test::ShowsWholeFaults(&window);
    auto has = [&faults](const char* text) {
        return std::any_of(faults.begin(), faults.end(), [text](const QString& f) { return f.contains(QLatin1String(text)); });
    };
    EXPECT_TRUE(has("A caption far too long")) << faults.join('\n').toStdString();
    EXPECT_FALSE(has("A long text that wraps"));
    EXPECT_TRUE(has("\"Region:\": partly under"));
    EXPECT_FALSE(has("Under the cover"));
    EXPECT_TRUE(has("Remind me tomorrow"));
    EXPECT_TRUE(has("Past the edge"));
}

TEST(ShowsWholeCheck, FindsCutListTexts)
{
    QTreeView list;
    QStandardItemModel model(2, 1);
    model.setItem(0, 0, new QStandardItem(QStringLiteral("Short")));
    model.setItem(1, 0, new QStandardItem(QStringLiteral("A row far too long for its column to show it")));
    list.setModel(&model);
    list.resize(150, 120);
    list.setColumnWidth(0, 140);
    list.show();
    QApplication::processEvents();
    const QStringList faults = qm::test::ItemTextFaults(&list);
    ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
    EXPECT_TRUE(faults.first().contains(QLatin1String("row 1")));
}

} // namespace
