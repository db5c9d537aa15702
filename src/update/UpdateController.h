#pragma once

#include "HttpGet.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVersionNumber>


// The answer to one update check.
struct UpdateCheckResult
{
    enum class Kind { upToDate, updateAvailable, failed };
    Kind kind = Kind::failed;
    QString latestVersion; // as the feed names it; empty when the check failed
    QUrl downloadPage; // only for updateAvailable: an https page for the browser
    QString error; // only for failed: a sentence for the user
};

// User-initiated update checks against a JSON release feed: {"version": "1.0.26", "url": "https://…"}.
// The feed only tells; nothing is ever downloaded or run. The feed must be https; plain http is
// accepted for a loopback host only, which is where the tests serve their feeds.
class UpdateController : public QObject
{
    Q_OBJECT

public:
    static constexpr int defaultTimeout = 15000;

    UpdateController(const QUrl &feed, const QVersionNumber &currentVersion, int timeoutMs = defaultTimeout,
        QObject *parent = nullptr);

    QVersionNumber currentVersion() const { return m_currentVersion; }
    bool isChecking() const { return m_request != nullptr; }

    // Starts a check unless one is running; the answer comes through checkFinished.
    void checkForUpdates();

    // Reads a feed document; exposed for tests.
    static UpdateCheckResult resultForFeed(const QByteArray &body, const QVersionNumber &currentVersion);

Q_SIGNALS:
    void checkStarted();
    void checkFinished(const UpdateCheckResult &result);

private:
    void finish(const UpdateCheckResult &result);
    void onRequestFinished();

    QUrl m_feed;
    QVersionNumber m_currentVersion;
    QPointer<HttpGet> m_request;
    QTimer m_timeout;
};
