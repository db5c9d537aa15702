// The settings loader on any file: the model starts on it with a usable list, whatever the file holds,
// and every value read from it is written back so that it reads as the same value.
#include "FixedClock.h"
#include "RecordingLoginItem.h"
#include "model/SettingsFile.h"
#include "model/SettingsStore.h"
#include "model/TimezoneManager.h"

#include <QCoreApplication>
#include <QDataStream>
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

namespace {

// The value as the program can tell it apart. A null text and an empty one read alike from INI.
QByteArray comparable(const QVariant &value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    const auto text = [&stream](const QString &text) {
        stream.writeBytes(reinterpret_cast<const char *>(text.utf16()), uint(text.size() * 2));
    };
    if (value.typeId() == QMetaType::QString) {
        stream << quint8(1);
        text(value.toString());
    } else if (value.typeId() == QMetaType::QStringList) {
        stream << quint8(2);
        for (const QString &item : value.toStringList())
            text(item);
    } else {
        stream << value;
    }
    return bytes;
}

} // namespace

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
    // Written to a new name each time: QSettings keeps what it read of a path while the size and time
    // of the file look the same.
    static int written = 0;
    const QString copy = folder.filePath(QStringLiteral("written-%1.conf").arg(++written));
    {
        SettingsStore original(path);
        SettingsStore rewritten(copy);
        const QVariantMap values = original.values();
        for (auto entry = values.cbegin(); entry != values.cend(); ++entry)
            rewritten.setValue(entry.key(), entry.value());
        rewritten.setValue(QStringLiteral("Written"), true);
        if (!rewritten.sync())
            std::abort();
        const SettingsStore reread(copy);
        for (auto entry = values.cbegin(); entry != values.cend(); ++entry) {
            if (comparable(reread.value(entry.key())) != comparable(entry.value()))
                std::abort();
        }
    }
    for (const QString &name : QDir(folder.path()).entryList(QDir::Files))
        QFile::remove(folder.filePath(name));
    return 0;
}
