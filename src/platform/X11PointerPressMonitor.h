#pragma once

#include "platform/PointerPressMonitor.h"

#include <QtGlobal>
#include <memory>

class QSocketNotifier;
struct xcb_connection_t;

// Button presses and releases on an X11 desktop, read as XInput 2 raw events on the root window: these reach every
// client that asks for them, whichever window the press goes to. The monitor keeps a connection of its
// own, so that Qt's own XInput selections on the root window never replace its own.
class X11PointerPressMonitor : public PointerPressMonitor
{
public:
    X11PointerPressMonitor();
    ~X11PointerPressMonitor() override;

    bool start(std::function<void(Button)> onPress, std::function<void()> onRelease) override;
    void stop() override;

private:
    void select(bool buttons);
    void readEvents();

    xcb_connection_t *m_connection = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<void(Button)> m_onPress;
    std::function<void()> m_onRelease;
    quint8 m_xinputOpcode = 0; // 0 while the X server or the session offers no XInput 2
    bool m_started = false;
};
