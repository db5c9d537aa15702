#pragma once

#include <QString>

// The one rule for a name the program shows or stores that came from outside its own catalogue: a
// city's name in the saved list (a settings file may have been written elsewhere), a place's from the
// gazetteer, the user's own names. Bidirectional controls (which would turn the rest of a copied line
// around) and the byte order mark are dropped, control characters and line breaks become spaces, runs
// of spaces one, the half of a character alone goes; a longer name is cut on a whole character (never
// between the halves of one). A name of nothing visible is empty.
inline constexpr qsizetype maxNameLength = 64;
QString cleanedName(const QString &name, qsizetype maxLength = maxNameLength);
