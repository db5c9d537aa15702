/*
 * Checks the texts shown for a zone: its time, its day when that differs from the local one, and
 * its distance from local time. The tables call displayDate, hoursMinutesFormat and
 * ZoneLabelFormatter directly with fixed instants, locales and zones, so the results do not hang
 * on the machine's settings. The last two tests go through a TimezoneManager instead, where the
 * clock and the slider offset together give the instant that the labels describe.
 */
#include "ManagerFixture.h"
#include "model/ZoneLabels.h"
#include "ScopedCLocale.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

class TestZoneLabels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void displayDate_data();
    void displayDate();
    void hoursMinutesFormat_data();
    void hoursMinutesFormat();
    void formattedTime_data();
    void formattedTime();
    void dayLabel_data();
    void dayLabel();
    void offsetLabel_data();
    void offsetLabel();
    void offsetFollowsDaylightSavingAtTheDisplayedInstant();
    void unknownIdentifierFallsBack();
};

void TestZoneLabels::displayDate_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<double>("offset");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime clock = QDateTime::fromString(u"2024-01-01T10:07:30.250Z"_s, Qt::ISODateWithMs);
    // Offset 0 skips the rounding, so even the milliseconds survive.
    QTest::newRow("no offset: the clock itself") << clock << 0.0 << clock;
    QTest::newRow("an hour: from the rounded base")
        << clock << 3600.0 << QDateTime::fromString(u"2024-01-01T11:10:00Z"_s, Qt::ISODate);
    // The base is rounded before the offset is added: 10:07:30.250 becomes 10:10, then goes back a
    // day.
    QTest::newRow("negative") << clock << -86400.0
                              << QDateTime::fromString(u"2023-12-31T10:10:00Z"_s, Qt::ISODate);
    // 10:05 is 2840172.5 ten-minute steps from the epoch: ties go to the even step (10:00).
    QTest::newRow("tie to even, down") << QDateTime::fromString(u"2024-01-01T10:05:00Z"_s,
        Qt::ISODate) << 600.0 << QDateTime::fromString(u"2024-01-01T10:10:00Z"_s, Qt::ISODate);
    // 10:15 is step 2840173.5, which goes up to the even 2840174, or 10:20; ten minutes more give
    // 10:30.
    QTest::newRow("tie to even, up") << QDateTime::fromString(u"2024-01-01T10:15:00Z"_s, Qt::ISODate) << 600.0
                                     << QDateTime::fromString(u"2024-01-01T10:30:00Z"_s, Qt::ISODate);
    // 10:04:59 is just under half a step and rounds down to 10:00; the half second is then added
    // without being cut off.
    QTest::newRow("fraction of a second kept") << QDateTime::fromString(u"2024-01-01T10:04:59Z"_s,
        Qt::ISODate) << 0.5 << QDateTime::fromString(u"2024-01-01T10:00:00.500Z"_s, Qt::ISODateWithMs);
}

void TestZoneLabels::displayDate()
{
    QFETCH(QDateTime, now);
    QFETCH(double, offset);
    QFETCH(QDateTime, expected);
    // The leading :: is needed because the slot of the same name hides the free function inside
    // the class.
    QCOMPARE(::displayDate(now, offset), expected);
}

void TestZoneLabels::hoursMinutesFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    // Seconds go together with the separator in front of them, or "HH:mm:" would be left.
    QTest::newRow("C") << u"HH:mm:ss"_s << u"HH:mm"_s;
    QTest::newRow("12-hour with seconds") << u"h:mm:ss AP"_s << u"h:mm AP"_s;
    QTest::newRow("milliseconds") << u"HH.mm.ss.zzz"_s << u"HH.mm"_s;
    QTest::newRow("no seconds") << u"h:mm AP"_s << u"h:mm AP"_s;
}

void TestZoneLabels::hoursMinutesFormat()
{
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(::hoursMinutesFormat(format), expected);
}

void TestZoneLabels::formattedTime_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<HourCycle>("cycle");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("expected");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    // Shortens the rows that leave the hour cycle to the locale.
    const auto locale = HourCycle::locale;
    QTest::newRow("12-hour locale") << us << locale << u"Europe/Paris"_s << u"9:41\u202fAM"_s;
    QTest::newRow("24-hour locale") << german << locale << u"Asia/Tokyo"_s << u"17:41"_s;
    // The C locale's own short format has seconds, so this row depends on their removal.
    QTest::newRow("C locale: no seconds") << QLocale::c() << locale << u"America/New_York"_s << u"03:41"_s;
    QTest::newRow("half-hour zone") << QLocale::c() << locale << u"Asia/Kolkata"_s << u"14:11"_s;
    QTest::newRow("unknown") << us << locale << u"Nowhere/Atlantis"_s << u"--:--"_s;
    // The desktop's 12/24-hour choice: only the hour cycle changes.
    QTest::newRow("en_US, 24 hours") << us << HourCycle::twentyFourHour << u"Europe/Paris"_s << u"09:41"_s;
    QTest::newRow("en_US, 24 hours, evening") << us << HourCycle::twentyFourHour << u"Asia/Tokyo"_s << u"17:41"_s;
    QTest::newRow("en_US, 12 hours") << us << HourCycle::twelveHour << u"Asia/Tokyo"_s << u"5:41\u202fPM"_s;
    // The marker's text still comes from the locale: pm here, PM for en_US.
    QTest::newRow("en_GB, 12 hours") << uk << HourCycle::twelveHour << u"Asia/Tokyo"_s << u"5:41\u202fpm"_s;
    QTest::newRow("en_GB, 24 hours") << uk << HourCycle::twentyFourHour << u"Europe/Paris"_s << u"09:41"_s;
    QTest::newRow("de_DE, 12 hours") << german << HourCycle::twelveHour << u"Asia/Tokyo"_s << u"5:41\u202fPM"_s;
    QTest::newRow("ja_JP, 24 hours") << japanese << HourCycle::twentyFourHour << u"Asia/Tokyo"_s << u"17:41"_s;
    // The Japanese marker also follows the digits, as in the other 12-hour rows.
    QTest::newRow("ja_JP, 12 hours") << japanese << HourCycle::twelveHour << u"Asia/Tokyo"_s
                                     << u"5:41\u202f午後"_s;
}

void TestZoneLabels::formattedTime()
{
    QFETCH(QLocale, locale);
    QFETCH(HourCycle, cycle);
    QFETCH(QString, identifier);
    QFETCH(QString, expected);
    // 08:41:30 UTC is 09:41 in Paris, 17:41 in Tokyo and 14:11 in Kolkata. The 30 seconds are cut
    // off, not rounded up to minute 42.
    const QDateTime instant = QDateTime::fromString(u"2024-01-15T08:41:30Z"_s, Qt::ISODate);
    QString text = ZoneLabelFormatter(locale, cycle).formattedTime(identifier, instant);
    // Locale data differ in the space before AM/PM; the digits and the order are what matters.
    text.replace(u' ', u'\u202f');
    QCOMPARE(text, expected);
}

void TestZoneLabels::dayLabel_data()
{
    QTest::addColumn<QString>("utc");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("expected");
    // London is on UTC in March before the change; Tokyo is 9 hours ahead.
    QTest::newRow("next day") << u"2024-03-05T20:00:00Z"_s << u"Asia/Tokyo"_s << u"Wed, Mar 6"_s;
    QTest::newRow("same day") << u"2024-03-05T10:00:00Z"_s << u"Asia/Tokyo"_s << QString();
    // 02:00 UTC on Tuesday is 18:00 on Monday in Los Angeles, at -8.
    QTest::newRow("previous day") << u"2024-03-05T02:00:00Z"_s << u"America/Los_Angeles"_s << u"Mon, Mar 4"_s;
    QTest::newRow("own zone") << u"2024-03-05T23:59:00Z"_s << u"Europe/London"_s << QString();
    // An unknown zone has no date to compare, so it gets no label.
    QTest::newRow("unknown") << u"2024-03-05T20:00:00Z"_s << u"Nowhere/Atlantis"_s << QString();
}

void TestZoneLabels::dayLabel()
{
    QFETCH(QString, utc);
    QFETCH(QString, identifier);
    QFETCH(QString, expected);
    const ZoneLabelFormatter labels(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::optional<QString> label
        = labels.dayLabel(identifier, QDateTime::fromString(utc, Qt::ISODate), QTimeZone("Europe/London"));
    QCOMPARE(label.value_or(QString()), expected);
    // Checked apart from the text, because value_or makes a missing label and an empty one look
    // alike. Without a day to show, the optional itself has to be empty.
    QCOMPARE(label.has_value(), !expected.isEmpty());
}

void TestZoneLabels::offsetLabel_data()
{
    QTest::addColumn<QByteArray>("local");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("expected");
    // Equal offsets give words instead of "+0h", even when the zones have different names.
    QTest::newRow("same") << QByteArray("UTC") << u"Africa/Abidjan"_s << u"Same time"_s;
    // Whole hours carry no decimal; other differences get exactly one.
    QTest::newRow("whole hours ahead") << QByteArray("UTC") << u"Asia/Karachi"_s << u"+5h"_s;
    QTest::newRow("whole hours behind") << QByteArray("UTC") << u"America/Los_Angeles"_s << u"-8h"_s;
    QTest::newRow("half hour") << QByteArray("UTC") << u"Asia/Kolkata"_s << u"+5.5h"_s;
    // 5:45 is 5.75 hours, a tie between 5.7 and 5.8 that goes to the even digit 8.
    QTest::newRow("three quarters") << QByteArray("UTC") << u"Asia/Kathmandu"_s << u"+5.8h"_s;
    QTest::newRow("half hour behind") << QByteArray("UTC") << u"America/St_Johns"_s << u"-3.5h"_s;
    QTest::newRow("from a half-hour local zone") << QByteArray("Asia/Kolkata") << u"UTC"_s << u"-5.5h"_s;
    // In January Paris is at +1 and Chatham at +13:45, its summer time: 12.75 hours, written as
    // 12.8.
    QTest::newRow("Chatham from Paris") << QByteArray("Europe/Paris") << u"Pacific/Chatham"_s << u"+12.8h"_s;
    // Exact quarter-hour ties round as "%.1f" does: half to even on the binary value.
    QTest::newRow("Kathmandu from Kolkata") << QByteArray("Asia/Kolkata") << u"Asia/Kathmandu"_s << u"+0.2h"_s;
    // The sign does not change the rounding: -0.25 becomes -0.2, the mirror of the row above.
    QTest::newRow("Kolkata from Kathmandu") << QByteArray("Asia/Kathmandu") << u"Asia/Kolkata"_s << u"-0.2h"_s;
    // 0.75 goes up to 0.8 while 0.25 goes down to 0.2: quarters are exact in binary, so these are
    // true ties and the even digit wins.
    QTest::newRow("Chatham from Auckland") << QByteArray("Pacific/Auckland") << u"Pacific/Chatham"_s << u"+0.8h"_s;
    QTest::newRow("Eucla from Perth") << QByteArray("Australia/Perth") << u"Australia/Eucla"_s << u"+0.8h"_s;
    QTest::newRow("Kathmandu from Tehran") << QByteArray("Asia/Tehran") << u"Asia/Kathmandu"_s << u"+2.2h"_s;
    QTest::newRow("Kathmandu from Kabul") << QByteArray("Asia/Kabul") << u"Asia/Kathmandu"_s << u"+1.2h"_s;
    // Lord Howe is at +11 in January and Eucla at +8:45, which leaves 2.25 hours.
    QTest::newRow("Lord Howe from Eucla") << QByteArray("Australia/Eucla") << u"Australia/Lord_Howe"_s << u"+2.2h"_s;
}

void TestZoneLabels::offsetLabel()
{
    QFETCH(QByteArray, local);
    QFETCH(QString, identifier);
    QFETCH(QString, expected);
    // A fixed January date settles which zones are on summer time, and the expected values rely on
    // it.
    const QDateTime january = QDateTime::fromString(u"2024-01-15T12:00:00Z"_s, Qt::ISODate);
    QCOMPARE(ZoneLabelFormatter::offsetLabel(identifier, january, QTimeZone(local)), expected);
    // Whatever the C library's locale: a German one writes "5,5" with printf.
    const ScopedCLocale german("de_DE.UTF-8");
    // Without this check a missing locale would leave the second comparison testing nothing new.
    QVERIFY2(german.active, "the de_DE.UTF-8 locale is missing (scripts/install-deps makes it)");
    QCOMPARE(ZoneLabelFormatter::offsetLabel(identifier, january, QTimeZone(local)), expected);
}

void TestZoneLabels::offsetFollowsDaylightSavingAtTheDisplayedInstant()
{
    ManagerFixture fixture;
    // Paris moves to summer time on 31 March 2024 at 01:00 UTC; Tokyo has none.
    fixture.clock.setNow(QDateTime::fromString(u"2024-03-30T12:00:00Z"_s, Qt::ISODate));
    TimezoneManager &manager = fixture.start();
    const SavedTimezone tokyo = savedZone("Asia/Tokyo");
    // Paris is at +1 and Tokyo at +9.
    QCOMPARE(manager.offsetLabel(tokyo), u"+8h"_s);
    // Noon is already on a ten-minute step, so 12 hours lead to 00:00 UTC on the 31st, an hour
    // before the change.
    manager.setSliderOffset(12 * 3600.0);
    QCOMPARE(manager.offsetLabel(tokyo), u"+8h"_s);
    // 14 hours lead to 02:00 UTC, after the change: Paris is then at +2 and Tokyo is 7 hours
    // ahead, though the clock has not moved.
    manager.setSliderOffset(14 * 3600.0);
    QCOMPARE(manager.offsetLabel(tokyo), u"+7h"_s);
    // The first saved zone is compared with a local zone at the same offset, and both are taken at
    // the shifted instant, so the change leaves no difference between them.
    QCOMPARE(manager.offsetLabel(manager.savedTimezones().first()), u"Same time"_s);
}

void TestZoneLabels::unknownIdentifierFallsBack()
{
    ManagerFixture fixture;
    TimezoneManager &manager = fixture.start();
    // Besides a made-up name these are an empty id, a file path, a real zone with a stray slash
    // and a UTC offset far out of range. All have to end in the same fallback.
    for (const char *identifier : { "Nowhere/Atlantis", "", "../../etc/passwd", "Europe/Paris/", "UTC+99" }) {
        const SavedTimezone unknown = savedZone(identifier);
        QCOMPARE(manager.formattedTime(unknown), u"--:--"_s);
        // No label at all is expected here, while the offset below is an empty string.
        QVERIFY(!manager.dayLabel(unknown));
        QCOMPARE(manager.offsetLabel(unknown), QString());
        // The category has no empty value to return, so an unknown zone counts as sleeping.
        QCOMPARE(manager.hourCategory(unknown), HourCategory::sleeping);
    }
}

QTEST_GUILESS_MAIN(TestZoneLabels)
#include "tst_zonelabels.moc"
