#pragma once

#include <QQuickView>
#include <functional>

class TimezoneManager;

// The floating panel: a frameless, translucent, always-on-top Qt Quick window without a taskbar entry,
// 320 wide, whose height follows the panel view's own.
class PanelWindow : public QQuickView
{
    Q_OBJECT

public:
    static inline const QString title = QStringLiteral("Horalune Panel");

    explicit PanelWindow(TimezoneManager *manager);

    // From now on an ordinary window with a taskbar entry, for a desktop that shows no tray icon.
    void becomeRegularWindow();

    // Key presses for which this says yes (by their native key code) never reach the panel's fields.
    void setKeyPressFilter(std::function<bool(quint32 keycode)> swallow) { m_swallow = std::move(swallow); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<bool(quint32)> m_swallow;
};
