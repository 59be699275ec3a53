// The loaded main window with the real report page and report browser, the staged report and document
// plug-ins installed in the test's program folder with the staged "Plugins" entries of the installation's
// store, a fresh data file with a currency object over it (home currency pounds sterling), and what a test
// does with a report as a user does it: a click in the report browser, a click on the report's print link
// answered with a PDF file, the PDF read back with pdftotext.
//
// Built from sectionlinksfixture.h; test executables that include it link qmvell_app and qm_reportframe.
#pragma once

#include <cstdlib>
#include "mainwindowfixture.h"

#include "home/datareports.h"
#include "home/frmnavbarreports.h"
#include "home/frmuserreports.h"

#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "qmdatatest.h"
#include "reportrowmodel.h"
#include "registry.h"
#include "settings/appstate.h"
#include "settings/plugins.h"
#include "settings/settings.h"
#include "visual.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QScrollBar>
#include <QStandardItem>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace qm::reports::test {

// The staged program folder's plug-in folder.
inline QString stagedPluginFolder()
{
    return qm::test::stageDir() + QStringLiteral("/plugins");
}

// A left click in the middle of a widget (or at `at`), sent to the child that lies there, as the mouse does.
// A link whose caption does not cover its middle is clicked on the caption.
inline void clickWidget(QWidget* w, QPoint at = QPoint(-1, -1))
{
    if (!w)
        return;
    if (at.x() < 0) {
        at = w->rect().center();
        const QList<QWidget*> children = w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        if (!w->childAt(at) && children.size() == 1 && children.first()->isVisible())
            at = children.first()->geometry().center();
    }
    QWidget* target = w->childAt(at);
    if (!target)
        target = w;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(w, at));
}

// The text of a PDF, one entry per page (pdftotext with the page layout kept).
inline QStringList pdfPages(const QString& pdf)
{
    if (!QFileInfo::exists(pdf))
        return {};
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

class ReportPageTest : public qm::shell::test::MainWindowTest {
protected:
    static constexpr int kPounds = 24;

    void SetUp() override
    {
        // A fixture may give further real pages (pageMaker set before this SetUp); Reports is always real.
        pageMaker = [further = pageMaker](const QString& key) -> qm::shell::SectionPage* {
            if (key == QLatin1String("Reports"))
                return new frmUserReports;
            return further ? further(key) : nullptr;
        };
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(freshDataFile().isEmpty());
        gDataFilePath = folder() + QLatin1Char('/');
        gDataFileName = QStringLiteral("qm.mdb");
        qm::test::attachDataFile(db, folder());
        ASSERT_TRUE(installStagedPlugins());
        m_previousRates = gExRate;
        m_previousHome = gDefaultHomeCurrency;
        rates.setWrkConn(&db);
        rates.LoadExchangeRates();
        rates.setHomeCurrency(kPounds);
        gExRate = &rates;
        gDefaultHomeCurrency = kPounds;
    }
    void TearDown() override
    {
        if (reportPage())
            reportPage()->UnloadReport();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db.Disconnect();
        MainWindowTest::TearDown();
        gExRate = m_previousRates;
        gDefaultHomeCurrency = m_previousHome;
        gPlugins.Clear();
        gDataFilePath.clear();
        gDataFileName.clear();
    }

    // Links the staged plug-ins into the test's program folder and reads the staged "Plugins" entries, as the
    // program does at start-up.
    bool installStagedPlugins()
    {
        QDir().mkpath(path(QStringLiteral("plugins")));
        const QDir staged(stagedPluginFolder());
        for (const QString& file : staged.entryList({QStringLiteral("*.so")}, QDir::Files)) {
            const QString to = path(QStringLiteral("plugins/") + file);
            if (!QFile::link(staged.absoluteFilePath(file), to) && !QFile::copy(staged.absoluteFilePath(file), to))
                return false;
        }
        const QString store = path(QStringLiteral("installation-registry.json"));
        QFile::remove(store);
        if (!QFile::copy(qm::test::stageDir() + QStringLiteral("/installation-registry.json"), store))
            return false;
        qm::RegistryStore::instance().reload();
        gPlugins.Clear();
        LoadPluginRegistry();
        return true;
    }

    frmUserReports* reportPage() const
    {
        return window ? qobject_cast<frmUserReports*>(window->UserForm(QStringLiteral("Reports"))) : nullptr;
    }
    frmNavbarReports* reportBrowser() const
    {
        return window ? qobject_cast<frmNavbarReports*>(window->NavBar(QStringLiteral("Reports"))) : nullptr;
    }
    // The report control the page shows ("REPORT"), or nullptr.
    QWidget* report() const { return reportPage() ? reportPage()->ctlDynamic() : nullptr; }
    template <typename T>
    T* reportChild(const char* name) const
    {
        return report() ? report()->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    // The main window shown at that size, then Tasks and Reports reached by their toolbar buttons: the report
    // page as a user opens it from another section.
    void openReportsByToolbar(QSize size = QSize(1024, 700))
    {
        window->resize(size);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        for (const char* section : {"Tasks", "Reports"}) {
            clickToolbarButton(section);
            if (HasFatalFailure())
                return;
        }
        ASSERT_EQ(window->GetActiveUserForm(), "Reports");
    }
    // A mouse click on the toolbar button with that caption.
    void clickToolbarButton(const char* caption)
    {
        QToolButton* button = nullptr;
        for (QAction* action : window->Toolbar()->actions())
            if (action->text() == QLatin1String(caption))
                button = qobject_cast<QToolButton*>(window->Toolbar()->widgetForAction(action));
        ASSERT_NE(button, nullptr) << caption;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The rows behind the report's list "lvwReport", or nullptr.
    qm::reports::ReportRowModel* reportRows() const
    {
        auto* list = reportChild<QAbstractItemView>("lvwReport");
        return list ? qobject_cast<qm::reports::ReportRowModel*>(list->model()) : nullptr;
    }
    // The texts of the row with that key in the given columns, "|"-joined ("<no row KEY>" when it is missing).
    QString reportRowCells(const QString& key, std::initializer_list<const char*> columns) const
    {
        const int row = reportRows()->Find(key);
        if (row < 0)
            return QStringLiteral("<no row ") + key + QLatin1Char('>');
        QStringList out;
        for (const char* column : columns)
            out << reportRows()->Text(row, QString::fromLatin1(column));
        return out.join(QLatin1Char('|'));
    }

    // A mouse click on the browser's node of a plug-in (its "Plugins" entry name) or group; the Reports
    // section is opened first when it is not on show. The shown report control, or nullptr.
    QWidget* clickBrowserNode(const QString& key)
    {
        if (window->GetActiveUserForm() != QLatin1String("Reports"))
            show(QStringLiteral("Reports"));
        frmNavbarReports* browser = reportBrowser();
        if (!browser)
            return nullptr;
        QStandardItem* node = browser->Node(key);
        if (!node)
            return nullptr;
        QTreeView* tree = browser->tvwReportBrowser();
        tree->scrollTo(node->index());
        const QRect rect = tree->visualRect(node->index());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        return report();
    }

    // Whole in the main window: the report page beside the browser and inside the window, the shown report across
    // the page up to its scroll bar, what lies below the page's bottom within reach of that scroll bar, and each
    // of `widgets` visible on the page, no narrower than its text needs.
    void expectReportShownWhole(const QList<QWidget*>& widgets) const
    {
        auto global = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
        frmUserReports* page = reportPage();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(report(), nullptr);
        const QRect pageRect = global(page);
        EXPECT_TRUE(global(window.get()).contains(pageRect));
        EXPECT_FALSE(pageRect.intersects(global(reportBrowser())));
        EXPECT_EQ(global(report()).left(), pageRect.left());
        EXPECT_EQ(global(report()).right(), global(page->scrFormContainer()).left() - 1);
        const int hidden = report()->height() - page->height();
        if (hidden > 0) {
            EXPECT_GE(qm::twipsToPixelsY(page->scrFormContainer()->maximum()), hidden);
        }
        for (QWidget* w : widgets) {
            ASSERT_NE(w, nullptr);
            const std::string name = w->objectName().toStdString() + " " + w->property("Index").toString().toStdString();
            EXPECT_TRUE(w->isVisible()) << name;
            EXPECT_TRUE(pageRect.contains(global(w))) << name;
            EXPECT_LE(w->minimumSizeHint().width(), w->width()) << name;
        }
    }
    // Chooses the entry with that text in a drop-down list with keys on the box itself, as a user does: Home when
    // the entry is nearer the top than the current one, then the arrow keys.
    static void chooseWithKeys(QComboBox* combo, const QString& text)
    {
        ASSERT_NE(combo, nullptr);
        const int target = combo->findText(text);
        ASSERT_GE(target, 0) << text.toStdString();
        combo->setFocus();
        if (target < std::abs(combo->currentIndex() - target))
            QTest::keyClick(combo, Qt::Key_Home);
        while (combo->currentIndex() > target)
            QTest::keyClick(combo, Qt::Key_Up);
        while (combo->currentIndex() < target)
            QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentText(), text);
    }

    // Prints the shown report with a click on its print link; the printer dialog is answered with `pdfName`
    // in the test's folder. The PDF's pages (empty when nothing was printed).
    QStringList printReportToPdf(const QString& pdfName = QStringLiteral("report.pdf"))
    {
        const QString pdf = path(pdfName);
        QFile::remove(pdf);
        dialogs->push(QVariantMap{{QStringLiteral("outputFile"), pdf}});
        clickWidget(reportChild<QWidget>("cmdPrint"));
        return pdfPages(pdf);
    }

    // A portfolio holding `contents` ("PROP", "ASSE" or "LOAN" with the record's id); its PortfolioID.
    int addPortfolio(const QString& name, const QList<std::pair<QString, int>>& contents)
    {
        const int id = db.AddRecord({"PortfolioName"}, {name}, "tblPortfolioList", "PortfolioID");
        for (const auto& [kind, item] : contents)
            db.AddRecord({"PortfolioID", "PropertyID", "AssetID", "LoanID"},
                         {id, kind == "PROP" ? item : 0, kind == "ASSE" ? item : 0, kind == "LOAN" ? item : 0},
                         "tblPortfolioContents", "RecordID");
        return id;
    }
    // A choice in one of the report's combo boxes, made with the arrow keys on the box itself.
    void chooseInReportCombo(const char* combo, const QString& text)
    {
        chooseWithKeys(reportChild<QComboBox>(combo), text);
    }
    // A click and a double-click on the row of lvwReport with that key (else the first whose key begins with it).
    void doubleClickReportRow(const QString& key)
    {
        auto* list = reportChild<QTreeView>("lvwReport");
        ASSERT_NE(list, nullptr);
        int row = reportRows()->Find(key);
        for (int r = 0; row < 0 && r < reportRows()->Count(); ++r)
            if (reportRows()->Key(r).startsWith(key))
                row = r;
        const QModelIndex index = list->model()->index(row, 1);
        ASSERT_TRUE(index.isValid()) << key.toStdString();
        list->scrollTo(index);
        const QRect rect = list->visualRect(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }
    // What a double-click on a report row leads to: the section whose page and side bar show, and the first
    // SetSelectedItem call recorded there (empty: none).
    struct RowNavigation {
        QString key;
        QString section;
        QString call;
    };
    // Double-clicks the row of each case in turn on a report that `open` shows afresh, and checks where it ends.
    template <typename Open>
    void expectRowNavigation(std::initializer_list<RowNavigation> cases, Open open)
    {
        for (const RowNavigation& c : cases) {
            SCOPED_TRACE(c.key.toStdString());
            ASSERT_NO_FATAL_FAILURE(open());
            qm::shell::test::calls().clear();
            doubleClickReportRow(c.key);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(window->GetActiveUserForm(), c.section);
            EXPECT_EQ(window->GetActiveNavBarForm(), c.section);
            const QStringList calls = qm::shell::test::calls().filter("SetSelectedItem");
            EXPECT_EQ(calls.value(0), c.call) << qm::shell::test::calls().join('\n').toStdString();
        }
    }

    // The shown report whole in the window (expectReportShownWhole) with each of its controls of those names.
    void expectShownWhole(std::initializer_list<const char*> names)
    {
        QList<QWidget*> widgets;
        for (const char* name : names) {
            QWidget* w = reportChild<QWidget>(name);
            ASSERT_NE(w, nullptr) << name;
            widgets << w;
        }
        expectReportShownWhole(widgets);
    }

    clsADOAccess db;
    clsExchangeRates rates;

private:
    QObject* m_previousRates = nullptr;
    int m_previousHome = 0;
};

} // namespace qm::reports::test
