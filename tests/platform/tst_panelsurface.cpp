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
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("wayland");
        QTest::addColumn<bool>("x11Display");
        QTest::addColumn<bool>("layerShell"); // built with it, its plugin there and offered by the compositor
        QTest::addColumn<PanelSurface>("surface");
        QTest::addColumn<QByteArray>("platform");
        const auto placed = PanelSurface::placedWindow;
        const auto layer = PanelSurface::layerShell;
        const auto compositor = PanelSurface::compositorWindow;
        QTest::newRow("X11 session") << QString() << false << true << false << placed << QByteArray();
        QTest::newRow("X11 session, layer shell is no matter") << QString() << false << true << true << placed << QByteArray();
        QTest::newRow("Wayland with layer shell, XWayland beside") << QString() << true << true << true << layer << "wayland"_ba;
        QTest::newRow("Wayland with layer shell alone") << QString() << true << false << true << layer << "wayland"_ba;
        QTest::newRow("Wayland without layer shell (GNOME)") << QString() << true << true << false << placed << "xcb"_ba;
        QTest::newRow("Wayland without either") << QString() << true << false << false << compositor << QByteArray();
        QTest::newRow("asked for X11 where layer shell is offered") << u"xcb"_s << true << true << true << placed << QByteArray();
        QTest::newRow("asked for Wayland, layer shell offered") << u"wayland"_s << true << true << true << layer << QByteArray();
        QTest::newRow("asked for Wayland, none offered") << u"wayland"_s << true << true << false << compositor << QByteArray();
        QTest::newRow("asked for Wayland's EGL form") << u"wayland-egl"_s << true << false << true << layer << QByteArray();
        QTest::newRow("asked for offscreen") << u"offscreen"_s << true << true << true << placed << QByteArray();
    }

    void choice()
    {
        QFETCH(QString, asked);
        QFETCH(bool, wayland);
        QFETCH(bool, x11Display);
        QFETCH(bool, layerShell);
        QFETCH(PanelSurface, surface);
        QFETCH(QByteArray, platform);
        const PanelSurfaceFacts facts { asked, wayland, x11Display, layerShell, layerShell, layerShell };
        QCOMPARE(choosePanelSurface(facts), (PanelSurfaceChoice { surface, platform }));
    }

    void layerShellNeedsEachPart_data()
    {
        QTest::addColumn<bool>("built");
        QTest::addColumn<bool>("plugin");
        QTest::addColumn<bool>("offered");
        QTest::newRow("not built with LayerShellQt") << false << true << true;
        QTest::newRow("without Qt's Wayland plugin") << true << false << true;
        QTest::newRow("not offered by the compositor") << true << true << false;
    }

    void layerShellNeedsEachPart()
    {
        QFETCH(bool, built);
        QFETCH(bool, plugin);
        QFETCH(bool, offered);
        const PanelSurfaceFacts facts { QString(), true, true, built, plugin, offered };
        QCOMPARE(choosePanelSurface(facts), (PanelSurfaceChoice { PanelSurface::placedWindow, "xcb" }));
    }
};

QTEST_GUILESS_MAIN(TestPanelSurface)
#include "tst_panelsurface.moc"
