#include "TypedTime.h"

#include "ZoneLabels.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Tabs and the Unicode space separators; line breaks are not blanks here.
bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// An optional sign and one or more ASCII digits, nothing else, within 64 bits.
std::optional<qint64> readInteger(const QString &text)
{
    qsizetype digitsFrom = (text.startsWith(u'+') || text.startsWith(u'-')) ? 1 : 0;
    if (digitsFrom >= text.size())
        return std::nullopt;
    for (qsizetype i = digitsFrom; i < text.size(); ++i) {
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

std::optional<TypedTime> parseTypedTime(const QString &text)
{
    QString t = trimBlanks(text).toLower();
    // "a.m." and "p.m." are am and pm, as people write them.
    static const QRegularExpression dotted(u"([ap])\\.m\\.?$"_s);
    t.replace(dotted, u"\\1m"_s);
    const bool pm = t.endsWith(u"pm"_s) || t.endsWith(u'p');
    const bool am = t.endsWith(u"am"_s) || t.endsWith(u'a');

    QString c = t;
    c.remove(u"pm"_s).remove(u"am"_s).remove(u'p').remove(u'a');
    c = trimBlanks(c);

    qint64 hour = 0;
    qint64 minute = 0;
    if (c.contains(u':') || c.contains(u'.')) {
        static const QRegularExpression separators(u"[:.]"_s);
        const QStringList parts = c.split(separators);
        const std::optional<qint64> h = readInteger(parts.at(0));
        if (!h)
            return std::nullopt;
        hour = *h;
        if (parts.size() > 1)
            minute = readInteger(parts.at(1)).value_or(0);
    } else {
        const std::optional<qint64> n = readInteger(c);
        if (!n)
            return std::nullopt;
        if (*n < 25) {
            hour = *n;
        } else {
            hour = *n / 100;
            minute = *n % 100;
        }
    }

    if (pm && hour < 12)
        hour += 12;
    if (am && hour == 12)
        hour = 0;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    return TypedTime { int(hour), int(minute) };
}

QDateTime instantOfLocalTime(const QDate &date, const QTime &time, const QTimeZone &zone)
{
    return occurrencesOfLocalTime(date, time, zone).constFirst();
}

QList<QDateTime> occurrencesOfLocalTime(const QDate &date, const QTime &time, const QTimeZone &zone)
{
    // Qt resolves skipped and repeated times differently by zone (by the size of the offset, even), so
    // the rule is applied here: the offset in force before the day's change, unless the time only
    // exists with the offset after it. Changes are months apart, so a day before or after the
    // naive instant lies on either side of any change near it.
    const QDateTime naive(date, time, QTimeZone::utc());
    const auto readsAsTyped = [&](const QDateTime &instant) {
        const QDateTime local = instant.toTimeZone(zone);
        return local.date() == date && local.time() == time;
    };
    const QDateTime before = naive.addSecs(-zone.offsetFromUtc(naive.addDays(-1)));
    const QDateTime after = naive.addSecs(-zone.offsetFromUtc(naive.addDays(1)));
    QList<QDateTime> occurrences;
    if (readsAsTyped(before))
        occurrences.append(before);
    // Also the second of a time that comes twice, the clocks gone back over it.
    if (readsAsTyped(after) && after != before)
        occurrences.append(after);
    // Skipped by the change: as far after it as the time lies after its start (2:30 becomes 3:30).
    if (occurrences.isEmpty())
        occurrences.append(before);
    return occurrences;
}

std::optional<double> offsetForTypedTime(
    const QString &text, const QTimeZone &zone, const QDateTime &currentTime)
{
    if (!zone.isValid())
        return std::nullopt;
    const std::optional<TypedTime> typed = parseTypedTime(text);
    if (!typed)
        return std::nullopt;

    const QDate today = currentTime.toTimeZone(zone).date();
    const QDateTime target = instantOfLocalTime(today, QTime(typed->hour, typed->minute), zone);
    if (!target.isValid())
        return std::nullopt;

    double x = sliderOffsetShowing(target, currentTime);
    if (x > 86400)
        x -= 86400;
    if (x < -86400)
        x += 86400;
    return std::clamp(x, -86400.0, 86400.0);
}
