#pragma once

#include <QDateTime>
#include <QStringList>
#include <optional>

// A moment in the slider's range that suits a list of cities.
struct GoodHour
{
    double offset = 0; // the slider offset that shows it
    bool everyoneWorking = false;
    int asleep = 0; // cities in their sleeping hours then
    bool operator==(const GoodHour &) const = default;
};

// The next (direction > 0) or previous (direction < 0) whole or half hour after the shown offset, within
// one day either way of the clock rounded to ten minutes, at which every zone is in working hours; when
// there is none that way, the one with the fewest zones asleep, the nearest among equals. Nothing when
// the range ends there or no zone is known. Offset 0 shows the clock itself: the rounded clock, where it
// is a half hour the clock is off, is found at the offset beside 0 that shows it.
std::optional<GoodHour> findGoodHour(
    const QStringList &identifiers, const QDateTime &currentTime, double shownOffset, int direction);
