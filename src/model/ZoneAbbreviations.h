#pragma once

#include <QString>
#include <optional>

// A common time-zone abbreviation: "CET" is an hour ahead of UTC whatever the date; the North American
// ones ("PST", "CDT", "ET") are that zone's clock as it stands, as people use them all year. Typed
// after a time ("3pm PST") it means that clock.
struct ZoneAbbreviation
{
    QString identifier; // the zone it belongs to, named in the offered line
    std::optional<int> offsetFromUtc; // seconds; none for a zone's clock whatever its season ("CT")
};

// The abbreviation's meaning (any case), or nothing for text that is none of the common ones.
std::optional<ZoneAbbreviation> zoneAbbreviation(const QString &text);
