/*
 * Turns screen geometry, a tray icon's rectangle and a window size into a place for the panel,
 * with no state kept between calls. place() passes the icon through usableIconRect() and either
 * sets the window against the icon or centres it. layerShellAnchor() turns that result into edges
 * and margins, which draggedLayerShellAnchor() then shifts. fromDevicePixels(),
 * fromCompositorPoint() and availableArea() bring reported values into logical pixels, the units
 * of Screen::geometry. Where screens overlap, the first in the list wins.
 */
#include "PanelPlacement.h"

#include <algorithm>
#include <cmath>

namespace PanelPlacement {

namespace {

// The result points into the caller's list, so it must not outlive it.
const Screen *screenIntersecting(const QRectF &rect, const QList<Screen> &screens)
{
    for (const Screen &screen : screens) {
        if (screen.geometry.intersects(rect))
            return &screen;
    }
    return nullptr;
}

const Screen *primaryScreen(const QList<Screen> &screens, int primary)
{
    if (primary >= 0 && primary < screens.size())
        return &screens.at(primary);
    return screens.isEmpty() ? nullptr : &screens.first();
}

bool isFinite(const QRectF &rect)
{
    // A NaN width would pass the `<= 0` test in usableIconRect(), since comparisons with NaN are
    // false.
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
        && std::isfinite(rect.height());
}

bool nearTop(const QRectF &icon, const Screen &screen)
{
    return icon.top() <= screen.geometry.top() + panelEdgeReach;
}

bool nearBottom(const QRectF &icon, const Screen &screen)
{
    return icon.bottom() >= screen.geometry.bottom() - panelEdgeReach;
}

} // namespace

std::optional<QRectF> usableIconRect(const std::optional<QRectF> &icon, const QList<Screen> &screens)
{
    if (!icon || !isFinite(*icon) || icon->width() <= 0 || icon->height() <= 0)
        return std::nullopt;
    const Screen *screen = screenIntersecting(*icon, screens);
    if (!screen || !(nearTop(*icon, *screen) || nearBottom(*icon, *screen)))
        return std::nullopt;
    return icon;
}

Result place(
    const QSizeF &window, const std::optional<QRectF> &icon, const QList<Screen> &screens, int primary)
{
    const qreal w = window.width();
    const qreal h = window.height();

    if (const std::optional<QRectF> b = usableIconRect(icon, screens)) {
        // Not null: usableIconRect() has just found a screen in the same list.
        const Screen *screen = screenIntersecting(*b, screens);
        const QRectF v = screen->available;
        // May run past the side until the clamp below: an icon centred at 1900 and a width of 320
        // give 1740, held to 1600 where the available area ends at 1920.
        const qreal x0 = b->center().x() - w * 0.5;
        // Under an icon on a top panel, its top edge on the icon's bottom; above one on a bottom panel.
        const bool top = nearTop(*b, *screen);
        qreal y0 = top ? b->bottom() : b->top() - h;
        // Clear of the window of the desktop's panel that holds the icon where the panel reserves part of
        // the screen but less than its window: a floating panel (Plasma 6) reserves its bar alone, and its
        // window's margin is the gap it keeps from windows.
        const QRectF &g = screen->geometry;
        // With a screen 1080 high, available down to 1036, a panel window from 1020, an icon top
        // at 1040 and h 400, y0 goes from 640 to 620. A panel that reserves nothing at that edge
        // changes nothing.
        for (const QRectF &panel : screen->panels) {
            if (!panel.contains(b->center()))
                continue;
            if (top && v.top() > g.top() && panel.bottom() > v.top())
                y0 = std::max(y0, panel.bottom());
            else if (!top && v.bottom() < g.bottom() && panel.top() < v.bottom())
                y0 = std::min(y0, panel.top() - h);
        }
        // When the window is larger than the area, its left or top edge wins.
        const qreal x = std::max(v.left(), std::min(x0, v.right() - w));
        const qreal y = std::max(v.top(), std::min(y0, v.bottom() - h));
        return { QPointF(x, y), true, !top };
    }

    const Screen *screen = primaryScreen(screens, primary);
    const QRectF v = screen ? screen->available : QRectF(0, 0, 1280, 800);
    return { QPointF(v.center().x() - w * 0.5, v.center().y() - h * 0.5), false };
}

LayerShellPanel::Anchor layerShellAnchor(const Result &placed, const QRectF &screen, bool trayClicked,
    const QMargins &clearance)
{
    if (placed.anchored) {
        // The margin counts from the output's own left edge: x 2500 on an output starting at 1920
        // gives 580. The y of `placed` is not used, as the clearance takes its part.
        const int along = std::max(0, qRound(placed.topLeft.x() - screen.left()));
        if (placed.above)
            return { Qt::LeftEdge | Qt::BottomEdge, QMargins(along, 0, 0, clearance.bottom()) };
        return { Qt::LeftEdge | Qt::TopEdge, QMargins(along, clearance.top(), 0, 0) };
    }
    if (trayClicked)
        return { Qt::TopEdge | Qt::RightEdge, QMargins(0, clearance.top(), clearance.right(), 0) };
    return {};
}

QPointF clickPlace(const QPointF &reported, const std::optional<QPointF> &pointer)
{
    if (!pointer)
        return reported;
    const QPointF apart = reported - *pointer;
    return std::hypot(apart.x(), apart.y()) <= clickReach ? reported : *pointer;
}

QRectF availableArea(const QRectF &screen, const QRectF &reported, qreal devicePixelRatio)
{
    const auto fits = [&screen](const QRectF &area) {
        // A fraction of a pixel past the edge is rounding, not an area in other units.
        return screen.adjusted(-0.5, -0.5, 0.5, 0.5).contains(area);
    };
    if (fits(reported))
        return reported;
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    // Only the corner's offset is divided; the size is already logical.
    const QRectF scaled(screen.topLeft() + (reported.topLeft() - screen.topLeft()) / ratio, reported.size());
    return fits(scaled) ? scaled : screen;
}

QPointF fromDevicePixels(const QPointF &device, const QList<Screen> &screens)
{
    for (const Screen &screen : screens) {
        const QPointF origin = screen.geometry.topLeft();
        const qreal ratio = screen.devicePixelRatio > 0 ? screen.devicePixelRatio : 1;
        // A screen at x 1920, 1280 wide at ratio 2, covers device x 1920 to 4480, so 2920 becomes
        // 1920 + 1000 / 2 = 2420.
        if (QRectF(origin, screen.geometry.size() * ratio).contains(device))
            return origin + (device - origin) / ratio;
    }
    return device;
}

QPointF fromCompositorPoint(const QPointF &logical, qreal xwaylandScale, const QList<Screen> &screens)
{
    return fromDevicePixels(logical * (xwaylandScale > 0 ? xwaylandScale : 1), screens);
}

LayerShellPanel::Anchor draggedLayerShellAnchor(const LayerShellPanel::Anchor &anchor, QPoint by, QSize panel, QSize output)
{
    LayerShellPanel::Anchor moved = anchor;
    int left = anchor.margins.left(), top = anchor.margins.top();
    int right = anchor.margins.right(), bottom = anchor.margins.bottom();
    // Along one axis: the margin from the anchored edge moves with the drag, towards the edge or away.
    const auto along = [&moved](Qt::Edge nearEdge, Qt::Edge farEdge, int &nearMargin, int &farMargin, int by, int size, int extent) {
        // Anchored to neither edge means centred on this axis, so the drag starts from the centred
        // margin: 800 for a panel of 320 on 1920.
        if (!moved.edges.testFlag(nearEdge) && !moved.edges.testFlag(farEdge)) {
            moved.edges |= nearEdge;
            nearMargin = (extent - size) / 2;
        }
        const bool fromNear = moved.edges.testFlag(nearEdge);
        int &margin = fromNear ? nearMargin : farMargin;
        // From the far edge the sign flips: dragging right by 10 takes 10 off a right margin. The
        // inner max keeps the upper bound from falling below 0 when the panel is larger than the
        // output, which std::clamp does not allow.
        margin = std::clamp(margin + (fromNear ? by : -by), 0, std::max(0, extent - size));
    };
    along(Qt::LeftEdge, Qt::RightEdge, left, right, by.x(), panel.width(), output.width());
    along(Qt::TopEdge, Qt::BottomEdge, top, bottom, by.y(), panel.height(), output.height());
    moved.margins = QMargins(left, top, right, bottom);
    return moved;
}

} // namespace PanelPlacement
