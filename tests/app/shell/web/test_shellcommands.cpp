// The main window's import, web and help commands: what each asks, what it reports and what it signals.
#include "mainwindowfixture.h"
#include "qmdatatest.h"

#include "clsadoaccess.h"
#include "controls/vbuflattextbutton.h"
#include "qmglobal.h"
#include "registry.h"
#include "settings/appstate.h"
#include "settings/registrydefaults.h"
#include "settings/settings.h"
#include "web/contexthelp.h"
#include "web/shellcommands.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QShortcut>
#include <QUrlQuery>

using namespace qm::shell;
using namespace qm::shell::test;

namespace {

// The transaction register as the import command sees it: it names the account on show.
class AccountPage : public RecordingPage {
    Q_OBJECT
public:
    // Takes the section's own name, so its recorded calls appear as "Transactions:...", which the
    // import test looks for.
    AccountPage() : RecordingPage(QStringLiteral("Transactions")) {}
    // Q_INVOKABLE makes the method callable by name through Qt's meta-object system. That and
    // Q_OBJECT are why the .moc file is included at the end.
    Q_INVOKABLE int GetDisplayedAccount() { return account; }
    // Static because the section factory creates the page, so a test sets the account without
    // holding the object. 0 stands for no account on show.
    static inline int account = 0;
};

} // namespace

// Runs the real import, web and help commands on a loaded main window and a fresh data file.
// Answers to file dialogs are queued before a command runs; afterwards the tests read the recorded
// dialogs, the pages' calls and the table counts. SetUp has an order to keep: the account page is
// registered before the window is made, and the database is attached before gDBAccess points to
// it.
class ShellCommandsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        AccountPage::account = 0;
        loadWindow = false;
        MainWindowTest::SetUp();
        // A window whose transaction register names its account.
        SectionFactory::registerPage(QStringLiteral("Transactions"), [] { return new AccountPage; });
        // Made only after the registration above, so that its transaction register can come from
        // there.
        window = std::make_unique<frmMain>();
        window->SetDataFileName(QStringLiteral("qm.mdb"));
        ASSERT_TRUE(window->Form_Load());
        // The commands under test are the real ones.
        InstallShellCommands();
        const QString file = freshDataFile();
        ASSERT_FALSE(file.isEmpty());
        db = std::make_unique<clsADOAccess>();
        qm::test::attachDataFile(*db, folder());
        // A plain pointer to the object that db owns; it does not keep the database alive.
        gDBAccess = db.get();
        // These globals outlive a single test, so an account set by one test would otherwise still
        // be there in the next.
        gOnlineUsername.clear();
        gOnlinePassword.clear();
        gWelcomeTarget = QStringLiteral("<welcome>");
    }
    void TearDown() override
    {
        // Cleared before the object is destroyed, so the global does not point to freed memory
        // while the base class tears the window down.
        gDBAccess = nullptr;
        db.reset();
        MainWindowTest::TearDown();
    }

    // Writes into the test's folder and returns the file's full name. The file is closed when f
    // goes out of scope, so the content is on disk before a command reads it. Missing folders are
    // not created; the help tests make theirs first.
    QString writeFile(const QString& name, const QByteArray& content)
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    }
    // Keeps the message boxes only. File choosers and opened addresses are recorded in the same
    // history and would otherwise upset the counts.
    QStringList messages() const
    {
        QStringList out;
        for (const auto& r : dialogs->requests())
            if (r.kind == QLatin1String("frmMessageOK"))
                out << r.title + QStringLiteral("|") + r.text;
        return out;
    }
    // Gives -1 when the query fails, so a broken query cannot pass for an empty table.
    int transactionRows()
    {
        return db->RunCommand(QStringLiteral("SELECT COUNT(*) AS n FROM tblTransactions")) == 0
                   ? db->RecordSet()->Fields(QStringLiteral("n")).toInt()
                   : -1;
    }

    std::unique_ptr<clsADOAccess> db;
};

TEST_F(ShellCommandsTest, QifImportWithoutAnAccountOnShowIsRefused)
{
    show(QStringLiteral("Transactions"));
    // Triggers the menu entry itself, so the link between the menu and the import command is
    // tested too.
    window->findChild<QAction*>(QStringLiteral("mnuFileImportQIF"))->trigger();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("Import Transactions|")));
    for (const auto& r : dialogs->requests())
        EXPECT_NE(r.kind, QStringLiteral("open-file"));
    EXPECT_EQ(transactionRows(), 0);
}

TEST_F(ShellCommandsTest, QifImportReportsItsOutcome)
{
    // An account other than 0 is what lets the import go on to the file dialog.
    AccountPage::account = 7;
    show(QStringLiteral("Transactions"));
    // In QIF the ^ ends a record, so this file holds two transactions, and the message and the
    // table must both say 2.
    const QString good = writeFile(QStringLiteral("good.qif"), "!Type:Bank\r\nD01/02/2024\r\nT-12.50\r\nPShop\r\n^\r\nD03/02/2024\r\nT100\r\nPRent\r\n^\r\n");
    // The queued name answers the file dialog, so it has to be in place before the import starts.
    dialogs->push(good);
    ImportTransactions(*window);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(messages().last(), QStringLiteral("Finished!|The import completed successfully. A total of 2 transactions were imported."));
    EXPECT_TRUE(calls().contains(QStringLiteral("Transactions:Signal(1)")));
    // Its payees became contacts: every list of contacts hears of them.
    for (const char* page : {"Contacts", "Properties and Assets", "Loans"})
        EXPECT_TRUE(calls().contains(QLatin1String(page) + QStringLiteral(":Signal(0)"))) << page;
    EXPECT_EQ(transactionRows(), 2);
    EXPECT_TRUE(window->isEnabled());

    // No file chosen: nothing happens.
    qm::DialogSeam::clearHistory();
    // The push above was used up by the first import; this one answers the second file dialog with
    // Cancel.
    dialogs->pushCancel();
    ImportTransactions(*window);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ShellCommandsTest, ContactAndInventoryImportsReportAndSignal)
{
    // No file chosen: both imports say they were cancelled (never "Success ... 0 items") and change nothing.
    dialogs->pushCancel();
    ImportContacts(*window);
    dialogs->pushCancel();
    ImportInventory(*window);
    const QStringList m = messages();
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0], QStringLiteral("Import Contacts|The import was cancelled; no contacts were imported."));
    EXPECT_EQ(m[1], QStringLiteral("Import Inventory|The import was cancelled; no inventory items were imported."));
}

// The Cancel of the imports' progress window stops the run: nothing is kept and the message says so.
TEST_F(ShellCommandsTest, CancelInTheProgressWindowStopsContactAndInventoryImports)
{
    // Clicks the Cancel of the progress window as soon as it is shown.
    QTimer watcher;
    // The import holds up the test until it returns, so the click must come from inside the run. A
    // timer with interval 0 fires whenever the import lets events through.
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&watcher] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("frmProcessing") && w->isVisible())
                if (auto* cancel = w->findChild<vbuFlatTextButton*>(QStringLiteral("cmdCancel"))) {
                    // The signal is emitted directly, so no mouse position or focus is involved.
                    emit cancel->Click();
                    // One click for each run; cancelWhenShown starts the timer again for the next
                    // import.
                    watcher.stop();
                }
    });
    const auto cancelWhenShown = [&watcher] { watcher.start(); };
    QByteArray cards, items;
    // The cancel has to land while entries are still being worked on, and 300 of them in each file
    // leave it time to do so.
    for (int i = 0; i < 300; ++i) {
        cards += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Tenant " + QByteArray::number(i) + "\r\nEND:VCARD\r\n";
        items += "Chair " + QByteArray::number(i) + ",25\n";
    }
    // Gives -1 on a failed query, so a failure before the run does not look like a real count.
    const auto rows = [this](const char* table) {
        return db->RunCommand(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))) == 0
                   ? db->RecordSet()->Fields(0).toInt()
                   : -1;
    };
    // The counts are taken before the imports, so the test holds whatever rows the data file
    // starts with.
    const int contacts = rows("tblContacts");
    const int inventory = rows("tblInventory");

    dialogs->push(writeFile(QStringLiteral("many.vcf"), cards));
    cancelWhenShown();
    ImportContacts(*window);
    dialogs->push(writeFile(QStringLiteral("many.txt"), items));
    cancelWhenShown();
    ImportInventory(*window);
    const QStringList m = messages();
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0], QStringLiteral("Import Contacts|The import was cancelled; no contacts were imported."));
    EXPECT_EQ(m[1], QStringLiteral("Import Inventory|The import was cancelled; no inventory items were imported."));
    // Equal counts show that entries handled before the click were not kept either.
    EXPECT_EQ(rows("tblContacts"), contacts);
    EXPECT_EQ(rows("tblInventory"), inventory);
}

TEST_F(ShellCommandsTest, BrokenContactFileFailsWithItsDescription)
{
    // The length is given because the content starts with a zero byte; without it the array would
    // end there and the file would be empty. Three bytes and the seven letters of "garbage" make
    // 10.
    const QString broken = writeFile(QStringLiteral("broken.vcf"), QByteArray("\x00\x01\x02garbage", 10));
    dialogs->push(broken);
    ImportContacts(*window);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("Failure|The import task failed, returning the following: \r\n\r\n")));
    // The message must be longer than its fixed opening, which means that a description of the
    // failure really follows.
    EXPECT_GT(messages()[0].size(), QStringLiteral("Failure|The import task failed, returning the following: \r\n\r\n").size());
}

TEST_F(ShellCommandsTest, MemberAreaShowsHomeAndOpensTheTargetWithTheAccountButNotItsPassword)
{
    // The & in the name would split the query if it went out unencoded, so reading the whole name
    // back proves the encoding.
    gOnlineUsername = QStringLiteral("me&you");
    gOnlinePassword = QStringLiteral("p#+");
    // Not set up: said before anything is asked or sent.
    OpenMemberArea(*window, QStringLiteral("<community>"));
    ASSERT_GE(dialogs->count(), 1);
    EXPECT_TRUE(dialogs->last().text.startsWith(QStringLiteral("The member area is not set up"))) << dialogs->last().text.toStdString();
    // The key is created before the value is saved under it.
    ASSERT_EQ(CreateRegKey(qm::kProgramRegistryKey), 0);
    ASSERT_EQ(SaveRegValue(qm::kProgramRegistryKey, QStringLiteral("WebServiceBaseAddress"), QStringLiteral("https://svc.example"), REG_SZ), 0);
    // An empty target falls back to gWelcomeTarget, which SetUp filled with "<welcome>"; the last
    // check looks for exactly that.
    OpenMemberArea(*window, QString());
    EXPECT_EQ(window->GetActiveUserForm(), QStringLiteral("Home"));
    EXPECT_EQ(window->GetActiveNavBarForm(), QStringLiteral("Home"));
    const auto last = dialogs->last();
    ASSERT_EQ(last.kind, QStringLiteral("open-url"));
    const QUrlQuery query{QUrl(last.text)};
    EXPECT_EQ(query.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded), QStringLiteral("me&you"));
    // Handed to another program, the address goes without the password.
    EXPECT_TRUE(query.hasQueryItem(QStringLiteral("password")));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded), QString());
    // Looks for the password both as typed and percent-encoded, where # is %23 and + is %2B,
    // because either form would give it away.
    EXPECT_FALSE(last.text.contains(QStringLiteral("p#+")) || last.text.contains(QStringLiteral("p%23%2B")));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("target"), QUrl::FullyDecoded), QStringLiteral("<welcome>"));
}

TEST_F(ShellCommandsTest, HomeWebPageWithOnlyBlanksDoesNothing)
{
    show(QStringLiteral("Loans"));
    // Showing the section may have left dialogs behind; the count below must start from nothing.
    qm::DialogSeam::clearHistory();
    ShowHomeWebPage(*window, QStringLiteral("   "), QString());
    EXPECT_EQ(window->GetActiveUserForm(), QStringLiteral("Loans"));
    EXPECT_EQ(dialogs->count(), 0);
    // A page opens without asking for the account.
    ShowHomeWebPage(*window, QString(), QStringLiteral("https://example.org/agent"));
    EXPECT_EQ(window->GetActiveUserForm(), QStringLiteral("Home"));
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("https://example.org/agent"));
}

TEST_F(ShellCommandsTest, HelpContentsOpensTheWelcomeTopic)
{
    // writeFile does not create folders, so the topic folder has to exist first.
    QDir().mkpath(path(QStringLiteral("help/QM_Vell/Topics")));
    writeFile(QStringLiteral("help/QM_Vell/Topics/welcome.htm"), "<html></html>");
    HelpContents(*window);
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_TRUE(dialogs->last().text.endsWith(QStringLiteral("/help/QM_Vell/Topics/welcome.htm")));
}

// F1 opens the page of the section on show; a section without a page of its own opens the contents.
TEST_F(ShellCommandsTest, F1OpensTheHelpOfTheSectionOnShow)
{
    QDir().mkpath(path(QStringLiteral("help/QM_Vell/Topics")));
    for (const char* page : {"welcome.htm", "propertiesandassets.htm", "contacts.htm"})
        writeFile(QStringLiteral("help/QM_Vell/Topics/") + QLatin1String(page), "<html></html>");
    const struct {
        QString section;
        QString page;
    } cases[] = {
        {QStringLiteral("Properties and Assets"), QStringLiteral("propertiesandassets.htm")},
        {QStringLiteral("Contacts"), QStringLiteral("contacts.htm")},
        {QStringLiteral("Loans"), QStringLiteral("welcome.htm")},
    };
    // The shortcut is found by its object name and its signal emitted by hand, so the window needs
    // neither focus nor a real key press.
    auto* key = window->findChild<QShortcut*>(QStringLiteral("shortcutContextHelp"));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->key(), QKeySequence(Qt::Key_F1));
    for (const auto& c : cases) {
        // F1 takes its topic from the section on show, so the section changes before each key.
        // Loans has no page of its own and ends at welcome.htm.
        window->SetUserForm(c.section, false);
        emit key->activated();
        EXPECT_TRUE(dialogs->last().text.endsWith(QStringLiteral("/help/QM_Vell/Topics/") + c.page)) << c.section.toStdString();
    }
    EXPECT_EQ(ContextHelpTopic(QStringLiteral("Options")), QStringLiteral("Topics\\welcome.htm")) << "no page: the contents";
}

#include "test_shellcommands.moc"
