// The reference for the start and idle figures: a bare Qt Quick window with one line of text, on the
// software renderer as the panel uses, doing nothing; it marks the same launch steps as the program.
#include "diagnostics/LaunchSteps.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char *argv[])
{
    markLaunchStep("main");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    markLaunchStep("application object");
    QQmlApplicationEngine engine;
    engine.loadData(R"(
        import QtQuick
        Window {
            title: "Qt Quick reference"
            width: 320; height: 400; visible: true; color: "#1e1e1e"
            Text { anchors.centerIn: parent; text: "12:00"; color: "white"; font.pixelSize: 24 }
        })");
    if (engine.rootObjects().isEmpty())
        return 1;
    markLaunchStep("window made");
    QObject::connect(qobject_cast<QQuickWindow *>(engine.rootObjects().first()), &QQuickWindow::frameSwapped, &app,
        [] { markLaunchStep("first frame"); }, Qt::SingleShotConnection);
    return app.exec();
}
