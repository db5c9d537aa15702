#pragma once

#include <QRect>
#include <optional>

// Where an icon window that an XEmbed tray host took in really is on screen, in Qt's logical pixels
// (the X server's device pixels over `devicePixelRatio`). The host reparents the icon's window into its
// own, which Qt's idea of the icon's position does not follow; the X server knows it. nullopt outside
// X11 and until a host has taken the window in.
std::optional<QRect> x11EmbeddedWindowGeometry(quint32 window, qreal devicePixelRatio);
