#pragma once

#include "app/HotkeyHold.h"
#include "app/PanelDismissal.h"
#include "app/PanelPlacement.h"
#include "platform/PanelSurface.h"
#include "platform/PointerPressMonitor.h"
#include "platform/TopBarButton.h"
#include "app/StatusItemHealthCheck.h"
#include "app/TrayProtocol.h"
#include "diagnostics/LaunchContextProbe.h"
#include "diagnostics/StartupDiagnosticsStore.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSystemTrayIcon>
#include <QTimer>
#include <memory>
#include <optional>

class PanelWindow;
class QWindow;
class TimezoneManager;
class TrayIcon;
class TroubleshootingWindow;
class UpdateController;
class UpdateWindow;

// Owns everything outside the model: the tray icon, the floating panel, the troubleshooting window,
// the start-up diagnostics, the update check, and the launch sequence that sets them up.
class AppDelegate : public QObject, private StatusItemHealthCheck::Host
{
    Q_OBJECT

public:
    // The feed that "Check for Updates..." reads.
    static inline const QString updateFeedUrl = QStringLiteral("https://horalune.app/releases/latest.json");

    AppDelegate(std::unique_ptr<PointerPressMonitor> pointerPressMonitor, PanelSurface panelSurface,
        QObject *parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();

    void checkForUpdates();
    void togglePanel();
    // A toggle from the hotkey or the `--toggle` command: once per physical press of the hotkey.
    void togglePanelFromShortcut(HotkeyHold::Source source = HotkeyHold::Source::command);
    void showPanel();
    // Another start of the program: the panel shows, or stays as it is when it is open already.
    void showPanelIfHidden();
    void hidePanel();

    // Moves the window under the tray icon when anchored and the icon's place is known, otherwise
    // centres it on the primary screen.
    PanelPlacement::Result positionWindow(QWindow *window, bool anchored) const;
    std::optional<QRectF> statusItemButtonScreenFrame() const;

    PanelWindow *panelWindow() const { return m_panelWindow; }

    // A record of the process and its tray icon at this moment.
    StartupDiagnostic makeDiagnostic(const QString &stage, const QString &note) const;

    // The troubleshooting window's actions.
    void promoteToRegularApp();
    void revealDiagnostics();
    void copySnapshot(const StartupDiagnostic &record);
    void exportSupportFile(const StartupDiagnostic &record);

private:
    // The health check's view of the program.
    StatusItemHealthCheck::ItemState statusItemState() const override;
    bool statusItemVisible() const override;
    void recreateStatusItem() override { setupStatusItem(); }
    StartupDiagnostic record(const QString &stage, const QString &note) override;
    void showTroubleshootingWindow(const QString &message, const StartupDiagnostic &record) override;
    void hideTroubleshootingWindow() override;
    void schedule(int milliseconds, std::function<void()> work) override;

    void revealInFileManager(const QString &path);
    void setupMainMenu();
    void setupStatusItem();
    // Horalune's own GNOME Shell top-bar button, where its extension is enabled: it stands for the tray
    // icon, which goes while it is there.
    void setupTopBarButton();
    void topBarButtonClicked(const TopBarButton::Place &button);
    bool usesTopBarButton() const { return m_topBarButton && m_topBarButton->isPresent(); }
    // On GNOME with the button's extension installed but off, the settings card and the troubleshooting
    // window offer to turn it on.
    void offerTopBarButton();
    void turnOnTopBarButton();
    void setupPanel();
    void setupHotkey();
    void showPanelOnceTrayIconIsPlaced();
    void afterFirstPanelFrame(std::function<void()> work);
    void followTray();
    void trayMayShowIcon();
    void statusItemActivated(QSystemTrayIcon::ActivationReason reason);
    void statusItemActivatedAt(QPoint position);
    // A click on the icon; a StatusNotifierItem host says where.
    void statusItemClicked(std::optional<QPoint> position);
    std::optional<QRect> trayIconRect() const;
    void pointerPressedAnywhere(PointerPressMonitor::Button button);
    void pointerReleasedAnywhere();
    void stopClickOutsideMonitor();
    void act(PanelDismissal::Answer answer);
    // Promoted by "Show App Normally".
    bool isRegular() const;
    void panelActiveChanged();
    void panelHeightChanged(int height);
    // The X key codes of the hotkey's key (none outside X11).
    QList<quint8> hotkeyKeycodes() const;
    void activeWindowChanged(quintptr window);

    TrayIcon *m_statusItem = nullptr;
    const PanelSurface m_panelSurface;
    PanelWindow *m_panelWindow = nullptr;
    TroubleshootingWindow *m_troubleshootingWindow = nullptr;
    // Opened above an icon on a bottom panel: as its height changes, the panel keeps its bottom edge where
    // it was placed (a window manager may move it when it grows), until the user moves it.
    bool m_panelKeepsBottom = false;
    int m_panelBottom = 0;
    bool m_clickOutsideMonitorActive = false;
    TimezoneManager &m_timezoneManager;
    StartupDiagnosticsStore m_diagnosticsStore;
    TrayProtocolChooser *m_trayProtocol;
    StatusItemHealthCheck m_healthCheck;
    UpdateController *m_updaterController = nullptr;

    LaunchContextProbe m_probe;
    QString m_activationPolicy = QStringLiteral("accessory");
    // The record the troubleshooting window shows, for its snapshot actions.
    StartupDiagnostic m_troubleshootingRecord;

    std::unique_ptr<PointerPressMonitor> m_pointerPressMonitor;
    std::unique_ptr<UpdateWindow> m_updateWindow;
    // When the shown panel closes by itself; it keeps the press that hid it, which the tray's report of
    // the same click must not undo.
    PanelDismissal m_dismissal;
    HotkeyHold m_hotkeyHold;
    // Runs while a right press outside the panel may be on a StatusNotifierItem's icon: stopped when its
    // host asks for the item's menu (the panel stays), it hides the panel when it runs out.
    QTimer m_secondaryPressTimer;
    QElapsedTimer m_clock;
    // Where the host reported the click that is opening the panel.
    std::optional<QPoint> m_clickPosition;
    // A click on the tray icon is opening the panel, whether or not the host said where.
    bool m_trayClicked = false;
    // The top-bar button, in the desktop's pixels, while a click on it opens the panel.
    std::optional<QRectF> m_buttonRect;
    TopBarButton *m_topBarButton = nullptr;
    // The XDG activation token the tray host gave with its last click, until the panel uses it.
    QString m_activationToken;
};
