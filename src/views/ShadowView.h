#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A soft shadow (or glow) under a rounded rectangle. The software renderer has no shader effects, so the
// shadow is painted as a blurred image, again only when its size or look changes. The item
// reaches `margin` beyond the caster on every side, so that the blur has room: lay it out as the
// caster's rectangle grown by the margin.
class ShadowView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    // The shadow's blur radius: twice the standard deviation of the blur.
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY changed)
    Q_PROPERTY(qreal margin READ margin NOTIFY changed)
    // Whether Qt Quick lays a painted item's texture out by the item's size rounded to whole logical pixels
    // (seen on Qt 6.8; 6.4 keeps the fractional size), which at a fractional scale is no whole number of device
    // pixels: an item that must stay exact on the device's pixels then sets its textureSize itself.
    Q_PROPERTY(bool roundsItsSize READ roundsItsSize CONSTANT)

public:
    explicit ShadowView(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    qreal margin() const { return 1.5 * m_radius; }
    static constexpr bool roundsItsSize() { return QT_VERSION >= QT_VERSION_CHECK(6, 8, 0); }

    void paint(QPainter *painter) override;

    // The shadow of a caster of that size, with the margin around it, at the device pixel ratio.
    static QImage render(QSizeF caster, qreal radius, qreal cornerRadius, const QColor &color, qreal ratio);

Q_SIGNALS:
    void changed();

private:
    QColor m_color = QColor(0, 0, 0, 77);
    qreal m_radius = 8;
    qreal m_cornerRadius = 0;
};
