#pragma once

#include "app/PointerPressMonitor.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSystemTrayIcon>
#include <memory>
#include <optional>

class PanelWindow;
class QWindow;
class TimezoneManager;
class UpdateController;
class UpdateWindow;

// Owns everything outside the model: the tray icon, the floating panel, the update check, and the
// launch sequence that sets them up.
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    // The feed that "Check for Updates..." reads.
    static inline const QString updateFeedUrl = QStringLiteral("https://horalune.app/releases/latest.json");

    explicit AppDelegate(std::unique_ptr<PointerPressMonitor> pointerPressMonitor, QObject *parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();

    void checkForUpdates();
    void togglePanel();
    void showPanel();
    void hidePanel();

    // Moves the window under the tray icon when anchored and the icon's place is known, otherwise
    // centres it on the primary screen. Returns whether it was placed at the icon.
    bool positionWindow(QWindow *window, bool anchored) const;
    std::optional<QRectF> statusItemButtonScreenFrame() const;

    PanelWindow *panelWindow() const { return m_panelWindow; }

private:
    void setupMainMenu();
    void setupStatusItem();
    void setupPanel();
    void setupHotkey();
    void showPanelOnceTrayIconIsPlaced();
    void statusItemActivated(QSystemTrayIcon::ActivationReason reason);
    std::optional<QRect> trayIconRect() const;
    void pointerPressedAnywhere();
    void panelActiveChanged();

    QSystemTrayIcon *m_statusItem = nullptr;
    PanelWindow *m_panelWindow = nullptr;
    bool m_clickOutsideMonitorActive = false;
    TimezoneManager &m_timezoneManager;
    UpdateController *m_updaterController;

    std::unique_ptr<PointerPressMonitor> m_pointerPressMonitor;
    std::unique_ptr<UpdateWindow> m_updateWindow;
    // Without a desktop-wide press report the panel hides when it loses the focus; a tray click that
    // took the focus away must then not open it again at once.
    QElapsedTimer m_hiddenOnFocusLoss;
};
