/*
 * Reads and changes one command's keyboard shortcut through blocking-style request and reply calls
 * to XFCE's settings daemon. Every request goes through call(); shortcuts() turns a property
 * listing into a map, which the lookups, the removal and the conflict check then scan for
 * m_command. Nothing is cached, so each method reads the daemon's state afresh. A failed read
 * looks the same as an empty set, and only write() reports whether its last step succeeded.
 */
#include "XfconfCustomShortcuts.h"

#include "AcceleratorText.h"
#include "DesktopServiceCall.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString service = u"org.xfce.Xfconf"_s;
const QString channel = u"xfce4-keyboard-shortcuts"_s;
const QString customBase = u"/commands/custom/"_s;
const QString defaultBase = u"/commands/default/"_s;
// Built from customBase, so it has to stay below it: constants in one file are initialised in
// order of definition.
const QString overrideProperty = customBase + u"override"_s;

// xfconfd answers at once (ms).
constexpr int answerWait = 1000;

// A failure comes back as a message of another type than ReplyMessage, so callers test the type
// before they touch the arguments.
QDBusMessage call(const QString &method, const QVariantList &arguments)
{
    QDBusMessage message
        = QDBusMessage::createMethodCall(service, u"/org/xfce/Xfconf"_s, u"org.xfce.Xfconf"_s, method);
    message.setArguments(arguments);
    return callDesktopService(QDBusConnection::sessionBus(), message, answerWait,
        u"XFCE's settings daemon (xfconfd) did not answer within %1 ms: Horalune leaves XFCE's shortcuts "
        "alone until it restarts"_s.arg(answerWait));
}

// The shortcuts under a base ("/commands/custom/"): accelerator → command. Sub-properties of an entry
// ("…/startup-notify") and the override switch are no shortcuts.
QMap<QString, QString> shortcuts(const QString &base)
{
    // The daemon is asked without the trailing slash, while the keys are cut with it: under
    // "/commands/custom/" (17 characters) the key "/commands/custom/<Alt>F2" gives "<Alt>F2".
    const QDBusMessage reply = call(u"GetAllProperties"_s, { channel, base.chopped(1) });
    QMap<QString, QString> found;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return found;
    const QVariantMap properties = qdbus_cast<QVariantMap>(reply.arguments().constFirst());
    for (auto property = properties.cbegin(); property != properties.cend(); ++property) {
        const QString accelerator = property.key().mid(base.size());
        if (!property.key().startsWith(base) || accelerator.contains(u'/') || accelerator == u"override")
            continue;
        found.insert(accelerator, property.value().toString());
    }
    return found;
}

bool setProperty(const QString &property, const QVariant &value)
{
    // The QDBusVariant wrapper makes the value travel as a D-Bus variant instead of a bare string
    // or boolean.
    return call(u"SetProperty"_s, { channel, property, QVariant::fromValue(QDBusVariant(value)) }).type()
        == QDBusMessage::ReplyMessage;
}

void resetProperty(const QString &property)
{
    // The last argument asks for a recursive reset, so sub-properties such as "startup-notify" go
    // with the entry.
    call(u"ResetProperty"_s, { channel, property, true });
}

} // namespace

std::unique_ptr<XfconfCustomShortcuts> XfconfCustomShortcuts::forDesktop(
    const DesktopSession &session, const QString &command)
{
    if (!session.runs(u"XFCE"))
        return nullptr;
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    // A daemon that is not running yet still counts if the bus can start it on the first call.
    if (!bus
        || !(bus->isServiceRegistered(service).value() || bus->activatableServiceNames().value().contains(service)))
        return nullptr;
    return std::make_unique<XfconfCustomShortcuts>(command);
}

XfconfCustomShortcuts::XfconfCustomShortcuts(QString command)
    : m_command(std::move(command))
{
}

std::optional<QString> XfconfCustomShortcuts::binding() const
{
    const QMap<QString, QString> custom = shortcuts(customBase);
    // The map is sorted by accelerator, so if several entries hold the command, the first in that
    // order is returned.
    for (auto entry = custom.cbegin(); entry != custom.cend(); ++entry) {
        if (entry.value() == m_command)
            return entry.key();
    }
    return std::nullopt;
}

bool XfconfCustomShortcuts::write(const QString &accelerator, const QString &command)
{
    m_command = command;
    const QDBusMessage overrides = call(u"GetProperty"_s, { channel, overrideProperty });
    const bool customSetInUse = overrides.type() == QDBusMessage::ReplyMessage && !overrides.arguments().isEmpty()
        && qdbus_cast<QDBusVariant>(overrides.arguments().constFirst()).variant().toBool();
    // A missing override property gives an error reply and counts as not in use. The defaults are
    // copied before the switch is set, so that the custom set is already filled when it takes
    // over.
    if (!customSetInUse) {
        const QMap<QString, QString> defaults = shortcuts(defaultBase);
        for (auto entry = defaults.cbegin(); entry != defaults.cend(); ++entry)
            setProperty(customBase + entry.key(), entry.value());
        setProperty(overrideProperty, true);
    }
    // Clears the command's earlier accelerators first, so that a changed shortcut does not leave
    // the old one working beside it. It must run before the new entry is written, which it would
    // otherwise delete.
    remove();
    return setProperty(customBase + accelerator, command);
}

void XfconfCustomShortcuts::remove()
{
    // The loop walks a copy read beforehand, so the resets do not disturb it.
    const QMap<QString, QString> custom = shortcuts(customBase);
    for (auto entry = custom.cbegin(); entry != custom.cend(); ++entry) {
        if (entry.value() == m_command)
            resetProperty(customBase + entry.key());
    }
}

bool XfconfCustomShortcuts::isTaken(const QString &accelerator) const
{
    const std::optional<AcceleratorText::Accelerator> wanted = AcceleratorText::parse(accelerator);
    // Text that does not parse as an accelerator matches nothing, so it is reported as free.
    if (!wanted)
        return false;
    // The application shortcuts in use (the defaults until the custom set overrides them) and the window
    // manager's.
    for (const QString &provider : { u"/commands/"_s, u"/xfwm4/"_s }) {
        QMap<QString, QString> inUse = shortcuts(provider + u"custom/"_s);
        // Because shortcuts() drops the override switch, a custom set holding nothing else is
        // empty too and falls back to the defaults.
        if (inUse.isEmpty())
            inUse = shortcuts(provider + u"default/"_s);
        for (auto entry = inUse.cbegin(); entry != inUse.cend(); ++entry) {
            // The program's own entry is no conflict, so its present shortcut can be chosen again.
            // Parsed forms are compared instead of the texts, and an entry that does not parse
            // never equals the wanted one.
            if (entry.value() != m_command && AcceleratorText::parse(entry.key()) == wanted)
                return true;
        }
    }
    return false;
}
