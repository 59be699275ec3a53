// The text-message service client (see modsms.h).
#include "modsms.h"

#include "convert/conversions.h"
#include "errorlog.h"
#include "network/httpget.h"
#include "network/webservice.h"
#include "settings/registrydefaults.h"
#include "settings/settings.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QUrl>
#include <QXmlStreamReader>
#include <cmath>

namespace qm::modSMS {

namespace {

const QString kLogSource = QStringLiteral("Text messages: ");

// toHtmlEscaped covers <, >, & and the double quote, and the apostrophe is added afterwards. The
// other way round, the & of "&apos;" would itself be escaped to "&amp;apos;".
QString xmlEscaped(const QString& value)
{
    QString out = value.toHtmlEscaped();
    out.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
    return out;
}

// The proxy of the settings: "host" or "host:port" (port 8080 when none is given).
QNetworkProxy settingsProxy()
{
    // Only a usable port is split off. "proxy:3128" gives host "proxy" and port 3128, while
    // "proxy:abc" or "proxy:70000" stays whole as the host name with port 8080.
    QString host = gProxyServerName.trimmed();
    quint16 port = 8080;
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) {
        bool ok = false;
        const uint p = host.mid(colon + 1).toUInt(&ok);
        if (ok && p > 0 && p < 65536) {
            port = static_cast<quint16>(p);
            host = host.left(colon);
        }
    }
    return QNetworkProxy(QNetworkProxy::HttpProxy, host, port, gProxyUsername, gProxyPassword);
}

// The host is checked too, because an address such as "https:" alone has the right scheme but
// names no server.
bool isHttps(const QUrl& url)
{
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && !url.host().isEmpty();
}

// The result of a SOAP reply; false for a fault or a reply without a body.
bool replyResult(const QByteArray& body, QString& result)
{
    QXmlStreamReader xml(body);
    // Skips ahead to the Body start tag. Names are compared without their prefix, so "soap:Body"
    // and "s:Body" both match.
    while (!xml.atEnd() && !(xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Body"))) {
    }
    // An empty Body has no child to step into and is rejected here together with a Fault.
    if (xml.atEnd() || !xml.readNextStartElement() || xml.name() == QLatin1String("Fault"))
        return false;
    QString text;
    // Two shapes of reply are read. With a child element, that child's text is the result and
    // later children are ignored; with none, the text collected up to the response's own end tag
    // is. An empty response element therefore succeeds with an empty string, which the callers
    // then reject as not a number.
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            result = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            return !xml.hasError();
        }
        if (token == QXmlStreamReader::Characters)
            text += xml.text();
        else if (token == QXmlStreamReader::EndElement)
            break;
    }
    if (xml.hasError())
        return false;
    result = text;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// The service description

QString ServiceDescription::soapAction(const QString& operation) const
{
    return actions.value(operation);
}

QStringList ServiceDescription::parameters(const QString& operation) const
{
    return params.value(operation);
}

// Makes one pass over the document, collecting endpoint, actions, message parts and schema
// elements in whatever order they come, and joins them into parameter lists only at the end. After
// a false return `out` may be partly filled, so it must not be used then.
bool ParseServiceDescription(const QByteArray& wsdl, ServiceDescription& out)
{
    out = ServiceDescription();
    QXmlStreamReader xml(wsdl);
    QString currentOperation;   // inside a binding's or port type's <operation name=...>
    QString schemaElement;      // inside a schema's <element name=...> (document style: the operation's input)
    int schemaDepth = 0;
    // Counts the open elements, the root being 1. It is lowered only after an end tag has been
    // handled, so a start tag and its end tag see the same value.
    int depth = 0;
    QString message;            // inside <message name=...> (rpc style)
    QHash<QString, QStringList> messageParts;
    QHash<QString, QString> inputMessage; // operation -> its input message
    bool inInput = false;
    bool root = true;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QStringView name = xml.name();
            const auto attrs = xml.attributes();
            // The root must be "definitions", which turns away an HTML page or another XML
            // document at its first element.
            if (root) {
                root = false;
                if (name != QLatin1String("definitions"))
                    return false;
                out.targetNamespace = attrs.value(QLatin1String("targetNamespace")).toString();
                continue;
            }
            if (name == QLatin1String("address") && attrs.hasAttribute(QLatin1String("location"))) {
                // The first SOAP 1.1 port wins.
                if (out.endpoint.isEmpty() && xml.namespaceUri() == QLatin1String("http://schemas.xmlsoap.org/wsdl/soap/"))
                    out.endpoint = attrs.value(QLatin1String("location")).toString();
            } else if (name == QLatin1String("operation") && attrs.hasAttribute(QLatin1String("name"))) {
                // This is the outer operation element. The SOAP binding's inner one carries a
                // soapAction and no name, so it falls to the next branch and is filed under the
                // name remembered here.
                currentOperation = attrs.value(QLatin1String("name")).toString();
            } else if (name == QLatin1String("operation") && attrs.hasAttribute(QLatin1String("soapAction"))) {
                // The first soapAction found for an operation is kept; a later binding that
                // repeats the operation does not replace it.
                if (!currentOperation.isEmpty() && !out.actions.contains(currentOperation))
                    out.actions.insert(currentOperation, attrs.value(QLatin1String("soapAction")).toString());
            } else if (name == QLatin1String("input") && !currentOperation.isEmpty()) {
                inInput = true;
                const QString msg = attrs.value(QLatin1String("message")).toString();
                // Drops the namespace prefix, so "tns:SendIn" becomes "SendIn"; without a colon
                // indexOf gives -1 and the whole text is kept. An input without a message
                // attribute, as bindings have, leaves the port type's entry alone.
                if (!msg.isEmpty())
                    inputMessage.insert(currentOperation, msg.mid(msg.indexOf(QLatin1Char(':')) + 1));
            } else if (name == QLatin1String("message")) {
                message = attrs.value(QLatin1String("name")).toString();
            } else if (name == QLatin1String("part") && !message.isEmpty()) {
                messageParts[message] << attrs.value(QLatin1String("name")).toString();
            } else if (name == QLatin1String("element") && attrs.hasAttribute(QLatin1String("name"))) {
                const QString elementName = attrs.value(QLatin1String("name")).toString();
                // The outermost named element becomes the key and named elements nested in it
                // become its parameters, in document order. An element "SendSMS" holding UserName
                // and Password gives "#SendSMS" with those two names. The "#" keeps these entries
                // apart from the operation names until the lists are joined.
                if (schemaElement.isEmpty()) {
                    schemaElement = elementName;
                    schemaDepth = depth;
                } else {
                    out.params[QStringLiteral("#") + schemaElement] << elementName;
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            const QStringView name = xml.name();
            // Only the end tag at the depth where the outer element began closes it. With
            // "SendSMS" at depth 4 and its parameters at depth 7, the end of a parameter leaves
            // the outer element open for the next one.
            if (name == QLatin1String("element") && depth == schemaDepth) {
                schemaElement.clear();
                schemaDepth = 0;
            } else if (name == QLatin1String("message")) {
                message.clear();
            } else if (name == QLatin1String("input")) {
                inInput = false;
            }
            --depth;
        }
    }
    // `root` is still true when no element was read at all. A document that breaks off midway sets
    // the reader's error and is refused as a whole.
    if (xml.hasError() || root)
        return false;
    (void)inInput;
    // Document style names the parameters in the schema's element of the operation; rpc style in the parts
    // of its input message.
    QHash<QString, QStringList> params;
    // Operations with a soapAction come first. The schema element of the same name is preferred,
    // and the message parts are used only when it gave no names.
    for (auto it = out.actions.constBegin(); it != out.actions.constEnd(); ++it) {
        const QString op = it.key();
        QStringList names = out.params.value(QStringLiteral("#") + op);
        if (names.isEmpty())
            names = messageParts.value(inputMessage.value(op));
        params.insert(op, names);
    }
    // Adds the operations that have an input message but no soapAction, looked up in the same way.
    for (auto it = inputMessage.constBegin(); it != inputMessage.constEnd(); ++it)
        if (!params.contains(it.key())) {
            QStringList names = out.params.value(QStringLiteral("#") + it.key());
            if (names.isEmpty())
                names = messageParts.value(it.value());
            params.insert(it.key(), names);
        }
    // Replaces the working entries under "#" keys with the final lists keyed by plain operation
    // name, which is what parameters() looks up.
    out.params = params;
    return !out.endpoint.isEmpty();
}

// ---------------------------------------------------------------------------------------------------------
// The client

struct SmsClient::Impl {
    bool withProxy = false;
    // Set only at the end of a Load that passed every check; Call refuses to post without it.
    bool loaded = false;
    // Lets SendTextMessage tell a client that was never loaded from one whose Load failed, so a
    // run of messages does not wait for the same failure again and again.
    bool attempted = false;
    SmsFailure failure = SmsFailure::None;
    int httpStatus = 0;
    ServiceDescription description;
    QNetworkAccessManager manager;

    // Returns false so that a caller can record the reason and leave in one statement.
    bool fail(SmsFailure why)
    {
        failure = why;
        return false;
    }

    // One request, waited for with the program's time-out (from the request's start) while the window paints.
    // The reply body in `body`; a failure sets `failure` and says what failed in `errorText`.
    bool exchange(const QUrl& url, const QByteArray* post, const QByteArray& soapAction, QByteArray& body, QString& errorText)
    {
        // Both are reset first, so after a success nothing is left over from an earlier request.
        failure = SmsFailure::None;
        httpStatus = 0;
        QNetworkRequest request(url);
        const int timeout = qm::WebRequestTimeoutMs();
        // This limit and the one given to AwaitReply differ: the transfer time-out ends a request
        // on which no data moves, while the wait is counted from the request's start and so also
        // ends a slow trickle.
        request.setTransferTimeout(timeout);
        // Redirects are followed, but not from https to http, so the https check made on the first
        // address is not undone by the server.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply* r = nullptr;
        if (post) {
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
            // SOAP 1.1 wants the action in double quotes; an empty action is sent as a pair of
            // quotes.
            request.setRawHeader("SOAPAction", '"' + soapAction + '"');
            r = manager.post(request, *post);
        } else {
            r = manager.get(request);
        }
        const qm::ReplyWait waited = qm::AwaitReply(r, timeout);
        // A reply that was aborted is closed, and a closed device cannot be read.
        if (r->isOpen())
            body = r->readAll();
        // Stays 0 when no HTTP answer arrived. That separates a server's error from a failed
        // connection below, so a failed TLS handshake counts as NoConnection.
        httpStatus = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A SOAP fault comes with 500 and a body: the caller reads it as a failure all the same.
        bool ok = waited == qm::ReplyWait::Finished && r->error() == QNetworkReply::NoError;
        // The time-out is tested first, because a request can run out of time after its status
        // line has arrived and would otherwise be reported as a server error.
        if (waited == qm::ReplyWait::TimedOut) {
            failure = SmsFailure::TimedOut;
            errorText = QStringLiteral("the service did not answer in time");
        } else if (!ok && httpStatus > 0) {
            failure = SmsFailure::ServerError;
            errorText = QStringLiteral("the server answered %1").arg(httpStatus);
        } else if (!ok) {
            failure = SmsFailure::NoConnection;
            errorText = QStringLiteral("the request failed (%1)").arg(static_cast<int>(r->error()));
        }
        // The caller owns the reply. Deletion is left to the event loop, since the reply may still
        // have events or signals pending.
        r->deleteLater();
        return ok;
    }
};

SmsClient::SmsClient(bool withProxy)
    : d(std::make_unique<Impl>())
{
    d->withProxy = withProxy;
    // NoProxy is set explicitly, because without it the manager would fall back on an
    // application-wide proxy.
    d->manager.setProxy(withProxy && gProxyInUse ? settingsProxy() : QNetworkProxy(QNetworkProxy::NoProxy));
}

// Defined here, where Impl is complete; the unique_ptr in the header cannot delete an incomplete
// type.
SmsClient::~SmsClient() = default;

bool SmsClient::Loaded() const
{
    return d->loaded;
}

bool SmsClient::Attempted() const
{
    return d->attempted;
}

SmsFailure SmsClient::LastFailure() const
{
    return d->failure;
}

int SmsClient::LastHttpStatus() const
{
    return d->httpStatus;
}

// Checks the address, fetches the description, parses it and then checks the endpoint it names.
// Each early exit leaves `loaded` false, so Call posts nothing. No account data is part of this
// request.
bool SmsClient::Load()
{
    d->loaded = false;
    d->attempted = true;
    d->failure = SmsFailure::None;
    const QUrl address(gSMSProvider.trimmed());
    if (!isHttps(address)) {
        LogError(0, kLogSource + QStringLiteral("the service address is not an https address; nothing was sent (") +
                        qm::RedactedAddress(address) + QLatin1Char(')'));
        return d->fail(SmsFailure::NotSecure);
    }
    QByteArray body;
    QString error;
    // exchange has already set the failure and the HTTP status, so this exit only logs and does
    // not call fail.
    if (!d->exchange(address, nullptr, {}, body, error)) {
        LogError(0, kLogSource + QStringLiteral("the service description could not be read from ") + qm::RedactedAddress(address) +
                        QStringLiteral(": ") + error);
        return false;
    }
    if (!ParseServiceDescription(body, d->description)) {
        LogError(0, kLogSource + QStringLiteral("the reply of ") + qm::RedactedAddress(address) + QStringLiteral(" is no service description"));
        return d->fail(SmsFailure::BadReply);
    }
    // The endpoint comes from the reply and may differ from the configured address. It needs its
    // own check because Call posts the user name and password there.
    if (!isHttps(QUrl(d->description.endpoint))) {
        LogError(0, kLogSource + QStringLiteral("the service's endpoint is not an https address; nothing was sent (") +
                        qm::RedactedAddress(QUrl(d->description.endpoint)) + QLatin1Char(')'));
        return d->fail(SmsFailure::NotSecure);
    }
    d->loaded = true;
    return true;
}

// Wraps the values in an envelope, posts it and takes the result out of the reply. Values are
// matched to parameter names purely by position, so their order must be that of the service
// description.
bool SmsClient::Call(const QString& operation, const QStringList& values, QString& result)
{
    result.clear();
    if (!d->loaded)
        return false; // the failure of its Load stands
    const ServiceDescription& desc = d->description;
    QStringList names = desc.parameters(operation);
    QString args;
    for (int i = 0; i < values.size(); ++i) {
        // A value beyond the described names gets a made-up one: with two names and three values,
        // the third is sent as "arg3".
        const QString name = i < names.size() && !names[i].isEmpty() ? names[i] : QStringLiteral("arg%1").arg(i + 1);
        // The two-argument form of arg() fills both places in one pass, so a "%1" typed in a
        // message text is sent as it stands. Chained calls would replace it.
        args += QStringLiteral("<%1>%2</%1>").arg(name, xmlEscaped(values[i]));
    }
    const QString ns = desc.targetNamespace.isEmpty() ? QString() : QStringLiteral(" xmlns=\"%1\"").arg(xmlEscaped(desc.targetNamespace));
    const QByteArray envelope =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                       "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
                       "<soap:Body><%1%2>%3</%1></soap:Body></soap:Envelope>")
            .arg(operation, ns, args)
            .toUtf8();
    // Without a described soapAction, one is built from the namespace and the operation with a
    // single slash between them: "urn:x" and "SendSMS" give "urn:x/SendSMS".
    QString action = desc.soapAction(operation);
    if (action.isEmpty() && !desc.targetNamespace.isEmpty())
        action = desc.targetNamespace + (desc.targetNamespace.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + operation;
    QByteArray body;
    QString error;
    const QUrl endpoint(desc.endpoint);
    if (!d->exchange(endpoint, &envelope, action.toUtf8(), body, error)) {
        LogError(0, kLogSource + operation + QStringLiteral(" at ") + qm::RedactedAddress(endpoint) + QStringLiteral(": ") + error);
        return false;
    }
    // The reply: Envelope / Body / <operation>Response / its first child's text (or the response's own text).
    if (replyResult(body, result))
        return true;
    LogError(0, kLogSource + operation + QStringLiteral(": the service's reply holds no result"));
    // The HTTP exchange succeeded, so the failure is still None here and has to be set.
    return d->fail(SmsFailure::BadReply);
}

// ---------------------------------------------------------------------------------------------------------
// The routines

namespace {
// What failed, in full and in brief; "%1" stands for the failure's code.
std::pair<const char*, const char*> failureWords(SmsFailure failure)
{
    switch (failure) {
    case SmsFailure::None:
        break;
    case SmsFailure::NotSecure:
        return {"the text-message service's address is not a secure https address, so your account was not sent to it", "not https"};
    case SmsFailure::NoConnection:
        return {"there is no connection to the text-message service", "no connection"};
    case SmsFailure::TimedOut:
        return {"the text-message service did not answer in time", "timed out"};
    case SmsFailure::ServerError:
        return {"the text-message service had a server error (%1)", "server error %1"};
    case SmsFailure::BadReply:
        return {"the text-message service's reply could not be read", "unreadable reply"};
    case SmsFailure::Refused:
        return {"the text-message service refused it (code %1)", "refused, code %1"};
    case SmsFailure::TooLong:
        return {"it is longer than 160 characters", "too long"};
    }
    return {"", ""};
}
} // namespace

QString SmsFailureText(SmsFailure failure, int code)
{
    // replace() is used rather than arg() because most of the texts have no "%1", and arg() warns
    // when it finds no place to fill.
    return QString::fromUtf8(failureWords(failure).first).replace(QStringLiteral("%1"), QString::number(code));
}

QString SmsFailureShort(SmsFailure failure, int code)
{
    return QString::fromUtf8(failureWords(failure).second).replace(QStringLiteral("%1"), QString::number(code));
}

int SendTextMessage(const QString& UserName, const QString& Password, const QString& MessageRef, const QString& Referral, int Fixed5,
                    const QString& Originator, int Fixed7, const QString& Recipient, const QString& MessageText, int& Out10, int& Out11,
                    bool* accepted, SmsClient* client, SmsFailure* failure, int* failureCode)
{
    // Every exit goes through this helper, so the optional outputs are filled whenever the caller
    // passed them, on success as well.
    const auto result = [&](int status, SmsFailure kind, int code) {
        if (failure)
            *failure = kind;
        if (failureCode)
            *failureCode = code;
        return status;
    };
    // A failed call returns 1 whatever the reason; the reason itself is in the failure kind. A
    // code is given only for a server error, where it is the HTTP status.
    const auto callFailed = [&](SmsClient* c) {
        const SmsFailure kind = c->LastFailure() == SmsFailure::None ? SmsFailure::NoConnection : c->LastFailure();
        return result(1, kind, kind == SmsFailure::ServerError ? c->LastHttpStatus() : 0);
    };
    if (accepted)
        *accepted = false;
    // Tested before any network use. size() counts UTF-16 units, so an emoji outside the basic
    // plane counts as two. The service may itself answer 37, and then the kind is Refused instead
    // of TooLong.
    if (MessageText.size() > 160)
        return result(37, SmsFailure::TooLong, 37);
    Out10 = 0;
    Out11 = 0;
    std::unique_ptr<SmsClient> own;
    // Passing a client lets several messages share one reading of the description; otherwise it is
    // fetched for this message alone, through the proxy if one is in use.
    if (!client) {
        own = std::make_unique<SmsClient>(true);
        client = own.get();
    }
    // A description that could not be read is not asked for again by the same client.
    if (!client->Loaded() && (client->Attempted() || !client->Load()))
        return callFailed(client);
    QString reply;
    if (!client->Call(QStringLiteral("SendSMS"),
                      {UserName, Password, MessageRef, Referral, QString::number(Fixed5), Originator, QString::number(Fixed7), Recipient,
                       MessageText, QString::number(Out10), QString::number(Out11)},
                      reply))
        return callFailed(client);
    bool ok = false;
    const double value = reply.trimmed().toDouble(&ok);
    // The range must be checked before the cast below, since converting NaN or a number too large
    // for an int is undefined.
    if (!ok || !std::isfinite(value) || std::abs(value) > 2147483647.0)
        return result(1, SmsFailure::BadReply, 0);
    // The service's 1 means accepted and becomes the return value 0. A reply of "5" returns 5 with
    // the kind Refused.
    if (value == 1) {
        if (accepted)
            *accepted = true;
        return result(0, SmsFailure::None, 0);
    }
    const int code = static_cast<int>(qm::roundHalfEven(value, 0));
    return result(code, SmsFailure::Refused, code);
}

// Builds a new client without proxy each time, so every query reads the description again before
// it asks for the status.
int GetMessageStatus(const QString& UserName, const QString& Password, const QString& MessageRef)
{
    SmsClient client(false);
    if (!client.Load())
        return -1;
    QString reply;
    if (!client.Call(QStringLiteral("SMSStatus"), {UserName, Password, MessageRef}, reply))
        return -1;
    bool ok = false;
    const double value = reply.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::abs(value) > 2147483647.0)
        return -1;
    return static_cast<int>(qm::roundHalfEven(value, 0));
}

QString MakeMessageRef(int Length)
{
    if (Length == 0)
        Length = 13;
    static const QString kAlphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    QString ref = QStringLiteral("BFS");
    // The default of 13 gives "BFS" and ten random characters; a nonzero length of 3 or less gives
    // "BFS" alone. bounded(62) yields 0 to 61, the valid indexes of the alphabet.
    for (int i = 0; i < Length - 3; ++i)
        ref += kAlphabet.at(static_cast<int>(QRandomGenerator::system()->bounded(static_cast<quint32>(kAlphabet.size()))));
    return ref;
}

} // namespace qm::modSMS
