#pragma once

#include "diagnostics/StartupDiagnostic.h"

#include <QString>
#include <functional>
#include <optional>

// Checks that the tray really shows the icon: 2 s after launch, and 0.75 s after every retry. A hidden
// icon is recreated once on its own; after that, or when there is no icon at all, the troubleshooting
// window opens. Every check and retry is recorded in the start-up diagnostics log.
class StatusItemHealthCheck
{
public:
    static constexpr int initialDelay = 2000;
    static constexpr int retryDelay = 750;

    static inline const QString initialLaunchReason = QStringLiteral("initial-launch");
    static inline const QString manualRetryReason = QStringLiteral("manual-retry");
    static inline const QString autoRetrySuffix = QStringLiteral("-auto-retry");

    // Recorded in English; the window shows them in the user's language (context "StatusItemHealthCheck").
    static inline const QString missingItemMessage = QStringLiteral(
        QT_TRANSLATE_NOOP("StatusItemHealthCheck", "Horalune could not create its menu bar item."));
    static inline const QString missingButtonMessage = QStringLiteral(QT_TRANSLATE_NOOP(
        "StatusItemHealthCheck",
        "Horalune created a status item, but the desktop did not attach a visible menu bar button to it."));
    static inline const QString hiddenMessage = QStringLiteral(QT_TRANSLATE_NOOP("StatusItemHealthCheck",
        "Horalune is running, but the desktop is not currently displaying its menu bar icon."));

    enum class ItemState { missing, withoutButton, withButton };

    // What the check works on: the program's tray icon, its log and its window.
    class Host
    {
    public:
        virtual ~Host() = default;
        virtual ItemState statusItemState() const = 0;
        // Whether the tray shows the icon now.
        virtual bool statusItemVisible() const = 0;
        // Removes the icon and creates it anew.
        virtual void recreateStatusItem() = 0;
        // Makes a record of the process at this moment and appends it to the log.
        virtual StartupDiagnostic record(const QString &stage, const QString &note) = 0;
        virtual void showTroubleshootingWindow(const QString &message, const StartupDiagnostic &record) = 0;
        virtual void hideTroubleshootingWindow() = 0;
        // Runs the work on the main loop after the delay, unless the program is gone by then.
        virtual void schedule(int milliseconds, std::function<void()> work) = 0;
    };

    explicit StatusItemHealthCheck(Host &host) : m_host(host) { }

    void checkStatusItemVisibility(const QString &reason);
    void retryStatusItem(const QString &reason);
    // Opens the window with the record it shows; without one, the opening itself is recorded.
    void showTroubleshootingWindow(
        const QString &message, const QString &reason, const std::optional<StartupDiagnostic> &record);

    bool hasAttemptedAutomaticStatusItemRecovery() const { return m_hasAttemptedAutomaticStatusItemRecovery; }

private:
    Host &m_host;
    bool m_hasAttemptedAutomaticStatusItemRecovery = false;
};
