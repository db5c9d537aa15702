/*
 * Pins what a search returns, first straight from searchCatalogue and then through
 * TimezoneManager. The direct tests run against the real catalogue and compare complete name lists
 * and counts, so a change to the catalogue's data can alter the expected values as well as a
 * change to the ranking. The manager tests need a started fixture: one saves a city and searches
 * again, the other lets the event loop run until the delayed search reports.
 */
#include "ManagerFixture.h"
#include "model/CityCatalogue.h"
#include "model/ZoneSearch.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Keeps the order and any duplicates, so comparing two lists checks the rank of each city and also
// that nothing extra was found.
QStringList cities(const QList<CityTimezone> &results)
{
    QStringList names;
    for (const CityTimezone &city : results)
        names.append(city.city);
    return names;
}

} // namespace

class TestZoneSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ranking_data();
    void ranking();
    void matchCount_data();
    void matchCount();
    void longQueries();
    void savedCitiesAreExcludedByName();
    void debounceRunsOneSearchForTheLastText();
};

void TestZoneSearch::ranking_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");
    // Three runs, each alphabetical in itself: ten cities, then Istanbul, the one name that begins
    // with the query, then eight more. A single alphabetical sort would put Ankara first.
    QTest::newRow("ist") << u"ist"_s
                         << QStringList { u"Bangalore"_s, u"Chennai"_s, u"Delhi"_s, u"Dublin"_s,
                                u"Hyderabad"_s, u"Jerusalem"_s, u"Kolkata"_s, u"Mumbai"_s, u"New Delhi"_s,
                                u"Tel Aviv"_s, u"Istanbul"_s, u"Ankara"_s, u"Ashgabat"_s, u"Dushanbe"_s,
                                u"Islamabad"_s, u"Kabul"_s, u"Karachi"_s, u"Lahore"_s, u"Tashkent"_s };
    // Paramaribo and Paris begin with the query and lead; the other three names do not contain it,
    // so they match by something other than the name and come last.
    QTest::newRow("par") << u"par"_s
                         << QStringList { u"Paramaribo"_s, u"Paris"_s, u"Asunción"_s, u"Lyon"_s,
                                u"Marseille"_s };
    QTest::newRow("ny") << u"ny"_s
                        << QStringList { u"New York"_s, u"Berlin"_s, u"Frankfurt"_s, u"Hamburg"_s,
                               u"Munich"_s, u"Nairobi"_s };
    // Accents count: "jose" must not find San José, nor "josé" San Jose. The decomposed row types
    // e followed by U+0301 and must still equal the single letter é.
    QTest::newRow("jose") << u"jose"_s << QStringList { u"San Jose"_s };
    QTest::newRow("josé") << u"josé"_s << QStringList { u"San José"_s };
    QTest::newRow("josé, decomposed") << u"jose\u0301"_s << QStringList { u"San José"_s };
    QTest::newRow("JOSÉ, upper case") << u"JOSÉ"_s << QStringList { u"San José"_s };
    QTest::newRow("male") << u"male"_s << QStringList {};
    QTest::newRow("malé") << u"malé"_s << QStringList { u"Malé"_s };
    QTest::newRow("UTC") << u"UTC"_s << QStringList { u"UTC"_s };
    // An empty query finds nothing, unlike the single space in matchCount_data, which is searched
    // for as text and finds 170 entries.
    QTest::newRow("empty") << QString() << QStringList {};
    QTest::newRow("no match") << u"xyzzy"_s << QStringList {};
    QTest::newRow("accented names sort after ASCII")
        << u"são"_s << QStringList { u"São Paulo"_s, u"São Tomé"_s };
}

void TestZoneSearch::ranking()
{
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    QCOMPARE(cities(searchCatalogue(query)), expected);
}

void TestZoneSearch::matchCount_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("count");
    QTest::newRow("us") << u"us"_s << 26;
    QTest::newRow("US") << u"US"_s << 26;
    QTest::newRow("one space") << u" "_s << 170;
    // savedCitiesAreExcludedByName relies on this number: with Boston saved, the same query gives
    // 23 - 1 = 22.
    QTest::newRow("eastern") << u"eastern"_s << 23;
}

void TestZoneSearch::matchCount()
{
    QFETCH(QString, query);
    QFETCH(int, count);
    QCOMPARE(searchCatalogue(query).size(), count);
}

void TestZoneSearch::longQueries()
{
    // The bound leaves every match: the longest searchable text, decomposed, is still found.
    QString longest;
    for (const CityTimezone &city : cityCatalogue()) {
        if (city.timezoneIdentifier.size() > longest.size())
            longest = city.timezoneIdentifier;
    }
    // Decomposing turns a letter such as é into two code units, so a query can be longer than the
    // text it matches; a length bound has to leave room for that.
    QVERIFY(!searchCatalogue(longest.normalized(QString::NormalizationForm_D)).isEmpty());
    // Pasted runs of combining marks (each search took seconds) and very long text find nothing.
    QString marks;
    // Even steps add U+0323 and odd ones U+0301. The two have different combining classes, so the
    // run is out of canonical order and normalizing it means reordering marks across its whole
    // length.
    for (int i = 0; i < 32767; ++i)
        marks += QChar(i % 2 ? 0x0301 : 0x0323);
    QVERIFY(searchCatalogue(marks).isEmpty());
    // With a base letter in front, the marks have something to compose with, which a bare run does
    // not.
    QVERIFY(searchCatalogue(u"a"_s + marks).isEmpty());
    QVERIFY(searchCatalogue(QString(100000, u'p')).isEmpty());
}

void TestZoneSearch::savedCitiesAreExcludedByName()
{
    ManagerFixture fixture;
    TimezoneManager &manager = fixture.start();
    const CityTimezone boston = searchCatalogue(u"boston"_s).first();
    manager.addTimezone(boston);

    // performSearch works at once: the results are read on the next line without waiting for the
    // debounce.
    manager.performSearch(u"boston"_s);
    QVERIFY(manager.searchResults().isEmpty());
    // Excluded by name, not by identifier: New York shares Boston's zone and stays.
    manager.performSearch(u"eastern"_s);
    QCOMPARE(manager.searchResults().size(), 22);
    QVERIFY(cities(manager.searchResults()).contains(u"New York"_s));
    QVERIFY(!cities(manager.searchResults()).contains(u"Boston"_s));
}

void TestZoneSearch::debounceRunsOneSearchForTheLastText()
{
    ManagerFixture fixture;
    TimezoneManager &manager = fixture.start();
    // The spy has to exist before the first keystroke, so that a search started too early is
    // counted as well.
    QSignalSpy results(&manager, &TimezoneManager::searchResultsChanged);
    manager.setSearchQuery(u"p"_s);
    manager.setSearchQuery(u"pa"_s);
    manager.setSearchQuery(u"par"_s);
    QVERIFY(results.wait(1000));
    QCOMPARE(cities(manager.searchResults()).first(), u"Paramaribo"_s);
    // Passes only if no second signal comes within 300 ms, so this wait runs its full time
    // whenever the test succeeds.
    QVERIFY(!results.wait(300));
    QCOMPARE(results.size(), 1);

    // Adding a result clears the query and the results at once.
    manager.addTimezone(manager.searchResults().first());
    QCOMPARE(manager.searchQuery(), QString());
    QVERIFY(manager.searchResults().isEmpty());
}

QTEST_GUILESS_MAIN(TestZoneSearch)
#include "tst_zonesearch.moc"
