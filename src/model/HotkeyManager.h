#pragma once

#include "HotkeyBackend.h"

#include <QtGlobal>
#include <functional>
#include <memory>

// The process-wide owner of the one global key combination that toggles the panel.
class HotkeyManager
{
public:
    enum class State {
        idle, // no handler, nothing registered
        active, // handler installed, one combination registered
        disarmed, // handler installed, nothing registered
    };

    static constexpr quint32 hotkeyId = 1;
    // "HRLN", first character in the most significant byte.
    static constexpr quint32 hotkeySignature
        = (quint32('H') << 24) | (quint32('R') << 16) | (quint32('L') << 8) | quint32('N');

    static HotkeyManager &shared();

    // Replaces any registered combination: at most one is registered at a time.
    void registerHotkey(quint32 keyCode, quint32 modifiers);
    void unregisterHotkey();

    State state() const;
    bool isRegistered() const { return m_registered; }
    // Whether the system refused the registered combination (another application holds it), and why.
    bool isRefused() const { return m_refusal != HotkeyRefusal::none; }
    HotkeyRefusal refusal() const { return m_refusal; }

    std::function<void()> onHotkey;
    // The system refused the registered combination later (a portal's answer).
    std::function<void()> onRefused;

    // Answers a press delivered by the backend: queues onHotkey on the main loop for the program's own id.
    void handlePress(quint32 id);

    // The backend is owned by the manager. Tests and the platform setup replace it before first use.
    void setBackend(std::unique_ptr<HotkeyBackend> backend);
    HotkeyBackend &backend() const { return *m_backend; }

private:
    HotkeyManager();
    void refusedLater(HotkeyRefusal refusal);

    std::unique_ptr<HotkeyBackend> m_backend;
    bool m_handlerInstalled = false;
    bool m_registered = false;
    HotkeyRefusal m_refusal = HotkeyRefusal::none;
};
