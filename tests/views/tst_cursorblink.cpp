/*
 * Runs CursorBlink against the real clock with short periods, watching its state and the
 * shownChanged signal. Activity starts the blinking, a spell without restart() ends it with the
 * cursor drawn, and a lost focus or a zero period keeps it from starting.
 */
#include "views/CursorBlink.h"

#include <QSignalSpy>
#include <QTest>

class TestCursorBlink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Blinks while the field is in use, rests drawn after the last input, and blinks again at the next.
    void blinksThenRestsVisible()
    {
        CursorBlink blink;
        blink.setPeriod(40);
        blink.setRestAfter(300);
        QVERIFY(!blink.isBlinking());
        blink.setActive(true);
        QVERIFY(blink.isBlinking());
        QSignalSpy phases(&blink, &CursorBlink::shownChanged);
        QTRY_VERIFY(phases.size() >= 4);

        // The 2000 ms limit leaves room beyond the 300 ms rest for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(!blink.isBlinking(), 2000);
        QVERIFY(blink.isShown());
        // Drops the phases gathered so far, so that one arriving in the next 100 ms, over twice
        // the 40 ms period, would show a timer still running.
        phases.clear();
        QTest::qWait(100);
        QVERIFY(phases.isEmpty());

        blink.restart();
        QVERIFY(blink.isBlinking());
        QTRY_VERIFY(!blink.isShown());
    }

    // Each input keeps it blinking for the whole rest time from then on.
    void inputPostponesTheRest()
    {
        CursorBlink blink;
        blink.setPeriod(40);
        blink.setRestAfter(250);
        blink.setActive(true);
        // Five waits of 100 ms make 500 ms, twice the rest time, so blinking survives only if each
        // restart() begins the 250 ms anew.
        for (int i = 0; i < 5; ++i) {
            QTest::qWait(100);
            blink.restart();
        }
        QVERIFY(blink.isBlinking());
        QTRY_VERIFY_WITH_TIMEOUT(!blink.isBlinking(), 2000);
    }

    void aFieldWithoutFocusOrASteadyDesktopDoesNotBlink_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("period");
        QTest::newRow("focus lost") << false << 40;
        QTest::newRow("flash time 0") << true << 0;
    }

    void aFieldWithoutFocusOrASteadyDesktopDoesNotBlink()
    {
        QFETCH(bool, active);
        QFETCH(int, period);
        CursorBlink blink;
        blink.setPeriod(period);
        blink.setActive(true);
        // The first row goes from active to inactive here, and the restart() after it must not
        // wake the cursor.
        blink.setActive(active);
        blink.restart();
        QVERIFY(!blink.isBlinking());
        QVERIFY(blink.isShown());
    }
};

QTEST_MAIN(TestCursorBlink)
#include "tst_cursorblink.moc"
