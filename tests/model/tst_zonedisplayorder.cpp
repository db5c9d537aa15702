/*
 * Checks that displayOrder lists zones from east to west by their UTC offset at a given instant.
 * Each row builds saved zones from identifiers, sorts them and compares the identifiers that come
 * out.
 */
#include "model/ZoneDisplayOrder.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

class TestZoneDisplayOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void order_data();
    void order();
};

void TestZoneDisplayOrder::order_data()
{
    QTest::addColumn<QStringList>("identifiers");
    QTest::addColumn<QString>("utc");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("east to west") << QStringList { u"America/New_York"_s, u"Asia/Tokyo"_s, u"Europe/London"_s,
        u"Asia/Kolkata"_s } << u"2024-01-15T12:00:00Z"_s
                                  << QStringList { u"Asia/Tokyo"_s, u"Asia/Kolkata"_s, u"Europe/London"_s,
                                         u"America/New_York"_s };
    // In January Paris, Berlin and Rome are all at +1 and keep their saved order. The unknown zone
    // counts as +0, so it ties with UTC and stays before it.
    QTest::newRow("equal offsets keep saved order, unknown counts as UTC")
        << QStringList { u"Europe/Paris"_s, u"Nowhere/Atlantis"_s, u"Europe/Berlin"_s, u"UTC"_s,
               u"Europe/Rome"_s }
        << u"2024-01-15T12:00:00Z"_s
        << QStringList { u"Europe/Paris"_s, u"Europe/Berlin"_s, u"Europe/Rome"_s, u"Nowhere/Atlantis"_s,
               u"UTC"_s };
    // London (+0/+1) and Lagos (+1 all year) change places with British summer time.
    QTest::newRow("winter") << QStringList { u"Europe/London"_s, u"Africa/Lagos"_s }
                            << u"2024-03-30T12:00:00Z"_s
                            << QStringList { u"Africa/Lagos"_s, u"Europe/London"_s };
    // On 1 April both are at +1, so this is a tie and the saved order decides; the next row
    // reverses the input to show it.
    QTest::newRow("summer") << QStringList { u"Africa/Lagos"_s, u"Europe/London"_s }
                            << u"2024-04-01T12:00:00Z"_s
                            << QStringList { u"Africa/Lagos"_s, u"Europe/London"_s };
    QTest::newRow("summer, saved the other way")
        << QStringList { u"Europe/London"_s, u"Africa/Lagos"_s } << u"2024-04-01T12:00:00Z"_s
        << QStringList { u"Europe/London"_s, u"Africa/Lagos"_s };
    QTest::newRow("empty") << QStringList {} << u"2024-01-15T12:00:00Z"_s << QStringList {};
}

void TestZoneDisplayOrder::order()
{
    QFETCH(QStringList, identifiers);
    QFETCH(QString, utc);
    QFETCH(QStringList, expected);
    QList<SavedTimezone> zones;
    // size() is read before the append, so the last field numbers the zones 0, 1, 2 in saved
    // order. Name and country are fillers.
    for (const QString &identifier : identifiers)
        zones.append({ QUuid::createUuid(), identifier, identifier, u"XX"_s, zones.size() });
    QStringList shown;
    for (const SavedTimezone &zone : displayOrder(zones, QDateTime::fromString(utc, Qt::ISODate)))
        shown.append(zone.identifier);
    QCOMPARE(shown, expected);
}

QTEST_GUILESS_MAIN(TestZoneDisplayOrder)
#include "tst_zonedisplayorder.moc"
