/*
 * Checks how an answer from the update feed becomes a result, and how the update window presents
 * such a result. The feed tests set up a local server, send one check through a fresh controller
 * and look at the result's kind, version, page and error together. Timeout, size cap and refused
 * address all end as a failure, so their tests compare the error text to tell which of them
 * stopped the check.
 */
#include "LocalHttpServer.h"
#include "app/UpdateController.h"
#include "app/UpdateWindow.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Kind = UpdateCheckResult::Kind;

namespace {

UpdateCheckResult check(const QUrl &feed, int timeout = 5000)
{
    UpdateController controller(feed, QVersionNumber(1, 0, 25), timeout);
    QSignalSpy finished(&controller, &UpdateController::checkFinished);
    controller.checkForUpdates();
    // The result may be signalled from within checkForUpdates(), and wait() only notices signals
    // that come after it starts, so the spy is looked at first. The two extra seconds let the
    // controller's own timeout fire before the test gives up: a timeout of 300 ms is waited for up
    // to 2300 ms.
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

        // The tail of a complete answer. It starts with a comma because each row puts it after the
        // version and then closes the brace.
        const QByteArray page = ",\"url\":\"https://horalune.app/download\"";
        QTest::newRow("newer") << 200 << R"({"version":"1.0.26")" + page + "}" << Kind::updateAvailable << u"1.0.26"_s;
        // Two parts are enough: 1.1 is newer than 1.0.25 because the second part decides.
        QTest::newRow("newer minor") << 200 << R"({"version":"1.1")" + page + "}" << Kind::updateAvailable << u"1.1"_s;
        QTest::newRow("equal") << 200 << R"({"version":"1.0.25")" + page + "}" << Kind::upToDate << u"1.0.25"_s;
        // Parts compare as numbers: 9 is less than 25, whereas a comparison as text would put "9"
        // after "25" and offer an old version.
        QTest::newRow("older") << 200 << R"({"version":"1.0.9")" + page + "}" << Kind::upToDate << u"1.0.9"_s;
        QTest::newRow("malformed json") << 200 << QByteArray(R"({"version":"1.0.26")") << Kind::failed << QString();
        QTest::newRow("no version") << 200 << QByteArray("{\"url\":\"https://horalune.app\"}") << Kind::failed
                                    << QString();
        // The whole text must be a version. Reading only the leading numbers would give 1.0.26 and
        // offer it as an update.
        QTest::newRow("version with words") << 200 << R"({"version":"1.0.26-beta")" + page + "}" << Kind::failed
                                            << QString();
        // The page goes to the browser: only https is taken from the feed.
        QTest::newRow("page not https") << 200 << QByteArray("{\"version\":\"2.0\",\"url\":\"file:///etc/passwd\"}")
                                        << Kind::failed << QString();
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
        // An answer that is up to date also carries a page in its JSON, but the result leaves it
        // out; only an available update has one.
        QCOMPARE(result.downloadPage.isValid(), kind == Kind::updateAvailable);
        QCOMPARE(result.error.isEmpty(), kind != Kind::failed);
        if (status >= 400)
            QVERIFY2(result.error.contains(QString::number(status)), qPrintable(result.error));
    }

    void aServerThatDoesNotAnswerTimesOut()
    {
        LocalHttpServer server;
        server.silent = true;
        const UpdateCheckResult result = check(server.url(), 300);
        QCOMPARE(result.kind, Kind::failed);
        QCOMPARE(result.error, u"The update server did not answer in time."_s);
    }

    // The check stops reading at the cap instead of buffering what the server sends without end.
    void anEndlessAnswerIsCutOffAtTheCap()
    {
        LocalHttpServer server;
        server.endless = true;
        // The long timeout makes sure that the cap ends the check; the error below differs from
        // the one for a timeout.
        const UpdateCheckResult result = check(server.url(), 10000);
        QCOMPARE(result.kind, Kind::failed);
        QCOMPARE(result.error, u"The update information could not be read."_s);
        QVERIFY2(server.sent < 16 * 1024 * 1024, qPrintable(QString::number(server.sent)));
    }

    void onlyAnHttpsFeedIsAskedExceptOnLoopback()
    {
        const UpdateCheckResult result = check(QUrl(u"http://horalune.app/feed.json"_s));
        QCOMPARE(result.kind, Kind::failed);
        QCOMPARE(result.error, u"The update address is not a secure address."_s);
    }

    void theWindowOffersTheDownloadOnlyForANewerVersion()
    {
        // One window takes all three results in turn, so each call must also undo what the one
        // before it showed, above all the download offer.
        UpdateWindow window(QVersionNumber(1, 0, 25));
        window.showResult({ Kind::updateAvailable, u"1.0.26"_s, QUrl(u"https://horalune.app/download"_s), {} });
        QVERIFY(window.offersDownload());
        QCOMPARE(window.detail(), u"Horalune 1.0.26 is available; you have 1.0.25."_s);
        window.showResult({ Kind::upToDate, u"1.0.25"_s, {}, {} });
        QVERIFY(!window.offersDownload());
        QCOMPARE(window.heading(), u"You’re up to date."_s);
        window.showResult({ Kind::failed, {}, {}, u"The update server did not answer in time."_s });
        QVERIFY(!window.offersDownload());
        QCOMPARE(window.detail(), u"The update server did not answer in time."_s);
    }
};

QTEST_MAIN(TestUpdateController)
#include "tst_updatecontroller.moc"
