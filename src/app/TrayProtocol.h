#pragma once

#include <QObject>
#include <functional>

// How the tray icon reaches the desktop's tray.
enum class TrayProtocol {
    statusNotifierItem, // the program's own item over D-Bus, where a host is registered
    xembed, // Qt's icon for an XEmbed tray, which also waits for a tray that starts later
};

TrayProtocol chooseTrayProtocol(bool statusNotifierHostRegistered);

// Follows the desktop's tray: when a StatusNotifierItem host comes or goes, says which protocol the
// icon must now use. A new watcher or host knows nothing of an item registered before, so the item is
// made anew whenever a host is there.
class TrayProtocolChooser : public QObject
{
    Q_OBJECT

public:
    explicit TrayProtocolChooser(std::function<bool()> statusNotifierHostRegistered, QObject *parent = nullptr);

    TrayProtocol current() const { return m_current; }

    // The tray changed: a watcher or host appeared or went away.
    void trayChanged();

Q_SIGNALS:
    void iconNeedsRecreating(TrayProtocol protocol);

private:
    std::function<bool()> m_statusNotifierHostRegistered;
    TrayProtocol m_current;
};
