/*
 * Keeps start-up records in a log of one JSON object per line under the application data folder,
 * and builds a support text file from them. Appending encodes the record, creates the folder,
 * moves a full log aside to a single older file and then writes the line. Reading joins both
 * files, older first, and the snapshot puts the current record ahead of those read back. Paths are
 * worked out anew on each call from one base folder; without it nothing is written. A failed log
 * write goes to the system log, while a failed support file is reported to the caller.
 */
#include "StartupDiagnosticsStore.h"

#include "model/RegularFile.h"
#include "model/SystemLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace {

bool makeFolder(const QString &path, QString *error)
{
    // mkpath creates missing parents too and succeeds when the folder already exists, so this can
    // run before each write. The error text is set only on failure.
    if (QDir().mkpath(path))
        return true;
    *error = QCoreApplication::translate("StartupDiagnosticsStore", "The folder %1 could not be created.")
                 .arg(QDir::toNativeSeparators(path));
    return false;
}

// The lines of a log (missing, damaged or not a regular file: none), each line on its own, so that a
// stray byte costs only its line.
QList<QByteArray> logLines(const QString &path)
{
    QString error;
    const std::optional<QByteArray> content = readRegularFile(path, &error);
    // A log ending in a line feed yields one empty last element, which recentDiagnostics filters
    // out.
    return content ? content->split('\n') : QList<QByteArray>();
}

} // namespace

StartupDiagnosticsStore::StartupDiagnosticsStore(QString diagnosticsDirectoryName, QString diagnosticsFileName,
    QString supportExportsDirectoryName, std::optional<QString> applicationSupportFolder)
    : diagnosticsDirectoryName(std::move(diagnosticsDirectoryName))
    , diagnosticsFileName(std::move(diagnosticsFileName))
    , supportExportsDirectoryName(std::move(supportExportsDirectoryName))
    , m_applicationSupportFolder(std::move(applicationSupportFolder))
{
}

std::optional<QString> StartupDiagnosticsStore::applicationSupportURL() const
{
    const QString folder = m_applicationSupportFolder.value_or(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    // An empty path would make QDir use the current directory, so it is turned into nullopt here
    // for the other path methods to pass on.
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

std::optional<QString> StartupDiagnosticsStore::logFileURL() const
{
    const auto folder = applicationSupportURL();
    if (!folder)
        return std::nullopt;
    return QDir(*folder).filePath(diagnosticsDirectoryName + u'/' + diagnosticsFileName);
}

std::optional<QString> StartupDiagnosticsStore::previousLogFileURL() const
{
    const auto log = logFileURL();
    if (!log)
        return std::nullopt;
    // Lies in the same folder as the log, so moving the log aside is a plain rename.
    return *log + u".old"_s;
}

void StartupDiagnosticsStore::append(const StartupDiagnostic &record) const
{
    const auto path = logFileURL();
    if (!path)
        return;
    const std::optional<QByteArray> json = record.toJson();
    // A record that cannot be encoded is dropped without a message.
    if (!json)
        return;
    QString error;
    // The steps run in order and stop at the first failure, so the logged error belongs to the
    // step that failed. The added line feed is what logLines splits on.
    if (!makeFolder(QFileInfo(*path).path(), &error) || !appendLine(*path, *json + '\n', &error))
        systemLog(u"Failed to write Horalune diagnostics: "_s + error);
}

bool StartupDiagnosticsStore::appendLine(const QString &path, const QByteArray &line, QString *error) const
{
    const QFileInfo existing(path);
    // Tested before writing, so the new line opens a fresh log. With a limit of 1000 bytes, 980 +
    // 20 still fits, while 990 + 20 moves the log aside.
    if (existing.isFile() && existing.size() + line.size() > logSizeLimit)
        keepLogAside(path);
    return appendWholeLine(path, line, error);
}

void StartupDiagnosticsStore::keepLogAside(const QString &path) const
{
    // Moving aside keeps every earlier line whole; only the log before that one is dropped.
    const QString previous = *previousLogFileURL();
    // QFile::rename does not overwrite an existing file, so the older log has to go first.
    QFile::remove(previous);
    if (QFileInfo(path).size() <= logSizeLimit) {
        QFile::rename(path, previous);
        return;
    }
    // A log that grew past the limit some other way keeps only its newest whole lines, within the limit.
    QString error;
    const std::optional<QByteArray> content = readRegularFile(path, &error);
    if (content) {
        QByteArray tail = content->right(logSizeLimit);
        // The cut can fall inside a line, so everything up to the first line feed goes. With a
        // limit of 8, "aaaa\nbb\ncc\n" is cut to "a\nbb\ncc\n" and ends as "bb\ncc\n".
        tail.remove(0, tail.indexOf('\n') + 1);
        writeFileAtomically(previous, tail, &error);
    }
    QFile::remove(path);
}

QList<StartupDiagnostic> StartupDiagnosticsStore::recentDiagnostics(int limit) const
{
    const auto path = logFileURL();
    if (!path || limit <= 0)
        return {};
    // Right after the log was moved aside, the newest records are in the previous one.
    QList<QByteArray> lines = logLines(*previousLogFileURL()) + logLines(*path);
    // Done before counting, or empty elements would use up places within the limit.
    lines.removeIf([](const QByteArray &line) { return line.isEmpty(); });
    QList<StartupDiagnostic> records;
    // Counts lines, not readable records: with 12 lines and a limit of 5 it starts at index 7, and
    // a damaged line among those leaves 4 records. The lower bound of 0 covers logs shorter than
    // the limit.
    for (qsizetype index = qMax<qsizetype>(0, lines.size() - limit); index < lines.size(); ++index) {
        if (const auto record = StartupDiagnostic::fromJson(lines[index]))
            records.append(*record);
    }
    return records;
}

QString StartupDiagnosticsStore::snapshotText(const StartupDiagnostic &current) const
{
    // Each empty string becomes a blank line between sections once joined.
    QStringList lines { u"Horalune Support Snapshot"_s, QString(), current.summaryText() };
    if (const auto log = logFileURL())
        lines << QString() << u"diagnosticsLogPath: "_s + *log;
    const QList<StartupDiagnostic> recent = recentDiagnostics(snapshotRecordLimit);
    if (!recent.isEmpty()) {
        lines << QString() << u"Recent Diagnostics"_s;
        for (const StartupDiagnostic &record : recent)
            lines << QString() << record.summaryText();
    }
    return lines.join(u'\n');
}

std::optional<QString> StartupDiagnosticsStore::supportFileURL(const QDateTime &instant) const
{
    // Hyphens replace the colons, which some file systems do not allow in names. Milliseconds keep
    // two exports within the same second apart.
    const QString time = instant.toUTC().toString(u"yyyy-MM-dd'T'HH-mm-ss.zzz'Z'"_s);
    const auto folder = applicationSupportURL();
    if (!folder)
        return std::nullopt;
    return QDir(*folder).filePath(u"%1/%2/Horalune-support-%3.txt"_s.arg(
        diagnosticsDirectoryName, supportExportsDirectoryName, time));
}

std::optional<QString> StartupDiagnosticsStore::writeSupportFile(
    const StartupDiagnostic &current, QString *error) const
{
    // Named after the record's own time rather than the moment of writing, so the same record
    // leads to the same path.
    const auto path = supportFileURL(current.timestamp);
    if (!path) {
        *error = QCoreApplication::translate(
            "StartupDiagnosticsStore", "There is no folder for application data.");
        return std::nullopt;
    }
    if (!makeFolder(QFileInfo(*path).path(), error)
        || !writeFileAtomically(*path, snapshotText(current).toUtf8(), error))
        return std::nullopt;
    return path;
}
