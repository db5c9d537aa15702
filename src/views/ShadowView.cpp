#include "ShadowView.h"

#include "BlurView.h"

#include <QPainter>
#include <QQuickWindow>
#include <cmath>

ShadowView::ShadowView(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    connect(this, &QQuickItem::widthChanged, this, &ShadowView::invalidate);
    connect(this, &QQuickItem::heightChanged, this, &ShadowView::invalidate);
}

void ShadowView::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    invalidate();
    Q_EMIT changed();
}

void ShadowView::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    invalidate();
    Q_EMIT changed();
}

void ShadowView::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_cornerRadius))
        return;
    m_cornerRadius = radius;
    invalidate();
    Q_EMIT changed();
}

void ShadowView::invalidate()
{
    m_image = QImage();
    update();
}

void ShadowView::paint(QPainter *painter)
{
    const QSizeF caster(width() - 2 * margin(), height() - 2 * margin());
    if (caster.isEmpty())
        return;
    if (m_image.isNull()) {
        const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
        m_image = render(caster, m_radius, m_cornerRadius, m_color, ratio);
    }
    painter->drawImage(boundingRect(), m_image);
}

QImage ShadowView::render(QSizeF caster, qreal radius, qreal cornerRadius, const QColor &color, qreal ratio)
{
    const qreal margin = 1.5 * radius;
    const QSize pixels = ((caster + QSizeF(2 * margin, 2 * margin)) * ratio).toSize();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(ratio, ratio);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(QPointF(margin, margin), caster), cornerRadius, cornerRadius);
    }
    return BlurView::blurred(image, int(std::lround(radius / 2 * ratio)));
}
