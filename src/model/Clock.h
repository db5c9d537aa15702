#pragma once

#include <QDateTime>
#include <QTimeZone>

// The one source of "now" and of the user's own zone. Tests replace it to run at fixed instants.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // The user's own zone, asked afresh at every computation so that a change of the system zone shows.
    virtual QTimeZone localZone() const = 0;
    virtual QByteArray localZoneId() const = 0;
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    QTimeZone localZone() const override
    {
        // A TZ value the database does not know falls back to UTC rather than to no zone at all.
        const QTimeZone zone = QTimeZone::systemTimeZone();
        return zone.isValid() ? zone : QTimeZone::utc();
    }
    QByteArray localZoneId() const override { return QTimeZone::systemTimeZoneId(); }
};
