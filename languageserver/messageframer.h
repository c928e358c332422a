#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace LanguageServer {

// Cuts the byte stream a language server writes into message bodies: header
// lines ending in "\r\n", the body length from "Content-Length:", an empty
// line, then that many bytes of UTF-8 body. Bytes may arrive split anywhere,
// also inside the header block: what is incomplete waits for the next feed,
// and the announced length stays valid until the empty line is read.
//
// A stream that cannot be cut so is never read on (every later message
// would be cut wrong): the framer stops at the first fault, takes no more
// bytes, and fault() says what was wrong; the connection then ends the
// server, which is restarted with a new stream. The faults:
// - a body announced larger than maximumBodySize (oversizeLength() says
//   what was announced);
// - a header block that ends without a usable "Content-Length:";
// - a header line longer than maximumHeaderLineSize;
// - a body announced longer than what the server wrote: the next message's
//   header ("Content-Length:", a number, "\r\n") appears inside it. No JSON
//   body can hold that text (a JSON string holds no raw line end, and the
//   word stands outside strings in no JSON), so the check never refuses a
//   body that is whole, and it decides as soon as the next message comes,
//   without waiting on a clock;
// - a fault the reader of the bodies finds (stop(): a body that is no JSON).
class MessageFramer
{
public:
    static constexpr quint32 maximumBodySize = 64u * 1024 * 1024;
    static constexpr qsizetype maximumHeaderLineSize = 8192;

    void feed(const QByteArray &bytes);
    // Takes the next complete body out; false while none is complete, and
    // for good once a fault stopped the framing.
    bool next(QByteArray &body);
    // Bytes fed and not yet taken apart.
    bool hasPendingBytes() const { return position < pending.size(); }
    // The announced length of a body over the limit; 0 while none came.
    quint32 oversizeLength() const { return oversize; }
    // What was wrong with the stream; empty while it is read.
    const QString &fault() const { return m_fault; }
    // Stops the framing for a fault found in a body it cut.
    void stop(const QString &fault);

    // The length of a "Content-Length:" line (without its "\r\n"): the text
    // from the 16th character on as an unsigned decimal number with blanks
    // around it allowed; 0 for any other text.
    static quint32 contentLength(const QByteArray &line);

private:
    bool readHeaderLine(QByteArray &line);
    bool endHeader();
    bool nextHeaderInBody();
    void compact();

    QByteArray pending;
    qsizetype position = 0;
    bool inBody = false;
    quint32 messageLength = 0;
    QByteArray lengthLine; // the header block's "Content-Length:" line
    qsizetype bodyScanned = 0; // body bytes known to hold no next header
    quint32 oversize = 0;
    QString m_fault;
};

} // namespace LanguageServer
