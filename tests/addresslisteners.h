#pragma once

// Listeners of a test's own for what a web page might send to a host: TCP
// and UDP on the loopback address and on an address of the machine off the
// loopback interface (the first IPv4 address of an interface that is up and
// running). A page's text names them by placeholders; what arrives is kept
// as a readable line per connection or datagram.

#include "tests/testrequire.h"

#include <QHostAddress>
#include <QList>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

#include <functional>
#include <memory>
#include <source_location>
#include <vector>

namespace webtest {

// The machine's first IPv4 address off the loopback interface; null when
// it has none.
inline QHostAddress otherLocalAddress()
{
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !entry.ip().isLoopback())
                return entry.ip();
        }
    }
    return QHostAddress();
}

class AddressListeners
{
public:
    AddressListeners()
    {
        add(QHostAddress(QHostAddress::LocalHost));
        const QHostAddress other = otherLocalAddress();
        if (!other.isNull())
            add(other);
    }

    // Whether the machine has an address off the loopback interface; when
    // it has none, reports so (a failure under CI) at the caller's place.
    bool requireOtherAddress(const std::source_location &where = std::source_location::current()) const
    {
        return testrequire::require(m_ends.size() == 2,
                                    QStringLiteral("the machine has no IPv4 address off the loopback interface"), where);
    }
    // Whether every address is listened on, over TCP and UDP.
    bool listening() const
    {
        for (const std::unique_ptr<End> &end : m_ends) {
            if (!end->tcp.isListening() || end->udp.state() != QAbstractSocket::BoundState)
                return false;
        }
        return !m_ends.empty();
    }

    // The text with @A1, @T1, @U1 (the loopback address, its TCP and UDP
    // ports) and @A2, @T2, @U2 (the other address's) replaced.
    QString placed(QString text) const
    {
        for (int n = m_ends.size(); n-- > 0;) {
            const End &end = *m_ends.at(n);
            const QString index = QString::number(n + 1);
            text.replace(u"@A" + index, end.address.toString())
                .replace(u"@T" + index, QString::number(end.tcp.serverPort()))
                .replace(u"@U" + index, QString::number(end.udp.localPort()));
        }
        return text;
    }

    // What arrived so far, one line each ("TCP 127.0.0.1:40123 <first
    // bytes>", "UDP 192.0.2.2:40124 <first bytes>"). Also takes what waits
    // in the sockets themselves: a connection made, or a datagram sent,
    // before a page learnt that its attempt ended is there.
    QStringList arrived()
    {
        for (const std::unique_ptr<End> &end : m_ends)
            end->collect();
        QStringList lines;
        for (const std::unique_ptr<End> &end : m_ends)
            lines += end->lines();
        return lines;
    }
    // What arrived by the time `ended` holds, or as soon as anything
    // arrives; a line saying so when `ended` never held in a minute.
    QStringList arrivedUntil(const std::function<bool()> &ended)
    {
        QStringList lines;
        if (!QTest::qWaitFor([&] {
                lines = arrived();
                return !lines.isEmpty() || ended();
            }, 60000))
            return {QStringLiteral("(nothing arrived, and the attempts never ended)")};
        return arrived();
    }

private:
    struct End
    {
        explicit End(const QHostAddress &at) : address(at)
        {
            tcp.listen(address);
            udp.bind(address, 0);
        }
        QString place(quint16 port) const { return address.toString() + u':' + QString::number(port); }
        static QString shown(const QByteArray &bytes)
        {
            const QByteArray head = bytes.left(48);
            bool text = !head.isEmpty();
            for (const char c : head)
                text = text && (c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7f));
            return text ? QString::fromLatin1(head).simplified() : QString::fromLatin1(head.toHex(' '));
        }
        void collect()
        {
            for (bool waiting = true; waiting;) {
                waiting = tcp.waitForNewConnection(0);
                while (QTcpSocket *socket = tcp.nextPendingConnection())
                    connections.append({socket, QByteArray()});
            }
            for (Connection &connection : connections) {
                if (!connection.socket)
                    continue;
                connection.socket->waitForReadyRead(0);
                connection.bytes += connection.socket->readAll();
            }
            while (udp.hasPendingDatagrams())
                datagrams.append(udp.receiveDatagram().data());
        }
        QStringList lines() const
        {
            QStringList all;
            for (const Connection &connection : connections)
                all.append(QStringLiteral("TCP %1 %2").arg(place(tcp.serverPort()), shown(connection.bytes)));
            for (const QByteArray &datagram : datagrams)
                all.append(QStringLiteral("UDP %1 %2").arg(place(udp.localPort()), shown(datagram)));
            return all;
        }

        struct Connection
        {
            QPointer<QTcpSocket> socket;
            QByteArray bytes;
        };
        QHostAddress address;
        QTcpServer tcp;
        QUdpSocket udp;
        QList<Connection> connections;
        QList<QByteArray> datagrams;
    };

    void add(const QHostAddress &address) { m_ends.push_back(std::make_unique<End>(address)); }

    std::vector<std::unique_ptr<End>> m_ends;
};

} // namespace webtest
