#include "HourCategory.h"

using namespace Qt::Literals::StringLiterals;

HourCategory hourCategoryForHour(int hour)
{
    if (hour >= 9 && hour <= 18)
        return HourCategory::working;
    if (hour == 8 || (hour >= 19 && hour <= 22))
        return HourCategory::transition;
    if (hour >= 1 && hour <= 6)
        return HourCategory::sleeping;
    return HourCategory::lateNight;
}

QColor hourCategoryColor(HourCategory category)
{
    // The desktop's standard green, yellow, orange and red; sleeping is red at opacity 0.8.
    switch (category) {
    case HourCategory::working:
        return QColor(0x34, 0xc7, 0x59);
    case HourCategory::transition:
        return QColor(0xff, 0xcc, 0x00);
    case HourCategory::lateNight:
        return QColor(0xff, 0x95, 0x00);
    case HourCategory::sleeping:
        return QColor::fromRgbF(1.0f, 0x3b / 255.0f, 0x30 / 255.0f, 0.8f);
    }
    return {};
}

QString hourCategoryLegendLabel(HourCategory category)
{
    switch (category) {
    case HourCategory::working:
        return u"Working"_s;
    case HourCategory::transition:
        return u"Awake"_s;
    case HourCategory::lateNight:
        return u"Annoying"_s;
    case HourCategory::sleeping:
        return u"Sleeping"_s;
    }
    return {};
}

QString hourCategoryRowLabel(HourCategory category)
{
    switch (category) {
    case HourCategory::working:
        return u"Working hours"_s;
    case HourCategory::transition:
        return u"Transition hours"_s;
    case HourCategory::lateNight:
        return u"Late night"_s;
    case HourCategory::sleeping:
        return u"Sleeping hours"_s;
    }
    return {};
}
