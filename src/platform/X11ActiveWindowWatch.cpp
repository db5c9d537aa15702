/*
 * Adds property changes to the events selected on the root window and picks the active window's
 * out of Qt's native event stream. The constructor looks up the atom, widens the event mask and
 * installs the filter; the filter then reads the property anew for each change and emits the
 * result. Off X11 the atom stays 0, and both the filter and the getter give up early on that.
 */
#include "X11ActiveWindowWatch.h"

#include "X11Atom.h"
#include "X11Connection.h"

#include <cstdlib>

X11ActiveWindowWatch::X11ActiveWindowWatch(QObject *parent)
    : QObject(parent)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    m_atom = x11Atom(connection, "_NET_ACTIVE_WINDOW");
    // The root's property changes, added to what Qt already selects there on this connection.
    const xcb_window_t root = x11RootWindow(connection);
    xcb_get_window_attributes_reply_t *attributes
        = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root), nullptr);
    // Setting the mask replaces this client's whole selection on the window, so the present bits
    // are kept: 0x20000 (structure changes) becomes 0x420000.
    const uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11ActiveWindowWatch::~X11ActiveWindowWatch()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

quintptr X11ActiveWindowWatch::activeWindow() const
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || m_atom == XCB_ATOM_NONE)
        return 0;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection,
        xcb_get_property(connection, 0, x11RootWindow(connection), m_atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
    quintptr window = 0;
    // The length is in bytes, and one window id takes four. A missing property has format 0 and
    // leaves the result at 0.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        window = *static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
    std::free(reply);
    return window;
}

bool X11ActiveWindowWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || m_atom == XCB_ATOM_NONE)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit only marks events sent by another client, so it is masked off: 156 counts as 28,
    // a property change.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *notify = static_cast<const xcb_property_notify_event_t *>(message);
    // The event names the property but does not carry its new value, so it takes a round trip to
    // the server to read it.
    if (notify->atom == m_atom && notify->window == x11RootWindow(x11Connection()))
        Q_EMIT changed(activeWindow());
    // The event is never consumed, because Qt handles root property changes too.
    return false;
}
