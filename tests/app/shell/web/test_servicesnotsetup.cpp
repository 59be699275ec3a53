// Online services of an installation that names no service address: the rates download and text messages,
// chosen as the user chooses them in the started program, say that they are not set up and which setting
// turns them on, before anything is asked or sent; once the address is set, the same command reaches it.
#include "startedprogram.h"

#include "network/webservice.h"
#include "registry.h"

using qm::test::LocalHttpServer;

namespace {

class ServicesNotSetUp : public qm::test::StartedProgramTest {
protected:
    // Every dialog asked for, as kind|title|text.
    QStringList asked() const
    {
        QStringList out;
        for (const auto& r : dialogs->requests())
            out << r.kind + QLatin1Char('|') + r.title + QLatin1Char('|') + r.text;
        return out;
    }
};

TEST_F(ServicesNotSetUp, TheRatesDownloadAndTextMessagesSayWhichSettingTurnsThemOn)
{
    start();
    ASSERT_TRUE(qm::WebServiceBaseAddress().isEmpty()) << "the installation names no service";
    const int currencies = value(QStringLiteral("SELECT COUNT(*) FROM lutISOCurrency")).toInt();

    dialogs->setHandler({});
    qm::DialogSeam::clearHistory();
    menu(QStringLiteral("mnuFileDownloadExRates"));
    QStringList said = asked();
    ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("frmMessageOK|Service not set up|The exchange-rate download is not set up in "
                                                  "this installation: its address is not set.")))
        << said[0].toStdString();
    EXPECT_TRUE(said[0].contains(QStringLiteral("\"WebServiceBaseAddress\"")));
    EXPECT_TRUE(said[0].contains(QStringLiteral("\"installation-registry.json\" in the program folder")));
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM lutISOCurrency")).toInt(), currencies);

    // Text messages, from the contact page's side bar: no form to write in, no account guide.
    toolbar(QStringLiteral("Contacts"));
    qm::DialogSeam::clearHistory();
    sideBarLink(12);
    said = asked();
    ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("frmMessageOK|Service not set up|Text messaging is not set up")));
    EXPECT_TRUE(said[0].contains(QStringLiteral("\"SMSProvider\"")));
    EXPECT_TRUE(said[0].contains(QStringLiteral("View > Options..., tab \"SMS Settings\"")));

    // With the address set, the same menu command asks the service.
    LocalHttpServer server([](const LocalHttpServer::Request&) { return LocalHttpServer::Reply{200, "\"Error\",\"4\""}; });
    ASSERT_EQ(CreateRegKey(qm::kProgramRegistryKey), 0);
    ASSERT_EQ(SaveRegValue(qm::kProgramRegistryKey, QStringLiteral("WebServiceBaseAddress"), server.baseUrl(), REG_SZ), 0);
    qm::DialogSeam::clearHistory();
    menu(QStringLiteral("mnuFileDownloadExRates"));
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_FALSE(asked().join(QLatin1Char('\n')).contains(QStringLiteral("not set up")));
}

} // namespace
