#pragma once

#include "model/GazetteerPlace.h"

// The GeoNames gazetteer that Debian's libgeonames holds: the places of at least 15,000 inhabitants,
// with names, divisions and countries translated into the user's language through its catalogues. The
// library is loaded by the first read, not at start; a reader of a library that cannot be loaded reads
// nothing and says so (returns false). Reading takes the process's language, and may run on any thread.
GazetteerReader geonamesGazetteer(const char *libraryFile = "libgeonames.so.0");
