/*
 * Paints a row of coloured segments across the item's full width, one for each colour in the list.
 * A new list or a changed size asks for a repaint through update(), and paint() works out every
 * edge afresh.
 */
#include "HourStrip.h"

#include <QPainter>
#include <cmath>

HourStrip::HourStrip(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void HourStrip::setColors(const QList<QColor> &colors)
{
    if (colors == m_colors)
        return;
    m_colors = colors;
    update();
    Q_EMIT colorsChanged();
}

void HourStrip::paint(QPainter *painter)
{
    const qsizetype count = m_colors.size();
    if (count == 0 || width() <= 0)
        return;
    const qreal segmentWidth = width() / qreal(count);
    // Both sides of a segment come from this one rounding, so neighbours meet without a gap or an
    // overlap: 4 segments over a width of 10 have their edges at 0, 3, 5, 8 and 10.
    const auto left = [&](qsizetype index) { return std::round(qreal(index) * segmentWidth); };
    painter->setPen(Qt::NoPen);
    // The rounded ends first, antialiased, so that their inner sides lie under their neighbours.
    painter->setRenderHint(QPainter::Antialiasing, true);
    for (const qsizetype index : { qsizetype(0), count - 1 }) {
        const qreal x = left(index) - (index == count - 1 ? 2 : 0);
        painter->setBrush(m_colors.at(index));
        painter->drawRoundedRect(QRectF(x, 0, left(index + 1) - left(index) + 2, height()), 2, 2);
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
    for (qsizetype index = 1; index < count - 1; ++index)
        painter->fillRect(
            QRectF(left(index), 0, left(index + 1) - left(index), height()), m_colors.at(index));
}
