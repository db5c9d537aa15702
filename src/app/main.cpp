#include "app/AppDelegate.h"
#include "model/HotkeyManager.h"
#include "model/TimezoneManager.h"
#include "platform/X11HotkeyBackend.h"
#include "platform/X11PointerPressMonitor.h"
#include "platform/XdgAutostartLoginItem.h"

#include <QApplication>
#include <QQmlEngineExtensionPlugin>
#include <QQuickWindow>

Q_IMPORT_QML_PLUGIN(HoralunePlugin)

int main(int argc, char *argv[])
{
    // On a Wayland session the program runs through XWayland unless told otherwise
    // (QT_QPA_PLATFORM=wayland): a Wayland client cannot place its panel under the tray icon, see a
    // click elsewhere or grab a key, and an X11 one can, on every compositor that runs XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Horalune"));
    QApplication::setApplicationName(QStringLiteral("Horalune"));
    QApplication::setApplicationVersion(QStringLiteral(HORALUNE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("horalune"));
    // The panel is small and mostly still: Qt Quick's software renderer draws it without loading an
    // OpenGL driver, which starts faster, needs about 90 MB less memory and leaves no render thread
    // running while the panel is hidden.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // A tray program: closing a window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    auto hotkeys = std::make_unique<X11HotkeyBackend>();
    if (hotkeys->isAvailable())
        HotkeyManager::shared().setBackend(std::move(hotkeys));

    static XdgAutostartLoginItem loginItem;
    TimezoneManager::createInstance(&loginItem);
    // Lives until the process ends.
    auto *delegate = new AppDelegate(std::make_unique<X11PointerPressMonitor>());
    delegate->applicationDidFinishLaunching();
    QApplication::exec();
    return 0;
}
