#pragma once

#include <QString>
#include <QtGlobal>

// The stored hotkey encoding and how it reads. Key codes are macOS virtual key codes; modifiers are the
// Carbon mask. Event modifier flags use the same bits as the stored flags of the capture (Command 1 << 20,
// Option 1 << 19, Control 1 << 18, Shift 1 << 17).
namespace HotkeyText {

constexpr quint32 cmdKey = 0x0100;
constexpr quint32 shiftKey = 0x0200;
constexpr quint32 optionKey = 0x0800;
constexpr quint32 controlKey = 0x1000;

constexpr quint64 commandFlag = 1u << 20;
constexpr quint64 optionFlag = 1u << 19;
constexpr quint64 controlFlag = 1u << 18;
constexpr quint64 shiftFlag = 1u << 17;

constexpr quint16 escapeKeyCode = 53;

// The Carbon mask of event modifier flags; every other flag (Caps Lock, Function, ...) is dropped.
quint32 carbonModifiers(quint64 flags);

// "Ctrl+Alt+Space", "Shift+Super+T", "Ctrl+Page Up": the modifiers in a fixed order, then the key's name,
// joined with "+" as Linux desktops write shortcuts.
QString hotkeyDisplayString(quint32 keyCode, quint32 modifiers);

// The name of a key code as Linux desktops label the key, or "Key" and the code for a key without one.
QString keyName(quint32 keyCode);

// What the recorder does with a key press: Escape cancels (whatever modifiers are held); a press
// without Command, Option or Control is ignored (Shift alone does not qualify); anything else is taken.
enum class CaptureAction { cancel, ignore, capture };
CaptureAction captureAction(quint16 keyCode, quint64 flags);

// The device-independent modifier bits of event flags, as the recorder passes them on.
constexpr quint64 deviceIndependentFlags(quint64 flags)
{
    return flags & 0xFFFF0000u;
}

} // namespace HotkeyText
