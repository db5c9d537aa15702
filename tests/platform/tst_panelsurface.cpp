/*
 * Checks how the program picks the kind of window for its panel and the Qt platform to run on. The
 * decision takes a plain set of facts about the session and returns both answers together, so no
 * display or compositor is needed. The first table covers which surface wins in which session and
 * what an explicit request changes. The second takes away parts that the native Wayland surfaces
 * need and expects the fallback to X11.
 */
#include "platform/PanelSurface.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(PanelSurface)

class TestPanelSurface : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choice_data()
    {
        // Empty when no platform was requested.
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("wayland");
        QTest::addColumn<bool>("x11Display");
        QTest::addColumn<bool>("layerShell"); // built with it and offered by the compositor
        QTest::addColumn<bool>("shellPlaces"); // GNOME Shell 49 or later with Horalune's extension
        QTest::addColumn<PanelSurface>("surface");
        // Empty when the choice names no platform. This holds in every row with a request, so what
        // was asked for is not replaced.
        QTest::addColumn<QByteArray>("platform");
        const auto placed = PanelSurface::placedWindow;
        const auto layer = PanelSurface::layerShell;
        const auto compositor = PanelSurface::compositorWindow;
        const auto shell = PanelSurface::shellPlacedWindow;
        QTest::newRow("X11 session") << QString() << false << true << false << false << placed << QByteArray();
        QTest::newRow("X11 session, layer shell is no matter") << QString() << false << true << true << false << placed << QByteArray();
        QTest::newRow("Wayland with layer shell, XWayland beside") << QString() << true << true << true << false << layer << "wayland"_ba;
        QTest::newRow("Wayland with layer shell alone") << QString() << true << false << true << false << layer << "wayland"_ba;
        // Without layer shell or the shell's placing, the X display is preferred to a native
        // Wayland window, so the platform switches to xcb.
        QTest::newRow("Wayland without layer shell (GNOME)") << QString() << true << true << false << false << placed << "xcb"_ba;
        // With no X display to fall back on, the compositor decides where the window goes.
        QTest::newRow("Wayland without either") << QString() << true << false << false << false << compositor << QByteArray();
        QTest::newRow("asked for X11 where layer shell is offered") << u"xcb"_s << true << true << true << false << placed << QByteArray();
        QTest::newRow("asked for Wayland, layer shell offered") << u"wayland"_s << true << true << true << false << layer << QByteArray();
        // The request keeps the program on Wayland even though an X display is there, unlike the
        // row without a request above.
        QTest::newRow("asked for Wayland, none offered") << u"wayland"_s << true << true << false << false << compositor << QByteArray();
        QTest::newRow("asked for Wayland's EGL form") << u"wayland-egl"_s << true << false << true << false << layer << QByteArray();
        QTest::newRow("GNOME with Horalune's extension") << QString() << true << true << false << true << shell << "wayland"_ba;
        QTest::newRow("GNOME with it, asked for X11") << u"xcb"_s << true << true << false << true << placed << QByteArray();
        QTest::newRow("GNOME with it, asked for Wayland") << u"wayland"_s << true << true << false << true << shell << QByteArray();
        // Both ways of placing are offered here, and layer shell must win.
        QTest::newRow("layer shell before the shell's placing") << QString() << true << true << true << true << layer << "wayland"_ba;
        QTest::newRow("asked for offscreen") << u"offscreen"_s << true << true << true << false << placed << QByteArray();
    }

    void choice()
    {
        QFETCH(QString, asked);
        QFETCH(bool, wayland);
        QFETCH(bool, x11Display);
        QFETCH(bool, layerShell);
        QFETCH(bool, shellPlaces);
        QFETCH(PanelSurface, surface);
        QFETCH(QByteArray, platform);
        // The facts are filled by position, and all but the first are given as bools, so two
        // swapped values would still compile. The layerShell column stands for both "built" and
        // "offered", with Qt's Wayland plugin taken as present between them; nativeNeedsEachPart
        // varies these three separately.
        const PanelSurfaceFacts facts { asked, wayland, x11Display, layerShell, true, layerShell, shellPlaces };
        QCOMPARE(choosePanelSurface(facts), (PanelSurfaceChoice { surface, platform }));
    }

    void nativeNeedsEachPart_data()
    {
        QTest::addColumn<bool>("built");
        QTest::addColumn<bool>("plugin");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<bool>("shellPlaces");
        // The first three rows each lack exactly one of the three parts of layer shell, so each
        // part is shown to be needed on its own.
        QTest::newRow("not built with LayerShellQt") << false << true << true << false;
        QTest::newRow("without Qt's Wayland plugin") << true << false << true << false;
        QTest::newRow("not offered by the compositor") << true << true << false << false;
        // The shell's placing does not need layer shell, but it does need the Wayland plugin.
        QTest::newRow("GNOME's placing without Qt's Wayland plugin") << false << false << false << true;
    }

    void nativeNeedsEachPart()
    {
        QFETCH(bool, built);
        QFETCH(bool, plugin);
        QFETCH(bool, offered);
        QFETCH(bool, shellPlaces);
        // A Wayland session with an X display and no request, so the fallback to xcb is open in
        // every row.
        const PanelSurfaceFacts facts { QString(), true, true, built, plugin, offered, shellPlaces };
        QCOMPARE(choosePanelSurface(facts), (PanelSurfaceChoice { PanelSurface::placedWindow, "xcb" }));
    }
};

QTEST_GUILESS_MAIN(TestPanelSurface)
#include "tst_panelsurface.moc"
