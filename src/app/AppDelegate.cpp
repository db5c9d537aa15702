#include "AppDelegate.h"

#include "app/ApplicationShortcuts.h"
#include "app/PanelPlacement.h"
#include "app/PanelWindow.h"
#include "app/TrayIcon.h"
#include "app/TroubleshootingWindow.h"
#include "diagnostics/LaunchSteps.h"
#include "model/HotkeyKeyMap.h"
#include "model/HotkeyManager.h"
#include "model/SystemLog.h"
#include "model/TimezoneManager.h"
#include "platform/DesktopSession.h"
#include "platform/DesktopShortcutHotkeyBackend.h"
#include "platform/GnomeShellExtensions.h"
#include "platform/KeyboardRepeatDelay.h"
#include "platform/KWinXwaylandScale.h"
#include "platform/LayerShellPanel.h"
#include "platform/PlasmaFloatingPanels.h"
#include "platform/StatusNotifierWatcher.h"
#include "platform/X11ActiveWindowWatch.h"
#include "platform/X11DesktopPanels.h"
#include "platform/X11Keyboard.h"
#include "platform/X11WindowState.h"
#include "update/UpdateController.h"
#include "update/UpdateWindow.h"
#include "views/PanelNotifier.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// At launch the tray host takes the icon in a moment after the program asks; the first panel waits
// this long at most for the icon's place, checking every few milliseconds.
constexpr int trayIconPlacementWait = 1000;
constexpr int trayIconPlacementPoll = 10;
constexpr int trayChangeSettling = 100;
// The launch's work that nobody waits for runs once the first panel is drawn, or after this long if it
// is not drawn by then (milliseconds).
constexpr int launchWorkLatest = 2000;
// The check made when a tray appears while the troubleshooting window is open.
const QString trayChangeReason = QStringLiteral("tray-change");
// "Show App Normally": the panel is an ordinary window with a taskbar entry until the program quits.
const QString regularPolicy = QStringLiteral("regular");

// A Wayland session, where the program runs through XWayland: the X server sees the pointer and its
// presses only over X11 windows, never over the shell's own bar, menus or native Wayland windows.
bool onWaylandSession()
{
    return DesktopSession::current().isWayland();
}

// The delay after which a held key's repeats run the desktop's shortcut command again, where the X server
// may not see the key: a desktop's custom shortcut on a Wayland session (GNOME's). 0 elsewhere.
qint64 unseenKeyRepeatDelay()
{
    if (!onWaylandSession() || !dynamic_cast<const DesktopShortcutHotkeyBackend *>(&HotkeyManager::shared().backend()))
        return 0;
    return keyboardRepeatDelay().value_or(HotkeyHold::defaultRepeatDelay);
}

QList<PanelPlacement::Screen> currentScreens()
{
    QList<PanelPlacement::Screen> screens;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRectF available
            = PanelPlacement::availableArea(screen->geometry(), screen->availableGeometry(), screen->devicePixelRatio());
        screens.append({ screen->geometry(), available, screen->devicePixelRatio() });
    }
    return screens;
}

// The top-bar button's rectangle, reported in the stage's pixels, on the desktop's.
QRectF buttonOnScreen(const TopBarButton::Place &button)
{
    const QList<PanelPlacement::Screen> screens = currentScreens();
    const QRectF device(button.rect);
    return QRectF(PanelPlacement::fromDevicePixels(device.topLeft(), screens),
        PanelPlacement::fromDevicePixels(device.bottomRight(), screens));
}

// The desktop's panels on each screen, asked of the X server (a question about every window) only where
// the panel goes to the icon. On Plasma's Wayland session the X server sees none: its floating panels
// come from its settings.
void addDesktopPanels(QList<PanelPlacement::Screen> &screens)
{
    if (screens.isEmpty())
        return;
    const QList<QRectF> panels = x11DesktopPanels(screens.first().devicePixelRatio);
    const bool plasmaOnWayland = panels.isEmpty() && onWaylandSession() && DesktopSession::current().runs(u"KDE");
    const QList<PlasmaFloatingPanels::Edge> floating = plasmaOnWayland
        ? PlasmaFloatingPanels::read(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        : QList<PlasmaFloatingPanels::Edge>();
    for (PanelPlacement::Screen &screen : screens) {
        for (const QRectF &panel : panels) {
            if (panel.intersects(screen.geometry))
                screen.panels.append(panel);
        }
        for (const PlasmaFloatingPanels::Edge edge : floating) {
            if (const QRectF window = PlasmaFloatingPanels::window(edge, screen.geometry, screen.available);
                !window.isEmpty())
                screen.panels.append(window);
        }
    }
}

} // namespace

AppDelegate::AppDelegate(
    std::unique_ptr<PointerPressMonitor> pointerPressMonitor, PanelSurface panelSurface, QObject *parent)
    : QObject(parent)
    , m_panelSurface(panelSurface)
    , m_timezoneManager(TimezoneManager::instance())
    , m_diagnosticsStore(u"Horalune"_s, u"startup-diagnostics.jsonl"_s, u"SupportExports"_s)
    , m_trayProtocol(
          new TrayProtocolChooser([] { return queryStatusNotifierWatcher().hostRegistered; }, this))
    , m_healthCheck(*this)
    , m_pointerPressMonitor(std::move(pointerPressMonitor))
    , m_hotkeyHold([this] { return X11Keyboard::anyDown(hotkeyKeycodes()); }, [this] { return m_clock.elapsed(); },
          unseenKeyRepeatDelay())
{
    m_clock.start();
    m_secondaryPressTimer.setSingleShot(true);
    connect(&m_secondaryPressTimer, &QTimer::timeout, this, &AppDelegate::hidePanel);
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    followTray();
    setupMainMenu();
    setupTopBarButton();
    setupStatusItem();
    markLaunchStep("tray icon");
    setupPanel();
    markLaunchStep("panel made");
    // On a Wayland session the panel is one of several kinds of surface: the record says which.
    if (onWaylandSession())
        record(u"panel-surface"_s, panelSurfaceName(m_panelSurface));
    connect(m_panelWindow, &QQuickWindow::frameSwapped, this, [] { markLaunchStep("first frame"); },
        Qt::SingleShotConnection);
    // The hotkey's registration, the "launch" record and the arming of the tray check wait for the
    // panel's first frame, in their order; the record holds the facts of this moment all the same.
    const StartupDiagnostic launch = makeDiagnostic(u"launch"_s, u"applicationDidFinishLaunching"_s);
    afterFirstPanelFrame([this, launch] {
        setupHotkey();
        offerTopBarButton();
        m_diagnosticsStore.append(launch);
        schedule(StatusItemHealthCheck::initialDelay,
            [this] { m_healthCheck.checkStatusItemVisibility(StatusItemHealthCheck::initialLaunchReason); });
    });
    showPanelOnceTrayIconIsPlaced();
    connect(&PanelNotifier::shared(), &PanelNotifier::hidePanel, this, &AppDelegate::hidePanel,
        Qt::QueuedConnection);
    connect(&PanelNotifier::shared(), &PanelNotifier::updateCheckRequested, this, &AppDelegate::checkForUpdates,
        Qt::QueuedConnection);
    connect(&PanelNotifier::shared(), &PanelNotifier::topBarButtonRequested, this,
        &AppDelegate::turnOnTopBarButton, Qt::QueuedConnection);
}

void AppDelegate::afterFirstPanelFrame(std::function<void()> work)
{
    // Once, on whichever comes first; queued, so that the frame is handed over before.
    auto once = std::make_shared<std::function<void()>>(std::move(work));
    const auto run = [once] {
        if (*once)
            std::exchange(*once, nullptr)();
    };
    if (m_panelWindow)
        connect(m_panelWindow, &QQuickWindow::frameSwapped, this, run,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    schedule(launchWorkLatest, run);
}

void AppDelegate::showPanelOnceTrayIconIsPlaced()
{
    QElapsedTimer waited;
    waited.start();
    const auto waitForIcon = [this, waited] {
        return m_statusItem && m_statusItem->awaitsPlacement() && waited.elapsed() < trayIconPlacementWait;
    };
    if (!waitForIcon()) {
        showPanel();
        return;
    }
    auto *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, poll, waitForIcon] {
        if (waitForIcon())
            return;
        poll->stop();
        poll->deleteLater();
        showPanel();
    });
    poll->start(trayIconPlacementPoll);
}

void AppDelegate::followTray()
{
    // A panel that starts after the program, restarts or goes away: the icon follows it. The watcher's
    // notices come in bursts (its name, then its host), so they are taken together.
    auto *settle = new QTimer(this);
    settle->setSingleShot(true);
    settle->setInterval(trayChangeSettling);
    connect(settle, &QTimer::timeout, m_trayProtocol, &TrayProtocolChooser::trayChanged);
    connect(settle, &QTimer::timeout, this, &AppDelegate::trayMayShowIcon);
    connect(new StatusNotifierWatcherMonitor(this), &StatusNotifierWatcherMonitor::changed, settle,
        qOverload<>(&QTimer::start));
    connect(m_trayProtocol, &TrayProtocolChooser::iconNeedsRecreating, this, &AppDelegate::setupStatusItem);
}

void AppDelegate::trayMayShowIcon()
{
    // A tray that appears after a failed check: checked at once, and the window goes once it shows.
    if (m_troubleshootingWindow && m_troubleshootingWindow->isVisible() && statusItemVisible())
        m_healthCheck.checkStatusItemVisibility(trayChangeReason);
}

void AppDelegate::setupMainMenu()
{
    static ApplicationShortcuts *shortcuts = nullptr;
    if (!shortcuts) {
        shortcuts = new ApplicationShortcuts(qApp);
        qApp->installEventFilter(shortcuts);
    }
}

void AppDelegate::setupTopBarButton()
{
    m_topBarButton = new TopBarButton(QDBusConnection::sessionBus(),
        { QCoreApplication::translate("TrayMenu", "Check for Updates..."),
            QCoreApplication::translate("TrayMenu", "Quit Horalune") },
        this);
    connect(m_topBarButton, &TopBarButton::toggleRequested, this, &AppDelegate::topBarButtonClicked);
    connect(m_topBarButton, &TopBarButton::pressedOutside, this, [this] {
        if (m_panelWindow && m_panelWindow->isVisible() && !isRegular())
            hidePanel();
    });
    connect(m_topBarButton, &TopBarButton::menuEntryActivated, this, [this](int entry) {
        if (entry == 0)
            checkForUpdates();
        else
            QCoreApplication::quit();
    });
    // The extension enabled or disabled, the shell restarted: the tray icon goes or comes back, and the
    // troubleshooting window follows as for any tray.
    connect(m_topBarButton, &TopBarButton::presenceChanged, this, [this](bool present) {
        record(u"top-bar-button"_s, present ? u"shown"_s : u"gone"_s);
        setupStatusItem();
        offerTopBarButton();
        if (present)
            m_healthCheck.checkStatusItemVisibility(trayChangeReason);
        else
            schedule(StatusItemHealthCheck::initialDelay,
                [this] { m_healthCheck.checkStatusItemVisibility(trayChangeReason); });
    });
}

void AppDelegate::offerTopBarButton()
{
    const bool offered = !usesTopBarButton() && DesktopSession::current().runs(u"GNOME")
        && GnomeShellExtensions::state(QDBusConnection::sessionBus(), TopBarButton::extensionUuid)
            == GnomeShellExtensions::State::disabled;
    PanelNotifier::shared().setTopBarButtonOffered(offered);
    if (m_troubleshootingWindow)
        m_troubleshootingWindow->setTopBarButtonOffered(offered);
}

void AppDelegate::turnOnTopBarButton()
{
    // The button's bus name follows, and with it the tray icon goes and the troubleshooting window closes.
    if (!GnomeShellExtensions::enable(QDBusConnection::sessionBus(), TopBarButton::extensionUuid))
        record(u"top-bar-button"_s, u"the shell did not turn it on"_s);
}

void AppDelegate::topBarButtonClicked(const TopBarButton::Place &button)
{
    // The same click already closed the panel on its way to the shell (an X11 session's press report).
    const QRectF onScreen = buttonOnScreen(button);
    if (m_dismissal.outsideClick().takeIfSameClick(m_clock.elapsed(), onScreen))
        return;
    m_buttonRect = onScreen;
    togglePanel();
    m_buttonRect.reset();
}

void AppDelegate::setupStatusItem()
{
    delete m_statusItem;
    m_statusItem = nullptr;
    if (usesTopBarButton())
        return;
    const auto makeMenu = [this] {
        auto *menu = new QMenu;
        menu->addAction(QCoreApplication::translate("TrayMenu", "Check for Updates..."), this,
            &AppDelegate::checkForUpdates);
        menu->addSeparator();
        menu->addAction(
            QCoreApplication::translate("TrayMenu", "Quit Horalune"), qApp, &QCoreApplication::quit);
        return menu;
    };
    m_statusItem = new TrayIcon(m_trayProtocol->current(), makeMenu, this);
    connect(m_statusItem, &TrayIcon::activated, this, &AppDelegate::statusItemActivated);
    connect(m_statusItem, &TrayIcon::activatedAt, this, &AppDelegate::statusItemActivatedAt);
    connect(m_statusItem, &TrayIcon::activationTokenProvided, this,
        [this](const QString &token) { m_activationToken = token; });
    connect(m_statusItem, &TrayIcon::placed, this, &AppDelegate::trayMayShowIcon);
    // The right press that waits for it was on the icon: the panel stays as it was. The host's call may
    // also come before the press's report, which comes through the X server on a connection of its own.
    connect(m_statusItem, &TrayIcon::menuShowing, this, [this] {
        m_dismissal.menuShowing(m_clock.elapsed());
        m_secondaryPressTimer.stop();
    });
    connect(m_statusItem, &TrayIcon::menuClosed, this, [this](QRect geometry) {
        m_dismissal.menuClosed(m_clock.elapsed(), geometry);
    });
    // The menu's "Show Horalune" (GNOME's AppIndicator opens the item's menu on a click): the panel goes
    // to the edge of the work area nearest the menu (under the top bar, above a bottom panel) where the
    // pointer, on the menu under the icon, is along it; on Wayland, where the pointer is not seen over the
    // shell, to the top bar's right end, where the shell puts tray items.
    connect(m_statusItem, &TrayIcon::showRequested, this, [this] {
        const QPoint pointer = QCursor::pos();
        const QScreen *screen = onWaylandSession() ? QGuiApplication::primaryScreen() : QGuiApplication::screenAt(pointer);
        if (screen) {
            const QRect work = screen->availableGeometry();
            m_clickPosition = onWaylandSession()
                ? QPoint(screen->geometry().right(), work.top())
                : QPoint(pointer.x(), pointer.y() < work.center().y() ? work.top() : work.bottom());
        }
        showPanelIfHidden();
        m_dismissal.shownFromMenu();
        m_clickPosition.reset();
    });
}

void AppDelegate::statusItemActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Qt reports a quick second left click as a double click; each one toggles. The context menu
    // opens by itself and leaves the panel as it is.
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
        statusItemClicked(std::nullopt);
}

void AppDelegate::statusItemActivatedAt(QPoint position)
{
    // A layer-shell panel shares the compositor's logical pixels with the hosts, which Plasma's tray reports
    // its click in; waybar reports points inside its own widget, and the panel goes to the bar's end.
    if (m_panelSurface == PanelSurface::layerShell) {
        statusItemClicked(DesktopSession::current().runs(u"KDE") ? std::optional(position) : std::nullopt);
        return;
    }
    // A point that cannot be the icon's never places the panel; on Wayland, where the X server does not
    // see the pointer over the host, the reported point is taken as it is, in the compositor's terms.
    if (onWaylandSession()) {
        const qreal scale = DesktopSession::current().runs(u"KDE")
            ? kwinXwaylandScale(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) : 1;
        statusItemClicked(PanelPlacement::fromCompositorPoint(position, scale, currentScreens()).toPoint());
        return;
    }
    const QPointF reported = PanelPlacement::fromDevicePixels(position, currentScreens());
    statusItemClicked(PanelPlacement::clickPlace(reported, QCursor::pos()).toPoint());
}

void AppDelegate::statusItemClicked(std::optional<QPoint> position)
{
    // The same click already closed the panel on its way to the tray.
    if (m_dismissal.outsideClick().takeIfSameClick(m_clock.elapsed()))
        return;
    m_clickPosition = position;
    m_trayClicked = true;
    togglePanel();
    m_trayClicked = false;
    m_clickPosition.reset();
}

void AppDelegate::setupPanel()
{
    m_panelWindow = new PanelWindow(&m_timezoneManager);
    if (m_panelSurface == PanelSurface::layerShell) {
        // Where a surface of the program's catches the presses elsewhere, the panel lies above it and keeps
        // the keyboard while it is shown; elsewhere a click into another window takes the keyboard, and the
        // panel closes on losing it.
        const bool pressesCaught = m_pointerPressMonitor && m_pointerPressMonitor->reportsOnlyPressesElsewhere();
        LayerShellPanel::attach(m_panelWindow, pressesCaught ? LayerShellPanel::Layer::overlay : LayerShellPanel::Layer::top);
        if (!pressesCaught) {
            connect(m_panelWindow, &QWindow::activeChanged, this, [this] {
                if (m_panelWindow->isActive() && !isRegular())
                    LayerShellPanel::keyboardTaken(m_panelWindow);
            });
        }
    }
    connect(m_panelWindow, &QWindow::activeChanged, this, &AppDelegate::panelActiveChanged);
    connect(m_panelWindow, &QWindow::heightChanged, this, &AppDelegate::panelHeightChanged);
    // The top-bar button reports presses outside the panel while it is shown.
    connect(m_panelWindow, &QWindow::visibleChanged, m_topBarButton, &TopBarButton::setPanelShown);
    connect(&PanelNotifier::shared(), &PanelNotifier::movedByHand, this, [this] { m_panelKeepsBottom = false; });
    PanelNotifier::shared().setPlacedByCompositor(m_panelSurface == PanelSurface::layerShell);
    connect(&PanelNotifier::shared(), &PanelNotifier::draggedBy, this, [this](int dx, int dy) {
        if (m_panelSurface != PanelSurface::layerShell || isRegular() || !m_panelWindow->screen())
            return;
        LayerShellPanel::place(m_panelWindow,
            PanelPlacement::draggedLayerShellAnchor(LayerShellPanel::anchor(m_panelWindow), QPoint(dx, dy),
                m_panelWindow->size(), m_panelWindow->screen()->geometry().size()));
    });
    // The panel takes the focus while the keys that opened it may still be down and repeating (Qt reads
    // Ctrl+Alt as AltGr): they must not type into its fields.
    m_panelWindow->setKeyPressFilter(
        [this](quint32 keycode) { return m_hotkeyHold.isHeld() && hotkeyKeycodes().contains(keycode); });
    if (onWaylandSession())
        connect(new X11ActiveWindowWatch(this), &X11ActiveWindowWatch::changed, this, &AppDelegate::activeWindowChanged);
}

void AppDelegate::setupHotkey()
{
    HotkeyManager &hotkeys = HotkeyManager::shared();
    hotkeys.onHotkey = [self = QPointer<AppDelegate>(this)] {
        if (self)
            self->togglePanelFromShortcut(HotkeyHold::Source::backend);
    };
    if (m_timezoneManager.followDesktopHotkey())
        return;
    // Written to the desktop where it keeps custom shortcuts and holds none yet (a first start there).
    m_timezoneManager.registerStoredHotkey();
}

void AppDelegate::checkForUpdates()
{
    // Made on first use: no check runs by itself.
    if (!m_updaterController) {
        m_updaterController = new UpdateController(QUrl(updateFeedUrl),
            QVersionNumber::fromString(QCoreApplication::applicationVersion()),
            UpdateController::defaultTimeout, this);
    }
    if (!m_updateWindow) {
        m_updateWindow = std::make_unique<UpdateWindow>(m_updaterController->currentVersion());
        connect(m_updaterController, &UpdateController::checkStarted, m_updateWindow.get(),
            &UpdateWindow::showChecking);
        connect(m_updaterController, &UpdateController::checkFinished, m_updateWindow.get(),
            &UpdateWindow::showResult);
    }
    m_updaterController->checkForUpdates();
}

void AppDelegate::togglePanel()
{
    if (!m_panelWindow)
        return;
    if (m_panelWindow->isVisible())
        hidePanel();
    else
        showPanel();
}

void AppDelegate::togglePanelFromShortcut(HotkeyHold::Source source)
{
    if (m_hotkeyHold.acceptToggle(source))
        togglePanel();
}

QList<quint8> AppDelegate::hotkeyKeycodes() const
{
    QList<quint8> keycodes;
    if (const std::optional<quint32> keyCode = m_timezoneManager.hotkeyKeyCode()) {
        for (const quint32 keysym : HotkeyKeyMap::keysymsForKeyCode(*keyCode))
            keycodes += X11Keyboard::keycodesForKeysym(keysym);
    }
    return keycodes;
}

void AppDelegate::showPanelIfHidden()
{
    if (m_panelWindow && !m_panelWindow->isVisible())
        showPanel();
}

void AppDelegate::showPanel()
{
    if (!m_panelWindow)
        return;
    const PanelPlacement::Result placed = positionWindow(m_panelWindow, true);
    m_panelKeepsBottom = placed.above;
    m_panelBottom = int(placed.topLeft.y()) + m_panelWindow->height();
    m_dismissal.shown();
    if (m_panelSurface == PanelSurface::layerShell && !isRegular())
        LayerShellPanel::takeKeyboard(m_panelWindow);
    // GNOME Shell places it and gives it the keyboard: a Wayland window cannot place itself. Asked before
    // the window is made, the shell is waiting for it when it maps, and moves it before its first frame.
    const bool shellPlaces = m_panelSurface == PanelSurface::shellPlacedWindow && !isRegular() && usesTopBarButton();
    if (shellPlaces)
        m_topBarButton->placePanel();
    m_panelWindow->show();
    if (!isRegular()) {
        // On every virtual desktop, and never in the taskbar: a panel left open must not stay behind
        // on another desktop, and it is no application window of its own.
        x11JoinAllDesktops(m_panelWindow);
        x11LeaveTaskbarAndPager(m_panelWindow);
    }
    m_panelWindow->raise();
    // An X11 window reads keys only with the input focus, so the panel takes it whether or not it
    // sits at the icon: the search field and the time field must take typing at once. A token the
    // tray handed over with the click lets a Wayland compositor grant that.
    // (The shell's placing gives the keyboard: the window's own request, without the shell's token, would
    // only make the shell say it is ready.)
    if (!shellPlaces) {
        if (!m_activationToken.isEmpty())
            qputenv("XDG_ACTIVATION_TOKEN", std::exchange(m_activationToken, QString()).toUtf8());
        m_panelWindow->requestActivate();
    }
    if (onWaylandSession()) {
        x11ActivateOnUsersBehalf(m_panelWindow);
        // A window not yet managed ignores the request (the panel shown at start): again once drawn.
        connect(m_panelWindow, &QQuickWindow::frameSwapped, this, [this] { x11ActivateOnUsersBehalf(m_panelWindow); },
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    }
    m_timezoneManager.refreshCurrentTime();
    m_dismissal.outsideClick().clear();
    m_secondaryPressTimer.stop();
    // An ordinary window ("Show App Normally") stays until it is closed, as any other window does.
    if (isRegular()) {
        stopClickOutsideMonitor();
        return;
    }
    const QPointer<AppDelegate> self(this);
    m_clickOutsideMonitorActive = m_pointerPressMonitor
        && m_pointerPressMonitor->start(
            [self](PointerPressMonitor::Button button) {
                if (self)
                    self->pointerPressedAnywhere(button);
            },
            [self] {
                if (self)
                    self->pointerReleasedAnywhere();
            });
}

void AppDelegate::hidePanel()
{
    if (m_panelWindow)
        m_panelWindow->hide();
    m_timezoneManager.setShowSettings(false);
    // A time left half typed is given up, as Escape does: the panel opens again on every row's time.
    m_timezoneManager.cancelTimeEdit();
    // The press that hid it is still held: its release is awaited before the monitor stops.
    if (!m_dismissal.outsideClick().awaitsRelease())
        stopClickOutsideMonitor();
}

void AppDelegate::panelHeightChanged(int height)
{
    if (!m_panelKeepsBottom || !m_panelWindow->isVisible() || isRegular())
        return;
    // Grown or shrunk (the settings card, search results, a city more or less), it stays on the bar.
    int top = m_panelBottom - height;
    if (const QScreen *screen = m_panelWindow->screen())
        top = std::max(top, screen->availableGeometry().top());
    m_panelWindow->setY(top);
}

bool AppDelegate::isRegular() const
{
    return m_activationPolicy == regularPolicy;
}

void AppDelegate::stopClickOutsideMonitor()
{
    if (std::exchange(m_clickOutsideMonitorActive, false))
        m_pointerPressMonitor->stop();
}

void AppDelegate::pointerPressedAnywhere(PointerPressMonitor::Button button)
{
    if (!m_panelWindow || !m_panelWindow->isVisible())
        return;
    PanelDismissal::Press press { button, QPointF(QCursor::pos()) };
    const std::optional<QRect> icon = trayIconRect();
    press.iconPlaceKnown = icon.has_value();
    press.statusNotifierItem = m_statusItem && m_statusItem->protocol() == TrayProtocol::statusNotifierItem;
    if (!m_pointerPressMonitor->reportsOnlyPressesElsewhere()) {
        press.onOwnWindowOrIcon = icon && icon->contains(press.position.toPoint());
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->isVisible() && window->frameGeometry().contains(press.position.toPoint()))
                press.onOwnWindowOrIcon = true;
        }
    }
    act(m_dismissal.pressed(m_clock.elapsed(), press));
}

void AppDelegate::pointerReleasedAnywhere()
{
    if (m_secondaryPressTimer.isActive())
        m_secondaryPressTimer.start(PanelDismissal::menuAfterRelease);
    OutsideClick &press = m_dismissal.outsideClick();
    if (!press.awaitsRelease())
        return;
    press.released(m_clock.elapsed());
    if (!(m_panelWindow && m_panelWindow->isVisible()))
        stopClickOutsideMonitor();
}

void AppDelegate::panelActiveChanged()
{
    if (!m_panelWindow->isVisible() || isRegular())
        return;
    // On X11 the press monitor sees every press, so the focus moving away is no click of its own.
    const bool seesEveryPress = m_clickOutsideMonitorActive && !onWaylandSession();
    act(m_dismissal.activeChanged(m_clock.elapsed(), m_panelWindow->isActive(), seesEveryPress,
        QGuiApplication::focusWindow() != nullptr));
}

void AppDelegate::activeWindowChanged(quintptr window)
{
    if (!m_panelWindow || !m_panelWindow->isVisible() || isRegular())
        return;
    bool own = false;
    for (const QWindow *other : QGuiApplication::topLevelWindows())
        own = own || (other != m_panelWindow && other->isVisible() && other->winId() == window);
    act(m_dismissal.activeWindowChanged(m_clock.elapsed(), window == m_panelWindow->winId(), own, window == 0));
}

void AppDelegate::act(PanelDismissal::Answer answer)
{
    switch (answer) {
    case PanelDismissal::Answer::stay:
        break;
    case PanelDismissal::Answer::hide:
        hidePanel();
        break;
    case PanelDismissal::Answer::hideUnlessMenuFollows:
        m_secondaryPressTimer.start(PanelDismissal::menuAfterPress);
        break;
    case PanelDismissal::Answer::reactivate:
        x11ActivateOnUsersBehalf(m_panelWindow);
        break;
    }
}

std::optional<QRect> AppDelegate::trayIconRect() const
{
    return m_statusItem ? m_statusItem->geometry() : std::nullopt;
}

std::optional<QRectF> AppDelegate::statusItemButtonScreenFrame() const
{
    // The top-bar button: clicked, or asked where it is (the panel shown at start).
    if (m_buttonRect)
        return PanelPlacement::usableIconRect(*m_buttonRect, currentScreens());
    if (usesTopBarButton()) {
        if (const std::optional<TopBarButton::Place> button = m_topBarButton->place())
            return PanelPlacement::usableIconRect(buttonOnScreen(*button), currentScreens());
    }
    // A StatusNotifierItem host's click position stands for the icon's place.
    if (m_clickPosition)
        return PanelPlacement::usableIconRect(QRectF(*m_clickPosition, QSizeF(1, 1)), currentScreens());
    if (!m_statusItem || !m_statusItem->isVisible())
        return std::nullopt;
    const std::optional<QRect> icon = trayIconRect();
    if (!icon)
        return std::nullopt;
    return PanelPlacement::usableIconRect(QRectF(*icon), currentScreens());
}

PanelPlacement::Result AppDelegate::positionWindow(QWindow *window, bool anchored) const
{
    const int primary = int(QGuiApplication::screens().indexOf(QGuiApplication::primaryScreen()));
    const std::optional<QRectF> icon = anchored ? statusItemButtonScreenFrame() : std::nullopt;
    QList<PanelPlacement::Screen> screens = currentScreens();
    if (icon)
        addDesktopPanels(screens);
    PanelPlacement::Result result = PanelPlacement::place(window->size(), icon, screens, primary);
    if (m_panelSurface == PanelSurface::layerShell && window == m_panelWindow && !isRegular()) {
        // The compositor places it, on the output it goes to, by its edges.
        // The output is the window's screen, which Qt takes from where the window lies.
        const QPointF centre = result.topLeft + QPointF(window->width(), window->height()) / 2;
        if (QScreen *screen = QGuiApplication::screenAt(centre.toPoint())) {
            window->setScreen(screen);
            window->setPosition(screen->geometry().topLeft());
        }
        // Plasma's floating panels reach past the strips they reserve.
        const QMargins clearance = DesktopSession::current().runs(u"KDE")
            ? PlasmaFloatingPanels::reach(
                  PlasmaFloatingPanels::read(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)))
            : QMargins();
        LayerShellPanel::place(window,
            PanelPlacement::layerShellAnchor(result, QRectF(window->screen()->geometry()), m_trayClicked, clearance));
        // Only the placed edge stays: the compositor keeps the panel there as its height changes.
        result.above = false;
        return result;
    }
    window->setPosition(result.topLeft.toPoint());
    return result;
}

// start-up diagnostics and the tray icon's health

StartupDiagnostic AppDelegate::makeDiagnostic(const QString &stage, const QString &note) const
{
    ApplicationFacts facts;
    facts.activationPolicy = m_activationPolicy;
    facts.launchAtLoginEnabled = m_timezoneManager.launchAtLogin();
    facts.appIsActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    if (m_statusItem)
        facts.statusItem = m_statusItem->facts();
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        facts.primaryScreen = QRectF(primary->geometry());
    return m_probe.makeDiagnostic(stage, note, facts);
}

StartupDiagnostic AppDelegate::record(const QString &stage, const QString &note)
{
    const StartupDiagnostic diagnostic = makeDiagnostic(stage, note);
    m_diagnosticsStore.append(diagnostic);
    return diagnostic;
}

StatusItemHealthCheck::ItemState AppDelegate::statusItemState() const
{
    if (usesTopBarButton())
        return StatusItemHealthCheck::ItemState::withButton;
    if (!m_statusItem)
        return StatusItemHealthCheck::ItemState::missing;
    return m_statusItem->hasButton() ? StatusItemHealthCheck::ItemState::withButton
                                     : StatusItemHealthCheck::ItemState::withoutButton;
}

bool AppDelegate::statusItemVisible() const
{
    return usesTopBarButton() || (m_statusItem && m_statusItem->isVisible());
}

void AppDelegate::schedule(int milliseconds, std::function<void()> work)
{
    // Tied to the delegate: nothing runs once it is gone.
    QTimer::singleShot(milliseconds, this, std::move(work));
}

void AppDelegate::showTroubleshootingWindow(const QString &message, const StartupDiagnostic &record)
{
    m_troubleshootingRecord = record;
    if (!m_troubleshootingWindow) {
        m_troubleshootingWindow = new TroubleshootingWindow;
        connect(m_troubleshootingWindow, &TroubleshootingWindow::retryRequested, this,
            [this] { m_healthCheck.retryStatusItem(StatusItemHealthCheck::manualRetryReason); });
        connect(m_troubleshootingWindow, &TroubleshootingWindow::showAppNormallyRequested, this,
            &AppDelegate::promoteToRegularApp);
        connect(m_troubleshootingWindow, &TroubleshootingWindow::revealDiagnosticsRequested, this,
            &AppDelegate::revealDiagnostics);
        connect(m_troubleshootingWindow, &TroubleshootingWindow::copySnapshotRequested, this,
            [this] { copySnapshot(m_troubleshootingRecord); });
        connect(m_troubleshootingWindow, &TroubleshootingWindow::exportSupportFileRequested, this,
            [this] { exportSupportFile(m_troubleshootingRecord); });
        connect(m_troubleshootingWindow, &TroubleshootingWindow::topBarButtonRequested, this,
            &AppDelegate::turnOnTopBarButton);
    }
    m_troubleshootingWindow->setContent(
        QCoreApplication::translate("StatusItemHealthCheck", message.toUtf8().constData()),
        record.summaryText(), m_diagnosticsStore.logFileURL().value_or(QString()),
        PanelNotifier::shared().topBarButtonOffered());
    positionWindow(m_troubleshootingWindow, false);
    // In front of the panel, which window managers keep above the program's other windows (a tool
    // window is transient for the whole program): made transient for the panel in turn.
    if (!isRegular())
        m_troubleshootingWindow->setTransientParent(m_panelWindow);
    m_troubleshootingWindow->show();
    x11JoinAllDesktops(m_troubleshootingWindow);
    m_troubleshootingWindow->raise();
    m_troubleshootingWindow->requestActivate();
}

void AppDelegate::hideTroubleshootingWindow()
{
    if (m_troubleshootingWindow)
        m_troubleshootingWindow->hide();
}

void AppDelegate::promoteToRegularApp()
{
    record(u"activation-policy"_s, u"promoted to regular mode"_s);
    m_activationPolicy = regularPolicy;
    // The panel, now the program's window, comes in front of the window that offered it.
    if (m_troubleshootingWindow)
        m_troubleshootingWindow->becomeOrdinary();
    if (m_panelWindow) {
        if (m_panelSurface == PanelSurface::layerShell) {
            m_panelWindow->hide();
            LayerShellPanel::detach(m_panelWindow);
            PanelNotifier::shared().setPlacedByCompositor(false);
        }
        m_panelWindow->becomeRegularWindow();
    }
    setupMainMenu();
    showPanel();
}

void AppDelegate::revealDiagnostics()
{
    if (const auto log = m_diagnosticsStore.logFileURL())
        revealInFileManager(*log);
}

void AppDelegate::revealInFileManager(const QString &path)
{
    QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.FileManager1"_s,
        u"/org/freedesktop/FileManager1"_s, u"org.freedesktop.FileManager1"_s, u"ShowItems"_s);
    call << QStringList { QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) } << QString();
    // Where no file manager answers, the folder opens in whatever handles folders; where nothing does,
    // the window says where the file is.
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(path).path());
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, folder, path] {
        if (watcher->isError() && !QDesktopServices::openUrl(folder))
            m_troubleshootingWindow->setStatus(tr("No file manager could show %1.").arg(path));
        watcher->deleteLater();
    });
}

void AppDelegate::copySnapshot(const StartupDiagnostic &record)
{
    QGuiApplication::clipboard()->setText(m_diagnosticsStore.snapshotText(record));
}

void AppDelegate::exportSupportFile(const StartupDiagnostic &record)
{
    QString error;
    if (const auto path = m_diagnosticsStore.writeSupportFile(record, &error)) {
        m_troubleshootingWindow->setStatus(tr("Support file saved to %1.").arg(*path));
        revealInFileManager(*path);
        return;
    }
    systemLog(u"Failed to export Horalune support snapshot: "_s + error);
    m_troubleshootingWindow->setStatus(tr("The support file could not be saved: %1").arg(error));
}
