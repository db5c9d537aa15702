/*
 * Drives the shared haptic manager through a recording performer and checks that requests made
 * while it is disabled are dropped.
 */
#include "RecordingHapticPerformer.h"
#include "model/HapticManager.h"

#include <QtTest>

class TestHapticManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void playsOnlyWhileEnabled();
};

void TestHapticManager::playsOnlyWhileEnabled()
{
    RecordingHapticPerformer performer;
    HapticManager &haptics = HapticManager::shared();
    haptics.setPerformer(&performer);
    QVERIFY(haptics.isEnabled());

    haptics.playAlignment();
    haptics.playLevelChange();
    haptics.setEnabled(false);
    haptics.playAlignment();
    haptics.playLevelChange();
    haptics.setEnabled(true);
    haptics.playAlignment();
    // Two calls before disabling and one after enabling; nothing in between was saved up.
    QCOMPARE(performer.patterns, (QList<int> { 1, 2, 1 }));

    // The manager outlives this local performer, so its pointer is replaced here.
    haptics.setPerformer(nullptr);
    haptics.playAlignment(); // the silent performer
    QCOMPARE(performer.patterns.size(), 3);
}

QTEST_GUILESS_MAIN(TestHapticManager)
#include "tst_hapticmanager.moc"
