/*
 * Publishes a tray icon and its menu on the session bus as two objects, each with an adaptor that
 * speaks one D-Bus interface. The item holds the state; the adaptors read it when a host asks and
 * pass the host's clicks and menu events back to it. A changed icon or menu is stored first and
 * then announced by a signal, upon which the host reads it again. Constructing the item exports
 * both objects, and registerWithWatcher then claims the bus name and tells the watcher about it.
 */
#include "StatusNotifierItem.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

// D-Bus marshalling of the interfaces' structures.

QDBusArgument &operator<<(QDBusArgument &argument, const SniIconPixmap &icon)
{
    // The order of the fields is the wire format, (iiay): width, height, then the pixel bytes.
    // Each reader below mirrors its writer, so a pair must be changed together.
    argument.beginStructure();
    argument << icon.width << icon.height << icon.argb;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, SniIconPixmap &icon)
{
    argument.beginStructure();
    argument >> icon.width >> icon.height >> icon.argb;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const SniToolTip &toolTip)
{
    // Sent as (sa(iiay)ss): the pixmaps are a nested array that uses the operators above.
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.iconPixmap << toolTip.title << toolTip.description;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, SniToolTip &toolTip)
{
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.iconPixmap >> toolTip.title >> toolTip.description;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuLayoutItem &item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    // A D-Bus structure type cannot contain itself, so each child travels in a variant and the
    // whole is (ia{sv}av).
    argument.beginArray(qMetaTypeId<QDBusVariant>());
    for (const QDBusVariant &child : item.children)
        argument << child;
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuLayoutItem &item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.beginArray();
    // Emptied first, so that reading into an item used before does not add to its old children.
    item.children.clear();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        item.children.append(child);
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuItemProperties &item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuItemProperties &item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuItemKeys &item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuItemKeys &item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuEvent &event)
{
    // The same four values, in the same order, that the single Event call takes.
    argument.beginStructure();
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuEvent &event)
{
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}

namespace {

// The watcher is told only the bus name, so hosts look for the item at this fixed path.
const QString itemPath = u"/StatusNotifierItem"_s;
// Free to choose, since hosts learn it from the item's Menu property.
const QString menuPath = u"/MenuBar"_s;

void registerTypes()
{
    // The static's initialiser runs once per process, so the constructor and the layout function
    // can both call this, in either order.
    static const bool registered = [] {
        qDBusRegisterMetaType<SniIconPixmap>();
        qDBusRegisterMetaType<SniIconPixmapList>();
        qDBusRegisterMetaType<SniToolTip>();
        qDBusRegisterMetaType<DBusMenuLayoutItem>();
        qDBusRegisterMetaType<DBusMenuItemProperties>();
        qDBusRegisterMetaType<DBusMenuItemPropertiesList>();
        qDBusRegisterMetaType<DBusMenuItemKeys>();
        qDBusRegisterMetaType<DBusMenuItemKeysList>();
        qDBusRegisterMetaType<DBusMenuEvent>();
        qDBusRegisterMetaType<DBusMenuEventList>();
        return true;
    }();
    Q_UNUSED(registered);
}

DBusMenuLayoutItem menuEntry(int id, QVariantMap properties)
{
    return { id, std::move(properties), {} };
}

// The org.kde.StatusNotifierItem interface on /StatusNotifierItem. QtDBus finds a method's types by
// their names, so lists are spelled out rather than named by an alias.
class StatusNotifierItemAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ none)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(QList<SniIconPixmap> IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ none)
    Q_PROPERTY(QList<SniIconPixmap> OverlayIconPixmap READ noPixmap)
    Q_PROPERTY(QString AttentionIconName READ none)
    Q_PROPERTY(QList<SniIconPixmap> AttentionIconPixmap READ noPixmap)
    Q_PROPERTY(QString AttentionMovieName READ none)
    Q_PROPERTY(SniToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)

public:
    // The item is the adaptor's parent, which is how QtDBus finds the adaptor and why it needs no
    // deleting.
    explicit StatusNotifierItemAdaptor(StatusNotifierItem *item)
        : QDBusAbstractAdaptor(item)
        , m_item(item)
    {
        connect(item, &StatusNotifierItem::iconChanged, this, &StatusNotifierItemAdaptor::NewIcon);
    }

    QString category() const { return u"ApplicationStatus"_s; }
    QString id() const { return u"horalune"_s; }
    QString title() const { return u"Horalune"_s; }
    QString status() const { return u"Active"_s; }
    int windowId() const { return 0; }
    // One getter for the text properties that the interface has and this item leaves empty.
    QString none() const { return {}; }
    QString iconName() const { return m_item->iconName(); }
    QList<SniIconPixmap> iconPixmap() const { return m_item->iconPixmap(); }
    QList<SniIconPixmap> noPixmap() const { return {}; }
    SniToolTip toolTip() const { return { QString(), {}, u"Horalune"_s, QString() }; }
    // A left click activates; the menu comes with a right click.
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const { return QDBusObjectPath(menuPath); }

public Q_SLOTS:
    // QtDBus exports these slots under their own names and argument types, so renaming one or
    // changing its types changes the D-Bus interface.
    void Activate(int x, int y) { m_item->activate(x, y); }
    void SecondaryActivate(int x, int y) { m_item->secondaryActivate(x, y); }
    void ContextMenu(int x, int y) { m_item->contextMenu(x, y); }
    // Accepted and ignored: without the slot, a host that scrolls over the icon would get an
    // unknown-method error.
    void Scroll(int, const QString &) { }
    void ProvideXdgActivationToken(const QString &token) { m_item->provideXdgActivationToken(token); }

Q_SIGNALS:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString &status);

private:
    StatusNotifierItem *m_item;
};

// The com.canonical.dbusmenu interface on /MenuBar: the item's fixed two-entry menu.
class DBusMenuAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

public:
    DBusMenuAdaptor(QObject *menu, StatusNotifierItem *item)
        : QDBusAbstractAdaptor(menu)
        , m_item(item)
    {
        // The revision goes up before it is sent, so the first change announces 2, and GetLayout
        // then returns the same number. Parent 0 is the root: the whole menu is to be read again.
        connect(item, &StatusNotifierItem::menuChanged, this, [this] { Q_EMIT LayoutUpdated(++m_revision, 0); });
    }

    uint version() const { return 3; }
    QString textDirection() const { return u"ltr"_s; }
    QString status() const { return u"normal"_s; }
    QStringList iconThemePath() const { return {}; }

public Q_SLOTS:
    // The returned revision is the first D-Bus output and the layout reference the second. The
    // depth and the wanted property names are ignored, so the answer holds everything. Parent 0
    // gets the root with its children, and parent 2 the separator alone.
    uint GetLayout(int parentId, int, const QStringList &, DBusMenuLayoutItem &layout)
    {
        const DBusMenuLayoutItem root = statusNotifierMenuLayout(m_item->menuOnLeftClick());
        layout = root;
        for (const QDBusVariant &child : root.children) {
            // The child holds the structure itself here, not marshalled data; qdbus_cast unwraps
            // either form.
            const auto entry = qdbus_cast<DBusMenuLayoutItem>(child.variant());
            if (entry.id == parentId)
                layout = entry;
        }
        return m_revision;
    }

    // An empty id list asks for every entry, the root included. With ids 0 and 2 the result holds
    // the root and the separator. The filter of property names is ignored.
    QList<DBusMenuItemProperties> GetGroupProperties(const QList<int> &ids, const QStringList &)
    {
        QList<DBusMenuItemProperties> result;
        const DBusMenuLayoutItem root = statusNotifierMenuLayout(m_item->menuOnLeftClick());
        if (ids.isEmpty() || ids.contains(0))
            result.append({ 0, root.properties });
        for (const QDBusVariant &child : root.children) {
            const auto entry = qdbus_cast<DBusMenuLayoutItem>(child.variant());
            if (ids.isEmpty() || ids.contains(entry.id))
                result.append({ entry.id, entry.properties });
        }
        return result;
    }

    QDBusVariant GetProperty(int id, const QString &name, const QDBusMessage &message)
    {
        // Reuses the group query for one id, so both calls give the same values.
        for (const DBusMenuItemProperties &item : GetGroupProperties({ id }, {})) {
            if (item.id == id && item.properties.contains(name))
                return QDBusVariant(item.properties.value(name));
        }
        // An empty variant cannot be sent, and the caller would wait out its timeout: say so instead.
        message.setDelayedReply(true);
        QDBusConnection::sessionBus().send(message.createErrorReply(QDBusError::InvalidArgs,
            u"The menu has no property %1 on entry %2."_s.arg(name).arg(id)));
        // Never reaches the caller: the message is marked as having a delayed reply, so QtDBus
        // sends no answer of its own after the error.
        return {};
    }

    void Event(int id, const QString &eventId, const QDBusVariant &, uint) { m_item->menuEvent(id, eventId); }

    QList<int> EventGroup(const QList<DBusMenuEvent> &events)
    {
        // Handled one by one in the order received, as if each had come through Event; the empty
        // list returned reports no unknown ids.
        for (const DBusMenuEvent &event : events)
            m_item->menuEvent(event.id, event.eventId);
        return {};
    }

    bool AboutToShow(int id)
    {
        // Only the root stands for the menu as a whole. The answer false means that the host need
        // not fetch the layout again; changes are announced by LayoutUpdated.
        if (id == 0)
            m_item->menuOpening();
        return false;
    }

    // The interface has two outputs: the ids that need an update are returned, and the unknown
    // ones go into the reference. Both are left empty.
    QList<int> AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors)
    {
        if (ids.contains(0))
            m_item->menuOpening();
        idErrors.clear();
        return {};
    }

Q_SIGNALS:
    void ItemsPropertiesUpdated(const QList<DBusMenuItemProperties> &updatedProps,
        const QList<DBusMenuItemKeys> &removedProps);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

private:
    StatusNotifierItem *m_item;
    uint m_revision = 1;
};

// Tells apart several items of one process, whose bus names would otherwise be the same.
int nextItemNumber()
{
    static int number = 0;
    return ++number;
}

} // namespace

// Builds the menu afresh on each call, so its labels follow the translation in force at that
// moment. The ids tie it to menuEvent: an entry that is to do something needs its id accepted
// there as well.
DBusMenuLayoutItem statusNotifierMenuLayout(bool withShowEntry)
{
    registerTypes();
    // Id 0 is the root by the menu protocol, and this property tells the host that it has children
    // to show.
    DBusMenuLayoutItem root = menuEntry(0, { { u"children-display"_s, u"submenu"_s } });
    QList<DBusMenuLayoutItem> entries {
        menuEntry(StatusNotifierItem::checkForUpdates,
            { { u"label"_s, QCoreApplication::translate("TrayMenu", "Check for Updates...") } }),
        menuEntry(2, { { u"type"_s, u"separator"_s } }),
        menuEntry(StatusNotifierItem::quit,
            { { u"label"_s, QCoreApplication::translate("TrayMenu", "Quit Horalune") } }),
    };
    // Put at the front, so it becomes the first entry when a left click opens the menu instead of
    // the panel.
    if (withShowEntry)
        entries.prepend(menuEntry(StatusNotifierItem::showPanel,
            { { u"label"_s, QCoreApplication::translate("TrayMenu", "Show Horalune") } }));
    for (const DBusMenuLayoutItem &entry : entries)
        root.children.append(QDBusVariant(QVariant::fromValue(entry)));
    return root;
}

StatusNotifierItem::StatusNotifierItem(QObject *parent)
    : QObject(parent)
{
    registerTypes();
    // The adaptors must exist before the objects are registered, because QtDBus connects their
    // signals at registration.
    new StatusNotifierItemAdaptor(this);
    // A separate object for the menu: registering the item exports all of its adaptors at one
    // path, so a menu adaptor on the item would appear there too.
    auto *menu = new QObject(this);
    new DBusMenuAdaptor(menu, this);
    // Process 4321 gets "org.kde.StatusNotifierItem-4321-1" for its first item and a name ending
    // in "-2" for the next.
    m_serviceName = u"org.kde.StatusNotifierItem-%1-%2"_s.arg(QCoreApplication::applicationPid()).arg(nextItemNumber());
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.registerObject(itemPath, this, QDBusConnection::ExportAdaptors);
    bus.registerObject(menuPath, menu, QDBusConnection::ExportAdaptors);
}

StatusNotifierItem::~StatusNotifierItem()
{
    // A host that keeps the item by the program's connection rather than by the item's name (GNOME's
    // AppIndicator 66, which takes only org.freedesktop.* names as items' names) would keep showing it
    // while the program runs: it hides a passive item, from the status the signal carries. Sent as a
    // message of its own: an adaptor's signal is relayed later, when the object is no longer there.
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage passive = QDBusMessage::createSignal(itemPath, u"org.kde.StatusNotifierItem"_s, u"NewStatus"_s);
    passive << u"Passive"_s;
    bus.send(passive);
    // The objects go only after the signal has been sent, and the name last, if it was ever
    // claimed.
    bus.unregisterObject(menuPath);
    bus.unregisterObject(itemPath);
    if (m_registered)
        bus.unregisterService(m_serviceName);
}

// May be called again, for instance when a watcher appears later: the name is claimed once, but
// the watcher is told each time. False means no connection, an error or no answer within 2
// seconds, during which the caller is blocked.
bool StatusNotifierItem::registerWithWatcher()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    if (!m_registered)
        m_registered = bus.registerService(m_serviceName);
    QDBusMessage call = QDBusMessage::createMethodCall(u"org.kde.StatusNotifierWatcher"_s,
        u"/StatusNotifierWatcher"_s, u"org.kde.StatusNotifierWatcher"_s, u"RegisterStatusNotifierItem"_s);
    call << m_serviceName;
    return bus.call(call, QDBus::Block, 2000).type() == QDBusMessage::ReplyMessage;
}

void StatusNotifierItem::setIcon(const QString &themeName, const QList<QImage> &images)
{
    m_iconName = themeName;
    m_iconPixmap.clear();
    for (const QImage &image : images) {
        // Gives every image 32-bit pixels of the form 0xAARRGGBB with unmultiplied colours,
        // whatever its format was, which the copying below relies on.
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        SniIconPixmap pixmap { argb.width(), argb.height(), {} };
        // Four bytes a pixel, so a 22x22 image takes 1936. The first factor is widened so that the
        // product is computed in qsizetype rather than int.
        pixmap.argb.resize(qsizetype(argb.width()) * argb.height() * 4);
        auto *out = reinterpret_cast<quint32 *>(pixmap.argb.data());
        for (int y = 0; y < argb.height(); ++y) {
            const auto *line = reinterpret_cast<const quint32 *>(argb.constScanLine(y));
            // The interface wants the bytes in network order: the pixel 0x80FF0000 is stored as 80
            // FF 00 00 on any machine. Rows are fetched one at a time and written without gaps.
            for (int x = 0; x < argb.width(); ++x)
                *out++ = qToBigEndian(line[x]);
        }
        m_iconPixmap.append(pixmap);
    }
    // Emitted after the name and all pixmaps are in place, since a host may read them as soon as
    // NewIcon arrives.
    Q_EMIT iconChanged();
}

void StatusNotifierItem::menuEvent(int id, const QString &eventId)
{
    // Hosts differ in how they announce the menu, by AboutToShow or by this event. One that does
    // both triggers menuOpening twice, so its receivers must cope with that.
    if (id == 0 && eventId == u"opened"_s)
        menuOpening();
    // Only clicks on entries that act are passed on. The show entry counts only while the menu
    // contains it, so a click from a host's outdated copy of the menu is dropped.
    if (eventId == u"clicked"_s && (id == checkForUpdates || id == quit || (id == showPanel && m_menuOnLeftClick)))
        Q_EMIT menuEntryTriggered(id);
}

void StatusNotifierItem::setMenuOnLeftClick(bool menuOnLeftClick)
{
    // Setting the same value again raises no revision and makes no host reload the menu.
    if (menuOnLeftClick == m_menuOnLeftClick)
        return;
    // Stored before the signal, because GetLayout reads it when the host answers with a new
    // request.
    m_menuOnLeftClick = menuOnLeftClick;
    Q_EMIT menuChanged();
}

#include "StatusNotifierItem.moc"
