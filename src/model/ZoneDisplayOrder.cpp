/*
 * Sorts pointers to the zones by an offset computed once per zone, then copies the zones out in
 * that order.
 */
#include "ZoneDisplayOrder.h"

#include "TimeZones.h"

#include <algorithm>

QList<SavedTimezone> displayOrder(const QList<SavedTimezone> &zones, const QDateTime &instant)
{
    // The pointers refer to elements of the caller's list, which must stay unchanged until the
    // copies are made.
    QList<std::pair<int, const SavedTimezone *>> keyed;
    keyed.reserve(zones.size());
    for (const SavedTimezone &zone : zones) {
        const QTimeZone timeZone = timeZoneForIdentifier(zone.identifier);
        keyed.append({ timeZone.isValid() ? timeZone.offsetFromUtc(instant) : 0, &zone });
    }
    std::stable_sort(
        keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<SavedTimezone> ordered;
    ordered.reserve(keyed.size());
    for (const auto &[offset, zone] : keyed)
        ordered.append(*zone);
    return ordered;
}
