#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Reads one HTTP/1.1 response as its bytes arrive: the status line, the
// header fields, then the body by Content-Length, chunked or up to the end
// of the connection. Interim 1xx responses are skipped. It holds at most
// one line (8 KiB) and 100 header fields; anything else is a protocol error
// that names what was wrong. Fed from the sockets of both stacks.
class HttpResponseReader
{
public:
    static constexpr qsizetype maxLineLength = 8192;
    static constexpr int maxHeaderCount = 100;

    // The answer to a CONNECT: a 2xx has no body, whatever its fields say,
    // and ends with its header (what follows belongs to the tunnel).
    void expectTunnel() { m_tunnel = true; }

    // Appends the body bytes of `data` to `body`; false once the response
    // is malformed (error() says how).
    bool feed(const char *data, qsizetype size, QByteArray &body);
    // The connection ended: true when the response is complete (a
    // close-delimited body ends here).
    bool finish();

    bool headerComplete() const { return m_state > State::Headers; }
    bool isDone() const { return m_state == State::Done; }
    bool failed() const { return m_state == State::Failed; }
    int status() const { return m_status; }
    // The status line's reason phrase ("Not Found"); may be empty.
    const QByteArray &reason() const { return m_reason; }
    // The field's value (first of that name, case-insensitive); null when absent.
    QByteArray header(const QByteArray &name) const;
    const QList<QPair<QByteArray, QByteArray>> &headers() const { return m_headers; }
    // From Content-Length; -1 when the response gives none.
    qint64 contentLength() const { return m_contentLength; }
    QString error() const { return m_error; }

private:
    enum class State { StatusLine, Headers, Body, ChunkSize, ChunkData, ChunkEnd, Trailers, Done, Failed };
    enum class BodyMode { None, Length, Chunked, UntilClose };

    bool takeLine(const char *&data, const char *end, QByteArray &line);
    bool statusLine(const QByteArray &line);
    bool headerLine(const QByteArray &line);
    bool headersEnded();
    bool chunkSizeLine(const QByteArray &line);
    bool fail(const QString &message);

    State m_state = State::StatusLine;
    BodyMode m_mode = BodyMode::None;
    QByteArray m_line;
    int m_status = 0;
    QByteArray m_reason;
    bool m_tunnel = false;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    qint64 m_contentLength = -1;
    qint64 m_left = 0;
    QString m_error;
};
