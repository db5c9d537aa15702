/*
 * Turns the saved zones and the clock into segment colours, and converts between bar positions and
 * slider offsets. Both colour functions resolve the identifiers first and then share colorAt, so a
 * single segment and the full list agree. Nothing is kept between calls.
 */
#include "WorkingHoursBarGeometry.h"

#include "HourCategory.h"
#include "TimeZones.h"

#include <algorithm>
#include <cmath>

namespace WorkingHoursBarGeometry {

namespace {

QColor emptyListColor()
{
    QColor gray(Qt::gray);
    gray.setAlphaF(0.3f);
    return gray;
}

QList<QTimeZone> knownZones(const QList<SavedTimezone> &zones)
{
    QList<QTimeZone> known;
    for (const SavedTimezone &zone : zones) {
        const QTimeZone timeZone = timeZoneForIdentifier(zone.identifier);
        if (timeZone.isValid())
            known.append(timeZone);
    }
    return known;
}

// Segment 24 is the clock's instant itself and segment 0 a day earlier. The search starts at
// working, so a list with only unknown identifiers gets the working colour, not the gray of an
// empty list.
QColor colorAt(int segment, const QList<QTimeZone> &zones, const QDateTime &currentTime)
{
    const QDateTime instant = currentTime.addSecs(qint64(segment - 24) * 3600);
    HourCategory worst = HourCategory::working;
    for (const QTimeZone &zone : zones)
        worst = worseHourCategory(worst, hourCategoryForHour(hourInZone(instant, zone)));
    return hourCategoryColor(worst);
}

} // namespace

QColor segmentColor(int segment, const QList<SavedTimezone> &zones, const QDateTime &currentTime)
{
    if (zones.isEmpty())
        return emptyListColor();
    return colorAt(segment, knownZones(zones), currentTime);
}

QList<QColor> segmentColors(int count, const QList<SavedTimezone> &zones, const QDateTime &currentTime)
{
    QList<QColor> colors;
    colors.reserve(count);
    const QList<QTimeZone> known = knownZones(zones);
    for (int segment = 0; segment < count; ++segment)
        colors.append(zones.isEmpty() ? emptyListColor() : colorAt(segment, known, currentTime));
    return colors;
}

double markerPosition(double width, double sliderOffset)
{
    return width * (sliderOffset + 86400.0) / 172800.0;
}

double offsetForDrag(double x, double width)
{
    // The negated test also catches a NaN width.
    if (!(width > 0))
        return 0;
    // std::clamp would let NaN through, so NaN counts as the left edge. On a width of 480, x = 251
    // gives 3960, or 6.6 steps, and returns 4200.
    const double clamped = std::isnan(x) ? 0.0 : std::clamp(x, 0.0, width);
    const double raw = clamped / width * 172800.0 - 86400.0;
    // std::round rounds halves away from zero.
    return std::round(raw / 600.0) * 600.0;
}

} // namespace WorkingHoursBarGeometry
