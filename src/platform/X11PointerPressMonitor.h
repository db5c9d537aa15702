#pragma once

#include "app/PointerPressMonitor.h"

#include <QAbstractNativeEventFilter>
#include <QtGlobal>

// Button presses on an X11 desktop, read as XInput 2 raw events on the root window: these reach every
// client that asks for them, whichever window the press goes to.
class X11PointerPressMonitor : public PointerPressMonitor, public QAbstractNativeEventFilter
{
public:
    X11PointerPressMonitor();
    ~X11PointerPressMonitor() override;

    bool start(std::function<void()> onPress) override;
    void stop() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void select(bool presses);

    std::function<void()> m_onPress;
    quint8 m_xinputOpcode = 0; // 0 while the X server or the session offers no XInput
    bool m_started = false;
};
