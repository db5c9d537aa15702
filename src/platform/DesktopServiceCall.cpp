/*
 * Makes blocking D-Bus calls and remembers, by service name, which connection left one unanswered.
 * While that connection still owns the name, later calls get a NoReply error made here; once the
 * owner differs or is gone, the record is dropped and the call goes out. The table is static and
 * has no lock, so calls belong on one thread.
 */
#include "DesktopServiceCall.h"

#include "model/SystemLog.h"

#include <QDBusConnectionInterface>
#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace {

// The process (its unique connection) that held each silent service's name when it went silent.
QHash<QString, QString> &silentOwners()
{
    static QHash<QString, QString> owners;
    return owners;
}

QString ownerOf(const QDBusConnection &bus, const QString &service)
{
    QDBusConnectionInterface *interface = bus.interface();
    return interface ? interface->serviceOwner(service).value() : QString();
}

} // namespace

QDBusMessage callDesktopService(const QDBusConnection &bus, const QDBusMessage &call, int wait, const QString &silentNote)
{
    const QString service = call.service();
    const auto silent = silentOwners().constFind(service);
    if (silent != silentOwners().cend()) {
        // One question to the bus itself, which always answers.
        if (ownerOf(bus, service) == *silent)
            return call.createErrorReply(QDBusError::NoReply, u"%1 did not answer before"_s.arg(service));
        silentOwners().remove(service);
    }
    const QDBusMessage reply = bus.call(call, QDBus::Block, wait);
    if (reply.type() == QDBusMessage::ErrorMessage && reply.errorName() == QDBusError::errorString(QDBusError::NoReply)) {
        const QString owner = ownerOf(bus, service);
        // With nobody holding the name, as when the service quit during the call, there is no
        // process to record.
        if (!owner.isEmpty()) {
            silentOwners().insert(service, owner);
            systemLog(silentNote);
        }
    }
    return reply;
}
