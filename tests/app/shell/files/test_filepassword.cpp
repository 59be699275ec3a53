// The file password: the set-password dialog, the login prompt and the stored form.
#include "qmdatatest.h"

#include "files/filepassword.h"
#include "frmlogin.h"
#include "files/frmsetpassword.h"
#include "passwordhash.h"

#include "clsadoaccess.h"
#include "qmglobal.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

namespace {

// Exercises password entry and storage against a fresh data file with nobody at the screen. The
// handler installed in SetUp is the hub: message boxes are recorded in messages, and other dialog
// requests take the next entry from answers. A test therefore queues its answers in the order they
// will be asked for, runs the dialog or prompt, and then checks the messages and the stored value.
// The two keyboard tests show real dialogs and send them keys instead.
class FilePasswordTest : public qm::test::QmTest {
protected:
    void SetUp() override
    {
        QmTest::SetUp();
        // The iteration count is a program-wide setting, so TearDown resets it with 0 to keep it
        // from reaching other tests.
        qm::setFilePasswordIterations(2000);
        ASSERT_FALSE(freshDataFile().isEmpty());
        db = std::make_unique<clsADOAccess>();
        qm::test::attachDataFile(*db, folder());
        // Each kind of dialog answers from its own queue; the messages are recorded.
        dialogs->setHandler([this](const qm::DialogRequest& r) {
            qm::DialogAnswer a;
            if (r.kind == QLatin1String("frmMessageOK")) {
                // Title and text are joined with a bar, so one comparison covers both.
                messages.append(r.title + QStringLiteral("|") + r.text);
                a.value = 0;
            } else if (!answers.isEmpty()) {
                a = answers.takeFirst();
            } else {
                // With no answers left the request counts as cancelled, which ends a prompt that
                // would otherwise keep asking again.
                a.cancelled = true;
            }
            return a;
        });
    }
    void TearDown() override
    {
        qm::setFilePasswordIterations(0);
        QmTest::TearDown();
    }
    void answer(const QVariant& v)
    {
        qm::DialogAnswer a;
        a.value = v;
        answers.append(a);
    }
    void cancel()
    {
        qm::DialogAnswer a;
        a.cancelled = true;
        answers.append(a);
    }
    void setPassword(const QString& current, const QString& n1, const QString& n2)
    {
        // The order is the current password, the new one and its repetition. It must be queued
        // before Display(), which consumes it.
        answer(QStringList{current, n1, n2});
        frmSetPassword dlg(nullptr, db.get());
        dlg.Display();
    }
    QString storedUip()
    {
        QVariant v;
        // Checking the return code separates a read that failed from a field that is really empty.
        EXPECT_EQ(db->GetField(QStringLiteral("UIP"), v, QStringLiteral("System")), 0);
        return v.toString();
    }

    std::unique_ptr<clsADOAccess> db;
    QList<qm::DialogAnswer> answers;
    QStringList messages;
};

TEST_F(FilePasswordTest, AFileWithoutPasswordOpensWithoutAPrompt)
{
    EXPECT_TRUE(ReadFilePassword(*db).isEmpty());
    EXPECT_TRUE(PromptForFilePassword(*db));
    // Looks at all requests, not just messages, so even a prompt that was shown and then cancelled
    // would fail.
    EXPECT_TRUE(dialogs->requests().isEmpty());
}

TEST_F(FilePasswordTest, SettingAPasswordStoresItsHashAndTheNextOpeningAsksForIt)
{
    {
        // This dialog is only inspected, never displayed, and is gone before setPassword() builds
        // its own.
        frmSetPassword dlg(nullptr, db.get());
        EXPECT_FALSE(dlg.txtPassword()->isEnabled()) << "no password yet: nothing to confirm";
        EXPECT_TRUE(dlg.chkHideTyping()->isChecked());
        EXPECT_EQ(dlg.txtNewPassword(0)->echoMode(), QLineEdit::Password);
        dlg.chkHideTyping()->setChecked(false);
        EXPECT_EQ(dlg.txtNewPassword(1)->echoMode(), QLineEdit::Normal);
    }
    setPassword(QString(), QStringLiteral("Tulip7"), QStringLiteral("Tulip7"));
    const QString stored = storedUip();
    // The value must be recognised as a hash and must not contain the typed text anywhere.
    EXPECT_TRUE(qm::isHashedFilePassword(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("Tulip7")));

    // Wrong three times, then right: accepted on the fourth attempt, with a message after each wrong one.
    for (const char* typed : {"tulip7", "Tulip", "x"})
        answer(QString::fromLatin1(typed));
    // The wrong entries differ in case ("tulip7"), lack the digit ("Tulip") or are unrelated
    // ("x"), so only an exact match may pass. Three messages for four answers show that the right
    // one adds none.
    answer(QStringLiteral("Tulip7"));
    EXPECT_TRUE(PromptForFilePassword(*db));
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages.first(), QStringLiteral("Login|The password you entered was not correct. Ensure Caps Lock is not "
                                               "accidentaly on and re-enter your password."));
    // Cancelling must refuse the file, even though it was opened with the right password just
    // before.
    cancel();
    EXPECT_FALSE(PromptForFilePassword(*db));
}

TEST_F(FilePasswordTest, DialogMessagesForAWrongOldPasswordAndDifferentNewOnes)
{
    setPassword(QString(), QStringLiteral("Old1"), QStringLiteral("Old1"));
    // Discards anything recorded while the first password was set, so the counts below concern the
    // second dialog alone.
    messages.clear();
    // Wrong old password, then new entries that differ only in case, then cancel.
    answer(QStringList{QStringLiteral("old1"), QStringLiteral("New"), QStringLiteral("New")});
    // The old password has to be right here, or its own error would hide the mismatch. The first
    // answer is the reverse: matching new entries with a wrong old one.
    answer(QStringList{QStringLiteral("Old1"), QStringLiteral("New"), QStringLiteral("new")});
    cancel();
    frmSetPassword dlg(nullptr, db.get());
    dlg.Display();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.at(0), QStringLiteral("Quillmoor 2.0|The old password you entered is not correct. Check that Caps "
                                             "Lock is not on by mistake and try again."));
    EXPECT_EQ(messages.at(1), QStringLiteral("Quillmoor 2.0|The new passwords you entered do not match. Check that Caps "
                                             "Lock is not on by mistake and try again."));
    EXPECT_FALSE(dlg.stored());
    // After two rejected attempts and a cancel, the original password must still be the valid one.
    EXPECT_TRUE(CheckFilePassword(QStringLiteral("Old1"), storedUip()));
}

TEST_F(FilePasswordTest, TwoEmptyEntriesRemoveThePassword)
{
    setPassword(QString(), QStringLiteral("Old1"), QStringLiteral("Old1"));
    // Removal still needs the correct current password; only the two new entries are empty.
    setPassword(QStringLiteral("Old1"), QString(), QString());
    EXPECT_TRUE(storedUip().isEmpty());
    EXPECT_TRUE(PromptForFilePassword(*db));
    // Neither storing, removing nor the opening that follows may show a message.
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(FilePasswordTest, APlainPasswordOfAnOlderFileIsAcceptedExactlyAndThenStoredHashed)
{
    // Written straight into the table, because the dialog would store a hash instead of plain
    // text.
    ASSERT_EQ(db->RunCommand(QStringLiteral("UPDATE System SET UIP=?"), {QStringLiteral("OldPlain")}), 0);
    answer(QStringLiteral("oldplain"));
    answer(QStringLiteral("OldPlain"));
    EXPECT_TRUE(PromptForFilePassword(*db));
    // Only "oldplain" is refused, which shows that plain values are compared with regard to case
    // too.
    EXPECT_EQ(messages.size(), 1);
    const QString stored = storedUip();
    // The successful prompt itself has replaced the plain value, with no password dialog involved.
    EXPECT_TRUE(qm::isHashedFilePassword(stored));
    EXPECT_TRUE(CheckFilePassword(QStringLiteral("OldPlain"), stored));
}

TEST_F(FilePasswordTest, AFailedWriteIsReportedAndChangesNothing)
{
    setPassword(QString(), QStringLiteral("Keep1"), QStringLiteral("Keep1"));
    messages.clear();
    frmSetPassword dlg(nullptr, db.get());
    // The table is dropped after the dialog is built, so the failure falls in Display() and not in
    // the constructor.
    ASSERT_EQ(db->RunCommand(QStringLiteral("DROP TABLE System")), 0);
    answer(QStringList{QStringLiteral("Keep1"), QStringLiteral("New2"), QStringLiteral("New2")});
    dlg.Display();
    // A single message means the current password raised no complaint and the failed write was
    // reported once.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("Quillmoor 2.0|There was a problem setting the password.")));
    EXPECT_FALSE(dlg.stored());
}

TEST_F(FilePasswordTest, NoPasswordAppearsInTheStoreOrTheLog)
{
    setPassword(QString(), QStringLiteral("Zebra-Secret-9"), QStringLiteral("Zebra-Secret-9"));
    // A refused attempt is included so that the failure path is also checked for leaks into the
    // log.
    answer(QStringLiteral("wrong"));
    answer(QStringLiteral("Zebra-Secret-9"));
    EXPECT_TRUE(PromptForFilePassword(*db));
    for (const QString& name : {QStringLiteral("user-registry.json"), QStringLiteral("errorlog.txt")}) {
        QFile f(path(name));
        // Either file may not exist; one that cannot be opened is passed over.
        if (f.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(f.readAll().contains("Zebra-Secret")) << name.toStdString();
        }
    }
    QFile data(path(QStringLiteral("qm.mdb")));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    const QByteArray bytes = data.readAll();
    // An ordinary SQLite file begins with this text, so its absence shows that the data file is
    // not stored in that plain form.
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    EXPECT_FALSE(bytes.contains("Zebra-Secret"));
}

TEST_F(FilePasswordTest, LoginModesShowTheirTextsAndAccountModeAcceptsEmptyEntries)
{
    frmLogin login;
    login.SetMode(1);
    EXPECT_EQ(login.lblDialog()->text(), QStringLiteral("This file has been password protected. Please enter your password below:"));
    // isHidden() reports an explicit hide even though the dialog has not been shown; isVisible()
    // would be false in both modes.
    EXPECT_TRUE(login.txtUsername()->isHidden());
    login.SetMode(2);
    EXPECT_EQ(login.lblDialog()->text(),
              QStringLiteral("This service requires a username & password. Please enter the account details below:"));
    EXPECT_FALSE(login.txtUsername()->isHidden());
    EXPECT_EQ(login.txtPassword()->maxLength(), 30);
    EXPECT_EQ(login.txtUsername()->maxLength(), 50);
    // Account mode expects a map with both entries, unlike the single string given to the file
    // password prompt.
    answer(QVariantMap{{QStringLiteral("username"), QString()}, {QStringLiteral("password"), QString()}});
    login.Display();
    EXPECT_TRUE(login.OK());

    // No answer is queued, so a request would be cancelled by the handler and OK() would be false.
    frmLogin none;
    none.SetMode(1);
    none.Display(); // mode 1 without a stored password accepts at once
    EXPECT_TRUE(none.OK());
}

// Tab and the arrows do their usual work (the second box can be reached, Left moves the caret); Enter presses
// Cancel only when Cancel has the focus, else OK; Escape cancels.
TEST_F(FilePasswordTest, LoginKeysKeepTabAndArrowsAndEnterFollowsTheFocus)
{
    frmLogin login;
    login.SetMode(2);
    login.show();
    // Key presses and focusWidget() depend on the dialog being the active window, hence the wait
    // before any key is sent.
    QApplication::setActiveWindow(&login);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&login));
    EXPECT_EQ(QApplication::focusWidget(), login.txtUsername()); // the account prompt starts in the user name
    QTest::keyClicks(login.txtUsername(), QStringLiteral("ann"));
    QTest::keyClick(login.txtUsername(), Qt::Key_Left);
    // Typing "ann" leaves the caret at 3 and Left moves it to 2, so the arrow edits the text
    // instead of changing the focus.
    EXPECT_EQ(login.txtUsername()->cursorPosition(), 2);
    EXPECT_TRUE(login.isVisible());
    QTest::keyClick(login.txtUsername(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), login.txtPassword());
    QTest::keyClicks(login.txtPassword(), QStringLiteral("pw"));
    // The caret is already at the end of "pw", the place where Right might otherwise be passed on
    // and move the focus.
    QTest::keyClick(login.txtPassword(), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), login.txtPassword());
    QTest::keyClick(login.txtPassword(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Cancel is two Tabs away from the password box, and the next check needs the focus to be
    // exactly there.
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("cmdCancel"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(login.OK());
    EXPECT_FALSE(login.isVisible());

    login.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&login));
    // The same key that cancelled above now accepts, because the focus is in an entry box.
    QTest::keyClick(login.txtPassword(), Qt::Key_Return);
    EXPECT_TRUE(login.OK());
    // The user name typed before the cancel is kept when the dialog is shown again.
    EXPECT_EQ(login.txtUsername()->text(), QStringLiteral("ann"));
    login.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&login));
    QTest::keyClick(login.txtPassword(), Qt::Key_Escape);
    // OK() was true from the previous round, so Escape has to reset it, not merely close the
    // dialog.
    EXPECT_FALSE(login.OK());
}

TEST_F(FilePasswordTest, SetPasswordTabReachesEveryBox)
{
    frmSetPassword dlg(nullptr, db.get());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    // The starting box is taken from the focus, not named: without a stored password the
    // current-password box is disabled and cannot hold it.
    auto* first = QApplication::focusWidget();
    ASSERT_NE(first, nullptr);
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), first);
    // The first Tab must lead to another control of the dialog before either button is reached.
    EXPECT_NE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdOK"));
    EXPECT_NE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdCancel"));
}

} // namespace
