#include "UpdateController.h"

#include "HttpGet.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

// A feed is a few hundred bytes; an answer past these is not one, and reading stops there.
constexpr qsizetype maxFeedSize = 64 * 1024;
constexpr qsizetype maxHeadSize = 64 * 1024;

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
    return QCoreApplication::translate("UpdateController", "The update information could not be read.");
}

} // namespace

UpdateController::UpdateController(
    const QUrl &feed, const QVersionNumber &currentVersion, int timeoutMs, QObject *parent)
    : QObject(parent)
    , m_feed(feed)
    , m_currentVersion(currentVersion)
{
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(timeoutMs);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        if (!m_request)
            return;
        // Deleting the request empties the QPointer and ends its connection, so no finished signal
        // can follow the timeout.
        delete m_request;
        finish(failure(tr("The update server did not answer in time.")));
    });
}

void UpdateController::checkForUpdates()
{
    if (m_request)
        return;
    // Sent before the address is tested, so a refused feed also gives checkStarted and then
    // checkFinished, both within this call.
    Q_EMIT checkStarted();
    if (!isAllowedFeed(m_feed)) {
        finish(failure(tr("The update address is not a secure address.")));
        return;
    }
    m_request = new HttpGet(
        m_feed, "Horalune/" + m_currentVersion.toString().toLatin1(), maxHeadSize, maxFeedSize, this);
    // The connection and the timer come before start(), so an answer given during start() would
    // still be heard and would stop the timer.
    connect(m_request, &HttpGet::finished, this, &UpdateController::onRequestFinished);
    m_timeout.start();
    m_request->start();
}

void UpdateController::onRequestFinished()
{
    m_timeout.stop();
    HttpGet *request = m_request;
    m_request = nullptr;
    // This slot runs inside the request's own signal, so deletion has to wait for the event loop;
    // until then its status and body stay readable below.
    request->deleteLater();

    switch (request->outcome()) {
    case HttpGet::Outcome::answered:
        // Only a successful answer carries the feed (a 300's body is a list of choices, not it).
        if (request->status() < 200 || request->status() >= 300)
            finish(failure(tr("The update server answered with an error (HTTP %1).").arg(request->status())));
        else
            finish(resultForFeed(request->body(), m_currentVersion));
        break;
    case HttpGet::Outcome::failed:
        finish(failure(tr("The update server could not be reached: %1").arg(request->errorString())));
        break;
    case HttpGet::Outcome::pending:
    case HttpGet::Outcome::tooLarge:
    case HttpGet::Outcome::malformed:
        finish(failure(unreadableFeed()));
        break;
    }
}

UpdateCheckResult UpdateController::resultForFeed(
    const QByteArray &body, const QVersionNumber &currentVersion)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return failure(unreadableFeed());
    const QJsonObject feed = document.object();
    const QString versionText = feed.value("version"_L1).toString();
    // Digits and dots only: the text is shown as it stands, and QVersionNumber passes over white space.
    static const QRegularExpression versionForm(u"\\A[0-9]{1,9}(\\.[0-9]{1,9})*\\z"_s);
    const QVersionNumber latest = QVersionNumber::fromString(versionText);
    if (!versionForm.match(versionText).hasMatch() || latest.isNull())
        return failure(unreadableFeed());

    UpdateCheckResult result;
    result.latestVersion = versionText;
    if (QVersionNumber::compare(latest, currentVersion) <= 0) {
        result.kind = UpdateCheckResult::Kind::upToDate;
        return result;
    }
    // The page goes to the browser, so only a real https address is taken from the feed, and none with
    // a user name or password before its host ("https://horalune.app@elsewhere.example/" leads elsewhere
    // than it reads).
    const QUrl page(feed.value("url"_L1).toString(), QUrl::StrictMode);
    if (!page.isValid() || page.scheme() != "https"_L1 || page.host().isEmpty() || !page.userInfo().isEmpty())
        return failure(unreadableFeed());
    result.kind = UpdateCheckResult::Kind::updateAvailable;
    result.downloadPage = page;
    return result;
}

void UpdateController::finish(const UpdateCheckResult &result)
{
    Q_EMIT checkFinished(result);
}
