#include "X11PointerPressMonitor.h"

#include <QGuiApplication>
#include <QTimer>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace {

xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

X11PointerPressMonitor::X11PointerPressMonitor()
{
    if (xcb_connection_t *connection = x11Connection()) {
        const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_input_id);
        if (extension && extension->present)
            m_xinputOpcode = extension->major_opcode;
    }
    if (m_xinputOpcode)
        QCoreApplication::instance()->installNativeEventFilter(this);
}

X11PointerPressMonitor::~X11PointerPressMonitor()
{
    if (m_xinputOpcode && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11PointerPressMonitor::start(std::function<void()> onPress)
{
    if (!m_xinputOpcode)
        return false;
    m_onPress = std::move(onPress);
    if (!m_started)
        select(true);
    m_started = true;
    return true;
}

void X11PointerPressMonitor::stop()
{
    if (m_started)
        select(false);
    m_started = false;
    m_onPress = nullptr;
}

void X11PointerPressMonitor::select(bool presses)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    struct {
        xcb_input_event_mask_t header;
        uint32_t mask;
    } mask { { XCB_INPUT_DEVICE_ALL_MASTER, 1 }, presses ? uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS) : 0u };
    xcb_input_xi_select_events(connection, root, 1, &mask.header);
    xcb_flush(connection);
}

bool X11PointerPressMonitor::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (!m_started || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
        return false;
    const auto *generic = static_cast<const xcb_ge_generic_event_t *>(message);
    if (generic->extension != m_xinputOpcode || generic->event_type != XCB_INPUT_RAW_BUTTON_PRESS)
        return false;
    // Buttons 4 to 7 are the scroll wheel: scrolling over another window is not a click into it.
    const auto *press = static_cast<const xcb_input_raw_button_press_event_t *>(message);
    if (press->detail >= 1 && press->detail <= 3 && m_onPress) {
        // Acted on from the event loop, after the press reached Qt's own windows.
        QTimer::singleShot(0, qGuiApp, m_onPress);
    }
    return false;
}
