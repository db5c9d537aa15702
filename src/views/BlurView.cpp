/*
 * Keeps a still image with a blurred copy and paints the copy stretched over the item. A new image
 * or radius goes through updateBlur, which works from the unblurred m_image, so blurs do not pile
 * up and a repaint needs no new blur. Hiding the item empties both images.
 */
#include "BlurView.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One box pass along rows (horizontal) or columns, on premultiplied ARGB.
void boxPass(QImage &image, int radius, bool horizontal)
{
    const int width = image.width();
    const int height = image.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    std::vector<QRgb> line(static_cast<size_t>(length));
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        auto pixel = [&](int i) -> QRgb & {
            return horizontal ? reinterpret_cast<QRgb *>(image.scanLine(l))[i]
                              : reinterpret_cast<QRgb *>(image.scanLine(i))[l];
        };
        // The pass writes into the image it reads, while the window still needs original values
        // from behind the current pixel, so the line is copied first.
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = pixel(i);
        int sum[4] = { 0, 0, 0, 0 };
        auto add = [&](QRgb value, int sign) {
            sum[0] += sign * qAlpha(value);
            sum[1] += sign * qRed(value);
            sum[2] += sign * qGreen(value);
            sum[3] += sign * qBlue(value);
        };
        // Positions past either end repeat the edge pixel, so the window holds 2 * radius + 1
        // values even at the borders.
        auto at = [&](int i) { return line[size_t(std::clamp(i, 0, length - 1))]; };
        for (int i = -radius; i <= radius; ++i)
            add(at(i), 1);
        // One pixel enters the sums and one leaves at each step, so the cost per pixel does not
        // grow with the radius. With radius 1, 0 0 90 0 0 becomes 0 30 30 30 0. Dividing colour
        // and alpha alike keeps colour at or below alpha, as premultiplied pixels require.
        for (int i = 0; i < length; ++i) {
            pixel(i) = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            add(at(i - radius), -1);
            add(at(i + radius + 1), 1);
        }
    }
}

} // namespace

BlurView::BlurView(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
}

void BlurView::setImage(const QImage &image)
{
    m_image = image.hasAlphaChannel() ? image : withAlphaFromBlack(image);
    updateBlur();
    Q_EMIT imageChanged();
}

void BlurView::setRadius(int radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    updateBlur();
    Q_EMIT radiusChanged();
}

void BlurView::updateBlur()
{
    // The radius is in logical pixels, the image in device pixels: radius 8 at ratio 1.5 blurs by
    // 12.
    m_blurred = blurred(m_image, int(m_radius * m_image.devicePixelRatio()));
    update();
}

void BlurView::paint(QPainter *painter)
{
    if (!m_blurred.isNull())
        painter->drawImage(boundingRect(), m_blurred);
}

void BlurView::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemVisibleHasChanged && !value.boolValue && hasImage()) {
        m_image = QImage();
        m_blurred = QImage();
        update();
        Q_EMIT imageChanged();
    }
    QQuickPaintedItem::itemChange(change, value);
}

QImage BlurView::blurred(const QImage &image, int radius)
{
    if (image.isNull() || radius <= 0)
        return image;
    // Averaging premultiplied values keeps transparent pixels from tinting their neighbours. The
    // caller's image is unchanged, since writing to the result detaches it.
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three box passes come close to a Gaussian whose standard deviation is the radius when each box
    // is 2b + 1 wide with (2b + 1)^2 = 4 radius^2 + 1.
    const int box = std::max(1, int(std::lround((std::sqrt(4.0 * radius * radius + 1) - 1) / 2)));
    // Radius 8 gives (sqrt(257) - 1) / 2, about 7.5, rounded to a box of 8, a window 17 pixels
    // wide.
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(result, box, true);
        boxPass(result, box, false);
    }
    return result;
}

QImage BlurView::withAlphaFromBlack(const QImage &image)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb pixel = line[x];
            // The maximum keeps each channel at or below alpha: (128, 128, 128) becomes
            // half-opaque white, and pure black fully transparent.
            const int alpha = std::max({ qRed(pixel), qGreen(pixel), qBlue(pixel) });
            line[x] = qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), alpha);
        }
    }
    return result;
}
