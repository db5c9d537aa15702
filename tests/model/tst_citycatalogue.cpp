/*
 * Pins the city catalogue to exact totals and to sample entries, so a row that is dropped, doubled
 * or moved shows up as a failed count or lookup. The tests read the one list that cityCatalogue()
 * returns, in its own order, and find entries by a linear scan on city name or zone identifier.
 * City names are unique while identifiers repeat, so a lookup by identifier depends on the order
 * of the rows. One test also asks timeZoneForIdentifier() about each identifier, so its result
 * rests on the zone database at hand as well as on the table.
 */
#include "model/CityCatalogue.h"
#include "model/TimeZones.h"

#include <QSet>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The pointer leads into the catalogue itself and stays usable because repeated calls return the
// same list. An unknown city gives nullptr, so callers check before they read.
const CityTimezone *entry(const QString &city)
{
    for (const CityTimezone &c : cityCatalogue()) {
        if (c.city == city)
            return &c;
    }
    return nullptr;
}

} // namespace

class TestCityCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void counts();
    void firstEntry();
    void firstEntryOfAnIdentifier_data();
    void firstEntryOfAnIdentifier();
    void aliases_data();
    void aliases();
    void everyIdentifierIsKnownToTheZoneDatabase();
    void idsAreFreshAndBuiltOnce();
};

void TestCityCatalogue::counts()
{
    const QList<CityTimezone> &catalogue = cityCatalogue();
    QCOMPARE(catalogue.size(), 354);

    QSet<QString> identifiers;
    QSet<QString> cities;
    // Grows by the bool of isEmpty(), that is by 0 or 1 for a row.
    int withoutAliases = 0;
    int us = 0;
    int usStates = 0;
    // Fifty names. New York is left out of the count below, which is why 49 are expected.
    const QSet<QString> states { u"Alabama"_s, u"Alaska"_s, u"Arizona"_s, u"Arkansas"_s, u"California"_s,
        u"Colorado"_s, u"Connecticut"_s, u"Delaware"_s, u"Florida"_s, u"Georgia"_s, u"Hawaii"_s, u"Idaho"_s,
        u"Illinois"_s, u"Indiana"_s, u"Iowa"_s, u"Kansas"_s, u"Kentucky"_s, u"Louisiana"_s, u"Maine"_s,
        u"Maryland"_s, u"Massachusetts"_s, u"Michigan"_s, u"Minnesota"_s, u"Mississippi"_s, u"Missouri"_s,
        u"Montana"_s, u"Nebraska"_s, u"Nevada"_s, u"New Hampshire"_s, u"New Jersey"_s, u"New Mexico"_s,
        u"New York"_s, u"North Carolina"_s, u"North Dakota"_s, u"Ohio"_s, u"Oklahoma"_s, u"Oregon"_s,
        u"Pennsylvania"_s, u"Rhode Island"_s, u"South Carolina"_s, u"South Dakota"_s, u"Tennessee"_s,
        u"Texas"_s, u"Utah"_s, u"Vermont"_s, u"Virginia"_s, u"Washington"_s, u"West Virginia"_s,
        u"Wisconsin"_s, u"Wyoming"_s };
    for (const CityTimezone &city : catalogue) {
        identifiers.insert(city.timezoneIdentifier);
        cities.insert(city.city);
        withoutAliases += city.abbreviations.isEmpty();
        if (city.countryCode == u"US"_s) {
            ++us;
            // New York is the city: the state's "NY" is one of its aliases.
            usStates += states.contains(city.city) && city.city != u"New York"_s;
        }
    }
    // 354 rows share 217 identifiers, so many zones have more than one city.
    QCOMPARE(identifiers.size(), 217);
    // As many distinct names as rows: no city occurs twice, which lets entry() stop at the first
    // match.
    QCOMPARE(cities.size(), 354);
    QCOMPARE(withoutAliases, 118);
    QCOMPARE(us, 103);
    QCOMPARE(usStates, 49);
}

void TestCityCatalogue::firstEntry()
{
    const CityTimezone &first = cityCatalogue().first();
    QCOMPARE(first.city, u"UTC"_s);
    QCOMPARE(first.country, u"Coordinated Universal Time"_s);
    QCOMPARE(first.countryCode, u"UN"_s);
    QCOMPARE(first.timezoneIdentifier, u"UTC"_s);
    QCOMPARE(first.abbreviations, (QStringList { u"UTC"_s, u"GMT+0"_s, u"Zulu"_s }));
    // The flag is the country code with its letters moved to regional indicators: U and N.
    QCOMPARE(first.flag(), u"\U0001F1FA\U0001F1F3"_s);
}

void TestCityCatalogue::firstEntryOfAnIdentifier_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("city");
    QTest::newRow("Kolkata") << u"Asia/Kolkata"_s << u"Mumbai"_s;
    QTest::newRow("New York") << u"America/New_York"_s << u"New York"_s;
    QTest::newRow("Paris") << u"Europe/Paris"_s << u"Paris"_s;
    QTest::newRow("Edmonton") << u"America/Edmonton"_s << u"Calgary"_s;
    QTest::newRow("last line") << u"Pacific/Palau"_s << u"Ngerulmud"_s;
}

// Several cities can share a zone, and the first row in catalogue order has to be the expected
// one. Sorting the table differently would break this even with every row still present.
void TestCityCatalogue::firstEntryOfAnIdentifier()
{
    QFETCH(QString, identifier);
    QFETCH(QString, city);
    const auto found = std::find_if(cityCatalogue().cbegin(), cityCatalogue().cend(),
        [&](const CityTimezone &c) { return c.timezoneIdentifier == identifier; });
    QVERIFY(found != cityCatalogue().cend());
    QCOMPARE(found->city, city);
}

void TestCityCatalogue::aliases_data()
{
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QStringList>("aliases");
    QTest::newRow("own list") << u"Washington DC"_s << u"United States"_s
                              << QStringList { u"EST"_s, u"EDT"_s, u"ET"_s, u"Eastern"_s, u"DC"_s,
                                     u"D.C."_s };
    QTest::newRow("state") << u"Texas"_s << u"United States"_s << QStringList { u"TX"_s };
    QTest::newRow("line's list") << u"Boston"_s << u"United States"_s
                                 << QStringList { u"EST"_s, u"EDT"_s, u"ET"_s, u"Eastern"_s };
    QTest::newRow("none") << u"Ottawa"_s << u"Canada"_s << QStringList {};
    // Suva and Fiji are separate rows of the same country: one must have no alias while the other
    // has FJT, so aliases must not leak from one to the other.
    QTest::newRow("none beside the line's") << u"Suva"_s << u"Fiji"_s << QStringList {};
    QTest::newRow("line's beside none") << u"Fiji"_s << u"Fiji"_s << QStringList { u"FJT"_s };
    QTest::newRow("one of its own") << u"Brasília"_s << u"Brazil"_s << QStringList { u"BRT"_s };
    QTest::newRow("dash") << u"Malé"_s << u"Maldives"_s << QStringList {};
    QTest::newRow("apostrophe") << u"St. George's"_s << u"Grenada"_s << QStringList {};
}

void TestCityCatalogue::aliases()
{
    QFETCH(QString, city);
    QFETCH(QString, country);
    QFETCH(QStringList, aliases);
    // Found by city name alone; the country is then compared to make sure it is the intended row.
    const CityTimezone *found = entry(city);
    QVERIFY(found);
    QCOMPARE(found->country, country);
    QCOMPARE(found->abbreviations, aliases);
}

// An identifier that the database lacks gives an invalid zone, and the failure message names it.
void TestCityCatalogue::everyIdentifierIsKnownToTheZoneDatabase()
{
    for (const CityTimezone &city : cityCatalogue())
        QVERIFY2(
            timeZoneForIdentifier(city.timezoneIdentifier).isValid(), qPrintable(city.timezoneIdentifier));
}

void TestCityCatalogue::idsAreFreshAndBuiltOnce()
{
    // A set drops repeats, so two rows with the same id, or several with a null one, would make it
    // smaller than 354.
    QSet<QUuid> ids;
    for (const CityTimezone &city : cityCatalogue())
        ids.insert(city.id);
    QCOMPARE(ids.size(), 354);
    // Compares addresses, not contents: both calls must return the very same list, or pointers
    // into it would belong to another copy.
    QCOMPARE(&cityCatalogue(), &cityCatalogue());
}

QTEST_GUILESS_MAIN(TestCityCatalogue)
#include "tst_citycatalogue.moc"
