// The update check's HTTP reader on any bytes from the network, cut where the first byte says: it must
// never hold more than its limits, and give the same answer however the bytes arrive.
#include "update/HttpResponseParser.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    constexpr qsizetype headLimit = 512;
    constexpr qsizetype bodyLimit = 256;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const qsizetype cut = qMin(qsizetype(data[0]), bytes.size());

    HttpResponseParser whole(headLimit, bodyLimit);
    whole.feed(bytes);
    whole.endOfStream();
    HttpResponseParser pieces(headLimit, bodyLimit);
    pieces.feed(bytes.first(cut));
    pieces.feed(bytes.sliced(cut));
    pieces.endOfStream();

    if (whole.state() != pieces.state() || whole.failure() != pieces.failure() || whole.body() != pieces.body()
        || whole.body().size() > bodyLimit)
        std::abort();
    if (whole.state() == HttpResponseParser::State::complete && (whole.status() < 200 || whole.status() > 999))
        std::abort();
    return 0;
}
