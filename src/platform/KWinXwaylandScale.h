#pragma once

#include <QString>

// The scale KWin gives XWayland where X11 programs scale themselves (Plasma 6's default above 100 %; KWin
// writes it to kwinrc as "[Xwayland] Scale"): the X server's pixels are the compositor's logical ones
// times this. 1 where KWin scales X11 windows itself, and where kwinrc has none or a value no scale has.
qreal kwinXwaylandScale(const QString &configFolder);
