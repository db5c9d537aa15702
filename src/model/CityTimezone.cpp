/*
 * Derives a city's flag from its stored country code at each call.
 */
#include "CityTimezone.h"

#include "Flag.h"

QString CityTimezone::flag() const
{
    return flagEmoji(countryCode);
}
