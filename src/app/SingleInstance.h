#pragma once

#include "app/CommandLine.h"

#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

// Keeps Horalune to one running program per user and display, however each start was made (with a
// session bus or without). A lock file in a folder that only the user can reach decides who runs; the
// running program takes commands on a local socket beside it, and on the session bus where there is
// one. Any later start hands its command over and ends, so two programs never both write the saved list.
class SingleInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.horalune.Horalune")

public:
    static inline const QString serviceName = QStringLiteral("app.horalune.Horalune");
    static inline const QString objectPath = QStringLiteral("/app/horalune/Horalune");
    // A command is a word: a longer line is no command, and its sender is cut off.
    static constexpr qint64 maxCommandLength = 64;
    // A later start sends its command at once: a connection silent for this long is dropped (ms).
    static constexpr int silentClientWait = 1000;
    // The commands taken from one connection before the others and the rest of the program get a turn.
    static constexpr int commandsPerTurn = 1;
    // How often the server is checked, and listens again when it closed (an accept() that failed, for
    // want of file descriptors, closes it for good) (ms).
    static constexpr int listenCheck = 1000;

    enum class Start {
        running, // this process is now the one program
        handedOver, // another program runs and took the command
        failed, // neither: errorString() says why
    };

    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock, or hands the command to the program that holds it. Needs no application object:
    // a later start ends before building one.
    Start claim(InstanceCommand command);
    // Once this process runs and has its application object: commands from later starts come in.
    void takeCommands();
    QString errorString() const { return m_error; }

    static QString commandName(InstanceCommand command);
    // The command of that name ("Show", "Toggle", "Hide"), or nothing.
    static std::optional<InstanceCommand> commandNamed(QStringView name, Qt::CaseSensitivity sensitivity);
    // The runtime folder ($XDG_RUNTIME_DIR), or else Horalune's folder in the user's cache folder; only
    // a folder that is the user's own and closed to everyone else. Empty, with `error`, when there is none.
    static QString privateFolder(QString *error);

public Q_SLOTS:
    // The interface other starts call.
    Q_SCRIPTABLE void Show() { Q_EMIT commandReceived(InstanceCommand::show); }
    Q_SCRIPTABLE void Toggle() { Q_EMIT commandReceived(InstanceCommand::toggle); }
    Q_SCRIPTABLE void Hide() { Q_EMIT commandReceived(InstanceCommand::hide); }

Q_SIGNALS:
    void commandReceived(InstanceCommand command);

private:
    void listen();
    void registerOnBus();
    void readCommands();
    void takeCommandsFrom(QLocalSocket *client);

    std::unique_ptr<QLockFile> m_lock;
    // Goes with the application object, which ends before this one in main().
    QPointer<QLocalServer> m_server;
    bool m_listenFailureLogged = false;
    QString m_socketPath;
    QString m_error;
};
