#include "RegularFile.h"

#include <QDir>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString describe(const QString &path, const QString &reason)
{
    return u"%1: %2"_s.arg(QDir::toNativeSeparators(path), reason);
}

QString systemError(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

// Writes all of `data`, retrying short writes; false on the first error.
bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

int openRegularFile(const QString &path, int flags, QString *error, unsigned mode)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode_t(mode));
    if (fd < 0) {
        // A FIFO without a reader refuses a non-blocking writer with ENXIO.
        *error = describe(path, errno == ENXIO ? u"not a regular file"_s : systemError(errno));
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        *error = describe(path, u"not a regular file"_s);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::optional<QByteArray> readRegularFile(const QString &path, QString *error)
{
    const int fd = openRegularFile(path, O_RDONLY, error);
    if (fd < 0)
        return std::nullopt;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *error = describe(path, file.errorString());
        return std::nullopt;
    }
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = describe(path, file.errorString());
        return std::nullopt;
    }
    return content;
}

bool writeFileAtomically(const QString &path, const QByteArray &content, QString *error)
{
    QSaveFile file(path);
    // QSaveFile buffers small writes and, when the last flush fails (a full disk), still renames the
    // short file over the old one: the flush is checked here, before commit.
    const bool written = file.open(QIODevice::WriteOnly)
        && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        && file.write(content) == content.size() && file.flush();
    if (!written) {
        *error = describe(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = describe(path, file.errorString());
        return false;
    }
    return true;
}

bool appendWholeLine(const QString &path, const QByteArray &line, QString *error)
{
    const int fd = openRegularFile(path, O_RDWR | O_APPEND | O_CREAT, error);
    if (fd < 0)
        return false;
    struct stat status {};
    bool ok = ::fstat(fd, &status) == 0;
    QByteArray piece = line;
    if (ok && status.st_size > 0) {
        char last = '\n';
        ok = ::pread(fd, &last, 1, status.st_size - 1) == 1;
        if (last != '\n')
            piece.prepend('\n');
    }
    if (ok) {
        // The log names the user's home folder: it is the user's alone.
        ::fchmod(fd, S_IRUSR | S_IWUSR);
        ok = writeAll(fd, piece.constData(), piece.size());
        if (!ok) {
            const int cause = errno;
            // Whatever part of the line reached the file is taken back; shrinking needs no space.
            if (::ftruncate(fd, status.st_size) != 0)
                ok = false;
            errno = cause;
        }
    }
    if (!ok)
        *error = describe(path, systemError(errno));
    ::close(fd);
    return ok;
}
