// The reference for the idle figures: a bare Qt Quick window with one line of text, on the software
// renderer as the panel uses, doing nothing.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char *argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(R"(
        import QtQuick
        Window {
            title: "Qt Quick reference"
            width: 320; height: 400; visible: true; color: "#1e1e1e"
            Text { anchors.centerIn: parent; text: "12:00"; color: "white"; font.pixelSize: 24 }
        })");
    return engine.rootObjects().isEmpty() ? 1 : app.exec();
}
