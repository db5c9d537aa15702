#include "MomentParser.h"

#include "CityCatalogue.h"
#include "TimeZones.h"
#include "TypedTime.h"
#include "ZoneLabels.h"
#include "ZoneSearch.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double range = 86400;
// Longer text is neither a time and a place nor an instant; it is not read at all.
constexpr qsizetype maxMomentLength = 80;

std::optional<NamedZone> findPlace(const QString &text, const QList<NamedZone> &savedPlaces)
{
    for (const NamedZone &place : savedPlaces) {
        if (place.name.compare(text, Qt::CaseInsensitive) == 0)
            return place;
    }
    // Only text shaped like an identifier reaches the zone database.
    static const QRegularExpression identifierShape(u"^[A-Za-z][A-Za-z0-9_+-]*(/[A-Za-z0-9_+-]+){0,2}$"_s);
    if (identifierShape.match(text).hasMatch() && text.contains(u'/') && timeZoneForIdentifier(text).isValid())
        return NamedZone { text, text };
    for (const CityTimezone &city : cityCatalogue()) {
        for (const QString &abbreviation : city.abbreviations) {
            if (abbreviation.compare(text, Qt::CaseInsensitive) == 0)
                return NamedZone { abbreviation, city.timezoneIdentifier };
        }
    }
    const QList<CityTimezone> cities = searchCatalogue(text);
    if (!cities.isEmpty())
        return NamedZone { cities.first().city, cities.first().timezoneIdentifier };
    return std::nullopt;
}

Moment momentAt(const QDateTime &instant, const QDateTime &currentTime, const QString &shown)
{
    Moment moment;
    moment.offset = double(roundedToTenMinutes(currentTime).secsTo(instant));
    moment.inRange = std::abs(moment.offset) <= range;
    moment.label = moment.inRange ? u"Show "_s + shown : shown + u" is more than a day away"_s;
    return moment;
}

} // namespace

std::optional<Moment> parseMoment(
    const QString &input, const QDateTime &currentTime, const QList<NamedZone> &savedPlaces)
{
    const QString text = input.simplified();
    if (text.isEmpty() || text.size() > maxMomentLength)
        return std::nullopt;

    // An instant with its own offset ("Z", "+01:00"); a date and time without one names no instant.
    static const QRegularExpression isoShape(
        u"^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?(Z|[+-]\\d{2}:?\\d{2})$"_s);
    if (isoShape.match(text).hasMatch()) {
        const QDateTime instant = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!instant.isValid())
            return std::nullopt;
        const QDateTime utc = instant.toUTC();
        return momentAt(utc, currentTime, utc.toString(u"yyyy-MM-dd HH:mm"_s) + u" UTC"_s);
    }

    // A typed time, then a place: every split at a space, the shortest time first.
    for (qsizetype space = text.indexOf(u' '); space > 0; space = text.indexOf(u' ', space + 1)) {
        const QString timeText = text.left(space);
        const std::optional<TypedTime> typed = parseTypedTime(timeText);
        if (!typed)
            continue;
        const std::optional<NamedZone> place = findPlace(text.mid(space + 1), savedPlaces);
        if (!place)
            continue;
        const QTimeZone zone = timeZoneForIdentifier(place->identifier);
        const std::optional<double> offset = offsetForTypedTime(timeText, zone, currentTime);
        if (!offset)
            continue;
        Moment moment;
        moment.offset = *offset;
        moment.label = u"Show %1 in %2"_s.arg(QTime(typed->hour, typed->minute).toString(u"HH:mm"_s), place->name);
        return moment;
    }
    return std::nullopt;
}
