// The job sheet "VellRptToDo.ToDo", opened from the report browser in the loaded main window: its rows and
// keys, the property filter and "Show completed", the failure rule, and its print.
#include "reportpagefixture.h"

#include "reportcontrol.h"
#include "reportrowmodel.h"

#include "clock.h"
#include "oledate.h"
#include "visual.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QScrollBar>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

namespace qm::reports::test {
namespace {

class JobSheetTest : public ReportPageTest {
protected:
    int addProperty(const QString& name)
    {
        return db.AddRecord({"PropertyName"}, {name}, "tblProperties", "PropertyID");
    }
    int addTask(const QString& description, int propertyId, int priority, int status = 1, int completed = 0,
                const QDate& due = QDate())
    {
        return db.AddRecord({"Description", "PropertyID", "Priority", "Status", "Completed", "DueDateTime"},
                            {description, propertyId, priority, status, completed, due.isValid() ? qm::toOleDate(due) : 0.0},
                            "tblTasks", "TaskID");
    }
    // The file of the job sheet's own checks: "Elm Cottage" with two open tasks and a completed one, and one
    // general task.
    void elmCottage()
    {
        ASSERT_EQ(addProperty("Elm Cottage"), 1);
        gutter = addTask("Fix gutter", 1, 3, 2, 50, QDate(2004, 3, 5));
        door = addTask("Paint door", 1, 1);
        done = addTask("Clear loft", 1, 2, 6, 100);
        insurance = addTask("Renew insurance", 0, 2);
    }
    // The job sheet opened from the browser.
    QWidget* openJobSheet() { return clickBrowserNode(QStringLiteral("VellRptToDo")); }
    ReportRowModel* rows() const { return reportRows(); }
    // Column texts of the row with that key, "|"-joined from "TASK" on.
    QString cells(const QString& key) const { return reportRowCells(key, {"TASK", "DUE", "PROGRESS", "PRIORITY"}); }
    QString task(int id, int property = 1) const { return QStringLiteral("PROP%1AGRE%2").arg(property).arg(id); }

    int gutter = 0, door = 0, done = 0, insurance = 0;
};

TEST_F(JobSheetTest, TheBrowserShowsTheJobSheetByPropertyThenTheGeneralTasks)
{
    elmCottage();
    show("Reports");
    QStandardItem* node = reportBrowser()->Node("VellRptToDo");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(), "Job Sheet by Property");
    EXPECT_EQ(node->parent()->text(), "Financial reports");

    QWidget* sheet = openJobSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->objectName(), "REPORT");
    EXPECT_TRUE(sheet->isVisible());
    for (const char* name : {"lblTitle", "cmbProperties", "chkShowCompleted", "cmbPriority", "lvwReport", "cmdPrint"})
        EXPECT_NE(sheet->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(reportChild<QLabel>("lblTitle")->text(), "Job Sheet for [All properties]");
    // Five bold captions stand over the list's columns, in their place of the list's own header.
    auto* list = reportChild<QTreeView>("lvwReport");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isHeaderHidden());
    QList<QLabel*> captions = sheet->findChildren<QLabel*>("lblCaption");
    std::sort(captions.begin(), captions.end(), [](QLabel* a, QLabel* b) { return a->property("Index").toInt() < b->property("Index").toInt(); });
    QStringList texts;
    for (int i = 0; i < captions.size(); ++i) {
        texts << captions[i]->text();
        EXPECT_TRUE(captions[i]->font().bold()) << i;
        EXPECT_TRUE(captions[i]->isVisible()) << i;
        const int columnX = list->mapTo(sheet, QPoint(list->frameWidth() + list->header()->sectionPosition(i), 0)).x();
        EXPECT_NEAR(captions[i]->mapTo(sheet, QPoint(0, 0)).x(), columnX, 4) << "over its column " << i;
        EXPECT_LE(captions[i]->mapTo(sheet, QPoint(0, captions[i]->height())).y(), list->mapTo(sheet, QPoint(0, 0)).y()) << "above the list";
    }
    EXPECT_EQ(texts, QStringList({"Property", "Task", "Due", "Progress", "Priority"}));
    QComboBox* properties = reportChild<QComboBox>("cmbProperties");
    ASSERT_EQ(properties->count(), 2);
    EXPECT_EQ(properties->itemText(0), "Elm Cottage");
    EXPECT_EQ(properties->currentText(), "[All properties]");
    EXPECT_EQ(properties->currentData().toInt(), 0);

    ASSERT_NE(rows(), nullptr);
    // The first key is BLANK1: filling the property combo did not rebuild the sheet.
    EXPECT_EQ(rows()->Keys(), QStringList({"BLANK1", "PROPTITLE1", "BLANK2", task(gutter), task(door), "BLANK3", "PROPSUBTOTAL1",
                                           "BLANK4", "PROPTITLE0", "BLANK5", task(insurance, 0), "BLANK6", "PROPSUBTOTAL0",
                                           "VALUETOTALSEP", "BLANK7", "VALUETOTALTITLE", "BLANK8"}));
    const int title = rows()->Find("PROPTITLE1");
    EXPECT_EQ(rows()->Text(title, "PROPERTY"), "Elm Cottage");
    EXPECT_EQ(rows()->Colour(title, "PROPERTY"), QColor(0, 0, 255));
    EXPECT_TRUE(rows()->Bold(title, "PROPERTY"));
    EXPECT_EQ(cells(task(gutter)), "Fix gutter|05 Mar 2004|50%|High");
    EXPECT_EQ(cells(task(door)), "Paint door|[No due date]|0%|Low");
    EXPECT_EQ(cells("PROPSUBTOTAL1"), "Task subtotal|2||");
    EXPECT_EQ(rows()->Text(rows()->Find("PROPTITLE0"), "PROPERTY"), "General tasks");
    EXPECT_EQ(cells(task(insurance, 0)), "Renew insurance|[No due date]|0%|Normal");
    EXPECT_EQ(cells("PROPSUBTOTAL0"), "Task subtotal|1||");
    // "£3.00" less one.
    EXPECT_EQ(cells("VALUETOTALSEP"), "|____||");
    EXPECT_EQ(cells("VALUETOTALTITLE"), "TOTAL TASKS|3||");
    const int total = rows()->Find("VALUETOTALTITLE");
    EXPECT_TRUE(rows()->Bold(total, "TASK"));
    EXPECT_TRUE(rows()->Bold(total, "DUE"));
    EXPECT_FALSE(rows()->Bold(rows()->Find(task(gutter)), "TASK"));

    // Display as the host calls it: busy first, complete last.
    auto* control = qobject_cast<ReportControl*>(sheet);
    ASSERT_NE(control, nullptr);
    QObject guard;
    QStringList order;
    QObject::connect(control, &ReportControl::PluginBusy, &guard, [&] { order << QStringLiteral("busy"); });
    QObject::connect(control, &ReportControl::TaskComplete, &guard, [&] { order << QStringLiteral("complete"); });
    ASSERT_TRUE(QMetaObject::invokeMethod(sheet, "Display"));
    EXPECT_EQ(order, QStringList({"busy", "complete"}));
    EXPECT_EQ(rows()->Key(0), "BLANK9");
}

TEST_F(JobSheetTest, ShowCompletedAndThePropertyFilterRebuildTheSheet)
{
    elmCottage();
    const int mill = addProperty("Mill House");
    addTask("Mow lawn", mill, 2);
    QWidget* sheet = openJobSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(cells("VALUETOTALTITLE"), "TOTAL TASKS|4||");

    // A click in "Show completed": the completed task joins, the spacers go on counting.
    QCheckBox* completed = reportChild<QCheckBox>("chkShowCompleted");
    clickWidget(completed);
    EXPECT_TRUE(completed->isChecked());
    EXPECT_EQ(rows()->Key(0), "BLANK12");
    EXPECT_NE(rows()->Find(task(done)), -1);
    EXPECT_EQ(cells(task(done)), "Clear loft|[No due date]|100%|Normal");
    EXPECT_EQ(cells("VALUETOTALTITLE"), "TOTAL TASKS|5||");
    clickWidget(completed);
    EXPECT_EQ(rows()->Find(task(done)), -1);

    // One property chosen with the keyboard: that property, then the general tasks.
    QComboBox* properties = reportChild<QComboBox>("cmbProperties");
    properties->setFocus();
    QTest::keyClick(properties, Qt::Key_Up);
    EXPECT_EQ(properties->currentText(), "Mill House");
    EXPECT_EQ(reportChild<QLabel>("lblTitle")->text(), "Job Sheet for Mill House");
    EXPECT_EQ(rows()->Find("PROPTITLE1"), -1);
    EXPECT_NE(rows()->Find(QStringLiteral("PROPTITLE%1").arg(mill)), -1);
    EXPECT_NE(rows()->Find("PROPTITLE0"), -1);
    EXPECT_EQ(cells("VALUETOTALTITLE"), "TOTAL TASKS|2||");
}

TEST_F(JobSheetTest, EmptySectionsAndPrioritiesOutsideTheList)
{
    // No properties: the general block, the separator and the total.
    QWidget* sheet = openJobSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(rows()->Keys(), QStringList({"BLANK1", "PROPTITLE0", "BLANK2", "VALUETOTALSEP", "BLANK3", "VALUETOTALTITLE", "BLANK4"}));
    EXPECT_EQ(cells("PROPTITLE0"), "[no tasks]| ||");
    EXPECT_EQ(cells("VALUETOTALTITLE"), "TOTAL TASKS|0||");

    // A property without open tasks shows "[no tasks]" and no subtotal; a priority outside 1 to 3 shows
    // nothing; a general task stored with -1 for "no property" is a general task.
    const int elm = addProperty("Elm Cottage");
    addTask("Old job", elm, 2, 6, 100);
    const int odd = addTask("Odd priority", 0, 7);
    const int minus = addTask("Minus one", -1, 3);
    reportPage()->UnloadReport();
    sheet = openJobSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(cells(QStringLiteral("PROPTITLE%1").arg(elm)), "[no tasks]| ||");
    EXPECT_EQ(rows()->Find(QStringLiteral("PROPSUBTOTAL%1").arg(elm)), -1);
    EXPECT_EQ(cells(task(odd, 0)), "Odd priority|[No due date]|0%|");
    EXPECT_EQ(cells(task(minus, 0)), "Minus one|[No due date]|0%|High");
    EXPECT_EQ(cells("VALUETOTALTITLE"), "TOTAL TASKS|2||");
}

TEST_F(JobSheetTest, AFailedRebuildGoesToTheHostsBoxWithoutTaskComplete)
{
    elmCottage();
    QWidget* sheet = openJobSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(db.RunCommand("DROP TABLE tblTasks"), 0);
    QSignalSpy complete(sheet, SIGNAL(TaskComplete()));
    QSignalSpy error(sheet, SIGNAL(PluginError(int, QString, QString, bool)));
    clickWidget(reportChild<QCheckBox>("chkShowCompleted"));
    EXPECT_EQ(complete.count(), 0);
    ASSERT_EQ(error.count(), 1);
    EXPECT_EQ(error.first().at(2).toString(), "Sub: Display");
    EXPECT_TRUE(error.first().at(3).toBool());
    const qm::DialogRequest box = dialogs->last();
    EXPECT_EQ(box.title, "The request could not be completed");
    EXPECT_TRUE(box.text.startsWith("An error has occurred. The details are: Num ")) << box.text.toStdString();
    EXPECT_TRUE(box.text.endsWith("\nOtherdata: Sub: Display")) << box.text.toStdString();
    EXPECT_FALSE(reportChild<QWidget>("lvwReport")->isVisible());
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(JobSheetTest, PrintsItsTitleColumnsAndPagesAndSurvivesAFailedPrint)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    elmCottage();
    for (int i = 1; i <= 70; ++i)
        addTask(QStringLiteral("Check smoke alarm %1").arg(i), 1, 2);
    ASSERT_NE(openJobSheet(), nullptr);

    const QStringList pages = printReportToPdf();
    ASSERT_GE(pages.size(), 2);
    const QString first = pages.first().simplified();
    const QString title = QStringLiteral("Job Sheet for [All properties] as at ") +
                          QLocale().toString(qm::Clock::today(), QLocale::LongFormat) + QStringLiteral(": [All properties]");
    EXPECT_TRUE(first.contains(title)) << first.toStdString();
    for (const char* column : {"Property", "Task", "Due", "Progress", "Priority"})
        EXPECT_TRUE(first.contains(QLatin1String(column))) << column;
    EXPECT_TRUE(first.contains("Fix gutter"));
    EXPECT_TRUE(first.contains("Page 1"));
    EXPECT_FALSE(pages.last().contains(QStringLiteral("Page %1").arg(pages.size())));
    EXPECT_TRUE(pages.join(' ').contains("TOTAL TASKS"));

    // The printer refuses the file: the user is told, the sheet stays and prints again.
    dialogs->push(QVariantMap{{QStringLiteral("outputFile"), path("no-such-folder/sheet.pdf")}});
    clickWidget(reportChild<QWidget>("cmdPrint"));
    const qm::DialogRequest box = dialogs->last();
    EXPECT_EQ(box.title, "A problem has occurred");
    EXPECT_TRUE(box.text.contains("could not be printed")) << box.text.toStdString();
    EXPECT_TRUE(reportChild<QWidget>("lvwReport")->isVisible());
    EXPECT_GE(printReportToPdf(QStringLiteral("again.pdf")).size(), 2);
}

// The real main window at 1024x700, every step a mouse click or a key as the user makes it: the toolbar's
// "Reports" after another section, the browser's "Job Sheet by Property", the sheet's own controls, its print.
TEST_F(JobSheetTest, InTheMainWindowAt1024x700TheSheetShowsWholeAnswersTheUserAndPrints)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    elmCottage();
    ASSERT_NO_FATAL_FAILURE(openReportsByToolbar());
    QWidget* sheet = clickBrowserNode(QStringLiteral("VellRptToDo"));
    ASSERT_NE(sheet, nullptr);
    QCoreApplication::processEvents();

    // Whole: the page beside the side bar inside the window, the sheet across the page up to its scroll bar,
    // every control of the sheet on the page with its text uncut, and what lies below the page's bottom
    // within reach of the page's scroll bar.
    auto global = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    frmUserReports* page = reportPage();
    const QRect pageRect = global(page);
    EXPECT_TRUE(global(window.get()).contains(pageRect));
    EXPECT_FALSE(pageRect.intersects(global(reportBrowser())));
    const QRect sheetRect = global(sheet);
    EXPECT_EQ(sheetRect.left(), pageRect.left());
    EXPECT_EQ(sheetRect.right(), global(page->scrFormContainer()).left() - 1);
    for (const char* name : {"lblTitle", "cmbProperties", "chkShowCompleted", "cmdPrint", "lvwReport"}) {
        QWidget* w = sheet->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(w->isVisible()) << name;
        EXPECT_TRUE(pageRect.contains(global(w))) << name;
        if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QComboBox*>(w)) {
            EXPECT_LE(w->sizeHint().width(), w->width()) << name;
        }
    }
    const int hidden = sheet->height() - page->height();
    if (hidden > 0) {
        EXPECT_GE(qm::twipsToPixelsY(page->scrFormContainer()->maximum()), hidden);
    }
    EXPECT_EQ(cells("VALUETOTALTITLE"), "TOTAL TASKS|3||");

    // The user's mouse and keys: "Show completed" brings the completed task in, the spacers go on counting.
    clickWidget(reportChild<QCheckBox>("chkShowCompleted"));
    EXPECT_EQ(rows()->Key(0), "BLANK9");
    EXPECT_NE(rows()->Find(task(done)), -1);
    EXPECT_EQ(cells("VALUETOTALTITLE"), "TOTAL TASKS|4||");
    QComboBox* properties = reportChild<QComboBox>("cmbProperties");
    clickWidget(properties);
    QTest::keyClick(properties, Qt::Key_Up);
    QTest::keyClick(properties, Qt::Key_Return);
    EXPECT_EQ(properties->currentText(), "Elm Cottage");
    EXPECT_EQ(reportChild<QLabel>("lblTitle")->text(), "Job Sheet for Elm Cottage");

    const QStringList pages = printReportToPdf();
    ASSERT_EQ(pages.size(), 1);
    const QString text = pages.first().simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Job Sheet for Elm Cottage as at ") +
                              QLocale().toString(qm::Clock::today(), QLocale::LongFormat) + QStringLiteral(": Elm Cottage")))
        << text.toStdString();
    for (const char* column : {"Property", "Task", "Due", "Progress", "Priority", "Fix gutter", "05 Mar 2004", "TOTAL TASKS"})
        EXPECT_TRUE(text.contains(QLatin1String(column))) << column;
}

} // namespace
} // namespace qm::reports::test
