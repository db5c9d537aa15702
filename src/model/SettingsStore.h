#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// The program's settings file (INI text, as QSettings writes it). Read once when made; every sync
// replaces the file atomically and reports whether all of it reached the disk, which QSettings does
// not (on a nearly full disk it moves a short file over the good one and says nothing). No lock file is
// needed: one program per session writes it.
class SettingsStore
{
public:
    // A path that exists but is no regular file (a folder, a FIFO, a device) is never read or replaced:
    // the settings then live in memory only. A symbolic link is followed, and its target written.
    explicit SettingsStore(QString path);

    QString fileName() const { return m_path; }
    bool contains(const QString &key) const { return m_values.contains(key); }
    QVariant value(const QString &key, const QVariant &fallback = {}) const { return m_values.value(key, fallback); }
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    QVariantMap values() const { return m_values; }

    // Writes the settings when they changed since the last write. False when the file could not be
    // written whole; it is then left as it was, and the settings stay in memory.
    bool sync();

private:
    QString m_path;
    QVariantMap m_values;
    bool m_changed = false;
};
