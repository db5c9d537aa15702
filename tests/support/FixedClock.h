/*
 * Answers every time query from a stored instant and zone ID, so time moves only when a test calls
 * setNow.
 */
#pragma once

#include "model/Clock.h"

// A clock standing at a chosen instant, in a chosen zone.
class FixedClock final : public Clock
{
public:
    explicit FixedClock(QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc()),
        QByteArray zoneId = "Europe/Paris")
        : m_now(std::move(now))
        , m_zoneId(std::move(zoneId))
    {
    }

    QDateTime now() const override { return m_now; }
    // Built from the stored ID at each call, so setZoneId changes the zone and its ID together.
    QTimeZone localZone() const override { return QTimeZone(m_zoneId); }
    QByteArray localZoneId() const override { return m_zoneId; }

    void setNow(const QDateTime &now) { m_now = now; }
    void setZoneId(const QByteArray &zoneId) { m_zoneId = zoneId; }

private:
    QDateTime m_now;
    QByteArray m_zoneId;
};
