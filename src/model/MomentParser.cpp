#include "MomentParser.h"

#include "CityCatalogue.h"
#include "TimeZones.h"
#include "TypedTime.h"
#include "ZoneAbbreviations.h"
#include "ZoneLabels.h"
#include "ZoneSearch.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double range = 86400;
// Longer text is neither a time and a place nor an instant; it is not read at all.
constexpr qsizetype maxMomentLength = 80;

// Where a typed time is read: a zone's clock, or a fixed offset from UTC ("CET" in summer too).
struct Place
{
    QString name; // as the offered line shows it
    QString identifier;
    std::optional<int> offsetFromUtc;
    // "CST" typed for Chicago's clock: named by what the clock is called at the moment ("CDT").
    bool namedBySeason = false;
};

std::optional<Place> findPlace(
    const QString &text, const QList<NamedZone> &savedPlaces, const GazetteerIndex *gazetteer)
{
    for (const NamedZone &place : savedPlaces) {
        if (place.name.compare(text, Qt::CaseInsensitive) == 0)
            return Place { place.name, place.identifier, std::nullopt };
    }
    // The common abbreviations mean their zone, named so that the user sees what was understood.
    if (const std::optional<ZoneAbbreviation> abbreviation = zoneAbbreviation(text)) {
        if (abbreviation->identifier == u"UTC"_s)
            return Place { text.toUpper(), abbreviation->identifier, abbreviation->offsetFromUtc };
        return Place { u"%1 (%2)"_s.arg(text.toUpper(), abbreviation->identifier), abbreviation->identifier,
            abbreviation->offsetFromUtc, !abbreviation->offsetFromUtc };
    }
    // Only text shaped like an identifier reaches the zone database.
    static const QRegularExpression identifierShape(u"^[A-Za-z][A-Za-z0-9_+-]*(/[A-Za-z0-9_+-]+){0,2}$"_s);
    if (identifierShape.match(text).hasMatch() && text.contains(u'/') && timeZoneForIdentifier(text).isValid())
        return Place { text, text, std::nullopt };
    for (const CityTimezone &city : cityCatalogue()) {
        for (const QString &abbreviation : city.abbreviations) {
            if (abbreviation.compare(text, Qt::CaseInsensitive) == 0)
                return Place { abbreviation, city.timezoneIdentifier, std::nullopt };
        }
    }
    const QList<CityTimezone> cities = searchCatalogue(text);
    if (!cities.isEmpty())
        return Place { cities.first().city, cities.first().timezoneIdentifier, std::nullopt };
    if (const std::optional<GazetteerPlace> place = gazetteer ? gazetteer->biggestNamed(text) : std::nullopt) {
        const QString name = place->division.isEmpty() || place->division == place->name
            ? place->name
            : QCoreApplication::translate("Moment", "%1, %2").arg(place->name, place->division);
        return Place { name, place->timezoneIdentifier, std::nullopt };
    }
    return std::nullopt;
}

// The instant at which the place's clock reads the time that lies in the slider's range and nearest to
// the clock (the later of two as near; a time the clocks go back over reads twice on its day); where none
// lies in range, the first of the place's own date of the clock's instant, which is said to be out of
// reach.
QDateTime occurrenceAt(const Place &place, const TypedTime &typed, const QDateTime &currentTime)
{
    const QTimeZone zone
        = place.offsetFromUtc ? QTimeZone(*place.offsetFromUtc) : timeZoneForIdentifier(place.identifier);
    if (!zone.isValid())
        return {};
    const QTime time(typed.hour, typed.minute);
    const QDate today = currentTime.toTimeZone(zone).date();
    const auto on = [&](const QDate &date) {
        return place.offsetFromUtc ? QList<QDateTime> { QDateTime(date, time, zone) }
                                   : occurrencesOfLocalTime(date, time, zone);
    };
    const QDateTime base = roundedToTenMinutes(currentTime);
    QDateTime nearest;
    for (int day = -1; day <= 1; ++day) {
        for (const QDateTime &instant : on(today.addDays(day))) {
            if (!instant.isValid() || std::abs(base.secsTo(instant)) > range)
                continue;
            if (!nearest.isValid() || std::abs(currentTime.secsTo(instant)) <= std::abs(currentTime.secsTo(nearest)))
                nearest = instant;
        }
    }
    return nearest.isValid() ? nearest : on(today).constFirst();
}

// What the place is called at the instant: "CDT (America/Chicago)" for "CST" typed in summer.
QString nameAt(const Place &place, const QDateTime &instant)
{
    if (!place.namedBySeason)
        return place.name;
    const QString abbreviation = timeZoneForIdentifier(place.identifier).abbreviation(instant);
    static const QRegularExpression letters(u"^[A-Z]{2,5}$"_s);
    if (!letters.match(abbreviation).hasMatch())
        return place.name;
    return u"%1 (%2)"_s.arg(abbreviation, place.identifier);
}

// "am", "p.m." and the like after a space belong to the time before them ("9 am Tokyo").
bool startsWithSuffix(const QString &rest)
{
    static const QRegularExpression suffix(u"^(a|p|am|pm|a\\.m\\.|p\\.m\\.)( |$)"_s,
        QRegularExpression::CaseInsensitiveOption);
    return suffix.match(rest).hasMatch();
}

Moment momentAt(const QDateTime &instant, const QDateTime &currentTime, const QString &shown)
{
    Moment moment;
    moment.offset = sliderOffsetShowing(instant, currentTime);
    moment.inRange = std::abs(moment.offset) <= range;
    moment.label = moment.inRange
        ? QCoreApplication::translate("Moment", "Show %1").arg(shown)
        : QCoreApplication::translate("Moment", "%1 is more than a day away").arg(shown);
    return moment;
}

} // namespace

std::optional<Moment> parseMoment(const QString &input, const QDateTime &currentTime,
    const QList<NamedZone> &savedPlaces, const ZoneLabelFormatter &labels, const GazetteerIndex *gazetteer)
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

    // A typed time, then a place: every split at a space, the shortest time first. A word that can be
    // the time's "am" or "pm" belongs to the time ("9 am Tokyo"); only where no such reading finds a
    // moment is it the first word of a place's name of more words ("3pm A Coruña", "15:00 Am Timan").
    QList<qsizetype> splits;
    QList<qsizetype> markerSplits;
    for (qsizetype space = text.indexOf(u' '); space > 0; space = text.indexOf(u' ', space + 1)) {
        const QString rest = text.mid(space + 1);
        if (!startsWithSuffix(rest))
            splits.append(space);
        else if (rest.contains(u' '))
            markerSplits.append(space);
    }
    for (const qsizetype space : splits + markerSplits) {
        const QString rest = text.mid(space + 1);
        const QString timeText = text.left(space);
        const std::optional<TypedTime> typed = parseTypedTime(timeText);
        if (!typed)
            continue;
        const std::optional<Place> place = findPlace(rest, savedPlaces, gazetteer);
        if (!place)
            continue;
        const QDateTime instant = occurrenceAt(*place, *typed, currentTime);
        if (!instant.isValid())
            continue;
        return momentAt(instant, currentTime,
            QCoreApplication::translate("Moment", "%1 in %2")
                .arg(labels.timeText(QTime(typed->hour, typed->minute)), nameAt(*place, instant)));
    }
    return std::nullopt;
}
