#pragma once

#include "net/httpresponsereader.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

class QSslSocket;

// One HTTP/1.1 GET over a socket of its own, driven by the event loop of
// the thread it lives in: the connection (TLS for https; through an HTTP
// proxy when one is given: an absolute target for http, a CONNECT tunnel
// for https), the request, and the response read by HttpResponseReader, so
// a body shorter than announced or broken chunk framing is an error that
// says so. Nothing is followed or answered: the caller looks at the status.
class HttpSocketExchange : public QObject
{
    Q_OBJECT
public:
    // `fields` are the request's header lines after Host, each ending in
    // CRLF; an empty proxy host is a direct connection.
    HttpSocketExchange(const QUrl &url, const QByteArray &fields, const QString &proxyHost, quint16 proxyPort,
                       QObject *parent = nullptr);
    ~HttpSocketExchange() override;

    void start();
    // Closes the connection; nothing is signalled after it.
    void stop();

    const HttpResponseReader &response() const { return m_response; }

    static constexpr qsizetype readSize = 65536;

Q_SIGNALS:
    // The status line and fields of the response were read.
    void headerReceived();
    // The next piece of the body.
    void bodyReceived(const QByteArray &data);
    // The exchange is over: the error, empty when the response is complete.
    void ended(const QString &error);

private:
    bool viaProxy() const { return !m_proxyHost.isEmpty(); }
    bool secure() const;
    void connected();
    void sendRequest();
    void readAvailable();
    bool readTunnelAnswer(const char *data, qsizetype size);
    void readBody(const char *data, qsizetype size);
    void closed();
    void failed();
    void end(const QString &error);

    QUrl m_url;
    QByteArray m_fields;
    QString m_proxyHost;
    quint16 m_proxyPort = 0;
    // Owned as a child; gone with the exchange.
    QSslSocket *m_socket;
    HttpResponseReader m_tunnel;
    HttpResponseReader m_response;
    bool m_requestSent = false;
    bool m_headerTold = false;
    bool m_ended = false;
};
