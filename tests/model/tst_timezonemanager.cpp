/*
 * Drives a TimezoneManager with a clock the test sets and with a login item and hotkey backend
 * that record their calls, then checks what it reads at start, stores, asks of the system and
 * reports when saving fails. Most tests go through ManagerFixture, whose restart() shows what a
 * later launch would find; those about full or unwritable places build the store and manager
 * themselves on a path they control. Saving runs apart from the change that caused it, so these
 * tests call sync() before they look at the file or the error. The hotkey and haptic managers are
 * shared by the whole process and are set up again before each test.
 */
#include "ManagerFixture.h"
#include "OutputCapture.h"
#include "RecordingHotkeyBackend.h"
#include "model/HapticManager.h"
#include "model/HotkeyManager.h"
#include "model/CityCatalogue.h"
#include "model/SavedTimezoneJson.h"
#include "model/ZoneSearch.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;


class TestTimezoneManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void firstLaunchDefaults();
    void storedSettingsAreRead_data();
    void storedSettingsAreRead();
    void settingsSurviveARestart();
    void launchAtLoginRegistersTheLoginItem();
    void failedLoginItemPrintsOneLineAndKeepsTheRequest_data();
    void failedLoginItemPrintsOneLineAndKeepsTheRequest();
    void hapticSwitchFollowsTheSetting();
    void hotkeyIsRegisteredAndCleared();
    void clockTicksEveryMinuteFromStart();
    void aNearlyFullDiskNeverCutsTheSettings_data();
    void aNearlyFullDiskNeverCutsTheSettings();
    void unwritablePlacesAreSaidOnce_data();
    void unwritablePlacesAreSaidOnce();
    void aReadOnlyPlaceKeepsTheFile();
    void sliderOffsetStaysWithinADay_data();
    void sliderOffsetStaysWithinADay();

private:
    // Not owned here: HotkeyManager holds the backend, and the pointer is good until the next
    // init() hands over another.
    RecordingHotkeyBackend *m_hotkeys = nullptr;
};

// Qt Test calls this before every test function and every data row, so recorded calls and a
// switched-off haptic setting do not leak from one row into the next.
void TestTimezoneManager::init()
{
    auto backend = std::make_unique<RecordingHotkeyBackend>();
    // The pointer is taken before the move, which leaves the unique_ptr empty.
    m_hotkeys = backend.get();
    HotkeyManager::shared().setBackend(std::move(backend));
    HapticManager::shared().setEnabled(true);
}

void TestTimezoneManager::firstLaunchDefaults()
{
    ManagerFixture fixture;
    const TimezoneManager &manager = fixture.start();
    QCOMPARE(manager.savedTimezones().size(), 1);
    QCOMPARE(manager.sliderOffset(), 0.0);
    QCOMPARE(manager.searchQuery(), QString());
    QVERIFY(manager.searchResults().isEmpty());
    QCOMPARE(manager.currentTime(), fixture.clock.now());
    QVERIFY(!manager.launchAtLogin());
    QVERIFY(manager.enableHapticFeedback());
    QVERIFY(!manager.showSettings());
    QVERIFY(!manager.highContrast());
    QVERIFY(!manager.hotkeyKeyCode());
    // Read by name, as QML would, a missing key code has to be a null variant and not 0, because 0
    // is a key code that can be stored.
    QVERIFY(manager.property("hotkeyKeyCode").isNull());
    QCOMPARE(manager.hotkeyModifiers(), 0u);
    QVERIFY(!manager.editingTimezoneId());
    QCOMPARE(manager.editTimeText(), QString());
    QVERIFY(m_hotkeys->calls.isEmpty());
    // A hotkey that was never set leaves the state idle; clearing one that was set leads to
    // disarmed instead.
    QCOMPARE(HotkeyManager::shared().state(), HotkeyManager::State::idle);
}

void TestTimezoneManager::storedSettingsAreRead_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<bool>("launchAtLogin");
    QTest::addColumn<bool>("haptics");
    QTest::addColumn<bool>("highContrast");
    QTest::addColumn<qint64>("keyCode"); // -1: none
    QTest::addColumn<quint32>("modifiers");

    QTest::newRow("all set") << QVariantMap { { u"LaunchAtLogin"_s, true },
        { u"EnableHapticFeedback"_s, false }, { u"HighContrast"_s, true }, { u"HotkeyKeyCode"_s, 49 },
        { u"HotkeyModifiers"_s, 6144 } }
                             << true << false << true << qint64(49) << 6144u;
    // Key code 0 counts as set, so code that tests it for zero instead of for presence would lose
    // this hotkey.
    QTest::newRow("key code alone") << QVariantMap { { u"HotkeyKeyCode"_s, 0 } } << false << true << false
                                    << qint64(0) << 0u;
    // Modifiers mean nothing without a key, so the stored 256 is read as 0.
    QTest::newRow("modifiers without key code")
        << QVariantMap { { u"HotkeyModifiers"_s, 256 } } << false << true << false << qint64(-1) << 0u;
    // 4294967295 is 2^32 - 1, the last value that fits. The expected key code is a qint64 so that
    // this value and the -1 for "none" can share a column.
    QTest::newRow("largest unsigned 32-bit")
        << QVariantMap { { u"HotkeyKeyCode"_s, 4294967295LL }, { u"HotkeyModifiers"_s, 4294967295LL } }
        << false << true << false << qint64(4294967295LL) << 4294967295u;
    // One bad half discards the whole hotkey: the modifiers 256 are valid by themselves but still
    // come out as 0.
    QTest::newRow("negative key code")
        << QVariantMap { { u"HotkeyKeyCode"_s, -1 }, { u"HotkeyModifiers"_s, 256 } } << false << true << false
        << qint64(-1) << 0u;
    // 4294967296 is one more than 32 bits hold. Cut to 32 bits it would become 0 and leave key 49
    // without modifiers, so the pair must be rejected instead.
    QTest::newRow("oversized modifiers")
        << QVariantMap { { u"HotkeyKeyCode"_s, 49 }, { u"HotkeyModifiers"_s, 4294967296LL } } << false << true
        << false << qint64(-1) << 0u;
    QTest::newRow("text where numbers belong")
        << QVariantMap { { u"HotkeyKeyCode"_s, u"space"_s } } << false << true << false << qint64(-1) << 0u;
    // Each setting falls back to its own default, not to false: haptics come out on, the other two
    // off.
    QTest::newRow("damaged Booleans read as defaults") << QVariantMap { { u"LaunchAtLogin"_s, u"maybe"_s },
        { u"EnableHapticFeedback"_s, u"¿"_s }, { u"HighContrast"_s, QStringList { u"a"_s, u"b"_s } } }
                                                       << false << true << false << qint64(-1) << 0u;
    // Text is accepted as a Boolean in the forms "1" and "FALSE", so letter case must not matter.
    QTest::newRow("Booleans as text")
        << QVariantMap { { u"LaunchAtLogin"_s, u"1"_s }, { u"EnableHapticFeedback"_s, u"FALSE"_s } } << true
        << false << false << qint64(-1) << 0u;
}

void TestTimezoneManager::storedSettingsAreRead()
{
    QFETCH(QVariantMap, stored);
    QFETCH(bool, launchAtLogin);
    QFETCH(bool, haptics);
    QFETCH(bool, highContrast);
    QFETCH(qint64, keyCode);
    QFETCH(quint32, modifiers);

    ManagerFixture fixture;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        fixture.settings->setValue(it.key(), it.value());
    // Through the file, as a later launch finds it.
    fixture.settings->sync();
    // A store opened afresh holds what the file gives, where a Boolean has become text, and not
    // the typed values set above.
    fixture.openSettings();
    const TimezoneManager &manager = fixture.start();

    QCOMPARE(manager.launchAtLogin(), launchAtLogin);
    QCOMPARE(manager.enableHapticFeedback(), haptics);
    // Starting the manager also carries the stored choice over to the shared haptic switch.
    QCOMPARE(HapticManager::shared().isEnabled(), haptics);
    QCOMPARE(manager.highContrast(), highContrast);
    // Presence is compared first, so the optional is only dereferenced below when it holds a
    // value.
    QCOMPARE(manager.hotkeyKeyCode().has_value(), keyCode >= 0);
    if (keyCode >= 0)
        QCOMPARE(qint64(*manager.hotkeyKeyCode()), keyCode);
    QCOMPARE(manager.hotkeyModifiers(), modifiers);
    // Reading the settings never registers anything; the launch does.
    QVERIFY(m_hotkeys->calls.isEmpty());
}

void TestTimezoneManager::settingsSurviveARestart()
{
    ManagerFixture fixture;
    TimezoneManager &manager = fixture.start();
    QSignalSpy contrast(&manager, &TimezoneManager::highContrastChanged);
    manager.toggleHighContrast();
    QCOMPARE(contrast.size(), 1);
    manager.setHapticFeedback(false);
    // 4096 + 2048 is the 6144 expected after the restart.
    manager.setHotkey(49, 4096 + 2048);

    // From here on only the returned reference is used; each restart gives another manager that
    // knows nothing but what was saved.
    TimezoneManager &restarted = fixture.restart();
    QVERIFY(restarted.highContrast());
    QVERIFY(!restarted.enableHapticFeedback());
    // Comparing the optional with 49u checks in one step that a value is there and that it is the
    // right one.
    QCOMPARE(restarted.hotkeyKeyCode(), 49u);
    QCOMPARE(restarted.hotkeyModifiers(), 6144u);

    restarted.clearHotkey();
    restarted.toggleHighContrast();
    const TimezoneManager &again = fixture.restart();
    QVERIFY(!again.hotkeyKeyCode());
    QCOMPARE(again.hotkeyModifiers(), 0u);
    QVERIFY(!again.highContrast());
    // Clearing removes the key from the settings instead of storing a 0.
    QVERIFY(!fixture.settings->contains(TimezoneManager::hotkeyModifiersKey));
}

void TestTimezoneManager::launchAtLoginRegistersTheLoginItem()
{
    ManagerFixture fixture;
    TimezoneManager &manager = fixture.start();
    QSignalSpy changed(&manager, &TimezoneManager::launchAtLoginChanged);
    // Everything written to standard output during the two calls is captured, because success must
    // be silent.
    const QByteArray printed = outputOf(STDOUT_FILENO, [&] {
        manager.setLaunchAtLogin(true);
        manager.setLaunchAtLogin(false);
    });
    QCOMPARE(printed, QByteArray());
    QCOMPARE(fixture.loginItem.calls, (QStringList { u"register"_s, u"unregister"_s }));
    QCOMPARE(changed.size(), 2);
    QCOMPARE(fixture.settings->value(TimezoneManager::launchAtLoginKey).toBool(), false);
}

void TestTimezoneManager::failedLoginItemPrintsOneLineAndKeepsTheRequest_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("register") << true
                              << QByteArray("Failed to register login item: the session refused it\n");
    QTest::newRow("unregister") << false
                                << QByteArray("Failed to unregister login item: the session refused it\n");
}

void TestTimezoneManager::failedLoginItemPrintsOneLineAndKeepsTheRequest()
{
    QFETCH(bool, enabled);
    QFETCH(QByteArray, line);
    ManagerFixture fixture;
    // The recording login item now refuses both registering and unregistering.
    fixture.loginItem.fails = true;
    TimezoneManager &manager = fixture.start();
    QCOMPARE(outputOf(STDOUT_FILENO, [&] { manager.setLaunchAtLogin(enabled); }), line);
    // The setting keeps what the user asked for, even though the session did not follow.
    QCOMPARE(manager.launchAtLogin(), enabled);
    // A refused start at login is said in the card, until an attempt works or the switch goes off.
    QCOMPARE(manager.launchAtLoginError(),
        enabled ? u"Horalune could not be added to start at login: the session refused it"_s : QString());
    if (enabled) {
        // The spy starts after the first error, so it counts three changes: cleared by the attempt
        // that works, set by the next refusal, and cleared by switching off, although the login
        // item still refuses at that point.
        QSignalSpy said(&manager, &TimezoneManager::launchAtLoginErrorChanged);
        fixture.loginItem.fails = false;
        outputOf(STDOUT_FILENO, [&] { manager.setLaunchAtLogin(true); });
        QVERIFY(manager.launchAtLoginError().isEmpty());
        fixture.loginItem.fails = true;
        outputOf(STDOUT_FILENO, [&] { manager.setLaunchAtLogin(true); });
        QVERIFY(!manager.launchAtLoginError().isEmpty());
        outputOf(STDOUT_FILENO, [&] { manager.setLaunchAtLogin(false); });
        QVERIFY(manager.launchAtLoginError().isEmpty());
        QCOMPARE(said.size(), 3);
        // Switched on once more so that the restart below finds the value this row began with.
        outputOf(STDOUT_FILENO, [&] { manager.setLaunchAtLogin(true); });
    }
    QCOMPARE(fixture.restart().launchAtLogin(), enabled);
}

void TestTimezoneManager::hapticSwitchFollowsTheSetting()
{
    ManagerFixture fixture;
    TimezoneManager &manager = fixture.start();
    QVERIFY(HapticManager::shared().isEnabled());
    manager.setHapticFeedback(false);
    QVERIFY(!HapticManager::shared().isEnabled());
    QCOMPARE(fixture.settings->value(TimezoneManager::enableHapticFeedbackKey).toBool(), false);
    manager.setHapticFeedback(true);
    QVERIFY(HapticManager::shared().isEnabled());
}

void TestTimezoneManager::hotkeyIsRegisteredAndCleared()
{
    ManagerFixture fixture;
    TimezoneManager &manager = fixture.start();
    QSignalSpy keyChanged(&manager, &TimezoneManager::hotkeyKeyCodeChanged);

    manager.setHotkey(49, 6144);
    QCOMPARE(keyChanged.size(), 1);
    QCOMPARE(HotkeyManager::shared().state(), HotkeyManager::State::active);
    // Setting a second hotkey without clearing the first must release the first one, or both would
    // stay registered.
    manager.setHotkey(0, 256);
    manager.clearHotkey();
    QCOMPARE(HotkeyManager::shared().state(), HotkeyManager::State::disarmed);
    // A second clear in a row must not reach the backend.
    manager.clearHotkey();
    manager.setHotkey(49, 4096);
    // The expected calls in order: install happens once, before the first registration; the change
    // to key 0 releases key 49 first; the first clear unregisters and the second adds nothing; the
    // last hotkey is registered without another install.
    QCOMPARE(m_hotkeys->calls,
        (QStringList { u"install"_s, u"register 49 6144 1"_s, u"unregister"_s, u"register 0 256 1"_s,
            u"unregister"_s, u"register 49 4096 1"_s }));
    QCOMPARE(fixture.settings->value(TimezoneManager::hotkeyKeyCodeKey).toUInt(), 49u);
}

void TestTimezoneManager::clockTicksEveryMinuteFromStart()
{
    ManagerFixture fixture;
    TimezoneManager &manager = fixture.start();
    // The timer is found by its object name, so renaming it in the manager breaks this test.
    auto *timer = manager.findChild<QTimer *>(u"clockTimer"_s);
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 60000);
    QVERIFY(timer->isActive());
    QVERIFY(!timer->isSingleShot());

    // One real tick, brought forward instead of waiting a minute.
    QSignalSpy ticked(&manager, &TimezoneManager::currentTimeChanged);
    fixture.clock.setNow(fixture.clock.now().addSecs(60));
    // start(1) shortens the interval of the manager's own timer to one millisecond, so the tick
    // travels through the real connection. The clock was moved on beforehand, which gives the tick
    // a new time to report.
    timer->start(1);
    QVERIFY(ticked.wait(1000));
    QCOMPARE(manager.currentTime(), fixture.clock.now());
}

void TestTimezoneManager::sliderOffsetStaysWithinADay_data()
{
    QTest::addColumn<double>("written");
    QTest::addColumn<double>("kept");
    QTest::newRow("inside") << 5400.0 << 5400.0;
    // The limit is 24 hours in seconds, 24 * 3600 = 86400, on either side of zero; 90000 is 25
    // hours and is cut back to it.
    QTest::newRow("above") << 90000.0 << 86400.0;
    QTest::newRow("below") << -1e300 << -86400.0;
    QTest::newRow("infinity") << qInf() << 86400.0;
    // Every ordered comparison with NaN is false, so limiting by comparison alone cannot be relied
    // on to catch it; it has to end up as 0.
    QTest::newRow("not a number") << qQNaN() << 0.0;
}

void TestTimezoneManager::sliderOffsetStaysWithinADay()
{
    QFETCH(double, written);
    QFETCH(double, kept);
    ManagerFixture fixture;
    TimezoneManager &manager = fixture.start();
    // Written by property name, the way a QML slider would do it, and not through the C++ setter.
    manager.setProperty("sliderOffset", written);
    QCOMPARE(manager.sliderOffset(), kept);
}

void TestTimezoneManager::aNearlyFullDiskNeverCutsTheSettings_data()
{
    QTest::addColumn<int>("freePages");
    QTest::addColumn<int>("adds");
    // One add shows a single write at the limit; 24 adds let the list grow, so that a disk with
    // some room at first may run out on the way.
    for (const int pages : { 0, 1, 2, 3, 8 }) {
        QTest::addRow("%d pages free, one add", pages) << pages << 1;
        QTest::addRow("%d pages free, many adds", pages) << pages << 24;
    }
}

// The settings on a file system with a few pages left (4 KiB each): after every change the file holds
// the whole list as it is in memory, or, once a write failed and that was said, the last whole one.
void TestTimezoneManager::aNearlyFullDiskNeverCutsTheSettings()
{
    QFETCH(int, freePages);
    QFETCH(int, adds);
    QTemporaryDir mountPoint;
    // A file system of its own, 256 KiB or 64 pages of 4 KiB, can be filled without touching the
    // real disk.
    if (QProcess::execute(u"mount"_s, { u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=256k"_s, u"tmpfs"_s, mountPoint.path() })
        != 0)
        QSKIP("mounting a small tmpfs is not allowed here (it needs root)");
    // Locals are destroyed in reverse order: the store and manager declared below go first, then
    // this guard unmounts, and only then does QTemporaryDir remove the empty mount point.
    const auto unmount = qScopeGuard([&] { QProcess::execute(u"umount"_s, { mountPoint.path() }); });
    const QString path = mountPoint.filePath(u"Horalune.conf"_s);
    FixedClock clock;
    RecordingLoginItem loginItem;
    SettingsStore settings(path);
    TimezoneManager manager(&settings, &clock, &loginItem, QLocale(QLocale::English, QLocale::UnitedStates));
    for (const char *city : { "paris", "tokyo", "lima" })
        manager.addTimezone(searchCatalogue(QString::fromLatin1(city)).first());
    // This write still has room, so there is a whole list on disk to fall back on before space
    // becomes short.
    QVERIFY(settings.sync());
    QVERIFY(manager.settingsSaveError().isEmpty());
    const qsizetype saved = manager.savedTimezones().size();

    // Fill the file system page by page, then give back the pages asked for.
    QFile filler(mountPoint.filePath(u"filler"_s));
    // Unbuffered, so that each write() meets the file system at once and a full disk shows in its
    // result.
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    while (filler.write(QByteArray(4096, 'f')) == 4096) { }
    // Shortening the filler frees whole pages: for 2 free pages it loses 8192 bytes.
    QVERIFY(filler.resize(filler.size() - qint64(freePages) * 4096));
    filler.close();

    // The bytes are read directly, without the store. A file that has gone gives "missing", which
    // cannot be mistaken for a saved list.
    const auto storedList = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
    };
    QByteArray lastWhole = storedList();
    const QByteArray log = outputOf(STDERR_FILENO, [&] {
        for (int add = 0; add < adds; ++add) {
            // Steps of 7 from index 40 pick another catalogue entry each time, up to index 201 for
            // the 24th add.
            manager.addTimezone(cityCatalogue().at(40 + add * 7));
            // The result is not checked, since success and failure are both allowed; the
            // comparison below tells which it was.
            settings.sync();
            const QByteArray stored = storedList();
            // A cut or unreadable list decodes to an empty one, which cannot equal the list in
            // memory because that has entries from the start.
            const QList<SavedTimezone> read = decodeSavedTimezones(
                SettingsStore(path).value(TimezoneManager::userDefaultsKey).toByteArray()).value_or(QList<SavedTimezone>());
            if (read == manager.savedTimezones()) {
                QVERIFY(manager.settingsSaveError().isEmpty());
                // A good write moves the mark forward, so a later failure is measured against the
                // newest whole file.
                lastWhole = stored;
            } else {
                QCOMPARE(manager.settingsSaveError(), u"Changes cannot be saved to %1."_s.arg(path));
                // Comparing bytes instead of decoded lists also reveals a file that was only
                // partly overwritten.
                QCOMPARE(stored, lastWhole);
            }
        }
    });
    // Even 24 failed saves may print the message just once; none is fine when everything fitted.
    QVERIFY(log.count("cannot be saved") <= 1);
    // The changes stay in memory.
    QCOMPARE(manager.savedTimezones().size(), saved + adds);
    // Without a free page the very first save must fail. With pages left it depends on how far the
    // list grows, so nothing is demanded there.
    if (freePages == 0)
        QVERIFY(!manager.settingsSaveError().isEmpty());
}

void TestTimezoneManager::unwritablePlacesAreSaidOnce_data()
{
    QTest::addColumn<QString>("file"); // the settings file, below a scratch folder
    QTest::addColumn<QString>("obstacle"); // a folder or a plain file made there first
    QTest::addColumn<bool>("obstacleIsFolder");
    // The path of the settings file is itself a folder, which cannot be replaced by a file.
    QTest::newRow("a folder in the file's place") << u"Horalune/Horalune.conf"_s << u"Horalune/Horalune.conf"_s << true;
    // Here "config" is a plain file, so the folders that should hold the settings file cannot be
    // created below it.
    QTest::newRow("the configuration folder is a file") << u"config/Horalune/Horalune.conf"_s << u"config"_s << false;
}

void TestTimezoneManager::unwritablePlacesAreSaidOnce()
{
    QFETCH(QString, file);
    QFETCH(QString, obstacle);
    QFETCH(bool, obstacleIsFolder);
    QTemporaryDir scratch;
    if (obstacleIsFolder) {
        QVERIFY(QDir(scratch.path()).mkpath(obstacle));
    } else {
        QFile plain(scratch.filePath(obstacle));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("not a folder");
    }
    FixedClock clock;
    RecordingLoginItem loginItem;
    SettingsStore settings(scratch.filePath(file));
    TimezoneManager manager(&settings, &clock, &loginItem, QLocale(QLocale::English, QLocale::UnitedStates));
    manager.addTimezone(searchCatalogue(u"lima"_s).first());
    manager.addTimezone(searchCatalogue(u"oslo"_s).first());
    QVERIFY(!settings.sync());
    // Told once, with the path; the changes stay in memory; what is there stays as it was.
    QCOMPARE(manager.settingsSaveError(), u"Changes cannot be saved to %1."_s.arg(scratch.filePath(file)));
    // Three entries: the one present at first launch plus Lima and Oslo.
    QCOMPARE(manager.savedTimezones().size(), 3);
    QCOMPARE(QFileInfo(scratch.filePath(obstacle)).isDir(), obstacleIsFolder);
}

// A settings file that cannot be written: read-only for a user, on a read-only file system for root
// (which may write any file).
void TestTimezoneManager::aReadOnlyPlaceKeepsTheFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Horalune.conf"_s);
    // Root is not held back by permission bits, so for root the test needs a file system that is
    // itself read-only.
    const bool root = geteuid() == 0;
    if (root
        && QProcess::execute(u"mount"_s, { u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=64k"_s, u"tmpfs"_s, folder.path() }) != 0)
        QSKIP("mounting a tmpfs is not allowed here");
    // Runs before QTemporaryDir cleans up: a user gets write permission on the folder back,
    // without which the file in it could not be deleted, and root has the tmpfs unmounted.
    const auto unmount = qScopeGuard([&] {
        if (root)
            QProcess::execute(u"umount"_s, { folder.path() });
        else
            QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    FixedClock clock;
    RecordingLoginItem loginItem;
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    {
        // The block ends without a sync(); destroying the store is what brings Tokyo to the disk
        // before the bytes are read below.
        SettingsStore first(path);
        TimezoneManager earlier(&first, &clock, &loginItem, locale);
        earlier.addTimezone(searchCatalogue(u"tokyo"_s).first());
    }
    QFile before(path);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray saved = before.readAll();
    if (root) {
        QCOMPARE(QProcess::execute(u"mount"_s, { u"-o"_s, u"remount,ro"_s, folder.path() }), 0);
    } else {
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        // The folder loses its write bit too, because a file that is read-only itself can still be
        // replaced by a new one in a writable folder. The execute bit stays so that the path can
        // be reached.
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    }

    SettingsStore settings(path);
    TimezoneManager manager(&settings, &clock, &loginItem, locale);
    const qsizetype loaded = manager.savedTimezones().size();
    // The first-launch entry and Tokyo must both have been loaded, or the later comparison would
    // say little.
    QVERIFY(loaded >= 2);
    QSignalSpy reported(&manager, &TimezoneManager::settingsSaveErrorChanged);
    manager.addTimezone(searchCatalogue(u"lima"_s).first());
    manager.addTimezone(searchCatalogue(u"oslo"_s).first());
    QVERIFY(!settings.sync());
    // Two changes failed to save but the error text changed once, so the user is not told again
    // for each change.
    QCOMPARE(reported.size(), 1);
    QCOMPARE(manager.settingsSaveError(), u"Changes cannot be saved to %1."_s.arg(path));
    QCOMPARE(manager.savedTimezones().size(), loaded + 2);
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), saved);
    // A file still open once replaced would keep the file system from becoming read-only again.
    before.close();
    after.close();

    // Writable again: the next save reaches the disk with every change, and the message goes.
    const auto setWritable = [&](bool writable) {
        if (root)
            return QProcess::execute(u"mount"_s, { u"-o"_s, writable ? u"remount,rw"_s : u"remount,ro"_s, folder.path() }) == 0;
        // For a user only the folder's write bit switches; the file itself becomes writable in
        // both cases. The failure expected at the end therefore rests on the folder alone.
        const QFile::Permissions owner = QFile::ReadOwner | QFile::ExeOwner | (writable ? QFile::WriteOwner : QFile::Permissions());
        return QFile::setPermissions(folder.path(), owner) && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    };
    QVERIFY(setWritable(true));
    manager.addTimezone(searchCatalogue(u"cairo"_s).first());
    QVERIFY(settings.sync());
    QVERIFY(manager.settingsSaveError().isEmpty());
    QCOMPARE(reported.size(), 2);
    const QList<SavedTimezone> stored = decodeSavedTimezones(
        SettingsStore(path).value(TimezoneManager::userDefaultsKey).toByteArray()).value_or(QList<SavedTimezone>());
    // Lima and Oslo, added while nothing could be written, must be on disk along with Cairo: a
    // save writes the whole list, not just the latest change.
    QCOMPARE(stored, manager.savedTimezones());

    // And it comes back when a later save fails.
    QVERIFY(setWritable(false));
    manager.addTimezone(searchCatalogue(u"lagos"_s).first());
    QVERIFY(!settings.sync());
    QCOMPARE(manager.settingsSaveError(), u"Changes cannot be saved to %1."_s.arg(path));
    // The third change of the message: set by the first failure, cleared by the good save, set
    // again now.
    QCOMPARE(reported.size(), 3);
}

QTEST_GUILESS_MAIN(TestTimezoneManager)
#include "tst_timezonemanager.moc"
