/*
 * Keeps one global key combination registered with a replaceable backend and passes its presses
 * and refusals on to callbacks. Registering installs the backend's handlers if needed, then
 * records whether the system refused. Presses reach onHotkey through the event loop, while late
 * refusals call onRefused directly.
 */
#include "HotkeyManager.h"

#include "model/SystemLog.h"

#include <QCoreApplication>
#include <QMetaObject>

HotkeyManager::HotkeyManager()
    : m_backend(std::make_unique<UnavailableHotkeyBackend>())
{
}

HotkeyManager &HotkeyManager::shared()
{
    static HotkeyManager instance;
    return instance;
}

void HotkeyManager::registerHotkey(quint32 keyCode, quint32 modifiers)
{
    if (m_registered) {
        m_backend->unregisterHotkey();
        m_registered = false;
    }
    // Handlers are installed once per backend, on the first registration; setBackend clears the
    // flag so that a new backend gets its own.
    if (!m_handlerInstalled) {
        m_backend->installHandler([this](quint32 id) { handlePress(id); });
        m_backend->installRefusalHandler([this](HotkeyRefusal refusal) { refusedLater(refusal); });
        m_handlerInstalled = true;
    }
    // The combination counts as registered even when the system refuses it: a later register or unregister
    // treats it like any other. The settings say it is refused.
    const bool refused = !m_backend->registerHotkey(keyCode, modifiers, hotkeyId) && m_backend->isAvailable();
    // A backend that isn't available also returns false, but that counts as no refusal and logs
    // nothing.
    m_refusal = refused ? HotkeyRefusal::taken : HotkeyRefusal::none;
    if (refused) {
        systemLog(QStringLiteral("The global hotkey (key code %1, modifiers %2) could not be registered; "
                                 "another application may hold it.")
                      .arg(keyCode)
                      .arg(modifiers));
    }
    m_registered = true;
}

void HotkeyManager::unregisterHotkey()
{
    if (!m_registered)
        return;
    m_backend->unregisterHotkey();
    m_registered = false;
    m_refusal = HotkeyRefusal::none;
}

void HotkeyManager::refusedLater(HotkeyRefusal refusal)
{
    // An answer arriving after the combination was unregistered is dropped, and a repeated one
    // doesn't notify again.
    if (!m_registered || refusal == HotkeyRefusal::none || refusal == m_refusal)
        return;
    m_refusal = refusal;
    if (onRefused)
        onRefused();
}

HotkeyManager::State HotkeyManager::state() const
{
    if (!m_handlerInstalled)
        return State::idle;
    return m_registered ? State::active : State::disarmed;
}

void HotkeyManager::handlePress(quint32 id)
{
    // Without an application object there is no event loop to queue the call on.
    if (id != hotkeyId || !QCoreApplication::instance())
        return;
    // Never toggles inside the backend's own dispatch: the callback runs on a later turn of the main loop.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this] {
            // Checked when the queued call runs, since onHotkey may have been cleared after the
            // press.
            if (onHotkey)
                onHotkey();
        },
        Qt::QueuedConnection);
}

void HotkeyManager::setBackend(std::unique_ptr<HotkeyBackend> backend)
{
    // A null backend becomes the unavailable one, so m_backend can always be dereferenced.
    m_backend = backend ? std::move(backend) : std::make_unique<UnavailableHotkeyBackend>();
    m_handlerInstalled = false;
    m_registered = false;
    m_refusal = HotkeyRefusal::none;
}
