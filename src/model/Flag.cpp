#include "Flag.h"

#include <QList>

QString flagEmoji(const QString &countryCode)
{
    // 'A' (0x41) + 127397 is U+1F1E6, REGIONAL INDICATOR SYMBOL LETTER A.
    constexpr char32_t shift = 127397;
    QString flag;
    for (const uint scalar : countryCode.toUpper().toUcs4()) {
        const char32_t moved = char32_t(scalar) + shift;
        if (moved >= 0x110000 || (moved >= 0xD800 && moved <= 0xDFFF))
            continue;
        flag.append(QString::fromUcs4(&moved, 1));
    }
    return flag;
}
