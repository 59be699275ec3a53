// Every section through the real main window, on the sample data at the program's first size (800x600), a usual
// desktop size and a large one, and on a new (empty) data file: reached by its toolbar button after another section was shown (the
// transaction register by the asset register's side bar, the welcome page by its menu command), the side bar
// lies beside the page, the page inside the window and every text shows whole.
#include "realwindowfixture.h"

#include <QAction>
#include <QFrame>
#include <QPushButton>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include "dialogs/messagedialogs.h"
#include <functional>
#include <QScrollBar>
#include <QComboBox>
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

// A report reaches the user whole or by the page's bars: no part of it lies past the edge of what holds it (the
// report, or a panel of it; what a list or other scrolled box holds scrolls there), and a report wider than its
// page scrolls sideways to its right edge.
QStringList ReportReachFaults(QWidget* reports, QWidget* control)
{
    QStringList faults;
    if (!reports || !control)
        return {QStringLiteral("no report on show")};
    for (QWidget* w : control->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow())
            continue;
        bool scrolled = false;
        for (QWidget* p = w->parentWidget(); p && p != control; p = p->parentWidget())
            scrolled = scrolled || qobject_cast<QAbstractScrollArea*>(p) || qobject_cast<QAbstractScrollArea*>(p->parentWidget());
        if (scrolled || qobject_cast<QAbstractScrollArea*>(w->parentWidget()))
            continue;
        if (!w->parentWidget()->rect().adjusted(-1, -1, 1, 1).contains(w->geometry()))
            faults << QStringLiteral("%1 (%2,%3 %4x%5) reaches past its holder (%6x%7)")
                          .arg(qm::test::realwindow::WidgetPath(w)).arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())
                          .arg(w->parentWidget()->width()).arg(w->parentWidget()->height());
    }
    auto* vertical = reports->findChild<QScrollBar*>(QStringLiteral("scrFormContainer"));
    auto* sideways = reports->findChild<QScrollBar*>(QStringLiteral("hscFormContainer"));
    const int room = reports->width() - (vertical && vertical->isVisible() ? vertical->width() : 0);
    if (control->width() > room + 1 &&
        (!sideways || !sideways->isVisible() || sideways->maximum() < control->width() - room))
        faults << QStringLiteral("the report is %1 px wide in a page of %2 px and does not scroll sideways to its edge")
                      .arg(control->width()).arg(room);
    return faults;
}

#define EXPECT_REACHES_WHOLE(control)                                                                            \
    do {                                                                                                         \
        const QStringList reach_ = ReportReachFaults(page(), control);                                           \
        EXPECT_TRUE(reach_.isEmpty()) << reach_.join(QLatin1Char('\n')).toStdString();                         \
    } while (false)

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
            EXPECT_REACHES_WHOLE(control);
            keepPicture(main(), QStringLiteral("report-%1-%2-%3").arg(GetParam().width()).arg(++shown)
                                    .arg(name.simplified().remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9 ]"))).replace(' ', '_')));
        }
    }
    EXPECT_GE(shown, 10) << "the browser lists the report plug-ins";
}

// The reports that show more once the user has chosen or calculated: the property summary of a property chosen
// from its list, and the rent cover's results of the figures typed in; whole, or reached by the page's bars.
TEST_P(ReportWalk, FilledReportsShowWholeOrScroll)
{
    startProgram(GetParam());
    QWidget* summary = openReportFromBrowser(QStringLiteral("Property Summary"));
    ASSERT_NE(summary, nullptr);
    auto* property = summary->findChild<QComboBox*>(QStringLiteral("cmbProperty"));
    ASSERT_NE(property, nullptr);
    ASSERT_GT(property->count(), 0) << "the sample holds properties";
    chooseWithMouse(property, property->itemText(0));
    settle();
    EXPECT_SHOWS_WHOLE();
    EXPECT_REACHES_WHOLE(summary);
    keepPicture(main(), QStringLiteral("summary-%1").arg(GetParam().width()));
    // Scrolled sideways to its end, the right edge of its panels shows.
    auto* sideways = page()->findChild<QScrollBar*>(QStringLiteral("hscFormContainer"));
    ASSERT_NE(sideways, nullptr);
    if (sideways->isVisible()) {
        for (int turn = 0; turn < 40 && sideways->value() < sideways->maximum(); ++turn)
            turnWheel(page(), QPoint(page()->width() / 2, page()->height() / 3), -1, Qt::Horizontal);
        EXPECT_EQ(sideways->value(), sideways->maximum());
        keepPicture(main(), QStringLiteral("summary-%1-right").arg(GetParam().width()));
    }

    QWidget* cover = openReportFromBrowser(QStringLiteral("Rent Multiple Calculator"));
    ASSERT_NE(cover, nullptr);
    clickOn(cover->findChild<QWidget*>(QStringLiteral("txtRent")));
    typeKeys(QStringLiteral("1250"));
    clickOn(cover->findChild<QWidget*>(QStringLiteral("txtLoanRate")));
    typeKeys(QStringLiteral("5.5"));
    clickOn(cover->findChild<QWidget*>(QStringLiteral("cmdCalculate")));
    auto* caption = cover->findChild<QLabel*>(QStringLiteral("lblRow0"));
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isVisible()) << "the results show";
    EXPECT_SHOWS_WHOLE();
    EXPECT_REACHES_WHOLE(cover);
    keepPicture(main(), QStringLiteral("rentcover-%1").arg(GetParam().width()));
}

INSTANTIATE_TEST_SUITE_P(TwoSizes, ReportWalk, ::testing::Values(QSize(800, 600), QSize(1024, 700)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

// The lists of the contacts and the loans at the first window size and a usual one: the contact list shows eight
// rows at least over the details area, and, the page scrolled sideways to its end, nothing of the list is drawn
// beside the page; a loan opened shows its inputs whole.
class SectionLists : public qm::test::RealWindowTest, public ::testing::WithParamInterface<QSize> {};

TEST_P(SectionLists, ListsKeepTheirRowsAndThePage)
{
    startProgram(GetParam());
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Contacts"));
    auto* contacts = page()->findChild<QTreeView*>(QStringLiteral("lstContacts"));
    ASSERT_NE(contacts, nullptr);
    ASSERT_GT(contacts->model()->rowCount(), 8) << "the sample holds contacts";
    const int rowHeight = contacts->sizeHintForRow(0);
    ASSERT_GT(rowHeight, 0);
    EXPECT_GE(contacts->viewport()->height() / rowHeight, 8) << "list " << contacts->height() << " px high";
    EXPECT_SHOWS_WHOLE();
    auto* body = page()->findChild<QAbstractScrollArea*>(QStringLiteral("scrPageBody"));
    ASSERT_NE(body, nullptr);
    QScrollBar* sideways = body->horizontalScrollBar();
    for (int turn = 0; turn < 40 && sideways->value() < sideways->maximum(); ++turn)
        turnWheel(page(), QPoint(page()->width() / 2, 8), -1, Qt::Horizontal);
    EXPECT_EQ(sideways->value(), sideways->maximum());
    // What the window shows left of the page is the side bar's, whatever the list scrolled under it.
    const QRect pageArea(page()->mapTo(main(), QPoint()), page()->size());
    // What the window system holds of the window (its painted pixels), not a fresh rendering of its widgets.
    const QImage shot = main()->screen()->grabWindow(main()->winId()).toImage();
    ASSERT_GE(shot.width(), sideBar()->width()) << "no picture of the window";
    const QImage barOnly = sideBar()->grab().toImage();
    const QPoint barAt = sideBar()->mapTo(main(), QPoint());
    int differing = 0;
    for (int y = 0; y < barOnly.height() && barAt.y() + y < shot.height(); y += 2)
        for (int x = 0; x < barOnly.width() && barAt.x() + x < pageArea.left(); x += 2)
            differing += shot.pixel(barAt.x() + x, barAt.y() + y) != barOnly.pixel(x, y);
    EXPECT_EQ(differing, 0) << "the page draws over the side bar";
    keepPicture(main(), QStringLiteral("contacts-sideways-%1").arg(GetParam().width()));

    clickToolbar(QStringLiteral("Loans"));
    auto* loans = page()->findChild<QTreeView*>(QStringLiteral("lstLoans"));
    ASSERT_NE(loans, nullptr);
    ASSERT_GT(loans->model()->rowCount(), 0) << "the sample holds a loan";
    clickOn(loans->viewport(), loans->visualRect(loans->model()->index(0, 1)).center());
    auto* name = page()->findChild<QLineEdit*>(QStringLiteral("txtDisplayName"));
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(name->text().isEmpty()) << "the loan is loaded";
    EXPECT_SHOWS_WHOLE();
    keepPicture(main(), QStringLiteral("loans-open-%1").arg(GetParam().width()));
}

INSTANTIATE_TEST_SUITE_P(TwoSizes, SectionLists, ::testing::Values(QSize(800, 600), QSize(1024, 700)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

// Named windows at the first window size, the main window moved off the screen's centre: the invoice register
// (designed larger than 800x600) and a message box open inside the screen's free area, centred over the main
// window as far as the screen lets them.
class NamedWindows : public qm::test::RealWindowTest {
protected:
    // Runs `open` and returns the frame of the first modal window that shows meanwhile (closed at once).
    QRect frameOfWindowOpenedBy(const std::function<void()>& open)
    {
        QRect frame;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w == main())
                return;
            watch.stop();
            settle();
            frame = w->frameGeometry();
            w->close();
        });
        watch.start();
        open();
        settle();
        return frame;
    }
};

TEST_F(NamedWindows, OpenInsideTheScreenOverTheMainWindow)
{
    startProgram({800, 600});
    main()->resize(main()->minimumSize());
    main()->move(40, 150);
    settle();
    ASSERT_NE(main()->screen(), nullptr);
    const QRect room = main()->screen()->availableGeometry();
    dialogs->setHandler([](const qm::DialogRequest& r) {
        qm::DialogAnswer a;
        a.showWindow = r.kind == QLatin1String("frmInvoices") || r.title == QLatin1String("Cannot start word processor");
        a.value = r.defaultAnswer;
        return a;
    });
    const QRect invoices = frameOfWindowOpenedBy([this] {
        clickToolbar(QStringLiteral("Home"));
        clickToolbar(QStringLiteral("Contacts"));
        clickSideBarLink(QStringLiteral("Send invoice"));
    });
    ASSERT_TRUE(invoices.isValid()) << "the invoice register did not open";
    EXPECT_TRUE(room.contains(invoices)) << invoices.x() << "," << invoices.y() << " " << invoices.width() << "x" << invoices.height();

    const QRect message = frameOfWindowOpenedBy([] {
        QTimer::singleShot(0, [] {
            qm::MessageOK(QStringLiteral("Cannot start word processor"), QStringLiteral("The word processor could not be started."));
        });
    });
    ASSERT_TRUE(message.isValid()) << "the message did not open";
    EXPECT_TRUE(room.contains(message));
    const QPoint off = message.center() - main()->frameGeometry().center();
    EXPECT_LE(off.manhattanLength(), 4) << "the message stands " << off.x() << "," << off.y() << " off the main window's centre";
}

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
