/*
 * Feeds raw HTTP responses to HttpResponseParser and compares the state, failure, status and body
 * it ends with. The table goes from well-formed answers through ones that pass a size cap to
 * malformed ones, and the test replays each row with three different cuts of the same bytes. A
 * connection closed by the server is modelled by calling endOfStream after the last piece. Header
 * lookup has a test of its own.
 */
#include "update/HttpResponseParser.h"

#include <QTest>

using State = HttpResponseParser::State;
using Failure = HttpResponseParser::Failure;

namespace {

// Small caps let short rows pass them: 300 bytes of padding overrun the head, 65 bytes the body.
constexpr qsizetype headLimit = 256;
constexpr qsizetype bodyLimit = 64;

} // namespace

class TestHttpResponseParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each response is read whole, byte by byte and in two halves: the result must not depend on how the
    // network cuts it.
    void readsAResponse_data()
    {
        QTest::addColumn<QByteArray>("response");
        // Whether the server closes the connection after the last byte.
        QTest::addColumn<bool>("closed");
        QTest::addColumn<State>("state");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");

        const QByteArray ok = "HTTP/1.1 200 OK\r\n";
        QTest::newRow("length") << ok + "Content-Length: 5\r\n\r\nhello" << false << State::complete
                                << Failure::none << 200 << QByteArray("hello");
        // The length of 2 ends the body at "hi"; what follows is neither body nor an error.
        QTest::newRow("length, bytes after it ignored")
            << ok + "content-length: 2\r\n\r\nhiEXTRA" << false << State::complete << Failure::none << 200
            << QByteArray("hi");
        QTest::newRow("no reason, HTTP/1.0") << QByteArray("HTTP/1.0 200\r\nContent-Length: 0\r\n\r\n") << false
                                             << State::complete << Failure::none << 200 << QByteArray();
        QTest::newRow("until close") << ok + "\r\n{}" << true << State::complete << Failure::none << 200
                                     << QByteArray("{}");
        // With neither a length nor chunks, only the close can end the body. Until then the state
        // stays at body, though the bytes received can already be read.
        QTest::newRow("until close, still open") << ok + "\r\n{}" << false << State::body << Failure::none << 200
                                                 << QByteArray("{}");
        // Chunk sizes are hexadecimal: 3 takes "abc" and A takes the ten digits. The extension
        // ;x=y after a size is skipped.
        QTest::newRow("chunked") << ok + "Transfer-Encoding: chunked\r\n\r\n3;x=y\r\nabc\r\nA\r\n0123456789\r\n0\r\n\r\n"
                                 << false << State::complete << Failure::none << 200 << QByteArray("abc0123456789");
        // "Chunked" is recognised in any case and at the end of a list. The trailer line stays out
        // of the body, and the gzip coding is not undone.
        QTest::newRow("chunked with trailer") << ok + "Transfer-Encoding: gzip, Chunked\r\n\r\n1\r\na\r\n0\r\nX: y\r\n\r\n"
                                              << false << State::complete << Failure::none << 200 << QByteArray("a");
        // An interim answer is dropped and a new head is read, so the status is 200 and not 100.
        QTest::newRow("interim answer first") << "HTTP/1.1 100 Continue\r\n\r\n" + ok + "Content-Length: 1\r\n\r\nx"
                                              << false << State::complete << Failure::none << 200 << QByteArray("x");
        // Each interim answer is 25 bytes and would fit alone; fifty make 1250, so the head cap of
        // 256 has to hold for them together.
        QTest::newRow("endless interim answers") << QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(50) + ok
                                                 << false << State::failed << Failure::tooLarge << 0 << QByteArray();
        // A 204 has no body by definition, so it is complete without a length or a close.
        QTest::newRow("no content") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << false << State::complete
                                    << Failure::none << 204 << QByteArray();
        // An error status is still a complete response; judging it is left to the caller.
        QTest::newRow("error status") << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nno!") << false
                                      << State::complete << Failure::none << 404 << QByteArray("no!");

        QTest::newRow("head without end") << ok + "X-Pad: " + QByteArray(300, 'a') << false << State::failed
                                          << Failure::tooLarge << 0 << QByteArray();
        // Sixty lines of 6 bytes are 360 bytes: each line is short, but their sum passes 256.
        QTest::newRow("many header lines") << ok + QByteArray("X: y\r\n").repeated(60) << false << State::failed
                                           << Failure::tooLarge << 0 << QByteArray();
        // One byte over the cap, refused on the header alone before any body arrives.
        QTest::newRow("declared length past the cap") << ok + "Content-Length: 65\r\n\r\n" << false << State::failed
                                                      << Failure::tooLarge << 0 << QByteArray();
        // Too big for a 64-bit integer, yet still reported as too large and not as malformed.
        QTest::newRow("huge declared length") << ok + "Content-Length: 99999999999999999999999\r\n\r\n" << false
                                              << State::failed << Failure::tooLarge << 0 << QByteArray();
        QTest::newRow("body until close past the cap") << ok + "\r\n" + QByteArray(65, 'x') << false
                                                       << State::failed << Failure::tooLarge << 0 << QByteArray();
        // Hexadecimal 20 is 32 bytes, so two chunks fill the cap of 64 exactly and the third
        // passes it.
        QTest::newRow("chunks past the cap") << ok + "Transfer-Encoding: chunked\r\n\r\n" + QByteArray("20\r\n" + QByteArray(32, 'x') + "\r\n").repeated(3)
                                             << false << State::failed << Failure::tooLarge << 0 << QByteArray();
        QTest::newRow("one chunk past the cap") << ok + "Transfer-Encoding: chunked\r\n\r\nFFFFFFFF\r\n" << false
                                                << State::failed << Failure::tooLarge << 0 << QByteArray();
        // The zeros never grow into a large size, so the length of the size line itself must be
        // limited.
        QTest::newRow("endless chunk-size line") << ok + "Transfer-Encoding: chunked\r\n\r\n" + QByteArray(2000, '0')
                                                 << false << State::failed << Failure::tooLarge << 0 << QByteArray();
        // Trailers come after the last chunk and outside the body, so they need a limit too: here
        // 60 lines of 6 bytes.
        QTest::newRow("endless trailers") << ok + "Transfer-Encoding: chunked\r\n\r\n0\r\n" + QByteArray("T: v\r\n").repeated(60)
                                          << false << State::failed << Failure::tooLarge << 0 << QByteArray();

        QTest::newRow("not http") << QByteArray("SSH-2.0-OpenSSH\r\n\r\n") << false << State::failed
                                  << Failure::malformed << 0 << QByteArray();
        QTest::newRow("status not a number") << QByteArray("HTTP/1.1 2x0 OK\r\n\r\n") << false << State::failed
                                             << Failure::malformed << 0 << QByteArray();
        QTest::newRow("header without colon") << ok + "Broken\r\n\r\n" << false << State::failed
                                              << Failure::malformed << 0 << QByteArray();
        QTest::newRow("length not a number") << ok + "Content-Length: -1\r\n\r\n" << false << State::failed
                                             << Failure::malformed << 0 << QByteArray();
        // The close comes after 3 of the 10 declared bytes.
        QTest::newRow("cut short") << ok + "Content-Length: 10\r\n\r\nabc" << true << State::failed
                                   << Failure::malformed << 0 << QByteArray();
        QTest::newRow("closed in the head") << QByteArray("HTTP/1.1 200 OK\r\n") << true << State::failed
                                            << Failure::malformed << 0 << QByteArray();
        QTest::newRow("bad chunk size") << ok + "Transfer-Encoding: chunked\r\n\r\nzz\r\n" << false << State::failed
                                        << Failure::malformed << 0 << QByteArray();
        // After the single byte "a" a line end is due, and "XY" is not one.
        QTest::newRow("chunk without its end") << ok + "Transfer-Encoding: chunked\r\n\r\n1\r\naXY" << false
                                               << State::failed << Failure::malformed << 0 << QByteArray();
    }

    void readsAResponse()
    {
        QFETCH(QByteArray, response);
        QFETCH(bool, closed);
        QFETCH(State, state);
        QFETCH(Failure, failure);
        QFETCH(int, status);
        QFETCH(QByteArray, body);

        const qsizetype half = response.size() / 2;
        // Single bytes split every line end and chunk size; the halves put one cut somewhere in
        // the middle.
        const QList<QList<QByteArray>> cuts = {
            { response },
            [&] {
                QList<QByteArray> bytes;
                for (char c : response)
                    bytes.append(QByteArray(1, c));
                return bytes;
            }(),
            { response.left(half), response.mid(half) },
        };
        for (const QList<QByteArray> &pieces : cuts) {
            HttpResponseParser parser(headLimit, bodyLimit);
            // Pieces go on arriving after the parser has completed or failed, so feed must leave a
            // final state unchanged.
            for (const QByteArray &piece : pieces)
                parser.feed(piece);
            if (closed)
                parser.endOfStream();
            QCOMPARE(parser.state(), state);
            QCOMPARE(parser.failure(), failure);
            // The status and body of a failed response are not compared; the 0 and the empty body
            // in those rows only fill the columns.
            if (state != State::failed) {
                QCOMPARE(parser.status(), status);
                QCOMPARE(parser.body(), body);
            }
        }
    }

    void readsHeadersByNameInAnyCase()
    {
        HttpResponseParser parser(headLimit, bodyLimit);
        // The value has two spaces before it and one after it, and both ends must come back
        // trimmed.
        parser.feed("HTTP/1.1 302 Found\r\nLOCATION:  https://example.org/a \r\nContent-Length: 0\r\n\r\n");
        QVERIFY(parser.headComplete());
        QCOMPARE(parser.header("Location"), QByteArray("https://example.org/a"));
        QCOMPARE(parser.header("content-length"), QByteArray("0"));
        QVERIFY(parser.header("X-Missing").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHttpResponseParser)
#include "tst_httpresponseparser.moc"
