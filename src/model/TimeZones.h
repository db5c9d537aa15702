#pragma once

#include <QString>
#include <QTimeZone>

// The zone of the system's time zone database for an identifier; invalid when the database does not
// know it. Zone objects are kept per identifier (never their offsets, which change with the instant).
QTimeZone timeZoneForIdentifier(const QString &identifier);

// The hour of the day (0-23) of an instant on the wall clock of a zone.
int hourInZone(const QDateTime &instant, const QTimeZone &zone);
