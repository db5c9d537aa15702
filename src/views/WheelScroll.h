#pragma once

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

// How far the wheel moves a list: one wheel click (120 eighths of a degree) moves it by as many whole rows
// as the desktop's lines per click (three by default), on every Qt release (Qt 6.8's Flickable moves about
// half as far as 6.4's for a click); a touchpad's pixel deltas move it by their pixels.
class WheelScroll : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The list's new contentY, kept within [top, bottom].
    Q_INVOKABLE static qreal contentY(
        qreal contentY, QPointF angleDelta, QPointF pixelDelta, qreal rowHeight, qreal top, qreal bottom);
};
