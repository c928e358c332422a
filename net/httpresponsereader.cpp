#include "net/httpresponsereader.h"

namespace {

// Largest body or chunk length taken: far above any download's budget.
constexpr qint64 largestLength = qint64(1) << 62;

// Appends a digit to `value` in the base; false, with `value` left as it
// was, when the length would pass largestLength (never overflowing).
bool appendDigit(qint64 &value, int base, int digit)
{
    if (value > (largestLength - digit) / base)
        return false;
    value = value * base + digit;
    return true;
}

bool parseDecimal(const QByteArray &text, qint64 &value)
{
    if (text.isEmpty() || text.size() > 19)
        return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9' || !appendDigit(value, 10, c - '0'))
            return false;
    }
    return true;
}

bool parseHex(const QByteArray &text, qint64 &value)
{
    if (text.isEmpty() || text.size() > 15)
        return false;
    value = 0;
    for (const char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        if (!appendDigit(value, 16, digit))
            return false;
    }
    return true;
}

} // namespace

bool HttpResponseReader::fail(const QString &message)
{
    m_state = State::Failed;
    m_error = message;
    return false;
}

QByteArray HttpResponseReader::header(const QByteArray &name) const
{
    for (const auto &field : m_headers) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0)
            return field.second;
    }
    return QByteArray();
}

// A whole line (CRLF or LF ended) into `line`; false while it is incomplete.
bool HttpResponseReader::takeLine(const char *&data, const char *end, QByteArray &line)
{
    const char *newline = static_cast<const char *>(memchr(data, '\n', size_t(end - data)));
    const qsizetype count = newline ? newline - data : end - data;
    if (m_line.size() + count > maxLineLength)
        return fail(QStringLiteral("response line too long"));
    m_line.append(data, count);
    if (!newline) {
        data = end;
        return false;
    }
    data = newline + 1;
    if (m_line.endsWith('\r'))
        m_line.chop(1);
    line = m_line;
    m_line.clear();
    return true;
}

bool HttpResponseReader::statusLine(const QByteArray &line)
{
    // "HTTP/1.x NNN reason"
    if (!line.startsWith("HTTP/1.") || line.size() < 12 || line.at(8) != ' ')
        return fail(QStringLiteral("no HTTP status line"));
    const QByteArray code = line.mid(9, 3);
    qint64 status = 0;
    if (!parseDecimal(code, status) || status < 100 || (line.size() > 12 && line.at(12) != ' '))
        return fail(QStringLiteral("bad HTTP status line"));
    m_status = int(status);
    m_reason = line.mid(13).trimmed();
    m_headers.clear();
    m_contentLength = -1;
    m_state = State::Headers;
    return true;
}

bool HttpResponseReader::headerLine(const QByteArray &line)
{
    if (line.isEmpty())
        return headersEnded();
    if (m_headers.size() >= maxHeaderCount)
        return fail(QStringLiteral("too many header fields"));
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return fail(QStringLiteral("bad header field"));
    m_headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    return true;
}

bool HttpResponseReader::headersEnded()
{
    // An interim answer: the real one follows.
    if (m_status < 200) {
        m_state = State::StatusLine;
        return true;
    }
    if (m_tunnel && m_status < 300) {
        m_mode = BodyMode::None;
        m_state = State::Done;
        return true;
    }
    const QByteArray length = header("Content-Length");
    if (!length.isNull() && !parseDecimal(length, m_contentLength))
        return fail(QStringLiteral("bad Content-Length"));
    if (header("Transfer-Encoding").toLower().contains("chunked")) {
        m_mode = BodyMode::Chunked;
        m_contentLength = -1;
        m_state = State::ChunkSize;
    } else if (m_status == 204 || m_status == 304) {
        m_mode = BodyMode::None;
        m_state = State::Done;
    } else if (m_contentLength >= 0) {
        m_mode = BodyMode::Length;
        m_left = m_contentLength;
        m_state = m_left ? State::Body : State::Done;
    } else {
        m_mode = BodyMode::UntilClose;
        m_state = State::Body;
    }
    return true;
}

bool HttpResponseReader::chunkSizeLine(const QByteArray &line)
{
    QByteArray size = line;
    const qsizetype extension = size.indexOf(';');
    if (extension >= 0)
        size.truncate(extension);
    if (!parseHex(size.trimmed(), m_left))
        return fail(QStringLiteral("bad chunk size"));
    m_state = m_left ? State::ChunkData : State::Trailers;
    return true;
}

bool HttpResponseReader::feed(const char *data, qsizetype size, QByteArray &body)
{
    const char *end = data + size;
    while (data < end) {
        QByteArray line;
        switch (m_state) {
        case State::Failed:
            return false;
        case State::Done:
            return true; // bytes after the response are not ours
        case State::StatusLine:
            if (takeLine(data, end, line) && !statusLine(line))
                return false;
            break;
        case State::Headers:
            if (takeLine(data, end, line) && !headerLine(line))
                return false;
            break;
        case State::Body:
        case State::ChunkData: {
            const qsizetype count =
                m_mode == BodyMode::UntilClose ? end - data : qsizetype(qMin<qint64>(m_left, end - data));
            body.append(data, count);
            data += count;
            if (m_mode != BodyMode::UntilClose && (m_left -= count) == 0)
                m_state = m_mode == BodyMode::Chunked ? State::ChunkEnd : State::Done;
            break;
        }
        case State::ChunkSize:
            if (takeLine(data, end, line) && !chunkSizeLine(line))
                return false;
            break;
        case State::ChunkEnd:
            if (takeLine(data, end, line)) {
                if (!line.isEmpty())
                    return fail(QStringLiteral("bad chunk end"));
                m_state = State::ChunkSize;
            }
            break;
        case State::Trailers:
            if (takeLine(data, end, line) && line.isEmpty())
                m_state = State::Done;
            break;
        }
        if (m_state == State::Failed)
            return false;
    }
    return true;
}

bool HttpResponseReader::finish()
{
    if (m_state == State::Body && m_mode == BodyMode::UntilClose)
        m_state = State::Done;
    if (m_state == State::Done)
        return true;
    if (m_state != State::Failed)
        fail(headerComplete() ? QStringLiteral("connection closed before the end of the body")
                              : QStringLiteral("connection closed before the response"));
    return false;
}
