#pragma once

#include "KeyRepeatFilter.h"
#include "model/HotkeyBackend.h"

#include <QObject>
#include <QStringList>

// The global hotkey through KDE's global shortcut service (org.kde.kglobalaccel on the session bus,
// Plasma on X11 and Wayland), spoken over QtDBus: the combination becomes the shortcut of the
// "Toggle panel" action of a "Horalune" component, and the service reports its presses. When the program
// quits, the action is unregistered, so that the combination is free for other applications until the
// next start takes it again.
class KGlobalAccelHotkeyBackend : public QObject, public HotkeyBackend
{
    Q_OBJECT

public:
    static inline const QString serviceName = QStringLiteral("org.kde.kglobalaccel");
    static inline const QString componentName = QStringLiteral("horalune");
    static inline const QString actionName = QStringLiteral("toggle-panel");

    // Whether the service is on the session bus.
    static bool serviceAvailable();

    explicit KGlobalAccelHotkeyBackend(QObject *parent = nullptr);

    bool isAvailable() const override { return true; }
    void installHandler(PressHandler handler) override { m_handler = std::move(handler); }
    bool registerHotkey(quint32 keyCode, quint32 modifiers, quint32 hotkeyId) override;
    void unregisterHotkey() override;

    // The Qt key combination of a stored one (Command → Meta, Option → Alt, Control → Ctrl).
    static std::optional<int> qtKeyCombination(quint32 keyCode, quint32 carbonModifiers);

private Q_SLOTS:
    void shortcutPressed(const QString &component, const QString &action, qlonglong timestamp);
    void shortcutReleased(const QString &component, const QString &action, qlonglong timestamp);

private:
    QStringList actionId() const;

    PressHandler m_handler;
    quint32 m_hotkeyId = 0;
    bool m_registered = false;
    bool m_listening = false;
    HeldPressFilter m_repeats;
};
