#include "StartupDiagnosticsStore.h"

#include "model/SystemLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace {

bool writeAtomically(const QString &path, const QByteArray &content, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        *error = u"%1: %2"_s.arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

bool makeFolder(const QString &path, QString *error)
{
    if (QDir().mkpath(path))
        return true;
    *error = u"The folder %1 could not be created."_s.arg(QDir::toNativeSeparators(path));
    return false;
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
    return *log + u".old"_s;
}

void StartupDiagnosticsStore::append(const StartupDiagnostic &record) const
{
    const auto path = logFileURL();
    if (!path)
        return;
    const std::optional<QByteArray> json = record.toJson();
    if (!json)
        return;
    QString error;
    if (!makeFolder(QFileInfo(*path).path(), &error) || !appendLine(*path, *json + '\n', &error))
        systemLog(u"Failed to write Horalune diagnostics: "_s + error);
}

bool StartupDiagnosticsStore::appendLine(const QString &path, const QByteArray &line, QString *error) const
{
    const QFileInfo existing(path);
    if (existing.exists() && existing.size() + line.size() > logSizeLimit) {
        // Moving aside keeps every earlier line whole; only the log before that one is dropped.
        QFile::remove(*previousLogFileURL());
        QFile::rename(path, *previousLogFileURL());
    }
    if (!QFileInfo::exists(path))
        return writeAtomically(path, line, error);
    QFile file(path);
    // One write in append mode: a line is never interleaved with another process's line.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(line) != line.size()) {
        *error = u"%1: %2"_s.arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

QList<StartupDiagnostic> StartupDiagnosticsStore::recentDiagnostics(int limit) const
{
    const auto path = logFileURL();
    if (!path || limit <= 0)
        return {};
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(file.readAll());
    if (decoder.hasError())
        return {};
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    QList<StartupDiagnostic> records;
    for (qsizetype index = qMax<qsizetype>(0, lines.size() - limit); index < lines.size(); ++index) {
        if (const auto record = StartupDiagnostic::fromJson(lines[index].toUtf8()))
            records.append(*record);
    }
    return records;
}

QString StartupDiagnosticsStore::snapshotText(const StartupDiagnostic &current) const
{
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
    const auto path = supportFileURL(current.timestamp);
    if (!path) {
        *error = u"There is no folder for application data."_s;
        return std::nullopt;
    }
    if (!makeFolder(QFileInfo(*path).path(), error)
        || !writeAtomically(*path, snapshotText(current).toUtf8(), error))
        return std::nullopt;
    return path;
}
