#pragma once

#include "DesktopSession.h"
#include "model/ZoneLabels.h"

#include <QString>
#include <functional>
#include <memory>

// The 12/24-hour choice of the desktop's own settings, where it keeps one apart from the locale: GNOME's
// `org.gnome.desktop.interface clock-format` ("12h"/"24h") and Cinnamon's
// `org.cinnamon.desktop.interface clock-use-24h`. KDE Plasma hands its choice to programs as the
// locale of LC_TIME, and other desktops have only the locale: there it is HourCycle::locale.
class DesktopClockFormat
{
public:
    using ChangeHandler = std::function<void(HourCycle)>;

    // Reads the session's desktop; a missing schema is "not this desktop".
    explicit DesktopClockFormat(const DesktopSession &session);
    ~DesktopClockFormat();
    DesktopClockFormat(const DesktopClockFormat &) = delete;
    DesktopClockFormat &operator=(const DesktopClockFormat &) = delete;

    HourCycle hourCycle() const;
    // Called when the user changes the choice (from the main loop, which is GLib's under Qt on Linux).
    void onChanged(ChangeHandler handler);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
