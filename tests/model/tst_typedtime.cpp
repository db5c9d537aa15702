/*
 * Checks how text typed into a row's time field becomes a time of day, then a slider offset, then
 * a state of the manager. parseTypedTime() gives an hour and minute or nothing;
 * offsetForTypedTime() places that time on the row's current day and returns the offset which
 * displayDate() turns back into an instant. The last tests run the edit itself on a
 * TimezoneManager: beginTimeEdit() opens a row with empty text, then commitTimeEdit() applies the
 * text or leaves the field open, while cancelTimeEdit() closes it.
 */
#include "ManagerFixture.h"
#include "model/TypedTime.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

class TestTypedTime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void grammar_data();
    void grammar();
    void offsetIsCountedFromTheRoundedClock_data();
    void offsetIsCountedFromTheRoundedClock();
    void timeAtADaylightSavingChange_data();
    void timeAtADaylightSavingChange();
    void acceptedTextMovesTheSliderAndClosesTheField();
    void rejectedTextChangesNothing();
    void escapeClosesWithoutChange();
};

void TestTypedTime::grammar_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hour"); // -1: rejected
    QTest::addColumn<int>("minute");
    QTest::newRow("9") << u"9"_s << 9 << 0;
    QTest::newRow("21") << u"21"_s << 21 << 0;
    // A bare 24 is taken as an hour and is out of range, while 25 in the next row is split like
    // longer numbers: 25 / 100 = 0 hours and 25 % 100 = 25 minutes.
    QTest::newRow("24") << u"24"_s << -1 << 0;
    QTest::newRow("25") << u"25"_s << 0 << 25;
    // Three and four digits split the same way: 930 gives 9 and 30. 1260 below gives 12 and 60,
    // and a minute of 60 is rejected, not carried over.
    QTest::newRow("930") << u"930"_s << 9 << 30;
    QTest::newRow("0930") << u"0930"_s << 9 << 30;
    QTest::newRow("1430") << u"1430"_s << 14 << 30;
    QTest::newRow("1260") << u"1260"_s << -1 << 0;
    // The minute is read as a number, not as a decimal fraction: 9:5 is five past nine, and 12.5
    // is 12:05, not half past twelve.
    QTest::newRow("9:5") << u"9:5"_s << 9 << 5;
    QTest::newRow("9.30") << u"9.30"_s << 9 << 30;
    QTest::newRow("12.5") << u"12.5"_s << 12 << 5;
    // The part between the two colons is empty and counts as minute 0, so the 30 behind it is
    // ignored, just like the seconds in the next row.
    QTest::newRow("9::30") << u"9::30"_s << 9 << 0;
    QTest::newRow("9:30:45") << u"9:30:45"_s << 9 << 30;
    QTest::newRow(":30") << u":30"_s << -1 << 0;
    QTest::newRow("9pm") << u"9pm"_s << 21 << 0;
    QTest::newRow("9 pm") << u"9 pm"_s << 21 << 0;
    QTest::newRow("9p") << u"9p"_s << 21 << 0;
    QTest::newRow("9PM") << u"9PM"_s << 21 << 0;
    QTest::newRow("9:30pm") << u"9:30pm"_s << 21 << 30;
    // The digits are split first and the half of the day applied afterwards: 1:30 plus 12 hours is
    // 13:30.
    QTest::newRow("130pm") << u"130pm"_s << 13 << 30;
    // With dots, and with a space before them, as people write them.
    QTest::newRow("9 p.m.") << u"9 p.m."_s << 21 << 0;
    QTest::newRow("9p.m.") << u"9p.m."_s << 21 << 0;
    QTest::newRow("9 P.M.") << u"9 P.M."_s << 21 << 0;
    QTest::newRow("9 p.m") << u"9 p.m"_s << 21 << 0;
    QTest::newRow("9:30 p.m.") << u"9:30 p.m."_s << 21 << 30;
    QTest::newRow("9 a.m.") << u"9 a.m."_s << 9 << 0;
    QTest::newRow("12 a.m.") << u"12 a.m."_s << 0 << 0;
    QTest::newRow("12 p.m.") << u"12 p.m."_s << 12 << 0;
    QTest::newRow("p.m.") << u"p.m."_s << -1 << 0;
    // Twelve is the special case on both sides: 12am becomes hour 0, and 12pm stays 12 instead of
    // becoming 24.
    QTest::newRow("12am") << u"12am"_s << 0 << 0;
    QTest::newRow("12a") << u"12a"_s << 0 << 0;
    QTest::newRow("12pm") << u"12pm"_s << 12 << 0;
    // An hour already past noon is left alone; adding 12 would give 25.
    QTest::newRow("13pm") << u"13pm"_s << 13 << 0;
    QTest::newRow("am9") << u"am9"_s << 9 << 0;
    // Blanks are dropped around the number and before the letters, but not between digits, so this
    // does not become 930.
    QTest::newRow("9 30") << u"9 30"_s << -1 << 0;
    QTest::newRow("noon") << u"noon"_s << -1 << 0;
    QTest::newRow("pm") << u"pm"_s << -1 << 0;
    QTest::newRow("empty") << QString() << -1 << 0;
    // A tab, a no-break space and an em space are all trimmed, not just the plain space.
    QTest::newRow("blanks around") << u"\t\u00a0 9:15\u2003"_s << 9 << 15;
    QTest::newRow("line break is no blank") << u"9\n"_s << -1 << 0;
    QTest::newRow("sign") << u"+9"_s << 9 << 0;
    QTest::newRow("negative") << u"-9"_s << -1 << 0;
    QTest::newRow("negative minute") << u"9:-5"_s << -1 << 0;
    // Twenty nines exceed the largest signed 64-bit number, about 9.2 * 10^18, so the conversion
    // has to fail and must not wrap round to some valid hour.
    QTest::newRow("too big for 64 bits") << u"99999999999999999999"_s << -1 << 0;
    // U+0669 is the Arabic-Indic digit nine; only the digits 0 to 9 are accepted.
    QTest::newRow("non-ASCII digits") << u"\u0669"_s << -1 << 0;
    // With both letters present the p does not add 12 hours: the result is 9, not 21.
    QTest::newRow("letters removed anywhere") << u"p9a"_s << 9 << 0;
}

void TestTypedTime::grammar()
{
    QFETCH(QString, text);
    QFETCH(int, hour);
    QFETCH(int, minute);
    const std::optional<TypedTime> parsed = parseTypedTime(text);
    // An hour of -1 marks a rejected row, and its minute column is not looked at.
    if (hour < 0) {
        QVERIFY(!parsed);
    } else {
        QVERIFY(parsed);
        QCOMPARE(*parsed, (TypedTime { hour, minute }));
    }
}

void TestTypedTime::offsetIsCountedFromTheRoundedClock_data()
{
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("offset");
    // 15:04 in Tokyo; the base is 15:00.
    QTest::newRow("earlier today") << u"2024-01-15T06:04:00Z"_s << u"Asia/Tokyo"_s << u"9"_s << -21600.0;
    // 23:00 is eight hours after the base of 15:00, and 8 * 3600 = 28800.
    QTest::newRow("later today") << u"2024-01-15T06:04:00Z"_s << u"Asia/Tokyo"_s << u"11pm"_s << 28800.0;
    // Kathmandu is 5:45 ahead of UTC, so the rounded clock of 06:00 UTC reads 11:45 there and
    // 12:15 lies 1800 seconds later. Rounding in local time would give another base.
    QTest::newRow("quarter-hour zone")
        << u"2024-01-15T06:04:00Z"_s << u"Asia/Kathmandu"_s << u"1215"_s << 1800.0;
    // The rounded clock itself, four minutes off the clock: shown, not the clock (which offset 0 shows).
    QTest::newRow("the rounded clock") << u"2024-01-15T06:04:00Z"_s << u"Asia/Tokyo"_s << u"15"_s << 0.0;
    // 23:55 in New York: midnight today lies almost a day back; the base rounds up to the next day.
    QTest::newRow("near a day back") << u"2024-01-16T04:58:00Z"_s << u"America/New_York"_s << u"0"_s
                                     << -86400.0;
}

void TestTypedTime::offsetIsCountedFromTheRoundedClock()
{
    QFETCH(QString, now);
    QFETCH(QString, zone);
    QFETCH(QString, text);
    QFETCH(double, offset);
    const QDateTime clock = QDateTime::fromString(now, Qt::ISODate);
    const std::optional<double> result = offsetForTypedTime(text, QTimeZone(zone.toUtf8()), clock);
    QVERIFY(result);
    // The shown instant lies that far from the rounded clock, and the row shows exactly what was typed.
    QCOMPARE(roundedToTenMinutes(clock).msecsTo(displayDate(clock, *result)) / 1000.0, offset);
    // The distance above does not show that the right day and zone were used, so the wall time is
    // checked as well. For the New York row the base 05:00 UTC is midnight on the 16th, and the
    // typed 0 means midnight on the 15th, a full 86400 seconds back.
    const QTime shown = displayDate(clock, *result).toTimeZone(QTimeZone(zone.toUtf8())).time();
    const TypedTime typed = *parseTypedTime(text);
    QCOMPARE(shown, QTime(typed.hour, typed.minute));
}

void TestTypedTime::timeAtADaylightSavingChange_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("instant");
    // The wall time the row shows afterwards; for a skipped time it differs from the typed text.
    QTest::addColumn<QString>("shown");
    // Skipped times read with the offset before the change, in zones on both sides of the date line.
    QTest::newRow("New York gap") << u"America/New_York"_s << u"2024-03-10T12:00:00Z"_s << u"2:30"_s
                                  << u"2024-03-10T07:30:00Z"_s << u"03:30"_s;
    // 2:30 does not exist that night. Read with the old offset of +10 it is 16:30 UTC, which the
    // new offset of +11 shows as 03:30.
    QTest::newRow("Sydney gap") << u"Australia/Sydney"_s << u"2024-10-06T00:00:00Z"_s << u"2:30"_s
                                << u"2024-10-05T16:30:00Z"_s << u"03:30"_s;
    QTest::newRow("Auckland gap") << u"Pacific/Auckland"_s << u"2024-09-28T22:00:00Z"_s << u"2:30"_s
                                  << u"2024-09-28T14:30:00Z"_s << u"03:30"_s;
    // Chatham changes from +12:45 to +13:45, so 3:00 falls in its gap: 14:15 UTC, shown as 04:00.
    QTest::newRow("Chatham gap") << u"Pacific/Chatham"_s << u"2024-09-28T22:00:00Z"_s << u"3:00"_s
                                 << u"2024-09-28T14:15:00Z"_s << u"04:00"_s;
    // The clock moves by just 30 minutes here, from +10:30 to +11, so code that assumes a whole
    // hour would show 03:15 instead of 02:45.
    QTest::newRow("Lord Howe half-hour gap") << u"Australia/Lord_Howe"_s << u"2024-10-06T00:00:00Z"_s << u"2:15"_s
                                             << u"2024-10-05T15:45:00Z"_s << u"02:45"_s;
    // Repeated times are their first occurrence.
    QTest::newRow("New York overlap") << u"America/New_York"_s << u"2024-11-03T12:00:00Z"_s << u"1:30"_s
                                      << u"2024-11-03T05:30:00Z"_s << u"01:30"_s;
    QTest::newRow("Auckland overlap") << u"Pacific/Auckland"_s << u"2024-04-06T22:00:00Z"_s << u"2:30"_s
                                      << u"2024-04-06T13:30:00Z"_s << u"02:30"_s;
    // 1:45 comes twice, at 14:45 UTC with +11 and at 15:15 UTC with +10:30; the earlier one is
    // expected.
    QTest::newRow("Lord Howe overlap") << u"Australia/Lord_Howe"_s << u"2024-04-06T22:00:00Z"_s << u"1:45"_s
                                       << u"2024-04-06T14:45:00Z"_s << u"01:45"_s;
    // Other times of a change's day keep their own offset.
    QTest::newRow("Auckland after the change") << u"Pacific/Auckland"_s << u"2024-09-28T22:00:00Z"_s << u"9am"_s
                                               << u"2024-09-28T20:00:00Z"_s << u"09:00"_s;
    QTest::newRow("Chatham before the change") << u"Pacific/Chatham"_s << u"2024-09-28T22:00:00Z"_s << u"1am"_s
                                               << u"2024-09-28T12:15:00Z"_s << u"01:00"_s;
}

void TestTypedTime::timeAtADaylightSavingChange()
{
    QFETCH(QString, zone);
    QFETCH(QString, now);
    QFETCH(QString, text);
    QFETCH(QString, instant);
    QFETCH(QString, shown);
    const QTimeZone timeZone(zone.toUtf8());
    const QDateTime clock = QDateTime::fromString(now, Qt::ISODate);
    const std::optional<double> result = offsetForTypedTime(text, timeZone, clock);
    QVERIFY(result);
    const QDateTime target = displayDate(clock, *result);
    // Both occurrences of a repeated time look the same on the wall clock, so only the instant can
    // tell which one was chosen.
    QCOMPARE(target, QDateTime::fromString(instant, Qt::ISODate));
    QCOMPARE(target.toTimeZone(timeZone).time().toString(u"HH:mm"_s), shown);
}

void TestTypedTime::acceptedTextMovesTheSliderAndClosesTheField()
{
    ManagerFixture fixture;
    fixture.clock.setNow(QDateTime::fromString(u"2024-01-15T06:04:00Z"_s, Qt::ISODate));
    TimezoneManager &manager = fixture.start();
    // This entry is never added to the manager's list: committing works from the entry passed in,
    // and its id only marks which row is open.
    const SavedTimezone tokyo { QUuid::createUuid(), u"Asia/Tokyo"_s, u"Tokyo"_s, u"JP"_s, 1 };

    // Text left from before must not appear in a newly opened field, so beginTimeEdit() has to
    // clear it.
    manager.setEditTimeText(u"leftover"_s);
    manager.beginTimeEdit(tokyo.id);
    QCOMPARE(manager.editTimeText(), QString());
    QCOMPARE(manager.editingTimezoneId(), tokyo.id);

    QSignalSpy offsetChanged(&manager, &TimezoneManager::sliderOffsetChanged);
    manager.setEditTimeText(u"9am"_s);
    manager.commitTimeEdit(tokyo);
    // It is 15:04 in Tokyo, the base is 15:00, and 9:00 lies six hours earlier: -6 * 3600 =
    // -21600.
    QCOMPARE(manager.sliderOffset(), -21600.0);
    QVERIFY(manager.sliderOffsetAnimated());
    QCOMPARE(offsetChanged.size(), 1);
    QVERIFY(!manager.editingTimezoneId());
    QVERIFY(manager.formattedTime(tokyo).startsWith(u"9:00"_s));

    // A drag afterwards is not animated.
    manager.setSliderOffset(600);
    QVERIFY(!manager.sliderOffsetAnimated());
}

void TestTypedTime::rejectedTextChangesNothing()
{
    ManagerFixture fixture;
    TimezoneManager &manager = fixture.start();
    const SavedTimezone paris = manager.savedTimezones().first();
    // An offset other than 0 is set first, so that a rejected text which reset the slider would be
    // noticed.
    manager.setSliderOffset(1800);
    manager.beginTimeEdit(paris.id);
    // Three kinds of rejection: no digits, an hour out of range, and a blank between digits. After
    // each the field stays open with the text as typed, so the user can correct it.
    for (const QString &text : { u"noon"_s, u"24"_s, u"9 30"_s }) {
        manager.setEditTimeText(text);
        manager.commitTimeEdit(paris);
        QCOMPARE(manager.sliderOffset(), 1800.0);
        QCOMPARE(manager.editingTimezoneId(), paris.id);
        QCOMPARE(manager.editTimeText(), text);
    }
    // An unknown zone rejects any text.
    QVERIFY(!manager.applyTypedTime(u"9"_s, u"Nowhere/Atlantis"_s));
    QCOMPARE(manager.editingTimezoneId(), paris.id);
}

void TestTypedTime::escapeClosesWithoutChange()
{
    ManagerFixture fixture;
    TimezoneManager &manager = fixture.start();
    const SavedTimezone paris = manager.savedTimezones().first();
    manager.beginTimeEdit(paris.id);
    manager.setEditTimeText(u"9"_s);
    manager.cancelTimeEdit();
    QVERIFY(!manager.editingTimezoneId());
    QCOMPARE(manager.sliderOffset(), 0.0);
    // Cancelling closes the field but leaves the text behind; it is the next beginTimeEdit() that
    // empties it.
    QCOMPARE(manager.editTimeText(), u"9"_s);
    manager.beginTimeEdit(paris.id);
    QCOMPARE(manager.editTimeText(), QString());
}

QTEST_GUILESS_MAIN(TestTypedTime)
#include "tst_typedtime.moc"
