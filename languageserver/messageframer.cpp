#include "languageserver/messageframer.h"

#include <algorithm>

namespace LanguageServer {

namespace {

const QByteArray lengthPrefix("Content-Length:");

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

enum class HeaderLine { No, Yes, Undecided };

// Whether the bytes from `at`, where "Content-Length:" begins, go on as a
// header line: blanks, a number, blanks, "\r\n". Undecided while the bytes
// end before that is known; a run longer than a header line is none.
HeaderLine headerLineAt(const QByteArray &bytes, qsizetype at)
{
    const qsizetype end = std::min(bytes.size(), at + MessageFramer::maximumHeaderLineSize);
    qsizetype i = at + lengthPrefix.size();
    while (i < end && isBlank(bytes.at(i)))
        ++i;
    const qsizetype digits = i;
    while (i < end && isDigit(bytes.at(i)))
        ++i;
    if (i == end)
        return end == bytes.size() ? HeaderLine::Undecided : HeaderLine::No;
    if (i == digits)
        return HeaderLine::No;
    while (i < end && isBlank(bytes.at(i)))
        ++i;
    if (i == end)
        return end == bytes.size() ? HeaderLine::Undecided : HeaderLine::No;
    if (bytes.at(i) != '\r')
        return HeaderLine::No;
    if (i + 1 == end)
        return end == bytes.size() ? HeaderLine::Undecided : HeaderLine::No;
    return bytes.at(i + 1) == '\n' ? HeaderLine::Yes : HeaderLine::No;
}

} // namespace

void MessageFramer::feed(const QByteArray &bytes)
{
    if (m_fault.isEmpty())
        pending.append(bytes);
}

void MessageFramer::stop(const QString &fault)
{
    if (!m_fault.isEmpty())
        return;
    m_fault = fault;
    pending.clear();
    position = 0;
    inBody = false;
}

quint32 MessageFramer::contentLength(const QByteArray &line)
{
    if (!line.startsWith(lengthPrefix))
        return 0;
    bool ok = false;
    const quint32 length = line.mid(lengthPrefix.size()).trimmed().toUInt(&ok, 10);
    return ok ? length : 0;
}

bool MessageFramer::readHeaderLine(QByteArray &line)
{
    const qsizetype end = pending.indexOf('\n', position);
    if ((end < 0 ? pending.size() : end + 1) - position > maximumHeaderLineSize) {
        stop(QStringLiteral("a header line of more than %1 bytes").arg(maximumHeaderLineSize));
        return false;
    }
    if (end < 0)
        return false;
    line = pending.mid(position, end + 1 - position);
    position = end + 1;
    // A line is taken up to its first NUL byte, then loses its "\r\n".
    const qsizetype nul = line.indexOf('\0');
    if (nul >= 0)
        line.truncate(nul);
    line.chop(2);
    return true;
}

// The empty line: a body of the announced length follows; a header block
// without one cannot be read past (its body would be taken for headers).
bool MessageFramer::endHeader()
{
    if (messageLength != 0) {
        inBody = true;
        bodyScanned = 0;
        return true;
    }
    if (lengthLine.isEmpty())
        stop(QStringLiteral("a header without a Content-Length"));
    else
        stop(QStringLiteral("a header whose Content-Length gives no body length (\"%1\")")
                 .arg(QString::fromLatin1(lengthLine)));
    return false;
}

// Whether the next message's header begins inside the body being read:
// its announced length runs past what the server wrote. The bytes looked
// at are not looked at again, but for a header that may be cut at the end.
bool MessageFramer::nextHeaderInBody()
{
    const qsizetype available = std::min<qsizetype>(pending.size() - position, messageLength);
    const qsizetype to = position + available;
    qsizetype from = position + bodyScanned;
    for (;;) {
        const qsizetype at = pending.indexOf(lengthPrefix, from);
        if (at < 0 || at >= to)
            break;
        switch (headerLineAt(pending, at)) {
        case HeaderLine::Yes:
            stop(QStringLiteral("a body announced as %1 bytes that holds the next message's header after %2 bytes")
                     .arg(messageLength)
                     .arg(at - position));
            return true;
        case HeaderLine::Undecided:
            bodyScanned = at - position;
            return false;
        case HeaderLine::No:
            from = at + 1;
            break;
        }
    }
    bodyScanned = std::max(bodyScanned, available - (lengthPrefix.size() - 1));
    return false;
}

// Drops the bytes already taken apart, so that a long session does not keep
// everything it ever read.
void MessageFramer::compact()
{
    if (position > 0) {
        pending.remove(0, position);
        position = 0;
    }
}

bool MessageFramer::next(QByteArray &body)
{
    while (m_fault.isEmpty()) {
        if (inBody) {
            if (nextHeaderInBody())
                return false;
            if (pending.size() - position < qsizetype(messageLength)) {
                compact();
                return false;
            }
            body = pending.mid(position, messageLength);
            position += messageLength;
            inBody = false;
            messageLength = 0;
            lengthLine.clear();
            compact();
            return true;
        }
        QByteArray line;
        if (!readHeaderLine(line)) {
            compact();
            return false;
        }
        if (line.startsWith(lengthPrefix)) {
            lengthLine = line;
            messageLength = contentLength(line);
            if (messageLength > maximumBodySize) {
                oversize = messageLength;
                stop(QStringLiteral("a body announced as %1 bytes, over the frame limit of %2 MiB")
                         .arg(messageLength)
                         .arg(maximumBodySize / (1024 * 1024)));
                return false;
            }
        } else if (line.isEmpty() && !endHeader()) {
            return false;
        }
    }
    return false;
}

} // namespace LanguageServer
