/*
 * Turns one key combination into a set of key grabs on the root window and reports its presses to
 * the handler. Registering stores the keycodes, modifiers and id that the event filter compares
 * with and that unregistering needs to undo the grabs. One combination is held at a time. Without
 * an X11 connection no filter is installed and registering fails.
 */
#include "X11HotkeyBackend.h"

#include "X11Keyboard.h"
#include "model/HotkeyKeyMap.h"
#include "model/HotkeyText.h"

#include <QCoreApplication>
#include <xcb/xcb.h>

namespace {

xcb_window_t rootWindow(xcb_connection_t *x11)
{
    return xcb_setup_roots_iterator(xcb_get_setup(x11)).data->root;
}

} // namespace

X11HotkeyBackend::X11HotkeyBackend()
{
    if (isAvailable())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

X11HotkeyBackend::~X11HotkeyBackend()
{
    if (isAvailable() && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11HotkeyBackend::isAvailable() const
{
    return X11Keyboard::connection() != nullptr;
}

void X11HotkeyBackend::installHandler(PressHandler handler)
{
    m_handler = std::move(handler);
}

// Bits other than these four are ignored. Command with Shift gives 0x40 | 0x01 = 0x41.
quint16 X11HotkeyBackend::x11Modifiers(quint32 carbonModifiers)
{
    quint16 mask = 0;
    if (carbonModifiers & HotkeyText::shiftKey)
        mask |= XCB_MOD_MASK_SHIFT;
    if (carbonModifiers & HotkeyText::controlKey)
        mask |= XCB_MOD_MASK_CONTROL;
    if (carbonModifiers & HotkeyText::optionKey)
        mask |= XCB_MOD_MASK_1; // Alt
    if (carbonModifiers & HotkeyText::cmdKey)
        mask |= XCB_MOD_MASK_4; // Super
    return mask;
}

// The combination must fire whether or not Num Lock and Caps Lock are on.
QList<quint16> X11HotkeyBackend::lockVariants() const
{
    // A grab matches the modifier state exactly, so each lock state needs its own grab. With Num
    // Lock on 0x10 the variants are 0, 0x02, 0x10 and 0x12; without a Num Lock key two are enough.
    const quint16 numLock = X11Keyboard::numLockMask();
    QList<quint16> variants { 0, XCB_MOD_MASK_LOCK };
    if (numLock)
        variants << numLock << quint16(numLock | XCB_MOD_MASK_LOCK);
    return variants;
}

// Drops the previous combination first, so a failure leaves no hotkey registered, not the old one.
// It succeeds only if the server grants every grab: two keycodes with four lock variants make
// eight.
bool X11HotkeyBackend::registerHotkey(quint32 keyCode, quint32 modifiers, quint32 hotkeyId)
{
    unregisterHotkey();
    xcb_connection_t *x11 = X11Keyboard::connection();
    if (!x11)
        return false;
    // Every X key that sends one of the key's symbols (Insert and Help, say).
    QList<quint8> keycodes;
    for (const quint32 keysym : HotkeyKeyMap::keysymsForKeyCode(keyCode)) {
        for (const quint8 keycode : X11Keyboard::keycodesForKeysym(keysym)) {
            // Two symbols can sit on the same key, which needs to be grabbed only once.
            if (!keycodes.contains(keycode))
                keycodes.append(keycode);
        }
    }
    if (keycodes.isEmpty())
        return false;

    const quint16 mask = x11Modifiers(modifiers);
    const xcb_window_t root = rootWindow(x11);
    bool refused = false;
    for (const quint8 keycode : keycodes) {
        for (const quint16 variant : lockVariants()) {
            const xcb_void_cookie_t cookie = xcb_grab_key_checked(
                x11, 1, root, quint16(mask | variant), keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            // Another client holding the combination makes the server answer BadAccess.
            if (xcb_generic_error_t *error = xcb_request_check(x11, cookie)) {
                refused = true;
                free(error);
            }
        }
    }
    // Stored even after a refusal, because unregisterHotkey() works from these fields to give back
    // the grabs that did succeed. Ungrabbing a combination that this client does not hold has no
    // effect on its holder.
    m_keycodes = keycodes;
    m_modifiers = mask;
    m_hotkeyId = hotkeyId;
    m_grabbed = true;
    if (refused) {
        unregisterHotkey();
        return false;
    }
    return true;
}

// Does nothing when no combination is held, so it may be called at any time.
void X11HotkeyBackend::unregisterHotkey()
{
    xcb_connection_t *x11 = X11Keyboard::connection();
    if (!m_grabbed || !x11)
        return;
    const xcb_window_t root = rootWindow(x11);
    for (const quint8 keycode : std::as_const(m_keycodes)) {
        for (const quint16 variant : lockVariants())
            xcb_ungrab_key(x11, keycode, root, quint16(m_modifiers | variant));
    }
    // The ungrab requests wait in the output buffer until they are flushed.
    xcb_flush(x11);
    m_grabbed = false;
    m_keycodes.clear();
}

bool X11HotkeyBackend::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (!m_grabbed || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const quint8 type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    // Press and release events have the same layout.
    const auto *key = static_cast<const xcb_key_press_event_t *>(message);
    // The detail of a key event is its keycode.
    if (!m_keycodes.contains(key->detail))
        return false;
    // Handled before the modifiers are compared: the user may let go of a modifier first, and the
    // key's release then carries a different state. The release still goes on to Qt.
    if (type == XCB_KEY_RELEASE) {
        m_repeats.release(key->time);
        return false;
    }
    // Leaves out the lock bits: with Num Lock on 0x10 and Caps Lock on, a state of 0x53 is reduced
    // to 0x41 and matches Command with Shift.
    const quint16 relevant = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
    if ((key->state & relevant) != m_modifiers)
        return false;
    if (m_repeats.acceptPress(key->time) && m_handler)
        m_handler(m_hotkeyId);
    // Consumes the press even when it is a repeat or no handler is set, so Qt does not process it
    // as ordinary input.
    return true;
}
