#include "platform/KeyRepeatFilter.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

class TestKeyRepeatFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onePhysicalPressIsOnePress_data();
    void onePhysicalPressIsOnePress();
};

void TestKeyRepeatFilter::onePhysicalPressIsOnePress_data()
{
    // Events as "p<time>" (press) and "r<time>" (release).
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("accepted");
    QTest::newRow("a tap") << u"p10 r90"_s << 1;
    QTest::newRow("two taps") << u"p10 r90 p300 r380"_s << 2;
    QTest::newRow("held, detectable autorepeat") << u"p10 p510 p540 p570 r600"_s << 1;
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
    for (const QString &event : events.split(u' ')) {
        const quint32 time = event.mid(1).toUInt();
        if (event.startsWith(u'p'))
            count += filter.acceptPress(time);
        else
            filter.release(time);
    }
    QCOMPARE(count, accepted);
}

QTEST_GUILESS_MAIN(TestKeyRepeatFilter)
#include "tst_keyrepeatfilter.moc"
