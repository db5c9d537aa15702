#include "views/HourStrip.h"

#include <QPainter>
#include <QtTest>

// The 48-hour strip painted into an image the size of the bar: each hour's colour across its own whole
// pixels, no gap and no overlap between neighbours, rounded outer ends.
class TestHourStrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paintsEachHourInItsPixels_data();
    void paintsEachHourInItsPixels();
};

void TestHourStrip::paintsEachHourInItsPixels_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("count");
    QTest::newRow("panel, 48 hours") << 296 << 48;
    QTest::newRow("a width 48 does not divide") << 301 << 48;
    QTest::newRow("narrower than two pixels an hour") << 90 << 48;
    QTest::newRow("three hours") << 30 << 3;
}

void TestHourStrip::paintsEachHourInItsPixels()
{
    QFETCH(int, width);
    QFETCH(int, count);
    QList<QColor> colors;
    for (int index = 0; index < count; ++index)
        colors.append(QColor::fromHsv(index * 359 / count, 200, 200));
    HourStrip strip;
    strip.setSize(QSizeF(width, 6));
    strip.setColors(colors);
    QImage image(width, 6, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        strip.paint(&painter);
    }

    // Along the middle row every pixel belongs to the hour whose span holds it, the outer ends included.
    const auto left = [&](int hour) { return int(std::round(qreal(hour) * width / count)); };
    for (int hour = 0; hour < count; ++hour) {
        for (int x = std::max(left(hour), 2); x < std::min(left(hour + 1), width - 2); ++x)
            QCOMPARE(image.pixel(x, 3), colors.at(hour).rgba());
    }
    // The outer corners are rounded: drawn partly transparent, where the middle of the end is solid.
    QVERIFY(image.pixelColor(0, 0).alpha() < 255);
    QVERIFY(image.pixelColor(width - 1, 0).alpha() < 255);
    QCOMPARE(image.pixelColor(0, 3).alpha(), 255);
    QCOMPARE(image.pixelColor(width - 1, 3).alpha(), 255);
}

QTEST_MAIN(TestHourStrip)
#include "tst_hourstrip.moc"
