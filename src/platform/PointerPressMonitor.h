#pragma once

#include <functional>

// Reports mouse button presses and releases anywhere on the desktop, also those that go to other
// applications, while it is started. The panel hides on a press outside its own windows; the release
// tells when a tray host will report that same click.
class PointerPressMonitor
{
public:
    // The buttons that click into another window: the left one, and the right one, which opens menus.
    enum class Button { primary, secondary };

    virtual ~PointerPressMonitor() = default;
    // Returns false where the desktop offers no such report; the panel then relies on losing the focus.
    virtual bool start(std::function<void(Button)> onPress, std::function<void()> onRelease) = 0;
    virtual void stop() = 0;
    // Whether every press reported is off the program's own windows and the tray icon.
    virtual bool reportsOnlyPressesElsewhere() const { return false; }
};
