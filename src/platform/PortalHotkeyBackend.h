#pragma once

#include "KeyRepeatFilter.h"
#include "model/HotkeyBackend.h"

#include <QDBusObjectPath>
#include <QObject>
#include <QVariantMap>

// The global hotkey through the desktop portal's global shortcuts (org.freedesktop.portal.GlobalShortcuts),
// on a Wayland session whose compositor offers them: the portal delivers the keys whatever window has the
// keyboard. The combination is the preferred trigger of one "toggle-panel" shortcut in a session of the
// portal's; the desktop may ask the user to confirm it. A portal binds a session's shortcuts once, so a new
// combination is bound in a new session, and clearing it closes the session.
class PortalHotkeyBackend : public QObject, public HotkeyBackend
{
    Q_OBJECT

public:
    static inline const QString shortcutId = QStringLiteral("toggle-panel");

    // Whether the portal on the session bus offers global shortcuts.
    static bool serviceAvailable();

    explicit PortalHotkeyBackend(QObject *parent = nullptr);

    bool isAvailable() const override { return true; }
    void installHandler(PressHandler handler) override { m_handler = std::move(handler); }
    void installRefusalHandler(RefusalHandler handler) override { m_refusalHandler = std::move(handler); }
    // The portal answers later (after the user's confirmation where the desktop asks for one): a refusal
    // is logged and reported then.
    bool registerHotkey(quint32 keyCode, quint32 modifiers, quint32 hotkeyId) override;
    void unregisterHotkey() override;

private Q_SLOTS:
    void activated(const QDBusObjectPath &session, const QString &id, qulonglong timestamp, const QVariantMap &options);
    void deactivated(const QDBusObjectPath &session, const QString &id, qulonglong timestamp, const QVariantMap &options);

private:
    void bind(const QString &session, const QString &trigger, quint64 generation);
    void closeSession();
    void refused(const QString &trigger, HotkeyRefusal refusal, const QString &why);

    PressHandler m_handler;
    RefusalHandler m_refusalHandler;
    quint32 m_hotkeyId = 0;
    QString m_session;
    // Each register or unregister starts a new generation: answers to an older one are stale.
    quint64 m_generation = 0;
    HeldPressFilter m_repeats;
};
