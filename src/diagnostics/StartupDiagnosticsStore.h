#pragma once

#include "StartupDiagnostic.h"

#include <QList>
#include <QString>
#include <optional>

// The start-up diagnostics log: one JSON record per line in "Horalune/startup-diagnostics.jsonl" under
// the user's data folder, and the support snapshots exported into "Horalune/SupportExports". Keeps
// nothing between calls.
class StartupDiagnosticsStore
{
public:
    // Past this size the log is moved aside (replacing an older one) and a new one begins, so it never
    // grows without bound: two launches' records are about 2.5 KB.
    static constexpr qint64 logSizeLimit = 1024 * 1024;
    static constexpr int snapshotRecordLimit = 20;

    // Without a folder the store uses the user's data folder ($XDG_DATA_HOME); an empty folder means
    // the system reports none.
    StartupDiagnosticsStore(QString diagnosticsDirectoryName, QString diagnosticsFileName,
        QString supportExportsDirectoryName, std::optional<QString> applicationSupportFolder = std::nullopt);

    const QString diagnosticsDirectoryName;
    const QString diagnosticsFileName;
    const QString supportExportsDirectoryName;

    std::optional<QString> applicationSupportURL() const;
    // The log's path (the file need not exist).
    std::optional<QString> logFileURL() const;
    // The log moved aside when it passed the size limit.
    std::optional<QString> previousLogFileURL() const;

    // Adds the record as one whole line, or nothing (a full disk, a FIFO or folder in the log's place).
    // A failure costs the record and one system-log line, nothing else. Written for the user alone.
    void append(const StartupDiagnostic &record) const;
    // The last `limit` lines of the log and the one kept aside before it that read as records, oldest
    // first; damaged lines are passed over.
    QList<StartupDiagnostic> recentDiagnostics(int limit) const;

    QString snapshotText(const StartupDiagnostic &current) const;
    // "SupportExports/Horalune-support-2025-03-01T08-15-30.123Z.txt" for that instant.
    std::optional<QString> supportFileURL(const QDateTime &instant) const;
    // Writes the snapshot of the record to its support file in one piece (never a partial file),
    // readable by the user alone.
    // Returns the file's path, or nullopt with a readable error.
    std::optional<QString> writeSupportFile(const StartupDiagnostic &current, QString *error) const;

private:
    bool appendLine(const QString &path, const QByteArray &line, QString *error) const;
    void keepLogAside(const QString &path) const;

    std::optional<QString> m_applicationSupportFolder;
};
