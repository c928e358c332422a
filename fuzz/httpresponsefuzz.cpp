/*
 * Feeds the bytes after the first to one reader, stops at the first piece it refuses, and reports
 * the end of the connection unless the reader has failed by then.
 */
#include "fuzz/httpresponsefuzz.h"

#include "net/httpresponsereader.h"

#include <QByteArray>

#include <algorithm>
#include <cstdlib>

int fuzzHttpResponse(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // Adding one keeps the step above zero, so the loop ends: 0 feeds single bytes, 255 feeds 256
    // at a time.
    const std::size_t piece = std::size_t(data[0]) + 1;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const std::size_t count = size - 1;
    HttpResponseReader reader;
    QByteArray body;
    qint64 bodyBytes = 0;
    for (std::size_t at = 0; at < count; at += piece) {
        body.clear();
        const bool fed = reader.feed(bytes + at, qsizetype(std::min(piece, count - at)), body);
        bodyBytes += body.size();
        if (!fed)
            break;
    }
    if (!reader.failed())
        reader.finish();
    // The body never holds more than was fed, nor the reader a longer line.
    if (bodyBytes > qint64(count))
        std::abort();
    reader.header("Content-Length");
    reader.status();
    return 0;
}
