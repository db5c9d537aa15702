#pragma once

#include "FixedClock.h"
#include "RecordingLoginItem.h"
#include "model/SettingsStore.h"
#include "model/TimezoneManager.h"

#include <QTemporaryDir>
#include <memory>

// A saved city in the given zone, for tests that only care about the zone.
inline SavedTimezone savedZone(const char *identifier)
{
    return { QUuid::createUuid(), QString::fromLatin1(identifier), QStringLiteral("City"),
        QStringLiteral("XX"), 0 };
}

// A manager on its own settings file, clock and login item. Settings written before start() are what
// the manager finds at launch; restart() launches it again on the same file.
struct ManagerFixture
{
    QTemporaryDir directory;
    FixedClock clock;
    RecordingLoginItem loginItem;
    QLocale locale { QLocale::English, QLocale::UnitedStates };
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<TimezoneManager> manager;

    ManagerFixture() { openSettings(); }

    QString settingsPath() const { return directory.filePath(QStringLiteral("Horalune.conf")); }

    void openSettings() { settings = std::make_unique<SettingsStore>(settingsPath()); }

    TimezoneManager &start()
    {
        manager = std::make_unique<TimezoneManager>(settings.get(), &clock, &loginItem, locale);
        return *manager;
    }

    TimezoneManager &restart()
    {
        manager.reset();
        settings->sync();
        openSettings();
        return start();
    }

    void storeList(const QByteArray &json) { settings->setValue(TimezoneManager::userDefaultsKey, json); }
};
