#include "KGlobalAccelHotkeyBackend.h"

#include "DesktopServiceCall.h"
#include "model/HotkeyKeyMap.h"
#include "model/HotkeyText.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDeadlineTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString servicePath = u"/kglobalaccel"_s;
const QString serviceInterface = u"org.kde.KGlobalAccel"_s;
const QString componentInterface = u"org.kde.kglobalaccel.Component"_s;
// setShortcut's flags: the shortcut is in use now, and the service must not bring back an older one.
constexpr uint setPresent = 2;
constexpr uint noAutoloading = 4;
// The service answers at once; its first call may start it (ms).
constexpr int serviceWait = 3000;

QDBusMessage callService(const QString &method, const QVariantList &arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(KGlobalAccelHotkeyBackend::serviceName, servicePath,
        serviceInterface, method);
    call.setArguments(arguments);
    return callDesktopService(QDBusConnection::sessionBus(), call, serviceWait,
        u"KDE's global shortcut service (kglobalaccel) did not answer within %1 ms: Horalune sets no global "
        "hotkey through it until it restarts"_s.arg(serviceWait));
}

// The keys of a reply that carries an action's shortcut; none for an error.
QList<int> keysOf(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
        ? qdbus_cast<QList<int>>(reply.arguments().constFirst())
        : QList<int>();
}

} // namespace

bool KGlobalAccelHotkeyBackend::serviceAvailable()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // interface() is null on an unconnected bus, so the connection has to be tested first.
    return bus.isConnected() && bus.interface()->isServiceRegistered(serviceName);
}

KGlobalAccelHotkeyBackend::KGlobalAccelHotkeyBackend(QObject *parent)
    : QObject(parent)
{
    qDBusRegisterMetaType<QList<int>>();
    // The combination is free for other programs while this one is not running: the service keeps an
    // inactive action's keys taken, so the action goes, and the next start registers it again.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &KGlobalAccelHotkeyBackend::unregisterHotkey);
}

QStringList KGlobalAccelHotkeyBackend::actionId() const
{
    return { componentName, actionName, u"Horalune"_s,
        QCoreApplication::translate("Hotkey", "Toggle panel") };
}

// Merges the key and its modifier bits into one int. For example, Qt::Key_K (0x4B) with cmdKey and
// shiftKey gives 0x4B | 0x10000000 | 0x02000000 = 0x1200004B. A key code without a Qt key gives
// nullopt, and registerHotkey then leaves an earlier registration as it was.
std::optional<int> KGlobalAccelHotkeyBackend::qtKeyCombination(quint32 keyCode, quint32 carbonModifiers)
{
    const std::optional<int> key = HotkeyKeyMap::qtKeyForKeyCode(keyCode);
    if (!key)
        return std::nullopt;
    int combination = *key;
    if (carbonModifiers & HotkeyText::cmdKey)
        combination |= int(Qt::MetaModifier);
    if (carbonModifiers & HotkeyText::optionKey)
        combination |= int(Qt::AltModifier);
    if (carbonModifiers & HotkeyText::controlKey)
        combination |= int(Qt::ControlModifier);
    if (carbonModifiers & HotkeyText::shiftKey)
        combination |= int(Qt::ShiftModifier);
    return combination;
}

bool KGlobalAccelHotkeyBackend::registerHotkey(quint32 keyCode, quint32 modifiers, quint32 hotkeyId)
{
    const std::optional<int> combination = qtKeyCombination(keyCode, modifiers);
    if (!combination)
        return false;
    m_hotkeyId = hotkeyId;
    callService(u"doRegister"_s, { actionId() });
    m_registered = true;
    // Listening before the keys are set: a press as soon as the service has them reaches the program.
    if (!m_listening) {
        const QDBusMessage component = callService(u"getComponent"_s, { componentName });
        const QString path = component.type() == QDBusMessage::ReplyMessage && !component.arguments().isEmpty()
            ? qdbus_cast<QDBusObjectPath>(component.arguments().constFirst()).path()
            : u"/component/"_s + componentName;
        m_listening = QDBusConnection::sessionBus().connect(serviceName, path, componentInterface,
            u"globalShortcutPressed"_s, this, SLOT(shortcutPressed(QString, QString, qlonglong)));
        QDBusConnection::sessionBus().connect(serviceName, path, componentInterface, u"globalShortcutReleased"_s,
            this, SLOT(shortcutReleased(QString, QString, qlonglong)));
    }
    // The service is asked first whether another program holds the combination: KDE 6.7's service gives
    // it to every program that sets it. A combination this action holds already is its own to keep.
    const QList<int> held = keysOf(callService(u"shortcut"_s, { actionId() }));
    if (!held.contains(*combination)) {
        const QDBusMessage available = callService(u"isGlobalShortcutAvailable"_s, { *combination, componentName });
        if (available.type() == QDBusMessage::ReplyMessage && !available.arguments().isEmpty()
            && !available.arguments().constFirst().toBool()) {
            callService(u"setShortcut"_s, { actionId(), QVariant::fromValue(QList<int>()), setPresent | noAutoloading });
            return false;
        }
    }
    const QDBusMessage reply = callService(u"setShortcut"_s,
        { actionId(), QVariant::fromValue(QList<int> { *combination }), setPresent | noAutoloading });
    // The service answers with the keys it gave the action: another owner leaves them empty.
    return keysOf(reply).value(0) == *combination;
}

void KGlobalAccelHotkeyBackend::unregisterHotkey()
{
    if (!m_registered)
        return;
    callService(u"unregister"_s, { componentName, actionName });
    m_registered = false;
}

void KGlobalAccelHotkeyBackend::shortcutPressed(const QString &component, const QString &action, qlonglong)
{
    if (!m_registered || component != componentName || action != actionName)
        return;
    if (m_repeats.acceptPress(QDeadlineTimer::current().deadline()) && m_handler)
        m_handler(m_hotkeyId);
}

void KGlobalAccelHotkeyBackend::shortcutReleased(const QString &component, const QString &action, qlonglong)
{
    if (component == componentName && action == actionName)
        m_repeats.release(QDeadlineTimer::current().deadline());
}
