/*
 * Checks how the list of saved cities is encoded, decoded, filled at launch and changed, from
 * single JSON records up to the settings file. The first tests call the flag function, the encoder
 * and the decoder directly. The others put raw bytes into a ManagerFixture, start a manager on
 * them and compare its list with what it stored. There the order of calls matters: clock, locale
 * and stored list must be set before start(), which reads them, and restart() plays the next
 * launch.
 */
#include "ManagerFixture.h"
#include "model/SettingsFile.h"
#include "model/CityCatalogue.h"
#include "model/Flag.h"
#include "model/SavedTimezoneJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds one element of the stored array as text, without escaping anything. Tests can therefore
// pass JSON escapes in a name or an id that is not valid, which the encoder would not write. The
// country code is the same in each record.
QByteArray record(const char *id, const char *identifier, const char *city, qint64 order)
{
    return QStringLiteral(R"({"id":"%1","identifier":"%2","cityName":"%3","countryCode":"XX","order":%4})")
        .arg(QLatin1String(id), QLatin1String(identifier), QLatin1String(city))
        .arg(order)
        .toUtf8();
}

QStringList cityNames(const QList<SavedTimezone> &zones)
{
    QStringList names;
    for (const SavedTimezone &zone : zones)
        names.append(zone.cityName);
    return names;
}

// Kept apart from the names so that a test can tell a list that was merely sorted from one that
// was renumbered.
QList<qint64> orders(const QList<SavedTimezone> &zones)
{
    QList<qint64> values;
    for (const SavedTimezone &zone : zones)
        values.append(zone.order);
    return values;
}

const char *const uuidA = "6F1C3A2E-0B5D-4C8E-9A7F-1D2E3F405162";
const char *const uuidB = "7A2B4C6D-8E0F-4A1B-9C3D-5E7F9A1B3C5D";
// In lower case on purpose: the encoder has to write it in upper case.
const char *const uuidC = "aabbccdd-eeff-4011-8233-445566778899";

} // namespace

class TestSavedTimezones : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void flag_data();
    void flag();
    void encodesTheStoredForm();
    void namesFromTheFileAreShownAsTheUsersOwnAre_data();
    void namesFromTheFileAreShownAsTheUsersOwnAre();
    void decodeSortsStablyByOrder();
    void decodeRejectsWholeDocument_data();
    void decodeRejectsWholeDocument();

    void firstLaunchAddsTheLocalZone_data();
    void firstLaunchAddsTheLocalZone();
    void storedEmptyListGetsTheLocalEntry();
    void addNumbersAfterTheListLength();
    void removeRenumbersAndSaves();
    void removingEveryZoneLeavesOnlyTheLocalEntryAfterRestart();
    void unknownIdentifierIsKept();
    void unreadableListIsKeptBeforeStartingAfresh();
    void aStrayByteOrGarbageCostsOnlyItsLine();
};

void TestSavedTimezones::flag_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("flag");
    // Each letter moves to the regional indicators, which begin at U+1F1E6 for A. U is 20 letters
    // further, giving U+1F1FA, and S is 18 further, giving U+1F1F8.
    QTest::newRow("US") << u"US"_s << u"\U0001F1FA\U0001F1F8"_s;
    QTest::newRow("UN") << u"UN"_s << u"\U0001F1FA\U0001F1F3"_s;
    QTest::newRow("lower case") << u"fr"_s << u"\U0001F1EB\U0001F1F7"_s;
    QTest::newRow("empty") << QString() << QString();
    // A scalar that would move past U+10FFFF is dropped, the rest stays.
    QTest::newRow("beyond unicode") << u"A\U0010FFFF"_s << u"\U0001F1E6"_s;
}

void TestSavedTimezones::flag()
{
    QFETCH(QString, code);
    QFETCH(QString, flag);
    QCOMPARE(flagEmoji(code), flag);
    // The record's own flag() has to agree with the free function. The extra parentheses keep the
    // commas in the braces from splitting the macro's arguments.
    QCOMPARE((SavedTimezone { QUuid(), {}, {}, code, 0 }.flag()), flag);
}

void TestSavedTimezones::encodesTheStoredForm()
{
    // Quotation marks and letters beyond ASCII in the name show that the text is escaped and
    // encoded properly.
    const SavedTimezone zone { QUuid::fromString(QLatin1String(uuidC)), u"Asia/Tokyo"_s, u"Tōkyō \"east\""_s,
        u"JP"_s, 7 };
    // Parsed instead of compared byte by byte, so spacing and the order of members do not matter.
    const QJsonDocument document = QJsonDocument::fromJson(encodeSavedTimezones({ zone }));
    QVERIFY(document.isArray());
    const QJsonObject object = document.array().at(0).toObject();
    // keys() comes sorted, and comparing the whole list catches an extra member as well as a
    // lacking one.
    QCOMPARE(object.keys(),
        (QStringList { u"cityName"_s, u"countryCode"_s, u"id"_s, u"identifier"_s, u"order"_s }));
    QCOMPARE(object.value(u"id"_s).toString(), QString::fromLatin1(uuidC).toUpper());
    QCOMPARE(object.value(u"order"_s).toInteger(), 7);
    QCOMPARE(decodeSavedTimezones(encodeSavedTimezones({ zone })), QList<SavedTimezone> { zone });
}

void TestSavedTimezones::namesFromTheFileAreShownAsTheUsersOwnAre_data()
{
    QTest::addColumn<QString>("stored"); // as it stands in the file's JSON
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("shown");
    // The doubled backslash leaves the escape in the JSON, so it is the decoder's parser that
    // makes the character out of it.
    QTest::newRow("a right-to-left override") << u"Lima \\u202eamiL"_s << u"America/Lima"_s << u"Lima amiL"_s;
    // The escape character turns into a space, and the harmless rest of its sequence, "[2J", stays
    // as text. The two controls at the end disappear.
    QTest::newRow("escape, bell and NUL") << u"Li\\u001b[2Jma\\u0007\\u0000"_s << u"America/Lima"_s << u"Li [2Jma"_s;
    QTest::newRow("a line break") << u"Lima\\nHQ"_s << u"America/Lima"_s << u"Lima HQ"_s;
    // Half of a surrogate pair is dropped without leaving a space.
    QTest::newRow("a lone half of a character") << u"Li\\ud83dma"_s << u"America/Lima"_s << u"Lima"_s;
    // Both characters are invisible, so the cleaned name is empty. The last part of the zone
    // identifier takes its place, with the underscore as a space.
    QTest::newRow("nothing shown takes the zone's name") << u"\\u202e\\u200b"_s << u"America/Sao_Paulo"_s << u"Sao Paulo"_s;
    // The emoji takes two UTF-16 units, which makes 65 in all. A cut after 64 would leave half of
    // it, so the whole emoji goes and 63 letters stay.
    QTest::newRow("a long name is cut on a whole character")
        << QString(63, u'a') + u"\\ud83d\\ude00"_s << u"America/Lima"_s << QString(63, u'a');
}

// A settings file written elsewhere (a script, another machine) may hold any text in a city's name.
void TestSavedTimezones::namesFromTheFileAreShownAsTheUsersOwnAre()
{
    QFETCH(QString, stored);
    QFETCH(QString, identifier);
    QFETCH(QString, shown);
    const QByteArray json = "[" + record(uuidA, identifier.toLatin1(), stored.toLatin1(), 0) + "]";
    const auto zones = decodeSavedTimezones(json);
    QVERIFY(zones);
    QCOMPARE(cityNames(*zones), QStringList { shown });
    // Cleaning applies to the name; the identifier comes through as stored.
    QCOMPARE(zones->first().identifier, identifier);
}

void TestSavedTimezones::decodeSortsStablyByOrder()
{
    // Two records share order 1, and "one" stands before "second one" in the file, so it has to
    // stay first. They also show that an id used twice, here uuidA, does not make the list
    // unreadable.
    const QByteArray json = "[" + record(uuidA, "A/A", "two", 2) + "," + record(uuidB, "B/B", "zero", 0) + ","
        + record(uuidC, "C/C", "one", 1) + "," + record(uuidA, "D/D", "second one", 1) + "]";
    const auto zones = decodeSavedTimezones(json);
    QVERIFY(zones);
    QCOMPARE(cityNames(*zones), (QStringList { u"zero"_s, u"one"_s, u"second one"_s, u"two"_s }));
    // Orders stay as stored: no renumbering on load.
    QCOMPARE(orders(*zones), (QList<qint64> { 0, 1, 1, 2 }));
}

void TestSavedTimezones::decodeRejectsWholeDocument_data()
{
    QTest::addColumn<QByteArray>("json");
    // Valid as an element, so each row built from such a record fails for its one change alone.
    const QByteArray good = record(uuidA, "Europe/Paris", "Paris", 0);
    QTest::newRow("not json") << QByteArray("not json");
    // The same valid record without the brackets around it.
    QTest::newRow("object, not array") << good;
    // The country code is left out.
    QTest::newRow("missing member") << QByteArray(
        R"([{"id":"6F1C3A2E-0B5D-4C8E-9A7F-1D2E3F405162","identifier":"X","cityName":"X","order":0}])");
    QTest::newRow("order as string") << "["
            + record(uuidA, "X", "X", 0).replace("\"order\":0", "\"order\":\"0\"") + "]";
    QTest::newRow("order fraction") << "["
            + record(uuidA, "X", "X", 0).replace("\"order\":0", "\"order\":1.5") + "]";
    // A whole number, but far beyond what a 64-bit integer holds.
    QTest::newRow("order too big") << "["
            + record(uuidA, "X", "X", 0).replace("\"order\":0", "\"order\":1e30") + "]";
    QTest::newRow("id not a uuid") << "[" + record("not-a-uuid", "X", "X", 0) + "]";
    QTest::newRow("id with braces") << "[" + record("{6F1C3A2E-0B5D-4C8E-9A7F-1D2E3F40516}", "X", "X", 0)
            + "]";
    // Decoding is all or nothing: the good record is not rescued from a list with a bad one. The
    // manager relies on this to notice damage and keep the original bytes.
    QTest::newRow("one bad element among good ones") << "[" + record(uuidA, "X", "X", 0) + ",42]";
    QTest::newRow("city as number") << QByteArray(
        R"([{"id":"6F1C3A2E-0B5D-4C8E-9A7F-1D2E3F405162","identifier":"X","cityName":5,"countryCode":"US","order":0}])");
}

void TestSavedTimezones::decodeRejectsWholeDocument()
{
    QFETCH(QByteArray, json);
    // No value is something else than an empty list, which is a valid result.
    QVERIFY(!decodeSavedTimezones(json));
}

void TestSavedTimezones::firstLaunchAddsTheLocalZone_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("code");
    QTest::newRow("catalogue zone") << QByteArray("Europe/Paris") << u"Paris"_s << u"FR"_s;
    // When several catalogue cities share the zone, the first one gives both name and country.
    QTest::newRow("first entry wins") << QByteArray("Asia/Kolkata") << u"Mumbai"_s << u"IN"_s;
    // Without a catalogue entry the name comes from the identifier and the country from the region
    // of the fixture's locale, here US.
    QTest::newRow("not in catalogue: locale region") << QByteArray("Etc/GMT+3") << u"GMT+3"_s << u"US"_s;
    // The name is what follows the last slash, not the first. The country is again the locale's
    // and not derived from the zone.
    QTest::newRow("underscores become spaces")
        << QByteArray("America/Argentina/Cordoba") << u"Cordoba"_s << u"US"_s;
    // Without a slash the whole identifier serves as the name.
    QTest::newRow("no slash") << QByteArray("Japan") << u"Japan"_s << u"US"_s;
}

void TestSavedTimezones::firstLaunchAddsTheLocalZone()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, city);
    QFETCH(QString, code);
    ManagerFixture fixture;
    // Set before start(), which is when the missing list is filled in.
    fixture.clock.setZoneId(zone);
    const TimezoneManager &manager = fixture.start();
    QCOMPARE(manager.savedTimezones().size(), 1);
    const SavedTimezone local = manager.savedTimezones().first();
    QCOMPARE(local.identifier, QString::fromUtf8(zone));
    QCOMPARE(local.cityName, city);
    QCOMPARE(local.countryCode, code);
    QCOMPARE(local.order, 0);
    // Saved at once.
    QCOMPARE(decodeSavedTimezones(fixture.settings->value(TimezoneManager::userDefaultsKey).toByteArray()),
        manager.savedTimezones());
}

void TestSavedTimezones::storedEmptyListGetsTheLocalEntry()
{
    ManagerFixture fixture;
    fixture.locale = QLocale(QLocale::C);
    fixture.clock.setZoneId("Etc/GMT-5");
    // A readable list that happens to be empty. It gets the local entry like a first launch, but
    // nothing has to be kept aside.
    fixture.storeList("[]");
    const TimezoneManager &manager = fixture.start();
    QCOMPARE(cityNames(manager.savedTimezones()), QStringList { u"GMT-5"_s });
    // The C locale has no region.
    QCOMPARE(manager.savedTimezones().first().countryCode, u"UN"_s);
    QVERIFY(!fixture.settings->contains(TimezoneManager::unreadableTimezonesKey));
}

void TestSavedTimezones::addNumbersAfterTheListLength()
{
    ManagerFixture fixture;
    // The orders have a gap and run against the file's sequence: Tokyo has 5, London 0.
    fixture.storeList("[" + record(uuidA, "Asia/Tokyo", "Tokyo", 5) + ","
        + record(uuidB, "Europe/London", "London", 0) + "]");
    TimezoneManager &manager = fixture.start();
    QCOMPARE(cityNames(manager.savedTimezones()), (QStringList { u"London"_s, u"Tokyo"_s }));

    // The test relies on the catalogue having Lima; the result of the search is used directly.
    const CityTimezone lima = *std::find_if(cityCatalogue().cbegin(), cityCatalogue().cend(),
        [](const CityTimezone &c) { return c.city == u"Lima"_s; });
    // Set so that the check below can see adding a city clear the query.
    manager.setSearchQuery(u"lim"_s);
    manager.addTimezone(lima);
    // The new order is the length of the list before adding, 2, and not the highest order plus
    // one, 6.
    QCOMPARE(manager.savedTimezones().last().order, 2);
    QCOMPARE(manager.savedTimezones().last().identifier, u"America/Lima"_s);
    QCOMPARE(manager.savedTimezones().last().countryCode, u"PE"_s);
    QCOMPARE(manager.searchQuery(), QString());

    // After a restart the new record sorts between the two older ones.
    const TimezoneManager &restarted = fixture.restart();
    // The stored orders are now 0, 2 and 5, so the city that was added last comes up in the
    // middle.
    QCOMPARE(cityNames(restarted.savedTimezones()), (QStringList { u"London"_s, u"Lima"_s, u"Tokyo"_s }));
}

void TestSavedTimezones::removeRenumbersAndSaves()
{
    ManagerFixture fixture;
    fixture.storeList("[" + record(uuidA, "Asia/Tokyo", "Tokyo", 0) + ","
        + record(uuidB, "Europe/London", "London", 1) + "," + record(uuidC, "Europe/Paris", "Paris", 2)
        + "]");
    TimezoneManager &manager = fixture.start();
    QSignalSpy changed(&manager, &TimezoneManager::savedTimezonesChanged);
    manager.removeTimezone(QUuid::fromString(QLatin1String(uuidB)));
    QVERIFY(!changed.isEmpty());
    QCOMPARE(cityNames(manager.savedTimezones()), (QStringList { u"Tokyo"_s, u"Paris"_s }));
    // Paris moves from 2 to 1, which closes the gap London left. Adding numbers by length, so
    // gapless orders keep the next new city at the end.
    QCOMPARE(orders(manager.savedTimezones()), (QList<qint64> { 0, 1 }));

    // Writes out what is pending, so that the separate reader below finds it in the file.
    QVERIFY(fixture.settings->sync());
    QSettings reread(fixture.settingsPath(), QSettings::IniFormat);
    QCOMPARE(decodeSavedTimezones(reread.value(TimezoneManager::userDefaultsKey).toByteArray()),
        manager.savedTimezones());
}

void TestSavedTimezones::removingEveryZoneLeavesOnlyTheLocalEntryAfterRestart()
{
    ManagerFixture fixture;
    fixture.storeList("[" + record(uuidA, "Asia/Tokyo", "Tokyo", 0) + ","
        + record(uuidB, "Europe/London", "London", 1) + "]");
    TimezoneManager &manager = fixture.start();
    manager.removeTimezone(QUuid::fromString(QLatin1String(uuidA)));
    manager.removeTimezone(QUuid::fromString(QLatin1String(uuidB)));
    // The running manager accepts an empty list; the local entry is put in at launch, not at
    // removal.
    QVERIFY(manager.savedTimezones().isEmpty());
    // Paris is the city of the fixture's default zone.
    QCOMPARE(cityNames(fixture.restart().savedTimezones()), QStringList { u"Paris"_s });
}

void TestSavedTimezones::unknownIdentifierIsKept()
{
    ManagerFixture fixture;
    // The zone is in no database, yet the user's entry must not disappear because of that.
    fixture.storeList("[" + record(uuidA, "Mars/Olympus_Mons", "Olympus", 0) + "]");
    const TimezoneManager &manager = fixture.start();
    QCOMPARE(cityNames(manager.savedTimezones()), QStringList { u"Olympus"_s });
}

void TestSavedTimezones::unreadableListIsKeptBeforeStartingAfresh()
{
    ManagerFixture fixture;
    // A list that was fine but for one damaged record, and a byte that is not UTF-8.
    const QByteArray damaged = "[" + record(uuidA, "Asia/Tokyo", "Tokyo", 0) + ","
        + record(uuidB, "Europe/London", "Lon\xff", 1) + ",{\"id\":\"broken\"}]";
    fixture.storeList(damaged);
    // Occupies the place of the kept copy, to see that newer damage takes it over.
    fixture.settings->setValue(TimezoneManager::unreadableTimezonesKey, QByteArray("an older copy"));
    const TimezoneManager &manager = fixture.start();

    // The specified fallback: the local entry alone, saved in place of the damaged value.
    QCOMPARE(cityNames(manager.savedTimezones()), QStringList { u"Paris"_s });
    QVERIFY(fixture.settings->sync());
    QSettings reread(fixture.settingsPath(), QSettings::IniFormat);
    // The list itself is readable again, so the next launch has no damage to deal with.
    QVERIFY(decodeSavedTimezones(reread.value(TimezoneManager::userDefaultsKey).toByteArray()));
    // The damaged bytes survive, replacing the older copy.
    QCOMPARE(reread.value(TimezoneManager::unreadableTimezonesKey).toByteArray(), damaged);

    // Later launches leave the kept copy alone.
    fixture.restart();
    // A new reader after the second launch: the list was readable this time, so there was nothing
    // to copy over the kept bytes.
    QSettings again(fixture.settingsPath(), QSettings::IniFormat);
    QCOMPARE(again.value(TimezoneManager::unreadableTimezonesKey).toByteArray(), damaged);
}

// A file edited by hand: a note with one Latin-1 byte, and garbage after the settings. The list is read.
void TestSavedTimezones::aStrayByteOrGarbageCostsOnlyItsLine()
{
    ManagerFixture fixture;
    const QByteArray list = "[" + record(uuidA, "Asia/Tokyo", "Tokyo", 0) + ","
        + record(uuidB, "Europe/London", "London", 1) + "," + record(uuidC, "America/Lima", "Lima", 2) + "]";
    fixture.storeList(list);
    // The list has to be in the file before the test appends raw bytes behind the store's back.
    fixture.settings->sync();
    {
        // The block closes the file, which writes the bytes out before anything reads them.
        QFile file(fixture.settingsPath());
        QVERIFY(file.open(QIODevice::Append));
        // A hex escape runs on as long as hex digits follow; the r after \xfc ends it, so the note
        // holds one Latin-1 byte.
        file.write("Note=Z\xfcrich office\n\x01\xfe\xff garbage\n");
    }
    // False means that the file was left in place: a few bad bytes do not condemn the settings
    // that can be read.
    QVERIFY(!keepUnreadableSettingsAside(fixture.settingsPath(), QDateTime::currentDateTimeUtc()));
    // Opened anew so that the manager works from the edited file and not from values the earlier
    // store still holds.
    fixture.openSettings();
    const TimezoneManager &manager = fixture.start();
    QCOMPARE(cityNames(manager.savedTimezones()), (QStringList { u"Tokyo"_s, u"London"_s, u"Lima"_s }));
}

// Runs without a GUI application, so the tests need no display.
QTEST_GUILESS_MAIN(TestSavedTimezones)
#include "tst_savedtimezones.moc"
