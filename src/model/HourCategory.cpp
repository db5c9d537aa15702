/*
 * Sorts an hour into one of four categories and gives each category a colour and two translated
 * labels, one short and one longer. Only hourCategoryForHour looks at the hour; the other
 * functions switch on the category alone. Labels are looked up on each call, so they follow the
 * translators installed at that time.
 */
#include "HourCategory.h"
#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

HourCategory hourCategoryForHour(int hour)
{
    if (hour >= 9 && hour <= 18)
        return HourCategory::working;
    if (hour == 8 || (hour >= 19 && hour <= 22))
        return HourCategory::transition;
    if (hour >= 1 && hour <= 6)
        return HourCategory::sleeping;
    // Hours 0, 7 and 23 end here, and so does a number outside the day, such as 24 or -1.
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
    // Reached only by a value outside the enum, which gets an invalid colour; without a default
    // case the compiler can warn about an unhandled category.
    return {};
}

QString hourCategoryLegendLabel(HourCategory category)
{
    switch (category) {
    case HourCategory::working:
        return QCoreApplication::translate("HourCategory", "Working");
    case HourCategory::transition:
        return QCoreApplication::translate("HourCategory", "Awake");
    case HourCategory::lateNight:
        return QCoreApplication::translate("HourCategory", "Annoying");
    case HourCategory::sleeping:
        return QCoreApplication::translate("HourCategory", "Sleeping");
    }
    return {};
}

QString hourCategoryRowLabel(HourCategory category)
{
    switch (category) {
    case HourCategory::working:
        return QCoreApplication::translate("HourCategory", "Working hours");
    case HourCategory::transition:
        return QCoreApplication::translate("HourCategory", "Transition hours");
    case HourCategory::lateNight:
        return QCoreApplication::translate("HourCategory", "Late night");
    case HourCategory::sleeping:
        return QCoreApplication::translate("HourCategory", "Sleeping hours");
    }
    return {};
}
