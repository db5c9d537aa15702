#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

class TimezoneManager;
Q_MOC_INCLUDE("model/TimezoneManager.h")

// The 48-hour bar for the view: the segment colours, kept current with the clock and the saved list,
// the marker's place and the drag that moves the slider without animation or haptics.
class WorkingHoursBarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TimezoneManager *manager READ manager WRITE setManager NOTIFY managerChanged)
    Q_PROPERTY(int segmentCount READ segmentCount WRITE setSegmentCount NOTIFY colorsChanged)
    Q_PROPERTY(QList<QColor> colors READ colors NOTIFY colorsChanged)
    // Where the saved cities' clocks change within the bar, as slider offsets (seconds from the rounded
    // clock), earliest first.
    Q_PROPERTY(QList<double> clockChanges READ clockChanges NOTIFY colorsChanged)

public:
    using QObject::QObject;

    TimezoneManager *manager() const { return m_manager; }
    void setManager(TimezoneManager *manager);
    int segmentCount() const { return m_segmentCount; }
    void setSegmentCount(int count);
    const QList<QColor> &colors() const { return m_colors; }
    const QList<double> &clockChanges() const { return m_clockChanges; }

    Q_INVOKABLE static double markerPosition(double width, double sliderOffset);
    // The legend, best category first: [{color, label}].
    Q_INVOKABLE static QVariantList legend();
    Q_INVOKABLE void dragTo(double x, double width);

Q_SIGNALS:
    void managerChanged();
    void colorsChanged();

private:
    void updateColors();

    QPointer<TimezoneManager> m_manager;
    int m_segmentCount = 48;
    QList<QColor> m_colors;
    QList<double> m_clockChanges;
};
