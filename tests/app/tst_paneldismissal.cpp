/*
 * Checks when a panel opened from a tray icon hides, stays or takes the focus back, given pointer
 * presses, focus changes and moves of the active window. Each row feeds a fresh PanelDismissal
 * events at made-up times and compares its answer. It then asks outsideClick() whether a tray
 * report arriving shortly afterwards belongs to the same click, because a report taken for a new
 * click would open the panel again. Order matters: focus gained before shown() does not count, and
 * losing it then hides nothing.
 */
#include "app/PanelDismissal.h"

#include <QtTest>

using Answer = PanelDismissal::Answer;
using Button = PointerPressMonitor::Button;

// addColumn and QFETCH carry cells through QMetaType, so the two nested enums are declared to it.
Q_DECLARE_METATYPE(PanelDismissal::Answer)
Q_DECLARE_METATYPE(PointerPressMonitor::Button)

class TestPanelDismissal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void press_data()
    {
        QTest::addColumn<Button>("button");
        QTest::addColumn<bool>("onOwnWindowOrIcon");
        QTest::addColumn<bool>("iconPlaceKnown");
        QTest::addColumn<bool>("statusNotifierItem");
        QTest::addColumn<int>("menuShownAgo"); // -1: never
        QTest::addColumn<int>("menuClosedAgo"); // -1: never; the press is inside where it was
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("trayReportIsTheSameClick"); // a click reported just after the release
        const auto left = Button::primary;
        const auto right = Button::secondary;
        QTest::newRow("on the program's own window") << left << true << false << true << -1 << -1 << Answer::stay << false;
        QTest::newRow("elsewhere, the icon's place known") << left << false << true << false << -1 << -1 << Answer::hide << false;
        // The press may have landed on the icon itself, so the panel hides and the click is
        // remembered: the report at 10'320 is taken as its echo. In the row before, the known
        // place rules the icon out and the same report counts as a new click.
        QTest::newRow("elsewhere, the icon's place unknown: maybe on it")
            << left << false << false << true << -1 << -1 << Answer::hide << true;
        QTest::newRow("right, maybe on a StatusNotifierItem")
            << right << false << false << true << -1 << -1 << Answer::hideUnlessMenuFollows << false;
        // A menu request 100 ms before the press keeps the panel, one 300 ms before does not, so
        // the limit lies between the two.
        QTest::newRow("right, its host asked for the menu just before")
            << right << false << false << true << 100 << -1 << Answer::stay << false;
        QTest::newRow("right, the host asked long before")
            << right << false << false << true << 300 << -1 << Answer::hideUnlessMenuFollows << false;
        QTest::newRow("right, an XEmbed icon's place known") << right << false << true << false << -1 << -1 << Answer::hide << false;
        QTest::newRow("right, the place unknown but no StatusNotifierItem")
            << right << false << false << false << -1 << -1 << Answer::hide << true;
        // The press is inside the closed menu's rectangle in both of these rows; only the age
        // differs. 200 ms after closing it still belongs to the menu, 300 ms after it is an
        // ordinary press outside.
        QTest::newRow("the press that chose an entry of the closed menu")
            << left << false << true << false << -1 << 200 << Answer::stay << false;
        QTest::newRow("a later press where the menu was") << left << false << true << false << -1 << 300 << Answer::hide << false;
    }

    void press()
    {
        QFETCH(Button, button);
        QFETCH(bool, onOwnWindowOrIcon);
        QFETCH(bool, iconPlaceKnown);
        QFETCH(bool, statusNotifierItem);
        QFETCH(int, menuShownAgo);
        QFETCH(int, menuClosedAgo);
        QFETCH(Answer, answer);
        QFETCH(bool, trayReportIsTheSameClick);
        const qint64 now = 10'000;
        PanelDismissal dismissal;
        dismissal.shown();
        // A negative age skips the call, so the object has seen no menu at all. Passing -1 on
        // would mean a menu at 10'001, after the press.
        if (menuShownAgo >= 0)
            dismissal.menuShowing(now - menuShownAgo);
        // The rectangle spans 100 to 300 across and 100 to 180 down, so it holds the press at
        // (150, 120).
        if (menuClosedAgo >= 0)
            dismissal.menuClosed(now - menuClosedAgo, QRect(100, 100, 200, 80));
        const PanelDismissal::Press press { button, QPointF(150, 120), onOwnWindowOrIcon, iconPlaceKnown, statusNotifierItem };
        QCOMPARE(dismissal.pressed(now, press), answer);
        // The release is sent whatever the answer was, so the rows that expect false also show
        // that a release alone makes no click to match.
        dismissal.outsideClick().released(now + 300);
        QCOMPARE(dismissal.outsideClick().takeIfSameClick(now + 320), trayReportIsTheSameClick);
    }

    // Steps: "shown", "menu" (shown from the tray's menu), "active@t", "inactive@t", "inactive-seen@t" (on
    // X11, where every press is seen), "inactive-own@t" (the focus in the update window), "window-panel@t",
    // "window-own@t", "window-other@t", "window-none@t"; the answer is the last step's.
    void activation_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("trayReportIsTheSameClick");
        QTest::newRow("the focus lost to a click elsewhere on Wayland")
            << QStringList { "shown", "active@0", "inactive@900" } << Answer::hide << true;
        // A panel that has not been active since shown() cannot lose the focus: a late event from
        // the previous hide must not close the new one. The next row has the same events with the
        // activation too early.
        QTest::newRow("the focus lost before it ever came (the last hide's)")
            << QStringList { "shown", "inactive@900" } << Answer::stay << false;
        QTest::newRow("active before the panel was shown again")
            << QStringList { "active@0", "shown", "inactive@900" } << Answer::stay << false;
        QTest::newRow("on X11 the press monitor decides")
            << QStringList { "shown", "active@0", "inactive-seen@900" } << Answer::stay << false;
        QTest::newRow("the focus went to the program's update window")
            << QStringList { "shown", "active@0", "inactive-own@900" } << Answer::stay << false;
        QTest::newRow("the active window moved to another")
            << QStringList { "shown", "window-panel@0", "window-other@900" } << Answer::hide << true;
        QTest::newRow("another window before the panel was ever active")
            << QStringList { "shown", "window-other@900" } << Answer::stay << false;
        QTest::newRow("the active window moved to the update window")
            << QStringList { "shown", "window-panel@0", "window-own@900" } << Answer::stay << false;
        // With the menu step, losing the active window to none 300 ms after gaining it asks for
        // the focus back and records no click. At 600 ms the same event hides the panel, and
        // without the menu step it hides at 300 ms already.
        QTest::newRow("opened from the menu, the shell takes the focus back")
            << QStringList { "shown", "menu", "window-panel@0", "window-none@300" } << Answer::reactivate << false;
        QTest::newRow("opened from the menu, a click elsewhere later")
            << QStringList { "shown", "menu", "window-panel@0", "window-none@600" } << Answer::hide << true;
        QTest::newRow("opened from the icon, none soon after is a click")
            << QStringList { "shown", "window-panel@0", "window-none@300" } << Answer::hide << true;
    }

    void activation()
    {
        QFETCH(QStringList, steps);
        QFETCH(Answer, answer);
        QFETCH(bool, trayReportIsTheSameClick);
        PanelDismissal dismissal;
        Answer last = Answer::stay;
        qint64 at = 0;
        for (const QString &step : std::as_const(steps)) {
            const QString what = step.section(u'@', 0, 0);
            // A step without "@" has an empty time part, which toLongLong() turns into 0, so it
            // leaves at on 10'000.
            at = 10'000 + step.section(u'@', 1).toLongLong();
            if (what == u"shown")
                dismissal.shown();
            else if (what == u"menu")
                dismissal.shownFromMenu();
            else if (what.startsWith(u"active") || what.startsWith(u"inactive"))
                last = dismissal.activeChanged(at, what == u"active", what == u"inactive-seen", what == u"inactive-own");
            else
                last = dismissal.activeWindowChanged(at, what == u"window-panel", what == u"window-own", what == u"window-none");
        }
        // Each focus or window step overwrites last, so the earlier ones only prepare the state.
        QCOMPARE(last, answer);
        // Neither focus nor active window brings a release: the press's own time counts.
        QCOMPARE(dismissal.outsideClick().takeIfSameClick(at + 100), trayReportIsTheSameClick);
    }
};

QTEST_GUILESS_MAIN(TestPanelDismissal)
#include "tst_paneldismissal.moc"
