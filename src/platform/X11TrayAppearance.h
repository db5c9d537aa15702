#pragma once

#include <QColor>
#include <QRect>
#include <optional>

// What an XEmbed tray tells about how its icons should look.

// The foreground colour the tray asks for in _NET_SYSTEM_TRAY_COLORS, if it sets one.
std::optional<QColor> x11TrayForegroundColor();

// The colour around an embedded icon's place on screen: the tray's background as the user sees it.
std::optional<QColor> x11BackgroundAround(const QRect &iconRect);
