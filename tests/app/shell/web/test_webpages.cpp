// Member-area addresses and what the program hands to the desktop.
#include "qmtest.h"

#include "qmglobal.h"
#include "registry.h"
#include "web/webpages.h"

using namespace qm::shell;

class WebPagesTest : public qm::test::QmTest {};

TEST_F(WebPagesTest, MemberAreaAddressEncodesEveryValue)
{
    ASSERT_EQ(CreateRegKey(qm::kProgramRegistryKey), 0);
    ASSERT_EQ(SaveRegValue(qm::kProgramRegistryKey, QStringLiteral("WebServiceBaseAddress"), QStringLiteral("https://svc.example/"), REG_SZ), 0);
    EXPECT_EQ(MemberAreaUrl(QStringLiteral("<SMSinfo>")),
              QStringLiteral("https://svc.example/red_members.php?username=&password=&target=%3CSMSinfo%3E"));
    EXPECT_EQ(MemberAreaAddress(QStringLiteral("a b&c"), QStringLiteral("me&you"), QStringLiteral("p#+ w")),
              QStringLiteral("https://svc.example/red_members.php?username=me%26you&password=p%23%2B%20w&target=a%20b%26c"));
    EXPECT_EQ(RedactedAddress(QUrl(QStringLiteral("https://u:p@svc.example:8080/x.php?password=secret"))),
              QStringLiteral("https://svc.example:8080/x.php"));
}

TEST_F(WebPagesTest, WithoutAStoreValueNoServiceIsSetUp)
{
    // No built-in address: an installation that names none has no service (and no member area) set up.
    EXPECT_EQ(WebServiceBaseAddress(), QString());
    EXPECT_EQ(MemberAreaBaseAddress(), QString());
    ASSERT_EQ(CreateRegKey(qm::kProgramRegistryKey), 0);
    ASSERT_EQ(SaveRegValue(qm::kProgramRegistryKey, QStringLiteral("WebServiceBaseAddress"), QStringLiteral(" https://svc.example// "), REG_SZ), 0);
    EXPECT_EQ(WebServiceBaseAddress(), QStringLiteral("https://svc.example"));
    ASSERT_EQ(SaveRegValue(qm::kProgramRegistryKey, QStringLiteral("WebServiceBaseAddress"), QStringLiteral("   "), REG_SZ), 0);
    EXPECT_EQ(WebServiceBaseAddress(), QString()) << "blanks name no service";
}

TEST_F(WebPagesTest, OnlyWebAndMailAddressesAreOpened)
{
    const struct {
        const char* url;
        bool opened;
    } cases[] = {{"https://example.org/a", true}, {"http://example.org", true}, {"mailto:someone@example.org", true},
                 {"file:///etc/passwd", false},   {"/usr/bin/xterm", false},    {"javascript:alert(1)", false},
                 {"", false}};
    for (const auto& c : cases) {
        dialogs->requests(); // the seam records every address that reaches the desktop
        qm::DialogSeam::clearHistory();
        EXPECT_EQ(OpenUrl(QString::fromLatin1(c.url)), c.opened) << c.url;
        EXPECT_EQ(dialogs->count(), c.opened ? 1 : 0) << c.url;
    }
}

// A web page's address as typed into a contact or handed to the home page: without a scheme it is a web
// address ("http://" put before it, a port number being no scheme); http and https stay as typed; any other
// scheme opens nothing.
TEST_F(WebPagesTest, AnAddressWithoutASchemeIsAWebAddress)
{
    const struct {
        const char* typed;
        const char* address;
    } cases[] = {
        {"www.ridgeway-lettings.example", "http://www.ridgeway-lettings.example"},
        {"  www.example.org/agents?area=Leeds  ", "http://www.example.org/agents?area=Leeds"},
        {"example.org:8080/rents", "http://example.org:8080/rents"},
        {"localhost:3000", "http://localhost:3000"},
        {"https://example.org/a", "https://example.org/a"},
        {"HTTP://EXAMPLE.ORG", "HTTP://EXAMPLE.ORG"},
        {"ftp://example.org/file", ""},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"   ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebPageAddress(QString::fromLatin1(c.typed)), QString::fromLatin1(c.address)) << c.typed;
}
