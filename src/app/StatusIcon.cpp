/*
 * Draws the tray icon, a clock with a broken dial, and picks colours that stand out. One path
 * holds hands and dial and is stroked once, or twice when an outline is wanted. The colour choices
 * compare a fixed dark and a fixed light stroke by contrast ratio, and the light one wins a tie.
 */
#include "StatusIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr qreal iconSize = 18;
constexpr qreal lineWidth = 1.5;
// Each side of a stroke; the dial's outer edge then just meets the image's edge.
constexpr qreal outlineWidth = 0.75;
constexpr QPointF centre(9, 9);
constexpr qreal radius = 7.5;

// Start angle and sweep in degrees, counter-clockwise from 3 o'clock as seen on screen; a negative sweep
// runs clockwise.
struct Arc
{
    qreal start;
    qreal sweep;
};
// The first arc runs from 12 o'clock clockwise through 140 degrees, to between 4 and 5 o'clock;
// the gaps between the arcs are part of the drawing.
constexpr Arc dial[] = { { 90, -140 }, { 135, -10 }, { 160, 15 }, { 200, 20 }, { 250, 30 } };

const QColor lightStroke(0xf2, 0xf2, 0xf2);
const QColor darkStroke(0x1e, 0x1e, 0x1e);

// Undoes the sRGB curve for each channel before weighting, as the WCAG contrast formula needs
// linear light.
qreal relativeLuminance(const QColor &color)
{
    const auto linear = [](qreal channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

} // namespace

QImage drawStatusIcon(qreal devicePixelRatio, const QColor &color, const std::optional<QColor> &outline)
{
    const int pixels = qRound(iconSize * devicePixelRatio);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // From here on painting uses the 18-unit coordinates: at ratio 1.5 the image has 27 pixels a
    // side, but the numbers below stay the same.
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);

    // Screen coordinates run downwards: the long hand points up from the centre to y 4.5.
    QPainterPath clock(QPointF(9, 4.5));
    clock.lineTo(centre);
    clock.lineTo(QPointF(12, 10.5));
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    for (const Arc &arc : dial) {
        // Starts a new subpath; arcTo() alone would draw a line from the previous end across the
        // gap.
        clock.arcMoveTo(circle, arc.start);
        clock.arcTo(circle, arc.start, arc.sweep);
    }

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Goes under the icon's own stroke: 3 wide against 1.5, it shows 0.75 on each side.
    if (outline) {
        painter.setPen(QPen(*outline, lineWidth + 2 * outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(clock);
    }
    painter.setPen(QPen(color, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(clock);
    return image;
}

QColor statusIconOutline(const QColor &color)
{
    return contrastRatio(darkStroke, color) > contrastRatio(lightStroke, color) ? darkStroke : lightStroke;
}

// Order of the arguments does not matter. The result runs from 1 for equal luminance to 21 for
// black on white (1.05 / 0.05), and the added 0.05 keeps black from dividing by zero.
qreal contrastRatio(const QColor &a, const QColor &b)
{
    const qreal first = relativeLuminance(a);
    const qreal second = relativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// A valid requested colour wins whatever its contrast; the background counts only without one.
QColor statusIconColor(const std::optional<QColor> &requested, const std::optional<QColor> &background)
{
    if (requested && requested->isValid())
        return *requested;
    if (!background)
        return lightStroke;
    return contrastRatio(darkStroke, *background) > contrastRatio(lightStroke, *background) ? darkStroke
                                                                                            : lightStroke;
}
