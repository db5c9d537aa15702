#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// What the desktop's org.kde.StatusNotifierWatcher says on the session bus: whether a tray host is
// registered and which items it lists. Asked afresh every time (Qt keeps its first answer for good).
struct StatusNotifierWatcherState
{
    bool hostRegistered = false;
    QStringList registeredItems;

    // Whether the process's own item is among those the host shows: the item's bus name is
    // "org.kde.StatusNotifierItem-<pid>-<n>" or the connection's unique name.
    bool showsItemOf(qint64 processId, const QString &uniqueConnectionName) const;
};

// The empty state when no watcher answers within a short time.
StatusNotifierWatcherState queryStatusNotifierWatcher();

// Whether the tray of the session shows this process's StatusNotifierItem.
bool statusNotifierItemShown();

// Whether the session's watcher belongs to GNOME Shell (its AppIndicator extension), whose tray opens
// the item's menu on a left click and activates it only on a double click.
bool statusNotifierWatcherIsGnomeShell();

// Tells when the session's StatusNotifierWatcher comes or goes, or a host registers with it.
class StatusNotifierWatcherMonitor : public QObject
{
    Q_OBJECT

public:
    explicit StatusNotifierWatcherMonitor(QObject *parent = nullptr);

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void hostRegistered() { Q_EMIT changed(); }
};
