#pragma once

#include "CustomShortcutStore.h"
#include "DesktopSession.h"

#include <memory>

// XFCE's application shortcuts: the xfconf channel "xfce4-keyboard-shortcuts" over D-Bus, one property
// "/commands/custom/<accelerator>" per shortcut holding its command. Horalune's entry is the one holding
// its command. The first custom shortcut copies XFCE's defaults into the custom set, as XFCE's own
// keyboard settings do, since xfsettingsd reads the custom set only once it overrides the defaults.
class XfconfCustomShortcuts final : public CustomShortcutStore
{
public:
    // On XFCE where xfconf answers on the session bus; nothing elsewhere.
    static std::unique_ptr<XfconfCustomShortcuts> forDesktop(const DesktopSession &session, const QString &command);

    explicit XfconfCustomShortcuts(QString command);

    std::optional<QString> binding() const override;
    bool write(const QString &accelerator, const QString &command) override;
    void remove() override;
    bool isTaken(const QString &accelerator) const override;

private:
    QString m_command;
};
