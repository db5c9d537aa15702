#pragma once

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>
#include <functional>
#include <optional>

class TimezoneManager;
Q_MOC_INCLUDE("model/TimezoneManager.h")

// What the time slider does with the pointer: the snapping to 10, 15 or 30 minutes by the drag's speed,
// the double press that returns to now, the haptic ticks and the texts. The view only reports the
// pointer's x and the track's width.
class TimeSliderController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TimezoneManager *manager READ manager WRITE setManager NOTIFY managerChanged)
    Q_PROPERTY(QString offsetText READ currentOffsetText NOTIFY offsetChanged)
    Q_PROPERTY(bool atNow READ atNow NOTIFY offsetChanged)
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY isDraggingChanged)
    Q_PROPERTY(QString startLabel READ startLabel CONSTANT)
    Q_PROPERTY(QString endLabel READ endLabel CONSTANT)
    Q_PROPERTY(double maxOffset READ maxOffsetValue CONSTANT)

public:
    static constexpr double maxOffset = 86400;
    static constexpr double hapticThreshold = 3;
    static constexpr double slowSpeed = 100;
    static constexpr double mediumSpeed = 300;
    static constexpr double doublePressInterval = 0.3;
    static constexpr double doublePressDistance = 20;
    static constexpr double speedSampleInterval = 0.01;

    // Seconds on a steady clock; tests script it.
    using TimeSource = std::function<double()>;

    explicit TimeSliderController(QObject *parent = nullptr);

    TimezoneManager *manager() const { return m_manager; }
    void setManager(TimezoneManager *manager);
    void setTimeSource(TimeSource source) { m_now = std::move(source); }

    bool isDragging() const { return m_isDragging; }
    bool atNow() const;
    double currentSnapInterval() const { return m_currentSnapInterval; }
    QString currentOffsetText() const;
    QString startLabel() const { return hourLabel(-maxOffset); }
    QString endLabel() const { return hourLabel(maxOffset); }
    double maxOffsetValue() const { return maxOffset; }

    Q_INVOKABLE void handleDragChanged(double x, double width);
    Q_INVOKABLE void handleDragEnded();
    Q_INVOKABLE void resetToNow();
    // The accessibility actions: ten minutes either way, within the range.
    Q_INVOKABLE void increment();
    Q_INVOKABLE void decrement();
    // Where the thumb's centre stands on a track of the given width.
    Q_INVOKABLE static double thumbPosition(double width, double offset);

    static QString offsetText(double offset);
    static QString hourLabel(double offset);
    // The offset for a pointer at x on a track of the given width, in whole steps (halves away from zero).
    static double snappedOffset(double x, double width, double step);

Q_SIGNALS:
    void managerChanged();
    void offsetChanged();
    void isDraggingChanged();

private:
    void updateOffset(double x, double width);
    void setDragging(bool dragging);

    QPointer<TimezoneManager> m_manager;
    TimeSource m_now;
    bool m_isDragging = false;
    double m_lastSnappedOffset = 0;
    double m_lastHapticPosition = 0;
    double m_lastDragTime = 0;
    double m_lastDragX = 0;
    double m_currentSnapInterval = 600;
    std::optional<double> m_lastClickTime; // none: the distant past
    double m_lastClickX = 0;
};
