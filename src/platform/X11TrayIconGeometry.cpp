#include "X11TrayIconGeometry.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

std::optional<QRect> x11EmbeddedWindowGeometry(quint32 window, qreal devicePixelRatio)
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11)
        return std::nullopt;
    xcb_connection_t *connection = x11->connection();
    xcb_query_tree_reply_t *tree
        = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    if (!tree)
        return std::nullopt;
    const xcb_window_t root = tree->root;
    const bool embedded = tree->parent != tree->root;
    free(tree);
    // Until the tray host takes it in, the icon is nowhere on screen.
    if (!embedded)
        return std::nullopt;
    xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr);
    xcb_get_geometry_reply_t *geometry
        = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    std::optional<QRect> rect;
    // The X server's own place and size (the tray sets the size), in device pixels; the program
    // places windows in Qt's logical ones.
    if (reply && geometry) {
        const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
        rect = QRectF(reply->dst_x / ratio, reply->dst_y / ratio, geometry->width / ratio, geometry->height / ratio)
                   .toRect();
    }
    free(reply);
    free(geometry);
    return rect;
}
