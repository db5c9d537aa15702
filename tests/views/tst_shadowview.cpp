#include "views/ShadowView.h"

#include <QtTest>

class TestShadowView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fadesOutSoftly_data();
    void fadesOutSoftly();
};

void TestShadowView::fadesOutSoftly_data()
{
    QTest::addColumn<QSizeF>("caster");
    QTest::addColumn<qreal>("radius");
    QTest::addColumn<qreal>("cornerRadius");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("settings card") << QSizeF(300, 380) << 20.0 << 20.0 << 1.0;
    QTest::newRow("results list") << QSizeF(296, 130) << 8.0 << 6.0 << 1.0;
    QTest::newRow("hour dot glow") << QSizeF(7, 7) << 4.0 << 3.5 << 2.0;
    QTest::newRow("slider thumb") << QSizeF(18, 18) << 2.0 << 9.0 << 2.0;
}

void TestShadowView::fadesOutSoftly()
{
    QFETCH(QSizeF, caster);
    QFETCH(qreal, radius);
    QFETCH(qreal, cornerRadius);
    QFETCH(qreal, ratio);
    const QImage shadow = ShadowView::render(caster, radius, cornerRadius, QColor(0, 0, 0, 77), ratio);
    const qreal margin = 1.5 * radius;
    QCOMPARE(shadow.size(), ((caster + QSizeF(2 * margin, 2 * margin)) * ratio).toSize());

    // Along the middle row, from the image's edge into the caster, the shadow only grows, in more than
    // a couple of steps: no hard edge anywhere.
    const int y = shadow.height() / 2;
    const int centre = shadow.width() / 2;
    QList<int> alphas;
    for (int x = 0; x <= centre; ++x)
        alphas.append(qAlpha(shadow.pixel(x, y)));
    QVERIFY(std::is_sorted(alphas.begin(), alphas.end()));
    QVERIFY(alphas.first() < 8);
    // A caster wide enough for the blur is fully shadowed in its middle.
    if (caster.width() > 3 * radius)
        QCOMPARE(alphas.last(), 77);
    const int edge = int(margin * ratio);
    QVERIFY2(alphas[edge] > 10 && alphas[edge] < 60, qPrintable(QString::number(alphas[edge])));
    QVERIFY(std::count_if(alphas.begin(), alphas.end(), [](int a) { return a > 2 && a < 75; }) >= radius * ratio / 2);
}

QTEST_GUILESS_MAIN(TestShadowView)
#include "tst_shadowview.moc"
