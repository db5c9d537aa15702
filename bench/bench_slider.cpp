// The time from a snapped slider value being written to the model to the panel's frame showing it,
// with 30 saved cities, across the slider's whole range: the work of one step of a drag.
// Usage: bench_slider   (software rendering, as the program uses; needs a display or
// QT_QPA_PLATFORM=offscreen)

#include "ManagerFixture.h"
#include "views/SymbolImageProvider.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickView>
#include <algorithm>
#include <cstdio>

// The QML module is linked in statically; without this import its plugin would not be registered
// with the engine.
Q_IMPORT_QML_PLUGIN(HoralunePlugin)

namespace {

// City name, then zone identifier. main() reads exactly 30 pairs and puts them into JSON
// unescaped, so a name must hold no double quote or backslash.
const char *const cities[][2] = {
    { "Auckland", "Pacific/Auckland" }, { "Sydney", "Australia/Sydney" }, { "Tokyo", "Asia/Tokyo" },
    { "Seoul", "Asia/Seoul" }, { "Shanghai", "Asia/Shanghai" }, { "Singapore", "Asia/Singapore" },
    { "Bangkok", "Asia/Bangkok" }, { "Kathmandu", "Asia/Kathmandu" }, { "Mumbai", "Asia/Kolkata" },
    { "Karachi", "Asia/Karachi" }, { "Dubai", "Asia/Dubai" }, { "Tehran", "Asia/Tehran" },
    { "Moscow", "Europe/Moscow" }, { "Istanbul", "Europe/Istanbul" }, { "Cairo", "Africa/Cairo" },
    { "Athens", "Europe/Athens" }, { "Berlin", "Europe/Berlin" }, { "Paris", "Europe/Paris" },
    { "Lagos", "Africa/Lagos" }, { "London", "Europe/London" }, { "Reykjavik", "Atlantic/Reykjavik" },
    { "Azores", "Atlantic/Azores" }, { "São Paulo", "America/Sao_Paulo" }, { "St. John's", "America/St_Johns" },
    { "Halifax", "America/Halifax" }, { "New York", "America/New_York" }, { "Chicago", "America/Chicago" },
    { "Denver", "America/Denver" }, { "Los Angeles", "America/Los_Angeles" }, { "Honolulu", "Pacific/Honolulu" },
};

} // namespace

int main(int argc, char *argv[])
{
    // Has to come before the first Qt Quick window is made, as the graphics API cannot change
    // after that.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);

    ManagerFixture fixture;
    QByteArray list = "[";
    for (int i = 0; i < 30; ++i) {
        // Adds a comma before each object but the first; the closing bracket follows at
        // storeList().
        list += (i ? "," : "") + QByteArray(R"({"id":")") + QUuid::createUuid().toByteArray(QUuid::WithoutBraces)
            + R"(","identifier":")" + cities[i][1] + R"(","cityName":")" + cities[i][0]
            + R"(","countryCode":"XX","order":)" + QByteArray::number(i) + "}";
    }
    fixture.storeList(list + "]");
    TimezoneManager &manager = fixture.start();

    // Declared after the fixture, so the view goes first and the panel does not outlive the
    // manager it was given.
    QQuickView view;
    view.setColor(Qt::transparent);
    view.setResizeMode(QQuickView::SizeViewToRootObject);
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    SymbolImageProvider::install(view.engine());
    view.setInitialProperties({ { QStringLiteral("manager"), QVariant::fromValue(&manager) } });
    // Loads and creates the panel at once, so the import path, image provider and initial
    // properties are set before it.
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Horalune/panel/FloatingPanelView.qml")));
    view.show();

    QElapsedTimer clock;
    QList<double> frames;
    bool waiting = false;
    qint64 writtenAt = 0;
    // Counts only the first frame after a write; frames swapped while nothing is pending are
    // ignored.
    QObject::connect(&view, &QQuickWindow::frameSwapped, [&] {
        if (waiting) {
            frames.append((clock.nsecsElapsed() - writtenAt) / 1e6);
            waiting = false;
        }
    });
    clock.start();
    // Let the first frames settle.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents();

    // From a day back to a day ahead in steps of 600 s: 172800 / 600 + 1 = 289 values. Each must
    // lead to a frame, since the loop waits for one before it goes on.
    for (double offset = -86400; offset <= 86400; offset += 600) {
        // Time and flag are set before the write, so the model's own work counts too.
        writtenAt = clock.nsecsElapsed();
        waiting = true;
        manager.setSliderOffset(offset);
        while (waiting)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    // With 289 sorted samples the median is at index 144 and the 90th percentile at 289 * 9 / 10 =
    // 260.
    std::sort(frames.begin(), frames.end());
    std::printf("%lld snapped changes, 30 cities: median %.2f ms, 90th percentile %.2f ms, max %.2f ms\n",
        qint64(frames.size()), frames[frames.size() / 2], frames[frames.size() * 9 / 10], frames.last());
    return 0;
}
