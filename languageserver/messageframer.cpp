#include "languageserver/messageframer.h"

namespace LanguageServer {

void MessageFramer::feed(const QByteArray &bytes)
{
    if (oversize == 0)
        pending.append(bytes);
}

quint32 MessageFramer::contentLength(const QByteArray &line)
{
    static const QByteArray prefix("Content-Length:");
    if (!line.startsWith(prefix))
        return 0;
    bool ok = false;
    const quint32 length = line.mid(prefix.size()).trimmed().toUInt(&ok, 10);
    return ok ? length : 0;
}

bool MessageFramer::readHeaderLine(QByteArray &line)
{
    const qsizetype end = pending.indexOf('\n', position);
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
    while (oversize == 0) {
        if (inBody) {
            if (pending.size() - position < qsizetype(messageLength)) {
                compact();
                return false;
            }
            body = pending.mid(position, messageLength);
            position += messageLength;
            inBody = false;
            messageLength = 0;
            compact();
            return true;
        }
        QByteArray line;
        if (!readHeaderLine(line)) {
            compact();
            return false;
        }
        if (line.startsWith("Content-Length:")) {
            messageLength = contentLength(line);
            if (messageLength > maximumBodySize) {
                oversize = messageLength;
                pending.clear();
                position = 0;
                return false;
            }
        }
        else if (line.isEmpty() && messageLength != 0)
            inBody = true;
    }
    return false;
}

} // namespace LanguageServer
