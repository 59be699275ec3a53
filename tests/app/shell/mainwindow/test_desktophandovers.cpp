// What the program hands to the desktop's own programs (a calculator, the help in a browser, a new mail),
// worked from the real main window on the sample file as a user does: where no program takes it, the user is
// told what is missing instead of nothing happening. No desktop program is started: the PATH holds only an
// opener that fails, and the hand-overs that go through the dialog seam are answered as a desktop without the
// program would answer them.
#include "realwindowfixture.h"

#include "desktopaddress.h"
#include "qmglobal.h"

#include <QTreeView>

namespace {

using qm::test::RealWindowTest;

class DesktopHandOvers : public RealWindowTest {
protected:
    void SetUp() override
    {
        RealWindowTest::SetUp();
        m_path = qgetenv("PATH");
        m_browser = qgetenv("BROWSER");
        qunsetenv("BROWSER");
        // An opener that takes nothing (as xdg-open on a desktop without the program), and nothing else.
        QDir().mkpath(path(QStringLiteral("bin")));
        for (const char* opener : {"xdg-open", "xdg-email"}) {
            QFile script(path(QStringLiteral("bin/")) + QLatin1String(opener));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\nexit 3\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", path(QStringLiteral("bin")).toLocal8Bit());
        startProgram({1024, 700});
    }
    void TearDown() override
    {
        qputenv("PATH", m_path);
        if (!m_browser.isEmpty())
            qputenv("BROWSER", m_browser);
        RealWindowTest::TearDown();
    }

    // The messages shown since the last call, as "title|text".
    QStringList shownMessages()
    {
        QStringList out;
        for (const qm::DialogRequest& r : dialogs->requests().mid(m_seen))
            if (r.kind == QLatin1String("frmMessageOK") || r.kind == QLatin1String("message"))
                out << r.title + QLatin1Char('|') + r.text;
        m_seen = dialogs->count();
        return out;
    }
    // Hand-overs through the seam are answered as a desktop where no program takes them.
    void noProgramTakesAddresses()
    {
        dialogs->setHandler([this](const qm::DialogRequest& r) -> qm::DialogAnswer {
            if (r.kind == QLatin1String("open-url")) {
                m_addresses << r.text;
                return {QVariant(), true};
            }
            return {r.defaultAnswer};
        });
    }

    QStringList m_addresses;

private:
    QByteArray m_path;
    QByteArray m_browser;
    qsizetype m_seen = 0;
};

TEST_F(DesktopHandOvers, ViewCalculatorSaysWhichCalculatorsWereLookedFor)
{
    shownMessages();
    clickMenu("mnuView", "mnuViewCalculator");
    const QStringList shown = shownMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("%1|No calculator was found on this computer (looked for: gnome-calculator, kcalc")
                                             .arg(qm::kProductTitle)))
        << shown.first().toStdString();
    EXPECT_TRUE(shown.first().endsWith(QStringLiteral("Install one, then try again.")));
}

TEST_F(DesktopHandOvers, HelpContentsSaysNoBrowserTookThePage)
{
    noProgramTakesAddresses();
    shownMessages();
    clickMenu("mnuHelp", "mnuHelpContents");
    ASSERT_EQ(m_addresses.size(), 1);
    EXPECT_TRUE(m_addresses.first().startsWith(QStringLiteral("file://")));
    EXPECT_TRUE(m_addresses.first().endsWith(QStringLiteral("/help/QM_Vell/Topics/welcome.htm"))) << m_addresses.first().toStdString();
    EXPECT_EQ(shownMessages(), QStringList{qm::kProductTitle + QLatin1Char('|') + qm::noBrowserMessage()});

    // Without the help's pages the user is told which page is missing.
    QDir(path(QStringLiteral("help"))).removeRecursively();
    clickMenu("mnuHelp", "mnuHelpContents");
    const QStringList shown = shownMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Help|The help page \""))) << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains(QStringLiteral("welcome.htm\" was not found")));
    EXPECT_EQ(m_addresses.size(), 1);
}

TEST_F(DesktopHandOvers, SendEmailSaysNoMailProgramTookTheMessage)
{
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Contacts"));
    auto* list = page()->findChild<QTreeView*>(QStringLiteral("lstContacts"));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->model()->rowCount(), 0);
    clickOn(list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
    noProgramTakesAddresses();
    shownMessages();
    clickSideBarLink(QStringLiteral("Send email"));
    ASSERT_EQ(m_addresses.size(), 1);
    EXPECT_TRUE(m_addresses.first().startsWith(QStringLiteral("mailto:")));
    EXPECT_EQ(shownMessages(), QStringList{qm::kProductTitle + QLatin1Char('|') + qm::noMailProgramMessage()});
}

// Past the seam, the opener's own result counts: xdg-open that takes nothing is a failure, said as such.
TEST_F(DesktopHandOvers, AnOpenerThatTakesNothingIsAFailure)
{
    shownMessages();
    EXPECT_FALSE(qm::LaunchDesktopAddress(QUrl(QStringLiteral("mailto:ann@example.com"))));
    EXPECT_EQ(shownMessages(), QStringList{qm::kProductTitle + QLatin1Char('|') + qm::noMailProgramMessage()});
    EXPECT_FALSE(qm::LaunchDesktopAddress(QUrl(QStringLiteral("https://example.com/page"))));
    EXPECT_EQ(shownMessages(), QStringList{qm::kProductTitle + QLatin1Char('|') + qm::noBrowserMessage()});
    QString why;
    int code = 0;
    EXPECT_FALSE(qm::RunDesktopOpener(QStringLiteral("xdg-open"), {path(QStringLiteral("Data/qm.mdb"))}, &why, &code));
    EXPECT_EQ(code, 3);
    EXPECT_EQ(why, QStringLiteral("xdg-open found no program to take it (code 3)"));
    EXPECT_FALSE(qm::RunDesktopOpener(QStringLiteral("no-such-opener"), {}, &why, &code));
    EXPECT_EQ(code, qm::kOpenerMissing);
}

} // namespace
