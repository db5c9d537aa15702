#pragma once

#include "NamedZone.h"
#include "GazetteerIndex.h"
#include "ZoneLabels.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// A moment typed or pasted into the search field, and the one line that offers it.
struct Moment
{
    double offset = 0; // the slider offset that shows it
    bool inRange = true; // within one day either way of the rounded clock
    QString label; // "Show 3:00 PM in Tokyo", or why it cannot be shown
};

// Reads "2026-12-16T14:00:00Z" (an ISO 8601 instant with its offset), or a typed time followed by a
// place — a saved city's name, a zone identifier, an abbreviation or a city of the catalogue — such as
// "3pm Tokyo", "15:00 PST" or "9:30 New York". The time is its occurrence at the place within the
// slider's range that lies nearest to the clock. Nothing when the text is neither. `savedPlaces` are the
// saved cities by the name they show, found before the catalogue; `gazetteer`, where there is one, names
// the places found after it (the biggest of a name, "Springfield, Missouri"). The line says the time as
// the rows do.
std::optional<Moment> parseMoment(const QString &text, const QDateTime &currentTime,
    const QList<NamedZone> &savedPlaces, const ZoneLabelFormatter &labels,
    const GazetteerIndex *gazetteer = nullptr);
