#pragma once

#include <QtGlobal>
#include <optional>

// The keys a hotkey can be recorded with: every key of the key-name table, as a stored (macOS virtual)
// key code, an X keysym (the key's unshifted symbol) and a Qt key.
namespace HotkeyKeyMap {

struct Key
{
    quint16 keyCode;
    quint32 keysym;
    int qtKey;
};

// All 71 keys of the table, in key-code order.
const Key *begin();
const Key *end();

std::optional<quint16> keyCodeForKeysym(quint32 keysym);
std::optional<quint16> keyCodeForQtKey(int qtKey);
std::optional<quint32> keysymForKeyCode(quint32 keyCode);

} // namespace HotkeyKeyMap
