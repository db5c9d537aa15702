#include "TimeZones.h"

#include <QHash>

QTimeZone timeZoneForIdentifier(const QString &identifier)
{
    // Everything runs on the main thread, so a plain cache serves; it only grows by the identifiers
    // the user has saved or the catalogue holds.
    static QHash<QString, QTimeZone> zones;
    auto found = zones.constFind(identifier);
    if (found != zones.constEnd())
        return *found;
    // An empty identifier would give the system zone, and a parent-folder step never names a zone.
    const bool acceptable = !identifier.isEmpty() && !identifier.contains(QLatin1String(".."));
    QTimeZone zone = acceptable ? QTimeZone(identifier.toUtf8()) : QTimeZone();
    if (zones.size() < 4096)
        zones.insert(identifier, zone);
    return zone;
}

int hourInZone(const QDateTime &instant, const QTimeZone &zone)
{
    const qint64 wallSeconds = instant.toSecsSinceEpoch() + zone.offsetFromUtc(instant);
    // Floor division, so instants before 1970 still give hours 0-23.
    const qint64 secondsOfDay = ((wallSeconds % 86400) + 86400) % 86400;
    return int(secondsOfDay / 3600);
}
