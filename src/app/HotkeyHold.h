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
// did not see, one that comes when the key's first repeat would (the desktop's repeat delay after it),
// and those close behind it, are the held key's repeats; a quick second press before that counts. Where
// the key's state cannot be read at all, every toggle but those counts.
class HotkeyHold : public QObject
{
    Q_OBJECT

public:
    // Whether the hotkey's key is down now; the program's clock in milliseconds.
    using KeyDown = std::function<bool()>;
    using Clock = std::function<qint64()>;

    // `unseenRepeatDelay`: the desktop's delay before a held key repeats, after which a toggle whose key
    // was not seen down has its first repeat (0: such toggles are never taken for repeats).
    HotkeyHold(KeyDown keyDown, Clock clock, qint64 unseenRepeatDelay = 0, QObject *parent = nullptr);

    // How a toggle came: a `--toggle` command, which desktops run on every repeat, or a press that the
    // hotkey's own backend delivered, which tells its repeats apart itself (the portal's).
    enum class Source { command, backend };

    // Whether a toggle arriving now is a new press; from then on the key is watched until it is up.
    bool acceptToggle(Source source = Source::command);
    // Whether the key of the last accepted toggle is still held: its repeats must not reach the panel.
    bool isHeld() const { return m_held; }
    // Looks at the key again (every pollInterval ms while it is held).
    void poll();

    static constexpr int pollInterval = 30;
    // How long after a held key came up (or after the last of its late repeats) a toggle is still taken
    // as one of its repeats: the command of a repeat made just before the release arrives as late as the
    // desktop starts it and the launcher hands it over, which on a loaded machine can take a few hundred
    // milliseconds. A new press is seen down when its command comes, whatever the time.
    static constexpr qint64 lateRepeat = 500;
    // GNOME's delay before a held key repeats, where its setting cannot be read.
    static constexpr qint64 defaultRepeatDelay = 500;
    // The first repeat's command comes this much before or after the delay has passed (the desktop
    // starts each command; the launcher hands it over).
    static constexpr qint64 firstRepeatEarly = 100;
    static constexpr qint64 firstRepeatLate = 250;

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
