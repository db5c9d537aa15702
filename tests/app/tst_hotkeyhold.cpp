#include "app/HotkeyHold.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

class TestHotkeyHold : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onePressIsOneToggle_data();
    void onePressIsOneToggle();
};

void TestHotkeyHold::onePressIsOneToggle_data()
{
    // What happens, in order: "d" the key goes down, "u" it comes up, "t" a toggle arrives, "p" the
    // program looks at the key again (its timer), "s" 100 ms pass, "w" 300 ms pass.
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("toggles");
    QTest::newRow("a press") << u"d t u p"_s << 1;
    QTest::newRow("held: the desktop runs the command on every repeat") << u"d t p t t p t t u p"_s << 1;
    QTest::newRow("held, released and pressed again") << u"d t t p u p w d t t u p"_s << 2;
    QTest::newRow("the last repeat's command after the release") << u"d t p t u p t w t"_s << 2;
    QTest::newRow("the same before the program looked again") << u"d t p t u t w t"_s << 2;
    QTest::newRow("a busy desktop's commands, still coming after the release")
        << u"d t p t u p s t s t s t s t w t"_s << 2;
    QTest::newRow("a script: the key never down") << u"t t t"_s << 3;
    QTest::newRow("a desktop that runs it on the release") << u"d u t p w d u t"_s << 2;
    QTest::newRow("the key down at the first toggle, not pressed for it") << u"d p t t"_s << 1;
}

void TestHotkeyHold::onePressIsOneToggle()
{
    QFETCH(QString, events);
    QFETCH(int, toggles);
    bool down = false;
    qint64 now = 0;
    HotkeyHold hold([&down] { return down; }, [&now] { return now; });
    int accepted = 0;
    for (const QString &event : events.split(u' ')) {
        if (event == u"d")
            down = true;
        else if (event == u"u")
            down = false;
        else if (event == u"p")
            hold.poll();
        else if (event == u"s")
            now += 100;
        else if (event == u"w")
            now += 300;
        else
            accepted += hold.acceptToggle();
    }
    QCOMPARE(accepted, toggles);
    QCOMPARE(hold.isHeld(), down && accepted > 0);
}

QTEST_GUILESS_MAIN(TestHotkeyHold)
#include "tst_hotkeyhold.moc"
