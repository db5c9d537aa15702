#include "app/StatusIcon.h"

#include <QtTest>

class TestStatusIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawsTheClock_data();
    void drawsTheClock();
};

void TestStatusIcon::drawsTheClock_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1x") << 1.0;
    QTest::newRow("2x") << 2.0;
}

void TestStatusIcon::drawsTheClock()
{
    QFETCH(qreal, ratio);
    const QImage icon = drawStatusIcon(ratio, Qt::white);
    QCOMPARE(icon.size(), QSize(18, 18) * ratio);
    QCOMPARE(icon.devicePixelRatio(), ratio);

    // Opacity at a point given in icon points.
    const auto alphaAt = [&](qreal x, qreal y) { return qAlpha(icon.pixel(int(x * ratio), int(y * ratio))); };
    QVERIFY(alphaAt(16.5, 9) > 128); // the right half's unbroken arc, at 3 o'clock
    QVERIFY(alphaAt(9, 1.5) > 128); // 12 o'clock, where the arc begins
    QVERIFY(alphaAt(9, 6) > 128); // the long hand, pointing up
    QVERIFY(alphaAt(11, 9.9) > 64); // the short hand, down to the right
    QCOMPARE(alphaAt(2.6, 4.9), 0); // the gap at about 147 degrees, between two dashes
    QCOMPARE(alphaAt(5, 13), 0); // inside the dial, away from the hands
    QCOMPARE(alphaAt(0.2, 0.2), 0); // a corner
    // Exactly one colour, at varying opacity.
    QCOMPARE(
        QColor(icon.pixel(int(16.5 * ratio), int(9 * ratio))).rgb() | 0xff000000, QColor(Qt::white).rgb());
}

QTEST_GUILESS_MAIN(TestStatusIcon)
#include "tst_statusicon.moc"
