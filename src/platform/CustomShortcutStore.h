#pragma once

#include <QString>
#include <optional>

// Horalune's entry among the desktop's own custom shortcuts, which the desktop runs as a command on the
// keys however the session is made (GNOME on Wayland included). Bindings are accelerator texts.
class CustomShortcutStore
{
public:
    virtual ~CustomShortcutStore() = default;
    // The entry's binding: nothing when there is no entry, "" when the user disabled it there.
    virtual std::optional<QString> binding() const = 0;
    // Writes the entry (name, command, binding); the desktop's other entries stay as they are.
    virtual bool write(const QString &accelerator, const QString &command) = 0;
    virtual void remove() = 0;
    // Whether the desktop binds the combination to anything else: its own shortcuts or another custom one.
    virtual bool isTaken(const QString &accelerator) const = 0;
};
