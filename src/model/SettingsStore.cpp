#include "SettingsStore.h"

#include "IniText.h"
#include "RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

SettingsStore::SettingsStore(QString path)
    : m_path(std::move(path))
{
    // QSettings reads INI as it always has (hand-edited files, stray bytes, lines it cannot parse); it
    // is asked only for a regular file, since it would block on a FIFO.
    if (!QFileInfo(m_path).isFile())
        return;
    const QSettings file(m_path, QSettings::IniFormat);
    for (const QString &key : file.allKeys())
        m_values.insert(key, file.value(key));
}

void SettingsStore::setValue(const QString &key, const QVariant &value)
{
    const auto stored = m_values.constFind(key);
    if (stored != m_values.cend() && *stored == value && stored->typeId() == value.typeId())
        return;
    m_values.insert(key, value);
    m_changed = true;
}

void SettingsStore::remove(const QString &key)
{
    if (m_values.remove(key) > 0)
        m_changed = true;
}

bool SettingsStore::sync()
{
    if (!m_changed)
        return true;
    const QFileInfo place(m_path);
    // Through a link its target is replaced, so the link stays.
    const QString target = place.isSymLink() ? place.symLinkTarget() : m_path;
    const QFileInfo targetPlace(target);
    if (targetPlace.exists() && !targetPlace.isFile())
        return false;
    QString error;
    if (!QDir().mkpath(targetPlace.path()) || !writeFileAtomically(target, iniText(m_values), &error))
        return false;
    m_changed = false;
    return true;
}
