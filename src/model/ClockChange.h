#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

// A change of a zone's offset from UTC (daylight saving starting or ending, or a new standard time).
struct ClockChange
{
    QDateTime at; // the first instant of the new offset, in UTC
    int shift = 0; // seconds the clocks move: positive forward, negative back
    bool operator==(const ClockChange &) const = default;
};

// The first change of the zone's offset after `from` and no later than `until`; transitions that change
// only the zone's name are passed over. Nothing for an unknown zone.
std::optional<ClockChange> nextClockChange(const QString &identifier, const QDateTime &from, const QDateTime &until);

// "Clocks go forward 1 h on Sun 29 Mar", "Clocks go back 30 min on Sun 5 Apr": the day of the zone's
// own calendar on which the change happens.
QString clockChangeText(const ClockChange &change, const QString &identifier, const QLocale &locale);
