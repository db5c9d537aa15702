#include "app/StatusIcon.h"

#include <QPainter>
#include <QtTest>

class TestStatusIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawsTheClock_data();
    void drawsTheClock();
    void readsOnItsTray_data();
    void readsOnItsTray();
    void theOutlinedIconReadsOnLightAndDarkPanels_data();
    void theOutlinedIconReadsOnLightAndDarkPanels();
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

void TestStatusIcon::readsOnItsTray_data()
{
    QTest::addColumn<std::optional<QColor>>("requested");
    QTest::addColumn<std::optional<QColor>>("background");
    QTest::addColumn<qreal>("ratio");
    const std::optional<QColor> none;
    for (const qreal ratio : { 1.0, 2.0 }) {
        const QByteArray scale = ratio == 1 ? " 1x" : " 2x";
        QTest::newRow("dark tray" + scale) << none << std::optional<QColor>(QColor(0x33, 0x33, 0x33)) << ratio;
        QTest::newRow("light tray" + scale) << none << std::optional<QColor>(QColor(0xe8, 0xe8, 0xe8)) << ratio;
        QTest::newRow("mid-grey tray" + scale) << none << std::optional<QColor>(QColor(0x90, 0x90, 0x90)) << ratio;
        QTest::newRow("unknown tray, dark as most are" + scale)
            << none << std::optional<QColor>() << ratio;
        QTest::newRow("the tray's own colour" + scale) << std::optional<QColor>(QColor(0x10, 0x20, 0xc0))
                                                       << std::optional<QColor>(QColor(0xf0, 0xf0, 0xf0)) << ratio;
    }
}

void TestStatusIcon::readsOnItsTray()
{
    QFETCH(std::optional<QColor>, requested);
    QFETCH(std::optional<QColor>, background);
    QFETCH(qreal, ratio);
    const QColor tray = background.value_or(QColor(0x33, 0x33, 0x33));
    const QColor color = statusIconColor(requested, background);
    if (requested)
        QCOMPARE(color, *requested);

    // The icon as the tray shows it, pixel for pixel: drawn over the tray's background.
    QImage icon = drawStatusIcon(ratio, color);
    icon.setDevicePixelRatio(1);
    QImage shown(icon.size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(tray);
    QPainter(&shown).drawImage(0, 0, icon);
    // The strokes' cores (at least three quarters covered) stand out from the tray as graphics must
    // (3:1), and there are enough of them at either scale for a crisp outline.
    int cores = 0;
    qreal weakest = 21;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            if (qAlpha(icon.pixel(x, y)) >= 192) {
                ++cores;
                weakest = qMin(weakest, contrastRatio(QColor(shown.pixel(x, y)), tray));
            }
        }
    }
    QVERIFY2(cores >= 30 * ratio * ratio, qPrintable(QString::number(cores)));
    if (!requested)
        QVERIFY2(weakest >= 3, qPrintable(QString::number(weakest)));
}

void TestStatusIcon::theOutlinedIconReadsOnLightAndDarkPanels_data()
{
    QTest::addColumn<QColor>("panel");
    QTest::addColumn<qreal>("ratio");
    for (const qreal ratio : { 1.0, 1.5, 2.0 }) {
        const QByteArray scale = " " + QByteArray::number(ratio) + "x";
        QTest::newRow("light panel" + scale) << QColor(0xf0, 0xf0, 0xf0) << ratio;
        QTest::newRow("dark panel" + scale) << QColor(0x30, 0x30, 0x30) << ratio;
    }
}

// The pixmaps a StatusNotifierItem host shows on a panel whose colour it does not tell: as many opaque
// pixels stand out at 3:1 as the plain clock's strokes have on a tray they suit.
void TestStatusIcon::theOutlinedIconReadsOnLightAndDarkPanels()
{
    QFETCH(QColor, panel);
    QFETCH(qreal, ratio);
    const QColor color = statusIconColor(std::nullopt, std::nullopt);
    QImage icon = drawStatusIcon(ratio, color, statusIconOutline(color));
    icon.setDevicePixelRatio(1);
    QImage shown(icon.size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(panel);
    QPainter(&shown).drawImage(0, 0, icon);
    int standingOut = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            if (qAlpha(icon.pixel(x, y)) >= 192 && contrastRatio(QColor(shown.pixel(x, y)), panel) >= 3)
                ++standingOut;
        }
    }
    QVERIFY2(standingOut >= 30 * ratio * ratio, qPrintable(QString::number(standingOut)));
}

QTEST_GUILESS_MAIN(TestStatusIcon)
#include "tst_statusicon.moc"
