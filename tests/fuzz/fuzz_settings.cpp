// The settings loader on any file: the model starts on it with a usable list, whatever the file holds.
#include "FixedClock.h"
#include "RecordingLoginItem.h"
#include "model/SettingsFile.h"
#include "model/SettingsStore.h"
#include "model/TimezoneManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    qputenv("TZ", "Europe/Paris");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Horalune.conf"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    keepUnreadableSettingsAside(path, QDateTime::currentDateTimeUtc());
    SettingsStore settings(path);
    FixedClock clock;
    RecordingLoginItem loginItem;
    TimezoneManager manager(&settings, &clock, &loginItem, QLocale(QLocale::English, QLocale::UnitedStates));
    if (manager.savedTimezones().isEmpty())
        std::abort();
    for (const QString &name : QDir(folder.path()).entryList(QDir::Files))
        QFile::remove(folder.filePath(name));
    return 0;
}
