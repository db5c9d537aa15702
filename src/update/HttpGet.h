#pragma once

#include "HttpResponseParser.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QTcpSocket;

// One GET for a small document, over HTTP/1.1 on a socket of its own (TLS with the system's certificate
// checks for https), that never holds more than the given limits however the server behaves: Qt's own
// HTTP client buffers header lines without end. Follows a few redirects, never from https to http.
class HttpGet : public QObject
{
    Q_OBJECT

public:
    enum class Outcome { pending, answered, tooLarge, malformed, failed };

    static constexpr int maxRedirects = 5;

    HttpGet(const QUrl &url, const QByteArray &userAgent, qsizetype maxHeadBytes, qsizetype maxBodyBytes,
        QObject *parent = nullptr);
    ~HttpGet() override;

    void start();

    Outcome outcome() const { return m_outcome; }
    // For answered: the status and, below 400, the body.
    int status() const { return m_status; }
    const QByteArray &body() const { return m_body; }
    // For failed: why, in the socket's words.
    QString errorString() const { return m_errorString; }

Q_SIGNALS:
    void finished();

private:
    void connectTo(const QUrl &url);
    void sendRequest();
    void onReadyRead();
    void onClosed();
    void onResponse();
    void finish(Outcome outcome, const QString &error = {});

    QUrl m_url;
    QByteArray m_userAgent;
    qsizetype m_maxHeadBytes;
    qsizetype m_maxBodyBytes;
    QPointer<QTcpSocket> m_socket;
    HttpResponseParser m_parser;
    int m_redirects = 0;
    Outcome m_outcome = Outcome::pending;
    int m_status = 0;
    QByteArray m_body;
    QString m_errorString;
};
