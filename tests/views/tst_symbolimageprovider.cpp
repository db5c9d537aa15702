/*
 * Calls requestImage() directly, without a QML engine, and checks both the returned image and the
 * size written through the pointer. Known names must give a drawn image of the requested size,
 * other ids a null image with an empty size. The last test looks at the whole process, so it also
 * covers what the earlier ones loaded.
 */
#include "views/SymbolImageProvider.h"

#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The views' symbols: every one drawn at the size asked for, nothing outside the symbols' folder, and no
// image plugin loaded for them (Qt SVG and the GIF, ICO and JPEG readers stay out of the first frame).
class TestSymbolImageProvider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawsEverySymbolAtTheAskedSize_data()
    {
        QTest::addColumn<QString>("symbol");
        for (const char *symbol : { "arrow-triangle-2-circlepath", "circle-lefthalf-filled",
                 "circle-righthalf-filled", "clock-arrow-circlepath", "gearshape", "keyboard",
                 "magnifyingglass", "power", "waveform", "xmark", "xmark-circle-fill" })
            QTest::newRow(symbol) << QString::fromLatin1(symbol);
    }

    void drawsEverySymbolAtTheAskedSize()
    {
        QFETCH(QString, symbol);
        SymbolImageProvider provider;
        QSize size;
        const QImage image = provider.requestImage(symbol, &size, QSize(22, 22));
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), QSize(22, 22));
        QCOMPARE(size, QSize(22, 22));
        // White strokes on transparency.
        bool drawn = false;
        // One pixel that is more than half opaque and bright is enough, and both loops stop there;
        // a blank image of the right size would fail.
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) > 128 && qRed(image.pixel(x, y)) > 200;
        QVERIFY(drawn);
    }

    void namesNothingElse_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("unknown") << u"no-such-symbol"_s;
        QTest::newRow("a path") << u"../panel/FloatingPanelView"_s;
        // The full resource path of a symbol listed above is refused too: only the bare name
        // counts.
        QTest::newRow("another resource") << u":/qt/qml/Horalune/icons/xmark"_s;
        QTest::newRow("empty") << QString();
    }

    void namesNothingElse()
    {
        QFETCH(QString, id);
        SymbolImageProvider provider;
        // Starts as 1 x 1 because a default QSize already counts as empty, and the check below
        // would then pass without the provider writing anything.
        QSize size(1, 1);
        QVERIFY(provider.requestImage(id, &size, QSize()).isNull());
        QVERIFY(size.isEmpty());
    }

    void loadsNoImagePlugin()
    {
        SymbolImageProvider provider;
        // Passes no size pointer, which the provider has to accept.
        provider.requestImage(u"gearshape"_s, nullptr, QSize(28, 28));
        // Linux lists here the files mapped into the process, loaded plugins among them; Qt keeps
        // its image format plugins in a directory named imageformats.
        QFile maps(u"/proc/self/maps"_s);
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY(!maps.readAll().contains("imageformats/"));
    }
};

QTEST_MAIN(TestSymbolImageProvider)
#include "tst_symbolimageprovider.moc"
