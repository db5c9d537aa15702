#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/QuitOnSignal.h"
#include "app/SingleInstance.h"
#include "app/UserLanguage.h"
#include "diagnostics/LaunchSteps.h"
#include "model/Gazetteer.h"
#include "model/HotkeyManager.h"
#include "model/SystemLog.h"
#include "model/TimezoneManager.h"
#include "platform/DesktopClockFormat.h"
#include "platform/DesktopSession.h"
#include "platform/DesktopShortcutHotkeyBackend.h"
#include "platform/GeonamesGazetteer.h"
#include "platform/GSettingsCustomShortcuts.h"
#include "platform/KGlobalAccelHotkeyBackend.h"
#include "platform/LayerShellPressCatcher.h"
#include "platform/PanelSurface.h"
#include "platform/PortalHotkeyBackend.h"
#include "platform/X11HotkeyBackend.h"
#include "platform/X11Keyboard.h"
#include "platform/X11PointerPressMonitor.h"
#include "platform/XdgAutostartLoginItem.h"
#include "platform/XfconfCustomShortcuts.h"
#include "views/HotkeyRecorder.h"

#include <QApplication>
#include <QQmlEngineExtensionPlugin>
#include <QQuickWindow>

#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

Q_IMPORT_QML_PLUGIN(HoralunePlugin)

namespace {

// The custom shortcuts of the desktop the session runs, where it keeps them.
std::unique_ptr<CustomShortcutStore> desktopShortcutStore(const QString &command)
{
    if (auto store = GSettingsCustomShortcuts::forDesktop(DesktopSession::current(), command))
        return store;
    return XfconfCustomShortcuts::forDesktop(DesktopSession::current(), command);
}

// As many open files as the system lets this user have: a desktop's default soft limit (1024) is soon
// reached by clients that connect and hold their connections, and then no later start could hand over
// its command. Every wait in the program polls, none selects, so descriptors past 1024 are safe.
void raiseOpenFilesLimit()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    markLaunchStep("main");
    // The command line first, before any application object: --help and --version need no display,
    // and a later start hands its command over and ends before any GUI object is built (a second
    // application object after a first one has ended does not work in Qt: its D-Bus is closed).
    const CommandLine line = CommandLine::parse(argc, argv);
    if (const std::optional<int> exitCode = line.answer())
        return *exitCode;
    const InstanceCommand command = line.command;
    // One program per user and display: a later start hands its command over and ends before touching
    // the saved settings.
    SingleInstance instance;
    switch (instance.claim(command)) {
    case SingleInstance::Start::handedOver:
        return 0;
    case SingleInstance::Start::failed:
        systemLog(instance.errorString());
        return 1;
    case SingleInstance::Start::running:
        break;
    }
    // Nothing ran, so there is no panel to close.
    if (command == InstanceCommand::hide)
        return 0;
    raiseOpenFilesLimit();

    // On a Wayland session the panel is a layer-shell surface where the compositor offers that, which it
    // keeps at the bar, above the windows and out of their lists; elsewhere the program runs through
    // XWayland unless told otherwise (QT_QPA_PLATFORM=wayland): an ordinary Wayland window cannot be
    // placed under the tray icon, and an X11 one can, on every compositor that runs XWayland.
    const PanelSurfaceChoice surface = choosePanelSurface(currentPanelSurfaceFacts());
    if (!surface.platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", surface.platform);
    QApplication application(argc, argv);
    markLaunchStep("application object");
    QApplication::setOrganizationName(QStringLiteral("Horalune"));
    QApplication::setApplicationName(QStringLiteral("Horalune"));
    QApplication::setApplicationVersion(QStringLiteral(HORALUNE_VERSION));
    // The application id: desktop entry, icons, metainfo and the session bus name all carry it.
    QApplication::setDesktopFileName(QStringLiteral("app.horalune.Horalune"));
    quitOnTerminationSignals();
    instance.takeCommands();
    UserLanguage::apply();
    markLaunchStep("commands taken");

    // The panel is small and mostly still: Qt Quick's software renderer draws it without loading an
    // OpenGL driver, which starts faster, needs about 90 MB less memory and leaves no render thread
    // running while the panel is hidden.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // A tray program: closing a window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    // Started by the launcher (the `horalune` that users and desktops run): shortcuts and the autostart
    // entry name the launcher, which hands over to a running program without loading this one.
    const std::optional<QString> launcher = qEnvironmentVariableIsEmpty("HORALUNE_LAUNCHER")
        ? std::nullopt
        : std::optional(qEnvironmentVariable("HORALUNE_LAUNCHER"));
    qunsetenv("HORALUNE_LAUNCHER");
    const QString executable = launcher.value_or(QCoreApplication::applicationFilePath());
    const QString toggleCommand = DesktopShortcutHotkeyBackend::toggleCommand(executable);

    // The desktop's own shortcut service where it runs (Plasma, on X11 and Wayland), else the desktop's
    // custom shortcuts (GNOME, Cinnamon, MATE, XFCE); on another Wayland session the desktop portal's
    // global shortcuts where it has them, and on X11 a key grab, which sees only X11 windows and so is
    // never offered on a Wayland session.
    if (KGlobalAccelHotkeyBackend::serviceAvailable()) {
        HotkeyManager::shared().setBackend(std::make_unique<KGlobalAccelHotkeyBackend>());
    } else if (std::unique_ptr<CustomShortcutStore> store = desktopShortcutStore(toggleCommand);
               store && !executable.isEmpty()) {
        HotkeyManager::shared().setBackend(std::make_unique<DesktopShortcutHotkeyBackend>(std::move(store), toggleCommand));
    } else if (DesktopSession::current().isWayland()) {
        if (PortalHotkeyBackend::serviceAvailable())
            HotkeyManager::shared().setBackend(std::make_unique<PortalHotkeyBackend>());
    } else if (auto grab = std::make_unique<X11HotkeyBackend>(); grab->isAvailable()) {
        HotkeyManager::shared().setBackend(std::move(grab));
    }
    // A recorded key is stored by its unshifted symbol where the display tells it.
    HotkeyRecorder::setDefaultKeysymLookup(X11Keyboard::keysymForKeycode);

    static XdgAutostartLoginItem loginItem({}, launcher);
    TimezoneManager &manager = TimezoneManager::createInstance(&loginItem);
    // "More places" from the GeoNames gazetteer, read by the helper beside the program when a search
    // first asks for them; waits at exit for a reading in progress.
    static Gazetteer gazetteer(geonamesGazetteer(QCoreApplication::applicationDirPath() + u"/horalune-places"_s));
    manager.setGazetteer(&gazetteer);
    // Times count the hours as the desktop's settings say, and follow a change there at once.
    static DesktopClockFormat clockFormat(DesktopSession::current());
    manager.setHourCycle(clockFormat.hourCycle());
    clockFormat.onChanged([&manager](HourCycle cycle) { manager.setHourCycle(cycle); });
    markLaunchStep("saved cities read");
    // Lives until the process ends.
    // KWin keeps the keyboard with a layer-shell panel that takes it on demand, until a click elsewhere takes
    // it; other compositors may not, and a surface of the program's own takes that click there.
    std::unique_ptr<PointerPressMonitor> presses;
    if (surface.surface == PanelSurface::layerShell && !DesktopSession::current().runs(u"KDE"))
        presses = std::make_unique<LayerShellPressCatcher>();
    else
        presses = std::make_unique<X11PointerPressMonitor>();
    auto *delegate = new AppDelegate(std::move(presses), surface.surface);
    delegate->applicationDidFinishLaunching();
    // The launch opens the panel, which is what --show and --toggle ask of a program that was not running.
    QObject::connect(&instance, &SingleInstance::commandReceived, delegate, [delegate](InstanceCommand received) {
        switch (received) {
        case InstanceCommand::show:
            delegate->showPanelIfHidden();
            break;
        case InstanceCommand::toggle:
            delegate->togglePanelFromShortcut();
            break;
        case InstanceCommand::hide:
            delegate->hidePanel();
            break;
        }
    });
    QApplication::exec();
    return 0;
}
