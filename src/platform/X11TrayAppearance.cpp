#include "X11TrayAppearance.h"

#include "X11Atom.h"
#include "X11Connection.h"

#include <QRectF>
#include <algorithm>
#include <cstring>

std::optional<QColor> x11TrayForegroundColor()
{
    xcb_connection_t *x11 = x11Connection();
    if (!x11)
        return std::nullopt;
    const xcb_atom_t selection = x11Atom(x11, "_NET_SYSTEM_TRAY_S0");
    const xcb_atom_t colors = x11Atom(x11, "_NET_SYSTEM_TRAY_COLORS");
    if (selection == XCB_ATOM_NONE || colors == XCB_ATOM_NONE)
        return std::nullopt;
    xcb_get_selection_owner_reply_t *owner
        = xcb_get_selection_owner_reply(x11, xcb_get_selection_owner(x11, selection), nullptr);
    const xcb_window_t tray = owner ? owner->owner : xcb_window_t(XCB_NONE);
    free(owner);
    if (tray == XCB_NONE)
        return std::nullopt;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        x11, xcb_get_property(x11, 0, tray, colors, XCB_ATOM_CARDINAL, 0, 12), nullptr);
    std::optional<QColor> foreground;
    // Twelve 16-bit channels: foreground, error, warning and success; the first three are the foreground.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 12) {
        const auto *channels = static_cast<const uint32_t *>(xcb_get_property_value(reply));
        foreground = QColor::fromRgba64(quint16(channels[0]), quint16(channels[1]), quint16(channels[2]));
    }
    free(reply);
    return foreground;
}

std::optional<QColor> x11BackgroundAround(const QRect &iconRect)
{
    xcb_connection_t *x11 = x11Connection();
    if (!x11 || iconRect.isEmpty())
        return std::nullopt;
    // The screen is read in device pixels; the icon's place is in Qt's logical ones.
    const qreal ratio = qGuiApp->devicePixelRatio();
    const QRect device = QRectF(iconRect.x() * ratio, iconRect.y() * ratio, iconRect.width() * ratio,
        iconRect.height() * ratio).toRect();
    // A ring one pixel wide around the icon, within the screen (an icon at its edge has none beyond).
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x11)).data;
    const QRect ring
        = device.adjusted(-1, -1, 1, 1).intersected(QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels));
    if (ring.width() < 3 || ring.height() < 3)
        return std::nullopt;
    xcb_get_image_reply_t *image = xcb_get_image_reply(x11,
        xcb_get_image(x11, XCB_IMAGE_FORMAT_Z_PIXMAP, x11RootWindow(x11), int16_t(ring.x()), int16_t(ring.y()),
            uint16_t(ring.width()), uint16_t(ring.height()), ~0u),
        nullptr);
    if (!image)
        return std::nullopt;
    std::optional<QColor> background;
    const int length = xcb_get_image_data_length(image);
    // 24- and 32-bit screens keep a pixel in four bytes, blue first.
    if (image->depth >= 24 && length == ring.width() * ring.height() * 4) {
        const auto *pixels = reinterpret_cast<const uint32_t *>(xcb_get_image_data(image));
        QList<QRgb> border;
        for (int y = 0; y < ring.height(); ++y) {
            for (int x = 0; x < ring.width(); ++x) {
                if (x == 0 || y == 0 || x == ring.width() - 1 || y == ring.height() - 1)
                    border.append(pixels[y * ring.width() + x] | 0xff000000);
            }
        }
        // The median by lightness: a neighbouring icon's strokes do not sway it.
        std::sort(border.begin(), border.end(), [](QRgb a, QRgb b) { return qGray(a) < qGray(b); });
        background = QColor(border[border.size() / 2]);
    }
    free(image);
    return background;
}
