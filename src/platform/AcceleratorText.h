#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Key combinations in the accelerator notation that GNOME, Cinnamon, MATE and XFCE keep their shortcuts
// in ("<Control><Alt>space"), to and from the stored encoding (macOS key code, Carbon modifiers).
namespace AcceleratorText {

struct Accelerator
{
    quint32 modifiers; // Carbon mask
    quint32 keysym; // the key's unshifted symbol
    friend bool operator==(const Accelerator &, const Accelerator &) = default;
};

// Empty for a key without an X keysym.
QString fromCombination(quint32 keyCode, quint32 modifiers);
// The same in the XDG shortcuts notation that the desktop portal takes ("CTRL+ALT+space").
QString shortcutTrigger(quint32 keyCode, quint32 modifiers);
// Any spelling the desktops write (<Primary>, <Ctrl>, <Mod4>, upper or lower case key names); nothing
// for an empty or disabled binding, or one with a modifier the stored encoding lacks (<Hyper>, <Meta>).
std::optional<Accelerator> parse(const QString &accelerator);
// The stored encoding of a binding, where its key has a stored key code.
std::optional<std::pair<quint32, quint32>> toCombination(const QString &accelerator);

} // namespace AcceleratorText
