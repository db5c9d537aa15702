#pragma once

#include "CityTimezone.h"

#include <QList>

// The built-in catalogue, in its fixed order (the first entry of an identifier is the one a first
// launch picks). Built once on first use and kept for the life of the process.
const QList<CityTimezone> &cityCatalogue();
