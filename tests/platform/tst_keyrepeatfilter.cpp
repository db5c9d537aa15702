/*
 * Replays written-out key events through two filters and counts the presses they let through, so
 * that a key held down counts once. KeyRepeatFilter gets unsigned 32-bit times, HeldPressFilter
 * signed 64-bit milliseconds. Each answer depends on the events before it, so presses and releases
 * must be reported in order, and every row starts with a fresh filter.
 */
#include "platform/KeyRepeatFilter.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

class TestKeyRepeatFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onePhysicalPressIsOnePress_data();
    void onePhysicalPressIsOnePress();
    void aServicesRepeatsAreOnePress_data();
    void aServicesRepeatsAreOnePress();
};

void TestKeyRepeatFilter::onePhysicalPressIsOnePress_data()
{
    // Events as "p<time>" (press) and "r<time>" (release).
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("accepted");
    QTest::newRow("a tap") << u"p10 r90"_s << 1;
    QTest::newRow("two taps") << u"p10 r90 p300 r380"_s << 2;
    QTest::newRow("held, detectable autorepeat") << u"p10 p510 p540 p570 r600"_s << 1;
    // Each repeat is a release and a press with the same time, such as r510 p510. Only p10 counts,
    // as no later press has a time of its own.
    QTest::newRow("held, plain autorepeat") << u"p10 r510 p510 r540 p540 r570 p570 r600"_s << 1;
    QTest::newRow("held, then tapped again") << u"p10 r510 p510 r600 p800 r880"_s << 2;
    QTest::newRow("a new press at the time of an older release") << u"p10 r90 p90"_s << 1;
}

void TestKeyRepeatFilter::onePhysicalPressIsOnePress()
{
    QFETCH(QString, events);
    QFETCH(int, accepted);
    KeyRepeatFilter filter;
    int count = 0;
    // An event such as "p510" is split into its letter and the number after it.
    for (const QString &event : events.split(u' ')) {
        const quint32 time = event.mid(1).toUInt();
        if (event.startsWith(u'p'))
            count += filter.acceptPress(time);
        else
            filter.release(time);
    }
    QCOMPARE(count, accepted);
}

void TestKeyRepeatFilter::aServicesRepeatsAreOnePress_data()
{
    // Reports as "p<ms>" (press) and "r<ms>" (release).
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("accepted");
    QTest::newRow("two taps") << u"p10 r90 p300 r380"_s << 2;
    // Here 50 ms pass between a release and the next press, which is enough for a new one; the
    // repeats further down leave only 1 to 3 ms.
    QTest::newRow("quick taps") << u"p10 r60 p110 r160 p210 r260"_s << 3;
    // X's default repeat delay, then 25 a second.
    QTest::newRow("held 2 s") << u"p0 p660 p700 p740 p780 p2000 r2010"_s << 1;
    QTest::newRow("held with a long repeat delay") << u"p0 p2000 p2040 r2050 p3000 r3080"_s << 2;
    // With no release between them, a press 5000 ms after the last one counts as new, while the
    // 2000 ms in the row above still belong to the same hold.
    QTest::newRow("a release lost") << u"p0 p5000"_s << 2;
    // Each repeat as a release and a press a few milliseconds apart, every 40 ms.
    QTest::newRow("held, repeats as release and press") << u"p0 r600 p602 r640 p641 r680 p683 r2000"_s << 1;
    QTest::newRow("held that way, then tapped again") << u"p0 r600 p602 r700 p900 r980"_s << 2;
}

void TestKeyRepeatFilter::aServicesRepeatsAreOnePress()
{
    QFETCH(QString, events);
    QFETCH(int, accepted);
    HeldPressFilter filter;
    int count = 0;
    for (const QString &event : events.split(u' ')) {
        const qint64 now = event.mid(1).toLongLong();
        if (event.startsWith(u'p'))
            count += filter.acceptPress(now);
        else
            filter.release(now);
    }
    QCOMPARE(count, accepted);
}

QTEST_GUILESS_MAIN(TestKeyRepeatFilter)
#include "tst_keyrepeatfilter.moc"
