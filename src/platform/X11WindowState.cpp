#include "X11WindowState.h"

#include "X11Atom.h"
#include "X11Connection.h"

#include <QWindow>
#include <algorithm>
#include <cstring>
#include <xcb/xcb.h>

namespace {

// A request to the window manager about a managed window, in the EWMH form.
void sendToWindowManager(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t type,
    std::initializer_list<uint32_t> data)
{
    const xcb_window_t root = x11RootWindow(connection);
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    std::copy(data.begin(), data.end(), event.data.data32);
    xcb_send_event(connection, 0, root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char *>(&event));
}

constexpr uint32_t addState = 1;
constexpr uint32_t fromApplication = 1;
constexpr uint32_t fromPager = 2;

xcb_connection_t *connectionFor(QWindow *window)
{
    return window ? x11Connection() : nullptr;
}

} // namespace

void x11JoinAllDesktops(QWindow *window)
{
    xcb_connection_t *connection = connectionFor(window);
    if (!connection)
        return;
    const auto id = xcb_window_t(window->winId());
    constexpr uint32_t allDesktops = 0xFFFFFFFF;
    const xcb_atom_t desktop = x11Atom(connection, "_NET_WM_DESKTOP");
    // Read when a window manager first takes the window; the requests below move a managed one.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    sendToWindowManager(connection, id, desktop, { allDesktops, fromApplication });
    sendToWindowManager(connection, id, x11Atom(connection, "_NET_WM_STATE"),
        { addState, x11Atom(connection, "_NET_WM_STATE_STICKY"), 0, fromApplication });
    xcb_flush(connection);
}

void x11LeaveTaskbarAndPager(QWindow *window)
{
    xcb_connection_t *connection = connectionFor(window);
    if (!connection)
        return;
    sendToWindowManager(connection, xcb_window_t(window->winId()), x11Atom(connection, "_NET_WM_STATE"),
        { addState, x11Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"), x11Atom(connection, "_NET_WM_STATE_SKIP_PAGER"),
            fromApplication });
    // KWin's own state for its Alt+Tab switcher, which lists a tool window otherwise (other window
    // managers ignore a state they do not know).
    sendToWindowManager(connection, xcb_window_t(window->winId()), x11Atom(connection, "_NET_WM_STATE"),
        { addState, x11Atom(connection, "_KDE_NET_WM_STATE_SKIP_SWITCHER"), 0, fromApplication });
    xcb_flush(connection);
}

void x11ActivateOnUsersBehalf(QWindow *window)
{
    xcb_connection_t *connection = connectionFor(window);
    if (!connection)
        return;
    // No timestamp: the window manager takes its own current time, since ours is that of the last X11
    // event this program saw, older than the click that the shell delivered elsewhere.
    sendToWindowManager(connection, xcb_window_t(window->winId()), x11Atom(connection, "_NET_ACTIVE_WINDOW"),
        { fromPager, XCB_CURRENT_TIME, XCB_NONE });
    xcb_flush(connection);
}
