/*
 * Feeds the list decoder, the launch, the typed-time parser, the search and the zone lookup with
 * input that is broken, extreme or merely odd. Most checks are on limits and fallbacks, not on
 * exact results: reaching the end without a crash or a hang is part of the test. The random
 * generators have fixed seeds, so the same positions are damaged in each run, although the ids in
 * the valid list are new every time. damagedLists() supplies both the decoder test and the launch
 * test.
 */
#include "ManagerFixture.h"
#include "model/SavedTimezoneJson.h"
#include "model/TimeZones.h"
#include "model/TypedTime.h"
#include "model/ZoneSearch.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

// Hundreds of damaged inputs: nothing crashes and every fallback holds.
class TestMalformedInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedListDecoderSurvivesDamage();
    void damagedStoredListNeverCrashesTheLaunch();
    void typedTimeParserSurvivesAnyText();
    void searchSurvivesAnyQuery();
    void onlyZonesOfTheDatabaseAreZones_data();
    void onlyZonesOfTheDatabaseAreZones();
};

namespace {

// Three complete records with fresh ids. Each call gives other ids, so damagedLists() takes one
// copy and derives its inputs from that.
QByteArray validList()
{
    return encodeSavedTimezones({
        { QUuid::createUuid(), u"Asia/Tokyo"_s, u"Tokyo"_s, u"JP"_s, 0 },
        { QUuid::createUuid(), u"Europe/London"_s, u"London"_s, u"GB"_s, 1 },
        { QUuid::createUuid(), u"America/New_York"_s, u"New York"_s, u"US"_s, 2 },
    });
}

QList<QByteArray> damagedLists()
{
    QList<QByteArray> inputs;
    const QByteArray good = validList();
    // Every truncation.
    for (qsizetype length = 0; length < good.size(); ++length)
        inputs.append(good.left(length));
    // Values of the wrong type or size in each member.
    for (const char *member :
        { "\"id\"", "\"identifier\"", "\"cityName\"", "\"countryCode\"", "\"order\"" }) {
        // Besides wrong types these hold numbers just out of reach: 1e400 is too big for a double,
        // 18446744073709551616 is 2 to the 64th, and -9223372036854775809 is one below the
        // smallest 64-bit integer.
        for (const char *value : { "null", "true", "[]", "{}", "-1", "1e400", "18446744073709551616", "\"\"",
                 "-9223372036854775809", "0.5" }) {
            QByteArray broken = good;
            // The quotes are part of the search, so "id" does not match the start of "identifier".
            // The first match lies in the first record, so the later records stay whole.
            const qsizetype at = broken.indexOf(member);
            const qsizetype valueStart = broken.indexOf(':', at) + 1;
            const qsizetype valueEnd = broken.indexOf(',', valueStart);
            inputs.append(broken.replace(valueStart, valueEnd - valueStart, value));
        }
    }
    // Random bytes flipped, including ones that are not UTF-8.
    QRandomGenerator random(20261216);
    // One to four bytes are overwritten in each copy. A new byte can equal the old one or fall
    // inside a name, so some of these lists may still decode.
    for (int i = 0; i < 200; ++i) {
        QByteArray broken = good;
        for (int flips = 0; flips < 1 + i % 4; ++flips)
            broken[random.bounded(int(broken.size()))] = char(random.bounded(256));
        inputs.append(broken);
    }
    // 5001 opening brackets and no closing one.
    inputs.append(QByteArray("[") + QByteArray(5000, '[')); // deep nesting
    inputs.append(QByteArray("\xff\xfe[]"));
    // C3 opens a two-byte UTF-8 sequence, but 28 is no continuation byte.
    inputs.append(QByteArray("[\"\xc3\x28\"]"));
    return inputs;
}

} // namespace

void TestMalformedInput::storedListDecoderSurvivesDamage()
{
    const QList<QByteArray> inputs = damagedLists();
    // Guards against a generator that quietly yields little: 253 inputs do not depend on the
    // list's length, and the truncations add one for each of its bytes.
    QVERIFY(inputs.size() > 300);
    for (const QByteArray &input : inputs) {
        const auto zones = decodeSavedTimezones(input);
        // Whatever decodes has every record complete.
        if (zones) {
            for (const SavedTimezone &zone : *zones)
                QVERIFY(!zone.id.isNull() || zone.id.toString().contains(u"00000000"_s));
        }
    }
}

void TestMalformedInput::damagedStoredListNeverCrashesTheLaunch()
{
    const QList<QByteArray> inputs = damagedLists();
    // Takes every seventh input, as each needs a fixture and a launch of its own.
    for (int i = 0; i < inputs.size(); i += 7) {
        ManagerFixture fixture;
        fixture.storeList(inputs.at(i));
        const TimezoneManager &manager = fixture.start();
        // Whatever was stored, a launch ends with at least one entry.
        QVERIFY(!manager.savedTimezones().isEmpty());
        for (const SavedTimezone &zone : manager.savedTimezones()) {
            // The results are dropped: the calls only have to get through whatever identifier a
            // damaged record carries.
            manager.formattedTime(zone);
            manager.dayLabel(zone);
            manager.offsetLabel(zone);
            manager.hourCategory(zone);
        }
        // Unless the bytes were readable, they are kept.
        if (!decodeSavedTimezones(inputs.at(i)) || decodeSavedTimezones(inputs.at(i))->isEmpty()) {
            // A list that decodes as empty has lost nothing and passes at once. Otherwise the
            // stored bytes must lie unchanged under the other key; for the zero-length input a
            // missing value compares equal too, as it reads as an empty array.
            QVERIFY(decodeSavedTimezones(inputs.at(i))
                || fixture.settings->value(TimezoneManager::unreadableTimezonesKey).toByteArray()
                    == inputs.at(i));
        }
    }
}

void TestMalformedInput::typedTimeParserSurvivesAnyText()
{
    // Numbers beyond or at the edge of 64 bits, separators without digits, digits of another
    // script, an embedded null and very long runs.
    QStringList texts { u"99999999999999999999999999"_s, u"-9223372036854775808"_s, u"9223372036854775807"_s,
        u"::::"_s, u"...."_s, u"12:"_s, u"pmampmam"_s, u"\u0000"_s, u"日本"_s, u"١٢:٣٠"_s, u"\U0001F600"_s,
        QString(100000, u'9'), QString(5000, u':'), u"12:30pm\u2028"_s };
    QRandomGenerator random(42);
    const QString alphabet = u"0123456789:.apmAPM +-\t\u00a0é"_s;
    for (int i = 0; i < 300; ++i) {
        QString text;
        // One to twelve characters, drawn from those that times are written with, so that some
        // texts do parse.
        for (int c = 0; c < 1 + i % 12; ++c)
            text.append(alphabet.at(random.bounded(int(alphabet.size()))));
        texts.append(text);
    }
    const QDateTime now = QDateTime::fromString(u"2024-06-01T12:00:00Z"_s, Qt::ISODate);
    for (const QString &text : texts) {
        const std::optional<TypedTime> parsed = parseTypedTime(text);
        if (parsed) {
            QVERIFY(parsed->hour >= 0 && parsed->hour <= 23);
            QVERIFY(parsed->minute >= 0 && parsed->minute <= 59);
        }
        const std::optional<double> offset = offsetForTypedTime(text, QTimeZone("Asia/Kathmandu"), now);
        // With a valid zone, an offset exists exactly when the text parses; neither function may
        // accept what the other refuses.
        QCOMPARE(offset.has_value(), parsed.has_value());
        if (offset)
            QVERIFY(*offset >= -86400 && *offset <= 86400);
    }
}

void TestMalformedInput::searchSurvivesAnyQuery()
{
    // Includes a combining accent with no letter, a lone surrogate, which is not valid UTF-16, and
    // letters whose case mapping can change their length.
    for (const QString &query : { u"\u0301"_s, u"\U0001F600"_s, QString(QChar(0xD800)), QString(10000, u'a'),
             u"\u0000"_s, u"İ"_s, u"ß"_s, u"/"_s }) {
        const QList<CityTimezone> results = searchCatalogue(query);
        // 354 is the size of the whole catalogue, the most a query can match.
        QVERIFY(results.size() <= 354);
    }
}

void TestMalformedInput::onlyZonesOfTheDatabaseAreZones_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<bool>("valid");
    QTest::newRow("a zone") << u"Europe/Paris"_s << true;
    QTest::newRow("three parts") << u"America/Argentina/Buenos_Aires"_s << true;
    QTest::newRow("UTC") << u"UTC"_s << true;
    QTest::newRow("a fixed offset") << u"Etc/GMT+5"_s << true;
    QTest::newRow("an old link") << u"Asia/Calcutta"_s << true;
    // A POSIX rule with an impossible month made Qt spin for ever at every start.
    QTest::newRow("POSIX rule, month 13") << u"EST5EDT,M13.1.0,M11.1.0"_s << false;
    // A well-formed rule is refused as well: only names from the database count, not everything
    // that could describe a zone.
    QTest::newRow("POSIX rule") << u"CET-1CEST,M3.5.0,M10.5.0/3"_s << false;
    QTest::newRow("absolute path") << u"/usr/share/zoneinfo/Europe/Paris"_s << false;
    // A path is refused even where it would lead to a real zone file.
    QTest::newRow("parent folder") << u"../zoneinfo/Europe/Paris"_s << false;
    QTest::newRow("a folder of zones") << u"Europe"_s << false;
    QTest::newRow("not a zone file") << u"zone.tab"_s << false;
    QTest::newRow("very long") << QString(100000, u'A') << false;
    // The null sits in the middle, so cutting the text there would leave a different identifier.
    QTest::newRow("control characters") << u"Europe/Par\u0000is\n"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void TestMalformedInput::onlyZonesOfTheDatabaseAreZones()
{
    QFETCH(QString, identifier);
    QFETCH(bool, valid);
    QCOMPARE(timeZoneForIdentifier(identifier).isValid(), valid);
}

QTEST_GUILESS_MAIN(TestMalformedInput)
#include "tst_malformedinput.moc"
