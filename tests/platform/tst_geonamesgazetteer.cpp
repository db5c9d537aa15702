/*
 * Runs the place index against the GeoNames data installed on the machine: a helper program feeds
 * places to GazetteerIndex::build, and the tests compare what the index then finds with places
 * known beforehand. The suite fills m_index once in initTestCase, and the data-driven tests only
 * query it, so they depend on that first step but not on one another. The tests of translated
 * names and of missing parts use a reader or index of their own and leave m_index alone.
 */
#include "ScopedCLocale.h"
#include "model/GazetteerIndex.h"
#include "platform/GeonamesGazetteer.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// HORALUNE_PLACES_HELPER must be defined by the build as a string literal, since QStringLiteral
// takes nothing else. The arguments stay empty for a normal reading; aMissingLibraryReadsNothing
// passes a library name through them.
GazetteerReader gazetteer(const QStringList &arguments = {})
{
    return geonamesGazetteer(QStringLiteral(HORALUNE_PLACES_HELPER), arguments);
}

// Each place as "name — division (zone)", the way namesakes are told apart.
QStringList described(const QList<GazetteerPlace> &places)
{
    // The lines keep the order of the places, so comparing them checks the ranking as well as the
    // names.
    QStringList lines;
    for (const GazetteerPlace &place : places)
        lines.append(u"%1 — %2 (%3)"_s.arg(place.name, place.division, place.timezoneIdentifier));
    return lines;
}

} // namespace

// The index over Debian's GeoNames gazetteer itself, read by the helper once for the whole suite.
class TestGeonamesGazetteer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void search_data();
    void search();
    void excludedPlaces_data();
    void excludedPlaces();
    void biggestNamed_data();
    void biggestNamed();
    void translatedNamesAreShownAndBothSearched();
    void aMissingLibraryReadsNothing();
    void aMissingHelperReadsNothing();

private:
    // Filled before the first test and only read afterwards; a test that changed it would change
    // what the later ones find.
    GazetteerIndex m_index;
};

void TestGeonamesGazetteer::initTestCase()
{
    // Qt Test runs this before the other tests and skips them if it fails. A reading that broke
    // off early therefore shows up once, with the number of places found, and not as a failure in
    // every row.
    m_index = GazetteerIndex::build(gazetteer());
    // Debian's gazetteer: the places of at least 15,000 inhabitants.
    QVERIFY2(m_index.size() > 20000, qPrintable(QString::number(m_index.size())));
}

void TestGeonamesGazetteer::search_data()
{
    QTest::addColumn<QString>("query");
    // The full answer to a search limited to five places. A shorter list therefore also states
    // that nothing else matches, as with the two Hobarts.
    QTest::addColumn<QStringList>("expected");
    // Namesakes by population, the division telling them apart; "Springfield Gardens" begins with the
    // query and comes before "West Springfield", which only contains it.
    QTest::newRow("namesakes") << u"Springfield"_s
                               << QStringList { u"Springfield — Missouri (America/Chicago)"_s,
                                      u"Springfield — Massachusetts (America/New_York)"_s,
                                      u"Springfield — Illinois (America/Chicago)"_s,
                                      u"Springfield — Oregon (America/Los_Angeles)"_s,
                                      u"Springfield — Ohio (America/New_York)"_s };
    // The query runs across a space into the next word, and only one place matches it.
    QTest::newRow("begins before contains") << u"springfield g"_s
                                            << QStringList { u"Springfield Gardens — New York (America/New_York)"_s };
    QTest::newRow("two of one name, then the rest") << u"Hobart"_s
                                                   << QStringList { u"Hobart — Tasmania (Australia/Hobart)"_s,
                                                          u"Hobart — Indiana (America/Chicago)"_s };
    // Full lower-casing, canonical equivalence; diacritics stay.
    QTest::newRow("case") << u"TROMSØ"_s << QStringList { u"Tromsø — Troms og Finnmark (Europe/Oslo)"_s };
    // The letter ø has no canonical decomposition, so normalising the text does not bring it
    // nearer to a plain o.
    QTest::newRow("no diacritic folding") << u"tromso"_s << QStringList {};
    // A c followed by the combining cedilla U+0327 is canonically equivalent to the single letter
    // ç, so both spellings must find the same place.
    QTest::newRow("decomposed query") << u"Besanc\u0327on"_s
                                      << QStringList { u"Besançon — Bourgogne-Franche-Comté (Europe/Paris)"_s };
    // This would match if decomposed text were compared character by character: "besanc" is how
    // that form begins, before the cedilla.
    QTest::newRow("a mark is not split from its letter") << u"besanc"_s << QStringList {};
    // A former zone name is kept under its current one.
    QTest::newRow("current zone name") << u"Lviv"_s << QStringList { u"Lviv — Lviv Oblast (Europe/Kyiv)"_s };
    QTest::newRow("one character") << u"u"_s << QStringList {};
    QTest::newRow("nothing") << u"qqxz"_s << QStringList {};
    QTest::newRow("the separator") << u"\u0001s"_s << QStringList {};
    // A query longer than any name has to come back empty, not fail.
    QTest::newRow("very long") << QString(5000, u'a') << QStringList {};
}

void TestGeonamesGazetteer::search()
{
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    QCOMPARE(described(m_index.search(query, 5)), expected);
}

void TestGeonamesGazetteer::excludedPlaces_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<NamedZone>>("excluded");
    // In the first row the plain search would give Missouri, Massachusetts, Illinois, Oregon and
    // Ohio. Missouri and Illinois lie in America/Chicago and drop out, so "Springfield Gardens"
    // and Virginia follow Ohio. The excluded name is in lower case there, so its case must not
    // matter.
    QTest::addColumn<QStringList>("expected");
    // A saved "Springfield" in Chicago's zone stands for all three there; the next ones move up.
    QTest::newRow("saved") << u"Springfield"_s
                           << QList<NamedZone> { { u"springfield"_s, u"America/Chicago"_s } }
                           << QStringList { u"Springfield — Massachusetts (America/New_York)"_s,
                                  u"Springfield — Oregon (America/Los_Angeles)"_s,
                                  u"Springfield — Ohio (America/New_York)"_s,
                                  u"Springfield Gardens — New York (America/New_York)"_s,
                                  u"Springfield — Virginia (America/New_York)"_s };
    // The catalogue's London is London, England; London, Ontario is another place.
    QTest::newRow("catalogue city") << u"London"_s
                                    << QList<NamedZone> { { u"London"_s, u"Europe/London"_s } }
                                    << QStringList { u"London — Ontario (America/Toronto)"_s,
                                           u"Londonderry — Northern Ireland (Europe/London)"_s,
                                           u"East London — Province of Eastern Cape (Africa/Johannesburg)"_s,
                                           u"New London — Connecticut (America/New_York)"_s };
    // Under a former zone name too.
    QTest::newRow("former zone name") << u"Kyiv"_s << QList<NamedZone> { { u"Kyiv"_s, u"Europe/Kiev"_s } }
                                      << QStringList {};
}

void TestGeonamesGazetteer::excludedPlaces()
{
    QFETCH(QString, query);
    QFETCH(QList<NamedZone>, excluded);
    QFETCH(QStringList, expected);
    // Exclusions have to act before the limit of 5 is counted: dropping two from the first five
    // Springfields afterwards would leave three lines, not five.
    QCOMPARE(described(m_index.search(query, 5, excluded)), expected);
}

void TestGeonamesGazetteer::biggestNamed_data()
{
    QTest::addColumn<QString>("name");
    // An empty string stands for no place found.
    QTest::addColumn<QString>("expected");
    QTest::newRow("the biggest of a name") << u"springfield"_s << u"Springfield — Missouri (America/Chicago)"_s;
    QTest::newRow("one place") << u"Tromsø"_s << u"Tromsø — Troms og Finnmark (Europe/Oslo)"_s;
    // The same text would find places through search(), which accepts the beginning of a name;
    // biggestNamed() must not.
    QTest::newRow("the whole name only") << u"Springf"_s << QString();
    QTest::newRow("no such place") << u"Qqxz"_s << QString();
}

void TestGeonamesGazetteer::biggestNamed()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const std::optional<GazetteerPlace> place = m_index.biggestNamed(name);
    QCOMPARE(place ? described({ *place }).first() : QString(), expected);
}

void TestGeonamesGazetteer::translatedNamesAreShownAndBothSearched()
{
    // The helper translates in the language of its environment, as a German desktop session sets it.
    if (!ScopedCLocale("de_DE.UTF-8").active)
        QSKIP("The German locale is not installed.");
    // Kept so that helpers started by later tests see the former setting. If LC_ALL was unset it
    // comes back empty, which locale lookup treats as unset.
    const QByteArray locale = qgetenv("LC_ALL");
    qputenv("LC_ALL", "de_DE.UTF-8");
    qputenv("LANGUAGE", "de");
    // The helper has to run while the German variables are set, so this index is built between
    // setting and restoring them.
    const GazetteerIndex index = GazetteerIndex::build(gazetteer());
    qputenv("LC_ALL", locale);
    qunsetenv("LANGUAGE");

    const QList<GazetteerPlace> byGermanName = index.search(u"münchen"_s, 1);
    // Ends the test if nothing was found, so the calls of first() below never meet an empty list.
    QCOMPARE(byGermanName.size(), 1);
    QCOMPARE(byGermanName.first().name, u"München"_s);
    QCOMPARE(byGermanName.first().division, u"Bayern"_s);
    QCOMPARE(byGermanName.first().country, u"Deutschland"_s);
    // Whole places are compared, so the English query must also return the German name, division
    // and country.
    QCOMPARE(index.search(u"Munich"_s, 1), byGermanName);
    // The German name of a catalogue city is left out with it.
    QVERIFY(index.search(u"münchen"_s, 1, { { u"Munich"_s, u"Europe/Berlin"_s } }).isEmpty());
}

void TestGeonamesGazetteer::aMissingLibraryReadsNothing()
{
    // Starts as true so that the check for false also proves that the reader was called.
    bool read = true;
    const GazetteerReader missing = gazetteer({ u"libgeonames-not-installed.so.0"_s });
    // build() hands back only the index, so the lambda notes the reader's own result on the way
    // and still passes it on.
    const GazetteerIndex index = GazetteerIndex::build([&](const auto &take) { return read = missing(take); });
    QVERIFY(!read);
    QVERIFY(index.isEmpty());
    QVERIFY(index.search(u"Springfield"_s, 5).isEmpty());
    QVERIFY(!index.biggestNamed(u"Springfield"_s));
}

void TestGeonamesGazetteer::aMissingHelperReadsNothing()
{
    // The reader is called directly, without an index, because only its result matters here.
    QVERIFY(!geonamesGazetteer(u"/nonexistent/horalune-places"_s)([](const GazetteerPlace &) {}));
}

QTEST_GUILESS_MAIN(TestGeonamesGazetteer)
#include "tst_geonamesgazetteer.moc"
