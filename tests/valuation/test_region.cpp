// Revaluation by region against a local server: the reply, the guard against applying figures twice, the
// service's error lines and new login, a silent server, the typed figure with its checks, cancel and failure,
// and the dialog's controls; implausible figures, the account over https only, a slow server and log lines.
#include "valuationtest.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QUrlQuery>

#include "clsrevalbyregion.h"
#include "controls/vbuflattextbutton.h"
#include "frmrevaluebyregion.h"
#include "qmglobal.h"
#include "registry.h"

using qm::test::LocalHttpServer;
using qm::test::ValuationTest;

namespace {

// The regional download sends the account's password: its service is always https.
constexpr LocalHttpServer::Mode kTls = LocalHttpServer::Mode::Tls;

const QByteArray kReply = "\"#FILEDATE\",\"\",\"01/03/2024\"\r\n\"' comment\"\r\n\r\n\"R\",\"36\",\"West Yorkshire\",\"0.05\"\r\n";

// Gives the tests four properties, a scripted answer for each kind of dialog and a record of what
// was asked. A test usually names its server with useServer, queues answers with answer, runs the
// revaluation through start, and then compares property values, transactions and the stored date.
class RegionTest : public ValuationTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines after it already use the database and the
        // dialogs it provides.
        ValuationTest::SetUp();
        // Without this the client would reject the local server's certificate, and the https tests
        // would fail before a reply is read.
        LocalHttpServer::trustTestCertificate();
        // The key has to exist before useServer writes its values under it.
        ASSERT_EQ(CreateRegKey(qm::kProgramRegistryKey), 0);
        addProperty(1, QStringLiteral("One"), 100000, 11, QStringLiteral("West Yorkshire"), 36);
        addProperty(2, QStringLiteral("Two"), 200000, 12, QStringLiteral("West Yorkshire"), 36);
        addProperty(3, QStringLiteral("Three"), 150000, 13, QStringLiteral("West Yorkshire"), 36);
        // Has the same region name but country 12, so it changes only if a run matches on the
        // region and ignores the country.
        addProperty(4, QStringLiteral("Elsewhere"), 100000, 14, QStringLiteral("West Yorkshire"), 12);
        // Every dialog is answered from its own queue; unqueued ones get their default.
        dialogs->setHandler([this](const qm::DialogRequest& r) {
            // Recorded before onAsk runs, so a callback already finds the current request at the
            // end of the list.
            asked << r;
            if (onAsk)
                onAsk(r);
            qm::DialogAnswer a;
            // Answers of one kind are used oldest first. Kinds do not share a queue, so a message
            // box between two showings of the form does not use up the form's next answer.
            if (!answers[r.kind].isEmpty()) {
                a = answers[r.kind].takeFirst();
            } else {
                a.value = r.defaultAnswer;
                // A dialog with neither a queued answer nor a default counts as cancelled, so an
                // unexpected one cannot wait for input and hang the test.
                a.cancelled = !r.defaultAnswer.isValid();
            }
            return a;
        });
    }
    // Writes the settings that Start reads, so it must be called before start. Both are stored as
    // text, and the time-out is in seconds.
    void useServer(const LocalHttpServer& server, int timeoutSeconds = 5)
    {
        SaveRegValue(qm::kProgramRegistryKey, QStringLiteral("WebServiceBaseAddress"), server.baseUrl(), REG_SZ);
        SaveRegValue(qm::kProgramRegistryKey, QStringLiteral("WebRequestTimeout"), QString::number(timeoutSeconds), REG_SZ);
    }
    // Queues one answer for the next dialog of this kind. For the form, an empty map means OK with
    // the controls as they stand, and a filled one sets the named controls first.
    void answer(const QString& kind, const QVariant& value)
    {
        qm::DialogAnswer a;
        a.value = value;
        answers[kind].append(a);
    }
    // Runs one revaluation for country 36 on a new object. The user and password go in and come
    // back through the same references, so a new login is visible to the test. Whatever the
    // outcome, it also checks that the data-access object was released and no recordset was left
    // open.
    int start(QString& user, QString& password, int* number = nullptr, QString* description = nullptr)
    {
        clsRevalByRegion run;
        run.setDBAccess(&db);
        // The caller's number is passed in, so a test can tell a trio that was left alone from one
        // that was filled.
        int n = number ? *number : 0;
        QString source, text;
        const int status = run.Start(user, password, 36, true, n, source, text);
        // Copied now because the object ends with this function.
        revalued = run.ItemsRevalued();
        EXPECT_EQ(run.DBAccess(), nullptr);
        EXPECT_EQ(db.CurrentRecordset(), 0);
        if (number)
            *number = n;
        if (description)
            *description = text;
        return status;
    }
    // Returns an invalid date when none is stored, so tests can ask isValid.
    QDate storedDate()
    {
        const QVariant v = scalar(QStringLiteral("SELECT LastRegionValuationDate FROM tblSettings"));
        // Zero has to be caught as well as null: as an OLE date it would read as 30 December 1899,
        // a valid date.
        return v.isNull() || v.toDouble() == 0 ? QDate() : qm::fromOleDate(v.toDouble()).date();
    }

    // Waiting answers by dialog kind, oldest first. What a test leaves unused stays for its next
    // start.
    QMap<QString, QList<qm::DialogAnswer>> answers;
    // Optional hook, called while the dialog is open and before its answer is given.
    std::function<void(const qm::DialogRequest&)> onAsk;
    // Grows over several starts in one test, so tests that index from the front clear it first.
    QList<qm::DialogRequest> asked;
    int revalued = 0;
};

} // namespace

// Applies a download, then offers the same one again. The stored date recognises the repeat, and
// answering No leaves values, transactions and date as they were.
TEST_F(RegionTest, DownloadedFiguresApplyOnceAndTheDateGuardsThem)
{
    // United States settings read 01/03/2024 as 3 January. The date stored below must still be 1
    // March, so parsing may not follow the locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    LocalHttpServer server([](const LocalHttpServer::Request&) { return LocalHttpServer::Reply{200, kReply}; }, kTls);
    useServer(server);
    QString user = QStringLiteral("ann"), password = QStringLiteral("secret");
    answer(QStringLiteral("frmRevalueByRegion"), QVariantMap());
    ASSERT_EQ(start(user, password), 0);
    EXPECT_EQ(revalued, 3);
    EXPECT_DOUBLE_EQ(propertyValue(1), 105000);
    EXPECT_DOUBLE_EQ(propertyValue(2), 210000);
    EXPECT_DOUBLE_EQ(propertyValue(3), 157500);
    EXPECT_DOUBLE_EQ(propertyValue(4), 100000);
    // One transaction for each revalued property; the property in country 12 gets none.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tblTransactions WHERE Type=6 AND CategoryID=435 AND "
                                    "CounterpartyID=-1 AND SubcategoryID=-1")).toInt(), 3);
    EXPECT_EQ(storedDate(), QDate(2024, 3, 1));
    ASSERT_EQ(server.requests().size(), 1);
    const QUrlQuery query(QUrl(server.requests().first().target).query());
    EXPECT_TRUE(server.requests().first().target.startsWith(QStringLiteral("/download/regions.php?")));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("username")), QStringLiteral("ann"));

    // The same figures again: the question, and No changes nothing.
    answer(QStringLiteral("frmRevalueByRegion"), QVariantMap());
    // 7 is the No button. Declining ends with status 0, not with the 4 of a cancel.
    answer(QStringLiteral("frmMessageYesNo"), 7);
    ASSERT_EQ(start(user, password), 0);
    const qm::DialogRequest question = asked.last();
    EXPECT_EQ(question.title, QStringLiteral("Update already applied?"));
    EXPECT_EQ(question.text, QStringLiteral("The data you are about to apply appears to have been applied before.\n\nProceed anyway?"));
    EXPECT_DOUBLE_EQ(propertyValue(1), 105000);
    EXPECT_EQ(rowCount(QStringLiteral("tblTransactions")), 3);
    EXPECT_EQ(storedDate(), QDate(2024, 3, 1));
}

// useServer is not called, so the address setting is missing. The run must stop before asking for
// a login, although user and password are empty.
TEST_F(RegionTest, WithoutAServiceAddressTheDownloadSaysItIsNotSetUpAndAsksNothing)
{
    // A shipped installation names no service: the download is not set up, and says which setting turns it on.
    QString user, password;
    answer(QStringLiteral("frmRevalueByRegion"), QVariantMap());
    EXPECT_EQ(start(user, password), 4) << "ended like a cancel: no second failure box";
    QStringList kinds;
    for (const auto& r : asked)
        kinds << r.kind;
    // Comparing the whole list also catches an extra box, which looking at the last request alone
    // would miss.
    ASSERT_EQ(kinds, (QStringList{QStringLiteral("frmRevalueByRegion"), QStringLiteral("frmMessageOK")})) << "no login, no other box";
    EXPECT_EQ(asked.last().title, QStringLiteral("Service not set up"));
    EXPECT_TRUE(asked.last().text.startsWith(QStringLiteral("The download of regional figures is not set up in this installation")));
    EXPECT_TRUE(asked.last().text.contains(QStringLiteral("\"WebServiceBaseAddress\"")));
    EXPECT_TRUE(asked.last().text.contains(QStringLiteral("installation-registry.json")));
    // The setting's name is logged too, so the cause can be found after the box is closed.
    EXPECT_TRUE(errorLogLines().join('\n').contains(QStringLiteral("WebServiceBaseAddress")));
    EXPECT_DOUBLE_EQ(propertyValue(1), 100000);
    EXPECT_EQ(rowCount(QStringLiteral("tblTransactions")), 0);
}

// Both replies arrive with HTTP status 200; the failure is carried by the Error line in the body.
// Two boxes follow: the specific reason, then the general download message.
TEST_F(RegionTest, ServiceErrorsFailTheDownload)
{
    const struct {
        QByteArray reply;
        QString title, text;
    } cases[] = {
        {"\"Error\",\"3\"", QStringLiteral("Service temporarily unavailable"),
         QStringLiteral("This service is temporarily unavailable. It could be that the serveris too busy to service the "
                        "request at the moment. Please try again later.")},
        {"\"Error\",\"4\"", QStringLiteral("Service no longer available."), QStringLiteral("This service is no longer available.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        LocalHttpServer server([&](const LocalHttpServer::Request&) { return LocalHttpServer::Reply{200, c.reply}; }, kTls);
        useServer(server);
        // The fixture is shared by the cases, so requests of the previous one are dropped before
        // positions are counted.
        asked.clear();
        answer(QStringLiteral("frmRevalueByRegion"), QVariantMap());
        QString user, password;
        // A value the code would hardly produce itself, so finding it afterwards means the number
        // was not written.
        int number = -5;
        EXPECT_EQ(start(user, password, &number), 1);
        EXPECT_EQ(number, -5); // a failed download leaves the trio alone
        ASSERT_GE(asked.size(), 3);
        // Counted from the end, because the reason and the general message are the last two boxes
        // whatever was asked before them.
        EXPECT_EQ(asked[asked.size() - 2].title, c.title);
        EXPECT_EQ(asked[asked.size() - 2].text, c.text);
        EXPECT_EQ(asked.last().title, QStringLiteral("Error"));
        EXPECT_EQ(asked.last().text, QStringLiteral("There was a problem downloading the information."));
        EXPECT_DOUBLE_EQ(propertyValue(1), 100000);
        EXPECT_EQ(rowCount(QStringLiteral("tblTransactions")), 0);
        EXPECT_FALSE(storedDate().isValid());
    }
}

// Error 2 makes the run ask for a login and download again. The first reply also carries a region
// line with 0.5, to show that what was read before the error is thrown away.
TEST_F(RegionTest, ANewLoginIsSentAndHandedBack)
{
    LocalHttpServer server([](const LocalHttpServer::Request& r) {
        const QUrlQuery q(QUrl(r.target).query());
        return LocalHttpServer::Reply{200, q.queryItemValue(QStringLiteral("username")) == QStringLiteral("bob")
                                               ? kReply
                                               : QByteArray("\"R\",\"36\",\"West Yorkshire\",\"0.5\"\r\n\"Error\",\"2\"")};
    }, kTls);
    useServer(server);
    answer(QStringLiteral("frmRevalueByRegion"), QVariantMap());
    // The password holds characters with a meaning in a URL: a bare & would start a new parameter
    // and a bare # would end the query.
    answer(QStringLiteral("frmLogin"), QVariantMap{{"username", "bob"}, {"password", "pw&1 #"}});
    QString user = QStringLiteral("ann"), password = QStringLiteral("old");
    ASSERT_EQ(start(user, password), 0);
    ASSERT_EQ(server.requests().size(), 2);
    // The match is on the encoded form: & as %26, the space as %20 and # as %23.
    EXPECT_TRUE(server.requests()[1].target.endsWith(QStringLiteral("?username=bob&password=pw%261%20%23")))
        << server.requests()[1].target.toStdString();
    // Handed back through the references, so the caller can use the accepted login from now on.
    EXPECT_EQ(user, QStringLiteral("bob"));
    EXPECT_EQ(password, QStringLiteral("pw&1 #"));
    // Keeping the first reply would give 150000, and applying both 157500.
    EXPECT_DOUBLE_EQ(propertyValue(1), 105000); // applied once, the first reply's region dropped
    EXPECT_EQ(rowCount(QStringLiteral("tblTransactions")), 3);
}

// The account travels in the query string, so an error text that quotes the address would show the
// password. Both the box and the log are checked for it.
TEST_F(RegionTest, ASilentServerFailsWithoutShowingTheQuery)
{
    // The reply is held back for 3000 ms against a time-out of one second.
    LocalHttpServer server([](const LocalHttpServer::Request&) { return LocalHttpServer::Reply{200, kReply, "text/plain", 3000}; }, kTls);
    useServer(server, 1);
    answer(QStringLiteral("frmRevalueByRegion"), QVariantMap());
    QString user = QStringLiteral("ann"), password = QStringLiteral("topsecret");
    EXPECT_EQ(start(user, password), 1);
    ASSERT_GE(asked.size(), 3);
    const qm::DialogRequest failed = asked[asked.size() - 2];
    EXPECT_EQ(failed.title, QStringLiteral("Failed to complete task"));
    EXPECT_FALSE(failed.text.contains(QStringLiteral("topsecret")));
    EXPECT_FALSE(failed.text.contains(QStringLiteral("username")));
    EXPECT_EQ(asked.last().text, QStringLiteral("There was a problem downloading the information."));
    EXPECT_FALSE(errorLogLines().join('\n').contains(QStringLiteral("topsecret")));
    EXPECT_DOUBLE_EQ(propertyValue(1), 100000);
}

// The form is shown three times: with a figure that is not a number, without a region, and
// correct. No server is set up, so a typed figure must work without one. It is a percentage, 10
// for 10 %, whereas a download gives fractions.
TEST_F(RegionTest, ATypedFigureIsCheckedThenAppliedWithoutMovingTheDate)
{
    // The apostrophe would end a quoted SQL string early, so the run succeeds only if the region
    // name is passed on properly.
    addProperty(5, QStringLiteral("Irish"), 1000, 15, QStringLiteral("O'Brien"), 36);
    addProperty(6, QStringLiteral("Irish too"), 2000, 16, QStringLiteral("O'Brien"), 36);
    // A known date is stored first, so that a run which moved or cleared it would be noticed.
    exec(QStringLiteral("UPDATE tblSettings SET LastRegionValuationDate=?"), {QDateTime(QDate(2024, 3, 1), QTime(0, 0))});
    answer(QStringLiteral("frmRevalueByRegion"), QVariantMap{{"optSource/1", true}, {"txtInputDepreciator", "abc"}});
    // The source option is not set again: the form keeps its controls between showings, and each
    // answer changes only those it names.
    answer(QStringLiteral("frmRevalueByRegion"), QVariantMap{{"txtInputDepreciator", "5"}, {"cmbInputRegion", ""}});
    answer(QStringLiteral("frmRevalueByRegion"), QVariantMap{{"txtInputDepreciator", "10"}, {"cmbInputRegion", "O'Brien"}, {"cmbCountry", 36}});
    // What the form shows each time it is asked again after a refused OK.
    QStringList selected, focused;
    // Looks at the real form before the answer is filled in, so it sees what the user would see.
    // One entry per showing is added to both lists, which makes index 1 the state after the first
    // refusal and index 2 after the second.
    onAsk = [&](const qm::DialogRequest& r) {
        if (r.kind != QStringLiteral("frmRevalueByRegion"))
            return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != r.kind)
                continue;
            selected << w->findChild<QLineEdit*>(QStringLiteral("txtInputDepreciator"))->selectedText();
            QWidget* f = w->focusWidget();
            // Focus can sit on an unnamed widget inside a control, so this climbs to the nearest
            // parent that has a name.
            while (f && f->objectName().isEmpty())
                f = f->parentWidget();
            focused << (f ? f->objectName() : QString());
        }
    };
    QString user, password;
    ASSERT_EQ(start(user, password), 0);
    // Form, message, form, message, form: the messages are at 1 and 3.
    ASSERT_GE(asked.size(), 5);
    EXPECT_EQ(asked[1].text, QStringLiteral("The inflation figure specified is invalid."));
    EXPECT_EQ(asked[1].title, QStringLiteral("Error"));
    EXPECT_EQ(asked[3].text, QStringLiteral("You must enter a region to revalue."));
    EXPECT_EQ(asked[3].title, QStringLiteral("Error"));
    ASSERT_EQ(selected.size(), 3);
    EXPECT_EQ(selected[1], QStringLiteral("abc"));
    EXPECT_EQ(focused[2], QStringLiteral("cmbInputRegion"));
    EXPECT_EQ(revalued, 2);
    EXPECT_DOUBLE_EQ(propertyValue(5), 1100);
    EXPECT_DOUBLE_EQ(propertyValue(6), 2200);
    EXPECT_DOUBLE_EQ(propertyValue(1), 100000);
    EXPECT_EQ(storedDate(), QDate(2024, 3, 1));
}

// Two ways of stopping halfway. A cancel keeps the property already done; a database error takes
// back all of its run. Neither stores the file's date, since that would mark figures as applied
// which were not.
TEST_F(RegionTest, CancelKeepsThePropertiesDoneAndAFailureKeepsNothing)
{
    addProperty(5, QStringLiteral("North"), 1000, 15, QStringLiteral("Cumbria"), 36);
    const QByteArray twoRegions = "\"#FILEDATE\",\"\",\"2024-06-01\"\r\n\"R\",\"36\",\"Cumbria\",\"0.1\"\r\n"
                                  "\"R\",\"36\",\"West Yorkshire\",\"0.1\"\r\n";
    LocalHttpServer server([&](const LocalHttpServer::Request&) { return LocalHttpServer::Reply{200, twoRegions}; }, kTls);
    useServer(server);
    QString user, password;
    {
        // Cancel pressed while the first region's progress shows: the next property is not touched.
        qm::test::ProgressWatcher watcher([](frmProcessing* window) {
            // Half is reached after the first of two regions, Cumbria with its single property.
            if (window->complete() == 50)
                window->setCancel(true);
        });
        answer(QStringLiteral("frmRevalueByRegion"), QVariantMap());
        // Calls the class directly because start passes true for the silent argument, and then
        // there would be no progress window to cancel in.
        clsRevalByRegion run;
        run.setDBAccess(&db);
        EXPECT_EQ(run.Start(user, password, 36, false), 4);
    }
    EXPECT_DOUBLE_EQ(propertyValue(5), 1100);
    EXPECT_DOUBLE_EQ(propertyValue(1), 100000);
    EXPECT_EQ(rowCount(QStringLiteral("tblTransactions")), 1);
    EXPECT_FALSE(storedDate().isValid());

    // Account 12 belongs to the second property, so the error comes in the middle of West
    // Yorkshire, after other work may already have been done.
    exec(QStringLiteral("CREATE TRIGGER failSecond BEFORE INSERT ON tblTransactions WHEN NEW.AccountID=12 "
                        "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    answer(QStringLiteral("frmRevalueByRegion"), QVariantMap());
    int number = 0;
    QString description;
    EXPECT_EQ(start(user, password, &number, &description), 1);
    EXPECT_NE(number, 0);
    EXPECT_FALSE(description.isEmpty());
    // Still the value from the cancelled run. Had this run's Cumbria step survived, it would be
    // 1210.
    EXPECT_DOUBLE_EQ(propertyValue(5), 1100);
    EXPECT_DOUBLE_EQ(propertyValue(1), 100000);
    EXPECT_EQ(rowCount(QStringLiteral("tblTransactions")), 1);
    EXPECT_FALSE(storedDate().isValid());
}

// Builds the form without showing it or starting a run, and drives its controls directly.
TEST_F(RegionTest, DialogControlsAndHandlers)
{
    addProperty(5, QStringLiteral("Same county"), 1000, 15, QStringLiteral("west yorkshire"), 36);
    frmRevalueByRegion form;
    // The lists are filled from the database, so access has to be set before RefreshDropdowns.
    form.setMvarDBAccess(&db);
    form.RefreshDropdowns();
    for (const char* name : {"lblPageTitle", "imgDownload", "Label2", "lblLastDataDate", "fraUserSettings", "cmbInputRegion",
                             "cmbCountry", "txtInputDepreciator", "cmdOK", "cmdCancel"})
        EXPECT_NE(form.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Revalue by Region"));
    // The two buttons share one object name and are told apart by their Index property: 0 for the
    // download, 1 for the typed figure.
    const auto options = form.findChildren<QRadioButton*>(QStringLiteral("optSource"));
    ASSERT_EQ(options.size(), 2);
    EXPECT_EQ(options[0]->property("Index").toInt(), 0);
    EXPECT_EQ(options[1]->property("Index").toInt(), 1);
    EXPECT_TRUE(options[0]->isChecked());
    EXPECT_TRUE(options[0]->font().bold());
    auto* frame = form.findChild<QGroupBox*>(QStringLiteral("fraUserSettings"));
    // The typed fields are disabled while the download is chosen; the clicks below check that this
    // and the bold font follow the choice both ways.
    EXPECT_FALSE(frame->isEnabled());
    options[1]->click();
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_TRUE(options[1]->font().bold());
    EXPECT_FALSE(options[0]->font().bold());
    options[0]->click();
    EXPECT_FALSE(frame->isEnabled());

    auto* regions = form.findChild<QComboBox*>(QStringLiteral("cmbInputRegion"));
    EXPECT_EQ(regions->count(), 1); // one county, whatever its letter case
    EXPECT_EQ(regions->currentText(), QString());
    EXPECT_EQ(form.findChild<QComboBox*>(QStringLiteral("cmbCountry"))->currentIndex(), 1);

    auto* label = form.findChild<QLabel*>(QStringLiteral("lblLastDataDate"));
    // An invalid date stands for no download so far and must give a sentence of its own, not an
    // empty date.
    form.setLastDataDate(QDate());
    EXPECT_EQ(label->text(), QStringLiteral("No downloads have ever been used before"));
    form.setLastDataDate(QDate(2024, 3, 1));
    EXPECT_EQ(label->text(), QStringLiteral("Last downloaded data was dated 01 Mar 2024"));

    emit form.cmdCancel()->Click();
    EXPECT_TRUE(form.UserCancel());
}

// A reply with one implausible line is refused as a whole, even though its other regions are fine.
// The message names the line and the reason, and the values, transactions and date stay untouched.
TEST_F(RegionTest, ImplausibleFiguresAreRefusedWholeAndSayWhy)
{
    QByteArray tooMany = "\"#FILEDATE\",\"\",\"01/03/2024\"\r\n";
    // Counting from 0 to 5000 gives 5,001 lines, one more than the limit, with figures and names
    // that are acceptable in themselves.
    for (int i = 0; i < 5001; ++i)
        tooMany += "\"R\",\"36\",\"County " + QByteArray::number(i) + "\",\"0.01\"\r\n";
    // Each reply starts with a region that is fine, so a reply applied in part would show.
    const QByteArray good = "\"#FILEDATE\",\"\",\"01/03/2024\"\r\n\"R\",\"36\",\"West Yorkshire\",\"0.05\"\r\n";
    const struct {
        QByteArray reply;
        QString why;
    } cases[] = {
        {good + "\"R\",\"36\",\"\",\"0.05\"\r\n", QStringLiteral("line 3 names no region")},
        {good + "\"R\",\"36\",\"Cumbria\",\"-5\"\r\n",
         QStringLiteral("line 3 (\"Cumbria\"): a change of -500 % lies outside the range of -50 % to +100 %")},
        {good + "\"R\",\"36\",\"Cumbria\",\"1e308\"\r\n",
         QStringLiteral("line 3 (\"Cumbria\"): a change of 1e+308 (as a fraction) lies outside the range of -50 % to +100 %")},
        {good + "\"R\",\"36\",\"west yorkshire\",\"0.05\"\r\n", QStringLiteral("line 3 names \"west yorkshire\" a second time")},
        {tooMany, QStringLiteral("the reply holds 5,001 region lines, more than the 5,000 a reply may hold")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why.toStdString());
        LocalHttpServer server([&](const LocalHttpServer::Request&) { return LocalHttpServer::Reply{200, c.reply}; }, kTls);
        useServer(server);
        asked.clear();
        answer(QStringLiteral("frmRevalueByRegion"), QVariantMap());
        QString user = QStringLiteral("ann"), password = QStringLiteral("secret");
        EXPECT_EQ(start(user, password), 1);
        ASSERT_GE(asked.size(), 3);
        EXPECT_EQ(asked[asked.size() - 2].title, QStringLiteral("Figures not applied"));
        EXPECT_EQ(asked[asked.size() - 2].text,
                  QStringLiteral("The downloaded regional figures were not applied, because ") + c.why + QStringLiteral(". No value was changed."));
        EXPECT_EQ(revalued, 0);
        EXPECT_DOUBLE_EQ(propertyValue(1), 100000);
        EXPECT_EQ(rowCount(QStringLiteral("tblTransactions")), 0);
        EXPECT_FALSE(storedDate().isValid());
    }
    // Covers all five replies together, so the 5,001-line one cannot have been written out line by
    // line.
    EXPECT_LT(errorLogLines().size(), 20) << "a refused reply's lines are not logged one by one";

    // A typed figure outside the range is refused by the dialog, with the reason.
    answer(QStringLiteral("frmRevalueByRegion"), QVariantMap{{"optSource/1", true}, {"txtInputDepreciator", "-500"},
                                                              {"cmbInputRegion", "West Yorkshire"}, {"cmbCountry", 36}});
    // Only the figure changes; option, region and country remain from the refused attempt. -50
    // lies exactly on the limit and is accepted, which halves 100000.
    answer(QStringLiteral("frmRevalueByRegion"), QVariantMap{{"txtInputDepreciator", "-50"}});
    asked.clear();
    QString user, password;
    ASSERT_EQ(start(user, password), 0);
    ASSERT_GE(asked.size(), 2);
    EXPECT_EQ(asked[1].text, QStringLiteral("The inflation figure specified is invalid: a change of -500 % lies outside the range of -50 % to +100 %."));
    EXPECT_DOUBLE_EQ(propertyValue(1), 50000);
}

// Follows the password through three servers: one without https, one that repeats it in the status
// line, and one that repeats it in the data. It may be sent only to the latter two and may not
// turn up in a box or in the log.
TEST_F(RegionTest, ThePasswordTravelsOverHttpsOnlyAndIsNeverShown)
{
    // A plain http service gets nothing.
    LocalHttpServer plain([](const LocalHttpServer::Request&) { return LocalHttpServer::Reply{200, kReply}; });
    useServer(plain);
    answer(QStringLiteral("frmRevalueByRegion"), QVariantMap());
    QString user = QStringLiteral("ann"), password = QStringLiteral("Pw4-topsecret");
    EXPECT_EQ(start(user, password), 1);
    // Checking the message alone would not do: the refusal has to come before anything is sent.
    EXPECT_TRUE(plain.requests().isEmpty());
    ASSERT_GE(asked.size(), 3);
    EXPECT_EQ(asked[asked.size() - 2].title, QStringLiteral("Failed to complete task"));
    EXPECT_EQ(asked[asked.size() - 2].text,
              QStringLiteral("The regional figures were not downloaded: the service's address (") + plain.baseUrl() +
                  QStringLiteral(") is not a secure https address, and your account's password is only sent over https."));

    // A server that puts the password in its reason phrase or in a line it sends back: neither is shown or logged.
    LocalHttpServer echo([](const LocalHttpServer::Request& r) {
        // Fully decoded, so the server returns the password exactly as typed and the search for it
        // below is meaningful.
        const QString pw = QUrlQuery(QUrl(r.target).query()).queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded);
        LocalHttpServer::Reply reply{401, "denied"};
        reply.reason = "Bad password " + pw.toUtf8();
        return reply;
    }, kTls);
    useServer(echo);
    asked.clear();
    answer(QStringLiteral("frmRevalueByRegion"), QVariantMap());
    EXPECT_EQ(start(user, password), 1);
    ASSERT_EQ(echo.requests().size(), 1);
    ASSERT_GE(asked.size(), 3);
    // Only the status code is shown, since the reason phrase is text chosen by the server.
    EXPECT_EQ(asked[asked.size() - 2].text, QStringLiteral("The server answered 401"));
    LocalHttpServer lines([](const LocalHttpServer::Request& r) {
        const QByteArray pw = QUrlQuery(QUrl(r.target).query()).queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded).toUtf8();
        // The password stands in for a region name, and n/a is not a number, so this line is one
        // that would be skipped and logged.
        return LocalHttpServer::Reply{200, kReply + "\"R\",\"36\",\"" + pw + "\",\"n/a\"\r\n"};
    }, kTls);
    useServer(lines);
    answer(QStringLiteral("frmRevalueByRegion"), QVariantMap());
    // A line that cannot be read does not fail the download; the valid region is still applied.
    EXPECT_EQ(start(user, password), 0);
    EXPECT_DOUBLE_EQ(propertyValue(1), 105000);
    // The list was last cleared before the 401 server, so this covers the boxes of both replies.
    for (const qm::DialogRequest& r : asked)
        EXPECT_FALSE(r.text.contains(QStringLiteral("topsecret"))) << r.text.toStdString();
    const QString log = errorLogLines().join(QLatin1Char('\n'));
    EXPECT_FALSE(log.contains(QStringLiteral("topsecret"))) << log.toStdString();
    // The log still gives the line number, so the bad line can be found without its content being
    // written.
    EXPECT_TRUE(log.contains(QStringLiteral("line 5: not shown"))) << log.toStdString();
}

// Data keeps arriving, so a limit on silence alone would never end this request. The time-out has
// to cover the request as a whole.
TEST_F(RegionTest, ASlowServerTimesOutAtItsTimeOutAndSaysSo)
{
    // One byte at a time: no pause is long enough for the transfer time-out, the whole is too slow.
    LocalHttpServer server([](const LocalHttpServer::Request&) {
        LocalHttpServer::Reply reply{200, kReply};
        reply.reason = "OK";
        // At one byte every 200 ms the 78 bytes of the reply would need more than 15 seconds,
        // against a time-out of one.
        reply.trickleMs = 200;
        return reply;
    }, kTls);
    useServer(server, 1);
    answer(QStringLiteral("frmRevalueByRegion"), QVariantMap());
    QString user = QStringLiteral("ann"), password = QStringLiteral("secret");
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(start(user, password), 1);
    // Leaves room for a busy machine above the one second, yet stays far below the time the full
    // reply would take.
    EXPECT_LT(clock.elapsed(), 4500) << "the deadline counts from the request's start";
    ASSERT_GE(asked.size(), 3);
    EXPECT_EQ(asked[asked.size() - 2].text, QStringLiteral("The service did not answer in time."));
    EXPECT_DOUBLE_EQ(propertyValue(1), 100000);
}

// A skipped line is text from outside that ends up in the log. Raw, its escape sequence could act
// on a terminal that displays the file, and its lone carriage return could make the rest look like
// a separate entry.
TEST_F(RegionTest, SkippedLinesAreLoggedWithTheirControlCharactersShown)
{
    LocalHttpServer server([](const LocalHttpServer::Request&) {
        return LocalHttpServer::Reply{200, kReply + "\"R\",\"36\",\"Evil\x1b[2J\rforged\",\"x\x07\"\r\n"};
    }, kTls);
    useServer(server);
    answer(QStringLiteral("frmRevalueByRegion"), QVariantMap());
    QString user = QStringLiteral("ann"), password = QStringLiteral("secret");
    EXPECT_EQ(start(user, password), 0);
    QFile log(path(QStringLiteral("errorlog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Read as bytes without text mode, so carriage returns are not translated away before they are
    // counted.
    const QByteArray bytes = log.readAll();
    EXPECT_FALSE(bytes.contains('\x1b'));
    EXPECT_FALSE(bytes.contains('\x07'));
    // A carriage return is allowed only as part of a line end, so the one sent inside the region
    // name would upset the balance.
    EXPECT_EQ(bytes.count('\r'), bytes.count('\n'));
    // The fields are logged without their quotes and joined by commas, with control characters
    // written as visible escapes.
    EXPECT_TRUE(bytes.contains("line 5: R,36,Evil\\x1B[2J\\rforged,x\\x07")) << bytes.toStdString();
}
