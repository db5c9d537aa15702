#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Reads one HTTP/1.1 response as it arrives, holding no more than the limits it was given: a head
// (status line and header lines, or a chunked body's trailers) longer than maxHeadBytes or a body longer
// than maxBodyBytes fails at once, however much more the server would send.
class HttpResponseParser
{
public:
    enum class State { head, body, complete, failed };
    enum class Failure { none, tooLarge, malformed };

    HttpResponseParser(qsizetype maxHeadBytes, qsizetype maxBodyBytes);

    // Takes the next bytes from the connection; bytes after a complete response are ignored.
    void feed(QByteArrayView data);
    // The connection closed: ends a body that runs to the close, fails one that was cut short.
    void endOfStream();

    State state() const { return m_state; }
    Failure failure() const { return m_failure; }
    bool headComplete() const { return m_state == State::body || m_state == State::complete; }
    int status() const { return m_status; }
    // The first value of a header (the name in any case), trimmed; empty when absent.
    QByteArray header(QByteArrayView name) const;
    const QByteArray &body() const { return m_body; }

private:
    enum class Framing { length, chunked, untilClose };
    enum class ChunkStep { size, data, dataEnd, trailers };

    bool parseHead(const QByteArray &head);
    void readBody();
    void readChunks();
    bool takeLine(QByteArray &line, qsizetype limit);
    void appendBody(QByteArrayView data);
    void fail(Failure failure);

    qsizetype m_maxHeadBytes;
    qsizetype m_maxBodyBytes;
    State m_state = State::head;
    Failure m_failure = Failure::none;
    QByteArray m_pending; // received, not yet consumed
    qsizetype m_headBytes = 0; // the heads read so far, interim answers included
    int m_status = 0;
    QByteArray m_headers; // "\nname: value" lines, names lower-cased
    QByteArray m_body;
    Framing m_framing = Framing::untilClose;
    qsizetype m_remaining = 0; // of the body (length) or of the current chunk
    ChunkStep m_chunkStep = ChunkStep::size;
    qsizetype m_trailerBytes = 0;
};
