/*
 * Binds one key combination through the desktop portal in two chained calls, CreateSession and
 * then BindShortcuts, neither of which blocks. Each call is wrapped in a request object that waits
 * for the portal's Response signal and hands it to a callback at most once. A generation number,
 * raised whenever the current session is given up, lets the callbacks recognise answers that come
 * too late. Key presses arrive separately, as signals that count only when they name the current
 * session and shortcut.
 */
#include "PortalHotkeyBackend.h"

#include "AcceleratorText.h"
#include "model/SystemLog.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDeadlineTimer>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
const QString shortcutsInterface = u"org.freedesktop.portal.GlobalShortcuts"_s;
// The codes of a request's Response: success, cancelled by the user, ended another way.
constexpr uint responseSuccess = 0;
constexpr uint responseCancelled = 1;
// Also used when the call itself fails with a D-Bus error, so that callers see failures of both
// kinds in one place.
constexpr uint responseOther = 2;

// The reply is not waited for, so this can run from any callback without blocking.
void closeSessionAt(const QString &session)
{
    QDBusConnection::sessionBus().asyncCall(
        QDBusMessage::createMethodCall(portalService, session, u"org.freedesktop.portal.Session"_s, u"Close"_s));
}

} // namespace

// One shortcut as the portal takes and gives them: an id and its properties.
struct PortalShortcut
{
    QString id;
    QVariantMap properties;
};
Q_DECLARE_METATYPE(PortalShortcut)

QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut)
{
    // The order of the fields is the wire format, (sa{sv}); reading below must follow the same
    // order.
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

// One call to the portal and its answer, which comes later as the Response signal of a request object
// whose path the call's handle token decides: the signal is subscribed to before the call is made.
class PortalRequest : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(uint response, const QVariantMap &results)>;

    // The options are the call's last argument.
    static void call(const QString &method, QVariantList arguments, QObject *context, Done done)
    {
        // Counts over all requests of the process, so that no two share a token and with it a
        // response path.
        static quint64 requests = 0;
        QDBusConnection bus = QDBusConnection::sessionBus();
        const QString token = u"horalune%1"_s.arg(++requests);
        // The portal builds the path from the caller's unique name: ":1.42" becomes "1_42", and
        // the first request listens at "/org/freedesktop/portal/desktop/request/1_42/horalune1".
        const QString sender = bus.baseService().mid(1).replace(u'.', u'_');
        const QString path = u"%1/request/%2/%3"_s.arg(portalPath, sender, token);
        // The context owns the request. If the backend is destroyed first, its pending requests go
        // with it, so callbacks that captured the backend cannot run afterwards.
        auto *request = new PortalRequest(std::move(done), context);
        request->listen(path);
        // The last argument must hold a map, even an empty one: it is taken out, given the token
        // and put back in its place.
        QVariantMap options = arguments.takeLast().toMap();
        options.insert(u"handle_token"_s, token);
        arguments.append(options);
        QDBusMessage message = QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, method);
        message.setArguments(arguments);
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), request);
        // This reply only confirms the request's path or reports an error; the result itself comes
        // with the Response signal. The request stays alive after a successful reply.
        connect(watcher, &QDBusPendingCallWatcher::finished, request, [request, path](QDBusPendingCallWatcher *call) {
            const QDBusPendingReply<QDBusObjectPath> reply = *call;
            call->deleteLater();
            if (reply.isError())
                request->response(responseOther, {});
            // A portal older than predictable handles answers on a path of its own choosing.
            else if (reply.value().path() != path)
                request->listen(reply.value().path());
        });
    }

private Q_SLOTS:
    void response(uint code, const QVariantMap &results)
    {
        // The object lives on until the event loop deletes it, so a second answer could still
        // reach it; the emptied callback marks it as done.
        if (!m_done)
            return;
        // Emptied before it is called, so that an answer arriving during the callback cannot run
        // it again.
        const Done done = std::exchange(m_done, {});
        done(code, results);
        deleteLater();
    }

private:
    PortalRequest(Done done, QObject *parent)
        : QObject(parent)
        , m_done(std::move(done))
    {
    }

    void listen(const QString &path)
    {
        // The slot is looked up by its text, so the signature here and that of response must
        // change together.
        QDBusConnection::sessionBus().connect(portalService, path, u"org.freedesktop.portal.Request"_s,
            u"Response"_s, this, SLOT(response(uint, QVariantMap)));
    }

    Done m_done;
};

// Reads the interface's version property, which succeeds only where the portal implements global
// shortcuts. Blocks for up to 2 seconds; an error or a timeout counts as not available.
bool PortalHotkeyBackend::serviceAvailable()
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        portalService, portalPath, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    get.setArguments({ shortcutsInterface, u"version"_s });
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.call(get, QDBus::Block, 2000).type() == QDBusMessage::ReplyMessage;
}

PortalHotkeyBackend::PortalHotkeyBackend(QObject *parent)
    : QObject(parent)
{
    // The signals' slots name their types: QtDBus finds them by name.
    qRegisterMetaType<QDBusObjectPath>();
    // The list of shortcuts travels inside a QVariant, which QtDBus can marshal only for
    // registered types.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Subscribed once for all sessions to come; the slots compare the session's path themselves.
    bus.connect(portalService, portalPath, shortcutsInterface, u"Activated"_s, this,
        SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    bus.connect(portalService, portalPath, shortcutsInterface, u"Deactivated"_s, this,
        SLOT(deactivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
}

// A combination that has no trigger text is turned down before anything is closed, so the earlier
// hotkey stays bound. True means only that the portal has been asked.
bool PortalHotkeyBackend::registerHotkey(quint32 keyCode, quint32 modifiers, quint32 hotkeyId)
{
    const QString trigger = AcceleratorText::shortcutTrigger(keyCode, modifiers);
    if (trigger.isEmpty())
        return false;
    // Must come before the generation is copied, since closing raises it. Otherwise the callback
    // would take its own answer for a stale one.
    closeSession();
    m_hotkeyId = hotkeyId;
    const quint64 generation = m_generation;
    const QVariantMap options { { u"session_handle_token"_s, u"horalune%1"_s.arg(generation) } };
    PortalRequest::call(u"CreateSession"_s, { options }, this,
        [this, trigger, generation](uint response, const QVariantMap &results) {
            const QVariant handle = results.value(u"session_handle"_s);
            // An object path, or a string in some portals.
            const QString session = handle.metaType() == QMetaType::fromType<QDBusObjectPath>()
                ? handle.value<QDBusObjectPath>().path()
                : handle.toString();
            // If two registrations follow quickly, the first answer carries generation 1 while the
            // backend is at 2. The portal has opened that session all the same, and m_session
            // never held it, so it is closed here.
            if (generation != m_generation) {
                if (!session.isEmpty())
                    closeSessionAt(session);
                return;
            }
            if (response != responseSuccess || session.isEmpty())
                return refused(trigger, HotkeyRefusal::taken, u"the portal opened no session"_s);
            // Stored before binding, so that a later closeSession can close it even while the
            // portal still waits for the user.
            m_session = session;
            bind(session, trigger, generation);
        });
    return true;
}

void PortalHotkeyBackend::bind(const QString &session, const QString &trigger, quint64 generation)
{
    // The empty string in the call below is the parent window's identifier, so the portal's dialog
    // belongs to no window; PortalRequest adds its token to the empty map.
    const QList<PortalShortcut> shortcuts { { shortcutId,
        { { u"description"_s, QCoreApplication::translate("Hotkey", "Toggle panel") },
            { u"preferred_trigger"_s, trigger } } } };
    PortalRequest::call(u"BindShortcuts"_s,
        { QVariant::fromValue(QDBusObjectPath(session)), QVariant::fromValue(shortcuts), QString(), QVariantMap() },
        this, [this, trigger, generation](uint response, const QVariantMap &results) {
            // Nothing to close here: the session was already in m_session, so the closeSession
            // that raised the generation closed it too.
            if (generation != m_generation)
                return;
            if (response == responseCancelled)
                return refused(trigger, HotkeyRefusal::declined, u"it was declined"_s);
            if (response != responseSuccess)
                return refused(trigger, HotkeyRefusal::taken, u"the portal refused it"_s);
            // Success alone does not prove a binding: the answer lists the shortcuts that were
            // bound, and ours must be among them.
            const auto bound = qdbus_cast<QList<PortalShortcut>>(results.value(u"shortcuts"_s));
            if (std::none_of(bound.cbegin(), bound.cend(), [](const PortalShortcut &s) { return s.id == shortcutId; }))
                refused(trigger, HotkeyRefusal::taken, u"the portal bound no shortcut"_s);
        });
}

void PortalHotkeyBackend::unregisterHotkey()
{
    closeSession();
}

void PortalHotkeyBackend::closeSession()
{
    // Raised even when no session is open, because a CreateSession may still be unanswered and its
    // session must then be discarded.
    ++m_generation;
    if (!m_session.isEmpty())
        closeSessionAt(std::exchange(m_session, {}));
}

void PortalHotkeyBackend::refused(const QString &trigger, HotkeyRefusal refusal, const QString &why)
{
    systemLog(u"The global hotkey %1 could not be registered with the desktop portal: %2."_s.arg(trigger, why));
    if (m_refusalHandler)
        m_refusalHandler(refusal);
}

// Once a session is closed m_session no longer holds its path, so a signal still under way for it
// is dropped.
void PortalHotkeyBackend::activated(const QDBusObjectPath &session, const QString &id, qulonglong, const QVariantMap &)
{
    if (session.path() != m_session || id != shortcutId)
        return;
    // The portal may report a press for every key repeat: one physical press is one toggle.
    if (m_repeats.acceptPress(QDeadlineTimer::current().deadline()) && m_handler)
        m_handler(m_hotkeyId);
}

// Uses the same millisecond clock as activated, so that the filter can compare the times of
// presses and releases.
void PortalHotkeyBackend::deactivated(const QDBusObjectPath &session, const QString &id, qulonglong, const QVariantMap &)
{
    if (session.path() == m_session && id == shortcutId)
        m_repeats.release(QDeadlineTimer::current().deadline());
}

#include "PortalHotkeyBackend.moc"
