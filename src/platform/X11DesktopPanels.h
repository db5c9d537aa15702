#pragma once

#include <QList>
#include <QRectF>

// The desktop's panels on X11: the shown windows of the dock type (_NET_WM_WINDOW_TYPE_DOCK) that the
// window manager lists, or, without one, the root's mapped children of that type, in Qt's logical pixels
// (the X server's device pixels over `devicePixelRatio`). A floating panel (Plasma 6) reserves less of
// the screen than its window covers: the work area ends inside it. Empty off X11.
QList<QRectF> x11DesktopPanels(qreal devicePixelRatio);
