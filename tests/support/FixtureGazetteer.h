/*
 * Gives tests a short, fixed list of places and a reader that hands them out one at a time, so
 * that code taking a GazetteerReader can run without the real data.
 */
#pragma once

#include "model/GazetteerPlace.h"

#include <QList>

// A few places as the gazetteer gives them: namesakes, a catalogue city's twin, a translated name.
inline QList<GazetteerPlace> fixturePlaces()
{
    // Two Springfields share a time zone and differ only in region and number. The three stand as
    // 116565, 166810, 154341, neither rising nor falling, so the list's order is not one by size.
    // Only the last row fills the second field.
    return {
        { QStringLiteral("Springfield"), {}, QStringLiteral("Illinois"), QStringLiteral("United States"),
            QStringLiteral("US"), QStringLiteral("America/Chicago"), 116565 },
        { QStringLiteral("Springfield"), {}, QStringLiteral("Missouri"), QStringLiteral("United States"),
            QStringLiteral("US"), QStringLiteral("America/Chicago"), 166810 },
        { QStringLiteral("Springfield"), {}, QStringLiteral("Massachusetts"), QStringLiteral("United States"),
            QStringLiteral("US"), QStringLiteral("America/New_York"), 154341 },
        { QStringLiteral("London"), {}, QStringLiteral("England"), QStringLiteral("United Kingdom"),
            QStringLiteral("GB"), QStringLiteral("Europe/London"), 8961989 },
        { QStringLiteral("London"), {}, QStringLiteral("Ontario"), QStringLiteral("Canada"), QStringLiteral("CA"),
            QStringLiteral("America/Toronto"), 346765 },
        { QStringLiteral("Tromsø"), {}, QStringLiteral("Troms og Finnmark"), QStringLiteral("Norway"),
            QStringLiteral("NO"), QStringLiteral("Europe/Oslo"), 52436 },
        { QStringLiteral("Lwiw"), QStringLiteral("Lviv"), QStringLiteral("Oblast Lwiw"), QStringLiteral("Ukraine"),
            QStringLiteral("UA"), QStringLiteral("Europe/Kiev"), 717803 },
    };
}

// A reader of those places.
inline GazetteerReader fixtureGazetteer(QList<GazetteerPlace> places = fixturePlaces())
{
    // The list is captured by value, so the reader outlives its argument. An empty list calls take
    // for nothing and still returns true.
    return [places](const std::function<void(const GazetteerPlace &)> &take) {
        for (const GazetteerPlace &place : places)
            take(place);
        return true;
    };
}
