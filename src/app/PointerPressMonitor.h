#pragma once

#include <functional>

// Reports mouse button presses anywhere on the desktop, also those that go to other applications, while
// it is started. The panel hides on a press outside its own windows.
class PointerPressMonitor
{
public:
    virtual ~PointerPressMonitor() = default;
    // Returns false where the desktop offers no such report; the panel then relies on losing the focus.
    virtual bool start(std::function<void()> onPress) = 0;
    virtual void stop() = 0;
};
