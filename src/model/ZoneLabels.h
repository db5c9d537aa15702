#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <optional>

// The base of every shifted instant: the instant rounded to the nearest 10 minutes from the epoch,
// ties to the even multiple.
QDateTime roundedToTenMinutes(const QDateTime &instant);

// The instant every row shows: the clock itself while the offset is 0, otherwise the rounded clock
// plus the offset.
QDateTime displayDate(const QDateTime &currentTime, double sliderOffset);

// The offset at which the rows show `instant`: its distance from the rounded clock. Since offset 0
// shows the clock itself, an instant on the rounded clock while the clock stands off it takes an offset
// too small to move the shown instant (a tenth of a millisecond), not 0.
double sliderOffsetShowing(const QDateTime &instant, const QDateTime &currentTime);

// A short time format without its seconds (the C locale's short format carries them).
QString hoursMinutesFormat(const QString &format);

// How the hours count: as the locale has it, or as the user chose in the desktop's settings.
enum class HourCycle { locale, twelveHour, twentyFourHour };

// The format with that hour cycle, the rest of the locale's style kept: "h:mm AP" in 24 hours is
// "HH:mm", "HH:mm" in 12 hours is "h:mm Ap".
QString timeFormatWithHourCycle(const QString &format, HourCycle cycle);

// The texts of a row. Built once with the user's locale and shared by every row.
class ZoneLabelFormatter
{
public:
    explicit ZoneLabelFormatter(const QLocale &locale, HourCycle cycle = HourCycle::locale);

    const QLocale &locale() const { return m_locale; }
    HourCycle hourCycle() const { return m_hourCycle; }

    // "--:--" for an unknown identifier.
    QString formattedTime(const QString &identifier, const QDateTime &instant) const;
    // A time of day as the rows show theirs ("9:00 AM", "09:00").
    QString timeText(const QTime &time) const { return m_locale.toString(time, m_timeFormat); }
    // The zone's date, present only when it is another calendar day than in the local zone.
    std::optional<QString> dayLabel(
        const QString &identifier, const QDateTime &instant, const QTimeZone &localZone) const;
    // "Same time", "+5h", "-8h", "+5.5h", "+5.8h"; empty for an unknown identifier.
    static QString offsetLabel(
        const QString &identifier, const QDateTime &instant, const QTimeZone &localZone);

private:
    QLocale m_locale;
    HourCycle m_hourCycle;
    QString m_timeFormat;
};
