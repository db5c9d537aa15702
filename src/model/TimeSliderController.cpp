/*
 * Turns pointer movement along a track into offsets in seconds from the present and hands them to
 * the manager, where the slider's value is kept. The first handleDragChanged call of a press
 * either resets to now or starts a drag; later calls measure speed, choose a snap step and move
 * the slider. handleDragEnded has to close each drag, because a call made while m_isDragging is
 * set is not taken as a new press. The text functions turn an offset back into words.
 */
#include "TimeSliderController.h"
#include "model/ManagerBinding.h"

#include "TimezoneManager.h"
#include "model/HapticManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Seconds since the first call, from an elapsed timer rather than the time of day, for measuring
// drag speed and double presses.
double steadySeconds()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

TimeSliderController::TimeSliderController(QObject *parent)
    : QObject(parent)
    , m_now(steadySeconds)
{
    m_lastDragTime = m_now();
}

void TimeSliderController::setManager(TimezoneManager *manager)
{
    if (!rebindManager(m_manager, manager, this))
        return;
    if (m_manager) {
        connect(m_manager, &TimezoneManager::sliderOffsetChanged, this, &TimeSliderController::offsetChanged);
        // The notice takes the place of the offset text, so a change of either refreshes it.
        connect(m_manager->scheduling(), &SchedulingAssistant::goodHourNoticeChanged, this,
            &TimeSliderController::offsetChanged);
    }
    Q_EMIT managerChanged();
    Q_EMIT offsetChanged();
}

bool TimeSliderController::atNow() const
{
    return !m_manager || m_manager->sliderOffset() == 0;
}

QString TimeSliderController::currentOffsetText() const
{
    if (m_manager && !m_manager->scheduling()->goodHourNotice().isEmpty())
        return m_manager->scheduling()->goodHourNotice();
    return offsetText(m_manager ? m_manager->sliderOffset() : 0);
}

QString TimeSliderController::offsetText(double offset)
{
    if (offset == 0)
        return tr("Current time");
    const auto minutes = qint64(std::trunc(offset / 60));
    const qint64 hours = minutes / 60; // C++ division truncates toward zero
    // For -5400 seconds, minutes is -90, hours -1 and rest -30, which reads "-1h 30m from now";
    // the minus comes from the hours alone.
    const qint64 rest = minutes - 60 * hours;
    if (rest != 0) {
        if (minutes >= 60)
            return tr("+%1h %2m from now").arg(hours).arg(std::abs(rest));
        if (minutes <= -60)
            return tr("%1h %2m from now").arg(hours).arg(std::abs(rest));
        // Under an hour, hours is 0 and cannot carry a minus, so the sign is added by hand: -1800
        // gives "-30m from now".
        return tr("%1%2m from now").arg(minutes > 0 ? u"+"_s : u"-"_s).arg(std::abs(rest));
    }
    if (minutes >= 60)
        return tr("+%1h from now").arg(hours);
    return tr("%1h from now").arg(hours);
}

QString TimeSliderController::hourLabel(double offset)
{
    // Part hours are dropped toward zero: 5400 gives "+1h" and -5400 gives "-1h".
    const auto hours = qint64(std::trunc(offset / 3600));
    return QCoreApplication::translate("ZoneLabels", "%1h")
        .arg(hours < 0 ? QString::number(hours) : u"+"_s + QString::number(hours));
}

double TimeSliderController::snappedOffset(double x, double width, double step)
{
    if (std::isnan(x))
        x = 0;
    const double position = std::max(0.0, std::min(x, width));
    // The track runs from -maxOffset to +maxOffset with now in the middle: x 150 of width 300
    // gives 0. The width must be above zero, which handleDragChanged checks. With step 600, a raw
    // 1000 rounds to 1200.
    const double raw = position / width * 2 * maxOffset - maxOffset;
    return std::round(raw / step) * step; // std::round takes halves away from zero
}

double TimeSliderController::thumbPosition(double width, double offset)
{
    // The inverse of the mapping in snappedOffset, without the snapping: offset 0 lies at half the
    // width.
    return width * (offset + maxOffset) / (2 * maxOffset);
}

void TimeSliderController::handleDragChanged(double x, double width)
{
    // A track without width has no positions to point at.
    if (!m_manager || !(width > 0))
        return;
    const double now = m_now();
    if (m_isDragging) {
        const double elapsed = now - m_lastDragTime;
        // Speed is sampled only after the interval has passed; until then the previous snap step
        // stays in use.
        if (elapsed > speedSampleInterval) {
            const double speed = std::abs(x - m_lastDragX) / elapsed;
            // Faster movement takes coarser steps, of 30, 15 or 10 minutes.
            m_currentSnapInterval = speed > mediumSpeed ? 1800 : speed > slowSpeed ? 900 : 600;
            m_lastDragTime = now;
            m_lastDragX = x;
        }
        updateOffset(x, width);
        return;
    }

    if (m_lastClickTime && now - *m_lastClickTime < doublePressInterval
        && std::abs(x - m_lastClickX) < doublePressDistance) {
        resetToNow();
        // Forgetting the click keeps a third press from pairing with the second.
        m_lastClickTime.reset();
        return;
    }
    m_lastClickTime = now;
    m_lastClickX = x;
    setDragging(true);
    m_lastHapticPosition = x;
    m_lastDragTime = now;
    m_lastDragX = x;
    // Each drag begins with ten-minute steps, whatever the last one ended with.
    m_currentSnapInterval = 600;

    // The thumb jumps to the pointer.
    const double offset = snappedOffset(x, width, m_currentSnapInterval);
    m_manager->setSliderOffset(offset);
    // Stored before updateOffset runs, so that call finds the same offset and does not set the
    // slider twice.
    m_lastSnappedOffset = offset;
    HapticManager::shared().playLevelChange();
    updateOffset(x, width);
}

void TimeSliderController::updateOffset(double x, double width)
{
    const double offset = snappedOffset(x, width, m_currentSnapInterval);
    // This feedback follows the distance travelled, apart from whether the offset reaches a new
    // step.
    if (std::abs(x - m_lastHapticPosition) >= hapticThreshold) {
        HapticManager::shared().playAlignment();
        m_lastHapticPosition = x;
    }
    // Exact comparison works because offsets are whole multiples of the step: 3 times 600 and 1
    // times 1800 are the same double.
    if (offset == m_lastSnappedOffset)
        return;
    m_lastSnappedOffset = offset;
    m_manager->setSliderOffset(offset);
    HapticManager::shared().playLevelChange();
}

void TimeSliderController::handleDragEnded()
{
    setDragging(false);
}

void TimeSliderController::resetToNow()
{
    HapticManager::shared().playLevelChange();
    if (m_manager)
        m_manager->resetOffset();
    // Without this, updateOffset would compare with the offset from before the reset.
    m_lastSnappedOffset = 0;
}

void TimeSliderController::increment()
{
    if (!m_manager)
        return;
    // Steps from the manager's value without snapping, so 900 becomes 1500, and stops at
    // maxOffset.
    m_manager->setSliderOffset(std::min(m_manager->sliderOffset() + 600, maxOffset));
    HapticManager::shared().playLevelChange();
}

void TimeSliderController::decrement()
{
    if (!m_manager)
        return;
    m_manager->setSliderOffset(std::max(m_manager->sliderOffset() - 600, -maxOffset));
    HapticManager::shared().playLevelChange();
}

void TimeSliderController::setDragging(bool dragging)
{
    // Ending a press that never became a drag, such as a double press, sends no signal.
    if (dragging == m_isDragging)
        return;
    m_isDragging = dragging;
    Q_EMIT isDraggingChanged();
}
