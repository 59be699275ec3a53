// Shared test fixtures (see qmtest.h).
#include "qmtest.h"

#include "clock.h"
#include "errorlog.h"
#include "qmglobal.h"
#include "registry.h"
#include "textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QCryptographicHash>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace qm::test {

QString testDataDir()
{
    const QString chosen = qEnvironmentVariable("QM_TESTDATA_DIR");
    return chosen.isEmpty() ? QStringLiteral(QM_TESTDATA_DIR) : chosen;
}

QString missingTestData(const QString& sub)
{
    const QString folder = QDir::cleanPath(testDataDir() + QLatin1Char('/') + sub);
    if (QFileInfo(folder).isDir())
        return QString();
    return QStringLiteral("skipped: the test data folder %1 is missing (it lies beside the repository as "
                          "../shared/testdata, or where QM_TESTDATA_DIR names it at configure or when the tests run)")
        .arg(folder);
}

QString stageDir()
{
    return QStringLiteral(QM_STAGE_DIR);
}

QString templateFile()
{
    return stageDir() + QStringLiteral("/ndb.mdb");
}

QString copyTemplate(const QString& folder, const QString& name)
{
    const QString target = folder + QLatin1Char('/') + name;
    QFile::remove(target);
    if (!QFile::copy(templateFile(), target))
        return QString();
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return target;
}

namespace {
// The script whose answerer is installed; replacing a script with a new one must not uninstall the new one.
ScriptedDialogs* g_installedScript = nullptr;
} // namespace

ScriptedDialogs::ScriptedDialogs()
{
    g_installedScript = this;
    qm::DialogSeam::clearHistory();
    qm::DialogSeam::setAnswerer([this](const qm::DialogRequest& req) {
        if (m_handler)
            return m_handler(req);
        if (!m_queue.isEmpty())
            return m_queue.takeFirst();
        qm::DialogAnswer a;
        a.value = req.defaultAnswer.isValid() ? req.defaultAnswer : QVariant(req.defaultText);
        a.cancelled = !req.defaultAnswer.isValid() && req.defaultText.isNull();
        return a;
    });
}

ScriptedDialogs::~ScriptedDialogs()
{
    if (g_installedScript != this)
        return;
    g_installedScript = nullptr;
    qm::DialogSeam::setAnswerer({});
}

void ScriptedDialogs::push(const QVariant& value)
{
    qm::DialogAnswer a;
    a.value = value;
    m_queue.append(a);
}

void ScriptedDialogs::pushCancel()
{
    qm::DialogAnswer a;
    a.cancelled = true;
    m_queue.append(a);
}

void ScriptedDialogs::setHandler(qm::DialogSeam::Answerer handler)
{
    m_handler = std::move(handler);
}

QList<qm::DialogRequest> ScriptedDialogs::requests() const
{
    return qm::DialogSeam::history();
}

qm::DialogRequest ScriptedDialogs::last() const
{
    const auto h = qm::DialogSeam::history();
    return h.isEmpty() ? qm::DialogRequest{} : h.last();
}

void QmTest::SetUp()
{
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    qm::setProgramFolder(m_dir->path());
    qm::SetErrorLogFolderOverride(m_dir->path());
    qputenv("QM_REGISTRY_DIR", m_dir->path().toLocal8Bit());
    qm::RegistryStore::instance().reload();
    qm::Clock::reset();
    ClearCurrentError();
    dialogs = std::make_unique<ScriptedDialogs>();
}

void QmTest::TearDown()
{
    dialogs.reset();
    qm::Clock::reset();
    qm::SetErrorLogFolderOverride(QString());
    qm::setProgramFolder(QString());
}

QStringList QmTest::errorLogLines() const
{
    QStringList lines;
    qm::readTextLines(path(QStringLiteral("errorlog.txt")), lines);
    return lines;
}

QString QmTest::freshDataFile(const QString& name)
{
    return copyTemplate(folder(), name);
}

void QmTest::setNow(const QDateTime& when)
{
    qm::Clock::setNow(when);
}

namespace {

// A self-signed certificate for 127.0.0.1 and localhost (valid to 2126) and its key: test use only.
const char kTestCertificate[] =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIDJzCCAg+gAwIBAgIUXTJZivex/H1Yfousn9EmrHJzDngwDQYJKoZIhvcNAQEL\n"
    "BQAwFDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxNzA1NTEwNloYDzIxMjYx\n"
    "MTIzMDU1MTA2WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwggEiMA0GCSqGSIb3DQEB\n"
    "AQUAA4IBDwAwggEKAoIBAQCsNkNZtI0GfrZEuQuPN/ySNa1muCIMUKjuALrn/MPB\n"
    "lslcdxbI3EjnvbqD/mQPiMjB/pVh+ofxf24CDX68irI9fJyLRkUiFT7MOwFGKJrB\n"
    "aqMU3RC0HhRnN7qG5Ui4M5/i9yVJFhz7Yvedr39WoRkwHmfZ7CB5VrKmGteOT6Rb\n"
    "ndibXqw0ihEK689atIFwHGXC4TUEJdcDKz4zckzivnFbOkEQSHCuA4W1ivsUtQD9\n"
    "VupgeosIbOHQMItJv1sOB6GgsZb9eGoXWGtCKRkTbvB/qJBhp3SPNi2a+4yqJp5z\n"
    "UxrCqDrQZTlX9QouvYw0Mh/+zLzmk5ua20TGdliyu0D5AgMBAAGjbzBtMB0GA1Ud\n"
    "DgQWBBS3Hzpu2tEkXX5xwyLTjG5JOP7lTjAfBgNVHSMEGDAWgBS3Hzpu2tEkXX5x\n"
    "wyLTjG5JOP7lTjAPBgNVHRMBAf8EBTADAQH/MBoGA1UdEQQTMBGHBH8AAAGCCWxv\n"
    "Y2FsaG9zdDANBgkqhkiG9w0BAQsFAAOCAQEAMA0VVpFXtqpy4kbOEVpDwGCDODQz\n"
    "dRGeuSIJnU7Hzsj0tJQ9ApmNO+VMKhjB4OECf9ztSKiVA5Qs8+kXCqSHqhE39wXg\n"
    "MoztfsQrjquuDq9GjlmSUuBY4J0LszbyMYkTxofHkvRUYlfdHxGThP+D9GOEBjAH\n"
    "+n9cVLfHFpRJ0rarA6kTS8mIXOL06I1V7+K8dOjD6rKo2tmETiwxg/8ILUBL1KK+\n"
    "mt8r9gBE5D1y64nizEvDl23YoPYDr0I+Xrzt/+Dqs9Rd+uqWgqJxpxVq9u1o99hK\n"
    "5uZLtF6KwKrmRWZ+hGpvjV+Pqmnb+9tG+g7NrsjHdUxK5igkCv9vuhnxSw==\n"
    "-----END CERTIFICATE-----\n";
const char kTestKey[] =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIIEvQIBADANBgkqhkiG9w0BAQEFAASCBKcwggSjAgEAAoIBAQCsNkNZtI0GfrZE\n"
    "uQuPN/ySNa1muCIMUKjuALrn/MPBlslcdxbI3EjnvbqD/mQPiMjB/pVh+ofxf24C\n"
    "DX68irI9fJyLRkUiFT7MOwFGKJrBaqMU3RC0HhRnN7qG5Ui4M5/i9yVJFhz7Yved\n"
    "r39WoRkwHmfZ7CB5VrKmGteOT6RbndibXqw0ihEK689atIFwHGXC4TUEJdcDKz4z\n"
    "ckzivnFbOkEQSHCuA4W1ivsUtQD9VupgeosIbOHQMItJv1sOB6GgsZb9eGoXWGtC\n"
    "KRkTbvB/qJBhp3SPNi2a+4yqJp5zUxrCqDrQZTlX9QouvYw0Mh/+zLzmk5ua20TG\n"
    "dliyu0D5AgMBAAECggEABVQ4iVIY+xZ4tW+0d94Xpr6aew8/nnnwgEzte7hKpnbw\n"
    "DDhzMAwBBYrNdsAsgH6PF9G09a82/bYfxVh9j4ALO/PbNEQcZ42Yv+EjjPQ8tbeD\n"
    "DGY62hgEMZ173CjEM08Fp5RWRwi0JONPHkYL/rZFfUOzmv6/koGoTZOPEAxO3bbb\n"
    "ueimkdKCrhxFSNEqpXymmo3xaOGvI/r9Ns5A00wwRogU6+BsXFIycOGpbS7qgIvn\n"
    "tJ8/I5Je4RomQ0/RhwQGWtN3FTcoXYEHA12NcVIt7WEOdBafoCM/UYAIXUwft0eG\n"
    "W1YR12CdJueTkFvB4POlq4kIVz0YZ2GyDbjI7widwQKBgQDVoGMRtNDE0NA05kXi\n"
    "J5QsfWcxsUd6rz4kp8+dLfPSiMK0LZBiC6hXmte9edAdvUcN/P6QoY/NIlT+gRU8\n"
    "Zx4rr97XVtF7dq+XuEng5rAFWZmJolt0YFLGNv6BFnHx+NppjuBIQfxTT7bL7K8e\n"
    "MJspds4qG8v2GU/fIHbBlaCwjQKBgQDOXuldmFQ/hnwfHUZLon+g4e+qmq7k9Dmy\n"
    "0WIaDQbC1XOUdv+6N34tNfQV3H3r5uPma7IJMafA7Vlbnv9Y3cDkqmh43+5uy+hh\n"
    "4SdSksofNlhDMce+stFLhmfa74qi9cU8M7oqa8O4JO6oTUAisJahzlf2OrF5hE8h\n"
    "DSajwoaFHQKBgD5O0HZ6oaW2LfQv8dQbrSkozm99AJc1A9AXLgPvQj127Cs3WvRt\n"
    "6ATdQe2e2OfDrDTVRL6UkOfJCrdMmRAMF42wdzOhu+nh3SdIdivlvRNiZdjyBPC1\n"
    "o47yvVqTXFqyNaoyJRKORHVcO7nQ5+bLUIZQg6NehifajCRNSLX/2WWFAoGANRtF\n"
    "kJlfrM1N6a/d5B7YGy2pQEz4DuEua+7oAO4zPDYzvRP2cRRQuw+0VV/dY7SSFzzF\n"
    "nwoRMluh8Cr1aQf/2JhltB1kPUzp6y5GsUAnFWslwXzw+wkHRRk8ZqHYGmGGtRxW\n"
    "nw4GWr/eTp86jvLEgLUZ+7pU64F533aD6AZqGZ0CgYEAjKOlMFqrJx8g3IYsllQu\n"
    "cRvt1lgpZRbw2MKpBnxsdzR0GRZ/Nywe8N9rgvhqfcY9a4PLDU5aurVIfIRa/+BS\n"
    "Q2jh1CJkN4Zg/a/OQ2+uV5AZp9SogY197yL4hgw1epzI2EPh1lkYKLl6vzGMQyJI\n"
    "q2+X6asaWGq0hUUSo4BSswI=\n"
    "-----END PRIVATE KEY-----\n";

// Another self-signed certificate for 127.0.0.1 (valid to 2126) and its key, which no client of the tests is
// told to trust: the server of Mode::UntrustedTls.
const char kUntrustedCertificate[] =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIDHDCCAgSgAwIBAgIUDF5Q+q/GPrH6lsRbqmbYV3ysAnowDQYJKoZIhvcNAQEL\n"
    "BQAwFDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxODEwMTU1NloYDzIxMjYx\n"
    "MTI0MTAxNTU2WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwggEiMA0GCSqGSIb3DQEB\n"
    "AQUAA4IBDwAwggEKAoIBAQCwfukbIIqQkPMggrllFgEcMO0enxQ5TUmwP5E7lgMQ\n"
    "FM1y+bpA34TKswCQrEvekfGAO9Db3d/A0q6xKAUdsV33kpg6hAC+cFC2d0bDT3E4\n"
    "5db0VK9PFDREVYtyVFdMRJHoNOonuYjlNyKmstjirWIXkPpVPLWkVMQ0/Zy7iNui\n"
    "A3qvkTiRb2/r8ALPN6JLo+2uZToPrYTsRpAEb9vjC82ATfTlLnRtVpXC7V1RxXEF\n"
    "xgF34aJpn+5gK9mGI7h+j3jOvq8aa9ufec4gVEd8kuw2WJNXf7szvCIfCGlWEI1c\n"
    "VesGFvd5NZL9lgiJyfSunehZZM0RlHnWTo9VciqxpW5HAgMBAAGjZDBiMB0GA1Ud\n"
    "DgQWBBQdi9d73LLJUF53cO7Ry/2otCv8+DAfBgNVHSMEGDAWgBQdi9d73LLJUF53\n"
    "cO7Ry/2otCv8+DAPBgNVHRMBAf8EBTADAQH/MA8GA1UdEQQIMAaHBH8AAAEwDQYJ\n"
    "KoZIhvcNAQELBQADggEBAG1uhs8qesfivzjGLDrYUFlLg7OhTU0vBxu2wyeZtBTj\n"
    "fCER5YE4cwixJVeickrIMYNaROOWjJogUZBiNvjvEtd5pAnffTIlpVtgSqqVqfYn\n"
    "uykJZhOef/w/T+SLM50ZlXzK9GvuTOsuXDaejBIqVTfrg3j3ges1HpZsonZl6TLQ\n"
    "IUu1fJdmGj42Ru81dqbeW5oI7612hjjMP0GkHgosldLmlK424YefesNYqyEooCV4\n"
    "qJKecKI5A9mTx5Zh3t43GY7K5hn2VW2qfek2f30dP4/0nHvFKAjNEOvchKWKiLTN\n"
    "9NiYLsJlluAkC7kbsS1WeUZeNS8uIOu7/Wr9ixLUyPU=\n"
    "-----END CERTIFICATE-----\n";
const char kUntrustedKey[] =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIIEvQIBADANBgkqhkiG9w0BAQEFAASCBKcwggSjAgEAAoIBAQCwfukbIIqQkPMg\n"
    "grllFgEcMO0enxQ5TUmwP5E7lgMQFM1y+bpA34TKswCQrEvekfGAO9Db3d/A0q6x\n"
    "KAUdsV33kpg6hAC+cFC2d0bDT3E45db0VK9PFDREVYtyVFdMRJHoNOonuYjlNyKm\n"
    "stjirWIXkPpVPLWkVMQ0/Zy7iNuiA3qvkTiRb2/r8ALPN6JLo+2uZToPrYTsRpAE\n"
    "b9vjC82ATfTlLnRtVpXC7V1RxXEFxgF34aJpn+5gK9mGI7h+j3jOvq8aa9ufec4g\n"
    "VEd8kuw2WJNXf7szvCIfCGlWEI1cVesGFvd5NZL9lgiJyfSunehZZM0RlHnWTo9V\n"
    "ciqxpW5HAgMBAAECggEALedED2ceQs1APqNhPpZDgaaD9WPgaardUHan+jxg3Yzb\n"
    "hlzHAVpg+ismKXp2XRPOINDt2FFTgZ4KC09iTT+1Nc+twgJVAzLI+zv4bpG529eD\n"
    "WZaw5btWgLNTClA/SDnJTQB+KgjKPvthCsQXPpVjnsd5JDQe9feJ9FJFsky8+tzI\n"
    "Gi5vrrR/iq7XsEx3K7THVKXU8g/pDeGVlV36VnpmqfaQQxAnfxM0iKmiG235t9a4\n"
    "lTXlFz0rQH4rpC0kwgIHPcRCZkaWob81WqUa52a/BkVzj7MU6JbVsWM2vngbAvCY\n"
    "x+gp8qvzO+hyVUnRlfI5P9JcH7atpT48WOiLdUeEGQKBgQDevr7hKw9aXx+k44cU\n"
    "dw8xezYa8Rgeps4Zmahypma9g2f9YNV5hcpM/hlwkKptucMQif7jYGEjgO0PnybV\n"
    "cicwvlnvarssjdU5hQwn9ze70X6JuTi+MuWK9NIFy8A11k/gHdHZtRg/iXD1gz/I\n"
    "mJ14PokCJQRSy0sKDVliYAYMkwKBgQDK2IcZEZMwu1otHyCt6JZPxVjhc+i5OY0E\n"
    "Rd5hMeFJalLlkyZuumPfsowP4gqFDKeLNMS/pl7w4BhSpUw0Hn5XPIMVtRy7f+pQ\n"
    "AG2h7IMtrNxpwMgNkwH2GNoQjLgZ9a5lQSN9op+iAWtBOmnO2eIcicPl7WCJY5kW\n"
    "LvTdzHqb/QKBgAIBWZqRVqwLmy9S1Q58G+joIQ6RCRSNj+FvHrMZiGdAXZlMW9+i\n"
    "MrYKu5Pl2YLvXzAw7diCL52wNXIkjqbxRiUMMacUIOc/x6Gi7v8VHK1WL3tx7W7Y\n"
    "6nQbzCA9O1fAvCtaWV9KYBOCWz/6lIJrzU8d0QHx714Hcn9+q0VVc/h9AoGAb6XO\n"
    "dlXeFiyI7dz8N7yVP0L4MN+DcK/klj1+sTCrN6V2CzZ7KOceobm8reFUuPbGITDi\n"
    "Ojpwd1RhDtw8nVNLZui/nesZ7XnyliYmMcHkUfebOfoKIq6Pncz/+av6iQ9Y9hJs\n"
    "XnJsOtddGYH1Sw1SDzMkyCFnyTcww60EyjAKLGECgYEA1enm2S26Zyy85ubGnhtN\n"
    "awaEYIvahPz/OkhaM+QGqolNXzsSDgTfM8eYZQIcQfz5v6hSGyTl/XIQ8r+cjWEU\n"
    "Z/R8Yoz4upJ4PK+FTSaZe7mSNu5MPcblbGrMjSI3pnoz/hymP396wwlhoQB/CBz2\n"
    "9iRmiKHdyIILoigd8Fy0cAY=\n"
    "-----END PRIVATE KEY-----\n";

} // namespace

struct LocalHttpServer::Impl {
    Handler handler;
    Mode mode = Mode::Plain;
    std::unique_ptr<QTcpServer> server;
    QList<Request> requests;
};

QByteArray LocalHttpServer::testCertificateKeyHash()
{
    const QSslCertificate certificate{QByteArray(kTestCertificate)};
    return QCryptographicHash::hash(certificate.publicKey().toDer(), QCryptographicHash::Sha256).toBase64();
}

void LocalHttpServer::trustTestCertificate()
{
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    c.addCaCertificate(QSslCertificate(QByteArray(kTestCertificate)));
    QSslConfiguration::setDefaultConfiguration(c);
}

LocalHttpServer::LocalHttpServer(Handler handler, Mode mode) : d(std::make_unique<Impl>())
{
    d->handler = std::move(handler);
    d->mode = mode;
    if (mode == Mode::Tls || mode == Mode::UntrustedTls) {
        const bool trusted = mode == Mode::Tls;
        auto ssl = std::make_unique<QSslServer>();
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        c.setLocalCertificate(QSslCertificate(QByteArray(trusted ? kTestCertificate : kUntrustedCertificate)));
        c.setPrivateKey(QSslKey(QByteArray(trusted ? kTestKey : kUntrustedKey), QSsl::Rsa));
        c.setPeerVerifyMode(QSslSocket::VerifyNone);
        ssl->setSslConfiguration(c);
        d->server = std::move(ssl);
    } else {
        d->server = std::make_unique<QTcpServer>();
    }
    d->server->listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    // Both kinds announce a connection once it is ready (a TLS one after its handshake).
    QObject::connect(d->server.get(), &QTcpServer::pendingConnectionAvailable, [this]() {
        while (QTcpSocket* socket = d->server->nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer]() {
                buffer->append(socket->readAll());
                const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
                if (headerEnd < 0)
                    return;
                Request req;
                const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
                const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                req.method = QString::fromLatin1(first.value(0));
                req.target = QString::fromLatin1(first.value(1));
                qsizetype length = 0;
                for (int i = 1; i < lines.size(); ++i) {
                    const QByteArray line = lines.at(i).trimmed();
                    const qsizetype colon = line.indexOf(':');
                    if (colon > 0) {
                        const QString name = QString::fromLatin1(line.left(colon)).trimmed().toLower();
                        const QString value = QString::fromLatin1(line.mid(colon + 1)).trimmed();
                        req.headers.insert(name, value);
                        if (name == QLatin1String("content-length"))
                            length = value.toLongLong();
                    }
                }
                if (buffer->size() < headerEnd + 4 + length)
                    return;
                req.body = buffer->mid(headerEnd + 4, length);
                buffer->clear();
                d->requests.append(req);
                const Reply reply = d->handler(req);
                auto send = [socket, reply]() {
                    const QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reply.reason +
                                            "\r\nContent-Type: " + reply.contentType +
                                            (reply.location.isEmpty() ? QByteArray() : "\r\nLocation: " + reply.location) +
                                            "\r\nContent-Length: " +
                                            QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
                    if (reply.trickleMs <= 0) {
                        socket->write(head + reply.body);
                        socket->disconnectFromHost();
                        return;
                    }
                    socket->write(head);
                    auto* trickle = new QTimer(socket);
                    auto sent = std::make_shared<qsizetype>(0);
                    QObject::connect(trickle, &QTimer::timeout, socket, [socket, trickle, sent, body = reply.body] {
                        if (*sent >= body.size()) {
                            trickle->stop();
                            socket->disconnectFromHost();
                            return;
                        }
                        socket->write(body.mid((*sent)++, 1));
                    });
                    trickle->start(reply.trickleMs);
                };
                if (reply.delayMs > 0)
                    QTimer::singleShot(reply.delayMs, socket, send);
                else
                    send();
            });
        }
    });
}

LocalHttpServer::~LocalHttpServer() = default;

quint16 LocalHttpServer::port() const
{
    return d->server->serverPort();
}

QString LocalHttpServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(d->mode != Mode::Plain ? QStringLiteral("https") : QStringLiteral("http")).arg(port());
}

QList<LocalHttpServer::Request> LocalHttpServer::requests() const
{
    return d->requests;
}

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

} // namespace qm::test
