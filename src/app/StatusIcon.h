#pragma once

#include <QColor>
#include <QImage>

// The tray's clock icon, 18 x 18 points: a dial whose right half is one unbroken arc and whose left half
// breaks into four dashes, a long hand up and a short hand down to the right. Drawn at the device pixel
// ratio so that it stays crisp on high-density screens; monochrome like a symbolic icon.
QImage drawStatusIcon(qreal devicePixelRatio, const QColor &color);
