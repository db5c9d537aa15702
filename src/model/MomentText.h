#pragma once

#include "NamedZone.h"
#include "ZoneLabels.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The shown moment as plain text for an invitation: the instant in ISO 8601 UTC, then one line per city
// in the given order, "City — Tue 16 Dec, 14:00 (UTC+1)", with the time as the rows show it, but for
// plain spaces where the locale writes no-break ones ("9:00 PM"): pasted into a plain-text mail or a
// calendar's field the time reads and searches as people type it.
QString momentText(const QList<NamedZone> &cities, const QDateTime &instant, const ZoneLabelFormatter &labels);

// "UTC", "UTC+1", "UTC-3:30", "UTC+5:45".
QString utcOffsetText(int offsetSeconds);
