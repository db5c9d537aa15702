#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <optional>

// A time of day the user typed into a row: "9", "930", "9:30", "9.30", "9pm", "12am", ...
struct TypedTime
{
    int hour = 0;
    int minute = 0;
    bool operator==(const TypedTime &) const = default;
};

// The hour and minute of a typed text, or nothing when the text is not a time of day.
std::optional<TypedTime> parseTypedTime(const QString &text);

// The instant at which the zone's clock reads the time on the date. A time that comes twice (clocks
// going back) is its first occurrence; a time that a change skips is read with the offset in force
// before the change (2:30 on a spring-forward day is 3:30).
QDateTime instantOfLocalTime(const QDate &date, const QTime &time, const QTimeZone &zone);
// Every instant at which the zone's clock reads the time on the date, earliest first: two where the
// clocks go back over it, else the one above.
QList<QDateTime> occurrencesOfLocalTime(const QDate &date, const QTime &time, const QTimeZone &zone);

// The slider offset that makes the displayed instant show the typed time today in the zone (the zone's
// date of the clock's instant), counted from the rounded clock and kept within one day either way.
std::optional<double> offsetForTypedTime(
    const QString &text, const QTimeZone &zone, const QDateTime &currentTime);
