/*
 * Runs the health check against a scripted tray and compares, in order, the calls it makes on its
 * host. Records, recreations, window calls and delays all go into one event list, so a test sees
 * their sequence as well as their content. Scheduled work is held back until the test runs it, so
 * no test waits for the real delay, and without that step the events would end at "after 750 ms".
 * The tray's answers advance by one with each check, which lets a script say "hidden first,
 * visible after the retry".
 */
#include "app/StatusItemHealthCheck.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

using ItemState = StatusItemHealthCheck::ItemState;

namespace {

// A tray that answers each check from a script and writes down what the check does.
class FakeHost final : public StatusItemHealthCheck::Host
{
public:
    // Holds until a test changes it; recreating the item does not alter it, so a test sets the
    // state of the new item itself.
    ItemState state = ItemState::withButton;
    // The tray's answer at each check, in turn; the last one holds from then on.
    QList<bool> visibleAtChecks { false };
    // What the health check did, oldest first. Tests clear it between two phases so that the
    // second comparison starts from nothing.
    QStringList events;
    // Work handed to schedule() and not yet run, in the order it came.
    QList<std::function<void()>> pending;

    ItemState statusItemState() const override
    {
        // Asking for the state is what moves the script on. The first call takes the counter from
        // -1 to 0, so that check reads the first entry of visibleAtChecks.
        ++m_checks;
        return state;
    }
    bool statusItemVisible() const override
    {
        // Past the end of the list the last entry is used: with { false, true }, checks 0 and 1
        // give false and true, and check 2 gives true again. The list must not be empty, because
        // last() is evaluated on each call.
        return visibleAtChecks.value(m_checks, visibleAtChecks.last());
    }
    void recreateStatusItem() override { events << u"recreate"_s; }
    StartupDiagnostic record(const QString &stage, const QString &note) override
    {
        // The same stage and note go into the event and into the returned record, so the note seen
        // later in a window event tells which record was passed to it.
        events << stage + u" | "_s + note;
        StartupDiagnostic record;
        record.stage = stage;
        record.note = note;
        return record;
    }
    void showTroubleshootingWindow(const QString &message, const StartupDiagnostic &record) override
    {
        events << u"window | "_s + message + u" | "_s + record.note;
    }
    void hideTroubleshootingWindow() override { events << u"hide window"_s; }
    void schedule(int milliseconds, std::function<void()> work) override
    {
        events << u"after %1 ms"_s.arg(milliseconds);
        pending.append(std::move(work));
    }

    void runPending()
    {
        // Each piece of work is taken off the list before it runs, since it may schedule more
        // while running. The loop picks that up too, so a check, its retry and the second check
        // all finish in one call.
        while (!pending.isEmpty())
            pending.takeFirst()();
    }

private:
    // Each check starts by asking for the item; its two questions about visibility get one answer.
    mutable int m_checks = -1;
};

// These prefixes match the "stage | note" form that record() writes; a test adds the note.
const QString check = u"status-item-check | "_s;
const QString retry = u"status-item-retry | "_s;
// Matches showTroubleshootingWindow(): the message, then the note of the record shown with it.
const QString hiddenWindow = u"window | "_s + StatusItemHealthCheck::hiddenMessage + u" | "_s;

} // namespace

class TestStatusItemHealthCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void launchCheck_data();
    void launchCheck();
    void manualRetryAfterAMissingButton();
    void manualRetryThatSucceedsHidesTheWindow();
};

void TestStatusItemHealthCheck::launchCheck_data()
{
    // The last column is the value of hasAttemptedAutomaticStatusItemRecovery() once all work has
    // run.
    QTest::addColumn<ItemState>("state");
    QTest::addColumn<QList<bool>>("visibleAtChecks");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("attempted");

    QTest::newRow("visible at once") << ItemState::withButton << QList<bool> { true }
                                     << QStringList { check + u"initial-launch: visibility=visible"_s, u"hide window"_s }
                                     << false;
    // The retry's reason is the first reason with "-auto-retry" added. The flag ends up false
    // although a retry took place, because finding the item visible clears it.
    QTest::newRow("visible after the automatic retry")
        << ItemState::withButton << QList<bool> { false, true }
        << QStringList { check + u"initial-launch: visibility=hidden"_s, retry + u"initial-launch-auto-retry"_s,
               u"recreate"_s, u"after 750 ms"_s, check + u"initial-launch-auto-retry: visibility=visible"_s,
               u"hide window"_s }
        << false;
    // The second hidden answer leads to the window and not to another retry. The window gets the
    // record of that last check; no separate troubleshooting record is written.
    QTest::newRow("never visible")
        << ItemState::withButton << QList<bool> { false }
        << QStringList { check + u"initial-launch: visibility=hidden"_s, retry + u"initial-launch-auto-retry"_s,
               u"recreate"_s, u"after 750 ms"_s, check + u"initial-launch-auto-retry: visibility=hidden"_s,
               hiddenWindow + u"initial-launch-auto-retry: visibility=hidden"_s }
        << true;
    // Without an item there is no recreation and no delay: the window comes at once, with a
    // troubleshooting record of its own, and the automatic retry stays unused.
    QTest::newRow("no item") << ItemState::missing << QList<bool> { false }
                             << QStringList { check + u"initial-launch: missing status item"_s,
                                    u"status-item-troubleshooting | initial-launch: "_s
                                        + StatusItemHealthCheck::missingItemMessage,
                                    u"window | "_s + StatusItemHealthCheck::missingItemMessage
                                        + u" | initial-launch: "_s + StatusItemHealthCheck::missingItemMessage }
                             << false;
    QTest::newRow("an item the tray never takes")
        << ItemState::withoutButton << QList<bool> { false }
        << QStringList { check + u"initial-launch: missing status item button"_s,
               u"status-item-troubleshooting | initial-launch: "_s + StatusItemHealthCheck::missingButtonMessage,
               u"window | "_s + StatusItemHealthCheck::missingButtonMessage + u" | initial-launch: "_s
                   + StatusItemHealthCheck::missingButtonMessage }
        << false;
}

void TestStatusItemHealthCheck::launchCheck()
{
    QFETCH(ItemState, state);
    QFETCH(QList<bool>, visibleAtChecks);
    QFETCH(QStringList, events);
    QFETCH(bool, attempted);
    FakeHost host;
    host.state = state;
    host.visibleAtChecks = visibleAtChecks;
    StatusItemHealthCheck healthCheck(host);

    healthCheck.checkStatusItemVisibility(StatusItemHealthCheck::initialLaunchReason);
    // Runs the second check for the rows with a retry; for the others nothing is pending.
    host.runPending();
    QCOMPARE(host.events, events);
    QCOMPARE(healthCheck.hasAttemptedAutomaticStatusItemRecovery(), attempted);
}

void TestStatusItemHealthCheck::manualRetryAfterAMissingButton()
{
    FakeHost host;
    host.state = ItemState::withoutButton;
    StatusItemHealthCheck healthCheck(host);
    healthCheck.checkStatusItemVisibility(StatusItemHealthCheck::initialLaunchReason);
    // A missing button did not use up the automatic retry, so the manual retry below can still be
    // followed by one.
    QVERIFY(!healthCheck.hasAttemptedAutomaticStatusItemRecovery());
    host.events.clear();

    // The new item has a button but stays hidden: one more automatic retry, then the third message.
    host.state = ItemState::withButton;
    healthCheck.retryStatusItem(StatusItemHealthCheck::manualRetryReason);
    host.runPending();
    // The parentheses around the list are needed: the macro would otherwise split its arguments at
    // the commas inside the braces.
    QCOMPARE(host.events,
        (QStringList { retry + u"manual-retry"_s, u"recreate"_s, u"after 750 ms"_s,
            check + u"manual-retry: visibility=hidden"_s, retry + u"manual-retry-auto-retry"_s, u"recreate"_s,
            u"after 750 ms"_s, check + u"manual-retry-auto-retry: visibility=hidden"_s,
            hiddenWindow + u"manual-retry-auto-retry: visibility=hidden"_s }));
}

void TestStatusItemHealthCheck::manualRetryThatSucceedsHidesTheWindow()
{
    FakeHost host;
    StatusItemHealthCheck healthCheck(host);
    healthCheck.checkStatusItemVisibility(StatusItemHealthCheck::initialLaunchReason);
    // Lets the automatic retry fail as well, which leaves the flag set before the manual retry.
    host.runPending();
    QVERIFY(healthCheck.hasAttemptedAutomaticStatusItemRecovery());
    host.events.clear();

    // A tray host started meanwhile takes the new icon.
    host.visibleAtChecks = { true };
    healthCheck.retryStatusItem(StatusItemHealthCheck::manualRetryReason);
    host.runPending();
    QCOMPARE(host.events,
        (QStringList { retry + u"manual-retry"_s, u"recreate"_s, u"after 750 ms"_s,
            check + u"manual-retry: visibility=visible"_s, u"hide window"_s }));
    // Success clears the flag, so a later hidden item can get its automatic retry again.
    QVERIFY(!healthCheck.hasAttemptedAutomaticStatusItemRecovery());
}

QTEST_GUILESS_MAIN(TestStatusItemHealthCheck)
#include "tst_statusitemhealthcheck.moc"
