#include "ManagerFixture.h"
#include "RecordingHotkeyBackend.h"
#include "model/HotkeyManager.h"
#include "model/HotkeyKeyMap.h"
#include "views/HotkeyRecorder.h"
#include "model/HotkeyText.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestHotkeyRecorder : public QObject
{
    Q_OBJECT

    ManagerFixture fixture;
    // Declared after the fixture, so it is destroyed first, while the manager it was given still
    // exists.
    std::unique_ptr<HotkeyRecorder> recorder;

private Q_SLOTS:
    // Qt Test calls this before each test function and before each data row, so no row sees a
    // hotkey recorded by the one before.
    void init()
    {
        fixture.start();
        fixture.manager->clearHotkey();
        recorder = std::make_unique<HotkeyRecorder>();
        // Stands in for the keyboard layout and gives the unshifted symbol of two keys. Other scan
        // codes, including the 0 many rows pass, yield nothing, which leaves the recorder with the
        // Qt key alone.
        recorder->setKeysymLookup([](quint32 scanCode) -> std::optional<quint32> {
            // A PC keyboard's "1" key (X keycode 10) and "T" key (28).
            if (scanCode == 10)
                return '1';
            if (scanCode == 28)
                return 't';
            return std::nullopt;
        });
        recorder->setManager(fixture.manager.get());
    }

    // Every key can be recorded and grabbed: Qt key -> stored code -> X keysym -> stored code.
    void everyKeyRoundTrips()
    {
        // Collects the stored codes while proving them distinct; two entries with one code would
        // make the way back from code to keysym ambiguous.
        QSet<quint16> codes;
        for (const HotkeyKeyMap::Key *key = HotkeyKeyMap::begin(); key != HotkeyKeyMap::end(); ++key) {
            QVERIFY(!codes.contains(key->keyCode));
            codes.insert(key->keyCode);
            // An entry whose Qt key is 0 has no Qt key to look up and is checked through its
            // keysym only.
            if (key->qtKey)
                QCOMPARE(HotkeyKeyMap::keyCodeForQtKey(key->qtKey), std::optional<quint16>(key->keyCode));
            const std::optional<quint32> keysym = HotkeyKeyMap::keysymForKeyCode(key->keyCode);
            QVERIFY(keysym);
            QCOMPARE(HotkeyKeyMap::keyCodeForKeysym(*keysym), std::optional<quint16>(key->keyCode));
        }
        // Every named key is in the table; the others show their code.
        for (quint16 code = 0; code < 128; ++code) {
            // keyName() answers with "Key" and the number for a code without a name, so that
            // prefix tells the two kinds apart.
            if (!HotkeyText::keyName(code).startsWith(u"Key"_s))
                QVERIFY2(codes.contains(code), qPrintable(HotkeyText::keyName(code)));
        }
        // The loop above passes over codes without a name, such as 65, so these are required in
        // the table by number.
        for (const quint16 code : { 64, 79, 80, 90, 106, 114, 115, 116, 117, 119, 121, 65, 67, 69, 71, 75, 76, 78, 81, 82, 83,
                 84, 85, 86, 87, 88, 89, 91, 92 })
            QVERIFY2(codes.contains(code), qPrintable(QString::number(code)));
        // A code outside the table gives no keysym rather than a wrong one.
        QCOMPARE(HotkeyKeyMap::keysymForKeyCode(63), std::nullopt);
    }

    // With Num Lock off a keypad key's first symbol is a motion: the same key.
    void keypadKeysByEitherSymbol_data()
    {
        QTest::addColumn<quint32>("keysym");
        QTest::addColumn<int>("keyCode");
        // Both symbols of a keypad key lead to one code: KP_1 and KP_End to 83, KP_9 and KP_Prior
        // to 92. KP_Enter and Return are different keys and stay apart, as 76 and 36.
        QTest::newRow("KP_1") << 0xffb1u << 83;
        QTest::newRow("KP_End") << 0xff9cu << 83;
        QTest::newRow("KP_9") << 0xffb9u << 92;
        QTest::newRow("KP_Prior") << 0xff9au << 92;
        QTest::newRow("KP_Delete") << 0xff9fu << 65;
        QTest::newRow("Help") << 0xff6au << 114;
        QTest::newRow("Insert") << 0xff63u << 114;
        QTest::newRow("KP_Enter") << 0xff8du << 76;
        QTest::newRow("Return") << 0xff0du << 36;
        // What X's default map gives Ctrl+Alt+KP_Add and Ctrl+Alt+KP_Subtract.
        QTest::newRow("XF86_Next_VMode") << 0x1008fe22u << 69;
        QTest::newRow("XF86_Prev_VMode") << 0x1008fe23u << 78;
    }

    void keypadKeysByEitherSymbol()
    {
        QFETCH(quint32, keysym);
        QFETCH(int, keyCode);
        QCOMPARE(HotkeyKeyMap::keyCodeForKeysym(keysym), std::optional<quint16>(quint16(keyCode)));
        // The grab takes every symbol of the key.
        QVERIFY(HotkeyKeyMap::keysymsForKeyCode(quint32(keyCode)).contains(keysym));
    }

    void capturesOnlyWithCtrlAltOrSuper_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<quint32>("scanCode");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("stillRecording");
        QTest::addColumn<QString>("shown");

        const int shift = Qt::ShiftModifier;
        const int control = Qt::ControlModifier;
        QTest::newRow("Shift+T is ignored") << int(Qt::Key_T) << 28u << shift << true << u"Record"_s;
        QTest::newRow("no modifiers") << int(Qt::Key_Space) << 0u << 0 << true << u"Record"_s;
        QTest::newRow("Ctrl+Shift+T") << int(Qt::Key_T) << 28u << (control | shift) << false << u"Ctrl+Shift+T"_s;
        QTest::newRow("Ctrl+Alt+Space") << int(Qt::Key_Space) << 0u << (control | int(Qt::AltModifier)) << false
                                        << u"Ctrl+Alt+Space"_s;
        QTest::newRow("Super+Shift+T") << int(Qt::Key_T) << 0u << (int(Qt::MetaModifier) | shift) << false
                                       << u"Shift+Super+T"_s;
        // With Shift the key reports its shifted symbol; the recorder names the key itself.
        QTest::newRow("Ctrl+Shift+1 by its key") << int(Qt::Key_Exclam) << 10u << (control | shift) << false
                                                 << u"Ctrl+Shift+1"_s;
        QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Backtab) << 0u << (control | shift) << false << u"Ctrl+Shift+Tab"_s;
        QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << 0u << control << false << u"Ctrl+Home"_s;
        QTest::newRow("a key without a stored code") << int(Qt::Key_LaunchMail) << 0u << control << true
                                                     << u"Record"_s;
        QTest::newRow("Escape cancels") << int(Qt::Key_Escape) << 0u << 0 << false << u"Record"_s;
        QTest::newRow("Ctrl+Escape cancels") << int(Qt::Key_Escape) << 0u << control << false << u"Record"_s;
        QTest::newRow("Super+Escape cancels") << int(Qt::Key_Escape) << 0u << int(Qt::MetaModifier) << false
                                              << u"Record"_s;
    }

    void capturesOnlyWithCtrlAltOrSuper()
    {
        QFETCH(int, key);
        QFETCH(quint32, scanCode);
        QFETCH(int, modifiers);
        QFETCH(bool, stillRecording);
        QFETCH(QString, shown);

        recorder->startRecording();
        recorder->handleKeyPress(key, scanCode, modifiers);
        QCOMPARE(recorder->isRecording(), stillRecording);
        QCOMPARE(recorder->displayText(), shown);
    }

    void storesTheCarbonEncoding()
    {
        recorder->startRecording();
        recorder->handleKeyPress(Qt::Key_T, 28, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(fixture.manager->hotkeyKeyCode(), std::optional<quint32>(17));
        // The modifiers are a sum of bits: 0x1000 for Ctrl plus 0x0200 for Shift. Alt is 0x0800
        // and Super 0x0100 in the tests below.
        QCOMPARE(fixture.manager->hotkeyModifiers(), 0x1200u);
        // Read from the settings as well, since recording must store the hotkey and not only
        // change the manager's state.
        QCOMPARE(fixture.settings->value(TimezoneManager::hotkeyKeyCodeKey).toUInt(), 17u);
    }

    void cancellingKeepsTheStoredHotkey()
    {
        fixture.manager->setHotkey(49, 0x1800);
        recorder->startRecording();
        recorder->handleKeyPress(Qt::Key_Escape, 0, Qt::ControlModifier);
        QVERIFY(!recorder->isRecording());
        QCOMPARE(recorder->displayText(), u"Ctrl+Alt+Space"_s);
        QVERIFY(recorder->hasHotkey());
    }

    void showsAStoredCodeWithoutAName()
    {
        fixture.manager->setHotkey(10, 0x0100);
        QCOMPARE(recorder->displayText(), u"Super+Key10"_s);
        fixture.manager->clearHotkey();
        QCOMPARE(recorder->displayText(), u"Record"_s);
        QVERIFY(!recorder->hasHotkey());
    }

    // The settings offer the command-line binding where nothing delivers global keys.
    void saysWhetherGlobalHotkeysExist()
    {
        HotkeyManager::shared().setBackend(std::make_unique<UnavailableHotkeyBackend>());
        QVERIFY(!HotkeyRecorder::globalHotkeysAvailable());
        HotkeyManager::shared().setBackend(std::make_unique<RecordingHotkeyBackend>());
        QVERIFY(HotkeyRecorder::globalHotkeysAvailable());
        // The manager is shared by the whole process, so the backend without global keys goes back
        // in for whatever runs next.
        HotkeyManager::shared().setBackend(std::make_unique<UnavailableHotkeyBackend>());
    }

    // A combination another application holds shows as not working until one registers.
    void saysWhenTheCombinationIsTaken()
    {
        auto owned = std::make_unique<RecordingHotkeyBackend>();
        RecordingHotkeyBackend *backend = owned.get();
        HotkeyManager::shared().setBackend(std::move(owned));
        backend->refuses = true;
        QSignalSpy changed(recorder.get(), &HotkeyRecorder::problemChanged);
        recorder->startRecording();
        recorder->handleKeyPress(Qt::Key_K, 0, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(recorder->problem(), u"Ctrl+Alt+K is used by another application"_s);
        QVERIFY(!changed.isEmpty());
        // Recording again: the message waits for the outcome; a combination the system takes clears it.
        recorder->startRecording();
        QCOMPARE(recorder->problem(), QString());
        backend->refuses = false;
        recorder->handleKeyPress(Qt::Key_J, 0, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(recorder->problem(), QString());
        // Cleared, nothing is refused.
        backend->refuses = true;
        fixture.manager->setHotkey(40, 0x1800);
        QVERIFY(!recorder->problem().isEmpty());
        fixture.manager->clearHotkey();
        QCOMPARE(recorder->problem(), QString());
        HotkeyManager::shared().setBackend(std::make_unique<UnavailableHotkeyBackend>());
    }

    // A desktop may take a combination before the recorder sees it: after a while it says so.
    void saysWhenNoKeyArrives()
    {
        recorder->setKeyWait(std::chrono::milliseconds(10));
        recorder->startRecording();
        QCOMPARE(recorder->problem(), QString());
        QTRY_VERIFY(recorder->problem().startsWith(u"No keys have arrived"_s));
        recorder->handleKeyPress(Qt::Key_Escape, 0, 0);
        QCOMPARE(recorder->problem(), QString());
    }
};

QTEST_GUILESS_MAIN(TestHotkeyRecorder)
#include "tst_hotkeyrecorder.moc"
