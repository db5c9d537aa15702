/*
 * Finds a meeting hour by walking the epoch's half hours away from the shown instant, in the given
 * direction. At each one it classifies the local hour of every known zone and stops at the first
 * where all are working. Otherwise it returns the stop with the fewest zones asleep.
 */
#include "GoodHourFinder.h"

#include "HourCategory.h"
#include "TimeZones.h"
#include "ZoneLabels.h"

#include <QList>
#include <QTimeZone>
#include <cmath>

namespace {

constexpr qint64 halfHour = 1800;
constexpr qint64 range = 86400;

} // namespace

std::optional<GoodHour> findGoodHour(
    const QStringList &identifiers, const QDateTime &currentTime, double shownOffset, int direction)
{
    QList<QTimeZone> zones;
    for (const QString &identifier : identifiers) {
        if (const QTimeZone zone = timeZoneForIdentifier(identifier); zone.isValid())
            zones.append(zone);
    }
    // Unknown identifiers were dropped above, so one bad entry doesn't spoil the search. With no
    // zones, everyoneWorking would stay true at the first stop.
    if (zones.isEmpty() || direction == 0)
        return std::nullopt;

    const QDateTime base = roundedToTenMinutes(currentTime);
    const qint64 baseSeconds = base.toSecsSinceEpoch();
    const double shown = double(displayDate(currentTime, shownOffset).toMSecsSinceEpoch()) / 1000.0;
    // The first half hour of the epoch strictly beyond the shown instant, then every half hour in range.
    const qint64 step = direction > 0 ? halfHour : -halfHour;
    // The added or subtracted 1 keeps a shown half hour from finding itself: at 5400 s, forward
    // gives 7200 and backward 3600. At 5000 s they give 5400 and 3600.
    qint64 candidate = direction > 0 ? qint64(std::floor(shown / halfHour) + 1) * halfHour
                                     : qint64(std::ceil(shown / halfHour) - 1) * halfHour;
    std::optional<GoodHour> best;
    for (; std::abs(candidate - baseSeconds) <= range; candidate += step) {
        const QDateTime instant = QDateTime::fromSecsSinceEpoch(candidate, QTimeZone::utc());
        int asleep = 0;
        bool everyoneWorking = true;
        for (const QTimeZone &zone : zones) {
            const HourCategory category = hourCategoryForHour(hourInZone(instant, zone));
            everyoneWorking = everyoneWorking && category == HourCategory::working;
            asleep += category == HourCategory::sleeping ? 1 : 0;
        }
        // The rounded clock off the clock itself is shown beside offset 0, as a typed moment shows it.
        const GoodHour here { sliderOffsetShowing(instant, currentTime), everyoneWorking, asleep };
        if (everyoneWorking)
            return here;
        // The strict comparison keeps the earlier, nearer stop on a tie.
        if (!best || asleep < best->asleep)
            best = here;
    }
    return best;
}
