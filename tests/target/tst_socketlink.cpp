// Socket links against loopback listeners and socket pairs: complete and
// partial transfers, a peer closing, connecting with and without retries,
// line reads, the synchronous server, and descriptors above 1024.

#include "support/hexception.h"
#include "target/hsocketlink.h"
#include "tests/freeport.h"
#include "tests/target/fakepeer.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A plain listening socket on a free loopback port.
struct Listener
{
    int fd = -1;
    int port = 0;

    Listener()
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(fd, 8);
        socklen_t size = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size);
        port = ntohs(address.sin_port);
    }
    ~Listener() { ::close(fd); }
    int accept() const { return ::accept(fd, nullptr, nullptr); }
};

// A link over one end of a socket pair; closes it.
class PairLink : public HSocketLink
{
public:
    explicit PairLink(int fd) : HSocketLink(fd) {}
    ~PairLink() override { closeSocket(); }
};

struct SocketPair
{
    int fds[2] = {-1, -1};
    SocketPair() { ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds); }
    ~SocketPair()
    {
        for (int fd : fds) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    int take(int i)
    {
        const int fd = fds[i];
        fds[i] = -1;
        return fd;
    }
};

// Marks every connection closed after reading one byte, counts the
// connections served and stops after `stopAfter`.
class OnceServer : public HSynchronousServer
{
public:
    OnceServer(int stopAfter) : HSynchronousServer(0, true, 1), m_stopAfter(stopAfter) {}

    std::atomic<int> served{0};
    std::vector<char> bytes;

protected:
    void serve(HServerSocketLink &link) override
    {
        char byte = 0;
        link.read(&byte, 1);
        bytes.push_back(byte);
        link.write(&byte, 1);
        link.markClosed();
        if (++served == m_stopAfter)
            stop();
    }
    void idle() override
    {
        if (served >= m_stopAfter)
            stop();
    }

private:
    int m_stopAfter;
};

} // namespace

class TestSocketLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A SIGPIPE would end the test program: the links must not raise it.
        std::signal(SIGPIPE, SIG_DFL);
    }

    void partialTransfers()
    {
        Listener listener;
        HClientSocketLink link(listener.port, "127.0.0.1", 0xFFFFFFFF);
        QCOMPARE(link.readTimeout(), 1000);
        const int peer = listener.accept();
        QVERIFY(peer >= 0);
        std::thread writer([peer] {
            for (const char *piece : {"ab", "cde", "fghij"}) {
                ::send(peer, piece, std::strlen(piece), 0);
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
        });
        char buffer[10] = {};
        QCOMPARE(link.read(buffer, 10), 10);
        writer.join();
        QCOMPARE(QByteArray(buffer, 10), QByteArray("abcdefghij"));
        QCOMPARE(link.read(buffer, 0), 0);
        QVERIFY(!link.dataAvailable());
        ::send(peer, "z", 1, 0);
        QTRY_VERIFY(link.dataAvailable());

        // More than the socket buffers hold: written in several sends while
        // the peer reads slowly.
        const QByteArray big(8 << 20, 'x');
        std::atomic<qint64> received{0};
        std::thread reader([peer, &received] {
            char chunk[65536];
            while (received < (8 << 20)) {
                const ssize_t n = ::recv(peer, chunk, sizeof chunk, 0);
                if (n <= 0)
                    break;
                received += n;
            }
        });
        QCOMPARE(link.write(big.constData(), std::int32_t(big.size())), std::int32_t(big.size()));
        reader.join();
        QCOMPARE(qint64(received), qint64(big.size()));
        QVERIFY(link.waitWritable(1));
        QVERIFY(link.setSendTimeout(2));
        QVERIFY(link.setReceiveTimeout(2));
        link.setNoDelay(true);
        ::close(peer);
    }

    void peerCloses()
    {
        Listener listener;
        HClientSocketLink link(listener.port, "127.0.0.1", 0xFFFFFFFF);
        const int peer = listener.accept();
        std::thread closer([peer] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ::send(peer, "ab", 2, 0);
            ::close(peer);
        });
        char buffer[4];
        QCOMPARE(errorOf([&] { link.read(buffer, 4); }), QStringLiteral("HSocketLink read connection closed"));
        closer.join();
        // Writing to the closed peer: an exception, no signal.
        const QByteArray chunk(1 << 20, 'w');
        QCOMPARE(errorOf([&] {
                     for (int i = 0; i < 16; ++i)
                         link.write(chunk.constData(), std::int32_t(chunk.size()));
                 }),
                 QStringLiteral("HSocketLink write connection closed"));
        QCOMPARE(link.shutdownAndDrain(), 0);
    }

    void connectFailures()
    {
        // Bound and never listened on: every attempt is refused, and the
        // retries cannot meet themselves on it.
        const testports::HeldPort held;
        const int port = held.port();
        QElapsedTimer timer;
        timer.start();
        const QString expected = QStringLiteral("unable to connect to 127.0.0.1:%1").arg(port);
        QCOMPARE(errorOf([&] { HClientSocketLink link(port, "127.0.0.1", 0xFFFFFFFF); }), expected);
        QVERIFY(timer.elapsed() < 1000);
        timer.restart();
        QCOMPARE(errorOf([&] { HClientSocketLink link(port, "127.0.0.1", 3); }), expected);
        // Attempts go on while the whole seconds passed do not exceed 3.
        QVERIFY2(timer.elapsed() >= 3000 && timer.elapsed() < 5500, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(errorOf([&] { HClientSocketLink link(port, "no-such-host.invalid", 0xFFFFFFFF); }),
                 QStringLiteral("unknown host no-such-host.invalid"));
    }

    // A socket bound to a port and connected to that same port meets itself
    // (both ends one address): it is told from a real connection, so the
    // connect retries while a server starts never take such a link.
    void connectionToItselfIsTold()
    {
        const int self = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const auto closeSelf = qScopeGuard([&] { ::close(self); });
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QCOMPARE(::bind(self, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        socklen_t size = sizeof address;
        QCOMPARE(::getsockname(self, reinterpret_cast<sockaddr *>(&address), &size), 0);
        QCOMPARE(::connect(self, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        QVERIFY(connectedToItself(self));

        const Listener listener;
        HClientSocketLink link(listener.port, "127.0.0.1", 0xFFFFFFFF);
        const int accepted = listener.accept();
        const auto closeAccepted = qScopeGuard([&] { ::close(accepted); });
        QVERIFY(!connectedToItself(link.socket()));
        QVERIFY(!connectedToItself(accepted));
        // Neither end of an unconnected socket.
        const int loose = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const auto closeLoose = qScopeGuard([&] { ::close(loose); });
        QVERIFY(!connectedToItself(loose));
    }

    // A port beyond 16 bits would wrap around (65536 to port 0): it is
    // refused at once, without attempts.
    void portOutsideSixteenBits_data()
    {
        QTest::addColumn<int>("port");
        QTest::newRow("65536") << 65536;
        QTest::newRow("131073") << 131073;
        QTest::newRow("0") << 0;
        QTest::newRow("-1") << -1;
    }
    void portOutsideSixteenBits()
    {
        QFETCH(int, port);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(errorOf([&] { HClientSocketLink link(port, "127.0.0.1", 3); }),
                 QStringLiteral("invalid port %1").arg(port));
        QVERIFY(timer.elapsed() < 1000);
    }

    void readLine_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("CR LF") << QByteArray("ab\r\nrest") << 16 << 2 << QByteArray("ab");
        QTest::newRow("size 2 reads one byte") << QByteArray("ab\r\n") << 2 << 1 << QByteArray("a");
        QTest::newRow("only LF") << QByteArray("\n") << 16 << 0 << QByteArray("");
        QTest::newRow("CR alone is kept") << QByteArray("\r") << 2 << 1 << QByteArray("\r");
        QTest::newRow("size 0") << QByteArray("ab\n") << 0 << 0 << QByteArray();
        QTest::newRow("peer closes") << QByteArray("ab") << 16 << -1 << QByteArray();
    }

    void readLine()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, size);
        QFETCH(int, result);
        QFETCH(QByteArray, line);
        SocketPair pair;
        PairLink link(pair.take(0));
        QCOMPARE(::write(pair.fds[1], input.constData(), size_t(input.size())), ssize_t(input.size()));
        ::shutdown(pair.fds[1], SHUT_WR);
        char buffer[17];
        std::memset(buffer, '#', sizeof buffer);
        int got = 0;
        try {
            got = link.readLine(buffer, size);
        } catch (const HException &) {
            got = -1; // the connection closed before a line feed
        }
        QCOMPARE(got, result);
        if (result >= 0 && size > 0)
            QCOMPARE(QByteArray(buffer), line);
        if (size == 0)
            QCOMPARE(buffer[0], '#');
    }

    void serverServesEachConnectionOnce()
    {
        OnceServer server(3);
        const int port = server.port();
        QVERIFY(port > 0);
        std::thread loop([&server] { server.run(); });
        for (char c : {'a', 'b', 'c'}) {
            HClientSocketLink client(port, "127.0.0.1", 2);
            client.write(&c, 1);
            char echo = 0;
            client.read(&echo, 1);
            QCOMPARE(echo, c);
            // The server dropped the connection after serving it.
            QCOMPARE(errorOf([&] { client.read(&echo, 1); }), QStringLiteral("HSocketLink read connection closed"));
        }
        loop.join();
        QCOMPARE(int(server.served), 3);
        QCOMPARE(QByteArray(server.bytes.data(), 3), QByteArray("abc"));
    }

    // Without an address the server is reachable from this machine only; a
    // peer that opens connection after connection gets no more than the cap.
    void serverListensOnLoopbackWithACap()
    {
        class HoldingServer : public HSynchronousServer
        {
        public:
            HoldingServer() : HSynchronousServer(0, false, 1, nullptr, 2) {}
            std::atomic<int> served{0};
            void serve(HServerSocketLink &link) override
            {
                char byte = 0;
                link.read(&byte, 1);
                link.write(&byte, 1);
                ++served;
            }
        };
        HoldingServer server;
        QCOMPARE(QString::fromStdString(server.address()), QStringLiteral("127.0.0.1"));
        std::thread loop([&server] { server.run(); });
        const auto stopLoop = qScopeGuard([&] {
            server.stop();
            loop.join();
        });
        std::vector<std::unique_ptr<HClientSocketLink>> clients;
        for (char c : {'a', 'b'}) {
            clients.push_back(std::make_unique<HClientSocketLink>(server.port(), "127.0.0.1", 2));
            clients.back()->write(&c, 1);
            char echo = 0;
            clients.back()->read(&echo, 1);
            QCOMPARE(echo, c);
        }
        HClientSocketLink third(server.port(), "127.0.0.1", 2);
        char echo = 0;
        QCOMPARE(errorOf([&] { third.read(&echo, 1); }), QStringLiteral("HSocketLink read connection closed"));
        QCOMPARE(int(server.served), 2);
        // A closed connection makes room again.
        clients.pop_back();
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                HClientSocketLink again(server.port(), "127.0.0.1", 2);
                again.write("d", 1);
                try {
                    again.read(&echo, 1);
                } catch (const HException &) {
                    return false;
                }
                return echo == 'd';
            }(),
            // Each try may wait up to the client's 2 s for an answer; a busy
            // machine takes a while to see the closed connection.
            15000);
        // Told an address, it listens there.
        class AnyServer : public HSynchronousServer
        {
        public:
            AnyServer() : HSynchronousServer(0, false, 1, "0.0.0.0") {}
            void serve(HServerSocketLink &) override {}
        };
        QCOMPARE(QString::fromStdString(AnyServer().address()), QStringLiteral("0.0.0.0"));
    }

    void serverPortInUse()
    {
        Listener taken;
        QCOMPARE(errorOf([&] { OnceServer server(1); (void)server; }), QString());
        class FixedServer : public HSynchronousServer
        {
        public:
            explicit FixedServer(int port) : HSynchronousServer(port, false, 0) {}
            void serve(HServerSocketLink &) override {}
        };
        // The listener and the server both want the loopback address and
        // the same port.
        QCOMPARE(errorOf([&] { FixedServer server(taken.port); }), QStringLiteral("cannot bind socket"));
    }

    void descriptorsAbove1024()
    {
        rlimit limit{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
        if (limit.rlim_cur < 2048) {
            rlimit raised = limit;
            raised.rlim_cur = std::min<rlim_t>(4096, limit.rlim_max);
            QVERIFY2(raised.rlim_cur >= 2048 && ::setrlimit(RLIMIT_NOFILE, &raised) == 0,
                     "cannot raise the descriptor limit");
        }
        // Fill the descriptors below 1100 so that every socket made now lies
        // above 1024, where select() would write outside its set.
        std::vector<int> fillers;
        for (int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC); fd >= 0 && fd < 1100;
             fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC))
            fillers.push_back(fd);
        {
            OnceServer server(2);
            std::thread loop([&server] { server.run(); });
            for (char c : {'x', 'y'}) {
                HClientSocketLink client(server.port(), "127.0.0.1", 2);
                QVERIFY(client.socket() > 1024);
                QVERIFY(client.waitWritable(1));
                client.write(&c, 1);
                char echo = 0;
                client.read(&echo, 1);
                QCOMPARE(echo, c);
            }
            loop.join();
            QCOMPARE(int(server.served), 2);
            QCOMPARE(errorOf([&] { HClientSocketLink link(testports::HeldPort().port(), "127.0.0.1", 0xFFFFFFFF); }).left(21),
                     QStringLiteral("unable to connect to "));
        }
        for (int fd : fillers)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
};

QTEST_GUILESS_MAIN(TestSocketLink)
#include "tst_socketlink.moc"
