#pragma once

#include <QString>

// The flag emoji of a two-letter region code: every letter moved to its regional indicator symbol.
QString flagEmoji(const QString &countryCode);
