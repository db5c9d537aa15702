#include "DesktopShortcutHotkeyBackend.h"

#include "AcceleratorText.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

DesktopShortcutHotkeyBackend::DesktopShortcutHotkeyBackend(std::unique_ptr<CustomShortcutStore> store, QString command)
    : m_store(std::move(store))
    , m_command(std::move(command))
{
}

bool DesktopShortcutHotkeyBackend::registerHotkey(quint32 keyCode, quint32 modifiers, quint32)
{
    const QString accelerator = AcceleratorText::fromCombination(keyCode, modifiers);
    if (accelerator.isEmpty() || m_store->isTaken(accelerator))
        return false;
    // The desktop's own spelling of the same combination stays as it is.
    if (const std::optional<QString> current = m_store->binding();
        current && AcceleratorText::parse(*current) == AcceleratorText::parse(accelerator))
        return true;
    return m_store->write(accelerator, m_command);
}

void DesktopShortcutHotkeyBackend::unregisterHotkey()
{
    m_store->remove();
}

std::optional<std::optional<HotkeyCombination>> DesktopShortcutHotkeyBackend::changedByDesktop(
    std::optional<HotkeyCombination> stored) const
{
    const std::optional<QString> binding = m_store->binding();
    // No entry: never written on this desktop (or removed there); the stored one is written again.
    if (!binding)
        return std::nullopt;
    // Disabled there: cleared here too.
    if (binding->isEmpty() || *binding == u"disabled")
        return stored ? std::optional<std::optional<HotkeyCombination>>(std::optional<HotkeyCombination>()) : std::nullopt;
    const auto combination = AcceleratorText::toCombination(*binding);
    // A key the stored encoding cannot hold stays the desktop's business.
    if (!combination)
        return std::nullopt;
    const HotkeyCombination desktop { combination->first, combination->second };
    if (stored && *stored == desktop)
        return std::nullopt;
    return std::optional<HotkeyCombination>(desktop);
}

QString DesktopShortcutHotkeyBackend::toggleCommand(const QString &executable)
{
    static const QRegularExpression plain(u"^[A-Za-z0-9_./+-]+$"_s);
    QString quoted = executable;
    if (!plain.match(executable).hasMatch())
        quoted = u"'"_s + QString(executable).replace(u"'"_s, u"'\\''"_s) + u"'"_s;
    return quoted + u" --toggle"_s;
}
