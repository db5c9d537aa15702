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
    // What happens, in order: "d" the key goes down, "u" it comes up, "t" a toggle command arrives, "b" the
    // hotkey's backend delivers a press (a portal, which tells its repeats apart itself), "p" the
    // program looks at the key again (its timer), "r" 30 ms pass (a key repeat), "s" 100 ms pass, "w"
    // 300 ms pass. `wayland`: a session where the X server may not see the key.
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("toggles");
    QTest::addColumn<bool>("wayland");
    QTest::newRow("a press") << u"d t u p"_s << 1 << false;
    QTest::newRow("held: the desktop runs the command on every repeat") << u"d t p t t p t t u p"_s << 1 << false;
    QTest::newRow("held, released and pressed again") << u"d t t p u p w d t t u p"_s << 2 << false;
    QTest::newRow("the last repeat's command after the release") << u"d t p t u p t w w t"_s << 2 << false;
    QTest::newRow("the same before the program looked again") << u"d t p t u t w w t"_s << 2 << false;
    QTest::newRow("a busy desktop's commands, still coming after the release")
        << u"d t p t u p s t s t s t s t w w t"_s << 2 << false;
    QTest::newRow("a loaded desktop's last repeat, a third of a second after the release")
        << u"d t p t u p w t"_s << 1 << false;
    QTest::newRow("pressed again soon after a hold") << u"d t p t u p s d t u p"_s << 2 << false;
    QTest::newRow("a script: the key never down") << u"t t t"_s << 3 << false;
    QTest::newRow("a desktop that runs it on the release") << u"d u t p w d u t"_s << 2 << false;
    QTest::newRow("the key down at the first toggle, not pressed for it") << u"d p t t"_s << 1 << false;
    // GNOME runs the command for a press in a native Wayland window: the key is unseen, or seen only
    // once the panel has the keyboard. Its first repeat comes after the desktop's delay (500 ms here).
    QTest::newRow("Wayland, held: repeats after the desktop's delay")
        << u"t s s s s s t r t r t r t"_s << 1 << true;
    QTest::newRow("Wayland, held for one repeat, then pressed again") << u"t s s s s s t w w w t"_s << 2 << true;
    QTest::newRow("Wayland, held: the key seen once the panel has the keyboard")
        << u"t s s s s s d t r t r t u p"_s << 1 << true;
    QTest::newRow("Wayland, held, then pressed again") << u"t s s s s s t r t w w w t"_s << 2 << true;
    QTest::newRow("Wayland, a quick second press") << u"t s s t"_s << 2 << true;
    QTest::newRow("Wayland, presses a second apart") << u"t w w w s t w w w s t"_s << 3 << true;
    QTest::newRow("Wayland, a press in an X11 window") << u"d t p t t p t t u p w w w d t u p"_s << 2 << true;
    QTest::newRow("Wayland, the portal's presses") << u"b s s s s s b s b"_s << 3 << true;
}

void TestHotkeyHold::onePressIsOneToggle()
{
    QFETCH(QString, events);
    QFETCH(int, toggles);
    QFETCH(bool, wayland);
    bool down = false;
    qint64 now = 0;
    HotkeyHold hold([&down] { return down; }, [&now] { return now; },
        wayland ? HotkeyHold::defaultRepeatDelay : 0);
    int accepted = 0;
    for (const QString &event : events.split(u' ')) {
        if (event == u"d")
            down = true;
        else if (event == u"u")
            down = false;
        else if (event == u"p")
            hold.poll();
        else if (event == u"r")
            now += 30;
        else if (event == u"s")
            now += 100;
        else if (event == u"w")
            now += 300;
        else if (event == u"b")
            accepted += hold.acceptToggle(HotkeyHold::Source::backend);
        else
            accepted += hold.acceptToggle();
    }
    QCOMPARE(accepted, toggles);
    QCOMPARE(hold.isHeld(), down && accepted > 0);
}

QTEST_GUILESS_MAIN(TestHotkeyHold)
#include "tst_hotkeyhold.moc"
