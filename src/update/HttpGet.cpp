/*
 * Fetches one document by feeding what a socket receives to an HttpResponseParser until an outcome
 * is known. start() opens the first connection, and sendRequest() runs once it is up. Data and the
 * connection's end both pass through the parser to onResponse(), which waits for more, follows a
 * redirect through connectTo() with a fresh socket and parser, or ends in finish(). The outcome
 * leaves pending only once, and finished() is emitted at that point.
 */
#include "HttpGet.h"

#include <QSslSocket>
#include <QTcpSocket>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the socket holds between reads; the parser's limits bound the rest.
constexpr qint64 socketReadBuffer = 64 * 1024;

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

HttpGet::HttpGet(const QUrl &url, const QByteArray &userAgent, qsizetype maxHeadBytes, qsizetype maxBodyBytes,
    QObject *parent)
    : QObject(parent)
    , m_url(url)
    , m_userAgent(userAgent)
    , m_maxHeadBytes(maxHeadBytes)
    , m_maxBodyBytes(maxBodyBytes)
    , m_parser(maxHeadBytes, maxBodyBytes)
{
}

HttpGet::~HttpGet()
{
    // Disconnected before the abort, whose signals would otherwise call slots of an object being
    // destroyed.
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

void HttpGet::start()
{
    connectTo(m_url);
}

void HttpGet::connectTo(const QUrl &url)
{
    if (m_socket) {
        // The old socket must not report its own abort as the end of the new connection. It is
        // deleted later because a redirect is handled inside a slot that this very socket called.
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
    }
    m_url = url;
    // Each hop starts with an empty parser and the full limits; only m_redirects carries over from
    // hop to hop.
    m_parser = HttpResponseParser(m_maxHeadBytes, m_maxBodyBytes);
    const bool secure = url.scheme() == "https"_L1;
    QTcpSocket *socket = secure ? new QSslSocket(this) : new QTcpSocket(this);
    m_socket = socket;
    // With a bounded buffer the socket stops reading from the network until onReadyRead() has
    // taken data out.
    socket->setReadBufferSize(socketReadBuffer);
    connect(socket, &QTcpSocket::readyRead, this, &HttpGet::onReadyRead);
    connect(socket, &QTcpSocket::disconnected, this, &HttpGet::onClosed);
    connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // The server closing the connection is the normal end after "Connection: close", so the
        // parser decides whether the response was whole.
        if (error == QAbstractSocket::RemoteHostClosedError)
            onClosed();
        else if (m_socket)
            finish(Outcome::failed, m_socket->errorString());
    });
    if (secure) {
        auto *tls = static_cast<QSslSocket *>(socket);
        // Certificates are checked against the system's authorities and the host name; any error ends it.
        connect(tls, &QSslSocket::encrypted, this, &HttpGet::sendRequest);
        tls->connectToHostEncrypted(url.host(), quint16(url.port(443)));
    } else {
        connect(socket, &QTcpSocket::connected, this, &HttpGet::sendRequest);
        socket->connectToHost(url.host(), quint16(url.port(80)));
    }
}

void HttpGet::sendRequest()
{
    // An empty path is sent as "/": a URL with no path and the query "a=1" asks for "/?a=1".
    QByteArray target = m_url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (m_url.hasQuery())
        target += '?' + m_url.query(QUrl::FullyEncoded).toLatin1();
    // User information stays out of the Host header, while a port given in the URL stays in, as in
    // "localhost:8080".
    const QByteArray host = m_url.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1();
    // "identity" asks for an uncompressed body, as nothing here decodes one. "close" fits the use
    // of one connection per request.
    m_socket->write("GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\nUser-Agent: " + m_userAgent
        + "\r\nAccept: application/json\r\nAccept-Encoding: identity\r\nConnection: close\r\n\r\n");
}

void HttpGet::onReadyRead()
{
    // The conditions are tested anew on each turn, because onResponse() may have finished the
    // request or put another socket in m_socket.
    while (m_socket && m_socket->bytesAvailable() > 0 && m_outcome == Outcome::pending) {
        m_parser.feed(m_socket->read(socketReadBuffer));
        onResponse();
    }
}

void HttpGet::onClosed()
{
    if (!m_socket || m_outcome != Outcome::pending)
        return;
    // Bytes that came in before the close are still in the socket and must reach the parser before
    // it is told that the stream ended.
    if (m_socket->bytesAvailable() > 0)
        onReadyRead();
    if (m_outcome != Outcome::pending)
        return;
    m_parser.endOfStream();
    onResponse();
}

void HttpGet::onResponse()
{
    using State = HttpResponseParser::State;
    if (m_parser.state() == State::failed) {
        finish(m_parser.failure() == HttpResponseParser::Failure::tooLarge ? Outcome::tooLarge : Outcome::malformed);
        return;
    }
    if (!m_parser.headComplete())
        return;
    const int status = m_parser.status();
    if (isRedirect(status)) {
        const QUrl next = m_url.resolved(QUrl(QString::fromLatin1(m_parser.header("location")), QUrl::StrictMode));
        // Plain http only ever stays on the (loopback) host that was asked.
        const bool allowed = next.isValid() && !next.host().isEmpty()
            && (next.scheme() == "https"_L1
                || (next.scheme() == "http"_L1 && m_url.scheme() == "http"_L1 && next.host() == m_url.host()));
        // The count is raised before the test, so with maxRedirects at 5 the fifth redirect is
        // followed and the sixth fails.
        if (!allowed)
            finish(Outcome::failed, tr("Redirected to an address that is not secure"));
        else if (++m_redirects > maxRedirects)
            finish(Outcome::failed, tr("Too many redirects"));
        else
            connectTo(next);
        return;
    }
    // An error's page is not needed: its status says it all.
    if (status >= 400 || m_parser.state() == State::complete) {
        m_status = status;
        if (status < 400)
            m_body = m_parser.body();
        finish(Outcome::answered);
    }
}

void HttpGet::finish(Outcome outcome, const QString &error)
{
    // The first outcome stands; later calls change nothing and emit nothing.
    if (m_outcome != Outcome::pending)
        return;
    m_outcome = outcome;
    m_errorString = error;
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
    // Emitted last, when the results are set and the socket is closed. onReadyRead() still reads
    // members after this returns, so a directly connected slot must use deleteLater() rather than
    // delete the object.
    Q_EMIT finished();
}
