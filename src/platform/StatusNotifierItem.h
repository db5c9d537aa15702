#pragma once

#include <QDBusArgument>
#include <QDBusVariant>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QVariantMap>

// The types of the StatusNotifierItem and dbusmenu interfaces.
struct SniIconPixmap
{
    int width = 0;
    int height = 0;
    QByteArray argb; // ARGB32 in network byte order
};
using SniIconPixmapList = QList<SniIconPixmap>;

struct SniToolTip
{
    QString iconName;
    SniIconPixmapList iconPixmap;
    QString title;
    QString description;
};

struct DBusMenuLayoutItem
{
    int id = 0;
    QVariantMap properties;
    QList<QDBusVariant> children;
};

struct DBusMenuItemProperties
{
    int id = 0;
    QVariantMap properties;
};
using DBusMenuItemPropertiesList = QList<DBusMenuItemProperties>;

struct DBusMenuItemKeys
{
    int id = 0;
    QStringList properties;
};
using DBusMenuItemKeysList = QList<DBusMenuItemKeys>;

struct DBusMenuEvent
{
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};
using DBusMenuEventList = QList<DBusMenuEvent>;

Q_DECLARE_METATYPE(SniIconPixmap)
Q_DECLARE_METATYPE(SniToolTip)
Q_DECLARE_METATYPE(DBusMenuLayoutItem)
Q_DECLARE_METATYPE(DBusMenuItemProperties)
Q_DECLARE_METATYPE(DBusMenuItemKeys)
Q_DECLARE_METATYPE(DBusMenuEvent)

// The program's own tray item for desktops whose tray speaks StatusNotifierItem over D-Bus (Plasma,
// XFCE, Cinnamon, MATE, LXQt, waybar, GNOME's extension): the item, its two-entry menu over dbusmenu,
// and its registration with the desktop's org.kde.StatusNotifierWatcher. Unlike Qt's own, it keeps
// the position a host sends with a click.
class StatusNotifierItem : public QObject
{
    Q_OBJECT

public:
    enum MenuEntry { checkForUpdates = 1, quit = 3, showPanel = 4 };

    explicit StatusNotifierItem(QObject *parent = nullptr);
    ~StatusNotifierItem() override;

    // Takes a bus name and asks the watcher to show the item; false when no watcher answers.
    bool registerWithWatcher();
    QString serviceName() const { return m_serviceName; }

    // For a host that opens the menu on a left click (GNOME Shell): the menu leads with "Show Horalune",
    // and a middle click (SecondaryActivate) activates like a click.
    void setMenuOnLeftClick(bool menuOnLeftClick);
    bool menuOnLeftClick() const { return m_menuOnLeftClick; }

    // Pixmaps at the sizes trays use; a theme icon name if the theme has one.
    void setIcon(const QString &themeName, const QList<QImage> &images);
    QString iconName() const { return m_iconName; }
    SniIconPixmapList iconPixmap() const { return m_iconPixmap; }

    // Called by the D-Bus side.
    void activate(int x, int y) { Q_EMIT activated(QPoint(x, y)); }
    void secondaryActivate(int x, int y)
    {
        if (m_menuOnLeftClick)
            activate(x, y);
    }
    void contextMenu(int x, int y) { Q_EMIT contextMenuRequested(QPoint(x, y)); }
    void menuEvent(int id, const QString &eventId);
    // The host is about to show the item's menu (dbusmenu's AboutToShow or "opened" on the root).
    void menuOpening() { Q_EMIT menuShowing(); }
    void provideXdgActivationToken(const QString &token) { Q_EMIT activationTokenProvided(token); }

Q_SIGNALS:
    void activated(QPoint position);
    void contextMenuRequested(QPoint position);
    // The host shows the item's menu, drawn from its D-Bus menu.
    void menuShowing();
    void menuEntryTriggered(int entry);
    void activationTokenProvided(const QString &token);
    void iconChanged();
    void menuChanged();

private:
    QString m_serviceName;
    QString m_iconName;
    SniIconPixmapList m_iconPixmap;
    bool m_registered = false;
    bool m_menuOnLeftClick = false;
};

// The menu's layout as dbusmenu describes it: a root with "Check for Updates...", a separator and
// "Quit Horalune", led by "Show Horalune" where a left click opens the menu.
DBusMenuLayoutItem statusNotifierMenuLayout(bool withShowEntry = false);
