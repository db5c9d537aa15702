#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

// One physical press of the hotkey is one toggle, whichever way it arrives: desktops that run
// `horalune --toggle` for their custom shortcut (Cinnamon, MATE, XFCE) run it again on every key
// repeat. A toggle while the hotkey's key has stayed down since the last accepted one is such a repeat.
// Where the key's state cannot be read (no X11), every toggle counts.
class HotkeyHold : public QObject
{
    Q_OBJECT

public:
    // Whether the hotkey's key is down now.
    using KeyDown = std::function<bool()>;

    explicit HotkeyHold(KeyDown keyDown, QObject *parent = nullptr);

    // Whether a toggle arriving now is a new press; from then on the key is watched until it is up.
    bool acceptToggle();
    // Whether the key of the last accepted toggle is still held: its repeats must not reach the panel.
    bool isHeld() const { return m_held; }
    // Looks at the key again (every pollInterval ms while it is held).
    void poll();

    static constexpr int pollInterval = 30;

private:
    KeyDown m_keyDown;
    bool m_held = false;
    QTimer m_poll;
};
