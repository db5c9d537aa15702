/*
 * Reads two properties of the tray watcher with blocking D-Bus calls and decides from them whether
 * this process's item is on show. The query gives a plain snapshot, the snapshot does the
 * matching, and nothing is cached between calls. The monitor carries no state either: its signal
 * only says that something changed, so a listener has to query again.
 */
#include "StatusNotifierWatcher.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString watcherService = u"org.kde.StatusNotifierWatcher"_s;
// A watcher that does not answer at once must not stall the program.
constexpr int watcherTimeout = 500;

// Gives an invalid QVariant on an error, a timeout or an empty reply. The callers' toBool() and
// toStringList() turn that into false and an empty list, so a silent watcher looks like one
// without a host.
QVariant watcherProperty(const QDBusConnection &bus, const QString &name)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        watcherService, u"/StatusNotifierWatcher"_s, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    call << watcherService << name;
    const QDBusMessage reply = bus.call(call, QDBus::Block, watcherTimeout);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // Properties.Get wraps its result in a D-Bus variant, which has to be unwrapped before the
    // value can be converted.
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

} // namespace

bool StatusNotifierWatcherState::showsItemOf(qint64 processId, const QString &uniqueConnectionName) const
{
    if (!hostRegistered)
        return false;
    // The dash after the process id ends the number: for process 42 the prefix matches
    // "org.kde.StatusNotifierItem-42-1" but not "org.kde.StatusNotifierItem-421-1".
    const QString ownName = u"org.kde.StatusNotifierItem-%1-"_s.arg(processId);
    for (const QString &item : registeredItems) {
        // Watchers list the bus name, some followed by the object path.
        const QString service = item.section(u'/', 0, 0);
        // An entry that is only an object path leaves an empty service, which would equal an empty
        // connection name; hence the check.
        if (service.startsWith(ownName) || (!uniqueConnectionName.isEmpty() && service == uniqueConnectionName))
            return true;
    }
    return false;
}

StatusNotifierWatcherState queryStatusNotifierWatcher()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // Asking the bus first avoids calling a name without an owner. The two property reads that
    // follow may each block for the full timeout, about a second together.
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(watcherService))
        return {};
    return { watcherProperty(bus, u"IsStatusNotifierHostRegistered"_s).toBool(),
        watcherProperty(bus, u"RegisteredStatusNotifierItems"_s).toStringList() };
}

bool statusNotifierItemShown()
{
    return queryStatusNotifierWatcher().showsItemOf(
        QCoreApplication::applicationPid(), QDBusConnection::sessionBus().baseService());
}

bool statusNotifierWatcherIsGnomeShell()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // The extension runs inside the shell: one connection owns both names.
    const QString watcher = bus.interface()->serviceOwner(watcherService).value();
    // With neither name on the bus both owners are empty and would compare equal, so an empty
    // owner is ruled out first.
    return !watcher.isEmpty() && watcher == bus.interface()->serviceOwner(u"org.gnome.Shell"_s).value();
}

StatusNotifierWatcherMonitor::StatusNotifierWatcherMonitor(QObject *parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // An owner change covers the watcher appearing, vanishing and being replaced. The state at
    // construction is not signalled.
    auto *watcher = new QDBusServiceWatcher(watcherService, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &StatusNotifierWatcherMonitor::changed);
    for (const QString &signal : { u"StatusNotifierHostRegistered"_s, u"StatusNotifierHostUnregistered"_s })
        bus.connect(watcherService, u"/StatusNotifierWatcher"_s, watcherService, signal, this, SLOT(hostRegistered()));
}
