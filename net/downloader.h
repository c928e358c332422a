#pragma once

#include "support/cancellation.h"
#include "support/path.h"

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

// The download settings, a snapshot read afresh for each start; a running
// download keeps the one it started with.
struct DownloadSettings
{
    // When off, every request asks that no cache be used.
    bool caching = true;
    bool debugging = false;
    // The HTTP proxy of the Qt stack; an empty server is a direct connection.
    QString proxyServer;
    int proxyPort = 0;
    // True exactly when "Environment/Internet/HTTP Backend" reads "Qt".
    bool useQtHttp = true;

    static DownloadSettings read();
};

// The record of one download, shared by its row and its requesters: they
// read the row's live copy through the signals' constant references.
struct DownloadInfo
{
    QUrl url;
    // The destination; the bytes go to this path + ".part" until the end.
    Path file;
    // The requester's own, never read by the download machinery.
    void *userData = nullptr;
    // Bytes of the file so far (with those of earlier attempts); -1 before
    // the first progress report.
    qint64 done = -1;
    // Bytes expected in all; -1 while unknown and again once ended.
    qint64 total = -1;
    bool finished = false;
    // Why the download failed; empty otherwise.
    QString errorText;
};
Q_DECLARE_METATYPE(DownloadInfo)

// One HTTP GET at a time from a byte offset. The body arrives in order
// through dataReceived, each piece followed by downloadProgress (counted from
// the start of the current response; total 0 when it announces none); then
// exactly one downloadComplete ends that start, with true when it failed
// (errorString says why). It may be started again after that.
//
// Every start runs under a Cancellation token: the one given with
// setCancellation (which serves that one start), or a fresh one. abort()
// cancels it; its deadline ends the transfer as "timed out", its step budget
// counts received body bytes ("download too large"); a stall of no byte for
// the stall limit cancels it as "timed out" too.
class Downloader : public QObject
{
    Q_OBJECT
public:
    explicit Downloader(const DownloadSettings &settings = DownloadSettings(), QObject *parent = nullptr);

    virtual void start(const QUrl &url, qint64 offset) = 0;
    virtual void abort() = 0;
    virtual QString errorString() const = 0;

    const DownloadSettings &settings() const { return m_settings; }
    // The token of the next start only.
    void setCancellation(const Cancellation &token);
    void setStallLimit(std::chrono::milliseconds limit) { m_stallLimit = limit; }
    std::chrono::milliseconds stallLimit() const { return m_stallLimit; }

    static constexpr std::chrono::milliseconds defaultStallLimit{60000};

    // The byte of the file the current response's body starts at, known from
    // its first dataReceived: the offset for a 206, 0 for a 200 (a server
    // that ignored the range and sends the whole body again).
    qint64 responseOffset() const { return m_responseOffset; }

Q_SIGNALS:
    void dataReceived(const QByteArray &data);
    void downloadProgress(qint64 done, qint64 total);
    void downloadComplete(bool error);

protected:
    // The token of the start now beginning: the given one or a fresh one.
    Cancellation takeCancellation();
    // The text of a stop of `token`: "timed out", "download too large" or
    // "download aborted".
    static QString stopText(const Cancellation &token);
    void setResponseOffset(qint64 offset) { m_responseOffset = offset; }

private:
    DownloadSettings m_settings;
    std::optional<Cancellation> m_nextToken;
    std::chrono::milliseconds m_stallLimit = defaultStallLimit;
    qint64 m_responseOffset = 0;
};

// The downloader the settings choose, owned by `parent`.
Downloader *createDownloader(const DownloadSettings &settings, QObject *parent);

// The User-Agent text both stacks send.
QString userAgent();

// A URL as the log and status texts show it: without its user info.
QString displayUrl(const QUrl &url);

// The two schemes both stacks fetch: "http" and "https".
bool isHttpScheme(const QString &scheme);
// The Host field of a request for the URL: its host, with its port when the
// URL names one.
QByteArray httpHostField(const QUrl &url);
// The port a request for the URL goes to: its own, else 443 for https and 80.
quint16 httpDefaultPort(const QUrl &url);
// The request target of a GET sent to the origin: the path ("/" for none)
// and the query, encoded.
QByteArray httpOriginTarget(const QUrl &url);
// The target of a CONNECT for the URL: host (bracketed when IPv6) and port.
QByteArray httpTunnelAuthority(const QUrl &url);
// The request target of a GET sent to a proxy: the whole URL, encoded,
// without its user info and fragment.
QByteArray httpProxyTarget(const QUrl &url);
// The CONNECT request that opens a tunnel to the URL's origin through a
// proxy, with `fields` (each ending in CR LF) after its Host field.
QByteArray httpTunnelRequest(const QUrl &url, const QByteArray &fields = QByteArray());
// The proxy port when the settings name none (0 or less).
constexpr quint16 defaultHttpProxyPort = 8080;
quint16 httpProxyPort(int configured);
// Whether a response's status carries the file: 200, or 206 for a part.
bool isTransferStatus(int status);
