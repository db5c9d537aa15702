// The typed-moment reader on any text: a moment it offers is a real offset, said in range exactly when
// it is within a day, and its line says which.
#include "model/MomentParser.h"

#include <QTimeZone>
#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // A day the clocks go back in Chicago, and a saved city with an own name.
    static const QDateTime now(QDate(2026, 11, 2), QTime(5, 40), QTimeZone::utc());
    static const QList<NamedZone> saved { { QStringLiteral("Mum"), QStringLiteral("Europe/London") } };
    static const ZoneLabelFormatter labels(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::optional<Moment> moment = parseMoment(text, now, saved, labels);
    if (!moment)
        return 0;
    if (!std::isfinite(moment->offset) || moment->inRange != (std::abs(moment->offset) <= 86400))
        std::abort();
    if (moment->label.startsWith(QStringLiteral("Show ")) != moment->inRange)
        std::abort();
    return 0;
}
