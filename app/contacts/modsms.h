// The program's one road to the text-message web service: sending one message to one recipient, asking the
// status of a message sent earlier, and the message references. The service is a SOAP 1.1 service whose
// description lies at gSMSProvider; each call reads the description, posts one hand-built envelope and waits
// at most WebRequestTimeoutMs() while the window keeps painting.
//
// The account travels over https only, certificates checked; the proxy settings apply to sending only. No
// log line, message or error text carries a password.
#pragma once
#include <QString>
#include <QHash>
#include <QStringList>
#include <memory>

namespace qm::modSMS {

// What the service describes: where to post and how each operation is called.
struct ServiceDescription {
    QString endpoint;
    QString targetNamespace;
    // The soapAction and the ordered parameter names of an operation (empty when the description lacks it).
    QString soapAction(const QString& operation) const;
    QStringList parameters(const QString& operation) const;
    QHash<QString, QString> actions;
    QHash<QString, QStringList> params;
};

// Reads a service description; false when it is not one (no https endpoint is checked here).
bool ParseServiceDescription(const QByteArray& wsdl, ServiceDescription& out);

// What stopped a message (or a call of the service).
enum class SmsFailure {
    None,
    NotSecure,    // the service's address or endpoint is not https: the account is not sent there
    NoConnection, // the service could not be reached
    TimedOut,     // it did not answer in time
    ServerError,  // it answered with an HTTP error (the code is the HTTP status)
    BadReply,     // its reply could not be read
    Refused,      // it refused the message (the code is the service's)
    TooLong,      // the text is longer than 160 characters: nothing was sent
};
// What failed, as the end of "The message was not sent: ..." ("there is no connection to the text-message
// service"); `code` is the HTTP status or the service's code where the failure has one.
QString SmsFailureText(SmsFailure failure, int code);
// The same in a word or two, for a list of failed recipients ("no connection", "refused, code 5").
QString SmsFailureShort(SmsFailure failure, int code);

// One client of the service. Load() reads the description once; then each Call posts one operation.
class SmsClient {
public:
    // withProxy: the gProxy* settings apply (sending); the status query goes direct.
    explicit SmsClient(bool withProxy);
    ~SmsClient();
    // Reads the description at gSMSProvider. False (and one log line) on an address other than https, a
    // failed request, or a reply that is no description.
    bool Load();
    bool Loaded() const;
    // True once Load ran, whatever it gave.
    bool Attempted() const;
    // Posts `operation` with the values in the description's parameter order; the reply's text in `result`.
    // False on a failed request, a fault or a reply without a result.
    bool Call(const QString& operation, const QStringList& values, QString& result);
    // What made the last Load or Call fail (None after a success), and its HTTP status when it has one.
    SmsFailure LastFailure() const;
    int LastHttpStatus() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The send result of one message: 0 accepted, 1 the call failed, 37 the text is longer than 160 characters
// (nothing sent), any other the service's code. `accepted` is true only for the service's reply of 1, so a
// reply of 0 is a refusal with the code 0. A null client makes one of its own. `failure` tells what failed
// (with `failureCode`, the HTTP status or the service's code).
int SendTextMessage(const QString& UserName, const QString& Password, const QString& MessageRef, const QString& Referral, int Fixed5,
                    const QString& Originator, int Fixed7, const QString& Recipient, const QString& MessageText, int& Out10, int& Out11,
                    bool* accepted = nullptr, SmsClient* client = nullptr, SmsFailure* failure = nullptr, int* failureCode = nullptr);
// The service's status code of a message sent earlier; -1 when the call failed.
int GetMessageStatus(const QString& UserName, const QString& Password, const QString& MessageRef);
// "BFS" followed by Length - 3 digits and letters (Length 0 means 13).
QString MakeMessageRef(int Length = 0);

} // namespace qm::modSMS
