#pragma once

#include "SavedTimezone.h"

#include <QColor>
#include <QDateTime>
#include <QList>

// The arithmetic of the 48-hour bar: segment i covers the clock's instant plus (i - 24) hours and shows
// the worst category of the zones whose identifiers are known; the marker and a drag map the bar's
// width onto the slider's range of -86400...+86400 seconds.
namespace WorkingHoursBarGeometry {

constexpr int segmentCount = 48;

QColor segmentColor(int segment, const QList<SavedTimezone> &zones, const QDateTime &currentTime);
QList<QColor> segmentColors(int count, const QList<SavedTimezone> &zones, const QDateTime &currentTime);

double markerPosition(double width, double sliderOffset);

// The slider offset for a pointer at x on a bar of the given width, in whole 10-minute steps
// (halves away from zero).
double offsetForDrag(double x, double width);

} // namespace WorkingHoursBarGeometry
