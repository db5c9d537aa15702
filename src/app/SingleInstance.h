#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

// What another start asks of the running program.
enum class InstanceCommand { show, toggle, hide };

// Keeps Horalune to one running program per user session. The first start claims the session bus name
// (or, without a session bus, a lock file and a local socket in the runtime folder); any later start
// hands its command to that program and ends, so two programs never both write the saved list.
class SingleInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.horalune.Horalune")

public:
    static inline const QString serviceName = QStringLiteral("app.horalune.Horalune");
    static inline const QString objectPath = QStringLiteral("/app/horalune/Horalune");

    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the one program; false when another one runs.
    bool claim();
    // Hands the command to the running program; false when none answers.
    bool send(InstanceCommand command);

    static QString commandName(InstanceCommand command);

public Q_SLOTS:
    // The interface other starts call.
    Q_SCRIPTABLE void Show() { Q_EMIT commandReceived(InstanceCommand::show); }
    Q_SCRIPTABLE void Toggle() { Q_EMIT commandReceived(InstanceCommand::toggle); }
    Q_SCRIPTABLE void Hide() { Q_EMIT commandReceived(InstanceCommand::hide); }

Q_SIGNALS:
    void commandReceived(InstanceCommand command);

private:
    bool claimLocal();
    bool sendLocal(InstanceCommand command);
    void readLocalCommand();

    bool m_onBus = false;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
