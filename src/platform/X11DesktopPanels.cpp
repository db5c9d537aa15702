/*
 * Collects candidate windows, keeps the viewable docks among them and converts their rectangles
 * from device to logical pixels. Each step is a blocking round trip to the X server, several for
 * each window, so the cost grows with the number of windows. A window may vanish between two
 * steps; its reply is then null and the window is skipped.
 */
#include "X11DesktopPanels.h"

#include "X11Atom.h"
#include "X11Connection.h"

#include <algorithm>
#include <memory>

namespace {

// XCB replies are allocated with malloc, so they must be released with free and not with delete.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> reply(T *value)
{
    return Reply<T>(value, &std::free);
}

// Falls back to the root's children also when the client list exists but is empty. The ids are
// copied into the list, since the reply's memory goes when the function returns.
QList<xcb_window_t> candidateWindows(xcb_connection_t *connection, xcb_window_t root)
{
    QList<xcb_window_t> windows;
    const xcb_atom_t clientList = x11Atom(connection, "_NET_CLIENT_LIST");
    // The limit counts 32-bit units, so at most 4096 windows are read.
    auto listed = reply(xcb_get_property_reply(connection,
        xcb_get_property(connection, 0, root, clientList, XCB_ATOM_WINDOW, 0, 4096), nullptr));
    if (listed && listed->format == 32 && xcb_get_property_value_length(listed.get()) > 0) {
        const auto *ids = static_cast<const xcb_window_t *>(xcb_get_property_value(listed.get()));
        // The length is in bytes: 12 bytes make 3 windows.
        return QList<xcb_window_t>(ids, ids + xcb_get_property_value_length(listed.get()) / 4);
    }
    // No window manager: docks such as trayer are the root's own children.
    auto tree = reply(xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (tree) {
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        windows = QList<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
    }
    return windows;
}

// A window may name several types in order of preference; a dock type anywhere among the first 32
// counts. Without the property the format is 0 and the window is no dock.
bool isDock(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t typeAtom, xcb_atom_t dockAtom)
{
    auto types = reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, typeAtom, XCB_ATOM_ATOM, 0, 32), nullptr));
    if (!types || types->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(types.get()));
    const int count = xcb_get_property_value_length(types.get()) / 4;
    return std::find(atoms, atoms + count, dockAtom) != atoms + count;
}

} // namespace

QList<QRectF> x11DesktopPanels(qreal devicePixelRatio)
{
    QList<QRectF> panels;
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return panels;
    const xcb_window_t root = x11RootWindow(connection);
    const xcb_atom_t typeAtom = x11Atom(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t dockAtom = x11Atom(connection, "_NET_WM_WINDOW_TYPE_DOCK");
    // A ratio of zero or less counts as 1, which keeps the divisions below valid.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    for (const xcb_window_t window : candidateWindows(connection, root)) {
        if (!isDock(connection, window, typeAtom, dockAtom))
            continue;
        auto attributes = reply(xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, window), nullptr));
        // Viewable means that the window and all its ancestors are mapped, so a hidden panel is
        // left out.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        // The geometry's own position is relative to the parent, which may be a window manager's
        // frame. Translating the window's corner (0, 0) gives its place on the root; only the size
        // comes from the geometry.
        auto place = reply(xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr));
        auto geometry = reply(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
        // At a ratio of 2, a panel of 3840 by 80 at (0, 2080) becomes 1920 by 40 at (0, 1040).
        if (place && geometry)
            panels.append(
                QRectF(place->dst_x / ratio, place->dst_y / ratio, geometry->width / ratio, geometry->height / ratio));
    }
    return panels;
}
