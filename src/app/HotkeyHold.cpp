#include "HotkeyHold.h"

HotkeyHold::HotkeyHold(KeyDown keyDown, Clock clock, qint64 unseenRepeatDelay, QObject *parent)
    : QObject(parent)
    , m_keyDown(std::move(keyDown))
    , m_clock(std::move(clock))
    , m_unseenRepeatDelay(unseenRepeatDelay)
{
    m_poll.setInterval(pollInterval);
    connect(&m_poll, &QTimer::timeout, this, &HotkeyHold::poll);
}

bool HotkeyHold::acceptToggle(Source source)
{
    const qint64 now = m_clock();
    const bool unseenRepeats = source == Source::command && m_unseenRepeatDelay > 0;
    // The repeats of a press whose key the X server did not see (it may see it by now, the panel having
    // the keyboard): the first when the desktop's delay has passed, the others close behind each other.
    if (unseenRepeats && m_unseenSince) {
        const qint64 since = now - *m_unseenSince;
        const bool repeat = m_unseenRepeated
            ? since <= lateRepeat
            : since >= m_unseenRepeatDelay - firstRepeatEarly && since <= m_unseenRepeatDelay + firstRepeatLate;
        if (repeat) {
            m_unseenSince = now;
            m_unseenRepeated = true;
            return false;
        }
    }
    m_unseenSince.reset();
    m_unseenRepeated = false;
    const bool down = m_keyDown();
    if (m_held && down)
        return false;
    // The held key came up since the last look: this is one of its repeats' commands.
    if (m_held)
        poll();
    // Commands the desktop still runs for the repeats of a held key after it came up (a busy desktop
    // runs them late, one after another) are repeats until they pause.
    if (!down && m_repeatsSince && now - *m_repeatsSince <= lateRepeat) {
        m_repeatsSince = now;
        return false;
    }
    // Otherwise a toggle with the key up (a script, a desktop that runs it on the release) is a new one.
    m_repeatsSince.reset();
    m_held = down;
    if (m_held)
        m_poll.start();
    else if (unseenRepeats)
        m_unseenSince = now;
    return true;
}

void HotkeyHold::poll()
{
    if (m_held && m_keyDown())
        return;
    if (m_held)
        m_repeatsSince = m_clock();
    m_held = false;
    m_poll.stop();
}
