#include "SettingsStore.h"

#include "IniText.h"
#include "RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace {

// A key QSettings can look up. A hand-edited "[]" group gives keys that begin with a slash, which it
// lists but never finds (it looks them up without the slash).
bool isReachable(const QString &key)
{
    return !key.isEmpty() && !key.startsWith(u'/') && !key.endsWith(u'/') && !key.contains(u"//"_s);
}

} // namespace

SettingsStore::SettingsStore(QString path)
    : m_path(std::move(path))
{
    m_writer.setMaxThreadCount(1);
    // QSettings reads INI as it always has (hand-edited files, stray bytes, lines it cannot parse); it
    // is asked only for a regular file, since it would block on a FIFO.
    if (!QFileInfo(m_path).isFile())
        return;
    const QSettings file(m_path, QSettings::IniFormat);
    for (const QString &key : file.allKeys()) {
        if (isReachable(key))
            m_values.insert(key, file.value(key));
    }
}

SettingsStore::~SettingsStore()
{
    // The last changes reach the disk before the settings go.
    if (m_writing || m_changed)
        sync();
}

QVariant SettingsStore::value(const QString &key, const QVariant &fallback) const
{
    const auto made = m_madeWhenWritten.constFind(key);
    if (made != m_madeWhenWritten.cend())
        return (*made)();
    return m_values.value(key, fallback);
}

void SettingsStore::setValue(const QString &key, const QVariant &value)
{
    const auto stored = m_values.constFind(key);
    if (stored != m_values.cend() && *stored == value && stored->typeId() == value.typeId())
        return;
    m_madeWhenWritten.remove(key);
    m_values.insert(key, value);
    m_changed = true;
}

void SettingsStore::setValueMadeWhenWritten(const QString &key, ValueMaker make)
{
    m_values.remove(key);
    m_madeWhenWritten.insert(key, std::move(make));
    m_changed = true;
}

void SettingsStore::remove(const QString &key)
{
    if (m_values.remove(key) + m_madeWhenWritten.remove(key) > 0)
        m_changed = true;
}

SettingsStore::Snapshot SettingsStore::takeSnapshot()
{
    // Shared copies: the writer reads them while this thread goes on changing its own.
    m_changed = false;
    return { m_values, m_madeWhenWritten };
}

void SettingsStore::save()
{
    if (m_writing) {
        m_saveAgain = true;
        return;
    }
    if (!m_changed) {
        Q_EMIT written(true);
        return;
    }
    m_writing = true;
    m_writer.start([this, path = m_path, snapshot = takeSnapshot()] {
        const bool whole = write(path, snapshot);
        QMetaObject::invokeMethod(this, [this, whole] { finishWrite(whole); }, Qt::QueuedConnection);
    });
}

void SettingsStore::finishWrite(bool whole)
{
    m_writing = false;
    if (!whole)
        m_changed = true;
    Q_EMIT written(whole);
    if (std::exchange(m_saveAgain, false))
        save();
}

bool SettingsStore::sync()
{
    m_saveAgain = false;
    if (m_writing) {
        m_writer.waitForDone();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
    bool whole = true;
    if (m_changed) {
        whole = write(m_path, takeSnapshot());
        m_changed = !whole;
    }
    Q_EMIT written(whole);
    return whole;
}

bool SettingsStore::write(const QString &path, const Snapshot &snapshot)
{
    const QFileInfo place(path);
    // Through a link its target is replaced, so the link stays.
    const QString target = place.isSymLink() ? place.symLinkTarget() : path;
    const QFileInfo targetPlace(target);
    if (targetPlace.exists() && !targetPlace.isFile())
        return false;
    QString error;
    return QDir().mkpath(targetPlace.path()) && writeFileAtomically(target, iniText(withMadeValues(snapshot)), &error);
}

QVariantMap SettingsStore::withMadeValues(const Snapshot &snapshot)
{
    QVariantMap values = snapshot.values;
    for (auto made = snapshot.madeWhenWritten.cbegin(); made != snapshot.madeWhenWritten.cend(); ++made)
        values.insert(made.key(), made.value()());
    return values;
}
