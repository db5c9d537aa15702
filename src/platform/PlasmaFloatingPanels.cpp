/*
 * Finds the floating panels in Plasma's settings and turns their edges into geometry. The reader
 * joins two files by panel id and yields one edge for each floating panel; the other two functions
 * take such edges and compute either a panel's rectangle or the extra margins to keep clear. No
 * result is kept between calls, so each read sees the files as they are then.
 */
#include "PlasmaFloatingPanels.h"

#include "KdeSettingsFile.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace PlasmaFloatingPanels {

namespace {

using KdeSettingsFile::Groups;

// The edges of the floating panels the two files name.
QList<Edge> readPanels(const Groups &applets, const Groups &views)
{
    QList<Edge> panels;
    for (auto group = applets.cbegin(); group != applets.cend(); ++group) {
        // A panel's own group: "[Containments][<id>]" with the panel's plugin.
        static const QRegularExpression containment(u"^\\[Containments\\]\\[(\\d+)\\]$"_s);
        // The pattern is anchored at both ends, so a nested group such as
        // "[Containments][2][Applets][5]" does not pass for a panel.
        const QRegularExpressionMatch match = containment.match(group.key());
        if (!match.hasMatch() || group->value(u"plugin"_s) != u"org.kde.panel"_s)
            continue;
        // The captured id links the files: "[Containments][2]" here belongs to
        // "[PlasmaViews][Panel 2]" there. A missing group or key gives an empty value, so that
        // panel counts as not floating.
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
    return readPanels(KdeSettingsFile::read(configFolder + u"/plasma-org.kde.plasma.desktop-appletsrc"_s),
        KdeSettingsFile::read(configFolder + u"/plasmashellrc"_s));
}

QRectF window(Edge edge, const QRectF &screen, const QRectF &available)
{
    // On a 1920x1080 screen whose work area ends at 1036, a bottom panel gives a rectangle from y
    // 1020 with height 60: the 44 reserved plus 16. QRectF's bottom and right are the true edges,
    // without QRect's offset of one.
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

QMargins reach(const QList<Edge> &edges)
{
    // Each side is either 0 or 16, however many panels share that edge.
    const int past = int(2 * margin);
    return QMargins(edges.contains(Edge::left) ? past : 0, edges.contains(Edge::top) ? past : 0,
        edges.contains(Edge::right) ? past : 0, edges.contains(Edge::bottom) ? past : 0);
}

} // namespace PlasmaFloatingPanels
