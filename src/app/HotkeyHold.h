#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

// One physical press of the hotkey is one toggle, whichever way it arrives: desktops that run
// `horalune --toggle` for their custom shortcut (Cinnamon, MATE, XFCE) run it again on every key
// repeat. A toggle while the hotkey's key has stayed down since the last accepted one is such a repeat,
// and so are those that follow that key's release with no pause (the commands of the last repeats, still
// on their way). On a Wayland session the X server sees the keys only while an X11 window has the
// keyboard (GNOME runs the command for a press in a native Wayland window): after a toggle whose key it
// did not see, toggles within the desktop's repeat delay, and those close behind them, are the held key's
// repeats. Where the key's state cannot be read at all, every other toggle counts.
class HotkeyHold : public QObject
{
    Q_OBJECT

public:
    // Whether the hotkey's key is down now; the program's clock in milliseconds.
    using KeyDown = std::function<bool()>;
    using Clock = std::function<qint64()>;

    // `unseenRepeatDelay`: how long after a toggle whose key was not seen down its first repeat may
    // come (0: such toggles are never taken for repeats).
    HotkeyHold(KeyDown keyDown, Clock clock, qint64 unseenRepeatDelay = 0, QObject *parent = nullptr);

    // Whether a toggle arriving now is a new press; from then on the key is watched until it is up.
    bool acceptToggle();
    // Whether the key of the last accepted toggle is still held: its repeats must not reach the panel.
    bool isHeld() const { return m_held; }
    // Looks at the key again (every pollInterval ms while it is held).
    void poll();

    static constexpr int pollInterval = 30;
    // How long after a held key came up (or after the last of its late repeats) a toggle is still taken
    // as one of its repeats.
    static constexpr qint64 lateRepeat = 200;
    // Desktops wait 250 to 660 ms before a held key repeats (GNOME 500 ms); the command takes a moment.
    static constexpr qint64 waylandRepeatDelay = 750;

private:
    KeyDown m_keyDown;
    Clock m_clock;
    bool m_held = false;
    qint64 m_unseenRepeatDelay;
    std::optional<qint64> m_repeatsSince; // the held key's release, or its last late repeat
    std::optional<qint64> m_unseenSince; // the last toggle of a press whose key was not seen
    bool m_unseenRepeated = false;
    QTimer m_poll;
};
