/*
 * Each check asks the host for the item's state, records it and then settles, retries or opens the
 * troubleshooting window. A retry recreates the icon and schedules another check, so the two
 * methods call each other through the host's timer. One flag, kept between checks, stops that loop
 * after a single automatic retry.
 */
#include "StatusItemHealthCheck.h"

using namespace Qt::Literals::StringLiterals;

void StatusItemHealthCheck::checkStatusItemVisibility(const QString &reason)
{
    switch (m_host.statusItemState()) {
    case ItemState::missing:
        m_host.record(u"status-item-check"_s, reason + u": missing status item"_s);
        showTroubleshootingWindow(missingItemMessage, reason, std::nullopt);
        return;
    case ItemState::withoutButton:
        m_host.record(u"status-item-check"_s, reason + u": missing status item button"_s);
        showTroubleshootingWindow(missingButtonMessage, reason, std::nullopt);
        return;
    case ItemState::withButton:
        break;
    }
    const QString visibility = m_host.statusItemVisible() ? u"visible"_s : u"hidden"_s;
    const StartupDiagnostic checked = m_host.record(u"status-item-check"_s, reason + u": visibility="_s + visibility);
    if (m_host.statusItemVisible()) {
        m_host.hideTroubleshootingWindow();
        // Seeing the icon allows one new automatic retry if it is hidden again later.
        m_hasAttemptedAutomaticStatusItemRecovery = false;
    } else if (m_hasAttemptedAutomaticStatusItemRecovery) {
        showTroubleshootingWindow(hiddenMessage, reason, checked);
    } else {
        // Set before the retry, so that a check finding the icon still hidden opens the window.
        // The reason "initial-launch" reaches that check as "initial-launch-auto-retry".
        m_hasAttemptedAutomaticStatusItemRecovery = true;
        retryStatusItem(reason + autoRetrySuffix);
    }
}

void StatusItemHealthCheck::retryStatusItem(const QString &reason)
{
    m_host.record(u"status-item-retry"_s, reason);
    m_host.recreateStatusItem();
    m_host.schedule(retryDelay, [this, reason] { checkStatusItemVisibility(reason); });
}

void StatusItemHealthCheck::showTroubleshootingWindow(
    const QString &message, const QString &reason, const std::optional<StartupDiagnostic> &record)
{
    m_host.showTroubleshootingWindow(
        message, record ? *record : m_host.record(u"status-item-troubleshooting"_s, reason + u": "_s + message));
}
