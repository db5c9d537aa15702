#include "app/AppDelegate.h"
#include "platform/X11PointerPressMonitor.h"

#include <QApplication>
#include <QQmlEngineExtensionPlugin>

Q_IMPORT_QML_PLUGIN(HoralunePlugin)

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Horalune"));
    QApplication::setApplicationName(QStringLiteral("Horalune"));
    QApplication::setApplicationVersion(QStringLiteral(HORALUNE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("horalune"));
    // A tray program: closing a window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    // Lives until the process ends.
    auto *delegate = new AppDelegate(std::make_unique<X11PointerPressMonitor>());
    delegate->applicationDidFinishLaunching();
    QApplication::exec();
    return 0;
}
