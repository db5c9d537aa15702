#include "ManagerFixture.h"
#include "model/TimeZones.h"
#include "model/ZoneLinks.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QDateTime utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

} // namespace

// Former zone names ("Asia/Calcutta") on a system that has no zone files of their own, as Debian 13
// without tzdata-legacy: here a TZDIR holding only the current zones' files.
class TestZoneLinks : public QObject
{
    Q_OBJECT

    QTemporaryDir zoneinfo;

    static bool isZoneFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.read(4) == "TZif";
    }

private Q_SLOTS:
    // Each link of the table names a zone that keeps the same clock as the former name's own file, where
    // the system still has both (/usr/share/zoneinfo; TZDIR is set only later).
    void everyLinkKeepsTheClockOfItsFormerName()
    {
        QFile table(u":/horalune/model/zone-links.txt"_s);
        QVERIFY(table.open(QIODevice::ReadOnly | QIODevice::Text));
        int compared = 0;
        while (!table.atEnd()) {
            const QList<QByteArray> fields = table.readLine().simplified().split(' ');
            if (fields.size() != 3 || fields[0] != "Link")
                continue;
            const QString target = QString::fromLatin1(fields[1]), name = QString::fromLatin1(fields[2]);
            QCOMPARE(zoneLinkTarget(name), target);
            if (!isZoneFile(u"/usr/share/zoneinfo/"_s + name) || !isZoneFile(u"/usr/share/zoneinfo/"_s + target))
                continue;
            const QTimeZone former(name.toLatin1()), current(target.toLatin1());
            // A link keeps the clock of today and of the years ahead; history may differ where the database
            // re-pointed an old name (EET to Europe/Athens in 2024, say).
            for (QDateTime instant = utc("2025-01-15T12:00:00Z"); instant.date().year() < 2038;
                 instant = instant.addMonths(1))
                QVERIFY2(former.offsetFromUtc(instant) == current.offsetFromUtc(instant),
                    qPrintable(name + u" and "_s + target + u" differ at "_s + instant.toString(Qt::ISODate)));
            ++compared;
        }
        QVERIFY2(compared > 0, "no link could be compared with the system's zone files");
        QVERIFY(zoneLinkTarget(u"Europe/Paris"_s).isEmpty());
    }

    void formerNamesReadThroughTheirCurrentZones_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<int>("offset");
        QTest::newRow("India") << u"Asia/Calcutta"_s << utc("2026-12-16T12:00:00Z") << 19800;
        QTest::newRow("a former name in winter") << u"US/Eastern"_s << utc("2026-01-15T12:00:00Z") << -18000;
        QTest::newRow("the same in summer") << u"US/Eastern"_s << utc("2026-07-15T12:00:00Z") << -14400;
        QTest::newRow("a spelling of old") << u"Europe/Kiev"_s << utc("2026-01-15T12:00:00Z") << 7200;
        QTest::newRow("a name of one part") << u"Japan"_s << utc("2026-01-15T12:00:00Z") << 32400;
    }

    void formerNamesReadThroughTheirCurrentZones()
    {
        QFETCH(QString, identifier);
        QFETCH(QDateTime, instant);
        QFETCH(int, offset);
        const QString target = zoneLinkTarget(identifier);
        QVERIFY(!target.isEmpty());
        QVERIFY(QDir(zoneinfo.path()).mkpath(QFileInfo(target).path()));
        QFile::remove(zoneinfo.filePath(target));
        QVERIFY(QFile::copy(u"/usr/share/zoneinfo/"_s + target, zoneinfo.filePath(target)));
        qputenv("TZDIR", QFile::encodeName(zoneinfo.path()));
        const QTimeZone zone = timeZoneForIdentifier(identifier);
        qunsetenv("TZDIR");
        QVERIFY(zone.isValid());
        QCOMPARE(zone.offsetFromUtc(instant), offset);
    }

    // A stored list that holds a former name keeps the city, shows its time and keeps the name it had.
    void aStoredFormerNameKeepsItsCity()
    {
        QVERIFY(QDir(zoneinfo.path()).mkpath(u"Asia"_s));
        QFile::copy(u"/usr/share/zoneinfo/Asia/Ho_Chi_Minh"_s, zoneinfo.filePath(u"Asia/Ho_Chi_Minh"_s));
        qputenv("TZDIR", QFile::encodeName(zoneinfo.path()));
        ManagerFixture fixture;
        fixture.clock.setNow(utc("2026-12-16T12:00:00Z"));
        fixture.storeList(R"([{"id":"00000000-0000-4000-8000-000000000001","identifier":"Asia/Saigon",)"
                          R"("cityName":"Saigon","countryCode":"VN","order":0}])");
        TimezoneManager &manager = fixture.start();
        qunsetenv("TZDIR");
        QCOMPARE(manager.savedTimezones().size(), 1);
        QCOMPARE(manager.savedTimezones().first().identifier, u"Asia/Saigon"_s);
        QCOMPARE(hourInZone(fixture.clock.now(), timeZoneForIdentifier(u"Asia/Saigon"_s)), 19);
        QVERIFY(fixture.settings->value(TimezoneManager::userDefaultsKey).toByteArray().contains("Asia/Saigon"));
    }
};

QTEST_GUILESS_MAIN(TestZoneLinks)
#include "tst_zonelinks.moc"
