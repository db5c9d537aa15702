#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A one-answer HTTP server on 127.0.0.1: every request gets the same status and body, or, when silent,
// no answer at all, or, when endless, a body that never ends (counted in `sent`).
class LocalHttpServer : public QTcpServer
{
public:
    int status = 200;
    QByteArray body;
    bool silent = false;
    bool endless = false;
    qint64 sent = 0;

    LocalHttpServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n") || silent)
                        return;
                    if (endless) {
                        socket->write("HTTP/1.1 200 Answer\r\nContent-Type: application/json\r\n\r\n");
                        // Another 64 KiB each time the last went out, until the client hangs up.
                        const auto more = [this, socket] {
                            if (socket->bytesToWrite() == 0 && socket->state() == QAbstractSocket::ConnectedState) {
                                sent += 65536;
                                socket->write(QByteArray(65536, ' '));
                            }
                        };
                        connect(socket, &QTcpSocket::bytesWritten, socket, more);
                        more();
                        return;
                    }
                    socket->write("HTTP/1.1 " + QByteArray::number(status) + " Answer\r\n"
                        + "Content-Type: application/json\r\nConnection: close\r\nContent-Length: "
                        + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/feed.json").arg(serverPort())); }
};
