// A loaded main window whose thirteen section pages record every call the shell makes on them, and whose
// hooks record every command that leaves the shell.
#pragma once
#include "qmtest.h"

#include "mainwindow/frmmain.h"
#include "mainwindow/mainwindowhooks.h"
#include "sections/sectionfactory.h"

#include <QDir>
#include <QFile>

namespace qm::shell::test {

// Every call on a recording page, as "Key:Call(args)".
inline QStringList& calls()
{
    static QStringList c;
    return c;
}

class RecordingPage : public SectionPage {
    Q_OBJECT
public:
    explicit RecordingPage(const QString& key)
        : SectionPage(key)
    {
    }
    void SignalRefreshRequired(bool ForceImmediate) override
    {
        calls() << SectionKey() + QStringLiteral(":Signal(%1)").arg(ForceImmediate ? 1 : 0);
        if (SectionKey() == failingKey)
            qm::RaiseError(91, QStringLiteral("Object variable not set"));
        SectionPage::SignalRefreshRequired(ForceImmediate);
    }
    void Form_Activate() override
    {
        calls() << SectionKey() + QStringLiteral(":Form_Activate");
        SectionPage::Form_Activate();
    }
    void RefreshData() override { calls() << SectionKey() + QStringLiteral(":RefreshData"); }
    void SetSelectedItem(int ItemID, const QString& ItemType) override
    {
        calls() << SectionKey() + QStringLiteral(":SetSelectedItem(%1,%2)").arg(ItemID).arg(ItemType);
    }
    int PrintUserForm() override
    {
        calls() << SectionKey() + QStringLiteral(":PrintUserForm");
        return 0;
    }
    void ShutDownReportSystem() override { calls() << SectionKey() + QStringLiteral(":ShutDownReportSystem"); }
    void UnloadReport() override { calls() << SectionKey() + QStringLiteral(":UnloadReport"); }
    Q_INVOKABLE void SendSMS() { calls() << SectionKey() + QStringLiteral(":SendSMS"); }

    static inline QString failingKey;
};

// Copies the toolbar pictures of the build into a program folder.
inline bool copyToolbarPictures(const QString& programFolder)
{
    const QString from = qm::test::stageDir() + QStringLiteral("/images/toolbar");
    const QString to = programFolder + QStringLiteral("/images/toolbar");
    QDir().mkpath(to);
    const QStringList names = QDir(from).entryList(QDir::Files);
    for (const QString& n : names)
        if (!QFile::copy(from + QLatin1Char('/') + n, to + QLatin1Char('/') + n))
            return false;
    return !names.isEmpty();
}

class MainWindowTest : public qm::test::QmTest {
protected:
    void SetUp() override
    {
        QmTest::SetUp();
        calls().clear();
        RecordingPage::failingKey.clear();
        m_factory = SectionFactory::save();
        m_hooks = mainWindowHooks();
        for (const QString& key : SectionKeys())
            SectionFactory::registerPage(key, [this, key]() -> SectionPage* {
                if (pageMaker)
                    if (SectionPage* page = pageMaker(key))
                        return page;
                return new RecordingPage(key);
            });
        installRecordingHooks();
        if (copyPictures) {
            ASSERT_TRUE(copyToolbarPictures(folder()));
        }
        window = std::make_unique<frmMain>();
        window->SetDataFileName(QStringLiteral("qm.mdb"));
        if (loadWindow) {
            ASSERT_TRUE(window->Form_Load());
        }
    }
    void TearDown() override
    {
        window.reset();
        mainWindowHooks() = m_hooks;
        SectionFactory::restore(m_factory);
        RecordingPage::failingKey.clear();
        QmTest::TearDown();
    }

    void installRecordingHooks()
    {
        auto& h = mainWindowHooks();
        auto rec = [](const char* name) { return [name](frmMain&) { calls() << QStringLiteral("hook:") + QLatin1String(name); }; };
        h.openExisting = [](frmMain&, const QString& file) { calls() << QStringLiteral("hook:openExisting(%1)").arg(file); };
        h.createNewFile = rec("createNewFile");
        h.setOnlinePassword = rec("setOnlinePassword");
        h.setFilePassword = rec("setFilePassword");
        h.importTransactions = rec("importTransactions");
        h.importContacts = rec("importContacts");
        h.importInventory = rec("importInventory");
        h.downloadExchangeRates = rec("downloadExchangeRates");
        h.printSetup = rec("printSetup");
        h.showTips = rec("showTips");
        h.showOptions = rec("showOptions");
        h.openMemberArea = [](frmMain&, const QString& target) { calls() << QStringLiteral("hook:openMemberArea(%1)").arg(target); };
        h.helpContents = rec("helpContents");
        h.openMakerWebSite = rec("openMakerWebSite");
        h.showAbout = rec("showAbout");
        h.scheduledCatchUp = rec("scheduledCatchUp");
        h.hideSplash = rec("hideSplash");
        h.unload = rec("unload");
        h.startProgram = [](const QString& kind, const QStringList&) {
            calls() << QStringLiteral("start:") + kind;
            return false; // nothing installed: the fallbacks are tried
        };
        h.openAddress = [](const QString& address) {
            calls() << QStringLiteral("open:") + address;
            return true;
        };
    }

    // Switches as a menu does.
    void show(const QString& key)
    {
        window->SetNavBarForm(key);
        window->SetUserForm(key, false);
    }

    // Fixtures that need richer pages make them here (nullptr: a plain recording page).
    std::function<SectionPage*(const QString& key)> pageMaker;
    bool copyPictures = true;
    bool loadWindow = true;
    std::unique_ptr<frmMain> window;

private:
    std::shared_ptr<SectionFactory::Snapshot> m_factory;
    MainWindowHooks m_hooks;
};

} // namespace qm::shell::test
