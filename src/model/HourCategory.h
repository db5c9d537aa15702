#pragma once

#include <QColor>
#include <QString>

// How good an hour of the day is for a meeting, from best to worst. The order is meaningful: the bar
// shows the worst category of all zones.
enum class HourCategory { working = 0, transition = 1, lateNight = 2, sleeping = 3 };

// 9-18 working; 8 and 19-22 transition; 0, 7 and 23 late night; 1-6 sleeping.
HourCategory hourCategoryForHour(int hour);

QColor hourCategoryColor(HourCategory category);
// The bar legend's short label ("Working", "Awake", "Annoying", "Sleeping").
QString hourCategoryLegendLabel(HourCategory category);
// The label a zone row reads out ("Working hours", "Transition hours", "Late night", "Sleeping hours").
QString hourCategoryRowLabel(HourCategory category);

inline HourCategory worseHourCategory(HourCategory a, HourCategory b)
{
    return int(a) >= int(b) ? a : b;
}
