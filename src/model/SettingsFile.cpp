#include "SettingsFile.h"

#include "RegularFile.h"
#include "SystemLog.h"

#include <QFile>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

QString settingsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/Horalune/Horalune.conf"_s;
}

std::optional<QString> keepUnreadableSettingsAside(const QString &path, const QDateTime &now)
{
    QString error;
    const std::optional<QByteArray> content = readRegularFile(path, &error);
    // Settings text never holds a NUL, which every UTF-16 or UTF-32 file does. Anything else is read
    // key by key: a stray byte or a damaged line costs that line, not the list.
    if (!content || !content->contains('\0'))
        return std::nullopt;
    // A link is moved aside, not its target: the target stays as it was.
    const QString aside = path + u".unreadable-"_s + now.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_s);
    if (!QFile::rename(path, aside)) {
        systemLog(u"The settings file %1 cannot be read and could not be kept aside."_s.arg(path));
        return std::nullopt;
    }
    systemLog(u"The settings file %1 could not be read; it was kept as %2 and new settings begin."_s.arg(path, aside));
    return aside;
}
