#include "XdgAutostartLoginItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

XdgAutostartLoginItem::XdgAutostartLoginItem(QString autostartDirectory, std::optional<QString> executablePath)
    : m_autostartDirectory(std::move(autostartDirectory))
    , m_executablePath(std::move(executablePath))
{
}

QString XdgAutostartLoginItem::entryPath() const
{
    const QString directory = m_autostartDirectory.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/autostart"_s
        : m_autostartDirectory;
    return directory + u"/horalune.desktop"_s;
}

QString XdgAutostartLoginItem::executable() const
{
    if (m_executablePath)
        return *m_executablePath;
    // The link's own bytes: Qt answers an empty path for a folder whose name is not UTF-8, where these
    // decode with replacement characters and are refused.
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    return length > 0 ? QString::fromUtf8(path, length) : QString();
}

QString XdgAutostartLoginItem::desktopEntry() const
{
    return u"[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Horalune\n"
           "Comment=World clock in the system tray\n"
           "Exec=%1\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n"_s.arg(desktopEntryExecArgument(executable()));
}

namespace {

// A control character has no escape in a desktop entry (but for a tab and the line breaks), and the
// desktop's readers refuse an entry that holds one.
bool holdsUnwritableControl(const QString &path)
{
    return std::any_of(path.cbegin(), path.cend(), [](QChar c) {
        return (c < u' ' && c != u'\t' && c != u'\n' && c != u'\r') || c == QChar(0x7F);
    });
}

} // namespace

bool XdgAutostartLoginItem::registerItem(QString *error)
{
    const QString executable = this->executable();
    // GLib's sessions refuse an Exec with "%%" inside quotes, and a path that is not UTF-8 has no exact
    // text in an entry: no entry would start the program, so this fails rather than write one.
    if (executable.isEmpty() || executable.contains(u'%') || executable.contains(QChar::ReplacementCharacter)
        || holdsUnwritableControl(executable)) {
        *error = u"The program's path %1 cannot be started from an autostart entry (it holds \"%\", a "
                 "control character or bytes that are not UTF-8); move the program to another folder"_s.arg(executable);
        return false;
    }
    const QString path = entryPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = u"Cannot create the folder %1"_s.arg(QFileInfo(path).absolutePath());
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(desktopEntry().toUtf8()) < 0 || !file.commit()) {
        *error = u"Cannot write %1: %2"_s.arg(path, file.errorString());
        return false;
    }
    return true;
}

bool XdgAutostartLoginItem::unregisterItem(QString *error)
{
    QFile file(entryPath());
    if (!file.exists())
        return true;
    if (!file.remove()) {
        *error = u"Cannot remove %1: %2"_s.arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}

QString desktopEntryExecArgument(const QString &path)
{
    QString quoted = u"\""_s;
    for (const QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted += u'"';

    // The value of a key is a string: its own escapes come on top of the quoting.
    QString value;
    for (const QChar c : quoted) {
        switch (c.unicode()) {
        case '\\':
            value += u"\\\\"_s;
            break;
        case '\n':
            value += u"\\n"_s;
            break;
        case '\t':
            value += u"\\t"_s;
            break;
        case '\r':
            value += u"\\r"_s;
            break;
        default:
            value += c;
        }
    }
    return value;
}
