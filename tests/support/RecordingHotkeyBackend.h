/*
 * Writes each request to a list of strings in the order made and keeps the handler, which press()
 * calls directly.
 */
#pragma once

#include "model/HotkeyBackend.h"

#include <QStringList>

// Records what the hotkey manager asks of the system and lets a test deliver presses.
class RecordingHotkeyBackend final : public HotkeyBackend
{
public:
    bool isAvailable() const override { return true; }
    void installHandler(PressHandler handler) override
    {
        calls.append(QStringLiteral("install"));
        m_handler = std::move(handler);
    }
    bool registerHotkey(quint32 keyCode, quint32 modifiers, quint32 hotkeyId) override
    {
        // Key 38 with modifiers 4 and ID 1 gives "register 38 4 1", logged even when refused.
        calls.append(QStringLiteral("register %1 %2 %3").arg(keyCode).arg(modifiers).arg(hotkeyId));
        return !refuses;
    }
    void unregisterHotkey() override { calls.append(QStringLiteral("unregister")); }

    void press(quint32 hotkeyId) const
    {
        // Without a handler installed, a press does nothing.
        if (m_handler)
            m_handler(hotkeyId);
    }

    QStringList calls;
    bool refuses = false;

private:
    PressHandler m_handler;
};
