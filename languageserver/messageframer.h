#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace LanguageServer {

// Cuts the byte stream a language server writes into message bodies: header
// lines ending in "\r\n", the body length from "Content-Length:", an empty
// line, then that many bytes of UTF-8 body. Bytes may arrive split anywhere,
// also inside the header block: what is incomplete waits for the next feed,
// and the announced length stays valid until the empty line is read.
//
// A body announced larger than maximumBodySize is never read: the framer
// stops there (oversizeLength() says what was announced) and takes no
// more bytes; the connection ends the server, which is then restarted.
class MessageFramer
{
public:
    static constexpr quint32 maximumBodySize = 64u * 1024 * 1024;

    void feed(const QByteArray &bytes);
    // Takes the next complete body out; false while none is complete.
    bool next(QByteArray &body);
    // Bytes fed and not yet taken apart.
    bool hasPendingBytes() const { return position < pending.size(); }
    // The announced length of a body over the limit; 0 while none came.
    quint32 oversizeLength() const { return oversize; }

    // The length of a "Content-Length:" line (without its "\r\n"): the text
    // from the 16th character on as an unsigned decimal number with blanks
    // around it allowed; 0 for any other text.
    static quint32 contentLength(const QByteArray &line);

private:
    bool readHeaderLine(QByteArray &line);
    void compact();

    QByteArray pending;
    qsizetype position = 0;
    bool inBody = false;
    quint32 messageLength = 0;
    quint32 oversize = 0;
};

} // namespace LanguageServer
