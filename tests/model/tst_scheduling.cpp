/*
 * Checks the scheduling features built on world clocks: finding an hour that suits the chosen
 * cities, announcing clock changes, reading a typed moment, copying the shown times and keeping
 * the user's own city names. Tests of plain functions pass a fixed instant as the present, so
 * their results don't depend on when they run. Tests of the manager build their own ManagerFixture
 * and, where the time matters, set its clock before start(). Slots ending in _data fill the table
 * that Qt Test runs through the slot of the same name, row by row. Offsets are in seconds: 0 shows
 * the clock itself, while one beside it counts from the clock rounded to ten minutes.
 */
#include "LocaleSpaces.h"
#include "ManagerFixture.h"
#include "model/CityNames.h"
#include "model/ClockChange.h"
#include "model/GoodHourFinder.h"
#include "model/MomentParser.h"
#include "model/MomentText.h"
#include "model/TimezoneListModel.h"
#include "model/WorkingHoursBarModel.h"
#include "model/ZoneLabels.h"
#include "model/ZoneSearch.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The text must carry its own offset or a Z. Without one Qt would read it as local time, and the
// result would depend on the machine's zone.
QDateTime utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toUTC();
}

// Appends the cities in the order of the queries. Tests rely on this: the local city, Paris,
// already sits at index 0, so the first query's city is savedTimezones().at(1).
void addCities(TimezoneManager &manager, const QStringList &queries)
{
    // Takes the best match only. first() needs a non-empty list, so a query has to match something
    // in the catalogue.
    for (const QString &query : queries)
        manager.addTimezone(searchCatalogue(query).first());
}

} // namespace

class TestScheduling : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The search starts from the offset in "shown" and goes later for direction 1, earlier for -1.
    // "offset" is where it should land, again counted from the present and not from "shown".
    void findsTheNextGoodHour_data()
    {
        QTest::addColumn<QStringList>("zones");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<double>("shown");
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("found");
        QTest::addColumn<double>("offset");
        QTest::addColumn<bool>("everyoneWorking");

        const QStringList tokyoLondon { u"Asia/Tokyo"_s, u"Europe/London"_s };
        // Noon UTC is 12:00 in London and 21:00 in Tokyo, so the hour they share has passed for
        // this day. The next one starts at 9:00 UTC tomorrow, 21 hours or 75600 seconds ahead.
        const QDateTime noon = utc("2026-12-16T12:00:00Z");
        // Tokyo's and London's working hours meet at 9:00-9:59 UTC.
        QTest::newRow("next, a day ahead") << tokyoLondon << noon << 0.0 << 1 << true << 75600.0 << true;
        // Going back meets the later half of the shared hour first: 9:30 UTC is 2.5 hours before
        // noon, hence -9000. The 9:00 half hour would be -10800.
        QTest::newRow("previous, the last half hour") << tokyoLondon << noon << 0.0 << -1 << true << -9000.0 << true;
        // Starts on 9:30 UTC, the last shared half hour. 10:00 UTC is 19:00 in Tokyo and no longer
        // counts, so the search has to go on to the next day.
        QTest::newRow("next from the last one") << tokyoLondon << noon << -9000.0 << 1 << true << 75600.0 << true;
        // Midnight UTC is 9:00 in Tokyo, which is already a working hour. The moment being shown
        // doesn't count as a result, so the answer is 9:30, 1800 seconds on.
        QTest::newRow("one city: its next half hour at work") << QStringList { u"Asia/Tokyo"_s }
                                                              << utc("2026-12-16T00:00:00Z") << 0.0 << 1 << true
                                                              << 1800.0 << true;
        // New York starts at 9:00, which is 14:00 UTC in winter: two hours after noon, or 7200
        // seconds, with London at 14:00.
        QTest::newRow("London and New York") << QStringList { u"Europe/London"_s, u"America/New_York"_s } << noon
                                             << 0.0 << 1 << true << 7200.0 << true;
        // New York moved to summer time at 7:00 UTC, London has not yet: they meet from 13:00 UTC.
        QTest::newRow("a change of the clocks in range")
            << QStringList { u"Europe/London"_s, u"America/New_York"_s } << utc("2026-03-08T02:00:00Z") << 0.0 << 1
            << true << 39600.0 << true;
        // Twelve or more hours apart: no common hour, so the nearest with nobody asleep.
        QTest::newRow("no common hour") << QStringList { u"Asia/Tokyo"_s, u"America/New_York"_s } << noon << 0.0 << 1
                                        << true << 1800.0 << false;
        // At 8:57 the clock rounds to 9:00, which offset 0 does not show (it shows 8:57) and the offset
        // beside it does: the next good half hour is 9:00 there, from the clock and back from 9:30.
        QTest::newRow("the rounded present beside the clock") << tokyoLondon << utc("2026-12-16T08:57:00Z") << 0.0
                                                             << 1 << true << 1e-4 << true;
        // Offset 1800 shows 9:30, counted from the rounded 9:00. Going back must give 1e-4 and not
        // 0, because 0 would show 8:57. The tiny offset vanishes in the displayed time but keeps
        // the two states apart.
        QTest::newRow("back to the rounded present") << tokyoLondon << utc("2026-12-16T08:57:00Z") << 1800.0 << -1
                                                     << true << 1e-4 << true;
        // Shown already, it is not found again.
        QTest::newRow("past the rounded present") << tokyoLondon << utc("2026-12-16T08:57:00Z") << 1e-4 << 1 << true
                                                  << 1800.0 << true;
        // Here the clock already stands on a half hour, so 0 itself shows 9:30 and no offset
        // beside it is needed.
        QTest::newRow("the present on the half hour") << tokyoLondon << utc("2026-12-16T09:30:00Z") << 1800.0 << -1
                                                      << true << 0.0 << true;
        // 86400 seconds is the end of the slider's day, so nothing later can be offered even
        // though tomorrow has good hours of its own.
        QTest::newRow("at the end of the range") << tokyoLondon << noon << 86400.0 << 1 << false << 0.0 << false;
        // With nobody to suit, the answer is "none" and not "any hour will do".
        QTest::newRow("no cities") << QStringList() << noon << 0.0 << 1 << false << 0.0 << false;
        // A list holding only zones the database doesn't know ends like an empty list, without a
        // result.
        QTest::newRow("only unknown zones") << QStringList { u"Mars/Olympus"_s } << noon << 0.0 << 1 << false << 0.0
                                            << false;
    }

    // Runs one search and compares the landing point. Days of the week play no part: the row with
    // a change of the clocks lands on Sunday 8 March 2026 and still expects everyone at work.
    void findsTheNextGoodHour()
    {
        QFETCH(QStringList, zones);
        QFETCH(QDateTime, now);
        QFETCH(double, shown);
        QFETCH(int, direction);
        QFETCH(bool, found);
        QFETCH(double, offset);
        QFETCH(bool, everyoneWorking);

        const std::optional<GoodHour> hour = findGoodHour(zones, now, shown, direction);
        QCOMPARE(hour.has_value(), found);
        // Rows without a result leave "offset" and "everyoneWorking" at filler values. Leaving
        // here also keeps the code below from reading an empty optional.
        if (!found)
            return;
        // QCOMPARE compares doubles by relative difference, so an expected 1e-4 is still told
        // apart from 0.
        QCOMPARE(hour->offset, offset);
        QCOMPARE(hour->everyoneWorking, everyoneWorking);
        // A result has to stay within one day either way, since it becomes the slider's offset.
        QVERIFY(std::abs(hour->offset) <= 86400);
        // Always on a whole or half hour.
        QCOMPARE(displayDate(now, hour->offset).toSecsSinceEpoch() % 1800, 0);
    }

    // Covers the step from search to slider: the offset is set, the move is marked as animated,
    // and a notice appears because the best hour is not a working hour for everyone.
    void theManagerMovesAndSaysWhenNoHourSuitsAll()
    {
        ManagerFixture fixture;
        // 12:03 rounds to 12:00, so the 1800 seconds expected below lead to 12:30 UTC and not
        // 12:33. That is 21:30 in Tokyo and 7:30 in New York.
        fixture.clock.setNow(utc("2026-12-16T12:03:00Z"));
        TimezoneManager &manager = fixture.start();
        addCities(manager, { u"tokyo"_s, u"new york"_s });
        manager.scheduling()->showGoodHour(1);
        QCOMPARE(manager.sliderOffset(), 1800.0);
        QVERIFY(manager.sliderOffsetAnimated());
        // The local zone is Paris: 12:30 UTC is 1:30 PM there.
        QCOMPARE(plainSpaces(manager.scheduling()->goodHourNotice()), u"No common working hour: best at 1:30 PM"_s);
        // The notice belongs to the hour that was found. Moving the slider to another offset makes
        // it untrue, so it has to go.
        manager.setSliderOffset(600);
        QVERIFY(manager.scheduling()->goodHourNotice().isEmpty());
    }

    // "from" and "until" bound the search. An invalid "at" marks a row where no change may be
    // found.
    void findsTheNextClockChange_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("until");
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("text");

        QTest::newRow("London, forward") << u"Europe/London"_s << utc("2026-03-22T00:00:00Z")
                                         << utc("2026-03-29T12:00:00Z") << utc("2026-03-29T01:00:00Z")
                                         << u"Clocks go forward 1 h on Sun 29 Mar"_s;
        // The day in the text is the city's own: 16:00 UTC on Saturday 4 April is already 3:00 on
        // Sunday 5 April in Sydney, at UTC+11.
        QTest::newRow("Sydney, back") << u"Australia/Sydney"_s << utc("2026-03-30T00:00:00Z")
                                      << utc("2026-04-06T00:00:00Z") << utc("2026-04-04T16:00:00Z")
                                      << u"Clocks go back 1 h on Sun 5 Apr"_s;
        // Lord Howe moves its clocks by 30 minutes, so the size of a change can't be taken as a
        // whole hour.
        QTest::newRow("Lord Howe, half an hour") << u"Australia/Lord_Howe"_s << utc("2026-03-30T00:00:00Z")
                                                 << utc("2026-04-06T00:00:00Z") << utc("2026-04-04T15:00:00Z")
                                                 << u"Clocks go back 30 min on Sun 5 Apr"_s;
        // The range ends one second before London's change at 1:00 UTC, so that change must not be
        // reported.
        QTest::newRow("just beyond the week") << u"Europe/London"_s << utc("2026-03-22T00:00:00Z")
                                              << utc("2026-03-29T00:59:59Z") << QDateTime() << QString();
        QTest::newRow("Tokyo, none") << u"Asia/Tokyo"_s << utc("2026-03-22T00:00:00Z") << utc("2026-04-22T00:00:00Z")
                                     << QDateTime() << QString();
        // São Paulo gave up summer time in 2019.
        QTest::newRow("São Paulo, abolished") << u"America/Sao_Paulo"_s << utc("2026-10-01T00:00:00Z")
                                              << utc("2026-12-01T00:00:00Z") << QDateTime() << QString();
        // The same zone did change in 2018, at midnight local time, which is 3:00 UTC. Together
        // with the row above this shows that the answer depends on the dates asked about, not on
        // the zone alone.
        QTest::newRow("São Paulo, before") << u"America/Sao_Paulo"_s << utc("2018-11-01T00:00:00Z")
                                           << utc("2018-11-08T00:00:00Z") << utc("2018-11-04T03:00:00Z")
                                           << u"Clocks go forward 1 h on Sun 4 Nov"_s;
        QTest::newRow("unknown zone") << u"Mars/Olympus"_s << utc("2026-03-22T00:00:00Z")
                                      << utc("2026-04-22T00:00:00Z") << QDateTime() << QString();
    }

    void findsTheNextClockChange()
    {
        QFETCH(QString, zone);
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, until);
        QFETCH(QDateTime, at);
        QFETCH(QString, text);

        const std::optional<ClockChange> change = nextClockChange(zone, from, until);
        // Whether a change is expected is read from "at" alone, which saves a separate "found"
        // column.
        QCOMPARE(change.has_value(), at.isValid());
        if (!change)
            return;
        QCOMPARE(change->at, at);
        QCOMPARE(clockChangeText(*change, zone, QLocale(QLocale::English, QLocale::UnitedStates)), text);
    }

    // The rows and the bar announce a change of the clocks; a row shows its city's own name.
    void rowsAndTheBarShowClockChanges()
    {
        ManagerFixture fixture;
        fixture.clock.setNow(utc("2026-03-28T12:00:00Z"));
        TimezoneManager &manager = fixture.start();
        addCities(manager, { u"london"_s, u"tokyo"_s });
        manager.scheduling()->renameTimezone(manager.savedTimezones().at(1).id.toString(), u"Mum"_s);
        TimezoneListModel rows;
        rows.setManager(&manager);
        // Keyed by the name each row displays, so the checks don't depend on the order of the
        // rows.
        QHash<QString, QString> changes;
        for (int i = 0; i < rows.rowCount(); ++i) {
            const QModelIndex index = rows.index(i);
            changes.insert(index.data(TimezoneListModel::CityNameRole).toString(),
                index.data(TimezoneListModel::ClockChangeRole).toString());
        }
        // Paris (the local city) and London both change on Sunday; Tokyo never does.
        QCOMPARE(changes.value(u"Mum"_s), u"Clocks go forward 1 h on Sun 29 Mar"_s);
        QCOMPARE(changes.value(u"Paris"_s), u"Clocks go forward 1 h on Sun 29 Mar"_s);
        QCOMPARE(changes.value(u"Tokyo"_s), QString());

        WorkingHoursBarModel bar;
        bar.setManager(&manager);
        // Paris and London change at the same instant, 1:00 UTC on Sunday, so the bar holds one
        // mark and not two. It lies 13 hours after the clock's noon: 46800 seconds.
        QCOMPARE(bar.clockChanges(), (QList<double> { 46800.0 }));
    }

    // The text starts with the instant in UTC, then has one line per city in the order given.
    // Kathmandu's UTC+5:45 shows that minutes of an offset are kept, while whole hours stand
    // without them.
    void copiesTheShownMoment()
    {
        const ZoneLabelFormatter labels(QLocale(QLocale::English, QLocale::UnitedStates));
        const QList<NamedZone> cities {
            { u"Kathmandu"_s, u"Asia/Kathmandu"_s },
            { u"Paris"_s, u"Europe/Paris"_s },
            { u"Office"_s, u"America/New_York"_s },
        };
        QCOMPARE(momentText(cities, utc("2026-12-16T13:00:00Z"), labels),
            u"2026-12-16T13:00:00Z\n"
            "Kathmandu — Wed 16 Dec, 6:45 PM (UTC+5:45)\n"
            "Paris — Wed 16 Dec, 2:00 PM (UTC+1)\n"
            "Office — Wed 16 Dec, 8:00 AM (UTC-5)"_s);
    }

    // What is copied is what the rows show: their order, their names and the slider's instant.
    void theManagerCopiesWhatThePanelShows()
    {
        ManagerFixture fixture;
        fixture.clock.setNow(utc("2026-12-16T12:03:00Z"));
        TimezoneManager &manager = fixture.start();
        addCities(manager, { u"new york"_s, u"tokyo"_s });
        manager.scheduling()->renameTimezone(manager.savedTimezones().at(1).id.toString(), u"Office"_s);
        // One hour from the rounded 12:00 gives 13:00 UTC, so the copied instant carries neither
        // the clock's three minutes nor any seconds.
        manager.setSliderOffset(3600);
        const QStringList lines = manager.scheduling()->momentText().split(u'\n');
        // The cities were added as New York, then Tokyo, after Paris. The copy puts Tokyo first
        // and New York last, in the order of the rows and not of the saved list.
        QCOMPARE(lines, (QStringList { u"2026-12-16T13:00:00Z"_s, u"Tokyo — Wed 16 Dec, 10:00 PM (UTC+9)"_s,
                            u"Paris — Wed 16 Dec, 2:00 PM (UTC+1)"_s, u"Office — Wed 16 Dec, 8:00 AM (UTC-5)"_s }));
        manager.scheduling()->copyTimes();
        QCOMPARE(QGuiApplication::clipboard()->text(), lines.join(u'\n'));
    }

    // Each row gives a text and the moment it should be read as. Negative values in "shown" are
    // moments already past: 3 PM in Tokyo is 6:00 UTC, six hours before the rounded noon, hence
    // -21600.
    void readsATypedMoment_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::addColumn<double>("shown"); // seconds from the rounded clock to the instant the rows show
        QTest::addColumn<bool>("inRange");
        QTest::addColumn<QString>("label");

        // The clock reads 12:03 UTC on Wednesday 16 December 2026 (rounded: 12:00), 21:03 in Tokyo: a time
        // is taken where it comes nearest, this afternoon's 3 PM, tomorrow's 9 AM.
        QTest::newRow("3pm Tokyo") << u"3pm Tokyo"_s << true << -21600.0 << true << u"Show 3:00 PM in Tokyo"_s;
        // Suffixes after a space belong to the time.
        QTest::newRow("9 am Tokyo") << u"9 am Tokyo"_s << true << 43200.0 << true << u"Show 9:00 AM in Tokyo"_s;
        QTest::newRow("12 am Tokyo") << u"12 am Tokyo"_s << true << 10800.0 << true << u"Show 12:00 AM in Tokyo"_s;
        // 10 AM in Tokyo is 1:00 UTC. Today's lies 11 hours back and tomorrow's 13 hours ahead, so
        // the past one wins: -39600.
        QTest::newRow("10 a Tokyo") << u"10 a Tokyo"_s << true << -39600.0 << true << u"Show 10:00 AM in Tokyo"_s;
        QTest::newRow("3 p Tokyo") << u"3 P tokyo"_s << true << -21600.0 << true << u"Show 3:00 PM in Tokyo"_s;
        // With dots: 21:00 in Tokyo (UTC+9) is 12:00 UTC, the rounded clock itself, shown as such.
        QTest::newRow("9 p.m. Tokyo") << u"9 p.m. Tokyo"_s << true << 0.0 << true << u"Show 9:00 PM in Tokyo"_s;
        QTest::newRow("9p.m. Tokyo") << u"9p.m. Tokyo"_s << true << 0.0 << true << u"Show 9:00 PM in Tokyo"_s;
        QTest::newRow("9 a.m. Tokyo") << u"9 a.m. Tokyo"_s << true << 43200.0 << true << u"Show 9:00 AM in Tokyo"_s;
        // Abbreviations mean their zone, which the line names; a fixed one holds whatever the season, the
        // North American ones are their zone's clock, named as it is called then.
        QTest::newRow("an abbreviation") << u"15:00 PST"_s << true << 39600.0 << true
                                         << u"Show 3:00 PM in PST (America/Los_Angeles)"_s;
        // In December Los Angeles is on standard time, so "pdt" is read on that clock and the
        // label says PST. 15:00 there is 23:00 UTC, 11 hours ahead.
        QTest::newRow("summer's abbreviation in winter") << u"15:00 pdt"_s << true << 39600.0 << true
                                                         << u"Show 3:00 PM in PST (America/Los_Angeles)"_s;
        QTest::newRow("IST is India") << u"9am IST"_s << true << -30600.0 << true << u"Show 9:00 AM in IST (Asia/Kolkata)"_s;
        // CEST stays at UTC+2 even in December: 9:00 is 7:00 UTC, or -18000. Paris's own winter
        // clock would give 8:00 UTC and -14400.
        QTest::newRow("CEST holds in winter") << u"9am CEST"_s << true << -18000.0 << true
                                              << u"Show 9:00 AM in CEST (Europe/Paris)"_s;
        QTest::newRow("CT is Chicago's clock") << u"9am CT"_s << true << 10800.0 << true
                                               << u"Show 9:00 AM in CST (America/Chicago)"_s;
        QTest::newRow("UT is UTC") << u"9am UT"_s << true << -10800.0 << true << u"Show 9:00 AM in UT"_s;
        QTest::newRow("AST is the Atlantic's") << u"9am AST"_s << true << 3600.0 << true
                                               << u"Show 9:00 AM in AST (America/Halifax)"_s;
        QTest::newRow("a city of two words") << u"9:30  new york"_s << true << 9000.0 << true
                                             << u"Show 9:30 AM in New York"_s;
        QTest::newRow("a zone identifier") << u"9am America/Sao_Paulo"_s << true << 0.0 << true
                                           << u"Show 9:00 AM in America/Sao_Paulo"_s;
        // "mum" is found through the saved names handed to parseMoment, whatever its case, and the
        // label shows the name as the user wrote it. Its zone is London, so 9 AM is 9:00 UTC.
        QTest::newRow("a saved city's own name") << u"9am mum"_s << true << -10800.0 << true << u"Show 9:00 AM in Mum"_s;
        QTest::newRow("an instant") << u"2026-12-16T18:00:00Z"_s << true << 21600.0 << true
                                    << u"Show 2026-12-16 18:00 UTC"_s;
        QTest::newRow("an instant with its offset") << u"2026-12-16T18:00+01:00"_s << true << 18000.0 << true
                                                    << u"Show 2026-12-16 17:00 UTC"_s;
        // A moment beyond the slider's day is still recognised, with its true distance of 94 hours
        // or 338400 seconds. Only "inRange" and the label tell that it can't be shown.
        QTest::newRow("out of range") << u"2026-12-20T10:00:00Z"_s << true << 338400.0 << false
                                      << u"2026-12-20 10:00 UTC is more than a day away"_s;

        // Texts that must give no moment: a place without a time, a time without a place, hours or
        // months that don't exist, an unknown place, an instant without its offset, an overlong
        // name and an empty text. A suffix such as "am" or "a" must not pass for a place. The row
        // names are cut to 30 characters to keep the test output readable.
        for (const QString &bad : { u"tokyo"_s, u"9am"_s, u"9 am"_s, u"10 a"_s, u"3 p"_s, u"25:00 Tokyo"_s, u"9am Atlantis"_s,
                 u"2026-12-16T18:00"_s, u"2026-13-45T18:00Z"_s, u"9am ../../etc/passwd"_s,
                 u"9am EST5EDT,M13.1.0,M11.1.0"_s, u"9am "_s + QString(500, u'a'), QString() })
            QTest::newRow(qPrintable(u"not a moment: "_s + bad.left(30))) << bad << false << 0.0 << false << QString();
    }

    void readsATypedMoment()
    {
        QFETCH(QString, text);
        QFETCH(bool, found);
        QFETCH(double, shown);
        QFETCH(bool, inRange);
        QFETCH(QString, label);

        const QDateTime now = utc("2026-12-16T12:03:00Z");
        const std::optional<Moment> moment = parseMoment(text, now, { { u"Mum"_s, u"Europe/London"_s } },
            ZoneLabelFormatter(QLocale(QLocale::English, QLocale::UnitedStates)));
        QCOMPARE(moment.has_value(), found);
        if (!found)
            return;
        // Compares the displayed instant, not the raw offset. For "9 p.m. Tokyo" the rows must
        // show 12:00 exactly; a plain offset of 0 would show 12:03 and give 180 here.
        QCOMPARE(roundedToTenMinutes(now).msecsTo(displayDate(now, moment->offset)) / 1000.0, shown);
        QCOMPARE(moment->inRange, inRange);
        QCOMPARE(plainSpaces(moment->label), label);
    }

    // A typed time is its occurrence at the place nearest to the clock within the slider's range (the
    // later of two as near), checked against the zone database: the place's clock reads it then.
    void takesTheOccurrenceNearestToTheClock_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("reads");
        QTest::addColumn<double>("shown"); // seconds from the rounded clock
        QTest::addColumn<QString>("label");

        // It is 23:40 on 16 December in New York, so the nearest 0:30 falls on the next local day,
        // at 5:30 UTC. Taking the time on the present day would go back more than 23 hours.
        QTest::newRow("past midnight, 50 minutes ahead") << u"0:30 New York"_s << utc("2026-12-17T04:40:00Z")
            << u"America/New_York"_s << u"00:30"_s << 3000.0 << u"Show 00:30 in New York"_s;
        // Today's midnight lies 24 h 40 min back on the day Chicago's clocks went back; the next is near.
        QTest::newRow("the day the clocks went back") << u"0:00 Chicago"_s << utc("2026-11-02T05:40:00Z")
            << u"America/Chicago"_s << u"00:00"_s << 1200.0 << u"Show 00:00 in Chicago"_s;
        // Midnight is exactly 12 hours away on both sides. The tie goes to the later one, hence
        // +43200 and not -43200.
        QTest::newRow("twelve hours either way: the later") << u"0:00 UTC"_s << utc("2026-12-16T12:00:00Z")
            << u"UTC"_s << u"00:00"_s << 43200.0 << u"Show 00:00 in UTC"_s;
        // "CST" in September is Chicago's clock, then on daylight time, and the line says so.
        QTest::newRow("CST in summer") << u"2:30 CST"_s << utc("2026-09-15T12:00:00Z") << u"America/Chicago"_s
            << u"02:30"_s << -16200.0 << u"Show 02:30 in CDT (America/Chicago)"_s;
        // New York is on standard time in December, so 9:00 is 14:00 UTC, two hours ahead. Reading
        // EDT as a fixed UTC-4 would give 13:00 UTC and 3600.
        QTest::newRow("EDT in winter") << u"9:00 EDT"_s << utc("2026-12-16T12:00:00Z") << u"America/New_York"_s
            << u"09:00"_s << 7200.0 << u"Show 09:00 in EST (America/New_York)"_s;
        // A time the clocks go back over reads twice: the later reading is the nearer one here.
        QTest::newRow("twice on the day Chicago's clocks go back") << u"1:30 Chicago"_s << utc("2025-11-02T17:00:00Z")
            << u"America/Chicago"_s << u"01:30"_s << -34200.0 << u"Show 01:30 in Chicago"_s;
        // The second 1:30 is 6:30 UTC, 9.5 hours before the rounded 16:00. The clock's extra 7
        // seconds must not show up in the result.
        QTest::newRow("twice in New York, the clock off the rounded one") << u"1:30 New York"_s
            << utc("2025-11-02T16:00:07Z") << u"America/New_York"_s << u"01:30"_s << -34200.0
            << u"Show 01:30 in New York"_s;
        // The second 1:30 in Anchorage is 10:30 UTC, half an hour before the clock; the first, at
        // 9:30 UTC, is an hour further back.
        QTest::newRow("twice in Anchorage, half an hour after the second") << u"1:30 America/Anchorage"_s
            << utc("2026-11-01T11:00:00Z") << u"America/Anchorage"_s << u"01:30"_s << -1800.0
            << u"Show 01:30 in America/Anchorage"_s;
        // Before both, the first is the nearer.
        QTest::newRow("twice in Chicago, the first nearer") << u"1:30 Chicago"_s << utc("2025-11-02T03:00:00Z")
            << u"America/Chicago"_s << u"01:30"_s << 12600.0 << u"Show 01:30 in Chicago"_s;
        // The rounded clock reads 12:00 in New York while the clock reads 11:57: the rows show 12:00.
        QTest::newRow("on the rounded clock, off the clock") << u"12pm New York"_s << utc("2026-12-16T16:57:00Z")
            << u"America/New_York"_s << u"12:00"_s << 0.0 << u"Show 12:00 in New York"_s;
    }

    void takesTheOccurrenceNearestToTheClock()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, now);
        QFETCH(QString, zone);
        QFETCH(QString, reads);
        QFETCH(double, shown);
        QFETCH(QString, label);

        // No saved names are passed, so places have to be found by city name, zone identifier or
        // abbreviation.
        const std::optional<Moment> moment
            = parseMoment(text, now, {}, ZoneLabelFormatter(QLocale(QLocale::German, QLocale::Germany)));
        QVERIFY(moment);
        QVERIFY(moment->inRange);
        QCOMPARE(moment->label, label); // a 24-hour locale
        const QDateTime instant = displayDate(now, moment->offset);
        QCOMPARE(roundedToTenMinutes(now).msecsTo(instant) / 1000.0, shown);
        // Converts the result back through Qt's own zone data. This catches an instant that has
        // the expected distance but reads differently on the place's clock.
        QCOMPARE(instant.toTimeZone(QTimeZone(zone.toUtf8())).time().toString(u"HH:mm"_s), reads);
    }

    // Return right after the last key (before the search's pause has run it) takes what is typed: "Osl"
    // then "o" adds Oslo, not the first city of "Osl"'s results.
    void returnRightAfterTypingTakesTheTypedText()
    {
        ManagerFixture fixture;
        TimezoneManager &manager = fixture.start();
        manager.setSearchQuery(u"a"_s);
        // Calls the search directly instead of waiting for the pause after typing, so results for
        // "a" are already in place when the text changes.
        manager.performSearch(manager.searchQuery());
        QVERIFY(!manager.searchResults().isEmpty());
        QVERIFY(manager.searchResults().first().city != u"Oslo"_s);
        manager.setSearchQuery(u"oslo"_s);
        // The results at this point still belong to "a". Accepting has to search for "oslo" first,
        // or it would add the first city of the old list.
        manager.scheduling()->acceptSearch();
        QCOMPARE(manager.savedTimezones().last().cityName, u"Oslo"_s);
    }

    // A moment is offered only for text that finds no city; Return shows it and clears the search.
    void theSearchOffersAMoment()
    {
        ManagerFixture fixture;
        fixture.clock.setNow(utc("2026-12-16T12:03:00Z"));
        TimezoneManager &manager = fixture.start();
        manager.setSearchQuery(u"9am Tokyo"_s);
        manager.performSearch(manager.searchQuery());
        QVERIFY(manager.searchResults().isEmpty());
        QCOMPARE(plainSpaces(manager.scheduling()->momentSuggestion()), u"Show 9:00 AM in Tokyo"_s);
        manager.scheduling()->acceptSearch();
        // 9 AM in Tokyo is midnight UTC, 12 hours after the rounded noon. This offset stays in
        // place for the rest of the test and is checked again at its end.
        QCOMPARE(manager.sliderOffset(), 43200.0);
        QVERIFY(manager.sliderOffsetAnimated());
        QVERIFY(manager.searchQuery().isEmpty());
        QVERIFY(manager.scheduling()->momentSuggestion().isEmpty());

        manager.setSearchQuery(u"tok"_s);
        manager.performSearch(manager.searchQuery());
        QVERIFY(!manager.searchResults().isEmpty());
        QVERIFY(manager.scheduling()->momentSuggestion().isEmpty());

        // The offered line follows the desktop's hour cycle while it is shown.
        manager.setSearchQuery(u"3pm Tokyo"_s);
        manager.performSearch(manager.searchQuery());
        QCOMPARE(plainSpaces(manager.scheduling()->momentSuggestion()), u"Show 3:00 PM in Tokyo"_s);
        // Created after the search, so it counts only what the change of hour cycle causes: one
        // signal, without a new search.
        QSignalSpy changed(manager.scheduling(), &SchedulingAssistant::momentSuggestionChanged);
        manager.setHourCycle(HourCycle::twentyFourHour);
        QCOMPARE(manager.scheduling()->momentSuggestion(), u"Show 15:00 in Tokyo"_s);
        QCOMPARE(changed.count(), 1);
        manager.setHourCycle(HourCycle::locale);

        // Out of range: said, and nothing moves.
        manager.setSearchQuery(u"2026-12-24T10:00:00Z"_s);
        manager.performSearch(manager.searchQuery());
        QCOMPARE(manager.scheduling()->momentSuggestion(), u"2026-12-24 10:00 UTC is more than a day away"_s);
        // showMoment() reports that it did nothing, and the slider stays on the 43200 set by the
        // first accepted moment.
        QVERIFY(!manager.scheduling()->showMoment());
        QCOMPARE(manager.sliderOffset(), 43200.0);
    }

    void keepsTheUsersNames()
    {
        CityNames names;
        const QUuid office = QUuid::createUuid();
        const QUuid home = QUuid::createUuid();
        // Spaces at the ends are dropped and runs of white space, the line break included, become
        // one space. A name therefore stays on a single line, as the copied text needs.
        QVERIFY(names.rename(office, u"  Office\n HQ "_s));
        QVERIFY(names.rename(home, u"Mum"_s));
        QCOMPARE(names.nameFor(office, u"Paris"_s), u"Office HQ"_s);
        QCOMPARE(CityNames::decode(names.encode()), names);
        // Empty text restores the catalogue's name.
        QVERIFY(names.rename(home, u"   "_s));
        QCOMPARE(names.nameFor(home, u"London"_s), u"London"_s);
        // rename() returns whether something changed. The name was already cleared above, so
        // clearing it again gives false.
        QVERIFY(!names.rename(home, QString()));

        QVERIFY(CityNames::decode("not json").isEmpty());
        // One good entry, one key that is no UUID and one value that is no string. The bad entries
        // are dropped one by one and don't cost the user the good one.
        const CityNames partly = CityNames::decode(
            "{\"" + office.toString(QUuid::WithoutBraces).toLatin1() + "\":\"Office\",\"nope\":\"x\",\""
            + home.toString(QUuid::WithoutBraces).toLatin1() + "\":5}");
        QCOMPARE(partly.nameFor(office, {}), u"Office"_s);
        QVERIFY(!partly.contains(home));
    }

    // The long rows fit a limit of 64 UTF-16 units. 63 letters and an emoji of two units make 65,
    // and cutting at 64 would leave half an emoji, so the whole emoji goes. A space left at the
    // end by the cut goes too.
    void namesAreCutOnWholeCharactersAndHoldNoBidiControls_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        const QString sixtyThree(63, u'a');
        QTest::newRow("an emoji across the cut") << sixtyThree + u"😀 more"_s << sixtyThree;
        QTest::newRow("a space at the cut") << sixtyThree + u" b"_s << sixtyThree;
        QTest::newRow("a letter and its mark across the cut") << sixtyThree + u"e\u0301x"_s << sixtyThree;
        // Qt's grapheme breaks put one inside the emoji's surrogate pair after a Thai SARA AM.
        const QString sixtyTwo(62, u'a');
        // 62 letters and the Thai vowel make 63 units, so the cut at 64 again falls inside the
        // emoji. The vowel itself fits and stays.
        QTest::newRow("an emoji across the cut after a spacing vowel")
            << sixtyTwo + u"\u0e33😀bb"_s << sixtyTwo + u"\u0e33"_s;
        // The escape ends at "y" because that is no hex digit. A letter from a to f in its place
        // would be read as part of the number.
        QTest::newRow("a lone half of a character") << u"Tok\xd800yo"_s << u"Tokyo"_s;
        QTest::newRow("a right-to-left override") << u"Office \u202eevil\u202c HQ"_s << u"Office evil HQ"_s;
        QTest::newRow("isolates and marks") << u"\u2067Cairo\u2069\u200f"_s << u"Cairo"_s;
        QTest::newRow("a byte order mark") << u"\ufeffOffice"_s << u"Office"_s;
        // The joiner U+200D is dropped when nothing visible is left around it, yet it has to
        // survive inside a joined emoji, as the next row checks.
        QTest::newRow("only invisible marks restore the catalogue's name") << u"\u200b\u200d"_s << QString();
        QTest::newRow("a joined emoji is kept") << u"Team 👩\u200d💻"_s << u"Team 👩\u200d💻"_s;
        QTest::newRow("Arabic text is kept") << u"القاهرة"_s << u"القاهرة"_s;
    }

    // What is kept is what a restart reads back and what the copied text shows.
    void namesAreCutOnWholeCharactersAndHoldNoBidiControls()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        CityNames names;
        const QUuid id = QUuid::createUuid();
        names.rename(id, typed);
        // The fallback is empty, so a name that was cleared or never stored reads as an empty
        // string and matches the row's QString().
        QCOMPARE(names.nameFor(id, {}), kept);
        QCOMPARE(CityNames::decode(names.encode()).nameFor(id, {}), kept);
    }

    // A name survives a restart, is stored apart from the list, and goes with its city.
    void theManagerStoresNamesApart()
    {
        ManagerFixture fixture;
        // A pointer and not a reference, because restart() hands out the manager anew and a
        // reference could not be pointed at it.
        TimezoneManager *manager = &fixture.start();
        addCities(*manager, { u"tokyo"_s });
        const SavedTimezone tokyo = manager->savedTimezones().last();
        // The stored list is taken before the rename and compared byte for byte after it, so a
        // name written into the list would be noticed.
        const QByteArray list = fixture.settings->value(TimezoneManager::userDefaultsKey).toByteArray();
        QSignalSpy renamed(manager->scheduling(), &SchedulingAssistant::cityNamesChanged);
        manager->scheduling()->renameTimezone(tokyo.id.toString(), u"Team"_s);
        QCOMPARE(renamed.size(), 1);
        QCOMPARE(fixture.settings->value(TimezoneManager::userDefaultsKey).toByteArray(), list);

        manager = &fixture.restart();
        QCOMPARE(manager->scheduling()->displayName(manager->savedTimezones().last()), u"Team"_s);
        // The saved city keeps the catalogue's name. The user's name is laid over it by
        // displayName(), which is why clearing it can bring the old one back.
        QCOMPARE(manager->savedTimezones().last().cityName, u"Tokyo"_s);
        manager->removeTimezone(tokyo.id);
        QVERIFY(!manager->scheduling()->cityNames().contains(tokyo.id));
        // A second restart reads the names from the settings again, so it shows that the removal
        // reached the stored copy and not just the one in memory.
        manager = &fixture.restart();
        QVERIFY(!manager->scheduling()->cityNames().contains(tokyo.id));
    }
};

// The clipboard test needs a QGuiApplication, which QTEST_MAIN sets up when the test is built with
// Qt GUI. The moc include has to follow because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestScheduling)
#include "tst_scheduling.moc"
