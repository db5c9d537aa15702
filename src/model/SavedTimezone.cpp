/*
 * Works out the flag from the country code at each read.
 */
#include "SavedTimezone.h"

#include "Flag.h"

QString SavedTimezone::flag() const
{
    return flagEmoji(countryCode);
}
