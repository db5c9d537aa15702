#include "app/OutsideClick.h"

#include <QtTest>

class TestOutsideClick : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aHeldClickIsOneClick_data();
    void aHeldClickIsOneClick();
    void aReportIsTakenOnce();
    void aClickOnTheButtonAfterAPressElsewhereIsAnother();
};

void TestOutsideClick::aHeldClickIsOneClick_data()
{
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("releaseFollows");
    QTest::addColumn<qint64>("releasedAt"); // -1: no release seen
    QTest::addColumn<qint64>("reportedAt");
    QTest::addColumn<bool>("sameClick");
    // The press hides the panel at 0.
    QTest::newRow("a quick click") << true << true << qint64(80) << qint64(95) << true;
    // The time since the release counts, not the length of the hold: the report comes 20 ms after
    // the release here and 10 ms after it in the 5 s row, while 800 ms after it is a new click.
    QTest::newRow("held 0.45 s") << true << true << qint64(450) << qint64(470) << true;
    QTest::newRow("held 5 s") << true << true << qint64(5000) << qint64(5010) << true;
    QTest::newRow("reported before the release is seen") << true << true << qint64(-1) << qint64(3000) << true;
    QTest::newRow("a later click after the release") << true << true << qint64(100) << qint64(900) << false;
    // With no release to wait for, the time since the press decides: 300 ms is still the same
    // click, 900 ms is not.
    QTest::newRow("no release reported, soon") << true << false << qint64(-1) << qint64(300) << true;
    QTest::newRow("no release reported, later") << true << false << qint64(-1) << qint64(900) << false;
    QTest::newRow("no press hid the panel") << false << true << qint64(-1) << qint64(10) << false;
}

void TestOutsideClick::aHeldClickIsOneClick()
{
    QFETCH(bool, pressed);
    QFETCH(bool, releaseFollows);
    QFETCH(qint64, releasedAt);
    QFETCH(qint64, reportedAt);
    QFETCH(bool, sameClick);
    OutsideClick click;
    if (pressed)
        click.pressed(0, releaseFollows);
    QCOMPARE(click.awaitsRelease(), pressed && releaseFollows);
    if (releasedAt >= 0)
        click.released(releasedAt);
    QCOMPARE(click.takeIfSameClick(reportedAt), sameClick);
}

void TestOutsideClick::aReportIsTakenOnce()
{
    OutsideClick click;
    click.pressed(0, true);
    click.released(2000);
    QVERIFY(click.takeIfSameClick(2010));
    // The next click on the icon opens the panel again.
    QVERIFY(!click.takeIfSameClick(2500));
    QVERIFY(!click.awaitsRelease());
}

// In GNOME's X11 session the X server reports a press on the top-bar button too, before the button
// asks for the toggle: the same click. A press seen elsewhere (the desktop) is another click, however
// soon the button is clicked after it.
void TestOutsideClick::aClickOnTheButtonAfterAPressElsewhereIsAnother()
{
    const QRectF button(1172, 0, 58, 32);
    OutsideClick click;
    click.pressed(0, true, QPointF(1200, 16));
    click.released(80);
    QVERIFY(click.takeIfSameClick(95, button));
    click.pressed(0, true, QPointF(640, 500));
    click.released(80);
    QVERIFY(!click.takeIfSameClick(200, button));
    // Where the press's place is not known (a focus change on Wayland), the time alone decides.
    click.pressed(0, false);
    QVERIFY(click.takeIfSameClick(200, button));
}

QTEST_GUILESS_MAIN(TestOutsideClick)
#include "tst_outsideclick.moc"
