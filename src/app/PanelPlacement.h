#pragma once

#include "platform/LayerShellPanel.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

// Where the panel goes: under a tray icon on a top panel, above one on a bottom panel (clear of the
// desktop's panel that holds the icon, where its window is known), otherwise centred on the primary
// screen. Pure arithmetic in Qt's screen coordinates (origin top left, y down).
namespace PanelPlacement {

struct Screen
{
    QRectF geometry; // the whole screen
    QRectF available; // without the desktop's panels
    qreal devicePixelRatio = 1; // device pixels per logical pixel (the desktop's scale times Qt's)
    QList<QRectF> panels = {}; // the desktop's panels on it, where known (a floating one reaches past `available`)
};

struct Result
{
    QPointF topLeft;
    bool anchored = false; // placed at the tray icon (otherwise centred, and the panel activates itself)
    bool above = false; // above an icon on a bottom panel: its bottom edge is the one that stays at the icon
};

// How far from its screen's top or bottom edge an icon may lie and still count as being in a panel.
constexpr qreal panelEdgeReach = 80;

// The icon rectangle, if it is usable: finite, not empty, on a screen (the first that intersects it, in
// the screens' order), and within reach of that screen's top or bottom edge.
std::optional<QRectF> usableIconRect(const std::optional<QRectF> &icon, const QList<Screen> &screens);

// How far a host's reported click may lie from the pointer and still be where the icon was clicked.
constexpr qreal clickReach = 96;

// Where a tray host's click stands for the icon: the reported point, unless it lies far from the pointer
// at the time of the click (mate-panel reports points in its own widget's coordinates, such as (0, 25)),
// where the pointer's place stands for it.
QPointF clickPlace(const QPointF &reported, const std::optional<QPointF> &pointer);

// A point a tray host reports in the X server's device pixels, in Qt's logical ones: each screen keeps its
// origin and scales what lies beyond it (a point on no screen is taken as it is).
QPointF fromDevicePixels(const QPointF &device, const QList<Screen> &screens);

// A point a tray host reports on a Wayland session, where the host is a Wayland client and speaks the
// compositor's logical coordinates, in Qt's logical ones: the X server's pixels are the compositor's
// times XWayland's own scale (above 1 where X11 programs scale themselves, as under Plasma 6), and Qt's
// scale (from Xft.dpi) takes it from there.
QPointF fromCompositorPoint(const QPointF &logical, qreal xwaylandScale, const QList<Screen> &screens);

// A screen's work area in Qt's logical pixels, as Qt reports it. Under a scale factor Qt 6.11 reports the
// area's size in logical pixels but its corner's offset from the screen's in device ones, so that the
// area reaches past the screen (the area under a 32-pixel top bar at 2x from y 32 where it begins at 16):
// such an offset is scaled, and an area that still does not fit is the screen.
QRectF availableArea(const QRectF &screen, const QRectF &reported, qreal devicePixelRatio);

// screens in the system's order; primary is an index into screens (ignored when out of range).
Result place(
    const QSizeF &window, const std::optional<QRectF> &icon, const QList<Screen> &screens, int primary);

// The panel's place as a layer-shell surface, where the compositor keeps it clear of the strips its bars
// reserve: placed at an icon, at the edge of the icon's bar (under a top bar, above a bottom one) and where
// `placed` put it along that edge; after a click on a tray that reports no usable point (waybar reports
// points inside its own widget), under the right end of a top bar, which holds the tray; otherwise centred.
// screen: the output's geometry in logical pixels; clearance: how far from the strips the bars reserve the
// panel keeps at each edge (a floating Plasma panel's window reaches past its strip).
LayerShellPanel::Anchor layerShellAnchor(const Result &placed, const QRectF &screen, bool trayClicked,
    const QMargins &clearance = {});

// A layer-shell panel's anchor after the user dragged it `by` (logical pixels): the margins from its anchored
// edges change, a centred panel is anchored at the top and left first (as if the output had no bars), and it
// stays on the output (`output`: its size).
LayerShellPanel::Anchor draggedLayerShellAnchor(const LayerShellPanel::Anchor &anchor, QPoint by, QSize panel, QSize output);

} // namespace PanelPlacement
