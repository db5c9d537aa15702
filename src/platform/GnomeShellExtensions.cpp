#include "GnomeShellExtensions.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString shellService = u"org.gnome.Shell"_s;
const QString extensionsPath = u"/org/gnome/Shell"_s;
const QString extensionsInterface = u"org.gnome.Shell.Extensions"_s;
// The shell answers at once; one that hangs must not hold the program up.
constexpr int shellWait = 1000;

// The shell's ExtensionState: enabled (called active since GNOME 45), disabled (inactive), initialized
// (installed, never enabled in this session).
constexpr int enabledState = 1;
constexpr int disabledState = 2;
constexpr int initializedState = 6;

QDBusMessage call(const QDBusConnection &bus, const QString &method, const QString &uuid)
{
    QDBusMessage message = QDBusMessage::createMethodCall(shellService, extensionsPath, extensionsInterface, method);
    message.setArguments({ uuid });
    // Never starts a shell.
    message.setAutoStartService(false);
    return bus.call(message, QDBus::Block, shellWait);
}

} // namespace

namespace GnomeShellExtensions {

State state(const QDBusConnection &bus, const QString &uuid)
{
    const QDBusReply<QVariantMap> info = call(bus, u"GetExtensionInfo"_s, uuid);
    if (!info.isValid())
        return State::unknown;
    if (info.value().isEmpty())
        return State::notInstalled;
    switch (int(info.value().value(u"state"_s).toDouble())) {
    case enabledState:
        return State::enabled;
    case disabledState:
    case initializedState:
        return State::disabled;
    default:
        return State::unknown;
    }
}

bool enable(const QDBusConnection &bus, const QString &uuid)
{
    const QDBusReply<bool> enabled = call(bus, u"EnableExtension"_s, uuid);
    return enabled.isValid() && enabled.value();
}

} // namespace GnomeShellExtensions
