#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QVariant>
#include <QVariantMap>
#include <functional>

// The program's settings file (INI text, as QSettings writes it). Read once when made; every write
// replaces the file atomically and reports whether all of it reached the disk, which QSettings does
// not (on a nearly full disk it moves a short file over the good one and says nothing). No lock file is
// needed: one program per session writes it.
class SettingsStore : public QObject
{
    Q_OBJECT

public:
    // Made on the writing thread from what it captured (a copy of the data): a value too costly to make
    // on every change, such as a long city list's JSON.
    using ValueMaker = std::function<QVariant()>;

    // A path that exists but is no regular file (a folder, a FIFO, a device) is never read or replaced:
    // the settings then live in memory only. A symbolic link is followed, and its target written.
    explicit SettingsStore(QString path);
    ~SettingsStore() override;

    QString fileName() const { return m_path; }
    bool contains(const QString &key) const { return m_values.contains(key) || m_madeWhenWritten.contains(key); }
    QVariant value(const QString &key, const QVariant &fallback = {}) const;
    void setValue(const QString &key, const QVariant &value);
    void setValueMadeWhenWritten(const QString &key, ValueMaker make);
    void remove(const QString &key);
    QVariantMap values() const { return withMadeValues({ m_values, m_madeWhenWritten }); }

    // Writes the settings, when they changed since the last write, on a thread of their own, so that a
    // long list never holds up the panel; `written` tells how it went. Changes made during a write go
    // out together in one more write after it.
    void save();
    // Writes them now, after any write under way. False when the file could not be written whole; it is
    // then left as it was, and the settings stay in memory (the next write tries again).
    bool sync();

Q_SIGNALS:
    void written(bool whole);

private:
    struct Snapshot
    {
        QVariantMap values;
        QHash<QString, ValueMaker> madeWhenWritten;
    };
    static QVariantMap withMadeValues(const Snapshot &snapshot);
    Snapshot takeSnapshot();
    void finishWrite(bool whole);
    static bool write(const QString &path, const Snapshot &snapshot);

    QString m_path;
    QVariantMap m_values;
    QHash<QString, ValueMaker> m_madeWhenWritten;
    bool m_changed = false;
    bool m_writing = false;
    bool m_saveAgain = false;
    // One thread, so that writes reach the file in the order they were asked for.
    QThreadPool m_writer;
};
