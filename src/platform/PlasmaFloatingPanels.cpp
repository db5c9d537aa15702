#include "PlasmaFloatingPanels.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTextStream>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace PlasmaFloatingPanels {

namespace {

// KDE's settings files: "[Group][Subgroup]" lines, then "key=value" lines (a key may carry "[$e]" and
// such after its name).
using Groups = QHash<QString, QHash<QString, QString>>;

// plasmashell's files hold a few kilobytes a panel: a larger one is not read.
constexpr off_t maxSettingsSize = 1024 * 1024;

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

Groups readSettings(const QString &path)
{
    Groups groups;
    // Plasma's own files, another program's: a regular file only (a FIFO there would hold the program
    // in open()), opened without waiting, and of a size settings have.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return groups;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > maxSettingsSize) {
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

// The edges of the floating panels the two files name.
QList<Edge> readPanels(const Groups &applets, const Groups &views)
{
    QList<Edge> panels;
    for (auto group = applets.cbegin(); group != applets.cend(); ++group) {
        // A panel's own group: "[Containments][<id>]" with the panel's plugin.
        static const QRegularExpression containment(u"^\\[Containments\\]\\[(\\d+)\\]$"_s);
        const QRegularExpressionMatch match = containment.match(group.key());
        if (!match.hasMatch() || group->value(u"plugin"_s) != u"org.kde.panel"_s)
            continue;
        if (views.value(u"[PlasmaViews][Panel %1]"_s.arg(match.captured(1))).value(u"floating"_s) != u"1"_s)
            continue;
        // Plasma's locations: 3 top, 4 bottom, 5 left, 6 right.
        static const QHash<QString, Edge> edges { { u"3"_s, Edge::top }, { u"4"_s, Edge::bottom },
            { u"5"_s, Edge::left }, { u"6"_s, Edge::right } };
        const auto edge = edges.constFind(group->value(u"location"_s));
        if (edge != edges.cend())
            panels.append(*edge);
    }
    return panels;
}

} // namespace

QList<Edge> read(const QString &configFolder)
{
    // Read again only when either file changed: the panel asks at every show.
    const QString appletsPath = configFolder + u"/plasma-org.kde.plasma.desktop-appletsrc"_s;
    const QString viewsPath = configFolder + u"/plasmashellrc"_s;
    struct Read
    {
        QString folder;
        FileVersion applets, views;
        QList<Edge> panels;
    };
    static std::optional<Read> last;
    const FileVersion applets = versionOf(appletsPath);
    const FileVersion views = versionOf(viewsPath);
    if (last && last->folder == configFolder && last->applets == applets && last->views == views)
        return last->panels;
    last = Read { configFolder, applets, views, readPanels(readSettings(appletsPath), readSettings(viewsPath)) };
    return last->panels;
}

QRectF window(Edge edge, const QRectF &screen, const QRectF &available)
{
    const qreal reach = 2 * margin;
    switch (edge) {
    case Edge::top:
        if (available.top() <= screen.top())
            return {};
        return QRectF(screen.left(), screen.top(), screen.width(), available.top() - screen.top() + reach);
    case Edge::bottom:
        if (available.bottom() >= screen.bottom())
            return {};
        return QRectF(screen.left(), available.bottom() - reach, screen.width(),
            screen.bottom() - available.bottom() + reach);
    case Edge::left:
        if (available.left() <= screen.left())
            return {};
        return QRectF(screen.left(), screen.top(), available.left() - screen.left() + reach, screen.height());
    case Edge::right:
        if (available.right() >= screen.right())
            return {};
        return QRectF(available.right() - reach, screen.top(), screen.right() - available.right() + reach,
            screen.height());
    }
    return {};
}

} // namespace PlasmaFloatingPanels
