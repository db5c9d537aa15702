#include "SettingsFile.h"

#include "SystemLog.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

QString settingsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/Horalune/Horalune.conf"_s;
}

std::optional<QString> keepUnreadableSettingsAside(const QString &path, const QDateTime &now)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || info.isSymLink())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray content = file.readAll();
    file.close();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(content);
    // Settings text never holds a NUL, which every UTF-16 or UTF-32 file does.
    if (!utf8.hasError() && !text.contains(QChar(0)))
        return std::nullopt;
    const QString aside = path + u".unreadable-"_s + now.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_s);
    if (!QFile::rename(path, aside)) {
        systemLog(u"The settings file %1 cannot be read and could not be kept aside."_s.arg(path));
        return std::nullopt;
    }
    systemLog(u"The settings file %1 could not be read; it was kept as %2 and new settings begin."_s.arg(path, aside));
    return aside;
}
