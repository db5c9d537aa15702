/*
 * Checks the bar of hour colours and its use as a slider. The model takes its time from the
 * TimezoneManager given to setManager: clock changes alter the colours, slider changes do not, and
 * dragTo writes the slider offset back to the manager.
 */
#include "ManagerFixture.h"
#include "RecordingHapticPerformer.h"
#include "model/HapticManager.h"
#include "model/HourCategory.h"
#include "model/WorkingHoursBarModel.h"

#include <QSignalSpy>
#include <QTest>

class TestWorkingHoursBarModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsTheClockAndTheListButNotTheSlider()
    {
        ManagerFixture fixture;
        fixture.clock.setNow(QDateTime(QDate(2024, 1, 15), QTime(20, 0), QTimeZone::utc())); // 21:00 in Paris
        fixture.start();
        WorkingHoursBarModel bar;
        bar.setManager(fixture.manager.get());
        QCOMPARE(bar.colors().size(), 48);
        QCOMPARE(bar.colors().at(24), hourCategoryColor(HourCategory::transition));

        QSignalSpy changed(&bar, &WorkingHoursBarModel::colorsChanged);
        // Five hours on from 21:00 is 2:00, which has another colour, so a bar that followed the
        // slider would show it here.
        fixture.manager->setSliderOffset(3600 * 5);
        QCOMPARE(changed.size(), 0);
        fixture.clock.setNow(QDateTime(QDate(2024, 1, 16), QTime(1, 0), QTimeZone::utc())); // 2:00 in Paris
        fixture.manager->refreshCurrentTime();
        QCOMPARE(bar.colors().at(24), hourCategoryColor(HourCategory::sleeping));
    }

    void draggingMovesTheSliderWithoutAnimationOrTicks()
    {
        ManagerFixture fixture;
        fixture.start();
        RecordingHapticPerformer performer;
        HapticManager::shared().setPerformer(&performer);
        WorkingHoursBarModel bar;
        bar.setManager(fixture.manager.get());

        // The width spans two days with the present in the middle: x = 0 is -24 hours, 480 is +24
        // hours and 240 is 0.
        bar.dragTo(0, 480);
        QCOMPARE(fixture.manager->sliderOffset(), -86400.0);
        bar.dragTo(480, 480);
        QCOMPARE(fixture.manager->sliderOffset(), 86400.0);
        bar.dragTo(240, 480);
        QCOMPARE(fixture.manager->sliderOffset(), 0.0);
        QVERIFY(!fixture.manager->sliderOffsetAnimated());
        bar.dragTo(100, 0); // a bar without width
        QCOMPARE(fixture.manager->sliderOffset(), 0.0);
        QVERIFY(performer.patterns.isEmpty());
        QCOMPARE(WorkingHoursBarModel::markerPosition(480, 0), 240.0);
        // The shared manager outlives this local performer, so the pointer is withdrawn before the
        // slot ends.
        HapticManager::shared().setPerformer(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestWorkingHoursBarModel)
#include "tst_workinghoursbarmodel.moc"
