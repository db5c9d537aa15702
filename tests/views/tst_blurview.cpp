#include "views/BlurView.h"

#include <QPainter>
#include <QtTest>

class TestBlurView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void snapshotOverBlackKeepsTheContentsTranslucency();
    void blurKeepsTransparentSurroundings();
    void hiddenItLetsItsSnapshotGo();
};

void TestBlurView::snapshotOverBlackKeepsTheContentsTranslucency()
{
    // What the renderer hands out: white text at 40 % and an opaque red mark, over black, no alpha.
    QImage snapshot(4, 1, QImage::Format_RGB32);
    snapshot.fill(Qt::black);
    QPainter painter(&snapshot);
    painter.fillRect(QRect(1, 0, 1, 1), QColor(255, 255, 255, 102));
    painter.fillRect(QRect(2, 0, 1, 1), QColor(255, 59, 48));
    painter.end();

    const QImage restored = BlurView::withAlphaFromBlack(snapshot);
    QVERIFY(restored.hasAlphaChannel());
    QCOMPARE(qAlpha(restored.pixel(0, 0)), 0); // nothing drawn: nothing covers the card
    QCOMPARE(qAlpha(restored.pixel(1, 0)), 102);
    QCOMPARE(qUnpremultiply(restored.pixel(1, 0)) | 0xff000000, QColor(Qt::white).rgb());
    QCOMPARE(restored.pixel(2, 0), QColor(255, 59, 48).rgba());
}

void TestBlurView::blurKeepsTransparentSurroundings()
{
    QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(QRect(25, 25, 10, 10), Qt::white);
    const QImage blurred = BlurView::blurred(image, 8);
    // Spread out, far less opaque at the centre, and nothing far away.
    QVERIFY(qAlpha(blurred.pixel(30, 30)) < 160);
    QVERIFY(qAlpha(blurred.pixel(22, 30)) > 0);
    QCOMPARE(qAlpha(blurred.pixel(0, 0)), 0);
}

void TestBlurView::hiddenItLetsItsSnapshotGo()
{
    BlurView view;
    QSignalSpy changed(&view, &BlurView::imageChanged);
    QImage snapshot(8, 8, QImage::Format_ARGB32_Premultiplied);
    snapshot.fill(Qt::white);
    view.setImage(snapshot);
    QVERIFY(view.hasImage());
    view.setVisible(false);
    QVERIFY(!view.hasImage());
    QVERIFY(view.image().isNull());
    QCOMPARE(changed.size(), 2);
    // Shown again, it waits for the next snapshot.
    view.setVisible(true);
    QVERIFY(!view.hasImage());
}

QTEST_GUILESS_MAIN(TestBlurView)
#include "tst_blurview.moc"
