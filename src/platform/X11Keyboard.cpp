/*
 * Translates between keycodes and keysyms and reads modifier and key state from the X server.
 * Nothing is cached: each lookup builds its own symbol table and each state query asks the server
 * again, so a changed layout counts from the next call. Without an X11 connection the functions
 * return null, empty, zero or false.
 */
#include "X11Keyboard.h"

#include <QGuiApplication>
#include <algorithm>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace X11Keyboard {
namespace {

constexpr quint32 numLockKeysym = 0xff7f;

struct KeySymbolsDeleter
{
    void operator()(xcb_key_symbols_t *symbols) const { xcb_key_symbols_free(symbols); }
};
using KeySymbols = std::unique_ptr<xcb_key_symbols_t, KeySymbolsDeleter>;

KeySymbols keySymbols()
{
    xcb_connection_t *x11 = connection();
    return KeySymbols(x11 ? xcb_key_symbols_alloc(x11) : nullptr);
}

} // namespace

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

std::optional<quint32> keysymForKeycode(quint32 keycode)
{
    const KeySymbols symbols = keySymbols();
    // Keycodes are eight bits wide: without the check, the cast below would turn 300 into 44 and
    // name another key.
    if (!symbols || keycode > 255)
        return std::nullopt;
    const xcb_keysym_t keysym = xcb_key_symbols_get_keysym(symbols.get(), xcb_keycode_t(keycode), 0);
    return keysym == XCB_NO_SYMBOL ? std::nullopt : std::optional<quint32>(keysym);
}

QList<quint8> keycodesForKeysym(quint32 keysym)
{
    QList<quint8> keycodes;
    const KeySymbols symbols = keySymbols();
    if (!symbols)
        return keycodes;
    // The array is allocated for the caller, ends with XCB_NO_SYMBOL and may be null when no key
    // carries the symbol.
    xcb_keycode_t *found = xcb_key_symbols_get_keycode(symbols.get(), keysym);
    for (xcb_keycode_t *keycode = found; keycode && *keycode != XCB_NO_SYMBOL; ++keycode)
        keycodes.append(*keycode);
    free(found);
    return keycodes;
}

quint16 numLockMask()
{
    xcb_connection_t *x11 = connection();
    if (!x11)
        return 0;
    const QList<quint8> numLock = keycodesForKeysym(numLockKeysym);
    xcb_get_modifier_mapping_reply_t *mapping
        = xcb_get_modifier_mapping_reply(x11, xcb_get_modifier_mapping(x11), nullptr);
    if (!mapping)
        return 0;
    quint16 mask = 0;
    const xcb_keycode_t *keycodes = xcb_get_modifier_mapping_keycodes(mapping);
    const int perModifier = mapping->keycodes_per_modifier;
    // The reply is a flat table of eight rows, one per modifier, each perModifier long. With four
    // per row, a match at position 17 is row 4, which gives the mask 16. Unused slots hold 0,
    // which keycodesForKeysym() never returns, so they cannot match.
    for (int modifier = 0; modifier < 8 && !mask; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            if (numLock.contains(keycodes[modifier * perModifier + i])) {
                mask = quint16(1u << modifier);
                break;
            }
        }
    }
    free(mapping);
    return mask;
}

bool anyDown(const QList<quint8> &keycodes)
{
    xcb_connection_t *x11 = connection();
    if (!x11 || keycodes.isEmpty())
        return false;
    xcb_query_keymap_reply_t *keymap = xcb_query_keymap_reply(x11, xcb_query_keymap(x11), nullptr);
    if (!keymap)
        return false;
    // The keymap is a bit vector with one bit per keycode: keycode 38 is bit 6 of byte 4.
    const bool down = std::any_of(keycodes.begin(), keycodes.end(),
        [keymap](quint8 keycode) { return keymap->keys[keycode / 8] & (1u << (keycode % 8)); });
    free(keymap);
    return down;
}

} // namespace X11Keyboard
