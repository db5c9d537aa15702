#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

// Follows the window manager's _NET_ACTIVE_WINDOW on the root window. On a Wayland session it is how an
// X11 program learns that the user clicked into a native Wayland window: the property then moves to
// none, while the X11 input focus may stay where it was. Does nothing off X11.
class X11ActiveWindowWatch : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit X11ActiveWindowWatch(QObject *parent = nullptr);
    ~X11ActiveWindowWatch() override;

    // The active window now (0: none, or unknown).
    quintptr activeWindow() const;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

Q_SIGNALS:
    void changed(quintptr window);

private:
    quint32 m_atom = 0;
};
