/*
 * Checks the arithmetic that turns one wheel event into a new scroll position, with no list or
 * window involved. WheelScroll::contentY() takes the position, both deltas, the row height and the
 * two limits.
 */
#include "views/WheelScroll.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>

// A list of rows 50 high whose content may scroll from 0 to 1000.
class TestWheelScroll : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The distances below assume three lines a click; with another setting this fails first and Qt
    // Test skips the rest.
    void initTestCase() { QCOMPARE(QGuiApplication::styleHints()->wheelScrollLines(), 3); }

    void movesWholeRowsAClick_data()
    {
        QTest::addColumn<qreal>("contentY");
        QTest::addColumn<QPointF>("angleDelta");
        QTest::addColumn<QPointF>("pixelDelta");
        QTest::addColumn<qreal>("expected");
        // A click is 120 units, so this is 3 rows x 50 = 150; the part click below gives 40 / 120
        // x 150 = 50.
        QTest::newRow("a click towards the user: three rows down") << 0.0 << QPointF(0, -120) << QPointF() << 150.0;
        QTest::newRow("a click away: three rows up") << 400.0 << QPointF(0, 120) << QPointF() << 250.0;
        QTest::newRow("two clicks in one event") << 0.0 << QPointF(0, -240) << QPointF() << 300.0;
        QTest::newRow("a fine wheel's part of a click") << 0.0 << QPointF(0, -40) << QPointF() << 50.0;
        QTest::newRow("kept at the top") << 100.0 << QPointF(0, 120) << QPointF() << 0.0;
        // 950 + 150 would be 1100, so the limit of 1000 holds.
        QTest::newRow("kept at the bottom") << 950.0 << QPointF(0, -120) << QPointF() << 1000.0;
        // The pixel delta wins: 200 + 37, not the 350 the angle would give.
        QTest::newRow("a touchpad moves by its pixels") << 200.0 << QPointF(0, -120) << QPointF(0, -37) << 237.0;
        QTest::newRow("a sideways wheel moves nothing") << 200.0 << QPointF(-120, 0) << QPointF() << 200.0;
    }

    void movesWholeRowsAClick()
    {
        QFETCH(qreal, contentY);
        QFETCH(QPointF, angleDelta);
        QFETCH(QPointF, pixelDelta);
        QFETCH(qreal, expected);
        QCOMPARE(WheelScroll::contentY(contentY, angleDelta, pixelDelta, 50, 0, 1000), expected);
    }

    void aListShorterThanItsViewStaysAtTheTop()
    {
        // The upper limit lies below the lower one here, and the lower one must win.
        QCOMPARE(WheelScroll::contentY(0, QPointF(0, -120), QPointF(), 50, 0, -80), 0.0);
    }
};

QTEST_MAIN(TestWheelScroll)
#include "tst_wheelscroll.moc"
