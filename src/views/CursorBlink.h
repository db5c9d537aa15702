#pragma once

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The blink of a text field's cursor, as GTK desktops do it: the cursor blinks while the user works in
// the field and, 10 s (`setRestAfter`) after the last input, stops blinking and stays visible, so an
// open window that nobody touches does not wake up to redraw it. `restart()` on every key press or click.
class CursorBlink : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Whether the field shows a cursor at all (it has the focus); blinking stops while it does not.
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    // The cursor's phase: true while it is drawn.
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)

public:
    static constexpr int defaultRestAfter = 10000;

    explicit CursorBlink(QObject *parent = nullptr);

    bool isActive() const { return m_active; }
    void setActive(bool active);
    bool isShown() const { return m_shown; }
    bool isBlinking() const { return m_phase.isActive(); }
    // One on-and-off cycle; the desktop's cursor flash time unless set.
    void setPeriod(int period);
    void setRestAfter(int milliseconds) { m_rest.setInterval(milliseconds); }

    Q_INVOKABLE void restart();

Q_SIGNALS:
    void activeChanged();
    void shownChanged();

private:
    void setShown(bool shown);
    void stop();

    bool m_active = false;
    bool m_shown = true;
    int m_period = 0;
    QTimer m_phase; // flips the cursor every half period
    QTimer m_rest; // ends the blinking after the last input
};
