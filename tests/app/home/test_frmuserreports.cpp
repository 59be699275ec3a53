// The report page and the report browser in the loaded main window: plug-ins, built-in reports, the section
// switch.
#include "mainwindowfixture.h"

#include "home/dataenvironment.h"
#include "home/datareports.h"
#include "home/frmnavbarreports.h"
#include "home/frmuserreports.h"

#include "clsadoaccess.h"
#include "qmdatatest.h"
#include "settings/appstate.h"
#include "settings/plugins.h"
#include "settings/settings.h"
#include "startup.h"
#include "visual.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>

namespace qm::home::test {
namespace {

using qm::shell::SectionPage;

// Fixture for the tests below. It puts the real frmUserReports into the main window, points the
// data file globals at a fresh file in the test's folder, and starts with an empty plug-in list.
// Tests register plug-ins with addPlugin before they show the section, because the browser lists
// what gPlugins holds at that point.
class ReportPageTest : public qm::shell::test::MainWindowTest {
protected:
    void SetUp() override
    {
        // Assigned before the base SetUp runs, so it is already in place for the window that call
        // prepares. Every key other than "Reports" gets null, so only this section has its real
        // page.
        pageMaker = [](const QString& key) -> SectionPage* {
            return key == QLatin1String("Reports") ? new frmUserReports : nullptr;
        };
        MainWindowTest::SetUp();
        ASSERT_FALSE(freshDataFile().isEmpty());
        // The path keeps its trailing slash because path and name are held apart and simply
        // joined. The plug-in context test expects this exact form, slash included.
        gDataFilePath = folder() + QLatin1Char('/');
        gDataFileName = QStringLiteral("qm.mdb");
        qm::test::attachDataFile(db, folder());
        // gPlugins is shared by the whole process. It is cleared here and again in TearDown, so a
        // plug-in registered by one test cannot turn up in another test's browser.
        gPlugins.Clear();
    }
    void TearDown() override
    {
        // The test's own connection goes first, then the window with its reports. DataEnvironment1
        // is a singleton that outlives the window, so it has to be closed by hand, or the next
        // test would start with it still open on this test's file.
        db.Disconnect();
        MainWindowTest::TearDown();
        DataEnvironment1::instance().Close();
        gPlugins.Clear();
        gDataFilePath.clear();
        gDataFileName.clear();
    }

    // Only registers an entry; no library has to exist for it to be listed. The name is the key in
    // gPlugins, while the browser shows Display, so "Alpha" appears as "Alpha report". Type 1 is
    // the kind the browser lists.
    void addPlugin(const QString& name, const QString& classId, const QString& group, int type = 1)
    {
        auto p = std::make_shared<clsPlugin>();
        p->PluginName = name;
        p->LinkedObject = classId;
        p->GroupName = group;
        p->Display = name + QStringLiteral(" report");
        p->PluginType = type;
        gPlugins.Add(p, name);
    }
    void installTestPlugin()
    {
        // QFile::copy neither creates folders nor overwrites a file, so the folder is made first
        // and this helper can run only once in a test folder.
        QDir().mkpath(path("plugins"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QM_TEST_REPORT_PLUGIN), path("plugins/libqm_testreportplugin.so")));
        addPlugin("TestFull", "TestRpt.Full", "Finance");
        addPlugin("TestLean", "TestRpt.Lean", "Finance");
    }
    frmUserReports* page() const { return qobject_cast<frmUserReports*>(window->UserForm("Reports")); }
    frmNavbarReports* browser() const { return qobject_cast<frmNavbarReports*>(window->NavBar("Reports")); }
    // Collects the captions of the direct children in row order, so comparing the result checks
    // both the content and the order of a group.
    QStringList nodeTexts(QStandardItem* parent) const
    {
        QStringList out;
        for (int r = 0; r < parent->rowCount(); ++r)
            out << parent->child(r)->text();
        return out;
    }
    // A loaded plug-in control is recognised by its object name "REPORT", at any depth below the
    // page. An empty list means that no plug-in is loaded.
    QList<QWidget*> reportControls() const { return page()->findChildren<QWidget*>("REPORT"); }

    clsADOAccess db;
};

TEST_F(ReportPageTest, ReportGalleryShowsPageAndBrowserWithEveryNamedControl)
{
    window->MenuAction("mnuViewReports")->trigger();
    ASSERT_NE(page(), nullptr);
    ASSERT_NE(browser(), nullptr);
    EXPECT_TRUE(page()->isVisible());
    EXPECT_TRUE(browser()->isVisible());
    EXPECT_EQ(page()->lblCurrentStatus()->text(), "<<  Select a report from the report browser to the left");
    for (const char* name : {"Label12", "Label1", "imgSignpost", "lblCurrentStatus", "scrFormContainer"})
        EXPECT_NE(page()->findChild<QWidget*>(name), nullptr) << name;
    for (const char* name : {"tvwReportBrowser", "Image1", "imgBackDrop"})
        EXPECT_NE(browser()->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(page()->findChild<QLabel*>("Label12")->text(), "Report Library");
    EXPECT_TRUE(browser()->tvwReportBrowser()->isVisible());
}

// Covers the rules for building the tree: plug-ins are grouped without regard to case, other types
// are left out, a clashing key is refused, and the built-in reports come last.
TEST_F(ReportPageTest, BrowserListsTypeOnePluginsByGroupThenTheStaticReports)
{
    addPlugin("Alpha", "X.Alpha", "Finance");
    addPlugin("Beta", "X.Beta", "Tax", 2);
    addPlugin("Gamma", "X.Gamma", "finance");
    addPlugin("Static Reports", "X.Clash", "Other"); // a key the browser keeps for itself
    show("Reports");
    QStandardItemModel* model = browser()->Model();
    // Four plug-ins give one group of their own. Alpha and Gamma share it because "finance"
    // matches "Finance" and the first spelling stays as the caption. Beta is dropped for its type
    // 2, and the clashing entry is refused, so its group "Other" never appears. The second row is
    // the built-in group.
    ASSERT_EQ(model->rowCount(), 2);
    QStandardItem* finance = model->item(0);
    EXPECT_EQ(finance->text(), "Finance");
    EXPECT_TRUE(finance->font().bold());
    EXPECT_EQ(nodeTexts(finance), QStringList({"Alpha report", "Gamma report"}));
    QStandardItem* statics = model->item(1);
    EXPECT_EQ(statics->text(), "Static Reports");
    EXPECT_EQ(nodeTexts(statics),
              QStringList({"Untenanted properties", "Tenanted properties", "Property available soon",
                           "Contracts expiring soon", "Outstanding references", "Projects summary",
                           "All insurance details", "Property ownership", "Asset ownership", "Keys by property"}));
    EXPECT_EQ(browser()->Node("Beta"), nullptr);
    EXPECT_TRUE(errorLogLines().join('\n').contains("'Static Reports' is not listed"));

    // Activated again: nothing added. A group click only toggles it.
    show("Contacts");
    show("Reports");
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(finance->rowCount(), 2);
    QTreeView* tree = browser()->tvwReportBrowser();
    // The group has to be open beforehand, otherwise the click that follows would expand it and
    // the check for a collapsed node would fail.
    ASSERT_TRUE(tree->isExpanded(statics->index()));
    browser()->ClickNode("Static Reports");
    EXPECT_FALSE(tree->isExpanded(statics->index()));
    browser()->ClickNode("Finance");
    EXPECT_FALSE(tree->isExpanded(finance->index()));
    EXPECT_EQ(page()->InternalReport(), nullptr);
    EXPECT_EQ(page()->lblCurrentStatus()->text(), "<<  Select a report from the report browser to the left");
}

TEST_F(ReportPageTest, ClickingAStaticReportClosesTheOpenOneAndOpensIt)
{
    show("Reports");
    // The key of a built-in report's node is "DRREP:" followed by the report name. ReportName()
    // gives the name back without that prefix.
    browser()->ClickNode("DRREP:DR_ProjectSummary");
    // A QPointer turns null once its object is destroyed. The check at the end therefore proves
    // that the first report was really deleted and not just replaced as the page's current one.
    QPointer<DataReport> previous = page()->InternalReport();
    ASSERT_TRUE(previous);
    dialogs->setHandler({});
    browser()->ClickNode("DRREP:DR_KeysByProperty");
    EXPECT_EQ(page()->lblCurrentStatus()->text(), "Working...");
    ASSERT_NE(page()->InternalReport(), nullptr);
    EXPECT_EQ(page()->InternalReport()->ReportName(), "DR_KeysByProperty");
    EXPECT_EQ(page()->InternalReport()->windowTitle(), "Quillmoor Report Generator");
    EXPECT_EQ(dialogs->last().kind, "print-preview");
    EXPECT_EQ(dialogs->last().extra.value("report").toString(), "DR_KeysByProperty");
    EXPECT_TRUE(previous.isNull());
}

TEST_F(ReportPageTest, UnknownPluginIsReportedAndLeavesNoControl)
{
    show("Reports");
    // LoadReport answers 0 for success and another value for failure. The page stays usable after
    // a failure, which the later calls in this test rely on.
    const QVariant result = page()->LoadReport("NoSuch");
    EXPECT_NE(result.toInt(), 0);
    EXPECT_TRUE(reportControls().isEmpty());
    EXPECT_TRUE(errorLogLines().join('\n').contains("Failed in LoadReport function in form frmUserReports"));
    bool boxShown = false;
    // All requests are searched, as the box need not be the last one. Only the start of its text
    // is compared, which leaves room for details appended after it.
    for (const auto& r : dialogs->requests())
        if (r.title == "A problem has occurred" &&
            r.text.startsWith("Quillmoor was unable to load the requested report. You may need to reinstall this "
                              "application or component."))
            boxShown = true;
    EXPECT_TRUE(boxShown);
    // Showing with nothing loaded must do nothing visible: the scroll container stays hidden and
    // no control appears.
    page()->ShowReport();
    EXPECT_FALSE(page()->scrFormContainer()->isVisible());
    EXPECT_TRUE(reportControls().isEmpty());

    // An unknown built-in report opens nothing either.
    page()->ShowInternalReport("DR_Nope");
    EXPECT_EQ(page()->InternalReport(), nullptr);
    EXPECT_TRUE(errorLogLines().join('\n').contains("DR_Nope"));
}

TEST_F(ReportPageTest, PluginGetsTheContextAndReadsOnly)
{
    installTestPlugin();
    show("Reports");
    ASSERT_EQ(page()->LoadReport("TestFull").toInt(), 0);
    // Loading the same report twice is deliberate. The size check that follows shows that a second
    // load does not leave two controls on the page.
    ASSERT_EQ(page()->LoadReport("TestFull").toInt(), 0);
    ASSERT_EQ(reportControls().size(), 1);
    QWidget* ctl = reportControls().first();
    // The page hands its context over through properties looked up by name, so the test reads them
    // back the same way and needs no header of the plug-in's classes.
    EXPECT_EQ(ctl->property("DataBaseName").toString(), "qm.mdb");
    EXPECT_EQ(ctl->property("DataBasePath").toString(), folder() + "/");
    EXPECT_EQ(ctl->property("MainForm").value<QObject*>(), window.get());
    EXPECT_EQ(ctl->property("BaseCurrency").toInt(), gDefaultHomeCurrency);
    EXPECT_EQ(ctl->property("TaxYearStart").toDate(), gDefaultTaxYearStart);
    auto* pluginDb = qobject_cast<clsADOAccess*>(ctl->property("db").value<QObject*>());
    ASSERT_NE(pluginDb, nullptr);
    // The plug-in gets a connection of its own and not the program's. RunCommand answers 0 on
    // success, so the two calls below show that this connection can read the file but refuses an
    // insert.
    EXPECT_NE(pluginDb, gDBAccess);
    EXPECT_EQ(pluginDb->RunCommand("SELECT COUNT(*) FROM tblProperties"), 0);
    EXPECT_NE(pluginDb->RunCommand("INSERT INTO tblProperties (PropertyName) VALUES (?)", {"sneaked"}), 0);

    // A plug-in without TaxYearStart still shows.
    ASSERT_EQ(page()->LoadReport("TestLean").toInt(), 0);
    ASSERT_EQ(reportControls().size(), 1);
    ctl = reportControls().first();
    // In Qt, setting a property that a class does not declare creates a dynamic one. Its absence
    // shows that the page left TaxYearStart alone for a class that lacks it.
    EXPECT_FALSE(ctl->dynamicPropertyNames().contains("TaxYearStart"));
    page()->ShowReport();
    // The counter goes up once per Display call. A value of 1 after both LoadReport and ShowReport
    // means that the two steps together draw the report exactly once.
    EXPECT_EQ(ctl->property("Displays").toInt(), 1);
    EXPECT_TRUE(ctl->isVisible());
    EXPECT_TRUE(page()->scrFormContainer()->isVisible());
}

TEST_F(ReportPageTest, PluginEventsScrollPointerAndErrors)
{
    installTestPlugin();
    show("Reports");
    ASSERT_EQ(page()->LoadReport("TestFull").toInt(), 0);
    QWidget* ctl = reportControls().first();
    // The scroll range is in twips while Qt gives the page height in pixels, so the height is
    // converted before it serves as the reference for both cases.
    const int inner = int(std::lround(qm::pixelsToTwipsY(page()->height())));

    // Display announces ReportHeight through its Resize signal. A report 100 twips shorter than
    // the page needs no scrolling, so the maximum is 0.
    ctl->setProperty("ReportHeight", inner - 100);
    page()->ShowReport();
    EXPECT_EQ(page()->scrFormContainer()->maximum(), 0);

    // The range is the part of the report that does not fit: (inner + 3000) - inner = 3000.
    // ShowReport is called again because the new height is only announced by another Display.
    ctl->setProperty("ReportHeight", inner + 3000);
    page()->ShowReport();
    EXPECT_EQ(page()->scrFormContainer()->maximum(), 3000);
    EXPECT_EQ(page()->scrFormContainer()->value(), 0);
    page()->scrFormContainer()->setValue(1200);
    // Scrolling moves the control itself upwards by the scroll value converted to pixels. At 15
    // twips to the pixel, 1200 would put it at y = -80.
    EXPECT_EQ(ctl->y(), -qm::twipsToPixelsY(1200));

    // Invoking a signal by name emits it. The test can thus play the plug-in's part although the
    // class exists only inside the loaded library.
    QMetaObject::invokeMethod(ctl, "PluginBusy");
    EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
    QMetaObject::invokeMethod(ctl, "TaskComplete");
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);

    // The pointer is made busy again first, so that the arrow expected at the end can only come
    // from the error handling: TaskComplete is not sent this time.
    QMetaObject::invokeMethod(ctl, "PluginBusy");
    QMetaObject::invokeMethod(ctl, "PluginError", Q_ARG(int, 5), Q_ARG(QString, "x"), Q_ARG(QString, "Sub: Display"),
                              Q_ARG(bool, true));
    EXPECT_EQ(dialogs->last().title, "The request could not be completed");
    EXPECT_EQ(dialogs->last().text, "An error has occurred. The details are: Num 5 Desc: x\nOtherdata: Sub: Display");
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ReportPageTest, LeavingReportsClosesTheReportWindowAndRemovesThePlugin)
{
    installTestPlugin();
    show("Reports");
    browser()->LoadReport("TestFull");
    ASSERT_EQ(reportControls().size(), 1);
    // The control and its connection are both watched through QPointer, since the rest of the test
    // has to tell "no longer on the page" from "destroyed".
    QPointer<QWidget> plugin = reportControls().first();
    // The plug-in reads through its own connection.
    QPointer<clsADOAccess> pluginDb = qobject_cast<clsADOAccess*>(plugin->property("db").value<QObject*>());
    ASSERT_TRUE(pluginDb);
    // An actual read makes sure the plug-in's connection has been used on the file, so the
    // compaction at the end tests more than an idle object.
    ASSERT_EQ(pluginDb->RunCommand("SELECT COUNT(*) FROM tblProperties"), 0);
    page()->ShowInternalReport("DR_WhoOwnsWhichProperty");
    QPointer<DataReport> report = page()->InternalReport();
    ASSERT_TRUE(report);
    ASSERT_TRUE(DataEnvironment1::instance().IsOpen());
    show("Contacts");
    EXPECT_EQ(page()->InternalReport(), nullptr);
    EXPECT_TRUE(reportControls().isEmpty());
    EXPECT_TRUE(report.isNull());
    // Objects given to deleteLater wait for an event loop, which does not run here. Delivering the
    // deferred deletes by hand lets the test see that the plug-in control goes and takes its
    // connection with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(plugin.isNull());
    EXPECT_TRUE(pluginDb.isNull());

    // No handle of the report page is left on the file: it can be compacted.
    EXPECT_FALSE(DataEnvironment1::instance().IsOpen());
    // The test's own connection is a handle on the file too, so it has to be dropped before the
    // compaction can have the file to itself.
    db.Disconnect();
    clsADOAccess compactor;
    compactor.setPassword(qm::dataFilePassword());
    EXPECT_EQ(compactor.CompressDB("qm.mdb", folder() + "/"), 0);
}

TEST_F(ReportPageTest, ACompactionWhileAReportIsShownFindsTheFileFreeAndTheReportReadsOnAfterwards)
{
    installTestPlugin();
    show("Reports");
    browser()->LoadReport("TestFull");
    ASSERT_EQ(reportControls().size(), 1);
    auto* pluginDb = qobject_cast<clsADOAccess*>(reportControls().first()->property("db").value<QObject*>());
    ASSERT_NE(pluginDb, nullptr);
    // This read and the built-in report after it give the file two users besides the test's
    // connection: the plug-in's connection and DataEnvironment1. Both have to make way for the
    // compaction.
    ASSERT_EQ(pluginDb->RunCommand("SELECT COUNT(*) FROM tblProperties"), 0);
    page()->ShowInternalReport("DR_ProjectSummary");
    ASSERT_TRUE(DataEnvironment1::instance().IsOpen());

    // The compaction of the options dialog, on the program's own connection.
    gDBAccess = &db;
    const long status = qm::shell::CompactDataFile(true);
    // The global is borrowed for the one call only. db is a member of the fixture, so a pointer
    // left behind would outlive it.
    gDBAccess = nullptr;
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(errorLogLines().join('\n').contains("3045")) << errorLogLines().join('\n').toStdString();
    // Both reopen on their next read.
    EXPECT_EQ(pluginDb->RunCommand("SELECT COUNT(*) FROM tblProperties"), 0);
    page()->ShowInternalReport("DR_KeysByProperty");
    EXPECT_TRUE(DataEnvironment1::instance().IsOpen());
    ASSERT_NE(page()->InternalReport(), nullptr);
}

TEST_F(ReportPageTest, OutstandingReferencesPrintLandscape)
{
    show("Reports");
    page()->ShowInternalReport("DR_OutstandingRefs");
    DataReport* report = page()->InternalReport();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->Orientation(), 2);
    const QString pdf = path("refs.pdf");
    ASSERT_TRUE(report->SavePdf(pdf));
    QProcess info;
    // Needs the pdfinfo tool on the search path. Without it the output is empty and the match
    // below fails, so a missing tool shows up as a failed test.
    info.start("pdfinfo", {pdf});
    info.waitForFinished(30000);
    const QRegularExpressionMatch m =
        QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(QString::fromUtf8(info.readAllStandardOutput()));
    ASSERT_TRUE(m.hasMatch());
    // The captures are width and height in that order, so a landscape page such as "842 x 595"
    // passes and an upright one fails.
    EXPECT_GT(m.captured(1).toDouble(), m.captured(2).toDouble());
}

TEST_F(ReportPageTest, OtherSectionsOpenAReportByNameWithParametersAndTitle)
{
    // AddRecord returns the key of the new row. The keys tie the transaction to its tenant and
    // category and later select the tenant in the report's parameters.
    const int tenant = db.AddRecord({"DisplayName"}, {"Tom Tenant"}, "tblContacts", "ContactID");
    const int category = db.AddRecord({"Display"}, {"Rent"}, "tblCategory", "CategoryID");
    db.AddRecord({"CounterpartyID", "Type", "CategoryID", "TransactionDate", "Amount", "VAT"},
                 {tenant, 2, category, QDate(2025, 5, 1), 650.0, 10.5}, "tblTransactions", "TransactionID");
    bool opened = false;
    // Called by name through the meta-object, as a caller that does not know the page's class
    // would do it. invokeMethod's own result says whether a matching method was found; opened
    // holds the method's answer.
    ASSERT_TRUE(QMetaObject::invokeMethod(
        page(), "OpenInternalReport", Q_RETURN_ARG(bool, opened), Q_ARG(QString, "DR_TenantStatement"),
        Q_ARG(QVariantMap, QVariantMap({{"ContactID", tenant}, {"DirectionID", "2"}})),
        Q_ARG(QString, "Income from Tom Tenant to 15/01/2026")));
    EXPECT_TRUE(opened);
    DataReport* report = page()->InternalReport();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->windowTitle(), "QM Report Processor");
    QStringList texts;
    // Gathers the texts of the first page. The checks compare whole entries, so they also fix the
    // formats: 1 May 2025 prints as "01 May 25", 650.0 as "650.00" and 10.5 as "10.50".
    for (const auto& t : report->Canvas().texts(0))
        texts << t.text;
    EXPECT_TRUE(texts.contains("Income from Tom Tenant to 15/01/2026"));
    EXPECT_TRUE(texts.contains("01 May 25"));
    EXPECT_TRUE(texts.contains("Grand Total:"));
    EXPECT_TRUE(texts.contains("650.00"));
    EXPECT_TRUE(texts.contains("10.50"));

    // After another data file is opened, the next report reads that file.
    ASSERT_FALSE(qm::test::copyTemplate(folder(), "other.mdb").isEmpty());
    gDataFileName = "other.mdb";
    page()->OpenInternalReport("DR_TenantStatement", {{"ContactID", tenant}, {"DirectionID", "2"}}, "Again");
    // Emptied before it is filled again, otherwise the amounts of the first report would still be
    // in the list and the last check would fail.
    texts.clear();
    for (const auto& t : page()->InternalReport()->Canvas().texts(0))
        texts << t.text;
    EXPECT_FALSE(texts.contains("650.00"));
}

} // namespace
} // namespace qm::home::test
