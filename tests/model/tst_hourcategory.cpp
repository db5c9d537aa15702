/*
 * Checks how a local hour becomes a category, how the bar colours its segments and how a position
 * on the bar and an offset in seconds turn into each other. Categories are read through a
 * TimezoneManager on the fixture's clock, while the bar functions are called directly with a fixed
 * time. The bar covers 48 hours in 48 segments: segment i stands for the clock plus i - 24 hours,
 * so segment 24 is now. Offsets run from -86400 to 86400 seconds over the same span.
 */
#include "ManagerFixture.h"
#include "model/HourCategory.h"
#include "model/WorkingHoursBarGeometry.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;
namespace Bar = WorkingHoursBarGeometry;

class TestHourCategory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void boundaries_data();
    void boundaries();
    void labelsAndColours();
    void segmentShowsTheWorstKnownZone();
    void segmentsFollowTheClockNotTheSlider();
    void emptyListIsGray();
    void markerPosition_data();
    void markerPosition();
    void dragOffset_data();
    void dragOffset();
};

// Rows of a minute before the hour and the hour itself fix on which side a boundary falls: 18:59
// is still working, 19:00 no longer. Late night spans midnight, from 23:00 to 00:59, and comes
// back for the hour from 07:00.
void TestHourCategory::boundaries_data()
{
    QTest::addColumn<QString>("localTime");
    QTest::addColumn<int>("category");
    const QList<std::pair<const char *, HourCategory>> rows {
        { "08:59", HourCategory::transition },
        { "09:00", HourCategory::working },
        { "18:59", HourCategory::working },
        { "19:00", HourCategory::transition },
        { "22:59", HourCategory::transition },
        { "23:00", HourCategory::lateNight },
        { "00:59", HourCategory::lateNight },
        { "01:00", HourCategory::sleeping },
        { "06:59", HourCategory::sleeping },
        { "07:00", HourCategory::lateNight },
        { "08:00", HourCategory::transition },
    };
    for (const auto &[time, category] : rows)
        QTest::newRow(time) << QString::fromLatin1(time) << int(category);
}

void TestHourCategory::boundaries()
{
    QFETCH(QString, localTime);
    QFETCH(int, category);
    ManagerFixture fixture;
    // The row's zone is Kathmandu (+5:45), so the hour is taken on its own wall clock, not in whole-hour
    // steps.
    const QTimeZone kathmandu("Asia/Kathmandu");
    // 09:00 in Kathmandu is 03:15 UTC, so an hour taken from UTC or from a rounded offset would
    // give another category near a boundary.
    fixture.clock.setNow(QDateTime(QDate(2024, 1, 15), QTime::fromString(localTime, u"HH:mm"_s), kathmandu));
    const TimezoneManager &manager = fixture.start();
    QCOMPARE(int(manager.hourCategory(savedZone("Asia/Kathmandu"))), category);
}

void TestHourCategory::labelsAndColours()
{
    QCOMPARE(hourCategoryLegendLabel(HourCategory::lateNight), u"Annoying"_s);
    QCOMPARE(hourCategoryRowLabel(HourCategory::transition), u"Transition hours"_s);
    QCOMPARE(hourCategoryColor(HourCategory::sleeping).alphaF(), 0.8f);
    QCOMPARE(hourCategoryColor(HourCategory::working).alphaF(), 1.0f);
    // The second argument is the worse one here, so simply returning the first would fail.
    QVERIFY(worseHourCategory(HourCategory::working, HourCategory::lateNight) == HourCategory::lateNight);
}

void TestHourCategory::segmentShowsTheWorstKnownZone()
{
    // 15:00 in New York is 05:00 the next day in Tokyo (winter).
    const QDateTime now = QDateTime(QDate(2024, 1, 15), QTime(15, 0), QTimeZone("America/New_York"));
    const QList<SavedTimezone> zones { savedZone("Asia/Tokyo"), savedZone("America/New_York"),
        savedZone("Nowhere/Atlantis") };
    // New York is working at this moment and Tokyo sleeping, and the worse of the two colours the
    // segment. The unknown zone is passed over.
    QCOMPARE(Bar::segmentColor(24, zones, now), hourCategoryColor(HourCategory::sleeping));
    // Four hours later: 19:00 New York (transition), 09:00 Tokyo (working).
    QCOMPARE(Bar::segmentColor(28, zones, now), hourCategoryColor(HourCategory::transition));
    // Only unknown zones: nothing is worse than working.
    QCOMPARE(Bar::segmentColor(0, { savedZone("Nowhere/Atlantis") }, now),
        hourCategoryColor(HourCategory::working));
    // The list form gives the same colours.
    const QList<QColor> colors = Bar::segmentColors(Bar::segmentCount, zones, now);
    // One colour for each segment; the loop below then relies on this size.
    QCOMPARE(colors.size(), 48);
    for (int i = 0; i < 48; ++i)
        QCOMPARE(colors.at(i), Bar::segmentColor(i, zones, now));
}

void TestHourCategory::segmentsFollowTheClockNotTheSlider()
{
    // Segment 0 is 24 hours before the clock, not aligned to whole hours.
    const QDateTime now = QDateTime(QDate(2024, 1, 15), QTime(9, 30), QTimeZone("UTC"));
    const QList<SavedTimezone> zones { savedZone("UTC") };
    QCOMPARE(Bar::segmentColor(0, zones, now), hourCategoryColor(HourCategory::working));
    // One hour before 09:30. Rounding to the whole hour would give 09:00 and so working.
    QCOMPARE(Bar::segmentColor(23, zones, now), hourCategoryColor(HourCategory::transition)); // 08:30
    QCOMPARE(
        Bar::segmentColor(47, zones, now), hourCategoryColor(HourCategory::transition)); // 08:30 tomorrow
}

void TestHourCategory::emptyListIsGray()
{
    // With no zones the time does not matter, so the current one will do.
    const QColor color = Bar::segmentColor(10, {}, QDateTime::currentDateTimeUtc());
    // rgb() leaves the alpha out, so it is compared by itself, with a tolerance because QColor
    // stores it rounded to 16 bits.
    QCOMPARE(color.rgb(), QColor(Qt::gray).rgb());
    QVERIFY(qAbs(color.alphaF() - 0.3f) < 0.005f);
}

// The position is width * (offset + 86400) / 172800. Six hours ahead on 300 pixels: 300 * 108000 /
// 172800 = 187.5.
void TestHourCategory::markerPosition_data()
{
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("x");
    QTest::newRow("now: the middle") << 0.0 << 150.0;
    QTest::newRow("left end") << -86400.0 << 0.0;
    QTest::newRow("right end") << 86400.0 << 300.0;
    QTest::newRow("six hours ahead") << 21600.0 << 187.5;
}

void TestHourCategory::markerPosition()
{
    QFETCH(double, offset);
    QFETCH(double, x);
    QCOMPARE(Bar::markerPosition(300, offset), x);
}

// The reverse of markerPosition(), with two additions: the result is held within a day either way
// and rounded to steps of 600 seconds.
void TestHourCategory::dragOffset_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("offset");
    QTest::newRow("left end") << 0.0 << 300.0 << -86400.0;
    QTest::newRow("right end") << 300.0 << 300.0 << 86400.0;
    QTest::newRow("middle") << 150.0 << 300.0 << 0.0;
    QTest::newRow("beyond the left") << -40.0 << 300.0 << -86400.0;
    QTest::newRow("beyond the right") << 999.0 << 300.0 << 86400.0;
    // x = 31 of 64 is raw -2700, half-way between -3000 and -2400: away from zero.
    QTest::newRow("half, negative") << 31.0 << 64.0 << -3000.0;
    // 33 of 64 is raw 2700, which also goes away from zero, so both directions behave alike.
    QTest::newRow("half, positive") << 33.0 << 64.0 << 3000.0;
    // A bar that has no width yet gives no offset instead of a division by zero.
    QTest::newRow("zero width") << 10.0 << 0.0 << 0.0;
    // The result must still be a number within the range: it lands at the left end.
    QTest::newRow("not a number") << qQNaN() << 300.0 << -86400.0;
}

void TestHourCategory::dragOffset()
{
    QFETCH(double, x);
    QFETCH(double, width);
    QFETCH(double, offset);
    QCOMPARE(Bar::offsetForDrag(x, width), offset);
}

QTEST_GUILESS_MAIN(TestHourCategory)
#include "tst_hourcategory.moc"
