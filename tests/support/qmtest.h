// Shared test fixtures: pinned locale, the clock, scripted dialogs, a temporary program folder per test,
// fresh data files from the template, the shared test data and a local HTTP server.
#pragma once
#include <gtest/gtest.h>

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <functional>

#include "dialogseam.h"

namespace qm::test {

// The files made by other programs that some tests read: ../shared/testdata beside the repository (the
// configure value QM_TESTDATA_DIR; the variable QM_TESTDATA_DIR overrides it when the tests run). A fresh
// clone has no such folder; the tests that need it skip then.
QString testDataDir();
// Empty when the folder `sub` of the test data is there; else why a test that needs it cannot run.
QString missingTestData(const QString& sub);
// The staged program folder of the build (templates, sample file, pictures).
QString stageDir();
// The empty template "ndb.mdb" of the build.
QString templateFile();
// Copies the template to `folder` under `name` and returns the full path (empty on failure).
QString copyTemplate(const QString& folder, const QString& name = QStringLiteral("qm.mdb"));

// Answers dialogs from a script while it lives and records what they asked.
class ScriptedDialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    // Queue the next answers (a button index / result code, or a text). Unqueued dialogs get their default.
    void push(const QVariant& value);
    void pushCancel();
    // Or answer each request with a function.
    void setHandler(qm::DialogSeam::Answerer handler);
    QList<qm::DialogRequest> requests() const;
    int count() const { return requests().size(); }
    qm::DialogRequest last() const;

private:
    QList<qm::DialogAnswer> m_queue;
    qm::DialogSeam::Answerer m_handler;
};

// The base of every test: its own program folder, error log and registry store, the pinned UK locale, the
// system clock, and scripted dialogs that answer defaults.
class QmTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The test's program folder (also the folder of every error log written during the test).
    QString folder() const { return m_dir->path(); }
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // The lines of the test's error log.
    QStringList errorLogLines() const;
    // A fresh data file copied from the template into the test's folder.
    QString freshDataFile(const QString& name = QStringLiteral("qm.mdb"));
    void setNow(const QDateTime& when);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedDialogs> dialogs;
};

// A tiny HTTP/1.1 server on 127.0.0.1 for tests of the program's downloads. The handler gets the request
// path with its query and returns status and body.
class LocalHttpServer {
public:
    struct Request {
        QString method;
        QString target;   // path and query, as sent
        QByteArray body;
        QMap<QString, QString> headers;
    };
    struct Reply {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/plain";
        int delayMs = 0;
        QByteArray reason = "X"; // the status line's reason phrase
        int trickleMs = 0;       // above 0: the body goes out one byte at a time, this far apart
        QByteArray location;     // not empty: sent as the Location header (a redirect, with a 3xx status)
    };
    using Handler = std::function<Reply(const Request&)>;
    // Tls serves https with a self-signed certificate for 127.0.0.1; trustTestCertificate() makes this
    // process's clients accept it, as they would a real service's. UntrustedTls serves https with another
    // certificate that no client of the tests trusts.
    enum class Mode { Plain, Tls, UntrustedTls };

    explicit LocalHttpServer(Handler handler, Mode mode = Mode::Plain);
    ~LocalHttpServer();
    quint16 port() const;
    QString baseUrl() const; // "http://127.0.0.1:<port>" ("https://..." in Tls mode)
    QList<Request> requests() const;
    // Adds the Tls mode's certificate to the default TLS configuration's authorities.
    static void trustTestCertificate();
    // The base64 SHA-256 of the Tls mode's certificate's public key (what a browser engine is told to trust).
    static QByteArray testCertificateKeyHash();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Processes events until `done` is true or `timeoutMs` passes; returns done().
bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000);

} // namespace qm::test

// Skips the running test, with a message naming the folder, when the test data folder `sub` is missing.
#define QM_REQUIRE_TEST_DATA(sub)                                                          \
    do {                                                                                   \
        const QString qmMissingTestData_ = qm::test::missingTestData(QStringLiteral(sub)); \
        if (!qmMissingTestData_.isEmpty())                                                 \
            GTEST_SKIP() << qmMissingTestData_.toStdString();                              \
    } while (false)
