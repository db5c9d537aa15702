#pragma once

#include <QString>

// A zone under the name the user knows it by: a saved city's shown name, a catalogue city, an
// abbreviation or the identifier itself.
struct NamedZone
{
    QString name;
    QString identifier;
};
