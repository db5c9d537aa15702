#pragma once

#include <QRect>
#include <optional>

// Where the tray icon really is on screen. An XEmbed tray host reparents the icon's window into its
// own, which Qt's idea of the icon's position does not follow; the X server knows it.
std::optional<QRect> x11TrayIconGeometry();
