#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

// Finds out whether the IDE already runs for this user and carries messages
// (file paths) from a second start to the running one, over a local socket.
//
// Only the user's own processes may talk to the running IDE: the socket
// sits in a directory only the user can enter ($XDG_RUNTIME_DIR, else a
// 0700 folder below the user data directory; a folder too deep for a
// socket's path gives a digest of it and the identity as the name, in a
// 0700 folder of the user's in the temporary folder when even that is too
// long), its name or its folder's carries the user id,
// it is made accessible to the user alone, and the receiving side drops any
// peer whose credentials name another user. A message is a 32-bit
// big-endian byte count followed by that many bytes of UTF-8, at most
// maximumMessageBytes; it must arrive within readTimeoutMs. A malformed,
// oversized or late message is dropped and its connection closed. The
// receiver answers a delivered message with one acknowledgement byte.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    static constexpr int maximumMessageBytes = 64 * 1024;
    static constexpr int readTimeoutMs = 5000;
    // The user id of the process at the other end of a connected socket
    // descriptor; -1 when it cannot be told.
    using PeerUserId = std::function<long long(qintptr descriptor)>;

    // `identity` names the application (and version) that shares one
    // instance; `directory` is where the socket lives (empty: the default).
    explicit SingleInstance(const QString &identity, const QString &directory = QString(),
                            QObject *parent = nullptr);
    ~SingleInstance() override;

    // Whether another instance answers. When none does, this one starts to
    // serve (a socket left by a crashed instance is replaced) and false is
    // returned; later calls answer false while it serves.
    bool isRunning();
    // Sends one message to the running instance; whether it acknowledged it
    // within `timeoutMs`. Blocks: never call it on the serving instance.
    bool sendMessage(const QString &text, int timeoutMs);

    bool isServing() const;
    // The socket's path.
    QString serverPath() const { return m_serverPath; }
    // The private directory the socket lives in: $XDG_RUNTIME_DIR when it
    // is the user's own and closed to others, else "sockets" below the user
    // data directory.
    static QString defaultDirectory();
    // Replaces how the peer's user id is read (SO_PEERCRED by default).
    void setPeerUserIdReader(PeerUserId reader);

Q_SIGNALS:
    void messageReceived(const QString &message);

private:
    bool startServing();
    void acceptConnections();

    QString m_serverPath;
    QString m_directory;
    QLocalServer *m_server = nullptr;
    PeerUserId m_peerUserId;
};
