#include "HotkeyHold.h"

HotkeyHold::HotkeyHold(KeyDown keyDown, QObject *parent)
    : QObject(parent)
    , m_keyDown(std::move(keyDown))
{
    m_poll.setInterval(pollInterval);
    connect(&m_poll, &QTimer::timeout, this, &HotkeyHold::poll);
}

bool HotkeyHold::acceptToggle()
{
    const bool down = m_keyDown();
    if (m_held && down)
        return false;
    // A toggle with the key up (a script, a desktop that runs it on the release) is always a new one.
    m_held = down;
    if (m_held)
        m_poll.start();
    return true;
}

void HotkeyHold::poll()
{
    if (m_held && m_keyDown())
        return;
    m_held = false;
    m_poll.stop();
}
