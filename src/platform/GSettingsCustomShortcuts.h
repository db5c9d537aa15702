#pragma once

#include "CustomShortcutStore.h"

#include <memory>

// The custom shortcuts that GNOME (its settings daemon's media keys), Cinnamon and MATE keep in
// GSettings, read and written through GIO. Horalune's entry sits under a path of its own; the desktop's
// list of entries (GNOME, Cinnamon) gains or loses only that path.
class GSettingsCustomShortcuts final : public CustomShortcutStore
{
public:
    struct Layout;

    // The store of the running desktop (by XDG_CURRENT_DESKTOP), if its schemas are installed: a missing
    // schema means "not this desktop". Nothing elsewhere.
    static std::unique_ptr<GSettingsCustomShortcuts> forDesktop(const QString &currentDesktop);

    explicit GSettingsCustomShortcuts(const Layout &layout);

    std::optional<QString> binding() const override;
    bool write(const QString &accelerator, const QString &command) override;
    void remove() override;
    bool isTaken(const QString &accelerator) const override;

private:
    const Layout &m_layout;
};
