#include "SingleInstance.h"

#include "app/FreedesktopApplication.h"
#include "app/InstanceSocket.h"
#include "model/SystemLog.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <unistd.h>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// The running program may be a moment from answering (it takes the lock before it listens).
constexpr int answerWait = 3000;
constexpr int retryPause = 50;

} // namespace

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::commandName(InstanceCommand command)
{
    return QString::fromLatin1(InstanceSocket::commandName(command));
}

std::optional<InstanceCommand> SingleInstance::commandNamed(QStringView name, Qt::CaseSensitivity sensitivity)
{
    for (const InstanceCommand command : { InstanceCommand::show, InstanceCommand::toggle, InstanceCommand::hide }) {
        if (name.compare(commandName(command), sensitivity) == 0)
            return command;
    }
    return std::nullopt;
}

QString SingleInstance::privateFolder(QString *error)
{
    // Qt checks the runtime folder's owner and mode itself, and answers nothing for one that is not
    // the user's; a folder shared by every user (the temporary folder) is never used.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && InstanceSocket::isPrivateFolder(QFile::encodeName(runtime).toStdString()))
        return runtime;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty()) {
        const QString folder = cache + u"/Horalune"_s;
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (InstanceSocket::isPrivateFolder(QFile::encodeName(folder).toStdString()))
            return folder;
    }
    *error = u"Horalune cannot start: neither the runtime folder (XDG_RUNTIME_DIR) nor %1 is a folder of this "
             "user's alone, which its lock needs."_s.arg(cache.isEmpty() ? u"a cache folder"_s : cache + u"/Horalune"_s);
    return {};
}

SingleInstance::Start SingleInstance::claim(InstanceCommand command)
{
    const QString folder = privateFolder(&m_error);
    if (folder.isEmpty())
        return Start::failed;
    const QString name = u"horalune"_s + QString::fromStdString(InstanceSocket::displaySuffix());
    m_socketPath = QDir(folder).filePath(name + u".socket"_s);
    m_lock = std::make_unique<QLockFile>(QDir(folder).filePath(name + u".lock"_s));
    // A lock left by a program that died is taken over at once.
    m_lock->setStaleLockTime(0);
    QElapsedTimer waited;
    waited.start();
    while (true) {
        if (m_lock->tryLock(0))
            return Start::running;
        if (InstanceSocket::sendCommand(QFile::encodeName(m_socketPath).toStdString(), command, answerWait))
            return Start::handedOver;
        // Not answering yet, or ending: ask again, and take over if it has ended.
        if (waited.elapsed() > answerWait)
            break;
        QThread::msleep(retryPause);
    }
    m_error = u"Another Horalune holds %1 but does not answer."_s.arg(m_lock->fileName());
    return Start::failed;
}

void SingleInstance::takeCommands()
{
    listen();
    auto *check = new QTimer(this);
    connect(check, &QTimer::timeout, this, [this] {
        if (!m_server || !m_server->isListening())
            listen();
    });
    check->start(listenCheck);
    registerOnBus();
}

void SingleInstance::listen()
{
    // Whatever is left there belonged to a program that has ended (the lock was free), or to this one's
    // server that closed.
    delete m_server;
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(QCoreApplication::instance());
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Room for a burst of commands (a script, a held shortcut) waiting to be taken.
    m_server->setListenBacklogSize(1024);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::readCommands);
    if (m_server->listen(m_socketPath)) {
        if (std::exchange(m_listenFailureLogged, false))
            systemLog(u"Horalune takes commands from later starts at %1 again"_s.arg(m_socketPath));
    } else if (!std::exchange(m_listenFailureLogged, true)) {
        systemLog(u"Horalune cannot take commands from later starts at %1: %2"_s.arg(m_socketPath, m_server->errorString()));
    }
}

void SingleInstance::registerOnBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    new FreedesktopApplicationAdaptor(this);
    bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportAdaptors);
    const auto reply = bus.interface()->registerService(
        serviceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    // Taken by a program on another display that shares this bus: commands still come by the socket.
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered)
        bus.unregisterObject(objectPath);
}

void SingleInstance::readCommands()
{
    while (QLocalSocket *client = m_server->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        // Silent for a second, whatever holds the connection is not a start handing its command over.
        auto *silence = new QTimer(client);
        silence->setSingleShot(true);
        connect(silence, &QTimer::timeout, client, &QLocalSocket::abort);
        silence->start(silentClientWait);
        connect(client, &QLocalSocket::readyRead, this, [this, client] { takeCommandsFrom(client); });
    }
}

void SingleInstance::takeCommandsFrom(QLocalSocket *client)
{
    for (int taken = 0; client->canReadLine(); ++taken) {
        // The rest on a later turn: one connection sending without end does not hold the program.
        if (taken == commandsPerTurn) {
            QTimer::singleShot(0, client, [this, client] { takeCommandsFrom(client); });
            return;
        }
        const QString line = QString::fromUtf8(client->readLine(maxCommandLength + 1)).trimmed();
        if (const auto command = commandNamed(line, Qt::CaseSensitive)) {
            // Taken: the sender may end. Without this answer it asks again, or runs itself.
            client->write("OK\n");
            if (auto *silence = client->findChild<QTimer *>())
                silence->start(silentClientWait);
            Q_EMIT commandReceived(*command);
        }
    }
    // No command is this long: whatever sends it is cut off before it fills the memory.
    if (client->bytesAvailable() > maxCommandLength)
        client->abort();
}
