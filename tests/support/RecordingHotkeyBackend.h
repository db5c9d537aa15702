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
        calls.append(QStringLiteral("register %1 %2 %3").arg(keyCode).arg(modifiers).arg(hotkeyId));
        return !refuses;
    }
    void unregisterHotkey() override { calls.append(QStringLiteral("unregister")); }
    void installRefusalHandler(RefusalHandler handler) override { m_refusalHandler = std::move(handler); }

    void press(quint32 hotkeyId) const
    {
        // Without a handler installed, a press does nothing.
        if (m_handler)
            m_handler(hotkeyId);
    }

    // The system's later answer (a portal's).
    void refuseLater(HotkeyRefusal refusal) const
    {
        if (m_refusalHandler)
            m_refusalHandler(refusal);
    }

    QStringList calls;
    bool refuses = false;

private:
    PressHandler m_handler;
    RefusalHandler m_refusalHandler;
};
