/*
 * Writes one instant as lines of text, UTC first, then each city's local time with its offset from
 * utcOffsetText.
 */
#include "MomentText.h"

#include "TimeZones.h"

using namespace Qt::Literals::StringLiterals;

QString utcOffsetText(int offsetSeconds)
{
    if (offsetSeconds == 0)
        return u"UTC"_s;
    // The sign is dropped before dividing so that both parts stay positive: -12600 gives 210
    // minutes, then 3 and 30, "UTC-3:30".
    const int minutes = std::abs(offsetSeconds) / 60;
    QString text = u"UTC"_s + (offsetSeconds > 0 ? u'+' : u'-') + QString::number(minutes / 60);
    if (minutes % 60 != 0)
        text += u':' + QString::number(minutes % 60).rightJustified(2, u'0');
    return text;
}

namespace {

QString withPlainSpaces(QString text)
{
    return text.replace(QChar(0x202F), u' ').replace(QChar(0x00A0), u' ');
}

} // namespace

QString momentText(const QList<NamedZone> &cities, const QDateTime &instant, const ZoneLabelFormatter &labels)
{
    QStringList lines { instant.toUTC().toString(Qt::ISODate) };
    for (const NamedZone &city : cities) {
        const QTimeZone zone = timeZoneForIdentifier(city.identifier);
        // A city whose zone is not valid keeps its line, without date or offset.
        if (!zone.isValid()) {
            lines.append(city.name + u" — "_s + labels.formattedTime(city.identifier, instant));
            continue;
        }
        const QDateTime local = instant.toTimeZone(zone);
        // The offset is the zone's at this instant, so it follows daylight saving time.
        lines.append(u"%1 — %2, %3 (%4)"_s.arg(city.name, labels.locale().toString(local.date(), u"ddd d MMM"_s),
            withPlainSpaces(labels.formattedTime(city.identifier, instant)), utcOffsetText(zone.offsetFromUtc(instant))));
    }
    return lines.join(u'\n');
}
