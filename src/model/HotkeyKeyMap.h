#pragma once

#include <QList>
#include <QtGlobal>
#include <optional>

// The keys a hotkey can be recorded with: every key that has both a stored (macOS virtual) key code and
// an X keysym, as that code, the keysym (the key's unshifted symbol) and a Qt key (0 for keypad keys
// that Qt reports as their main key).
namespace HotkeyKeyMap {

struct Key
{
    quint16 keyCode;
    quint32 keysym;
    int qtKey;
};

// All keys of the table, in key-code order.
const Key *begin();
const Key *end();

std::optional<quint16> keyCodeForKeysym(quint32 keysym);
std::optional<quint16> keyCodeForQtKey(int qtKey);
std::optional<quint32> keysymForKeyCode(quint32 keyCode);
// Every keysym the key sends: its own and the others of the same key (Help beside Insert, a keypad key's
// Num Lock off symbol), so that a grab catches the key whichever it sends.
QList<quint32> keysymsForKeyCode(quint32 keyCode);
// The Qt key of a stored key code, with Qt::KeypadModifier for the keypad's keys, as desktops' shortcut
// services take it.
std::optional<int> qtKeyForKeyCode(quint32 keyCode);

} // namespace HotkeyKeyMap
