#pragma once

#include <QRect>
#include <optional>

// Where the tray icon really is on screen. An XEmbed tray host reparents the icon's window into its
// own, which Qt's idea of the icon's position does not follow; the X server knows it. nullopt until a
// tray host has taken the icon in.
std::optional<QRect> x11TrayIconGeometry();

// Whether Qt made a window for the icon on an XEmbed tray (it does so only when a tray exists).
bool x11TrayIconWindowExists();

// The X window Qt made for the icon on an XEmbed tray, if there is one.
std::optional<quint32> x11TrayIconWindow();
