#pragma once

#include <QString>
#include <functional>

// One place of the gazetteer: a town or city anywhere on Earth, beyond the built-in catalogue.
struct GazetteerPlace
{
    QString name; // in the user's language where the gazetteer translates it
    QString originalName; // the gazetteer's own name, where it differs from `name`
    QString division; // the first-level division: "Illinois", "Troms og Finnmark"; may be empty
    QString country;
    QString countryCode;
    QString timezoneIdentifier;
    quint32 population = 0;

    bool operator==(const GazetteerPlace &) const = default;
};

// Reads every place of a gazetteer, calling `take` once for each; false when there is no gazetteer to
// read (its library is not installed).
using GazetteerReader = std::function<bool(const std::function<void(const GazetteerPlace &)> &take)>;
