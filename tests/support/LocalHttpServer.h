#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A small HTTP server on 127.0.0.1. Every request gets the same status and body, or a raw answer set for
// its path; when silent, no answer at all; when endless, an answer that never ends, in its body, as header
// lines or as one header line (what was sent is counted in `sent`).
class LocalHttpServer : public QTcpServer
{
public:
    enum class Endless { no, body, headerLines, headerLine };

    int status = 200;
    QByteArray body;
    QHash<QByteArray, QByteArray> rawAnswers; // by request path, e.g. "/feed.json"
    bool silent = false;
    Endless endless = Endless::no;
    qint64 sent = 0;
    int requests = 0;

    LocalHttpServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                auto *request = new QByteArray;
                connect(socket, &QObject::destroyed, socket, [request] { delete request; });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                    request->append(socket->readAll());
                    if (!request->contains("\r\n\r\n") || silent)
                        return;
                    ++requests;
                    answer(socket, request->split(' ').value(1));
                });
            }
        });
    }

    QUrl url(const QString &path = QStringLiteral("/feed.json")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
    }

private:
    void answer(QTcpSocket *socket, const QByteArray &path)
    {
        if (endless != Endless::no) {
            socket->write(endless == Endless::headerLine ? "HTTP/1.1 200 Answer\r\nX-Pad: "
                                                         : "HTTP/1.1 200 Answer\r\nContent-Type: application/json\r\n");
            if (endless == Endless::body)
                socket->write("\r\n");
            const QByteArray piece = endless == Endless::headerLines ? QByteArray("X-Pad: padding\r\n").repeated(4096)
                                                                     : QByteArray(65536, 'a');
            // Another piece each time the last went out, until the client hangs up.
            const auto more = [this, socket, piece] {
                if (socket->bytesToWrite() == 0 && socket->state() == QAbstractSocket::ConnectedState) {
                    sent += piece.size();
                    socket->write(piece);
                }
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
            return;
        }
        if (rawAnswers.contains(path)) {
            socket->write(rawAnswers.value(path));
        } else {
            socket->write("HTTP/1.1 " + QByteArray::number(status) + " Answer\r\n"
                + "Content-Type: application/json\r\nConnection: close\r\nContent-Length: "
                + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        }
        socket->disconnectFromHost();
    }
};
