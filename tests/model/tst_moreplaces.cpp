/*
 * Checks the search for places that the built-in catalogue lacks, from the query to the saved
 * entry. A Gazetteer builds its index from a reader function and the manager searches it beside
 * the catalogue, keeping two result lists: searchResults() and, below it, placeResults().
 * Selection, accepting and typed moments run across both lists, with the catalogue first. The
 * index arrives asynchronously, so most tests call waitForIndex() before search(); one skips that
 * on purpose to see the search repeated.
 */
#include "FixtureGazetteer.h"
#include "LocaleSpaces.h"
#include "ManagerFixture.h"
#include "model/Gazetteer.h"
#include "model/SavedTimezoneJson.h"
#include "model/SearchResultsModel.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// One line per result with the text a user would tell namesakes by, so that a whole result list
// can be compared in order.
QStringList described(const QList<CityTimezone> &results)
{
    QStringList lines;
    for (const CityTimezone &city : results)
        lines.append(city.city + u" — "_s + city.country);
    return lines;
}

// A manager whose gazetteer is built: the first search asks for the index, the next ones use it.
struct PlacesFixture : ManagerFixture
{
    Gazetteer gazetteer;

    // Tests pass their own reader to add places to the fixture's or to read nothing at all.
    explicit PlacesFixture(GazetteerReader read = fixtureGazetteer())
        : gazetteer(std::move(read))
    {
        // start() makes the manager, so it has to come before the gazetteer is handed over. The
        // manager gets a pointer; the fixture keeps the object.
        start().setGazetteer(&gazetteer);
    }

    // Runs the search directly as well as setting the query, so that with the index built the
    // results can be read as soon as this returns.
    void search(const QString &query)
    {
        manager->setSearchQuery(query);
        manager->performSearch(query);
    }
    // Returns false if no index is there within five seconds, so callers wrap it in QVERIFY.
    bool waitForIndex()
    {
        // With the index already there the spy could wait in vain for a signal that has been sent
        // before.
        if (manager->gazetteerIndex())
            return true;
        // The spy has to listen before index() asks for the build, or it could miss the signal.
        QSignalSpy built(&gazetteer, &Gazetteer::indexBuilt);
        gazetteer.index();
        return built.wait(5000);
    }
};

} // namespace

class TestMorePlaces : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placesUnderTheCatalogue_data();
    void placesUnderTheCatalogue();
    void aSearchBeforeTheIndexIsMadeAgainWithIt();
    void returnAddsTheFirstCatalogueCityThenTheFirstPlace();
    void upAndDownCrossBothGroups();
    void anAddedPlaceIsAnOrdinarySavedCity();
    void withoutAGazetteerTheCatalogueAloneIsSearched();
    void aTypedMomentAtAPlace();
    void aPlaceWhoseNameBeginsAsAnAmOrPm_data();
    void aPlaceWhoseNameBeginsAsAnAmOrPm();
    void aPlaceWithoutAZoneOfTheDatabaseIsLeftOut();
    void aPlacesTextIsShownAsTheUsersOwnNamesAre();
};

void TestMorePlaces::placesUnderTheCatalogue_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("places");
    QTest::newRow("namesakes, biggest first")
        << u"Springfield"_s
        << QStringList { u"Springfield — Missouri, United States"_s, u"Springfield — Massachusetts, United States"_s,
               u"Springfield — Illinois, United States"_s };
    // The catalogue's London is shown above; its twin in the gazetteer is not shown again.
    QTest::newRow("catalogue twin left out") << u"London"_s << QStringList { u"London — Ontario, Canada"_s };
    // Found by the gazetteer's own name, shown by the translated one, under the current zone name.
    QTest::newRow("original name") << u"lviv"_s << QStringList { u"Lwiw — Oblast Lwiw, Ukraine"_s };
    // A single letter is too short a query for places, although Springfield begins with it.
    QTest::newRow("one character") << u"s"_s << QStringList {};
}

void TestMorePlaces::placesUnderTheCatalogue()
{
    QFETCH(QString, query);
    QFETCH(QStringList, places);
    PlacesFixture fixture;
    QVERIFY(fixture.waitForIndex());
    fixture.search(query);
    QCOMPARE(described(fixture.manager->placeResults()), places);
    if (query == u"London"_s)
        QCOMPARE(fixture.manager->searchResults().first().city, u"London"_s);
    if (query == u"lviv"_s)
        QCOMPARE(fixture.manager->placeResults().first().timezoneIdentifier, u"Europe/Kyiv"_s);
}

void TestMorePlaces::aSearchBeforeTheIndexIsMadeAgainWithIt()
{
    // There is no waitForIndex() here: the first search has to meet a gazetteer without an index.
    PlacesFixture fixture;
    QSignalSpy results(fixture.manager.get(), &TimezoneManager::searchResultsChanged);
    fixture.search(u"Tromsø"_s);
    QVERIFY(fixture.manager->placeResults().isEmpty());
    // wait() needs a new emission, so a signal sent by the search above does not satisfy it. The
    // query is not entered again; the manager repeats it itself.
    QVERIFY(results.wait(5000));
    QCOMPARE(described(fixture.manager->placeResults()), QStringList { u"Tromsø — Troms og Finnmark, Norway"_s });
}

void TestMorePlaces::returnAddsTheFirstCatalogueCityThenTheFirstPlace()
{
    PlacesFixture fixture;
    QVERIFY(fixture.waitForIndex());
    TimezoneManager &manager = *fixture.manager;
    const qsizetype before = manager.savedTimezones().size();

    fixture.search(u"London"_s);
    manager.scheduling()->acceptSearch();
    // London in Ontario is found too, but the catalogue's city comes first.
    QCOMPARE(manager.savedTimezones().last().cityName, u"London"_s);
    QCOMPARE(manager.savedTimezones().last().identifier, u"Europe/London"_s);

    fixture.search(u"Springfield"_s);
    // With no catalogue city of this name, accepting falls through to the first place, the one in
    // Missouri.
    QVERIFY(manager.searchResults().isEmpty());
    manager.scheduling()->acceptSearch();
    QCOMPARE(manager.savedTimezones().size(), before + 2);
    QCOMPARE(manager.savedTimezones().last().identifier, u"America/Chicago"_s);
    QVERIFY(manager.searchQuery().isEmpty());
    QVERIFY(manager.placeResults().isEmpty());

    // The saved Springfield in Chicago's zone stands for both there; Massachusetts' is left.
    fixture.search(u"Springfield"_s);
    QCOMPARE(described(manager.placeResults()), QStringList { u"Springfield — Massachusetts, United States"_s });
}

void TestMorePlaces::upAndDownCrossBothGroups()
{
    PlacesFixture fixture;
    QVERIFY(fixture.waitForIndex());
    TimezoneManager &manager = *fixture.manager;
    SearchResultsModel model;
    model.setManager(&manager);
    fixture.search(u"London"_s);
    // The list shows at most shownSearchResults catalogue rows, so the first place stands at this
    // row even if more cities were found.
    const int catalogueRows = int(std::min<qsizetype>(manager.searchResults().size(), TimezoneManager::shownSearchResults));
    // The one extra row is London in Ontario.
    QCOMPARE(model.rowCount(), catalogueRows + 1);
    QVERIFY(!model.index(catalogueRows - 1).data(SearchResultsModel::PlaceRole).toBool());
    QVERIFY(model.index(catalogueRows).data(SearchResultsModel::FirstPlaceRole).toBool());
    // -1 stands for no selection.
    QCOMPARE(manager.searchSelection(), -1);

    // Down from the field takes the first row, through the catalogue's into the places; Up goes back.
    for (int i = 0; i <= catalogueRows; ++i)
        manager.moveSearchSelection(1);
    // It took catalogueRows + 1 moves from -1. With one catalogue row, for example, two moves go
    // from -1 to 0 to 1.
    QCOMPARE(manager.searchSelection(), catalogueRows);
    QVERIFY(model.index(catalogueRows).data(SearchResultsModel::SelectedRole).toBool());
    manager.moveSearchSelection(-1);
    QCOMPARE(manager.searchSelection(), catalogueRows - 1);
    QVERIFY(!model.index(catalogueRows).data(SearchResultsModel::SelectedRole).toBool());
    manager.moveSearchSelection(1);
    // Past the last row there is no choice; Up from none takes the last row.
    manager.moveSearchSelection(1);
    QCOMPARE(manager.searchSelection(), -1);
    manager.moveSearchSelection(-1);
    QCOMPARE(manager.searchSelection(), catalogueRows);

    // A selected row goes before the first result: London in Ontario is saved, not the catalogue's
    // London.
    manager.scheduling()->acceptSearch();
    QCOMPARE(manager.savedTimezones().last().identifier, u"America/Toronto"_s);
    QCOMPARE(manager.savedTimezones().last().countryCode, u"CA"_s);
    QCOMPARE(manager.searchSelection(), -1);
}

void TestMorePlaces::anAddedPlaceIsAnOrdinarySavedCity()
{
    PlacesFixture fixture;
    QVERIFY(fixture.waitForIndex());
    fixture.search(u"Springfield"_s);
    // From no selection, three moves lead to row 2, the Springfield in Illinois. Its division is
    // what the stored bytes are searched for below.
    fixture.manager->moveSearchSelection(1);
    fixture.manager->moveSearchSelection(1);
    fixture.manager->moveSearchSelection(1);
    fixture.manager->addFirstSearchResult();

    // The stored list keeps its form: zone, name and country code, nothing of the gazetteer's.
    fixture.restart();
    const SavedTimezone added = fixture.manager->savedTimezones().last();
    QCOMPARE(added.identifier, u"America/Chicago"_s);
    QCOMPARE(added.cityName, u"Springfield"_s);
    QCOMPARE(added.countryCode, u"US"_s);
    // The raw bytes are examined, because decoding would pass over a member it does not know.
    const QByteArray stored = fixture.settings->value(TimezoneManager::userDefaultsKey).toByteArray();
    QVERIFY(!stored.contains("Illinois"));
}

void TestMorePlaces::withoutAGazetteerTheCatalogueAloneIsSearched()
{
    // The library is not installed: its reader reads nothing.
    PlacesFixture fixture([](const auto &) { return false; });
    // A reader that fails still ends the build with a signal, so nobody waits for an index that
    // will not come.
    QVERIFY(fixture.waitForIndex());
    fixture.search(u"London"_s);
    QVERIFY(!fixture.manager->searchResults().isEmpty());
    QVERIFY(fixture.manager->placeResults().isEmpty());
    // The catalogue has no Tromsø, so there is no place to tie the time to and no suggestion.
    fixture.search(u"3pm Tromsø"_s);
    QVERIFY(fixture.manager->scheduling()->momentSuggestion().isEmpty());
}

void TestMorePlaces::aTypedMomentAtAPlace()
{
    PlacesFixture fixture;
    // The manager was started by the fixture's constructor with another time, so it has to be told
    // to read the clock again.
    fixture.clock.setNow(QDateTime(QDate(2026, 12, 16), QTime(12, 3), QTimeZone::utc()));
    fixture.manager->refreshCurrentTime();
    QVERIFY(fixture.waitForIndex());
    TimezoneManager &manager = *fixture.manager;

    // No catalogue city is called so: the biggest place of the name, named with its division.
    fixture.search(u"3pm Tromsø"_s);
    // Locale data may put a narrow no-break space before PM, hence the comparison with plain
    // spaces.
    QCOMPARE(plainSpaces(manager.scheduling()->momentSuggestion()), u"Show 3:00 PM in Tromsø, Troms og Finnmark"_s);
    fixture.search(u"9:30 springfield"_s);
    QCOMPARE(plainSpaces(manager.scheduling()->momentSuggestion()), u"Show 9:30 AM in Springfield, Missouri"_s);
    // Applies the suggestion just offered, which moves the slider. Counted from 12:03 instead of
    // 12:00 the offset would be 12420 seconds.
    QVERIFY(manager.scheduling()->showMoment());
    // 9:30 in Chicago's zone (UTC−6) is 15:30 UTC, 3 h 30 min after the clock's 12:00.
    QCOMPARE(manager.sliderOffset(), 12600.0);
    // A catalogue city of the name still comes first.
    fixture.search(u"3pm London"_s);
    QCOMPARE(plainSpaces(manager.scheduling()->momentSuggestion()), u"Show 3:00 PM in London"_s);
}

void TestMorePlaces::aPlaceWhoseNameBeginsAsAnAmOrPm_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("offered");
    // The time already has its marker, pm, so the A that follows has to belong to the name.
    QTest::newRow("A Coruña after a time with its marker") << u"3pm A Coruña"_s << u"Show 3:00 PM in A Coruña, Galicia"_s;
    // Reading Am as the marker would leave just Timan as the place.
    QTest::newRow("Am Timan after a 24-hour time") << u"15:00 Am Timan"_s << u"Show 3:00 PM in Am Timan, Salamat"_s;
    // Where the word reads as the time's marker and a place follows, it is the marker.
    QTest::newRow("a marker, then a place") << u"9 am Springfield"_s << u"Show 9:00 AM in Springfield, Missouri"_s;
    // A lone p counts as PM, so 9 becomes 21:00.
    QTest::newRow("a one-letter marker, then a place") << u"9 p Tromsø"_s << u"Show 9:00 PM in Tromsø, Troms og Finnmark"_s;
}

void TestMorePlaces::aPlaceWhoseNameBeginsAsAnAmOrPm()
{
    QFETCH(QString, typed);
    QFETCH(QString, offered);
    // The empty second field means that the place has no other name to be found by.
    PlacesFixture fixture(fixtureGazetteer(fixturePlaces() + QList<GazetteerPlace> {
        { u"A Coruña"_s, {}, u"Galicia"_s, u"Spain"_s, u"ES"_s, u"Europe/Madrid"_s, 246056 },
        { u"Am Timan"_s, {}, u"Salamat"_s, u"Chad"_s, u"TD"_s, u"Africa/Ndjamena"_s, 73580 },
    }));
    fixture.clock.setNow(QDateTime(QDate(2026, 12, 16), QTime(12, 3), QTimeZone::utc()));
    fixture.manager->refreshCurrentTime();
    QVERIFY(fixture.waitForIndex());
    fixture.search(typed);
    QCOMPARE(plainSpaces(fixture.manager->scheduling()->momentSuggestion()), offered);
}

void TestMorePlaces::aPlaceWithoutAZoneOfTheDatabaseIsLeftOut()
{
    // What the gazetteer's helper passes on comes from elsewhere: a POSIX rule, which Qt would take as a
    // zone, or a path, is no zone of the tz database.
    QList<GazetteerPlace> places = fixturePlaces();
    // The zone is also used as the division, so a wrongly accepted entry would name itself in the
    // failed comparison. The larger number, 1000 against 10, would put it first.
    for (const QString &zone : { u"EST5EDT,M13.2.0,M11.1.0"_s, u"../../etc/passwd"_s, u"/usr/share/zoneinfo/UTC"_s })
        places.append({ u"Nowhere"_s, {}, zone, u"Testland"_s, u"TL"_s, zone, 1000 });
    // The counterpart that must get through: the same name with a zone the database does have.
    places.append({ u"Nowhere"_s, {}, u"Etc"_s, u"Testland"_s, u"TL"_s, u"Etc/GMT+5"_s, 10 });
    PlacesFixture fixture(fixtureGazetteer(places));
    QVERIFY(fixture.waitForIndex());
    fixture.search(u"Nowhere"_s);
    QCOMPARE(described(fixture.manager->placeResults()), QStringList { u"Nowhere — Etc, Testland"_s });
}

void TestMorePlaces::aPlacesTextIsShownAsTheUsersOwnNamesAre()
{
    QList<GazetteerPlace> places = fixturePlaces();
    places.append({ u"Nowhere \u202eereh\x1b"_s, u"\u2067Nowhere\u2069"_s, u"Div\nision"_s, u"Test\u0007land"_s,
        u"TL"_s, u"Etc/GMT+5"_s, 10 });
    PlacesFixture fixture(fixtureGazetteer(places));
    QVERIFY(fixture.waitForIndex());
    fixture.search(u"Nowhere"_s);
    // Direction marks vanish without a gap, while a control character inside a text becomes a
    // space and one at the end leaves nothing.
    QCOMPARE(described(fixture.manager->placeResults()), QStringList { u"Nowhere ereh — Div ision, Test land"_s });
    fixture.manager->addTimezone(fixture.manager->placeResults().first());
    // The cleaned name is also what gets saved, not just what the results show.
    QCOMPARE(fixture.manager->savedTimezones().last().cityName, u"Nowhere ereh"_s);
}

QTEST_GUILESS_MAIN(TestMorePlaces)
#include "tst_moreplaces.moc"
