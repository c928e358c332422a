#include "editor/document/codeeditlinereader.h"

#include "editor/document/codeedittextcodecs.h"
#include "editor/document/codeedittextblocks.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <limits>

namespace codeedittext {

namespace {

// Read at a time: small enough to stay in the processor's cache.
constexpr qsizetype chunkBytes = qsizetype(1) << 20;

// Where the data may be cut with no line break and no UTF-8 sequence
// split: after the last LF, else after the last CR that is not the last
// byte (what follows it is known not to be an LF); 0 where there is none.
qsizetype lastCut(const char *data, qsizetype size)
{
    if (const void *lineFeed = memrchr(data, '\n', std::size_t(size)))
        return static_cast<const char *>(lineFeed) - data + 1;
    if (size < 2)
        return 0;
    if (const void *carriageReturn = memrchr(data, '\r', std::size_t(size - 1)))
        return static_cast<const char *>(carriageReturn) - data + 1;
    return 0;
}

} // namespace

Utf8Reading readStrictUtf8Lines(QIODevice &device, ReadLines &read)
{
    QByteArray buffer(chunkBytes, Qt::Uninitialized);
    char *data = buffer.data();
    qsizetype held = 0;
    CodeEditTextBlocks blocks;
    LineBreakSplitter splitter;
    qsizetype longest = 0;
    auto addLine = [&](qsizetype start, qsizetype length) {
        const qsizetype units = decodeStrictUtf8(data + start, length, blocks.reserve(length));
        longest = std::max(longest, units);
        read.lines.append(blocks.take(units));
    };
    for (;;) {
        // A line longer than the buffer: room for more of it.
        if (held == buffer.size()) {
            buffer.resize(buffer.size() * 2);
            data = buffer.data();
        }
        const qint64 got = device.read(data + held, buffer.size() - held);
        if (got < 0)
            return Utf8Reading::Failed;
        held += qsizetype(got);
        const bool atEnd = got == 0;
        const qsizetype cut = atEnd ? held : lastCut(data, held);
        if (!isStrictUtf8(QByteArray::fromRawData(data, cut)))
            return Utf8Reading::NotStrictUtf8;
        const qsizetype rest = splitter.split(data, cut, addLine);
        if (atEnd) {
            addLine(rest, cut - rest);
            break;
        }
        // The cut follows a break: nothing of it is left before it.
        std::memmove(data, data + cut, std::size_t(held - cut));
        held -= cut;
    }
    read.lineEnding = splitter.lineEnding;
    read.inconsistent = splitter.inconsistent;
    read.longestLine = int(std::min<qsizetype>(longest, std::numeric_limits<int>::max()));
    return Utf8Reading::Read;
}

void appendLines(ReadLines &read, const QStringList &texts)
{
    for (const QString &text : texts) {
        read.lines.append(text);
        read.longestLine = std::max(read.longestLine, int(text.size()));
    }
}

} // namespace codeedittext
