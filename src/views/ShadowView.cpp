/*
 * Paints a rounded rectangle's blurred shadow as an image. A changed property or size calls
 * update(); paint() then takes the margin off the item's size to get the caster, and render() adds
 * the same margin back, so that the image fills the item.
 */
#include "ShadowView.h"

#include "BlurView.h"

#include <QPainter>
#include <QQuickWindow>
#include <cmath>

ShadowView::ShadowView(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void ShadowView::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    Q_EMIT changed();
}

void ShadowView::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    update();
    Q_EMIT changed();
}

void ShadowView::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_cornerRadius))
        return;
    m_cornerRadius = radius;
    update();
    Q_EMIT changed();
}

void ShadowView::paint(QPainter *painter)
{
    const QSizeF caster(width() - 2 * margin(), height() - 2 * margin());
    if (caster.isEmpty())
        return;
    // Qt Quick keeps what is painted here until the next update(), so the image is not kept twice.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    painter->drawImage(boundingRect(), render(caster, m_radius, m_cornerRadius, m_color, ratio));
}

QImage ShadowView::render(QSizeF caster, qreal radius, qreal cornerRadius, const QColor &color, qreal ratio)
{
    // Must stay equal to margin(), which paint() subtracts: at radius 8 the margin is 12, an item
    // of 124 x 64 has a caster of 100 x 40, and at ratio 2 the image is 248 x 128 pixels.
    const qreal margin = 1.5 * radius;
    const QSize pixels = ((caster + QSizeF(2 * margin, 2 * margin)) * ratio).toSize();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter's scope ends before the blur, since a QPainter has to be done with an image
        // before it is read.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(ratio, ratio);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(QPointF(margin, margin), caster), cornerRadius, cornerRadius);
    }
    return BlurView::blurred(image, int(std::lround(radius / 2 * ratio)));
}
