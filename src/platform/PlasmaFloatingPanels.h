#pragma once

#include <QList>
#include <QMargins>
#include <QRectF>
#include <QString>

// Plasma's floating panels where the X server does not see them (Plasma's Wayland session, where they are
// Wayland surfaces): read from plasmashell's own settings, the edge of each panel from
// `plasma-org.kde.plasma.desktop-appletsrc` and whether it floats from `plasmashellrc`. A floating panel
// reserves its bar's thickness at the screen's edge, but floats a margin away from the edge, and its
// window reaches a margin past the bar: the window starts two margins inside the work area.
namespace PlasmaFloatingPanels {

enum class Edge { top, bottom, left, right };

// Plasma's margin around a floating panel, in logical pixels.
constexpr qreal margin = 8;

// The edges of the floating panels in the settings in `configFolder` (XDG_CONFIG_HOME).
QList<Edge> read(const QString &configFolder);

// The window of a floating panel at `edge` on a screen with that work area: what a window placed beside
// the bar keeps clear of; empty where that edge reserves nothing.
QRectF window(Edge edge, const QRectF &screen, const QRectF &available);
// How far past the strips they reserve the windows of floating panels at these edges reach, edge by edge:
// what a surface that the compositor keeps clear of the strips keeps clear of besides.
QMargins reach(const QList<Edge> &edges);

} // namespace PlasmaFloatingPanels
