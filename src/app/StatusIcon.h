#pragma once

#include <QColor>
#include <QImage>
#include <optional>

// The tray's clock icon, 18 x 18 points: a dial whose right half is one unbroken arc and whose left half
// breaks into four dashes, a long hand up and a short hand down to the right. Drawn at the device pixel
// ratio so that it stays crisp on high-density screens; monochrome like a symbolic icon.
// An outline in a second colour makes it read on any background: for trays that do not say what they
// look like (a StatusNotifierItem host reports no panel colour).
QImage drawStatusIcon(qreal devicePixelRatio, const QColor &color, const std::optional<QColor> &outline = std::nullopt);

// The outline for strokes of that colour: the dark one around light strokes, the light one around dark.
QColor statusIconOutline(const QColor &color);

// The icon's colour on a tray: the colour the tray asks for if it does, otherwise light or dark,
// whichever reads better on the tray's background, and light where nothing is known (most Linux
// panels are dark).
QColor statusIconColor(const std::optional<QColor> &requested, const std::optional<QColor> &background);

// The contrast ratio of two opaque colours, 1 to 21, as accessibility guidelines define it.
qreal contrastRatio(const QColor &a, const QColor &b);
