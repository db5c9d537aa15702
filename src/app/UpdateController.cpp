/*
 * Fetches a small JSON feed and compares its version with the running one. A check runs from
 * checkForUpdates through the network reply to onReplyFinished, and each started check ends in
 * finish, which emits the result. The current reply also marks a check as running, while two flags
 * remember why a reply was aborted, so that the result can name the real cause.
 */
#include "UpdateController.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 maxFeedSize = 64 * 1024;

bool isLoopback(const QUrl &url)
{
    if (url.host() == "localhost"_L1)
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

bool isAllowedFeed(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == "https"_L1 || (url.scheme() == "http"_L1 && isLoopback(url)));
}

UpdateCheckResult failure(const QString &error)
{
    UpdateCheckResult result;
    result.kind = UpdateCheckResult::Kind::failed;
    result.error = error;
    return result;
}

QString unreadableFeed()
{
    return u"The update information could not be read."_s;
}

} // namespace

UpdateController::UpdateController(
    const QUrl &feed, const QVersionNumber &currentVersion, int timeoutMs, QObject *parent)
    : QObject(parent)
    , m_feed(feed)
    , m_currentVersion(currentVersion)
{
    // Started once per request and not restarted by arriving data, so it limits the whole transfer
    // and not just a silence.
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(timeoutMs);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        if (m_reply) {
            // The flag goes first because abort() emits finished at once, and onReplyFinished
            // reads the flag there.
            m_timedOut = true;
            m_reply->abort();
        }
    });
}

void UpdateController::checkForUpdates()
{
    // A call during a running check is dropped without a signal; the caller gets the result of the
    // check under way.
    if (m_reply)
        return;
    Q_EMIT checkStarted();
    if (!isAllowedFeed(m_feed)) {
        // This result is emitted before checkForUpdates returns, unlike those that come from the
        // network.
        finish(failure(u"The update address is not a secure address."_s));
        return;
    }
    QNetworkRequest request(m_feed);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, u"Horalune/"_s + m_currentVersion.toString());
    m_timedOut = false;
    // Made on first use: most runs never check, and the network stack costs memory and a thread.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    m_reply = m_network->get(request);
    m_tooLarge = false;
    // A feed is a few hundred bytes: reading stops as soon as an answer passes the cap, however much
    // the server goes on sending (Qt holds no more than the read buffer meanwhile).
    m_reply->setReadBufferSize(maxFeedSize + 1);
    // Runs on headers and on data. A declared length above 65,536 ends the transfer early; without
    // a Content-Length the value is 0 and the buffered bytes decide. They can reach 65,537, as the
    // buffer holds one byte more than the cap.
    const auto stopWhenTooLarge = [this] {
        if (!m_reply || m_tooLarge)
            return;
        const qint64 declared = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (declared > maxFeedSize || m_reply->bytesAvailable() > maxFeedSize) {
            m_tooLarge = true;
            m_reply->abort();
        }
    };
    connect(m_reply, &QNetworkReply::metaDataChanged, this, stopWhenTooLarge);
    connect(m_reply, &QNetworkReply::readyRead, this, stopWhenTooLarge);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateController::onReplyFinished);
    m_timeout.start();
}

void UpdateController::onReplyFinished()
{
    m_timeout.stop();
    // Cleared before any result is emitted, so that a slot can start the next check. The reply is
    // still emitting its signal here, hence deleteLater.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Our own aborts come first, since they also show up as a reply error. The HTTP status
    // precedes the general error because Qt reports a 404 as both; with no answer the status is 0.
    if (m_timedOut) {
        finish(failure(u"The update server did not answer in time."_s));
    } else if (m_tooLarge) {
        finish(failure(unreadableFeed()));
    } else if (status >= 400) {
        finish(failure(u"The update server answered with an error (HTTP %1)."_s.arg(status)));
    } else if (reply->error() != QNetworkReply::NoError) {
        finish(failure(u"The update server could not be reached: %1"_s.arg(reply->errorString())));
    } else {
        finish(resultForFeed(reply->readAll(), m_currentVersion));
    }
}

UpdateCheckResult UpdateController::resultForFeed(const QByteArray &body, const QVersionNumber &currentVersion)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return failure(unreadableFeed());
    const QJsonObject feed = document.object();
    const QString versionText = feed.value("version"_L1).toString();
    qsizetype suffix = 0;
    const QVersionNumber latest = QVersionNumber::fromString(versionText, &suffix);
    // The whole text must be a version: "1.2.3-beta" parses up to index 5 of 10 and is refused, as
    // is a missing or empty version.
    if (latest.isNull() || suffix != versionText.size())
        return failure(unreadableFeed());

    UpdateCheckResult result;
    result.latestVersion = versionText;
    // Segments compare as numbers, so 1.10 is newer than 1.9. An equal or older feed version
    // returns here, without its page address being looked at.
    if (QVersionNumber::compare(latest, currentVersion) <= 0) {
        result.kind = UpdateCheckResult::Kind::upToDate;
        return result;
    }
    // The page goes to the browser, so only a real https address is taken from the feed.
    const QUrl page(feed.value("url"_L1).toString(), QUrl::StrictMode);
    if (!page.isValid() || page.scheme() != "https"_L1 || page.host().isEmpty())
        return failure(unreadableFeed());
    result.kind = UpdateCheckResult::Kind::updateAvailable;
    result.downloadPage = page;
    return result;
}

void UpdateController::finish(const UpdateCheckResult &result)
{
    Q_EMIT checkFinished(result);
}
