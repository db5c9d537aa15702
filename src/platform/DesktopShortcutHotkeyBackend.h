#pragma once

#include "CustomShortcutStore.h"
#include "model/HotkeyBackend.h"

#include <memory>

// The combination as a custom shortcut of the desktop (GNOME, Cinnamon, MATE, XFCE) that runs
// `horalune --toggle`: the desktop delivers it whatever window has the keyboard, native Wayland ones
// included, and the press reaches the running program as that command, not through this backend.
class DesktopShortcutHotkeyBackend final : public HotkeyBackend
{
public:
    DesktopShortcutHotkeyBackend(std::unique_ptr<CustomShortcutStore> store, QString command);

    bool isAvailable() const override { return true; }
    void installHandler(PressHandler) override { }
    // Refused when the desktop binds the combination to something else.
    bool registerHotkey(quint32 keyCode, quint32 modifiers, quint32 hotkeyId) override;
    void unregisterHotkey() override;
    std::optional<std::optional<HotkeyCombination>> changedByDesktop(
        std::optional<HotkeyCombination> stored) const override;

    // The command the entry runs: this executable with --toggle, quoted as a shell word where needed.
    static QString toggleCommand(const QString &executable);

private:
    std::unique_ptr<CustomShortcutStore> m_store;
    QString m_command;
};
