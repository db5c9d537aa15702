#pragma once

#include <QList>
#include <QtGlobal>
#include <optional>

struct xcb_connection_t;

// The X server's keyboard mapping, read through Qt's own connection.
namespace X11Keyboard {

xcb_connection_t *connection(); // none outside X11
// The unshifted symbol of a key (its first level), which names the key whatever modifiers are held.
std::optional<quint32> keysymForKeycode(quint32 keycode);
QList<quint8> keycodesForKeysym(quint32 keysym);
// The modifier bit that Num Lock sets on this server (0 if no key is Num Lock).
quint16 numLockMask();
// Whether one of the keys is down now, as the X server sees the keyboard (nothing outside X11: false).
bool anyDown(const QList<quint8> &keycodes);

} // namespace X11Keyboard
