#pragma once

#include "app/TrayProtocol.h"
#include "diagnostics/LaunchContextProbe.h"

#include <QAbstractNativeEventFilter>
#include <QColor>
#include <QObject>
#include <QRect>
#include <QSystemTrayIcon>
#include <functional>
#include <optional>

class QMenu;
class StatusNotifierItem;

// The program's clock in the desktop's tray, and the truth about whether the tray shows it: the
// program's own StatusNotifierItem where the desktop's tray speaks that protocol, otherwise Qt's
// XEmbed icon. On an XEmbed tray its colour follows the tray: the colour it asks for, or what reads on
// its background.
class TrayIcon : public QObject, private QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // Makes the tray menu, whose actions are its entries; it is made when first asked for and owned by
    // the icon.
    using MenuFactory = std::function<QMenu *()>;
    TrayIcon(TrayProtocol protocol, MenuFactory makeMenu, QObject *parent = nullptr);
    ~TrayIcon() override;

    // The icon has its image to show.
    bool hasButton() const;
    // A tray shows it: embedded in an XEmbed tray with a place on a screen, or registered with a
    // StatusNotifierWatcher that has a host. Never Qt's cached answer about trays.
    bool isVisible() const;
    // An XEmbed tray exists and is about to take the icon in, which takes it a moment after start.
    bool awaitsPlacement() const;
    // Its place on screen, where the tray lets it be known.
    std::optional<QRect> geometry() const;

    StatusItemFacts facts() const;
    QColor color() const { return m_color; }
    TrayProtocol protocol() const { return m_protocol; }

Q_SIGNALS:
    // A click on the XEmbed icon.
    void activated(QSystemTrayIcon::ActivationReason reason);
    // A click on the StatusNotifierItem, where the host clicked (screen coordinates).
    void activatedAt(QPoint position);
    // The host hands over the right to take the focus (an XDG activation token).
    void activationTokenProvided(const QString &token);
    // "Show Horalune" in the menu of a host that opens the menu on a left click.
    void showRequested();
    // A StatusNotifierItem host shows the icon's menu (its own drawing of the item's menu, or ours).
    void menuShowing();
    // An XEmbed tray took the icon in or moved it (also one that started late or restarted).
    void placed();
    // The program's own drawing of the menu closed, from where it was on the screen.
    void menuClosed(QRect geometry);

private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    void followTray();
    void setColor(const QColor &color);
    QMenu *menu();

    TrayProtocol m_protocol;
    QSystemTrayIcon *m_icon = nullptr;
    StatusNotifierItem *m_item = nullptr;
    MenuFactory m_makeMenu;
    QMenu *m_menu = nullptr;
    QColor m_color;
    bool m_followPending = false;
};
