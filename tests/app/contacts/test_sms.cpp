// Text messages: the service client against a local https service (and a local proxy), the send form and the
// set-up guide through their real controls, the journal log of each accepted message and the status check.
#include "contactsfixture.h"

#include "contacts/frmsendsms.h"
#include "contacts/modsms.h"
#include "controls/vbuflattextbutton.h"
#include "controls/vbutranstextbox.h"
#include "dialogseam.h"
#include "network/httpget.h"
#include "options/internationalnumber.h"
#include "qmglobal.h"
#include "registry.h"
#include "settings/registrydefaults.h"
#include "settings/settings.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTreeView>
#include <QXmlStreamReader>

namespace qm::contacts::test {
namespace {

using qm::test::LocalHttpServer;

// A document-style service description as web-service hosts publish them.
QByteArray serviceDescription(const QString& endpoint)
{
    // Writes one schema element per call: the operation or response name, then its parameters in
    // the given order, each an optional string. An empty name list would give an element with an
    // empty sequence.
    auto element = [](const char* op, const QStringList& names) {
        QString s = QStringLiteral("<s:element name=\"%1\"><s:complexType><s:sequence>").arg(QLatin1String(op));
        for (const QString& n : names)
            s += QStringLiteral("<s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"%1\" type=\"s:string\"/>").arg(n);
        return s + QStringLiteral("</s:sequence></s:complexType></s:element>");
    };
    QString wsdl = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<wsdl:definitions xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" xmlns:s=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:tns=\"http://sms.example.org/\" targetNamespace=\"http://sms.example.org/\" xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\">"
        "<wsdl:types><s:schema elementFormDefault=\"qualified\" targetNamespace=\"http://sms.example.org/\">");
    // The parameter names are the ones the tests later read back through envelopeValues, so a
    // renamed entry here has to be matched by the lookups such as Recipient, Message and
    // MessageRef.
    wsdl += element("SendSMS", {QStringLiteral("UserName"), QStringLiteral("Password"), QStringLiteral("MessageRef"), QStringLiteral("Referral"),
                                QStringLiteral("Route"), QStringLiteral("Originator"), QStringLiteral("Flash"), QStringLiteral("Recipient"),
                                QStringLiteral("Message"), QStringLiteral("Credits"), QStringLiteral("Parts")});
    // The result names follow the pattern operation plus Result, the same pattern soapReply fills
    // in. The two have to agree, or the answers would no longer fit the published description.
    wsdl += element("SendSMSResponse", {QStringLiteral("SendSMSResult")});
    wsdl += element("SMSStatus", {QStringLiteral("UserName"), QStringLiteral("Password"), QStringLiteral("MessageRef")});
    wsdl += element("SMSStatusResponse", {QStringLiteral("SMSStatusResult")});
    wsdl += QStringLiteral("</s:schema></wsdl:types>");
    // A single arg call replaces all copies of the %1 marker, so one pass with SendSMS yields
    // SendSMSSoapIn, tns:SendSMS, SendSMSSoapOut and tns:SendSMSResponse together.
    for (const char* op : {"SendSMS", "SMSStatus"})
        wsdl += QStringLiteral("<wsdl:message name=\"%1SoapIn\"><wsdl:part name=\"parameters\" element=\"tns:%1\"/></wsdl:message>"
                               "<wsdl:message name=\"%1SoapOut\"><wsdl:part name=\"parameters\" element=\"tns:%1Response\"/></wsdl:message>")
                    .arg(QLatin1String(op));
    wsdl += QStringLiteral("<wsdl:portType name=\"SMSSoap\">");
    for (const char* op : {"SendSMS", "SMSStatus"})
        wsdl += QStringLiteral("<wsdl:operation name=\"%1\"><wsdl:input message=\"tns:%1SoapIn\"/><wsdl:output message=\"tns:%1SoapOut\"/>"
                               "</wsdl:operation>")
                    .arg(QLatin1String(op));
    wsdl += QStringLiteral("</wsdl:portType><wsdl:binding name=\"SMSSoap\" type=\"tns:SMSSoap\">"
                           "<soap:binding transport=\"http://schemas.xmlsoap.org/soap/http\"/>");
    // The soapAction and the literal document style are tied to the operation name here. The
    // binding refers to the port type above by its qualified name, so both must keep the name
    // SMSSoap.
    for (const char* op : {"SendSMS", "SMSStatus"})
        wsdl += QStringLiteral("<wsdl:operation name=\"%1\"><soap:operation soapAction=\"http://sms.example.org/%1\" style=\"document\"/>"
                               "<wsdl:input><soap:body use=\"literal\"/></wsdl:input><wsdl:output><soap:body use=\"literal\"/></wsdl:output>"
                               "</wsdl:operation>")
                    .arg(QLatin1String(op));
    // The arg call binds to this last literal and not to the text gathered so far, so the endpoint
    // is put into soap:address alone, and percent signs in earlier pieces would stay untouched.
    wsdl += QStringLiteral("</wsdl:binding><wsdl:service name=\"SMS\"><wsdl:port name=\"SMSSoap\" binding=\"tns:SMSSoap\">"
                           "<soap:address location=\"%1\"/></wsdl:port></wsdl:service></wsdl:definitions>")
                .arg(endpoint);
    return wsdl.toUtf8();
}

QByteArray soapReply(const QString& operation, const QString& result)
{
    // Both values go in with one two-argument arg call, so a marker inside the result is not
    // expanded again. The result is not escaped: a reply of "<broken" makes the whole envelope
    // malformed, which the unreadable-reply case depends on.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                          "<soap:Body><%1Response xmlns=\"http://sms.example.org/\"><%1Result>%2</%1Result></%1Response></soap:Body>"
                          "</soap:Envelope>")
        .arg(operation, result)
        .toUtf8();
}

// The values of an envelope's operation, by parameter name.
QMap<QString, QString> envelopeValues(const QByteArray& body, QString* operation = nullptr)
{
    // Depth counts the open elements. In a usual envelope, Envelope is 1, Body 2, the operation 3
    // and its parameters 4, so names are taken at bodyDepth + 1 and values at bodyDepth + 2.
    QMap<QString, QString> values;
    QXmlStreamReader xml(body);
    int depth = 0;
    int bodyDepth = -1;
    // The reader also counts as at its end after a parse error, so an empty or broken body stops
    // the loop and gives back what was read up to there. A GET without a body gives an empty map
    // and leaves the operation unset.
    while (!xml.atEnd()) {
        const auto t = xml.readNext();
        if (t == QXmlStreamReader::StartElement) {
            ++depth;
            // The name is compared without its prefix, so it does not matter which prefix the
            // client binds to the envelope namespace.
            if (xml.name() == QLatin1String("Body"))
                bodyDepth = depth;
            else if (bodyDepth > 0 && depth == bodyDepth + 1 && operation)
                *operation = xml.name().toString();
            else if (bodyDepth > 0 && depth == bodyDepth + 2) {
                // The name is copied before the text is read, because readElementText moves the
                // reader on. It also consumes the parameter's end element, which the loop then
                // never sees, so depth has to be lowered here by hand; otherwise the next
                // parameter would count as one level too deep.
                const QString name = xml.name().toString();
                values.insert(name, xml.readElementText());
                --depth;
            }
        } else if (t == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return values;
}

// The service: its description at /sms.wsdl, its endpoint at /sms; each SendSMS answered from `sendReplies`
// (by recipient, else `sendReply`), each SMSStatus with `statusReply`.
class SmsService {
public:
    // The server runs in TLS mode because the client refuses a description address that is not
    // https. The handler captures this, so the object must stay where it is while the server can
    // answer.
    SmsService()
        : server([this](const LocalHttpServer::Request& r) { return answer(r); }, LocalHttpServer::Mode::Tls)
    {
        LocalHttpServer::trustTestCertificate();
    }
    QString descriptionUrl() const { return server.baseUrl() + QStringLiteral("/sms.wsdl"); }
    QList<QMap<QString, QString>> sends() const
    {
        // The list is worked out afresh from the recorded requests, in their recorded order. It
        // counts what was asked of the service, not what was accepted: a recipient answered with a
        // refusal or a 503 is in it as well.
        QList<QMap<QString, QString>> out;
        for (const auto& r : server.requests()) {
            QString op;
            const auto v = envelopeValues(r.body, &op);
            if (r.method == QLatin1String("POST") && op == QLatin1String("SendSMS"))
                out << v;
        }
        return out;
    }
    int descriptionRequests() const
    {
        // Description fetches are GET requests and the SOAP calls are POST, so the method alone
        // tells them apart.
        int n = 0;
        for (const auto& r : server.requests())
            n += r.method == QLatin1String("GET") ? 1 : 0;
        return n;
    }

    // A reply of 1 is what the client takes as accepted. Tests change these fields between calls,
    // and answer reads them anew for each request.
    QString sendReply = QStringLiteral("1");
    // The key is the Recipient as it stands in the envelope, so it must be written in
    // international form, such as +447700900001, and not as the user typed it.
    QMap<QString, QString> sendReplies;
    QString statusReply = QStringLiteral("3");
    int delayMs = 0;
    int sendStatus = 200; // the HTTP status of the answer to SendSMS
    // Declared after the reply settings so that they exist before the server starts and are still
    // there while it is destroyed, since its handler reads them.
    LocalHttpServer server;

private:
    LocalHttpServer::Reply answer(const LocalHttpServer::Request& r)
    {
        LocalHttpServer::Reply reply;
        // Set before the kinds of request are told apart, so the delay holds back the description
        // just as it does the SOAP answers.
        reply.delayMs = delayMs;
        if (r.method == QLatin1String("GET")) {
            // The endpoint is built from the server's own base address, which leads the client
            // back to this same server at /sms for its calls.
            reply.body = serviceDescription(server.baseUrl() + QStringLiteral("/sms"));
            reply.contentType = "text/xml";
            return reply;
        }
        QString op;
        const auto values = envelopeValues(r.body, &op);
        reply.contentType = "text/xml; charset=utf-8";
        if (op == QLatin1String("SendSMS")) {
            reply.status = sendStatus;
            // A reply set for this recipient wins; without one, sendReply is used. With an entry
            // of 5 for +447700900001, that number is refused while +447700900002 still gets the
            // default 1.
            reply.body = soapReply(op, sendReplies.value(values.value(QStringLiteral("Recipient")), sendReply));
        }
        else
            reply.body = soapReply(op, statusReply);
        return reply;
    }
};

// An http proxy that tunnels CONNECT requests once they carry credentials (407 before), recording each.
class TunnelProxy {
public:
    TunnelProxy()
    {
        // Port 0 lets the system choose a free port, which a test then reads with serverPort().
        server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* client = server.nextPendingConnection()) {
                // The header buffer and the upstream pointer belong to one client connection. They
                // are shared pointers captured by the readyRead handler, because they must outlive
                // this newConnection handler and keep their values from one read to the next.
                auto header = std::make_shared<QByteArray>();
                auto upstream = std::make_shared<QTcpSocket*>(nullptr);
                QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
                QObject::connect(client, &QTcpSocket::readyRead, client, [this, client, header, upstream] {
                    // Once an upstream socket exists the header has been dealt with, and later
                    // bytes are passed on unread. They are the client's encrypted traffic.
                    if (*upstream) {
                        (*upstream)->write(client->readAll());
                        return;
                    }
                    // A header can arrive in several pieces, so the bytes are gathered until the
                    // blank line that ends it; before that nothing is answered.
                    header->append(client->readAll());
                    const qsizetype end = header->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    // Splitting at the line feed leaves a carriage return on the lines, which is
                    // why both the request line and the credentials are trimmed.
                    const QList<QByteArray> lines = header->left(end).split('\n');
                    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                    // The header name with its colon is 20 characters long, so mid(20) leaves the
                    // value: "Proxy-Authorization: Basic abc" gives "Basic abc". The name is
                    // compared in lower case, since header names ignore case, but the value keeps
                    // its own case.
                    QString auth;
                    for (const QByteArray& line : lines)
                        if (line.toLower().startsWith("proxy-authorization:"))
                            auth = QString::fromLatin1(line.mid(20).trimmed());
                    connects << QString::fromLatin1(first.value(0) + ' ' + first.value(1)) + QLatin1Char('|') + auth;
                    if (auth.isEmpty()) {
                        // The 407 closes the connection, so the client has to come back on a new
                        // one with credentials. The proxy asks for their presence and does not
                        // compare them; the test does that through connects.
                        client->write("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"test\"\r\n"
                                      "Content-Length: 0\r\nConnection: close\r\n\r\n");
                        client->disconnectFromHost();
                        return;
                    }
                    const QList<QByteArray> target = first.value(1).split(':');
                    // The client socket is the parent, so the upstream socket is deleted along
                    // with it when the client disconnects.
                    auto* up = new QTcpSocket(client);
                    *upstream = up;
                    // The 200 waits until the upstream is connected. A client that got it earlier
                    // would start its TLS handshake before there was anything at the other end.
                    QObject::connect(up, &QTcpSocket::connected, client, [client] { client->write("HTTP/1.1 200 Connection established\r\n\r\n"); });
                    QObject::connect(up, &QTcpSocket::readyRead, client, [client, up] { client->write(up->readAll()); });
                    // When the service closes its side, the client's connection is closed as well,
                    // so the client does not wait on a dead tunnel.
                    QObject::connect(up, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
                    up->connectToHost(QString::fromLatin1(target.value(0)), target.value(1).toUShort());
                    header->clear();
                });
            }
        });
    }
    QTcpServer server;
    QStringList connects;
};

// Points the text-message settings at a local service for the length of one test and puts the old
// values back afterwards. The settings are globals, so a value left changed would reach later
// tests.
class SmsTest : public ContactsTest {
protected:
    void SetUp() override
    {
        ContactsTest::SetUp();
        // TearDown restores these by position, 0 for the provider up to 7 for the country code. A
        // new entry belongs at the end, or the indexes there must be changed too.
        saved = {gSMSProvider, gSMSUsername, gSMSPassword, gSMSMyNumber, gProxyServerName, gProxyUsername, gProxyPassword, gDefaultPhoneCountryCode};
        savedProxy = gProxyInUse;
        gSMSProvider = service.descriptionUrl();
        gSMSUsername = QStringLiteral("landlord");
        gSMSPassword = QStringLiteral("s3cret&pw");
        gSMSMyNumber = QStringLiteral("+447700900999");
        gProxyInUse = false;
        // With no country code set, the number rule falls back to 44, which the expected +44
        // numbers rely on.
        gDefaultPhoneCountryCode.clear();
        CreateRegKey(qm::kProgramRegistryKey);
        // The registry value is text in seconds, and the check below confirms that 2 is read as
        // 2000 milliseconds. Delays meant to run into a timeout have to be longer than this.
        ASSERT_EQ(SaveRegValue(qm::kProgramRegistryKey, QStringLiteral("WebRequestTimeout"), QStringLiteral("2"), REG_SZ), 0);
        ASSERT_EQ(qm::WebRequestTimeoutMs(), 2000);
    }
    void TearDown() override
    {
        // The form is shared and keeps an unsent message, so it is unloaded here; otherwise the
        // next test could open it with this test's text.
        frmSendSMS::Unload();
        gSMSProvider = saved[0];
        gSMSUsername = saved[1];
        gSMSPassword = saved[2];
        gSMSMyNumber = saved[3];
        gProxyServerName = saved[4];
        gProxyUsername = saved[5];
        gProxyPassword = saved[6];
        gDefaultPhoneCountryCode = saved[7];
        gProxyInUse = savedProxy;
        ContactsTest::TearDown();
    }
    int send(const QString& text, const QString& to = QStringLiteral("+447700900001"), bool* accepted = nullptr)
    {
        // The two counters are passed as variables, and no test looks at what they hold
        // afterwards. The reply's outcome is read from the return value and from accepted, when a
        // caller passes it.
        int a = 9;
        int b = 9;
        return qm::modSMS::SendTextMessage(gSMSUsername, gSMSPassword, QStringLiteral("BFSabc"), QStringLiteral("Brackenfold Software Referral"), 2,
                                           gSMSMyNumber, 0, to, text, a, b, accepted);
    }
    // Opens the send form as the contact page does; `use` fills and presses it while it is shown.
    void openForm(const std::function<void(frmSendSMS&)>& use)
    {
        // The handler runs inside page->SendSMS(), at the moment the form asks to be shown, so use
        // has the live form and everything it presses is finished before openForm returns. Other
        // dialogs, such as the result messages, get their default answer and remain recorded in
        // dialogs.
        dialogs->setHandler([use](const qm::DialogRequest& r) {
            if (r.kind == QLatin1String("frmSendSMS")) {
                if (auto* form = qobject_cast<frmSendSMS*>(r.extra.value(QStringLiteral("form")).value<QObject*>()))
                    use(*form);
                return qm::DialogAnswer{QVariant(), true};
            }
            return qm::DialogAnswer{r.defaultAnswer};
        });
        page->SendSMS();
    }
    static void type(frmSendSMS& form, const QString& recipients, const QString& message)
    {
        // Setting the text does not move the focus, so the lost-focus step that turns numbers into
        // international form is called by hand. A test that wants the raw text to reach Send sets
        // the boxes itself instead.
        form.findChild<QLineEdit*>(QStringLiteral("txtRecipientNumber"))->setText(recipients);
        form.txtRecipientNumber_LostFocus();
        form.findChild<QPlainTextEdit*>(QStringLiteral("txtMessage"))->setPlainText(message);
    }
    static void press(frmSendSMS& form) { emit form.findChild<vbuFlatTextButton*>(QStringLiteral("cmdOK"))->Click(); }
    QStringList messages() const
    {
        // Dialog requests pile up over the whole test, so a test that sends twice notes the size
        // first and then looks at mid(size). The form itself and opened links are left out, which
        // leaves "title|text" for the message boxes.
        QStringList out;
        for (const auto& r : dialogs->requests())
            if (r.kind != QLatin1String("frmSendSMS") && r.kind != QLatin1String("open-url"))
                out << r.title + QLatin1Char('|') + r.text;
        return out;
    }
    QList<QVariantList> journalRows()
    {
        QList<QVariantList> rows;
        // Ordering by JournalID gives the rows in the order they were logged. The tests read the
        // columns by position: 0 contact, 1 message reference, 2 notes, 3 property, 4 category.
        db.RunCommand(QStringLiteral("SELECT ContactID, MessageRef, Notes, PropertyID, CategoryID FROM tblJournal ORDER BY JournalID"));
        for (clsRecordset* rs = db.RecordSet(); rs && !rs->Eof(); rs->MoveNext())
            rows << QVariantList{rs->Fields(0), rs->Fields(1), rs->Fields(2), rs->Fields(3), rs->Fields(4)};
        return rows;
    }

    SmsService service;
    QStringList saved;
    bool savedProxy = false;
};

TEST(InternationalNumbers, ThePhoneNumberRule)
{
    // This test runs without the fixture, so it saves and restores the country code itself.
    const QString savedCode = gDefaultPhoneCountryCode;
    struct Case {
        QString number;
        QString setting;
        QString expected;
    };
    // One leading zero gives way to the country code: 007700900123 keeps its second zero and
    // becomes +4407700900123. The text is treated as a single number, so in a list joined with a
    // semicolon the second number loses its space but gets no code; the form therefore splits the
    // list first.
    const Case cases[] = {
        {QStringLiteral("07700 900-123"), {}, QStringLiteral("+447700900123")},
        {QStringLiteral("+44 7700 900123"), {}, QStringLiteral("+447700900123")},
        {QStringLiteral("007700900123"), {}, QStringLiteral("+4407700900123")},
        {QStringLiteral(" 07700900123"), {}, QStringLiteral("+4407700900123")},
        {QStringLiteral("0"), {}, QStringLiteral("+44")},
        {QString(), {}, QString()},
        {QStringLiteral("0871234567"), QStringLiteral("353"), QStringLiteral("+353871234567")},
        {QStringLiteral("07700 900123;07700 900456"), {}, QStringLiteral("+447700900123;07700900456")},
    };
    for (const Case& c : cases) {
        gDefaultPhoneCountryCode = c.setting;
        QString number = c.number;
        QString code;
        EXPECT_EQ(FormatInternationalNumber(number, code), c.expected) << c.number.toStdString();
    }
    gDefaultPhoneCountryCode = savedCode;
}

TEST_F(SmsTest, SendingRepliesAndFailuresGiveTheirCodes)
{
    // The length is checked before anything is fetched, so 161 characters give code 37 without
    // even a request for the description, while 160 still go out.
    EXPECT_EQ(send(QString(161, QLatin1Char('x'))), 37);
    EXPECT_EQ(service.server.requests().size(), 0) << "a text over 160 characters goes nowhere";
    bool accepted = false;
    EXPECT_EQ(send(QString(160, QLatin1Char('x')), QStringLiteral("+447700900001"), &accepted), 0);
    EXPECT_TRUE(accepted);
    ASSERT_EQ(service.sends().size(), 1);
    const auto sent = service.sends().first();
    EXPECT_EQ(sent.value(QStringLiteral("Message")).size(), 160);
    EXPECT_EQ(sent.value(QStringLiteral("Password")), QStringLiteral("s3cret&pw")) << "escaped in the envelope, read back whole";
    EXPECT_EQ(sent.value(QStringLiteral("Referral")), QStringLiteral("Brackenfold Software Referral"));
    EXPECT_EQ(sent.value(QStringLiteral("Route")), QStringLiteral("2"));
    EXPECT_EQ(sent.value(QStringLiteral("Credits")), QStringLiteral("0"));

    struct Case {
        QString reply;
        int code;
        bool accepted;
    };
    // A reply of 1 means accepted and gives code 0, but a reply of 0 gives code 0 as well, so the
    // accepted flag is what tells them apart. Fractions are rounded, 12.6 to 13, and a reply that
    // is no number, or is empty, gives 1.
    const Case cases[] = {{QStringLiteral("1"), 0, true},      {QStringLiteral("1.0"), 0, true},  {QStringLiteral("0"), 0, false},
                          {QStringLiteral("37"), 37, false},   {QStringLiteral("12.6"), 13, false}, {QStringLiteral("abc"), 1, false},
                          {QString(), 1, false}};
    // Each case sends twice: first a text with markup characters, for the code, then a plain x,
    // for the accepted flag. The checks after the loop rely on that order.
    for (const Case& c : cases) {
        service.sendReply = c.reply;
        EXPECT_EQ(send(QStringLiteral("Rent due <Friday> & thanks")), c.code) << c.reply.toStdString();
        send(QStringLiteral("x"), QStringLiteral("+447700900001"), &accepted);
        EXPECT_EQ(accepted, c.accepted) << c.reply.toStdString();
    }
    EXPECT_EQ(service.sends().last().value(QStringLiteral("Message")), QStringLiteral("x"));
    // Each direct send fetches the description first, so the last requests are POST with the
    // markup text, GET, POST with x. Counting back, size - 3 is the markup text, and it must come
    // back unescaped and whole.
    EXPECT_EQ(envelopeValues(service.server.requests()[service.server.requests().size() - 3].body).value(QStringLiteral("Message")),
              QStringLiteral("Rent due <Friday> & thanks"));

    // A service that does not answer in time, one that is gone, and an address that is not https.
    service.sendReply = QStringLiteral("1");
    // 4000 milliseconds is twice the timeout of 2000 set in SetUp. The delay already holds back
    // the description.
    service.delayMs = 4000;
    EXPECT_EQ(send(QStringLiteral("late")), 1);
    service.delayMs = 0;
    gSMSProvider = QStringLiteral("https://127.0.0.1:1/sms.wsdl");
    EXPECT_EQ(send(QStringLiteral("gone")), 1);
    // Counted after the late request, so the comparison below covers just the two calls made with
    // the http address. They fail differently: sending gives 1, the status query -1.
    const int before = service.server.requests().size();
    gSMSProvider = service.descriptionUrl().replace(QStringLiteral("https:"), QStringLiteral("http:"));
    EXPECT_EQ(send(QStringLiteral("plain")), 1);
    EXPECT_EQ(qm::modSMS::GetMessageStatus(gSMSUsername, gSMSPassword, QStringLiteral("BFS1")), -1);
    EXPECT_EQ(service.server.requests().size(), before) << "nothing goes over plain http";
    const QString log = errorLogLines().join(QLatin1Char('\n'));
    EXPECT_TRUE(log.contains(QStringLiteral("not an https address"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("s3cret"))) << "no password in the log";
}

TEST_F(SmsTest, TheStatusQueryGivesTheServiceCodeOrMinusOne)
{
    service.statusReply = QStringLiteral("3");
    EXPECT_EQ(qm::modSMS::GetMessageStatus(gSMSUsername, gSMSPassword, QStringLiteral("BFSabcdefghij")), 3);
    // A reply that is no number gives -1 here, whereas sending turns it into code 1.
    service.statusReply = QStringLiteral("no");
    EXPECT_EQ(qm::modSMS::GetMessageStatus(gSMSUsername, gSMSPassword, QStringLiteral("BFSabcdefghij")), -1);
}

TEST_F(SmsTest, TheProxyCarriesTheSendingOnly)
{
    TunnelProxy proxy;
    gProxyInUse = true;
    gProxyServerName = QStringLiteral("127.0.0.1:%1").arg(proxy.server.serverPort());
    gProxyUsername = QStringLiteral("proxyuser");
    gProxyPassword = QStringLiteral("proxypass");
    EXPECT_EQ(send(QStringLiteral("via proxy")), 0);
    const QString credentials = QStringLiteral("Basic ") + QString::fromLatin1(QByteArray("proxyuser:proxypass").toBase64());
    // Looks for the entry with credentials and does not compare the whole list, because a first
    // attempt without them may be recorded too. The target port is the service's own, which shows
    // that the tunnel leads to it.
    EXPECT_TRUE(proxy.connects.contains(QStringLiteral("CONNECT 127.0.0.1:%1|%2").arg(service.server.port()).arg(credentials)))
        << proxy.connects.join(QLatin1Char(',')).toStdString();
    // The status query must still be answered with 3 while this count stays the same, so it
    // reached the service without the proxy.
    const int viaProxy = proxy.connects.size();
    EXPECT_EQ(qm::modSMS::GetMessageStatus(gSMSUsername, gSMSPassword, QStringLiteral("BFSabcdefghij")), 3);
    EXPECT_EQ(proxy.connects.size(), viaProxy) << "the status query goes direct";
}

TEST_F(SmsTest, MessageReferencesAreBfsAndTenLettersOrDigits)
{
    const QRegularExpression shape(QStringLiteral("^BFS[0-9A-Za-z]{10}$"));
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        // A length of 0 asks for the usual form, BFS and ten more characters, 13 in all. Another
        // value is the length of the whole reference, so 8 gives 8 characters.
        const QString ref = qm::modSMS::MakeMessageRef(0);
        EXPECT_TRUE(shape.match(ref).hasMatch()) << ref.toStdString();
        seen.insert(ref);
    }
    EXPECT_EQ(seen.size(), 50);
    EXPECT_EQ(qm::modSMS::MakeMessageRef(8).size(), 8);
}

TEST_F(SmsTest, TheMenuHandsOverTheSelectedContactsInListOrder)
{
    const int a = addContact(QStringLiteral("Alice Brown"));
    const int b = addContact(QStringLiteral("Bob Carter"));
    const int c = addContact(QStringLiteral("Cara Dunn"));
    // Bob is left without a mobile number on purpose. His place in the number list must stay as an
    // empty piece, or Cara's number would line up with Bob's name.
    db.RunCommand(QStringLiteral("UPDATE tblContacts SET MobilePhone='07700 900111' WHERE ContactID=?"), {a});
    db.RunCommand(QStringLiteral("UPDATE tblContacts SET MobilePhone='+44 7700 900333' WHERE ContactID=?"), {c});
    page->RefreshData();
    page->SetSelectedItem(a);
    auto* sel = page->List()->selectionModel();
    // The first contact is selected through the page, and these rows are added to it. The Select
    // flag without Clear keeps the earlier selection, and Rows widens the one index to its whole
    // row.
    for (int id : {b, c})
        sel->select(page->Model()->index(page->Model()->RowOfContact(id), 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    QStringList handed;
    // Copies the values out while the form is open. The fourth entry turns the state of the
    // property box into text, so that one list comparison covers it as well.
    auto capture = [&handed](frmSendSMS& form) {
        handed = {form.ContactIDs(), form.findChild<QLineEdit*>(QStringLiteral("txtContactName"))->text(),
                  form.findChild<QLineEdit*>(QStringLiteral("txtRecipientNumber"))->text(),
                  form.findChild<QCheckBox*>(QStringLiteral("chkFileUnderProperty"))->isEnabled() ? QStringLiteral("property") : QString()};
    };
    dialogs->setHandler([&](const qm::DialogRequest& r) {
        if (auto* form = qobject_cast<frmSendSMS*>(r.extra.value(QStringLiteral("form")).value<QObject*>()))
            capture(*form);
        return qm::DialogAnswer{QVariant(), true};
    });
    QAction* command = window->findChild<QAction*>(QStringLiteral("mnuToolsSMS"));
    ASSERT_TRUE(command);
    EXPECT_EQ(command->text().remove(QLatin1Char('&')), QStringLiteral("Send SMS Text Message..."));
    command->trigger();
    // Ids, names and numbers are three lists joined with semicolons and matched by position: the
    // doubled semicolon is Bob's empty number.
    EXPECT_EQ(handed, (QStringList{QStringLiteral("%1;%2;%3").arg(a).arg(b).arg(c), QStringLiteral("Alice Brown;Bob Carter;Cara Dunn"),
                                   QStringLiteral("+447700900111;;+447700900333"), QStringLiteral("property")}));

    // The same menu command from Tasks has no contacts to hand over, so the three texts are empty
    // and the property box is disabled, even though contacts were selected before.
    show(QStringLiteral("Tasks"));
    command->trigger();
    EXPECT_EQ(handed, (QStringList{QString(), QString(), QString(), QString()})) << "from another section the form opens empty";
}

TEST_F(SmsTest, EveryNamedControlOfBothFormsAndTheGuidesLinks)
{
    frmSendSMS* form = frmSendSMS::instance();
    for (const char* name : {"lblPaymentDirection", "cmdSetupSMS", "lblContactName", "txtContactName", "Label2", "txtRecipientNumber", "Label1",
                             "lblCharsRemaining", "txtMessage", "chkAddEventToJournal", "chkFileUnderProperty", "cmdOK", "cmdCancel"})
        EXPECT_TRUE(form->findChild<QWidget*>(QLatin1String(name))) << name;
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Send SMS Text Message"));
    // The set-up control leads to the options dialog, opened at tab 5.
    emit form->findChild<vbuTransTextBox*>(QStringLiteral("cmdSetupSMS"))->Click();
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("frmOptions"));
    EXPECT_EQ(dialogs->last().extra.value(QStringLiteral("tab")).toInt(), 5);

    frmSMSSetupHelper guide;
    EXPECT_EQ(guide.windowTitle(), QStringLiteral("Configure your SMS text service"));
    for (const char* name : {"lblPageTitle", "Label1", "lblRegister", "cmdRegister", "cmdCostInfo", "imgOnlineCommunity", "Label3", "Label4", "cmdOK",
                             "cmdCancel"})
        EXPECT_TRUE(guide.findChild<QWidget*>(QLatin1String(name))) << name;
    struct Link {
        const char* name;
        const char* target;
    };
    // The link may carry its angle brackets percent-encoded or plain, so either form is accepted:
    // %3CSMSinfo%3E or <SMSinfo>.
    for (const Link& l : {Link{"lblRegister", "%3CSMSregistration%3E"}, Link{"cmdRegister", "%3CSMSregistration%3E"},
                          Link{"cmdCostInfo", "%3CSMSinfo%3E"}}) {
        emit guide.findChild<vbuTransTextBox*>(QLatin1String(l.name))->Click();
        EXPECT_EQ(dialogs->last().kind, QStringLiteral("open-url")) << l.name;
        EXPECT_TRUE(dialogs->last().text.contains(QLatin1String(l.target)) || dialogs->last().text.contains(QString::fromLatin1(l.target).replace(
                                                                                  QStringLiteral("%3C"), QStringLiteral("<")).replace(QStringLiteral("%3E"), QStringLiteral(">"))))
            << l.name << " " << dialogs->last().text.toStdString();
    }
    // OK in the guide asks for the options dialog and also closes the guide as accepted.
    emit guide.findChild<vbuFlatTextButton*>(QStringLiteral("cmdOK"))->Click();
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("frmOptions"));
    EXPECT_EQ(guide.result(), QDialog::Accepted);
}

TEST_F(SmsTest, TheCounterAndTheSendButtonFollowTheMessage)
{
    frmSendSMS* form = frmSendSMS::instance();
    // Starts from an empty message, so the counter must show the full 160 and Send must be
    // disabled.
    form->Clear();
    auto* message = form->findChild<QPlainTextEdit*>(QStringLiteral("txtMessage"));
    auto* counter = form->findChild<QLabel*>(QStringLiteral("lblCharsRemaining"));
    auto* sendButton = form->findChild<vbuFlatTextButton*>(QStringLiteral("cmdOK"));
    EXPECT_EQ(counter->text(), QStringLiteral("[160 characters remaining]"));
    EXPECT_FALSE(sendButton->Enabled());
    message->setPlainText(QStringLiteral("a"));
    EXPECT_TRUE(sendButton->Enabled());
    // Of 170 characters the box keeps 160, so the counter stops at 0 and does not go negative.
    message->setPlainText(QString(170, QLatin1Char('y')));
    EXPECT_EQ(message->toPlainText().size(), 160);
    EXPECT_EQ(counter->text(), QStringLiteral("[0 characters remaining]"));
    message->clear();
    EXPECT_FALSE(sendButton->Enabled());
    auto* recipients = form->findChild<QLineEdit*>(QStringLiteral("txtRecipientNumber"));
    // The text splits into four pieces, two numbers and two empty ones. The empty ones are kept,
    // because contacts are matched to numbers by position.
    recipients->setText(QStringLiteral("07700 900123;07700 900456;;"));
    form->txtRecipientNumber_LostFocus();
    EXPECT_EQ(recipients->text(), QStringLiteral("+447700900123;+447700900456;;")) << "each piece on its own, empty ones stay empty";
    // The key press is delivered straight to the message box, so the box needs neither focus nor a
    // visible window.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(message, &enter);
    EXPECT_TRUE(message->toPlainText().isEmpty()) << "Enter adds no line break";
}

TEST_F(SmsTest, ARefusedRecipientIsReportedAndTheOthersAreSentAndLogged)
{
    // Just the first recipient is refused; the second falls back to the default reply of 1.
    // Sending must therefore go on after a failure.
    service.sendReplies.insert(QStringLiteral("+447700900001"), QStringLiteral("5"));
    openForm([](frmSendSMS& form) {
        type(form, QStringLiteral("+447700900001;+447700900002"), QStringLiteral("Gas check on Monday"));
        press(form);
    });
    // The refusal is reported at once, and a summary follows after the last recipient. The
    // accepted recipient gets no message box, and the text for complete success must not appear.
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Message NOT sent!|The message to +447700900001 was not sent: the text-message service "
                                                      "refused it (code 5).\r\nIf this problem persists, contact your messaging support "
                                                      "representative."),
                                       QStringLiteral("Message failures!|Messages to the following failed (recipients/failure code):\r\n"
                                                      "+447700900001(refused, code 5); ")}));
    const auto rows = journalRows();
    ASSERT_EQ(rows.size(), 1);
    // The number was typed and belongs to no handed-over contact, so the entry is logged with
    // contact 0.
    EXPECT_EQ(rows[0][0].toInt(), 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^BFS[0-9A-Za-z]{10}$")).match(rows[0][1].toString()).hasMatch()) << rows[0][1].toString().toStdString();
    // The journal keeps the very reference that went to the service. The status check later sends
    // it back, so a different one could not be looked up.
    EXPECT_EQ(rows[0][1].toString(), service.sends().last().value(QStringLiteral("MessageRef")));
    EXPECT_EQ(rows[0][2].toString(), QStringLiteral("Gas check on Monday"));
    EXPECT_EQ(firstRow(QStringLiteral("SELECT Display FROM tblCategory WHERE CategoryID=?"), {rows[0][4]}).value(0).toString(), QStringLiteral("SMS text sent"));
    // After a failure the form is hidden but not thrown away, so its remaining recipient and
    // message can be read here and sent again later.
    ASSERT_TRUE(frmSendSMS::instance());
    EXPECT_TRUE(frmSendSMS::instance()->isHidden());
    EXPECT_EQ(frmSendSMS::instance()->findChild<QLineEdit*>(QStringLiteral("txtRecipientNumber"))->text(), QStringLiteral("+447700900001"))
        << "the failed form keeps the recipient the message has not reached, not the one it has";
    EXPECT_EQ(frmSendSMS::instance()->findChild<QPlainTextEdit*>(QStringLiteral("txtMessage"))->toPlainText(), QStringLiteral("Gas check on Monday"));
}

TEST_F(SmsTest, AllAcceptedOrAReplyOfZero)
{
    openForm([](frmSendSMS& form) {
        type(form, QStringLiteral("07700 900001"), QStringLiteral("Keys are ready"));
        press(form);
    });
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Messages sent!|All messages have been successfully sent")});
    EXPECT_EQ(service.sends().last().value(QStringLiteral("Recipient")), QStringLiteral("+447700900001"));
    EXPECT_EQ(journalRows().size(), 1);

    // A reply of 0 gives the same code as success, so the form has to go by the accepted flag: it
    // reports a refusal with code 0 and logs nothing.
    service.sendReply = QStringLiteral("0");
    // The first send's messages are still recorded, so the checks below look only at what was
    // added from here on.
    const int asked = messages().size();
    openForm([](frmSendSMS& form) {
        type(form, QStringLiteral("+447700900001"), QStringLiteral("Keys are ready"));
        press(form);
    });
    EXPECT_TRUE(messages().mid(asked).join(QLatin1Char('\n')).contains(QStringLiteral("Message NOT sent!|")));
    EXPECT_TRUE(messages().mid(asked).join(QLatin1Char('\n')).contains(QStringLiteral("refused it (code 0).\r\n")));
    EXPECT_EQ(journalRows().size(), 1) << "a reply of 0 is not logged";
}

TEST_F(SmsTest, AFailureSaysWhatFailedAndTheTypedMessageWaitsUntilItIsSent)
{
    CreateRegKey(qm::kProgramRegistryKey);
    // Shortens the fixture's timeout to one second. The 2500 millisecond delay below is still well
    // beyond it, and the late case waits less.
    SaveRegValue(qm::kProgramRegistryKey, QStringLiteral("WebRequestTimeout"), QStringLiteral("1"), REG_SZ);
    const QString working = gSMSProvider;
    // The longer wording goes into the message for the recipient, the short one into the brackets
    // of the summary.
    struct Case {
        std::function<void()> arrange;
        QString what;
        QString shortWhat;
    };
    // The broken reply relies on soapReply putting it in unescaped. The 503 comes with an
    // otherwise good body of 1, so the form must go by the HTTP status and not take the body for a
    // success.
    const Case cases[] = {
        {[] { gSMSProvider = QStringLiteral("https://127.0.0.1:1/sms.wsdl"); }, QStringLiteral("there is no connection to the text-message service"),
         QStringLiteral("no connection")},
        {[this] { service.delayMs = 2500; }, QStringLiteral("the text-message service did not answer in time"), QStringLiteral("timed out")},
        {[this] { service.sendReply = QStringLiteral("<broken"); }, QStringLiteral("the text-message service's reply could not be read"),
         QStringLiteral("unreadable reply")},
        {[this] { service.sendStatus = 503; }, QStringLiteral("the text-message service had a server error (503)"),
         QStringLiteral("server error 503")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        frmSendSMS::Unload();
        // Carries out pending deferred deletions now, since no event loop runs between the rounds.
        // Otherwise the form from the round before could still be there with its text.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Everything is put back to working before arrange breaks one thing, so a failure set up
        // in one round does not reach the next.
        gSMSProvider = working;
        service.delayMs = 0;
        service.sendStatus = 200;
        service.sendReply = QStringLiteral("1");
        c.arrange();
        const int asked = messages().size();
        openForm([](frmSendSMS& form) {
            type(form, QStringLiteral("+447700900001"), QStringLiteral("Boiler service at 9"));
            press(form);
        });
        const QStringList said = messages().mid(asked);
        ASSERT_EQ(said.size(), 2);
        EXPECT_EQ(said[0], QStringLiteral("Message NOT sent!|The message to +447700900001 was not sent: ") + c.what +
                               QStringLiteral(".\r\nIf this problem persists, contact your messaging support representative."));
        EXPECT_EQ(said[1], QStringLiteral("Message failures!|Messages to the following failed (recipients/failure code):\r\n+447700900001(") +
                               c.shortWhat + QStringLiteral("); "));

        // Opened again (from another section too): the message and its recipient are still there, and Send sends them.
        gSMSProvider = working;
        service.delayMs = 0;
        service.sendStatus = 200;
        service.sendReply = QStringLiteral("1");
        // Another section is shown before reopening, where a fresh form would open empty. The text
        // found must therefore be the message that was kept, and Send is pressed without typing
        // anything again.
        show(QStringLiteral("Tasks"));
        QStringList shown;
        openForm([&shown](frmSendSMS& form) {
            shown = {form.findChild<QLineEdit*>(QStringLiteral("txtRecipientNumber"))->text(),
                     form.findChild<QPlainTextEdit*>(QStringLiteral("txtMessage"))->toPlainText()};
            press(form);
        });
        // Returns to the contacts section, so the next round starts from the same place as the
        // first.
        show(QStringLiteral("Contacts"));
        EXPECT_EQ(shown, (QStringList{QStringLiteral("+447700900001"), QStringLiteral("Boiler service at 9")}));
        EXPECT_EQ(messages().last(), QStringLiteral("Messages sent!|All messages have been successfully sent"));
        EXPECT_EQ(service.sends().last().value(QStringLiteral("Message")), QStringLiteral("Boiler service at 9"));
    }
    // Once sent, the form opens empty again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Starts as a question mark, so the check for an empty text would fail if the form never
    // opened.
    QString message = QStringLiteral("?");
    openForm([&message](frmSendSMS& form) { message = form.findChild<QPlainTextEdit*>(QStringLiteral("txtMessage"))->toPlainText(); });
    EXPECT_TRUE(message.isEmpty());
}

TEST_F(SmsTest, HandedContactsLineUpWithTheNumbersAndNoNumberSendsNothing)
{
    const int contact = addContact(QStringLiteral("Dora Evans"));
    db.RunCommand(QStringLiteral("UPDATE tblContacts SET MobilePhone='07700 900010', PropertyID=0 WHERE ContactID=?"), {contact});
    page->RefreshData();
    page->SetSelectedItem(contact);
    openForm([](frmSendSMS& form) {
        auto* box = form.findChild<QLineEdit*>(QStringLiteral("txtRecipientNumber"));
        // The box already holds the contact's own number. Two typed numbers are added after it,
        // giving three recipients for one handed-over id, so the journal must show the contact, 0
        // and 0.
        type(form, box->text() + QStringLiteral(";07700 900011;07700 900012"), QStringLiteral("Inspection next week"));
        press(form);
    });
    QList<int> logged;
    for (const auto& r : journalRows()) {
        logged << r[0].toInt();
        EXPECT_EQ(r[3].toInt(), 0);
    }
    EXPECT_EQ(logged, (QList<int>{contact, 0, 0}));
    EXPECT_EQ(service.sends().size(), 3);

    const int sends = service.sends().size();
    for (const QString& none : {QStringLiteral(";;"), QStringLiteral("   ")}) {
        openForm([none](frmSendSMS& form) {
            // The text is set without the lost-focus step, so Send itself has to notice that ";;"
            // or blanks contain no number.
            form.findChild<QLineEdit*>(QStringLiteral("txtRecipientNumber"))->setText(none);
            form.findChild<QPlainTextEdit*>(QStringLiteral("txtMessage"))->setPlainText(QStringLiteral("Hello"));
            press(form);
            // The form may stay open or be dismissed, but it must not have closed as if the
            // message had been sent.
            EXPECT_FALSE(form.isHidden() && form.result() == QDialog::Accepted);
        });
        EXPECT_EQ(messages().last(), QStringLiteral("No recipient|Enter at least one mobile number to send the message to."));
    }
    EXPECT_EQ(service.sends().size(), sends);
}

TEST_F(SmsTest, OneDescriptionForAHundredRecipients)
{
    QStringList numbers;
    // The numbers run from +447700910000 to +447700910099, all different and already in
    // international form.
    for (int i = 0; i < 100; ++i)
        numbers << QStringLiteral("+4477009%1").arg(10000 + i);
    openForm([&numbers](frmSendSMS& form) {
        type(form, numbers.join(QLatin1Char(';')), QStringLiteral("Bin day moves to Tuesday"));
        form.findChild<QCheckBox*>(QStringLiteral("chkAddEventToJournal"))->setChecked(false);
        press(form);
    });
    EXPECT_EQ(service.sends().size(), 100);
    // A batch from the form shares one fetched description. Direct calls to SendTextMessage fetch
    // it anew, so this saving belongs to the form's way of sending.
    EXPECT_EQ(service.descriptionRequests(), 1);
    EXPECT_TRUE(journalRows().isEmpty()) << "unticked: nothing logged";
}

TEST_F(SmsTest, AnIncompleteAccountShowsTheGuideAndStops)
{
    // A missing password alone makes the account incomplete; the provider and user name are still
    // set.
    gSMSPassword.clear();
    int guides = 0;
    // The guide is cancelled through its own button, and the send form is filled in and sent. No
    // request may reach the service in spite of that, not even one for the description.
    dialogs->setHandler([&guides](const qm::DialogRequest& r) {
        if (r.kind == QLatin1String("frmSMSSetupHelper")) {
            ++guides;
            emit qobject_cast<QWidget*>(r.extra.value(QStringLiteral("form")).value<QObject*>())
                ->findChild<vbuFlatTextButton*>(QStringLiteral("cmdCancel"))
                ->Click();
            return qm::DialogAnswer{QVariant(), true};
        }
        if (auto* form = qobject_cast<frmSendSMS*>(r.extra.value(QStringLiteral("form")).value<QObject*>())) {
            type(*form, QStringLiteral("+447700900001"), QStringLiteral("Hello"));
            press(*form);
            return qm::DialogAnswer{QVariant(), true};
        }
        return qm::DialogAnswer{r.defaultAnswer};
    });
    page->SendSMS();
    EXPECT_EQ(guides, 1);
    EXPECT_TRUE(service.server.requests().isEmpty());
    // Finishes deferred deletions from the first attempt, so that the second guide is counted on
    // its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    journal->CheckActiveSMSStatus();
    EXPECT_EQ(guides, 2);
    EXPECT_TRUE(service.server.requests().isEmpty()) << "the status check stops too";
}

TEST_F(SmsTest, WithoutTheServiceAddressSendingAndTheStatusCheckSayTheyAreNotSetUp)
{
    // A shipped installation names no service: no form to write in, no guide to an account, no request.
    gSMSProvider.clear();
    // Records the kind of each dialog asked for. Two plain message boxes and nothing else prove
    // that neither the send form nor the guide was opened.
    QStringList kinds;
    dialogs->setHandler([&kinds](const qm::DialogRequest& r) {
        kinds << r.kind;
        return qm::DialogAnswer{r.defaultAnswer, !r.defaultAnswer.isValid()};
    });
    page->SendSMS();
    journal->CheckActiveSMSStatus();
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("frmMessageOK"), QStringLiteral("frmMessageOK")}));
    const QStringList said = messages();
    ASSERT_EQ(said.size(), 2);
    // Sending and the status check must give the same text, so the details below need to be
    // checked on just one of them.
    EXPECT_EQ(said[0], said[1]);
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("Service not set up|Text messaging is not set up in this installation")));
    EXPECT_TRUE(said[0].contains(QStringLiteral("\"SMSProvider\""))) << said[0].toStdString();
    EXPECT_TRUE(said[0].contains(QStringLiteral("installation-registry.json")));
    EXPECT_TRUE(said[0].contains(QStringLiteral("View > Options..., tab \"SMS Settings\"")));
    EXPECT_TRUE(service.server.requests().isEmpty());
    EXPECT_TRUE(journalRows().isEmpty());
}

TEST_F(SmsTest, TheStatusCheckShowsTheMeaningOfTheCode)
{
    show(QStringLiteral("Journal"));
    // With no journal item chosen there is no reference to ask about, so the check ends with a
    // message.
    journal->CheckActiveSMSStatus();
    EXPECT_EQ(messages().last(), QStringLiteral("No tracking reference|The selected item is either not an SMS text message or does not have a "
                                                "tracking reference number."));
    const int entry = journal->AddJournalEntry(QStringLiteral("Sent"), 0, 0, 0, QDateTime(), 0, 0, QStringLiteral("BFSabcdefghij"));
    ASSERT_GT(entry, 0);
    // The list is refreshed before the selection, because the new entry has to be in it before it
    // can be selected.
    journal->SignalRefreshRequired(true);
    journal->SetSelectedItem(entry);
    service.statusReply = QStringLiteral("3");
    journal->CheckActiveSMSStatus();
    EXPECT_EQ(messages().last(), QStringLiteral("Message Status|Current status of this message:\r\n\r\nMessage delivered to the phone"));
    // Makes sure there is a request before last() is taken from the list. That request must carry
    // the reference of the selected entry, which shows where the check got it from.
    ASSERT_FALSE(service.server.requests().isEmpty());
    EXPECT_EQ(envelopeValues(service.server.requests().last().body).value(QStringLiteral("MessageRef")), QStringLiteral("BFSabcdefghij"));
}

} // namespace
} // namespace qm::contacts::test
