#include "SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace {

// The running program may be a moment from answering (it claims its name before it is ready).
constexpr int answerWait = 3000;
constexpr int retryPause = 50;

QString runtimePath(const QString &name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(name);
}

} // namespace

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::commandName(InstanceCommand command)
{
    switch (command) {
    case InstanceCommand::show:
        return u"Show"_s;
    case InstanceCommand::toggle:
        return u"Toggle"_s;
    case InstanceCommand::hide:
        return u"Hide"_s;
    }
    return {};
}

bool SingleInstance::claim()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return claimLocal();
    m_onBus = true;
    // The object first: once the name is ours, calls find it.
    bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots);
    // The bus hands a name to one connection only: of two starts at once, exactly one gets it.
    const auto reply = bus.interface()->registerService(
        serviceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return true;
    bus.unregisterObject(objectPath);
    return false;
}

bool SingleInstance::send(InstanceCommand command)
{
    if (!m_onBus)
        return sendLocal(command);
    QDBusMessage call
        = QDBusMessage::createMethodCall(serviceName, objectPath, serviceName, commandName(command));
    QElapsedTimer waited;
    waited.start();
    while (true) {
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, answerWait);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return true;
        if (waited.elapsed() > answerWait)
            return false;
        QThread::msleep(retryPause);
    }
}

bool SingleInstance::claimLocal()
{
    // The lock decides who runs (a lock left by a program that died is taken over); the socket carries
    // the commands.
    m_lock = std::make_unique<QLockFile>(runtimePath(u"horalune.lock"_s));
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0))
        return false;
    const QString socket = runtimePath(u"horalune.socket"_s);
    QLocalServer::removeServer(socket);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::readLocalCommand);
    m_server->listen(socket);
    return true;
}

void SingleInstance::readLocalCommand()
{
    while (QLocalSocket *client = m_server->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            while (client->canReadLine()) {
                const QString line = QString::fromUtf8(client->readLine()).trimmed();
                for (const InstanceCommand command : { InstanceCommand::show, InstanceCommand::toggle, InstanceCommand::hide }) {
                    if (line == commandName(command))
                        Q_EMIT commandReceived(command);
                }
            }
        });
    }
}

bool SingleInstance::sendLocal(InstanceCommand command)
{
    QElapsedTimer waited;
    waited.start();
    QLocalSocket socket;
    while (true) {
        socket.connectToServer(runtimePath(u"horalune.socket"_s));
        if (socket.waitForConnected(answerWait))
            break;
        if (waited.elapsed() > answerWait)
            return false;
        QThread::msleep(retryPause);
    }
    socket.write((commandName(command) + u'\n').toUtf8());
    return socket.waitForBytesWritten(answerWait);
}
