#pragma once

#include "KeyRepeatFilter.h"
#include "model/HotkeyBackend.h"

#include <QAbstractNativeEventFilter>
#include <QList>

// The global hotkey on X11: the combination is grabbed on the root window (Super for Command, Alt for
// Option, Ctrl for Control, Shift for Shift), also with Num Lock and Caps Lock on, and its presses are
// read from Qt's event stream.
class X11HotkeyBackend : public HotkeyBackend, public QAbstractNativeEventFilter
{
public:
    X11HotkeyBackend();
    ~X11HotkeyBackend() override;

    bool isAvailable() const override;
    void installHandler(PressHandler handler) override;
    bool registerHotkey(quint32 keyCode, quint32 modifiers, quint32 hotkeyId) override;
    void unregisterHotkey() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // The X modifier mask of a Carbon mask.
    static quint16 x11Modifiers(quint32 carbonModifiers);

private:
    QList<quint16> lockVariants() const;

    PressHandler m_handler;
    QList<quint8> m_keycodes;
    quint16 m_modifiers = 0;
    quint32 m_hotkeyId = 0;
    bool m_grabbed = false;
    // Holding the combination toggles once, however long the key repeats.
    KeyRepeatFilter m_repeats;
};
