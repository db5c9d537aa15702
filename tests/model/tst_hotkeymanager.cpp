/*
 * Drives the process-wide hotkey manager against a recording backend and checks its states, the
 * calls it passes on, the delivery of presses and the reporting of refusals. The manager outlives
 * each test, so init() gives it a fresh backend and clears both callbacks before the next one
 * runs. A test then works from both ends: it registers and unregisters through the manager, and
 * presses or refuses through m_backend.
 */
#include "RecordingHotkeyBackend.h"
#include "model/HotkeyManager.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

class TestHotkeyManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void statesFollowRegisterAndUnregister();
    void pressesOfTheProgramsIdAreQueued();
    void refusedCombinationStaysQuietTowardsTheUser();
    void aLaterRefusalIsReportedForTheRegisteredCombination();
    void signatureIsHRLN();

private:
    // Borrowed: the manager owns the backend. init() points this at the new one before each test.
    RecordingHotkeyBackend *m_backend = nullptr;
};

void TestHotkeyManager::init()
{
    auto backend = std::make_unique<RecordingHotkeyBackend>();
    // Taken before the move, which leaves the unique_ptr empty.
    m_backend = backend.get();
    HotkeyManager::shared().setBackend(std::move(backend));
    // A check that fails returns from its test early, so a callback capturing that test's locals
    // could still be set here.
    HotkeyManager::shared().onHotkey = nullptr;
    HotkeyManager::shared().onRefused = nullptr;
}

void TestHotkeyManager::statesFollowRegisterAndUnregister()
{
    HotkeyManager &hotkeys = HotkeyManager::shared();
    QCOMPARE(hotkeys.state(), HotkeyManager::State::idle);
    // Nothing is registered yet, so this neither disarms nor reaches the backend: the list below
    // has no entry for it.
    hotkeys.unregisterHotkey();
    QCOMPARE(hotkeys.state(), HotkeyManager::State::idle);
    hotkeys.registerHotkey(49, 4096);
    QCOMPARE(hotkeys.state(), HotkeyManager::State::active);
    hotkeys.registerHotkey(36, 256);
    QCOMPARE(hotkeys.state(), HotkeyManager::State::active);
    hotkeys.unregisterHotkey();
    QCOMPARE(hotkeys.state(), HotkeyManager::State::disarmed);
    // A second unregister in a row is dropped as well.
    hotkeys.unregisterHotkey();
    hotkeys.registerHotkey(49, 4096);
    // One handler for the life of the process; a new combination replaces the old one.
    QCOMPARE(m_backend->calls,
        (QStringList { u"install"_s, u"register 49 4096 1"_s, u"unregister"_s, u"register 36 256 1"_s,
            u"unregister"_s, u"register 49 4096 1"_s }));
}

void TestHotkeyManager::pressesOfTheProgramsIdAreQueued()
{
    HotkeyManager &hotkeys = HotkeyManager::shared();
    int toggles = 0;
    hotkeys.onHotkey = [&] { ++toggles; };
    hotkeys.registerHotkey(49, 4096);

    m_backend->press(1);
    // Never inside the backend's dispatch: only on a later turn of the event loop.
    QCOMPARE(toggles, 0);
    QTRY_COMPARE(toggles, 1);

    m_backend->press(2);
    m_backend->press(0);
    // Gives a wrongly queued press the chance to run, so that the unchanged count means something.
    QCoreApplication::processEvents();
    QCOMPARE(toggles, 1);

    hotkeys.onHotkey = nullptr;
    m_backend->press(1);
    QCoreApplication::processEvents();
}

void TestHotkeyManager::refusedCombinationStaysQuietTowardsTheUser()
{
    HotkeyManager &hotkeys = HotkeyManager::shared();
    // The state tells what was asked for, not what the system granted: it is active despite the
    // refusal.
    m_backend->refuses = true;
    hotkeys.registerHotkey(49, 4096);
    QCOMPARE(hotkeys.state(), HotkeyManager::State::active);
    hotkeys.unregisterHotkey();
    QCOMPARE(hotkeys.state(), HotkeyManager::State::disarmed);
}

// A portal answers after the registration: its refusal is the registered combination's until another one
// is registered or it is cleared; an answer with nothing registered changes nothing.
void TestHotkeyManager::aLaterRefusalIsReportedForTheRegisteredCombination()
{
    HotkeyManager &hotkeys = HotkeyManager::shared();
    int reports = 0;
    hotkeys.onRefused = [&] { ++reports; };
    hotkeys.registerHotkey(49, 6144);
    QVERIFY(!hotkeys.isRefused());
    m_backend->refuseLater(HotkeyRefusal::declined);
    QCOMPARE(hotkeys.refusal(), HotkeyRefusal::declined);
    QVERIFY(hotkeys.isRefused());
    QCOMPARE(reports, 1);
    // The same refusal again is not reported twice.
    m_backend->refuseLater(HotkeyRefusal::declined);
    QCOMPARE(reports, 1);
    hotkeys.registerHotkey(40, 6144);
    QCOMPARE(hotkeys.refusal(), HotkeyRefusal::none);
    m_backend->refuseLater(HotkeyRefusal::taken);
    QCOMPARE(hotkeys.refusal(), HotkeyRefusal::taken);
    hotkeys.unregisterHotkey();
    QVERIFY(!hotkeys.isRefused());
    m_backend->refuseLater(HotkeyRefusal::taken);
    QVERIFY(!hotkeys.isRefused());
    // One report for declined and one for taken; the answer after unregistering added none.
    QCOMPARE(reports, 2);
    // The callback refers to the local counter, which ends with this test.
    hotkeys.onRefused = nullptr;
}

void TestHotkeyManager::signatureIsHRLN()
{
    // In ASCII, 0x48 is H, 0x52 R, 0x4C L and 0x4E N.
    QCOMPARE(HotkeyManager::hotkeySignature, 0x48524C4Eu);
    QCOMPARE(HotkeyManager::hotkeyId, 1u);
}

QTEST_GUILESS_MAIN(TestHotkeyManager)
#include "tst_hotkeymanager.moc"
