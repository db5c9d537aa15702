#include "WheelScroll.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <algorithm>

qreal WheelScroll::contentY(
    qreal contentY, QPointF angleDelta, QPointF pixelDelta, qreal rowHeight, qreal top, qreal bottom)
{
    const int rowsPerClick = QGuiApplication::styleHints()->wheelScrollLines();
    // A wheel turned away from the user (positive delta) shows the rows above.
    const qreal step = pixelDelta.y() != 0 ? -pixelDelta.y() : -angleDelta.y() / 120.0 * rowsPerClick * rowHeight;
    return std::clamp(contentY + step, top, std::max(top, bottom));
}
