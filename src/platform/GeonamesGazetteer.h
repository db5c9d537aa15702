#pragma once

#include "model/GazetteerPlace.h"

#include <QStringList>

// The GeoNames gazetteer that Debian's libgeonames holds: the places of at least 15,000 inhabitants,
// with names, divisions and countries translated into the user's language. Read through
// `horalune-places` (`helper`, with `arguments`), which loads the library in its own process, so that
// the library and what it unpacks never stay in the program's memory. Reads nothing, and says so
// (returns false), when the helper cannot run or the library cannot be loaded. May run on any thread.
GazetteerReader geonamesGazetteer(const QString &helper, const QStringList &arguments = {});
