/*
 * Parses an HTTP/1.x response piece by piece, however the bytes are split between calls of feed().
 * Unparsed input waits in m_pending; parseHead() takes the head, picks the framing of the body and
 * moves m_state from head to body, or straight to complete. readBody() then collects the body by
 * length, by chunks or until the connection closes, which endOfStream() reports. Sizes are checked
 * against the two limits along the way, and a breach or a syntax error goes through fail(), after
 * which feed() ignores further input.
 */
#include "HttpResponseParser.h"

#include <QList>

#include <algorithm>

namespace {

// A chunk-size line is a hex number with optional extensions; nothing honest needs more.
constexpr qsizetype maxChunkLine = 1024;

bool parseDecimal(QByteArrayView text, qsizetype &value)
{
    // Eighteen digits stay below the 64-bit maximum of about 9.2e18, so the sum cannot overflow.
    // Signs and spaces are refused, and `value` is left alone on failure.
    if (text.isEmpty() || text.size() > 18)
        return false;
    qsizetype result = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        result = result * 10 + (c - '0');
    }
    value = result;
    return true;
}

bool parseHex(QByteArrayView text, qsizetype &value)
{
    // Fifteen hex digits make at most 60 bits, which a signed 64-bit number holds.
    if (text.isEmpty() || text.size() > 15)
        return false;
    qsizetype result = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        result = result * 16 + digit;
    }
    value = result;
    return true;
}

} // namespace

HttpResponseParser::HttpResponseParser(qsizetype maxHeadBytes, qsizetype maxBodyBytes)
    : m_maxHeadBytes(maxHeadBytes)
    , m_maxBodyBytes(maxBodyBytes)
{
}

QByteArray HttpResponseParser::header(QByteArrayView name) const
{
    // parseHead() stores each header as a line feed, the lower-case name, a colon, the value and a
    // line feed. The leading line feed ties the match to a whole name: "length" is not found
    // inside "content-length". The first of repeated headers wins, and a missing one gives the
    // same empty result as an empty value.
    const QByteArray key = '\n' + name.toByteArray().toLower() + ':';
    const qsizetype at = m_headers.indexOf(key);
    if (at < 0)
        return {};
    const qsizetype start = at + key.size();
    const qsizetype end = m_headers.indexOf('\n', start);
    return m_headers.mid(start, end < 0 ? -1 : end - start).trimmed();
}

void HttpResponseParser::feed(QByteArrayView data)
{
    if (m_state == State::complete || m_state == State::failed)
        return;
    m_pending.append(data);
    // Loops because an interim answer leaves the state at head, and the next head may already be
    // pending.
    while (m_state == State::head) {
        const qsizetype end = m_pending.indexOf("\r\n\r\n");
        if (end < 0) {
            // An unfinished head is measured too, so that one which never ends is refused once it
            // passes the limit.
            if (m_headBytes + m_pending.size() > m_maxHeadBytes)
                fail(Failure::tooLarge);
            return;
        }
        // Interim answers count too: endless "100 Continue" heads are as large as one endless head.
        m_headBytes += end + 4;
        if (m_headBytes > m_maxHeadBytes) {
            fail(Failure::tooLarge);
            return;
        }
        const QByteArray head = m_pending.left(end);
        m_pending.remove(0, end + 4);
        if (!parseHead(head))
            return;
    }
    if (m_state == State::body)
        readBody();
}

bool HttpResponseParser::parseHead(const QByteArray &head)
{
    QList<QByteArrayView> lines;
    // The head comes without its closing blank line, so its last line has no CRLF and ends at the
    // head's size. With "<=" even an empty head yields one empty line, which keeps lines.first()
    // below valid.
    for (qsizetype start = 0; start <= head.size();) {
        const qsizetype end = head.indexOf("\r\n", start);
        const qsizetype stop = end < 0 ? head.size() : end;
        lines.append(QByteArrayView(head).sliced(start, stop - start));
        start = stop + 2;
    }
    // "HTTP/1.1 200 OK": the version, a three-digit status, an optional reason.
    const QByteArrayView statusLine = lines.first();
    // In "HTTP/1.1 200 OK" the spaces are at 8 and 12 and the status is at 9 to 11. "HTTP/1.1 200"
    // with no reason is exactly 12 long and passes.
    if (!statusLine.startsWith("HTTP/1.") || statusLine.size() < 12 || statusLine.at(8) != ' '
        || (statusLine.size() > 12 && statusLine.at(12) != ' ')) {
        fail(Failure::malformed);
        return false;
    }
    qsizetype status = 0;
    if (!parseDecimal(statusLine.sliced(9, 3), status) || status < 100) {
        fail(Failure::malformed);
        return false;
    }
    // Headers of an interim answer must not show up among those of the real one.
    m_headers.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Refuses a line without a colon as well as one with an empty name.
        if (colon <= 0) {
            fail(Failure::malformed);
            return false;
        }
        m_headers += '\n' + lines[i].first(colon).toByteArray().toLower() + ':' + lines[i].sliced(colon + 1).toByteArray()
            + '\n';
    }
    // An interim answer ("100 Continue") is followed by the real one.
    if (status < 200)
        return true;
    m_status = int(status);

    // These statuses have no body by the HTTP standard, whatever their headers announce.
    if (m_status == 204 || m_status == 304) {
        m_state = State::complete;
        return true;
    }
    m_state = State::body;
    // Chunked framing is looked for first, since HTTP lets it override a Content-Length sent along
    // with it.
    if (header("transfer-encoding").toLower().contains("chunked")) {
        m_framing = Framing::chunked;
    } else if (const QByteArray length = header("content-length"); !length.isEmpty()) {
        // Checked apart from parseDecimal() to tell the failures apart: "12x" is malformed, while
        // a number of 19 digits is well formed but too large.
        const bool digits = std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits) {
            fail(Failure::malformed);
            return false;
        }
        if (!parseDecimal(length, m_remaining) || m_remaining > m_maxBodyBytes) {
            fail(Failure::tooLarge);
            return false;
        }
        m_framing = Framing::length;
        if (m_remaining == 0)
            m_state = State::complete;
    } else {
        m_framing = Framing::untilClose;
    }
    return true;
}

void HttpResponseParser::readBody()
{
    switch (m_framing) {
    case Framing::untilClose:
        appendBody(m_pending);
        m_pending.clear();
        break;
    case Framing::length: {
        // Input may hold less than the rest of the body or more. With 10 bytes remaining and 4
        // pending, 4 are taken and 6 remain; bytes beyond the announced length are dropped.
        const qsizetype take = qMin(m_remaining, m_pending.size());
        appendBody(QByteArrayView(m_pending).first(take));
        m_pending.clear();
        m_remaining -= take;
        // appendBody() may have failed, and that state must not be overwritten with complete.
        if (m_remaining == 0 && m_state == State::body)
            m_state = State::complete;
        break;
    }
    case Framing::chunked:
        readChunks();
        break;
    }
}

void HttpResponseParser::readChunks()
{
    // m_chunkStep and m_remaining keep the place between calls, so a return in mid-chunk resumes
    // with the next input. "5\r\nhello\r\n0\r\n\r\n" goes through size 5, data, dataEnd, size 0
    // and trailers, where the empty line completes it.
    while (m_state == State::body) {
        switch (m_chunkStep) {
        case ChunkStep::size: {
            QByteArray line;
            if (!takeLine(line, maxChunkLine))
                return;
            const qsizetype extension = line.indexOf(';');
            if (!parseHex((extension < 0 ? line : line.left(extension)).trimmed(), m_remaining)) {
                fail(Failure::malformed);
                return;
            }
            // Judged by the announced size, before the data arrives. With a limit of 1000 and 900
            // bytes held, a chunk of "64" (100) fits and one of "65" (101) fails. appendBody()
            // therefore stays within the limit in the data step.
            if (m_remaining > m_maxBodyBytes - m_body.size()) {
                fail(Failure::tooLarge);
                return;
            }
            m_chunkStep = m_remaining == 0 ? ChunkStep::trailers : ChunkStep::data;
            break;
        }
        case ChunkStep::data: {
            const qsizetype take = qMin(m_remaining, m_pending.size());
            appendBody(QByteArrayView(m_pending).first(take));
            m_pending.remove(0, take);
            m_remaining -= take;
            if (m_remaining > 0)
                return;
            m_chunkStep = ChunkStep::dataEnd;
            break;
        }
        case ChunkStep::dataEnd: {
            // The two bytes may arrive apart, so a lone one waits for the next input.
            if (m_pending.size() < 2)
                return;
            if (!m_pending.startsWith("\r\n")) {
                fail(Failure::malformed);
                return;
            }
            m_pending.remove(0, 2);
            m_chunkStep = ChunkStep::size;
            break;
        }
        case ChunkStep::trailers: {
            // Trailer lines count against the head's limit; an empty line ends the response.
            QByteArray line;
            if (!takeLine(line, m_maxHeadBytes - m_trailerBytes))
                return;
            // The two extra bytes are the CRLF that takeLine() removed. Each line leaves less room
            // for the next, so trailers without end run into the limit.
            m_trailerBytes += line.size() + 2;
            if (line.isEmpty())
                m_state = State::complete;
            break;
        }
        }
    }
}

// Takes one CRLF-ended line from what is pending; fails when it would pass `limit` without ending.
bool HttpResponseParser::takeLine(QByteArray &line, qsizetype limit)
{
    const qsizetype end = m_pending.indexOf("\r\n");
    if (end < 0 || end > limit) {
        // False means either that the line is still incomplete or that parsing has failed. Callers
        // return in both cases, and m_state tells which it was.
        if (end > limit || m_pending.size() > limit)
            fail(Failure::tooLarge);
        return false;
    }
    line = m_pending.left(end);
    m_pending.remove(0, end + 2);
    return true;
}

void HttpResponseParser::appendBody(QByteArrayView data)
{
    // A body of exactly the limit is accepted.
    if (m_body.size() + data.size() > m_maxBodyBytes) {
        fail(Failure::tooLarge);
        return;
    }
    m_body.append(data);
}

void HttpResponseParser::endOfStream()
{
    // Closing is a proper end only for a body with neither a length nor chunks. Anywhere else
    // before completion it means that the response was cut short.
    if (m_state == State::body && m_framing == Framing::untilClose)
        m_state = State::complete;
    else if (m_state != State::complete)
        fail(Failure::malformed);
}

void HttpResponseParser::fail(Failure failure)
{
    m_state = State::failed;
    m_failure = failure;
    // Drops what was collected, so that no part of a refused body can be taken for a result.
    m_pending.clear();
    m_body.clear();
}
