#pragma once

#include "CityTimezone.h"

#include <QList>
#include <QString>

// The catalogue entries matching a query, best first: an exact alias match, then a name that begins
// with the query, then by name in code-point order. A pure function of the query and the catalogue.
QList<CityTimezone> searchCatalogue(const QString &query);
