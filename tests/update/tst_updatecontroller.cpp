#include "LocalHttpServer.h"
#include "update/HttpGet.h"
#include "update/UpdateController.h"
#include "update/UpdateWindow.h"

#include <QProcess>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Kind = UpdateCheckResult::Kind;

namespace {

UpdateCheckResult check(const QUrl &feed, int timeout = 5000)
{
    UpdateController controller(feed, QVersionNumber(1, 0, 25), timeout);
    QSignalSpy finished(&controller, &UpdateController::checkFinished);
    controller.checkForUpdates();
    // A result may already have been signalled inside checkForUpdates, and wait() sees only later
    // signals, so the spy is looked at first. The extra 2000 ms let the controller's own timeout
    // report before this wait gives up.
    if (finished.isEmpty() && !finished.wait(timeout + 2000))
        return {};
    return finished.first().first().value<UpdateCheckResult>();
}

} // namespace

class TestUpdateController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersFromTheFeed_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("latest");

        const QByteArray page = ",\"url\":\"https://horalune.app/download\"";
        QTest::newRow("newer") << 200 << R"({"version":"1.0.26")" + page + "}" << Kind::updateAvailable << u"1.0.26"_s;
        QTest::newRow("newer minor") << 200 << R"({"version":"1.1")" + page + "}" << Kind::updateAvailable << u"1.1"_s;
        QTest::newRow("equal") << 200 << R"({"version":"1.0.25")" + page + "}" << Kind::upToDate << u"1.0.25"_s;
        QTest::newRow("older") << 200 << R"({"version":"1.0.9")" + page + "}" << Kind::upToDate << u"1.0.9"_s;
        QTest::newRow("malformed json") << 200 << QByteArray(R"({"version":"1.0.26")") << Kind::failed << QString();
        QTest::newRow("no version") << 200 << QByteArray("{\"url\":\"https://horalune.app\"}") << Kind::failed
                                    << QString();
        QTest::newRow("version with words") << 200 << R"({"version":"1.0.26-beta")" + page + "}" << Kind::failed
                                            << QString();
        // The page goes to the browser: only https is taken from the feed.
        QTest::newRow("page with a user name before its host") << 200
            << QByteArray("{\"version\":\"2.0\",\"url\":\"https://horalune.app@elsewhere.example/download\"}")
            << Kind::failed << QString();
        QTest::newRow("page with a user and password") << 200
            << QByteArray("{\"version\":\"2.0\",\"url\":\"https://user:secret@horalune.app/download\"}")
            << Kind::failed << QString();
        QTest::newRow("page not https") << 200 << QByteArray("{\"version\":\"2.0\",\"url\":\"file:///etc/passwd\"}")
                                        << Kind::failed << QString();
        QTest::newRow("version with a line feed") << 200 << R"({"version":"1.0.26\n")" + page + "}" << Kind::failed
                                                  << QString();
        QTest::newRow("version after a line feed") << 200 << R"({"version":"\n1.0.26")" + page + "}" << Kind::failed
                                                   << QString();
        QTest::newRow("version after spaces") << 200 << R"({"version":" 1.0.26")" + page + "}" << Kind::failed
                                              << QString();
        // Only a successful answer carries the feed.
        QTest::newRow("multiple choices") << 300 << R"({"version":"1.0.26")" + page + "}" << Kind::failed << QString();
        QTest::newRow("http error") << 500 << QByteArray("oops") << Kind::failed << QString();
        QTest::newRow("not found") << 404 << QByteArray() << Kind::failed << QString();
    }

    void answersFromTheFeed()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(Kind, kind);
        QFETCH(QString, latest);

        LocalHttpServer server;
        server.status = status;
        server.body = body;
        const UpdateCheckResult result = check(server.url());
        QCOMPARE(result.kind, kind);
        QCOMPARE(result.latestVersion, latest);
        // Rows that are up to date carry a page as well, but the result must not pass it on.
        QCOMPARE(result.downloadPage.isValid(), kind == Kind::updateAvailable);
        QCOMPARE(result.error.isEmpty(), kind != Kind::failed);
        // The 300 row fails too, but only statuses from 400 up must be named in the message.
        if (status >= 400)
            QVERIFY2(result.error.contains(QString::number(status)), qPrintable(result.error));
    }

    void aServerThatDoesNotAnswerTimesOut()
    {
        LocalHttpServer server;
        // The connection is accepted and the request read, so only the controller's own limit of
        // 300 ms can end the check.
        server.silent = true;
        const UpdateCheckResult result = check(server.url(), 300);
        QCOMPARE(result.kind, Kind::failed);
        QCOMPARE(result.error, u"The update server did not answer in time."_s);
    }

    // However the server goes on sending, the check stops reading at the caps instead of buffering it.
    void anEndlessAnswerIsCutOffAtTheCap_data()
    {
        QTest::addColumn<LocalHttpServer::Endless>("endless");
        QTest::newRow("body") << LocalHttpServer::Endless::body;
        QTest::newRow("header lines") << LocalHttpServer::Endless::headerLines;
        QTest::newRow("one header line") << LocalHttpServer::Endless::headerLine;
    }

    void anEndlessAnswerIsCutOffAtTheCap()
    {
        QFETCH(LocalHttpServer::Endless, endless);
        LocalHttpServer server;
        server.endless = endless;
        // The timeout is long so that a cap ends the check first; a timeout would give a different
        // message and fail the comparison below.
        const UpdateCheckResult result = check(server.url(), 10000);
        QCOMPARE(result.kind, Kind::failed);
        QCOMPARE(result.error, u"The update information could not be read."_s);
        // The server counts each piece of 65536 bytes when it hands it to its socket, so the count
        // runs ahead of what the client has read. The bound of 16 MiB leaves room for socket
        // buffers.
        QVERIFY2(server.sent < 16 * 1024 * 1024, qPrintable(QString::number(server.sent)));
    }

    void answersInOtherFormsAreRead_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<Kind>("kind");

        const QByteArray feed = R"({"version":"1.0.26","url":"https://horalune.app/download"})";
        // Hexadecimal 10 is 16 bytes, so the first chunk ends inside the version, after "1.0.";
        // the second size is the remaining length, also in hexadecimal.
        QTest::newRow("chunked") << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n" + feed.left(16)
                + "\r\n" + QByteArray::number(feed.size() - 16, 16) + "\r\n" + feed.mid(16) + "\r\n0\r\n\r\n"
                                 << Kind::updateAvailable;
        // The server hangs up after a raw answer, and that close marks the end of this body.
        QTest::newRow("until the connection closes") << "HTTP/1.0 200 OK\r\n\r\n" + feed << Kind::updateAvailable;
        // Refused for the declared length, though only one byte of body follows.
        QTest::newRow("declared too large") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1000000000\r\n\r\n{")
                                            << Kind::failed;
        QTest::newRow("not http") << QByteArray("220 smtp.example.org ESMTP\r\n\r\n") << Kind::failed;
    }

    void answersInOtherFormsAreRead()
    {
        QFETCH(QByteArray, answer);
        QFETCH(Kind, kind);
        LocalHttpServer server;
        server.rawAnswers.insert("/feed.json", answer);
        const UpdateCheckResult result = check(server.url());
        QCOMPARE(result.kind, kind);
        if (kind == Kind::failed)
            QCOMPARE(result.error, u"The update information could not be read."_s);
    }

    void redirectsAreFollowedOnlyToSafeAddresses_data()
    {
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("error");

        // A relative address is resolved against the feed's own, so it stays on the loopback
        // server. No raw answer is set for this path, so the server sends its normal body.
        QTest::newRow("same host") << QByteArray("/moved.json") << Kind::updateAvailable << QString();
        // Names under .invalid never resolve, so this error shows that the address is refused
        // before any lookup.
        QTest::newRow("http elsewhere") << QByteArray("http://horalune.invalid/feed.json") << Kind::failed
                                        << u"The update server could not be reached: Redirected to an address that is not secure"_s;
        QTest::newRow("a file") << QByteArray("file:///etc/passwd") << Kind::failed
                                << u"The update server could not be reached: Redirected to an address that is not secure"_s;
        // The same path gives the same 302 each time, so only the redirect limit ends the loop.
        QTest::newRow("to itself") << QByteArray("/feed.json") << Kind::failed
                                   << u"The update server could not be reached: Too many redirects"_s;
    }

    void redirectsAreFollowedOnlyToSafeAddresses()
    {
        QFETCH(QByteArray, location);
        QFETCH(Kind, kind);
        QFETCH(QString, error);
        LocalHttpServer server;
        server.body = R"({"version":"1.0.26","url":"https://horalune.app/download"})";
        server.rawAnswers.insert("/feed.json", "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n");
        const UpdateCheckResult result = check(server.url());
        QCOMPARE(result.kind, kind);
        QCOMPARE(result.error, error);
        // The first request is not a redirect, hence one more than the limit.
        if (location == "/feed.json")
            QCOMPARE(server.requests, HttpGet::maxRedirects + 1);
    }

    // The feed's certificate is checked: a server the system does not trust gets no request; once its
    // authority is trusted, the feed is read over TLS.
    void theCertificateIsChecked()
    {
        if (QStandardPaths::findExecutable(u"openssl"_s).isEmpty() || !QSslSocket::supportsSsl())
            QSKIP("openssl or Qt's TLS backend is missing");
        QTemporaryDir dir;
        QProcess openssl;
        openssl.setWorkingDirectory(dir.path());
        // Makes a self-signed certificate for localhost, valid for one day; -nodes leaves the key
        // unencrypted so that it can be loaded without a passphrase.
        openssl.start(u"openssl"_s, { u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-subj"_s,
                                        u"/CN=localhost"_s, u"-days"_s, u"1"_s, u"-keyout"_s, u"key.pem"_s, u"-out"_s,
                                        u"cert.pem"_s });
        QVERIFY(openssl.waitForFinished(30000) && openssl.exitCode() == 0);
        QFile keyFile(dir.filePath(u"key.pem"_s));
        QFile certFile(dir.filePath(u"cert.pem"_s));
        QVERIFY(keyFile.open(QIODevice::ReadOnly) && certFile.open(QIODevice::ReadOnly));
        const QSslCertificate certificate(certFile.readAll());

        QSslServer server;
        QSslConfiguration serverConfiguration = QSslConfiguration::defaultConfiguration();
        serverConfiguration.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        serverConfiguration.setLocalCertificate(certificate);
        server.setSslConfiguration(serverConfiguration);
        int requests = 0;
        connect(&server, &QSslServer::pendingConnectionAvailable, &server, [&] {
            QTcpSocket *socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [&requests, socket] {
                // Reached only when decrypted data arrives, so a handshake the client breaks off
                // leaves the count at 0.
                ++requests;
                const QByteArray feed = R"({"version":"1.0.26","url":"https://horalune.app/download"})";
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(feed.size()) + "\r\n\r\n" + feed);
                socket->disconnectFromHost();
            });
        });
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const QUrl feed(u"https://localhost:%1/feed.json"_s.arg(server.serverPort()));

        UpdateCheckResult result = check(feed);
        QCOMPARE(result.kind, Kind::failed);
        QVERIFY2(result.error.startsWith(u"The update server could not be reached: "_s), qPrintable(result.error));
        QCOMPARE(requests, 0);

        const QSslConfiguration systemDefault = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = systemDefault;
        // A self-signed certificate is its own authority, so adding it here is enough to make the
        // server trusted.
        trusting.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(trusting);
        result = check(feed);
        // The default configuration is shared by the whole process. It is put back before the
        // comparisons, since a failing QCOMPARE returns at once and would leave later tests with
        // the added authority.
        QSslConfiguration::setDefaultConfiguration(systemDefault);
        QCOMPARE(result.kind, Kind::updateAvailable);
        QCOMPARE(requests, 1);
    }

    void onlyAnHttpsFeedIsAskedExceptOnLoopback()
    {
        const UpdateCheckResult result = check(QUrl(u"http://horalune.app/feed.json"_s));
        QCOMPARE(result.kind, Kind::failed);
        QCOMPARE(result.error, u"The update address is not a secure address."_s);
    }

    void theHostOfTheDownloadPageReadsAsItIsAskedFor_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("host");
        QTest::newRow("plain") << u"https://horalune.app/download"_s << u"horalune.app"_s;
        QTest::newRow("upper case") << u"https://HoraLune.APP/download"_s << u"horalune.app"_s;
        QTest::newRow("international, under a domain Qt trusts") << u"https://bücher.de/x"_s
                                                                 << u"bücher.de (xn--bcher-kva.de)"_s;
        QTest::newRow("international, given in punycode") << u"https://xn--bcher-kva.example/x"_s
                                                          << u"bücher.example (xn--bcher-kva.example)"_s;
        // A Cyrillic "а" in place of the Latin one.
        QTest::newRow("a look-alike") << u"https://hor\u0430lune.app/"_s << u"hor\u0430lune.app (xn--horlune-4fg.app)"_s;
    }

    void theHostOfTheDownloadPageReadsAsItIsAskedFor()
    {
        QFETCH(QString, page);
        QFETCH(QString, host);
        QCOMPARE(UpdateWindow::hostAsRead(QUrl(page)), host);
    }

    void theWindowOffersTheDownloadOnlyForANewerVersion()
    {
        UpdateWindow window(QVersionNumber(1, 0, 25));
        window.showResult({ Kind::updateAvailable, u"1.0.26"_s, QUrl(u"https://horalune.app/download"_s), {} });
        QVERIFY(window.offersDownload());
        QCOMPARE(window.detail(), u"Horalune 1.0.26 is available; you have 1.0.25."_s);
        QCOMPARE(window.pageHost(), u"The download page is on horalune.app."_s);
        window.showResult({ Kind::upToDate, u"1.0.25"_s, {}, {} });
        QVERIFY(!window.offersDownload());
        QVERIFY(window.pageHost().isEmpty());
        QCOMPARE(window.heading(), u"You’re up to date."_s);
        window.showResult({ Kind::failed, {}, {}, u"The update server did not answer in time."_s });
        QVERIFY(!window.offersDownload());
        QCOMPARE(window.detail(), u"The update server did not answer in time."_s);
    }
};

// UpdateWindow needs a GUI application, so the main function without one, used by the other tests,
// would not do.
QTEST_MAIN(TestUpdateController)
#include "tst_updatecontroller.moc"
