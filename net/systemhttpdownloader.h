#pragma once

#include "net/threadeddownloader.h"

#include <functional>

class HttpResponseReader;
class QTcpSocket;

// The threaded stack's transfer: a blocking HTTP/1.1 GET on the worker over
// QTcpSocket (QSslSocket for https), through the environment's HTTP proxy
// when there is one (absolute targets; CONNECT for https; Basic
// Proxy-Authorization after a 407). At most three requests: a 302 is
// followed to its Location (resolved against the request; http or https
// only, never from https to http), a 407 is answered once credentials are
// known. Reads of 65,536 bytes, one event each; the socket waits at most
// 100 ms between looks at the token.
class SystemHttpDownloader : public ThreadedDownloader
{
    Q_OBJECT
public:
    using ThreadedDownloader::ThreadedDownloader;
    ~SystemHttpDownloader() override;

    // Where a 302's Location leads from `from` (resolved against it); empty
    // when it is refused: not http or https, or from https to http.
    static QUrl redirectTarget(const QUrl &from, const QByteArray &location);

    static constexpr qsizetype readSize = 65536;
    static constexpr int maxRequests = 3;

protected:
    bool transfer() override;
    void afterTransfer() override {}

private:
    // The status of one request (0 when no answer came), with the Location
    // of a redirection.
    int sendRequest(const QUrl &target, QByteArray *location);
    bool connectSocket(QTcpSocket &socket, const QUrl &target);
    bool openTunnel(QTcpSocket &socket, const QUrl &target, int *status);
    bool readResponse(QTcpSocket &socket, HttpResponseReader &reader, bool deliver);
    // Waits in slices of 100 ms while the token and the stall limit allow.
    bool waitFor(const std::function<bool(int)> &wait);
    QByteArray proxyAuthorization() const;

    bool m_authenticate = false;
};
