#include "KdeSettingsFile.h"

#include <QFile>
#include <QTextStream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KdeSettingsFile {

namespace {

// What tells one version of a settings file from another, without opening it.
struct FileVersion
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    qint64 modified = 0;
    bool operator==(const FileVersion &) const = default;
};

FileVersion versionOf(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return { status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec };
}

Groups parse(const QString &path)
{
    Groups groups;
    // Opened without waiting, then taken only if it is a regular file of a settings size.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return groups;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > maxSize) {
        ::close(fd);
        return groups;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return groups;
    }
    QTextStream in(&file);
    QString group;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            group = line;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0 || line.startsWith(u'#'))
            continue;
        QString key = line.left(equals).trimmed();
        if (const qsizetype flags = key.indexOf(u'['); flags > 0)
            key.truncate(flags);
        groups[group].insert(key, line.mid(equals + 1).trimmed());
    }
    return groups;
}

} // namespace

Groups read(const QString &path)
{
    struct Read
    {
        FileVersion version;
        Groups groups;
    };
    static QHash<QString, Read> last;
    const FileVersion version = versionOf(path);
    const auto known = last.constFind(path);
    if (known != last.cend() && known->version == version)
        return known->groups;
    // A file that changed while it was read is read again at the next call.
    Groups groups = parse(path);
    last.insert(path, { version, groups });
    return groups;
}

} // namespace KdeSettingsFile
