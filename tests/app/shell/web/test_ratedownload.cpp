// The exchange-rate download against a local server: reply grammar, error lines, the account and failures.
#include "qmtest.h"

#include <QElapsedTimer>

#include "network/httpget.h"
#include "web/ratedownload.h"

#include <QUrlQuery>

using namespace qm::shell;
using namespace qm::test;

namespace {

// Runs DownloadExchangeRates against a local HTTP server that plays the service, with a host that
// records what the download asks of it. The request goes through the real HTTP client, and the
// tests then compare the outcome, the stored rates, the messages and the settings. The settings
// object is both input and output: the account goes out with the request, and the provider's
// details or a newly entered account come back in it. Error 2 in a reply makes the download ask
// the host for an account and try again. The last test calls the reply splitter and the number
// parsers directly.
struct Stored {
    QString iso, description, symbol;
    double rate;
    int id;
};

// A host that records what the download does and fetches through the real HTTP client.
class RecordingHost : public RateDownloadHost {
public:
    bool httpGet(const QString& url, QString& reply, QString& errorText) override
    {
        urls.append(url);
        return qm::HttpGetText(url, reply, errorText, 3000);
    }
    int updateCurrency(const QString& iso, const QString& d, double rate, const QString& symbol, int id) override
    {
        // A currency without a code is refused with a non-zero result and leaves no entry, so
        // stored holds just the accepted ones.
        if (iso.isEmpty())
            return 3;
        stored.append({iso, d, symbol, rate, id});
        return 0;
    }
    // Hands out the queued accounts in order. An empty queue plays the user who cancels: the
    // result is false and both arguments stay as they were.
    bool promptForAccount(QString& user, QString& password) override
    {
        ++prompts;
        // Noted before the name is overwritten, so promptedWith shows what the prompt was opened
        // with and not what was entered.
        promptedWith.append(user);
        if (accounts.isEmpty())
            return false;
        const auto a = accounts.takeFirst();
        user = a.first;
        password = a.second;
        return true;
    }
    // Title and text are joined by a bar, so one comparison covers both.
    void showMessage(const QString& title, const QString& text) override { messages.append(title + QStringLiteral("|") + text); }
    // Questions land in the same list as plain messages, so a test that counts messages counts
    // them too. The answer is yes unless a test changes the field.
    bool askYesNo(const QString& title, const QString& text) override
    {
        messages.append(title + QStringLiteral("|") + text);
        return yes;
    }
    // The page follows the bar, so an entry such as "<renew>|" stands for a target with an empty
    // page.
    void showHomeWebPage(const QString& target, const QString& page) override { homePages.append(target + QStringLiteral("|") + page); }
    void showProgress(const QString& status) override { progressStatus = status; progressShown = true; }
    void hideProgress() override { progressShown = false; }
    // Each value is kept and not just the latest, which lets a test compare the steps and their
    // order.
    void setProgress(int p) override { progress.append(p); }
    void closeProgress() override { progressShown = false; }
    void setMainWindowEnabled(bool enabled) override { mainEnabled = enabled; }

    QStringList urls, messages, homePages, promptedWith;
    QList<Stored> stored;
    QList<int> progress;
    QList<QPair<QString, QString>> accounts;
    QString progressStatus;
    bool progressShown = false, mainEnabled = true, yes = true;
    int prompts = 0;
};

// Sets the body alone; the other parts of the reply keep their defaults.
LocalHttpServer::Reply text(const QByteArray& body)
{
    LocalHttpServer::Reply r;
    r.body = body;
    return r;
}

} // namespace

class RateDownloadTest : public QmTest {};

TEST_F(RateDownloadTest, WithoutAServiceAddressItSaysSoAndAsksNothing)
{
    RecordingHost host;
    RateDownloadSettings settings{QString(), QString(), QStringLiteral("Old provider"), QString()};
    const RateDownloadOutcome outcome = DownloadExchangeRates(host, QString(), settings);
    EXPECT_EQ(outcome.kind, RateDownloadOutcome::Kind::NotSetUp);
    EXPECT_TRUE(host.urls.isEmpty());
    EXPECT_EQ(host.prompts, 0);
    EXPECT_TRUE(host.progressStatus.isEmpty()) << "no progress box";
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].startsWith(QStringLiteral("Service not set up|The exchange-rate download is not set up")));
    EXPECT_TRUE(host.messages[0].contains(QStringLiteral("\"WebServiceBaseAddress\"")));
    EXPECT_TRUE(host.mainEnabled);
    // No reply was read, so the provider name from before the call has to survive.
    EXPECT_EQ(settings.providerName, QStringLiteral("Old provider"));
    // The missing setting is named in the log as well as in the box.
    EXPECT_TRUE(errorLogLines().join(QLatin1Char('\n')).contains(QStringLiteral("WebServiceBaseAddress")));
}

TEST_F(RateDownloadTest, ProviderAndCurrencyLinesAreStoredWhateverTheLocale)
{
    // German writes the decimal sign as a comma. A rate parsed with the default locale would not
    // turn "0.79" into 0.79, so this shows that the parser goes its own way.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    LocalHttpServer server([](const auto&) {
        return text("\"#CURRENCYPROVIDERNAME\",\"Bank of \"\"Somewhere\"\"\"\r\n"
                    "\"#CURRENCYPROVIDERURL\",\"https://bank.example/rates\"\r\n"
                    "'a comment\r\n"
                    "\"#OTHER\",\"x\"\r\n"
                    "\"GBP\",\"British Pound\",\"0.79\",\"\xC2\xA3\",\"24\"\r\n");
    });
    RecordingHost host;
    RateDownloadSettings settings;
    const auto outcome = DownloadExchangeRates(host, server.baseUrl(), settings);
    EXPECT_EQ(outcome.kind, RateDownloadOutcome::Kind::Finished);
    ASSERT_EQ(host.stored.size(), 1);
    EXPECT_EQ(host.stored[0].iso, QStringLiteral("GBP"));
    EXPECT_DOUBLE_EQ(host.stored[0].rate, 0.79);
    // The two bytes C2 A3 are the UTF-8 form of the pound sign. One character here shows that the
    // reply was decoded as UTF-8 and not byte by byte.
    EXPECT_EQ(host.stored[0].symbol, QStringLiteral("\u00a3"));
    EXPECT_EQ(host.stored[0].id, 24);
    // Doubled quotes inside a field vanish altogether and are not reduced to one: "Bank of
    // ""Somewhere""" arrives without any quotes.
    EXPECT_EQ(settings.providerName, QStringLiteral("Bank of Somewhere"));
    EXPECT_EQ(settings.providerUrl, QStringLiteral("https://bank.example/rates"));
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("Finished|The exchange rate update completed successfully.")});
    // Comment and provider lines do not move the bar; the currency line and the empty last line do.
    EXPECT_EQ(host.progress, (QList<int>{80, 100}));
    EXPECT_EQ(host.progressStatus, QStringLiteral("Downloading latest currency rates..."));
    EXPECT_TRUE(host.mainEnabled);
    EXPECT_FALSE(host.progressShown);
    // With no account set, both parameters are still sent, only empty. Using value(0) gives an
    // empty request, and so a plain failure, if nothing reached the server.
    EXPECT_TRUE(server.requests().value(0).target.startsWith(QStringLiteral("/download/lexrates.php?username=&password=")));
}

TEST_F(RateDownloadTest, AccountTravelsWholeAndLoginErrorAsksAndRetries)
{
    int calls = 0;
    LocalHttpServer server([&](const auto&) {
        // The first request gets the login error and later ones a currency line, so the run can
        // finish only by asking again with the new account.
        return ++calls == 1 ? text("\"Error\",\"2\"") : text("\"USD\",\"US Dollar\",\"1\",\"$\",\"68\"");
    });
    RecordingHost host;
    // These characters have a meaning of their own in an address. Sent as they are, "a&b c" would
    // end the name after "a", and the # would cut off the rest of the password.
    host.accounts.append({QStringLiteral("a&b c"), QStringLiteral("p#+")});
    RateDownloadSettings settings;
    settings.onlineUsername = QStringLiteral("old");
    const auto outcome = DownloadExchangeRates(host, server.baseUrl(), settings);
    EXPECT_EQ(outcome.kind, RateDownloadOutcome::Kind::Finished);
    EXPECT_EQ(host.prompts, 1);
    // The prompt starts from the name in the settings, so the user can correct it.
    EXPECT_EQ(host.promptedWith, QStringList{QStringLiteral("old")});
    ASSERT_EQ(server.requests().size(), 2);
    // The address is rebuilt from what the server received, so the check covers the whole way:
    // encoding by the download, transport and decoding.
    const QUrlQuery query(QUrl(server.baseUrl() + server.requests().at(1).target));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded), QStringLiteral("a&b c"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded), QStringLiteral("p#+"));
    // The account that was entered replaces the old one in the settings, ready for the next
    // download.
    EXPECT_EQ(settings.onlineUsername, QStringLiteral("a&b c"));
    EXPECT_EQ(settings.onlinePassword, QStringLiteral("p#+"));
    EXPECT_EQ(host.stored.size(), 1);
}

TEST_F(RateDownloadTest, CancelledLoginEndsQuietlyAndKeepsTheAccount)
{
    // The server gives the login error to each request, so only the cancelled prompt can end this
    // run. The host has no accounts queued, which makes promptForAccount return false.
    LocalHttpServer server([](const auto&) { return text("\"Error\",\"2\""); });
    RecordingHost host;
    RateDownloadSettings settings;
    settings.onlineUsername = QStringLiteral("me");
    settings.onlinePassword = QStringLiteral("secret");
    const auto outcome = DownloadExchangeRates(host, server.baseUrl(), settings);
    EXPECT_EQ(outcome.kind, RateDownloadOutcome::Kind::LoginCancelled);
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_EQ(settings.onlineUsername, QStringLiteral("me"));
    EXPECT_EQ(settings.onlinePassword, QStringLiteral("secret"));
    EXPECT_TRUE(host.mainEnabled);
}

TEST_F(RateDownloadTest, ErrorLinesShowTheirMessagesAndStopTheReply)
{
    // An empty message or page means that none may appear. The first reply has a currency line
    // after the error; nothing may be stored from it, which shows that reading stops at the error.
    // Code 7 is not one with a message and ends without a box.
    const struct {
        QByteArray reply;
        QString message;
        QString homePage;
    } cases[] = {
        {"\"Error\",\"1\",\"<renew>\"\r\n\"GBP\",\"x\",\"0.5\"",
         QStringLiteral("Your subscription has expired|Your subscription to this service has expired. Would you like to  resubscribe now?"),
         QStringLiteral("<renew>|")},
        {"\"Error\",\"3\"", QStringLiteral("Service temporarily unavailable|This service is temporarily unavailable. It could be that the "
                                           "serveris too busy to service the request at the moment. Please try again later."),
         QString()},
        {"\"Error\",\"4\",\"<services>\"",
         QStringLiteral("Service no longer available|This service is no longer available.Would you like see what services are currently "
                        "available?"),
         QStringLiteral("<services>|")},
        {"\"Error\",\"7\"", QString(), QString()},
    };
    for (const auto& c : cases) {
        LocalHttpServer server([&](const auto&) { return text(c.reply); });
        // A new host for each reply, so its lists hold the traces of that reply alone.
        RecordingHost host;
        RateDownloadSettings settings;
        DownloadExchangeRates(host, server.baseUrl(), settings);
        EXPECT_EQ(host.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.reply.constData();
        // The host answers yes, so the questions of codes 1 and 4 go on to open the page named in
        // the reply's third field. Code 3 only informs and opens nothing.
        EXPECT_EQ(host.homePages, c.homePage.isEmpty() ? QStringList() : QStringList{c.homePage});
        EXPECT_TRUE(host.stored.isEmpty());
        EXPECT_TRUE(host.mainEnabled);
    }
}

TEST_F(RateDownloadTest, LinesWithoutAPositiveRateAreSkippedAndCounted)
{
    LocalHttpServer server([](const auto&) {
        // Only GBP counts, even with its symbol left empty: 0.79 is above zero. The rates 0, -3
        // and "abc" fail one after another, which gives 1 applied and 3 failed.
        return text("\"GBP\",\"British Pound\",\"0.79\",\"\",\"24\"\r\n\"EUR\",\"Euro\",\"0\"\r\n\"JPY\",\"Yen\",\"-3\"\r\n\"XXX\",\"Bad\",\"abc\"");
    });
    RecordingHost host;
    RateDownloadSettings settings;
    const auto outcome = DownloadExchangeRates(host, server.baseUrl(), settings);
    EXPECT_EQ(outcome.applied, 1);
    EXPECT_EQ(outcome.failedLines, 3);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].startsWith(QStringLiteral("Finished|The exchange rate update completed, but 3 of the lines")));
}

TEST_F(RateDownloadTest, ServerDownOrEmptyReplyFailsWithoutTheQuery)
{
    RecordingHost host;
    RateDownloadSettings settings;
    settings.onlineUsername = QStringLiteral("someone");
    settings.onlinePassword = QStringLiteral("topsecret");
    quint16 port = 0;
    {
        // This server exists only to get a port number. It is gone at the end of the block, so the
        // request below goes to a port where it no longer listens.
        LocalHttpServer closed([](const auto&) { return text(""); });
        port = closed.port();
    }
    DownloadExchangeRates(host, QStringLiteral("http://127.0.0.1:%1").arg(port), settings);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].startsWith(
        QStringLiteral("Failed to complete task|There was a problem downloading the exchange rates. The error reported was: ")));
    // The request's address carries the account in its query. An error text that quoted the whole
    // address would put the password on the screen.
    EXPECT_FALSE(host.messages[0].contains(QStringLiteral("topsecret")));
    EXPECT_FALSE(host.messages[0].contains(QStringLiteral("username")));
    EXPECT_TRUE(host.mainEnabled);

    // A reply without any text is a failed download and not a finished one with no rates.
    LocalHttpServer empty([](const auto&) { return text(""); });
    RecordingHost host2;
    DownloadExchangeRates(host2, empty.baseUrl(), settings);
    ASSERT_EQ(host2.messages.size(), 1);
    EXPECT_TRUE(host2.messages[0].startsWith(QStringLiteral("Failed to complete task|")));

    LocalHttpServer error([](const auto&) {
        LocalHttpServer::Reply r;
        r.status = 500;
        r.body = "boom";
        return r;
    });
    RecordingHost host3;
    DownloadExchangeRates(host3, error.baseUrl(), settings);
    ASSERT_EQ(host3.messages.size(), 1);
    // The HTTP status belongs in the message, so the user can pass it on.
    EXPECT_TRUE(host3.messages[0].contains(QStringLiteral("500")));
    EXPECT_FALSE(host3.messages[0].contains(QStringLiteral("topsecret")));
    // The log holds the lines of all three failed runs by now, and none of them may contain the
    // password either.
    for (const QString& line : errorLogLines())
        EXPECT_FALSE(line.contains(QStringLiteral("topsecret")));
}

// Cancel in the progress box ends a request that the server is slow to answer at once: nothing stored, no error
// box, the main window enabled again.
TEST_F(RateDownloadTest, CancelEndsTheRequestAtOnce)
{
    // Differs from its base by handing the HTTP client a callback, so that a request can be broken
    // off while it is still waiting.
    class CancellingHost : public RecordingHost {
    public:
        bool httpGet(const QString& url, QString& reply, QString& errorText) override
        {
            urls.append(url);
            // The clock starts with the request. Until then it is not valid and cancelRequested
            // answers no, so the download cannot be cancelled before anything was sent.
            clock.start();
            return qm::HttpGetText(url, reply, errorText, 30000, [this] { return cancelRequested(); });
        }
        // The user presses Cancel a moment after the request went out.
        bool cancelRequested() override { return clock.isValid() && clock.elapsed() > 200; }
        QElapsedTimer clock;
    };
    LocalHttpServer slow([](const auto&) {
        LocalHttpServer::Reply r = text("USD,US Dollar,1,$");
        // The reply is held back for 20 seconds, far beyond the 5 seconds allowed below, so the
        // test passes only if the cancel really breaks off the wait.
        r.delayMs = 20000;
        return r;
    });
    CancellingHost host;
    RateDownloadSettings settings;
    QElapsedTimer took;
    took.start();
    const RateDownloadOutcome outcome = DownloadExchangeRates(host, slow.baseUrl(), settings);
    // The cancel comes after about 200 ms; the wide margin leaves room for a slow machine.
    EXPECT_LT(took.elapsed(), 5000);
    EXPECT_EQ(outcome.kind, RateDownloadOutcome::Kind::Cancelled);
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(host.stored.isEmpty());
    EXPECT_TRUE(host.mainEnabled);
    EXPECT_FALSE(host.progressShown);
}

TEST(RateReply, FieldsAndNumbers)
{
    // Only a carriage return with a line feed ends a line. The bare line feed after "b" stays
    // within its field, so the text gives two lines and not three.
    const auto lines = SplitRateReply(QStringLiteral("\"a\",\"b\"\nstill\r\nplain"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].field(2), QStringLiteral("b\nstill"));
    EXPECT_EQ(lines[1].field(1), QStringLiteral("plain"));
    // Fields are numbered from 1, and asking past the last one gives an empty string, so short
    // lines need no length check.
    EXPECT_EQ(lines[1].field(5), QString());
    double rate = 0;
    // A K after the number multiplies it by a thousand: 1.5 becomes 1500.
    EXPECT_TRUE(ParseServiceRate(QStringLiteral("1.5K"), rate));
    EXPECT_DOUBLE_EQ(rate, 1500.0);
    // A decimal comma is refused and not read as 0 or 79; a lone minus sign has no digits and is
    // refused as well.
    EXPECT_FALSE(ParseServiceRate(QStringLiteral("0,79"), rate));
    EXPECT_FALSE(ParseServiceRate(QStringLiteral("-"), rate));
    // Reads the number that the text starts with and ignores the rest, so "2 login" is 2. Text
    // that starts otherwise gives 0.
    EXPECT_EQ(LeadingNumber(QStringLiteral("2 login")), 2);
    EXPECT_EQ(LeadingNumber(QStringLiteral("x2")), 0);
}
