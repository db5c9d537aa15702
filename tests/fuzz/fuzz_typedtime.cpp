// The typed-time parser on any text, and the offset it gives in a zone with daylight saving.
#include "model/TypedTime.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto typed = parseTypedTime(text); typed && (typed->hour < 0 || typed->hour > 23 || typed->minute < 0 || typed->minute > 59))
        std::abort();
    static const QTimeZone zone("America/New_York");
    static const QDateTime now(QDate(2024, 3, 10), QTime(12, 0), QTimeZone::utc());
    if (const auto offset = offsetForTypedTime(text, zone, now); offset && std::abs(*offset) > 86400)
        std::abort();
    return 0;
}
