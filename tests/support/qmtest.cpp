// Shared test fixtures (see qmtest.h).
#include "qmtest.h"

#include "clock.h"
#include "errorlog.h"
#include "qmglobal.h"
#include "registry.h"
#include "textfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace qm::test {

QString testDataDir()
{
    return QStringLiteral(QM_TESTDATA_DIR);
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

struct LocalHttpServer::Impl {
    Handler handler;
    QTcpServer server;
    QList<Request> requests;
};

LocalHttpServer::LocalHttpServer(Handler handler) : d(std::make_unique<Impl>())
{
    d->handler = std::move(handler);
    d->server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    QObject::connect(&d->server, &QTcpServer::newConnection, [this]() {
        while (QTcpSocket* socket = d->server.nextPendingConnection()) {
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
                    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Type: " + reply.contentType +
                                     "\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
                                     reply.body;
                    socket->write(out);
                    socket->disconnectFromHost();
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
    return d->server.serverPort();
}

QString LocalHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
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
