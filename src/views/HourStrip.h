#pragma once

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The 48-hour bar's coloured strip, painted as one item: segment i of n spans whole pixels from
// round(i·w/n) to round((i+1)·w/n), and the two outer segments reach 2 px further outwards with rounded
// corners, under their neighbours. One item instead of one per hour, for what the panel makes at start.
class HourStrip : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<QColor> colors READ colors WRITE setColors NOTIFY colorsChanged)

public:
    explicit HourStrip(QQuickItem *parent = nullptr);

    QList<QColor> colors() const { return m_colors; }
    void setColors(const QList<QColor> &colors);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void colorsChanged();

private:
    QList<QColor> m_colors;
};
