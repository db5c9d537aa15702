/*
 * Checks the arithmetic that places a tray panel beside its icon, in the coordinate systems a
 * desktop may report. The conversions turn a click, a device-pixel point, a compositor point or a
 * reported work area into Qt's logical pixels; place() turns an icon rectangle and the screens
 * into a top-left corner. Where a layer shell positions the window, layerShellAnchor() expresses
 * that result as screen edges and margins, and draggedLayerShellAnchor() moves them along with a
 * drag. The tests share no state: each row holds its own input and the expected numbers.
 */
#include "app/PanelPlacement.h"

#include <QtTest>

using PanelPlacement::Screen;

namespace {

// A 1440 x 900 screen with a 28-pixel panel at the top or the bottom.
Screen topPanelScreen(qreal x = 0)
{
    // The second rectangle is the available area: it starts at 28 and ends at 900, the screen's
    // bottom edge.
    return { QRectF(x, 0, 1440, 900), QRectF(x, 28, 1440, 872) };
}

Screen bottomPanelScreen(qreal x = 0)
{
    // Here the available area starts at 0 and ends at 872, where the bottom panel begins.
    return { QRectF(x, 0, 1440, 900), QRectF(x, 0, 1440, 872) };
}

} // namespace

// Lets a table column hold an optional rectangle, so that a row can say there is no icon geometry.
Q_DECLARE_METATYPE(std::optional<QRectF>)

class TestPanelPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void place_data();
    void place();
    void clickPlace_data();
    void clickPlace();
    void fromDevicePixels_data();
    void fromDevicePixels();
    void fromCompositorPoint_data();
    void fromCompositorPoint();
    void availableArea_data();
    void availableArea();
    void layerShellAnchor_data();
    void layerShellAnchor();
    void draggedLayerShellAnchor_data();
    void draggedLayerShellAnchor();
};

void TestPanelPlacement::place_data()
{
    QTest::addColumn<QSizeF>("window");
    // A streamed cell must have exactly the column's type, so the rows wrap each rectangle in
    // std::optional instead of passing a bare QRectF.
    QTest::addColumn<std::optional<QRectF>>("icon");
    QTest::addColumn<QList<Screen>>("screens");
    QTest::addColumn<int>("primary");
    QTest::addColumn<QPointF>("topLeft");
    QTest::addColumn<bool>("anchored");

    const QSizeF panel(320, 400);
    const QList<Screen> one { topPanelScreen() };
    // The icon's centre is 710 + 12 = 722, and half the panel's width is 160, so the left edge is
    // 562. The top is 28, where the available area starts, although the icon already ends at 26.
    QTest::newRow("top centre: under the icon")
        << panel << std::optional(QRectF(710, 2, 24, 24)) << one << 0 << QPointF(722 - 160, 28) << true;
    // Centring would give 1422 - 160 = 1262 and a right edge at 1582, so the left edge is pulled
    // back to 1120. The panel still counts as anchored.
    QTest::newRow("right edge: clamped into the screen")
        << panel << std::optional(QRectF(1410, 2, 24, 24)) << one << 0 << QPointF(1440 - 320, 28) << true;
    QTest::newRow("left edge") << panel << std::optional(QRectF(0, 2, 24, 24)) << one << 0 << QPointF(0, 28)
                               << true;
    // Near the bottom the panel's lower edge sits on the end of the available area: 872 - 400 =
    // 472.
    QTest::newRow("bottom panel: above the icon")
        << panel << std::optional(QRectF(710, 876, 24, 24)) << QList<Screen> { bottomPanelScreen() } << 0
        << QPointF(562, 872 - 400) << true;
    // A height of 2000 cannot fit into 872, so one end must be cut off. The top stays at 28 and
    // the overflow goes below.
    QTest::newRow("taller than the screen: top edge wins")
        << QSizeF(320, 2000) << std::optional(QRectF(710, 2, 24, 24)) << one << 0 << QPointF(562, 28) << true;
    // The icon's own screen is used, not the primary one, which is index 0 here.
    QTest::newRow("second screen") << panel << std::optional(QRectF(1440 + 700, 2, 24, 24))
                                   << QList<Screen> { topPanelScreen(), topPanelScreen(1440) } << 0
                                   << QPointF(1440 + 712 - 160, 28) << true;
    // An icon in a panel that is part of the available area (no reserved strut): its bottom edge counts.
    QTest::newRow("under the icon's bottom edge")
        << panel << std::optional(QRectF(710, 30, 24, 24)) << one << 0 << QPointF(562, 54) << true;
    // An icon far from both edges gives no side to open on, so the panel is centred in the
    // available area: (1440 - 320) / 2 = 560 across, and 28 + 872 / 2 - 200 = 264 down.
    QTest::newRow("icon in the middle of the screen: centred")
        << panel << std::optional(QRectF(710, 400, 24, 24)) << one << 0 << QPointF(560, 28 + 436 - 200)
        << false;
    // The icon at 30 above is still anchored and this one at 81 is not, so these rows bracket the
    // limit for being near an edge.
    QTest::newRow("81 pixels below the top: centred")
        << panel << std::optional(QRectF(710, 81, 24, 24)) << one << 0 << QPointF(560, 264) << false;
    QTest::newRow("no icon geometry: centred on the primary screen")
        << panel << std::optional<QRectF>() << QList<Screen> { topPanelScreen(), topPanelScreen(1440) } << 1
        << QPointF(1440 + 560, 264) << false;
    // A rectangle without width is treated like a missing one, although its position would be near
    // the top edge.
    QTest::newRow("empty icon") << panel << std::optional(QRectF(710, 2, 0, 24)) << one << 0
                                << QPointF(560, 264) << false;
    // NaN compares false with everything, so it could slip through range checks and end up in the
    // window's position. It falls back to the centre instead.
    QTest::newRow("not a number") << panel << std::optional(QRectF(qQNaN(), 2, 24, 24)) << one << 0
                                  << QPointF(560, 264) << false;
    QTest::newRow("icon off every screen")
        << panel << std::optional(QRectF(5000, 2, 24, 24)) << one << 0 << QPointF(560, 264) << false;
    // With no screen to measure, the result is the centre of an assumed 1280 x 800 area at the
    // origin: (480, 200).
    QTest::newRow("no screen at all") << panel << std::optional(QRectF(710, 2, 24, 24)) << QList<Screen> {}
                                      << 0 << QPointF(640 - 160, 400 - 200) << false;
    // A StatusNotifierItem host's click position stands for the icon: a one-pixel rectangle.
    QTest::newRow("click in a top panel") << panel << std::optional(QRectF(1000, 12, 1, 1)) << one << 0
                                          << QPointF(1000 - 160 + 0.5, 28) << true;
    QTest::newRow("click in a bottom panel")
        << panel << std::optional(QRectF(300, 890, 1, 1)) << QList<Screen> { bottomPanelScreen() } << 0
        << QPointF(300 - 160 + 0.5, 872 - 400) << true;
    QTest::newRow("click in the middle of a screen: centred")
        << panel << std::optional(QRectF(700, 450, 1, 1)) << one << 0 << QPointF(560, 264) << false;
    // Centring gives 1540.5 - 160 = 1380.5, which would spill onto the first screen, so the left
    // edge is clamped to 1440.
    QTest::newRow("click on the second screen's top panel")
        << panel << std::optional(QRectF(1440 + 100, 10, 1, 1))
        << QList<Screen> { topPanelScreen(), topPanelScreen(1440) } << 0 << QPointF(1440, 28) << true;
    // Plasma 6's floating panel: its window (744-800) holds the bar 8 pixels in from every side, and the
    // work area ends at 760, inside the bar.
    const Screen floatingBottom { QRectF(0, 0, 1280, 800), QRectF(0, 0, 1280, 760), 1, { QRectF(0, 744, 1280, 56) } };
    // The work area alone would put the panel's lower edge at 760, 16 pixels over the bar's
    // window. Since that window holds the icon, its top edge counts: 744 - 400 = 344.
    QTest::newRow("a floating bottom panel: clear of its window")
        << panel << std::optional(QRectF(1104, 771, 1, 1)) << QList<Screen> { floatingBottom } << 0
        << QPointF(1104 - 160 + 0.5, 744 - 400) << true;
    const Screen floatingTop { QRectF(0, 0, 1280, 800), QRectF(0, 40, 1280, 760), 1, { QRectF(0, 0, 1280, 56) } };
    // The mirrored case: the window ends at 56, beyond the work area's start at 40, so 56 is used.
    QTest::newRow("a floating top panel: under its window")
        << panel << std::optional(QRectF(600, 28, 1, 1)) << QList<Screen> { floatingTop } << 0
        << QPointF(600 - 160 + 0.5, 56) << true;
    // A panel that reserves nothing (no window manager counts it) keeps the icon's own edge.
    const Screen trayerScreen { QRectF(0, 0, 1280, 800), QRectF(0, 0, 1280, 800), 1, { QRectF(1200, 0, 80, 24) } };
    // The panel's window ends at 24 but the answer is 23, the icon's own bottom edge, because the
    // available area is the whole screen. Centring gives 1081.5, clamped to 960.
    QTest::newRow("a panel that reserves nothing: under the icon")
        << panel << std::optional(QRectF(1230, 0, 23, 23)) << QList<Screen> { trayerScreen } << 0
        << QPointF(1280 - 320, 23) << true;
    const Screen dockBeside { QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 872), 1, { QRectF(0, 0, 48, 900) } };
    // The dock covers x from 0 to 48 and the click is at 300, so the bottom edge comes from the
    // available area, 872.
    QTest::newRow("a panel that does not hold the icon does not count")
        << panel << std::optional(QRectF(300, 890, 1, 1)) << QList<Screen> { dockBeside } << 0
        << QPointF(300 - 160 + 0.5, 872 - 400) << true;
    // Index 7 in a list of one must not be used to look up a screen.
    QTest::newRow("primary out of range: the first screen")
        << panel << std::optional<QRectF>() << one << 7 << QPointF(560, 264) << false;
}

void TestPanelPlacement::place()
{
    QFETCH(QSizeF, window);
    QFETCH(std::optional<QRectF>, icon);
    QFETCH(QList<Screen>, screens);
    QFETCH(int, primary);
    QFETCH(QPointF, topLeft);
    QFETCH(bool, anchored);
    const PanelPlacement::Result result = PanelPlacement::place(window, icon, screens, primary);
    QCOMPARE(result.topLeft, topLeft);
    QCOMPARE(result.anchored, anchored);
}

void TestPanelPlacement::clickPlace_data()
{
    QTest::addColumn<QPointF>("reported");
    QTest::addColumn<QPointF>("pointer"); // (-1, -1): the pointer's place is unknown
    QTest::addColumn<QPointF>("expected");
    // A report close to the pointer is kept as it is, even where the two differ a little; the
    // pointer does not replace it.
    QTest::newRow("the click itself") << QPointF(1200, 12) << QPointF(1201, 13) << QPointF(1200, 12);
    QTest::newRow("the icon's corner") << QPointF(1188, 0) << QPointF(1200, 14) << QPointF(1188, 0);
    // The report is 1200 pixels from the pointer, so it cannot be a place on the screen, and the
    // pointer's place is used.
    QTest::newRow("mate-panel's own coordinates") << QPointF(0, 25) << QPointF(1200, 12) << QPointF(1200, 12);
    // A distance of 97 is already too far, while the 14 of the corner row is not.
    QTest::newRow("just beyond reach") << QPointF(1200, 12) << QPointF(1200, 12 + 97) << QPointF(1200, 109);
    QTest::newRow("no pointer") << QPointF(0, 25) << QPointF(-1, -1) << QPointF(0, 25);
}

void TestPanelPlacement::clickPlace()
{
    QFETCH(QPointF, reported);
    QFETCH(QPointF, pointer);
    QFETCH(QPointF, expected);
    // Any negative x in the table stands for an unknown pointer, so a row cannot describe a real
    // pointer left of the origin.
    const std::optional<QPointF> known = pointer.x() < 0 ? std::nullopt : std::optional<QPointF>(pointer);
    QCOMPARE(PanelPlacement::clickPlace(reported, known), expected);
}

void TestPanelPlacement::fromDevicePixels_data()
{
    QTest::addColumn<QList<Screen>>("screens");
    QTest::addColumn<QPointF>("device");
    QTest::addColumn<QPointF>("logical");
    // A 1280 x 800 device-pixel screen at each scale, its logical size the device size over the ratio.
    const auto scaled = [](qreal ratio, qreal x = 0) {
        // The top bar is 26 device pixels high at every ratio. The available area is what remains,
        // 26 + 774 = 800, divided by the ratio like the rest.
        Screen screen { QRectF(x, 0, 1280 / ratio, 800 / ratio),
            QRectF(x, 26 / ratio, 1280 / ratio, 774 / ratio) };
        screen.devicePixelRatio = ratio;
        return screen;
    };
    QTest::newRow("1x") << QList<Screen> { scaled(1) } << QPointF(1200, 13) << QPointF(1200, 13);
    QTest::newRow("1.5x") << QList<Screen> { scaled(1.5) } << QPointF(1200, 13) << QPointF(800, 13 / 1.5);
    // The logical screen is only 640 wide, so the point at 1200 is outside that rectangle. The
    // screen has to be found by its device extent, 640 x 2 = 1280, before dividing.
    QTest::newRow("2x") << QList<Screen> { scaled(2) } << QPointF(1200, 13) << QPointF(600, 6.5);
    // The second screen keeps its origin (1280) and scales from there.
    QTest::newRow("2x, second screen") << QList<Screen> { scaled(1), scaled(2, 1280) }
                                       << QPointF(1280 + 1200, 13) << QPointF(1280 + 600, 6.5);
    // Without a screen there is no ratio to apply, so the point comes back unchanged.
    QTest::newRow("on no screen") << QList<Screen> { scaled(2) } << QPointF(-5, 13) << QPointF(-5, 13);
}

void TestPanelPlacement::fromDevicePixels()
{
    QFETCH(QList<Screen>, screens);
    QFETCH(QPointF, device);
    QFETCH(QPointF, logical);
    QCOMPARE(PanelPlacement::fromDevicePixels(device, screens), logical);
}

void TestPanelPlacement::fromCompositorPoint_data()
{
    QTest::addColumn<qreal>("xwaylandScale");
    QTest::addColumn<qreal>("qtScale"); // from Xft.dpi
    QTest::addColumn<QPointF>("logical"); // as the host reports it
    QTest::addColumn<QPointF>("expected"); // in Qt's logical pixels
    // A 1280 x 800 logical output; the X server is that times XWayland's scale.
    const QPointF click(1250, 790);
    for (const qreal scale : { 1.0, 1.25, 1.5, 2.0 }) {
        // Plasma 6: X11 programs scale themselves, Xft.dpi set to match.
        QTest::addRow("X11 programs scale themselves at %g", scale) << scale << scale << click << click;
        // Without Xft.dpi Qt draws at 1: its pixels are the X server's.
        QTest::addRow("at %g, Qt unscaled", scale) << scale << 1.0 << click << click * scale;
    }
    // KWin's legacy mode and every other compositor scale X11 windows themselves: XWayland runs at 1.
    QTest::newRow("the compositor scales X11 windows") << 1.0 << 1.0 << click << click;
}

void TestPanelPlacement::fromCompositorPoint()
{
    QFETCH(qreal, xwaylandScale);
    QFETCH(qreal, qtScale);
    QFETCH(QPointF, logical);
    QFETCH(QPointF, expected);
    // The X server's size is the logical output times XWayland's scale, and Qt divides that by its
    // own. At 1.5 and 1 the screen is 1920 x 1200 in Qt's pixels; when both are 1.5 it stays 1280
    // x 800.
    const qreal xPixels = xwaylandScale / qtScale;
    Screen screen { QRectF(0, 0, 1280 * xPixels, 800 * xPixels), QRectF(0, 0, 1280 * xPixels, 774 * xPixels) };
    screen.devicePixelRatio = qtScale;
    const QPointF place = PanelPlacement::fromCompositorPoint(logical, xwaylandScale, { screen });
    // Multiplying by one scale and dividing by another can leave a rounding error in the last
    // digits, hence the tolerance. The message prints the place reached, which QVERIFY2 would not
    // show by itself.
    QVERIFY2(std::abs(place.x() - expected.x()) < 1e-9 && std::abs(place.y() - expected.y()) < 1e-9,
        qPrintable(QStringLiteral("(%1, %2)").arg(place.x()).arg(place.y())));
}

void TestPanelPlacement::availableArea_data()
{
    QTest::addColumn<QRectF>("screen");
    QTest::addColumn<QRectF>("reported");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QRectF>("area");
    const QRectF screen(0, 0, 640, 400);
    // Under a 32-pixel top bar at 2x: as Qt reports it up to 6.8, and as 6.11 does.
    QTest::newRow("top bar, logical") << screen << QRectF(0, 16, 640, 384) << 2.0 << QRectF(0, 16, 640, 384);
    // The two forms are told apart by whether the area fits: 32 + 384 = 416 exceeds the screen's
    // 400, so the offset is divided by the ratio, and 16 + 384 = 400 fits. The size is logical
    // already and stays.
    QTest::newRow("top bar, device offset") << screen << QRectF(0, 32, 640, 384) << 2.0 << QRectF(0, 16, 640, 384);
    QTest::newRow("left panel, device offset")
        << screen << QRectF(96, 0, 592, 400) << 2.0 << QRectF(48, 0, 592, 400);
    // A bottom panel moves no origin, so there is no offset to convert and the area passes
    // through.
    QTest::newRow("bottom panel") << screen << QRectF(0, 0, 640, 380) << 2.0 << QRectF(0, 0, 640, 380);
    // A second screen keeps its origin and scales what lies beyond it.
    QTest::newRow("second screen") << QRectF(1280, 0, 640, 400) << QRectF(1280, 32, 640, 384) << 2.0
                                   << QRectF(1280, 16, 640, 384);
    // The width of 854 exceeds 853.5 by half a pixel of rounding. Without some tolerance the area
    // would be taken for the other form and its offset divided to about 14.3.
    QTest::newRow("rounding") << QRectF(0, 0, 853.5, 533.5) << QRectF(0, 21.5, 854, 512) << 1.5
                              << QRectF(0, 21.5, 854, 512);
    // Dividing a zero offset changes nothing and 900 x 700 still does not fit, so the whole screen
    // is the fallback.
    QTest::newRow("nothing fits") << screen << QRectF(0, 0, 900, 700) << 2.0 << screen;
}

void TestPanelPlacement::availableArea()
{
    QFETCH(QRectF, screen);
    QFETCH(QRectF, reported);
    QFETCH(qreal, ratio);
    QFETCH(QRectF, area);
    QCOMPARE(PanelPlacement::availableArea(screen, reported, ratio), area);
}

void TestPanelPlacement::layerShellAnchor_data()
{
    QTest::addColumn<QRectF>("screen");
    QTest::addColumn<QPointF>("topLeft");
    QTest::addColumn<bool>("anchored");
    QTest::addColumn<bool>("above");
    QTest::addColumn<bool>("trayClicked");
    QTest::addColumn<QMargins>("clearance");
    QTest::addColumn<int>("edges");
    QTest::addColumn<QMargins>("margins");
    // QMargins takes left, top, right, bottom, so 16 in the last place is clearance at the bottom.
    const QRectF screen(0, 0, 1280, 800);
    const QMargins none;
    const QMargins floatingBottom(0, 0, 0, 16);
    const int top = Qt::TopEdge | Qt::LeftEdge;
    const int bottom = Qt::BottomEdge | Qt::LeftEdge;
    // The compositor keeps the panel clear of the bar: only the place along the edge is the program's.
    QTest::newRow("under an icon on a top bar") << screen << QPointF(940, 26) << true << false << true << none << top
                                                << QMargins(940, 0, 0, 0);
    QTest::newRow("above an icon on a bottom bar") << screen << QPointF(960, 590) << true << true << true << none << bottom
                                                   << QMargins(960, 0, 0, 0);
    // Margins count from the output's own edge and are whole pixels: 2900.4 - 1280 = 1620.4, which
    // becomes 1620.
    QTest::newRow("on a second output, from its own left edge")
        << QRectF(1280, 0, 1920, 1080) << QPointF(2900.4, 30) << true << false << true << none << top << QMargins(1620, 0, 0, 0);
    // A negative margin would push the panel past the output's edge, so -3 becomes 0.
    QTest::newRow("never left of the output") << screen << QPointF(-3, 26) << true << false << true << none << top
                                              << QMargins(0, 0, 0, 0);
    // A click without a usable place goes to the corner, and the centred topLeft is ignored. The
    // edges are converted because the column holds an int, not Qt's flag type.
    QTest::newRow("a tray that says nowhere: the top bar's right end")
        << screen << QPointF(480, 300) << false << false << true << none << int(Qt::TopEdge | Qt::RightEdge) << QMargins();
    QTest::newRow("above an icon on a floating bottom panel: clear of its window")
        << screen << QPointF(960, 574) << true << true << true << floatingBottom << bottom << QMargins(960, 0, 0, 16);
    // Clearance is applied only at the edge the panel is anchored to, so the bottom 16 does not
    // appear in a top anchor.
    QTest::newRow("under an icon on a top bar, a floating bottom panel beside")
        << screen << QPointF(940, 26) << true << false << true << floatingBottom << top << QMargins(940, 0, 0, 0);
    // No edges at all leaves the centring to the compositor, so the margins are empty too.
    QTest::newRow("no click (the start, the hotkey): centred") << screen << QPointF(480, 300) << false << false
                                                               << false << none << 0 << QMargins();
}

void TestPanelPlacement::layerShellAnchor()
{
    QFETCH(QRectF, screen);
    QFETCH(QPointF, topLeft);
    QFETCH(bool, anchored);
    QFETCH(bool, above);
    QFETCH(bool, trayClicked);
    QFETCH(QMargins, clearance);
    QFETCH(int, edges);
    QFETCH(QMargins, margins);
    const PanelPlacement::Result placed { topLeft, anchored, above };
    const LayerShellPanel::Anchor anchor = PanelPlacement::layerShellAnchor(placed, screen, trayClicked, clearance);
    QCOMPARE(int(anchor.edges), edges);
    QCOMPARE(anchor.margins, margins);
}

void TestPanelPlacement::draggedLayerShellAnchor_data()
{
    QTest::addColumn<int>("edges");
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<int>("movedEdges");
    QTest::addColumn<QMargins>("movedMargins");
    const int topRight = Qt::TopEdge | Qt::RightEdge;
    const int bottomLeft = Qt::BottomEdge | Qt::LeftEdge;
    const int topLeft = Qt::TopEdge | Qt::LeftEdge;
    // A 320 × 200 panel on a 1280 × 800 output.
    QTest::newRow("from the top right, left and down") << topRight << QMargins() << QPoint(-150, 100) << topRight
                                                       << QMargins(0, 100, 150, 0);
    // The left margin follows the drag, 960 - 60 = 900, while moving up by 50 raises the bottom
    // margin from 0 to 50.
    QTest::newRow("from the bottom left, right and up") << bottomLeft << QMargins(960, 0, 0, 0) << QPoint(-60, -50)
                                                        << bottomLeft << QMargins(900, 0, 0, 50);
    // A centred panel has no margins to change, so its place is first worked out as (1280 - 320) /
    // 2 = 480 and (800 - 200) / 2 = 300. The drag then gives 490 and 280.
    QTest::newRow("centred: anchored at the top left first") << 0 << QMargins() << QPoint(10, -20) << topLeft
                                                             << QMargins(490, 280, 0, 0);
    // The right margin would be 30 - 100 = -70 and the top one far below zero; both stop at 0.
    QTest::newRow("never off the output") << topRight << QMargins(0, 10, 30, 0) << QPoint(100, -40000) << topRight
                                          << QMargins(0, 0, 0, 0);
    // The largest margins that keep the panel whole are 1280 - 320 = 960 and 800 - 200 = 600, so
    // 1400 and 1000 are cut to those.
    QTest::newRow("nor past its far side") << topLeft << QMargins(900, 500, 0, 0) << QPoint(500, 500) << topLeft
                                           << QMargins(960, 600, 0, 0);
}

void TestPanelPlacement::draggedLayerShellAnchor()
{
    QFETCH(int, edges);
    QFETCH(QMargins, margins);
    QFETCH(QPoint, by);
    QFETCH(int, movedEdges);
    QFETCH(QMargins, movedMargins);
    const LayerShellPanel::Anchor moved = PanelPlacement::draggedLayerShellAnchor(
        { Qt::Edges(edges), margins }, by, QSize(320, 200), QSize(1280, 800));
    QCOMPARE(int(moved.edges), movedEdges);
    QCOMPARE(moved.margins, movedMargins);
}

QTEST_GUILESS_MAIN(TestPanelPlacement)
#include "tst_panelplacement.moc"
