#include "TimeZones.h"

#include "ZoneLinks.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

// Whether the identifier names a zone file of the system's tz database, where Qt looks for them. Only
// such names reach QTimeZone: it also takes POSIX rules ("EST5EDT,M3.2.0,M11.1.0"), and some of those
// make it spin for ever.
bool namesSystemZone(const QString &identifier)
{
    // IANA names: letters, digits, "_", "+", "-", in at most a few parts of bounded length.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_+\\-]{1,20}(/[A-Za-z0-9_+\\-]{1,20}){0,2}$"));
    if (!name.match(identifier).hasMatch())
        return false;
    // TZDIR first, as the C library and Qt read it.
    QStringList folders { u"/usr/share/zoneinfo"_s, u"/usr/lib/zoneinfo"_s, u"/usr/share/lib/zoneinfo"_s };
    if (const QString tzdir = qEnvironmentVariable("TZDIR"); !tzdir.isEmpty())
        folders.prepend(tzdir);
    for (const QString &folder : std::as_const(folders)) {
        QFile file(folder + u'/' + identifier);
        if (file.open(QIODevice::ReadOnly))
            return file.read(4) == "TZif";
    }
    return false;
}

} // namespace

QTimeZone timeZoneForIdentifier(const QString &identifier)
{
    // Everything runs on the main thread, so a plain cache serves; it only grows by the identifiers
    // the user has saved or the catalogue holds.
    static QHash<QString, QTimeZone> zones;
    auto found = zones.constFind(identifier);
    if (found != zones.constEnd())
        return *found;
    // An empty identifier would give the system zone; anything but a zone file's name is unknown. A
    // former name whose file the system lacks is read through the name it links to; callers keep the
    // name they had.
    QTimeZone zone;
    if (namesSystemZone(identifier)) {
        zone = QTimeZone(identifier.toUtf8());
    } else if (const QString target = zoneLinkTarget(identifier); !target.isEmpty() && namesSystemZone(target)) {
        zone = QTimeZone(target.toUtf8());
    }
    if (zones.size() < 4096)
        zones.insert(identifier, zone);
    return zone;
}

int hourInZone(const QDateTime &instant, const QTimeZone &zone)
{
    const qint64 wallSeconds = instant.toSecsSinceEpoch() + zone.offsetFromUtc(instant);
    // Floor division, so instants before 1970 still give hours 0-23.
    const qint64 secondsOfDay = ((wallSeconds % 86400) + 86400) % 86400;
    return int(secondsOfDay / 3600);
}
