#include "PlasmaFloatingPanels.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace PlasmaFloatingPanels {

namespace {

// KDE's settings files: "[Group][Subgroup]" lines, then "key=value" lines (a key may carry "[$e]" and
// such after its name).
using Groups = QHash<QString, QHash<QString, QString>>;

Groups readSettings(const QString &path)
{
    Groups groups;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return groups;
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

QList<Edge> read(const QString &configFolder)
{
    const Groups applets = readSettings(configFolder + u"/plasma-org.kde.plasma.desktop-appletsrc"_s);
    const Groups views = readSettings(configFolder + u"/plasmashellrc"_s);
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
