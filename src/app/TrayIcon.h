#pragma once

#include "diagnostics/LaunchContextProbe.h"

#include <QAbstractNativeEventFilter>
#include <QColor>
#include <QObject>
#include <QRect>
#include <QSystemTrayIcon>
#include <optional>

class QMenu;

// The program's clock in the desktop's tray, and the truth about whether the tray shows it. On an
// XEmbed tray its colour follows the tray: the colour it asks for, or what reads on its background.
class TrayIcon : public QObject, private QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // The menu is owned by the icon.
    explicit TrayIcon(QMenu *menu, QObject *parent = nullptr);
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

Q_SIGNALS:
    void activated(QSystemTrayIcon::ActivationReason reason);

private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    void followTray();
    void setColor(const QColor &color);

    QSystemTrayIcon m_icon;
    QMenu *m_menu;
    QColor m_color;
    bool m_followPending = false;
};
