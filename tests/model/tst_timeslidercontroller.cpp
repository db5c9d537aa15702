/*
 * Drives TimeSliderController with scripted pointer events and a clock the test sets by hand, then
 * reads the results where they land: the offset in the TimezoneManager and the ticks in a
 * recording haptic performer. A position on the track becomes an offset of up to a day either way,
 * rounded to a step that grows with the speed of the drag. Static helpers for texts and rounding
 * are tested from tables without any gesture. init() rebuilds manager and slider for each run,
 * because the haptic manager is shared by the whole process and keeps its state.
 */
#include "ManagerFixture.h"
#include "RecordingHapticPerformer.h"
#include "model/HapticManager.h"
#include "model/TimeSliderController.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// One pointer event on the track: a press (the gesture's first change), a move, or the end.
struct PointerEvent
{
    enum Kind { press, move, release } kind;
    // Seconds, as the slider's time source reports them; play() sets the clock to this value
    // before it passes the event on.
    double time;
    // Position in points from the left end of the track. A release takes no position, so its x
    // goes unused.
    double x;
};

constexpr int alignment = 1;
constexpr int levelChange = 2;
// The track spans 172800 s, from -24 h to +24 h, so at this width one point is 576 s and x = 150
// is now.
constexpr double trackWidth = 300;

} // namespace

// Lets QTest carry the list in a data column. The macro specialises a template, so it stands
// outside any namespace.
Q_DECLARE_METATYPE(QList<PointerEvent>)

class TestTimeSliderController : public QObject
{
    Q_OBJECT

    std::unique_ptr<ManagerFixture> fixture;
    RecordingHapticPerformer performer;
    // Read through the lambda given to setTimeSource, so assigning it moves the slider's clock at
    // once.
    double now = 100;
    std::unique_ptr<TimeSliderController> slider;

    void play(const QList<PointerEvent> &events)
    {
        for (const PointerEvent &event : events) {
            now = event.time;
            if (event.kind == PointerEvent::release)
                slider->handleDragEnded();
            else
                slider->handleDragChanged(event.x, trackWidth);
        }
    }

    double offset() const { return fixture->manager->sliderOffset(); }

private Q_SLOTS:
    void init()
    {
        fixture = std::make_unique<ManagerFixture>();
        fixture->start();
        HapticManager::shared().setPerformer(&performer);
        HapticManager::shared().setEnabled(true);
        // The performer lives as long as the test object, so ticks from the previous run have to
        // be dropped here.
        performer.patterns.clear();
        now = 100;
        slider = std::make_unique<TimeSliderController>();
        slider->setTimeSource([this] { return now; });
        slider->setManager(fixture->manager.get());
    }

    void cleanup()
    {
        // The slider was given a plain pointer to the fixture's manager, and the next init()
        // replaces the fixture, so the slider has to be gone by then.
        slider.reset();
        HapticManager::shared().setPerformer(nullptr);
        HapticManager::shared().setEnabled(true);
    }

    void offsetText_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0.0 << u"Current time"_s;
        QTest::newRow("5400") << 5400.0 << u"+1h 30m from now"_s;
        QTest::newRow("-5400") << -5400.0 << u"-1h 30m from now"_s;
        QTest::newRow("1800") << 1800.0 << u"+30m from now"_s;
        QTest::newRow("-2700") << -2700.0 << u"-45m from now"_s;
        QTest::newRow("3600") << 3600.0 << u"+1h from now"_s;
        QTest::newRow("-3600") << -3600.0 << u"-1h from now"_s;
        QTest::newRow("7200") << 7200.0 << u"+2h from now"_s;
        QTest::newRow("-7200") << -7200.0 << u"-2h from now"_s;
        // Part minutes are cut towards zero: -90 s is one and a half minutes and reads -1m.
        QTest::newRow("-90") << -90.0 << u"-1m from now"_s;
        // Less than a minute leaves nothing to show, so the text is 0h without a sign; "Current
        // time" is expected for an offset of exactly 0.
        QTest::newRow("30") << 30.0 << u"0h from now"_s;
        QTest::newRow("-30") << -30.0 << u"0h from now"_s;
        QTest::newRow("86400") << 86400.0 << u"+24h from now"_s;
    }

    void offsetText()
    {
        QFETCH(double, offset);
        QFETCH(QString, text);
        QCOMPARE(TimeSliderController::offsetText(offset), text);
    }

    void rangeLabels()
    {
        QCOMPARE(slider->startLabel(), u"-24h"_s);
        QCOMPARE(slider->endLabel(), u"+24h"_s);
        QCOMPARE(TimeSliderController::hourLabel(0), u"+0h"_s);
        // -3599 s is cut to 0 hours, and zero takes the plus sign whichever side it came from.
        QCOMPARE(TimeSliderController::hourLabel(-3599), u"+0h"_s);
    }

    void snapping_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("offset");
        // One point right of the centre is 576 s, or 0.96 of a step, which rounds to 600.
        QTest::newRow("151 -> one step") << 151.0 << 600.0 << 600.0;
        QTest::newRow("centre") << 150.0 << 600.0 << 0.0;
        QTest::newRow("left end") << 0.0 << 600.0 << -86400.0;
        QTest::newRow("left of the track") << -40.0 << 600.0 << -86400.0;
        QTest::newRow("right end") << 300.0 << 600.0 << 86400.0;
        QTest::newRow("right of the track") << 400.0 << 1800.0 << 86400.0;
        QTest::newRow("not a number") << double(NAN) << 600.0 << -86400.0;
        // 150.5208... is exactly +0.5 of a 600 s step (raw 300 s): away from zero.
        QTest::newRow("half up") << 150.0 + 300.0 / 576.0 << 600.0 << 600.0;
        QTest::newRow("half down") << 150.0 - 300.0 / 576.0 << 600.0 << -600.0;
        // Ten points are 5760 s, or 6.4 steps of 900 s, which rounds to 6 steps: 5400.
        QTest::newRow("15-minute step") << 160.0 << 900.0 << 5400.0;
    }

    void snapping()
    {
        QFETCH(double, x);
        QFETCH(double, step);
        QFETCH(double, offset);
        QCOMPARE(TimeSliderController::snappedOffset(x, trackWidth, step), offset);
    }

    void gestures_data()
    {
        QTest::addColumn<QList<PointerEvent>>("events");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("snapInterval");
        QTest::addColumn<bool>("animatedReturn");

        using E = PointerEvent;
        QTest::newRow("press at 151") << QList<E> { { E::press, 0, 151 } } << 600.0 << 600.0 << false;
        // 10 points in 0.1 s keep the finest step: 5760 s is 9.6 steps of 600 s, rounded to 10.
        QTest::newRow("slow: 100 pt/s") << QList<E> { { E::press, 0, 150 }, { E::move, 0.1, 160 } } << 6000.0
                                        << 600.0 << false;
        // Exactly 300 pt/s still counts as medium: 17280 s is 19.2 steps of 900 s, rounded to 19,
        // so 17100.
        QTest::newRow("medium: 300 pt/s") << QList<E> { { E::press, 0, 150 }, { E::move, 0.1, 180 } } << 17100.0
                                          << 900.0 << false;
        // 31 points in 0.1 s make 310 pt/s: 17856 s is 9.92 steps of 1800 s, rounded to 10.
        QTest::newRow("fast: above 300 pt/s") << QList<E> { { E::press, 0, 150 }, { E::move, 0.1, 181 } } << 18000.0
                                              << 1800.0 << false;
        // Samples less than 10 ms apart keep the step of the last sample.
        QTest::newRow("samples too close") << QList<E> { { E::press, 0, 150 }, { E::move, 0.005, 200 } } << 28800.0
                                           << 600.0 << false;
        // The second press comes 0.2 s after the first and 10 points away, near enough in both to
        // mean "back to now", so its own position is not used.
        QTest::newRow("double press") << QList<E> { { E::press, 0, 200 }, { E::release, 0.05, 200 },
            { E::press, 0.2, 210 } } << 0.0 << 600.0 << true;
        // Too late for a double press, so x = 210 counts: 34560 s is 57.6 steps, rounded to 58.
        QTest::newRow("presses 0.3 s apart") << QList<E> { { E::press, 0, 200 }, { E::release, 0.05, 200 },
            { E::press, 0.3, 210 } } << 34800.0 << 600.0 << false;
        // Soon enough but too far away: x = 220 gives 40320 s, 67.2 steps, rounded to 67.
        QTest::newRow("presses 20 pt apart") << QList<E> { { E::press, 0, 200 }, { E::release, 0.05, 200 },
            { E::press, 0.2, 220 } } << 40200.0 << 600.0 << false;
        // After a double press the next quick press is an ordinary one.
        QTest::newRow("third press") << QList<E> { { E::press, 0, 200 }, { E::release, 0.05, 200 },
            { E::press, 0.1, 200 }, { E::release, 0.12, 200 }, { E::press, 0.2, 200 } }
                                     << 28800.0 << 600.0 << false;
    }

    void gestures()
    {
        QFETCH(QList<PointerEvent>, events);
        QFETCH(double, offset);
        QFETCH(double, snapInterval);
        QFETCH(bool, animatedReturn);

        // No row expects -3000, so an event that wrote nothing would be noticed, also where the
        // result is 0.
        fixture->manager->setSliderOffset(-3000);
        play(events);
        // The fetched offset hides the method of the same name, hence this->.
        QCOMPARE(this->offset(), offset);
        // The offset alone would not show a wrong step: 28800 is a multiple of both 600 and 1800.
        QCOMPARE(slider->currentSnapInterval(), snapInterval);
        QCOMPARE(fixture->manager->sliderOffsetAnimated(), animatedReturn);
    }

    void ticksInOrder()
    {
        using E = PointerEvent;
        QSignalSpy writes(fixture->manager.get(), &TimezoneManager::sliderOffsetChanged);
        play({ { E::press, 0, 151 }, { E::move, 0.05, 152 }, { E::move, 0.1, 155 }, { E::move, 0.15, 155.5 } });
        // Press: the jump; 152: a new step without 3 points of travel; 155: travel, then a new step;
        // 155.5: neither.
        QCOMPARE(performer.patterns, (QList<int> { levelChange, levelChange, alignment, levelChange }));
        // The writes are 600, 1200 and 3000. At 155.5 the raw 3168 s is 5.28 steps, which rounds
        // to 3000 again, so nothing is emitted.
        QCOMPARE(writes.size(), 3);
        QCOMPARE(offset(), 3000.0);
    }

    void noTicksWhileHapticsAreOff()
    {
        using E = PointerEvent;
        HapticManager::shared().setEnabled(false);
        // The same path as in ticksInOrder up to 155: the offset has to end at the same 3000
        // without a tick.
        play({ { E::press, 0, 151 }, { E::move, 0.05, 152 }, { E::move, 0.1, 155 } });
        QVERIFY(performer.patterns.isEmpty());
        QCOMPARE(offset(), 3000.0);
    }

    void nowAndAccessibility()
    {
        QVERIFY(slider->atNow());
        fixture->manager->setSliderOffset(86000);
        QVERIFY(!slider->atNow());
        // 400 s are left before the limit, and the result has to stop there.
        slider->increment();
        QCOMPARE(offset(), 86400.0);
        slider->resetToNow();
        QCOMPARE(offset(), 0.0);
        QVERIFY(fixture->manager->sliderOffsetAnimated());
        fixture->manager->setSliderOffset(-86400);
        slider->decrement();
        QCOMPARE(offset(), -86400.0);
        // The count matches the three slider calls, increment, reset and decrement, although the
        // last one leaves the offset where it was.
        QCOMPARE(performer.patterns, (QList<int> { levelChange, levelChange, levelChange }));
    }

    void aTrackWithoutWidthIsIgnored()
    {
        fixture->manager->setSliderOffset(1200);
        // A position can't be turned into a share of a track of zero or negative width, so the
        // call must change neither the offset nor the drag state.
        slider->handleDragChanged(10, 0);
        slider->handleDragChanged(10, -5);
        QCOMPARE(offset(), 1200.0);
        QVERIFY(!slider->isDragging());
    }
};

QTEST_GUILESS_MAIN(TestTimeSliderController)
#include "tst_timeslidercontroller.moc"
