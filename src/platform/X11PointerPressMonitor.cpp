/*
 * Watches mouse buttons across the whole X display through raw XInput events on a connection of
 * its own, so its event selection stays apart from Qt's. The constructor checks that the server
 * can do this and sets the opcode last; start() relies on it. Qt's event loop then wakes
 * readEvents() when the socket has data, and the callbacks run later from that loop.
 */
#include "X11PointerPressMonitor.h"

#include <QGuiApplication>
#include <QList>
#include <QSocketNotifier>
#include <QTimer>
#include <optional>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

X11PointerPressMonitor::X11PointerPressMonitor()
{
    if (!qGuiApp || !qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        return;
    m_connection = xcb_connect(nullptr, nullptr);
    // The connection object exists even after a failed connect, and the destructor still has to
    // disconnect it.
    if (xcb_connection_has_error(m_connection))
        return;
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(m_connection, &xcb_input_id);
    if (!extension || !extension->present)
        return;
    // Raw events on the root window need XInput 2.1 or later, announced on this connection.
    xcb_input_xi_query_version_reply_t *version = xcb_input_xi_query_version_reply(
        m_connection, xcb_input_xi_query_version(m_connection, 2, 2), nullptr);
    // Accepts 2.1, 2.2 and 3.0, but not 2.0.
    const bool usable = version && (version->major_version > 2
                                       || (version->major_version == 2 && version->minor_version >= 1));
    free(version);
    if (!usable)
        return;
    // Set only once all checks have passed: 0 means that the monitor cannot be used.
    m_xinputOpcode = extension->major_opcode;
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
    // The lambda holds this object's address. The notifier is both sender and context, so the
    // connection ends with it.
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { readEvents(); });
}

X11PointerPressMonitor::~X11PointerPressMonitor()
{
    // The notifier watches the connection's file descriptor, so it must go before the disconnect
    // closes that.
    m_notifier.reset();
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool X11PointerPressMonitor::start(std::function<void(Button)> onPress, std::function<void()> onRelease)
{
    if (!m_xinputOpcode)
        return false;
    m_onPress = std::move(onPress);
    m_onRelease = std::move(onRelease);
    // A repeated start only replaces the callbacks; the events are already selected.
    if (!m_started)
        select(true);
    m_started = true;
    return true;
}

void X11PointerPressMonitor::stop()
{
    // Also keeps select() from running on a monitor that never started and may have no connection.
    if (m_started)
        select(false);
    m_started = false;
    m_onPress = nullptr;
    m_onRelease = nullptr;
}

// An empty mask ends the selection.
void X11PointerPressMonitor::select(bool buttons)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    // The server expects the mask bits directly behind the header, whose 1 counts the 32-bit words
    // that follow.
    struct {
        xcb_input_event_mask_t header;
        uint32_t mask;
    } mask { { XCB_INPUT_DEVICE_ALL_MASTER, 1 },
        buttons ? uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE) : 0u };
    xcb_input_xi_select_events(m_connection, root, 1, &mask.header);
    // Without a flush the request would stay in the buffer, as Qt does not flush this connection.
    xcb_flush(m_connection);
}

void X11PointerPressMonitor::readEvents()
{
    // Presses and releases in their order; only the left and right buttons (1 and 3) are a click into
    // another window: the middle one pastes there, 4 to 7 are the scroll wheel.
    // A press with its button, or a release (nullopt).
    QList<std::optional<Button>> events;
    // Drains the queue: events that xcb has already read from the socket would not wake the
    // notifier again.
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        if ((event->response_type & 0x7f) == XCB_GE_GENERIC) {
            const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event);
            const auto *button = reinterpret_cast<const xcb_input_raw_button_press_event_t *>(event);
            // The opcode is compared first, since the detail field has a meaning only for an
            // XInput event.
            const bool ours = generic->extension == m_xinputOpcode && (button->detail == 1 || button->detail == 3);
            if (ours && generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS)
                events.append(button->detail == 1 ? Button::primary : Button::secondary);
            else if (ours && generic->event_type == XCB_INPUT_RAW_BUTTON_RELEASE)
                events.append(std::nullopt);
        }
        free(event);
    }
    // Acted on from the event loop, after the press has reached the program's own windows.
    for (const std::optional<Button> &press : events) {
        // Events already on their way when stop() ended the selection are still read above, but
        // dropped here.
        if (!m_started)
            break;
        // The timer gets its own copy of the callback, so stop() can clear the member meanwhile. A
        // report already queued still runs after stop(), so whatever the callback uses must
        // outlive it.
        if (press && m_onPress)
            QTimer::singleShot(0, qGuiApp, [report = m_onPress, button = *press] { report(button); });
        else if (!press && m_onRelease)
            QTimer::singleShot(0, qGuiApp, m_onRelease);
    }
}
