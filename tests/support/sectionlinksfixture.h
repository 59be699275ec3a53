// The loaded main window with the real analysis, projections and report pages and the real side bars,
// a stand-in home page that records its member-area calls, a stand-in asset register whose holding count
// the test sets, stand-ins for the windows not built yet, and the test report plug-in installed under the
// names "RentCoverSheet" and "VellRptTransByCat".
#pragma once
#include "mainwindowfixture.h"

#include "home/dataenvironment.h"
#include "home/datareports.h"
#include "home/frmuserreports.h"

#include "clsadoaccess.h"
#include "qmdatatest.h"
#include "settings/appstate.h"
#include "settings/plugins.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

namespace qm::shell::test {

// The home page: its member-area navigation is recorded.
class StandInHomePage : public RecordingPage {
    Q_OBJECT
public:
    StandInHomePage()
        : RecordingPage(QStringLiteral("Home"))
    {
    }
    Q_INVOKABLE void NavigateToWeb(const QString& TargetTag, const QString& TargetPage = QString())
    {
        calls() << QStringLiteral("Home:NavigateToWeb(%1)").arg(TargetTag + TargetPage);
    }
};

// The asset register: as many holdings as the test says.
class StandInAssetsPage : public RecordingPage {
    Q_OBJECT
public:
    StandInAssetsPage()
        : RecordingPage(QStringLiteral("Properties and Assets"))
    {
    }
    Q_INVOKABLE int GetAssetCount() const { return holdings; }
    static inline int holdings = 0;
};

// A window opened by name that only records that it was made.
class StandInForm : public QWidget {
    Q_OBJECT
public:
    explicit StandInForm(const QString& name)
    {
        setObjectName(name);
        calls() << QStringLiteral("form:") + name;
    }
};

class SectionLinksTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        StandInAssetsPage::holdings = 0;
        pageMaker = [this](const QString& key) -> SectionPage* {
            if (key == QLatin1String("Reports"))
                return new frmUserReports;
            if (key == QLatin1String("Home"))
                return new StandInHomePage;
            if (key == QLatin1String("Properties and Assets"))
                return new StandInAssetsPage;
            if (key == QLatin1String("Analysis") || key == QLatin1String("Projections"))
                return savedPage(key);
            return nullptr;
        };
        m_saved = SectionFactory::save();
        // The wizards stand in here; the retirement planner until it is built.
        QStringList standIns = {QStringLiteral("frmWizardGettingStarted"), QStringLiteral("frmWizardAddProperty")};
        if (!SectionFactory::hasForm(QStringLiteral("frmUserAnalysisRetirementAge")))
            standIns << QStringLiteral("frmUserAnalysisRetirementAge");
        for (const QString& name : standIns)
            SectionFactory::registerForm(name, [name] { return new StandInForm(name); });
        MainWindowTest::SetUp();
        ASSERT_FALSE(freshDataFile().isEmpty());
        gDataFilePath = folder() + QLatin1Char('/');
        gDataFileName = QStringLiteral("qm.mdb");
        qm::test::attachDataFile(db, folder());
        gPlugins.Clear();
        QDir().mkpath(path("plugins"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QM_TEST_REPORT_PLUGIN), path("plugins/libqm_testreportplugin.so")));
        for (const auto& [name, classId] : {std::pair{"RentCoverSheet", "TestRpt.Full"}, std::pair{"VellRptTransByCat", "TestRpt.Lean"}}) {
            auto p = std::make_shared<clsPlugin>();
            p->PluginName = QString::fromLatin1(name);
            p->LinkedObject = QString::fromLatin1(classId);
            p->GroupName = QStringLiteral("Finance");
            p->Display = p->PluginName;
            p->PluginType = 1;
            gPlugins.Add(p, p->PluginName);
        }
    }
    void TearDown() override
    {
        db.Disconnect();
        MainWindowTest::TearDown();
        SectionFactory::restore(m_saved);
        qm::home::DataEnvironment1::instance().Close();
        gPlugins.Clear();
        gDataFilePath.clear();
        gDataFileName.clear();
    }

    // The page that the program registers for a section key (before the fixture's recording pages).
    SectionPage* savedPage(const QString& key)
    {
        auto mine = SectionFactory::save();
        SectionFactory::restore(m_saved);
        SectionPage* page = SectionFactory::createPage(key);
        SectionFactory::restore(mine);
        return page;
    }

    // A left click on a widget, as the user makes it.
    static void clickOn(QWidget* w)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
        QCoreApplication::sendEvent(w, &release);
    }
    // Side-bar link Index of the side bar registered under the key.
    QLabel* sideBarLink(const QString& bar, int index) const
    {
        NavBarForm* form = window->NavBar(bar);
        return form && index < form->lblSideBarActions().size() ? form->lblSideBarActions().at(index) : nullptr;
    }
    QWidget* dynamicPage() const { return window->GetActiveDynamicForm(); }
    frmUserReports* reportPage() const { return qobject_cast<frmUserReports*>(window->UserForm(QStringLiteral("Reports"))); }
    // The plug-in the report page shows (each name has its own report class), or "".
    QString shownReport() const
    {
        QWidget* ctl = reportPage() ? reportPage()->ctlDynamic() : nullptr;
        if (!ctl || ctl->property("Displays").toInt() < 1)
            return QString();
        const QString cls = QString::fromLatin1(ctl->metaObject()->className());
        return cls == QLatin1String("TestReportWithTaxYear") ? QStringLiteral("RentCoverSheet")
             : cls == QLatin1String("TestReport")           ? QStringLiteral("VellRptTransByCat")
                                                            : cls;
    }

    clsADOAccess db;

private:
    std::shared_ptr<SectionFactory::Snapshot> m_saved;
};

} // namespace qm::shell::test
