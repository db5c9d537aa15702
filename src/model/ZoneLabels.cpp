#include "ZoneLabels.h"

#include "DecimalText.h"
#include "TimeZones.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

QDateTime roundedToTenMinutes(const QDateTime &instant)
{
    const double seconds = double(instant.toMSecsSinceEpoch()) / 1000.0;
    // nearbyint rounds half-way cases to the even integer in the default rounding mode.
    const double rounded = std::nearbyint(seconds / 600.0) * 600.0;
    return QDateTime::fromMSecsSinceEpoch(qint64(rounded) * 1000, QTimeZone::utc());
}

QDateTime displayDate(const QDateTime &currentTime, double sliderOffset)
{
    if (sliderOffset == 0)
        return currentTime;
    return roundedToTenMinutes(currentTime).addMSecs(std::llround(sliderOffset * 1000.0));
}

double sliderOffsetShowing(const QDateTime &instant, const QDateTime &currentTime)
{
    constexpr double besideTheClock = 1e-4;
    const QDateTime base = roundedToTenMinutes(currentTime);
    const double offset = double(instant.toMSecsSinceEpoch() - base.toMSecsSinceEpoch()) / 1000.0;
    return offset == 0 && currentTime != base ? besideTheClock : offset;
}

QString hoursMinutesFormat(const QString &format)
{
    // Drops the seconds with the separator before them ("HH:mm:ss" -> "HH:mm", "h:mm:ss AP" -> "h:mm AP").
    static const QRegularExpression seconds(u"[^A-Za-z']*s{1,2}(\\.z{1,3})?"_s);
    QString result = format;
    result.remove(seconds);
    return result.trimmed();
}

QString timeFormatWithHourCycle(const QString &format, HourCycle cycle)
{
    // Letters inside quotes are literal text; the hour and AM/PM letters outside them count.
    static const QRegularExpression quoted(u"'[^']*'"_s);
    QString unquoted = format;
    unquoted.replace(quoted, u""_s);
    const bool twelve = unquoted.contains(u'h');
    if (cycle == HourCycle::locale || (cycle == HourCycle::twelveHour) == twelve)
        return format;
    QString result = format;
    if (cycle == HourCycle::twentyFourHour) {
        static const QRegularExpression marker(
            u"\\s*(AP|Ap|aP|ap|A|a)\\s*"_s, QRegularExpression::UseUnicodePropertiesOption);
        static const QRegularExpression hour(u"h{1,2}"_s);
        result.remove(marker);
        result.replace(hour, u"HH"_s);
        return result.trimmed();
    }
    static const QRegularExpression hour(u"H{1,2}"_s);
    result.replace(hour, u"h"_s);
    // "Ap": the AM/PM text as the locale writes it.
    return result + u" Ap"_s;
}

ZoneLabelFormatter::ZoneLabelFormatter(const QLocale &locale, HourCycle cycle)
    : m_locale(locale)
    , m_hourCycle(cycle)
    , m_timeFormat(timeFormatWithHourCycle(hoursMinutesFormat(locale.timeFormat(QLocale::ShortFormat)), cycle))
{
}

QString ZoneLabelFormatter::formattedTime(const QString &identifier, const QDateTime &instant) const
{
    const QTimeZone zone = timeZoneForIdentifier(identifier);
    if (!zone.isValid())
        return u"--:--"_s;
    return m_locale.toString(instant.toTimeZone(zone), m_timeFormat);
}

std::optional<QString> ZoneLabelFormatter::dayLabel(
    const QString &identifier, const QDateTime &instant, const QTimeZone &localZone) const
{
    const QTimeZone zone = timeZoneForIdentifier(identifier);
    if (!zone.isValid())
        return std::nullopt;
    const QDate zoneDate = instant.toTimeZone(zone).date();
    if (zoneDate == instant.toTimeZone(localZone).date())
        return std::nullopt;
    return m_locale.toString(zoneDate, u"ddd, MMM d"_s);
}

QString ZoneLabelFormatter::offsetLabel(
    const QString &identifier, const QDateTime &instant, const QTimeZone &localZone)
{
    const QTimeZone zone = timeZoneForIdentifier(identifier);
    if (!zone.isValid())
        return QString();
    const double hours = double(zone.offsetFromUtc(instant) - localZone.offsetFromUtc(instant)) / 3600.0;
    if (hours == 0)
        return QCoreApplication::translate("ZoneLabels", "Same time");
    // An exact tie (0.25) rounds to even, as the format's definition has it; Qt's asprintf would round
    // it away from zero.
    const QString number = hours == std::trunc(hours) ? QString::number(qint64(hours)) : oneDecimal(hours);
    //: A difference in hours from the user's own zone, with its sign: "+9h", "-5.5h".
    return QCoreApplication::translate("ZoneLabels", "%1h").arg(hours > 0 ? u"+"_s + number : number);
}
